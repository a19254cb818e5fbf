/*
 * Stores the pixels of surfaces and textures and hands them out through locks. A texture level has
 * its raw bits and, unless the rasteriser can read those directly, an expanded copy that is
 * refreshed on unlock. Surfaces of texture levels own no pixels: their calls and reference counts
 * go to the texture. Textures are kept alive by two counts, the caller's references and the
 * bindings, and are deleted when both are 0. Locks let the device flush before the memory is
 * handed out.
 */
#include "platform/d3d8/resources.h"

#include "platform/d3d8/device.h"

#include <algorithm>
#include <bit>

namespace quillomard::platform::d3d8
{

HRESULT LockRegion(std::uint8_t* bits, unsigned int pitch, unsigned int bytesPerPixel,
                   unsigned int width, unsigned int height, const RECT* rect,
                   D3DLOCKED_RECT* locked)
{
    if (!locked)
        return D3DERR_INVALIDCALL;
    unsigned int left = 0, top = 0;
    if (rect)
    {
        // Empty and reversed rectangles are refused along with those outside the image. The sign
        // tests come first, so right and bottom are known to be positive when they are cast.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
            rect->top >= rect->bottom || static_cast<unsigned int>(rect->right) > width ||
            static_cast<unsigned int>(rect->bottom) > height)
            return D3DERR_INVALIDCALL;
        left = static_cast<unsigned int>(rect->left);
        top = static_cast<unsigned int>(rect->top);
    }
    locked->Pitch = static_cast<int>(pitch);
    // With a pitch of 256 and 4 bytes per pixel, left 3 and top 2 give an offset of 2 * 256 + 3 *
    // 4 = 524. The pitch stays that of the whole image, so callers step by it even in a small
    // rectangle.
    locked->pBits = bits + static_cast<std::size_t>(top) * pitch + left * bytesPerPixel;
    return D3D_OK;
}

unsigned int FullLevelCount(unsigned int width, unsigned int height, unsigned int depth)
{
    // The longest side decides, halving down to 1: 256 x 64 has 9 levels, and so has 300 x 200.
    // The 1u keeps the count at 1 or more if all sizes are 0.
    const unsigned int largest = std::max({width, height, depth, 1u});
    return static_cast<unsigned int>(std::bit_width(largest));
}

TextureBase* TextureOf(IDirect3DBaseTexture8* texture)
{
    // An interface that is not implemented by a TextureBase gives null, just as a null pointer
    // does.
    return texture ? dynamic_cast<TextureBase*>(texture) : nullptr;
}

// Surface

Surface::Surface(Device& device, IUnknown* container, const PixelFormat& format, unsigned int width,
                 unsigned int height, DWORD usage, D3DPOOL pool, bool lockable)
    : device(&device), container(container), format(&format), usage(usage), pool(pool),
      lockable(lockable)
{
    Resize(width, height);
    // A free-standing surface keeps the device alive and gives that reference back in Release. One
    // with a container takes none, since its counting goes to the container.
    if (!container)
        device.AddRef();
}

Surface::Surface(Device& device, TextureBase& texture, unsigned int level)
    : device(&device), texture(&texture), level(level), format(nullptr)
{
    // A level surface leaves format null; its description and locks go through the texture before
    // format would be read.
    container = texture.Interface();
}

Surface::~Surface() = default;

void Surface::Resize(unsigned int newWidth, unsigned int newHeight)
{
    width = newWidth;
    height = newHeight;
    pitch = PitchOf(*format, width);
    // Depth surfaces get no pixel memory here, which is why LockRect refuses them. For others the
    // contents are cleared, and pointers from an earlier lock are no longer valid.
    if (!format->depth)
        bits.assign(static_cast<std::size_t>(pitch) * height, 0);
}

void Surface::BeforeAccess()
{
    device->Flush();
}

HRESULT Surface::QueryInterface(const GUID& interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    if (interfaceId == IID_IUnknown || interfaceId == IID_IDirect3DSurface8)
    {
        AddRef();
        *object = static_cast<IDirect3DSurface8*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t Surface::AddRef()
{
    // Surface and container share one count, so holding either keeps both.
    if (container)
        return container->AddRef();
    return ++references;
}

std::uint32_t Surface::Release()
{
    if (container)
        return container->Release();
    const std::uint32_t left = --references;
    if (left == 0)
    {
        // The device pointer is saved because the member is gone after the delete. The device's
        // own reference is released last, as it may be the one that keeps the device alive while
        // it is told about the resource.
        Device* owner = device;
        owner->ForgetResource(pool);
        delete this;
        owner->Release();
    }
    return left;
}

HRESULT Surface::GetDevice(IDirect3DDevice8** result)
{
    if (!result)
        return D3DERR_INVALIDCALL;
    device->AddRef();
    *result = device;
    return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    // The texture knows the size and format of its levels; the fields below are not set for a
    // level surface.
    if (texture)
    {
        texture->DescribeLevel(level, *desc);
        return D3D_OK;
    }
    *desc = {};
    desc->Format = format->format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage;
    desc->Pool = pool;
    desc->Size = pitch * height;
    desc->Width = width;
    desc->Height = height;
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* result, const RECT* rect, DWORD flags)
{
    if (texture)
        return texture->LockLevel(level, result, rect, flags);
    // A surface can have one lock at a time; a second is refused until UnlockRect.
    if (!lockable || locked || format->depth)
        return D3DERR_INVALIDCALL;
    BeforeAccess();
    const HRESULT code = LockRegion(bits.data(), pitch, format->bytes, width, height, rect, result);
    // A failed LockRegion, for example on a bad rectangle, leaves the surface unlocked.
    locked = code == D3D_OK;
    return code;
}

HRESULT Surface::UnlockRect()
{
    if (texture)
        return texture->UnlockLevel(level);
    if (!locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    return D3D_OK;
}

// TextureBase

TextureBase::TextureBase(Device& device, const PixelFormat& format, D3DPOOL pool,
                         unsigned int width, unsigned int height, unsigned int depth,
                         unsigned int count)
    : device(&device), format(&format), pool(pool)
{
    // Both vectors get their final size before any pointer is taken. The views point into the
    // levels' buffers, so resizing or reassigning those buffers later would leave sampling with
    // dangling pointers.
    levels.resize(count);
    views.resize(count);
    for (unsigned int i = 0; i < count; ++i)
    {
        Level& level = levels[i];
        // Sizes halve per level but stop at 1: 8 x 2 becomes 4 x 1 and then 2 x 1.
        level.width = std::max(1u, width >> i);
        level.height = std::max(1u, height >> i);
        level.depth = std::max(1u, depth >> i);
        level.pitch = PitchOf(format, level.width);
        level.slicePitch = level.pitch * level.height;
        level.bits.assign(static_cast<std::size_t>(level.slicePitch) * level.depth, 0);
        // A8R8G8B8 already has the sampled layout, so a flat level is read straight from its bits
        // and needs no copy.
        const bool direct = format.format == D3DFMT_A8R8G8B8 && level.depth == 1;
        if (!direct)
            level.expanded.assign(static_cast<std::size_t>(level.width) * level.height, 0);
        // The copy must match the zeroed bits from the start, and 0 is not its value in every
        // format: X8R8G8B8 expands to opaque black, 0xFF000000.
        Expand(i);
        views[i].texels = direct ? reinterpret_cast<const std::uint32_t*>(level.bits.data())
                                 : level.expanded.data();
        views[i].width = level.width;
        views[i].height = level.height;
    }
    sampled.levels = views.data();
    sampled.levelCount = count;
    // Balanced in ReleaseReference when the caller's count reaches 0.
    device.AddRef();
}

void TextureBase::Unbind()
{
    // The last binding deletes a texture that callers have already released. The device is not
    // released here, because ReleaseReference did so when the references ran out.
    if (--bindings == 0 && references == 0)
        delete this;
}

std::uint32_t TextureBase::AddReference()
{
    // A texture with no references can still be alive through a binding. Taking a new reference
    // then has to hold the device again.
    if (references++ == 0)
        device->AddRef();
    return references;
}

std::uint32_t TextureBase::ReleaseReference()
{
    // At 0 references the device is told and released, but the object stays if something still
    // binds it, and Unbind deletes it later. The owner is copied first because the member may be
    // gone by the time it is released.
    const std::uint32_t left = --references;
    if (left == 0)
    {
        Device* owner = device;
        owner->ForgetResource(pool);
        if (bindings == 0)
            delete this;
        owner->Release();
    }
    return left;
}

HRESULT TextureBase::GetDeviceOf(IDirect3DDevice8** result)
{
    if (!result)
        return D3DERR_INVALIDCALL;
    device->AddRef();
    *result = device;
    return D3D_OK;
}

DWORD TextureBase::SetPriorityValue(DWORD value)
{
    const DWORD previous = priority;
    // Priority is kept for managed textures alone; for other pools the call returns the old value
    // and changes nothing.
    if (pool == D3DPOOL_MANAGED)
        priority = value;
    return previous;
}

DWORD TextureBase::SetLevelOfDetail(DWORD value)
{
    const DWORD previous = lod;
    if (pool == D3DPOOL_MANAGED)
    {
        // The device flushes work queued with this texture before the value changes, so that work
        // does not pick up the new one.
        device->FlushIfQueued(this);
        // Clamped to the smallest level: with 4 levels a value of 9 becomes 3.
        lod = std::min<DWORD>(value, LevelCount() - 1);
    }
    return previous;
}

void TextureBase::Expand(unsigned int index)
{
    Level& level = levels[index];
    // Levels sampled straight from their bits have no copy to refresh.
    if (level.expanded.empty())
        return;
    // Volumes are not sampled; their first slice stands for them.
    for (unsigned int y = 0; y < level.height; ++y)
        format->expand(level.bits.data() + static_cast<std::size_t>(y) * level.pitch,
                       level.expanded.data() + static_cast<std::size_t>(y) * level.width,
                       level.width);
}

HRESULT TextureBase::LockLevel(unsigned int index, D3DLOCKED_RECT* locked, const RECT* rect,
                               DWORD flags)
{
    // Levels with more than one slice must be locked with LockLevelBox.
    if (index >= levels.size() || levels[index].locked || levels[index].depth != 1)
        return D3DERR_INVALIDCALL;
    Level& level = levels[index];
    // Flushing comes before the pointer is handed out, so queued drawing does not see the caller's
    // writes.
    device->FlushIfQueued(this);
    const HRESULT code = LockRegion(level.bits.data(), level.pitch, format->bytes, level.width,
                                    level.height, rect, locked);
    level.locked = code == D3D_OK;
    level.readOnly = (flags & D3DLOCK_READONLY) != 0;
    return code;
}

HRESULT TextureBase::LockLevelBox(unsigned int index, D3DLOCKED_BOX* locked, const D3DBOX* box,
                                  DWORD flags)
{
    if (index >= levels.size() || levels[index].locked || !locked)
        return D3DERR_INVALIDCALL;
    Level& level = levels[index];
    unsigned int left = 0, top = 0, front = 0;
    if (box)
    {
        // Box coordinates are checked for order and upper bound only, as they are compared with
        // unsigned sizes. An empty box is refused.
        if (box->Left >= box->Right || box->Top >= box->Bottom || box->Front >= box->Back ||
            box->Right > level.width || box->Bottom > level.height || box->Back > level.depth)
            return D3DERR_INVALIDCALL;
        left = box->Left;
        top = box->Top;
        front = box->Front;
    }
    device->FlushIfQueued(this);
    locked->RowPitch = static_cast<int>(level.pitch);
    locked->SlicePitch = static_cast<int>(level.slicePitch);
    // In an 8 x 8 level of 4-byte texels the row pitch is 32 and the slice pitch 256, so front 1,
    // top 2, left 3 starts at 256 + 64 + 12 = 332.
    locked->pBits = level.bits.data() + static_cast<std::size_t>(front) * level.slicePitch +
                    static_cast<std::size_t>(top) * level.pitch + left * format->bytes;
    level.locked = true;
    level.readOnly = (flags & D3DLOCK_READONLY) != 0;
    return D3D_OK;
}

HRESULT TextureBase::UnlockLevel(unsigned int index)
{
    if (index >= levels.size() || !levels[index].locked)
        return D3DERR_INVALIDCALL;
    levels[index].locked = false;
    // Writes to a level with an expanded copy reach the sampler here, and the copy is rebuilt as a
    // whole even if a small rectangle was locked. A read-only lock skips that work, so anything
    // written under it would not show.
    if (!levels[index].readOnly)
        Expand(index);
    return D3D_OK;
}

void TextureBase::DescribeLevel(unsigned int index, D3DSURFACE_DESC& desc) const
{
    // The index is not checked here; callers must pass a valid level.
    const Level& level = levels[index];
    desc = {};
    desc.Format = format->format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Pool = pool;
    desc.Size = level.slicePitch;
    desc.Width = level.width;
    desc.Height = level.height;
}

void TextureBase::DescribeLevel(unsigned int index, D3DVOLUME_DESC& desc) const
{
    const Level& level = levels[index];
    desc = {};
    desc.Format = format->format;
    desc.Pool = pool;
    // The size covers all slices, unlike the surface description, which counts one.
    desc.Size = level.slicePitch * level.depth;
    desc.Width = level.width;
    desc.Height = level.height;
    desc.Depth = level.depth;
}

// Texture

Texture::Texture(Device& device, const PixelFormat& format, D3DPOOL pool, unsigned int width,
                 unsigned int height, unsigned int levelCount)
    : TextureBase(device, format, pool, width, height, 1, levelCount)
{
    // One surface per level is made up front and owned by the texture, so repeated GetSurfaceLevel
    // calls return the same object.
    for (unsigned int i = 0; i < levelCount; ++i)
        surfaces.push_back(std::make_unique<Surface>(device, *this, i));
}

Texture::~Texture() = default;

HRESULT Texture::QueryInterface(const GUID& interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    if (interfaceId == IID_IUnknown || interfaceId == IID_IDirect3DResource8 ||
        interfaceId == IID_IDirect3DBaseTexture8 || interfaceId == IID_IDirect3DTexture8)
    {
        AddRef();
        *object = static_cast<IDirect3DTexture8*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT Texture::GetLevelDesc(unsigned int level, D3DSURFACE_DESC* desc)
{
    if (level >= levels.size() || !desc)
        return D3DERR_INVALIDCALL;
    DescribeLevel(level, *desc);
    return D3D_OK;
}

HRESULT Texture::GetSurfaceLevel(unsigned int level, IDirect3DSurface8** surface)
{
    if (level >= levels.size() || !surface)
        return D3DERR_INVALIDCALL;
    // The reference is taken on the texture because releasing the surface releases its container,
    // which is this texture.
    AddRef();
    *surface = surfaces[level].get();
    return D3D_OK;
}

// VolumeTexture

VolumeTexture::VolumeTexture(Device& device, const PixelFormat& format, D3DPOOL pool,
                             unsigned int width, unsigned int height, unsigned int depth,
                             unsigned int levelCount)
    : TextureBase(device, format, pool, width, height, depth, levelCount)
{
}

HRESULT VolumeTexture::QueryInterface(const GUID& interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    // IID_IDirect3DTexture8 is not accepted here, so a caller can tell volume textures from flat
    // ones by asking.
    if (interfaceId == IID_IUnknown || interfaceId == IID_IDirect3DResource8 ||
        interfaceId == IID_IDirect3DBaseTexture8 || interfaceId == IID_IDirect3DVolumeTexture8)
    {
        AddRef();
        *object = static_cast<IDirect3DVolumeTexture8*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT VolumeTexture::GetLevelDesc(unsigned int level, D3DVOLUME_DESC* desc)
{
    if (level >= levels.size() || !desc)
        return D3DERR_INVALIDCALL;
    DescribeLevel(level, *desc);
    return D3D_OK;
}

} // namespace quillomard::platform::d3d8
