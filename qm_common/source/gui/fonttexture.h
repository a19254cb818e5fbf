// A font whose glyphs are the tiles of one tile texture: a Font and a
// TileTexture at once, sharing their video resource. The GUI renderer draws
// text from it directly through the glyph queries below. Glyph rendering and
// measuring come with the GUI's text rendering, which implements them.
#pragma once

#include "gui/font.h"
#include "gui/tiletexture.h"

namespace quillomard::gui
{

class FontTexture : public Font, public TileTexture
{
public:
    // Fewer than 256 glyphs: the font covers ASCII only.
    virtual unsigned int GetNumGlyphs() const = 0;
    // The gap after every glyph under the metrics.
    virtual float CalcSpacingWidth(const TextMetrics& metrics) const = 0;
    // From a glyph's stored width to its drawn width under the metrics.
    virtual float CalcGlyphWidthMultiplier(const TextMetrics& metrics) const = 0;
    // The glyph's stored width and texture rectangle (v = 0 at the top),
    // proportional or as a monospaced cell; the character's byte value
    // selects the glyph.
    virtual float GetGlyphWidth(char ch) const = 0;
    virtual void GetGlyphCoords(char ch, float& uLeft, float& uRight, float& vTop,
                                float& vBottom) const = 0;
    virtual void GetGlyphCoordsMono(char ch, float& uLeft, float& uRight, float& vTop,
                                    float& vBottom) const = 0;

protected:
    using TileTexture::TileTexture;
};

} // namespace quillomard::gui
