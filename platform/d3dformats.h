// Direct3D 8 surface-format codes. The framework keeps them where formats meet
// the renderers: each named sample format has the byte layout of the
// Direct3D format of the same name, and its code travels with it.
#pragma once

#include <cstdint>

namespace quillomard::platform
{

using D3DFORMAT = std::uint32_t;

inline constexpr D3DFORMAT D3DFMT_UNKNOWN = 0;
inline constexpr D3DFORMAT D3DFMT_A8R8G8B8 = 21;
inline constexpr D3DFORMAT D3DFMT_X8R8G8B8 = 22;
inline constexpr D3DFORMAT D3DFMT_A1R5G5B5 = 25;
inline constexpr D3DFORMAT D3DFMT_A4R4G4B4 = 26;
inline constexpr D3DFORMAT D3DFMT_A8 = 28;
inline constexpr D3DFORMAT D3DFMT_L8 = 50;
inline constexpr D3DFORMAT D3DFMT_A8L8 = 51;

} // namespace quillomard::platform
