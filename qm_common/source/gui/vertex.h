// The vertices the GUI draws with and their fixed-size buffers. Back ends
// hand both layouts to the graphics interface as they are: position, colour,
// texture coordinate, tightly packed.
#pragma once

#include "basetools/memory.h"
#include "mathtools/color.h"
#include "mathtools/vector2.h"
#include "mathtools/vector3.h"

#include <cstddef>

namespace quillomard::gui
{

struct VertexC
{
    // x, y in window pixels, z for depth tests.
    vec3 position;
    color4b color;

    VertexC() = default;
    VertexC(const vec3& position_, color4b color_) : position(position_), color(color_) {}
};

struct VertexCT
{
    vec3 position;
    color4b color;
    // u to the right, v downwards.
    vec2 texCoord;

    VertexCT() = default;
    VertexCT(const vec3& position_, color4b color_, const vec2& texCoord_)
        : position(position_), color(color_), texCoord(texCoord_)
    {
    }
};

static_assert(sizeof(VertexC) == 16 && offsetof(VertexC, color) == 12);
static_assert(sizeof(VertexCT) == 24 && offsetof(VertexCT, color) == 12 &&
              offsetof(VertexCT, texCoord) == 16);

// Owned, bounds-checked, not copyable; resizing discards the contents.
class VertexBufferC : public Buffer<VertexC>
{
public:
    explicit VertexBufferC(unsigned int count = 0) : Buffer<VertexC>(count) {}
};

class VertexBufferCT : public Buffer<VertexCT>
{
public:
    explicit VertexBufferCT(unsigned int count = 0) : Buffer<VertexCT>(count) {}
};

} // namespace quillomard::gui
