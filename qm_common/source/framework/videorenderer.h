// The base of every video-renderer plug-in: paired with a video subsystem of
// matching interface name, it owns the GUI renderer through which the GUI is
// drawn, connects it to the subsystem, creates and releases its resources
// around device resets and follows window resizes. The kernel reaches the
// protected operations only through its bridges (Kernel::VideoRenderer_...);
// applications, the GUI and the console commands use the public ones, which
// go to the connected subsystem (presenting, vertical sync, captures).
//
// The video-subsystem base and its window (framework/videosubsystem.h) and
// the record the kernel keeps per renderer (framework/videorendererinfo.h)
// come with this header.
#pragma once

#include "basetools/constructs.h"
#include "framework/plugin.h"
#include "framework/videorendererinfo.h"
#include "framework/videosubsystem.h"

#include <string>

namespace quillomard
{

class ImageBase;
class Kernel;

namespace gui
{
class Renderer;
} // namespace gui

class VideoRenderer : public Plugin
{
public:
    // Deletes the attached GUI renderer.
    ~VideoRenderer() override;

    // Owning a GUI renderer, a video renderer is never copied.
    VideoRenderer(const VideoRenderer&) = delete;
    VideoRenderer& operator=(const VideoRenderer&) = delete;

    // "VideoRendererDirect3D8", "VideoRendererOpenGL", ...
    virtual std::string GetVideoRendererInterfaceName() = 0;
    // The interface name of the subsystem it needs.
    virtual std::string GetMatchingVideoSubsystemInterfaceName() = 0;

    // The debug variant checks that one is attached ("GUIRenderer not
    // attached."); every variant throws InvalidUsageException otherwise.
    gui::Renderer& GetGUIRenderer();

    // The connected subsystem's realised configuration. The debug variant
    // checks that one is connected ("Video-subsystem not connected."); every
    // variant throws InvalidUsageException otherwise.
    const VideoConfig& GetVideoConfig() const;

    // The last size passed to OnWindowResize, at least 1 x 1.
    unsigned int GetWindowWidth() const { return m_windowWidth; }
    unsigned int GetWindowHeight() const { return m_windowHeight; }

    // Presents through the connected subsystem; nothing when none is.
    void PresentBackBuffer();

    // Nothing when no subsystem is connected or vsync is already in effect.
    // With dynamic update the subsystem switches it and the kernel is told
    // (NotifyVSyncUpdate); otherwise the kernel is asked for a video
    // reconfiguration with this renderer and the configuration changed in
    // the vsync hint only.
    void UpdateVSync(bool vsync);

    // The connected subsystem's capture of a buffer, selector
    // (VideoSubsystem::eCaptureBuffer) and flag passed unchanged; false, with
    // image left alone, when none is connected.
    bool CaptureFrameBuffer(AutoPtr<ImageBase>& image, unsigned int buffer, bool flag);

    // Whether a vertical-sync change is applied directly by the subsystem
    // (true, at first) or through a video reconfiguration. Setting it tells
    // the kernel (NotifyVSyncUpdate), whether or not the value changed.
    static void EnableDynamicVSyncUpdate(bool enable);
    static bool IsEnabledDynamicVSyncUpdate();

protected:
    friend class Kernel;

    VideoRenderer() = default;

    // Back ends that override these call the base version as part of theirs.
    // Each needs an attached GUI renderer (checked as in GetGUIRenderer).
    // Stores the subsystem, then connects the GUI renderer to it.
    virtual void ConnectVideoSubsystem(VideoSubsystem& subsystem);
    // Disconnects the GUI renderer, then forgets the subsystem.
    virtual void DisconnectVideoSubsystem();
    virtual void CreateVideoResources(bool postReset);
    virtual void ReleaseVideoResources(bool preReset);
    // Stores the size (each side at least 1) and passes it on.
    virtual void OnWindowResize(unsigned int width, unsigned int height);

    // The connected subsystem or null.
    VideoSubsystem* GetVideoSubsystem() { return m_videoSubsystem; }

    // From then on the video renderer owns it. Only while no subsystem is
    // connected (the debug variant checks).
    void AttachGUIRenderer(gui::Renderer& renderer);
    // Hands it back undeleted; only while no subsystem is connected.
    void DetachGUIRenderer();

private:
    VideoSubsystem* m_videoSubsystem = nullptr;
    gui::Renderer* m_guiRenderer = nullptr;
    unsigned int m_windowWidth = 1;
    unsigned int m_windowHeight = 1;
};

// The descriptor of a video-renderer plug-in: its information always says
// type 5, whatever the plug-in passed.
class VideoRendererPluginDescriptor : public PluginDescriptor
{
public:
    ~VideoRendererPluginDescriptor() override;

protected:
    explicit VideoRendererPluginDescriptor(const PluginInfo& info);

    Plugin* CreatePlugin() final;
    // Made with new; the kernel owns it.
    virtual VideoRenderer* CreateVideoRenderer() = 0;
};

} // namespace quillomard
