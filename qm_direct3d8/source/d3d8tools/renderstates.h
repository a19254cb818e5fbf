// Render states set from the framework's own types; the device's result is
// returned unexamined.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace quillomard::d3d8_tools
{

// TRUE or FALSE.
long SetRenderState_Enable(platform::IDirect3DDevice8& device, platform::D3DRENDERSTATETYPE state,
                           bool enable);

// D3DRS_ALPHAREF from a reference in [0, 1]: reference * 255 truncated
// towards zero, of which only the low 8 bits are sent (1.0 gives 255, 0.999
// gives 254; values outside [0, 1] wrap).
long SetRenderState_AlphaRef(platform::IDirect3DDevice8& device, float reference);

} // namespace quillomard::d3d8_tools
