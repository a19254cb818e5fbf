// The kernel's frame loop, run headless in this process.
//
// BM_KernelFrames: an empty application (the kernel tests' application, which
// only asks for shutdown after its last frame) and the test video subsystem
// and renderer. Two whole runs are timed, of 1,000 and of 11,000 frames, and
// their difference gives the steady-state cost of one frame, in wall time
// (us_per_frame) and in the process's processor time (cpu_us_per_frame,
// which a loaded machine does not inflate) (message dispatch, readiness
// checks, frame observers, profiler blocks, the GUI manager's dispatch and
// draw, present) and its heap allocations, counted by this program's
// replacement of the allocation functions. Start-up and shutdown cancel out
// (up to a few blocks). A frame that allocates fails the benchmark.
//
// BM_ExamplePairs: the example application (its turning cube and the GUI's
// cursor, 640 x 480) on its OpenGL pair and on the Direct3D 8 pair, in turn
// within each iteration, from one folder that holds both (the Direct3D 8 run
// disables the OpenGL renderer, as a user does), timed the same way with
// 100 and 1,100 frames. The benchmark's time is the Direct3D 8 pair's;
// x_opengl = its time per frame / the OpenGL pair's. "On one core" is
// taskset -c <core>: both the device and llvmpipe then see one processor.
//
// Each run gets a sandbox of its own (plug-ins, home, profile, temporary
// files, locks) under the temporary directory the program started with; the
// environment and working directory are given back when it goes, so
// repetitions start alike.
#include "private/qm_kernel.h"
#include "support/testpaths.h"

#include "allocationcounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

using allocation_counter::g_allocations;

namespace
{

namespace fs = std::filesystem;
using quillomard::testing_support::kTestDeliveredDir;
using quillomard::testing_support::kTestExampleDir;
using quillomard::testing_support::kTestFixtureDir;

constexpr unsigned int kShortRun = 1000;
constexpr unsigned int kFrames = 10000;
constexpr unsigned int kExampleShortRun = 100;
constexpr unsigned int kExampleFrames = 1000;

// The environment variables a sandbox sets.
constexpr const char* kSandboxVariables[] = {"QM_WINDOW_BACKEND", "HOME", "XDG_CONFIG_HOME",
                                             "TMPDIR", "XDG_RUNTIME_DIR"};

// A plug-in directory with the given files of the build folder and folders
// of its own for home, profile, temporary files and locks; the kernel runs
// in it.
class Sandbox
{
public:
    // Copies the files into its plug-in folder; throws fs::filesystem_error
    // when one is missing.
    explicit Sandbox(const std::vector<fs::path>& files) : m_workingDirectory(fs::current_path())
    {
        std::string pattern = (fs::temp_directory_path() / "qm-bench-kernel-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw fs::filesystem_error("no sandbox", pattern,
                                       std::make_error_code(std::errc::io_error));
        m_root = pattern;
        for (const char* folder : {"plugins", "home", "config", "tmp", "run"})
            fs::create_directories(m_root / folder);
        try
        {
            for (const fs::path& file : files)
                fs::copy_file(file, m_root / "plugins" / file.filename());
        }
        catch (const fs::filesystem_error&)
        {
            fs::remove_all(m_root);
            throw;
        }
        for (const char* name : kSandboxVariables)
        {
            const char* value = std::getenv(name);
            m_saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("QM_WINDOW_BACKEND", "headless", 1);
        setenv("HOME", (m_root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
    }
    ~Sandbox()
    {
        for (std::size_t i = 0; i < m_saved.size(); ++i)
        {
            if (m_saved[i])
                setenv(kSandboxVariables[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kSandboxVariables[i]);
        }
        std::error_code ignored;
        fs::current_path(m_workingDirectory, ignored);
        fs::remove_all(m_root, ignored);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    struct Cost
    {
        double seconds = 0.0;    // wall time
        double cpuSeconds = 0.0; // the process's processor time
        long allocations = 0;
    };

    // One whole run of the kernel with these arguments.
    Cost Run(std::vector<std::string> arguments) const
    {
        fs::current_path(m_root / "plugins");
        arguments.insert(arguments.begin(), "qm_kernel");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const long before = g_allocations;
        const double cpuStart = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        {
            qm_kernel kernel;
            kernel.SetProgramArguments(static_cast<int>(arguments.size()), argv.data());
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

    fs::path m_workingDirectory;
    fs::path m_root;
    std::vector<std::optional<std::string>> m_saved;
};

// The sandbox, or null after skipping the benchmark with what is missing.
std::unique_ptr<Sandbox> MakeSandbox(benchmark::State& state, const std::vector<fs::path>& files,
                                     const char* missing)
{
    try
    {
        return std::make_unique<Sandbox>(files);
    }
    catch (const fs::filesystem_error& error)
    {
        state.SkipWithError((std::string(missing) + ": " + error.what()).c_str());
        return nullptr;
    }
}

void BM_KernelFrames(benchmark::State& state)
{
    const std::unique_ptr<Sandbox> sandbox =
        MakeSandbox(state,
                    {fs::path(kTestFixtureDir) / "kplug_app_alpha.so",
                     fs::path(kTestFixtureDir) / "kvideo_subsystem.so",
                     fs::path(kTestFixtureDir) / "kvideo_renderer.so"},
                    "the kernel tests' plug-ins are missing (build the tests)");
    if (!sandbox)
        return;
    double frameSeconds = 0.0, frameCpuSeconds = 0.0, frameAllocations = 0.0;
    for (auto _ : state)
    {
        const auto run = [&](unsigned int frames)
        {
            return sandbox->Run({"autoinit-off", "frames=" + std::to_string(frames)});
        };
        const Sandbox::Cost shortRun = run(kShortRun);
        const Sandbox::Cost longRun = run(kShortRun + kFrames);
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

void BM_ExamplePairs(benchmark::State& state)
{
    const std::unique_ptr<Sandbox> sandbox =
        MakeSandbox(state,
                    {fs::path(kTestExampleDir) / "example_application.so",
                     fs::path(kTestExampleDir) / "example_vs_opengl.so",
                     fs::path(kTestExampleDir) / "example_vr_opengl.so",
                     fs::path(kTestDeliveredDir) / "d3d8_subsystem.so",
                     fs::path(kTestDeliveredDir) / "d3d8_renderer.so",
                     fs::path(kTestDeliveredDir) / "libqm_opengl.so",
                     fs::path(kTestDeliveredDir) / "libqm_direct3d8.so",
                     fs::path(kTestDeliveredDir) / "libqm_gui_cs0.so",
                     fs::path(kTestDeliveredDir) / "libqm_gui_ss0.so",
                     fs::path(kTestDeliveredDir) / "gui_std_tiletexture_set0.tif"},
                    "the example's plug-ins are missing (build the examples)");
    if (!sandbox)
        return;
    // Seconds per frame of one pair.
    const auto perFrame = [&](bool direct3D8)
    {
        const auto run = [&](unsigned int frames)
        {
            std::vector<std::string> arguments = {"frames=" + std::to_string(frames)};
            if (direct3D8)
                arguments.push_back("-qmk-dplugin=Example.VideoRenderer.OpenGL");
            return sandbox->Run(arguments).seconds;
        };
        const double shortRun = run(kExampleShortRun);
        return (run(kExampleShortRun + kExampleFrames) - shortRun) / kExampleFrames;
    };
    double openGL = 0.0, direct3D8 = 0.0;
    for (auto _ : state)
    {
        const double openGLFrame = perFrame(false);
        const double direct3D8Frame = perFrame(true);
        openGL += openGLFrame;
        direct3D8 += direct3D8Frame;
        state.SetIterationTime(direct3D8Frame * kExampleFrames);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["d3d8_us_per_frame"] = direct3D8 / iterations * 1e6;
    state.counters["opengl_us_per_frame"] = openGL / iterations * 1e6;
    state.counters["x_opengl"] = direct3D8 / openGL;
}
BENCHMARK(BM_ExamplePairs)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
