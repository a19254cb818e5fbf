// The process's timer queue: timers whose callbacks run on worker threads of
// the queue, once after a due time or periodically. Calls of one periodic
// timer may overlap on several workers when a callback runs longer than the
// period; a timer never has more than one call waiting for a worker.
#pragma once

namespace quillomard::platform
{

struct TimerQueueTimerObject;
using TimerHandle = TimerQueueTimerObject*;

// parameter is the one given at creation; timerFired is always true.
using WAITORTIMERCALLBACK = void (*)(void* parameter, bool timerFired);

// Execution hints. Long-running callbacks may have workers beyond the pool's
// usual size, so that they do not hold up the other timers.
inline constexpr unsigned int WT_EXECUTEDEFAULT = 0x00000000;
inline constexpr unsigned int WT_EXECUTELONGFUNCTION = 0x00000010;

// A timer that first fires after dueTime milliseconds and then every period
// milliseconds (0: only once). Null when the callback is null.
TimerHandle CreateTimerQueueTimer(WAITORTIMERCALLBACK callback, void* parameter,
                                  unsigned int dueTime, unsigned int period, unsigned int flags);
// No call of the timer starts once this returns; calls already running go on.
// The handle is invalid afterwards. Safe from the timer's own callback.
bool DeleteTimerQueueTimer(TimerHandle timer);
// Blocks until no callback with this parameter runs, not counting one that
// runs on the calling thread. Timers of the parameter that still exist may
// start new calls afterwards.
void WaitForTimerQueueCallbacks(const void* parameter);
// The timer whose callback runs on the calling thread; null on any other thread.
TimerHandle GetCurrentTimerQueueTimer();

} // namespace quillomard::platform
