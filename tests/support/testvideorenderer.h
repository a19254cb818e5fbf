// A video renderer for tests: it attaches a recording GUI renderer (unless
// told not to) and opens its protected operations, so a test can drive what
// the kernel drives and read what reached the GUI renderer.
#pragma once

#include "framework/videorenderer.h"

#include "support/recordingguirenderer.h"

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

} // namespace quillomard::testing_support
