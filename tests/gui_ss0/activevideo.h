// The test renderer active in a test kernel for the widgets that show what
// the kernel's video holds (the video configuration dialog): 800 x 600 x 32
// windowed at 60 Hz, with a profile of five modes (640 x 480, 800 x 600 at
// 60 and 85 Hz, 1024 x 768, 1920 x 1080) and three frame buffers.
// Deactivate before the kernel goes; the widgets that observe the kernel go
// first.
#pragma once

#include "framework/videoprofile.h"
#include "framework/videoproperties.h"
#include "framework/videorendererinfo.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"
#include "support/testvideosubsystem.h"

#include <memory>

namespace quillomard::testing_support
{

class ActiveTestVideo
{
public:
    void Activate(TestKernel& kernel)
    {
        VideoProfile profile;
        for (const DisplayModeConfig& mode :
             {DisplayModeConfig(640, 480, 32, 60), DisplayModeConfig(800, 600, 32, 60),
              DisplayModeConfig(800, 600, 32, 85), DisplayModeConfig(1024, 768, 32, 60),
              DisplayModeConfig(1920, 1080, 32, 60)})
            profile.Add(mode);
        for (const FrameBufferConfig& buffer : {FrameBufferConfig(false, true, 1, 24, 8, 0),
                                                FrameBufferConfig(false, true, 1, 16, 0, 0),
                                                FrameBufferConfig(true, true, 2, 24, 8, 0)})
            profile.Add(buffer);
        profile.BuildPostProcess();
        const VideoRendererInfo info(active->GetPluginInfo(), "VideoRendererTest", profile);
        kernel.AddVideoRenderer(info);
        VideoConfig config;
        config.DisplayMode = DisplayModeConfig(800, 600, 32, 60);
        subsystem.CreateVideoWindow(config, false);
        TestKernel::VideoRenderer_ConnectVideoSubsystem(*active, subsystem);
        kernel.SetActiveVideoRenderer(active.get());
        kernel.SetActiveVideoRendererInfo(info, profile);
    }

    // Nothing when none is active.
    void Deactivate(TestKernel& kernel)
    {
        if (kernel.GetActiveVideoRendererPtr() == nullptr)
            return;
        kernel.SetActiveVideoRenderer(nullptr);
        TestKernel::VideoRenderer_DisconnectVideoSubsystem(*active);
        subsystem.DestroyVideoWindow();
    }

    TestVideoSubsystem subsystem;
    TestVideoRendererDescriptor descriptor;
    std::unique_ptr<TestVideoRenderer> active{descriptor.Create()};
};

} // namespace quillomard::testing_support
