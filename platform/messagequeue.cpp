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

#include <time.h>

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

// Milliseconds of the monotonic clock, read at the resolution of the
// system's tick (the coarse clock shares the monotonic clock's start and
// costs a tenth of a full reading, which would otherwise dominate a post).
std::uint32_t MessageTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

// The posted messages in order: a ring over a block that doubles when full,
// so a post and a take are a few instructions and allocate nothing once the
// block has grown to the queue's usual length.
class MessageRing
{
public:
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    MSG& front() { return m_slots[m_first]; }
    void pop_front()
    {
        m_first = (m_first + 1) & m_mask;
        --m_count;
    }
    MSG& emplace_back()
    {
        Grow();
        MSG& slot = m_slots[(m_first + m_count) & m_mask];
        slot = MSG{};
        ++m_count;
        return slot;
    }
    MSG& emplace_front()
    {
        Grow();
        m_first = (m_first + m_mask) & m_mask;
        ++m_count;
        return m_slots[m_first] = MSG{};
    }
    // Removes the messages for which remove holds, keeping the others' order.
    template <typename Remove>
    void erase_if(const Remove& remove)
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_count; ++i)
        {
            const MSG& msg = At(i);
            if (!remove(msg))
                At(kept++) = msg;
        }
        m_count = kept;
    }

private:
    MSG& At(std::size_t i) { return m_slots[(m_first + i) & m_mask]; }

    void Grow()
    {
        if (m_count < m_capacity)
            return;
        std::vector<MSG> slots(m_slots.empty() ? 16 : 2 * m_slots.size());
        for (std::size_t i = 0; i < m_count; ++i)
            slots[i] = At(i);
        m_slots.swap(slots);
        m_capacity = m_slots.size();
        m_mask = m_capacity - 1;
        m_first = 0;
    }

    std::vector<MSG> m_slots; // a power of two of them
    // Their number and that - 1, kept: the vector's size is a division.
    std::size_t m_capacity = 0;
    std::size_t m_mask = 0;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};

struct Queue
{
    std::mutex mutex;
    std::condition_variable arrived;
    unsigned int waiting = 0; // threads waiting on arrived
    bool closed = false;      // its thread has ended: posts fail
    MessageRing messages;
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

    // The clock is read only when there are timers.
    bool Ready()
    {
        return !messages.empty() || quitRequested || !paint.empty() ||
               (!timers.empty() && DueTimer(Clock::now()));
    }

    // Wakes the threads waiting for the queue, when there are any.
    void Notify()
    {
        if (waiting != 0)
            arrived.notify_all();
    }

    // Waits on arrived until done() holds (or until the time when given).
    template <typename Done>
    void Wait(std::unique_lock<std::mutex>& lock, const Done& done,
              std::optional<Clock::time_point> until = std::nullopt)
    {
        ++waiting;
        if (until)
            arrived.wait_until(lock, *until);
        else
            arrived.wait(lock, done);
        --waiting;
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

std::shared_ptr<Queue> LookUpQueue(unsigned int threadId)
{
    Queues& queues = AllQueues();
    std::lock_guard lock(queues.mutex);
    auto entry = queues.byThread.find(threadId);
    return entry == queues.byThread.end() ? nullptr : entry->second;
}

// What a thread keeps of the queues: its own queue (taken out of the
// registry when the thread ends, with the work still waiting for it
// abandoned) and the queue it posted to last, so that posting again (the
// usual case) takes neither the registry's lock nor a reference count.
struct ThreadQueues
{
    unsigned int ownId = 0;
    std::shared_ptr<Queue> own;
    unsigned int lastId = 0;
    std::shared_ptr<Queue> last;

    ~ThreadQueues();
};

// Reached on every post and peek through a plain pointer: a thread-local
// object with a destructor is reached through a guard, and initial-exec
// keeps the pointer a thread-pointer access (the library is loaded with the
// program, never opened later). The owner ends the record with the thread.
[[gnu::tls_model("initial-exec")]] thread_local ThreadQueues* t_queues = nullptr;
thread_local std::unique_ptr<ThreadQueues> t_queuesOwner;

ThreadQueues::~ThreadQueues()
{
    t_queues = nullptr;
    if (!own)
        return;
    {
        Queues& queues = AllQueues();
        std::lock_guard lock(queues.mutex);
        auto entry = queues.byThread.find(ownId);
        if (entry != queues.byThread.end() && entry->second == own)
            queues.byThread.erase(entry);
    }
    std::deque<std::shared_ptr<detail::QueueTask>> abandoned;
    {
        std::lock_guard lock(own->mutex);
        own->closed = true;
        abandoned.swap(own->tasks);
    }
    for (auto& task : abandoned)
        task->Abandon();
}

[[gnu::noinline]] ThreadQueues& MakeMyQueues()
{
    t_queuesOwner = std::make_unique<ThreadQueues>();
    t_queues = t_queuesOwner.get();
    return *t_queues;
}

ThreadQueues& MyQueues()
{
    return t_queues != nullptr ? *t_queues : MakeMyQueues();
}

// The queue of the thread, locked, when the thread has one that is open.
// The calling thread's own queue and the last one posted to are found without
// the registry; a closed one (its thread ended; the id may be taken by a new
// thread) is looked up again.
[[gnu::noinline]] std::unique_lock<std::mutex> LockQueueLookedUp(unsigned int threadId,
                                                                 Queue*& found)
{
    ThreadQueues& mine = MyQueues();
    std::shared_ptr<Queue> queue = LookUpQueue(threadId);
    if (!queue)
        return {};
    std::unique_lock lock(queue->mutex);
    if (queue->closed)
        return {};
    found = queue.get();
    mine.lastId = threadId;
    mine.last = std::move(queue);
    return lock;
}

[[gnu::always_inline]] inline std::unique_lock<std::mutex> LockQueue(unsigned int threadId,
                                                                     Queue*& found)
{
    found = nullptr;
    Queue* candidate = nullptr;
    if (const ThreadQueues* const mine = t_queues)
    {
        if (mine->own && threadId == mine->ownId)
            candidate = mine->own.get();
        else if (mine->last && threadId == mine->lastId)
            candidate = mine->last.get();
    }
    if (candidate != nullptr)
    {
        std::unique_lock lock(candidate->mutex);
        if (!candidate->closed)
        {
            found = candidate;
            return lock;
        }
    }
    return LockQueueLookedUp(threadId, found);
}

[[gnu::noinline]] Queue& MakeOwnQueue()
{
    ThreadQueues& mine = MyQueues();
    mine.ownId = GetCurrentThreadId();
    mine.own = std::make_shared<Queue>();
    Queues& queues = AllQueues();
    std::lock_guard lock(queues.mutex);
    queues.byThread[mine.ownId] = mine.own;
    return *mine.own;
}

Queue& OwnQueue()
{
    ThreadQueues* const mine = t_queues;
    return mine != nullptr && mine->own ? *mine->own : MakeOwnQueue();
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
void WaitForWork(Queue& queue, std::unique_lock<std::mutex>& lock)
{
    const auto ready = [&queue]
    {
        return !queue.tasks.empty() || queue.Ready();
    };
    while (!ready())
    {
        if (const auto due = queue.NextDue())
            queue.Wait(lock, ready, due);
        else
            queue.Wait(lock, ready);
    }
}

// With the queue locked: runs its tasks, unlocked while each runs. Kept
// out of the peeks' path: tasks are rare.
[[gnu::noinline]] void RunTasksLocked(Queue& queue, std::unique_lock<std::mutex>& lock)
{
    while (!queue.tasks.empty())
    {
        const std::shared_ptr<detail::QueueTask> task = std::move(queue.tasks.front());
        queue.tasks.pop_front();
        lock.unlock();
        task->Run();
        lock.lock();
    }
}

// The tasks queued for the calling thread run first (without the lock),
// then the first message is looked at, under one lock when no task waits.
// With the queue locked: runs the tasks (unlocked while each runs), then
// takes or reads the first message; false when there is none (still locked).
// A message taken out is handed to the window layer, unlocked.
[[gnu::always_inline]] inline bool TakeNext(Queue& queue, std::unique_lock<std::mutex>& lock,
                                            MSG& msg, bool remove)
{
    if (!queue.tasks.empty())
        RunTasksLocked(queue, lock);
    if (!queue.Take(msg, remove))
        return false;
    lock.unlock();
    if (remove && msg.message >= detail::kFirstRetrievalWatched &&
        msg.message <= detail::kLastRetrievalWatched)
        detail::OnMessageRetrieved(msg);
    return true;
}

bool PeekOwn(MSG& msg, unsigned int removeFlags)
{
    Queue& queue = OwnQueue();
    std::unique_lock lock(queue.mutex);
    return TakeNext(queue, lock, msg, (removeFlags & PM_REMOVE) != 0);
}

// Queues a record that fill writes in place (front: before every other
// posted message), stamped with the time when it carries none.
template <typename Fill>
bool PostRecord(unsigned int threadId, bool front, const Fill& fill)
{
    Queue* queue = nullptr;
    const std::unique_lock lock = LockQueue(threadId, queue);
    if (queue == nullptr || queue->messages.size() >= kMessageQueueLimit)
        return false;
    MSG& record = front ? queue->messages.emplace_front() : queue->messages.emplace_back();
    fill(record);
    if (record.time == 0)
        record.time = MessageTime();
    queue->Notify();
    return true;
}

} // namespace

bool PostThreadMessage(unsigned int threadId, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    return PostRecord(threadId, false,
                      [&](MSG& msg)
                      {
                          msg.message = message;
                          msg.wParam = wParam;
                          msg.lParam = lParam;
                      });
}

bool PeekMessage(MSG& msg, unsigned int removeFlags)
{
    return PeekOwn(msg, removeFlags);
}

bool GetMessage(MSG& msg)
{
    Queue& queue = OwnQueue();
    std::unique_lock lock(queue.mutex);
    while (!TakeNext(queue, lock, msg, true))
        WaitForWork(queue, lock);
    return msg.message != WM_QUIT;
}

// Work handed over by another thread (a message it sent, an activation the
// window system reported) may have changed what the caller waits for, so the
// wait ends after it ran, as it ends for a sent message.
void WaitMessage()
{
    Queue& queue = OwnQueue();
    for (;;)
    {
        if (RunOwnTasks(queue))
            return;
        std::unique_lock lock(queue.mutex);
        if (queue.Ready())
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
    queue.Notify();
}

namespace detail
{

void EnsureMessageQueue()
{
    OwnQueue();
}

bool PostQueueMessage(unsigned int threadId, const MSG& msg, bool front)
{
    return PostRecord(threadId, front, [&](MSG& record) { record = msg; });
}

bool PostQueueTask(unsigned int threadId, std::shared_ptr<QueueTask> task)
{
    Queue* queue = nullptr;
    const std::unique_lock lock = LockQueue(threadId, queue);
    if (queue == nullptr)
        return false;
    queue->tasks.push_back(std::move(task));
    queue->Notify();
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
        queue.Wait(lock, [&queue, &done] { return !queue.tasks.empty() || done(); });
        if (queue.tasks.empty())
            return;
    }
}

void WakeQueue(unsigned int threadId)
{
    Queue* queue = nullptr;
    const std::unique_lock lock = LockQueue(threadId, queue);
    if (queue != nullptr)
        queue->Notify();
}

void SetQueuePaint(unsigned int threadId, HWND hwnd, bool pending)
{
    std::shared_ptr<Queue> queue = LookUpQueue(threadId);
    if (!queue)
        return;
    std::lock_guard lock(queue->mutex);
    auto entry = std::find(queue->paint.begin(), queue->paint.end(), hwnd);
    if (pending && entry == queue->paint.end())
    {
        queue->paint.push_back(hwnd);
        queue->Notify();
    }
    else if (!pending && entry != queue->paint.end())
        queue->paint.erase(entry);
}

bool SetQueueTimer(unsigned int threadId, HWND hwnd, std::uintptr_t id, unsigned int elapse,
                   LPARAM procedure)
{
    std::shared_ptr<Queue> queue = LookUpQueue(threadId);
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
    queue->Notify();
    return true;
}

bool KillQueueTimer(unsigned int threadId, HWND hwnd, std::uintptr_t id)
{
    std::shared_ptr<Queue> queue = LookUpQueue(threadId);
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
    std::shared_ptr<Queue> queue = LookUpQueue(threadId);
    if (!queue || hwnd == 0)
        return;
    std::lock_guard lock(queue->mutex);
    queue->messages.erase_if([hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    std::erase(queue->paint, hwnd);
    std::erase_if(queue->timers, [hwnd](const QueueTimer& t) { return t.hwnd == hwnd; });
}

} // namespace detail

} // namespace quillomard::platform
