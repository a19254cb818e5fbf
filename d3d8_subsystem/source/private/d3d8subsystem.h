// The Direct3D 8 video subsystem: it owns the API object, the device and the
// main video window. It collects the profile of adapter 0 (32-bit display
// modes that are safe, and the frame-buffer configurations of four depth
// formats for fullscreen and windowed, hardware and reference devices), opens
// window and device for a configuration (logging the presentation
// parameters), presents, tests and resets the device, changes vertical sync
// through a reset, follows resizes of a windowed device and captures the
// colour of the back or front buffer.
//
// Clean-up order: the plug-in parameter "DestroyWindowBeforeD3DObjectRelease"
// (bool, true at first) says whether the window goes before the API object.
// Recoverable failures of CreateVideoWindow (VideoSubsystemRecoverableException)
// close what was opened; a second open and a missing API object throw
// VideoSubsystemException and close nothing.
#pragma once

#include "framework/videosubsystemdirect3d8.h"
#include "framework/videosubsystemwindow.h"
#include "platform/d3d8/d3d8.h"

#include <memory>
#include <ostream>
#include <string>

namespace quillomard
{

class d3d8_subsystem : public VideoSubsystemDirect3D8
{
public:
    // The main window: it tells its owner of resizes before its observer.
    class Window : public VideoSubsystemWindow
    {
    public:
        Window(d3d8_subsystem& owner, bool fullscreen, unsigned long style, unsigned long exStyle);
        ~Window() override;

        using TopLevelWindow::AdjustWindowSize;
        using TopLevelWindow::EnableSystemCommandEmulation;
        using TopLevelWindow::GetStandardWindowStyle;

    protected:
        void OnResized(eResizeAction action) override;

    private:
        d3d8_subsystem* m_owner;
    };

    d3d8_subsystem() = default;
    // Closes the video window first.
    ~d3d8_subsystem() override;
    d3d8_subsystem(const d3d8_subsystem&) = delete;
    d3d8_subsystem& operator=(const d3d8_subsystem&) = delete;

    bool SetPluginParameter(const NamedParameter& parameter) override;
    bool GetPluginParameter(const std::string& name, NamedParameter& parameter) override;

    std::string GetVideoSubsystemInterfaceName() override;
    bool CollectProfileData(std::ostream& log, VideoProfile& profile) override;
    VideoSubsystemWindow* CreateVideoWindow(const VideoConfig& config, bool show) override;
    VideoSubsystemWindow* GetVideoWindow() override;
    void DestroyVideoWindow() override;
    void PresentBackBuffer() override;
    void CheckDevice() override;
    void ResetDevice() override;
    void SetVSync(bool vsync) override;
    bool CaptureFrameBuffer(AutoPtr<ImageBase>& image, unsigned int buffer, bool flag) override;

    platform::IDirect3D8* GetD3DObject() override { return m_d3dObject; }
    platform::IDirect3DDevice8* GetD3DDevice() override { return m_d3dDevice; }

private:
    // Whether the API object exists afterwards; an existing one is reused.
    bool CreateD3DObject();
    void CreateDevice();
    void ClearAllBuffers();
    void OnWindowResized(TopLevelWindow::eResizeAction action);
    bool CaptureFrontBuffer(AutoPtr<ImageBase>& image, unsigned int clientWidth,
                            unsigned int clientHeight);
    bool CaptureBackBuffer(AutoPtr<ImageBase>& image, unsigned int clientWidth,
                           unsigned int clientHeight);

    static bool FillPresentParams(platform::IDirect3D8& d3d, platform::D3DDEVTYPE& deviceType,
                                  platform::D3DPRESENT_PARAMETERS& parameters, VideoConfig& config);
    static void SetupSwapEffect(platform::IDirect3D8& d3d, platform::D3DDEVTYPE deviceType,
                                platform::D3DPRESENT_PARAMETERS& parameters,
                                const VideoHints& hints);
    static std::string FormatSwapEffect(platform::D3DSWAPEFFECT swapEffect);
    static std::string FormatPresentationInterval(unsigned int interval);
    static void DumpPresentParams(const platform::D3DPRESENT_PARAMETERS& parameters,
                                  std::ostream& out, unsigned int indent);

    bool m_destroyWindowBeforeD3DObjectRelease = true;
    std::unique_ptr<Window> m_window;
    platform::IDirect3D8* m_d3dObject = nullptr;       // one owned reference
    platform::IDirect3DDevice8* m_d3dDevice = nullptr; // one owned reference
    platform::D3DDEVTYPE m_deviceType = platform::D3DDEVTYPE_HAL;
    platform::D3DPRESENT_PARAMETERS m_presentParams; // kept for resets and vsync changes
};

} // namespace quillomard
