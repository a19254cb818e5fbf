# Sourced by the build and test scripts: `phase <name> <command...>` runs a
# command and notes its wall time and the processor time (user and system) of
# everything it ran; `phase_report` prints the table of the phases with each
# one's share, and the compiler cache's hits and misses among the compilations
# they ran. Scripts that call each other note into one table: the outermost
# one makes it (QM_PHASE_LOG) and prints it.

if [[ -z "${QM_PHASE_LOG:-}" ]]; then
    QM_PHASE_LOG=$(mktemp)
    export QM_PHASE_LOG
    _phase_owner=1
    # The compiler cache notes each compilation of these phases in a stats log
    # of their own: its counters for the whole cache would count whatever
    # else used the cache meanwhile (another checkout's build) too.
    CCACHE_STATSLOG=$(mktemp)
    export CCACHE_STATSLOG
else
    _phase_owner=0
fi
_phase_times=$(mktemp)
if ((_phase_owner)); then
    trap 'rm -f "$QM_PHASE_LOG" "$CCACHE_STATSLOG" "$_phase_times"' EXIT
else
    trap 'rm -f "$_phase_times"' EXIT
fi

# Processor seconds used so far by this shell's finished children, into
# _phase_cpu_now. `times` must run in this shell: in a command substitution
# it would be a new process, whose children have used nothing yet.
_phase_cpu() {
    times >"$_phase_times"
    _phase_cpu_now=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/)
                                    printf "%.1f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$_phase_times")
}

phase() {
    local name=$1
    shift
    local start cpu0 status
    start=$(date +%s.%N)
    _phase_cpu
    cpu0=$_phase_cpu_now
    "$@"
    status=$?
    _phase_cpu
    awk -v n="$name" -v s="$start" -v e="$(date +%s.%N)" -v c0="$cpu0" -v c1="$_phase_cpu_now" \
        -v st="$status" 'BEGIN { printf "%s %.1f %.1f %d\n", n, e - s, c1 - c0, st }' >>"$QM_PHASE_LOG"
    return $status
}

phase_report() {
    ((_phase_owner)) || return 0
    echo "=== time by phase (wall and processor seconds) ==="
    awk '{ wall[NR] = $2; cpu[NR] = $3; name[NR] = $1; st[NR] = $4; tw += $2; tc += $3 }
         END {
             printf "%-16s %9s %7s %9s %7s\n", "phase", "wall s", "wall %", "cpu s", "cpu %"
             for (i = 1; i <= NR; i++)
                 printf "%-16s %9.1f %6.1f%% %9.1f %6.1f%%%s\n", name[i], wall[i], 100 * wall[i] / (tw ? tw : 1),
                        cpu[i], 100 * cpu[i] / (tc ? tc : 1), st[i] ? "  (failed)" : ""
             printf "%-16s %9.1f %7s %9.1f\n", "total", tw, "", tc
         }' "$QM_PHASE_LOG"
    # The stats log names each compilation and its counters, one a line;
    # nothing compiled, no line.
    local hits misses
    read -r hits misses < <(awk '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { h++ }
                                 $1 == "cache_miss" { m++ } END { print h + 0, m + 0 }' "$CCACHE_STATSLOG")
    if ((hits + misses > 0)); then
        echo "compiler cache: $hits hits, $misses misses ($((100 * hits / (hits + misses))) % hits)"
    fi
}
