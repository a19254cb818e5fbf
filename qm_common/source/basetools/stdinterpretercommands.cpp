/*
 * Implements the interpreter's built-in commands, which inspect and change the interpreter that
 * owns them. Constructors set name and summary; InterpretCommandLine then calls ParseAndExecute
 * with the parsed line, and the command acts through GetInterpreter() or its console buffers and
 * prints the outcome. Settings live in those two objects, apart from the history command's default
 * count, which the command keeps itself. A true result means the request was handled, not that
 * something was found: an unknown help target or absent console buffers also return true.
 */
#include "basetools/stdinterpretercommands.h"

#include "basetools/consolebuffers.h"
#include "basetools/effectors.h"
#include "basetools/stdcommandinterpreter.h"
#include "basetools/stringutils.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quillomard::std_command_interpreter
{
namespace
{

const char* BoolText(bool value)
{
    return value ? "true" : "false";
}

const char* const s_szNotHooked = "Console-buffers not hooked to interpreter.\n";

// Holds the command history's lock for a scope.
class HistoryLockSentry
{
public:
    explicit HistoryLockSentry(const ConsoleBuffers& buffers) : m_buffers(buffers)
    {
        m_buffers.LockCommandHistory();
    }
    // Unlocks on each way out of the scope, including an exception thrown while the history is
    // printed. The buffers must outlive the sentry, which keeps only a reference.
    ~HistoryLockSentry() { m_buffers.UnlockCommandHistory(); }
    HistoryLockSentry(const HistoryLockSentry&) = delete;
    HistoryLockSentry& operator=(const HistoryLockSentry&) = delete;

private:
    const ConsoleBuffers& m_buffers;
};

} // namespace

InternalCommand::~InternalCommand() = default;

// ---- dump-cmdline --------------------------------------------------------------

DumpPreprocessedCommandLineCmd::DumpPreprocessedCommandLineCmd(Interpreter& interpreter)
    : InternalCommand(interpreter)
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Control dump of preprocessed command-line");
    // The restriction is enforced by InterpretCommandLine, not here: outside developer mode
    // ParseAndExecute is not reached from a typed line.
    SetDeveloperModeOnly(true);
}

DumpPreprocessedCommandLineCmd::~DumpPreprocessedCommandLineCmd() = default;

bool DumpPreprocessedCommandLineCmd::ParseAndExecute(std::ostream& out,
                                                     const CommandLineParser& parser,
                                                     const std::string& /*commandLine*/)
{
    // If both options are given, on wins; with neither, the setting is only printed. A change
    // shows from the next line on, because the interpreter dumps a line before it runs the
    // command: the line that switches the dump on is not dumped, the one that switches it off
    // still is.
    if (parser.GetOption(s_szOptionOn))
        GetInterpreter().SetDebugDumpPreprocessedCommandLine(true);
    else if (parser.GetOption(s_szOptionOff))
        GetInterpreter().SetDebugDumpPreprocessedCommandLine(false);
    out << "DumpPreProcessedCommandLine: "
        << BoolText(GetInterpreter().GetDebugDumpPreprocessedCommandLine()) << newline;
    return true;
}

// Called from DumpCommandHelp after the caption, names and summary, so it adds only what is
// particular to this command.
void DumpPreprocessedCommandLineCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n"
        << parser.FormatOptionHelp(s_szOptionOn, "enable dump of preprocessed command-line\n", 1)
        << parser.FormatOptionHelp(s_szOptionOff, "disable dump of preprocessed command-line\n", 1)
        << "Default behavior:\n\tprint parameters\n";
}

// ---- list-commands -------------------------------------------------------------

ListCommandsCmd::ListCommandsCmd(Interpreter& interpreter) : InternalCommand(interpreter)
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("List commands registered with command-interpreter");
}

ListCommandsCmd::~ListCommandsCmd() = default;

unsigned int ListCommandsCmd::GetListLinePrefixLen(Command& command)
{
    // Counts two leading blanks, the name and four characters for '[DM]'. This must agree with
    // what MakeListLine writes before the comma, or the summaries no longer line up.
    return 2 + static_cast<unsigned int>(command.GetName().size()) +
           (command.IsDeveloperModeOnly() ? 4 : 0);
}

std::string ListCommandsCmd::MakeListLine(Command& command, unsigned int width)
{
    std::string line = "  " + command.GetName();
    if (command.IsDeveloperModeOnly())
        line += "[DM]";
    line += ", ";
    // Pads after the comma, so that summaries start at column width + 2. With width 10, 'help' has
    // a prefix length of 6: '  help, ' is 8 characters and 4 blanks bring it to 12. The min keeps
    // the unsigned subtraction from wrapping when width is smaller than this command's own prefix;
    // such a line gets no padding.
    line.append(width - std::min(width, GetListLinePrefixLen(command)), ' ');
    return line + command.GetShortDesc();
}

bool ListCommandsCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                      const std::string& /*commandLine*/)
{
    bool listInternal = parser.GetOption(s_szOptionInternal);
    bool listExternal = parser.GetOption(s_szOptionExternal);
    if (!listInternal && !listExternal)
        listInternal = listExternal = true;

    Interpreter& interpreter = GetInterpreter();
    out << "DeveloperMode: " << BoolText(interpreter.IsActiveDeveloperMode()) << newline << newline;

    // One body serves both registries through a member function pointer. The type of get also
    // selects the non-const overload by index from the several functions of that name. The width
    // is measured per list, so the two lists may align differently, and an empty list prints just
    // its title.
    const auto list =
        [&](const char* title, unsigned int count, Command& (Interpreter::*get)(unsigned int))
    {
        out << title;
        unsigned int width = 0;
        for (unsigned int i = 0; i < count; ++i)
            width = std::max(width, GetListLinePrefixLen((interpreter.*get)(i)));
        for (unsigned int i = 0; i < count; ++i)
            out << MakeListLine((interpreter.*get)(i), width) << newline;
    };
    if (listInternal)
    {
        list("Internal commands:\n", interpreter.GetNumInternalCommands(),
             &Interpreter::GetInternalCommand);
        if (listExternal)
            out << newline;
    }
    if (listExternal)
        list("External commands:\n", interpreter.GetNumExternalCommands(),
             &Interpreter::GetExternalCommand);
    return true;
}

void ListCommandsCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n"
        << parser.FormatOptionHelp(s_szOptionInternal, "list internal commands\n", 1)
        << parser.FormatOptionHelp(s_szOptionExternal, "list external commands\n", 1)
        << "Default behavior:\n\tlist all commands\n";
}

// ---- help ----------------------------------------------------------------------

HelpCmd::HelpCmd(Interpreter& interpreter) : InternalCommand(interpreter)
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Print help for any command");
}

HelpCmd::~HelpCmd() = default;

bool HelpCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                              const std::string& /*commandLine*/)
{
    Interpreter& interpreter = GetInterpreter();
    std::string helpSwitch;
    // Comes before the target check, so a line that sets the switch prints no command help, even
    // if it names a target too.
    if (parser.GetAssignment(s_szAssignGlobalHelpSwitch, helpSwitch))
    {
        interpreter.SetGlobalHelpSwitch(helpSwitch);
        out << "GlobalHelpSwitch: " << parser.FormatOptionHelp(helpSwitch, "", 0) << newline;
        return true;
    }
    // The count is tested first because there may be no argument 0. If the first argument is not a
    // plain string, the command falls through to its own help below.
    if (parser.GetNumArguments() > 0 && parser.GetArgument(0) == CommandLineParser::e_at_string)
    {
        const std::string& target = parser.GetArgument(0).String();
        // Looks only in the command registries. Aliases are expanded just at the start of a line,
        // so an alias given as the target is not resolved and is reported as not found unless a
        // command has that name.
        if (Command* command = interpreter.GetCommand(target))
            interpreter.DumpCommandHelp(out, parser, *command);
        else
            out << "Command: " << target << " not found.\n";
        return true;
    }
    interpreter.DumpCommandHelp(out, parser, *this);
    out << "GlobalHelpSwitch: " << parser.FormatOptionHelp(interpreter.GetGlobalHelpSwitch(), "", 0)
        << newline;
    return true;
}

void HelpCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Assignments:\n"
        << parser.FormatAssignmentHelp(s_szAssignGlobalHelpSwitch, "string",
                                       "sets global help switch\n", 1)
        << "Arguments:\n"
        << parser.FormatStringHelp("0) target-name", "command whose help will be printed\n", 1)
        << "Default behavior:\n\tprint usage\n";
}

// ---- alias ---------------------------------------------------------------------

AliasCmd::AliasCmd(Interpreter& interpreter) : InternalCommand(interpreter)
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Setup command shortcuts");
}

AliasCmd::~AliasCmd() = default;

bool AliasCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                               const std::string& /*commandLine*/)
{
    Interpreter& interpreter = GetInterpreter();
    if (parser.GetOption(s_szOptionClear))
    {
        interpreter.UnregisterAllAliases();
        out << "Unregistered all aliases.\n";
        return true;
    }
    // Takes exactly one argument, so a target with blanks has to reach the parser as a single
    // assignment. Any other combination registers nothing and falls through to the list.
    if (parser.GetNumArguments() == 1 &&
        parser.GetArgument(0) == CommandLineParser::e_at_assignment)
    {
        const auto assignment = parser.GetArgument(0).Assignment();
        // The alias command could otherwise shadow itself for good.
        if (assignment.Name() == GetName())
        {
            // Compared with the current name, so the guard still holds after this command is
            // renamed. It is the one case here that returns false, which InterpretCommandLine
            // passes on to its caller.
            out << "Alias not allowed: " << assignment.Name() << newline;
            return false;
        }
        // An existing alias gets the new target. It can be redefined this way because its name is
        // not at the start of the line, where it would have been expanded first.
        interpreter.RegisterAlias(assignment.Name(), assignment.Value());
        out << "Registered alias: " << assignment.Name() << newline;
        return true;
    }
    std::vector<std::pair<std::string, std::string>> aliases;
    interpreter.GetAliases(aliases);
    out << "Alias list:\n";
    for (const auto& [alias, target] : aliases)
        out << "  " << alias << "='" << target << "'\n";
    return true;
}

void AliasCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n"
        << parser.FormatOptionHelp(s_szOptionClear, "clear aliases\n", 1) << "Assignments:\n"
        << parser.FormatAssignmentHelp(s_szDefaultName, "target",
                                       "assign target to alias, empty target unregisters alias\n",
                                       1)
        << "Default behavior:\n\tlist aliases\n";
}

// ---- console-buffers -----------------------------------------------------------

ConsoleBuffersCmd::ConsoleBuffersCmd(Interpreter& interpreter) : InternalCommand(interpreter)
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Control console-buffers");
}

ConsoleBuffersCmd::~ConsoleBuffersCmd() = default;

bool ConsoleBuffersCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                        const std::string& /*commandLine*/)
{
    ConsoleBuffers* buffers = GetInterpreter().GetConsoleBuffers();
    if (buffers == nullptr)
    {
        out << s_szNotHooked;
        return true;
    }
    // The clear options return at once: given both, only the output is cleared, and limits on the
    // same line are not applied.
    if (parser.GetOption(s_szOptionClearOutput))
    {
        buffers->ClearOutput();
        return true;
    }
    if (parser.GetOption(s_szOptionClearHistory))
    {
        // The interpreter pushes the current line after this returns, so the line that cleared the
        // history is itself handed to the emptied history.
        buffers->ClearCommandHistory();
        return true;
    }
    // Shared by both extractions below; a setter is called only when its own extraction succeeded,
    // so an absent assignment leaves that limit alone.
    unsigned int limit = 0;
    if (parser.ExtractArgumentUInteger(s_szAssignMaxOutput, limit, 0))
        buffers->SetMaxOutputLines(limit);
    if (parser.ExtractArgumentUInteger(s_szAssignMaxHistory, limit, 0))
        buffers->SetMaxCommandsInHistory(limit);
    // Read back from the buffers, so this shows the limits in force, whether or not the line
    // changed them.
    out << "MaxOutputLines......: " << buffers->GetMaxOutputLines() << newline
        << "MaxCommandsInHistory: " << buffers->GetMaxCommandsInHistory() << newline;
    return true;
}

void ConsoleBuffersCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n"
        << parser.FormatOptionHelp(s_szOptionClearOutput, "clear output buffer\n", 1)
        << parser.FormatOptionHelp(s_szOptionClearHistory, "clear command history\n", 1)
        << "Assignments:\n"
        << parser.FormatAssignmentHelp(s_szAssignMaxOutput, "uinteger",
                                       "limit number of output-lines\n", 1)
        << parser.FormatAssignmentHelp(s_szAssignMaxHistory, "uinteger",
                                       "limit number of commands in history\n", 1)
        << "Default behavior:\n\tprint parameters\n";
}

// ---- history -------------------------------------------------------------------

HistoryCmd::HistoryCmd(Interpreter& interpreter) : InternalCommand(interpreter)
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Print command history");
}

HistoryCmd::~HistoryCmd() = default;

bool HistoryCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                 const std::string& /*commandLine*/)
{
    const ConsoleBuffers* buffers = GetInterpreter().GetConsoleBuffers();
    if (buffers == nullptr)
    {
        out << s_szNotHooked;
        return true;
    }
    unsigned int count = 0;
    // The conditions run left to right: argument 0 is touched only if it exists, and its text is
    // converted only if it is a string. Text that does not convert leaves the default as it was.
    // The number becomes the new default and is not just used for this call.
    if (parser.GetNumArguments() > 0 && parser.GetArgument(0) == CommandLineParser::e_at_string &&
        ToValue(parser.GetArgument(0).String(), count))
        SetDefaultNumPrinted(count);
    // Overrides the count for this call only; a number on the same line has still been set as the
    // default.
    const bool all = parser.GetOption(s_szOptionPrintAll);

    out << "Command-history:\n";
    // Held from reading the count until the last line is printed. Without it another thread could
    // shorten the history in between, and the indices below would no longer fit.
    const HistoryLockSentry lock(*buffers);
    const unsigned int stored = buffers->GetNumCommandsInHistory();
    // The min keeps stored - shown from wrapping below zero. With 50 stored and a default of 20,
    // the loop prints entries 30 to 49, the newest last; with 3 stored it prints 0 to 2, and an
    // empty history prints none. The numbers shown are the indices in the buffer, not positions in
    // this listing.
    const unsigned int shown = all ? stored : std::min(stored, m_defaultNumPrinted);
    for (unsigned int i = stored - shown; i < stored; ++i)
        out << i << ") " << buffers->GetCommandFromHistory(i) << newline;
    return true;
}

void HistoryCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    // Shows the count currently in effect, so the text changes after a number has been given to
    // the command.
    out << "Options:\n"
        << parser.FormatOptionHelp(s_szOptionPrintAll, "print all commands in history\n", 1)
        << "Arguments:\n"
        << parser.FormatStringHelp("0) uinteger", "set (default) number of commands printed\n", 1)
        << "Default behavior:\n\tprint tail of command-history: " << m_defaultNumPrinted << newline;
}

} // namespace quillomard::std_command_interpreter
