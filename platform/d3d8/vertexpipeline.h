// The fixed-function vertex stages of the software device: reading vertices
// by their format, transforming them by world, view and projection, building
// the triangles of lists, strips and fans, clipping them to the near and far
// planes (and to a guard band far outside the viewport, so screen positions
// stay small), mapping them to the viewport and culling them by winding.
#pragma once

#include "platform/d3d8/backend.h"
#include "platform/d3d8/d3d8types.h"

#include <vector>

namespace quillomard::platform::d3d8
{

// The byte size of a vertex of the format; 0 for a format the device cannot
// draw (no position, blended positions).
unsigned int VertexSize(DWORD format);

struct PrimitiveSetup
{
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    unsigned int count = 0;
    const void* vertices = nullptr;
    unsigned int stride = 0;
    DWORD format = 0;
    D3DMATRIX transform; // world * view * projection
    D3DVIEWPORT8 viewport;
    DWORD cullMode = D3DCULL_CCW;
    bool flat = false;
};

// Scratch storage a device keeps between draws, so drawing allocates only
// while it grows.
struct VertexScratch
{
    struct ClipVertex
    {
        float x, y, z, w;
        float color[4];
        float u, v;
    };
    std::vector<ClipVertex> vertices;
};

// The number of vertices count primitives of the type need; 0 for a type
// the device does not draw.
unsigned int VertexCount(D3DPRIMITIVETYPE type, unsigned int count);

// Appends the visible triangles to the list.
void ProcessPrimitives(const PrimitiveSetup& setup, VertexScratch& scratch,
                       std::vector<Triangle>& triangles);

} // namespace quillomard::platform::d3d8
