/*
 * Brings up a video renderer with its subsystem and window, drives them frame by frame and takes
 * them down again. Initialization settles a configuration, creates the window, connects subsystem,
 * renderer, GUI manager and application in that order, and then creates resources; cleanup undoes
 * the connections in reverse. Between the two, a lost device is mended by releasing resources,
 * resetting and creating them again. Window events arrive through the observer interface and are
 * passed on as size, geometry and activation changes. Two flags, one for the initialized window
 * and one for existing resources, decide whether resource calls do anything.
 */
#include "private/videomanager.h"

#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/stringutils.h"
#include "framework/application.h"
#include "framework/frameworkexceptions.h"
#include "framework/frameworkprofiler.h"
#include "framework/videorenderer.h"
#include "framework/videosubsystem.h"
#include "gui/manager.h"
#include "gui/renderer.h"
#include "platform/window/window.h"
#include "private/kernelstartupstrings.h"
#include "private/messagehookimp.h"
#include "private/pluginmanager.h"
#include "private/qm_kernel.h"
#include "private/quillomardplugin.h"

#include <algorithm>

using quillomard::e_error;
using quillomard::e_info;
using quillomard::GetLogOut;

namespace
{

constexpr char kSourceFile[] = "qm_kernel/source/private/videomanager";
// Lower bound in pixels for each side of the minimum window size, applied when a geometry is
// restored. A minimum of 0 becomes 160, while 320 stays 320.
constexpr unsigned int kMinimumWindowSide = 160;

// The first window of a run asks for what every renderer should manage: a
// resizable 640 x 480 x 32 window at 60 Hz with one back buffer, 24 depth
// and 8 stencil bits.
quillomard::VideoConfig SafeRequest()
{
    quillomard::VideoConfig config(false);
    config.FrameBuffer = quillomard::FrameBufferConfig(false, true, 1, 24, 8, 0);
    config.DisplayMode = quillomard::DisplayModeConfig(640, 480, 32, 60);
    config.Resizable = true;
    return config;
}

} // namespace

VideoManager::VideoManager(qm_kernel& kernel) : m_kernel(kernel) {}

// Only stores the request and leaves a present window alone. InitVideoWindow picks up the name and
// configuration once the application has been queried before; the flags go into every query, the
// first included.
void VideoManager::SetReconfigRequest(const std::string& rendererPluginName,
                                      const quillomard::VideoConfig& config, unsigned int flags)
{
    m_requestedRendererName = rendererPluginName;
    m_requestedConfig = config;
    m_requestFlags = flags;
}

// The configuration goes in as a wish and comes back as what the subsystem realized. A failure
// leaves by exception before the last-known-good values are touched, so they still describe the
// window that worked before.
void VideoManager::CreateWindow(const std::string& rendererPluginName,
                                quillomard::VideoConfig& config)
{
    std::ostream& log = GetLogOut();
    log << "Requested configuration:\n" << tab << rendererPluginName << std::endl;
    config.Dump(log, 1);
    log << "Seeking video-renderer plugin." << std::endl;
    VideoRendererPlugin* rendererPlugin =
        m_kernel.m_pluginManager->FindVideoRendererPlugin(rendererPluginName);
    if (rendererPlugin == nullptr)
        ThrowKernelException("Incorrectly filled video-renderer plugin-name.", kSourceFile,
                             __LINE__);
    // The renderer plugin names the subsystem it needs, so choosing a renderer settles both.
    VideoSubsystemPlugin* subsystemPlugin =
        m_kernel.m_pluginManager->FindVideoSubsystemPlugin(rendererPlugin->SubsystemInterfaceName);
    m_videoRenderer = rendererPlugin->GetVideoRenderer();
    m_videoSubsystem = subsystemPlugin == nullptr ? nullptr : subsystemPlugin->GetVideoSubsystem();
    if (m_videoSubsystem == nullptr)
        ThrowKernelException("Incorrectly filled video-renderer plugin-name.", kSourceFile,
                             __LINE__);
    log << "Creating video-subsystem-window.\n";
    m_videoWindow = m_videoSubsystem->CreateVideoWindow(config, false);
    if (m_videoWindow == nullptr)
        ThrowKernelException("Video-subsystem failed to initialize video-window.", kSourceFile,
                             __LINE__);
    // Read back after creation, so that a later fallback repeats what was really obtained and not
    // what was asked for.
    config = m_videoSubsystem->GetVideoConfig();
    m_lastKnownGoodRendererName = rendererPluginName;
    m_lastKnownGoodConfig = config;
    m_lastKnownGoodAvailable = true;
}

// Does nothing while a window is initialized, so a new request takes effect only after
// CleanupVideoWindow has run.
void VideoManager::InitVideoWindow()
{
    if (m_initialized)
        return;
    std::ostream& log = GetLogOut();
    log << Caption("video-window init");
    std::string rendererName;
    quillomard::VideoConfig config(false);
    // The very first query starts from the safe request, matched by the kernel to a renderer;
    // later ones start from the stored request.
    if (m_queryCount != 0)
    {
        rendererName = m_requestedRendererName;
        config = m_requestedConfig;
    }
    else
        m_kernel.ConstructClosestSafeVideoConfig(std::string(), SafeRequest(), rendererName,
                                                 config);
    log << "Querying application for video-configuration." << std::endl;
    // The count is passed before it is raised, so the application sees 0 on its first query.
    m_kernel.m_application->QueryVideoConfig(rendererName, config, m_queryCount, m_requestFlags);
    ++m_queryCount;

    for (;;)
    {
        try
        {
            CreateWindow(rendererName, config);
            break;
        }
        catch (const quillomard::VideoSubsystemRecoverableException& exception)
        {
            // Only recoverable subsystem failures lead to another attempt; other exceptions leave
            // the function at once.
            log << '\n'
                << e_error << Caption("Exception caught")
                << exception.MakeDescription(true, true, true) << '\n'
                << e_info;
            if (!m_lastKnownGoodAvailable)
            {
                log << "Last-known-good-configuration not available. Rethrowing.\n\n";
                throw;
            }
            log << "Restoring last-known-good-configuration.\n\n";
            rendererName = m_lastKnownGoodRendererName;
            config = m_lastKnownGoodConfig;
            // Cleared so that the fallback is tried just once. If configuration B worked earlier
            // and A now fails, B is tried; if B fails too, the flag is false and the exception
            // goes to the caller. A successful CreateWindow sets the flag again.
            m_lastKnownGoodAvailable = false;
        }
    }
    // Has to be set before the resource calls further down, since CreateVideoResources returns
    // without doing anything while it is false.
    m_initialized = true;

    quillomard::MainWindowProperties properties;
    properties.Text = m_kernel.m_startupStrings->MainWindowText;
    quillomard::MainWindowGeometry geometry;
    // Taken from the new window, so the application's callback starts from real values; the result
    // is applied again before the window is first shown.
    SaveWindowGeometry(geometry);
    m_kernel.GetMessageHook()->SetMainWindowHandle(m_videoWindow->GetHWND());
    std::string handle;
    quillomard::ToStringHex(handle, static_cast<unsigned int>(m_videoWindow->GetHWND()), 8);
    log << "MainWindowHandle: 0x" << handle << std::endl
        << "Post-create main-window (CreateCount=" << m_mainWindowCreateCount << ")" << std::endl;
    m_kernel.m_application->PostCreateMainWindow(properties, geometry, rendererName, config,
                                                 m_mainWindowCreateCount);
    ++m_mainWindowCreateCount;
    m_kernel.SetMainWindowProperties(properties);
    RestoreWindowGeometry(geometry);
    if (geometry.Maximized)
        m_videoWindow->ShowMaximized();
    else
        m_videoWindow->Show();
    // ResetVideoSubsystem throws in any state but waiting for reset, hence the test. No resources
    // exist yet, so nothing has to be released first.
    if (IsWaitingReset())
    {
        log << "Flushing initial video-subsystem reset.\n";
        ResetVideoSubsystem();
    }
    log << "Activating window-geometry handlers.\n";
    // Attached only now, so that showing the window and the first reset do not call back into this
    // class through the observer before the renderer is connected.
    m_videoWindow->SetObserver(this);
    m_videoWindow->ActivateResizeHandler();
    m_videoWindow->ActivateMoveHandler();
    log << "Realized configuration:\n";
    m_videoSubsystem->GetVideoConfig().Dump(log, 1);

    log << "Connecting video-subsystem to video-renderer." << std::endl;
    qm_kernel::VideoRenderer_ConnectVideoSubsystem(*m_videoRenderer, *m_videoSubsystem);
    log << "Connecting video-renderer to gui-manager." << std::endl;
    qm_kernel::GUIManager_ConnectVideoRenderer(*m_videoRenderer);
    log << "Connecting video-renderer to application." << std::endl;
    m_kernel.m_application->ConnectVideoRenderer(*m_videoRenderer);
    CreateVideoResources(false);
    InitVideoRendererStates(false);
    // Gives renderer, GUI manager and application their first client size; no earlier resize event
    // could have reached them through the observer.
    OnVideoWindowResize();
    log << std::endl;
}

void VideoManager::CleanupVideoWindow()
{
    if (!m_initialized)
        return;
    std::ostream& log = GetLogOut();
    log << Caption("video-window cleanup");
    // Must come before the flag below is cleared, because ReleaseVideoResources returns early once
    // the window counts as not initialized.
    ReleaseVideoResources(false);
    m_initialized = false;
    log << "Disconnecting video-renderer from application." << std::endl;
    m_kernel.m_application->DisconnectVideoRenderer();
    log << "Disconnecting video-renderer from gui-manager." << std::endl;
    qm_kernel::GUIManager_DisconnectVideoRenderer();
    log << "Disconnecting video-subsystem from video-renderer." << std::endl;
    qm_kernel::VideoRenderer_DisconnectVideoSubsystem(*m_videoRenderer);

    // Geometry, renderer name and configuration are handed to the application while the window
    // still exists, since they are read from objects that are let go below.
    quillomard::MainWindowGeometry geometry;
    SaveWindowGeometry(geometry);
    log << "Pre-destroy main-window." << std::endl;
    m_kernel.m_application->PreDestroyMainWindow(geometry,
                                                 m_videoRenderer->GetPluginInfo().GetPluginName(),
                                                 m_videoSubsystem->GetVideoConfig());
    log << "Deactivating window-geometry handlers.\n";
    // Detached before the window is destroyed, so that its last events do not reach a manager that
    // is already taking itself apart.
    m_videoWindow->SetObserver(nullptr);
    const bool logMessages = m_kernel.m_executionParams.LogWinMsgOnMainWindowCleanup;
    if (logMessages)
        m_kernel.GetMessageHook()->Enable(true);
    log << "Releasing video-subsystem-window." << std::endl;
    m_videoSubsystem->DestroyVideoWindow();
    if (logMessages)
        m_kernel.GetMessageHook()->Enable(false);
    m_kernel.GetMessageHook()->SetMainWindowHandle(0);
    // With the subsystem pointer null, IsOperational and IsWaitingReset both answer false and
    // CheckDevice does nothing.
    m_videoWindow = nullptr;
    m_videoRenderer = nullptr;
    m_videoSubsystem = nullptr;
    log << std::endl;
}

void VideoManager::CreateVideoResources(bool afterReset)
{
    // A second call in a row is ignored, which keeps creation and release paired. Both walk
    // through application, GUI manager and renderer in the same order.
    if (!m_initialized || m_videoResourcesCreated)
        return;
    std::ostream& log = GetLogOut();
    log << "Creating video-resources (PostResetFlag = " << (afterReset ? 1 : 0) << ")\n";
    log << "Creating application managed video-resources" << std::endl;
    m_kernel.m_application->CreateVideoResources(afterReset);
    log << "Creating gui-manager managed video-resources" << std::endl;
    qm_kernel::GUIManager_CreateVideoResources(afterReset);
    log << "Creating video-renderer managed video-resources" << std::endl;
    qm_kernel::VideoRenderer_CreateVideoResources(*m_videoRenderer, afterReset);
    m_videoResourcesCreated = true;
    log.flush();
}

void VideoManager::ReleaseVideoResources(bool beforeReset)
{
    if (!m_initialized || !m_videoResourcesCreated)
        return;
    std::ostream& log = GetLogOut();
    log << "Releasing video-resources (PreResetFlag = " << (beforeReset ? 1 : 0) << ")\n";
    log << "Releasing application managed video-resources" << std::endl;
    m_kernel.m_application->ReleaseVideoResources(beforeReset);
    log << "Releasing gui-manager managed video-resources" << std::endl;
    qm_kernel::GUIManager_ReleaseVideoResources(beforeReset);
    log << "Releasing video-renderer managed video-resources" << std::endl;
    qm_kernel::VideoRenderer_ReleaseVideoResources(*m_videoRenderer, beforeReset);
    m_videoResourcesCreated = false;
    log.flush();
}

void VideoManager::InitVideoRendererStates(bool afterReset)
{
    if (!IsOperational())
        return;
    GetLogOut() << "Init video-renderer states." << std::endl;
    m_kernel.m_application->InitVideoRendererStates(afterReset);
}

void VideoManager::CheckDevice()
{
    if (m_videoSubsystem != nullptr)
        m_videoSubsystem->CheckDevice();
}

// Not the opposite of IsWaitingReset: without a subsystem both are false, so callers have to test
// for the state they need.
bool VideoManager::IsOperational() const
{
    return m_videoSubsystem != nullptr &&
           m_videoSubsystem->GetOperationalState() ==
               quillomard::VideoSubsystem::OperationalState_Operational;
}

bool VideoManager::IsWaitingReset() const
{
    return m_videoSubsystem != nullptr &&
           m_videoSubsystem->GetOperationalState() ==
               quillomard::VideoSubsystem::OperationalState_WaitingReset;
}

// The steps build on each other: the application draws first, the GUI goes on top, the open GUI
// batch is ended, and only then is the back buffer presented. Each of the last three can be
// switched off by its parameter.
void VideoManager::FrameRenderVideo(const quillomard::KernelExecutionParams& params)
{
    if (!IsOperational())
        return;
    quillomard::FrameworkProfileBlock block("FrameRenderVideo");
    m_kernel.m_application->FrameRenderVideo();
    if (params.AutoDrawGUI)
    {
        quillomard::FrameworkProfileBlock drawBlock("AutoDrawGUI");
        quillomard::gui::Manager::Instance().Draw();
    }
    if (params.AutoEndGUIRenderer)
    {
        quillomard::FrameworkProfileBlock endBlock("AutoEndGUIRenderer");
        quillomard::gui::Renderer& renderer = m_videoRenderer->GetGUIRenderer();
        // The application may already have ended the batch itself, so End is called only if one is
        // open.
        if (renderer.IsInsideBeginEnd())
            renderer.End();
    }
    if (params.AutoPresentBackBuffer)
    {
        quillomard::FrameworkProfileBlock presentBlock("AutoPresentBackBuffer");
        m_videoSubsystem->PresentBackBuffer();
    }
}

// Expects a subsystem that is operational or waiting for reset; in any other state
// ResetVideoSubsystem throws. When a reset does not succeed yet, the resources stay released, and
// the next call skips the release and just tries the reset again.
void VideoManager::FixVideoSubsystem()
{
    if (IsOperational())
        return;
    ReleaseVideoResources(true);
    if (ResetVideoSubsystem())
    {
        CreateVideoResources(true);
        InitVideoRendererStates(true);
        OnVideoWindowResize();
    }
}

// Returns false when the attempt raised nothing but the device is still not operational, so the
// caller may try again later. The counter runs across such attempts: the start is logged once, and
// success on the third try logs a count of 3 before it returns to 0.
bool VideoManager::ResetVideoSubsystem()
{
    if (!IsWaitingReset())
        ThrowKernelException("ResetVideoSubsystem(): expected OperationalState_WaitingReset.",
                             kSourceFile, __LINE__);
    std::ostream& log = GetLogOut();
    if (m_resetCount == 0)
        log << "Reseting video-subsystem." << std::endl;
    ++m_resetCount;
    try
    {
        m_videoSubsystem->ResetDevice();
    }
    catch (const quillomard::Exception& exception)
    {
        // The original failure is reported here, because the kernel exception thrown below carries
        // only a general message.
        m_kernel.ReportException(exception, false);
        log << "Video reset failed. Reset count: " << m_resetCount << std::endl;
        m_resetCount = 0;
        ThrowKernelException("Cannot reset video-subsystem.", kSourceFile, __LINE__);
    }
    if (!IsOperational())
        return false;
    log << "Video reset successful. Reset count: " << m_resetCount << std::endl;
    m_resetCount = 0;
    return true;
}

void VideoManager::OnVideoWindowResize()
{
    // Sizes are passed on only while the device can be used; FixVideoSubsystem calls this again
    // after a reset, which delivers a size skipped meanwhile. The kernel hears of the geometry
    // change either way.
    if (IsOperational())
    {
        const unsigned int width = m_videoWindow->GetClientAreaWidth();
        const unsigned int height = m_videoWindow->GetClientAreaHeight();
        GetLogOut() << "Video-window resize: " << width << " x " << height << std::endl;
        qm_kernel::VideoRenderer_OnWindowResize(*m_videoRenderer, width, height);
        qm_kernel::GUIManager_OnWindowResize(width, height);
        m_kernel.m_application->OnWindowResize(width, height);
    }
    m_kernel.AppWindowGeometryChanged();
}

// Without a window the caller gets a default geometry. A fullscreen window is never reported as
// maximized, and a maximized one is stored with position 0, 0.
void VideoManager::SaveWindowGeometry(quillomard::MainWindowGeometry& geometry) const
{
    geometry = quillomard::MainWindowGeometry();
    if (m_videoWindow == nullptr)
        return;
    geometry.Maximized = !m_videoWindow->IsFullscreen() && m_videoWindow->IsMaximized();
    geometry.PositionX = geometry.Maximized ? 0 : m_videoWindow->GetPositionX();
    geometry.PositionY = geometry.Maximized ? 0 : m_videoWindow->GetPositionY();
    unsigned int width = 0, height = 0;
    m_videoWindow->GetMinSize(width, height);
    geometry.MinimumWidth = width;
    geometry.MinimumHeight = height;
}

void VideoManager::RestoreWindowGeometry(const quillomard::MainWindowGeometry& geometry)
{
    // A fullscreen window keeps its place and minimum size whatever the geometry says.
    if (m_videoWindow == nullptr || m_videoWindow->IsFullscreen())
        return;
    m_videoWindow->SetMinSize(std::max(geometry.MinimumWidth, kMinimumWindowSide),
                              std::max(geometry.MinimumHeight, kMinimumWindowSide));
    if (geometry.Maximized)
        m_videoWindow->SetMaximizedPosition(0, 0);
    else
        m_videoWindow->SetPosition(geometry.PositionX, geometry.PositionY);
}

void VideoManager::ShowSystemCursor(bool show)
{
    // Lets only real changes through to the platform. Win32's ShowCursor works as a counter, where
    // repeated calls with the same value would add up and need as many calls to undo.
    if (show == m_systemCursorShown)
        return;
    m_systemCursorShown = show;
    quillomard::platform::ShowCursor(show);
}

void VideoManager::OnDisplaySettingsChanged()
{
    m_kernel.AppWindowGeometryChanged();
}

// The system cursor is hidden while the window is active and comes back as soon as it is not.
void VideoManager::OnActivated(bool active)
{
    ShowSystemCursor(!active);
    m_kernel.SetAppWindowActive(active);
}

void VideoManager::OnMoved()
{
    m_kernel.AppWindowGeometryChanged();
}

void VideoManager::OnResized(quillomard::TopLevelWindow::eResizeAction action)
{
    switch (action)
    {
    case quillomard::TopLevelWindow::e_resize_minimized:
        // No size is passed on for a minimized window, so renderer and GUI keep the last one they
        // were given.
        GetLogOut() << "Video-window minimized" << std::endl;
        break;
    case quillomard::TopLevelWindow::e_resize_restored:
        // Held back during a size or move loop, where it could arrive again and again; OnSizeMove
        // makes up for it at the end of the loop.
        if (!m_insideSizeMove)
            OnVideoWindowResize();
        break;
    default:
        OnVideoWindowResize();
        break;
    }
}

void VideoManager::OnPaint() {}

// An open menu counts as inactivity for the kernel, though unlike OnActivated this leaves the
// system cursor as it is.
void VideoManager::OnMenuLoop(bool entering)
{
    m_kernel.SetAppWindowActive(!entering);
}

// Entering notes the client size and leaving compares with it. Going from 640 x 480 to 800 x 600
// gives one resize on leaving, while a plain move gives none. The kernel treats the window as
// inactive for the whole loop.
void VideoManager::OnSizeMove(bool entering)
{
    m_kernel.SetAppWindowActive(!entering);
    m_insideSizeMove = entering;
    const unsigned int width = m_videoWindow->GetClientAreaWidth();
    const unsigned int height = m_videoWindow->GetClientAreaHeight();
    if (entering)
    {
        m_sizeMoveClientWidth = width;
        m_sizeMoveClientHeight = height;
    }
    else if (width != m_sizeMoveClientWidth || height != m_sizeMoveClientHeight)
        OnVideoWindowResize();
}
