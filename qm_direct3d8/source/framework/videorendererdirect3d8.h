// The base of Direct3D 8 video renderers: it pairs only with subsystems named
// "VideoSubsystemDirect3D8" and, while connected, keeps the subsystem, its API
// object and its device at hand for the GUI renderer and for drawing code.
// Nothing is owned: the pointers are borrowed from the subsystem, read at
// connection (the subsystem keeps its device across resets) and forgotten at
// disconnection. A subsystem of another kind connects with all three null;
// the Direct3D 8 GUI renderer refuses it first.
//
// VideoRenderer is a virtual base, so the most-derived class constructs it.
// Derived renderers that override the connection and resource slots call the
// versions here.
#pragma once

#include "framework/videorenderer.h"
#include "framework/videosubsystemdirect3d8.h"

#include <string>

namespace quillomard
{

class VideoRendererDirect3D8 : public virtual VideoRenderer
{
public:
    ~VideoRendererDirect3D8() override;

    std::string GetVideoRendererInterfaceName() override;
    std::string GetMatchingVideoSubsystemInterfaceName() override;

    // Null when not connected.
    platform::IDirect3D8* GetD3DObject() { return m_d3dObject; }
    platform::IDirect3DDevice8* GetD3DDevice() { return m_d3dDevice; }

protected:
    VideoRendererDirect3D8() = default;

    // The base connects the GUI renderer first; then the subsystem is cast
    // and, when it is a Direct3D 8 one, its object and device are read.
    void ConnectVideoSubsystem(VideoSubsystem& subsystem) override;
    // The three pointers go first, then the base disconnects.
    void DisconnectVideoSubsystem() override;
    void CreateVideoResources(bool postReset) override;
    void ReleaseVideoResources(bool preReset) override;

    VideoSubsystemDirect3D8* GetVideoSubsystemDirect3D8() { return m_subsystem; }

private:
    VideoSubsystemDirect3D8* m_subsystem = nullptr;
    platform::IDirect3D8* m_d3dObject = nullptr;
    platform::IDirect3DDevice8* m_d3dDevice = nullptr;
};

} // namespace quillomard
