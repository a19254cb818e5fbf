// A video subsystem for tests: it collects the profile a test gives it,
// creates a real (headless) video-subsystem window, and keeps the state
// machine of the contract (present, device loss, reset, vsync, captures) on
// switches a test sets. Beside it a window observer that records every event
// and a descriptor that makes the subsystem as a plug-in does.
#pragma once

#include "dataobjects/imagebase.h"
#include "framework/frameworkexceptions.h"
#include "framework/videosubsystem.h"
#include "platform/window/window.h"

#include <memory>
#include <string>
#include <vector>

namespace quillomard::testing_support
{

// Takes every message of the calling thread until none is left.
inline void PumpWindowMessages()
{
    platform::MSG msg;
    while (platform::PeekMessage(msg, platform::PM_REMOVE))
    {
        if (msg.message == platform::WM_QUIT)
            continue;
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
    }
}

class TestVideoSubsystemWindow : public VideoSubsystemWindow
{
public:
    // A popup for fullscreen, an overlapped window otherwise, of the
    // configuration's display size.
    TestVideoSubsystemWindow(const VideoConfig& config, bool show)
        : VideoSubsystemWindow(config.FrameBuffer.Fullscreen)
    {
        CreateSystemWindow(
            0, config.FrameBuffer.Fullscreen ? platform::WS_POPUP : platform::WS_OVERLAPPEDWINDOW,
            0);
        SetSize(config.DisplayMode.Width, config.DisplayMode.Height);
        if (show)
            Show();
    }

    using VideoSubsystemWindow::GetObserver;
    using VideoSubsystemWindow::IsMoveHandlerActive;
    using VideoSubsystemWindow::IsResizeHandlerActive;

    // Whether a close reached the window (Alt+F4 goes through WM_CLOSE).
    bool closeRequested = false;

protected:
    void OnClose() override { closeRequested = true; }
};

// Records the observer's events as text: "display", "activated true",
// "moved", "resized 1", "paint", "menu loop true", "size move false".
class RecordingWindowObserver : public VideoSubsystemWindowObserver
{
public:
    std::vector<std::string> events;

    void OnDisplaySettingsChanged() override { events.push_back("display"); }
    void OnActivated(bool active) override { events.push_back("activated " + Flag(active)); }
    void OnMoved() override { events.push_back("moved"); }
    void OnResized(TopLevelWindow::eResizeAction action) override
    {
        events.push_back("resized " + std::to_string(action));
    }
    void OnPaint() override { events.push_back("paint"); }
    void OnMenuLoop(bool entering) override { events.push_back("menu loop " + Flag(entering)); }
    void OnSizeMove(bool entering) override { events.push_back("size move " + Flag(entering)); }

private:
    static std::string Flag(bool value) { return value ? "true" : "false"; }
};

class TestVideoSubsystem : public VideoSubsystem
{
public:
    // ---- What CollectProfileData adds, in this order ----------------------------------
    std::string driverDescription = "Test driver";
    std::string driverVersion = "1.2.3.4";
    win_utils::Guid driverGuid;
    std::vector<DisplayModeConfig> modes;
    std::vector<FrameBufferConfig> frameBufferConfigs;
    bool collectResult = true;
    std::string collectDiagnostics; // written to the log

    // ---- Switches -----------------------------------------------------------------------
    bool refuseConfig = false; // CreateVideoWindow ends with the recoverable exception
    bool failWindow = false;   // CreateVideoWindow returns null
    bool presentFails = false;
    bool deviceLost = false;
    bool resetSucceeds = true;
    bool vsyncNeedsReset = false;
    // The refresh frequency a fullscreen device reports back (0: as requested).
    unsigned int realisedFullscreenRefresh = 0;

    // ---- Counts and last arguments ------------------------------------------------------
    unsigned int presents = 0;
    unsigned int resets = 0;
    unsigned int vsyncChanges = 0;
    unsigned int captures = 0;
    unsigned int lastCaptureBuffer = 0;
    bool lastCaptureFlag = false;

    std::string GetVideoSubsystemInterfaceName() override { return "VideoSubsystemTest"; }

    bool CollectProfileData(std::ostream& log, VideoProfile& profile) override
    {
        log << collectDiagnostics;
        profile.SetDriverInfo(driverDescription, driverVersion, driverGuid);
        for (const DisplayModeConfig& mode : modes)
            profile.Add(mode);
        for (const FrameBufferConfig& config : frameBufferConfigs)
            profile.Add(config);
        return collectResult;
    }

    VideoSubsystemWindow* CreateVideoWindow(const VideoConfig& config, bool show) override
    {
        if (m_window)
            QM_THROW(VideoSubsystemException, "Window already initialized.");
        if (failWindow)
            return nullptr;
        VideoConfig realised(config);
        if (realised.FrameBuffer.Fullscreen && realisedFullscreenRefresh != 0)
            realised.DisplayMode.RefreshFrequency = realisedFullscreenRefresh;
        SetVideoConfig(realised);
        m_window = std::make_unique<TestVideoSubsystemWindow>(config, show);
        SetOperationalState(OperationalState_Operational);
        if (refuseConfig)
        {
            DestroyVideoWindow();
            QM_THROW(VideoSubsystemRecoverableException, "Configuration not supported.");
        }
        return m_window.get();
    }

    VideoSubsystemWindow* GetVideoWindow() override { return m_window.get(); }
    TestVideoSubsystemWindow* GetTestWindow() { return m_window.get(); }

    void DestroyVideoWindow() override
    {
        m_window.reset();
        SetOperationalState(OperationalState_NotOperational);
    }

    void PresentBackBuffer() override
    {
        ++presents;
        if (presentFails)
            SetOperationalState(OperationalState_WaitingReset);
    }

    void CheckDevice() override
    {
        if (deviceLost)
            SetOperationalState(OperationalState_WaitingReset);
    }

    void ResetDevice() override
    {
        ++resets;
        if (resetSucceeds)
        {
            deviceLost = false;
            SetOperationalState(OperationalState_Operational);
        }
    }

    void SetVSync(bool vsync) override
    {
        ++vsyncChanges;
        VideoConfig config(GetVideoConfig());
        config.Hints.VSync = vsync;
        SetVideoConfig(config);
        if (vsyncNeedsReset)
            SetOperationalState(OperationalState_WaitingReset);
    }

    // The buffers (eCaptureBuffer bits) CaptureFrameBuffer gives an image of.
    unsigned int capturableBuffers = CaptureBuffer_Color;

    // An A8R8G8B8 image of the window's size for a capturable buffer (colour
    // back or front), false for any other buffer or without a window.
    bool CaptureFrameBuffer(AutoPtr<ImageBase>& image, unsigned int buffer, bool flag) override
    {
        ++captures;
        lastCaptureBuffer = buffer;
        lastCaptureFlag = flag;
        const unsigned int kind = buffer & ~unsigned{CaptureBuffer_Front};
        if (!m_window ||
            (kind != CaptureBuffer_Color && kind != CaptureBuffer_Depth &&
             kind != CaptureBuffer_Stencil) ||
            (kind & capturableBuffers) == 0 || (kind != CaptureBuffer_Color && kind != buffer))
            return false;
        image.Reset(new Image<Sample32>(e_sf_A8R8G8B8, GetVideoConfig().DisplayMode.Height,
                                        GetVideoConfig().DisplayMode.Width),
                    true);
        return true;
    }

    using VideoSubsystem::SetOperationalState;

private:
    std::unique_ptr<TestVideoSubsystemWindow> m_window;
};

// Makes a TestVideoSubsystem; the information's type is forced to 4 whatever
// it says.
class TestVideoSubsystemDescriptor : public VideoSubsystemPluginDescriptor
{
public:
    explicit TestVideoSubsystemDescriptor(const std::string& name = "Std.VideoSubsystem.Test",
                                          ePluginType claimedType = PluginType_VideoSubsystem)
        : VideoSubsystemPluginDescriptor(PluginInfo(library_info::LibraryVersion(), claimedType,
                                                    name, PluginVersion(), "", "", ""))
    {
    }

protected:
    VideoSubsystem* CreateVideoSubsystem() override { return new TestVideoSubsystem; }

public:
    // The subsystem made as the kernel makes it, owned by the caller.
    TestVideoSubsystem* Create()
    {
        return static_cast<TestVideoSubsystem*>(CreateAndSetupPlugin());
    }
};

} // namespace quillomard::testing_support
