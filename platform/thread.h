// System threads. A thread is created held at its start gate, so that its
// creator can record the handle and id before the routine runs; StartThread
// opens the gate. The handle stays valid until CloseThreadHandle, which
// releases the system thread exactly once: it is joined when WaitForThread
// waited for its end, and otherwise detached.
//
// Priorities and the priority-boost setting are stored per thread and
// reported back; the system scheduler is not changed. Suspending or resuming
// a thread always reports failure.
#pragma once

namespace quillomard::platform
{

struct ThreadObject;
using ThreadHandle = ThreadObject*;
using ThreadStartRoutine = unsigned int (*)(void* argument);

// Thread priorities the framework names; other values are refused.
inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// Result of a refused suspend or resume.
inline constexpr unsigned int THREAD_SUSPEND_FAILED = 0xFFFFFFFF;

// A new thread waiting at its start gate, or null. threadId (optional)
// receives its id before the call returns.
ThreadHandle CreateThread(ThreadStartRoutine routine, void* argument, unsigned int* threadId);
// Lets the routine run. Once per thread; later calls change nothing.
void StartThread(ThreadHandle thread);
// Blocks until the thread has ended; false for a null handle or the calling
// thread itself. The first wait joins the system thread.
bool WaitForThread(ThreadHandle thread);
// False while the routine has not returned.
bool GetExitCodeThread(ThreadHandle thread, unsigned int& exitCode);
// Releases the handle. A thread never started ends without running its routine.
void CloseThreadHandle(ThreadHandle thread);

unsigned int GetThreadId(ThreadHandle thread);
unsigned int GetCurrentThreadId();
// A handle of the calling thread, for threads CreateThread did not make (the
// process's first thread): priorities and ids work on it, waiting for it
// does not. Released with CloseThreadHandle, which leaves the thread alone.
ThreadHandle OpenCurrentThread();

bool SetThreadPriority(ThreadHandle thread, int priority);
int GetThreadPriority(ThreadHandle thread);
bool SetThreadPriorityBoost(ThreadHandle thread, bool disableBoost);
bool GetThreadPriorityBoost(ThreadHandle thread, bool& boostDisabled);

unsigned int SuspendThread(ThreadHandle thread);
unsigned int ResumeThread(ThreadHandle thread);

void Sleep(unsigned int milliseconds);

} // namespace quillomard::platform
