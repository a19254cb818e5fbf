// The base of Direct3D 8 video subsystems: a video subsystem that hands out
// its Direct3D 8 API object and device, so that renderers of the matching
// interface name ("VideoSubsystemDirect3D8") draw on them. Neither is
// reference-counted for the caller: they stay valid while the subsystem keeps
// them (the device while its video window is open).
#pragma once

#include "framework/videosubsystem.h"
#include "platform/d3d8/d3d8.h"

namespace quillomard
{

class VideoSubsystemDirect3D8 : public VideoSubsystem
{
public:
    ~VideoSubsystemDirect3D8() override;

    // Null when none exists.
    virtual platform::IDirect3D8* GetD3DObject() = 0;
    // Null while no video window is open.
    virtual platform::IDirect3DDevice8* GetD3DDevice() = 0;

protected:
    VideoSubsystemDirect3D8() = default;
    VideoSubsystemDirect3D8(const VideoSubsystemDirect3D8&) = default;
    VideoSubsystemDirect3D8& operator=(const VideoSubsystemDirect3D8&) = default;
};

} // namespace quillomard
