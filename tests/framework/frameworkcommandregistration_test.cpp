/*
 * Checks that CreateAndRegisterAllCommands fills an interpreter with the expected commands and
 * hands its optional arguments to the commands that use them. The kCommands table is the shared
 * reference for names, order and developer-mode limits. Tests that register repeatedly build a
 * local interpreter per round, so that registrations do not mix. The last test moves a forced
 * allocation failure forward one step at a time until a registration runs through without one.
 */
#include "framework/frameworkcommands.h"

#include "framework/hidconfigcmd.h"
#include "framework/screenshotcmd.h"
#include "framework/videoconfigcmd.h"
#include "support/failingallocations.h"
#include "support/frameworkcommandfixture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::CreateAndRegisterAllCommands;
using framework_commands::ScreenShotCmd;

// One expected command. The name stands for both the current and the default name, since
// registration gives no command a different one.
struct Registered
{
    const char* name;
    bool developerModeOnly;
};
// Sorted by name, as the interpreter keeps them.
constexpr Registered kCommands[] = {
    {"crash", true},       {"exit", false},       {"gui-alias", true},     {"gui-font", true},
    {"gui-stats", true},   {"hid-config", false}, {"hid-control", false},  {"profiler", true},
    {"screenshot", false}, {"var", false},        {"video-config", false}, {"vsync", false},
};

using FrameworkCommandRegistration = FrameworkCommandTest;

TEST_F(FrameworkCommandRegistration, RegistersExactlyTheTwelveCommands)
{
    CreateAndRegisterAllCommands(interpreter);
    // Must stop the test on a mismatch, because the loop below uses the table size to index the
    // interpreter.
    ASSERT_EQ(interpreter.GetNumExternalCommands(), std::size(kCommands));
    for (unsigned int i = 0; i < std::size(kCommands); ++i)
    {
        const Command& command = interpreter.GetExternalCommand(i);
        EXPECT_EQ(command.GetName(), kCommands[i].name);
        EXPECT_EQ(command.GetDefaultName(), kCommands[i].name);
        EXPECT_EQ(command.IsDeveloperModeOnly(), kCommands[i].developerModeOnly)
            << kCommands[i].name;
        EXPECT_FALSE(command.GetShortDesc().empty()) << kCommands[i].name;
    }
    // The listing names them too, the built-ins apart.
    const std::string listing = Run("list-commands -ext");
    for (const Registered& registered : kCommands)
        EXPECT_NE(listing.find(registered.name), std::string::npos) << listing;
}

TEST_F(FrameworkCommandRegistration, DeveloperModeOnlyCommandsAreRefusedWithoutIt)
{
    CreateAndRegisterAllCommands(interpreter);
    // Switched off after the registration: the commands are still present, and the refusal comes
    // when one is run.
    SetDeveloperMode(false);
    for (const Registered& registered : kCommands)
    {
        if (!registered.developerModeOnly)
            continue;
        SCOPED_TRACE(registered.name);
        const std::string refusal =
            std::string("Command: ") + registered.name + " is developer-mode only.\n";
        EXPECT_EQ(Run(registered.name), refusal);
        EXPECT_FALSE(LastResult());
        // With the help switch: the help, then the same refusal.
        const std::string help = Run(std::string(registered.name) + " -h");
        EXPECT_NE(help.find("DevModeOnly..: true\n"), std::string::npos) << help;
        EXPECT_TRUE(help.ends_with(refusal)) << help;
    }
    // A refused command must leave no trace in the kernel, neither a frame observer nor a
    // parameter hand-back.
    EXPECT_TRUE(kernel.FrameObservers().empty());
    EXPECT_EQ(kernel.SetExecutionParamsCalls(), 0u);
}

TEST_F(FrameworkCommandRegistration, CodesAndTheHiddenComponentReachTheirCommands)
{
    auto* console = new SizedComponent(nullptr, 10, 10);
    // The first round passes zero codes and no component, the second distinct codes and the
    // console; c.first also selects which. 0xFFFFFFFF is the largest 32-bit value, so a code cut
    // to fewer bits would show.
    for (const auto& c : {std::pair<std::uint32_t, std::uint32_t>{0, 0}, {7, 0xFFFFFFFFu}})
    {
        std_command_interpreter::Interpreter local;
        CreateAndRegisterAllCommands(local, c.first == 0 ? nullptr : console, c.first, c.second);
        // The cast to a reference throws std::bad_cast if another type is registered under this
        // name. The pointer cast for the callback gives null instead, so that one needs its own
        // assertion.
        EXPECT_EQ(
            dynamic_cast<framework_commands::HIDConfigCmd&>(*local.GetExternalCommand("hid-config"))
                .GetHIDReconfigCode(),
            c.first);
        EXPECT_EQ(dynamic_cast<framework_commands::VideoConfigCmd&>(
                      *local.GetExternalCommand("video-config"))
                      .GetVideoReconfigCode(),
                  c.second);
        auto& screenShot = dynamic_cast<ScreenShotCmd&>(*local.GetExternalCommand("screenshot"));
        auto* hide = dynamic_cast<ScreenShotCmd::ScreenShotCallback_AutoHideComponent*>(
            screenShot.GetCallback());
        ASSERT_NE(hide, nullptr);
        // The auto-hide callback is installed even without a component; its target is then null.
        EXPECT_EQ(hide->GetAutoHideTarget(), c.first == 0 ? nullptr : console);
    }

    // A delayed screenshot hides the component and shows it again after.
    CreateAndRegisterAllCommands(interpreter, console);
    // The component has to be visible first, or hiding it would prove nothing.
    console->ShowTopLevel(true, true);
    ConnectVideo();
    Run("screenshot -depth");
    EXPECT_FALSE(console->IsVisible());
    // The capture happens in a later frame and fails here, with its message arriving after Run has
    // returned. The component must come back even so, not just after a successful screenshot.
    RunFrames(3);
    EXPECT_EQ(TakeOutput(), "Failed to save depth-buffer.\n");
    EXPECT_TRUE(console->IsVisible());
}

// An allocation that fails anywhere in the registration leaves the
// interpreter with the commands registered before it, each once and alive,
// and deletes the rest: failing each allocation in turn, the interpreter's
// commands still run, and it deletes each exactly once.
TEST_F(FrameworkCommandRegistration, AFailedAllocationLeavesOnlyWholeRegistrations)
{
    // Declared outside the loop, because the check after it needs the number of the round that
    // ended it.
    long n = 0;
    for (;; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        std_command_interpreter::Interpreter local;
        bool failed = false;
        {
            // The sentry covers the registration alone. Its scope ends before the checks below,
            // which allocate strings and set nodes of their own.
            failing_allocations::FailSentry fail(n);
            try
            {
                CreateAndRegisterAllCommands(local);
            }
            catch (const std::bad_alloc&)
            {
            }
            // Asks the sentry instead of noting the catch, so a failure that was swallowed on the
            // way still counts as one.
            failed = fail.Failed();
        }
        std::set<std::string> names;
        for (unsigned int i = 0; i < local.GetNumExternalCommands(); ++i)
            names.insert(local.GetExternalCommand(i).GetName());
        // A set drops duplicates, so equal sizes mean that no name was registered twice.
        EXPECT_EQ(names.size(), local.GetNumExternalCommands());
        std::ostringstream listing;
        EXPECT_TRUE(local.InterpretCommandLine("list-commands -ext", listing));
        // The first round without a failure has gone past the last allocation; it must hold all
        // twelve commands, and it ends the loop.
        if (!failed)
        {
            EXPECT_EQ(names.size(), std::size(kCommands));
            break;
        }
        // A failed allocation has to cost at least one command; a full set here would mean that
        // the failure went unreported.
        EXPECT_LT(names.size(), std::size(kCommands));
    }
    // The registration allocates: failures were injected into the library.
    EXPECT_GT(n, 0);
}

} // namespace
} // namespace quillomard::testing_support
