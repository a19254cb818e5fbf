/*
 * Drives the GUI renderer through a back end that records what reaches it, then compares the
 * recorded calls, vertices and parameters with hand-worked values. Drawing tests open a block with
 * Begin, draw, close it with End, and then read the recorded calls by index alongside the
 * statistics counters, so both views of the same work must agree. Separate tests cover the
 * parameter defaults, the vertex-count formula, and the arithmetic and text output of the
 * statistics. In debug builds, a last test lets calls made in the wrong order kill a child process
 * and matches the message printed.
 */
#include "gui/renderer.h"
#include "gui/transform.h"
#include "support/recordingguirenderer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <limits>
#include <sstream>

using namespace quillomard;
using namespace quillomard::gui;
using quillomard::testing_support::RecordingGUIRenderer;

namespace
{

// The renderer only keeps its owner's address, so until video renderers exist
// a stand-in address serves as the owner.
VideoRenderer& StandInOwner()
{
    // Static storage gives the same address on each call, which the comparison with
    // GetParentVideoRenderer() depends on.
    alignas(std::max_align_t) static unsigned char storage[64];
    return *reinterpret_cast<VideoRenderer*>(storage);
}

// Textures and font textures are only passed on by address.
const Texture& StandInTexture(unsigned int i)
{
    // There are four slots, so i must stay within 0 to 3. Equal indices give equal addresses and
    // different indices give different ones, which is what lets a test tell one texture from
    // another.
    alignas(std::max_align_t) static unsigned char storage[4][64];
    return *reinterpret_cast<const Texture*>(storage[i]);
}

// GoogleTest builds a new fixture object for each test, so counters, window size and recorded
// calls do not carry over and a test may index calls from 0.
class RendererTest : public ::testing::Test
{
protected:
    RecordingGUIRenderer renderer{StandInOwner()};
};

// Expects z to be 0, since rectangles lie flat in the GUI plane. The checks are non-fatal, so one
// wrong corner does not hide the others.
void ExpectVertex(const VertexC& v, float x, float y, color4b color)
{
    EXPECT_EQ(v.position, vec3(x, y, 0));
    EXPECT_EQ(v.color, color);
}

// Gives each counter a different value, counting up in the order in which Dump prints them. With
// start 1 the values run from 1 to 18, so a skipped or swapped counter shows up as a wrong number.
Renderer::Statistics Counting(unsigned int start)
{
    Renderer::Statistics s;
    unsigned int value = start;
    s.NumClearBuffers = value++;
    s.NumSetViewport = value++;
    s.NumBegin = value++;
    s.NumEnd = value++;
    s.NumBeginInterleaved = value++;
    s.NumEndInterleaved = value++;
    s.NumSetDepthParams = value++;
    s.NumSetTransform = value++;
    s.NumDrawPrimitiveColored = value++;
    s.NumDrawPrimitiveTextured = value++;
    s.NumDrawText = value++;
    s.NumDrawRectangleColored = value++;
    s.NumDrawRectangleTextured = value++;
    s.NumDrawRectangleFrameColored = value++;
    s.NumTextureChanges = value++;
    s.NumPrimitivesColored = value++;
    s.NumPrimitivesTextured = value++;
    s.NumTextGlyphs = value++;
    return s;
}

// Views the record as an array so that loops can visit the counters by index. This relies on
// NumClearBuffers coming first and on the counters following one another as 64-bit values with
// nothing in between. The pointer refers into s and must not outlive it.
const std::uint64_t* Counters(const Renderer::Statistics& s)
{
    return &s.NumClearBuffers;
}

// Must equal the number of counters in the record and of assignments in Counting(). If a counter
// is added, raise this too, or the loops stop short of it.
constexpr unsigned int NumCounters = 18;

// The corners differ in the first colour component, 1 to 4, so a failed comparison shows which
// corner's colour ended up on the wrong vertex.
const color4b TL(1, 0, 0, 255), TR(2, 0, 0, 255), BL(3, 0, 0, 255), BR(4, 0, 0, 255);

// Gives each corner its own colour, so tests can check the pairing of position and colour as well
// as the position.
RectangleC Coloured(float x, float y, float width, float height)
{
    RectangleC r(x, y, width, height);
    r.colorTopLeft = TL;
    r.colorTopRight = TR;
    r.colorBottomLeft = BL;
    r.colorBottomRight = BR;
    return r;
}

} // namespace

TEST_F(RendererTest, StartsWithClearedCountersAndAOneByOneWindow)
{
    EXPECT_EQ(&renderer.GetParentVideoRenderer(), &StandInOwner());
    for (unsigned int i = 0; i < NumCounters; ++i)
        EXPECT_EQ(Counters(renderer.Stats())[i], 0u) << i;
    EXPECT_EQ(renderer.GetWindowWidth(), 1u);
    EXPECT_EQ(renderer.GetWindowHeight(), 1u);
    EXPECT_EQ(renderer.GetWindowSize(), vec2(1, 1));
}

// Width and height are raised to 1 independently: a request for 0 x 300 gives 1 x 300, leaving the
// valid side alone.
TEST_F(RendererTest, WindowSizeIsNeverBelowOne)
{
    const struct
    {
        unsigned int w, h, width, height;
    } cases[] = {{640, 480, 640, 480}, {0, 0, 1, 1}, {0, 300, 1, 300}, {7, 0, 7, 1}};
    // All cases resize the same renderer, so each one also shows that the previous size is
    // replaced.
    for (const auto& c : cases)
    {
        renderer.Resize(c.w, c.h);
        EXPECT_EQ(renderer.GetWindowWidth(), c.width);
        EXPECT_EQ(renderer.GetWindowHeight(), c.height);
        EXPECT_EQ(renderer.GetWindowSize(), vec2(float(c.width), float(c.height)));
    }
}

TEST_F(RendererTest, ColouredRectangleIsOneFanOfTwoTriangles)
{
    renderer.Begin();
    renderer.DrawRectangle(Coloured(10, 20, 30, 40));
    renderer.End();

    // The fatal check comes first because the code below indexes calls[1], the draw between Begin
    // and End.
    ASSERT_EQ(renderer.CallNames(),
              (std::vector<std::string>{"Begin", "DrawPrimitiveColored", "End"}));
    const RecordingGUIRenderer::Call& draw = renderer.calls[1];
    EXPECT_EQ(draw.type, e_pt_triangle_fan);
    EXPECT_EQ(draw.count, 2u);
    EXPECT_EQ(draw.first, 0u);
    // The recorded buffer holds ten vertices, as many as a frame needs, although this fan uses 2 +
    // 2 = 4. The size is asserted before indexing, and the remaining six vertices are left
    // unchecked.
    ASSERT_EQ(draw.colored.size(), 10u);
    // The fan runs top-left, bottom-left, bottom-right, top-right, with y growing downwards. From
    // x 10, y 20, width 30 and height 40, the right edge is 10 + 30 = 40 and the bottom edge is 20
    // + 40 = 60.
    ExpectVertex(draw.colored[0], 10, 20, TL);
    ExpectVertex(draw.colored[1], 10, 60, BL);
    ExpectVertex(draw.colored[2], 40, 60, BR);
    ExpectVertex(draw.colored[3], 40, 20, TR);
    EXPECT_EQ(renderer.Stats().NumDrawRectangleColored, 1u);
    EXPECT_EQ(renderer.Stats().NumDrawPrimitiveColored, 1u);
    EXPECT_EQ(renderer.Stats().NumPrimitivesColored, 2u);
}

// Draws the same rectangle twice, first plain and then mirrored. Positions and colours must be
// identical in both draws; the texture coordinates alone may differ.
TEST_F(RendererTest, TexturedRectangleTakesItsCoordinatesFromTheTexTransform)
{
    RectangleCT r(0, 0, 8, 4);
    r.colorTopLeft = TL;
    r.colorTopRight = TR;
    r.colorBottomLeft = BL;
    r.colorBottomRight = BR;
    r.u0 = 0.25f;
    r.u1 = 0.5f;
    r.v0 = 0.0f;
    r.v1 = 0.125f;

    renderer.Begin();
    r.SetTexTransform(RectangleCT::e_tt_none);
    renderer.DrawRectangle(StandInTexture(0), r);
    r.SetTexTransform(RectangleCT::e_tt_mirror_left_right);
    renderer.DrawRectangle(StandInTexture(0), r);
    renderer.End();

    // Begin, two draws and End make four records, which puts the draws at indices 1 and 2.
    ASSERT_EQ(renderer.calls.size(), 4u);
    for (unsigned int i : {1u, 2u})
    {
        const RecordingGUIRenderer::Call& draw = renderer.calls[i];
        EXPECT_EQ(draw.name, "DrawPrimitiveTextured");
        EXPECT_EQ(draw.texture, &StandInTexture(0));
        EXPECT_EQ(draw.type, e_pt_triangle_fan);
        EXPECT_EQ(draw.count, 2u);
        ASSERT_EQ(draw.textured.size(), 4u);
        // Vertex order top-left, bottom-left, bottom-right, top-right.
        EXPECT_EQ(draw.textured[0].position, vec3(0, 0, 0));
        EXPECT_EQ(draw.textured[1].position, vec3(0, 4, 0));
        EXPECT_EQ(draw.textured[2].position, vec3(8, 4, 0));
        EXPECT_EQ(draw.textured[3].position, vec3(8, 0, 0));
        EXPECT_EQ(draw.textured[0].color, TL);
        EXPECT_EQ(draw.textured[1].color, BL);
        EXPECT_EQ(draw.textured[2].color, BR);
        EXPECT_EQ(draw.textured[3].color, TR);
    }
    // Without a transform, u0 belongs to the left edge, u1 to the right, v0 to the top and v1 to
    // the bottom.
    const auto& plain = renderer.calls[1].textured;
    EXPECT_EQ(plain[0].texCoord, vec2(0.25f, 0.0f));
    EXPECT_EQ(plain[1].texCoord, vec2(0.25f, 0.125f));
    EXPECT_EQ(plain[2].texCoord, vec2(0.5f, 0.125f));
    EXPECT_EQ(plain[3].texCoord, vec2(0.5f, 0.0f));
    const auto& mirrored = renderer.calls[2].textured;
    // Mirroring swaps u and leaves v alone: the top-left vertex now gets u1 = 0.5 where it had u0
    // = 0.25, and its v stays 0.
    EXPECT_EQ(mirrored[0].texCoord, vec2(0.5f, 0.0f));
    EXPECT_EQ(mirrored[1].texCoord, vec2(0.5f, 0.125f));
    EXPECT_EQ(mirrored[2].texCoord, vec2(0.25f, 0.125f));
    EXPECT_EQ(mirrored[3].texCoord, vec2(0.25f, 0.0f));

    EXPECT_EQ(renderer.Stats().NumDrawRectangleTextured, 2u);
    EXPECT_EQ(renderer.Stats().NumDrawPrimitiveTextured, 2u);
    // Two draws of two triangles each give 4. The texture change count below is 1 because the
    // second draw uses the texture already in use.
    EXPECT_EQ(renderer.Stats().NumPrimitivesTextured, 4u);
    EXPECT_EQ(renderer.Stats().NumTextureChanges, 1u);
}

// The frame is a strip of 8 triangles over 10 vertices that alternate between the outer edge and
// the inner edge. The last pair repeats the first to close the ring. Each inner vertex takes the
// colour of its outer corner.
TEST_F(RendererTest, FrameIsARingInsideTheEdges)
{
    const struct
    {
        Rectangle r;
        // The first number is the width asked for, the second the width expected in the vertices.
        // The width is limited to half the shorter side: 100 on a 30 x 10 rectangle becomes 10 / 2
        // = 5, and 8 on a 10 x 30 one becomes 5, while 4 on 100 x 60 is below 30 and stays.
        float width, drawn;
    } cases[] = {
        {{0, 0, 100, 60}, 4, 4},
        {{5, 5, 30, 10}, 100, 5}, // inner top and bottom vertices meet
        {{0, 0, 10, 30}, 8, 5},
    };
    renderer.Begin();
    for (const auto& c : cases)
    {
        // Drops the earlier records, Begin included, so the frame of this pass is calls[0]. The
        // statistics are not cleared and keep adding up for the totals after the loop.
        renderer.calls.clear();
        const RectangleC r = Coloured(c.r.x, c.r.y, c.r.width, c.r.height);
        renderer.DrawRectangleFrame(r, c.width);
        ASSERT_EQ(renderer.calls.size(), 1u);
        const RecordingGUIRenderer::Call& draw = renderer.calls[0];
        EXPECT_EQ(draw.type, e_pt_triangle_strip);
        EXPECT_EQ(draw.count, 8u);
        EXPECT_EQ(draw.first, 0u);
        const float left = r.x, right = r.x + r.width, top = r.y, bottom = r.y + r.height;
        // The inner vertices are expected at the limited width, not at the width passed to
        // DrawRectangleFrame.
        const float w = c.drawn;
        const auto& v = draw.colored;
        ASSERT_EQ(v.size(), 10u);
        ExpectVertex(v[0], left, top, TL);
        ExpectVertex(v[1], left + w, top + w, TL);
        ExpectVertex(v[2], right, top, TR);
        ExpectVertex(v[3], right - w, top + w, TR);
        ExpectVertex(v[4], right, bottom, BR);
        ExpectVertex(v[5], right - w, bottom - w, BR);
        ExpectVertex(v[6], left, bottom, BL);
        ExpectVertex(v[7], left + w, bottom - w, BL);
        ExpectVertex(v[8], left, top, TL);
        ExpectVertex(v[9], left + w, top + w, TL);
    }
    renderer.End();
    EXPECT_EQ(renderer.Stats().NumDrawRectangleFrameColored, 3u);
    // Three frames of 8 triangles each.
    EXPECT_EQ(renderer.Stats().NumPrimitivesColored, 24u);
    EXPECT_EQ(renderer.calls.back().name, "End");
}

TEST_F(RendererTest, TextGoesToTheVirtualDrawTextWithItsLength)
{
    const auto& font = reinterpret_cast<const FontTexture&>(StandInTexture(1));
    renderer.Begin();
    // The caller passes no length; it comes from the string. The glyph count of 5 follows from it,
    // and each glyph is counted as two textured triangles, which gives 10.
    renderer.DrawText(font, std::string("Hello"), DrawTextParams(color4b::RED, vec2(3, 4)));
    renderer.End();
    const RecordingGUIRenderer::Call& draw = renderer.calls[1];
    EXPECT_EQ(draw.name, "DrawText");
    EXPECT_EQ(draw.text, "Hello");
    EXPECT_EQ(draw.textParams.color, color4b::RED);
    EXPECT_EQ(draw.textParams.position, vec2(3, 4));
    EXPECT_EQ(renderer.Stats().NumTextGlyphs, 5u);
    EXPECT_EQ(renderer.Stats().NumPrimitivesTextured, 10u);
}

// A sentry sets its transform when built and puts the previous one back when destroyed. The inner
// braces end its lifetime, so the reads after them see the restored matrix.
TEST_F(RendererTest, TransformSentrySetsAndRestores)
{
    const mat4 t = Transform(vec3(10, 20, 0));
    const mat4 m = Transform(vec3(0, 0, 0), vec3(2, 2, 1));
    renderer.Begin();
    renderer.SetTransform(t);
    {
        // With true as the last argument, the matrix is combined with the current one instead of
        // replacing it.
        Renderer::TransformSentry sentry(renderer, m, true);
        mat4 current;
        renderer.GetTransform(current);
        // Row vectors: scaled first, then moved.
        EXPECT_EQ(current, m * t);
        // The bottom row keeps the translation 10, 20 because scaling comes first. Multiplied the
        // other way round, t * m, it would read 20, 40.
        EXPECT_EQ(current, mat4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1));
    }
    mat4 restored;
    renderer.GetTransform(restored);
    EXPECT_EQ(restored, t);
    {
        // With false, m replaces the current transform, so nothing of t shows until the sentry is
        // gone.
        Renderer::TransformSentry sentry(renderer, m, false);
        mat4 current;
        renderer.GetTransform(current);
        EXPECT_EQ(current, m);
    }
    renderer.GetTransform(restored);
    EXPECT_EQ(restored, t);
    renderer.End();
    // One direct call, plus a set and a restore for each of the two sentries: 1 + 2 + 2 = 5.
    EXPECT_EQ(renderer.Stats().NumSetTransform, 5u);
}

TEST_F(RendererTest, DepthParamsSentrySetsAndRestores)
{
    // The base parameters have to be set before Begin, since this call is rejected inside a block.
    // They are in effect when the sentry is built, so they are what it must bring back.
    renderer.SetBaseDepthParams(Renderer::DepthParams(-1, 1, 0, 1, true, false, false));
    renderer.Begin();
    {
        Renderer::DepthParamsSentry sentry(renderer,
                                           Renderer::DepthParams(-5, 5, 0.5f, 1, true, true, true));
        Renderer::DepthParams current;
        renderer.GetDepthParams(current);
        EXPECT_EQ(current.nearZ, -5.0f);
        EXPECT_TRUE(current.depthWrite);
        EXPECT_TRUE(current.wBuffer);
    }
    Renderer::DepthParams restored;
    renderer.GetDepthParams(restored);
    // nearZ, farZ, depthWrite and wBuffer differ between the base and the sentry, so these checks
    // would catch a missing restore. depthTest is true in both and could not reveal one.
    EXPECT_EQ(restored.nearZ, -1.0f);
    EXPECT_EQ(restored.farZ, 1.0f);
    EXPECT_TRUE(restored.depthTest);
    EXPECT_FALSE(restored.depthWrite);
    EXPECT_FALSE(restored.wBuffer);
    renderer.End();
    // The set and the restore by the sentry make 2; setting the base parameters does not count
    // here.
    EXPECT_EQ(renderer.Stats().NumSetDepthParams, 2u);
}

// Pins the values that callers get from a record built without arguments. Changing a default
// alters what such calls do, so it has to be changed here on purpose as well.
TEST(RendererParams, Defaults)
{
    const Renderer::ClearParams clear;
    EXPECT_TRUE(clear.clearColor);
    EXPECT_TRUE(clear.clearDepth);
    EXPECT_FALSE(clear.clearStencil);
    EXPECT_FALSE(clear.useRectangle);
    EXPECT_EQ(clear.color, color4b(0, 0, 128, 255));
    EXPECT_EQ(clear.depth, 1.0f);
    EXPECT_EQ(clear.stencil, 0u);
    EXPECT_EQ(clear.rectangle.x, 0.0f);
    EXPECT_EQ(clear.rectangle.width, 0.0f);
    EXPECT_EQ(clear.rectangle.height, 0.0f);
    // The constructor takes each flag next to its value.
    const Renderer::ClearParams some(false, color4b::RED, false, 0.5f, true, 7, true,
                                     Rectangle(1, 2, 3, 4));
    // All four flags are the opposite of their defaults, so an argument that was ignored or
    // shifted by one place would show.
    EXPECT_FALSE(some.clearColor);
    EXPECT_EQ(some.color, color4b::RED);
    EXPECT_FALSE(some.clearDepth);
    EXPECT_EQ(some.depth, 0.5f);
    EXPECT_TRUE(some.clearStencil);
    EXPECT_EQ(some.stencil, 7u);
    EXPECT_TRUE(some.useRectangle);
    EXPECT_EQ(some.rectangle.height, 4.0f);

    const Renderer::DepthParams depth;
    EXPECT_EQ(depth.nearZ, -100.0f);
    EXPECT_EQ(depth.farZ, 100.0f);
    EXPECT_EQ(depth.rangeMin, 0.0f);
    EXPECT_EQ(depth.rangeMax, 1.0f);
    EXPECT_FALSE(depth.depthTest);
    EXPECT_FALSE(depth.depthWrite);
    EXPECT_FALSE(depth.wBuffer);

    const Renderer::PixelParams pixel;
    EXPECT_EQ(pixel.x, 0.0f);
    EXPECT_EQ(pixel.y, 0.0f);

    const Renderer::ViewportParams viewport;
    EXPECT_EQ(viewport.position, vec2(0, 0));
    EXPECT_EQ(viewport.size, vec2(200, 200));
    EXPECT_EQ(viewport.minZ, 0.0f);
    EXPECT_EQ(viewport.maxZ, 1.0f);

    const Renderer::RendererParams params;
    EXPECT_FALSE(params.originBottomLeft);
    EXPECT_FALSE(params.reserved);
}

// None of these calls sits inside a Begin/End block, because clearing, setting the viewport and
// setting pixel parameters are rejected there.
TEST_F(RendererTest, ParameterRecordsReachTheBackEndUnchanged)
{
    const Renderer::ClearParams clear(true, color4b::GREEN, false, 2.0f, true, 3, true,
                                      Rectangle(1, 2, 3, 4));
    renderer.ClearBuffers(clear);
    EXPECT_TRUE(renderer.SetViewport(Renderer::ViewportParams(vec2(5, 6), vec2(7, 8), 0.1f)));
    // Makes the recording back end refuse the next viewport. The refusal must come back as false,
    // and the viewport set before, sized 7 x 8, must stay rather than the default 200 x 200.
    renderer.acceptViewport = false;
    EXPECT_FALSE(renderer.SetViewport(Renderer::ViewportParams()));
    EXPECT_EQ(renderer.viewport.size, vec2(7, 8));
    renderer.SetPixelParams(Renderer::PixelParams(0.5f, -0.5f));
    Renderer::PixelParams pixel;
    renderer.GetPixelParams(pixel);
    EXPECT_EQ(pixel.x, 0.5f);
    EXPECT_EQ(pixel.y, -0.5f);

    // Records follow call order: the clear is at index 0 and the accepted viewport at index 1.
    EXPECT_EQ(renderer.calls[0].clear.color, color4b::GREEN);
    EXPECT_EQ(renderer.calls[0].clear.depth, 2.0f);
    EXPECT_EQ(renderer.calls[0].clear.rectangle.y, 2.0f);
    EXPECT_EQ(renderer.calls[1].viewport.minZ, 0.1f);
    EXPECT_EQ(renderer.Stats().NumClearBuffers, 1u);
    // The refused viewport is counted too, so this counts calls made rather than viewports
    // changed.
    EXPECT_EQ(renderer.Stats().NumSetViewport, 2u);

    renderer.ClearStats();
    EXPECT_EQ(renderer.Stats().NumSetViewport, 0u);
}

// The interleaved block opens after Begin and must be closed before End. Each kind of block has
// its own state, so closing the inner one leaves the outer one open until End.
TEST_F(RendererTest, InterleavedBlockNestsInsideBeginEnd)
{
    EXPECT_FALSE(renderer.IsInsideBeginEnd());
    renderer.Begin();
    EXPECT_TRUE(renderer.IsInsideBeginEnd());
    renderer.BeginInterleaved();
    EXPECT_TRUE(renderer.IsInsideBeginEndInterleaved());
    renderer.EndInterleaved();
    EXPECT_FALSE(renderer.IsInsideBeginEndInterleaved());
    renderer.End();
    EXPECT_FALSE(renderer.IsInsideBeginEnd());
    EXPECT_EQ(renderer.Stats().NumBeginInterleaved, 1u);
    EXPECT_EQ(renderer.Stats().NumEndInterleaved, 1u);
}

TEST(Renderer, PrimitiveVertexCounts)
{
    const struct
    {
        // Kept as a plain number so that the table can also hold 3, which is no supported
        // primitive type and must yield 0 vertices.
        std::uint32_t type;
        unsigned int count;
        // Type 0 needs three vertices per triangle, so 4 triangles take 12. Types 1 and 2 share
        // vertices and need count + 2, so 8 triangles take 10. The result has to be 64 bits wide:
        // with the largest count, count + 2 is 4294967297, which would wrap to 1 in 32 bits.
        std::uint64_t vertices;
    } cases[] = {
        {0, 1, 3},
        {0, 4, 12},
        {1, 1, 3},
        {1, 8, 10},
        {2, 2, 4},
        {0, 0xFFFFFFFFu, 3 * std::uint64_t(0xFFFFFFFFu)},
        {2, 0xFFFFFFFFu, std::uint64_t(0xFFFFFFFFu) + 2},
        {3, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Renderer::GetNumPrimitiveVertices(static_cast<ePrimitiveType>(c.type), c.count),
                  c.vertices)
            << c.type << " " << c.count;
}

TEST(RendererStatistics, ArithmeticIsCounterWise)
{
    Renderer::Statistics s;
    for (unsigned int i = 0; i < NumCounters; ++i)
        EXPECT_EQ(Counters(s)[i], 0u);
    s.Clear(7);
    for (unsigned int i = 0; i < NumCounters; ++i)
        EXPECT_EQ(Counters(s)[i], 7u);

    // Against b, where nearly all counters are 10, the values 1 to 18 lie on both sides. Min and
    // Max therefore have to choose from a for some counters and from b for others.
    const Renderer::Statistics a = Counting(1); // 1 .. 18
    Renderer::Statistics b = Counting(0);
    b.Clear(10);
    b.NumTextGlyphs = 0;
    // Added to the 1 in a, this gives exactly 2 to the power of 32, the first sum that no longer
    // fits in 32 bits.
    b.NumClearBuffers = std::numeric_limits<std::uint32_t>::max();

    Renderer::Statistics sum = a;
    sum.Accum(b);
    Renderer::Statistics low, high;
    low.Min(a, b);
    high.Max(a, b);
    for (unsigned int i = 0; i < NumCounters; ++i)
    {
        const std::uint64_t x = Counters(a)[i], y = Counters(b)[i];
        EXPECT_EQ(Counters(sum)[i], x + y) << i;
        EXPECT_EQ(Counters(low)[i], std::min(x, y)) << i;
        EXPECT_EQ(Counters(high)[i], std::max(x, y)) << i;
    }
    // A sum past 32 bits does not wrap.
    EXPECT_EQ(sum.NumClearBuffers, 0x100000000u);

    const struct
    {
        // The average is an integer division that drops the remainder: 10 / 3 gives 3 and 1 / 2
        // gives 0. A count of n = 0 gives 0 instead of dividing.
        std::uint32_t value;
        unsigned int n;
        std::uint32_t average;
    } averages[] = {
        {10, 0, 0},
        {10, 3, 3},
        {9, 3, 3},
        {10, 1, 10},
        {1, 2, 0},
        {0xFFFFFFFFu, 1, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 2, 0x7FFFFFFFu},
    };
    for (const auto& c : averages)
    {
        Renderer::Statistics source;
        source.Clear(c.value);
        // Starts from a copy with non-zero counters, so Average has to overwrite all of them. A
        // counter left untouched would keep its old value, which matters most for the cases that
        // expect 0.
        Renderer::Statistics average = a;
        average.Average(source, c.n);
        for (unsigned int i = 0; i < NumCounters; ++i)
            EXPECT_EQ(Counters(average)[i], c.average) << c.value << " / " << c.n;
    }
}

TEST(RendererStatistics, DumpWritesOneLabelledLinePerCounter)
{
    std::ostringstream out;
    // The second argument is the number of tabs before each line. Names are padded with dots to 28
    // characters, the length of the longest, NumDrawRectangleFrameColored, so the colons line up.
    // As the values are 1 to 18 in order, a label printed with the wrong counter is noticed.
    Counting(1).Dump(out, 2);
    EXPECT_EQ(out.str(), "\t\tNumClearBuffers.............: 1\n"
                         "\t\tNumSetViewport..............: 2\n"
                         "\t\tNumBegin....................: 3\n"
                         "\t\tNumEnd......................: 4\n"
                         "\t\tNumBeginInterleaved.........: 5\n"
                         "\t\tNumEndInterleaved...........: 6\n"
                         "\t\tNumSetDepthParams...........: 7\n"
                         "\t\tNumSetTransform.............: 8\n"
                         "\t\tNumDrawPrimitiveColored.....: 9\n"
                         "\t\tNumDrawPrimitiveTextured....: 10\n"
                         "\t\tNumDrawText.................: 11\n"
                         "\t\tNumDrawRectangleColored.....: 12\n"
                         "\t\tNumDrawRectangleTextured....: 13\n"
                         "\t\tNumDrawRectangleFrameColored: 14\n"
                         "\t\tNumTextureChanges...........: 15\n"
                         "\t\tNumPrimitivesColored........: 16\n"
                         "\t\tNumPrimitivesTextured.......: 17\n"
                         "\t\tNumTextGlyphs...............: 18\n");

    std::ostringstream flat;
    Renderer::Statistics big;
    // Larger than a signed 32-bit number can hold, so printing through such a type would show a
    // different value.
    big.Clear(4000000000u);
    big.Dump(flat, 0);
    // The first line is 41 characters long: 28 for the padded name, 2 for the colon and space, 10
    // digits and the newline. With indent 0 it starts without a tab.
    EXPECT_EQ(flat.str().substr(0, 41), "NumClearBuffers.............: 4000000000\n");
}

#if defined(QM_DEBUG)
// The calling-order checks every back end makes, with their texts.
TEST_F(RendererTest, CallingOrderChecks)
{
    // Has to be set before the first failing check, as the child processes take over this
    // environment. The answer makes a failed check end the process with SIGTRAP, the signal that
    // the predicate below expects.
    setenv("QM_DIALOG_ANSWER", "abort", 1);
    const auto killed = testing::KilledBySignal(SIGTRAP);
    // These are regular expressions matched against the child's error output, so the full stop is
    // escaped to match literally. Each name tells where the offending call was made: inside is the
    // text for calls that are not allowed within an open block.
    const char* const inside = "Invalid call inside gui::Renderer::Begin/End\\.";
    const char* const outside = "Invalid call outside gui::Renderer::Begin/End\\.";
    const char* const insideInterleaved =
        "Invalid call inside gui::Renderer::BeginInterleaved/EndInterleaved\\.";
    const char* const outsideInterleaved =
        "Invalid call outside gui::Renderer::BeginInterleaved/EndInterleaved\\.";
    // Room for four vertices, exactly enough for a fan of two triangles starting at 0. The bounds
    // checks below build on this size.
    VertexBufferC vertices(4);

    // EXPECT_EXIT runs its statement in a child process, so the failing call leaves this renderer
    // unchanged. No block is open yet, and all calls in this group need one.
    EXPECT_EXIT(renderer.End(), killed, outside);
    EXPECT_EXIT(renderer.BeginInterleaved(), killed, outside);
    EXPECT_EXIT(renderer.EndInterleaved(), killed, outsideInterleaved);
    EXPECT_EXIT(renderer.SetTransform(mat4::IDENTITY), killed, outside);
    EXPECT_EXIT(renderer.SetDepthParams(Renderer::DepthParams()), killed, outside);
    EXPECT_EXIT(renderer.DrawPrimitive(vertices, e_pt_triangle_fan, 2, 0), killed, outside);
    EXPECT_EXIT(renderer.DrawRectangle(Coloured(0, 0, 1, 1)), killed, outside);

    // This Begin runs in the test process itself, so the children started from here on find the
    // block open.
    renderer.Begin();
    EXPECT_EXIT(renderer.Begin(), killed, inside);
    EXPECT_EXIT(renderer.ClearBuffers(Renderer::ClearParams()), killed, inside);
    EXPECT_EXIT(renderer.SetViewport(Renderer::ViewportParams()), killed, inside);
    EXPECT_EXIT(renderer.SetPixelParams(Renderer::PixelParams()), killed, inside);
    EXPECT_EXIT(renderer.SetBaseDepthParams(Renderer::DepthParams()), killed, inside);
    // The block is open and the buffer would suffice, so the zero count is the sole reason for
    // failure.
    EXPECT_EXIT(renderer.DrawPrimitive(vertices, e_pt_triangle_fan, 0, 0), killed,
                "Primitive-count must be > 0\\.");
    // The start offset counts towards the size: 1 + 4 vertices is one more than the buffer holds.
    EXPECT_EXIT(renderer.DrawPrimitive(vertices, e_pt_triangle_fan, 2, 1), killed,
                "Insufficient gui-vertex-buffer size\\.");
    // Fails without an offset, because a list shares no vertices and two triangles need 6.
    EXPECT_EXIT(renderer.DrawPrimitive(vertices, e_pt_triangle_list, 2, 0), killed,
                "Insufficient gui-vertex-buffer size\\.");
    EXPECT_EXIT(renderer.DrawPrimitive(vertices, static_cast<ePrimitiveType>(3), 1, 0), killed,
                "Unsupported gui-primitive-type\\.");
    renderer.BeginInterleaved();
    // With both blocks open, End reports the inner one, which has to be closed first. Begin on the
    // next line still reports the outer block.
    EXPECT_EXIT(renderer.End(), killed, insideInterleaved);
    EXPECT_EXIT(renderer.Begin(), killed, inside);
    renderer.EndInterleaved();
    renderer.End();

    // Drawn within bounds, nothing fails.
    renderer.Begin();
    renderer.DrawPrimitive(vertices, e_pt_triangle_fan, 2, 0);
    // Ends exactly at the limit: offset 1 plus 3 vertices uses all 4.
    renderer.DrawPrimitive(vertices, e_pt_triangle_list, 1, 1);
    renderer.End();
}
#endif
