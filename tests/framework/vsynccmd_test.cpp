/*
 * Types "vsync" lines and checks the two ways a change can take: straight to the subsystem when
 * dynamic updates are on, or as a reconfiguration request to the kernel when they are off. Most of
 * the state is in the fixture, but the dynamic switch belongs to the process, so the fixture saves
 * it, turns it off for the test and restores it afterwards. Tests connect video themselves with
 * the vsync value they need, and compare the printed state with the counters of subsystem and
 * kernel.
 */
#include "framework/vsynccmd.h"

#include "support/frameworkcommandfixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::VSyncCmd;

class VSyncCmdTest : public FrameworkCommandTest
{
protected:
    // The initializer reads the switch before the body turns it off, so the destructor can put the
    // earlier value back.
    VSyncCmdTest() : m_dynamicBefore(VideoRenderer::IsEnabledDynamicVSyncUpdate())
    {
        interpreter.RegisterExternalCommand(new VSyncCmd);
        VideoRenderer::EnableDynamicVSyncUpdate(false);
    }
    ~VSyncCmdTest() override { VideoRenderer::EnableDynamicVSyncUpdate(m_dynamicBefore); }

    // Not part of the constructor, because one test needs the command to run without an active
    // renderer.
    void ConnectWithVSync(bool vsync)
    {
        VideoConfig config;
        config.Hints.VSync = vsync;
        ConnectVideo(config);
    }

    static std::string Lines(bool vsync, bool dynamic)
    {
        return std::string("VSync........: ") + (vsync ? "true" : "false") +
               "\nDynamicUpdate: " + (dynamic ? "true" : "false") + "\n";
    }

private:
    bool m_dynamicBefore;
};

TEST_F(VSyncCmdTest, NameAndHelp)
{
    const Command& command = *interpreter.GetExternalCommand("vsync");
    EXPECT_EQ(command.GetShortDesc(), "Setup video-renderer vertical-synchronization");
    EXPECT_FALSE(command.IsDeveloperModeOnly());
    std::ostringstream help;
    VSyncCmd().DumpHelp(help, CommandLineParser());
    EXPECT_EQ(help.str(), "Options:\n"
                          "\t-on, enable wait-for-vertical-sync\n"
                          "\t-off, disable wait-for-vertical-sync\n"
                          "\t-dynamic=boolean, enable/disable dynamic vsync-update\n"
                          "Default behavior:\n\tprint parameters\n");
}

TEST_F(VSyncCmdTest, WithoutAnActiveRendererNothingHappens)
{
    // Without an active renderer the whole line is dropped quietly: even -dynamic=true, which
    // concerns no particular renderer, is not applied, and the command still succeeds.
    EXPECT_EQ(Run("vsync -dynamic=true -on"), "");
    EXPECT_TRUE(LastResult());
    EXPECT_FALSE(VideoRenderer::IsEnabledDynamicVSyncUpdate());
}

TEST_F(VSyncCmdTest, BareLinePrintsAndChangesNothing)
{
    ConnectWithVSync(true);
    // "maybe" is no boolean and counts as absent, which leaves a bare line that only prints.
    EXPECT_EQ(Run("vsync -dynamic=maybe"), Lines(true, false));
    EXPECT_TRUE(LastResult());
    EXPECT_EQ(subsystem.vsyncChanges, 0u);
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);
}

TEST_F(VSyncCmdTest, DynamicSwitchIsSetBeforeTheChange)
{
    ConnectWithVSync(true);
    // Read after connecting, so the difference below covers the typed line alone.
    const unsigned int updates = kernel.VSyncUpdates();
    // Applied at once: the printed line already shows it.
    EXPECT_EQ(Run("vsync -off -dynamic=true"), Lines(false, true));
    EXPECT_EQ(subsystem.vsyncChanges, 1u);
    // Told of the switch and of the change.
    EXPECT_EQ(kernel.VSyncUpdates(), updates + 2);
    // "on" wins over "off".
    EXPECT_EQ(Run("vsync -off -on"), Lines(true, true));
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);

    EXPECT_EQ(Run("vsync -dynamic=false"), Lines(true, false));
    // One change for "-off" and one for "-on"; setting the switch alone adds none.
    EXPECT_EQ(subsystem.vsyncChanges, 2u);
}

TEST_F(VSyncCmdTest, WithoutDynamicUpdatesAReconfigurationIsRequested)
{
    ConnectWithVSync(true);
    // The configuration in force changes only when the kernel has run it.
    EXPECT_EQ(Run("vsync -off"), Lines(true, false));
    // The subsystem is not touched. The new value exists only in the request, so the line above
    // still prints vsync as on.
    EXPECT_EQ(subsystem.vsyncChanges, 0u);
    ASSERT_EQ(kernel.VideoReconfigRequests(), 1u);
    EXPECT_FALSE(kernel.VideoReconfigConfig().Hints.VSync);
    EXPECT_EQ(kernel.VideoReconfigFlags(), 0u);
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Std.VideoRenderer.Test");
}

} // namespace
} // namespace quillomard::testing_support
