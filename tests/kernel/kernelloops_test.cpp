// The configuration loop, the frame loop and the video manager in real runs
// of the kernel program on the headless test video plug-ins, their logs read
// back. The fixture application (fixtures/kernel_plugin.cpp) is steered by
// words of its command line.
#include "kernelrun.h"

namespace
{

using namespace kernel_test;

// Makes a fresh sandbox for each call, so plug-ins and files of one run cannot reach the next. The
// sandbox is destroyed on return, so callers may work only with what the returned KernelRun
// carries: exit status, output and log.
KernelRun RunApplication(const std::string& arguments)
{
    KernelSandbox sandbox;
    // One application plug-in is enough for the kernel to choose it without -qmk-app. A second one
    // would end the run with "Cannot select application plugin."
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    return sandbox.Run(arguments);
}

// With an empty command line the fixture asks for shutdown in its first frame, so this is the
// shortest complete run. It pins the order of start-up and teardown that the other tests of this
// suite build on.
TEST(KernelLoops, ShutdownInTheFirstFrameRunsOnePassAndTheRegularCleanup)
{
    const KernelRun run = RunApplication("");
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    // Adjoining literals form one string, so the lines inside an entry must follow each other
    // directly in the log; a comma starts a new entry. The connections are undone in the reverse
    // order of their making: subsystem to renderer, renderer to gui-manager, renderer to
    // application on the way up, and the opposite on the way down. The video resources are
    // different: application, gui-manager, renderer is the order both for creating and for
    // releasing them.
    ExpectInOrder(run.log, {"----- end startup -----",
                            "----- video-window init -----\n"
                            "Querying application for video-configuration.\n"
                            "Fixture application: QueryVideoConfig(Test.VideoRenderer, 0)\n"
                            "Requested configuration:\n\tTest.VideoRenderer\n",
                            "\t640 x 480 x 32 @ 60\n\tResizable: true\n",
                            "Seeking video-renderer plugin.\nCreating video-subsystem-window.\n"
                            "MainWindowHandle: 0x",
                            "Post-create main-window (CreateCount=0)\n"
                            "Activating window-geometry handlers.\nRealized configuration:\n",
                            "Connecting video-subsystem to video-renderer.\n"
                            "Connecting video-renderer to gui-manager.\n",
                            "Connecting video-renderer to application.\n"
                            "Creating video-resources (PostResetFlag = 0)\n"
                            "Creating application managed video-resources\n"
                            "Fixture application: CreateVideoResources(0)\n"
                            "Creating gui-manager managed video-resources\n"
                            "Creating video-renderer managed video-resources\n"
                            "Init video-renderer states.\nVideo-window resize: 640 x 480\n",
                            "Notifying video-reconfig observers.\n",
                            "Notifying hid-reconfig observers.\n",
                            "Fixture application: InitializeSubsystems(0, 0)\n",
                            "Fixture application: ConnectSubsystemsToAppWindow\n",
                            "Fixture application: GenericReconfig(0, 0)\n",
                            "AppWindowActive: true\n",
                            "\n----- FrameLoop start 0 -----\n",
                            "KernelCommand: RequestShutdown\n",
                            "\n----- FrameLoop end 0 -----\n\n",
                            "Regular subsystem-cleanup.\n\n",
                            "Fixture application: DisconnectSubsystemsFromAppWindow\n",
                            "Fixture application: CleanupSubsystems(1, 0)\n",
                            "----- video-window cleanup -----\n"
                            "Releasing video-resources (PreResetFlag = 0)\n"
                            "Releasing application managed video-resources\n"
                            "Fixture application: ReleaseVideoResources(0)\n"
                            "Releasing gui-manager managed video-resources\n"
                            "Releasing video-renderer managed video-resources\n"
                            "Disconnecting video-renderer from application.\n"
                            "Disconnecting video-renderer from gui-manager.\n"
                            "Disconnecting video-subsystem from video-renderer.\n"
                            "Pre-destroy main-window.\n",
                            "Deactivating window-geometry handlers.\n"
                            "Releasing video-subsystem-window.\n",
                            "----- application cleanup -----\nCleanExitFlag = 1\n"
                            "Fixture application cleanup: clean\n",
                            "Clean exit."});
    // The loop counter starts at 0, so a start line with 1 would mean that the shutdown request
    // did not end the run after the first pass.
    EXPECT_FALSE(Contains(run.log, "FrameLoop start 1"));
    // A refused request logs this text, so its absence shows that the shutdown request was
    // accepted inside the loop.
    EXPECT_FALSE(Contains(run.log, "Command not allowed"));
}

// Each case asks for one kind of reconfiguration in the first frame and goes on to a second frame
// loop. The work must then appear between the end of loop 0 and the start of loop 1, not inside
// either loop.
TEST(KernelLoops, RequestsOfTheFirstFrameAreCarriedOutBeforeTheNextFrameLoop)
{
    struct Case
    {
        // Words for the fixture application; they also label the failure messages of the case.
        const char* arguments;
        std::vector<std::string> lines; // in order, after the first frame loop
        // Searched for in the whole log, start-up and cleanup included, so a text listed here must
        // not occur in any phase of the run.
        std::vector<std::string> absent;
    };
    // The second number in the fixture's lines is the argument of the request, 7 for subsystems
    // and 5 for the generic kind; the first number grows with each round. Traced for
    // reconfig-subsystem: start-up logs InitializeSubsystems(0, 0), the request leads to
    // CleanupSubsystems(1, 7) and InitializeSubsystems(1, 7), and the final cleanup logs (2, 7).
    // The absent texts end after the first number, so they match whatever argument follows, and
    // they prove that one kind of request does not set off the work of another.
    const Case cases[] = {
        {"reconfig-subsystem frames=2",
         {"KernelCommand: RequestSubsystemReconfig\n", "----- FrameLoop end 0 -----",
          "Fixture application: DisconnectSubsystemsFromAppWindow\n",
          "Fixture application: CleanupSubsystems(1, 7)\n",
          "Fixture application: InitializeSubsystems(1, 7)\n",
          "Fixture application: ConnectSubsystemsToAppWindow\n", "----- FrameLoop start 1 -----",
          "Fixture application: CleanupSubsystems(2, 7)\n", "Clean exit."},
         {"GenericReconfig(1", "CreateCount=1"}},
        {"reconfig-generic frames=2",
         {"KernelCommand: RequestGenericReconfig\n", "----- FrameLoop end 0 -----",
          "Fixture application: GenericReconfig(1, 5)\n", "----- FrameLoop start 1 -----",
          "Clean exit."},
         {"InitializeSubsystems(1", "CreateCount=1"}},
        {"reconfig-video frames=2",
         {"KernelCommand: RequestVideoReconfig\n", "----- FrameLoop end 0 -----",
          "Fixture application: DisconnectSubsystemsFromAppWindow\n",
          "----- video-window cleanup -----", "----- video-window init -----",
          "Fixture application: QueryVideoConfig(Test.VideoRenderer, 1)\n",
          "Post-create main-window (CreateCount=1)\n", "Notifying video-reconfig observers.\n",
          "Fixture application: ConnectSubsystemsToAppWindow\n", "----- FrameLoop start 1 -----",
          "Clean exit."},
         {"GenericReconfig(1", "InitializeSubsystems(1"}},
        // A refused configuration falls back to the last one that worked, once.
        {"reconfig-video refuse-windows=1 frames=2",
         {"----- FrameLoop end 0 -----", "Test video subsystem: window refused\n",
          "----- Exception caught -----\nquillomard::VideoSubsystemRecoverableException\n",
          "Restoring last-known-good-configuration.\n\n", "Requested configuration:\n",
          "Post-create main-window (CreateCount=1)\n", "----- FrameLoop start 1 -----",
          "Clean exit."},
         {"Rethrowing"}},
    };
    for (const Case& c : cases)
    {
        const KernelRun run = RunApplication(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << run.output << run.log;
        // Start-up already logs some of the expected lines, such as ConnectSubsystemsToAppWindow
        // and the video-window init heading. Putting the start of loop 0 in front keeps those
        // earlier lines from being taken for the result of the request.
        std::vector<std::string> lines = {"----- FrameLoop start 0 -----"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        ExpectInOrder(run.log, lines, c.arguments);
        // The start-up calls carry a 0 as their first number, so texts such as
        // "InitializeSubsystems(1" match a repeated call but not the regular first one.
        for (const std::string& part : c.absent)
            EXPECT_FALSE(Contains(run.log, part)) << c.arguments << ": " << part;
        // The input devices are initialised once; only the first pass tells their observers.
        EXPECT_EQ(Count(run.log, "Notifying hid-reconfig observers."), 1u) << c.arguments;
        // The request adds exactly one more pass: loops 0 and 1 run, and the shutdown in the
        // second frame ends the run.
        EXPECT_FALSE(Contains(run.log, "FrameLoop start 2")) << c.arguments;
    }
}

// Counterpart of the recovering case above. When no working configuration is left, the exception
// leaves the configuration loop, the cleanup is forced, the application is told of the failure and
// the process exits with 1.
TEST(KernelLoops, VideoFailuresForceTheCleanupAndFailTheRun)
{
    struct Case
    {
        const char* arguments;
        std::vector<std::string> lines;
        bool frameLoop; // whether a frame loop ran
    };
    // In the second case the reconfiguration's window is refused first, which restores the last
    // good configuration and uses it up. The restored window is refused too, so the exception is
    // rethrown. With refuse-windows=1 the same run recovers and exits with 0.
    const Case cases[] = {
        // The first window has no configuration to fall back to.
        {"refuse-first-window",
         {"Test video subsystem: window refused\n",
          "----- Exception caught -----\nquillomard::VideoSubsystemRecoverableException\n",
          "Last-known-good-configuration not available. Rethrowing.\n\n",
          "----- Exception caught -----\nquillomard::VideoSubsystemRecoverableException\n",
          "Forcing subsystem-cleanup.\n\n",
          "----- application cleanup -----\nCleanExitFlag = 0\n"
          "Failure origin at kernel-level: 2\n"
          "Fixture application cleanup: failed\n",
          "Error occured."},
         false},
        // The fallback is used up by the first refusal.
        {"reconfig-video refuse-windows=2 frames=2",
         {"----- FrameLoop end 0 -----", "Restoring last-known-good-configuration.\n\n",
          "Last-known-good-configuration not available. Rethrowing.\n\n",
          "Forcing subsystem-cleanup.\n\n", "Failure origin at kernel-level: 2\n",
          "Fixture application cleanup: failed\n", "Error occured."},
         true},
    };
    for (const Case& c : cases)
    {
        const KernelRun run = RunApplication(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments << run.output;
        ExpectInOrder(run.log, c.lines, c.arguments);
        // Comparing with the flag checks both directions: the first case must fail before any
        // frame loop, the second must have run loop 0 before it fails.
        EXPECT_EQ(Contains(run.log, "FrameLoop start 0"), c.frameLoop) << c.arguments;
        EXPECT_FALSE(Contains(run.log, "FrameLoop start 1")) << c.arguments;
        // The cleanup is announced either as regular or as forced, and a failed run must not show
        // the regular heading.
        EXPECT_FALSE(Contains(run.log, "Regular subsystem-cleanup.")) << c.arguments;
    }
}

// Covers both sides of the frame loop, before it starts and after an exception has left it. In
// both places the request is logged and then ignored, and the run continues on the course it
// already had.
TEST(KernelLoops, RequestsOutsideTheFrameLoopAreRefused)
{
    // Before the frame loop: the run goes on and ends at the application's own request.
    const KernelRun early = RunApplication("early-shutdown");
    // A refused request is not an error of the run, so the status stays 0.
    EXPECT_EQ(early.status, 0) << early.output << early.log;
    // Hook, request and refusal stand in one string, so the refusal must come at once, while
    // Initialize is being handled. That loop 0 still starts shows that the early request was
    // dropped and not kept for later.
    ExpectInOrder(early.log,
                  {"Fixture application: Initialize\nKernelCommand: RequestShutdown\n"
                   "Command not allowed outside of frame-loop. Ignoring.\n",
                   "----- FrameLoop start 0 -----", "Regular subsystem-cleanup.", "Clean exit."});
    // After an exception has left the frame loop: the clean-up's request is refused too.
    const KernelRun thrown = RunApplication("throw-frame");
    EXPECT_EQ(thrown.status, 1) << thrown.output;
    // The refused request here comes from the fixture's CleanupSubsystems hook. The video-window
    // cleanup after it shows that the refusal does not interrupt the forced cleanup.
    ExpectInOrder(thrown.log,
                  {"----- FrameLoop start 0 -----",
                   "----- Exception caught -----\nquillomard::ApplicationException\n",
                   "! Fixture application fails in a frame.", "Forcing subsystem-cleanup.\n\n",
                   "Fixture application: CleanupSubsystems(1, 0)\nKernelCommand: RequestShutdown\n"
                   "Command not allowed outside of frame-loop. Ignoring.\n",
                   "----- video-window cleanup -----", "Failure origin at kernel-level: 2\n",
                   "Fixture application cleanup: failed\n", "Error occured."});
    // The exception skips the end line of the loop, which is how a loop left by failure differs in
    // the log from one that ended normally.
    EXPECT_FALSE(Contains(thrown.log, "FrameLoop end 0"));
}

// Two requests meet in one frame, and shutdown wins over a subsystem reconfiguration accepted just
// before it.
TEST(KernelLoops, QuitMessageEndsTheRunEvenAfterAnAcceptedRequestInTheSameFrame)
{
    const KernelRun run = RunApplication("quit-with-reconfig frames=0");
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    // A plain run ends with CleanupSubsystems(1, 0). The 7 here instead of 0 is the argument of
    // the pending reconfiguration.
    ExpectInOrder(run.log, {"----- FrameLoop start 0 -----",
                            "KernelCommand: RequestSubsystemReconfig\n"
                            "KernelCommand: RequestShutdown\n",
                            "----- FrameLoop end 0 -----", "Regular subsystem-cleanup.",
                            // The pending request's argument is kept; it is never carried out.
                            "Fixture application: CleanupSubsystems(1, 7)\n", "Clean exit."});
    // Both requests fall inside the loop, so neither may be refused; the reconfiguration is
    // accepted first and overtaken afterwards.
    EXPECT_FALSE(Contains(run.log, "Command not allowed"));
    EXPECT_FALSE(Contains(run.log, "FrameLoop start 1"));
    // Carrying out the reconfiguration would have initialised the subsystems a second time and
    // logged this text.
    EXPECT_FALSE(Contains(run.log, "InitializeSubsystems(1"));
}

// Follows a device that is lost after frame 0: the resources are released, the reset is tried
// until it works, the resources are created again and the frames go on.
TEST(KernelLoops, LostDeviceIsResetOncePerIterationUntilItWorks)
{
    // With lose-device=2 two resets fail and the third works, which gives the logged reset count
    // of 3. The word log-frames makes the fixture log each frame, so the place of the resets among
    // the frames can be checked.
    const KernelRun run = RunApplication("lose-device=2 frames=3 log-frames");
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    // The three attempts stand in one string, so no frame may be logged between them. The frame
    // numbers go on at 1 after the reset; the loss costs the application no frame number.
    ExpectInOrder(run.log, {"Fixture application: frame 0\n",
                            "Releasing video-resources (PreResetFlag = 1)\n"
                            "Releasing application managed video-resources\n"
                            "Fixture application: ReleaseVideoResources(1)\n",
                            "Reseting video-subsystem.\nTest video subsystem: reset fails\n"
                            "Test video subsystem: reset fails\n"
                            "Test video subsystem: reset works\n"
                            "Video reset successful. Reset count: 3\n"
                            "Creating video-resources (PostResetFlag = 1)\n"
                            "Creating application managed video-resources\n"
                            "Fixture application: CreateVideoResources(1)\n",
                            "Init video-renderer states.\nVideo-window resize: 640 x 480\n",
                            "Fixture application: frame 1\n", "Fixture application: frame 2\n",
                            "Clean exit."});
    // The heading is written once for the whole series of attempts, not once for each of the
    // three.
    EXPECT_EQ(Count(run.log, "Reseting video-subsystem."), 1u);
    // The resources are released before the first attempt and stay released through the failed
    // ones, so a retry must not release them again.
    EXPECT_EQ(Count(run.log, "PreResetFlag = 1"), 1u);
}

// Reads the geometry that the fixture logs in its PreDestroyMainWindow hook. The hook runs before
// the window is released, while there is still a position to save.
TEST(KernelLoops, MainWindowGeometryIsRestoredAndSavedForTheApplication)
{
    // The first text stops after "normal at " because the position is not the test's to choose.
    // The other two go up to the closing parenthesis and fix state, position and minimum size.
    const std::pair<const char*, const char*> cases[] = {
        {"", "(Test.VideoRenderer, normal at "}, // where the window layer put it
        // A minimum below 160 x 160 is raised to it.
        {"geometry-small", "(Test.VideoRenderer, normal at 30, 40, min 160 x 160)"},
        {"geometry-maximized", "(Test.VideoRenderer, maximized at 0, 0, min 160 x 160)"},
    };
    for (const auto& [arguments, geometry] : cases)
    {
        const KernelRun run = RunApplication(arguments);
        EXPECT_EQ(run.status, 0) << arguments << run.output;
        // Each geometry text begins with the opening parenthesis, so joining it to the hook's name
        // gives the line as the fixture logs it. The kernel's own line must stand directly before
        // it.
        EXPECT_TRUE(Contains(run.log, std::string("Pre-destroy main-window.\n"
                                                  "Fixture application: PreDestroyMainWindow") +
                                          geometry))
            << arguments << "\n"
            << run.log;
    }
}

// A subsystem that is not operational yet differs from a lost device: the kernel waits and then
// draws, and the video resources stay as they are.
TEST(KernelLoops, SubsystemNotYetOperationalIsWaitedForWithoutAReset)
{
    const KernelRun run = RunApplication("not-operational=3 frames=2 log-frames");
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    ExpectInOrder(run.log, {"Fixture application: frame 0\n", "Fixture application: frame 1\n",
                            "Clean exit."});
    // These three texts would show the wait being treated as a lost device or as a failure.
    EXPECT_FALSE(Contains(run.log, "Reseting video-subsystem."));
    EXPECT_FALSE(Contains(run.log, "PreResetFlag = 1"));
    EXPECT_FALSE(Contains(run.log, "Exception caught"));
}

} // namespace

// This test stands outside the unnamed namespace but still finds KernelSandbox and the helpers,
// because the using-directive written inside that namespace also reaches the enclosing scope.
TEST(KernelLoops, WithoutTheStandardTileTextureFileTheFirstSyncFailsTheStartup)
{
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    // Passing false leaves out the standard tile-texture file, as the expected "no such file"
    // message shows; the plug-ins themselves are added as usual.
    sandbox.AddVideoPlugins(false);
    const KernelRun run = sandbox.Run("");
    EXPECT_NE(run.status, 0) << run.output << run.log;
    // The file that cannot be loaded is logged during registration and does not stop the start-up
    // there. The failure follows later, when a tile-texture is needed and found missing.
    ExpectInOrder(run.log, {"Registering standard tile-textures\n",
                            "Failed to load tile-texure: std/set0 from file: "
                            "gui_std_tiletexture_set0.tif (no such file)\n",
                            "Missing tile-texture for: ", "Application failed to initialize.",
                            "Error occured."});
    // The text has no loop number, so it covers every frame loop: the run must fail before the
    // first one.
    EXPECT_EQ(Count(run.log, "FrameLoop start"), 0u) << run.log;
}
