// The drawing half of GUIRendererDirect3D8: texture and alpha-test switching
// and the primitive and text draws.
#include "framework/guirendererdirect3d8.h"

#include "d3d8tools/renderstates.h"
#include "d3d8tools/textures.h"
#include "gui/fonttexture.h"
#include "gui/texture.h"

#include <cstdint>
#include <iterator>
#include <limits>

namespace quillomard
{

using namespace platform;

namespace
{

// These must match the member order of gui::VertexC and gui::VertexCT, for the device reads vertex
// memory by this description.
constexpr DWORD kFormatColored = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr DWORD kFormatTextured = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// By gui::ePrimitiveType.
constexpr D3DPRIMITIVETYPE kPrimitiveTypes[] = {D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP,
                                                D3DPT_TRIANGLEFAN};

// By gui::Texture::eFilter.
constexpr DWORD kMipFilters[] = {D3DTEXF_NONE, D3DTEXF_POINT, D3DTEXF_LINEAR};

} // namespace

// Makes the next textured draw send its texture and mip filter again: no texture has a null
// address and no filter is -1.
void GUIRendererDirect3D8::InvalidateLastTextureParams()
{
    m_lastTexture = nullptr;
    m_lastSampleFormat = eSampleFormat{};
    m_lastMipFilter = -1;
}

// Text is the one caller that turns the test on; with GREATER and a reference of 0 it drops fully
// transparent pixels. The cached flag starts false at Begin, matching the GUI block.
void GUIRendererDirect3D8::Send_EnableAlphaTest(bool on)
{
    if (on == m_alphaTestEnabled)
        return;
    m_alphaTestEnabled = on;
    d3d8_tools::SetRenderState_Enable(*m_device, D3DRS_ALPHATESTENABLE, on);
}

void GUIRendererDirect3D8::Send_DisableTexturing()
{
    if (!m_texturingEnabled)
        return;
    m_texturingEnabled = false;
    // Were the last sample format remembered, a later textured draw in the same format would find
    // nothing changed and leave the colour operation disabled.
    InvalidateLastTextureParams();
    m_device->SetVertexShader(kFormatColored);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

void GUIRendererDirect3D8::Send_BindTextureAndEnableTexturing(const gui::Texture& texture)
{
    if (!m_texturingEnabled)
    {
        m_texturingEnabled = true;
        m_device->SetVertexShader(kFormatTextured);
    }
    if (&texture != m_lastTexture)
    {
        // Compared by address, not by content, so consecutive draws with one gui::Texture bind it
        // once.
        m_lastTexture = &texture;
        const auto* resource = texture.GetVideoRendererResource();
        ASSERT(resource != nullptr, "Using gui::Texture without created video-renderer-resource.");
        // CreateResourceTexture2D makes every resource of this renderer.
        if (resource != nullptr)
            m_device->SetTexture(
                0, static_cast<const d3d8_tools::Texture2D*>(resource)->GetD3DBaseTexture());
        ++Stats().NumTextureChanges;
    }
    if (texture.GetSampleFormat() != m_lastSampleFormat)
    {
        m_lastSampleFormat = texture.GetSampleFormat();
        // The texel times the vertex colour; without texel alpha the vertex's
        // alpha alone.
        if (m_lastSampleFormat == e_sf_X8R8G8B8 || m_lastSampleFormat == e_sf_A8R8G8B8)
        {
            // At stage 0 the second argument, D3DTA_CURRENT, is the vertex colour. Texel alpha 0.5
            // and vertex alpha 0.5 blend at 0.25 with A8R8G8B8, but at 0.5 with X8R8G8B8.
            m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            m_device->SetTextureStageState(0, D3DTSS_ALPHAOP,
                                           m_lastSampleFormat == e_sf_A8R8G8B8 ? D3DTOP_MODULATE
                                                                               : D3DTOP_SELECTARG2);
        }
        else
            m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    if (static_cast<int>(texture.GetMipFilter()) != m_lastMipFilter)
    {
        // Entry 0, no mip filtering, stands in when the texture has one level or the device lacks
        // either mip filter.
        const unsigned int filter = m_mipFilterSupported && texture.IsMultiLevel()
                                        ? static_cast<unsigned int>(texture.GetMipFilter())
                                        : 0;
        m_lastMipFilter = static_cast<int>(filter);
        m_device->SetTextureStageState(0, D3DTSS_MIPFILTER,
                                       filter < std::size(kMipFilters) ? kMipFilters[filter]
                                                                       : D3DTEXF_NONE);
    }
}

void GUIRendererDirect3D8::DrawFromBuffer(gui::ePrimitiveType type, unsigned int count,
                                          unsigned int first, unsigned int bufferCount,
                                          const void* vertices, unsigned int stride)
{
    CheckPrimitiveParams(type, count, first, bufferCount);
    // 64 bits keep the sum below from wrapping: first = 4294967295 with 3 vertices needed gives
    // 4294967298 and is refused, where 32 bits would give 2 and could pass.
    const std::uint64_t needed = GetNumPrimitiveVertices(type, count);
    // Nothing to draw, or more than the buffer holds: skipped in every variant.
    if (needed == 0 || first + needed > bufferCount)
        return;
    m_device->DrawPrimitiveUP(kPrimitiveTypes[type], count,
                              static_cast<const unsigned char*>(vertices) + first * stride, stride);
}

void GUIRendererDirect3D8::DrawPrimitive(const gui::VertexBufferC& vertices,
                                         gui::ePrimitiveType type, unsigned int count,
                                         unsigned int first)
{
    // Counted before the fit is checked, so a draw that DrawFromBuffer skips still adds to the
    // totals.
    ++Stats().NumDrawPrimitiveColored;
    Stats().NumPrimitivesColored += count;
    CheckInsideBeginEnd();
    // An earlier DrawText may have left the alpha test and texturing on; both calls do nothing if
    // they are already off.
    Send_EnableAlphaTest(false);
    Send_DisableTexturing();
    DrawFromBuffer(type, count, first, vertices.GetCount(), vertices.GetPointer(),
                   sizeof(gui::VertexC));
}

void GUIRendererDirect3D8::DrawPrimitive(const gui::Texture& texture,
                                         const gui::VertexBufferCT& vertices,
                                         gui::ePrimitiveType type, unsigned int count,
                                         unsigned int first)
{
    ++Stats().NumDrawPrimitiveTextured;
    Stats().NumPrimitivesTextured += count;
    CheckInsideBeginEnd();
    Send_EnableAlphaTest(false);
    Send_BindTextureAndEnableTexturing(texture);
    DrawFromBuffer(type, count, first, vertices.GetCount(), vertices.GetPointer(),
                   sizeof(gui::VertexCT));
}

void GUIRendererDirect3D8::DrawText(const gui::FontTexture& font, unsigned int length,
                                    const char* chars, const gui::DrawTextParams& params)
{
    ++Stats().NumDrawText;
    Stats().NumPrimitivesTextured += 2 * length;
    Stats().NumTextGlyphs += length;
    CheckInsideBeginEnd();
    // Two triangles of three vertices per glyph; the count is worked out in
    // 64 bits, and a run whose vertices the pool cannot count is not drawn
    // (6 x length would wrap round to a small reservation).
    const std::uint64_t vertices = 6 * std::uint64_t{length};
    // The longest run drawn is 715827882 characters, or 4294967292 vertices; one more needs
    // 4294967298. Returning here also leaves the device state untouched for empty text.
    if (length == 0 || vertices > std::numeric_limits<unsigned int>::max())
        return;
    Send_EnableAlphaTest(true);
    Send_BindTextureAndEnableTexturing(font);
    // The pool is refilled from its start by each call, which works because DrawPrimitiveUP is
    // done with the memory when it returns.
    m_vertexPool.ReserveSpace(static_cast<unsigned int>(vertices));
    gui::VertexCT* v = m_vertexPool.GetElements();
    const color4b color = params.color;
    // The draw below counts on one quad per character: each advances v by six, and a missing one
    // would leave stale vertices in the call.
    font.ForEachGlyphQuad(
        length, chars, params,
        [&](const gui::RectangleCT& quad)
        {
            const float right = quad.x + quad.width;
            const float bottom = quad.y + quad.height;
            // Two triangles, counter-clockwise on the screen.
            v[0] = gui::VertexCT(vec3(quad.x, quad.y, 0.0f), color, vec2(quad.u0, quad.v0));
            v[1] = gui::VertexCT(vec3(quad.x, bottom, 0.0f), color, vec2(quad.u0, quad.v1));
            v[2] = gui::VertexCT(vec3(right, quad.y, 0.0f), color, vec2(quad.u1, quad.v0));
            // The triangles share the diagonal from bottom left to top right. A quad at (10, 20)
            // of 8 by 16 has it from (10, 36) to (18, 20), and v[5] at (18, 36).
            v[3] = v[2];
            v[4] = v[1];
            v[5] = gui::VertexCT(vec3(right, bottom, 0.0f), color, vec2(quad.u1, quad.v1));
            v += 6;
        });
    // The start is fetched again, as v now points past the last vertex.
    m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2 * length, m_vertexPool.GetElements(),
                              sizeof(gui::VertexCT));
}

} // namespace quillomard
