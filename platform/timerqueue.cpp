/*
 * Runs timer callbacks on detached threads. One scheduler thread sleeps until the earliest entry
 * of m_schedule is due, queues that timer in m_calls and enters it again if it is periodic;
 * workers take timers from m_calls and run the callbacks with the mutex released. That one mutex
 * guards the queue's containers and counts. Deleting a timer does not stop a call already running,
 * so code about to free a parameter has to delete the timer first and then wait for its callbacks.
 */
#include "platform/timerqueue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace quillomard::platform
{

using Clock = std::chrono::steady_clock;

struct TimerQueueTimerObject
{
    WAITORTIMERCALLBACK callback = nullptr;
    void* parameter = nullptr;
    Clock::duration period{};
    unsigned int flags = 0;
    Clock::time_point due;
    bool deleted = false;
    bool callPending = false; // a call waits for a worker
    // True just while the timer has an entry in m_schedule; slot may be used only then.
    bool scheduled = false;
    std::multimap<Clock::time_point, std::shared_ptr<TimerQueueTimerObject>>::iterator slot;
};

namespace
{

using Timer = std::shared_ptr<TimerQueueTimerObject>;

// Workers beyond this many are made only for long-running callbacks, up to the
// hard limit; idle workers end after a while.
constexpr unsigned int kUsualWorkers = 32;
constexpr unsigned int kMostWorkers = 256;
constexpr std::chrono::seconds kIdleWorkerLife{30};

thread_local TimerQueueTimerObject* t_currentTimer = nullptr;

class TimerQueue
{
public:
    TimerHandle Create(WAITORTIMERCALLBACK callback, void* parameter, unsigned int dueTime,
                       unsigned int period, unsigned int flags)
    {
        auto timer = std::make_shared<TimerQueueTimerObject>();
        timer->callback = callback;
        timer->parameter = parameter;
        timer->period = std::chrono::milliseconds(period);
        timer->flags = flags;
        std::lock_guard lock(m_mutex);
        if (!m_schedulerStarted)
        {
            std::thread([this] { Schedule(); }).detach();
            m_schedulerStarted = true;
        }
        // The map holds the reference that keeps a timer alive between calls; queued and running
        // calls hold their own, so Delete may drop this one.
        m_timers.emplace(timer.get(), timer);
        Enter(timer, Clock::now() + std::chrono::milliseconds(dueTime));
        return timer.get();
    }

    bool Delete(TimerHandle handle)
    {
        std::lock_guard lock(m_mutex);
        auto entry = m_timers.find(handle);
        if (entry == m_timers.end())
            return false;
        Timer timer = entry->second;
        m_timers.erase(entry);
        timer->deleted = true;
        if (timer->scheduled)
        {
            m_schedule.erase(timer->slot);
            timer->scheduled = false;
        }
        return true;
    }

    // Counts the running calls of all timers that share the parameter. A queued call is not waited
    // for, and it may still start afterwards unless its timer was deleted.
    void WaitForCallbacks(const void* parameter)
    {
        std::unique_lock lock(m_mutex);
        // A callback that waits on its own parameter must not wait for itself: with 1 call running
        // it returns at once, with 2 it waits for the other.
        const int own = t_currentTimer && t_currentTimer->parameter == parameter ? 1 : 0;
        m_callEnded.wait(lock,
                         [&]
                         {
                             auto entry = m_runningByParameter.find(parameter);
                             return entry == m_runningByParameter.end() || entry->second <= own;
                         });
    }

private:
    // The caller holds the mutex.
    void Enter(const Timer& timer, Clock::time_point due)
    {
        timer->due = due;
        timer->slot = m_schedule.emplace(due, timer);
        timer->scheduled = true;
        m_scheduleChanged.notify_one();
    }

    // The scheduler thread: hands each due timer to a worker and enters the
    // next period of a periodic one.
    void Schedule()
    {
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            if (m_schedule.empty())
            {
                m_scheduleChanged.wait(lock);
                continue;
            }
            // A copy, because Delete may erase the entry while wait_until has the mutex released.
            const Clock::time_point due = m_schedule.begin()->first;
            const Clock::time_point now = Clock::now();
            if (due > now)
            {
                m_scheduleChanged.wait_until(lock, due);
                continue;
            }
            Timer timer = m_schedule.begin()->second;
            m_schedule.erase(m_schedule.begin());
            timer->scheduled = false;
            Dispatch(timer);
            // The next time counts from the last due time, so small delays do not add up; periods
            // missed altogether are not made up. With a period of 100 ms and due at 1000, handling
            // at 1030 gives 1100, and handling at 1250 gives 1250.
            if (timer->period.count() > 0)
                Enter(timer, std::max(timer->due + timer->period, now));
        }
    }

    // The caller holds the mutex.
    void Dispatch(const Timer& timer)
    {
        // A timer has at most one call queued, so a period that falls due before a worker took the
        // last one is dropped. The mark is cleared when a call starts, so a slow callback can
        // overlap the next.
        if (timer->callPending)
            return;
        timer->callPending = true;
        m_calls.push_back(timer);
        const bool longCall = (timer->flags & WT_EXECUTELONGFUNCTION) != 0;
        // Idle workers that were notified but have not woken still count as idle, hence the
        // comparison with the whole queue: 2 calls and 1 idle worker ask for another. From 32
        // workers on, only a long call adds one, up to 256.
        if (m_calls.size() > m_idleWorkers &&
            (m_workers < kUsualWorkers || (longCall && m_workers < kMostWorkers)))
        {
            ++m_workers;
            std::thread([this] { Work(); }).detach();
        }
        m_callWaiting.notify_one();
    }

    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            if (m_calls.empty())
            {
                ++m_idleWorkers;
                const bool woken = m_callWaiting.wait_for(lock, kIdleWorkerLife,
                                                          [this] { return !m_calls.empty(); });
                --m_idleWorkers;
                if (!woken)
                {
                    // The count drops under the same lock that found the queue empty, so Dispatch
                    // does not count on a worker that is leaving.
                    --m_workers;
                    return;
                }
            }
            Timer timer = m_calls.front();
            m_calls.pop_front();
            timer->callPending = false;
            if (timer->deleted)
                continue;
            // Counted before the mutex is released, so a wait that follows Delete either sees this
            // call or the call sees deleted. The callback runs unlocked and may itself create,
            // delete or wait for timers.
            ++m_runningByParameter[timer->parameter];
            lock.unlock();

            t_currentTimer = timer.get();
            timer->callback(timer->parameter, true);
            t_currentTimer = nullptr;

            lock.lock();
            auto entry = m_runningByParameter.find(timer->parameter);
            if (--entry->second == 0)
                m_runningByParameter.erase(entry);
            m_callEnded.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_scheduleChanged;
    std::condition_variable m_callWaiting;
    std::condition_variable m_callEnded;
    bool m_schedulerStarted = false;
    std::unordered_map<TimerHandle, Timer> m_timers;
    std::multimap<Clock::time_point, Timer> m_schedule;
    std::deque<Timer> m_calls;
    std::unordered_map<const void*, int> m_runningByParameter;
    unsigned int m_workers = 0;
    unsigned int m_idleWorkers = 0;
};

// The queue and its threads live as long as the process.
TimerQueue& DefaultQueue()
{
    // Never destroyed, because the detached threads may still use its mutex and containers while
    // static objects are torn down at exit.
    static TimerQueue* queue = new TimerQueue;
    return *queue;
}

} // namespace

TimerHandle CreateTimerQueueTimer(WAITORTIMERCALLBACK callback, void* parameter,
                                  unsigned int dueTime, unsigned int period, unsigned int flags)
{
    if (!callback)
        return nullptr;
    return DefaultQueue().Create(callback, parameter, dueTime, period, flags);
}

bool DeleteTimerQueueTimer(TimerHandle timer)
{
    return timer && DefaultQueue().Delete(timer);
}

void WaitForTimerQueueCallbacks(const void* parameter)
{
    DefaultQueue().WaitForCallbacks(parameter);
}

TimerHandle GetCurrentTimerQueueTimer()
{
    return t_currentTimer;
}

} // namespace quillomard::platform
