// The software device's resources: surfaces, 2-D textures and volume
// textures, kept in system memory whatever their pool.
//
// Counting: a resource's references are the caller's. While it has any it
// holds one reference to its device. The device's bindings (stage textures,
// state blocks, queued draws) keep a texture's memory alive without counting
// as references, so a bound texture never keeps its device alive; it is freed
// when both are gone. Level surfaces count with their texture; the back
// buffers and the depth buffer count with the device.
#pragma once

#include "platform/d3d8/backend.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/pixelformats.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quillomard::platform::d3d8
{

class Device;
class TextureBase;

// Locks a rectangle (null: all) of a 2-D block of pixels; refuses one that is
// empty or reaches outside.
HRESULT LockRegion(std::uint8_t* bits, unsigned int pitch, unsigned int bytesPerPixel,
                   unsigned int width, unsigned int height, const RECT* rect,
                   D3DLOCKED_RECT* locked);

class Surface final : public IDirect3DSurface8
{
public:
    // An image surface (own count) or one of the device's own (container).
    Surface(Device& device, IUnknown* container, const PixelFormat& format, unsigned int width,
            unsigned int height, DWORD usage, D3DPOOL pool, bool lockable);
    // A texture level.
    Surface(Device& device, TextureBase& texture, unsigned int level);
    ~Surface();

    HRESULT QueryInterface(const GUID& interfaceId, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    // Contents for copies and rendering; null for the depth buffer.
    std::uint8_t* Bits() { return bits.empty() ? nullptr : bits.data(); }
    unsigned int Pitch() const { return pitch; }
    unsigned int Width() const { return width; }
    unsigned int Height() const { return height; }
    const PixelFormat& Format() const { return *format; }
    bool Lockable() const { return lockable; }
    // Gives the surface a new size (the device's own, at a reset).
    void Resize(unsigned int newWidth, unsigned int newHeight);
    // The contents may change: the device's queue must be drawn first.
    void BeforeAccess();

private:
    Device* device;
    IUnknown* container = nullptr;
    TextureBase* texture = nullptr;
    unsigned int level = 0;
    const PixelFormat* format;
    unsigned int width = 0, height = 0, pitch = 0;
    DWORD usage = 0;
    D3DPOOL pool = D3DPOOL_SYSTEMMEM;
    bool lockable = true;
    bool locked = false;
    std::uint32_t references = 1;
    std::vector<std::uint8_t> bits;
};

// What 2-D and volume textures share: counting, levels and their samples.
class TextureBase
{
public:
    TextureBase(Device& device, const PixelFormat& format, D3DPOOL pool, unsigned int width,
                unsigned int height, unsigned int depth, unsigned int levels);
    virtual ~TextureBase() = default;
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    // Bindings of the device (stages, state blocks, the queue).
    void Bind() { ++bindings; }
    void Unbind();
    // What the rasteriser samples; null for volume textures.
    virtual const SampledTexture* Sampled() const { return nullptr; }
    virtual IDirect3DBaseTexture8* Interface() = 0;
    Device& GetOwner() { return *device; }
    unsigned int LevelCount() const { return static_cast<unsigned int>(levels.size()); }
    DWORD LevelOfDetail() const { return lod; }

    HRESULT LockLevel(unsigned int level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockLevel(unsigned int level);
    HRESULT LockLevelBox(unsigned int level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags);
    void DescribeLevel(unsigned int level, D3DSURFACE_DESC& desc) const;
    void DescribeLevel(unsigned int level, D3DVOLUME_DESC& desc) const;

protected:
    struct Level
    {
        unsigned int width = 0, height = 0, depth = 0;
        unsigned int pitch = 0, slicePitch = 0;
        std::vector<std::uint8_t> bits;
        std::vector<std::uint32_t> expanded; // empty when bits are sampled directly
        bool locked = false;
        bool readOnly = false;
    };

    std::uint32_t AddReference();
    std::uint32_t ReleaseReference();
    HRESULT GetDeviceOf(IDirect3DDevice8** result);
    DWORD SetPriorityValue(DWORD value);
    DWORD SetLevelOfDetail(DWORD value);
    void Expand(unsigned int level);

    Device* device;
    const PixelFormat* format;
    D3DPOOL pool;
    DWORD priority = 0;
    DWORD lod = 0;
    std::uint32_t references = 1;
    std::uint32_t bindings = 0;
    std::vector<Level> levels;
    std::vector<TextureLevel> views;
    SampledTexture sampled;
};

class Texture final : public IDirect3DTexture8, public TextureBase
{
public:
    Texture(Device& device, const PixelFormat& format, D3DPOOL pool, unsigned int width,
            unsigned int height, unsigned int levels);
    ~Texture() override;

    HRESULT QueryInterface(const GUID& interfaceId, void** object) override;
    std::uint32_t AddRef() override { return AddReference(); }
    std::uint32_t Release() override { return ReleaseReference(); }
    HRESULT GetDevice(IDirect3DDevice8** result) override { return GetDeviceOf(result); }
    DWORD SetPriority(DWORD value) override { return SetPriorityValue(value); }
    DWORD GetPriority() override { return priority; }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD SetLOD(DWORD value) override { return SetLevelOfDetail(value); }
    DWORD GetLOD() override { return lod; }
    DWORD GetLevelCount() override { return LevelCount(); }
    HRESULT GetLevelDesc(unsigned int level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(unsigned int level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(unsigned int level, D3DLOCKED_RECT* locked, const RECT* rect,
                     DWORD flags) override
    {
        return LockLevel(level, locked, rect, flags);
    }
    HRESULT UnlockRect(unsigned int level) override { return UnlockLevel(level); }

    const SampledTexture* Sampled() const override { return &sampled; }
    IDirect3DBaseTexture8* Interface() override { return this; }

private:
    std::vector<std::unique_ptr<Surface>> surfaces;
};

class VolumeTexture final : public IDirect3DVolumeTexture8, public TextureBase
{
public:
    VolumeTexture(Device& device, const PixelFormat& format, D3DPOOL pool, unsigned int width,
                  unsigned int height, unsigned int depth, unsigned int levels);

    HRESULT QueryInterface(const GUID& interfaceId, void** object) override;
    std::uint32_t AddRef() override { return AddReference(); }
    std::uint32_t Release() override { return ReleaseReference(); }
    HRESULT GetDevice(IDirect3DDevice8** result) override { return GetDeviceOf(result); }
    DWORD SetPriority(DWORD value) override { return SetPriorityValue(value); }
    DWORD GetPriority() override { return priority; }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
    DWORD SetLOD(DWORD value) override { return SetLevelOfDetail(value); }
    DWORD GetLOD() override { return lod; }
    DWORD GetLevelCount() override { return LevelCount(); }
    HRESULT GetLevelDesc(unsigned int level, D3DVOLUME_DESC* desc) override;
    HRESULT LockBox(unsigned int level, D3DLOCKED_BOX* locked, const D3DBOX* box,
                    DWORD flags) override
    {
        return LockLevelBox(level, locked, box, flags);
    }
    HRESULT UnlockBox(unsigned int level) override { return UnlockLevel(level); }

    IDirect3DBaseTexture8* Interface() override { return this; }
};

// The texture behind an interface this device made, or null.
TextureBase* TextureOf(IDirect3DBaseTexture8* texture);

// 1 + floor(log2(largest side)).
unsigned int FullLevelCount(unsigned int width, unsigned int height, unsigned int depth);

} // namespace quillomard::platform::d3d8
