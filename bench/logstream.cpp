// Lines per second along the kernel's log road, a fan-out stream into a log
// file, against a plain file stream writing the same lines. Both run in the
// same loop, batch by batch, so they see the same machine load; the counters
// give each rate and fanout/ofstream, their ratio. Argument flush_each_line:
// 1 ends every line with std::endl (as diagnostics usually do), 0 with
// newline and one flush per batch.
#include "basetools/effectors.h"
#include "basetools/logfilestream.h"
#include "basetools/outputstream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLinesPerBatch = 1000;

class TempDir
{
public:
    TempDir()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qm_bench_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern;
    }
    ~TempDir() { fs::remove_all(m_path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const char* name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// One batch of log lines; the file goes back to its start afterwards so it
// stays small and both streams write over warm pages.
double WriteBatch(std::ostream& stream, std::ostream& file, long long& line, bool flushEachLine)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kLinesPerBatch; ++i, ++line)
    {
        stream << "frame " << line << ": state update took " << 0.25 * static_cast<double>(i % 64)
               << " ms for " << (i % 17) << " objects";
        if (flushEachLine)
            stream << std::endl;
        else
            stream << quillomard::newline;
    }
    stream.flush();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    file.seekp(0);
    return seconds;
}

void BM_LogStream(benchmark::State& state)
{
    const bool flushEachLine = state.range(0) != 0;
    TempDir dir;
    quillomard::LogFileStream log("Benchmark", dir.File("fanout.log"));
    quillomard::ControlledOutputStream fanOut;
    fanOut.AddOutputTarget(log);
    std::ofstream plain(dir.File("plain.log"), std::ios::out | std::ios::trunc);
    if (!log.good() || !plain.good())
    {
        state.SkipWithError("cannot create the log files");
        return;
    }

    long long fanOutLines = 0, plainLines = 0;
    double fanOutSeconds = 0.0, plainSeconds = 0.0;
    for (auto _ : state)
    {
        fanOutSeconds += WriteBatch(fanOut, log, fanOutLines, flushEachLine);
        plainSeconds += WriteBatch(plain, plain, plainLines, flushEachLine);
    }

    const double fanOutRate = fanOutSeconds > 0 ? fanOutLines / fanOutSeconds : 0.0;
    const double plainRate = plainSeconds > 0 ? plainLines / plainSeconds : 0.0;
    state.counters["fanout_lines/s"] = fanOutRate;
    state.counters["ofstream_lines/s"] = plainRate;
    state.counters["fanout/ofstream"] = plainRate > 0 ? fanOutRate / plainRate : 0.0;
}

BENCHMARK(BM_LogStream)->ArgName("flush_each_line")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
