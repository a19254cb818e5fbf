#include "basetools/alarmtimer.h"

namespace quillomard
{

namespace
{

// The alarm timer whose handler runs on this thread.
thread_local AlarmTimer* t_handlerOf = nullptr;

} // namespace

bool AlarmHandler::QueryHintLongExecution()
{
    return false;
}

bool AlarmTimer::FireOnce(AlarmHandler& handler, unsigned int dueTime)
{
    return Activate(handler, dueTime, 0);
}

bool AlarmTimer::StartPeriodic(AlarmHandler& handler, unsigned int dueTime, unsigned int period)
{
    return Activate(handler, dueTime, period == 0 ? 1 : period);
}

void AlarmTimer::StopPeriodic()
{
    if (t_handlerOf == this)
    {
        // Blocking here would wait for the owner, who may be waiting for this call.
        if (m_stopLock.TryEnter())
        {
            Deactivate(true);
            m_stopLock.Leave();
        }
        return;
    }
    CriticalSectionSentry sentry(m_stopLock);
    Deactivate(true);
}

bool AlarmTimer::IsRunning() const
{
    CriticalSectionSentry sentry(m_timerLock);
    return m_timer != nullptr;
}

bool AlarmTimer::Activate(AlarmHandler& handler, unsigned int dueTime, unsigned int period)
{
    CriticalSectionSentry sentry(m_timerLock);
    if (m_timer || m_stopping)
        return false;
    const unsigned int flags = handler.QueryHintLongExecution() ? platform::WT_EXECUTELONGFUNCTION
                                                                : platform::WT_EXECUTEDEFAULT;
    m_handler = &handler;
    m_oneShot = period == 0;
    // A call that comes before the handle is stored waits for the timer lock.
    m_timer = platform::CreateTimerQueueTimer(&AlarmHandlerMapper, this, dueTime, period, flags);
    if (!m_timer)
    {
        m_handler = nullptr;
        return false;
    }
    return true;
}

void AlarmTimer::Deactivate(bool wait, platform::TimerHandle only)
{
    platform::TimerHandle timer = nullptr;
    {
        CriticalSectionSentry sentry(m_timerLock);
        if (!only || m_timer == only)
        {
            timer = m_timer;
            m_timer = nullptr;
            m_handler = nullptr;
        }
        if (wait)
            m_stopping = true;
    }
    if (timer)
        platform::DeleteTimerQueueTimer(timer);
    if (wait)
    {
        // Also covers calls of timers that stopped themselves earlier.
        platform::WaitForTimerQueueCallbacks(this);
        CriticalSectionSentry sentry(m_timerLock);
        m_stopping = false;
    }
}

void AlarmTimer::AlarmHandlerMapper(void* parameter, bool)
{
    AlarmTimer& timer = *static_cast<AlarmTimer*>(parameter);
    const platform::TimerHandle firing = platform::GetCurrentTimerQueueTimer();
    AlarmHandler* handler = nullptr;
    bool oneShot = false;
    {
        CriticalSectionSentry sentry(timer.m_timerLock);
        if (timer.m_timer != firing)
            return; // a late call of a timer stopped meanwhile
        handler = timer.m_handler;
        oneShot = timer.m_oneShot;
    }

    AlarmTimer* const outer = t_handlerOf;
    t_handlerOf = &timer;
    const bool stop = handler->OnAlarm(timer);
    t_handlerOf = outer;

    if (!stop && !oneShot)
        return;
    // An owner inside StopPeriodic holds the stop lock and is stopping the
    // timer already; this call must not wait for it.
    if (timer.m_stopLock.TryEnter())
    {
        timer.Deactivate(false, firing);
        timer.m_stopLock.Leave();
    }
}

} // namespace quillomard
