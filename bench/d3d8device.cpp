// The software device against Mesa's llvmpipe (through OSMesa) on the same
// GUI-style frame at 1024 x 768: thousands of textured, blended quads and text
// glyphs. Both run on one thread (LP_NUM_THREADS=1, one raster thread); the
// device also runs on all cores. The ratio of the one-thread times is printed
// at the end (target: 1.5 or less).
#include "d3d8/guiframe.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef QM_HAVE_OSMESA
#include <GL/gl.h>
#include <GL/osmesa.h>
#endif

namespace
{

using namespace quillomard::platform;
using namespace quillomard::platform::testing;

GuiFrameLayout BenchLayout()
{
    GuiFrameLayout layout;
    layout.width = 1024;
    layout.height = 768;
    layout.panelColumns = 4;
    layout.panelRows = 4;
    layout.buttonColumns = 3;
    layout.buttonRows = 8;
    layout.glyphWidth = 7.0f;
    layout.glyphHeight = 12.0f;
    layout.labelLength = 9;
    return layout;
}

const GuiFrame& Frame()
{
    static const GuiFrame frame = BuildGuiFrame(BenchLayout());
    return frame;
}

double bestSoftwareOneThread = 0.0;
double bestLlvmpipe = 0.0;

// Keeps the best seconds per frame.
class FrameClock
{
public:
    explicit FrameClock(double& best) : best(best) {}
    void Start() { start = std::chrono::steady_clock::now(); }
    void Stop()
    {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (best == 0.0 || seconds < best)
            best = seconds;
    }

private:
    double& best;
    std::chrono::steady_clock::time_point start;
};

void SoftwareDevice(benchmark::State& state)
{
    const unsigned int threads = static_cast<unsigned int>(state.range(0));
    SetRasterThreadCount(threads);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p = OffscreenParameters(0, D3DFMT_UNKNOWN);
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    IDirect3DDevice8* device = nullptr;
    if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device) !=
        D3D_OK)
    {
        state.SkipWithError("no device");
        return;
    }
    double unused = 0.0;
    FrameClock clock(threads == 1 ? bestSoftwareOneThread : unused);
    {
        GuiFrameOnDevice drawer(*device, Frame());
        drawer.Draw(); // the queue's storage grows once
        for (auto _ : state)
        {
            clock.Start();
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            drawer.Draw();
            device->Present(nullptr, nullptr, 0, nullptr);
            clock.Stop();
        }
    }
    state.counters["quads"] = static_cast<double>(Frame().quads);
    state.counters["glyphs"] = static_cast<double>(Frame().glyphs);
    device->Release();
    d3d->Release();
    SetRasterThreadCount(0);
}
BENCHMARK(SoftwareDevice)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->ArgNames({"threads(0=all)"})
    ->Unit(benchmark::kMillisecond);

#ifdef QM_HAVE_OSMESA
GLuint Upload(unsigned int size, const std::vector<std::uint32_t>& texels)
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

void Llvmpipe(benchmark::State& state)
{
    const GuiFrame& frame = Frame();
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 0, 0, 0, nullptr);
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(frame.width) * frame.height);
    if (!context ||
        !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, frame.width, frame.height))
    {
        state.SkipWithError("no OSMesa context");
        return;
    }
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    const GLuint widget = Upload(64, frame.widgetTexels);
    const GLuint font = Upload(128, frame.fontTexels);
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
    auto drawFrame = [&]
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
    };
    // The first frames compile llvmpipe's shaders for each state.
    for (int i = 0; i < 3; ++i)
        drawFrame();
    FrameClock clock(bestLlvmpipe);
    for (auto _ : state)
    {
        clock.Start();
        drawFrame();
        clock.Stop();
    }
    glDeleteTextures(1, &widget);
    glDeleteTextures(1, &font);
    OSMesaDestroyContext(context);
}
BENCHMARK(Llvmpipe)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    // llvmpipe reads its thread count when its first context is made.
    setenv("LP_NUM_THREADS", "1", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bestSoftwareOneThread > 0.0 && bestLlvmpipe > 0.0)
        std::printf("Best frame, one thread: software device %.2f ms, llvmpipe %.2f ms, "
                    "ratio %.2f (target <= 1.5)\n",
                    bestSoftwareOneThread * 1e3, bestLlvmpipe * 1e3,
                    bestSoftwareOneThread / bestLlvmpipe);
    return 0;
}
