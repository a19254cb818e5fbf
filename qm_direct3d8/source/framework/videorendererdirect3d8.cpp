/*
 * Lends a renderer the API object and device of its Direct3D 8 subsystem for as long as the two
 * are connected, and leaves resource creation and release to the base renderer.
 */
#include "framework/videorendererdirect3d8.h"

namespace quillomard
{

VideoRendererDirect3D8::~VideoRendererDirect3D8() = default;

std::string VideoRendererDirect3D8::GetVideoRendererInterfaceName()
{
    return "VideoRendererDirect3D8";
}

std::string VideoRendererDirect3D8::GetMatchingVideoSubsystemInterfaceName()
{
    return "VideoSubsystemDirect3D8";
}

void VideoRendererDirect3D8::ConnectVideoSubsystem(VideoSubsystem& subsystem)
{
    VideoRenderer::ConnectVideoSubsystem(subsystem);
    // A cast to a pointer gives null for another kind of subsystem instead of throwing.
    m_subsystem = dynamic_cast<VideoSubsystemDirect3D8*>(&subsystem);
    if (m_subsystem != nullptr)
    {
        m_d3dObject = m_subsystem->GetD3DObject();
        m_d3dDevice = m_subsystem->GetD3DDevice();
    }
}

void VideoRendererDirect3D8::DisconnectVideoSubsystem()
{
    // Cleared before the base runs, so nothing its disconnection calls can still reach the device
    // through this class.
    m_subsystem = nullptr;
    m_d3dObject = nullptr;
    m_d3dDevice = nullptr;
    VideoRenderer::DisconnectVideoSubsystem();
}

void VideoRendererDirect3D8::CreateVideoResources(bool postReset)
{
    VideoRenderer::CreateVideoResources(postReset);
}

void VideoRendererDirect3D8::ReleaseVideoResources(bool preReset)
{
    VideoRenderer::ReleaseVideoResources(preReset);
}

} // namespace quillomard
