// Console output: lines appended per second to a console output buffer of the
// kernel's size (1000 lines, so the oldest line goes with every new one) with
// one observer that reads the buffer as the log window does. Direct appends
// under the lock, and whole lines written through a console output stream
// and flushed with std::endl.
#include "basetools/consolebuffers.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

constexpr unsigned int kLineLimit = 1000;

// Reads what the log window reads on every change.
class WindowLikeObserver : public quillomard::ConsoleOutputBuffer::Observer
{
public:
    void OnChanged(const quillomard::ConsoleOutputBuffer& buffer) override
    {
        buffer.Lock();
        m_columns = buffer.GetMaxColumns();
        m_lines = buffer.GetNumLines();
        buffer.Unlock();
        benchmark::DoNotOptimize(m_columns);
        benchmark::DoNotOptimize(m_lines);
    }

private:
    unsigned int m_columns = 0;
    unsigned int m_lines = 0;
};

std::vector<std::string> SampleLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 64; ++i)
        lines.push_back("frame " + std::to_string(1000 + i) + ":\tstate update took " +
                        std::to_string(0.25 * (i % 16)) + " ms for " + std::to_string(i % 17) +
                        " objects\n");
    return lines;
}

void BM_AppendLine(benchmark::State& state)
{
    quillomard::ConsoleOutputBuffer buffer(kLineLimit);
    WindowLikeObserver observer;
    buffer.AddObserver(observer);
    const std::vector<std::string> lines = SampleLines();
    std::size_t next = 0;
    for (auto _ : state)
    {
        buffer.Lock();
        buffer.Append(lines[next], next % 3);
        buffer.Unlock();
        next = (next + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
    buffer.RemoveObserver(observer);
}

void BM_StreamLine(benchmark::State& state)
{
    quillomard::ConsoleOutputBuffer buffer(kLineLimit);
    WindowLikeObserver observer;
    buffer.AddObserver(observer);
    {
        quillomard::ConsoleOutputStream stream(buffer, 0);
        long long frame = 0;
        for (auto _ : state)
        {
            stream << "frame " << frame << ":\tstate update took " << 0.25 * (frame % 16)
                   << " ms for " << (frame % 17) << " objects" << std::endl;
            ++frame;
        }
    }
    state.SetItemsProcessed(state.iterations());
    buffer.RemoveObserver(observer);
}

BENCHMARK(BM_AppendLine);
BENCHMARK(BM_StreamLine);

} // namespace

BENCHMARK_MAIN();
