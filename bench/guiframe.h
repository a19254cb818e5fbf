// The GUI frame both GUI-renderer benchmarks draw, so their figures compare:
// 10,000 textured quads of 8 x 8 pixels in a grid over a 1024 x 768 window
// (100 draw calls of 100 quads, two triangles each) and 2,000 glyphs (20
// strings of 100 'A's at a text height of 16). FrameClock keeps the best
// frame of a run; TimeFrames runs a scene's frames under it; PrintBestFrames
// prints both runs' best frames and ratio.
#pragma once

#include "gui/renderer.h"
#include "gui/textmetrics.h"
#include "gui/vertex.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace gui_frame
{

using namespace quillomard;

constexpr unsigned int kWidth = 1024;
constexpr unsigned int kHeight = 768;
constexpr unsigned int kQuadsPerCall = 100;
constexpr unsigned int kQuadCalls = 100;
constexpr unsigned int kGlyphsPerString = 100;
constexpr unsigned int kStrings = 20;

class FrameClock
{
public:
    explicit FrameClock(double& best) : m_best(best) {}
    void Start() { m_start = std::chrono::steady_clock::now(); }
    void Stop()
    {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        if (m_best == 0.0 || seconds < m_best)
            m_best = seconds;
    }

private:
    double& m_best;
    std::chrono::steady_clock::time_point m_start;
};

// Times every frame of a fresh scene into best: drawn through its GUI
// renderer, or, direct, with the calls the renderer would make (captured first).
template <class Scene>
void TimeFrames(benchmark::State& state, double& best, bool direct)
{
    Scene scene;
    if (direct)
        scene.CaptureDirectVertices();
    FrameClock clock(best);
    for (auto _ : state)
    {
        clock.Start();
        if (direct)
            scene.DrawDirect();
        else
            scene.DrawThroughRenderer();
        clock.Stop();
    }
}

// One buffer per draw call.
inline std::vector<std::unique_ptr<gui::VertexBufferCT>> BuildQuads()
{
    std::vector<std::unique_ptr<gui::VertexBufferCT>> quads;
    for (unsigned int call = 0; call < kQuadCalls; ++call)
    {
        auto& buffer = quads.emplace_back(std::make_unique<gui::VertexBufferCT>(6 * kQuadsPerCall));
        for (unsigned int q = 0; q < kQuadsPerCall; ++q)
        {
            const unsigned int n = call * kQuadsPerCall + q;
            const float x = static_cast<float>(n % 125) * 8.0f;
            const float y = static_cast<float>(n / 125) * 9.0f;
            const color4b c(static_cast<unsigned char>(n), 200, 100, 255);
            const gui::VertexCT tl(vec3(x, y, 0), c, vec2(0, 0));
            const gui::VertexCT bl(vec3(x, y + 8, 0), c, vec2(0, 1));
            const gui::VertexCT br(vec3(x + 8, y + 8, 0), c, vec2(1, 1));
            const gui::VertexCT tr(vec3(x + 8, y, 0), c, vec2(1, 0));
            const gui::VertexCT quad[6] = {tl, bl, br, tl, br, tr};
            for (unsigned int v = 0; v < 6; ++v)
                (*buffer)[6 * q + v] = quad[v];
        }
    }
    return quads;
}

inline std::string Text()
{
    return std::string(kGlyphsPerString, 'A');
}

// The place and look of string s.
inline gui::DrawTextParams Line(unsigned int s)
{
    return gui::DrawTextParams(color4b::WHITE, vec2(0.0f, 20.0f + 36.0f * static_cast<float>(s)),
                               gui::TextMetrics(16.0f));
}

// The frame through the renderer: clear, the quads with the widget texture,
// the strings with the font.
inline void DrawThroughRenderer(gui::Renderer& gui, const gui::Texture& widget,
                                const gui::FontTexture& font,
                                const std::vector<std::unique_ptr<gui::VertexBufferCT>>& quads,
                                const std::string& text)
{
    gui.ClearBuffers(gui::Renderer::ClearParams());
    gui.Begin();
    for (const auto& buffer : quads)
        gui.DrawPrimitive(widget, *buffer, gui::e_pt_triangle_list, 2 * kQuadsPerCall, 0);
    for (unsigned int s = 0; s < kStrings; ++s)
        gui.DrawText(font, text, Line(s));
    gui.End();
}

inline void PrintBestFrames(double bestRenderer, double bestDirect, const char* direct,
                            const char* target)
{
    if (bestRenderer > 0.0 && bestDirect > 0.0)
        std::printf("Best frame: GUI renderer %.3f ms, %s %.3f ms, ratio %.2f%s\n",
                    bestRenderer * 1e3, direct, bestDirect * 1e3, bestRenderer / bestDirect,
                    target);
}

} // namespace gui_frame
