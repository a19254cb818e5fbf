// The recursive copier against `cp -r` on the same tree: 2,000 small files in
// 20 folders and one 256 MiB file. Each iteration runs both as processes, one
// after the other into fresh destinations, so they see the same machine load
// and the same page cache; the counters give each one's seconds per tree and
// copier/cp, their ratio.
#include "support/testpaths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef QM_DEBUG
constexpr const char* kCopier = "resource_copier_d";
#else
constexpr const char* kCopier = "resource_copier";
#endif

class BenchTree
{
public:
    BenchTree()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qm_bench_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_root = pattern;
        const std::string small(1024, 's');
        for (int folder = 0; folder < 20; ++folder)
        {
            const fs::path dir = Source() / ("folder" + std::to_string(folder));
            fs::create_directories(dir);
            for (int file = 0; file < 100; ++file)
                std::ofstream(dir / ("file" + std::to_string(file) + ".dat"), std::ios::binary)
                    << small;
        }
        std::ofstream big(Source() / "big.dat", std::ios::binary);
        const std::vector<char> block(1 << 20, 'b');
        for (int i = 0; i < 256; ++i)
            big.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ~BenchTree() { fs::remove_all(m_root); }
    BenchTree(const BenchTree&) = delete;
    BenchTree& operator=(const BenchTree&) = delete;

    fs::path Source() const { return m_root / "source"; }
    fs::path Destination() const { return m_root / "destination"; }
    fs::path Log() const { return m_root / "copy.log"; }

private:
    fs::path m_root;
};

double TimeCommand(const std::string& command)
{
    const Clock::time_point start = Clock::now();
    if (std::system(command.c_str()) != 0)
        std::abort();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_CopyTree(benchmark::State& state)
{
    const BenchTree tree;
    const fs::path copier = fs::path(quillomard::testing_support::kTestDeliveredDir) / kCopier;
    // Appended piece by piece: the compiler warns of overlapping copies in a
    // chain of concatenations that starts with a literal.
    std::string ours;
    ours.append("'").append(copier.string()).append("' -src='").append(tree.Source().string());
    ours.append("' -dst='").append(tree.Destination().string()).append("' -log='");
    ours.append(tree.Log().string()).append("' >/dev/null");
    std::string reference;
    reference.append("cp -r '").append(tree.Source().string()).append("' '");
    reference.append(tree.Destination().string()).append("'");
    double oursSeconds = 0.0;
    double referenceSeconds = 0.0;
    for (auto _ : state)
    {
        fs::remove_all(tree.Destination());
        oursSeconds += TimeCommand(ours);
        fs::remove_all(tree.Destination());
        referenceSeconds += TimeCommand(reference);
    }
    fs::remove_all(tree.Destination());
    const double iterations = static_cast<double>(state.iterations());
    state.counters["copier_s"] = oursSeconds / iterations;
    state.counters["cp_s"] = referenceSeconds / iterations;
    state.counters["copier/cp"] = oursSeconds / referenceSeconds;
}
BENCHMARK(BM_CopyTree)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
