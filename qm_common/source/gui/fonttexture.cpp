/*
 * Makes a font out of a texture that holds its glyphs in a grid of 16 columns, and measures and
 * draws text with it. The glyph image is rendered from a system font or comes from the Texture
 * base; a scan of it finds the box of ink in each cell. These boxes are kept as fractions of a
 * cell, and the setters turn them into cached texture coordinates. Family, style and image
 * parameters must be set before the scan, because generating the image reads them.
 */
#include "gui/fonttexture.h"

#include "basetools/effectors.h"
#include "basetools/winutils.h"
#include "dataobjects/gdiplusbridges.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/sampleformat.h"
#include "framework/kernel.h"
#include "gui/renderer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>

namespace quillomard::gui
{

namespace
{

// UpdateTexCoords and GetGlyphTileCoords use a literal 16 for the same layout, so the values have
// to change together.
constexpr unsigned int c_glyphColumns = 16;
constexpr const char* c_genericMonospace = "GenericMonospace";

// One texel of a 4-byte image is ink when any of its bytes is set.
bool IsInk(const unsigned char* texel)
{
    // Copying the bytes avoids an unaligned or wrongly typed read. Alpha counts too: an opaque
    // black texel is ink.
    std::uint32_t value;
    std::memcpy(&value, texel, sizeof value);
    return value != 0;
}

} // namespace

void FontTexture::CreationParams::Dump(std::ostream& out, unsigned int indent) const
{
    const std::string tabs(indent, '\t');
    // Returns the stream, so that the value can follow the label in the same statement.
    const auto line = [&](const char* label) -> std::ostream&
    {
        return out << tabs << label;
    };
    const auto flag = [](bool b)
    {
        return b ? "true" : "false";
    };
    line("Family............: ") << family << '\n';
    line("Bold..............: ") << flag(bold) << '\n';
    line("Italic............: ") << flag(italic) << '\n';
    line("DefaultSpacingMono: ") << defaultSpacingMono << '\n';
    line("DefaultSpacing....: ") << defaultSpacing << '\n';
    line("AsciiSubsetOnly...: ") << flag(asciiSubsetOnly) << '\n';
    line("TextureWidth......: ") << textureWidth << '\n';
    line("TextureMultiLevel.: ") << flag(textureMultiLevel) << '\n';
    line("IGScaleEmHeight...: ") << igScaleEmHeight << '\n';
    line("IGGlyphOffsetH....: ") << igGlyphOffsetH << '\n';
    line("IGGlyphOffsetV....: ") << igGlyphOffsetV << '\n';
    line("IGGlyphSizeModifyH: ") << igGlyphSizeModifyH << '\n';
    line("IGGlyphSizeModifyV: ") << igGlyphSizeModifyV << '\n';
    line("ACWidthEmptyGlyph.: ") << acWidthEmptyGlyph << '\n';
    line("ACAddPixelsLeft...: ") << acAddPixelsLeft << '\n';
    line("ACAddPixelsRight..: ") << acAddPixelsRight << '\n';
    line("ACAddPixelsTop....: ") << acAddPixelsTop << '\n';
    line("ACAddPixelsBottom.: ") << acAddPixelsBottom << '\n';
}

// The height comes before the width in the base's arguments, and the ASCII subset halves both the
// height and the number of rows, which keeps the cells square. A requested width of 600 becomes
// 512: 128 glyphs then use 256 x 512 texels in 8 rows, 256 glyphs use 512 x 512 in 16 rows, and a
// cell is 32 x 32 either way.
FontTexture::FontTexture(bool asciiSubsetOnly, unsigned int textureWidth, bool multiLevel)
    : TileTexture(e_sf_A8R8G8B8, multiLevel,
                  asciiSubsetOnly ? FixTextureWidth(textureWidth) / 2
                                  : FixTextureWidth(textureWidth),
                  FixTextureWidth(textureWidth), asciiSubsetOnly ? 8 : 16, c_glyphColumns)
{
    SetAsciiSubsetOnly(asciiSubsetOnly);
    // Gives every glyph its full cell and fills the coordinate tables, so they hold defined values
    // before any scan.
    ClearGlyphProperties();
}

// Rounds down to 256, 512 or 1024: 511 gives 256, 1023 gives 512, and 0 also ends at 256.
unsigned int FontTexture::FixTextureWidth(unsigned int width)
{
    if (width < 512)
        return 256;
    if (width > 1023)
        return 1024;
    return 512;
}

FontTexture* FontTexture::CreateFontTexture(const CreationParams& params)
{
    // Owned here until the end, so an exception in one of the steps below frees the font.
    std::unique_ptr<FontTexture> font(
        new FontTexture(params.asciiSubsetOnly, params.textureWidth, params.textureMultiLevel));
    font->SetFamilyName(params.family);
    font->SetBold(params.bold);
    font->SetItalic(params.italic);
    font->SetDefaultSpacingMono(params.defaultSpacingMono);
    font->SetDefaultSpacing(params.defaultSpacing);
    font->SetImageGenerationParameters(params.igScaleEmHeight, params.igGlyphOffsetH,
                                       params.igGlyphOffsetV, params.igGlyphSizeModifyH,
                                       params.igGlyphSizeModifyV);
    // Has to come last: it generates the image from the family, style and parameters set above.
    font->CalcGlyphPropertiesFromImage(params.acWidthEmptyGlyph, params.acAddPixelsLeft,
                                       params.acAddPixelsRight, params.acAddPixelsTop,
                                       params.acAddPixelsBottom);
    // The caller takes over ownership.
    return font.release();
}

// Reports the state in use, which can differ from what was asked for: the width is the texture's,
// after FixTextureWidth, the pixel margins are the clamped ones, and the family is
// GenericMonospace after a fallback.
void FontTexture::GetCreationParameters(CreationParams& params) const
{
    params.family = GetFamilyName();
    params.bold = IsBold();
    params.italic = IsItalic();
    params.defaultSpacingMono = GetDefaultSpacingMono();
    params.defaultSpacing = GetDefaultSpacing();
    params.asciiSubsetOnly = IsAsciiSubsetOnly();
    params.textureWidth = GetWidth();
    params.textureMultiLevel = IsMultiLevel();
    GetImageGenerationParameters(params.igScaleEmHeight, params.igGlyphOffsetH,
                                 params.igGlyphOffsetV, params.igGlyphSizeModifyH,
                                 params.igGlyphSizeModifyV);
    params.acWidthEmptyGlyph = m_acWidthEmptyGlyph;
    params.acAddPixelsLeft = m_acAddPixelsLeft;
    params.acAddPixelsRight = m_acAddPixelsRight;
    params.acAddPixelsTop = m_acAddPixelsTop;
    params.acAddPixelsBottom = m_acAddPixelsBottom;
}

// Just stores the values. The image and the glyph properties stay as they are until they are
// generated and measured again.
void FontTexture::SetImageGenerationParameters(float scaleEmHeight, float glyphOffsetH,
                                               float glyphOffsetV, float glyphSizeModifyH,
                                               float glyphSizeModifyV)
{
    m_igScaleEmHeight = scaleEmHeight;
    m_igGlyphOffsetH = glyphOffsetH;
    m_igGlyphOffsetV = glyphOffsetV;
    m_igGlyphSizeModifyH = glyphSizeModifyH;
    m_igGlyphSizeModifyV = glyphSizeModifyV;
}

void FontTexture::GetImageGenerationParameters(float& scaleEmHeight, float& glyphOffsetH,
                                               float& glyphOffsetV, float& glyphSizeModifyH,
                                               float& glyphSizeModifyV) const
{
    scaleEmHeight = m_igScaleEmHeight;
    glyphOffsetH = m_igGlyphOffsetH;
    glyphOffsetV = m_igGlyphOffsetV;
    glyphSizeModifyH = m_igGlyphSizeModifyH;
    glyphSizeModifyV = m_igGlyphSizeModifyV;
}

ImageBase* FontTexture::GenerateImageFromSystemFont()
{
    // Starts at 0 x 0 and is passed to the glyph generator to be filled;
    // CalcGlyphPropertiesFromImage checks the resulting size.
    std::unique_ptr<ImageBase> image(ManufactureImage(e_sf_A8R8G8B8, 0, 0));
    if (image == nullptr)
        return nullptr;
    // The style check reads the font configuration, which needs painting
    // started; the guard also spans the rendering.
    const win_utils::GdiplusGuard guard;
    // The range is inclusive, hence the minus one: codes 0 to 127 or 0 to 255.
    if (!GenerateFontGlyphsAscii(
            *image, 0, GetNumGlyphs() - 1, GetFamilyName(), IsBold(), IsItalic(), c_glyphColumns,
            static_cast<unsigned int>(GetGlyphPixelSizeU()), m_igScaleEmHeight, m_igGlyphOffsetH,
            m_igGlyphOffsetV, m_igGlyphSizeModifyH, m_igGlyphSizeModifyV, true, false, false))
        return nullptr;
    // Comes after the rendering, so that the generator still receives the requested family and
    // style. From here on the font reports the generic family, neither bold nor italic.
    if (!CanGenerateFont(GetFamilyName(), IsBold(), IsItalic()))
    {
        SetFamilyName(c_genericMonospace);
        SetBold(false);
        SetItalic(false);
    }
    return image.release();
}

ImageBase* FontTexture::GenerateSourceImage(bool& originBottom)
{
    // ReleaseSourceImage tests the same flag, so it must not change between generating an image
    // and releasing it, or the image would be freed the wrong way.
    if (!m_generateFromSystemFont)
        return Texture::GenerateSourceImage(originBottom);
    originBottom = false;
    return GenerateImageFromSystemFont();
}

void FontTexture::ReleaseSourceImage(ImageBase* image)
{
    // A generated image was released from its unique_ptr and belongs to this object's caller
    // chain, so delete matches it. The base frees what the base supplied.
    if (m_generateFromSystemFont)
        delete image;
    else
        Texture::ReleaseSourceImage(image);
}

// Finds the box of ink in each cell, widens it by the margins and stores its left edge and width
// as fractions of the cell. The union of all boxes supplies the monospaced width and offset, and
// also the one height and vertical offset that all glyphs share. Without a usable image the
// properties return to full cells.
void FontTexture::CalcGlyphPropertiesFromImage(float widthEmptyGlyph, float addPixelsLeft,
                                               float addPixelsRight, float addPixelsTop,
                                               float addPixelsBottom)
{
    bool originBottom = false;
    ImageBase* const image = GenerateSourceImage(originBottom);
    if (image == nullptr)
    {
        ClearGlyphProperties();
        return;
    }
    const unsigned int numRows = GetNumGlyphRows();
    const float U = GetGlyphPixelSizeU();
    const float V = GetGlyphPixelSizeV();
    // The scan reads every texel of numRows x 16 cells of 4 bytes: a picture
    // of any other layout is not measured.
    if (image->GetSampleFormat() != e_sf_A8R8G8B8 ||
        image->GetNumRows() != static_cast<unsigned int>(numRows * V) ||
        image->GetNumColumns() != static_cast<unsigned int>(c_glyphColumns * U))
    {
        GetLogOut() << e_warning << "Font-texture glyph image of " << image->GetNumColumns()
                    << " x " << image->GetNumRows() << " texels in sample format "
                    << image->GetSampleFormat() << " does not fit the " << GetWidth() << " x "
                    << GetHeight() << " texture; the glyph properties are cleared." << std::endl
                    << e_info;
        // This early exit has to release the image too. Clearing also drops the results of an
        // earlier scan, which would not belong to this picture.
        ReleaseSourceImage(image);
        ClearGlyphProperties();
        return;
    }

    // The margins are in texels and limited to one cell, while widthEmptyGlyph is a fraction of
    // the cell width.
    addPixelsLeft = std::clamp(addPixelsLeft, 0.0f, U);
    addPixelsRight = std::clamp(addPixelsRight, 0.0f, U);
    addPixelsTop = std::clamp(addPixelsTop, 0.0f, V);
    addPixelsBottom = std::clamp(addPixelsBottom, 0.0f, V);
    widthEmptyGlyph = std::clamp(widthEmptyGlyph, 0.0f, 1.0f);

    // The minima start at the far end and the maxima at the near end, so the first cell replaces
    // them.
    float minTop = 1.0f;
    float maxBottom = 0.0f;
    float minLeft = 1.0f;
    float maxRight = 0.0f;
    // An ASCII font fills just the first 128 entries. The rest stay 0, and SetGlyphWidths raises
    // those widths to 0.01.
    float widths[256] = {};
    float offsets[256] = {};
    // An empty cell gets a box whose height fraction is half its width fraction, for example 0.25
    // for 0.5.
    const float heightEmptyGlyph = widthEmptyGlyph / 2.0f;
    for (unsigned int j = 0; j < numRows; ++j)
    {
        for (unsigned int k = 0; k < c_glyphColumns; ++k)
        {
            // The end values are exclusive: with cells 32 high, row 2 covers y from 64 up to 95.
            const unsigned int y0 = static_cast<unsigned int>(V * static_cast<float>(j));
            const unsigned int y1 = static_cast<unsigned int>(V + static_cast<float>(y0));
            const unsigned int x0 = static_cast<unsigned int>(U * static_cast<float>(k));
            const unsigned int x1 = static_cast<unsigned int>(U + static_cast<float>(x0));
            // Start values no ink texel can produce: y stays below y1, so inkTop still equal to y1
            // after the loops means the cell is empty.
            unsigned int inkTop = y1, inkBottom = 0, inkLeft = x1, inkRight = 0;
            for (unsigned int y = y0; y < y1; ++y)
            {
                // The pointer is fetched anew for each row and then advances 4 bytes per texel,
                // which relies on the format check above.
                const unsigned char* texel = image->SampleB(y, x0);
                for (unsigned int x = x0; x < x1; ++x, texel += 4)
                {
                    if (!IsInk(texel))
                        continue;
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
            float top, bottom, left, right;
            if (inkTop == y1)
            {
                // Centres the substitute box. In a 32 x 32 cell with widthEmptyGlyph 0.5 it runs
                // from 8 to 24 across and from 12 to 20 down.
                left = U * (1.0f - widthEmptyGlyph) / 2.0f;
                right = U * (1.0f - (1.0f - widthEmptyGlyph) / 2.0f);
                top = V * (1.0f - heightEmptyGlyph) / 2.0f;
                bottom = V * (1.0f - (1.0f - heightEmptyGlyph) / 2.0f);
            }
            else
            {
                // From here on positions are relative to the cell, as they are in the empty case.
                top = static_cast<float>(inkTop - y0);
                bottom = static_cast<float>(inkBottom - y0);
                left = static_cast<float>(inkLeft - x0);
                right = static_cast<float>(inkRight - x0);
            }
            // The limits keep the margins from reaching into a neighbouring cell. With U at 32, a
            // left of 5, a right of 14 and margins of 1 give 4 and 15, so the offset is 0.125 and
            // the width 11/32.
            top = std::max(top - addPixelsTop, 0.0f);
            bottom = std::min(bottom + addPixelsBottom, V);
            left = std::max(left - addPixelsLeft, 0.0f);
            right = std::min(right + addPixelsRight, U);

            // Empty cells take part in the union too, so their substitute boxes can widen the
            // monospaced box.
            maxBottom = std::max(maxBottom, bottom / V);
            minTop = std::min(minTop, top / V);
            maxRight = std::max(maxRight, right / U);
            minLeft = std::min(minLeft, left / U);
            // Row by row, the index equals the character code: 'A' is 65, found at row 4, column
            // 1.
            const unsigned int g = c_glyphColumns * j + k;
            widths[g] = (right - left) / U;
            offsets[g] = left / U;
        }
    }

    // The common box spans from the leftmost to the rightmost edge of any glyph, so no glyph is
    // cut off when all are drawn equally wide.
    SetGlyphWidthMono(maxRight - minLeft);
    SetGlyphHOffsetMono(minLeft);
    SetGlyphHeight(maxBottom - minTop);
    SetGlyphVOffset(minTop);
    SetGlyphWidths(widths);
    SetGlyphHOffsets(offsets);
    ReleaseSourceImage(image);

    // The clamped values are kept, so GetCreationParameters returns what the scan worked with.
    m_acWidthEmptyGlyph = widthEmptyGlyph;
    m_acAddPixelsLeft = addPixelsLeft;
    m_acAddPixelsRight = addPixelsRight;
    m_acAddPixelsTop = addPixelsTop;
    m_acAddPixelsBottom = addPixelsBottom;
}

// Sets the fields directly and refreshes the coordinates once at the end; going through the
// setters would rebuild all 256 entries each time.
void FontTexture::ClearGlyphProperties()
{
    m_glyphHeight = 1.0f;
    m_glyphHeightInv = 1.0f;
    m_glyphVOffset = 0.0f;
    m_glyphWidthMono = 1.0f;
    m_glyphHOffsetMono = 0.0f;
    std::fill(std::begin(m_glyphWidths), std::end(m_glyphWidths), 1.0f);
    std::fill(std::begin(m_glyphHOffsets), std::end(m_glyphHOffsets), 0.0f);
    m_acWidthEmptyGlyph = 0.5f;
    m_acAddPixelsLeft = 0.0f;
    m_acAddPixelsRight = 0.0f;
    m_acAddPixelsTop = 0.0f;
    m_acAddPixelsBottom = 0.0f;
    UpdateTexCoords();
}

void FontTexture::SetGlyphHeight(float height)
{
    // The lower limit keeps the inverse finite, at 100 or less.
    m_glyphHeight = std::clamp(height, 0.01f, 1.0f);
    m_glyphHeightInv = 1.0f / m_glyphHeight;
    UpdateTexCoords();
}

void FontTexture::SetGlyphVOffset(float offset)
{
    // The offset is clamped on its own; keeping offset plus height within one cell is up to the
    // caller.
    m_glyphVOffset = std::clamp(offset, 0.0f, 1.0f);
    UpdateTexCoords();
}

void FontTexture::SetGlyphWidthMono(float width)
{
    m_glyphWidthMono = std::clamp(width, 0.01f, 1.0f);
    UpdateTexCoords();
}

void FontTexture::SetGlyphHOffsetMono(float offset)
{
    m_glyphHOffsetMono = std::clamp(offset, 0.0f, 1.0f);
    UpdateTexCoords();
}

void FontTexture::SetGlyphWidths(const float widths[256])
{
    // Reads all 256 entries, whatever the number of glyphs, so the array has to be full length.
    for (unsigned int i = 0; i < 256; ++i)
        m_glyphWidths[i] = std::clamp(widths[i], 0.01f, 1.0f);
    UpdateTexCoords();
}

void FontTexture::SetGlyphWidths(float width)
{
    std::fill(std::begin(m_glyphWidths), std::end(m_glyphWidths), std::clamp(width, 0.01f, 1.0f));
    UpdateTexCoords();
}

void FontTexture::SetGlyphHOffsets(const float offsets[256])
{
    for (unsigned int i = 0; i < 256; ++i)
        m_glyphHOffsets[i] = std::clamp(offsets[i], 0.0f, 1.0f);
    UpdateTexCoords();
}

void FontTexture::SetGlyphHOffsets(float offset)
{
    std::fill(std::begin(m_glyphHOffsets), std::end(m_glyphHOffsets),
              std::clamp(offset, 0.0f, 1.0f));
    UpdateTexCoords();
}

// Derives the coordinate tables from the cell fractions, so it has to run after every change to
// them. For 'A' in a grid of 16 x 8, the cell starts at u 0.0625 and v 0.5; an offset of 0.125 and
// a width of 0.5 then give u from 0.0703125 to 0.1015625.
void FontTexture::UpdateTexCoords()
{
    const float tileU = GetTileSizeU();
    const float tileV = GetTileSizeV();
    for (unsigned int i = 0; i < 256; ++i)
    {
        const float cellLeft = static_cast<float>(i % 16) * tileU;
        m_vTop[i] = static_cast<float>(i / 16) * tileV + tileV * m_glyphVOffset;
        m_vBottom[i] = m_vTop[i] + tileV * m_glyphHeight;
        m_uLeft[i] = cellLeft + tileU * m_glyphHOffsets[i];
        m_uRight[i] = m_uLeft[i] + tileU * m_glyphWidths[i];
        // The monospaced edges use the common offset and width, so each glyph keeps its place
        // relative to the others.
        m_uLeftMono[i] = cellLeft + tileU * m_glyphHOffsetMono;
        m_uRightMono[i] = m_uLeftMono[i] + tileU * m_glyphWidthMono;
    }
}

void FontTexture::GetGlyphTileCoords(unsigned char code, float& u0, float& u1, float& v0,
                                     float& v1) const
{
    // The whole cell, without the measured offsets and sizes. Code 200 is column 8, row 12.
    u0 = static_cast<float>(code % 16) * GetTileSizeU();
    v0 = static_cast<float>((code / 16) % 16) * GetTileSizeV();
    u1 = u0 + GetTileSizeU();
    v1 = v0 + GetTileSizeV();
}

void FontTexture::DrawText(Renderer& renderer, unsigned int length, const char* chars,
                           const DrawTextParams& params) const
{
    // Passing *this as a FontTexture matters: the Renderer overload for a plain Font calls the
    // font's DrawText and would lead straight back here.
    renderer.DrawText(*this, length, chars, params);
}

float FontTexture::CalcGlyphWidth(const TextMetrics& metrics, char ch) const
{
    return GlyphPixelWidth(metrics, CalcGlyphWidthMultiplier(metrics), ch);
}

float FontTexture::CalcTextWidth(const TextMetrics& metrics, unsigned int length,
                                 const char* chars) const
{
    // Summed in the order CalcTextWidths sums, so that its last edge is this.
    const float multiplier = CalcGlyphWidthMultiplier(metrics);
    const float spacing = CalcSpacingWidth(metrics);
    float width = 0.0f;
    for (unsigned int i = 0; i < length; ++i)
    {
        // Spacing goes between glyphs, so n characters get n - 1 gaps and an empty run has width
        // 0.
        if (i != 0)
            width += spacing;
        width += GlyphPixelWidth(metrics, multiplier, chars[i]);
    }
    return width;
}

void FontTexture::CalcTextWidths(std::vector<float>& rightEdges, const TextMetrics& metrics,
                                 unsigned int length, const char* chars) const
{
    rightEdges.clear();
    rightEdges.reserve(length);
    const float multiplier = CalcGlyphWidthMultiplier(metrics);
    const float spacing = CalcSpacingWidth(metrics);
    float x = 0.0f;
    for (unsigned int i = 0; i < length; ++i)
    {
        x += GlyphPixelWidth(metrics, multiplier, chars[i]);
        // The edge is recorded before the spacing is added. Two glyphs of 10 pixels with spacing 2
        // give 10 and 22.
        rightEdges.push_back(x);
        x += spacing;
    }
}

void FontTexture::CalcMaxVisibleText(unsigned int& count, float& width, float maxWidth,
                                     const TextMetrics& metrics, unsigned int length,
                                     const char* chars) const
{
    count = 0;
    width = 0.0f;
    const float multiplier = CalcGlyphWidthMultiplier(metrics);
    const float spacing = CalcSpacingWidth(metrics);
    float x = 0.0f;
    for (unsigned int i = 0; i < length; ++i)
    {
        x += GlyphPixelWidth(metrics, multiplier, chars[i]);
        // An exact fit still counts. With glyphs of 10, spacing 2 and a maxWidth of 33 the edges
        // are 10, 22 and 34, so the result is 2 characters and width 22. If the first glyph is too
        // wide, both results stay 0.
        if (x > maxWidth)
            return;
        // Taken before the spacing, so the width ends at the last visible glyph.
        width = x;
        ++count;
        x += spacing;
    }
}

} // namespace quillomard::gui
