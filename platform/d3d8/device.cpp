/*
 * Runs a Direct3D 8 device in software. Setters change the live state or, between BeginStateBlock
 * and EndStateBlock, the block being recorded; clears and draws check their arguments and append
 * to one queue, which keeps their order. Flush has the back end execute that queue on the first
 * back buffer and the depth array, and it must run before those pixels are read or the buffers
 * change. Dirty flags let successive draws share a pixel state, and Bind and Unbind hold textures
 * while stages or queued draws use them. After a loss, drawing calls succeed without effect until
 * Reset.
 */
#include "platform/d3d8/device.h"

#include "platform/d3d8/direct3d.h"
#include "platform/desktop.h"
#include "platform/verticalblank.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quillomard::platform
{

namespace d3d8
{

namespace
{

// Limits back buffers and image surfaces alike. At 4 bytes a pixel the largest back buffer takes
// 8192 * 8192 * 4 = 268,435,456 bytes, which still fits in 32 bits.
constexpr unsigned int kMaxBackBufferSide = 8192;
constexpr unsigned int kMaxBackBuffers = 3;

// Each element is a row of a times a column of b. With row vectors the product applies a first and
// b second, which is why draws multiply world, view and projection in that order.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}

// Gives null both for a null pointer and for a device of some other class, so callers need a
// single test.
Device* DeviceOf(IDirect3DDevice8* device)
{
    return device ? dynamic_cast<Device*>(device) : nullptr;
}

// The pixels of a surface for reading or writing, whichever kind it is.
class SurfaceAccess
{
public:
    // Pixels are reached in one of two ways. A surface with bits of its own is used directly,
    // after BeforeAccess and without a lock; any other is locked here and unlocked by the
    // destructor. The downcast is unchecked, so the interface must belong to a Surface. The
    // parameter hides the member of the same name, hence the this-> where the member is meant.
    explicit SurfaceAccess(IDirect3DSurface8& surface) : surface(static_cast<Surface&>(surface))
    {
        surface.GetDesc(&desc);
        if (this->surface.Bits())
        {
            this->surface.BeforeAccess();
            locked.pBits = this->surface.Bits();
            locked.Pitch = static_cast<int>(this->surface.Pitch());
        }
        else if (surface.LockRect(&locked, nullptr, 0) == D3D_OK)
            unlock = true;
    }
    ~SurfaceAccess()
    {
        if (unlock)
            surface.UnlockRect();
    }
    // A copy would unlock the same surface a second time.
    SurfaceAccess(const SurfaceAccess&) = delete;
    SurfaceAccess& operator=(const SurfaceAccess&) = delete;

    bool Valid() const { return locked.pBits != nullptr; }
    // The row number is widened before the multiplication, so the byte offset is not computed in
    // 32 bits.
    std::uint8_t* Row(unsigned int y) const
    {
        return static_cast<std::uint8_t*>(locked.pBits) +
               static_cast<std::size_t>(y) * locked.Pitch;
    }

    D3DSURFACE_DESC desc;

private:
    Surface& surface;
    D3DLOCKED_RECT locked;
    bool unlock = false;
};

} // namespace

// Fills in what the caller left open and then checks the result. The record may already be changed
// when false comes back, so a caller that needs the original on failure must pass a copy, as Reset
// does. A windowed request of 0 by 0 for a client area of 640 by 480 becomes 640 by 480; in
// full-screen mode a zero size is refused.
bool Device::CheckPresentParameters(D3DPRESENT_PARAMETERS& p, HWND focusWindow)
{
    const HWND window = p.hDeviceWindow ? p.hDeviceWindow : focusWindow;
    if (p.Windowed && (p.BackBufferWidth == 0 || p.BackBufferHeight == 0))
    {
        RECT client;
        if (!window || !GetClientRect(window, client))
            return false;
        // Each side is filled separately, so a caller may fix one and leave the other to the
        // window. An empty client area leaves a 0, which the range check below refuses.
        if (p.BackBufferWidth == 0)
            p.BackBufferWidth = static_cast<unsigned int>(client.right - client.left);
        if (p.BackBufferHeight == 0)
            p.BackBufferHeight = static_cast<unsigned int>(client.bottom - client.top);
    }
    // A full-screen request must name its format: left unknown, it fails the format check below.
    if (p.BackBufferFormat == D3DFMT_UNKNOWN && p.Windowed)
        p.BackBufferFormat = D3DFMT_A8R8G8B8;
    if (p.BackBufferCount == 0)
        p.BackBufferCount = 1;
    const bool copy =
        p.SwapEffect == D3DSWAPEFFECT_COPY || p.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 ||
        p.BackBufferWidth > kMaxBackBufferSide || p.BackBufferHeight > kMaxBackBufferSide ||
        (p.BackBufferFormat != D3DFMT_A8R8G8B8 && p.BackBufferFormat != D3DFMT_X8R8G8B8) ||
        p.BackBufferCount > kMaxBackBuffers || (copy && p.BackBufferCount != 1) ||
        p.MultiSampleType != D3DMULTISAMPLE_NONE || p.SwapEffect < D3DSWAPEFFECT_DISCARD ||
        p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC || (p.Flags & ~D3DPRESENTFLAG_LOCKABLE_BACKBUFFER))
        return false;
    // CreateBuffers dereferences the looked-up format without a test of its own and relies on this
    // check.
    if (p.EnableAutoDepthStencil)
    {
        const PixelFormat* format = FindPixelFormat(p.AutoDepthStencilFormat);
        if (!format || !format->depth)
            return false;
    }
    return true;
}

// The parameters must already have passed CheckPresentParameters, because CreateBuffers does not
// check them again. The reference taken here keeps the parent object alive until the destructor
// gives it back.
Device::Device(IDirect3D8& direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation,
               const D3DPRESENT_PARAMETERS& parameters)
    : direct3d(&direct3d), creation(creation), parameters(parameters)
{
    direct3d.AddRef();
    CreateBuffers();
    ResetState();
    TakeScreen();
}

// Commands still queued are dropped, not drawn. The queue is cleared before its textures are
// unbound, because its states refer to their images. State blocks and stages are then emptied
// while the device's members still exist, and the parent object is released last.
Device::~Device()
{
    if (screenWindow)
        SetWindowFullscreen(screenWindow, false);
    queue.Clear();
    for (TextureBase* texture : queuedTextures)
        texture->Unbind();
    recording.reset();
    blocks.clear();
    for (unsigned int stage = 0; stage < kStageCount; ++stage)
        ApplyTexture(stage, nullptr);
    direct3d->Release();
}

void Device::CreateBuffers()
{
    // A caller may still point at a buffer it should have released before a
    // reset: buffers that cannot be kept are retired, never freed early.
    const PixelFormat& format = *FindPixelFormat(parameters.BackBufferFormat);
    const bool lockable = parameters.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    // The list never shrinks. After a change from three buffers to one, the other two stay and are
    // resized as well, while GetBackBuffer limits its index by the current count.
    if (backBuffers.size() < parameters.BackBufferCount)
        backBuffers.resize(parameters.BackBufferCount);
    for (std::unique_ptr<Surface>& buffer : backBuffers)
    {
        // Formats are compared by address, as both come from FindPixelFormat. A match is resized
        // in place, so surface pointers handed out earlier still name a current buffer after the
        // reset.
        if (buffer && &buffer->Format() == &format && buffer->Lockable() == lockable)
        {
            buffer->Resize(parameters.BackBufferWidth, parameters.BackBufferHeight);
            continue;
        }
        if (buffer)
            retired.push_back(std::move(buffer));
        buffer = std::make_unique<Surface>(*this, this, format, parameters.BackBufferWidth,
                                           parameters.BackBufferHeight, D3DUSAGE_RENDERTARGET,
                                           D3DPOOL_DEFAULT, lockable);
    }
    // Unlike a back buffer, the depth surface is replaced every time, even if nothing about it
    // changed.
    if (depthSurface)
        retired.push_back(std::move(depthSurface));
    depth.clear();
    if (parameters.EnableAutoDepthStencil)
    {
        depthSurface = std::make_unique<Surface>(
            *this, this, *FindPixelFormat(parameters.AutoDepthStencilFormat),
            parameters.BackBufferWidth, parameters.BackBufferHeight, D3DUSAGE_DEPTHSTENCIL,
            D3DPOOL_DEFAULT, false);
        // One float per pixel, set to 1.0, the far end of the range: 640 by 480 needs 307,200
        // values. Without a depth buffer the array stays empty, and Target reads that as no depth.
        depth.assign(static_cast<std::size_t>(parameters.BackBufferWidth) *
                         parameters.BackBufferHeight,
                     1.0f);
    }
}

// Works out which window should fill the screen, 0 meaning none, and acts on a difference alone. A
// reset that keeps the same full-screen window therefore does not leave and re-enter full screen.
// The old window is let go before the new one is taken.
void Device::TakeScreen()
{
    const HWND window = parameters.Windowed        ? 0
                        : parameters.hDeviceWindow ? parameters.hDeviceWindow
                                                   : creation.hFocusWindow;
    if (window == screenWindow)
        return;
    if (screenWindow)
        SetWindowFullscreen(screenWindow, false);
    screenWindow = window;
    if (screenWindow)
        SetWindowFullscreen(screenWindow, true);
}

// Stages are emptied through ApplyTexture so that textures still set are unbound, not just
// forgotten. The viewport returns to the whole back buffer, and both dirty flags are raised
// because everything derived from the old state is void.
void Device::ResetState()
{
    for (unsigned int stage = 0; stage < kStageCount; ++stage)
        ApplyTexture(stage, nullptr);
    D3DVIEWPORT8 viewport;
    viewport.Width = parameters.BackBufferWidth;
    viewport.Height = parameters.BackBufferHeight;
    SetDefaultState(state, parameters.EnableAutoDepthStencil, viewport);
    state.vertexShader = D3DFVF_XYZ;
    pixelStateDirty = transformDirty = true;
}

HRESULT Device::QueryInterface(const GUID& interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    if (interfaceId == IID_IUnknown || interfaceId == IID_IDirect3DDevice8)
    {
        AddRef();
        *object = static_cast<IDirect3DDevice8*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t Device::AddRef()
{
    return ++references;
}

// The count is copied first, since the member no longer exists after the delete.
std::uint32_t Device::Release()
{
    const std::uint32_t left = --references;
    if (left == 0)
        delete this;
    return left;
}

// A lost device does not go straight back to work. Ending the loss moves it to notReset, and Reset
// alone makes it operational. Ending a loss that never began changes nothing.
void Device::SetLost(bool lost)
{
    if (lost)
        status = Status::lost;
    else if (status == Status::lost)
        status = Status::notReset;
}

HRESULT Device::TestCooperativeLevel()
{
    switch (status)
    {
    case Status::lost:
        return D3DERR_DEVICELOST;
    case Status::notReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

// The caller receives a reference of its own and has to release it.
HRESULT Device::GetDirect3D(IDirect3D8** result)
{
    if (!result)
        return D3DERR_INVALIDCALL;
    direct3d->AddRef();
    *result = direct3d;
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps)
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    DescribeCaps(creation.DeviceType, *caps);
    return D3D_OK;
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* mode)
{
    if (!mode)
        return D3DERR_INVALIDCALL;
    *mode = CurrentDisplayMode();
    return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* result)
{
    if (!result)
        return D3DERR_INVALIDCALL;
    *result = creation;
    return D3D_OK;
}

// Nothing changes until the checks have passed, so a refused reset leaves the device as it was.
// Textures in the default pool must be released first. Finished state blocks survive, but one
// still being recorded is thrown away.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* newParameters)
{
    if (!newParameters)
        return D3DERR_INVALIDCALL;
    if (status == Status::lost)
        return D3DERR_DEVICELOST;
    // Checked in a copy, because the check fills in defaults even when it then fails; the caller's
    // record is written on success alone.
    D3DPRESENT_PARAMETERS checked = *newParameters;
    if (defaultPoolResources > 0 || !CheckPresentParameters(checked, creation.hFocusWindow))
        return D3DERR_INVALIDCALL;
    *newParameters = checked;
    // Queued commands were made for the old buffers, so they have to run before CreateBuffers
    // resizes or replaces those.
    Flush();
    parameters = checked;
    CreateBuffers();
    recording.reset();
    ResetState();
    TakeScreen();
    inScene = false;
    status = Status::operational;
    return D3D_OK;
}

// Shows the first back buffer, the one that is drawn to; the buffers are not rotated. Partial
// presents are refused. If the window is missing or gives no pixels, the call still succeeds and
// nothing is shown.
HRESULT Device::Present(const RECT* source, const RECT* destination, HWND window,
                        const void* dirtyRegion)
{
    if (source || destination || dirtyRegion)
        return D3DERR_INVALIDCALL;
    // This also covers a device whose loss has ended but which has not been reset.
    if (status != Status::operational)
        return D3DERR_DEVICELOST;
    Flush();
    if (!window)
        window = parameters.hDeviceWindow ? parameters.hDeviceWindow : creation.hFocusWindow;
    WindowPixels pixels;
    if (!window || !GetWindowPixels(window, pixels))
        return D3D_OK;
    const Surface& buffer = *backBuffers.front();
    // The picture is cut to the smaller size and not stretched: an 800 by 600 buffer in a 640 by
    // 480 window shows its top-left 640 by 480 pixels.
    const unsigned int width = std::min(pixels.width, buffer.Width());
    const unsigned int height = std::min(pixels.height, buffer.Height());
    // Copied row by row because window and buffer have strides of their own. A pixel is 4 bytes,
    // since CheckPresentParameters lets through two 32-bit formats and no others.
    for (unsigned int y = 0; y < height; ++y)
        std::memcpy(reinterpret_cast<std::uint8_t*>(pixels.pixels) +
                        static_cast<std::size_t>(y) * pixels.stride,
                    backBuffers.front()->Bits() + static_cast<std::size_t>(y) * buffer.Pitch(),
                    width * 4);
    // Vertical sync: a windowed chain asks for it by its swap effect, a
    // full-screen one by any interval but immediate (the default is one).
    if (parameters.Windowed
            ? parameters.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC
            : parameters.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE)
        WaitForVerticalBlank();
    PresentWindowPixels(window, nullptr);
    return D3D_OK;
}

// The device owns the buffers, so the reference is added to the device: holding it keeps the
// surface alive. The index is limited by the current buffer count, as the list may hold more.
HRESULT Device::GetBackBuffer(unsigned int index, D3DBACKBUFFER_TYPE type,
                              IDirect3DSurface8** surface)
{
    if (!surface || index >= parameters.BackBufferCount || type != D3DBACKBUFFER_TYPE_MONO)
        return D3DERR_INVALIDCALL;
    AddRef();
    *surface = backBuffers[index].get();
    return D3D_OK;
}

// Builds a picture of the whole display: opaque black, with this device's window laid over it. The
// destination must be A8R8G8B8 and exactly as large as the display mode, because nothing is scaled
// or converted.
HRESULT Device::GetFrontBuffer(IDirect3DSurface8* destination)
{
    const D3DDISPLAYMODE mode = CurrentDisplayMode();
    D3DSURFACE_DESC desc;
    if (!destination || destination->GetDesc(&desc) != D3D_OK || desc.Format != D3DFMT_A8R8G8B8 ||
        desc.Width != mode.Width || desc.Height != mode.Height)
        return D3DERR_INVALIDCALL;
    SurfaceAccess target(*destination);
    if (!target.Valid())
        return D3DERR_INVALIDCALL;
    // The back buffer may be the source further down, so queued drawing has to reach it first.
    Flush();
    for (unsigned int y = 0; y < mode.Height; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(target.Row(y)), mode.Width, 0xFF000000u);
    // What the screen shows of this device: its window's pixels where the
    // window lies, or the back buffer at the origin when it has none.
    const HWND window = parameters.hDeviceWindow ? parameters.hDeviceWindow : creation.hFocusWindow;
    WindowPixels pixels;
    POINT origin;
    const std::uint8_t* bits = backBuffers.front()->Bits();
    std::size_t pitch = backBuffers.front()->Pitch();
    unsigned int width = backBuffers.front()->Width();
    unsigned int height = backBuffers.front()->Height();
    if (window && GetWindowPixels(window, pixels) && ClientToScreen(window, origin))
    {
        // The front buffer's first pixel is the display's top-left corner.
        DisplaySettings desktop;
        // Screen coordinates count from the desktop's origin, the result from this display's
        // corner. With the display's left edge at 1920, a window at 2000 starts in column 80.
        if (GetDesktopDisplaySettings(desktop))
        {
            origin.x -= desktop.left;
            origin.y -= desktop.top;
        }
        bits = reinterpret_cast<const std::uint8_t*>(pixels.pixels);
        pitch = pixels.stride;
        width = pixels.width;
        height = pixels.height;
    }
    for (unsigned int y = 0; y < height; ++y)
    {
        // Signed, because the window may reach beyond the display on any side. With origin.x at
        // -10, the first ten pixels of each row are skipped and pixel 10 lands in column 0.
        const long screenY = origin.y + static_cast<long>(y);
        if (screenY < 0 || screenY >= static_cast<long>(mode.Height))
            continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(bits + y * pitch);
        auto* out =
            reinterpret_cast<std::uint32_t*>(target.Row(static_cast<unsigned int>(screenY)));
        for (unsigned int x = 0; x < width; ++x)
        {
            const long screenX = origin.x + static_cast<long>(x);
            // The top byte is forced to 0xFF so that the result is opaque whatever the window held
            // there.
            if (screenX >= 0 && screenX < static_cast<long>(mode.Width))
                out[screenX] = row[x] | 0xFF000000u;
        }
    }
    return D3D_OK;
}

// Drawing always goes to back buffer 0, so that is the render target, and the reference rules of
// GetBackBuffer apply.
HRESULT Device::GetRenderTarget(IDirect3DSurface8** surface)
{
    return GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, surface);
}

// The result is cleared before the test, so a device without a depth buffer hands back null
// together with the error.
HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (!depthSurface)
        return D3DERR_NOTFOUND;
    AddRef();
    *surface = depthSurface.get();
    return D3D_OK;
}

// Asking for 0 levels means the full mip chain, and more than that is refused: a 256 by 64 texture
// has nine levels, 256 down to 1. A usage other than 0, the scratch pool and sides above 4096 are
// refused too.
HRESULT Device::CreateTexture(unsigned int width, unsigned int height, unsigned int levels,
                              DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture8** texture)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const PixelFormat* entry = FindPixelFormat(format);
    // This runs before the size check, so FullLevelCount also meets sides of 0.
    const unsigned int full = FullLevelCount(width, height, 1);
    if (!entry || !entry->texture || usage != 0 || pool > D3DPOOL_SYSTEMMEM || width == 0 ||
        height == 0 || width > 4096 || height > 4096 || levels > full)
        return D3DERR_INVALIDCALL;
    Texture* created =
        new (std::nothrow) Texture(*this, *entry, pool, width, height, levels ? levels : full);
    if (!created)
        return E_OUTOFMEMORY;
    // Counted after the allocation has succeeded, so a failed creation cannot block a later Reset.
    // ForgetResource takes the count back.
    if (pool == D3DPOOL_DEFAULT)
        ++defaultPoolResources;
    *texture = created;
    return D3D_OK;
}

// Follows CreateTexture with a third side that takes part in the level count. Sides are limited to
// 256: at 4 bytes a texel, 256 * 256 * 256 already takes 67,108,864 bytes for the top level.
HRESULT Device::CreateVolumeTexture(unsigned int width, unsigned int height, unsigned int depthSize,
                                    unsigned int levels, DWORD usage, D3DFORMAT format,
                                    D3DPOOL pool, IDirect3DVolumeTexture8** texture)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const PixelFormat* entry = FindPixelFormat(format);
    const unsigned int full = FullLevelCount(width, height, depthSize);
    if (!entry || !entry->texture || usage != 0 || pool > D3DPOOL_SYSTEMMEM || width == 0 ||
        height == 0 || depthSize == 0 || width > 256 || height > 256 || depthSize > 256 ||
        levels > full)
        return D3DERR_INVALIDCALL;
    VolumeTexture* created = new (std::nothrow)
        VolumeTexture(*this, *entry, pool, width, height, depthSize, levels ? levels : full);
    if (!created)
        return E_OUTOFMEMORY;
    if (pool == D3DPOOL_DEFAULT)
        ++defaultPoolResources;
    *texture = created;
    return D3D_OK;
}

// Makes a lockable surface in system memory. It lies outside the default pool, so it is not
// counted and does not stand in the way of a Reset.
HRESULT Device::CreateImageSurface(unsigned int width, unsigned int height, D3DFORMAT format,
                                   IDirect3DSurface8** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const PixelFormat* entry = FindPixelFormat(format);
    if (!entry || !entry->texture || width == 0 || height == 0 || width > kMaxBackBufferSide ||
        height > kMaxBackBufferSide)
        return D3DERR_INVALIDCALL;
    *surface = new Surface(*this, nullptr, *entry, width, height, 0, D3DPOOL_SYSTEMMEM, true);
    return D3D_OK;
}

// Copies pixels between two different surfaces of the same colour format, without scaling or
// conversion. Null rects mean the whole source, whatever the count says; null points place each
// rectangle at its own source position.
HRESULT Device::CopyRects(IDirect3DSurface8* source, const RECT* rects, unsigned int count,
                          IDirect3DSurface8* destination, const POINT* points)
{
    if (!source || !destination || source == destination || (rects && count == 0))
        return D3DERR_INVALIDCALL;
    // Both guards live until the function returns, so any lock they took is undone on every path,
    // the refusals included.
    SurfaceAccess from(*source);
    SurfaceAccess to(*destination);
    const PixelFormat* format = FindPixelFormat(from.desc.Format);
    if (!from.Valid() || !to.Valid() || from.desc.Format != to.desc.Format || format->depth)
        return D3DERR_INVALIDCALL;
    const RECT whole{0, 0, static_cast<std::int32_t>(from.desc.Width),
                     static_cast<std::int32_t>(from.desc.Height)};
    if (!rects)
        count = 1;
    // Check every rectangle before copying any.
    for (int pass = 0; pass < 2; ++pass)
        for (unsigned int i = 0; i < count; ++i)
        {
            const RECT& r = rects ? rects[i] : whole;
            const POINT p = points ? points[i] : POINT{r.left, r.top};
            if (pass == 0)
            {
                // Right and bottom lie just outside the rectangle, and empty ones are refused.
                // Nothing is clipped: a rectangle 16 wide placed at x = 250 in a destination 256
                // wide ends at 266 and fails the call.
                if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
                    r.right > whole.right || r.bottom > whole.bottom || p.x < 0 || p.y < 0 ||
                    p.x + (r.right - r.left) > static_cast<std::int32_t>(to.desc.Width) ||
                    p.y + (r.bottom - r.top) > static_cast<std::int32_t>(to.desc.Height))
                    return D3DERR_INVALIDCALL;
                continue;
            }
            const std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * format->bytes;
            for (std::int32_t y = 0; y < r.bottom - r.top; ++y)
                std::memmove(
                    to.Row(static_cast<unsigned int>(p.y + y)) + p.x * format->bytes,
                    from.Row(static_cast<unsigned int>(r.top + y)) + r.left * format->bytes, bytes);
        }
    return D3D_OK;
}

// Scenes do not nest. The flag gates DrawPrimitiveUP; Clear works outside a scene too.
HRESULT Device::BeginScene()
{
    if (inScene)
        return D3DERR_INVALIDCALL;
    inScene = true;
    return D3D_OK;
}

// Nothing is drawn here: the queue stays pending until something calls Flush.
HRESULT Device::EndScene()
{
    if (!inScene)
        return D3DERR_INVALIDCALL;
    inScene = false;
    return D3D_OK;
}

// Queues one command per visible rectangle, or a single one for the viewport when the count is 0.
// Clearing depth or stencil needs a depth format that has it. The last argument, the stencil
// value, is not used.
HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD)
{
    const PixelFormat* depthFormat = depthSurface ? &depthSurface->Format() : nullptr;
    if ((count > 0 && !rects) || flags == 0 ||
        (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) ||
        ((flags & D3DCLEAR_ZBUFFER) && !depthFormat) ||
        ((flags & D3DCLEAR_STENCIL) && !(depthFormat && depthFormat->stencil)) || z < 0.0f ||
        z > 1.0f)
        return D3DERR_INVALIDCALL;
    // The arguments were checked first, so a wrong call still fails on a lost device, while a
    // correct one succeeds and queues nothing.
    if (status != Status::operational)
        return D3D_OK;
    const Rect viewport = ViewportRect();
    Command command;
    command.kind = Command::clear;
    command.clearColor = flags & D3DCLEAR_TARGET;
    command.clearDepth = flags & D3DCLEAR_ZBUFFER;
    command.color = color;
    command.depth = z;
    if (count == 0)
    {
        command.clip = viewport;
        queue.commands.push_back(command);
    }
    for (DWORD i = 0; i < count; ++i)
    {
        // Cut to the viewport: -10, -10, 50, 50 in a viewport of 640 by 480 becomes 0, 0, 50, 50.
        // A rectangle with nothing left adds no command.
        command.clip = {std::max(rects[i].x1, viewport.left), std::max(rects[i].y1, viewport.top),
                        std::min(rects[i].x2, viewport.right),
                        std::min(rects[i].y2, viewport.bottom)};
        if (command.clip.left < command.clip.right && command.clip.top < command.clip.bottom)
            queue.commands.push_back(command);
    }
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix)
{
    const int slot = TransformSlotOf(type);
    if (slot < 0 || !matrix)
        return D3DERR_INVALIDCALL;
    // While a block is recorded, the setters write to it and mark the entry in its mask; the live
    // state, and so drawing, stays as it was.
    if (Recording())
    {
        recording->mask.transforms.set(slot);
        recording->values.transforms[slot] = *matrix;
        return D3D_OK;
    }
    state.transforms[slot] = *matrix;
    // The pixel state is marked as well, because its w-buffer scale is derived from the projection
    // matrix.
    transformDirty = pixelStateDirty = true;
    return D3D_OK;
}

// Reads the live state, also during a recording, so a value just recorded does not show up here.
HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix)
{
    const int slot = TransformSlotOf(type);
    if (slot < 0 || !matrix)
        return D3DERR_INVALIDCALL;
    *matrix = state.transforms[slot];
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* viewport)
{
    // The edges are summed in 64 bits, where they cannot wrap back inside the
    // target; the depth tests are written so that a NaN fails them.
    if (!viewport || viewport->Width == 0 || viewport->Height == 0 ||
        std::uint64_t{viewport->X} + viewport->Width > parameters.BackBufferWidth ||
        std::uint64_t{viewport->Y} + viewport->Height > parameters.BackBufferHeight ||
        !(viewport->MinZ >= 0.0f) || !(viewport->MaxZ <= 1.0f) ||
        !(viewport->MinZ <= viewport->MaxZ))
        return D3DERR_INVALIDCALL;
    if (Recording())
    {
        recording->mask.viewport = true;
        recording->values.viewport = *viewport;
        return D3D_OK;
    }
    // No dirty flag is needed, since each draw and clear reads the viewport afresh.
    state.viewport = *viewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT8* viewport)
{
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = state.viewport;
    return D3D_OK;
}

// The type is checked, as it indexes an array; the value is stored as given.
HRESULT Device::SetRenderState(D3DRENDERSTATETYPE type, DWORD value)
{
    if (type == 0 || type >= kRenderStateCount)
        return D3DERR_INVALIDCALL;
    if (Recording())
    {
        recording->mask.renderStates.set(type);
        recording->values.renderStates[type] = value;
        return D3D_OK;
    }
    state.renderStates[type] = value;
    pixelStateDirty = true;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE type, DWORD* value)
{
    if (type == 0 || type >= kRenderStateCount || !value)
        return D3DERR_INVALIDCALL;
    *value = state.renderStates[type];
    return D3D_OK;
}

// Tokens are positions plus one, which leaves 0 free to mean no block: token 1 is blocks[0]. A
// deleted block's slot is empty and also gives null.
StateBlock* Device::Block(DWORD token)
{
    if (token == 0 || token > blocks.size())
        return nullptr;
    return blocks[token - 1].get();
}

HRESULT Device::BeginStateBlock()
{
    if (Recording())
        return D3DERR_INVALIDCALL;
    recording = std::make_unique<StateBlock>();
    return D3D_OK;
}

// Moving the block into the list leaves the recording pointer empty, and that ends the recording.
// If the second of three slots is free, the new block goes there and gets token 2.
HRESULT Device::EndStateBlock(DWORD* token)
{
    if (!token || !Recording())
        return D3DERR_INVALIDCALL;
    // Reuse the slot of a deleted block, so tokens stay small.
    auto free = std::find(blocks.begin(), blocks.end(), nullptr);
    // The iterator is taken from insert, because growing the list may invalidate the old one.
    if (free == blocks.end())
        free = blocks.insert(blocks.end(), nullptr);
    *free = std::move(recording);
    *token = static_cast<DWORD>(free - blocks.begin()) + 1;
    return D3D_OK;
}

HRESULT Device::ApplyStateBlock(DWORD token)
{
    StateBlock* block = Block(token);
    if (!block || Recording())
        return D3DERR_INVALIDCALL;
    Apply(block->mask, block->values);
    return D3D_OK;
}

// Refreshes the values the block already covers; its mask stays the same. Textures go through the
// block's SetTexture, because Capture leaves them out.
HRESULT Device::CaptureStateBlock(DWORD token)
{
    StateBlock* block = Block(token);
    if (!block || Recording())
        return D3DERR_INVALIDCALL;
    Capture(block->mask, block->values);
    for (unsigned int stage = 0; stage < kStageCount; ++stage)
        if (block->mask.textures.test(stage))
            block->SetTexture(stage, state.textures[stage]);
    return D3D_OK;
}

// The slot is emptied but not removed, so the tokens of later blocks remain valid.
HRESULT Device::DeleteStateBlock(DWORD token)
{
    if (!Block(token) || Recording())
        return D3DERR_INVALIDCALL;
    blocks[token - 1].reset();
    return D3D_OK;
}

// Built from the recording calls: an empty block gets the predefined mask and is then filled from
// the live state. Token, mode and type are checked beforehand, so the calls below find what they
// require.
HRESULT Device::CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token)
{
    StateMask mask;
    if (!token || Recording() || !PredefinedMask(type, mask))
        return D3DERR_INVALIDCALL;
    BeginStateBlock();
    recording->mask = mask;
    EndStateBlock(token);
    return CaptureStateBlock(*token);
}

// Copies live values into the block where the mask is set and leaves the rest of the block
// untouched.
void Device::Capture(const StateMask& mask, DeviceState& values)
{
    for (unsigned int i = 0; i < kRenderStateCount; ++i)
        if (mask.renderStates.test(i))
            values.renderStates[i] = state.renderStates[i];
    for (unsigned int s = 0; s < kStageCount; ++s)
        for (unsigned int i = 0; i < kStageStateCount; ++i)
            if (mask.stageStates[s].test(i))
                values.stageStates[s][i] = state.stageStates[s][i];
    for (unsigned int i = 0; i < kTransformCount; ++i)
        if (mask.transforms.test(i))
            values.transforms[i] = state.transforms[i];
    if (mask.viewport)
        values.viewport = state.viewport;
    if (mask.vertexShader)
        values.vertexShader = state.vertexShader;
    if (mask.pixelShader)
        values.pixelShader = state.pixelShader;
}

// The reverse of Capture. Textures and viewport are not plainly assigned: textures must keep their
// binding balanced, and the viewport may have to be cut to the present buffers.
void Device::Apply(const StateMask& mask, const DeviceState& values)
{
    for (unsigned int i = 0; i < kRenderStateCount; ++i)
        if (mask.renderStates.test(i))
            state.renderStates[i] = values.renderStates[i];
    for (unsigned int s = 0; s < kStageCount; ++s)
        for (unsigned int i = 0; i < kStageStateCount; ++i)
            if (mask.stageStates[s].test(i))
                state.stageStates[s][i] = values.stageStates[s][i];
    for (unsigned int s = 0; s < kStageCount; ++s)
        if (mask.textures.test(s))
            ApplyTexture(s, values.textures[s]);
    for (unsigned int i = 0; i < kTransformCount; ++i)
        if (mask.transforms.test(i))
            state.transforms[i] = values.transforms[i];
    if (mask.viewport)
        FitViewport(values.viewport);
    if (mask.vertexShader)
        state.vertexShader = values.vertexShader;
    if (mask.pixelShader)
        state.pixelShader = values.pixelShader;
    pixelStateDirty = transformDirty = true;
}

// A block made for 800 by 600 buffers gives a viewport of 640 by 480 on buffers of that size. One
// that starts outside, such as at X = 700, is ignored and the current viewport stays.
void Device::FitViewport(const D3DVIEWPORT8& viewport)
{
    // A block recorded before a reset may hold a viewport of larger buffers.
    const std::uint64_t right = std::min<std::uint64_t>(std::uint64_t{viewport.X} + viewport.Width,
                                                        parameters.BackBufferWidth);
    const std::uint64_t bottom = std::min<std::uint64_t>(
        std::uint64_t{viewport.Y} + viewport.Height, parameters.BackBufferHeight);
    if (viewport.X >= right || viewport.Y >= bottom)
        return;
    state.viewport = viewport;
    state.viewport.Width = static_cast<DWORD>(right - viewport.X);
    state.viewport.Height = static_cast<DWORD>(bottom - viewport.Y);
}

// Right and bottom lie just outside the area. The sums stay small, as a stored viewport has been
// kept within the back buffer.
Rect Device::ViewportRect() const
{
    const D3DVIEWPORT8& v = state.viewport;
    return {static_cast<int>(v.X), static_cast<int>(v.Y), static_cast<int>(v.X + v.Width),
            static_cast<int>(v.Y + v.Height)};
}

// The new texture is bound before the old one is unbound, so setting the same texture again cannot
// drop its last hold in between. A null texture empties the stage.
void Device::ApplyTexture(unsigned int stage, TextureBase* texture)
{
    if (texture)
        texture->Bind();
    if (state.textures[stage])
        state.textures[stage]->Unbind();
    state.textures[stage] = texture;
    pixelStateDirty = true;
}

// An empty stage is no error: the call succeeds with null. Otherwise the caller owns the added
// reference.
HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture)
{
    if (stage >= kStageCount || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (state.textures[stage])
    {
        *texture = state.textures[stage]->Interface();
        (*texture)->AddRef();
    }
    return D3D_OK;
}

// Null empties the stage. A texture that is not of this library's kind, or that belongs to another
// device, is refused.
HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture)
{
    TextureBase* base = TextureOf(texture);
    if (stage >= kStageCount || (texture && (!base || &base->GetOwner() != this)))
        return D3DERR_INVALIDCALL;
    if (Recording())
    {
        recording->mask.textures.set(stage);
        recording->SetTexture(stage, base);
        return D3D_OK;
    }
    ApplyTexture(stage, base);
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    if (stage >= kStageCount || type == 0 || type >= kStageStateCount || !value)
        return D3DERR_INVALIDCALL;
    *value = state.stageStates[stage][type];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (stage >= kStageCount || type == 0 || type >= kStageStateCount)
        return D3DERR_INVALIDCALL;
    if (Recording())
    {
        recording->mask.stageStates[stage].set(type);
        recording->values.stageStates[stage][type] = value;
        return D3D_OK;
    }
    state.stageStates[stage][type] = value;
    pixelStateDirty = true;
    return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD handle)
{
    // Only vertex formats: programmable shaders (odd handles) do not exist here.
    if ((handle & 1) || VertexSize(handle) == 0)
        return D3DERR_INVALIDCALL;
    if (Recording())
    {
        recording->mask.vertexShader = true;
        recording->values.vertexShader = handle;
        return D3D_OK;
    }
    // The format is read at each draw, so no flag has to be raised.
    state.vertexShader = handle;
    return D3D_OK;
}

HRESULT Device::GetVertexShader(DWORD* handle)
{
    if (!handle)
        return D3DERR_INVALIDCALL;
    *handle = state.vertexShader;
    return D3D_OK;
}

// No pixel shader but 0 exists here, so outside a recording there is nothing to store.
HRESULT Device::SetPixelShader(DWORD handle)
{
    if (handle != 0)
        return D3DERR_INVALIDCALL;
    if (Recording())
    {
        recording->mask.pixelShader = true;
        recording->values.pixelShader = 0;
    }
    return D3D_OK;
}

HRESULT Device::GetPixelShader(DWORD* handle)
{
    if (!handle)
        return D3DERR_INVALIDCALL;
    *handle = state.pixelShader;
    return D3D_OK;
}

// Gathers the render states and the states of stage 0 into the compact record that queued
// triangles refer to by index. Most values are cut to their low 8 bits on the way.
PixelState Device::MakePixelState() const
{
    const DWORD* rs = state.renderStates;
    const DWORD* stage = state.stageStates[0];
    PixelState p;
    if (state.textures[0])
    {
        p.texture = state.textures[0]->Sampled();
        // The greater index, meaning the smaller image, wins: a level of detail of 1 and a maximum
        // level of 2 give 2.
        p.baseLevel =
            std::max<DWORD>(state.textures[0]->LevelOfDetail(), stage[D3DTSS_MAXMIPLEVEL]);
    }
    auto byte = [](DWORD value)
    {
        return static_cast<std::uint8_t>(value);
    };
    p.colorOp = byte(stage[D3DTSS_COLOROP]);
    p.colorArg1 = byte(stage[D3DTSS_COLORARG1]);
    p.colorArg2 = byte(stage[D3DTSS_COLORARG2]);
    p.alphaOp = byte(stage[D3DTSS_ALPHAOP]);
    p.alphaArg1 = byte(stage[D3DTSS_ALPHAARG1]);
    p.alphaArg2 = byte(stage[D3DTSS_ALPHAARG2]);
    p.magFilter = byte(stage[D3DTSS_MAGFILTER]);
    p.minFilter = byte(stage[D3DTSS_MINFILTER]);
    p.mipFilter = byte(stage[D3DTSS_MIPFILTER]);
    p.addressU = byte(stage[D3DTSS_ADDRESSU]);
    p.addressV = byte(stage[D3DTSS_ADDRESSV]);
    p.textureFactor = rs[D3DRS_TEXTUREFACTOR];
    p.alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0;
    p.alphaFunc = byte(rs[D3DRS_ALPHAFUNC]);
    p.alphaRef = byte(rs[D3DRS_ALPHAREF]);
    p.blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
    p.srcBlend = byte(rs[D3DRS_SRCBLEND]);
    p.destBlend = byte(rs[D3DRS_DESTBLEND]);
    p.depthFunc = byte(rs[D3DRS_ZFUNC]);
    p.depthWrite = rs[D3DRS_ZWRITEENABLE] != 0;
    // Without a depth surface the mode is 0 whatever the render state says; numbers above
    // D3DZB_USEW are treated as D3DZB_USEW.
    p.depthMode = depthSurface ? byte(std::min<DWORD>(rs[D3DRS_ZENABLE], D3DZB_USEW)) : 0;
    if (p.depthMode == D3DZB_USEW)
    {
        // A w-buffer keeps w / far. Without perspective (w = 1 everywhere)
        // it would hold one value, so it falls back to z there.
        const D3DMATRIX& projection = state.transforms[kProjection];
        // With m[2][3] at 0, w does not depend on depth. The second test keeps the division below
        // from having a divisor of 0.
        if (projection.m[2][3] == 0.0f || projection.m[2][2] == 1.0f)
            p.depthMode = D3DZB_TRUE;
        else
        {
            // A left-handed projection has m[2][2] = f / (f - n) and m[3][2] = -n * f / (f - n),
            // so the quotient is f. With n = 1 and f = 101 that is -1.01 / (1 - 1.01) = 101, and
            // the scale becomes 1/101.
            const float far = projection.m[3][2] / (1.0f - projection.m[2][2]);
            p.wScale = far > 0.0f ? 1.0f / far : 1.0f;
        }
    }
    return p;
}

// Holds a texture until the next Flush, even if the client unsets it meanwhile. Each is entered
// once, so the single Unbind in Flush balances the Bind.
void Device::QueueTexture(TextureBase* texture)
{
    if (std::find(queuedTextures.begin(), queuedTextures.end(), texture) != queuedTextures.end())
        return;
    texture->Bind();
    queuedTextures.push_back(texture);
}

// Turns the vertices into triangles during the call, then adds a command for them or extends the
// last one. The stride may be larger than the vertex format needs, but not smaller. As in Clear,
// wrong arguments fail even on a lost device, while correct calls succeed without drawing.
HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, unsigned int primitiveCount,
                                const void* vertices, unsigned int stride)
{
    const unsigned int size = VertexSize(state.vertexShader);
    if (!inScene || primitiveCount == 0 || primitiveCount > 0xFFFFF || !vertices || stride < size ||
        size == 0 || VertexCount(type, primitiveCount) == 0)
        return D3DERR_INVALIDCALL;
    if (status != Status::operational)
        return D3D_OK;
    // The product is made at the first draw after a change, so setting several matrices in a row
    // costs one calculation.
    if (transformDirty)
    {
        combined = Multiply(Multiply(state.transforms[kWorld], state.transforms[kView]),
                            state.transforms[kProjection]);
        transformDirty = false;
    }
    // Earlier commands keep pointing at their own entry, so a new state is appended and never
    // written over an old one.
    if (pixelStateDirty)
    {
        queue.states.push_back(MakePixelState());
        if (state.textures[0] && state.textures[0]->Sampled())
            QueueTexture(state.textures[0]);
        pixelStateDirty = false;
    }
    PrimitiveSetup setup;
    setup.type = type;
    setup.count = primitiveCount;
    setup.vertices = vertices;
    setup.stride = stride;
    setup.format = state.vertexShader;
    setup.transform = combined;
    setup.viewport = state.viewport;
    setup.cullMode = state.renderStates[D3DRS_CULLMODE];
    setup.flat = state.renderStates[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    const unsigned int first = static_cast<unsigned int>(queue.triangles.size());
    ProcessPrimitives(setup, scratch, queue.triangles);
    const unsigned int added = static_cast<unsigned int>(queue.triangles.size()) - first;
    // Every primitive may have been dropped, in which case no command is needed.
    if (added == 0)
        return D3D_OK;
    const Rect clip = ViewportRect();
    // At least one state exists here: Flush, which empties the list, also raises pixelStateDirty,
    // so the first draw afterwards adds one.
    const unsigned int stateIndex = static_cast<unsigned int>(queue.states.size()) - 1;
    if (!queue.commands.empty())
    {
        Command& last = queue.commands.back();
        // Draws merge when state and clip agree and the triangles follow on directly: a command
        // with first 0 and count 12 takes two more from position 12 and then counts 14. A clear in
        // between is the last command and prevents this, which keeps the order.
        if (last.kind == Command::triangles && last.state == stateIndex &&
            last.first + last.count == first && last.clip.left == clip.left &&
            last.clip.top == clip.top && last.clip.right == clip.right &&
            last.clip.bottom == clip.bottom)
        {
            last.count += added;
            return D3D_OK;
        }
    }
    Command command;
    command.kind = Command::triangles;
    command.clip = clip;
    command.state = stateIndex;
    command.first = first;
    command.count = added;
    queue.commands.push_back(command);
    return D3D_OK;
}

// Describes where the back end draws. The colour pointer can be 32 bits wide because of the
// formats CheckPresentParameters allows, and the depth array has one value per pixel of the same
// size.
RenderTarget Device::Target()
{
    Surface& buffer = *backBuffers.front();
    RenderTarget target;
    target.color = reinterpret_cast<std::uint32_t*>(buffer.Bits());
    target.colorStride = buffer.Pitch();
    target.depth = depth.empty() ? nullptr : depth.data();
    target.width = buffer.Width();
    target.height = buffer.Height();
    return target;
}

// The order counts: the commands run first, then the queue that refers to the textures is emptied,
// and only then are the textures let go. The pixel state is marked dirty because the list of
// states is gone; the combined matrix lives in the device and stays valid.
void Device::Flush()
{
    if (!queue.Empty())
        Backend().execute(queue, Target());
    queue.Clear();
    for (TextureBase* texture : queuedTextures)
        texture->Unbind();
    queuedTextures.clear();
    pixelStateDirty = true;
}

// For use before a texture's contents change: draws already queued must still sample the old ones.
// A texture that no queued state uses costs a search and no flush.
void Device::FlushIfQueued(const TextureBase* texture)
{
    if (std::find(queuedTextures.begin(), queuedTextures.end(), texture) != queuedTextures.end())
        Flush();
}

// The counterpart of the count kept by the texture-creating calls. Reset is refused until it is
// back at 0.
void Device::ForgetResource(D3DPOOL pool)
{
    if (pool == D3DPOOL_DEFAULT && defaultPoolResources > 0)
        --defaultPoolResources;
}

} // namespace d3d8

// From here on drawing has no effect and Present fails. Null and devices of another class are
// ignored.
void BeginDeviceLoss(IDirect3DDevice8* device)
{
    if (d3d8::Device* d = d3d8::DeviceOf(device))
        d->SetLost(true);
}

// The device does not resume by itself: TestCooperativeLevel now asks for a reset, and the client
// has to call Reset.
void EndDeviceLoss(IDirect3DDevice8* device)
{
    if (d3d8::Device* d = d3d8::DeviceOf(device))
        d->SetLost(false);
}

} // namespace quillomard::platform
