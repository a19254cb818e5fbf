// A video renderer for tests: it attaches a recording GUI renderer (unless
// told not to) and opens its protected operations, so a test can drive what
// the kernel drives and read what reached the GUI renderer. Its descriptor
// makes it as a plug-in does, so it has plug-in information (a name).
#pragma once

#include "framework/videorenderer.h"

#include "support/recordingguirenderer.h"

#include <string>

namespace quillomard::testing_support
{

class TestVideoRenderer : public VideoRenderer
{
public:
    explicit TestVideoRenderer(bool attachGUIRenderer = true)
    {
        if (attachGUIRenderer)
            AttachGUIRenderer(*new RecordingGUIRenderer(*this));
    }

    std::string GetVideoRendererInterfaceName() override { return "VideoRendererTest"; }
    std::string GetMatchingVideoSubsystemInterfaceName() override { return "VideoSubsystemTest"; }

    RecordingGUIRenderer& Recorder()
    {
        return static_cast<RecordingGUIRenderer&>(GetGUIRenderer());
    }

    using VideoRenderer::AttachGUIRenderer;
    using VideoRenderer::DetachGUIRenderer;
    using VideoRenderer::GetVideoSubsystem;
};

class TestVideoRendererDescriptor : public VideoRendererPluginDescriptor
{
public:
    explicit TestVideoRendererDescriptor(const std::string& name = "Std.VideoRenderer.Test")
        : VideoRendererPluginDescriptor(PluginInfo(library_info::LibraryVersion(),
                                                   PluginType_VideoRenderer, name, PluginVersion(),
                                                   "", "", ""))
    {
    }

    // The renderer made as the kernel makes it, owned by the caller.
    TestVideoRenderer* Create() { return static_cast<TestVideoRenderer*>(CreateAndSetupPlugin()); }

protected:
    VideoRenderer* CreateVideoRenderer() override { return new TestVideoRenderer; }
};

} // namespace quillomard::testing_support
