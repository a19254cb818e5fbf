// The settable state of the software device and the state blocks that record,
// capture and apply parts of it.
#pragma once

#include "platform/d3d8/d3d8types.h"

#include <bitset>
#include <cstdint>

namespace quillomard::platform::d3d8
{

class TextureBase;

inline constexpr unsigned int kRenderStateCount = 256;
inline constexpr unsigned int kStageCount = 8;
inline constexpr unsigned int kStageStateCount = 32;

enum TransformSlot
{
    kWorld,
    kView,
    kProjection,
    kTexture0,
    kTransformCount = kTexture0 + kStageCount
};

// The slot of a transform type, or -1 for one the device does not keep.
int TransformSlotOf(D3DTRANSFORMSTATETYPE type);

struct DeviceState
{
    DWORD renderStates[kRenderStateCount] = {};
    DWORD stageStates[kStageCount][kStageStateCount] = {};
    TextureBase* textures[kStageCount] = {}; // bound by whoever holds the state
    D3DMATRIX transforms[kTransformCount];
    D3DVIEWPORT8 viewport;
    DWORD vertexShader = 0;
    DWORD pixelShader = 0;
};

// Which parts of a state a block holds.
struct StateMask
{
    std::bitset<kRenderStateCount> renderStates;
    std::bitset<kStageStateCount> stageStates[kStageCount];
    std::bitset<kStageCount> textures;
    std::bitset<kTransformCount> transforms;
    bool viewport = false;
    bool vertexShader = false;
    bool pixelShader = false;
};

// The values a device starts and resets with.
void SetDefaultState(DeviceState& state, bool depthBuffer, const D3DVIEWPORT8& viewport);

// The parts of a predefined block type; false for an unknown type.
bool PredefinedMask(D3DSTATEBLOCKTYPE type, StateMask& mask);

// A recorded block: the parts it holds and their values. It binds the
// textures it holds.
struct StateBlock
{
    StateMask mask;
    DeviceState values;

    StateBlock() = default;
    StateBlock(const StateBlock&) = delete;
    StateBlock& operator=(const StateBlock&) = delete;
    ~StateBlock();
    void SetTexture(unsigned int stage, TextureBase* texture);
};

} // namespace quillomard::platform::d3d8
