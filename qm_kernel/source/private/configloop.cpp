// The configuration loop: between two frame loops it carries out what was
// requested through the kernel interface, in a fixed order (input devices and
// the application's subsystems off the old window, the video window made
// again, input devices and application subsystems re-initialised, everything
// connected to the window, the application's generic reconfiguration), then
// runs the next frame loop. A shutdown request ends it with the regular
// clean-up; a failure with the forced one.
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/stringutils.h"
#include "framework/application.h"
#include "framework/videosubsystemwindow.h"
#include "private/appsubsystems.h"
#include "private/hidmanager.h"
#include "private/kernellevelsentry.h"
#include "private/logwindowthread.h"
#include "private/qm_kernel.h"
#include "private/videomanager.h"

#include <exception>

using quillomard::e_info;
using quillomard::e_warning;
using quillomard::GetLogOut;

// The window goes last because the application's subsystems and the input devices were connected
// to it. The forced argument changes only the log text; the steps are the same.
void qm_kernel::SubsystemCleanup(bool forced)
{
    std::ostream& log = GetLogOut();
    if (forced)
        log << e_warning << "Forcing subsystem-cleanup.\n\n" << e_info;
    else
        log << "Regular subsystem-cleanup.\n" << std::endl;
    m_appSubsystems->DisconnectFromWindow(*m_application);
    m_appSubsystems->Cleanup(*m_application);
    m_hidManager->DisconnectFromVideoWindow();
    m_hidManager->Cleanup();
    m_videoManager->CleanupVideoWindow();
}

// Requests raised during a frame loop are served by the next pass, unless a shutdown was requested
// too, which ends the loop before they are looked at.
void qm_kernel::ConfigurationLoop()
{
    KernelLevelSentry level(*this, quillomard::KernelLevel_ConfigLoop);
    std::ostream& log = GetLogOut();
    try
    {
        while (!m_shutdownRequested)
        {
            bool videoReconfigured = false;
            // Request flags are only read here and cleared further down. A video request alone
            // thus disconnects the devices and connects them to the new window without
            // initialising them again.
            if (m_hidReconfigRequested || m_videoReconfigRequested)
                m_hidManager->DisconnectFromVideoWindow();
            if (m_subsystemReconfigRequested || m_videoReconfigRequested)
                m_appSubsystems->DisconnectFromWindow(*m_application);
            if (m_videoReconfigRequested)
            {
                // Cleared before the work, so a new request raised by an observer meanwhile
                // survives for the next pass.
                m_videoReconfigRequested = false;
                videoReconfigured = true;
                m_videoManager->CleanupVideoWindow();
                m_videoManager->InitVideoWindow();
                NotifyVideoReconfigObservers();
                // The new window is not activated yet. The input devices are told so below, and
                // the real state follows after Activate.
                m_appWindowActive = false;
            }
            // Fetched only after a possible rebuild, since a reference taken earlier would name
            // the old window. A window must exist by this point.
            quillomard::VideoSubsystemWindow& window = *m_videoManager->GetVideoWindow();
            window.EnableSystemCommands(false, false, false);
            if (m_hidReconfigRequested)
            {
                m_hidReconfigRequested = false;
                m_hidManager->Cleanup();
                m_hidManager->Initialize();
                NotifyHIDReconfigObservers();
            }
            m_hidManager->ConnectToVideoWindow(window);
            m_hidManager->OnAppWindowActive(m_appWindowActive);
            if (m_subsystemReconfigRequested)
            {
                m_subsystemReconfigRequested = false;
                // Cleanup has to come first, because Initialize returns at once while the
                // subsystems are initialised. On a first pass it does nothing.
                m_appSubsystems->Cleanup(*m_application);
                m_appSubsystems->Initialize(*m_application);
            }
            // Called on every pass; it has no effect when the connection was kept.
            m_appSubsystems->ConnectToWindow(*m_application, window);
            if (m_genericReconfigRequested)
            {
                m_genericReconfigRequested = false;
                // The application receives the number of earlier calls, so 0 the first time.
                m_application->GenericReconfig(m_genericReconfigCount, m_genericReconfigArgument);
                ++m_genericReconfigCount;
            }
            window.Show();
            window.Activate();
            if (!m_executionParams.DeveloperMode && m_logWindowThread->IsRunning())
                StopLogWindowThread();
            if (m_executionParams.DeveloperMode)
                m_logWindowThread->SetCloseMode(true, true);
            SetAppWindowActive(window.IsActive());
            // The request flag is already cleared, hence the local copy. The notice waits until
            // the window is shown and connected.
            if (videoReconfigured)
                GUIManager_NotifyApplicationWindowCreated();

            log << '\n' << Caption("FrameLoop start " + quillomard::ToString(m_frameLoopCount));
            FrameLoop();
            // Keeps the number before the increment, so the start and end captions of one frame
            // loop match.
            const unsigned int ended = m_frameLoopCount++;
            log << '\n' << Caption("FrameLoop end " + quillomard::ToString(ended)) << std::endl;
            if (m_executionParams.DeveloperMode)
                m_logWindowThread->SetCloseMode(false, false);
        }
    }
    catch (const quillomard::Exception& exception)
    {
        ReportException(exception, true);
        LogWindowCloseOff();
        SubsystemCleanup(true);
        return;
    }
    catch (const std::exception& exception)
    {
        ReportStdException(exception, true);
        LogWindowCloseOff();
        SubsystemCleanup(true);
        return;
    }
    catch (...)
    {
        // For exceptions of unknown type the clean-up is optional, and the exception goes on to
        // the caller either way, whereas the two handlers above end the function normally.
        const bool hardCleanup = m_executionParams.EnableHardCleanupConfigLoop;
        ReportHardException("Hard cleanup enabled: " + BoolText(hardCleanup));
        LogWindowCloseOff();
        if (hardCleanup)
            SubsystemCleanup(true);
        ReportHardRethrow();
        throw;
    }
    // Reached only through a shutdown request, as each handler returns or throws.
    LogWindowCloseOff();
    SubsystemCleanup(false);
}
