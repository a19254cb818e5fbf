// The Direct3D 8 half of every texture: the texture's device format and the
// owned device texture, the mapping between the framework's sample formats
// and device formats, and the checks of what the active device can hold.
// Texel bytes move between the two formats of a pair unchanged. The checks
// are static, need no texture and never throw: anything the device cannot
// answer reads as "not supported". Kernel thread (the device's) only.
#pragma once

#include "basetools/constructs.h"
#include "dataobjects/sampleformat.h"
#include "platform/d3d8/d3d8.h"

namespace quillomard::d3d8_tools
{

class TextureBase : public NoCopy
{
public:
    // Releases the device texture, when there is one.
    virtual ~TextureBase();

    // D3DFMT_UNKNOWN for a sample format without a device format, and e_sf_none
    // for a device format without a sample format.
    static platform::D3DFORMAT MapSampleFormatToD3DInternalFormat(eSampleFormat format);
    static eSampleFormat MapD3DInternalFormatToSampleFormat(platform::D3DFORMAT format);
    // Every bit of mask is set in the device's TextureCaps.
    static bool AreTextureCapsSupported(platform::IDirect3DDevice8& device, unsigned long mask);
    // The device can create a resource of this type, usage and format under
    // the current display mode's format.
    static bool IsD3DInternalFormatSupported(platform::D3DFORMAT format,
                                             platform::IDirect3DDevice8& device,
                                             platform::D3DRESOURCETYPE resourceType,
                                             unsigned long usage);
    // False, without asking the device, for a sample format without a device
    // format.
    static bool IsSampleFormatSupported(eSampleFormat format, platform::IDirect3DDevice8& device,
                                        platform::D3DRESOURCETYPE resourceType,
                                        unsigned long usage);

    platform::D3DFORMAT GetInternalFormat() const { return m_format; }
    platform::IDirect3DBaseTexture8* GetD3DBaseTexture() const { return m_baseTexture; }

protected:
    explicit TextureBase(platform::D3DFORMAT format) : m_format(format) {}

    // Takes over the caller's reference.
    void SetD3DBaseTexture(platform::IDirect3DBaseTexture8* texture) { m_baseTexture = texture; }
    // Throws D3D8Exception "Cannot map sample-format to D3D8-internal-format."
    // when the format is D3DFMT_UNKNOWN.
    void ValidateInternalFormat() const;
    // Both need the device texture (checked in the debug variant).
    void RealizePriority(unsigned int priority);
    // The most detailed level sampled; true.
    bool RealizeBaseLevel(unsigned int level);

private:
    platform::D3DFORMAT m_format;
    platform::IDirect3DBaseTexture8* m_baseTexture = nullptr;
};

class TextureStage
{
public:
    // MaxTextureBlendStages; 1 when the capabilities cannot be read.
    static unsigned int GetNumTextureStages(platform::IDirect3DDevice8& device);
};

} // namespace quillomard::d3d8_tools
