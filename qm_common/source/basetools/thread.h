// The base of every worker thread. A derived class supplies the body, DoWork;
// Run starts it on a system thread and its result becomes the exit code.
//
// Handshakes (neither has a time-out):
// - ready: the owner calls WaitReady after Run; the body sets itself up, then
//   calls SignalReady.
// - stop, polling body: the owner calls SignalExit, then WaitExit(true); the
//   body polls QueryContinue or IsExitSignaled, or blocks in WaitExitSignal.
// - stop, message-loop body: the owner calls WaitMessageQueueReady(0, 0),
//   PostStandardQuitMessage, then WaitExit(true); the body leaves its loop on
//   WM_QUIT.
// The owner stops the body and waits for its end before it destroys the object.
#pragma once

#include "basetools/syncprimitives.h"
#include "platform/thread.h"

#include <atomic>

namespace quillomard
{

class Thread
{
public:
    // Throws SystemResourceException when the events cannot be made.
    Thread();
    // Reports a body that still runs; it neither stops nor waits for it.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body. Throws SystemResourceException when the exit event
    // cannot be reset or the system thread cannot be made. A second start
    // while the body runs is reported and refused.
    void Run();
    // True from Run until the body has returned.
    bool IsRunning() const { return m_handle.load() != nullptr; }
    bool WaitReady() { return m_readyEvent.WaitInfinite(); }
    // While running: clears the continue flag, then sets the exit event.
    void SignalExit();
    // Waits for the end of the thread; closeHandle then releases it.
    void WaitExit(bool closeHandle);
    unsigned int GetLastExitCode() const { return m_lastExitCode.load(); }
    platform::ThreadHandle GetThreadHandle() const { return m_handle.load(); }
    unsigned int GetThreadID() const { return m_id.load(); }

    // Settings made while not running are applied by the next Run; while
    // running they keep what the system reports back.
    void SetPriority(int priority);
    int GetPriority() const { return m_priority; }
    void EnablePriorityBoost(bool enable);
    bool IsEnabledPriorityBoost() const { return m_priorityBoost; }

    // Thread messages; false while not running or while the body has no
    // message queue yet.
    bool PostStandardMessage(unsigned int message, unsigned int wParam, long lParam);
    bool PostStandardNullMessage();
    bool PostStandardQuitMessage();
    // Posts WM_NULL until the body's queue takes it: up to tries + 1 posts with
    // a sleep of milliseconds between; tries 0 means no limit. False when the
    // thread is not running or ends meanwhile.
    bool WaitMessageQueueReady(unsigned int tries, unsigned int milliseconds);

    bool Suspend();
    bool Resume();

protected:
    virtual unsigned int DoWork() = 0;

    void SignalReady() { m_readyEvent.Set(); }
    bool QueryContinue() const { return m_continue.load(); }
    // Consumes the exit signal it finds; a failed wait reads as signalled.
    bool IsExitSignaled();
    void WaitExitSignal() { m_exitEvent.WaitInfinite(); }
    Event& GetExitEvent() { return m_exitEvent; }
    Event& GetReadyEvent() { return m_readyEvent; }

private:
    static unsigned int WorkFunctionMapper(void* argument);
    // Releases the system thread of an earlier run exactly once.
    void ReleaseSystemThread();

    // Set by Run before the body may start, cleared by the body's thread when
    // DoWork has returned.
    std::atomic<platform::ThreadHandle> m_handle{nullptr};
    std::atomic<unsigned int> m_id{0};
    int m_priority = platform::THREAD_PRIORITY_NORMAL;
    bool m_priorityBoost = true;
    std::atomic<unsigned int> m_lastExitCode{0};
    Event m_exitEvent;
    Event m_readyEvent;
    std::atomic<bool> m_continue{false};
    // The owner's reference on the system thread of the last run; released by
    // WaitExit(true), the next Run or the destructor.
    platform::ThreadHandle m_systemThread = nullptr;
};

} // namespace quillomard
