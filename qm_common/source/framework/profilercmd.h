// The developer-mode console command "profiler": starts and stops a block
// profiler, sets its recursion handler, auto-reset threshold and expected
// stack depth, clears its tree, resets its statistics, dumps them with a
// chosen set of columns and otherwise prints its state. It drives the
// kernel's profiler unless given another.
#pragma once

#include "basetools/commandinterpreter.h"
#include "basetools/profiler.h"

namespace quillomard::framework_commands
{

class ProfilerCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "profiler";
    static constexpr const char* s_szOptionClear = "clear";
    static constexpr const char* s_szOptionReset = "reset";
    static constexpr const char* s_szOptionDump = "dump";
    static constexpr const char* s_szOptionPrintEntryCounts = "ec";
    static constexpr const char* s_szOptionPrintNodeTimes = "nt";
    static constexpr const char* s_szOptionPrintBranchTimes = "bt";
    static constexpr const char* s_szOptionPrintNodePercentages = "np";
    static constexpr const char* s_szOptionRun = "run";
    static constexpr const char* s_szOptionStop = "stop";
    static constexpr const char* s_szAssignRecursionHandler = "rh";
    static constexpr const char* s_szAssignAutoReset = "auto-reset";
    static constexpr const char* s_szAssignMaxDepth = "max-depth";

    // The kernel's profiler, and a dump description with its defaults.
    ProfilerCmd();

    // Settings first; then, decided on the state before any change, "stop"
    // (when running); "dump" with the columns given (all when none), "clear",
    // "reset", the state when not dumping, and "run" (when stopped). Always
    // true.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;

    // Not owned; null selects the kernel's profiler, looked up at use.
    void SetProfiler(Profiler* profiler) { m_profiler = profiler; }
    Profiler& GetProfiler() const;
    // The command sets only the four column switches of it.
    void SetProfilerDumpDesc(const ProfilerDumpDesc& desc) { m_dumpDesc = desc; }
    const ProfilerDumpDesc& GetProfilerDumpDesc() const { return m_dumpDesc; }

private:
    Profiler* m_profiler = nullptr;
    ProfilerDumpDesc m_dumpDesc;
};

} // namespace quillomard::framework_commands
