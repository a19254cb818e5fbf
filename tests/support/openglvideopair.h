// An OpenGL video pair for tests and benchmarks on an off-screen context that
// the caller makes current: a subsystem without a window, and a video
// renderer that attaches the OpenGL GUI renderer and opens the operations the
// kernel drives.
#pragma once

#include "framework/guirendereropengl.h"
#include "framework/videorendereropengl.h"
#include "framework/videosubsystemopengl.h"

#include <string>

namespace quillomard::testing_support
{

// The context is the caller's, current while the pair is connected; no window.
class OSMesaVideoSubsystem : public VideoSubsystemOpenGL
{
public:
    std::string GetVideoSubsystemInterfaceName() override { return kInterfaceName; }
    bool CollectProfileData(std::ostream&, VideoProfile&) override { return false; }
    VideoSubsystemWindow* CreateVideoWindow(const VideoConfig&, bool) override { return nullptr; }
    VideoSubsystemWindow* GetVideoWindow() override { return nullptr; }
    void DestroyVideoWindow() override {}
    void PresentBackBuffer() override {}
    void CheckDevice() override {}
    void ResetDevice() override {}
    void SetVSync(bool) override {}
    bool CaptureFrameBuffer(AutoPtr<ImageBase>&, unsigned int, bool) override { return false; }
};

class TestVideoRendererOpenGL : public VideoRendererOpenGL
{
public:
    TestVideoRendererOpenGL() { AttachGUIRenderer(*new GUIRendererOpenGL(*this)); }

    GUIRendererOpenGL& GUI() { return static_cast<GUIRendererOpenGL&>(GetGUIRenderer()); }

    using VideoRendererOpenGL::ConnectVideoSubsystem;
    using VideoRendererOpenGL::DisconnectVideoSubsystem;
    using VideoRendererOpenGL::GetVideoSubsystemOpenGL;
    using VideoRendererOpenGL::OnWindowResize;
};

} // namespace quillomard::testing_support
