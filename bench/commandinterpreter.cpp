// Console lines per second through the standard command interpreter: trim,
// alias expansion, parse, look-up among 50 registered commands, run, and the
// push into the command history, with 20 aliases registered. The commands read
// their options and assignments and write one short line to a stream that
// discards it. BM_ParseOnly gives the parser's share: the same lines parsed
// without interpretation.
#include "basetools/commandlineparser.h"
#include "basetools/consolebuffers.h"
#include "basetools/stdcommandinterpreter.h"
#include "support/testkernel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace
{

using namespace quillomard;

constexpr int kCommands = 50;
constexpr int kAliases = 20;

class DiscardingBuffer : public std::streambuf
{
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

class WorkCommand : public Command
{
public:
    explicit WorkCommand(const std::string& name)
    {
        SetDefaultName(name);
        SetShortDesc("benchmark command");
    }

    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string&) override
    {
        unsigned int count = 0;
        parser.ExtractArgumentUInteger("n", count, 1);
        const bool verbose = parser.GetOption("v");
        out << GetName() << ": " << count << (verbose ? " verbose" : "") << " "
            << parser.GetNumArguments() << '\n';
        return true;
    }
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override
    {
        out << parser.FormatOptionHelp("v", "verbose\n", 1);
    }
};

std::string CommandName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "object-command-%02d", i);
    return name;
}

std::string AliasName(int i)
{
    char name[8];
    std::snprintf(name, sizeof name, "a%d", i);
    return name;
}

// Typed lines: two in three name a command with options, assignments and a
// quoted text; one in three starts with an alias.
std::vector<std::string> MakeLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 90; ++i)
    {
        const int command = (i * 7) % kCommands;
        const std::string count = " -n=" + std::to_string(i);
        if (i % 3 == 2)
            lines.push_back(AliasName(i % kAliases) + count + " extra");
        else
            lines.push_back(CommandName(command) + " -v" + count +
                            " 'a quoted text' plain -size=1,2,3");
    }
    return lines;
}

void BM_InterpretCommandLine(benchmark::State& state)
{
    testing_support::TestKernel kernel;
    std_command_interpreter::Interpreter interpreter;
    for (int i = 0; i < kCommands; ++i)
        interpreter.RegisterExternalCommand(new WorkCommand(CommandName(i)));
    for (int i = 0; i < kAliases; ++i)
        interpreter.RegisterAlias(AliasName(i), CommandName(i * 2) + " -v");
    DiscardingBuffer discard;
    std::ostream out(&discard);
    const std::vector<std::string> lines = MakeLines();

    std::size_t next = 0;
    long long failed = 0;
    for (auto _ : state)
    {
        failed += interpreter.InterpretCommandLine(lines[next], out) ? 0 : 1;
        next = next + 1 == lines.size() ? 0 : next + 1;
    }
    if (failed != 0)
        state.SkipWithError("a benchmark line failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InterpretCommandLine);

void BM_ParseOnly(benchmark::State& state)
{
    CommandLineParser parser;
    const std::vector<std::string> lines = MakeLines();
    std::size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(parser.Parse(lines[next], false));
        next = next + 1 == lines.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseOnly);

} // namespace

BENCHMARK_MAIN();
