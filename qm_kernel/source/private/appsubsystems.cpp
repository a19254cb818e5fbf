/*
 * Calls the application's subsystem hooks under the guard of two flags, each changed only after
 * its hook has returned. If a hook throws, the flag keeps its old value: a failed initialisation
 * gets no clean-up, and a failed clean-up can be tried again. Callers must disconnect before
 * Cleanup, because it leaves m_connected alone and DisconnectFromWindow does nothing once
 * m_initialized is false.
 */
#include "private/appsubsystems.h"

#include "framework/application.h"
#include "framework/videosubsystemwindow.h"
#include "private/qm_kernel.h"

using quillomard::GetLogOut;

void AppSubsystems::Initialize(quillomard::Application& application)
{
    if (m_initialized)
        return;
    std::ostream& log = GetLogOut();
    log << Caption("app-specific-subsystems init");
    application.InitializeSubsystems(m_initCount, m_reconfigArgument);
    // Not reached when the hook throws, so a failed attempt is not counted.
    ++m_initCount;
    log << '\n';
    m_initialized = true;
}

void AppSubsystems::Cleanup(quillomard::Application& application)
{
    if (!m_initialized)
        return;
    std::ostream& log = GetLogOut();
    log << Caption("app-specific-subsystems cleanup");
    application.CleanupSubsystems(m_initCount, m_reconfigArgument);
    log << '\n';
    m_initialized = false;
}

void AppSubsystems::ConnectToWindow(quillomard::Application& application,
                                    quillomard::VideoSubsystemWindow& window)
{
    if (!m_initialized || m_connected)
        return;
    std::ostream& log = GetLogOut();
    log << Caption("connecting app-specific-subsystems to video-window");
    application.ConnectSubsystemsToAppWindow(window.GetHWND(), window.IsFullscreen());
    log << '\n';
    m_connected = true;
}

void AppSubsystems::DisconnectFromWindow(quillomard::Application& application)
{
    if (!m_initialized || !m_connected)
        return;
    std::ostream& log = GetLogOut();
    log << Caption("disconnecting app-specific-subsystems from video-window");
    application.DisconnectSubsystemsFromAppWindow();
    log << '\n';
    m_connected = false;
}
