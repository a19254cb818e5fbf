// Font textures: their size and cells, the glyph measuring on hand-made
// pictures (and on pictures that do not fit), the texture-coordinate tables,
// the layout operations, the creation parameters, and glyphs rendered from the
// system's fonts (checked without depending on which font files are there).
#include "gui/fonttexture.h"

#include "basetools/winutils.h"
#include "dataobjects/gdiplusbridges.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/textlines.h"
#include "support/recordingguirenderer.h"
#include "support/scopedoutputstreams.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;

namespace
{

// A font texture measured from a picture the test hands it.
class HandMadeFont : public FontTexture
{
public:
    // The picture stays the test's property: the font gets a bare pointer and deletes nothing, so
    // the image has to outlive the measuring. The last base argument is the multi-level flag.
    explicit HandMadeFont(ImageBase* picture_, bool asciiSubsetOnly = true,
                          unsigned int width = 512)
        : FontTexture(asciiSubsetOnly, width, false), picture(picture_)
    {
    }

    ImageBase* picture;
    // Counts the pictures handed back. One that was taken for measuring should come back once,
    // also when it does not fit, and a null one not at all.
    unsigned int released = 0;

protected:
    ImageBase* GenerateSourceImage(bool& originBottom) override
    {
        originBottom = false;
        return picture;
    }
    void ReleaseSourceImage(ImageBase*) override { ++released; }
};

// A blank glyph sheet of the default font texture (512 x 256, 32-texel cells).
std::unique_ptr<ImageBase> BlankSheet(eSampleFormat format = e_sf_A8R8G8B8, unsigned int rows = 256,
                                      unsigned int columns = 512)
{
    std::unique_ptr<ImageBase> image(ManufactureImage(format, rows, columns));
    // Clears whole rows by their byte size, so the wipe fits the row length of the format and
    // width asked for. Bytes left over from the allocation could otherwise count as ink.
    std::memset(image->GetSamplesB(), 0, std::size_t{image->GetRowByteSize()} * rows);
    return image;
}

// Marks one texel of a glyph's cell as ink. Sixteen cells of 32 texels stand side by side, so 'A'
// (65) has its cell in row 4, column 1, and its cell column 10, cell row 12 is the texel in
// picture row 140, column 42.
void Ink(ImageBase& image, unsigned int code, unsigned int cellColumn, unsigned int cellRow)
{
    // Byte 3 is the alpha of an A8R8G8B8 texel. The value 1, the smallest above zero, is already
    // enough to count as ink.
    image.SampleB((code / 16) * 32 + cellRow, (code % 16) * 32 + cellColumn)[3] = 1;
}

class FontMeasuring : public ::testing::Test
{
protected:
    std::ostringstream console, log;
    // Declared after the two streams: members are built in order and destroyed in reverse, so the
    // redirection ends before the streams it writes to are gone.
    testing_support::ScopedOutputStreams streams{console, log};
};

TEST(FontTexture, FixTextureWidthSnapsToThreeSizes)
{
    // Each pair is the width asked for and the width expected. The result is the largest of 256,
    // 512 and 1024 that is not above the request, and 256 for anything smaller: 1023 goes down to
    // 512, 0 goes up to 256.
    const unsigned int cases[][2] = {{0, 256},     {511, 256},   {512, 512}, {1023, 512},
                                     {1024, 1024}, {5000, 1024}, {256, 256}};
    for (const auto& c : cases)
        EXPECT_EQ(FontTexture::FixTextureWidth(c[0]), c[1]) << c[0];
}

TEST(FontTexture, TheDefaultIsA512By256TextureOf32TexelCellsDrawnWhole)
{
    // 512 texels over 16 columns give 32-texel cells, and the 128 ASCII codes fill 8 rows of them,
    // hence the height of 256.
    const FontTexture font;
    EXPECT_EQ(font.GetSampleFormat(), e_sf_A8R8G8B8);
    EXPECT_EQ(font.GetWidth(), 512u);
    EXPECT_EQ(font.GetHeight(), 256u);
    EXPECT_FALSE(font.IsMultiLevel());
    EXPECT_EQ(font.GetNumTileRows(), 8u);
    EXPECT_EQ(font.GetNumTileColumns(), 16u);
    EXPECT_EQ(font.GetNumGlyphRows(), 8u);
    EXPECT_EQ(font.GetNumGlyphColumns(), 16u);
    EXPECT_EQ(font.GetGlyphPixelSizeU(), 32.0f);
    EXPECT_EQ(font.GetGlyphPixelSizeV(), 32.0f);
    EXPECT_TRUE(font.IsAsciiSubsetOnly());
    EXPECT_EQ(font.GetNumGlyphs(), 128u);
    EXPECT_EQ(font.GetFamilyName(), "Arial");
    EXPECT_TRUE(font.GetGenerateImageFromSystemFont());

    // Unmeasured, every glyph is its whole cell.
    float u0, u1, v0, v1, t0, t1, s0, s1;
    font.GetGlyphCoords('A', u0, u1, v0, v1);
    font.GetGlyphTileCoords('A', t0, t1, s0, s1);
    EXPECT_EQ(u0, t0);
    EXPECT_EQ(u1, t1);
    EXPECT_EQ(v0, s0);
    EXPECT_EQ(v1, s1);
    // 'A' is 65 = 4 * 16 + 1, so its tile starts at column 1 of 16 and row 4 of 8. These fractions
    // are exact in binary, which is why plain EXPECT_EQ will do.
    EXPECT_EQ(t0, 1.0f / 16.0f);
    EXPECT_EQ(s0, 4.0f / 8.0f);

    const FontTexture full(false, 1024, true);
    EXPECT_EQ(full.GetHeight(), 1024u);
    EXPECT_EQ(full.GetNumGlyphRows(), 16u);
    EXPECT_EQ(full.GetGlyphPixelSizeV(), 64.0f);
    EXPECT_EQ(full.GetNumGlyphs(), 256u);
    EXPECT_TRUE(full.IsMultiLevel());
}

TEST_F(FontMeasuring, ASingleInkTexelGivesItsBoxGrownByTheMargins)
{
    const std::unique_ptr<ImageBase> sheet = BlankSheet();
    Ink(*sheet, 'A', 10, 12);
    HandMadeFont font(sheet.get());
    font.CalcGlyphPropertiesFromImage(0.5f, 1, 1, 1, 1);
    EXPECT_EQ(font.released, 1u);
    // The texel in column 10 is a box from 10 to 10. One texel of margin on either side makes it
    // 9..11, which is 2 texels wide at offset 9.
    EXPECT_FLOAT_EQ(font.GetGlyphWidth('A'), 2.0f / 32.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphHOffset('A'), 9.0f / 32.0f);
    // An empty cell: 16 texels wide from column 8, grown to 7..25.
    EXPECT_FLOAT_EQ(font.GetGlyphWidth(' '), 18.0f / 32.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphHOffset(' '), 7.0f / 32.0f);
    // The common monospaced box has to hold the measured glyphs: the empty cells' 7..25 encloses
    // the 9..11 of 'A'. Codes outside the subset take no part, or their offset 0 would pull the
    // left edge to 0.
    EXPECT_FLOAT_EQ(font.GetGlyphHOffsetMono(), 7.0f / 32.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphWidthMono(), 18.0f / 32.0f);
    // Rows 12..20 of the empty cells hold the ink row too; grown to 11..21.
    EXPECT_FLOAT_EQ(font.GetGlyphVOffset(), 11.0f / 32.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphHeight(), 10.0f / 32.0f);
    // Codes the ASCII subset lacks keep width 0, raised to 0.01, offset 0.
    EXPECT_FLOAT_EQ(font.GetGlyphWidth(static_cast<unsigned char>(200)), 0.01f);
    EXPECT_EQ(font.GetGlyphHOffset(static_cast<unsigned char>(200)), 0.0f);

    // Without margins the empty cell's box is columns 8..24, rows 12..20,
    // and the single texel is a box of width 0 (raised to 0.01).
    font.CalcGlyphPropertiesFromImage(0.5f, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(font.GetGlyphWidth(' '), 0.5f);
    EXPECT_FLOAT_EQ(font.GetGlyphHOffset(' '), 0.25f);
    // The vertical box is shared by the whole font. The ink in row 12 lies on the top edge of the
    // empty glyph's box and so does not enlarge it.
    EXPECT_FLOAT_EQ(font.GetGlyphVOffset(), 12.0f / 32.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphHeight(), 8.0f / 32.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphWidth('A'), 0.01f);
    EXPECT_FLOAT_EQ(font.GetGlyphHOffset('A'), 10.0f / 32.0f);
    EXPECT_EQ(log.str(), "");
}

TEST_F(FontMeasuring, MarginsAreClippedToTheCellAndStoredClamped)
{
    const std::unique_ptr<ImageBase> sheet = BlankSheet();
    Ink(*sheet, 'W', 0, 0);
    Ink(*sheet, 'W', 31, 31);
    HandMadeFont font(sheet.get());
    // The empty width 2.0 is cut to 1, the left margin 100 to the 32 texels of a cell, and the
    // right margin -3 to 0. The box of 'W' is 0..31; its left edge, 0 - 32, is clipped to 0 and
    // its right edge stays at 31, giving 31/32.
    font.CalcGlyphPropertiesFromImage(2.0f, 100, -3, 1, 1);
    EXPECT_FLOAT_EQ(font.GetGlyphWidth('W'), 31.0f / 32.0f);
    EXPECT_EQ(font.GetGlyphHOffset('W'), 0.0f);
    // An empty glyph a whole cell wide, half a cell high.
    EXPECT_FLOAT_EQ(font.GetGlyphWidth('.'), 1.0f);
    // The top row 0 less its margin is clipped to 0, and the bottom row 31 plus its margin reaches
    // 32, so the box is the whole cell.
    EXPECT_EQ(font.GetGlyphVOffset(), 0.0f);
    EXPECT_EQ(font.GetGlyphHeight(), 1.0f);
    FontTexture::CreationParams p;
    font.GetCreationParameters(p);
    EXPECT_EQ(p.acWidthEmptyGlyph, 1.0f);
    EXPECT_EQ(p.acAddPixelsLeft, 32.0f);
    EXPECT_EQ(p.acAddPixelsRight, 0.0f);
    EXPECT_EQ(p.acAddPixelsTop, 1.0f);
}

TEST_F(FontMeasuring, APictureOfAnotherFormatOrSizeClearsTheProperties)
{
    struct Case
    {
        eSampleFormat format;
        unsigned int rows, columns;
        const char* line;
    };
    // One case for each way of not fitting: the wrong format at the right size, a picture too
    // small, and one too large. The long number in a line is the numeric value of the format
    // enumerator, so renumbering the enum changes these texts.
    const Case cases[] = {
        {e_sf_X8R8G8B8, 256, 512,
         "Font-texture glyph image of 512 x 256 texels in sample format 67108865 does not fit "
         "the 512 x 256 texture; the glyph properties are cleared.\n"},
        {e_sf_A8R8G8B8, 16, 16,
         "Font-texture glyph image of 16 x 16 texels in sample format 67108866 does not fit "
         "the 512 x 256 texture; the glyph properties are cleared.\n"},
        {e_sf_A8R8G8B8, 512, 512,
         "Font-texture glyph image of 512 x 512 texels in sample format 67108866 does not fit "
         "the 512 x 256 texture; the glyph properties are cleared.\n"},
    };
    for (const Case& c : cases)
    {
        log.str("");
        const std::unique_ptr<ImageBase> sheet = BlankSheet(c.format, c.rows, c.columns);
        HandMadeFont font(sheet.get());
        font.SetGlyphWidths(0.25f);
        font.SetGlyphHeight(0.5f);
        font.CalcGlyphPropertiesFromImage(0.4f, 1, 1, 1, 1);
        // A picture that is refused must still be handed back.
        EXPECT_EQ(font.released, 1u);
        EXPECT_EQ(font.GetGlyphWidth('x'), 1.0f);
        EXPECT_EQ(font.GetGlyphHeight(), 1.0f);
        FontTexture::CreationParams p;
        font.GetCreationParameters(p);
        // Not the 0.4 and the margins of 1 just passed: a refused picture leaves the empty-glyph
        // width at 0.5 and the margins at 0.
        EXPECT_EQ(p.acWidthEmptyGlyph, 0.5f);
        EXPECT_EQ(p.acAddPixelsLeft, 0.0f);
        EXPECT_EQ(log.str(), c.line);
    }

    // No picture at all: cleared, nothing logged.
    log.str("");
    HandMadeFont none(nullptr);
    none.SetGlyphWidthMono(0.5f);
    none.CalcGlyphPropertiesFromImage(0.4f, 1, 1, 1, 1);
    EXPECT_EQ(none.GetGlyphWidthMono(), 1.0f);
    EXPECT_EQ(none.released, 0u);
    EXPECT_EQ(log.str(), "");
}

TEST(FontTexture, SettersClampAndRecomputeTheTextureCoordinates)
{
    FontTexture font;
    // Zero is raised to 0.01. The width multiplier divides the text height by the glyph height, so
    // this value must not reach 0.
    font.SetGlyphHeight(0.0f);
    EXPECT_EQ(font.GetGlyphHeight(), 0.01f);
    font.SetGlyphHeight(0.5f);
    font.SetGlyphVOffset(0.25f);
    font.SetGlyphWidthMono(3.0f);
    EXPECT_EQ(font.GetGlyphWidthMono(), 1.0f);
    font.SetGlyphWidthMono(0.5f);
    font.SetGlyphHOffsetMono(-1.0f);
    EXPECT_EQ(font.GetGlyphHOffsetMono(), 0.0f);
    font.SetGlyphHOffsetMono(0.125f);
    float widths[256], offsets[256];
    for (unsigned int i = 0; i < 256; ++i)
    {
        // The entries other than 'b' are out of range: widths of 2 should end as 1 and offsets of
        // -2 as 0, while the values of 'b' pass unchanged.
        widths[i] = i == 'b' ? 0.25f : 2.0f;
        offsets[i] = i == 'b' ? 0.5f : -2.0f;
    }
    font.SetGlyphWidths(widths);
    font.SetGlyphHOffsets(offsets);
    EXPECT_EQ(font.GetGlyphWidth('a'), 1.0f);
    EXPECT_EQ(font.GetGlyphHOffset('a'), 0.0f);

    // 'b' = 98: tile row 6, column 2; tiles are 1/16 wide, 1/8 high.
    float u0, u1, v0, v1;
    font.GetGlyphCoords('b', u0, u1, v0, v1);
    // Offset and width are fractions of a cell, so they are added to the tile number before
    // dividing by the tile count: u runs from 2.5/16 to 2.75/16.
    EXPECT_FLOAT_EQ(u0, (2.0f + 0.5f) / 16.0f);
    EXPECT_FLOAT_EQ(u1, (2.0f + 0.75f) / 16.0f);
    EXPECT_FLOAT_EQ(v0, (6.0f + 0.25f) / 8.0f);
    EXPECT_FLOAT_EQ(v1, (6.0f + 0.75f) / 8.0f);
    font.GetGlyphCoordsMono('b', u0, u1, v0, v1);
    EXPECT_FLOAT_EQ(u0, (2.0f + 0.125f) / 16.0f);
    EXPECT_FLOAT_EQ(u1, (2.0f + 0.625f) / 16.0f);
    EXPECT_FLOAT_EQ(v0, (6.0f + 0.25f) / 8.0f);
    // Tile coordinates follow from the code alone. 255 is row 15, column 15, so in this texture of
    // 8 rows v0 is 15/8, outside 0..1.
    font.GetGlyphTileCoords(static_cast<unsigned char>(255), u0, u1, v0, v1);
    EXPECT_FLOAT_EQ(u0, 15.0f / 16.0f);
    EXPECT_FLOAT_EQ(v0, 15.0f / 8.0f);

    font.ClearGlyphProperties();
    EXPECT_EQ(font.GetGlyphHeight(), 1.0f);
    EXPECT_EQ(font.GetGlyphWidth('b'), 1.0f);
    EXPECT_EQ(font.GetGlyphHOffset('b'), 0.0f);
}

// Glyph height 0.5 makes the width multiplier 2 x text height: at height 20,
// 'a' (width 0.5) is 20 pixels, 'b' (0.25) 10, every other glyph 0.125 (5);
// the font's proportional spacing 0.25 is 5 pixels, monospaced 0.
class FontLayout : public ::testing::Test
{
protected:
    FontLayout()
    {
        float widths[256];
        for (float& w : widths)
            w = 0.125f;
        widths['a'] = 0.5f;
        widths['b'] = 0.25f;
        // Code 200 lies outside the ASCII subset but has a width unlike that of code 0, so a test
        // can tell its own width from that of the code whose area it borrows.
        widths[200] = 0.75f;
        font.SetGlyphWidths(widths);
        font.SetGlyphHeight(0.5f);
        font.SetGlyphWidthMono(0.375f);
        font.SetDefaultSpacing(0.25f);
        font.SetDefaultSpacingMono(0.0f);
    }

    FontTexture font;
    TextMetrics metrics{20.0f};
};

TEST_F(FontLayout, WidthsSumTheGlyphsAndTheSpacingBetweenThem)
{
    // Text height over glyph height, 20 / 0.5: scaled by this, the used part of a cell becomes as
    // high as the text.
    EXPECT_EQ(font.CalcGlyphWidthMultiplier(metrics), 40.0f);
    EXPECT_EQ(font.CalcGlyphWidth(metrics, 'a'), 20.0f);
    // Spacing is a fraction of the text height, 0.25 * 20, and does not go through the width
    // multiplier.
    EXPECT_EQ(font.CalcSpacingWidth(metrics), 5.0f);
    EXPECT_EQ(font.CalcTextWidth(metrics, std::string()), 0.0f);
    EXPECT_EQ(font.CalcTextWidth(metrics, std::string("b")), 10.0f);
    // Three glyphs have two gaps; nothing is added after the last one.
    EXPECT_EQ(font.CalcTextWidth(metrics, std::string("abx")), 20.0f + 5 + 10 + 5 + 5);
    // The raw code indexes the table also in an ASCII-subset font.
    EXPECT_EQ(font.CalcTextWidth(metrics, std::string(1, static_cast<char>(200))), 30.0f);

    // The stale 99 must vanish, because the vector is refilled and not appended to. An entry is a
    // glyph's right edge without the gap behind it, so the second is 20 + 5 + 10 = 35.
    std::vector<float> edges{99.0f};
    font.CalcTextWidths(edges, metrics, std::string("abx"));
    EXPECT_EQ(edges, (std::vector<float>{20.0f, 35.0f, 45.0f}));
    EXPECT_EQ(edges.back(), font.CalcTextWidth(metrics, std::string("abx")));

    // Mono: every glyph the common width, the mono spacing; the scales and
    // the metrics' own spacing.
    TextMetrics mono(20.0f, true);
    EXPECT_EQ(font.CalcTextWidth(mono, std::string("abx")), 3 * 15.0f);
    // At height 10 the multiplier is 20, doubled by the width scale 2, so 'a' is 20 pixels and 'b'
    // 10. The spacing is the metrics' own 0.5 * 10 times the spacing scale 3; the font's 0.25
    // plays no part.
    const TextMetrics own(10.0f, false, false, 0.5f, 2.0f, 3.0f);
    EXPECT_EQ(font.CalcSpacingWidth(own), 15.0f);
    EXPECT_EQ(font.CalcTextWidth(own, std::string("ab")), 20.0f + 15 + 10);
}

TEST_F(FontLayout, AGlyphIsVisibleWhenItsRightEdgeFits)
{
    unsigned int count = 9;
    float width = -1.0f;
    // 35 is precisely the right edge of 'b' (20 + 5 + 10), and an equal edge still counts as
    // fitting. The width handed back is that edge, not the limit.
    font.CalcMaxVisibleText(count, width, 35.0f, metrics, std::string("abx"));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(width, 35.0f);
    font.CalcMaxVisibleText(count, width, 34.9f, metrics, std::string("abx"));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(width, 20.0f);
    // Both results are written also when nothing fits, so values from an earlier call do not
    // survive.
    font.CalcMaxVisibleText(count, width, 19.0f, metrics, std::string("abx"));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(width, 0.0f);
    font.CalcMaxVisibleText(count, width, 1000.0f, metrics, std::string());
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(width, 0.0f);
}

TEST_F(FontLayout, TextSizeStacksLinesByTheLineHeight)
{
    const TextMetricsL lines(metrics, 1.5f);
    vec2 size;
    std::vector<float> widths;
    // Lines start 1.5 * 20 = 30 pixels apart, but the last one counts with its text height alone:
    // 2 * 30 + 20 = 80. The width is that of the widest line, 45.
    CalcTextSize(font, lines, {"b", "abx", ""}, size, &widths);
    EXPECT_EQ(size, vec2(45.0f, 80.0f));
    EXPECT_EQ(widths, (std::vector<float>{10.0f, 45.0f, 0.0f}));
    CalcTextSize(font, lines, {}, size, &widths);
    EXPECT_EQ(size, vec2(0.0f, 20.0f));
    EXPECT_TRUE(widths.empty());
    CalcTextSize(font, lines, {"a"}, size, nullptr);
    EXPECT_EQ(size, vec2(20.0f, 20.0f));
}

TEST_F(FontLayout, TextIsDrawnAsOneQuadPerGlyphThroughTheRenderer)
{
    testing_support::TestVideoRenderer videoRenderer;
    testing_support::RecordingGUIRenderer& renderer = videoRenderer.Recorder();
    renderer.Begin();
    // Each line becomes one DrawText call, the second one line height lower: 4 + 1.5 * 20 = 34.
    DrawTextLines(renderer, font, color4b::RED, vec2(3, 4), TextMetricsL(metrics, 1.5f),
                  {"ab", "x"});
    static_cast<Renderer&>(renderer).DrawText(static_cast<const Font&>(font), std::string("a"),
                                              DrawTextParams());
    renderer.End();
    // The pointers refer into renderer.calls, so nothing more should be recorded while they are in
    // use.
    std::vector<const testing_support::RecordingGUIRenderer::Call*> draws;
    for (const auto& call : renderer.calls)
        if (call.name == "DrawText")
            draws.push_back(&call);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->texture, static_cast<const void*>(&font));
    EXPECT_EQ(draws[0]->text, "ab");
    EXPECT_EQ(draws[0]->textParams.position, vec2(3, 4));
    EXPECT_EQ(draws[0]->textParams.color, color4b::RED);
    EXPECT_EQ(draws[1]->text, "x");
    EXPECT_EQ(draws[1]->textParams.position, vec2(3, 34));
    EXPECT_EQ(draws[1]->textParams.metrics.height, 20.0f);
    EXPECT_EQ(draws[2]->text, "a");

    // The quads a back end draws: pen advancing by width and spacing; a code
    // of 128 or above takes code 0's area in an ASCII-subset font but keeps
    // its own width.
    std::vector<RectangleCT> quads;
    const std::string text = std::string("ab") + static_cast<char>(200);
    font.ForEachGlyphQuad(static_cast<unsigned int>(text.size()), text.data(),
                          DrawTextParams(color4b::RED, vec2(3, 4), metrics),
                          [&](const RectangleCT& q) { quads.push_back(q); });
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].x, 3.0f);
    EXPECT_EQ(quads[0].y, 4.0f);
    EXPECT_EQ(quads[0].width, 20.0f);
    EXPECT_EQ(quads[0].height, 20.0f);
    EXPECT_EQ(quads[0].colorBottomRight, color4b::RED);
    // The pen moves by glyph width plus spacing: 3 + 20 + 5 = 28, then 28 + 10 + 5 = 43. The last
    // quad is 0.75 * 40 = 30 wide.
    EXPECT_EQ(quads[1].x, 28.0f);
    EXPECT_EQ(quads[2].x, 43.0f);
    EXPECT_EQ(quads[2].width, 30.0f);
    float u0, u1, v0, v1;
    font.GetGlyphCoords(0, u0, u1, v0, v1);
    EXPECT_EQ(quads[2].u0, u0);
    EXPECT_EQ(quads[2].v1, v1);
    font.GetGlyphCoords('b', u0, u1, v0, v1);
    EXPECT_EQ(quads[1].u1, u1);

    quads.clear();
    font.ForEachGlyphQuad(2, "ab", DrawTextParams(color4b::RED, vec2(0, 0), TextMetrics(20, true)),
                          [&](const RectangleCT& q) { quads.push_back(q); });
    font.GetGlyphCoordsMono('b', u0, u1, v0, v1);
    // Monospaced, the pen moves by the common width 0.375 * 40 = 15 with no spacing, and the
    // texture area is the monospaced one too.
    EXPECT_EQ(quads[1].x, 15.0f);
    EXPECT_EQ(quads[1].u0, u0);
}

TEST(FontTextureCreationParams, DefaultsDumpInTheirOrder)
{
    FontTexture::CreationParams p;
    p.family = "Some Face";
    // The dump shows the parameters as they stand. 1000 is not snapped to a texture width until a
    // font is created from them.
    p.textureWidth = 1000;
    p.igScaleEmHeight = 0.9f;
    std::ostringstream out;
    p.Dump(out, 1);
    EXPECT_EQ(out.str(), "\tFamily............: Some Face\n"
                         "\tBold..............: false\n"
                         "\tItalic............: false\n"
                         "\tDefaultSpacingMono: 0\n"
                         "\tDefaultSpacing....: 0\n"
                         "\tAsciiSubsetOnly...: true\n"
                         "\tTextureWidth......: 1000\n"
                         "\tTextureMultiLevel.: true\n"
                         "\tIGScaleEmHeight...: 0.9\n"
                         "\tIGGlyphOffsetH....: 0\n"
                         "\tIGGlyphOffsetV....: 0\n"
                         "\tIGGlyphSizeModifyH: 0\n"
                         "\tIGGlyphSizeModifyV: 0\n"
                         "\tACWidthEmptyGlyph.: 0.5\n"
                         "\tACAddPixelsLeft...: 1\n"
                         "\tACAddPixelsRight..: 1\n"
                         "\tACAddPixelsTop....: 1\n"
                         "\tACAddPixelsBottom.: 1\n");
}

// Glyphs rendered from the system's fonts. Which files fontconfig picks is
// not known here, so the checks hold for any face: ink where a visible glyph
// is, nothing where none is, and the names the font reports.
class SystemFontGlyphs : public ::testing::Test
{
protected:
    static bool Installed(const std::string& family)
    {
        const win_utils::GdiplusGuard guard;
        return CanGenerateFont(family, false, false);
    }

    SignalOperationsManager operations;
};

TEST_F(SystemFontGlyphs, TheImageIsWhiteInkOnTransparentBlackInItsCells)
{
    FontTexture font;
    font.SetFamilyName("DejaVu Sans");
    // The caller owns the new image. Rendering can also change the font itself: when the family is
    // not available its name is replaced, which the last check of this test relies on.
    const std::unique_ptr<ImageBase> image(font.GenerateImageFromSystemFont());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSampleFormat(), e_sf_A8R8G8B8);
    EXPECT_EQ(image->GetNumRows(), 256u);
    EXPECT_EQ(image->GetNumColumns(), 512u);
    const auto inkIn = [&](unsigned int code)
    {
        unsigned int ink = 0;
        for (unsigned int y = 0; y < 32; ++y)
            for (unsigned int x = 0; x < 32; ++x)
            {
                const unsigned char* t = image->SampleB((code / 16) * 32 + y, (code % 16) * 32 + x);
                // Any non-zero byte counts as ink. The three colour bytes must be all 0 or all
                // 255, while the alpha byte is not restricted, so smoothed edges pass.
                if (t[0] | t[1] | t[2] | t[3])
                {
                    ++ink;
                    EXPECT_TRUE((t[0] == 0 || t[0] == 255) && t[0] == t[1] && t[1] == t[2]);
                }
            }
        return ink;
    };
    EXPECT_EQ(inkIn(' '), 0u);
    // Bounds and not exact counts, as the number of inked texels depends on the face.
    EXPECT_GT(inkIn('M'), 20u);
    EXPECT_GT(inkIn('M'), inkIn('.'));
    EXPECT_EQ(font.GetFamilyName(), Installed("DejaVu Sans") ? "DejaVu Sans" : "GenericMonospace");
}

TEST_F(SystemFontGlyphs, AnAbsentFamilyEndsAsTheGenericMonospacedOne)
{
    FontTexture font;
    font.SetFamilyName("No Such Family Qm");
    // Both styles are switched on so that the checks can see the fallback drop them together with
    // the family name.
    font.SetBold(true);
    font.SetItalic(true);
    font.CalcGlyphPropertiesFromImage(0.5f, 1, 1, 1, 1);
    EXPECT_EQ(font.GetFamilyName(), "GenericMonospace");
    EXPECT_FALSE(font.IsBold());
    EXPECT_FALSE(font.IsItalic());
    // Measured: monospaced glyphs of one width, narrower than a cell.
    EXPECT_LT(font.GetGlyphWidthMono(), 1.0f);
    EXPECT_LT(font.GetGlyphHeight(), 1.0f);
    EXPECT_GT(font.GetGlyphWidth('M'), 0.2f);
}

TEST_F(SystemFontGlyphs, CreateFontTextureMeasuresAndReadsBack)
{
    FontTexture::CreationParams p;
    p.family = "No Such Family Qm";
    p.defaultSpacing = 0.05f;
    // 700 cannot be kept as given and is read back as 512. The same holds for the left margin of
    // 100 below, which is cut to the 32 texels of a cell.
    p.textureWidth = 700;
    p.textureMultiLevel = false;
    p.igScaleEmHeight = 0.9f;
    p.acAddPixelsLeft = 100.0f;
    const std::unique_ptr<FontTexture> font(FontTexture::CreateFontTexture(p));
    FontTexture::CreationParams back;
    font->GetCreationParameters(back);
    EXPECT_EQ(back.family, "GenericMonospace");
    EXPECT_EQ(back.defaultSpacing, 0.05f);
    EXPECT_EQ(back.textureWidth, 512u);
    EXPECT_FALSE(back.textureMultiLevel);
    EXPECT_TRUE(back.asciiSubsetOnly);
    EXPECT_EQ(back.igScaleEmHeight, 0.9f);
    EXPECT_EQ(back.acAddPixelsLeft, 32.0f);
    EXPECT_EQ(back.acAddPixelsRight, 1.0f);
    EXPECT_EQ(back.acWidthEmptyGlyph, 0.5f);
    // Proportional: an 'i' is narrower than an 'M' in any face but a
    // monospaced one, whose cells are all alike.
    EXPECT_LE(font->GetGlyphWidth('i'), font->GetGlyphWidth('M'));
}

TEST_F(SystemFontGlyphs, AProportionalFamilyMeasuresNarrowAndWideGlyphs)
{
    // Without the family the font would fall back to the monospaced one, where 'i' and 'M' may be
    // equally wide and the strict comparison would fail.
    if (!Installed("DejaVu Sans"))
        GTEST_SKIP() << "no DejaVu Sans";
    FontTexture font;
    font.SetFamilyName("DejaVu Sans");
    font.CalcGlyphPropertiesFromImage(0.4f, 1, 1, 1, 1);
    EXPECT_EQ(font.GetFamilyName(), "DejaVu Sans");
    EXPECT_LT(font.GetGlyphWidth('i'), font.GetGlyphWidth('M'));
    EXPECT_GE(font.GetGlyphWidthMono(), font.GetGlyphWidth('M'));
    // 0.4 of a cell is 12.8 texels, plus one texel of margin on each side: 14.8 / 32 = 0.4625. The
    // empty glyph's width is not rounded to whole texels.
    EXPECT_FLOAT_EQ(font.GetGlyphWidth(' '), (0.4f * 32 + 2) / 32);
}

} // namespace
