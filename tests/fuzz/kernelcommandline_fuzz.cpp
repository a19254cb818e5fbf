// Feeds arbitrary argument vectors to the kernel's command-line handling as
// start-up level 0 does it: parse the program's arguments, build the
// application command line, write the option help and re-wrap the command
// line for the log. Any crash, sanitizer report or exception is a fault, and
// so is a broken property:
// - every argument reaches the application command line exactly when its
//   first text is not a kernel option name, as its full string and a blank;
// - the help has the caption, one line per option and an empty line,
//   whatever was parsed;
// - the re-wrapped command line has no line longer than 100 characters unless
//   the line is a single word, and keeps every word in order.
//
// Input: the entries of the argument vector separated by zero bytes (the
// first is the program).
#include "basetools/commandlineparser.h"
#include "basetools/stringutils.h"
#include "private/kernelcommandline.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using quillomard::CommandLineParser;

void Check(bool condition, const char* what, const std::string& input)
{
    if (condition)
        return;
    std::fprintf(stderr, "property broken: %s\ninput: <%s>\n", what, input.c_str());
    std::abort();
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool IsKernelOption(const std::string& text)
{
    for (unsigned int i = 0; i < kernel_command_line::GetNumKernelOptions(); ++i)
        if (kernel_command_line::GetOptionName(i) == text)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> entries(1);
    for (char c : input)
        if (c == '\0')
            entries.emplace_back();
        else
            entries.back().push_back(c);
    std::vector<const char*> argv;
    for (const std::string& entry : entries)
        argv.push_back(entry.c_str());

    CommandLineParser parser;
    parser.SetParseFlags(true, true);
    if (!parser.Parse(static_cast<int>(argv.size()), argv.data(), false))
        return 0;
    const std::string line = parser.GetLastCommandLine();
    parser.ClearLastCommandLine();

    std::string application = "stale";
    kernel_command_line::MakeApplicationCommandLine(parser, application);
    std::string expected;
    for (unsigned int i = 0; i < parser.GetNumArguments(); ++i)
    {
        const CommandLineParser::Argument& argument = parser.GetArgument(i);
        if (!IsKernelOption(argument.String()))
            expected += argument.MakeFullString() + ' ';
    }
    Check(application == expected, "application command line", input);

    std::ostringstream help;
    kernel_command_line::WriteHelp(help, parser);
    const std::vector<std::string> helpLines = [&]
    {
        std::vector<std::string> lines;
        std::istringstream in(help.str());
        for (std::string helpLine; std::getline(in, helpLine);)
            lines.push_back(helpLine);
        return lines;
    }();
    // The caption, one line per option and the empty line that ends the help.
    Check(helpLines.size() == 2 + kernel_command_line::GetNumKernelOptions() &&
              helpLines.back().empty(),
          "help lines", input);
    Check(helpLines.front() == "----- qm_kernel command-line arguments -----", "help caption",
          input);

    const std::string wrapped = quillomard::FitToLineLengthBreakAtWhitespaceOnly(line, 100);
    std::istringstream in(wrapped);
    for (std::string wrappedLine; std::getline(in, wrappedLine);)
        Check(wrappedLine.size() <= 100 || Words(wrappedLine).size() == 1, "line length", input);
    Check(Words(wrapped) == Words(line), "words kept", input);
    return 0;
}
