/*
 * Runs routines on pthreads behind a start gate. CreateThread starts the pthread at once, but
 * Trampoline publishes its id and then waits until StartThread opens the gate or CloseThreadHandle
 * cancels it. The mutex and condition variable in ThreadObject carry the id, the gate and the
 * routine's end between threads. Whichever of the handle's owner and the trampoline lets go last
 * frees the object, and joinClaimed keeps the pthread from being both joined and detached.
 */
#include "platform/thread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace quillomard::platform
{

struct ThreadObject
{
    enum class Gate
    {
        Closed,
        Open,
        Cancelled
    };

    pthread_t thread{};
    ThreadStartRoutine routine = nullptr;
    void* argument = nullptr;

    std::mutex mutex;
    std::condition_variable changed;
    Gate gate = Gate::Closed;
    bool idKnown = false;
    unsigned int id = 0;
    bool finished = false;
    unsigned int exitCode = 0;
    bool joinClaimed = false; // by the first WaitForThread, or by a detach

    std::atomic<int> priority{THREAD_PRIORITY_NORMAL};
    std::atomic<bool> boostDisabled{false};

    // The handle's owner and the running thread each hold one.
    std::atomic<int> references{2};
};

namespace
{

// fetch_sub gives the count before the subtraction, so 1 means the last holder. The caller must
// have let go of the object's mutex, which the delete destroys.
void Release(ThreadObject* thread)
{
    if (thread->references.fetch_sub(1) == 1)
        delete thread;
}

void* Trampoline(void* argument)
{
    ThreadObject* thread = static_cast<ThreadObject*>(argument);
    bool run;
    {
        std::unique_lock lock(thread->mutex);
        thread->id = static_cast<unsigned int>(gettid());
        thread->idKnown = true;
        thread->changed.notify_all();
        thread->changed.wait(lock, [thread] { return thread->gate != ThreadObject::Gate::Closed; });
        // A cancelled gate still passes through the code below: the routine is skipped, the exit
        // code is 0 and the reference is given back.
        run = thread->gate == ThreadObject::Gate::Open;
    }
    const unsigned int exitCode = run ? thread->routine(thread->argument) : 0;
    {
        std::lock_guard lock(thread->mutex);
        thread->exitCode = exitCode;
        thread->finished = true;
        thread->changed.notify_all();
    }
    Release(thread);
    return nullptr;
}

bool IsCallingThread(const ThreadObject& thread)
{
    return pthread_equal(thread.thread, pthread_self()) != 0;
}

constexpr std::array<int, 7> kPriorities{THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,
                                         THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                         THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                         THREAD_PRIORITY_TIME_CRITICAL};

} // namespace

ThreadHandle CreateThread(ThreadStartRoutine routine, void* argument, unsigned int* threadId)
{
    if (!routine)
        return nullptr;
    ThreadObject* thread = new ThreadObject;
    thread->routine = routine;
    thread->argument = argument;
    if (pthread_create(&thread->thread, nullptr, &Trampoline, thread) != 0)
    {
        // No trampoline exists to give back the second reference, so the object is deleted
        // directly.
        delete thread;
        return nullptr;
    }
    std::unique_lock lock(thread->mutex);
    thread->changed.wait(lock, [thread] { return thread->idKnown; });
    if (threadId)
        *threadId = thread->id;
    return thread;
}

void StartThread(ThreadHandle thread)
{
    if (!thread)
        return;
    std::lock_guard lock(thread->mutex);
    if (thread->gate == ThreadObject::Gate::Closed)
        thread->gate = ThreadObject::Gate::Open;
    thread->changed.notify_all();
}

bool WaitForThread(ThreadHandle thread)
{
    if (!thread || IsCallingThread(*thread))
        return false;
    std::unique_lock lock(thread->mutex);
    if (!thread->joinClaimed)
    {
        // Claimed under the mutex, joined outside it: the ending thread needs that mutex to set
        // finished, so joining with it held would deadlock.
        thread->joinClaimed = true;
        lock.unlock();
        pthread_join(thread->thread, nullptr);
        return true;
    }
    // A pthread can be joined only once, so later waiters watch finished instead and may return
    // slightly before the system thread is gone.
    thread->changed.wait(lock, [thread] { return thread->finished; });
    return true;
}

bool GetExitCodeThread(ThreadHandle thread, unsigned int& exitCode)
{
    if (!thread)
        return false;
    std::lock_guard lock(thread->mutex);
    if (!thread->finished)
        return false;
    exitCode = thread->exitCode;
    return true;
}

void CloseThreadHandle(ThreadHandle thread)
{
    if (!thread)
        return;
    {
        std::lock_guard lock(thread->mutex);
        // A thread still at its gate would otherwise wait forever, as no handle is left to start
        // it.
        if (thread->gate == ThreadObject::Gate::Closed)
        {
            thread->gate = ThreadObject::Gate::Cancelled;
            thread->changed.notify_all();
        }
        if (!thread->joinClaimed)
        {
            thread->joinClaimed = true;
            pthread_detach(thread->thread);
        }
    }
    Release(thread);
}

unsigned int GetThreadId(ThreadHandle thread)
{
    // Read without the mutex: the id is set before the handle is handed out and does not change
    // afterwards.
    return thread ? thread->id : 0;
}

unsigned int GetCurrentThreadId()
{
    return static_cast<unsigned int>(gettid());
}

ThreadHandle OpenCurrentThread()
{
    // The open gate and the claimed join make CloseThreadHandle skip both the cancel and the
    // detach, and with one reference it frees the object at once. Each call makes a new object, so
    // a priority set through one handle does not show in another.
    ThreadObject* thread = new ThreadObject;
    thread->thread = pthread_self();
    thread->gate = ThreadObject::Gate::Open;
    thread->id = GetCurrentThreadId();
    thread->idKnown = true;
    thread->joinClaimed = true; // never joined nor detached through this handle
    thread->references = 1;     // no trampoline holds it
    return thread;
}

bool SetThreadPriority(ThreadHandle thread, int priority)
{
    if (!thread || std::find(kPriorities.begin(), kPriorities.end(), priority) == kPriorities.end())
        return false;
    thread->priority = priority;
    return true;
}

int GetThreadPriority(ThreadHandle thread)
{
    return thread ? thread->priority.load() : THREAD_PRIORITY_ERROR_RETURN;
}

bool SetThreadPriorityBoost(ThreadHandle thread, bool disableBoost)
{
    if (!thread)
        return false;
    thread->boostDisabled = disableBoost;
    return true;
}

bool GetThreadPriorityBoost(ThreadHandle thread, bool& boostDisabled)
{
    if (!thread)
        return false;
    boostDisabled = thread->boostDisabled;
    return true;
}

unsigned int SuspendThread(ThreadHandle)
{
    return THREAD_SUSPEND_FAILED;
}

unsigned int ResumeThread(ThreadHandle)
{
    return THREAD_SUSPEND_FAILED;
}

void Sleep(unsigned int milliseconds)
{
    if (milliseconds == 0)
    {
        sched_yield();
        return;
    }
    // 2500 ms becomes 2 s and 500000000 ns, which keeps the nanoseconds below the 1000000000 that
    // nanosleep refuses.
    timespec remaining{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * 1000000L};
    // When a signal interrupts it, nanosleep stores the time left in remaining, so the next turn
    // sleeps only the rest.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

} // namespace quillomard::platform
