// What every GUI renderer back end must draw, checked by pixels: one set of
// cases over a back end that renders into a pixel buffer the test can read.
// A back end's test area includes this header in one source and instantiates the
// suite with its factory under a name of the device it draws on:
//
//     INSTANTIATE_TEST_SUITE_P(OpenGL, GUIRendererContract,
//                              testing::Values(GUIRendererBackendParam{"Mesa", &MakeOpenGL}),
//                              GUIRendererBackendName);
//
// Positions are window pixels from the top-left corner; the window is
// kWidth x kHeight. Probes keep a pixel away from every edge, where back ends
// may differ in their fill rules.
#pragma once

#include "dataobjects/imagebase.h"
#include "dataobjects/signaloperationsmanager.h"
#include "framework/videorenderer.h"
#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "gui/texture.h"
#include "mathtools/transformgenerators.h"
#include "support/contractfont.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace quillomard::testing_support
{

class GUIRendererBackend
{
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    virtual ~GUIRendererBackend() = default;

    // Connected, sized kWidth x kHeight, outside Begin/End.
    virtual gui::Renderer& Renderer() = 0;
    virtual VideoRenderer& Owner() = 0;
    // The drawn pixel after the frame's End, x from the left, y from the top.
    virtual color4b Pixel(int x, int y) = 0;
};

using GUIRendererBackendFactory = std::unique_ptr<GUIRendererBackend> (*)();

struct GUIRendererBackendParam
{
    // Letters and digits only: it ends the test names.
    const char* name;
    GUIRendererBackendFactory factory;

    friend void PrintTo(const GUIRendererBackendParam& param, std::ostream* out)
    {
        *out << param.name;
    }
};

inline std::string
GUIRendererBackendName(const ::testing::TestParamInfo<GUIRendererBackendParam>& info)
{
    return info.param.name;
}

class GUIRendererContract : public ::testing::TestWithParam<GUIRendererBackendParam>
{
protected:
    void SetUp() override
    {
        m_backend = GetParam().factory();
        ASSERT_NE(m_backend, nullptr);
    }
    void TearDown() override { m_backend.reset(); }

    gui::Renderer& R() { return m_backend->Renderer(); }

    void Clear(color4b color)
    {
        R().ClearBuffers(gui::Renderer::ClearParams(true, color, true, 1.0f));
    }

    static gui::RectangleC Rect(float x, float y, float w, float h, color4b color)
    {
        gui::RectangleC r(x, y, w, h);
        r.SetColor(color);
        return r;
    }

    // Each channel within tolerance.
    ::testing::AssertionResult Near(int x, int y, color4b expected, int tolerance = 2)
    {
        const color4b got = m_backend->Pixel(x, y);
        const int d[3] = {got.red - expected.red, got.green - expected.green,
                          got.blue - expected.blue};
        for (int v : d)
            if (std::abs(v) > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is r" << int(got.red) << " g"
                       << int(got.green) << " b" << int(got.blue) << ", expected r"
                       << int(expected.red) << " g" << int(expected.green) << " b"
                       << int(expected.blue);
        return ::testing::AssertionSuccess();
    }

    // A kw x kh picture of A8R8G8B8 words, given top row first.
    std::unique_ptr<gui::Texture> MakeTexture(unsigned int rows, unsigned int columns,
                                              const std::vector<std::uint32_t>& words)
    {
        Image<Sample32> picture(e_sf_A8R8G8B8, rows, columns);
        for (unsigned int i = 0; i < rows * columns; ++i)
            *reinterpret_cast<std::uint32_t*>(picture.SampleB(i / columns, i % columns)) = words[i];
        auto texture = std::make_unique<gui::Texture>(e_sf_A8R8G8B8, false, rows, columns);
        texture->SetSourceImage(&picture, false);
        texture->CreateVideoRendererResource(m_backend->Owner());
        return texture;
    }

    static constexpr color4b kBackground = color4b(0, 0, 128, 255);
    static constexpr color4b kRed = color4b(255, 0, 0, 255);
    static constexpr color4b kGreen = color4b(0, 255, 0, 255);
    static constexpr color4b kBlue = color4b(0, 0, 255, 255);
    static constexpr color4b kWhite = color4b(255, 255, 255, 255);

    SignalOperationsManager m_signalOperations;
    std::unique_ptr<GUIRendererBackend> m_backend;
};

TEST_P(GUIRendererContract, ClearFillsTheWindowOrOnlyTheRectangle)
{
    Clear(kBackground);
    gui::Renderer::ClearParams inner(true, kRed, false, 1.0f);
    inner.useRectangle = true;
    inner.rectangle = gui::Rectangle(10, 5, 20, 10);
    R().ClearBuffers(inner);
    EXPECT_TRUE(Near(0, 0, kBackground));
    EXPECT_TRUE(Near(GUIRendererBackend::kWidth - 1, GUIRendererBackend::kHeight - 1, kBackground));
    EXPECT_TRUE(Near(11, 6, kRed));
    EXPECT_TRUE(Near(28, 13, kRed));
    EXPECT_TRUE(Near(11, 16, kBackground));
    EXPECT_TRUE(Near(31, 6, kBackground));
}

// Clear rectangles with a side far beyond the window, on either side of it,
// clear what of them lies in the window.
TEST_P(GUIRendererContract, ClearRectanglesFarBeyondTheWindowAreCutToIt)
{
    constexpr int kW = GUIRendererBackend::kWidth;
    constexpr int kH = GUIRendererBackend::kHeight;
    struct Case
    {
        const char* sides;
        gui::Rectangle rectangle;
        int left, top, right, bottom; // what is cleared
    };
    const Case cases[] = {
        {"left -1e20, right 1e20", gui::Rectangle(-1e20f, 10, 2e20f, 10), 0, 10, kW, 20},
        {"top -1e20, bottom 1e20", gui::Rectangle(10, -1e20f, 1e20f, 2e20f), 10, 0, kW, kH},
        {"left 1e20", gui::Rectangle(1e20f, 10, 10, 10), 0, 0, 0, 0},
        {"top 1e20", gui::Rectangle(10, 1e20f, 10, 10), 0, 0, 0, 0},
        {"right -1e20", gui::Rectangle(10, 10, -1e20f, 10), 0, 0, 0, 0},
        {"bottom -1e20", gui::Rectangle(10, 10, 10, -1e20f), 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        Clear(kBackground);
        gui::Renderer::ClearParams params(true, kRed, false, 1.0f);
        params.useRectangle = true;
        params.rectangle = c.rectangle;
        R().ClearBuffers(params);
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
            {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                if (!Near(x, y, inside ? kRed : kBackground) && wrong++ == 0)
                    ADD_FAILURE() << c.sides << ": " << Near(x, y, inside ? kRed : kBackground);
            }
        EXPECT_EQ(wrong, 0) << c.sides;
    }
}

TEST_P(GUIRendererContract, RectanglesAreCountedFromTheTopLeftCorner)
{
    Clear(kBackground);
    R().Begin();
    R().DrawRectangle(Rect(8, 4, 16, 8, kRed));
    gui::RectangleC gradient(30, 20, 20, 20);
    gradient.SetColorLeft(kRed);
    gradient.SetColorRight(kBlue);
    R().DrawRectangle(gradient);
    R().End();
    EXPECT_TRUE(Near(9, 5, kRed));
    EXPECT_TRUE(Near(22, 10, kRed));
    EXPECT_TRUE(Near(9, 13, kBackground));
    EXPECT_TRUE(Near(25, 5, kBackground));
    EXPECT_TRUE(Near(7, 3, kBackground));
    // Left edge red, right edge blue.
    EXPECT_GT(m_backend->Pixel(31, 30).red, 200);
    EXPECT_GT(m_backend->Pixel(48, 30).blue, 200);
}

TEST_P(GUIRendererContract, FramesLeaveTheirInsideAlone)
{
    Clear(kBackground);
    R().Begin();
    R().DrawRectangleFrame(Rect(10, 10, 30, 20, kGreen), 3);
    R().End();
    EXPECT_TRUE(Near(11, 11, kGreen));
    EXPECT_TRUE(Near(38, 28, kGreen));
    EXPECT_TRUE(Near(25, 20, kBackground));
    EXPECT_TRUE(Near(14, 14, kBackground));
}

TEST_P(GUIRendererContract, TexturesKeepTheirTopRowAtTheTop)
{
    const auto texture = MakeTexture(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    Clear(kBackground);
    R().Begin();
    gui::RectangleCT r(0, 0, 32, 32);
    r.SetColor(kWhite);
    r.SetStandardTexCoords();
    R().DrawRectangle(*texture, r);
    R().End();
    EXPECT_TRUE(Near(3, 3, kRed, 8));
    EXPECT_TRUE(Near(28, 3, kGreen, 8));
    EXPECT_TRUE(Near(3, 28, kBlue, 8));
    EXPECT_TRUE(Near(28, 28, kWhite, 8));
    EXPECT_TRUE(Near(40, 3, kBackground));
}

TEST_P(GUIRendererContract, VertexColourModulatesTexelsAndAlphaBlends)
{
    const auto texture = MakeTexture(1, 1, {0xFFFFFFFFu});
    Clear(kBlue);
    R().Begin();
    gui::RectangleCT tinted(4, 4, 16, 16);
    tinted.SetColor(color4b(0, 255, 0, 255));
    tinted.SetStandardTexCoords();
    R().DrawRectangle(*texture, tinted);
    R().DrawRectangle(Rect(30, 4, 16, 16, color4b(255, 0, 0, 128)));
    R().End();
    EXPECT_TRUE(Near(10, 10, kGreen));
    EXPECT_TRUE(Near(36, 10, color4b(128, 0, 127, 255), 3));
}

TEST_P(GUIRendererContract, TransformsMoveWhatIsDrawn)
{
    Clear(kBackground);
    R().Begin();
    mat4 move;
    GenerateTranslateVM(move, 20.0f, 10.0f, 0.0f);
    {
        gui::Renderer::TransformSentry sentry(R(), move, false);
        R().DrawRectangle(Rect(0, 0, 8, 8, kRed));
    }
    R().DrawRectangle(Rect(0, 30, 8, 8, kGreen));
    R().End();
    EXPECT_TRUE(Near(24, 14, kRed));
    EXPECT_TRUE(Near(4, 4, kBackground));
    EXPECT_TRUE(Near(4, 34, kGreen));
}

TEST_P(GUIRendererContract, DepthTestKeepsTheNearerRectangle)
{
    Clear(kBackground);
    R().Begin();
    gui::Renderer::DepthParams depth;
    depth.depthTest = true;
    depth.depthWrite = true;
    R().SetDepthParams(depth);
    gui::VertexBufferC nearQuad(4), farQuad(4);
    const auto fill = [](gui::VertexBufferC& quad, float x, float z, color4b color)
    {
        quad[0] = gui::VertexC(vec3(x, 0, z), color);
        quad[1] = gui::VertexC(vec3(x, 20, z), color);
        quad[2] = gui::VertexC(vec3(x + 20, 0, z), color);
        quad[3] = gui::VertexC(vec3(x + 20, 20, z), color);
    };
    // z = near maps to the minimum of the depth range: smaller z is nearer.
    fill(nearQuad, 0, -50, kRed);
    fill(farQuad, 10, 50, kGreen);
    R().DrawPrimitive(nearQuad, gui::e_pt_triangle_strip, 2, 0);
    R().DrawPrimitive(farQuad, gui::e_pt_triangle_strip, 2, 0);
    R().End();
    EXPECT_TRUE(Near(15, 10, kRed));
    EXPECT_TRUE(Near(25, 10, kGreen));
}

TEST_P(GUIRendererContract, TextDrawsOpaqueGlyphTexelsOnly)
{
    ContractFont font;
    font.CreateVideoRendererResource(m_backend->Owner());
    Clear(kBackground);
    R().Begin();
    // "A" covers x 10..18 and y 10..26; "B" after a gap of 1 pixel is transparent.
    // Filtering blends the glyph edges with their neighbours: probes stay inside.
    R().DrawText(
        font, std::string("AB"),
        gui::DrawTextParams(color4b(255, 255, 0, 255), vec2(10, 10), gui::TextMetrics(16.0f)));
    R().End();
    EXPECT_TRUE(Near(11, 11, color4b(255, 255, 0, 255)));
    EXPECT_TRUE(Near(14, 24, color4b(255, 255, 0, 255)));
    EXPECT_TRUE(Near(23, 18, kBackground));
    EXPECT_TRUE(Near(11, 28, kBackground));
    EXPECT_EQ(R().Stats().NumTextGlyphs, 2u);
}

// A run of more glyphs than one draw can count vertices for is not drawn:
// the count is worked out without wrapping round (2^31 glyphs wrap 32 bits
// to 0 at 6 and at 4 vertices a glyph, 715,827,883 to 2 at 6, 2^30 to 0 at
// 4), so no reservation comes out small and nothing is written past the
// vertex pool. The characters are pages nobody wrote, which cost no memory
// unless read.
TEST_P(GUIRendererContract, ATextTooLongForOneDrawIsNotDrawn)
{
    constexpr std::size_t kLength = std::size_t{1} << 31;
    void* const pages =
        mmap(nullptr, kLength, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ContractFont font;
    font.CreateVideoRendererResource(m_backend->Owner());
    Clear(kBackground);
    R().Begin();
    for (const unsigned int length : {1u << 31, 715'827'883u, 1u << 30})
        R().DrawText(font, length, static_cast<const char*>(pages),
                     gui::DrawTextParams(kWhite, vec2(10, 10), gui::TextMetrics(16.0f)));
    R().End();
    munmap(pages, kLength);
    EXPECT_TRUE(Near(11, 11, kBackground));
}

TEST_P(GUIRendererContract, InterleavedDrawingResumesTheGUIState)
{
    Clear(kBackground);
    R().Begin();
    R().BeginInterleaved();
    EXPECT_FALSE(R().IsInsideBeginEnd());
    EXPECT_TRUE(R().IsInsideBeginEndInterleaved());
    R().EndInterleaved();
    EXPECT_TRUE(R().IsInsideBeginEnd());
    R().DrawRectangle(Rect(8, 8, 8, 8, kRed));
    R().End();
    EXPECT_TRUE(Near(12, 12, kRed));
    EXPECT_EQ(R().Stats().NumBegin, 2u);
    EXPECT_EQ(R().Stats().NumEnd, 2u);
}

} // namespace quillomard::testing_support
