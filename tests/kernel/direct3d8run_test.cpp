// The kernel program run headless on the Direct3D 8 video-subsystem plug-in
// and a renderer of its interface (fixtures/kernel_video_plugin.cpp, kind 6)
// under the fixture application, its log read back.
#include "kernelrun.h"

namespace
{

using namespace kernel_test;

KernelRun RunOnDirect3D8(const std::string& arguments)
{
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    // Under one name in both variants, so the log reads alike.
    sandbox.AddPlugin(std::string("d3d8_subsystem") + QM_TEST_VARIANT_SUFFIX, "d3d8_subsystem.so");
    sandbox.AddPlugin(std::string("libqm_direct3d8") + QM_TEST_VARIANT_SUFFIX);
    sandbox.AddPlugin("kvideo_d3d8_renderer");
    sandbox.AddStandardTileTexture();
    return sandbox.Run(arguments);
}

// The window's device is made and its presentation parameters logged (the
// software adapter reads the scan line, so a windowed device with vertical
// sync copies in step), the renderer borrows it, and after the first frame
// the window goes in the plug-in's clean-up order.
TEST(Direct3D8KernelRun, FirstFrameOnTheDeviceThenACleanShutdown)
{
    const KernelRun run = RunOnDirect3D8("");
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    ExpectInOrder(run.log,
                  {"----- scanning video-subsystems -----\n[d3d8_subsystem]\n"
                   "\tVideoSubsystemInterfaceName: VideoSubsystemDirect3D8\n",
                   "Usable video-subsystems:\n[d3d8_subsystem]\n",
                   "Used video-renderers:\n[kvideo_d3d8_renderer]\n", "----- end startup -----",
                   "Fixture application: QueryVideoConfig(Test.VideoRenderer.Direct3D8, 0)\n",
                   "Creating video-subsystem-window.\n"
                   "Presentation parameters:\n"
                   "\tSwapEffect: copy-vsync\n"
                   "\tFullScreen_PresentationInterval: default\n"
                   "MainWindowHandle: 0x",
                   "Realized configuration:\n", "\t640 x 480 x 32 @ 0\n",
                   "Connecting video-subsystem to video-renderer.\n"
                   "Test Direct3D 8 renderer: connected with the subsystem's device\n"
                   "Connecting video-renderer to gui-manager.\n",
                   "Video-window resize: 640 x 480\n", "\n----- FrameLoop start 0 -----\n",
                   "KernelCommand: RequestShutdown\n", "\n----- FrameLoop end 0 -----\n\n",
                   "Regular subsystem-cleanup.\n\n", "----- video-window cleanup -----\n",
                   "Disconnecting video-subsystem from video-renderer.\n"
                   "Pre-destroy main-window.\n",
                   "Deactivating window-geometry handlers.\n"
                   "Releasing video-subsystem-window.\n"
                   "Releasing Direct3D8Device.\n"
                   "Destroying main window.\n"
                   "Releasing Direct3D8.\n"
                   "Window-cleanup finished.\n\n"
                   "----- application cleanup -----\nCleanExitFlag = 1\n",
                   "Clean exit."});
    EXPECT_FALSE(Contains(run.log, "FrameLoop start 1"));
    EXPECT_FALSE(Contains(run.log, "Exception caught"));
}

// A video reconfiguration after the first frame closes the window and its
// device and opens new ones on which the next frame runs.
TEST(Direct3D8KernelRun, VideoReconfigurationMakesANewDevice)
{
    const KernelRun run = RunOnDirect3D8("reconfig-video frames=2");
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    ExpectInOrder(run.log,
                  {"----- FrameLoop end 0 -----", "----- video-window cleanup -----",
                   "Releasing Direct3D8Device.\nDestroying main window.\n"
                   "Releasing Direct3D8.\nWindow-cleanup finished.\n",
                   "----- video-window init -----",
                   "Creating video-subsystem-window.\nPresentation parameters:\n",
                   "Post-create main-window (CreateCount=1)\n",
                   "Test Direct3D 8 renderer: connected with the subsystem's device\n",
                   "----- FrameLoop start 1 -----", "Window-cleanup finished.\n", "Clean exit."});
    EXPECT_FALSE(Contains(run.log, "Exception caught"));
}

} // namespace
