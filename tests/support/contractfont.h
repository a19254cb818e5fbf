// A font texture for renderer tests whose glyph table is small enough to
// check by hand.
#pragma once

#include "dataobjects/imagebase.h"
#include "gui/fonttexture.h"
#include "gui/renderer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quillomard::testing_support
{

// A font of 128 glyphs on an 8 x 16 texture: 'A' is the opaque white left
// half, every other glyph the transparent right half; each glyph is stored 4
// texels wide and drawn at the multiplier 2 with a gap of 1 pixel.
class ContractFont : public gui::FontTexture
{
public:
    ContractFont() : FontTexture(e_sf_A8R8G8B8, false, 8, 16, 1, 2)
    {
        Image<Sample32> picture(e_sf_A8R8G8B8, 8, 16);
        for (unsigned int row = 0; row < 8; ++row)
            for (unsigned int column = 0; column < 16; ++column)
                *reinterpret_cast<std::uint32_t*>(picture.SampleB(row, column)) =
                    column < 8 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        SetSourceImage(&picture, false);
    }

    unsigned int GetNumGlyphs() const override { return 128; }
    float CalcSpacingWidth(const gui::TextMetrics&) const override { return 1.0f; }
    float CalcGlyphWidthMultiplier(const gui::TextMetrics&) const override { return 2.0f; }
    float GetGlyphWidth(char) const override { return 4.0f; }
    void GetGlyphCoords(char ch, float& uLeft, float& uRight, float& vTop,
                        float& vBottom) const override
    {
        uLeft = ch == 'A' ? 0.0f : 0.5f;
        uRight = uLeft + 0.5f;
        vTop = 0.0f;
        vBottom = 1.0f;
    }
    void GetGlyphCoordsMono(char ch, float& uLeft, float& uRight, float& vTop,
                            float& vBottom) const override
    {
        GetGlyphCoords(ch, uLeft, uRight, vTop, vBottom);
    }

    void DrawText(gui::Renderer& renderer, unsigned int length, const char* chars,
                  const gui::DrawTextParams& params) const override
    {
        renderer.DrawText(*this, length, chars, params);
    }
    float CalcGlyphWidth(const gui::TextMetrics&, char) const override { return 8.0f; }
    float CalcTextWidth(const gui::TextMetrics&, unsigned int length, const char*) const override
    {
        return 9.0f * static_cast<float>(length);
    }
    void CalcTextWidths(std::vector<float>& rightEdges, const gui::TextMetrics&,
                        unsigned int length, const char*) const override
    {
        rightEdges.clear();
        for (unsigned int i = 0; i < length; ++i)
            rightEdges.push_back(9.0f * static_cast<float>(i) + 8.0f);
    }
    void CalcMaxVisibleText(unsigned int& count, float& width, float maxWidth,
                            const gui::TextMetrics&, unsigned int length,
                            const char*) const override
    {
        count = std::min(length, static_cast<unsigned int>(maxWidth / 9.0f));
        width = 9.0f * static_cast<float>(count);
    }
};

} // namespace quillomard::testing_support
