/*
 * Turns the GUI renderer's setup calls into Direct3D 8 ones by way of two state blocks that record
 * the same set of states. Window size, pixel offset and base depth settings are baked into the GUI
 * block, so a change to one of them records that block again. Between Begin and End the member
 * flags and depth settings mirror what the device was last told, and the drawing methods rely on
 * the flags to skip repeated calls. Interleaving closes and reopens that span so that the
 * application can draw in between.
 */
#include "framework/guirendererdirect3d8.h"

#include "basetools/exception.h"
#include "d3d8tools/renderstates.h"
#include "d3d8tools/textures.h"
#include "d3d8tools/transforms.h"
#include "framework/frameworkexceptions.h"
#include "framework/videorendererdirect3d8.h"
#include "framework/videosubsystemdirect3d8.h"
#include "mathtools/transformgenerators.h"
#include "platform/saturating.h"

#include <algorithm>
#include <cmath>

namespace quillomard
{

using namespace platform;

namespace
{

struct RenderStateValue
{
    D3DRENDERSTATETYPE state;
    DWORD value;
};

// The GUI's render states: no lighting or fog, solid Gouraud-shaded
// triangles with clockwise ones culled, the alpha test (off) passing alpha
// above the reference; the reference itself goes through its helper between
// this table and the blending one.
constexpr RenderStateValue kGUIRenderStates[] = {
    {D3DRS_LIGHTING, 0},
    {D3DRS_CULLMODE, D3DCULL_CW},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_EDGEANTIALIAS, 0},
    {D3DRS_ZBIAS, 0},
    {D3DRS_DITHERENABLE, 0},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_FOGENABLE, 0},
    {D3DRS_ALPHATESTENABLE, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
};
// Blending with the source alpha, no texture-coordinate wrapping.
constexpr RenderStateValue kGUIBlendStates[] = {
    {D3DRS_ALPHABLENDENABLE, 1},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_WRAP0, 0},
};

struct StageStateValue
{
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
};

// Stage 0 after its colour operation (and stage 1's, when there is one):
// clamped, linearly filtered texels times the vertex colour.
constexpr StageStateValue kGUIStage0States[] = {
    {D3DTSS_TEXCOORDINDEX, 0},
    {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
    {D3DTSS_MAGFILTER, D3DTEXF_LINEAR},
    {D3DTSS_MINFILTER, D3DTEXF_LINEAR},
    {D3DTSS_MIPFILTER, D3DTEXF_NONE},
    {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_CURRENT},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
};

} // namespace

GUIRendererDirect3D8::GUIRendererDirect3D8(VideoRendererDirect3D8& owner)
    : gui::Renderer(owner), m_pixelOffset(-0.5f, -0.5f), m_vertexPool(100, 100)
{
    m_transform.SetIdentity();
    ConstructInternalTransform();
}

GUIRendererDirect3D8::~GUIRendererDirect3D8()
{
    m_stateBlockSaved.Delete();
    m_stateBlockGUI.Delete();
}

void GUIRendererDirect3D8::GetRendererParams(RendererParams& params) const
{
    params = RendererParams(false, false);
}

bool GUIRendererDirect3D8::SetViewport(const ViewportParams& params)
{
    CheckOutsideBeginEnd();
    ++Stats().NumSetViewport;
    // The rectangle is checked while still in floating point: a position of -1 is refused here and
    // does not reach the casts to unsigned, which have no value for it.
    const gui::Rectangle window(0.0f, 0.0f, static_cast<float>(GetWindowWidth()),
                                static_cast<float>(GetWindowHeight()));
    if (!window.Contains(
            gui::Rectangle(params.position.x, params.position.y, params.size.x, params.size.y)))
        return false;
    return d3d8_tools::Viewport(*m_device, static_cast<unsigned int>(params.position.x),
                                static_cast<unsigned int>(params.position.y),
                                static_cast<unsigned int>(params.size.x),
                                static_cast<unsigned int>(params.size.y), params.minZ,
                                params.maxZ) == D3D_OK;
}

void GUIRendererDirect3D8::ClearBuffers(const ClearParams& params)
{
    CheckOutsideBeginEnd();
    ++Stats().NumClearBuffers;
    const FrameBufferConfig& frameBuffer = GetParentVideoRenderer().GetVideoConfig().FrameBuffer;
    DWORD flags = 0;
    if (params.clearColor)
        flags |= D3DCLEAR_TARGET;
    // Direct3D refuses a Clear that names a depth or stencil buffer the target lacks, and the
    // colour would then stay uncleared too, so missing buffers drop out of the flags.
    if (params.clearDepth && frameBuffer.DepthBits != 0)
        flags |= D3DCLEAR_ZBUFFER;
    if (params.clearStencil && frameBuffer.StencilBits != 0)
        flags |= D3DCLEAR_STENCIL;
    if (flags == 0)
        return;
    const float depth = std::clamp(params.depth, 0.0f, 1.0f);
    // 0xAARRGGBB, the device's colour layout.
    const D3DCOLOR color = params.color;
    if (params.useRectangle)
    {
        // The edges are truncated as ever, right and bottom from the
        // truncated left and top, but in floating point, and cut to the
        // window before they become integers: any float fits there. A
        // rectangle that is not a number clears nothing.
        const gui::Rectangle& r = params.rectangle;
        // With x = 1.7 and width = 2.6, left is 1 and right is trunc(1 + 2.6) = 3, where the
        // untruncated sum 4.3 would give 4.
        const float left = std::trunc(r.x);
        const float top = std::trunc(r.y);
        const float right = std::trunc(left + r.width);
        const float bottom = std::trunc(top + r.height);
        if (std::isnan(left) || std::isnan(top) || std::isnan(right) || std::isnan(bottom))
            return;
        const float width = static_cast<float>(GetWindowWidth());
        const float height = static_cast<float>(GetWindowHeight());
        D3DRECT rect;
        rect.x1 = platform::TruncateToInt32(std::clamp(left, 0.0f, width));
        rect.y1 = platform::TruncateToInt32(std::clamp(top, 0.0f, height));
        rect.x2 = platform::TruncateToInt32(std::clamp(right, 0.0f, width));
        rect.y2 = platform::TruncateToInt32(std::clamp(bottom, 0.0f, height));
        m_device->Clear(1, &rect, flags, color, depth, params.stencil);
        return;
    }
    // Without rectangles Clear covers just the current viewport, so that is widened to the whole
    // window first; it stays that way afterwards.
    d3d8_tools::Viewport(*m_device, 0, 0, GetWindowWidth(), GetWindowHeight(), 0.0f, 1.0f);
    m_device->Clear(0, nullptr, flags, color, depth, params.stencil);
}

void GUIRendererDirect3D8::SetPixelParams(const PixelParams& params)
{
    CheckOutsideBeginEnd();
    m_pixelOffset = params;
    // The offset lives in the internal transform, which the GUI block records as part of its world
    // matrix, so the transform is rebuilt before the block; the other order would record the old
    // offset.
    ConstructInternalTransform();
    CompileStateBlock_BeginEnd(m_stateBlockGUI);
}

void GUIRendererDirect3D8::GetPixelParams(PixelParams& params) const
{
    params = m_pixelOffset;
}

void GUIRendererDirect3D8::SetBaseDepthParams(const DepthParams& params)
{
    CheckOutsideBeginEnd();
    m_baseDepthParams = params;
    CompileStateBlock_BeginEnd(m_stateBlockGUI);
}

void GUIRendererDirect3D8::GetBaseDepthParams(DepthParams& params) const
{
    params = m_baseDepthParams;
}

video_renderer_objects::Texture2D*
GUIRendererDirect3D8::CreateResourceTexture2D(eSampleFormat format, bool multiLevel,
                                              unsigned int height, unsigned int width)
{
    CheckOutsideBeginEnd();
    if (format != e_sf_X8R8G8B8 && format != e_sf_A8R8G8B8)
        return nullptr;
    return new d3d8_tools::Texture2D(*m_device, format, multiLevel, height, width);
}

void GUIRendererDirect3D8::Begin()
{
    CheckOutsideBeginEnd();
    CheckOutsideInterleaved();
    ++Stats().NumBegin;
    // Capture refreshes the saved block with the device's present values of the states it
    // recorded. After Apply it would pick up the GUI's own, and End could not restore the
    // application's.
    m_stateBlockSaved->Capture();
    m_stateBlockGUI->Apply();
    m_device->BeginScene();
    m_insideBeginEnd = true;
    // These mirror what the GUI block has just set: no texturing, no alpha test, base depth
    // settings. The drawing half compares against the two flags, so a mismatch would make it skip
    // a needed call.
    m_texturingEnabled = false;
    m_alphaTestEnabled = false;
    m_depthParams = m_baseDepthParams;
    InvalidateLastTextureParams();
    m_vertexPool.BeginReserveCycle();
}

void GUIRendererDirect3D8::End()
{
    CheckOutsideInterleaved();
    CheckInsideBeginEnd();
    ++Stats().NumEnd;
    m_device->SetTexture(0, nullptr);
    m_device->EndScene();
    m_stateBlockSaved->Apply();
    m_insideBeginEnd = false;
    m_texturingEnabled = false;
    m_alphaTestEnabled = false;
    InvalidateLastTextureParams();
    m_vertexPool.EndReserveCycle();
}

void GUIRendererDirect3D8::BeginInterleaved()
{
    CheckInsideBeginEnd();
    ++Stats().NumBeginInterleaved;
    // End requires that no interleaved span is open, so the flag is set after it; EndInterleaved
    // clears the flag before Begin for the same reason.
    End();
    m_insideInterleaved = true;
}

void GUIRendererDirect3D8::EndInterleaved()
{
    CheckInsideInterleaved();
    ++Stats().NumEndInterleaved;
    m_insideInterleaved = false;
    // Begin captures whatever state the application left and starts again from the base depth
    // settings, so a SetDepthParams made before the interleaved span no longer holds.
    Begin();
}

void GUIRendererDirect3D8::SetDepthParams(const DepthParams& params)
{
    CheckInsideBeginEnd();
    ++Stats().NumSetDepthParams;
    m_depthParams = params;
    Send_DepthParams(m_depthParams);
}

void GUIRendererDirect3D8::GetDepthParams(DepthParams& params) const
{
    params = m_depthParams;
}

void GUIRendererDirect3D8::SetTransform(const mat4& m)
{
    CheckInsideBeginEnd();
    ++Stats().NumSetTransform;
    m_transform = m;
    Send_Transform();
}

void GUIRendererDirect3D8::GetTransform(mat4& m) const
{
    m = m_transform;
}

void GUIRendererDirect3D8::ConnectVideoSubsystem(VideoSubsystem& subsystem)
{
    auto* direct3D8 = dynamic_cast<VideoSubsystemDirect3D8*>(&subsystem);
    if (direct3D8 == nullptr)
        QM_THROW(VideoRendererException,
                 "Wrong video-subsystem connected to: " + FormatClassName(typeid(*this)));
    m_videoSubsystem = direct3D8;
    m_device = direct3D8->GetD3DDevice();
    // The modest values go in first, so a failed capability query does not leave those of an
    // earlier device.
    m_maxTextureBlendStages = 1;
    m_wBufferSupported = false;
    m_mipFilterSupported = false;
    D3DCAPS8 caps;
    if (m_device->GetDeviceCaps(&caps) != D3D_OK)
        return;
    constexpr DWORD kMipFilters = D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR;
    m_maxTextureBlendStages = caps.MaxTextureBlendStages;
    m_wBufferSupported = (caps.RasterCaps & D3DPRASTERCAPS_WBUFFER) != 0;
    m_mipFilterSupported = (caps.TextureFilterCaps & kMipFilters) == kMipFilters;
}

void GUIRendererDirect3D8::DisconnectVideoSubsystem()
{
    m_videoSubsystem = nullptr;
    m_device = nullptr;
}

void GUIRendererDirect3D8::CreateVideoResources(bool)
{
    m_stateBlockGUI.Reset(new d3d8_tools::StateBlock(*m_device));
    m_stateBlockSaved.Reset(new d3d8_tools::StateBlock(*m_device));
    // Recording needs the blocks to exist. The saved block is recorded here and nowhere else, for
    // its list of states: Begin's Capture replaces the values, and later settings alter values in
    // the GUI block, not the list.
    CompileStateBlock_BeginEnd(m_stateBlockGUI);
    CompileStateBlock_BeginEnd(m_stateBlockSaved);
}

void GUIRendererDirect3D8::ReleaseVideoResources(bool)
{
    m_stateBlockGUI.Delete();
    m_stateBlockSaved.Delete();
}

void GUIRendererDirect3D8::OnWindowResize(unsigned int width, unsigned int height)
{
    // The base class takes the new size first, because the transform and the projection read it
    // back through GetWindowWidth and GetWindowHeight.
    gui::Renderer::OnWindowResize(width, height);
    ConstructInternalTransform();
    CompileStateBlock_BeginEnd(m_stateBlockGUI);
}

void GUIRendererDirect3D8::ConstructInternalTransform()
{
    // Steps multiply on the right and act in that order on row vectors: offset, flip, raise by the
    // window height. In a 600-high window with the default offset, y = 0 becomes -0.5, then 0.5,
    // then 600.5. Direct3D 8 puts pixel centres at whole screen coordinates, so the half pixel
    // lines texels up with pixels.
    mat4 step;
    m_internalTransform.SetIdentity();
    GenerateTranslateVM(step, m_pixelOffset.x, m_pixelOffset.y, 0.0f);
    m_internalTransform *= step;
    GenerateNonUniformScale(step, 1.0f, -1.0f, 1.0f);
    m_internalTransform *= step;
    GenerateTranslateVM(step, 0.0f, static_cast<float>(GetWindowHeight()), 0.0f);
    m_internalTransform *= step;
}

void GUIRendererDirect3D8::CompileStateBlock_BeginEnd(AutoPtr<d3d8_tools::StateBlock>& block)
{
    // Settings changed before the resources exist are just stored; CreateVideoResources records
    // them later.
    if (block.Get() == nullptr)
        return;
    // While the sentry lives, device calls are recorded into the block instead of taking effect,
    // including those made inside Send_Transform and Send_DepthParams.
    d3d8_tools::StateBlockCompileSentry compile(*block);
    m_device->SetPixelShader(0);
    // A vertex format in place of a shader handle selects the fixed-function pipeline. The block
    // starts with the untextured format, in keeping with m_texturingEnabled being false after
    // Begin.
    m_device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    for (const RenderStateValue& s : kGUIRenderStates)
        m_device->SetRenderState(s.state, s.value);
    d3d8_tools::SetRenderState_AlphaRef(*m_device, 0.0f);
    for (const RenderStateValue& s : kGUIBlendStates)
        m_device->SetRenderState(s.state, s.value);
    m_device->SetTexture(0, nullptr);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    // Stage 1 ends the cascade once a textured draw turns stage 0 on; a device with one stage has
    // no stage 1 to set.
    if (m_maxTextureBlendStages >= 2)
        m_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    for (const StageStateValue& s : kGUIStage0States)
        m_device->SetTextureStageState(0, s.state, s.value);
    m_device->SetTransform(D3DTS_VIEW, &d3d8_tools::ReinterpretCast(mat4::IDENTITY));
    Send_Transform();
    Send_DepthParams(m_baseDepthParams);
}

void GUIRendererDirect3D8::Send_DepthParams(const DepthParams& params)
{
    mat4 projection = mat4::IDENTITY;
    GenerateProjectionOrthoVM(projection, false, true, 0.0f, static_cast<float>(GetWindowWidth()),
                              0.0f, static_cast<float>(GetWindowHeight()), params.nearZ,
                              params.farZ);
    m_device->SetTransform(D3DTS_PROJECTION, &d3d8_tools::ReinterpretCast(projection));
    d3d8_tools::Viewport(*m_device, 0, 0, GetWindowWidth(), GetWindowHeight(), params.rangeMin,
                         params.rangeMax);
    // The depth buffer must be on for writes as well as tests: with depthTest off and depthWrite
    // on, ZENABLE is D3DZB_TRUE (or D3DZB_USEW), the comparison lets every pixel through and depth
    // is still written.
    DWORD zEnable = D3DZB_FALSE;
    if (params.depthTest || params.depthWrite)
        zEnable = m_wBufferSupported && params.wBuffer ? D3DZB_USEW : D3DZB_TRUE;
    m_device->SetRenderState(D3DRS_ZENABLE, zEnable);
    m_device->SetRenderState(D3DRS_ZFUNC, params.depthTest ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS);
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, params.depthWrite ? 1u : 0u);
}

void GUIRendererDirect3D8::Send_Transform()
{
    // The caller's matrix comes first, so it works in GUI coordinates with y down; the flip into
    // device space follows.
    const mat4 combined = m_transform * m_internalTransform;
    m_device->SetTransform(D3DTS_WORLD, &d3d8_tools::ReinterpretCast(combined));
}

} // namespace quillomard
