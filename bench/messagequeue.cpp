// The thread message queues against a plain mutex and deque of the same
// records in the same run.
//
// One thread: a post to the calling thread's own queue and a peek that takes
// it out, per item (time per post and peek). Across threads: one thread posts
// a batch of messages, another takes them with GetMessage (waiting when its
// queue is empty); the plain queue does the same with a condition variable
// and the same limit of waiting messages, a post to a full queue failing and
// being tried again. Counter: items_per_second; x_plain = the queue's time /
// the plain queue's (run with --benchmark_repetitions=5 for medians). The
// cross-thread benchmarks want two cores (taskset -c 6,7).
#include "platform/messagequeue.h"
#include "platform/thread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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

// Seconds per item of each kind, summed over the iterations of both.
double g_plainSeconds = 0.0;
double g_plainItems = 0.0;

void Report(benchmark::State& state, double seconds, double items, bool isPlain)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(items));
    if (isPlain)
    {
        g_plainSeconds = seconds;
        g_plainItems = items;
    }
    else if (g_plainItems > 0.0)
    {
        state.counters["x_plain"] = (seconds / items) / (g_plainSeconds / g_plainItems);
    }
}

void BM_OneThread_Plain_PostAndPeek(benchmark::State& state)
{
    PlainQueue queue;
    MSG msg;
    msg.message = WM_USER;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        queue.Post(msg);
        queue.Peek(msg);
        benchmark::DoNotOptimize(msg);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Report(state, seconds, static_cast<double>(state.iterations()), true);
}

void BM_OneThread_Queue_PostAndPeek(benchmark::State& state)
{
    const unsigned int self = GetCurrentThreadId();
    MSG msg;
    PeekMessage(msg, PM_NOREMOVE);
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        PostThreadMessage(self, WM_USER, 1, 2);
        PeekMessage(msg, PM_REMOVE);
        benchmark::DoNotOptimize(msg);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Report(state, seconds, static_cast<double>(state.iterations()), false);
}

void BM_CrossThread_Plain(benchmark::State& state)
{
    double seconds = 0.0;
    for (auto _ : state)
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
        const double batchSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(batchSeconds);
        seconds += batchSeconds;
    }
    Report(state, seconds, static_cast<double>(state.iterations()) * kBatch, true);
}

void BM_CrossThread_Queue(benchmark::State& state)
{
    double seconds = 0.0;
    for (auto _ : state)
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
        const double batchSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(batchSeconds);
        seconds += batchSeconds;
    }
    Report(state, seconds, static_cast<double>(state.iterations()) * kBatch, false);
}

} // namespace

BENCHMARK(BM_OneThread_Plain_PostAndPeek);
BENCHMARK(BM_OneThread_Queue_PostAndPeek);
BENCHMARK(BM_CrossThread_Plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossThread_Queue)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
