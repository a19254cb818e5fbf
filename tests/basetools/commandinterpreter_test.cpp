/*
 * Checks how a command keeps its names and settings, and how an interpreter runs single lines and
 * scripts. The base interpreter recognises no command, which makes it a ready source of failures
 * for the script tests. A script is split into lines, each line is echoed and then handed to the
 * virtual InterpretCommandLine, whose result decides the returned number and whether the run goes
 * on.
 */
#include "basetools/commandinterpreter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quillomard::command_tests
{

// Stands outside the unnamed namespace on purpose: the tests below expect its full class name, and
// an unnamed namespace would become part of that name.
class PlainCommand : public Command
{
public:
    bool ParseAndExecute(std::ostream&, const CommandLineParser&, const std::string&) override
    {
        return true;
    }
    void DumpHelp(std::ostream&, const CommandLineParser&) override {}
};

namespace
{

TEST(Command, NamesSummaryAndFlag)
{
    PlainCommand command;
    EXPECT_EQ(command.GetName(), "command");
    EXPECT_EQ(command.GetDefaultName(), "command");
    EXPECT_EQ(command.GetShortDesc(), "");
    EXPECT_FALSE(command.IsDeveloperModeOnly());

    command.SetName("x");
    EXPECT_EQ(command.GetName(), "x");
    EXPECT_EQ(command.GetDefaultName(), "command");
    // Setting the default name also replaces the current name, here "x", whereas SetName leaves
    // the default alone.
    command.SetDefaultName("y");
    EXPECT_EQ(command.GetName(), "y");
    EXPECT_EQ(command.GetDefaultName(), "y");

    command.SetShortDesc("does nothing");
    command.SetDeveloperModeOnly(true);
    // Makes the current name differ from the default "y", so the copy shows that both are carried
    // over.
    command.SetName("z");
    PlainCommand copy(command);
    EXPECT_EQ(copy.GetName(), "z");
    EXPECT_EQ(copy.GetDefaultName(), "y");
    EXPECT_EQ(copy.GetShortDesc(), "does nothing");
    EXPECT_TRUE(copy.IsDeveloperModeOnly());
    PlainCommand assigned;
    assigned = command;
    EXPECT_EQ(assigned.GetName(), "z");
}

TEST(Command, EmptyNamesBecomeTheClassName)
{
    PlainCommand command;
    testing::internal::CaptureStderr();
    command.SetName("");
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(command.GetName(), "quillomard::command_tests::PlainCommand");
    EXPECT_EQ(command.GetDefaultName(), "command");
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Using empty-string for command-name."), std::string::npos) << shown;
#else
    EXPECT_EQ(shown, "");
#endif

    testing::internal::CaptureStderr();
    command.SetDefaultName("");
    shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(command.GetDefaultName(), "quillomard::command_tests::PlainCommand");
    EXPECT_EQ(command.GetName(), "quillomard::command_tests::PlainCommand");
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Using empty-string for default-command-name."), std::string::npos)
        << shown;
    // An empty default name changes both names but is reported once, under its own message only.
    EXPECT_EQ(shown.find("Using empty-string for command-name."), std::string::npos) << shown;
#endif
}

TEST(CommandInterpreter, NullInterpreterRecognisesNothing)
{
    CommandInterpreter interpreter;
    EXPECT_EQ(interpreter.GetInterpreterDesc(), "Null-interpreter");
    std::ostringstream out;
    EXPECT_FALSE(interpreter.InterpretCommandLine("help", out));
    EXPECT_EQ(out.str(), "Command not recognized.\n");

    // The marker text shows that a failed completion leaves the caller's string as it was.
    std::string completed = "untouched";
    std::ostringstream none;
    EXPECT_FALSE(interpreter.CompleteCommandLine("he", completed, none));
    EXPECT_EQ(completed, "untouched");
    EXPECT_EQ(none.str(), "");
}

TEST(CommandInterpreter, ScriptsEchoAndCountOrStopAtTheFirstFailure)
{
    const struct
    {
        const char* script;
        bool stop;
        // Without stop this is the number of failed lines; with stop it is the position of the
        // first failed line, counted from 1, or 0 if none failed. Empty lines are interpreted as
        // well, so "\n\nb" gives 3.
        unsigned int result;
        const char* output;
    } cases[] = {
        {"a\nb", false, 2, "a\nCommand not recognized.\nb\nCommand not recognized.\n"},
        {"a\nb\n", true, 1, "a\nCommand not recognized.\n"},
        {"\n\nb", false, 3,
         "\nCommand not recognized.\n\nCommand not recognized.\nb\nCommand not recognized.\n"},
        {"", false, 0, ""},
        {"", true, 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        CommandInterpreter interpreter;
        std::ostringstream out;
        EXPECT_EQ(interpreter.InterpretScript(out, c.script, c.stop), c.result);
        EXPECT_EQ(out.str(), c.output);
    }
}

// A script runs through whatever InterpretCommandLine the interpreter has.
TEST(CommandInterpreter, ScriptsUseTheDerivedInterpreter)
{
    class Accepting : public CommandInterpreter
    {
    public:
        bool InterpretCommandLine(const std::string& line, std::ostream& out) override
        {
            out << "ok " << line << "\n";
            return line != "bad";
        }
    } interpreter;
    std::ostringstream out;
    EXPECT_EQ(interpreter.InterpretScript(out, "x\nbad\ny\nbad", true), 2u);
    EXPECT_EQ(out.str(), "x\nok x\nbad\nok bad\n");
    std::ostringstream all;
    // Here 2 is the number of failures. The value equals the one above, so the output has to tell
    // the two modes apart.
    EXPECT_EQ(interpreter.InterpretScript(all, "x\nbad\ny\nbad", false), 2u);
    EXPECT_EQ(all.str(), "x\nok x\nbad\nok bad\ny\nok y\nbad\nok bad\n");
}

} // namespace
} // namespace quillomard::command_tests
