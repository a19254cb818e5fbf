#include "d3d8tools/textures.h"

#include "basetools/assertion.h"
#include "d3d8tools/d3d8exception.h"

#include <algorithm>
#include <array>

namespace quillomard::d3d8_tools
{

namespace
{

struct FormatPair
{
    eSampleFormat sampleFormat;
    platform::D3DFORMAT d3dFormat;
};

constexpr std::array<FormatPair, 7> kFormatPairs{{
    {e_sf_L8, platform::D3DFMT_L8},
    {e_sf_A8, platform::D3DFMT_A8},
    {e_sf_A8L8, platform::D3DFMT_A8L8},
    {e_sf_A4R4G4B4, platform::D3DFMT_A4R4G4B4},
    {e_sf_A1R5G5B5, platform::D3DFMT_A1R5G5B5},
    {e_sf_X8R8G8B8, platform::D3DFMT_X8R8G8B8},
    {e_sf_A8R8G8B8, platform::D3DFMT_A8R8G8B8},
}};

template <typename Match>
const FormatPair* FindPair(Match match)
{
    const auto pair = std::find_if(kFormatPairs.begin(), kFormatPairs.end(), match);
    return pair != kFormatPairs.end() ? &*pair : nullptr;
}

} // namespace

TextureBase::~TextureBase()
{
    if (m_baseTexture != nullptr)
        m_baseTexture->Release();
}

platform::D3DFORMAT TextureBase::MapSampleFormatToD3DInternalFormat(eSampleFormat format)
{
    const FormatPair* pair =
        FindPair([format](const FormatPair& p) { return p.sampleFormat == format; });
    return pair != nullptr ? pair->d3dFormat : platform::D3DFMT_UNKNOWN;
}

eSampleFormat TextureBase::MapD3DInternalFormatToSampleFormat(platform::D3DFORMAT format)
{
    const FormatPair* pair =
        FindPair([format](const FormatPair& p) { return p.d3dFormat == format; });
    return pair != nullptr ? pair->sampleFormat : e_sf_none;
}

bool TextureBase::AreTextureCapsSupported(platform::IDirect3DDevice8& device, unsigned long mask)
{
    platform::D3DCAPS8 caps;
    if (device.GetDeviceCaps(&caps) != platform::D3D_OK)
        return false;
    return (caps.TextureCaps & mask) == mask;
}

bool TextureBase::IsD3DInternalFormatSupported(platform::D3DFORMAT format,
                                               platform::IDirect3DDevice8& device,
                                               platform::D3DRESOURCETYPE resourceType,
                                               unsigned long usage)
{
    platform::IDirect3D8* direct3d = nullptr;
    if (device.GetDirect3D(&direct3d) != platform::D3D_OK || direct3d == nullptr)
        return false;
    platform::D3DDEVICE_CREATION_PARAMETERS creation;
    platform::D3DDISPLAYMODE mode;
    const bool supported =
        device.GetCreationParameters(&creation) == platform::D3D_OK &&
        device.GetDisplayMode(&mode) == platform::D3D_OK &&
        direct3d->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, mode.Format,
                                    static_cast<platform::DWORD>(usage), resourceType,
                                    format) == platform::D3D_OK;
    direct3d->Release();
    return supported;
}

bool TextureBase::IsSampleFormatSupported(eSampleFormat format, platform::IDirect3DDevice8& device,
                                          platform::D3DRESOURCETYPE resourceType,
                                          unsigned long usage)
{
    const platform::D3DFORMAT d3dFormat = MapSampleFormatToD3DInternalFormat(format);
    return d3dFormat != platform::D3DFMT_UNKNOWN &&
           IsD3DInternalFormatSupported(d3dFormat, device, resourceType, usage);
}

void TextureBase::ValidateInternalFormat() const
{
    if (m_format == platform::D3DFMT_UNKNOWN)
        QM_THROW(D3D8Exception, "Cannot map sample-format to D3D8-internal-format.");
}

void TextureBase::RealizePriority(unsigned int priority)
{
    ASSERT(m_baseTexture != nullptr, "Internal error, ID3DBaseTexture-pointer not available.");
    m_baseTexture->SetPriority(priority);
}

bool TextureBase::RealizeBaseLevel(unsigned int level)
{
    ASSERT(m_baseTexture != nullptr, "Internal error, ID3DBaseTexture-pointer not available.");
    m_baseTexture->SetLOD(level);
    return true;
}

unsigned int TextureStage::GetNumTextureStages(platform::IDirect3DDevice8& device)
{
    platform::D3DCAPS8 caps;
    if (device.GetDeviceCaps(&caps) != platform::D3D_OK)
        return 1;
    return caps.MaxTextureBlendStages;
}

} // namespace quillomard::d3d8_tools
