#include "platform/messagequeue.h"

#include "platform/thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quillomard::platform
{

namespace detail
{
QueueTask::~QueueTask() = default;
} // namespace detail

namespace
{

using Clock = std::chrono::steady_clock;

struct QueueTimer
{
    HWND hwnd = 0;
    std::uintptr_t id = 0;
    unsigned int elapse = 0;
    LPARAM procedure = 0;
    Clock::time_point due;
};

std::uint32_t MessageTime()
{
    const auto now = Clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

struct Queue
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<MSG> messages;
    bool quitRequested = false;
    int quitCode = 0;
    std::deque<std::shared_ptr<detail::QueueTask>> tasks;
    std::vector<HWND> paint; // windows with an invalid area, oldest first
    std::vector<QueueTimer> timers;

    // The earliest due time of the timers, when there are any.
    std::optional<Clock::time_point> NextDue() const
    {
        std::optional<Clock::time_point> next;
        for (const QueueTimer& timer : timers)
            if (!next || timer.due < *next)
                next = timer.due;
        return next;
    }

    QueueTimer* DueTimer(Clock::time_point now)
    {
        QueueTimer* due = nullptr;
        for (QueueTimer& timer : timers)
            if (timer.due <= now && (!due || timer.due < due->due))
                due = &timer;
        return due;
    }

    bool Ready(Clock::time_point now)
    {
        return !messages.empty() || quitRequested || !paint.empty() || DueTimer(now);
    }

    // The next message, when there is one; the caller holds the mutex.
    bool Take(MSG& msg, bool remove)
    {
        if (!messages.empty())
        {
            msg = messages.front();
            if (remove)
                messages.pop_front();
            return true;
        }
        if (quitRequested)
        {
            msg = MSG{};
            msg.message = WM_QUIT;
            msg.wParam = static_cast<WPARAM>(quitCode);
            msg.time = MessageTime();
            if (remove)
                quitRequested = false;
            return true;
        }
        if (!paint.empty())
        {
            msg = MSG{};
            msg.message = 0x000F; // WM_PAINT
            msg.hwnd = paint.front();
            msg.time = MessageTime();
            return true;
        }
        const Clock::time_point now = Clock::now();
        if (QueueTimer* timer = DueTimer(now))
        {
            msg = MSG{};
            msg.message = WM_TIMER;
            msg.hwnd = timer->hwnd;
            msg.wParam = timer->id;
            msg.lParam = timer->procedure;
            msg.time = MessageTime();
            if (remove)
                timer->due = now + std::chrono::milliseconds(timer->elapse);
            return true;
        }
        return false;
    }
};

// The queues of the process by thread id. Never destroyed, so that threads
// ending during static destruction can still remove theirs.
struct Queues
{
    std::mutex mutex;
    std::unordered_map<unsigned int, std::shared_ptr<Queue>> byThread;
};

Queues& AllQueues()
{
    static Queues* queues = new Queues;
    return *queues;
}

std::shared_ptr<Queue> FindQueue(unsigned int threadId)
{
    Queues& queues = AllQueues();
    std::lock_guard lock(queues.mutex);
    auto entry = queues.byThread.find(threadId);
    return entry == queues.byThread.end() ? nullptr : entry->second;
}

// The calling thread's queue, taken out of the registry when the thread ends;
// work still waiting for it is abandoned then.
struct OwnQueueHolder
{
    std::shared_ptr<Queue> queue;
    unsigned int threadId = 0;

    ~OwnQueueHolder()
    {
        if (!queue)
            return;
        {
            Queues& queues = AllQueues();
            std::lock_guard lock(queues.mutex);
            auto entry = queues.byThread.find(threadId);
            if (entry != queues.byThread.end() && entry->second == queue)
                queues.byThread.erase(entry);
        }
        std::deque<std::shared_ptr<detail::QueueTask>> abandoned;
        {
            std::lock_guard lock(queue->mutex);
            abandoned.swap(queue->tasks);
        }
        for (auto& task : abandoned)
            task->Abandon();
    }
};

thread_local OwnQueueHolder t_ownQueue;

Queue& OwnQueue()
{
    if (!t_ownQueue.queue)
    {
        t_ownQueue.threadId = GetCurrentThreadId();
        t_ownQueue.queue = std::make_shared<Queue>();
        Queues& queues = AllQueues();
        std::lock_guard lock(queues.mutex);
        queues.byThread[t_ownQueue.threadId] = t_ownQueue.queue;
    }
    return *t_ownQueue.queue;
}

// Runs the tasks queued for the calling thread; true when there were any.
bool RunOwnTasks(Queue& queue)
{
    bool ran = false;
    for (;;)
    {
        std::shared_ptr<detail::QueueTask> task;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.tasks.empty())
                return ran;
            task = std::move(queue.tasks.front());
            queue.tasks.pop_front();
        }
        task->Run();
        ran = true;
    }
}

// Waits until a message, a task or the next timer is due; the caller holds the lock.
void WaitForWork(Queue& queue, std::unique_lock<std::mutex>& lock,
                 const std::function<bool()>& alsoDone = {})
{
    auto ready = [&queue, &alsoDone]
    {
        return !queue.tasks.empty() || queue.Ready(Clock::now()) || (alsoDone && alsoDone());
    };
    while (!ready())
    {
        if (const auto due = queue.NextDue())
            queue.arrived.wait_until(lock, *due);
        else
            queue.arrived.wait(lock);
    }
}

bool PeekOwn(MSG& msg, unsigned int removeFlags)
{
    Queue& queue = OwnQueue();
    RunOwnTasks(queue);
    bool found = false;
    {
        std::lock_guard lock(queue.mutex);
        found = queue.Take(msg, (removeFlags & PM_REMOVE) != 0);
    }
    if (found && (removeFlags & PM_REMOVE))
        detail::OnMessageRetrieved(msg);
    return found;
}

} // namespace

bool PostThreadMessage(unsigned int threadId, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return detail::PostQueueMessage(threadId, msg, false);
}

bool PeekMessage(MSG& msg, unsigned int removeFlags)
{
    return PeekOwn(msg, removeFlags);
}

bool GetMessage(MSG& msg)
{
    Queue& queue = OwnQueue();
    for (;;)
    {
        if (PeekOwn(msg, PM_REMOVE))
            return msg.message != WM_QUIT;
        std::unique_lock lock(queue.mutex);
        WaitForWork(queue, lock);
    }
}

void WaitMessage()
{
    Queue& queue = OwnQueue();
    for (;;)
    {
        RunOwnTasks(queue);
        std::unique_lock lock(queue.mutex);
        if (queue.Ready(Clock::now()))
            return;
        WaitForWork(queue, lock);
    }
}

void PostQuitMessage(int exitCode)
{
    Queue& queue = OwnQueue();
    std::lock_guard lock(queue.mutex);
    queue.quitRequested = true;
    queue.quitCode = exitCode;
    queue.arrived.notify_all();
}

namespace detail
{

void EnsureMessageQueue()
{
    OwnQueue();
}

bool PostQueueMessage(unsigned int threadId, const MSG& msg, bool front)
{
    std::shared_ptr<Queue> queue = FindQueue(threadId);
    if (!queue)
        return false;
    std::lock_guard lock(queue->mutex);
    if (queue->messages.size() >= kMessageQueueLimit)
        return false;
    MSG stamped = msg;
    if (stamped.time == 0)
        stamped.time = MessageTime();
    if (front)
        queue->messages.push_front(stamped);
    else
        queue->messages.push_back(stamped);
    queue->arrived.notify_all();
    return true;
}

bool PostQueueTask(unsigned int threadId, std::shared_ptr<QueueTask> task)
{
    std::shared_ptr<Queue> queue = FindQueue(threadId);
    if (!queue)
        return false;
    std::lock_guard lock(queue->mutex);
    queue->tasks.push_back(std::move(task));
    queue->arrived.notify_all();
    return true;
}

void RunTasksUntil(const std::function<bool()>& done)
{
    Queue& queue = OwnQueue();
    for (;;)
    {
        RunOwnTasks(queue);
        std::unique_lock lock(queue.mutex);
        if (done())
            return;
        queue.arrived.wait(lock, [&queue, &done] { return !queue.tasks.empty() || done(); });
        if (queue.tasks.empty())
            return;
    }
}

void WakeQueue(unsigned int threadId)
{
    if (std::shared_ptr<Queue> queue = FindQueue(threadId))
    {
        std::lock_guard lock(queue->mutex);
        queue->arrived.notify_all();
    }
}

void SetQueuePaint(unsigned int threadId, HWND hwnd, bool pending)
{
    std::shared_ptr<Queue> queue = FindQueue(threadId);
    if (!queue)
        return;
    std::lock_guard lock(queue->mutex);
    auto entry = std::find(queue->paint.begin(), queue->paint.end(), hwnd);
    if (pending && entry == queue->paint.end())
    {
        queue->paint.push_back(hwnd);
        queue->arrived.notify_all();
    }
    else if (!pending && entry != queue->paint.end())
        queue->paint.erase(entry);
}

bool SetQueueTimer(unsigned int threadId, HWND hwnd, std::uintptr_t id, unsigned int elapse,
                   LPARAM procedure)
{
    std::shared_ptr<Queue> queue = FindQueue(threadId);
    if (!queue)
        return false;
    std::lock_guard lock(queue->mutex);
    QueueTimer timer{hwnd, id, elapse, procedure, Clock::now() + std::chrono::milliseconds(elapse)};
    auto same = std::find_if(queue->timers.begin(), queue->timers.end(),
                             [&](const QueueTimer& t) { return t.hwnd == hwnd && t.id == id; });
    if (same != queue->timers.end())
        *same = timer;
    else
        queue->timers.push_back(timer);
    queue->arrived.notify_all();
    return true;
}

bool KillQueueTimer(unsigned int threadId, HWND hwnd, std::uintptr_t id)
{
    std::shared_ptr<Queue> queue = FindQueue(threadId);
    if (!queue)
        return false;
    std::lock_guard lock(queue->mutex);
    auto same = std::find_if(queue->timers.begin(), queue->timers.end(),
                             [&](const QueueTimer& t) { return t.hwnd == hwnd && t.id == id; });
    if (same == queue->timers.end())
        return false;
    queue->timers.erase(same);
    return true;
}

void PurgeQueueWindow(unsigned int threadId, HWND hwnd)
{
    std::shared_ptr<Queue> queue = FindQueue(threadId);
    if (!queue || hwnd == 0)
        return;
    std::lock_guard lock(queue->mutex);
    std::erase_if(queue->messages, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    std::erase(queue->paint, hwnd);
    std::erase_if(queue->timers, [hwnd](const QueueTimer& t) { return t.hwnd == hwnd; });
}

} // namespace detail

} // namespace quillomard::platform
