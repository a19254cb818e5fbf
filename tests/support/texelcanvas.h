// A pixel back end for tests: paints textured quads the way a GUI renderer
// back end draws them (corner texture coordinates by the quad's transform,
// nearest texel, modulated by the quad's colour, blended source over) into an
// opaque A8R8G8B8 picture, sampling the level-0 copy a recording texture
// kept. Text goes through the font texture's own quad layout.
#pragma once

#include "dataobjects/imagebase.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/sampleformat.h"
#include "gui/fonttexture.h"
#include "gui/rectangle.h"
#include "gui/vertex.h"
#include "support/recordingtextures.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace quillomard::testing_support
{

// Starts from a black picture and lays quads over it in call order, each mixed with what is
// already there. PaintText has the font split a string into glyph quads and sends each through
// Paint, which finds the covered pixels and one texel for each, and leaves the mixing to Blend.
// Tests then read the picture, or one pixel's green byte through Level.
class TexelCanvas
{
public:
    // Opaque black.
    TexelCanvas(unsigned int rows, unsigned int columns)
        : picture(ManufactureImage(e_sf_A8R8G8B8, rows, columns))
    {
        for (unsigned int y = 0; y < rows; ++y)
            for (unsigned int x = 0; x < columns; ++x)
                std::copy_n(c_black, 4, picture->SampleB(y, x));
    }

    void Paint(const RecordingTexture2D& texture, const gui::RectangleCT& quad)
    {
        gui::VertexCT tl, tr, bl, br;
        quad.FillTransformedTexCoords(tl, tr, bl, br);
        // A pixel belongs to the quad when its centre, x + 0.5, lies on or right of the left edge
        // and before the right edge, so neighbours sharing an edge don't both paint it. With x 2.5
        // and width 3 the bounds are 2 and 5: pixels 2 to 4. A quad of no width or height gives an
        // empty range, which keeps the divisions below from dividing by zero.
        const int x0 = std::max(0, static_cast<int>(std::ceil(quad.x - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(quad.y - 0.5f)));
        const int x1 = std::min(static_cast<int>(picture->GetNumColumns()),
                                static_cast<int>(std::ceil(quad.x + quad.width - 0.5f)));
        const int y1 = std::min(static_cast<int>(picture->GetNumRows()),
                                static_cast<int>(std::ceil(quad.y + quad.height - 0.5f)));
        const unsigned int texRows = texture.level0Rows;
        const unsigned int texColumns = texture.level0RowBytes / 4;
        for (int y = y0; y < y1; ++y)
        {
            const float fy = (static_cast<float>(y) + 0.5f - quad.y) / quad.height;
            for (int x = x0; x < x1; ++x)
            {
                const float fx = (static_cast<float>(x) + 0.5f - quad.x) / quad.width;
                const vec2 top = tl.texCoord + (tr.texCoord - tl.texCoord) * fx;
                const vec2 bottom = bl.texCoord + (br.texCoord - bl.texCoord) * fx;
                const vec2 uv = top + (bottom - top) * fy;
                // Coordinates beyond the texture take its border texel: of 8 columns, 0.3 gives
                // 2.4 and so column 2, while 1.0 gives 8 and is held at 7. Negative products
                // become 0 before the cast, since an unsigned int can't hold them.
                const unsigned int tx = std::min(
                    texColumns - 1, static_cast<unsigned int>(std::max(0.0f, uv.x * texColumns)));
                const unsigned int ty = std::min(
                    texRows - 1, static_cast<unsigned int>(std::max(0.0f, uv.y * texRows)));
                Blend(&texture.level0[std::size_t{ty} * texture.level0RowBytes + tx * 4],
                      quad.colorTopLeft, picture->SampleB(y, x));
            }
        }
    }

    void PaintText(const RecordingTexture2D& texture, const gui::FontTexture& font,
                   const std::string& text, const gui::DrawTextParams& params)
    {
        font.ForEachGlyphQuad(static_cast<unsigned int>(text.size()), text.data(), params,
                              [&](const gui::RectangleCT& quad) { Paint(texture, quad); });
    }

    // The brightness of a pixel (its green byte).
    unsigned char Level(unsigned int x, unsigned int y) const { return picture->SampleB(y, x)[1]; }

    std::unique_ptr<ImageBase> picture;

private:
    static constexpr unsigned char c_black[4] = {0, 0, 0, 255};

    static void Blend(const unsigned char* texel, color4b color, unsigned char* pixel)
    {
        const unsigned int alpha = texel[3] * color.alpha / 255;
        const unsigned char source[3] = {static_cast<unsigned char>(texel[0] * color.blue / 255),
                                         static_cast<unsigned char>(texel[1] * color.green / 255),
                                         static_cast<unsigned char>(texel[2] * color.red / 255)};
        // Just the three colour bytes are mixed, so the pixel's alpha stays 255. White at alpha
        // 128 over black gives 255 * 128 / 255 = 128.
        for (int i = 0; i < 3; ++i)
            pixel[i] =
                static_cast<unsigned char>((source[i] * alpha + pixel[i] * (255 - alpha)) / 255);
    }
};

} // namespace quillomard::testing_support
