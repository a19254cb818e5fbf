// Alarm timers on the system timer queue: a handler called once after a due
// time, or periodically, on a worker thread of the queue (never on the
// owner's thread). With a period shorter than the handler's run time, calls
// may overlap on several workers.
//
// A handler stops its own timer by returning true. StopPeriodic, and the
// destructor, wait until every running call of the timer's handlers has
// ended; while they wait the timer cannot be started again.
#pragma once

#include "basetools/syncprimitives.h"
#include "platform/timerqueue.h"

namespace quillomard
{

class AlarmTimer;

class AlarmHandler
{
public:
    // True tells the queue that OnAlarm runs long.
    virtual bool QueryHintLongExecution();
    // True asks the timer to stop.
    virtual bool OnAlarm(AlarmTimer& timer) = 0;

protected:
    // Handlers are not deleted through this interface.
    ~AlarmHandler() = default;
};

class AlarmTimer
{
public:
    AlarmTimer() = default;
    ~AlarmTimer() { StopPeriodic(); }
    AlarmTimer(const AlarmTimer&) = delete;
    AlarmTimer& operator=(const AlarmTimer&) = delete;

    // One call after dueTime milliseconds. False when a timer already runs
    // (it is left alone) or the queue refuses.
    bool FireOnce(AlarmHandler& handler, unsigned int dueTime);
    // The first call after dueTime milliseconds, then one every period
    // milliseconds; a period of 0 counts as 1. False as FireOnce.
    bool StartPeriodic(AlarmHandler& handler, unsigned int dueTime, unsigned int period);
    // Stops the timer and waits until running calls have ended. From one of
    // the timer's own handlers it does not wait for that call, and does
    // nothing when another thread is stopping the timer already.
    void StopPeriodic();
    bool IsRunning() const;

private:
    bool Activate(AlarmHandler& handler, unsigned int dueTime, unsigned int period);
    // Takes the timer out under the timer lock and deletes it after leaving
    // the lock, so handlers that use the timer meanwhile do not block the
    // stop. With only, a timer other than that one is left alone.
    void Deactivate(bool wait, platform::TimerHandle only = nullptr);
    static void AlarmHandlerMapper(void* parameter, bool timerFired);

    mutable CriticalSection m_timerLock;
    CriticalSection m_stopLock;
    AlarmHandler* m_handler = nullptr;
    platform::TimerHandle m_timer = nullptr;
    bool m_oneShot = false;
    bool m_stopping = false; // a stop waits for running calls
};

} // namespace quillomard
