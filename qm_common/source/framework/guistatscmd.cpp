/*
 * Turns the options of one command line into calls on the collector member, which keeps its sums
 * from one line to the next. The steps run in a fixed order, not in the order typed, so a single
 * line can reset and start the accumulation. With none of the four options the collector is left
 * alone and the active renderer's current counters are printed.
 */
#include "framework/guistatscmd.h"

#include "basetools/effectors.h"
#include "framework/frameworkcommands.h"
#include "framework/kernel.h"
#include "framework/videorenderer.h"

#include <ostream>

namespace quillomard::framework_commands
{

GUIStatsCmd::GUIStatsCmd()
{
    SetDeveloperModeOnly(true);
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Monitor/accumulate GUI-renderer statistics");
}

bool GUIStatsCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                  const std::string& /*commandLine*/)
{
    const bool reset = parser.GetOption(s_szOptionReset);
    const bool dump = parser.GetOption(s_szOptionDump);
    const bool stop = parser.GetOption(s_szOptionStop);
    const bool run = parser.GetOption(s_szOptionRun);

    if (reset)
    {
        out << "GUI-statistics-collector reset.\n";
        // A running collector keeps running after this and restarts its sums; the average is
        // cleared too and stays 0 until the next stop.
        m_collector.Reset();
    }
    if (run && !m_collector.IsRunning())
    {
        out << "GUI-statistics-collector running.\n";
        m_collector.Run();
    }
    // Coming after run, this lets a stopped collector given both options start and stop at once,
    // which recomputes the average from the sums it already holds.
    if (stop && m_collector.IsRunning())
    {
        m_collector.Stop();
        out << "GUI-statistics-collector stopped.\n";
    }
    if (dump)
    {
        out << "GUI-statistics:\n";
        out << "Min:\n";
        m_collector.GetStatsMin().Dump(out, 1);
        out << "Max:\n";
        m_collector.GetStatsMax().Dump(out, 1);
        out << "Average:\n";
        // The average dates from the last stop, or is 0 after a reset, while minimum, maximum and
        // frame count are current even in a running collector.
        m_collector.GetStatsAverage().Dump(out, 1);
        out << "FrameCount: " << m_collector.GetFrameCount() << newline;
    }
    if (!reset && !dump && !stop && !run)
    {
        out << "GUI-statistics collector running: " << m_collector.IsRunning() << newline;
        out << "Last-frame:\n";
        // Without a video renderer there are no counters to show.
        if (VideoRenderer* renderer = Kernel::Instance().GetActiveVideoRendererPtr())
            renderer->GetGUIRenderer().Stats().Dump(out, 1);
        else
            out << e_error << "No active video-renderer.\n" << e_info;
    }
    return true;
}

void GUIStatsCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    DumpHelpLines(out, parser,
                  {{s_szOptionRun, nullptr, "start statistics accumulation\n"},
                   {s_szOptionStop, nullptr, "stop statistics accumulation\n"},
                   {s_szOptionReset, nullptr, "reset accumulated statistics\n"},
                   {s_szOptionDump, nullptr, "dump accumulated statistics\n"}});
    out << "Default behavior:\n\tprint last-frame statistics\n";
}

} // namespace quillomard::framework_commands
