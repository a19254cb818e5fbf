// The kernel's frame loop, run headless in this process with an empty
// application (the kernel tests' application, which only asks for shutdown
// after its last frame) and the test video subsystem and renderer. Two whole
// runs are timed, of 1,000 and of 11,000 frames, and their difference gives
// the steady-state cost of one frame, in wall time (us_per_frame) and in the
// process's processor time (cpu_us_per_frame, which a loaded machine does
// not inflate) (message dispatch, readiness checks,
// frame observers, profiler blocks, the GUI manager's dispatch and draw,
// present) and its heap allocations, counted by this program's replacement
// of the allocation functions. Start-up and shutdown cancel out (up to a few
// blocks). A frame that allocates fails the benchmark.
#include "private/qm_kernel.h"

#include "allocationcounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <time.h>
#include <unistd.h>

using allocation_counter::g_allocations;

namespace
{

namespace fs = std::filesystem;

constexpr unsigned int kShortRun = 1000;
constexpr unsigned int kFrames = 10000;

// A plug-in directory with the three plug-ins and folders of its own for
// home, profile, temporary files and locks; the kernel runs in it.
class Sandbox
{
public:
    Sandbox()
    {
        std::string pattern = (fs::temp_directory_path() / "qm-bench-kernel-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_root = pattern;
        for (const char* folder : {"plugins", "home", "config", "tmp", "run"})
            fs::create_directories(m_root / folder);
        const fs::path binaries = fs::canonical("/proc/self/exe").parent_path();
        try
        {
            for (const char* plugin : {"kplug_app_alpha", "kvideo_subsystem", "kvideo_renderer"})
                fs::copy_file(binaries / (std::string(plugin) + ".so"),
                              m_root / "plugins" / (std::string(plugin) + ".so"));
        }
        catch (const fs::filesystem_error&)
        {
            fs::remove_all(m_root);
            throw;
        }
        setenv("QM_WINDOW_BACKEND", "headless", 1);
        setenv("HOME", (m_root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
    }
    ~Sandbox()
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    struct Cost
    {
        double seconds = 0.0;    // wall time
        double cpuSeconds = 0.0; // the process's processor time
        long allocations = 0;
    };

    // One whole run of the kernel for frames frames.
    Cost Run(unsigned int frames) const
    {
        fs::current_path(m_root / "plugins");
        std::string program = "qm_kernel";
        std::string application = "autoinit-off";
        std::string count = "frames=" + std::to_string(frames);
        char* argv[] = {program.data(), application.data(), count.data(), nullptr};
        const long before = g_allocations;
        const double cpuStart = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        {
            qm_kernel kernel;
            kernel.SetProgramArguments(3, argv);
            status = kernel.Run();
        }
        Cost cost;
        cost.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cost.cpuSeconds = CpuSeconds() - cpuStart;
        cost.allocations = g_allocations - before;
        if (status != 0)
            std::abort();
        return cost;
    }

private:
    static double CpuSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    fs::path m_root;
};

void BM_KernelFrames(benchmark::State& state)
{
    std::unique_ptr<Sandbox> made;
    try
    {
        made = std::make_unique<Sandbox>();
    }
    catch (const fs::filesystem_error&)
    {
        state.SkipWithError("the kernel tests' plug-ins are missing (build the tests)");
        return;
    }
    const Sandbox& sandbox = *made;
    double frameSeconds = 0.0, frameCpuSeconds = 0.0, frameAllocations = 0.0;
    for (auto _ : state)
    {
        const Sandbox::Cost shortRun = sandbox.Run(kShortRun);
        const Sandbox::Cost longRun = sandbox.Run(kShortRun + kFrames);
        frameSeconds = (longRun.seconds - shortRun.seconds) / kFrames;
        frameCpuSeconds = (longRun.cpuSeconds - shortRun.cpuSeconds) / kFrames;
        frameAllocations =
            static_cast<double>(longRun.allocations - shortRun.allocations) / kFrames;
        state.SetIterationTime(longRun.seconds - shortRun.seconds);
    }
    state.counters["us_per_frame"] = frameSeconds * 1e6;
    state.counters["cpu_us_per_frame"] = frameCpuSeconds * 1e6;
    state.counters["allocs_per_frame"] = frameAllocations;
    // Start-up allocates a few blocks more or less from run to run; a frame
    // that allocates adds one per frame at least.
    if (frameAllocations >= 0.5)
        state.SkipWithError("the frame loop allocates");
}
BENCHMARK(BM_KernelFrames)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
