/*
 * Runs command lines through the interpreter and compares its return value, its output and the
 * history it leaves. A line is trimmed, has an alias at its start expanded, is parsed, and then
 * reaches a built-in or a registered command, unless the help switch or developer mode stops it;
 * the line as typed goes into the history afterwards. The fixture creates a kernel first and the
 * interpreter second, as the interpreter takes its console buffers and developer mode from the
 * kernel. RecordingCommand stands in for a real command and shows whether and how it was run.
 * Registered commands belong to the interpreter until they are unregistered.
 */
#include "basetools/stdcommandinterpreter.h"

#include "basetools/consolebuffers.h"
#include "basetools/stdinterpretercommands.h"
#include "support/testkernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillomard::interpreter_tests
{

// Records how it was run; counts its deletions.
class RecordingCommand : public Command
{
public:
    // The counter is optional. A command without one is deleted unnoticed.
    explicit RecordingCommand(const std::string& name, const std::string& summary = "",
                              int* deletions = nullptr)
        : m_deletions(deletions)
    {
        SetDefaultName(name);
        SetShortDesc(summary);
    }
    ~RecordingCommand() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }

    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override
    {
        // The run is recorded before the command throws or returns, so a test can also see it for
        // a failing command.
        ++runs;
        lastLine = commandLine;
        // Shows whether the option got as far as the command. While "h" is the global help switch,
        // the interpreter answers such a line itself and does not run the command.
        lastOptionH = parser.GetOption("h");
        out << "ran " << GetName() << "\n";
        if (throws)
            throw std::runtime_error("command failed");
        return result;
    }
    // Supplies just the part of the help page that belongs to the command. The lines above it,
    // from the target's type to the help switch, come from elsewhere, as the full page in
    // HelpSwitchAndDeveloperMode shows.
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override
    {
        out << "Options:\n"
            << parser.FormatOptionHelp("x", "an option\n", 1) << "Default behavior:\n\tnothing\n";
    }

    int runs = 0;
    std::string lastLine;
    bool lastOptionH = false;
    // Returned to the interpreter, which passes it on as the result of the line.
    bool result = true;
    bool throws = false;

private:
    // Not owned. The counter must outlive the command, because the destructor writes to it.
    int* m_deletions;
};

namespace
{

using std_command_interpreter::Interpreter;
using testing_support::TestKernel;

class StdInterpreter : public testing::Test
{
protected:
    // The output of one line, after checking its result.
    std::string Run(const std::string& line, bool expected)
    {
        // A value-returning function cannot use ASSERT, so a wrong result is reported and the
        // output is still returned.
        std::ostringstream out;
        EXPECT_EQ(interpreter.InterpretCommandLine(line, out), expected) << line;
        return out.str();
    }

    // A fresh command handed over to the interpreter.
    RecordingCommand& Add(const std::string& name, const std::string& summary = "",
                          int* deletions = nullptr)
    {
        // The interpreter takes over the plain pointer and deletes the command if it is still
        // registered at the end. The reference returned is valid only until then, or until a
        // Delete call.
        auto* command = new RecordingCommand(name, summary, deletions);
        interpreter.RegisterExternalCommand(command);
        return *command;
    }

    ConsoleBuffers& Buffers() { return *kernel.GetConsoleBuffers(); }

    // Entries come oldest first, so back() is the line run last.
    std::vector<std::string> History()
    {
        std::vector<std::string> entries;
        for (unsigned int i = 0; i < Buffers().GetNumCommandsInHistory(); ++i)
            entries.push_back(Buffers().GetCommandFromHistory(i));
        return entries;
    }

    // Answers the completed text, or "(none)" if the interpreter left the variable untouched.
    // Without an output pointer the call must also print nothing, which is the case for a single
    // candidate.
    std::string Complete(const std::string& partial, bool expected, std::string* output = nullptr)
    {
        std::ostringstream out;
        std::string completed = "(none)";
        EXPECT_EQ(interpreter.CompleteCommandLine(partial, completed, out), expected) << partial;
        if (output != nullptr)
            *output = out.str();
        else
            EXPECT_EQ(out.str(), "") << partial;
        return completed;
    }

    // The kernel must stay declared before the interpreter. Members are built in this order and
    // destroyed in reverse, so the kernel exists for the interpreter's whole life.
    TestKernel kernel;
    Interpreter interpreter;
};

// The comma directly follows the name and the blanks fill up to the summary. The padding depends
// on the longest name of a list plus one: "dump-cmdline[DM]" has 16 characters, so "alias" with 5
// gets 12 blanks and "help" with 4 gets 13.
std::string ListLine(const std::string& name, unsigned int blanks, const std::string& summary)
{
    return "  " + name + "," + std::string(blanks, ' ') + summary + "\n";
}

// The list as it looks with the default names. Developer-mode-only commands carry [DM] and are
// listed whether or not that mode is active.
const std::string g_internalList =
    "Internal commands:\n" + ListLine("alias", 12, "Setup command shortcuts") +
    ListLine("console-buffers", 2, "Control console-buffers") +
    ListLine("dump-cmdline[DM]", 1, "Control dump of preprocessed command-line") +
    ListLine("help", 13, "Print help for any command") +
    ListLine("history", 10, "Print command history") +
    ListLine("list-commands", 4, "List commands registered with command-interpreter");

// ---- Construction and settings ---------------------------------------------------

TEST_F(StdInterpreter, StartsWithTheKernelsBuffersAndTheBuiltIns)
{
    EXPECT_EQ(interpreter.GetInterpreterDesc(), "Standard-command-interpreter v1.0");
    EXPECT_EQ(interpreter.GetConsoleBuffers(), kernel.GetConsoleBuffers());
    EXPECT_FALSE(interpreter.IsActiveDeveloperMode());
    EXPECT_FALSE(interpreter.GetDebugDumpPreprocessedCommandLine());
    EXPECT_EQ(interpreter.GetGlobalHelpSwitch(), "h");
    EXPECT_EQ(interpreter.GetCommandNotRecognizedMessage(), "Command not recognized.");
    EXPECT_EQ(interpreter.GetNumExternalCommands(), 0u);

    const char* names[] = {"alias", "console-buffers", "dump-cmdline",
                           "help",  "history",         "list-commands"};
    // The count is asserted because the loop below fetches the commands by index. They are sorted
    // by name.
    ASSERT_EQ(interpreter.GetNumInternalCommands(), 6u);
    for (unsigned int i = 0; i < 6; ++i)
        EXPECT_EQ(interpreter.GetInternalCommand(i).GetName(), names[i]);
    EXPECT_TRUE(interpreter.GetInternalCommand("dump-cmdline")->IsDeveloperModeOnly());
    EXPECT_EQ(interpreter.GetInternalCommand("nosuch"), nullptr);

    ConsoleBuffers other;
    interpreter.SetConsoleBuffers(&other);
    EXPECT_EQ(interpreter.GetConsoleBuffers(), &other);
    // Null does not unhook the buffers but goes back to the kernel's. It also keeps the
    // interpreter from holding the address of the local object after the test body ends.
    interpreter.SetConsoleBuffers(nullptr);
    EXPECT_EQ(interpreter.GetConsoleBuffers(), kernel.GetConsoleBuffers());
}

TEST(StdInterpreterConstruction, ReadsTheKernelsDeveloperModeOnce)
{
    TestKernel kernel(testing_support::DeveloperModeParams());
    Interpreter interpreter;
    EXPECT_TRUE(interpreter.IsActiveDeveloperMode());
    // The mode was copied at construction, so a later change in the kernel has no effect.
    // SetDeveloperModeActive changes it on the interpreter.
    kernel.Params().DeveloperMode = false;
    EXPECT_TRUE(interpreter.IsActiveDeveloperMode());
}

TEST(StdInterpreterConstruction, NeedsAKernel)
{
    // This test uses no fixture, since that would create a kernel. Standard error is captured
    // because a debug build writes the reason there, and it must be fetched again before the test
    // ends.
    testing::internal::CaptureStderr();
    EXPECT_THROW(Interpreter(), InvalidUsageException);
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("quillomard::Kernel singleton is not created."), std::string::npos)
        << shown;
#endif
}

// ---- Interpretation ----------------------------------------------------------------

TEST_F(StdInterpreter, EmptyAndBlankLinesAreSyntaxErrors)
{
    // Blank lines are reported as if trimmed to nothing, so both inputs give the same text.
    const std::string expected = "Command-line error:\nExpected command at: \n"
                                 "Full command-line was: \n";
    EXPECT_EQ(Run("", false), expected);
    // The empty line is not recorded, but the line of three blanks is, with its blanks.
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(Run("   ", false), expected);
    EXPECT_EQ(History(), std::vector<std::string>{"   "});
}

TEST_F(StdInterpreter, OutcomesOfLines)
{
    // Its false result has to come back as the result of the line, with the command's own output
    // and no further message.
    RecordingCommand& failing = Add("fail");
    failing.result = false;
    // A quoted empty word is not a syntax error: it fails without any output. The blanks and tabs
    // around alias are dropped for the search, yet kept in the history.
    const struct
    {
        const char* line;
        bool result;
        const char* output;
    } cases[] = {
        {"''", false, ""},
        {"foo", false, "Command not recognized.\nType 'list-commands' to list valid commands.\n"},
        {"fail -x", false, "ran fail\n"},
        {"cmd 'open", false,
         "Command-line error:\nQuote not closed at: 'open\nFull command-line was: cmd 'open\n"},
        {"dump-cmdline", false, "Command: dump-cmdline is developer-mode only.\n"},
        {"\t alias \t", true, "Alias list:\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.line, c.result), c.output);
    // Every line is recorded as typed, also the failed ones.
    EXPECT_EQ(History(), (std::vector<std::string>{"''", "foo", "fail -x", "cmd 'open",
                                                   "dump-cmdline", "\t alias \t"}));
}

TEST_F(StdInterpreter, NotRecognizedHintFollowsTheListCommandsName)
{
    // The interpreter does not notice a new name by itself. Until Rehash the hint goes on naming
    // list-commands.
    interpreter.GetInternalCommand("list-commands")->SetName("lc");
    EXPECT_EQ(Run("foo", false),
              "Command not recognized.\nType 'list-commands' to list valid commands.\n");
    interpreter.Rehash();
    EXPECT_EQ(Run("foo", false), "Command not recognized.\nType 'lc' to list valid commands.\n");
    // "lc" sorts after "history", so the renamed command happens to keep its index 5.
    EXPECT_EQ(interpreter.GetInternalCommand(4).GetName(), "history");
    EXPECT_EQ(interpreter.GetInternalCommand(5).GetName(), "lc");

    interpreter.SetCommandNotRecognizedMessage("Eh?");
    EXPECT_EQ(Run("foo", false), "Eh?\nType 'lc' to list valid commands.\n");
    // An empty message drops its whole line, and the output begins with the hint.
    interpreter.SetCommandNotRecognizedMessage("");
    EXPECT_EQ(Run("foo", false), "Type 'lc' to list valid commands.\n");
    EXPECT_EQ(interpreter.GetCommandNotRecognizedMessage(), "");
}

TEST_F(StdInterpreter, SyntaxErrorsAndDumpsGoOutUnderTheirOutputTypes)
{
    // The caller owns the stream it gets from the buffers, hence the unique_ptr.
    std::unique_ptr<ConsoleOutputStream> stream(Buffers().CreateOutputStream());
    // With the dump on, a line that parses shows its expansion, command and arguments. The line
    // with the open quote yields no dump, only its three error lines.
    interpreter.SetDebugDumpPreprocessedCommandLine(true);
    interpreter.RegisterAlias("ll", "list-commands -int");
    EXPECT_FALSE(interpreter.InterpretCommandLine("x 'y", *stream));
    EXPECT_TRUE(interpreter.InterpretCommandLine("ll -ext", *stream));

    const ConsoleOutputBuffer& lines = Buffers().GetOutputBuffer();
    std::vector<std::pair<std::string, unsigned int>> got;
    for (unsigned int i = 0; i < lines.GetNumLines(); ++i)
    {
        unsigned int type = 0;
        const std::string& text = lines.GetLine(i, type);
        // Pairs each line with its type, so that one comparison checks text and type together.
        got.emplace_back(text, type);
    }
    // Guards the indexing below, which reads the first eight entries.
    ASSERT_GE(got.size(), 10u);
    const std::pair<std::string, unsigned int> expected[] = {
        {"Command-line error:", OutputStream::e_ot_error},
        {"Quote not closed at: 'y", OutputStream::e_ot_error},
        {"Full command-line was: x 'y", OutputStream::e_ot_error},
        {"Expanded to: list-commands -int -ext", OutputStream::e_ot_debug},
        {"Command: list-commands", OutputStream::e_ot_debug},
        {"Argument 0: option: int", OutputStream::e_ot_debug},
        {"Argument 1: option: ext", OutputStream::e_ot_debug},
        {"DeveloperMode: false", OutputStream::e_ot_info},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(got[i], expected[i]) << i;
}

TEST_F(StdInterpreter, AliasesExpandOnceAtTheStartOfTheLine)
{
    RecordingCommand& rec = Add("rec");
    // The name "s" is also the start of "s x", and "l" the start of "ll", so the cases show which
    // alias wins when more than one could fit.
    const std::pair<const char*, const char*> aliases[] = {
        {"l", "rec l"}, {"ll", "rec ll"}, {"s", "rec one"}, {"s x", "rec two"}, {"a", "b"},
    };
    for (const auto& [alias, target] : aliases)
        interpreter.RegisterAlias(alias, target);

    // The longest alias that ends at a blank, a tab or the end of the line is taken: "s x -a"
    // becomes "rec two -a", but "s -a" becomes "rec one -a". "llx" matches none, as an alias must
    // cover whole words. "a" turns into "b", which is no command.
    const struct
    {
        const char* line;
        const char* parsed; // the line the command got; null: not run
    } cases[] = {
        {"ll x", "rec ll x"},     {"l", "rec l"},         {"l\t-q", "rec l\t-q"},
        {"s x -a", "rec two -a"}, {"s -a", "rec one -a"}, {"  s  ", "rec one"},
        {"llx", nullptr},         {"a", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Reset for each line, so that the text of an earlier run is not taken for this one.
        rec.lastLine = "(not run)";
        std::ostringstream out;
        // The result is left unchecked here because the lines that are not run return false.
        interpreter.InterpretCommandLine(c.line, out);
        EXPECT_EQ(rec.lastLine, c.parsed != nullptr ? c.parsed : "(not run)");
    }
    EXPECT_EQ(Run("llx", false),
              "Command not recognized.\nType 'list-commands' to list valid commands.\n");
    // The history keeps what was typed. The expanded line does not appear there, as the check with
    // "  ll  " below shows too.
    EXPECT_EQ(History().back(), "llx");

    // The same lines reach the built-ins: an alias of list-commands.
    interpreter.RegisterAlias("ll", "list-commands -int");
    // The alias ll pointed to "rec ll" before. Registering it again has replaced the target.
    EXPECT_EQ(Run("ll -ext", true), Run("list-commands -int -ext", true));
    EXPECT_EQ(Run("ll", true), Run("list-commands -int", true));
    const std::string typed = Run("  ll  ", true);
    EXPECT_EQ(History().back(), "  ll  ");
    EXPECT_EQ(typed, Run("list-commands -int", true));

    interpreter.SetDebugDumpPreprocessedCommandLine(true);
    const std::string dumped = Run("ll -ext", true);
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins this way.
    EXPECT_EQ(dumped.rfind("Expanded to: list-commands -int -ext\nCommand: list-commands\n", 0), 0u)
        << dumped;
}

TEST_F(StdInterpreter, AliasTable)
{
    interpreter.RegisterAlias("b", "two");
    interpreter.RegisterAlias("a", "one");
    // An alias without a name is ignored and does not show up in the list below.
    interpreter.RegisterAlias("", "ignored");
    interpreter.RegisterAlias("a", "uno");
    // Starts with old text, because a failed search must empty the target instead of leaving the
    // previous answer.
    std::string target = "stale";
    EXPECT_TRUE(interpreter.FindAlias("a", target));
    EXPECT_EQ(target, "uno");
    EXPECT_FALSE(interpreter.FindAlias("", target));
    EXPECT_EQ(target, "");

    // GetAliases appends in the order of the names and keeps what the vector already holds.
    std::vector<std::pair<std::string, std::string>> aliases{{"kept", "x"}};
    interpreter.GetAliases(aliases);
    EXPECT_EQ(aliases, (std::vector<std::pair<std::string, std::string>>{
                           {"kept", "x"}, {"a", "uno"}, {"b", "two"}}));

    // An empty target removes the alias instead of storing it. Removing an unknown one, as in the
    // next line, changes nothing.
    interpreter.RegisterAlias("a", "");
    interpreter.UnregisterAlias("nosuch");
    EXPECT_FALSE(interpreter.FindAlias("a", target));
    EXPECT_TRUE(interpreter.FindAlias("b", target));
    interpreter.UnregisterAllAliases();
    EXPECT_FALSE(interpreter.FindAlias("b", target));
}

TEST_F(StdInterpreter, HelpSwitchAndDeveloperMode)
{
    RecordingCommand& rec = Add("rec", "records");
    const std::string recHelp = "----- Command-help -----\n"
                                "TargetCommand: quillomard::interpreter_tests::RecordingCommand\n"
                                "CurrentName..: rec\n"
                                "DefaultName..: rec\n"
                                "DevModeOnly..: false\n"
                                "Summary......: records\n"
                                "HelpSwitch...: -h\n"
                                "Options:\n\t-x, an option\nDefault behavior:\n\tnothing\n";
    // The switch takes effect wherever it stands among the options. The page is printed in place
    // of running the command, and the line counts as successful.
    EXPECT_EQ(Run("rec -x -h", true), recHelp);
    EXPECT_EQ(rec.runs, 0);

    const std::string aliasHelp = Run("alias -h", true);
    EXPECT_EQ(aliasHelp.rfind("----- Command-help -----\n"
                              "TargetCommand: quillomard::std_command_interpreter::AliasCmd\n",
                              0),
              0u)
        << aliasHelp;
    // The built-in answers normally again without the switch, so asking for help left no state
    // behind.
    EXPECT_EQ(Run("alias", true), "Alias list:\n");

    const std::string dumpHelp = Run("dump-cmdline -h", true);
    EXPECT_NE(dumpHelp.find("DevModeOnly..: true\n"), std::string::npos);
    // Help is available for a developer-mode-only command even when that mode is off, followed by
    // the notice. Unlike the bare command, the line then returns true.
    EXPECT_TRUE(dumpHelp.ends_with("Default behavior:\n\tprint parameters\n"
                                   "Command: dump-cmdline is developer-mode only.\n"))
        << dumpHelp;
    EXPECT_FALSE(interpreter.GetDebugDumpPreprocessedCommandLine());

    // With the switch off, -h is an ordinary option.
    EXPECT_EQ(Run("help -switch=", true), "GlobalHelpSwitch: -\n");
    // Now the command itself runs and receives the option, and its help page no longer has the
    // HelpSwitch line.
    EXPECT_EQ(Run("rec -h", true), "ran rec\n");
    EXPECT_TRUE(rec.lastOptionH);
    const std::string noSwitch = Run("help rec", true);
    EXPECT_EQ(noSwitch.find("HelpSwitch...:"), std::string::npos) << noSwitch;

    interpreter.SetDeveloperModeActive(true);
    // In developer mode the same line that was refused before is run.
    EXPECT_EQ(Run("dump-cmdline", true), "DumpPreProcessedCommandLine: false\n");
}

TEST_F(StdInterpreter, ExceptionsFromCommandsReachTheCaller)
{
    RecordingCommand& rec = Add("rec");
    rec.throws = true;
    std::ostringstream out;
    EXPECT_THROW(interpreter.InterpretCommandLine("rec", out), std::runtime_error);
    // A line is recorded after its command returns, so one that throws never reaches the history.
    EXPECT_TRUE(History().empty());
    rec.throws = false;
    // The exception must not leave the interpreter unusable.
    EXPECT_EQ(Run("rec", true), "ran rec\n");
}

TEST_F(StdInterpreter, WithoutConsoleBuffersNoHistoryIsKept)
{
    kernel.SetHasConsoleBuffers(false);
    // Passing null makes the interpreter ask the kernel again, which now has no buffers to give.
    interpreter.SetConsoleBuffers(nullptr);
    EXPECT_EQ(interpreter.GetConsoleBuffers(), nullptr);
    // Having no buffers is reported in the output but is no failure: both built-ins still return
    // true.
    EXPECT_EQ(Run("console-buffers", true), "Console-buffers not hooked to interpreter.\n");
    EXPECT_EQ(Run("history", true), "Console-buffers not hooked to interpreter.\n");
    EXPECT_EQ(Run("nosuch", false),
              "Command not recognized.\nType 'list-commands' to list valid commands.\n");
}

// ---- Registries --------------------------------------------------------------------

TEST_F(StdInterpreter, RegistriesStaySortedAndHoldEachCommandOnce)
{
    RecordingCommand& b1 = Add("b", "first b");
    Add("c");
    RecordingCommand& a = Add("a");
    RecordingCommand& b2 = Add("b", "second b");
    // Registering the same object twice or registering null is ignored. Two different commands of
    // one name are both kept, which makes four in all.
    interpreter.RegisterExternalCommand(&a);
    interpreter.RegisterExternalCommand(nullptr);
    ASSERT_EQ(interpreter.GetNumExternalCommands(), 4u);
    const char* order[] = {"a", "b", "b", "c"};
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(interpreter.GetExternalCommand(i).GetName(), order[i]);
    // Among equal names the one registered first stays in front, and it is the one found by name.
    EXPECT_EQ(&interpreter.GetExternalCommand(1), &b1);
    EXPECT_EQ(&interpreter.GetExternalCommand(2), &b2);
    EXPECT_EQ(interpreter.GetExternalCommand("b"), &b1);
    EXPECT_EQ(interpreter.GetExternalCommand("x"), nullptr);

    // A rename takes its place in the order at the next rehash.
    a.SetName("z");
    // Until the rehash the renamed command keeps its old place, so the order is not by current
    // name in between.
    EXPECT_EQ(&interpreter.GetExternalCommand(0), &a);
    interpreter.Rehash();
    EXPECT_EQ(&interpreter.GetExternalCommand(3), &a);

    // Built-ins hide registered commands of their name.
    RecordingCommand& shadow = Add("help");
    EXPECT_EQ(interpreter.GetExternalCommand("help"), &shadow);
    // GetCommand looks among the built-ins first, while GetExternalCommand still finds the
    // registered one.
    EXPECT_EQ(interpreter.GetCommand("help"), interpreter.GetInternalCommand("help"));
    EXPECT_EQ(interpreter.GetCommand("z"), &a);
    // The registered command would have printed "ran help", so the missing "ran" shows that the
    // built-in answered.
    EXPECT_EQ(Run("help -x", true).find("ran"), std::string::npos);
}

TEST_F(StdInterpreter, UnregisteringKeepsCommandsAndDeletingDeletesThem)
{
    int deletions = 0;
    RecordingCommand& x1 = Add("x", "", &deletions);
    RecordingCommand& x2 = Add("x", "", &deletions);
    RecordingCommand& y = Add("y", "", &deletions);
    // By name, the call takes out each command of that name and returns how many there were. By
    // reference, it takes out one and returns whether it was registered.
    EXPECT_EQ(interpreter.UnregisterExternalCommand("x"), 2u);
    EXPECT_EQ(interpreter.UnregisterExternalCommand("x"), 0u);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(interpreter.GetNumExternalCommands(), 1u);
    EXPECT_TRUE(interpreter.UnregisterExternalCommand(y));
    EXPECT_FALSE(interpreter.UnregisterExternalCommand(y));

    // Possible only because unregistering did not delete the objects.
    interpreter.RegisterExternalCommand(&x1);
    interpreter.RegisterExternalCommand(&x2);
    interpreter.RegisterExternalCommand(&y);
    EXPECT_TRUE(interpreter.DeleteExternalCommand(y));
    EXPECT_EQ(deletions, 1);
    // Deletes both commands named x, which brings the counter from 1 to 3.
    EXPECT_EQ(interpreter.DeleteExternalCommand("x"), 2u);
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(interpreter.GetNumExternalCommands(), 0u);

    // This object lives on the stack. The interpreter may delete only what is registered with it,
    // so the call must refuse.
    RecordingCommand outside("outside");
    EXPECT_FALSE(interpreter.DeleteExternalCommand(outside));

    RecordingCommand& p = Add("p", "", &deletions);
    RecordingCommand& q = Add("q", "", &deletions);
    interpreter.UnregisterAllExternalCommands();
    EXPECT_EQ(interpreter.GetNumExternalCommands(), 0u);
    // The counter has not moved, so p and q still exist and the test has to delete them itself.
    EXPECT_EQ(deletions, 3);
    // Handed back, they are the caller's again.
    delete &p;
    delete &q;
    Add("r", "", &deletions);
    Add("s", "", &deletions);
    interpreter.DeleteAllExternalCommands();
    // 3 from before, then p and q deleted by the test, then r and s deleted by the interpreter.
    EXPECT_EQ(deletions, 7);
    EXPECT_EQ(interpreter.GetNumExternalCommands(), 0u);
}

// A command that leaves the interpreter itself when it is deleted.
class SelfUnregistering : public RecordingCommand
{
public:
    // The interpreter must outlive the command, whose destructor still uses it.
    SelfUnregistering(Interpreter& interpreter, int* deletions)
        : RecordingCommand("self", "", deletions), m_interpreter(interpreter)
    {
    }
    // When the interpreter deletes this command, the call comes back into it in the middle of the
    // deletion. The interpreter must therefore neither delete the command twice nor lose its place
    // in the list.
    ~SelfUnregistering() override { m_interpreter.UnregisterExternalCommand(*this); }

private:
    Interpreter& m_interpreter;
};

TEST(StdInterpreterDestruction, DeletesTheCommandsStillRegistered)
{
    TestKernel kernel;
    int deletions = 0;
    // Declared after the counter and so destroyed before it, as its destructor still adds to the
    // count.
    RecordingCommand survivor("survivor", "", &deletions);
    {
        Interpreter interpreter;
        interpreter.RegisterExternalCommand(new RecordingCommand("a", "", &deletions));
        interpreter.RegisterExternalCommand(new SelfUnregistering(interpreter, &deletions));
        interpreter.RegisterExternalCommand(&survivor);
        // Without this the interpreter would delete an object on the stack.
        interpreter.UnregisterExternalCommand(survivor);
    }
    // Counts "a" and "self". The survivor is still alive here and adds itself only when the test
    // ends.
    EXPECT_EQ(deletions, 2);
}

// ---- Completion --------------------------------------------------------------------

TEST_F(StdInterpreter, CompletionOfOneCandidate)
{
    EXPECT_EQ(Complete("list", true), "list-commands");
    // Asking for the same completion twice in a row gives nothing the second time. Running a line
    // in between makes it available again.
    EXPECT_EQ(Complete("list", false), "(none)");
    Run("alias", true);
    EXPECT_EQ(Complete("list", true), "list-commands");

    // No completion here: the name is already complete, the line goes beyond its first word, has
    // an open quote or a leading blank, matches nothing, or is empty.
    EXPECT_EQ(Complete("history", false), "(none)");
    EXPECT_EQ(Complete("help x", false), "(none)");
    EXPECT_EQ(Complete("'abc", false), "(none)");
    EXPECT_EQ(Complete(" list", false), "(none)");
    EXPECT_EQ(Complete("nosuch", false), "(none)");
    EXPECT_EQ(Complete("", false), "(none)");
    // Developer-mode-only commands and aliases are candidates too.
    EXPECT_EQ(Complete("dump", true), "dump-cmdline");
    interpreter.RegisterAlias("zz-top", "help");
    // An alias completes to its own name, not to its target.
    EXPECT_EQ(Complete("zz", true), "zz-top");
}

TEST_F(StdInterpreter, CompletionOfSeveralCandidates)
{
    Add("alpha-x");
    Add("alpha-y");
    std::string listing;
    // With several candidates the text grows to their common beginning, and the candidates are
    // printed.
    EXPECT_EQ(Complete("alp", true, &listing), "alpha-");
    EXPECT_EQ(listing, "Matching commands/aliases: alpha-x, alpha-y\n");

    // Internal, then external, then aliases; equal names all listed.
    Add("history");
    interpreter.RegisterAlias("his", "history -a");
    EXPECT_EQ(Complete("hi", true, &listing), "his");
    EXPECT_EQ(listing, "Matching commands/aliases: history, history, his\n");
    // "h" cannot be extended, since "help" and "his" part after it. The call still returns true,
    // because it printed a list.
    EXPECT_EQ(Complete("h", true, &listing), "h");
    EXPECT_EQ(listing, "Matching commands/aliases: help, history, history, his\n");

    // The listing breaks after a piece of 60 characters or more.
    for (const char* name : {"cmd-0123456789-a", "cmd-0123456789-b", "cmd-0123456789-c",
                             "cmd-0123456789-d", "cmd-0123456789-e"})
        Add(name);
    // The first four names with their commas and blanks take 18 characters each. Three make 54,
    // four make 72 and cause the break. The heading of 27 characters is not counted, or the line
    // would have broken after the second name.
    EXPECT_EQ(Complete("cmd-", true, &listing), "cmd-0123456789-");
    EXPECT_EQ(listing, "Matching commands/aliases: cmd-0123456789-a, cmd-0123456789-b, "
                       "cmd-0123456789-c, cmd-0123456789-d, \ncmd-0123456789-e\n");
}

// ---- Built-in commands -------------------------------------------------------------

TEST_F(StdInterpreter, ListCommands)
{
    Add("zeta", "last one");
    auto& dev = Add("beta", "developers only");
    // The command is listed although developer mode is off. The mark counts towards the width:
    // "beta[DM]" has 8 characters and one blank, "zeta" has 4 and five blanks.
    dev.SetDeveloperModeOnly(true);
    const std::string external = "External commands:\n" +
                                 ListLine("beta[DM]", 1, "developers only") +
                                 ListLine("zeta", 5, "last one");
    EXPECT_EQ(Run("list-commands", true),
              "DeveloperMode: false\n\n" + g_internalList + "\n" + external);
    // Naming both groups is the same as naming none.
    EXPECT_EQ(Run("list-commands -int -ext", true),
              "DeveloperMode: false\n\n" + g_internalList + "\n" + external);
    EXPECT_EQ(Run("list-commands -ext", true), "DeveloperMode: false\n\n" + external);
    EXPECT_EQ(Run("list-commands -int", true), "DeveloperMode: false\n\n" + g_internalList);
    interpreter.SetDeveloperModeActive(true);
    EXPECT_EQ(Run("list-commands -int", true), "DeveloperMode: true\n\n" + g_internalList);
}

TEST_F(StdInterpreter, DumpCmdline)
{
    interpreter.SetDeveloperModeActive(true);
    // If both options are given, -on wins. The line itself is not dumped, because the dump was
    // still off when it was parsed; the next line is the first one shown.
    EXPECT_EQ(Run("dump-cmdline -on -off", true), "DumpPreProcessedCommandLine: true\n");
    EXPECT_TRUE(interpreter.GetDebugDumpPreprocessedCommandLine());
    EXPECT_EQ(Run("dump-cmdline", true),
              "Command: dump-cmdline\nDumpPreProcessedCommandLine: true\n");
    // The dump comes before the command runs, so the line that turns it off is still dumped.
    EXPECT_EQ(Run("dump-cmdline -off", true), "Command: dump-cmdline\nArgument 0: option: off\n"
                                              "DumpPreProcessedCommandLine: false\n");
    // The page follows without a dump in front, which confirms that the dump is off.
    EXPECT_EQ(Run("help dump-cmdline", true),
              "----- Command-help -----\n"
              "TargetCommand: quillomard::std_command_interpreter::DumpPreprocessedCommandLineCmd\n"
              "CurrentName..: dump-cmdline\n"
              "DefaultName..: dump-cmdline\n"
              "DevModeOnly..: true\n"
              "Summary......: Control dump of preprocessed command-line\n"
              "HelpSwitch...: -h\n"
              "Options:\n"
              "\t-on, enable dump of preprocessed command-line\n"
              "\t-off, disable dump of preprocessed command-line\n"
              "Default behavior:\n\tprint parameters\n");
}

TEST_F(StdInterpreter, Help)
{
    const std::string helpPage = "----- Command-help -----\n"
                                 "TargetCommand: quillomard::std_command_interpreter::HelpCmd\n"
                                 "CurrentName..: help\n"
                                 "DefaultName..: help\n"
                                 "DevModeOnly..: false\n"
                                 "Summary......: Print help for any command\n"
                                 "HelpSwitch...: -h\n"
                                 "Assignments:\n"
                                 "\t-switch=string, sets global help switch\n"
                                 "Arguments:\n"
                                 "\t0) target-name, command whose help will be printed\n"
                                 "Default behavior:\n\tprint usage\n";
    // Without a target, help prints its own page and the current switch. An option it does not
    // know leads to the same result.
    EXPECT_EQ(Run("help", true), helpPage + "GlobalHelpSwitch: -h\n");
    EXPECT_EQ(Run("help -x", true), helpPage + "GlobalHelpSwitch: -h\n");
    // An unknown target is reported in the output, but the line still returns true.
    EXPECT_EQ(Run("help nosuch", true), "Command: nosuch not found.\n");
    EXPECT_EQ(Run("help alias", true),
              "----- Command-help -----\n"
              "TargetCommand: quillomard::std_command_interpreter::AliasCmd\n"
              "CurrentName..: alias\n"
              "DefaultName..: alias\n"
              "DevModeOnly..: false\n"
              "Summary......: Setup command shortcuts\n"
              "HelpSwitch...: -h\n"
              "Options:\n"
              "\t-clear, clear aliases\n"
              "Assignments:\n"
              "\t-alias=target, assign target to alias, empty target unregisters alias\n"
              "Default behavior:\n\tlist aliases\n");

    // The switch is given and stored without its dash, which is added only for printing.
    EXPECT_EQ(Run("help -switch=x", true), "GlobalHelpSwitch: -x\n");
    EXPECT_EQ(interpreter.GetGlobalHelpSwitch(), "x");
    const std::string historyHelp = Run("history -x", true);
    EXPECT_EQ(historyHelp.rfind("----- Command-help -----\n", 0), 0u) << historyHelp;
    EXPECT_NE(historyHelp.find("HelpSwitch...: -x\n"), std::string::npos) << historyHelp;
    // Once the switch is "x", -h is an ordinary option again and history runs as usual.
    EXPECT_EQ(Run("history -h", true).rfind("Command-history:\n", 0), 0u);
}

TEST_F(StdInterpreter, Alias)
{
    // An alias named like the alias command would capture the lines meant for it, so the command
    // refuses it and returns false.
    EXPECT_EQ(Run("alias -alias=x", false), "Alias not allowed: alias\n");
    EXPECT_EQ(Run("alias -ll='list-commands -int'", true), "Registered alias: ll\n");
    EXPECT_EQ(Run("alias -h2=help", true), "Registered alias: h2\n");
    EXPECT_EQ(Run("ll", true), "DeveloperMode: false\n\n" + g_internalList);
    // Two assignments in one line register neither of them. The command falls back to printing the
    // list.
    EXPECT_EQ(Run("alias -a=x -b=y", true),
              "Alias list:\n  h2='help'\n  ll='list-commands -int'\n");
    // The message is the same for an empty target, although the alias is removed by it, as the
    // next listing shows.
    EXPECT_EQ(Run("alias -ll=", true), "Registered alias: ll\n");
    EXPECT_EQ(Run("alias", true), "Alias list:\n  h2='help'\n");
    // -clear takes precedence over the assignment beside it: x is not in the list printed next.
    EXPECT_EQ(Run("alias -clear -x=y", true), "Unregistered all aliases.\n");
    EXPECT_EQ(Run("alias x", true), "Alias list:\n");

    // The refusal follows the alias command's current name.
    interpreter.GetInternalCommand("alias")->SetName("al");
    interpreter.Rehash();
    // The name to refuse is looked up at the time of the call, so "al" is now barred and "alias"
    // is free.
    EXPECT_EQ(Run("al -al=x", false), "Alias not allowed: al\n");
    EXPECT_EQ(Run("al -alias=help", true), "Registered alias: alias\n");
}

TEST_F(StdInterpreter, ConsoleBuffers)
{
    const std::string limits = "MaxOutputLines......: 300\nMaxCommandsInHistory: 50\n";
    EXPECT_EQ(Run("console-buffers", true), limits);
    // A value that is no unsigned number is ignored. Both limits stay as they were and are printed
    // as if no option had been given.
    EXPECT_EQ(Run("console-buffers -max-output=abc -max-history=-1", true), limits);
    EXPECT_EQ(Run("console-buffers -max-output=5 -max-history=7", true),
              "MaxOutputLines......: 5\nMaxCommandsInHistory: 7\n");

    std::unique_ptr<ConsoleOutputStream> stream(Buffers().CreateOutputStream());
    *stream << "a\nb\nc" << std::flush;
    // Clearing takes precedence here too: the new limit in the same line is not applied, as the 5
    // below shows.
    EXPECT_EQ(Run("console-buffers -clear-output -max-output=9", true), "");
    EXPECT_EQ(Buffers().GetOutputBuffer().GetNumLines(), 1u);
    EXPECT_EQ(Buffers().GetMaxOutputLines(), 5u);

    // The four lines run so far in this test. Setting the limit to 7 removed none of them.
    EXPECT_EQ(Buffers().GetNumCommandsInHistory(), 4u);
    EXPECT_EQ(Run("console-buffers -clear-history", true), "");
    // The line itself is recorded after it ran.
    EXPECT_EQ(History(), std::vector<std::string>{"console-buffers -clear-history"});
    // Only the part from "Options:" on is compared, leaving out the common head of the page.
    EXPECT_EQ(Run("help console-buffers", true)
                  .substr(Run("help console-buffers", true).find("Options:")),
              "Options:\n"
              "\t-clear-output, clear output buffer\n"
              "\t-clear-history, clear command history\n"
              "Assignments:\n"
              "\t-max-output=uinteger, limit number of output-lines\n"
              "\t-max-history=uinteger, limit number of commands in history\n"
              "Default behavior:\n\tprint parameters\n");
}

TEST_F(StdInterpreter, History)
{
    // The command runs before its own line is recorded, so the history it prints is still empty.
    EXPECT_EQ(Run("history", true), "Command-history:\n");
    // None of these is a command. Failed lines are recorded like the others and get the numbers 1
    // to 5.
    for (const char* line : {"a", "b", "c", "d", "e"})
        Run(line, false);
    EXPECT_EQ(Run("history 3", true), "Command-history:\n3) c\n4) d\n5) e\n");
    // The 3 given before has become the default number, so the last three of the seven entries are
    // printed, numbered from the start of the history.
    EXPECT_EQ(Run("history", true), "Command-history:\n4) d\n5) e\n6) history 3\n");
    // Prints all entries without touching the default number.
    EXPECT_EQ(Run("history -a", true),
              "Command-history:\n0) history\n1) a\n2) b\n3) c\n4) d\n5) e\n6) history 3\n"
              "7) history\n");
    // A count of 0 is raised to 1. That also becomes the default, which the unreadable "x" in the
    // next line leaves alone.
    EXPECT_EQ(Run("history 0", true), "Command-history:\n8) history -a\n");
    EXPECT_EQ(Run("history x", true), "Command-history:\n9) history 0\n");

    auto* history = dynamic_cast<std_command_interpreter::HistoryCmd*>(
        interpreter.GetInternalCommand("history"));
    // An ASSERT, since the pointer is used right below and the cast yields null for another type.
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetDefaultNumPrinted(), 1u);
    history->SetDefaultNumPrinted(12);
    EXPECT_EQ(history->GetDefaultNumPrinted(), 12u);
    // A copy takes over the changed number as well as the name.
    const std_command_interpreter::HistoryCmd copy(*history);
    EXPECT_EQ(copy.GetDefaultNumPrinted(), 12u);
    EXPECT_EQ(copy.GetName(), "history");

    // The help page names the number currently in force, here the 12 set above, and not a fixed
    // one.
    const std::string help = Run("history -h", true);
    EXPECT_TRUE(help.ends_with("Options:\n"
                               "\t-a, print all commands in history\n"
                               "Arguments:\n"
                               "\t0) uinteger, set (default) number of commands printed\n"
                               "Default behavior:\n\tprint tail of command-history: 12\n"))
        << help;
}

} // namespace
} // namespace quillomard::interpreter_tests
