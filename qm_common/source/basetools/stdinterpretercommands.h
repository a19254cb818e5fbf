// The six built-in commands of the standard command interpreter. They inspect
// and configure the interpreter (parse dump, command list, help, aliases) and
// the console buffers it feeds (limits, clearing, history listing). Their
// names, options and help texts are part of every console's user interface.
#pragma once

#include "basetools/commandinterpreter.h"

namespace quillomard::std_command_interpreter
{

class Interpreter;

// A command that belongs to an interpreter and acts on it.
class InternalCommand : public Command
{
public:
    explicit InternalCommand(Interpreter& interpreter) : m_interpreter(interpreter) {}
    InternalCommand(const InternalCommand&) = default;
    ~InternalCommand() override;

protected:
    Interpreter& GetInterpreter() { return m_interpreter; }

private:
    Interpreter& m_interpreter;
};

// dump-cmdline [-on|-off]: alias expansions and parse results written to the
// output of every line. Developer-mode only.
class DumpPreprocessedCommandLineCmd : public InternalCommand
{
public:
    static constexpr const char* s_szDefaultName = "dump-cmdline";
    static constexpr const char* s_szOptionOn = "on";
    static constexpr const char* s_szOptionOff = "off";

    explicit DumpPreprocessedCommandLineCmd(Interpreter& interpreter);
    ~DumpPreprocessedCommandLineCmd() override;

    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;
};

// list-commands [-int] [-ext]: names and summaries of both registries.
class ListCommandsCmd : public InternalCommand
{
public:
    static constexpr const char* s_szDefaultName = "list-commands";
    static constexpr const char* s_szOptionInternal = "int";
    static constexpr const char* s_szOptionExternal = "ext";

    explicit ListCommandsCmd(Interpreter& interpreter);
    ~ListCommandsCmd() override;

    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;

private:
    // Name, with "[DM]" when developer-mode only, after two blanks.
    unsigned int GetListLinePrefixLen(Command& command);
    // The summaries of one registry start in one column: width is the widest prefix.
    std::string MakeListLine(Command& command, unsigned int width);
};

// help [-switch=string] [target-name]: a command's help page, or sets the
// global help switch.
class HelpCmd : public InternalCommand
{
public:
    static constexpr const char* s_szDefaultName = "help";
    static constexpr const char* s_szAssignGlobalHelpSwitch = "switch";

    explicit HelpCmd(Interpreter& interpreter);
    ~HelpCmd() override;

    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;
};

// alias [-clear] [-alias=target]: lists, sets, removes or clears aliases.
class AliasCmd : public InternalCommand
{
public:
    static constexpr const char* s_szDefaultName = "alias";
    static constexpr const char* s_szOptionClear = "clear";

    explicit AliasCmd(Interpreter& interpreter);
    ~AliasCmd() override;

    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;
};

// console-buffers [-clear-output] [-clear-history] [-max-output=n]
// [-max-history=n]: clears the buffers or sets and prints their limits.
class ConsoleBuffersCmd : public InternalCommand
{
public:
    static constexpr const char* s_szDefaultName = "console-buffers";
    static constexpr const char* s_szOptionClearOutput = "clear-output";
    static constexpr const char* s_szOptionClearHistory = "clear-history";
    static constexpr const char* s_szAssignMaxOutput = "max-output";
    static constexpr const char* s_szAssignMaxHistory = "max-history";

    explicit ConsoleBuffersCmd(Interpreter& interpreter);
    ~ConsoleBuffersCmd() override;

    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;
};

// history [-a] [count]: the newest entries of the command history with their
// indexes; a count given stays the default for later calls.
class HistoryCmd : public InternalCommand
{
public:
    static constexpr const char* s_szDefaultName = "history";
    static constexpr const char* s_szOptionPrintAll = "a";

    explicit HistoryCmd(Interpreter& interpreter);
    HistoryCmd(const HistoryCmd&) = default;
    ~HistoryCmd() override;

    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;

    unsigned int GetDefaultNumPrinted() const { return m_defaultNumPrinted; }
    // 0 counts as 1.
    void SetDefaultNumPrinted(unsigned int count) { m_defaultNumPrinted = count == 0 ? 1 : count; }

private:
    unsigned int m_defaultNumPrinted = 10;
};

} // namespace quillomard::std_command_interpreter
