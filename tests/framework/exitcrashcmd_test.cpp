/*
 * Runs the exit and crash console commands through a command interpreter against a test kernel,
 * and checks the printed text, the last result and what reached the kernel. A test runs a command
 * line, then compares the kernel's parameters and its counts of shutdown requests and parameter
 * hand-backs. The counts run on through a test, so expected values build on the lines run before.
 * The forced failures are observed in three ways: as a caught exception, as captured stderr text,
 * or as the death of a child process.
 */
#include "framework/crashcmd.h"
#include "framework/exitcmd.h"

#include "framework/frameworkexceptions.h"
#include "support/frameworkcommandfixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::CrashCmd;
using framework_commands::ExitCmd;

// Turns the parameters into their dump text, so that one string comparison covers all the flags
// the dump prints, including those a test does not name.
std::string Flags(const KernelExecutionParams& params)
{
    std::ostringstream text;
    params.Dump(text, 0);
    return text.str();
}

// googletest builds a new fixture object for each test, so both commands are registered anew and
// one test does not see the interpreter of another.
class ExitCrashCmdTest : public FrameworkCommandTest
{
protected:
    ExitCrashCmdTest()
    {
        // The interpreter takes over the raw pointers and deletes the commands, so the fixture
        // keeps no handle to them.
        interpreter.RegisterExternalCommand(new ExitCmd);
        interpreter.RegisterExternalCommand(new CrashCmd);
    }
};

TEST_F(ExitCrashCmdTest, NamesSummariesAndHelp)
{
    const Command& exit = *interpreter.GetExternalCommand("exit");
    EXPECT_EQ(exit.GetShortDesc(), "Request application shutdown");
    EXPECT_FALSE(exit.IsDeveloperModeOnly());
    const Command& crash = *interpreter.GetExternalCommand("crash");
    EXPECT_EQ(crash.GetShortDesc(), "Force application crash / setup kernel crash-parameters");
    EXPECT_TRUE(crash.IsDeveloperModeOnly());

    const std::string exitHelp = Run("exit -h");
    EXPECT_NE(exitHelp.find("DevModeOnly..: false\n"), std::string::npos) << exitHelp;
    EXPECT_TRUE(exitHelp.ends_with("Options:\n\t-w, wait close confirmation at exit\n"))
        << exitHelp;
    // The help switch must print and nothing else: "exit -h" may not count as a shutdown request.
    EXPECT_EQ(kernel.ShutdownRequests(), 0u);

    std::ostringstream help;
    // Asks a temporary command directly instead of going through Run, so the text holds the
    // options alone, without header lines such as DevModeOnly.
    CrashCmd().DumpHelp(help, CommandLineParser());
    EXPECT_EQ(help.str(), "Options:\n"
                          "\t-assert, force assert\n"
                          "\t-verify, force verify\n"
                          "\t-throw, throw exception\n"
                          "\t-zeroptrr, read-dereference zero-pointer\n"
                          "\t-zeroptrw, write-dereference zero-pointer\n"
                          "\t-hccl, enable hard cleanup by kernel-config-loop\n"
                          "\t-nohccl, disable hard cleanup by kernel-config-loop\n"
                          "\t-hre, enable hard error rethrow at exit\n"
                          "\t-nohre, disable hard error rethrow at exit\n"
                          "\t-logmwc=boolean, log windows-messages on main window cleanup\n"
                          "Default behavior:\n\tprint parameters\n");
}

TEST_F(ExitCrashCmdTest, ExitWithWaitSetsTheFlagWhichALaterExitKeeps)
{
    EXPECT_EQ(Run("exit -w"), "");
    EXPECT_TRUE(LastResult());
    EXPECT_TRUE(kernel.Params().WaitCloseConfirmationOnExit);
    EXPECT_EQ(kernel.ShutdownRequests(), 1u);
    EXPECT_EQ(kernel.SetExecutionParamsCalls(), 1u);

    // The help lists no -x, yet the shutdown is still requested: the count goes from 1 to 2.
    // Without -w no parameters are handed back, so that count stays at 1 and the flag from the
    // first run survives.
    EXPECT_EQ(Run("exit -x"), "");
    EXPECT_TRUE(LastResult());
    EXPECT_TRUE(kernel.Params().WaitCloseConfirmationOnExit);
    EXPECT_EQ(kernel.ShutdownRequests(), 2u);
    EXPECT_EQ(kernel.SetExecutionParamsCalls(), 1u);
}

TEST_F(ExitCrashCmdTest, CrashParametersChangeOnlyTheirFlags)
{
    // Each row pairs a command line with the change expected from it. With -hccl and -nohccl
    // together the flag ends up false. The value "maybe" is no boolean, so it leaves the log flag
    // alone while -hre on the same line still counts; "ON" is accepted in capitals.
    const struct
    {
        const char* line;
        void (*change)(KernelExecutionParams&);
    } cases[] = {
        {"crash",
         [](KernelExecutionParams&) {
         }},
        {"crash -hccl -nohccl",
         [](KernelExecutionParams& p)
         {
             p.EnableHardCleanupConfigLoop = false;
         }},
        {"crash -hre",
         [](KernelExecutionParams& p)
         {
             p.EnableHardRethrowExit = true;
         }},
        {"crash -hre -logmwc=maybe",
         [](KernelExecutionParams& p)
         {
             p.EnableHardRethrowExit = true;
         }},
        {"crash -logmwc=ON -nohre",
         [](KernelExecutionParams& p)
         {
             p.LogWinMsgOnMainWindowCleanup = true;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        KernelExecutionParams before = DeveloperModeParams();
        // Starting from false makes the effect of -hre visible, and lets the -nohre row expect no
        // change in this flag.
        before.EnableHardRethrowExit = false;
        kernel.Params() = before;
        // The count is not reset between rows, so each row compares against its own starting
        // value.
        const unsigned int calls = kernel.SetExecutionParamsCalls();
        EXPECT_EQ(Run(c.line), "");
        EXPECT_TRUE(LastResult());
        // Handed back also when nothing changed: the kernel logs the flags then.
        EXPECT_EQ(kernel.SetExecutionParamsCalls(), calls + 1);
        // Turns the saved copy into the expected result. Comparing the two full dumps then also
        // catches a printed flag that changed without being named in the row.
        c.change(before);
        EXPECT_EQ(Flags(kernel.Params()), Flags(before));
    }
}

TEST_F(ExitCrashCmdTest, CrashIsDeveloperModeOnly)
{
    SetDeveloperMode(false);
    // Taken after SetDeveloperMode, so an effect of that call on the parameters cannot be mistaken
    // for a change made by the command.
    const std::string flags = Flags(kernel.Params());
    EXPECT_EQ(Run("crash -hre"), "Command: crash is developer-mode only.\n");
    EXPECT_FALSE(LastResult());
    EXPECT_EQ(Flags(kernel.Params()), flags);
    EXPECT_EQ(kernel.SetExecutionParamsCalls(), 0u);
}

TEST_F(ExitCrashCmdTest, TheFirstFailureOptionDecides)
{
    const std::string flags = Flags(kernel.Params());
    try
    {
        // The command throws before the later options take effect, so the dump stays the same and
        // the hand-back count stays at 0.
        Run("crash -throw -hccl -nohccl");
        // Reached when Run returns normally; without this line a command that does not throw would
        // pass unnoticed.
        ADD_FAILURE() << "no exception";
    }
    catch (const ApplicationException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Forced throw by crash-command.");
        // Matches a part of the path, so the result does not depend on the directory the sources
        // were built in.
        EXPECT_NE(e.GetFile().find("qm_common/source/framework/"), std::string::npos);
    }
    EXPECT_EQ(Flags(kernel.Params()), flags);
    EXPECT_EQ(kernel.SetExecutionParamsCalls(), 0u);

    // The assertion report exists in the debug variant only; the verification
    // report in both. Neither throws, and no flag is handed back.
    testing::internal::CaptureStderr();
    // -assert stands first and decides even where it reports nothing: without QM_DEBUG the
    // captured text is empty, and -throw still has no effect.
    EXPECT_NO_THROW(Run("crash -assert -throw"));
    EXPECT_TRUE(LastResult());
    const std::string asserted = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(asserted.find("Forced assert by crash-command."), std::string::npos) << asserted;
#else
    EXPECT_EQ(asserted, "");
#endif
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(Run("crash -verify -hre"));
    const std::string verified = testing::internal::GetCapturedStderr();
    EXPECT_NE(verified.find("Forced verify by crash-command."), std::string::npos) << verified;
    EXPECT_EQ(kernel.SetExecutionParamsCalls(), 0u);
    EXPECT_FALSE(kernel.Params().EnableHardRethrowExit);
}

using ExitCrashCmdDeathTest = ExitCrashCmdTest;

TEST_F(ExitCrashCmdDeathTest, ZeroPointerOptionsEndTheProcess)
{
    // In the threadsafe style the child process runs the test again from its start instead of
    // going on from a plain fork, which matters once other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Run("crash -zeroptrr -hccl"), "");
    EXPECT_DEATH(Run("crash -zeroptrw -zeroptrr"), "");
}

} // namespace
} // namespace quillomard::testing_support
