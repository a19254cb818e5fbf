// The software device against Mesa's llvmpipe (through OSMesa) in the same
// process, on the scenes of d3d8scenes.h at 1024 x 768 and 1920 x 1080: the
// GUI-style frame (thousands of textured, blended quads and alpha-tested text
// glyphs) and three drawn as a user's 3-D scene would be (a trilinear
// mipmapped mesh of 20,000 triangles with depth, 10,000 small textured
// triangles, 20 full-screen opaque quads). Each iteration draws one frame on
// the device and then one on llvmpipe, each timed on its own, so both see the
// same machine load; the benchmark's time is the device's, llvmpipe_ms is
// llvmpipe's and x_llvmpipe = the device's time / llvmpipe's (median of each
// repetition's ratios in the _median rows).
//
// Both sides draw the same picture from the same data: the vertex colours are
// D3DCOLOR words, which OpenGL reads as blue, green, red, alpha
// (GL_EXT_vertex_array_bgra); its projection is the device's, moved half a
// pixel (GL's pixel centres lie half a pixel after the device's) and with
// depth mapped from 0..1 to -1..1; it culls the faces the device culls.
// After the timed frames the two pictures are compared with the tolerance of
// the tests' renderer pairs (tests/support/picturepair.h): a scene whose
// pictures differ beyond it is reported as an error, differing_pixels says by
// how many, and the program exits with status 1.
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
//   taskset -c 6 build/release/testbin/bench_d3d8device --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//   taskset -c 6,7 build/release/testbin/bench_d3d8device --threads=2 ...
// Target: x_llvmpipe at most 1.2 for every scene at both sizes, on one thread
// and on two.
#include "d3d8scenes.h"
#include "instructionsetcontext.h"
#include "support/picturepair.h"
#include "support/testpaths.h"

#include "platform/paint/pngfile.h"
#include "platform/processors.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
using d3d8_scenes::Scene;
using Clock = std::chrono::steady_clock;

unsigned int g_threads = 1;
bool g_picturesDiffer = false;

// Without OSMesa there is no anchor to compare with, and nothing to measure.
#ifdef QM_HAVE_OSMESA
long MinorFaults()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The device with an off-screen back buffer of the scene's size (and a depth
// buffer when it tests depth) and the scene's textures.
class DeviceSide
{
public:
    explicit DeviceSide(const Scene& scene) : scene(scene)
    {
        SetRasterThreadCount(g_threads);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p =
            OffscreenParameters(0, scene.depth ? D3DFMT_D24S8 : D3DFMT_UNKNOWN);
        p.BackBufferWidth = scene.width;
        p.BackBufferHeight = scene.height;
        if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                              &device) != D3D_OK)
            return;
        for (const d3d8_scenes::MipChain& chain : scene.textures)
        {
            const d3d8_scenes::TextureLevel& top = chain.front();
            IDirect3DTexture8* texture = nullptr;
            if (device->CreateTexture(top.width, top.height,
                                      static_cast<unsigned int>(chain.size()), 0, D3DFMT_A8R8G8B8,
                                      D3DPOOL_MANAGED, &texture) != D3D_OK)
                return;
            textures.push_back(texture);
            for (unsigned int l = 0; l < chain.size(); ++l)
            {
                D3DLOCKED_RECT locked;
                if (texture->LockRect(l, &locked, nullptr, 0) != D3D_OK)
                    return;
                for (unsigned int y = 0; y < chain[l].height; ++y)
                    std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                                &chain[l].texels[y * chain[l].width], chain[l].width * 4);
                texture->UnlockRect(l);
            }
        }
        ready = true;
    }
    ~DeviceSide()
    {
        for (IDirect3DTexture8* texture : textures)
            texture->Release();
        if (device)
            device->Release();
        d3d->Release();
        SetRasterThreadCount(0);
    }
    DeviceSide(const DeviceSide&) = delete;
    DeviceSide& operator=(const DeviceSide&) = delete;

    bool Ready() const { return ready; }

    // In the states a renderer would set each frame.
    void DrawFrame()
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | (scene.depth ? D3DCLEAR_ZBUFFER : 0u),
                      scene.clear, 1.0f, 0);
        const D3DVIEWPORT8 viewport{0, 0, scene.width, scene.height, 0.0f, 1.0f};
        device->SetViewport(&viewport);
        device->SetTransform(D3DTS_WORLD, &scene.world);
        device->SetTransform(D3DTS_VIEW, &scene.view);
        device->SetTransform(D3DTS_PROJECTION, &scene.projection);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_CULLMODE,
                               scene.cull == Scene::cullClockwise ? D3DCULL_CW : D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, scene.depth ? D3DZB_TRUE : D3DZB_FALSE);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, scene.blend);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        device->SetRenderState(D3DRS_ALPHAREF, 0);
        const DWORD address = scene.wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, address);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, address);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MIPFILTER,
                                     scene.mipmapped ? D3DTEXF_LINEAR : D3DTEXF_NONE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        device->SetVertexShader(kFormatCT);
        device->BeginScene();
        for (const Scene::Batch& batch : scene.batches)
        {
            device->SetRenderState(D3DRS_ALPHATESTENABLE, batch.alphaTest);
            const DWORD op =
                batch.texture < 0 && scene.guiStages ? D3DTOP_DISABLE : D3DTOP_MODULATE;
            device->SetTexture(0, batch.texture < 0 ? nullptr : textures[batch.texture]);
            device->SetTextureStageState(0, D3DTSS_COLOROP, op);
            device->SetTextureStageState(0, D3DTSS_ALPHAOP, op);
            device->DrawPrimitiveUP(D3DPT_TRIANGLELIST,
                                    static_cast<unsigned int>(batch.vertices.size() / 3),
                                    batch.vertices.data(), sizeof(VertexCT));
        }
        device->SetTexture(0, nullptr);
        device->EndScene();
        device->Present(nullptr, nullptr, 0, nullptr);
    }

    // The back buffer, 0xAARRGGBB words from the top row.
    std::vector<std::uint32_t> Picture()
    {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(scene.width) * scene.height);
        IDirect3DSurface8* back = nullptr;
        device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
        D3DLOCKED_RECT locked;
        if (back->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK)
        {
            for (unsigned int y = 0; y < scene.height; ++y)
                std::memcpy(&pixels[static_cast<std::size_t>(y) * scene.width],
                            static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                            scene.width * 4);
            back->UnlockRect();
        }
        back->Release();
        return pixels;
    }

private:
    const Scene& scene;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    std::vector<IDirect3DTexture8*> textures;
    bool ready = false;
};

// From the device's clip space (row vectors) to GL's: half a pixel to the
// right and up, and depth from 0..1 to -1..1.
D3DMATRIX DeviceToGlClip(unsigned int width, unsigned int height)
{
    D3DMATRIX m;
    m.m[2][2] = 2.0f;
    m.m[3][0] = 1.0f / static_cast<float>(width);
    m.m[3][1] = -1.0f / static_cast<float>(height);
    m.m[3][2] = -1.0f;
    return m;
}

// An OSMesa context on a buffer of the scene's size (rows from the top,
// bytes blue, green, red, alpha: the device's words), in the scene's state.
class LlvmpipeSide
{
public:
    explicit LlvmpipeSide(const Scene& scene)
        : scene(scene), buffer(static_cast<std::size_t>(scene.width) * scene.height)
    {
        context = OSMesaCreateContextExt(OSMESA_BGRA, scene.depth ? 24 : 0, 0, 0, nullptr);
        if (!context ||
            !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, scene.width, scene.height))
            return;
        OSMesaPixelStore(OSMESA_Y_UP, 0);
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (!extensions || !std::strstr(extensions, "GL_EXT_vertex_array_bgra"))
            return;
        for (const d3d8_scenes::MipChain& chain : scene.textures)
            textures.push_back(Upload(chain));
        glViewport(0, 0, static_cast<GLsizei>(scene.width), static_cast<GLsizei>(scene.height));
        glMatrixMode(GL_PROJECTION);
        const D3DMATRIX clip = d3d8_scenes::Multiply(
            d3d8_scenes::Multiply(d3d8_scenes::Multiply(scene.world, scene.view), scene.projection),
            DeviceToGlClip(scene.width, scene.height));
        // GL's column-major matrix of column vectors is the row-vector matrix as it lies.
        glLoadMatrixf(&clip.m[0][0]);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (scene.depth)
        {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        }
        else
            glDisable(GL_DEPTH_TEST);
        // The device's rows run down where GL's run up: clockwise on the
        // screen is clockwise in GL's window too.
        if (scene.cull == Scene::cullClockwise)
        {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(GL_BACK);
        }
        else
            glDisable(GL_CULL_FACE);
        if (scene.blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_GREATER, 0.0f);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glClearColor(static_cast<float>(scene.clear >> 16 & 0xFF) / 255.0f,
                     static_cast<float>(scene.clear >> 8 & 0xFF) / 255.0f,
                     static_cast<float>(scene.clear & 0xFF) / 255.0f,
                     static_cast<float>(scene.clear >> 24) / 255.0f);
        ready = true;
    }
    ~LlvmpipeSide()
    {
        if (!context)
            return;
        if (!textures.empty())
            glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        OSMesaDestroyContext(context);
    }
    LlvmpipeSide(const LlvmpipeSide&) = delete;
    LlvmpipeSide& operator=(const LlvmpipeSide&) = delete;

    bool Ready() const { return ready; }

    void DrawFrame()
    {
        glClear(GL_COLOR_BUFFER_BIT | (scene.depth ? GL_DEPTH_BUFFER_BIT : 0u));
        for (const Scene::Batch& batch : scene.batches)
        {
            if (batch.alphaTest)
                glEnable(GL_ALPHA_TEST);
            else
                glDisable(GL_ALPHA_TEST);
            if (batch.texture < 0)
                glDisable(GL_TEXTURE_2D);
            else
            {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, textures[batch.texture]);
            }
            const VertexCT* v = batch.vertices.data();
            glVertexPointer(3, GL_FLOAT, sizeof(VertexCT), &v->x);
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(VertexCT), &v->color);
            glTexCoordPointer(2, GL_FLOAT, sizeof(VertexCT), &v->u);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices.size()));
        }
        glFinish();
    }

    const std::vector<std::uint32_t>& Picture() const { return buffer; }

private:
    GLuint Upload(const d3d8_scenes::MipChain& chain) const
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        scene.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const GLint wrap = scene.wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(chain.size()) - 1);
        for (std::size_t l = 0; l < chain.size(); ++l)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), GL_RGBA8,
                         static_cast<GLsizei>(chain[l].width),
                         static_cast<GLsizei>(chain[l].height), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         chain[l].texels.data());
        return name;
    }

    const Scene& scene;
    std::vector<std::uint32_t> buffer;
    OSMesaContext context = nullptr;
    std::vector<GLuint> textures;
    bool ready = false;
};

// Writes a picture beside the test programs for a person to look at.
void WritePicture(const std::vector<std::uint32_t>& pixels, const Scene& scene,
                  const std::string& name)
{
    paint::PixelBuffer view{const_cast<std::uint32_t*>(pixels.data()), scene.width, scene.height,
                            scene.width * 4, true};
    paint::WritePng(view,
                    std::string(quillomard::testing_support::kTestBinaryDir) + "/" + name + ".png");
}

void DeviceAgainstLlvmpipe(benchmark::State& state, Scene (*build)(unsigned int, unsigned int),
                           const char* name)
{
    const Scene scene =
        build(static_cast<unsigned int>(state.range(0)), static_cast<unsigned int>(state.range(1)));
    DeviceSide device(scene);
    LlvmpipeSide llvmpipe(scene);
    if (!device.Ready() || !llvmpipe.Ready())
    {
        state.SkipWithError(device.Ready() ? "no OSMesa context with GL_EXT_vertex_array_bgra"
                                           : "no device");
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

    const std::vector<std::uint32_t> picture = device.Picture();
    const std::vector<std::uint32_t>& anchor = llvmpipe.Picture();
    auto at = [&scene](const std::vector<std::uint32_t>& pixels)
    {
        return [&pixels, &scene](unsigned int x, unsigned int y)
        {
            return pixels[static_cast<std::size_t>(y) * scene.width + x];
        };
    };
    const unsigned int differing = quillomard::testing_support::CountDifferingPixels(
        scene.width, scene.height, at(picture), at(anchor));
    if (!quillomard::testing_support::IsMatchingPair(differing, scene.width, scene.height))
    {
        const std::string file = std::string("d3d8device_") + name + "_" +
                                 std::to_string(scene.width) + "x" + std::to_string(scene.height);
        WritePicture(picture, scene, file + "_device");
        WritePicture(anchor, scene, file + "_llvmpipe");
        g_picturesDiffer = true;
        const std::string message = "the device's picture differs from llvmpipe's in " +
                                    std::to_string(differing) + " pixels (" + file + "_*.png)";
        state.SkipWithError(message.c_str());
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["llvmpipe_ms"] = 1e3 * llvmpipeSeconds / frames;
    state.counters["x_llvmpipe"] = deviceSeconds / llvmpipeSeconds;
    state.counters["faults_per_frame"] = static_cast<double>(deviceFaults) / frames;
    state.counters["llvmpipe_faults_per_frame"] = static_cast<double>(llvmpipeFaults) / frames;
    state.counters["threads"] = g_threads;
    state.counters["differing_pixels"] = differing;
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({1024, 768})
        ->Args({1920, 1080})
        ->ArgNames({"width", "height"})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(DeviceAgainstLlvmpipe, gui_frame, &d3d8_scenes::GuiFrameScene, "gui_frame")
    ->Apply(Sizes);
BENCHMARK_CAPTURE(DeviceAgainstLlvmpipe, mesh, &d3d8_scenes::MeshScene, "mesh")->Apply(Sizes);
BENCHMARK_CAPTURE(DeviceAgainstLlvmpipe, small_triangles, &d3d8_scenes::SmallTrianglesScene,
                  "small_triangles")
    ->Apply(Sizes);
BENCHMARK_CAPTURE(DeviceAgainstLlvmpipe, full_screen_quads, &d3d8_scenes::FullScreenQuadsScene,
                  "full_screen_quads")
    ->Apply(Sizes);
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
    quillomard::bench::RecordInstructionSet();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_picturesDiffer ? 1 : 0;
}
