/*
 * Builds the starting values of a DeviceState, the masks behind the predefined state blocks, and
 * the texture binding of a block. A StateMask says which parts of a DeviceState count, so a mask
 * and a set of values are read together. SetDefaultState writes everything except the textures,
 * whose bindings belong to whoever holds the state. StateBlock keeps those bindings balanced
 * through SetTexture, which its destructor also uses.
 */
#include "platform/d3d8/devicestate.h"

#include "platform/d3d8/resources.h"

namespace quillomard::platform::d3d8
{

namespace
{

struct Value
{
    D3DRENDERSTATETYPE state;
    DWORD value;
};

// Render states whose start value is not 0.
constexpr Value kRenderDefaults[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, 1},
    {D3DRS_LASTPIXEL, 1},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
    {D3DRS_CLIPPING, 1},
    {D3DRS_LIGHTING, 1},
    {D3DRS_COLORVERTEX, 1},
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_BLENDOP, 1},
};

// Render states that belong to vertex processing; all others are pixel state.
constexpr D3DRENDERSTATETYPE kVertexRenderStates[] = {
    D3DRS_SHADEMODE, D3DRS_CULLMODE, D3DRS_FOGENABLE, D3DRS_SPECULARENABLE,
    D3DRS_CLIPPING,  D3DRS_LIGHTING, D3DRS_AMBIENT,   D3DRS_COLORVERTEX,
};

} // namespace

int TransformSlotOf(D3DTRANSFORMSTATETYPE type)
{
    if (type == D3DTS_WORLD)
        return kWorld;
    if (type == D3DTS_VIEW)
        return kView;
    if (type == D3DTS_PROJECTION)
        return kProjection;
    // Texture transforms map by offset: D3DTS_TEXTURE0 + 2 gives kTexture0 + 2, which is slot 5.
    // The upper bound keeps the result below kTransformCount.
    if (type >= D3DTS_TEXTURE0 && type < D3DTS_TEXTURE0 + kStageCount)
        return kTexture0 + static_cast<int>(type - D3DTS_TEXTURE0);
    return -1;
}

void SetDefaultState(DeviceState& state, bool depthBuffer, const D3DVIEWPORT8& viewport)
{
    // Clearing comes first because kRenderDefaults lists just the states that start at something
    // other than 0.
    for (DWORD& value : state.renderStates)
        value = 0;
    for (const Value& entry : kRenderDefaults)
        state.renderStates[entry.state] = entry.value;
    // Depth testing is absent from the table because its start value depends on whether the device
    // has a depth buffer.
    state.renderStates[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    for (unsigned int stage = 0; stage < kStageCount; ++stage)
    {
        DWORD* s = state.stageStates[stage];
        for (unsigned int i = 0; i < kStageStateCount; ++i)
            s[i] = 0;
        // Stage 0 multiplies texture and current colour and takes alpha from the texture; the
        // later stages start disabled.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_ADDRESSU] = s[D3DTSS_ADDRESSV] = s[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    }
    for (D3DMATRIX& matrix : state.transforms)
        matrix = D3DMATRIX();
    state.viewport = viewport;
    state.vertexShader = 0;
    state.pixelShader = 0;
}

bool PredefinedMask(D3DSTATEBLOCKTYPE type, StateMask& mask)
{
    // An unknown type is refused before mask is touched, so the caller's mask keeps its old
    // contents.
    if (type != D3DSBT_ALL && type != D3DSBT_PIXELSTATE && type != D3DSBT_VERTEXSTATE)
        return false;
    mask = StateMask();
    std::bitset<kRenderStateCount> vertex;
    for (D3DRENDERSTATETYPE state : kVertexRenderStates)
        vertex.set(state);
    std::bitset<kRenderStateCount> all;
    all.set();
    // Index 0 names no render state and must not be recorded; the stage masks drop their index 0
    // for the same reason.
    all.reset(0);
    const bool pixel = type != D3DSBT_VERTEXSTATE;
    const bool vertexPart = type != D3DSBT_PIXELSTATE;
    if (type == D3DSBT_ALL)
        mask.renderStates = all;
    else
        mask.renderStates = pixel ? (all & ~vertex) : vertex;
    // Stage states count as pixel state here, so a vertex block leaves these masks empty.
    for (auto& stage : mask.stageStates)
    {
        if (pixel)
            stage.set();
        stage.reset(0);
    }
    // Textures belong to the full block alone; neither the pixel nor the vertex block holds them.
    if (type == D3DSBT_ALL)
        mask.textures.set();
    if (vertexPart)
    {
        mask.transforms.set();
        mask.viewport = true;
        mask.vertexShader = true;
    }
    mask.pixelShader = pixel;
    return true;
}

StateBlock::~StateBlock()
{
    for (unsigned int stage = 0; stage < kStageCount; ++stage)
        SetTexture(stage, nullptr);
}

void StateBlock::SetTexture(unsigned int stage, TextureBase* texture)
{
    // Bind before unbinding: if the same texture is set again and this is its last binding, the
    // opposite order could delete it while it is being stored.
    if (texture)
        texture->Bind();
    if (values.textures[stage])
        values.textures[stage]->Unbind();
    values.textures[stage] = texture;
}

} // namespace quillomard::platform::d3d8
