// The base of OpenGL video-subsystem plug-ins. A derived subsystem names
// itself "VideoSubsystemOpenGL" (so that the kernel pairs it with OpenGL
// renderers) and owns the main window and the OpenGL context, which is
// current on the kernel thread while a renderer is connected.
#pragma once

#include "framework/videosubsystem.h"

namespace quillomard
{

class VideoSubsystemOpenGL : public VideoSubsystem
{
public:
    static constexpr const char* kInterfaceName = "VideoSubsystemOpenGL";

    ~VideoSubsystemOpenGL() override;

protected:
    VideoSubsystemOpenGL() = default;
};

} // namespace quillomard
