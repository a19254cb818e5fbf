/*
 * Holds the single kernel object and the services the run leans on: level changes, exception
 * reports, window activity, the kernel thread's record, and closing the log and its window. Run
 * starts level 0 and turns the outcome into an exit code. The report methods clear the clean-exit
 * flag, which later decides both that code and whether CloseLog may delete the temporary log. Work
 * handed over by other threads is carried out in ServiceOtherThreads, which StopLogWindowThread
 * calls once more at the end.
 */
#include "private/qm_kernel.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/filesystem.h"
#include "basetools/logfilestream.h"
#include "basetools/memory.h"
#include "basetools/stringutils.h"
#include "framework/application.h"
#include "framework/frameworkexceptions.h"
#include "platform/thread.h"
#include "private/hidmanager.h"
#include "private/kernelstartupstrings.h"
#include "private/logwindowthread.h"
#include "private/messagehookimp.h"
#include "private/videomanager.h"

#include <typeinfo>

using quillomard::e_error;
using quillomard::e_info;
using quillomard::GetLogOut;

qm_kernel* qm_kernel::s_instance = nullptr;

namespace
{

// Used only inside ASSERT messages, so a build whose ASSERT drops its arguments would otherwise
// warn about an unused function.
[[maybe_unused]] std::string ClassName()
{
    return quillomard::FormatClassName(typeid(qm_kernel));
}

} // namespace

std::string BoolText(bool value)
{
    return quillomard::ToString(value);
}

std::ostream& tab(std::ostream& os)
{
    return os.put('\t');
}

std::ostream& emptyline(std::ostream& os)
{
    return os << '\n' << std::endl;
}

quillomard::CaptionEffector Caption(const std::string& text)
{
    return quillomard::CaptionEffector(text, 5, '-', 1);
}

void ThrowKernelException(const std::string& message, const char* file, unsigned int line)
{
    quillomard::KernelException exception;
    exception.SetMessage(message);
    exception.SetFileLine(file, line);
    throw exception;
}

qm_kernel::qm_kernel()
{
    ASSERT(s_instance == nullptr, ClassName() + " singleton already created.");
    s_instance = this;
}

qm_kernel::~qm_kernel()
{
    ASSERT(s_instance != nullptr, "Destructing non-existent " + ClassName() + " singleton.");
    ReleaseKernelThread();
    // Clears the pointer only when it refers to this object, so destroying another instance cannot
    // unregister the registered one.
    if (s_instance == this)
        s_instance = nullptr;
}

qm_kernel& qm_kernel::Instance()
{
    ASSERT(s_instance != nullptr, ClassName() + " singleton is not created.");
    // Still needed where ASSERT does not stop the program: the caller gets an exception instead of
    // a null dereference.
    if (s_instance == nullptr)
        throw quillomard::InvalidUsageException();
    return *s_instance;
}

int qm_kernel::Run()
{
    try
    {
        quillomard::NewThrowsExceptionSentry newThrows;
        StartupLevel0();
    }
    catch (const quillomard::Exception& exception)
    {
        quillomard::ShowDialogOk("Exception Caught", exception.MakeDescription(true, true, true));
        return 1;
    }
    // The flag starts false, so returning from level 0 without an exception is not enough for 0;
    // the run must have set it.
    return m_cleanExit ? 0 : 1;
}

void qm_kernel::SetKernelLevel(quillomard::eKernelLevel level)
{
    if (level == m_kernelLevel)
        return;
    // Stored before the hook runs, so an application that calls GetKernelLevel from it sees the
    // new level. Levels below the configuration loop are not announced.
    m_kernelLevel = level;
    if (level >= quillomard::KernelLevel_ConfigLoop && m_application != nullptr)
        m_application->OnKernelLevelChanged(level);
}

// With recordFailure false the exception is logged and spoils the clean exit, but a failure
// recorded earlier stays as it was.
void qm_kernel::ReportException(const quillomard::Exception& exception, bool recordFailure)
{
    m_cleanExit = false;
    if (recordFailure)
        m_failureDesc = quillomard::FailureDesc(m_kernelLevel, &exception, nullptr);
    GetLogOut() << e_error << '\n'
                << Caption("Exception caught") << exception.MakeDescription(true, true, true)
                << '\n'
                << std::endl
                << e_info;
}

void qm_kernel::ReportStdException(const std::exception& exception, bool recordFailure)
{
    m_cleanExit = false;
    if (recordFailure)
        m_failureDesc = quillomard::FailureDesc(m_kernelLevel, nullptr, &exception);
    // typeid on the reference yields the dynamic type, so a std::bad_alloc is logged as such and
    // not as std::exception.
    GetLogOut() << e_error << '\n'
                << Caption("Exception caught") << quillomard::FormatClassName(typeid(exception))
                << "\n! " << exception.what() << '\n'
                << std::endl
                << e_info;
}

void qm_kernel::ReportHardException(const std::string& detail)
{
    m_cleanExit = false;
    GetLogOut() << e_error << '\n'
                << Caption("Hard exception caught at kernel-level " +
                           quillomard::ToString(static_cast<int>(m_kernelLevel)))
                << detail << '\n'
                << std::endl
                << e_info;
}

// Only writes the log line; the rethrow itself is left to the caller.
void qm_kernel::ReportHardRethrow()
{
    GetLogOut() << e_error << "Rethrowing hard-exception from kernel-level: "
                << static_cast<int>(m_kernelLevel) << '\n'
                << std::endl
                << e_info;
}

bool qm_kernel::FrameLoopCommandGate()
{
    if (m_inFrameLoop)
        return true;
    if (m_logStream != nullptr)
        GetLogOut() << e_error << "Command not allowed outside of frame-loop. Ignoring.\n"
                    << e_info;
    return false;
}

void qm_kernel::LeaveFrameLoop()
{
    // Cleared before the wake-up, so a loop that returns from waiting for messages already finds
    // the flag false.
    m_inFrameLoop = false;
    WakeMainWindow();
}

void qm_kernel::WakeMainWindow()
{
    if (m_videoManager != nullptr && m_videoManager->GetVideoWindow() != nullptr)
        m_videoManager->GetVideoWindow()->PostNullMessage();
}

void qm_kernel::SetAppWindowActive(bool active)
{
    if (active != m_appWindowActive)
    {
        // Set before anyone is told, so a callback that asks IsAppWindowActive gets the new state,
        // and a nested call with the same value does not notify again.
        m_appWindowActive = active;
        GetLogOut() << "AppWindowActive: " << BoolText(active) << std::endl;
        GUIApplicationWindowActivity(active);
        if (m_hidManager != nullptr)
            m_hidManager->OnAppWindowActive(active);
        m_application->OnWindowActive(active);
    }
    if (active)
        RestartFrameClock();
}

void qm_kernel::AppWindowGeometryChanged()
{
    if (m_hidManager != nullptr)
        m_hidManager->OnAppWindowGeometryChanged();
}

void qm_kernel::GUIApplicationWindowActivity(bool active)
{
    GUIManager_NotifyApplicationWindowActive(active);
}

// Must be called on the thread to be recorded, since the handle and ID are those of the caller.
// Releasing first keeps a repeated call from leaking the earlier handle.
void qm_kernel::RecordKernelThread()
{
    // The handle lets the thread's priority and boost be set and read back.
    ReleaseKernelThread();
    m_kernelThreadInfo.ThreadHandle = quillomard::platform::OpenCurrentThread();
    m_kernelThreadInfo.ThreadID = quillomard::platform::GetCurrentThreadId();
    m_kernelThreadInfo.Priority =
        quillomard::platform::GetThreadPriority(m_kernelThreadInfo.ThreadHandle);
    bool boostDisabled = false;
    // The query reports whether boost is disabled, so the answer is inverted, and a failed query
    // counts as enabled. Success with boostDisabled true gives false; failure gives true. The call
    // must stay left of the ||, because it fills boostDisabled.
    m_kernelThreadInfo.EnablePriorityBoost = !quillomard::platform::GetThreadPriorityBoost(
                                                 m_kernelThreadInfo.ThreadHandle, boostDisabled) ||
                                             !boostDisabled;
}

void qm_kernel::ReleaseKernelThread()
{
    quillomard::platform::CloseThreadHandle(m_kernelThreadInfo.ThreadHandle);
    m_kernelThreadInfo.ThreadHandle = nullptr;
    m_kernelThreadInfo.ThreadID = 0;
}

bool qm_kernel::IsKernelThread() const
{
    return m_kernelThreadInfo.ThreadID == quillomard::platform::GetCurrentThreadId();
}

std::string qm_kernel::CloseLog()
{
    if (m_kernelLogFile == nullptr)
        return std::string();
    // Closed before the copy, so that buffered lines are in the file.
    m_kernelLogFile->Close();
    const std::string& temporary = m_startupStrings->TempLogFile;
    if (m_keepLog &&
        quillomard::file_system::CopyFile(temporary, m_startupStrings->LogFilePath, true))
    {
        quillomard::file_system::DeleteFile(temporary);
        return m_startupStrings->LogFilePath;
    }
    // A failed copy leaves m_keepLog true, so this test fails and the temporary file survives as
    // the only log. It also survives when m_keepLog is false but the run was not clean.
    if (m_cleanExit && !m_keepLog)
    {
        quillomard::file_system::DeleteFile(temporary);
        return std::string();
    }
    return temporary;
}

void qm_kernel::LogWindowCloseOff()
{
    m_logWindowThread->SetCloseMode(false, false);
}

void qm_kernel::StopLogWindowThread()
{
    LogWindowCloseOff();
    if (m_logWindowThread->IsRunning())
    {
        // A quit message posted before the thread has its queue could be lost, and WaitExit would
        // then wait for a thread nobody told to stop.
        m_logWindowThread->WaitMessageQueueReady(0, 0);
        m_logWindowThread->PostStandardQuitMessage();
    }
    m_logWindowThread->WaitExit(true);
    // The thread has ended by now, so this picks up the last shutdown request or log lines it left
    // behind.
    ServiceOtherThreads();
}

void qm_kernel::ServiceOtherThreads()
{
    // Flushed first, so lines from other threads come ahead of anything the shutdown request logs.
    if (m_messageHook != nullptr)
        m_messageHook->FlushPending();
    if (m_logWindowThread != nullptr && m_logWindowThread->TakeShutdownRequest())
        RequestShutdown();
}

// The interface name alone decides, compared exactly and with case; the plug-in name is ignored.
bool qm_kernel::IsKernelGenericExtension(const std::string&, const std::string& interfaceName)
{
    return interfaceName == "LibWrapperDXErr8";
}
