/*
 * Runs a derived class's DoWork on a system thread and manages its start, stop and release. Two
 * handles divide the work: m_handle says whether the body runs and is cleared by the worker
 * itself, while m_systemThread belongs to the owner and stays valid for joining after the body has
 * returned. Settings, messages and suspension go through the first, waiting and closing through
 * the second.
 */
#include "basetools/thread.h"

#include "basetools/assertion.h"
#include "basetools/exception.h"
#include "basetools/stringutils.h"
#include "platform/messagequeue.h"

#include <string>

namespace quillomard
{

Thread::Thread() = default;

Thread::~Thread()
{
    VERIFY(!IsRunning(), "Destroying thread-object while thread is still executing: ThreadID = " +
                             ToString(GetThreadID()));
    ReleaseSystemThread();
}

void Thread::Run()
{
    VERIFY(!IsRunning(), "Thread is already running.");
    if (IsRunning())
        return;
    // A signal left from an earlier SignalExit would otherwise stop the new body at once.
    if (!m_exitEvent.Reset())
        QM_THROW(SystemResourceException, "Failed to reset exit-signal.");
    m_continue = true;
    ReleaseSystemThread();

    // The thread waits at its start gate until the handle and id are stored,
    // so a body that returns at once still leaves the object not running.
    unsigned int id = 0;
    const platform::ThreadHandle handle = platform::CreateThread(&WorkFunctionMapper, this, &id);
    if (!handle)
        QM_THROW(SystemResourceException, "_beginthreadex() failed.");
    m_systemThread = handle;
    m_id = id;
    m_handle = handle;
    // Both setters reach the system only through m_handle, so they follow its assignment; they
    // precede StartThread so that the body begins with these settings.
    SetPriority(m_priority);
    EnablePriorityBoost(m_priorityBoost);
    platform::StartThread(handle);
}

void Thread::SignalExit()
{
    if (!IsRunning())
        return;
    // The flag goes first: a body woken by the event then already finds QueryContinue false.
    m_continue = false;
    m_exitEvent.Set();
}

void Thread::WaitExit(bool closeHandle)
{
    // Waits on the owner's handle, since m_handle may be null while the thread is still on its way
    // out. A failed wait keeps the handle for a later release.
    if (!m_systemThread || !platform::WaitForThread(m_systemThread))
        return;
    if (closeHandle)
    {
        platform::CloseThreadHandle(m_systemThread);
        m_systemThread = nullptr;
        m_id = 0;
        m_handle = nullptr;
    }
}

void Thread::ReleaseSystemThread()
{
    if (!m_systemThread)
        return;
    // A body that has returned is joined; one that still runs (a usage error
    // reported by the destructor) is let go.
    if (!IsRunning())
        platform::WaitForThread(m_systemThread);
    platform::CloseThreadHandle(m_systemThread);
    m_systemThread = nullptr;
}

void Thread::SetPriority(int priority)
{
    m_priority = priority;
    // Loaded once, because the worker may clear m_handle between the test and the calls.
    if (const platform::ThreadHandle handle = m_handle.load())
    {
        platform::SetThreadPriority(handle, priority);
        m_priority = platform::GetThreadPriority(handle);
    }
}

void Thread::EnablePriorityBoost(bool enable)
{
    m_priorityBoost = enable;
    if (const platform::ThreadHandle handle = m_handle.load())
    {
        // The system call takes a "disable" flag, hence the inversion here and on reading back.
        platform::SetThreadPriorityBoost(handle, !enable);
        bool disabled = false;
        if (platform::GetThreadPriorityBoost(handle, disabled))
            m_priorityBoost = !disabled;
    }
}

bool Thread::PostStandardMessage(unsigned int message, unsigned int wParam, long lParam)
{
    if (!IsRunning())
        return false;
    return platform::PostThreadMessage(m_id.load(), message, wParam,
                                       static_cast<platform::LPARAM>(lParam));
}

bool Thread::PostStandardNullMessage()
{
    return PostStandardMessage(platform::WM_NULL, 0, 0);
}

bool Thread::PostStandardQuitMessage()
{
    return PostStandardMessage(platform::WM_QUIT, 0, 0);
}

bool Thread::WaitMessageQueueReady(unsigned int tries, unsigned int milliseconds)
{
    if (!IsRunning())
        return false;
    unsigned int remaining = tries;
    for (;;)
    {
        if (PostStandardNullMessage())
            return true;
        // With tries = 2 there are three posts and two sleeps before false is returned.
        if (tries != 0)
        {
            if (remaining == 0)
                return false;
            --remaining;
        }
        platform::Sleep(milliseconds);
        if (!IsRunning())
            return false;
    }
}

bool Thread::Suspend()
{
    VERIFY(IsRunning(), "Thread is not running.");
    return platform::SuspendThread(m_handle.load()) != platform::THREAD_SUSPEND_FAILED;
}

bool Thread::Resume()
{
    VERIFY(IsRunning(), "Thread is not running.");
    return platform::ResumeThread(m_handle.load()) != platform::THREAD_SUSPEND_FAILED;
}

bool Thread::IsExitSignaled()
{
    bool timedOut = false;
    // A zero time-out only polls. Once a signal has been taken, the next call returns false unless
    // SignalExit came again, whereas QueryContinue stays false until the next Run.
    if (!m_exitEvent.Wait(0, timedOut))
        return true;
    return !timedOut;
}

unsigned int Thread::WorkFunctionMapper(void* argument)
{
    Thread& thread = *static_cast<Thread*>(argument);
    const unsigned int exitCode = thread.DoWork();
    // Stored before m_handle is cleared, so an owner that sees the thread not running reads the
    // final code.
    thread.m_lastExitCode = exitCode;
    thread.m_id = 0;
    // From here on the object reads as not running and may be destroyed.
    thread.m_handle = nullptr;
    return exitCode;
}

} // namespace quillomard
