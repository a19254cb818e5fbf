// Direct3D 8 textures. TextureBase is the device half of every texture: the
// texture's device format and the owned device texture, the mapping between
// the framework's sample formats and device formats, and the checks of what
// the active device can hold. Texel bytes move between the two formats of a
// pair unchanged. The checks are static, need no texture and never throw:
// anything the device cannot answer reads as "not supported".
//
// Texture1D, Texture2D and Texture3D are the renderer-independent textures
// realised as managed-pool device textures (a 1-D texture is one row high).
// Sizes are given outermost first (depth, height, width). The constructor
// creates the device texture or throws D3D8Exception: "Texture dimensions are
// 0 or not power-of-2.", the missing capability ("3D-textures ...", "2D-mipmaps
// not supported by active Direct3D device."), the refused format ("2D-texture-
// format not supported by active Direct3D device."), or the failed creation's
// report followed by the size, " (h=64 w=128).". Loads lock the level (only the
// target region for a partial load), copy the samples' bytes row by row at the
// lock's pitch, turning bottom-to-top and back-to-front sources around, and
// answer false when the lock or unlock fails. Kernel thread (the device's) only.
#pragma once

#include "basetools/constructs.h"
#include "dataobjects/sampleformat.h"
#include "platform/d3d8/d3d8.h"
#include "videorendererobjects/vro_textures.h"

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

// The sample-format constructors also throw "Cannot map sample-format to
// D3D8-internal-format." before any device call; the device-format ones take
// any format the device holds, with sample format e_sf_none outside the table.
class Texture1D : public video_renderer_objects::Texture1D, public TextureBase
{
public:
    Texture1D(platform::IDirect3DDevice8& device, eSampleFormat format, bool mipmapped,
              unsigned int width);
    Texture1D(platform::IDirect3DDevice8& device, platform::D3DFORMAT format, bool mipmapped,
              unsigned int width);
    ~Texture1D() override;

    static bool IsD3DInternalFormatSupported(platform::D3DFORMAT format,
                                             platform::IDirect3DDevice8& device);
    static bool IsSampleFormatSupported(eSampleFormat format, platform::IDirect3DDevice8& device);

    platform::IDirect3DTexture8* GetD3DTexture() const { return m_texture; }

protected:
    void UpdatePriority() override;
    bool UpdateBaseLevel() override;
    bool DoLoadLevel(unsigned int level, const SignalBase& source, unsigned int width,
                     unsigned int destinationX, unsigned int sourceX) override;

private:
    // Takes the level-0 size as given: the stored one never reads below 1.
    void Allocate(platform::IDirect3DDevice8& device, unsigned int width);

    platform::IDirect3DTexture8* m_texture = nullptr;
};

class Texture2D : public video_renderer_objects::Texture2D, public TextureBase
{
public:
    Texture2D(platform::IDirect3DDevice8& device, eSampleFormat format, bool mipmapped,
              unsigned int height, unsigned int width);
    Texture2D(platform::IDirect3DDevice8& device, platform::D3DFORMAT format, bool mipmapped,
              unsigned int height, unsigned int width);
    ~Texture2D() override;

    static bool IsD3DInternalFormatSupported(platform::D3DFORMAT format,
                                             platform::IDirect3DDevice8& device);
    static bool IsSampleFormatSupported(eSampleFormat format, platform::IDirect3DDevice8& device);

    platform::IDirect3DTexture8* GetD3DTexture() const { return m_texture; }

protected:
    void UpdatePriority() override;
    bool UpdateBaseLevel() override;
    bool DoLoadLevel(unsigned int level, const ImageBase& source, bool rowsBottomToTop,
                     unsigned int height, unsigned int width, unsigned int destinationY,
                     unsigned int destinationX, unsigned int sourceY,
                     unsigned int sourceX) override;

private:
    void Allocate(platform::IDirect3DDevice8& device, unsigned int height, unsigned int width);

    platform::IDirect3DTexture8* m_texture = nullptr;
};

// Needs volume textures, and mipmapped volume textures for a mipmapped one.
class Texture3D : public video_renderer_objects::Texture3D, public TextureBase
{
public:
    Texture3D(platform::IDirect3DDevice8& device, eSampleFormat format, bool mipmapped,
              unsigned int depth, unsigned int height, unsigned int width);
    Texture3D(platform::IDirect3DDevice8& device, platform::D3DFORMAT format, bool mipmapped,
              unsigned int depth, unsigned int height, unsigned int width);
    ~Texture3D() override;

    static bool IsD3DInternalFormatSupported(platform::D3DFORMAT format,
                                             platform::IDirect3DDevice8& device);
    static bool IsSampleFormatSupported(eSampleFormat format, platform::IDirect3DDevice8& device);

    platform::IDirect3DVolumeTexture8* GetD3DVolumeTexture() const { return m_texture; }

protected:
    void UpdatePriority() override;
    bool UpdateBaseLevel() override;
    bool DoLoadLevel(unsigned int level, const VolumeBase& source, bool layersBackToFront,
                     bool rowsBottomToTop, unsigned int depth, unsigned int height,
                     unsigned int width, unsigned int destinationZ, unsigned int destinationY,
                     unsigned int destinationX, unsigned int sourceZ, unsigned int sourceY,
                     unsigned int sourceX) override;

private:
    void Allocate(platform::IDirect3DDevice8& device, unsigned int depth, unsigned int height,
                  unsigned int width);

    platform::IDirect3DVolumeTexture8* m_texture = nullptr;
};

} // namespace quillomard::d3d8_tools
