// A font whose glyphs are the tiles of one tile texture: a Font and a
// TileTexture at once, sharing their video resource. The texture is A8R8G8B8
// with 16 columns of square cells and 8 rows (ASCII subset) or 16; code c sits
// in tile row c / 16, column c mod 16. The glyph picture is rendered from a
// system font whenever it is needed (measuring, every upload), and measuring
// it gives each glyph's width and left offset and the band all glyphs' ink
// lies in, as fractions of a cell. Layout queries are table look-ups: the
// texture coordinates are recomputed only when a glyph property changes.
#pragma once

#include "gui/font.h"
#include "gui/rectangle.h"
#include "gui/textmetrics.h"
#include "gui/tiletexture.h"

#include <iosfwd>
#include <string>

namespace quillomard::gui
{

class FontTexture : public Font, public TileTexture
{
public:
    // Everything a font texture is made from.
    struct CreationParams
    {
        std::string family = "Arial";
        bool bold = false;
        bool italic = false;
        float defaultSpacingMono = 0.0f;
        float defaultSpacing = 0.0f;
        bool asciiSubsetOnly = true;
        std::uint32_t textureWidth = 512;
        bool textureMultiLevel = true;
        float igScaleEmHeight = 1.0f;
        float igGlyphOffsetH = 0.0f;
        float igGlyphOffsetV = 0.0f;
        float igGlyphSizeModifyH = 0.0f;
        float igGlyphSizeModifyV = 0.0f;
        float acWidthEmptyGlyph = 0.5f;
        float acAddPixelsLeft = 1.0f;
        float acAddPixelsRight = 1.0f;
        float acAddPixelsTop = 1.0f;
        float acAddPixelsBottom = 1.0f;

        // One labelled line a field, each indented by indent tabs.
        void Dump(std::ostream& out, unsigned int indent) const;
    };

    // The texture is FixTextureWidth (textureWidth) wide; every glyph is its
    // whole cell until measured. GUIException as for any texture.
    explicit FontTexture(bool asciiSubsetOnly = true, unsigned int textureWidth = 512,
                         bool multiLevel = false);

    // 256 below 512, 1024 above 1023, else 512.
    static unsigned int FixTextureWidth(unsigned int width);
    // Made, styled and measured from the parameters; the caller owns it. The
    // glyph renderer's exception passes through.
    static FontTexture* CreateFontTexture(const CreationParams& params);
    void GetCreationParameters(CreationParams& params) const;

    // Off: the texture's ordinary source picture is used instead.
    void SetGenerateImageFromSystemFont(bool generate) { m_generateFromSystemFont = generate; }
    bool GetGenerateImageFromSystemFont() const { return m_generateFromSystemFont; }
    // Handed to the glyph renderer unchanged.
    void SetImageGenerationParameters(float scaleEmHeight, float glyphOffsetH, float glyphOffsetV,
                                      float glyphSizeModifyH, float glyphSizeModifyV);
    void GetImageGenerationParameters(float& scaleEmHeight, float& glyphOffsetH,
                                      float& glyphOffsetV, float& glyphSizeModifyH,
                                      float& glyphSizeModifyV) const;

    // The glyphs of the font's family and style, white with their coverage as
    // alpha on transparent black; the caller owns it. A family or style the
    // system lacks is rendered as the generic monospaced family, regular, and
    // the font is renamed "GenericMonospace" to say so. Null when no image can
    // be made; throws when the system can create no font at all.
    ImageBase* GenerateImageFromSystemFont();
    // Scans the source picture for each cell's ink box, grown by the margins
    // (texels) and clipped to the cell; an inkless cell gets a centred box
    // widthEmptyGlyph of a cell wide. Without a picture, or with one of
    // another format or size than the texture, the properties are cleared.
    void CalcGlyphPropertiesFromImage(float widthEmptyGlyph, float addPixelsLeft,
                                      float addPixelsRight, float addPixelsTop,
                                      float addPixelsBottom);
    // Every glyph its whole cell.
    void ClearGlyphProperties();

    // Clamped (height, widths to [0.01, 1], offsets to [0, 1]); each
    // recomputes the texture coordinates.
    void SetGlyphHeight(float height);
    void SetGlyphVOffset(float offset);
    void SetGlyphWidthMono(float width);
    void SetGlyphHOffsetMono(float offset);
    void SetGlyphWidths(const float widths[256]);
    void SetGlyphWidths(float width);
    void SetGlyphHOffsets(const float offsets[256]);
    void SetGlyphHOffsets(float offset);

    float GetGlyphHeight() const { return m_glyphHeight; }
    float GetGlyphVOffset() const { return m_glyphVOffset; }
    float GetGlyphWidthMono() const { return m_glyphWidthMono; }
    float GetGlyphHOffsetMono() const { return m_glyphHOffsetMono; }
    float GetGlyphWidth(unsigned char code) const { return m_glyphWidths[code]; }
    float GetGlyphWidth(char code) const { return GetGlyphWidth(static_cast<unsigned char>(code)); }
    float GetGlyphHOffset(unsigned char code) const { return m_glyphHOffsets[code]; }
    float GetGlyphHOffset(char code) const
    {
        return GetGlyphHOffset(static_cast<unsigned char>(code));
    }

    unsigned int GetNumGlyphRows() const { return GetNumGlyphs() / 16; }
    unsigned int GetNumGlyphColumns() const { return 16; }
    float GetGlyphPixelSizeU() const { return GetTilePixelSizeU(); }
    float GetGlyphPixelSizeV() const { return GetTilePixelSizeV(); }

    // From a width in cell fractions to pixels.
    float CalcGlyphWidthMultiplier(const TextMetrics& metrics) const
    {
        return m_glyphHeightInv * metrics.height * metrics.widthScale;
    }
    // The whole cell of the code.
    void GetGlyphTileCoords(unsigned char code, float& u0, float& u1, float& v0, float& v1) const;
    // The glyph's own area, and the common monospaced one.
    void GetGlyphCoords(unsigned char code, float& u0, float& u1, float& v0, float& v1) const
    {
        u0 = m_uLeft[code];
        u1 = m_uRight[code];
        v0 = m_vTop[code];
        v1 = m_vBottom[code];
    }
    void GetGlyphCoordsMono(unsigned char code, float& u0, float& u1, float& v0, float& v1) const
    {
        u0 = m_uLeftMono[code];
        u1 = m_uRightMono[code];
        v0 = m_vTop[code];
        v1 = m_vBottom[code];
    }

    // The quads every back end draws for a run: one per character from the
    // pen (top-left) over its width and the text height, in the run's colour,
    // with the glyph's texture area; the pen advances by the width and the
    // spacing. A code of 128 or above is drawn as code 0 in an ASCII-subset
    // font. emit (const RectangleCT&) is called once per character.
    template <class Emit>
    void ForEachGlyphQuad(unsigned int length, const char* chars, const DrawTextParams& params,
                          Emit&& emit) const;

    using Font::CalcMaxVisibleText;
    using Font::CalcTextWidth;
    using Font::CalcTextWidths;
    using Font::DrawText;
    void DrawText(Renderer& renderer, unsigned int length, const char* chars,
                  const DrawTextParams& params) const override;
    float CalcGlyphWidth(const TextMetrics& metrics, char ch) const override;
    float CalcTextWidth(const TextMetrics& metrics, unsigned int length,
                        const char* chars) const override;
    void CalcTextWidths(std::vector<float>& rightEdges, const TextMetrics& metrics,
                        unsigned int length, const char* chars) const override;
    void CalcMaxVisibleText(unsigned int& count, float& width, float maxWidth,
                            const TextMetrics& metrics, unsigned int length,
                            const char* chars) const override;

protected:
    // The rendered glyphs when generating from the system font, else the
    // texture's own source.
    ImageBase* GenerateSourceImage(bool& originBottom) override;
    void ReleaseSourceImage(ImageBase* image) override;

private:
    // Pixel width of character i of a run under the metrics.
    float GlyphPixelWidth(const TextMetrics& metrics, float multiplier, char ch) const
    {
        return multiplier *
               (metrics.mono ? m_glyphWidthMono : m_glyphWidths[static_cast<unsigned char>(ch)]);
    }
    void UpdateTexCoords();

    bool m_generateFromSystemFont = true;
    float m_igScaleEmHeight = 1.0f;
    float m_igGlyphOffsetH = 0.0f;
    float m_igGlyphOffsetV = 0.0f;
    float m_igGlyphSizeModifyH = 0.0f;
    float m_igGlyphSizeModifyV = 0.0f;
    float m_glyphHeight = 1.0f;
    float m_glyphHeightInv = 1.0f;
    float m_glyphVOffset = 0.0f;
    float m_glyphWidthMono = 1.0f;
    float m_glyphHOffsetMono = 0.0f;
    float m_acWidthEmptyGlyph = 0.5f;
    float m_acAddPixelsLeft = 0.0f;
    float m_acAddPixelsRight = 0.0f;
    float m_acAddPixelsTop = 0.0f;
    float m_acAddPixelsBottom = 0.0f;
    float m_glyphWidths[256] = {};
    float m_glyphHOffsets[256] = {};
    float m_uLeftMono[256] = {};
    float m_uRightMono[256] = {};
    float m_uLeft[256] = {};
    float m_uRight[256] = {};
    float m_vTop[256] = {};
    float m_vBottom[256] = {};
};

template <class Emit>
void FontTexture::ForEachGlyphQuad(unsigned int length, const char* chars,
                                   const DrawTextParams& params, Emit&& emit) const
{
    const TextMetrics& metrics = params.metrics;
    const float multiplier = CalcGlyphWidthMultiplier(metrics);
    const float spacing = CalcSpacingWidth(metrics);
    RectangleCT quad(params.position.x, params.position.y, 0.0f, metrics.height);
    quad.SetColor(params.color);
    for (unsigned int i = 0; i < length; ++i)
    {
        unsigned char code = static_cast<unsigned char>(chars[i]);
        if (code >= 128 && IsAsciiSubsetOnly())
            code = 0;
        quad.width = GlyphPixelWidth(metrics, multiplier, chars[i]);
        if (metrics.mono)
            GetGlyphCoordsMono(code, quad.u0, quad.u1, quad.v0, quad.v1);
        else
            GetGlyphCoords(code, quad.u0, quad.u1, quad.v0, quad.v1);
        emit(static_cast<const RectangleCT&>(quad));
        quad.x += quad.width + spacing;
    }
}

} // namespace quillomard::gui
