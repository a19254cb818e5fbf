/*
 * Passes a video renderer's connection, resource and resize events on to the GUI renderer it owns.
 * A GUI renderer is attached first, then the subsystem connected; on the way down, disconnecting
 * comes before detaching, as attach and detach both assert that no subsystem is connected. The
 * forwarding operations go through GetGUIRenderer, so each throws when nothing is attached. The
 * kernel functions at the end make virtual calls, so a back end's overrides run.
 */
#include "framework/videorenderer.h"

#include "basetools/assertion.h"
#include "basetools/exception.h"
#include "framework/kernel.h"
#include "gui/renderer.h"

#include <algorithm>

namespace quillomard
{

namespace
{

// Held outside the instances, so the setting survives when one renderer is replaced by another.
bool g_enableDynamicVSyncUpdate = true;

} // namespace

VideoRenderer::~VideoRenderer()
{
    // Delete on null does nothing, so a renderer without an attached GUI renderer needs no special
    // case. The subsystem is only referenced and is not deleted here.
    delete m_guiRenderer;
}

gui::Renderer& VideoRenderer::GetGUIRenderer()
{
    ASSERT(m_guiRenderer != nullptr, "GUIRenderer not attached.");
    if (m_guiRenderer == nullptr)
        QM_THROW(InvalidUsageException, "GUIRenderer not attached.");
    return *m_guiRenderer;
}

void VideoRenderer::EnableDynamicVSyncUpdate(bool enable)
{
    g_enableDynamicVSyncUpdate = enable;
    Kernel::Instance().NotifyVSyncUpdate();
}

bool VideoRenderer::IsEnabledDynamicVSyncUpdate()
{
    return g_enableDynamicVSyncUpdate;
}

void VideoRenderer::ConnectVideoSubsystem(VideoSubsystem& subsystem)
{
    // Fetched before the store: if this throws, m_videoSubsystem keeps its old value.
    gui::Renderer& renderer = GetGUIRenderer();
    m_videoSubsystem = &subsystem;
    renderer.ConnectVideoSubsystem(subsystem);
}

void VideoRenderer::DisconnectVideoSubsystem()
{
    GetGUIRenderer().DisconnectVideoSubsystem();
    // Cleared last, so GetVideoSubsystem still answers while the GUI renderer disconnects.
    m_videoSubsystem = nullptr;
}

void VideoRenderer::CreateVideoResources(bool postReset)
{
    GetGUIRenderer().CreateVideoResources(postReset);
}

void VideoRenderer::ReleaseVideoResources(bool preReset)
{
    GetGUIRenderer().ReleaseVideoResources(preReset);
}

void VideoRenderer::OnWindowResize(unsigned int width, unsigned int height)
{
    gui::Renderer& renderer = GetGUIRenderer();
    // A size of 0 x 600 is stored as 1 x 600, and the GUI renderer gets these clamped values
    // rather than the arguments, so it agrees with GetWindowWidth and GetWindowHeight.
    m_windowWidth = std::max(width, 1u);
    m_windowHeight = std::max(height, 1u);
    renderer.OnWindowResize(m_windowWidth, m_windowHeight);
}

void VideoRenderer::AttachGUIRenderer(gui::Renderer& renderer)
{
    ASSERT(m_videoSubsystem == nullptr,
           "Cannot attach GUIRenderer while VideoSubsystem is connected.");
    m_guiRenderer = &renderer;
}

void VideoRenderer::DetachGUIRenderer()
{
    ASSERT(m_videoSubsystem == nullptr,
           "Cannot detach GUIRenderer while VideoSubsystem is connected.");
    // Nothing is returned, so a caller that wants to delete the GUI renderer takes the reference
    // through GetGUIRenderer beforehand.
    m_guiRenderer = nullptr;
}

VideoRendererPluginDescriptor::VideoRendererPluginDescriptor(const PluginInfo& info)
    : PluginDescriptor(info, PluginType_VideoRenderer)
{
}

VideoRendererPluginDescriptor::~VideoRendererPluginDescriptor() = default;

Plugin* VideoRendererPluginDescriptor::CreatePlugin()
{
    return CreateVideoRenderer();
}

// The kernel's bridges to the protected operations.

void Kernel::VideoRenderer_ConnectVideoSubsystem(VideoRenderer& renderer, VideoSubsystem& subsystem)
{
    renderer.ConnectVideoSubsystem(subsystem);
}

void Kernel::VideoRenderer_DisconnectVideoSubsystem(VideoRenderer& renderer)
{
    renderer.DisconnectVideoSubsystem();
}

void Kernel::VideoRenderer_CreateVideoResources(VideoRenderer& renderer, bool postReset)
{
    renderer.CreateVideoResources(postReset);
}

void Kernel::VideoRenderer_ReleaseVideoResources(VideoRenderer& renderer, bool preReset)
{
    renderer.ReleaseVideoResources(preReset);
}

void Kernel::VideoRenderer_OnWindowResize(VideoRenderer& renderer, unsigned int width,
                                          unsigned int height)
{
    renderer.OnWindowResize(width, height);
}

} // namespace quillomard
