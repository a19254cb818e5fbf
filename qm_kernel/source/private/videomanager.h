// The kernel's video manager: opens and closes the main window through the
// selected video subsystem and renderer (plug-in objects the plug-in manager
// keeps), connects the renderer to the subsystem, the GUI manager and the
// application, creates and releases video resources in one fixed order
// (application, GUI manager, renderer), renders the video part of a frame,
// repairs a lost device and turns the window's events into kernel
// notifications. A configuration that the subsystem refuses as recoverable
// falls back once to the last one that worked. Kernel thread only.
#pragma once

#include "framework/kernelexecutionparams.h"
#include "framework/mainwindowproperties.h"
#include "framework/videoproperties.h"
#include "framework/videosubsystemwindow.h"

#include <string>

namespace quillomard
{
class VideoRenderer;
class VideoSubsystem;
} // namespace quillomard

class qm_kernel;

// Final: the kernel deletes it as itself, and its observer base has no
// virtual destructor.
class VideoManager final : public quillomard::VideoSubsystemWindowObserver
{
public:
    explicit VideoManager(qm_kernel& kernel);
    VideoManager(const VideoManager&) = delete;
    VideoManager& operator=(const VideoManager&) = delete;

    // Stored for the next window; an empty name means "ask the application".
    void SetReconfigRequest(const std::string& rendererPluginName,
                            const quillomard::VideoConfig& config, unsigned int flags);

    // Nothing when already initialised (InitVideoWindow) or not (Cleanup).
    void InitVideoWindow();
    void CleanupVideoWindow();

    // Each at most once in a row: nothing unless initialised and the
    // resources are in the other state.
    void CreateVideoResources(bool afterReset);
    void ReleaseVideoResources(bool beforeReset);
    void InitVideoRendererStates(bool afterReset);

    void CheckDevice();
    bool IsOperational() const;
    bool IsWaitingReset() const;

    void FrameRenderVideo(const quillomard::KernelExecutionParams& params);
    // One reset attempt per call while not operational; throws
    // KernelException "Cannot reset video-subsystem." when the reset throws.
    void FixVideoSubsystem();
    bool ResetVideoSubsystem();
    void OnVideoWindowResize();

    void SaveWindowGeometry(quillomard::MainWindowGeometry& geometry) const;
    void RestoreWindowGeometry(const quillomard::MainWindowGeometry& geometry);
    // One step of the platform's cursor display counter per change.
    void ShowSystemCursor(bool show);

    quillomard::VideoRenderer* GetVideoRenderer() const { return m_videoRenderer; }
    quillomard::VideoSubsystem* GetVideoSubsystem() const { return m_videoSubsystem; }
    quillomard::VideoSubsystemWindow* GetVideoWindow() const { return m_videoWindow; }

    // ---- Window events (only while this manager is the window's observer) ----------
    void OnDisplaySettingsChanged() override;
    void OnActivated(bool active) override;
    void OnMoved() override;
    void OnResized(quillomard::TopLevelWindow::eResizeAction action) override;
    void OnPaint() override;
    void OnMenuLoop(bool entering) override;
    void OnSizeMove(bool entering) override;

private:
    // One attempt: the renderer and its subsystem found, the window created
    // hidden, the realised configuration kept as the last known good.
    void CreateWindow(const std::string& rendererPluginName, quillomard::VideoConfig& config);

    qm_kernel& m_kernel;
    bool m_systemCursorShown = false;
    bool m_initialized = false;
    bool m_videoResourcesCreated = false;
    unsigned int m_mainWindowCreateCount = 0;
    bool m_insideSizeMove = false;
    unsigned int m_sizeMoveClientWidth = 0;
    unsigned int m_sizeMoveClientHeight = 0;
    unsigned int m_resetCount = 0;
    quillomard::VideoRenderer* m_videoRenderer = nullptr;
    quillomard::VideoSubsystem* m_videoSubsystem = nullptr;
    quillomard::VideoSubsystemWindow* m_videoWindow = nullptr;
    bool m_lastKnownGoodAvailable = false;
    std::string m_lastKnownGoodRendererName;
    quillomard::VideoConfig m_lastKnownGoodConfig{false};
    unsigned int m_queryCount = 0;
    unsigned int m_requestFlags = 0;
    std::string m_requestedRendererName;
    quillomard::VideoConfig m_requestedConfig{false};
};
