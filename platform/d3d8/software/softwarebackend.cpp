// Bands of rows handed out through one counter: whichever thread takes a band
// draws all of the queue in it, so the image does not depend on who took what.
#include "platform/d3d8/software/softwarebackend.h"

#include "platform/d3d8/software/rasteriser.h"
#include "platform/processors.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace quillomard::platform::d3d8
{

namespace
{

constexpr int kBandRows = 16;

class BandPool
{
public:
    void SetThreadCount(unsigned int count)
    {
        std::lock_guard lock(mutex);
        wanted = count ? count : UsableProcessorCount();
    }

    unsigned int ThreadCount()
    {
        std::lock_guard lock(mutex);
        return wanted;
    }

    void Execute(const WorkQueue& queue, const RenderTarget& target)
    {
        // Devices on different threads take turns with the pool.
        std::lock_guard turn(executing);
        const int bands = (static_cast<int>(target.height) + kBandRows - 1) / kBandRows;
        // Before the workers see the job; executing keeps rows ours.
        GatherTriangleRows(queue, rows);
        unsigned int threads;
        {
            std::unique_lock lock(mutex);
            threads = std::min<unsigned int>(wanted, static_cast<unsigned int>(bands));
            if (threads <= 1)
            {
                lock.unlock();
                // In bands on one thread too: a band's rows stay in the cache
                // for the whole queue instead of each command sweeping the
                // target through it.
                for (int top = 0; top < static_cast<int>(target.height); top += kBandRows)
                    RasterizeRows(queue, rows.data(), target, top, top + kBandRows);
                return;
            }
            while (workers.size() < threads - 1)
                workers.emplace_back([this, index = workers.size() + 1] { Work(index); });
            job = {&queue, &target, bands};
            nextBand = 0;
            helpers = threads - 1;
            finished = 0;
            ++generation;
        }
        wake.notify_all();
        DrawBands();
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return finished == helpers; });
        job = {};
    }

private:
    struct Job
    {
        const WorkQueue* queue = nullptr;
        const RenderTarget* target = nullptr;
        int bands = 0;
    };

    void DrawBands()
    {
        for (;;)
        {
            const int band = nextBand.fetch_add(1);
            if (band >= job.bands)
                return;
            const int top = band * kBandRows;
            const int bottom = std::min(top + kBandRows, static_cast<int>(job.target->height));
            RasterizeRows(*job.queue, rows.data(), *job.target, top, bottom);
        }
    }

    void Work(std::size_t index)
    {
        unsigned long seen = 0;
        std::unique_lock lock(mutex);
        for (;;)
        {
            wake.wait(lock, [&] { return generation != seen; });
            seen = generation;
            // Only as many workers as the job wants help with it.
            if (index > helpers)
                continue;
            lock.unlock();
            DrawBands();
            lock.lock();
            if (++finished == helpers)
                done.notify_one();
        }
    }

    std::mutex executing;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::vector<std::thread> workers; // detached at exit: they never end
    std::vector<TriangleRows> rows;   // of the queue in hand; grows, never shrinks
    unsigned int wanted = 0;
    Job job;
    std::atomic<int> nextBand{0};
    unsigned int helpers = 0;
    unsigned int finished = 0;
    unsigned long generation = 0;
};

BandPool& Pool()
{
    // Never destroyed: workers wait on it for the rest of the process.
    static BandPool* pool = new BandPool;
    return *pool;
}

bool Initialize()
{
    const char* forced = std::getenv("QM_D3D8_THREADS");
    Pool().SetThreadCount(forced ? static_cast<unsigned int>(std::atoi(forced)) : 0);
    return true;
}

} // namespace

const RasterBackend& SoftwareBackend()
{
    static const RasterBackend backend = {
        .name = "software",
        .initialize = &Initialize,
        .execute = [](const WorkQueue& queue, const RenderTarget& target)
        { Pool().Execute(queue, target); },
        .setThreadCount = [](unsigned int count) { Pool().SetThreadCount(count); },
        .threadCount = [] { return Pool().ThreadCount(); },
    };
    return backend;
}

} // namespace quillomard::platform::d3d8
