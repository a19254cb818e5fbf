/*
 * Decides which build of the hot loops runs and holds the choice in one atomic shared by the
 * process. The first use of Active() probes the processor and reads QM_INSTRUCTION_SET. ActivePath
 * only loads the value afterwards, and SelectPath replaces it once IsSupported agrees.
 */
#include "platform/instructionsets.h"

#include "platform/environment.h"

#include <atomic>
#include <string>

namespace quillomard::platform::instruction_sets
{
namespace
{

constexpr const char* c_names[e_numPaths] = {"baseline", "avx2", "avx512"};

ePath BestSupported()
{
    ePath best = e_baseline;
    for (unsigned int path = e_baseline; path < e_numPaths; ++path)
    {
        if (IsSupported(static_cast<ePath>(path)))
            best = static_cast<ePath>(path);
    }
    return best;
}

// The best path, or a lower one named by QM_INSTRUCTION_SET.
ePath InitialPath()
{
    const ePath best = BestSupported();
    std::string wanted;
    if (!GetEnvironmentValue("QM_INSTRUCTION_SET", wanted))
        return best;
    // Only paths below best are compared: with best at e_avx2 just "baseline" can match, and
    // "avx512" or a misspelt name falls through to best.
    for (unsigned int path = e_baseline; path < best; ++path)
    {
        if (wanted == c_names[path])
            return static_cast<ePath>(path);
    }
    return best;
}

std::atomic<ePath>& Active()
{
    static std::atomic<ePath> active(InitialPath());
    return active;
}

} // namespace

ePath ActivePath()
{
    return Active().load(std::memory_order_relaxed);
}

bool IsSupported(ePath path)
{
    switch (path)
    {
    case e_baseline:
        return true;
    case e_avx2:
        return __builtin_cpu_supports("avx2");
    case e_avx512:
        // The AVX-512 region is compiled for all four parts, so lacking one rules the path out.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    default:
        return false;
    }
}

bool SelectPath(ePath path)
{
    if (!IsSupported(path))
        return false;
    Active().store(path, std::memory_order_relaxed);
    return true;
}

const char* NameOf(ePath path)
{
    return path < e_numPaths ? c_names[path] : "unknown";
}

} // namespace quillomard::platform::instruction_sets
