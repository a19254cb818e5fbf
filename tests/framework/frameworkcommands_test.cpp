/*
 * Checks the helpers that the framework commands share, then two services of the fixture that the
 * command tests build on. The helpers are called directly with values at their edges. The fixture
 * tests register a command, run it by its command line and read its output back by type, and
 * connect a renderer to the kernel and take it away again.
 */
#include "framework/frameworkcommands.h"

#include "basetools/effectors.h"
#include "support/frameworkcommandfixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::Clamp;
using framework_commands::DeletePointer;

TEST(FrameworkCommandsShared, ClampKeepsUnsignedValuesInsideTheBounds)
{
    // The rows lie below, on and above the bounds. A signed comparison would read 0xFFFFFFFF as -1
    // and give 2 instead of 8.
    const struct
    {
        unsigned int value, minimum, maximum, expected;
    } cases[] = {
        {0, 0, 8, 0}, {3, 0, 8, 3}, {8, 0, 8, 8},           {12, 0, 8, 8},
        {1, 2, 8, 2}, {2, 2, 8, 2}, {0xFFFFFFFFu, 2, 8, 8}, {5, 5, 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Clamp(c.value, c.minimum, c.maximum), c.expected) << c.value;
}

TEST(FrameworkCommandsShared, DeletePointerDeletesOnceAndNullsThePointer)
{
    struct Counted
    {
        explicit Counted(int& deletions) : m_deletions(deletions) {}
        ~Counted() { ++m_deletions; }
        int& m_deletions;
    };
    int deletions = 0;
    Counted* pointer = new Counted(deletions);
    // The caller's own variable becomes null, so the second call meets null and the count stays at
    // 1.
    DeletePointer(pointer);
    EXPECT_EQ(pointer, nullptr);
    DeletePointer(pointer);
    EXPECT_EQ(deletions, 1);
}

TEST(FrameworkCommandsShared, HelpLinesAreOptionsOrAssignmentsByValueText)
{
    std::ostringstream help;
    framework_commands::DumpHelpLines(
        help, CommandLineParser(),
        {{"w", nullptr, "wait\n"}, {"n", "uinteger", "number\n"}, {"bare", nullptr, ""}});
    // A null type makes an option, a type name an assignment. The text brings its own newline, and
    // an empty text drops the comma too.
    EXPECT_EQ(help.str(), "\t-w, wait\n\t-n=uinteger, number\n\t-bare");
}

// A command that writes one line of each of two output types.
class TwoLevelCommand : public Command
{
public:
    TwoLevelCommand()
    {
        SetDefaultName("two-level");
        SetDeveloperModeOnly(true);
    }
    bool ParseAndExecute(std::ostream& out, const CommandLineParser&, const std::string&) override
    {
        // The e_info marker ends the error part, which keeps "again" out of ErrorText.
        out << "plain\n" << e_error << "bad\n" << e_info << "again\n";
        return false;
    }
    void DumpHelp(std::ostream&, const CommandLineParser&) override {}
};

using FrameworkCommandFixture = FrameworkCommandTest;

TEST_F(FrameworkCommandFixture, TypesLinesAndSortsTheirOutputByType)
{
    interpreter.RegisterExternalCommand(new TwoLevelCommand);
    EXPECT_EQ(Run("two-level"), "plain\nbad\nagain\n");
    EXPECT_FALSE(LastResult());
    EXPECT_EQ(ErrorText(), "bad\n");
    EXPECT_EQ(WarningText(), "");

    SetDeveloperMode(false);
    EXPECT_FALSE(kernel.Params().DeveloperMode);
    // The refusal is not typed as an error, and the "bad" of the earlier run is gone from
    // ErrorText.
    EXPECT_EQ(Run("two-level"), "Command: two-level is developer-mode only.\n");
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(FrameworkCommandFixture, ConnectsATestRendererWithTheConfiguration)
{
    VideoConfig config;
    config.FrameBuffer.BackBufferCount = 2;
    ConnectVideo(config);
    EXPECT_EQ(kernel.GetActiveVideoRendererPtr(), &renderer);
    EXPECT_EQ(renderer.GetVideoConfig().FrameBuffer.BackBufferCount, 2u);
    DisconnectVideo();
    EXPECT_EQ(kernel.GetActiveVideoRendererPtr(), nullptr);
}

} // namespace
} // namespace quillomard::testing_support
