/*
 * Turns one command line into a fixed sequence of profiler calls, whatever order the words were
 * typed in. Settings are applied first, then all options are read into flags, and the flags are
 * worked through from stopping to starting. The dump comes before clearing and resetting, so one
 * line can print the figures and then discard them. The column choice of the latest dump stays in
 * the dump description.
 */
#include "framework/profilercmd.h"

#include "basetools/effectors.h"
#include "framework/frameworkcommands.h"
#include "framework/kernel.h"

#include <ostream>

namespace quillomard::framework_commands
{

ProfilerCmd::ProfilerCmd()
{
    SetDeveloperModeOnly(true);
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Profiler control");
}

Profiler& ProfilerCmd::GetProfiler() const
{
    // Looked up on each call and not cached, so a profiler set or removed between two commands
    // takes effect with the next one.
    return m_profiler != nullptr ? *m_profiler : Kernel::Instance().GetProfiler();
}

bool ProfilerCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                  const std::string& /*commandLine*/)
{
    Profiler& profiler = GetProfiler();
    bool recursionHandler = false;
    // Each setter runs only if its extraction returns true; otherwise the profiler keeps its
    // present setting and the default passed here goes unused.
    if (parser.ExtractArgumentBool(s_szAssignRecursionHandler, recursionHandler, false))
        profiler.EnableRecursionHandler(recursionHandler);
    unsigned int number = 0;
    if (parser.ExtractArgumentUInteger(s_szAssignAutoReset, number, 0))
        profiler.SetAutoResetThreshold(number);
    if (parser.ExtractArgumentUInteger(s_szAssignMaxDepth, number, 0))
        profiler.SetMaxExpectedStackDepth(number);

    // The four column options matter only together with "dump"; without it they are read and
    // ignored.
    const bool clear = parser.GetOption(s_szOptionClear);
    const bool reset = parser.GetOption(s_szOptionReset);
    const bool dump = parser.GetOption(s_szOptionDump);
    const bool entryCounts = parser.GetOption(s_szOptionPrintEntryCounts);
    const bool nodeTimes = parser.GetOption(s_szOptionPrintNodeTimes);
    const bool branchTimes = parser.GetOption(s_szOptionPrintBranchTimes);
    const bool nodePercentages = parser.GetOption(s_szOptionPrintNodePercentages);
    // Both decided on the state before any change: of "run" and "stop" on one
    // line only the one that fits takes effect.
    const bool stop = parser.GetOption(s_szOptionStop) && profiler.IsEnabled();
    // With both words on the line, a running profiler is stopped and stays stopped, and a stopped
    // one is started.
    const bool run = parser.GetOption(s_szOptionRun) && !profiler.IsEnabled();

    if (stop)
    {
        // Stopping comes before the dump, so the statistics are processed and printed with the
        // profiler already disabled.
        profiler.Enable(false);
        out << "Profiler stopped.\n";
    }
    if (dump)
    {
        // No column named means all four. With "ec nt", all is false and just entry counts and
        // node times are switched on; the other two are switched off even if an earlier dump had
        // them.
        const bool all = !entryCounts && !nodeTimes && !branchTimes && !nodePercentages;
        m_dumpDesc.printEntryCounts = all || entryCounts;
        m_dumpDesc.printNodeTimes = all || nodeTimes;
        m_dumpDesc.printBranchTimes = all || branchTimes;
        m_dumpDesc.printNodePercentages = all || nodePercentages;
        // Comes after the switches are set, so that the header lines are built from the columns
        // chosen for this dump.
        m_dumpDesc.ConstructHeaderLines();
        out << e_attention << "Profile statistics:\n" << e_info;
        // The statistics are processed before they are printed, and both steps precede any clear
        // or reset.
        profiler.ProcessStatistics();
        profiler.DumpStatistics(out, m_dumpDesc);
    }
    if (clear)
    {
        out << "Cleaning profiler nodes.\n";
        profiler.ClearNodes();
    }
    if (reset)
    {
        out << "Reseting profiler statistics.\n";
        profiler.ResetStatistics();
    }
    if (!dump)
    {
        // Printed after the settings, clear and reset, so the values shown are those this line has
        // produced.
        out << "RecursionHandlerEnabled: " << profiler.IsEnabledRecursionHandler() << newline
            << "MaxExpectedStackDepth..: " << profiler.GetMaxExpectedStackDepth() << newline
            << "AutoResetThreshold.....: " << profiler.GetAutoResetThreshold() << newline
            << "IterationCount.........: " << profiler.GetIterationCount() << newline
            << "ElapsedSeconds.........: " << profiler.GetElapsedSeconds() << newline;
        // Left out when a start is due, as the message below then reports the running state.
        if (!run)
            out << "Profiler running.......: " << profiler.IsEnabled() << newline;
    }
    if (run)
    {
        out << "Profiler running.\n";
        // Starting is the last step, so the output and clean-up above are done before profiling
        // begins.
        profiler.Enable(true);
    }
    return true;
}

void ProfilerCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    // The middle entry of a row is null for plain options; the assignments below name their value
    // type there.
    DumpHelpLines(out, parser,
                  {{s_szOptionClear, nullptr, "clear profiler nodes\n"},
                   {s_szOptionReset, nullptr, "reset accumulated statistics\n"},
                   {s_szOptionDump, nullptr, "dump statistics (all by default)\n"},
                   {s_szOptionPrintEntryCounts, nullptr, "include entry-counts in dump\n"},
                   {s_szOptionPrintNodeTimes, nullptr, "include node-times in dump\n"},
                   {s_szOptionPrintBranchTimes, nullptr, "include branch-times in dump\n"},
                   {s_szOptionPrintNodePercentages, nullptr, "include node-percentages in dump\n"},
                   {s_szOptionRun, nullptr, "start profiling\n"},
                   {s_szOptionStop, nullptr, "stop profiling\n"}});
    out << "Assignments:\n";
    DumpHelpLines(
        out, parser,
        {{s_szAssignRecursionHandler, "boolean",
          "enable/disable recursion-handler (larger overhead)\n"},
         {s_szAssignAutoReset, "uinteger", "specify auto-reset threshold (number of iterations)\n"},
         {s_szAssignMaxDepth, "uinteger",
          "specify maximum expected stack-depth (debug-only, used if "
          "recursion-handler is disabled)\n"}});
    out << "Default behavior:\n\tprint profiler states\n";
}

} // namespace quillomard::framework_commands
