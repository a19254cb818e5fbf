// Feeds arbitrary lines and argument vectors to the command-line parser. Any
// crash, hang, sanitizer report or exception other than
// CommandLineErrorException is a fault, and so is a broken property:
// - throwing and non-throwing parses agree, and a failure leaves no results;
// - the results, written back as a line with every token quoted, parse again
//   to the same results;
// - each entry of an argument vector stays one argument holding that entry.
//
// With bit 4 of the first byte the rest is a script instead: its lines go one
// after the other through a standard interpreter that holds the framework
// console commands, against a test kernel and the GUI manager (developer mode
// by bit 5). Any crash, sanitizer report or exception but the one "crash
// -throw" raises is a fault. Lines that would ask "crash" for a report or a
// null-pointer access are skipped: those failures are what the command is for.
//
// Input: the first byte picks the mode (bit 0 identifier mode, bit 1 keep
// command quotes, bit 2 argument vector, bit 3 other special characters taken
// from the next five bytes, bit 4 interpreter, bit 5 developer mode); the rest
// is the line, the entries separated by zero bytes, or the script.
#include "basetools/commandlineparser.h"
#include "basetools/stdcommandinterpreter.h"
#include "basetools/stringutils.h"
#include "framework/crashcmd.h"
#include "framework/frameworkcommands.h"
#include "framework/frameworkexceptions.h"
#include "gui/manager.h"
#include "support/testkernel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using quillomard::CommandLineErrorException;
using quillomard::CommandLineParser;

[[noreturn]] void Fault(const char* what, const std::string& input)
{
    std::fprintf(stderr, "property broken: %s\ninput: <%s>\n", what, input.c_str());
    std::abort();
}

void Check(bool condition, const char* what, const std::string& input)
{
    if (!condition)
        Fault(what, input);
}

struct Results
{
    std::vector<std::string> objectChain;
    std::string command;
    std::vector<std::string> arguments;

    bool operator==(const Results&) const = default;
};

Results Take(const CommandLineParser& parser)
{
    Results results;
    parser.GetCommand(results.objectChain, results.command);
    for (unsigned int i = 0; i < parser.GetNumArguments(); ++i)
    {
        const auto& argument = parser.GetArgument(i);
        std::ostringstream text;
        text << argument.GetCmdLinePosition() << ' ' << argument;
        results.arguments.push_back(text.str());
    }
    return results;
}

// Runs every query on the results so the sanitizers see them all.
void Query(const CommandLineParser& parser)
{
    std::ostringstream sink;
    parser.DumpLastResults(sink);
    for (unsigned int i = 0; i < parser.GetNumArguments(); ++i)
    {
        const auto& argument = parser.GetArgument(i);
        const std::string& name = argument.Option();
        sink << argument.MakeFullString() << parser.GetOption(name) << parser.GetString(name);
        std::vector<std::string> pieces;
        std::vector<unsigned int> numbers;
        parser.GetPackedAssignment(name, pieces);
        parser.ExtractPackedUIntegers(name, numbers);
        double d = 0;
        int n = 0;
        bool b = false;
        void* p = nullptr;
        parser.ExtractArgumentDouble(name, d, 0);
        parser.ExtractArgumentInteger(name, n, 0);
        parser.ExtractArgumentBool(name, b, false);
        parser.ExtractArgumentPointer(name, p, nullptr);
    }
}

std::string Quoted(const std::string& text, char quote, char escape)
{
    std::string quoted(1, quote);
    for (const char c : text)
    {
        if (c == quote || c == escape)
            quoted += escape;
        quoted += c;
    }
    return quoted + quote;
}

// The results as a line in which every text is quoted.
std::string Rewrite(const CommandLineParser& parser, bool commandIsString)
{
    char quote, escape, scope, option, assignment;
    parser.GetSpecialCharacters(quote, escape, scope, option, assignment);
    std::vector<std::string> chain;
    std::string line;
    parser.GetCommand(chain, line);
    if (commandIsString)
        line = Quoted(line, quote, escape);
    else
    {
        std::string prefix;
        for (const auto& element : chain)
            prefix += element + scope;
        line = prefix + line;
    }
    for (unsigned int i = 0; i < parser.GetNumArguments(); ++i)
    {
        const auto& argument = parser.GetArgument(i);
        line += ' ';
        if (argument == CommandLineParser::e_at_option)
            line += option + argument.Option();
        else if (argument == CommandLineParser::e_at_assignment)
            line += option + argument.Assignment().Name() + assignment +
                    Quoted(argument.Assignment().Value(), quote, escape);
        else
            line += Quoted(argument.String(), quote, escape);
    }
    return line;
}

bool ParseBothWays(CommandLineParser& parser, const std::string& line)
{
    const bool quiet = parser.Parse(line, false);
    Check(parser.GetLastCommandLine() == line, "the line is kept", line);
    if (!quiet)
        Check(parser.GetCommand().empty() && parser.GetNumArguments() == 0,
              "a failure leaves no results", line);
    const Results first = Take(parser);
    bool thrown = false;
    try
    {
        parser.Parse(line, true);
    }
    catch (const CommandLineErrorException& error)
    {
        thrown = true;
        Check(error.GetMessage().find(" at: ") != std::string::npos &&
                  error.GetMessage().ends_with("\nFull command-line was: " + line),
              "the message names the rest and the line", line);
    }
    Check(thrown == !quiet, "throwing and quiet parses agree", line);
    Check(Take(parser) == first, "throwing and quiet parses give the same results", line);
    return quiet;
}

void FuzzLine(CommandLineParser& parser, const std::string& line, bool commandIsString,
              bool trimCommandQuotes)
{
    if (!ParseBothWays(parser, line))
        return;
    Query(parser);
    // Distinct special characters keep the rewritten line unambiguous, and a
    // command that still has enclosing quotes would lose them once more.
    char quote, escape, scope, option, assignment;
    parser.GetSpecialCharacters(quote, escape, scope, option, assignment);
    const std::string special{quote, escape, option, assignment, ' ', '\t'};
    for (std::size_t i = 0; i < special.size(); ++i)
        if (special.find(special[i], i + 1) != std::string::npos)
            return;
    std::string trimmed = parser.GetCommand();
    quillomard::TrimQuotes(trimmed);
    if (commandIsString && trimCommandQuotes && trimmed != parser.GetCommand())
        return;
    const Results results = Take(parser);
    const std::string again = Rewrite(parser, commandIsString);
    Check(parser.Parse(again, false), "the rewritten line parses", line + "\n-> " + again);
    Check(Take(parser) == results, "the rewritten line gives the same results",
          line + "\n-> " + again);
}

void FuzzArgv(CommandLineParser& parser, const std::string& data)
{
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = data.find('\0', start);
        entries.push_back(data.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const auto& entry : entries)
        argv.push_back(entry.c_str());
    if (!parser.Parse(static_cast<int>(argv.size()), argv.data(), false))
        return;
    Query(parser);
    Check(parser.GetNumArguments() + 1 == entries.size(), "one argument per entry", data);
    std::string command = entries[0];
    quillomard::TrimQuotes(command);
    Check(parser.GetCommand() == command, "entry 0 is the command", data);
    for (unsigned int i = 0; i < parser.GetNumArguments(); ++i)
    {
        const auto& argument = parser.GetArgument(i);
        const std::string expected = argument == CommandLineParser::e_at_string
                                         ? argument.String()
                                         : "-" + argument.MakeFullString();
        Check(expected == entries[i + 1], "each argument holds its entry", data);
    }
}

// Shows the alias expansion the interpreter makes before it parses a line.
class ExpandingInterpreter : public quillomard::std_command_interpreter::Interpreter
{
public:
    using Interpreter::ExpandAliasPrefix;
};

// Whether the line, as the interpreter would run it, asks "crash" for a
// failure report or a null-pointer access.
bool ForcesAFailure(ExpandingInterpreter& interpreter, const std::string& line)
{
    using quillomard::framework_commands::CrashCmd;
    std::string trimmed = line;
    quillomard::TrimWhitespace(trimmed);
    std::string expanded;
    interpreter.ExpandAliasPrefix(trimmed, expanded);
    CommandLineParser parser;
    if (!parser.Parse(expanded, false) || parser.GetCommand() != CrashCmd::s_szDefaultName)
        return false;
    for (const char* option : {CrashCmd::s_szOptionAssert, CrashCmd::s_szOptionVerify,
                               CrashCmd::s_szOptionZeroPtrRead, CrashCmd::s_szOptionZeroPtrWrite})
        if (parser.GetOption(option))
            return true;
    return false;
}

void FuzzInterpreter(const std::string& script, bool developerMode)
{
    quillomard::KernelExecutionParams params(false);
    params.DeveloperMode = developerMode;
    quillomard::testing_support::TestKernel kernel(params);
    quillomard::gui::Manager guiManager;
    ExpandingInterpreter interpreter;
    quillomard::framework_commands::CreateAndRegisterAllCommands(interpreter, nullptr, 1, 2);
    std::ostringstream out;
    std::vector<std::string> lines;
    quillomard::BreakIntoLines(script, lines, '\n');
    for (const std::string& line : lines)
    {
        if (ForcesAFailure(interpreter, line))
            continue;
        try
        {
            interpreter.InterpretCommandLine(line, out);
        }
        catch (const quillomard::ApplicationException&)
        {
            // "crash -throw".
        }
        kernel.RunFrame(0.01);
    }
}

} // namespace

// The kernel's streams exist before the first input; the GUI runs headless.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QM_WINDOW_BACKEND", "headless", 1);
    static std::ostream nowhere(nullptr);
    quillomard::testing_support::TestKernel::SetOutputStreams(nowhere, nowhere);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned int mode = data[0];
    std::size_t used = 1;
    if ((mode & 16u) != 0)
    {
        FuzzInterpreter(std::string(reinterpret_cast<const char*>(data + used), size - used),
                        (mode & 32u) != 0);
        return 0;
    }
    CommandLineParser parser;
    const bool commandIsString = (mode & 1u) == 0;
    const bool trimCommandQuotes = (mode & 2u) == 0;
    const bool specialCharacters = (mode & 8u) != 0;
    parser.SetParseFlags(commandIsString, trimCommandQuotes);
    if (specialCharacters)
    {
        if (size < used + 5)
            return 0;
        const auto* c = reinterpret_cast<const char*>(data + used);
        parser.SetSpecialCharacters(c[0], c[1], c[2], c[3], c[4]);
        used += 5;
    }
    const std::string text(reinterpret_cast<const char*>(data + used), size - used);
    try
    {
        if ((mode & 4u) != 0 && commandIsString && trimCommandQuotes && !specialCharacters)
            FuzzArgv(parser, text);
        else
            FuzzLine(parser, text, commandIsString, trimCommandQuotes);
    }
    catch (const CommandLineErrorException&)
    {
        // Allowed, though every call above is a quiet one.
    }
    return 0;
}
