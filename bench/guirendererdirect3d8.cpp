// The Direct3D 8 GUI renderer's overhead on the GUI frame of guiframe.h
// (10,000 textured quads in 100 draw calls, 2,000 text glyphs in 20
// strings), the frame of guirendereropengl.cpp, through GUIRendererDirect3D8,
// against the same vertices drawn by direct DrawPrimitiveUP calls of the
// same batches under the same state. Both render into the lockable back
// buffer of one 1024 x 768 software device with one raster thread, and end
// by locking it, which waits for the device. The best frames and their ratio
// are printed at the end, to be read beside the OpenGL benchmark's.
#include "d3d8tools/textures.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/fonttexture.h"
#include "gui/renderer.h"
#include "gui/texture.h"
#include "guiframe.h"
#include "support/contractfont.h"
#include "support/d3d8guibed.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using namespace quillomard;
using namespace quillomard::testing_support;

using namespace gui_frame;

double bestRenderer = 0.0;
double bestDirect = 0.0;

// The connected renderer on the device, a 64 x 64 widget texture and the
// test font, and the frame's vertices as the GUI gives them.
class Scene
{
public:
    Scene()
    {
        m_bed.Connect();
        Image<Sample32> picture(e_sf_A8R8G8B8, 64, 64);
        for (unsigned int i = 0; i < 64 * 64; ++i)
            *reinterpret_cast<std::uint32_t*>(picture.SampleB(i / 64, i % 64)) =
                0xC0000000u | (i * 2654435761u >> 8);
        m_widget.SetSourceImage(&picture, false);
        m_widget.CreateVideoRendererResource(m_bed.renderer);
        m_font.CreateVideoRendererResource(m_bed.renderer);
        m_quads = BuildQuads();
        m_text = Text();
    }
    ~Scene()
    {
        m_widget.ReleaseVideoRendererResource();
        m_font.ReleaseVideoRendererResource();
    }

    GUIRendererDirect3D8& GUI() { return m_bed.GUI(); }

    void DrawThroughRenderer()
    {
        gui_frame::DrawThroughRenderer(GUI(), m_widget, m_font, m_quads, m_text);
        m_bed.Pixel(0, 0);
    }

    // The text vertices as the renderer builds them: two triangles a glyph.
    void CaptureDirectVertices()
    {
        for (unsigned int s = 0; s < kStrings; ++s)
            m_font.ForEachGlyphQuad(
                kGlyphsPerString, m_text.data(), Line(s),
                [&](const gui::RectangleCT& quad)
                {
                    const float right = quad.x + quad.width;
                    const float bottom = quad.y + quad.height;
                    const color4b c = color4b::WHITE;
                    const gui::VertexCT tl(vec3(quad.x, quad.y, 0), c, vec2(quad.u0, quad.v0));
                    const gui::VertexCT bl(vec3(quad.x, bottom, 0), c, vec2(quad.u0, quad.v1));
                    const gui::VertexCT tr(vec3(right, quad.y, 0), c, vec2(quad.u1, quad.v0));
                    const gui::VertexCT br(vec3(right, bottom, 0), c, vec2(quad.u1, quad.v1));
                    m_directGlyphs.insert(m_directGlyphs.end(), {tl, bl, tr, tr, bl, br});
                });
    }

    // Under the GUI state (the renderer's Begin and End), each texture and
    // its stage set-up sent once, and one DrawPrimitiveUP per batch the
    // renderer drew.
    void DrawDirect()
    {
        GUIRendererDirect3D8& gui = GUI();
        gui.ClearBuffers(gui::Renderer::ClearParams());
        gui.Begin();
        platform::IDirect3DDevice8& device = m_bed.Real();
        using namespace platform;
        device.SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device.SetTexture(0, Texture(m_widget));
        for (const auto& buffer : m_quads)
            device.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2 * kQuadsPerCall, buffer->GetPointer(),
                                   sizeof(gui::VertexCT));
        device.SetTexture(0, Texture(m_font));
        device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        for (unsigned int s = 0; s < kStrings; ++s)
            device.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2 * kGlyphsPerString,
                                   &m_directGlyphs[6 * kGlyphsPerString * s],
                                   sizeof(gui::VertexCT));
        gui.End();
        m_bed.Pixel(0, 0);
    }

private:
    static platform::IDirect3DBaseTexture8* Texture(const gui::Texture& texture)
    {
        return static_cast<const d3d8_tools::Texture2D*>(texture.GetVideoRendererResource())
            ->GetD3DBaseTexture();
    }

    SignalOperationsManager m_signalOperations;
    D3D8GUIBed m_bed{kWidth, kHeight};
    gui::Texture m_widget{e_sf_A8R8G8B8, false, 64, 64};
    ContractFont m_font;
    std::string m_text;
    std::vector<std::unique_ptr<gui::VertexBufferCT>> m_quads;
    std::vector<gui::VertexCT> m_directGlyphs;
};

void ThroughGUIRenderer(benchmark::State& state)
{
    TimeFrames<Scene>(state, bestRenderer, false);
}
BENCHMARK(ThroughGUIRenderer)->Unit(benchmark::kMillisecond);

void DirectDrawPrimitiveUP(benchmark::State& state)
{
    TimeFrames<Scene>(state, bestDirect, true);
}
BENCHMARK(DirectDrawPrimitiveUP)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    quillomard::platform::SetRasterThreadCount(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintBestFrames(bestRenderer, bestDirect, "direct DrawPrimitiveUP", "");
    return 0;
}
