// Vertex layouts and set-ups the software device's tests and benchmark share.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace quillomard::platform::testing
{

struct VertexCT
{
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

struct VertexC
{
    float x, y, z;
    D3DCOLOR color;
};

inline constexpr DWORD kFormatC = D3DFVF_XYZ | D3DFVF_DIFFUSE;
inline constexpr DWORD kFormatCT = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline D3DPRESENT_PARAMETERS OffscreenParameters(unsigned int size = 64,
                                                 D3DFORMAT depth = D3DFMT_D24S8)
{
    D3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = size;
    p.BackBufferHeight = size;
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = true;
    p.EnableAutoDepthStencil = depth != D3DFMT_UNKNOWN;
    p.AutoDepthStencilFormat = depth;
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return p;
}

// A row-vector orthographic projection that maps pixel coordinates
// (x right, y down, origin at the top left; pixel centres at integers) and
// z in [0, 1] onto the viewport.
inline D3DMATRIX PixelProjection(float width, float height)
{
    D3DMATRIX m;
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = -2.0f / height;
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    return m;
}

} // namespace quillomard::platform::testing
