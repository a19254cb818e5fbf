// The thread message queues against a plain mutex and deque of the same
// records in the same run.
//
// One thread: a post to the calling thread's own queue and a peek that takes
// it out, per item (time per post and peek), in batches alternating with
// the plain queue's. Across threads: one thread posts
// a batch of messages, another takes them with GetMessage (waiting when its
// queue is empty); the plain queue does the same with a condition variable
// and the same limit of waiting messages, a post to a full queue failing and
// being tried again. Each benchmark alternates batches through both queues
// and reports both; x_plain = the queue's time per item / the plain queue's,
// x_rate = the queue's cross-thread rate / the plain queue's (run with
// --benchmark_repetitions=5 for medians). The cross-thread benchmark wants
// two cores (taskset -c 6,7).
//
// The one-thread x_plain is the bar the queue is held to. The cross-thread
// rate depends on how the scheduler wakes the two threads, and on a loaded
// machine it swings from batch to batch by tens of percent, and farther: it
// is reported with its spread, the lowest, median and
// highest ratio of its batches (x_rate_low, x_rate_median, x_rate_high),
// and not held to a bar.
#include "platform/messagequeue.h"
#include "platform/thread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using namespace quillomard::platform;
using Clock = std::chrono::steady_clock;

constexpr unsigned int kBatch = 1u << 18;

// A mutex, a deque of messages and a condition variable, nothing else.
class PlainQueue
{
public:
    bool Post(const MSG& msg)
    {
        std::lock_guard lock(m_mutex);
        if (m_messages.size() >= kMessageQueueLimit)
            return false;
        m_messages.push_back(msg);
        m_arrived.notify_all();
        return true;
    }

    bool Peek(MSG& msg)
    {
        std::lock_guard lock(m_mutex);
        if (m_messages.empty())
            return false;
        msg = m_messages.front();
        m_messages.pop_front();
        return true;
    }

    void Get(MSG& msg)
    {
        std::unique_lock lock(m_mutex);
        m_arrived.wait(lock, [this] { return !m_messages.empty(); });
        msg = m_messages.front();
        m_messages.pop_front();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<MSG> m_messages;
};

// Batches of posts and peeks on the plain queue and on the thread's queue
// alternate, each batch timed on its own, so both see the same machine load.
void BM_OneThread_PostAndPeek(benchmark::State& state)
{
    constexpr unsigned int c_batch = 256;
    const unsigned int self = GetCurrentThreadId();
    PlainQueue plain;
    MSG msg;
    msg.message = WM_USER;
    PeekMessage(msg, PM_NOREMOVE);
    double plainSeconds = 0.0;
    double queueSeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (unsigned int i = 0; i < c_batch; ++i)
        {
            plain.Post(msg);
            plain.Peek(msg);
            benchmark::DoNotOptimize(msg);
        }
        const Clock::time_point between = Clock::now();
        for (unsigned int i = 0; i < c_batch; ++i)
        {
            PostThreadMessage(self, WM_USER, 1, 2);
            PeekMessage(msg, PM_REMOVE);
            benchmark::DoNotOptimize(msg);
        }
        const Clock::time_point done = Clock::now();
        plainSeconds += std::chrono::duration<double>(between - start).count();
        const double seconds = std::chrono::duration<double>(done - between).count();
        queueSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double items = static_cast<double>(state.iterations()) * c_batch;
    state.SetItemsProcessed(static_cast<std::int64_t>(items));
    state.counters["plain_ns"] = plainSeconds / items * 1e9;
    state.counters["queue_ns"] = queueSeconds / items * 1e9;
    state.counters["x_plain"] = queueSeconds / plainSeconds;
}

// One batch through the plain queue from this thread to another; seconds.
double PlainBatch()
{
    PlainQueue queue;
    const Clock::time_point start = Clock::now();
    std::thread consumer(
        [&queue]
        {
            MSG msg;
            for (unsigned int i = 0; i < kBatch; ++i)
                queue.Get(msg);
        });
    MSG msg;
    msg.message = WM_USER;
    for (unsigned int i = 0; i < kBatch; ++i)
    {
        while (!queue.Post(msg))
            std::this_thread::yield();
    }
    consumer.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One batch through another thread's message queue; seconds.
double QueueBatch()
{
    std::atomic<unsigned int> consumerId{0};
    const Clock::time_point start = Clock::now();
    std::thread consumer(
        [&consumerId]
        {
            MSG msg;
            PeekMessage(msg, PM_NOREMOVE);
            consumerId = GetCurrentThreadId();
            for (unsigned int i = 0; i < kBatch; ++i)
                GetMessage(msg);
        });
    while (consumerId == 0)
        std::this_thread::yield();
    for (unsigned int i = 0; i < kBatch; ++i)
    {
        while (!PostThreadMessage(consumerId, WM_USER, i, 0))
            std::this_thread::yield();
    }
    consumer.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Batches through both queues alternate; the rates of both, the queue's
// rate / the plain queue's over all batches (x_rate, at least 1 when the
// queue keeps up) and the spread of the batches' ratios.
void BM_CrossThread(benchmark::State& state)
{
    double plainSeconds = 0.0;
    double queueSeconds = 0.0;
    std::vector<double> ratios;
    ratios.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state)
    {
        const double plain = PlainBatch();
        const double seconds = QueueBatch();
        plainSeconds += plain;
        queueSeconds += seconds;
        ratios.push_back(plain / seconds);
        state.SetIterationTime(seconds);
    }
    const double items = static_cast<double>(state.iterations()) * kBatch;
    state.SetItemsProcessed(static_cast<std::int64_t>(items));
    state.counters["plain_per_second"] = benchmark::Counter(items / plainSeconds);
    state.counters["queue_per_second"] = benchmark::Counter(items / queueSeconds);
    state.counters["x_rate"] = plainSeconds / queueSeconds;
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty())
    {
        state.counters["x_rate_low"] = ratios.front();
        state.counters["x_rate_median"] = ratios[ratios.size() / 2];
        state.counters["x_rate_high"] = ratios.back();
    }
}

} // namespace

BENCHMARK(BM_OneThread_PostAndPeek)->UseManualTime();
// Enough batches for a spread.
BENCHMARK(BM_CrossThread)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
