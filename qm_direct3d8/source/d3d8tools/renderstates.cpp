#include "d3d8tools/renderstates.h"

#include <cmath>
#include <cstdint>

namespace quillomard::d3d8_tools
{

long SetRenderState_Enable(platform::IDirect3DDevice8& device, platform::D3DRENDERSTATETYPE state,
                           bool enable)
{
    return device.SetRenderState(state, enable ? 1u : 0u);
}

long SetRenderState_AlphaRef(platform::IDirect3DDevice8& device, float reference)
{
    // Through a 64-bit integer so that out-of-range references wrap instead
    // of overflowing the conversion.
    const double scaled = std::isfinite(reference) ? static_cast<double>(reference) * 255.0 : 0.0;
    const auto truncated = static_cast<std::int64_t>(std::fmod(std::trunc(scaled), 4294967296.0));
    return device.SetRenderState(platform::D3DRS_ALPHAREF,
                                 static_cast<platform::DWORD>(truncated) & 0xFFu);
}

} // namespace quillomard::d3d8_tools
