/*
 * Checks the value types that GUI drawing is built on: vertices and their buffers, rectangles with
 * colours and texture coordinates, text and tile records, and the transform that yields matrices.
 * Several tests walk a table of inputs with results worked out by hand, and two helpers compare
 * rectangles exactly and matrices within a tolerance. The matrix tests depend on two conventions,
 * MV for column vectors and VM for row vectors, whose results are transposes of each other.
 */
#include "gui/rectangle.h"
#include "gui/textmetrics.h"
#include "gui/tileparams.h"
#include "gui/transform.h"
#include "gui/vertex.h"
#include "mathtools/transformgenerators.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <type_traits>

using namespace quillomard;
using namespace quillomard::gui;

namespace
{

// Compares floats exactly, so expected values should be ones the arithmetic reaches without
// rounding, such as 2.5 or 13.5. A failure is reported at the line in this helper, not at the
// caller.
void ExpectRectangle(const Rectangle& r, float x, float y, float width, float height)
{
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, width);
    EXPECT_EQ(r.height, height);
}

// Allows 1e-5 per element because rotation factors and their products are rounded. The failure
// text names the row and column.
void ExpectMatrixNear(const mat4& actual, const mat4& expected)
{
    for (unsigned int i = 0; i < 4; ++i)
    {
        for (unsigned int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], 1e-5f) << "(" << i << ", " << j << ")";
    }
}

} // namespace

// The byte offsets are the contract: position in bytes 0 to 11, colour in 12 to 15, texture
// coordinates in 16 to 23. Reordering members or adding padding breaks the test.
TEST(Vertex, LayoutsArePackedForTheGraphicsInterface)
{
    const VertexCT v(vec3(1, 2, 3), color4b(10, 20, 30, 40), vec2(0.25f, 0.75f));
    float floats[6];
    // Copying bytes avoids reading the vertex through a pointer of another type. floats[3] is left
    // unset, since the colour sits at that place, and it is not read.
    std::memcpy(floats, &v, 12);
    std::memcpy(floats + 4, reinterpret_cast<const char*>(&v) + 16, 8);
    EXPECT_EQ(floats[0], 1.0f);
    EXPECT_EQ(floats[2], 3.0f);
    EXPECT_EQ(floats[4], 0.25f);
    EXPECT_EQ(floats[5], 0.75f);
    unsigned char bytes[4];
    std::memcpy(bytes, reinterpret_cast<const char*>(&v) + 12, 4);
    // Stored blue, green, red, alpha.
    EXPECT_EQ(bytes[0], 30);
    EXPECT_EQ(bytes[1], 20);
    EXPECT_EQ(bytes[2], 10);
    EXPECT_EQ(bytes[3], 40);

    const VertexC c(vec3(4, 5, 6), color4b::WHITE);
    EXPECT_EQ(c.position, vec3(4, 5, 6));
    EXPECT_EQ(c.color, color4b::WHITE);
}

// Buffers must not be copyable, which the static_asserts check at compile time. Resizing to 0 is
// allowed and leaves a null pointer, so a caller must look at the count before using the pointer.
TEST(VertexBuffer, ResizeDiscardsTheOldVertices)
{
    static_assert(!std::is_copy_constructible_v<VertexBufferC>);
    static_assert(!std::is_copy_assignable_v<VertexBufferCT>);
    VertexBufferC colored;
    EXPECT_EQ(colored.GetCount(), 0u);
    colored.Resize(3);
    colored[2] = VertexC(vec3(1, 1, 1), color4b::RED);
    colored.Resize(5);
    EXPECT_EQ(colored.GetCount(), 5u);
    colored.Resize(0);
    EXPECT_EQ(colored.GetPointer(), nullptr);

    VertexBufferCT textured(4);
    EXPECT_EQ(textured.GetCount(), 4u);
    textured[3].texCoord = vec2(1, 0);
    EXPECT_EQ(&textured[3], textured.GetPointer() + 3);
}

#if defined(QM_DEBUG)
// Built only with QM_DEBUG. Index 4 is the first one past a buffer of four vertices.
TEST(VertexBuffer, IndexOutOfRangeFailsTheCheck)
{
    // Set before EXPECT_EXIT so that the child process, in which the statement runs, inherits it.
    // The variable stays set for later tests in this process.
    setenv("QM_DIALOG_ANSWER", "abort", 1);
    VertexBufferCT textured(4);
    // Passing needs both the right signal, SIGTRAP, and the message on the child's standard error.
    EXPECT_EXIT(static_cast<void>(textured[4]), testing::KilledBySignal(SIGTRAP),
                "Buffer-index out of range\\.");
}
#endif

// Negative and zero sizes are legal and are neither clamped nor normalised, so other code can meet
// a width of -7.
TEST(Rectangle, SettersStoreValuesUnchanged)
{
    Rectangle r(vec2(1, 2), vec2(3, 4));
    ExpectRectangle(r, 1, 2, 3, 4);
    r.Set(-5, 6, -7, 8);
    ExpectRectangle(r, -5, 6, -7, 8);
    r.Set(vec2(1, 1), vec2(2, 2));
    r.SetPosition(9, 10);
    r.SetSize(vec2(-1, 0));
    ExpectRectangle(r, 9, 10, -1, 0);
    r.SetPosition(vec2(0, 1));
    r.SetSize(11, 12);
    // The offsets add up: (0, 1) moves by (2, -3) to (2, -2), then by (0.5, 0.5) to (2.5, -1.5).
    r.Offset(2, -3);
    r.Offset(vec2(0.5f, 0.5f));
    ExpectRectangle(r, 2.5f, -1.5f, 11, 12);
    Rectangle copy(0, 0, 0, 0);
    copy.CopyGeometryParamsFrom(r);
    ExpectRectangle(copy, 2.5f, -1.5f, 11, 12);
}

// Shrink treats each axis by itself: it moves the edge in by m and takes 2m off the extent only if
// the extent is larger than 2m. With m = 5 a width of 8 stays, while a height of 20 becomes 10 and
// y goes from 10 to 15. Grow has no such condition, so a negative m can turn a zero size into -4.
TEST(Rectangle, GrowAndShrink)
{
    const struct
    {
        Rectangle start;
        float m;
        bool grow;
        Rectangle result;
    } cases[] = {
        {{10, 10, 8, 20}, 5, false, {10, 15, 8, 10}}, // only the vertical extent
        {{10, 10, 8, 20}, 4, false, {10, 14, 8, 12}}, // 2m == width: width kept
        {{10, 10, 8, 8}, 3.5f, false, {13.5f, 13.5f, 1, 1}},
        {{10, 10, 8, 8}, 10, false, {10, 10, 8, 8}},
        {{0, 0, -4, 6}, 1, false, {0, 1, -4, 4}},
        {{10, 10, 8, 20}, 5, true, {5, 5, 18, 30}},
        {{0, 0, 0, 0}, -2, true, {2, 2, -4, -4}}, // unconditionally
    };
    for (const auto& c : cases)
    {
        Rectangle r = c.start;
        if (c.grow)
            r.Grow(c.m);
        else
            r.Shrink(c.m);
        ExpectRectangle(r, c.result.x, c.result.y, c.result.width, c.result.height);
    }
}

// The right and bottom edges count as inside too, so two rectangles that share an edge both report
// a hit on it.
TEST(Rectangle, HitTestIncludesAllFourEdges)
{
    const Rectangle r(10, 20, 30, 40);
    const struct
    {
        vec2 p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},     {{40, 60}, true},     {{10, 60}, true},      {{40, 20}, true},
        {{25, 20}, true},     {{25, 60}, true},     {{10, 30}, true},      {{40, 30}, true},
        {{25, 40}, true},     {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{25, 19.9f}, false},
        {{25, 60.1f}, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(r.HitTest(c.p), c.inside) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(r.HitTest(c.p.x, c.p.y), c.inside) << c.p.x << ", " << c.p.y;
    }
}

// Touching is enough to intersect, and a rectangle contains itself. The crossing case matters
// because no corner of either rectangle lies within the other, so a check of corners alone would
// miss it.
TEST(Rectangle, IntersectsAndContains)
{
    const Rectangle r(0, 0, 10, 10);
    const struct
    {
        Rectangle o;
        bool intersects, contains, containedBy;
    } cases[] = {
        {{0, 0, 10, 10}, true, true, true},      // itself
        {{10, 0, 5, 5}, true, false, false},     // shares the right edge
        {{0, 10, 10, 5}, true, false, false},    // shares the bottom edge
        {{-5, -5, 5, 5}, true, false, false},    // shares the top-left corner
        {{10.5f, 0, 5, 5}, false, false, false}, // right of it
        {{-6, 0, 5, 5}, false, false, false},    // left of it
        {{0, -6, 5, 5}, false, false, false},    // above it
        {{2, 2, 3, 3}, true, true, false},       // inside
        {{-1, -1, 12, 12}, true, false, true},   // around it
        {{5, -5, 2, 20}, true, false, false},    // crossing it
    };
    for (const auto& c : cases)
    {
        // The top-left corner differs in each row, so it is enough to tell which case failed.
        const std::string what = std::to_string(c.o.x) + ", " + std::to_string(c.o.y);
        EXPECT_EQ(r.Intersects(c.o), c.intersects) << what;
        // Intersection must give the same answer from both sides, whereas containment has its own
        // expected value for each direction.
        EXPECT_EQ(c.o.Intersects(r), c.intersects) << what;
        EXPECT_EQ(r.Contains(c.o), c.contains) << what;
        EXPECT_EQ(c.o.Contains(r), c.containedBy) << what;
    }
}

// Each side setter writes two corners, so neighbouring sides share one and the last call decides
// it. The top-right corner takes b from the top and then c from the right.
TEST(RectangleC, CornerColoursCombineLaterCallsWinning)
{
    const color4b a(1, 2, 3, 4), b(5, 6, 7, 8), c(9, 10, 11, 12);
    RectangleC r(0, 0, 1, 1);
    r.SetColor(a);
    EXPECT_EQ(r.colorTopLeft, a);
    EXPECT_EQ(r.colorBottomRight, a);
    r.SetColorTop(b);
    r.SetColorBottom(c);
    EXPECT_EQ(r.colorTopLeft, b);
    EXPECT_EQ(r.colorTopRight, b);
    EXPECT_EQ(r.colorBottomLeft, c);
    EXPECT_EQ(r.colorBottomRight, c);
    r.SetColorLeft(a);
    EXPECT_EQ(r.colorTopLeft, a);
    EXPECT_EQ(r.colorBottomLeft, a);
    EXPECT_EQ(r.colorTopRight, b);
    r.SetColorRight(c);
    EXPECT_EQ(r.colorTopRight, c);
    EXPECT_EQ(r.colorBottomRight, c);

    RectangleC other(vec2(5, 5), vec2(1, 1));
    other.CopyColorParamsFrom(r);
    EXPECT_EQ(other.colorTopLeft, a);
    EXPECT_EQ(other.colorTopRight, c);
    EXPECT_EQ(other.colorBottomLeft, a);
    EXPECT_EQ(other.colorBottomRight, c);
    ExpectRectangle(other, 5, 5, 1, 1);
}

// The transform changes only which corner receives which pair of coordinates; u0 to v1 stay as
// they are. Value 1 swaps u, 2 swaps v, 4 swaps both, and 3 and 5 are the quarter turns.
TEST(RectangleCT, TexTransformsPlaceTheTextureAreaOnTheCorners)
{
    RectangleCT r(0, 0, 1, 1);
    EXPECT_EQ(r.texTransform, RectangleCT::e_tt_none);
    EXPECT_EQ(RectangleCT(vec2(0, 0), vec2(1, 1)).texTransform, RectangleCT::e_tt_none);
    r.u0 = 0.1f;
    r.u1 = 0.9f;
    r.v0 = 0.2f;
    r.v1 = 0.8f;
    const float U0 = 0.1f, U1 = 0.9f, V0 = 0.2f, V1 = 0.8f;
    const struct
    {
        // Plain numbers are cast to the enumeration, so the table also fixes the numeric values:
        // renumbering the enumerators would fail here.
        std::uint32_t transform;
        vec2 topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {0, {U0, V0}, {U1, V0}, {U0, V1}, {U1, V1}}, {1, {U1, V0}, {U0, V0}, {U1, V1}, {U0, V1}},
        {2, {U0, V1}, {U1, V1}, {U0, V0}, {U1, V0}}, {3, {U1, V0}, {U1, V1}, {U0, V0}, {U0, V1}},
        {4, {U1, V1}, {U0, V1}, {U1, V0}, {U0, V0}}, {5, {U0, V1}, {U0, V0}, {U1, V1}, {U1, V0}},
    };
    for (const auto& c : cases)
    {
        r.SetTexTransform(static_cast<RectangleCT::eTexTransform>(c.transform));
        // The starting (-1, -1) shows that the coordinates are overwritten, while the position and
        // colour must survive the call.
        VertexCT tl(vec3(1, 2, 3), color4b::RED, vec2(-1, -1)), tr, bl, br;
        r.FillTransformedTexCoords(tl, tr, bl, br);
        EXPECT_EQ(tl.texCoord, c.topLeft) << c.transform;
        EXPECT_EQ(tr.texCoord, c.topRight) << c.transform;
        EXPECT_EQ(bl.texCoord, c.bottomLeft) << c.transform;
        EXPECT_EQ(br.texCoord, c.bottomRight) << c.transform;
        EXPECT_EQ(tl.position, vec3(1, 2, 3));
        EXPECT_EQ(tl.color, color4b::RED);
    }

    // Any other value leaves the coordinates as they were.
    r.SetTexTransform(static_cast<RectangleCT::eTexTransform>(6));
    VertexCT tl(vec3(0, 0, 0), color4b::RED, vec2(7, 7)), tr = tl, bl = tl, br = tl;
    r.FillTransformedTexCoords(tl, tr, bl, br);
    for (const VertexCT* v : {&tl, &tr, &bl, &br})
        EXPECT_EQ(v->texCoord, vec2(7, 7));

    // A quarter turn clockwise of the whole texture.
    r.SetStandardTexCoords();
    r.SetTexTransform(RectangleCT::e_tt_rotate_quarter_clockwise);
    r.FillTransformedTexCoords(tl, tr, bl, br);
    // The bottom-left of the texture, (0, 1), lands on the top-left corner, as a clockwise turn
    // requires.
    EXPECT_EQ(tl.texCoord, vec2(0, 1));
    EXPECT_EQ(tr.texCoord, vec2(0, 0));
    EXPECT_EQ(bl.texCoord, vec2(1, 1));
    EXPECT_EQ(br.texCoord, vec2(1, 0));

    RectangleCT copy(0, 0, 0, 0);
    // Copies the four coordinates but not the transform: r has a quarter turn, and the copy still
    // says none. Copy construction, below, does carry it over.
    copy.CopyTexCoordParamsFrom(r);
    EXPECT_EQ(copy.u0, 0.0f);
    EXPECT_EQ(copy.u1, 1.0f);
    EXPECT_EQ(copy.v0, 0.0f);
    EXPECT_EQ(copy.v1, 1.0f);
    EXPECT_EQ(copy.texTransform, RectangleCT::e_tt_none);
    const RectangleCT whole = r;
    EXPECT_EQ(whole.texTransform, RectangleCT::e_tt_rotate_quarter_clockwise);
}

TEST(Rectangle, CornersFromSizeAndTopLeft)
{
    vec2 topRight, bottomLeft, bottomRight;
    // The size comes first and the corner second, both as vec2, so swapped arguments would still
    // compile. Here the right edge is 10 + 30 = 40 and the bottom edge 20 + 40 = 60.
    CalcPointsFromSizeAndTopLeft(vec2(30, 40), vec2(10, 20), topRight, bottomLeft, bottomRight);
    EXPECT_EQ(topRight, vec2(40, 20));
    EXPECT_EQ(bottomLeft, vec2(10, 60));
    EXPECT_EQ(bottomRight, vec2(40, 60));
}

TEST(TextRecords, Defaults)
{
    const TextMetrics m;
    EXPECT_EQ(m.height, 20.0f);
    EXPECT_FALSE(m.mono);
    EXPECT_TRUE(m.useFontSpacing);
    EXPECT_EQ(m.spacing, 0.0f);
    EXPECT_EQ(m.widthScale, 1.0f);
    EXPECT_EQ(m.heightScale, 1.0f);

    const TextMetricsL l;
    EXPECT_EQ(l.lineSpacing, 1.0f);
    EXPECT_EQ(l.AbsLineHeight(), 20.0f);
    const TextMetricsL spaced(TextMetrics(12, true, false, 0.5f, 2, 3), 1.5f);
    // Line height is height times line spacing, 12 * 1.5 = 18; the heightScale of 3 does not enter
    // into it.
    EXPECT_EQ(spaced.AbsLineHeight(), 18.0f);
    EXPECT_TRUE(spaced.mono);
    EXPECT_EQ(spaced.heightScale, 3.0f);

    const TextAttributes attributes;
    EXPECT_TRUE(attributes.fontName.empty());
    EXPECT_EQ(attributes.metrics.height, 20.0f);
    const TextAttributes named("Fixed", spaced);
    EXPECT_EQ(named.fontName, "Fixed");
    EXPECT_EQ(named.metrics.lineSpacing, 1.5f);

    const DrawTextParams draw;
    EXPECT_EQ(draw.color, color4b::WHITE);
    EXPECT_EQ(draw.position, vec2(0, 0));
    EXPECT_EQ(draw.metrics.height, 20.0f);

    const TileParams tile;
    EXPECT_TRUE(tile.tileTextureName.empty());
    EXPECT_EQ(tile.row, 0u);
    EXPECT_EQ(tile.column, 0u);
    EXPECT_EQ(tile.texTransform, RectangleCT::e_tt_none);
    const TileParams named2("Standard", 3, 4, RectangleCT::e_tt_rotate_half);
    EXPECT_EQ(named2.row, 3u);
    EXPECT_EQ(named2.column, 4u);
    EXPECT_EQ(named2.texTransform, RectangleCT::e_tt_rotate_half);
}

TEST(Transform, DefaultIsTheIdentity)
{
    const Transform t;
    EXPECT_EQ(t.translation, vec3(0, 0, 0));
    EXPECT_EQ(t.scale, vec3(1, 1, 1));
    EXPECT_EQ(t.rotation, vec3(0, 0, 0));
    mat4 mv, vm;
    // Filled with nines first so that any element the generators fail to write shows up in the
    // comparison.
    mv.Set(vec4(9, 9, 9, 9), vec4(9, 9, 9, 9), vec4(9, 9, 9, 9), vec4(9, 9, 9, 9));
    vm = mv;
    t.GenerateMV(mv);
    t.GenerateVM(vm);
    EXPECT_EQ(mv, mat4::IDENTITY);
    EXPECT_EQ(vm, mat4::IDENTITY);
    EXPECT_EQ(static_cast<mat4>(t), mat4::IDENTITY);
}

TEST(Transform, TranslationOnlyIsInTheLastRowForRowVectors)
{
    const Transform t(vec3(5, -6, 7));
    // The implicit conversion gives the VM form, with the translation in the last row. GenerateMV
    // puts the same numbers in the last column.
    const mat4 vm = t;
    ExpectMatrixNear(vm, mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -6, 7, 1));
    mat4 mv;
    t.GenerateMV(mv);
    ExpectMatrixNear(mv, mat4(1, 0, 0, 5, 0, 1, 0, -6, 0, 0, 1, 7, 0, 0, 0, 1));
}

// The cases leave different factors at identity, so a transform with some parts unset is covered
// as well as a full one.
TEST(Transform, FactorsMultiplyInTheirOrder)
{
    const Transform cases[] = {
        Transform(vec3(1, 2, 3), vec3(2, 3, 4), vec3(10, 20, 30)),
        Transform(vec3(0, 0, 0), vec3(2, 1, 1), vec3(0, 45, 0)),
        Transform(vec3(-4, 0, 0), vec3(1, 1, 1), vec3(90, 0, -30)),
        Transform(vec3(0, 0, 0), vec3(1, 1, 1), vec3(0, 0, 15)),
    };
    for (const Transform& t : cases)
    {
        mat4 T, Rx, Ry, Rz, S;
        GenerateTranslateMV(T, t.translation.x, t.translation.y, t.translation.z);
        GenerateRotateMV(Rx, t.rotation.x, AXIS_X);
        GenerateRotateMV(Ry, t.rotation.y, AXIS_Y);
        GenerateRotateMV(Rz, t.rotation.z, AXIS_Z);
        GenerateNonUniformScale(S, t.scale.x, t.scale.y, t.scale.z);
        mat4 mv;
        t.GenerateMV(mv);
        // For column vectors the rightmost factor acts first: scale, then the rotations about y, x
        // and z, then translation. Changing this order would move whatever uses a combined
        // rotation.
        ExpectMatrixNear(mv, T * Rz * Rx * Ry * S);

        mat4 vm;
        t.GenerateVM(vm);
        mat4 transposed = mv;
        transposed.Transpose();
        ExpectMatrixNear(vm, transposed);

        // The point (1, 2, 3) goes to the same place in both forms.
        const vec4 p(1, 2, 3, 1);
        // A column vector is transformed by taking each row's dot product with the point; a row
        // vector by summing the rows weighted with its components. Both must land on the same
        // point.
        const vec4 byColumn(mv.Row(0).Dot(p), mv.Row(1).Dot(p), mv.Row(2).Dot(p), mv.Row(3).Dot(p));
        vec4 byRow(0, 0, 0, 0);
        for (unsigned int i = 0; i < 4; ++i)
            byRow += vm.Row(i) * p[i];
        for (unsigned int i = 0; i < 4; ++i)
            EXPECT_NEAR(byRow[i], byColumn[i], 1e-4f);
    }
}

// The caller generates each factor into *target and then calls ConcatToOut. While target is still
// out, the factor is simply kept there and target moves to temp; from then on out is multiplied by
// temp.
TEST(Transform, ConcatToOutKeepsTheFirstFactorAndMultipliesTheRest)
{
    mat4 out, temp;
    mat4* target = &out;
    GenerateNonUniformScale(*target, 2, 3, 4);
    Transform::ConcatToOut(out, temp, target);
    EXPECT_EQ(target, &temp);
    ExpectMatrixNear(out, mat4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));

    GenerateTranslateVM(*target, 1, 1, 1);
    Transform::ConcatToOut(out, temp, target);
    EXPECT_EQ(target, &temp);
    // The last row tells the order: out * temp leaves the translation at (1, 1, 1), whereas temp *
    // out would have scaled it to (2, 3, 4).
    ExpectMatrixNear(out, mat4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1));
}
