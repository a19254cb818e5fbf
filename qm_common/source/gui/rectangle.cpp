#include "gui/rectangle.h"

#include "gui/vertex.h"

#include <iterator>

namespace quillomard::gui
{

namespace
{

// Per transform, the (u, v) pair each corner receives, as indices into
// {u0, u1} and {v0, v1}; corners in the order top-left, top-right,
// bottom-left, bottom-right.
struct CornerTexCoords
{
    unsigned char u, v;
};

constexpr CornerTexCoords c_texTransformCorners[][4] = {
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, // as is
    {{1, 0}, {0, 0}, {1, 1}, {0, 1}}, // mirrored left to right
    {{0, 1}, {1, 1}, {0, 0}, {1, 0}}, // mirrored top to bottom
    {{1, 0}, {1, 1}, {0, 0}, {0, 1}}, // a quarter turn anticlockwise
    {{1, 1}, {0, 1}, {1, 0}, {0, 0}}, // half a turn
    {{0, 1}, {0, 0}, {1, 1}, {1, 0}}, // a quarter turn clockwise
};

} // namespace

void RectangleCT::FillTransformedTexCoords(VertexCT& topLeft, VertexCT& topRight,
                                           VertexCT& bottomLeft, VertexCT& bottomRight) const
{
    if (texTransform >= std::size(c_texTransformCorners))
        return;
    const float u[2] = {u0, u1};
    const float v[2] = {v0, v1};
    VertexCT* const corners[4] = {&topLeft, &topRight, &bottomLeft, &bottomRight};
    for (unsigned int i = 0; i < 4; ++i)
    {
        const CornerTexCoords& c = c_texTransformCorners[texTransform][i];
        corners[i]->texCoord = vec2(u[c.u], v[c.v]);
    }
}

} // namespace quillomard::gui
