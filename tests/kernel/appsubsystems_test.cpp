/*
 * Drives AppSubsystems against an application whose hooks write each call and its arguments into
 * one string, so a whole sequence is compared at once and a call that should have been skipped
 * shows up as extra text. Log output goes through a controlled stream into a second string, read
 * after a flush. The first two tests call the object directly, while the last reaches it through
 * the kernel's reconfiguration request, which needs the kernel's pointer to the object and its
 * frame-loop flag set first.
 */
#include "private/appsubsystems.h"

#include "basetools/outputstream.h"
#include "framework/application.h"
#include "private/qm_kernel.h"
#include "support/scopedoutputstreams.h"
#include "support/testvideosubsystem.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{

using namespace quillomard;
using testing_support::TestVideoSubsystemWindow;

class HookApplication : public Application
{
public:
    void InitializeSubsystems(unsigned int count, unsigned int argument) override
    {
        calls << "init(" << count << ", " << argument << ") ";
    }
    void CleanupSubsystems(unsigned int count, unsigned int argument) override
    {
        calls << "cleanup(" << count << ", " << argument << ") ";
    }
    void ConnectSubsystemsToAppWindow(platform::HWND window, bool fullscreen) override
    {
        // The handle is compared, not printed, because its value is not known beforehand;
        // connect(1, 0) therefore reads as the expected window, not fullscreen.
        calls << "connect(" << (window == expectedWindow) << ", " << fullscreen << ") ";
    }
    void DisconnectSubsystemsFromAppWindow() override { calls << "disconnect "; }

    std::ostringstream calls;
    platform::HWND expectedWindow{};
};

class AppSubsystemsTest : public ::testing::Test
{
protected:
    AppSubsystemsTest()
    {
        logStream.AddOutputTarget(log);
        config.DisplayMode.Width = 64;
        config.DisplayMode.Height = 48;
    }

    qm_kernel kernel;
    // Declared before the stream that writes to it, so it is destroyed after that stream.
    std::ostringstream log;
    ControlledOutputStream logStream;
    testing_support::ScopedOutputStreams streams{logStream, logStream};
    HookApplication application;
    AppSubsystems subsystems;
    VideoConfig config;
};

TEST_F(AppSubsystemsTest, CountsInitialisationsAndPassesTheLastReconfigArgument)
{
    subsystems.Initialize(application);
    subsystems.Initialize(application); // already initialised
    subsystems.SetReconfigArgument(7);
    subsystems.Cleanup(application);
    subsystems.Cleanup(application); // already cleaned up
    subsystems.Initialize(application);
    subsystems.Cleanup(application);
    // The count is the number of initialisations made so far: init gets it before the increment
    // and cleanup after it, giving 0, 1, 1, 2. The argument stays 7 for the second round because a
    // cleanup does not reset it.
    EXPECT_EQ(application.calls.str(), "init(0, 0) cleanup(1, 7) init(1, 7) cleanup(2, 7) ");
    logStream.flush();
    EXPECT_EQ(log.str(), "----- app-specific-subsystems init -----\n\n"
                         "----- app-specific-subsystems cleanup -----\n\n"
                         "----- app-specific-subsystems init -----\n\n"
                         "----- app-specific-subsystems cleanup -----\n\n");
}

TEST_F(AppSubsystemsTest, ConnectsOnlyWhenInitialisedAndDisconnectsOnlyWhenConnected)
{
    TestVideoSubsystemWindow window(config, false);
    application.expectedWindow = window.GetHWND();
    subsystems.ConnectToWindow(application, window); // not initialised
    subsystems.DisconnectFromWindow(application);
    subsystems.Initialize(application);
    subsystems.ConnectToWindow(application, window);
    subsystems.ConnectToWindow(application, window); // already connected
    EXPECT_TRUE(subsystems.IsConnected());
    subsystems.DisconnectFromWindow(application);
    subsystems.DisconnectFromWindow(application);
    subsystems.ConnectToWindow(application, window);
    // A clean-up leaves it connected in the record; the next connect after
    // initialising again finds it connected and does nothing.
    subsystems.Cleanup(application);
    subsystems.DisconnectFromWindow(application); // not initialised
    // Ten calls leave five hook entries; the last disconnect adds none, although the record still
    // says connected, because the object is no longer initialised.
    EXPECT_EQ(application.calls.str(),
              "init(0, 0) connect(1, 0) disconnect connect(1, 0) cleanup(1, 0) ");
    logStream.flush();
    EXPECT_NE(log.str().find("----- connecting app-specific-subsystems to video-window -----\n\n"
                             "----- disconnecting app-specific-subsystems from video-window "
                             "-----\n\n"),
              std::string::npos)
        << log.str();
}

TEST_F(AppSubsystemsTest, OnlyAnAcceptedSubsystemReconfigRequestSetsTheArgument)
{
    kernel.m_appSubsystems = &subsystems;
    kernel.RequestSubsystemReconfig(3); // outside the frame loop: refused
    kernel.m_inFrameLoop = true;
    kernel.RequestSubsystemReconfig(7);
    kernel.RequestSubsystemReconfig(9); // only the first of a frame counts
    EXPECT_TRUE(kernel.m_subsystemReconfigRequested);
    subsystems.Initialize(application);
    EXPECT_EQ(application.calls.str(), "init(0, 7) ");
    // The object is declared after the kernel and so is destroyed first; clearing the pointer
    // keeps the kernel from holding a dead address.
    kernel.m_appSubsystems = nullptr;
}

} // namespace
