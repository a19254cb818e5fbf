/*
 * Runs the "profiler" console command through a command interpreter and compares its exact output
 * with text rebuilt from the profiler itself. The fixture's State and Statistics helpers read the
 * same kernel profiler the command acts on, so a comparison holds only while nothing changes that
 * profiler between the command and the helper. Settings, iterations and the running flag carry
 * over from one command line to the next within a test, so later expectations depend on the lines
 * before them. The last test bypasses the interpreter to show that a command can be pointed at
 * another profiler.
 */
#include "framework/profilercmd.h"

#include "basetools/outputstream.h"
#include "basetools/profiler.h"

#include "support/frameworkcommandfixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::ProfilerCmd;

class ProfilerCmdTest : public FrameworkCommandTest
{
protected:
    // The command is given no profiler, so it falls back to the kernel's, which is the one the
    // profiler member refers to.
    ProfilerCmdTest() { interpreter.RegisterExternalCommand(new ProfilerCmd); }

    // Frames of one block each, as the kernel profiles them.
    void Iterations(unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            // The two scopes close in reverse order, so "Draw" ends before the root block does.
            // With the profiler running, each pass adds one to the iteration count: Iterations(3)
            // is later read back as 3.
            ProfileRootBlock root(profiler);
            ProfileBlock block(profiler, "Draw");
        }
    }

    // The state block, with the running line unless a run was asked for.
    std::string State(bool withRunning = true) const
    {
        // The stream has no boolalpha, so flags print as 0 or 1, which is what the tests search
        // for.
        std::ostringstream text;
        text << "RecursionHandlerEnabled: " << profiler.IsEnabledRecursionHandler() << "\n"
             << "MaxExpectedStackDepth..: " << profiler.GetMaxExpectedStackDepth() << "\n"
             << "AutoResetThreshold.....: " << profiler.GetAutoResetThreshold() << "\n"
             << "IterationCount.........: " << profiler.GetIterationCount() << "\n"
             << "ElapsedSeconds.........: " << profiler.GetElapsedSeconds() << "\n";
        if (withRunning)
            text << "Profiler running.......: " << profiler.IsEnabled() << "\n";
        return text.str();
    }

    // The statistics as a dump with these columns prints them.
    std::string Statistics(bool entryCounts, bool nodeTimes, bool branchTimes, bool nodePercentages)
    {
        ProfilerDumpDesc desc;
        desc.printEntryCounts = entryCounts;
        desc.printNodeTimes = nodeTimes;
        desc.printBranchTimes = branchTimes;
        desc.printNodePercentages = nodePercentages;
        // The header lines are built after the four switches are set, so that the headings can
        // follow the chosen columns.
        desc.ConstructHeaderLines();
        profiler.ProcessStatistics();
        std::ostringstream text;
        profiler.DumpStatistics(text, desc);
        return text.str();
    }

    Profiler& profiler = kernel.GetProfiler();
};

TEST_F(ProfilerCmdTest, Help)
{
    const std::string text = Run("profiler -h");
    // The start of the help is checked for the developer-mode line alone; from "Options:" to the
    // end the text must match exactly.
    EXPECT_NE(text.find("DevModeOnly..: true"), std::string::npos);
    EXPECT_TRUE(text.ends_with("Options:\n"
                               "\t-clear, clear profiler nodes\n"
                               "\t-reset, reset accumulated statistics\n"
                               "\t-dump, dump statistics (all by default)\n"
                               "\t-ec, include entry-counts in dump\n"
                               "\t-nt, include node-times in dump\n"
                               "\t-bt, include branch-times in dump\n"
                               "\t-np, include node-percentages in dump\n"
                               "\t-run, start profiling\n"
                               "\t-stop, stop profiling\n"
                               "Assignments:\n"
                               "\t-rh=boolean, enable/disable recursion-handler (larger overhead)\n"
                               "\t-auto-reset=uinteger, specify auto-reset threshold (number of "
                               "iterations)\n"
                               "\t-max-depth=uinteger, specify maximum expected stack-depth "
                               "(debug-only, used if recursion-handler is disabled)\n"
                               "Default behavior:\n\tprint profiler states\n"))
        << text;
}

TEST_F(ProfilerCmdTest, SettingsThatConvertAreAppliedBeforeTheState)
{
    // The state is read after the line ran.
    std::string text;
    // The output is stored first because C++ leaves the evaluation order of function arguments
    // open: with Run and State in one comparison, the state could be read before the command had
    // changed it.
    text = Run("profiler");
    EXPECT_EQ(text, State());
    EXPECT_NE(State().find("Profiler running.......: 0\n"), std::string::npos);
    text = Run("profiler -auto-reset=100 -max-depth=8 -rh=on");
    EXPECT_EQ(text, State());
    EXPECT_TRUE(LastResult());
    EXPECT_NE(State().find("AutoResetThreshold.....: 100\n"), std::string::npos);
    EXPECT_EQ(profiler.GetMaxExpectedStackDepth(), 8u);
    EXPECT_TRUE(profiler.IsEnabledRecursionHandler());

    // Negative, overflowing and malformed values change nothing.
    for (const char* line :
         {"profiler -auto-reset=-1", "profiler -auto-reset=4294967296", "profiler -max-depth=-8",
          "profiler -max-depth=8.5", "profiler -rh=maybe", "profiler -auto-reset="})
    {
        SCOPED_TRACE(line);
        text = Run(line);
        EXPECT_EQ(text, State());
        EXPECT_EQ(profiler.GetAutoResetThreshold(), 100u);
        EXPECT_EQ(profiler.GetMaxExpectedStackDepth(), 8u);
        EXPECT_TRUE(profiler.IsEnabledRecursionHandler());
    }
}

TEST_F(ProfilerCmdTest, RunAndStopActOnTheStateBeforeTheLine)
{
    std::string text;
    text = Run("profiler -run");
    // Starting prints the state first, without its running line, and then the message.
    EXPECT_EQ(text, State(false) + "Profiler running.\n");
    EXPECT_TRUE(profiler.IsEnabled());
    // The profiler already runs, so the option has nothing to do and the plain state is printed,
    // now with its running line.
    text = Run("profiler -run");
    EXPECT_EQ(text, State());
    EXPECT_NE(State().find("Profiler running.......: 1\n"), std::string::npos);

    Iterations(3);
    text = Run("profiler -stop");
    // Stopping reports in the opposite order to starting: the message first, then the full state,
    // which already shows the profiler as stopped.
    EXPECT_EQ(text, "Profiler stopped.\n" + State());
    EXPECT_FALSE(profiler.IsEnabled());
    EXPECT_NE(State().find("IterationCount.........: 3\n"), std::string::npos);
    text = Run("profiler -stop");
    EXPECT_EQ(text, State());

    // Both on one line: only the one that fits the state before it.
    text = Run("profiler -stop -run");
    EXPECT_EQ(text, State(false) + "Profiler running.\n");
    EXPECT_TRUE(profiler.IsEnabled());
    // The profiler runs since the previous line, so this time -stop is the one that fits. In both
    // cases the order of the options has no influence.
    text = Run("profiler -run -stop");
    EXPECT_EQ(text, "Profiler stopped.\n" + State());
    EXPECT_FALSE(profiler.IsEnabled());
}

TEST_F(ProfilerCmdTest, DumpShowsTheColumnsAskedForOrAll)
{
    Run("profiler -run");
    Iterations(4);

    // No iteration runs between the command and Statistics, so both describe the same four frames.
    const std::string all = Run("profiler -dump");
    EXPECT_EQ(all, "Profile statistics:\n" + Statistics(true, true, true, true));
    // The heading at attention level; the dump's own bands follow it.
    EXPECT_TRUE(out.Taken(OutputStream::e_ot_attention).starts_with("Profile statistics:\n"));
    EXPECT_NE(all.find("NodePercentages"), std::string::npos);

    // Naming one column switches off those not named; with none named, as above, all four are
    // printed.
    const std::string nodeTimes = Run("profiler -dump -nt");
    EXPECT_EQ(nodeTimes, "Profile statistics:\n" + Statistics(false, true, false, false));
    EXPECT_EQ(nodeTimes.find("EntryCounts"), std::string::npos);
    EXPECT_EQ(Run("profiler -np -dump -ec"),
              "Profile statistics:\n" + Statistics(true, false, false, true));

    // The switches stay as the last dump set them.
    const ProfilerDumpDesc& desc =
        dynamic_cast<ProfilerCmd&>(*interpreter.GetExternalCommand("profiler"))
            .GetProfilerDumpDesc();
    // The last dump asked for -np and -ec, so those two are on and the time columns are off.
    EXPECT_TRUE(desc.printEntryCounts);
    EXPECT_FALSE(desc.printNodeTimes);
    EXPECT_FALSE(desc.printBranchTimes);
    EXPECT_TRUE(desc.printNodePercentages);
    // Options that need "dump" do nothing alone.
    const std::string alone = Run("profiler -nt");
    EXPECT_EQ(alone, State());
}

TEST_F(ProfilerCmdTest, DumpComesBeforeClearAndReset)
{
    Run("profiler -run");
    Iterations(2);
    // The expected text has to be taken before the command, which empties the profiler.
    const std::string statistics = Statistics(true, true, true, true);
    // The options are given in reverse on purpose: the output still shows dump, clear, reset.
    // Clearing first would leave nothing to dump.
    EXPECT_EQ(Run("profiler -reset -clear -dump"),
              "Profile statistics:\n" + statistics +
                  "Cleaning profiler nodes.\nReseting profiler statistics.\n");
    EXPECT_EQ(profiler.GetIterationCount(), 0u);
    EXPECT_EQ(profiler.GetRootNode().GetNumChildren(), 0u);
    // Clearing and resetting drop the data but do not stop a running profiler.
    EXPECT_TRUE(profiler.IsEnabled());
}

TEST_F(ProfilerCmdTest, AnotherProfilerAndDumpDescription)
{
    ProfilerCmd command;
    EXPECT_EQ(&command.GetProfiler(), &profiler);
    Profiler own;
    ProfilerDumpDesc desc;
    desc.linePrefix = "> ";
    desc.printBranchTimes = false;
    command.SetProfiler(&own);
    command.SetProfilerDumpDesc(desc);
    // A copy keeps both the profiler pointer and the dump description.
    const ProfilerCmd copy(command);
    EXPECT_EQ(&copy.GetProfiler(), &own);
    EXPECT_EQ(copy.GetProfilerDumpDesc().linePrefix, "> ");
    EXPECT_FALSE(copy.GetProfilerDumpDesc().printBranchTimes);

    CommandLineParser parser;
    // This command is not registered with the interpreter, so the line is parsed here and handed
    // to it directly.
    ASSERT_TRUE(parser.Parse("profiler -run -auto-reset=5", false));
    std::ostringstream text;
    EXPECT_TRUE(command.ParseAndExecute(text, parser, "profiler -run -auto-reset=5"));
    EXPECT_TRUE(own.IsEnabled());
    EXPECT_EQ(own.GetAutoResetThreshold(), 5u);
    // The kernel's profiler stays stopped, which shows that the line reached the other one alone.
    EXPECT_FALSE(profiler.IsEnabled());
    // Null does not leave the command without a profiler but returns it to the kernel's.
    command.SetProfiler(nullptr);
    EXPECT_EQ(&command.GetProfiler(), &profiler);
}

} // namespace
} // namespace quillomard::testing_support
