// A font texture for renderer tests whose glyph table is small enough to
// check by hand.
#pragma once

#include "dataobjects/imagebase.h"
#include "gui/fonttexture.h"

#include <cstdint>

namespace quillomard::testing_support
{

// An ASCII font on a 256 x 128 texture (cells of 16 texels) whose only ink is
// the cell of 'A', opaque white; every glyph is the middle half of its cell.
// At a text height of 16 a glyph is drawn 8 pixels wide with a gap of 1.
// Without its picture the font is the glyph table alone (what text is
// measured and laid out with) on an opaque white texture, made in a fraction
// of the time.
class ContractFont : public gui::FontTexture
{
public:
    explicit ContractFont(bool withPicture = true) : FontTexture(true, 256, false)
    {
        SetGenerateImageFromSystemFont(false);
        if (withPicture)
            SetPicture();
        SetGlyphWidths(0.5f);
        SetGlyphHOffsets(0.25f);
        SetGlyphWidthMono(0.5f);
        SetGlyphHOffsetMono(0.25f);
        SetDefaultSpacing(1.0f / 16.0f);
        SetDefaultSpacingMono(1.0f / 16.0f);
    }

private:
    void SetPicture()
    {
        Image<Sample32> picture(e_sf_A8R8G8B8, 128, 256);
        for (unsigned int row = 0; row < 128; ++row)
            for (unsigned int column = 0; column < 256; ++column)
            {
                const bool ink = row / 16 == 'A' / 16 && column / 16 == 'A' % 16;
                *reinterpret_cast<std::uint32_t*>(picture.SampleB(row, column)) =
                    ink ? 0xFFFFFFFFu : 0x00FFFFFFu;
            }
        SetSourceImage(&picture, false);
    }
};

} // namespace quillomard::testing_support
