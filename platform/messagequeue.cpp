#include "platform/messagequeue.h"

#include "platform/thread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace quillomard::platform
{

namespace
{

struct Queue
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<MSG> messages;
    bool quitRequested = false;
    int quitCode = 0;

    bool Ready() const { return !messages.empty() || quitRequested; }

    // The next message; the caller holds the mutex and has seen Ready().
    MSG Front() const
    {
        if (!messages.empty())
            return messages.front();
        MSG quit;
        quit.message = WM_QUIT;
        quit.wParam = static_cast<WPARAM>(quitCode);
        return quit;
    }

    void Remove()
    {
        if (!messages.empty())
            messages.pop_front();
        else
            quitRequested = false;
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

// The calling thread's queue, taken out of the registry when the thread ends.
struct OwnQueueHolder
{
    std::shared_ptr<Queue> queue;
    unsigned int threadId = 0;

    ~OwnQueueHolder()
    {
        if (!queue)
            return;
        Queues& queues = AllQueues();
        std::lock_guard lock(queues.mutex);
        auto entry = queues.byThread.find(threadId);
        if (entry != queues.byThread.end() && entry->second == queue)
            queues.byThread.erase(entry);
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

std::uint32_t MessageTime()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

bool PostThreadMessage(unsigned int threadId, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Queue> queue;
    {
        Queues& queues = AllQueues();
        std::lock_guard lock(queues.mutex);
        auto entry = queues.byThread.find(threadId);
        if (entry == queues.byThread.end())
            return false;
        queue = entry->second;
    }
    std::lock_guard lock(queue->mutex);
    if (queue->messages.size() >= kMessageQueueLimit)
        return false;
    queue->messages.push_back(MSG{message, wParam, lParam, MessageTime()});
    queue->arrived.notify_all();
    return true;
}

bool PeekMessage(MSG& msg, unsigned int removeFlags)
{
    Queue& queue = OwnQueue();
    std::lock_guard lock(queue.mutex);
    if (!queue.Ready())
        return false;
    msg = queue.Front();
    if (removeFlags & PM_REMOVE)
        queue.Remove();
    return true;
}

bool GetMessage(MSG& msg)
{
    Queue& queue = OwnQueue();
    std::unique_lock lock(queue.mutex);
    queue.arrived.wait(lock, [&queue] { return queue.Ready(); });
    msg = queue.Front();
    queue.Remove();
    return msg.message != WM_QUIT;
}

void WaitMessage()
{
    Queue& queue = OwnQueue();
    std::unique_lock lock(queue.mutex);
    queue.arrived.wait(lock, [&queue] { return queue.Ready(); });
}

void PostQuitMessage(int exitCode)
{
    Queue& queue = OwnQueue();
    std::lock_guard lock(queue.mutex);
    queue.quitRequested = true;
    queue.quitCode = exitCode;
    queue.arrived.notify_all();
}

} // namespace quillomard::platform
