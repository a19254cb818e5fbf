// The software device against Mesa's llvmpipe (through OSMesa) in the same
// process, on the same GUI-style frame (thousands of textured, blended quads
// and alpha-tested text glyphs) at 1024 x 768 and 1920 x 1080. Each iteration
// draws one frame on the device and then one on llvmpipe, each timed on its
// own, so both see the same machine load; the benchmark's time is the
// device's, llvmpipe_ms is llvmpipe's and x_llvmpipe = the device's time /
// llvmpipe's (median of each repetition's ratios in the _median rows).
//
// Threads: --threads=N (default 1) gives both sides N raster threads: the
// device's SetRasterThreadCount(N), llvmpipe's LP_NUM_THREADS=N (which it
// reads when its first context is made, so one process measures one count).
// A count beyond the processors the process may run on (its affinity mask)
// is refused: the threads would take turns on a core, which flatters neither
// side but measures the scheduler.
//
// The allocator: llvmpipe allocates its per-frame memory and frees it again.
// glibc's allocator, left as it is, returns large freed blocks to the system
// (they are mapped on their own, or trimmed off the top of the heap), so
// every frame faults its pages in again, and at tens of microseconds per
// fresh page on a busy machine that cost outweighs the drawing. main()
// therefore tells the allocator, for the whole process and so for both sides
// alike, to keep freed memory: M_MMAP_THRESHOLD at its largest (32 MiB, the
// equivalent of MALLOC_MMAP_THRESHOLD_) and M_TRIM_THRESHOLD beyond any heap
// here (MALLOC_TRIM_THRESHOLD_). faults_per_frame and
// llvmpipe_faults_per_frame count the minor page faults of the process per
// frame of each side, and show that neither pays for them.
//
// Run pinned to the least loaded cores, with repetitions for medians:
//   taskset -c 6 build/release/testbin/bench_d3d8device --benchmark_repetitions=9
//       --benchmark_report_aggregates_only=true
//   taskset -c 6,7 build/release/testbin/bench_d3d8device --threads=2 ...
// Target: x_llvmpipe at most 1.2 at both sizes, on one thread and on two.
#include "d3d8/guiframe.h"

#include "platform/processors.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifdef QM_HAVE_OSMESA
#include <GL/gl.h>
#include <GL/osmesa.h>
#endif

namespace
{

using namespace quillomard::platform;
using namespace quillomard::platform::testing;
using Clock = std::chrono::steady_clock;

unsigned int g_threads = 1;

// Without OSMesa there is no anchor to compare with, and nothing to measure.
#ifdef QM_HAVE_OSMESA
GuiFrameLayout BenchLayout(unsigned int width, unsigned int height)
{
    GuiFrameLayout layout;
    layout.width = width;
    layout.height = height;
    layout.panelColumns = 4;
    layout.panelRows = 4;
    layout.buttonColumns = 3;
    layout.buttonRows = 8;
    layout.glyphWidth = 7.0f;
    layout.glyphHeight = 12.0f;
    layout.labelLength = 9;
    return layout;
}

long MinorFaults()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The device with an off-screen back buffer of the frame's size.
class DeviceSide
{
public:
    explicit DeviceSide(const GuiFrame& frame) : frame(frame)
    {
        SetRasterThreadCount(g_threads);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p = OffscreenParameters(0, D3DFMT_UNKNOWN);
        p.BackBufferWidth = frame.width;
        p.BackBufferHeight = frame.height;
        if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                              &device) != D3D_OK)
            return;
        drawer = std::make_unique<GuiFrameOnDevice>(*device, frame);
    }
    ~DeviceSide()
    {
        drawer.reset();
        if (device)
            device->Release();
        d3d->Release();
        SetRasterThreadCount(0);
    }
    DeviceSide(const DeviceSide&) = delete;
    DeviceSide& operator=(const DeviceSide&) = delete;

    bool Ready() const { return drawer != nullptr; }

    void DrawFrame()
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        drawer->Draw();
        device->Present(nullptr, nullptr, 0, nullptr);
    }

private:
    const GuiFrame& frame;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    std::unique_ptr<GuiFrameOnDevice> drawer;
};

// An OSMesa context on a buffer of the frame's size, in the GUI's state.
class LlvmpipeSide
{
public:
    explicit LlvmpipeSide(const GuiFrame& frame)
        : frame(frame), buffer(static_cast<std::size_t>(frame.width) * frame.height)
    {
        context = OSMesaCreateContextExt(OSMESA_BGRA, 0, 0, 0, nullptr);
        if (!context ||
            !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, frame.width, frame.height))
            return;
        OSMesaPixelStore(OSMESA_Y_UP, 0);
        widget = Upload(64, frame.widgetTexels);
        font = Upload(128, frame.fontTexels);
        glViewport(0, 0, frame.width, frame.height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // GL's pixel centres lie half a pixel after the device's.
        glOrtho(-0.5, frame.width - 0.5, frame.height - 0.5, -0.5, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_GREATER, 0.0f);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        ready = true;
    }
    ~LlvmpipeSide()
    {
        if (!context)
            return;
        glDeleteTextures(1, &widget);
        glDeleteTextures(1, &font);
        OSMesaDestroyContext(context);
    }
    LlvmpipeSide(const LlvmpipeSide&) = delete;
    LlvmpipeSide& operator=(const LlvmpipeSide&) = delete;

    bool Ready() const { return ready; }

    void DrawFrame()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (const GuiFrame::Draw& draw : frame.draws)
        {
            if (draw.alphaTest)
                glEnable(GL_ALPHA_TEST);
            else
                glDisable(GL_ALPHA_TEST);
            if (draw.texture == GuiFrame::none)
                glDisable(GL_TEXTURE_2D);
            else
            {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, draw.texture == GuiFrame::widget ? widget : font);
            }
            const VertexCT* v = draw.vertices.data();
            glVertexPointer(3, GL_FLOAT, sizeof(VertexCT), &v->x);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(VertexCT), &v->color);
            glTexCoordPointer(2, GL_FLOAT, sizeof(VertexCT), &v->u);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(draw.vertices.size()));
        }
        glFinish();
    }

private:
    static GLuint Upload(unsigned int size, const std::vector<std::uint32_t>& texels)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     texels.data());
        return name;
    }

    const GuiFrame& frame;
    std::vector<std::uint32_t> buffer;
    OSMesaContext context = nullptr;
    GLuint widget = 0, font = 0;
    bool ready = false;
};

void DeviceAgainstLlvmpipe(benchmark::State& state)
{
    const GuiFrame frame = BuildGuiFrame(BenchLayout(static_cast<unsigned int>(state.range(0)),
                                                     static_cast<unsigned int>(state.range(1))));
    DeviceSide device(frame);
    LlvmpipeSide llvmpipe(frame);
    if (!device.Ready() || !llvmpipe.Ready())
    {
        state.SkipWithError(device.Ready() ? "no OSMesa context" : "no device");
        return;
    }
    // The first frames grow the device's queue and compile llvmpipe's
    // shaders for each state.
    for (int i = 0; i < 3; ++i)
    {
        device.DrawFrame();
        llvmpipe.DrawFrame();
    }
    double deviceSeconds = 0.0, llvmpipeSeconds = 0.0;
    long deviceFaults = 0, llvmpipeFaults = 0;
    for (auto _ : state)
    {
        const long faults0 = MinorFaults();
        const Clock::time_point start = Clock::now();
        device.DrawFrame();
        const Clock::time_point drawn = Clock::now();
        const long faults1 = MinorFaults();
        llvmpipe.DrawFrame();
        const Clock::time_point done = Clock::now();
        const long faults2 = MinorFaults();
        const double seconds = std::chrono::duration<double>(drawn - start).count();
        deviceSeconds += seconds;
        llvmpipeSeconds += std::chrono::duration<double>(done - drawn).count();
        deviceFaults += faults1 - faults0;
        llvmpipeFaults += faults2 - faults1;
        state.SetIterationTime(seconds);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["llvmpipe_ms"] = 1e3 * llvmpipeSeconds / frames;
    state.counters["x_llvmpipe"] = deviceSeconds / llvmpipeSeconds;
    state.counters["faults_per_frame"] = static_cast<double>(deviceFaults) / frames;
    state.counters["llvmpipe_faults_per_frame"] = static_cast<double>(llvmpipeFaults) / frames;
    state.counters["threads"] = g_threads;
}
BENCHMARK(DeviceAgainstLlvmpipe)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->ArgNames({"width", "height"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    // --threads=N is this program's own; the rest goes to the benchmark library.
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--threads=", 10) == 0)
            g_threads = static_cast<unsigned int>(std::atoi(argv[i] + 10));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    const unsigned int usable = UsableProcessorCount();
    if (g_threads < 1 || g_threads > usable)
    {
        std::fprintf(stderr,
                     "--threads=%u: the process may run on %u processors; give 1 to %u (or more "
                     "processors with taskset)\n",
                     g_threads, usable, usable);
        return 2;
    }
    // Both sides keep the memory they free (see the top of this file).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // llvmpipe reads its thread count when its first context is made.
    setenv("LP_NUM_THREADS", std::to_string(g_threads).c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
