// The OpenGL GUI renderer's overhead on the GUI frame of guiframe.h (10,000
// textured quads in 100 draw calls, 2,000 text glyphs in 20 strings)
// through GUIRendererOpenGL, against the same vertices, already in OpenGL's
// layout, drawn by direct vertex-array calls of the same batches under the
// same state. Both
// render into one 1024 x 768 off-screen Mesa buffer on one thread and end
// with glFinish. The ratio of the best frames is printed at the end
// (target: 1.3 or less).
#include "dataobjects/imagebase.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gltools/textures.h"
#include "gui/renderer.h"
#include "gui/texture.h"
#include "guiframe.h"
#include "support/contractfont.h"
#include "support/openglvideopair.h"
#include "support/testkernel.h"

#include <GL/gl.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace
{

using namespace quillomard;
using namespace quillomard::testing_support;

using namespace gui_frame;

double bestRenderer = 0.0;
double bestDirect = 0.0;

// The off-screen context with the connected pair, a 64 x 64 widget texture
// and the test font, and the frame's vertices as the GUI gives them.
class Scene
{
public:
    Scene()
    {
        TestKernel::SetOutputStreams(m_log, m_log);
        m_context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
        OSMesaMakeCurrent(m_context, m_pixels.data(), GL_UNSIGNED_BYTE, kWidth, kHeight);
        m_renderer.ConnectVideoSubsystem(m_subsystem);
        m_renderer.OnWindowResize(kWidth, kHeight);
        Image<Sample32> picture(e_sf_A8R8G8B8, 64, 64);
        for (unsigned int i = 0; i < 64 * 64; ++i)
            *reinterpret_cast<std::uint32_t*>(picture.SampleB(i / 64, i % 64)) =
                0xC0000000u | (i * 2654435761u >> 8);
        m_widget.SetSourceImage(&picture, false);
        m_widget.CreateVideoRendererResource(m_renderer);
        m_font.CreateVideoRendererResource(m_renderer);
        m_quads = BuildQuads();
        m_text = Text();
    }
    ~Scene()
    {
        m_widget.ReleaseVideoRendererResource();
        m_font.ReleaseVideoRendererResource();
        m_renderer.DisconnectVideoSubsystem();
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        OSMesaDestroyContext(m_context);
    }

    GUIRendererOpenGL& GUI() { return m_renderer.GUI(); }

    void DrawThroughRenderer()
    {
        gui_frame::DrawThroughRenderer(GUI(), m_widget, m_font, m_quads, m_text);
        glFinish();
    }

    // The vertices the renderer hands OpenGL, captured once from its pool.
    void CaptureDirectVertices()
    {
        GUIRendererOpenGL& gui = GUI();
        gui.Begin();
        for (const auto& buffer : m_quads)
        {
            gui.DrawPrimitive(m_widget, *buffer, gui::e_pt_triangle_list, 2 * kQuadsPerCall, 0);
            const auto* pool = static_cast<const gui::VertexCT*>(Pointer(GL_VERTEX_ARRAY_POINTER));
            m_directQuads.insert(m_directQuads.end(), pool, pool + 6 * kQuadsPerCall);
        }
        for (unsigned int s = 0; s < kStrings; ++s)
        {
            gui.DrawText(m_font, m_text, Line(s));
            const auto* pool = static_cast<const gui::VertexCT*>(Pointer(GL_VERTEX_ARRAY_POINTER));
            m_directGlyphs.insert(m_directGlyphs.end(), pool, pool + 4 * kGlyphsPerString);
        }
        gui.End();
    }

    // Under the GUI state (the renderer's Begin and End lists), with the
    // arrays pointed at the captured vertices once, each texture bound once,
    // and one glDrawArrays per batch the renderer drew.
    void DrawDirect()
    {
        GUIRendererOpenGL& gui = GUI();
        gui.ClearBuffers(gui::Renderer::ClearParams());
        gui.Begin();
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        for (const std::vector<gui::VertexCT>* vertices : {&m_directQuads, &m_directGlyphs})
        {
            const bool glyphs = vertices == &m_directGlyphs;
            const auto* bytes = reinterpret_cast<const unsigned char*>(vertices->data());
            glVertexPointer(3, GL_FLOAT, sizeof(gui::VertexCT), bytes);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(gui::VertexCT), bytes + 12);
            glTexCoordPointer(2, GL_FLOAT, sizeof(gui::VertexCT), bytes + 16);
            const auto* texture =
                glyphs ? m_font.GetVideoRendererResource() : m_widget.GetVideoRendererResource();
            static_cast<const gl_tools::Texture2D*>(texture)->BindToActiveTextureUnit();
            if (glyphs)
                glEnable(GL_ALPHA_TEST);
            const GLsizei batch = glyphs ? 4 * kGlyphsPerString : 6 * kQuadsPerCall;
            for (GLsizei first = 0; first < static_cast<GLsizei>(vertices->size()); first += batch)
                glDrawArrays(glyphs ? GL_QUADS : GL_TRIANGLES, first, batch);
        }
        gui.End();
        glFinish();
    }

private:
    static const void* Pointer(GLenum name)
    {
        void* p = nullptr;
        glGetPointerv(name, &p);
        return p;
    }

    TestKernel m_kernel;
    std::ostringstream m_log;
    SignalOperationsManager m_signalOperations;
    std::vector<unsigned int> m_pixels = std::vector<unsigned int>(kWidth * kHeight);
    OSMesaContext m_context = nullptr;
    OSMesaVideoSubsystem m_subsystem;
    TestVideoRendererOpenGL m_renderer;
    gui::Texture m_widget{e_sf_A8R8G8B8, false, 64, 64};
    ContractFont m_font;
    std::string m_text;
    std::vector<std::unique_ptr<gui::VertexBufferCT>> m_quads;
    std::vector<gui::VertexCT> m_directQuads;
    std::vector<gui::VertexCT> m_directGlyphs;
};

void ThroughGUIRenderer(benchmark::State& state)
{
    TimeFrames<Scene>(state, bestRenderer, false);
}
BENCHMARK(ThroughGUIRenderer)->Unit(benchmark::kMillisecond);

void DirectVertexArrays(benchmark::State& state)
{
    TimeFrames<Scene>(state, bestDirect, true);
}
BENCHMARK(DirectVertexArrays)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // llvmpipe reads its thread count when its first context is made.
    setenv("LP_NUM_THREADS", "1", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintBestFrames(bestRenderer, bestDirect, "direct vertex arrays", " (target <= 1.3)");
    return 0;
}
