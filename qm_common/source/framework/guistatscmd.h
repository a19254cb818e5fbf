// The developer-mode console command "gui-stats": prints the GUI renderer's
// counters of the last frame, and starts, stops, resets and prints an
// accumulation of them over many frames. The accumulating collector is a
// frame observer of the kernel while it runs; it leaves the kernel's list when
// the command is destroyed, so a command may go while it collects.
#pragma once

#include "basetools/commandinterpreter.h"
#include "framework/guirendererstatscollector.h"

namespace quillomard::framework_commands
{

class GUIStatsCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "gui-stats";
    static constexpr const char* s_szOptionRun = "run";
    static constexpr const char* s_szOptionStop = "stop";
    static constexpr const char* s_szOptionReset = "reset";
    static constexpr const char* s_szOptionDump = "dump";

    GUIStatsCmd();

    // In this order: "reset", "run" (when stopped), "stop" (when running),
    // "dump"; a line without any of them prints the running state and the
    // active video renderer's last-frame counters. Always true.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;

    const GUIRendererStatsCollector& GetCollector() const { return m_collector; }

private:
    GUIRendererStatsCollector m_collector;
};

} // namespace quillomard::framework_commands
