// The software device in the Direct3D 8 role: the API object, the device and
// its resources as component interfaces (platform/com.h). One adapter, the
// desktop; the device renders with the raster back end chosen at start-up
// (platform/d3d8/backend.h) into its back buffer, and Present copies that
// into the device window's pixel buffer, which the window back end shows.
//
// Rules every interface keeps:
// - Success is D3D_OK (0) and only 0; a call with bad arguments, in the wrong
//   state or for something the device lacks answers D3DERR_INVALIDCALL or
//   D3DERR_NOTAVAILABLE and changes nothing. Null out-pointers are refused.
// - Objects count references. Resources hold a reference to their device and
//   the device one to its API object, so releasing everything in any order
//   frees everything. A texture's level surfaces share the texture's count.
// - A device belongs to one thread; the raster back end may use more threads
//   internally, with results identical whatever their number.
// - Device loss: BeginDeviceLoss makes a device lost (as losing the screen
//   would): TestCooperativeLevel and Present answer D3DERR_DEVICELOST and
//   Reset fails with it. After EndDeviceLoss the device waits for a reset:
//   TestCooperativeLevel answers D3DERR_DEVICENOTRESET until Reset succeeds.
//   Drawing while lost succeeds and draws nothing. Managed and system-memory
//   resources survive a reset; device state returns to its defaults.
#pragma once

#include "platform/d3d8/d3d8types.h"

namespace quillomard::platform
{

class IDirect3D8;
class IDirect3DDevice8;
class IDirect3DSurface8;

// Interface identifiers of this layer, answered by QueryInterface.
inline constexpr GUID IID_IDirect3D8 = {
    0x51d0c7a1, 0x3d27, 0x4b41, {0x9a, 0x3e, 0x10, 0x08, 0x0d, 0x3d, 0x00, 0x01}};
inline constexpr GUID IID_IDirect3DDevice8 = {
    0x51d0c7a1, 0x3d27, 0x4b41, {0x9a, 0x3e, 0x10, 0x08, 0x0d, 0x3d, 0x00, 0x02}};
inline constexpr GUID IID_IDirect3DResource8 = {
    0x51d0c7a1, 0x3d27, 0x4b41, {0x9a, 0x3e, 0x10, 0x08, 0x0d, 0x3d, 0x00, 0x03}};
inline constexpr GUID IID_IDirect3DBaseTexture8 = {
    0x51d0c7a1, 0x3d27, 0x4b41, {0x9a, 0x3e, 0x10, 0x08, 0x0d, 0x3d, 0x00, 0x04}};
inline constexpr GUID IID_IDirect3DTexture8 = {
    0x51d0c7a1, 0x3d27, 0x4b41, {0x9a, 0x3e, 0x10, 0x08, 0x0d, 0x3d, 0x00, 0x05}};
inline constexpr GUID IID_IDirect3DVolumeTexture8 = {
    0x51d0c7a1, 0x3d27, 0x4b41, {0x9a, 0x3e, 0x10, 0x08, 0x0d, 0x3d, 0x00, 0x06}};
inline constexpr GUID IID_IDirect3DSurface8 = {
    0x51d0c7a1, 0x3d27, 0x4b41, {0x9a, 0x3e, 0x10, 0x08, 0x0d, 0x3d, 0x00, 0x07}};

class IDirect3DResource8 : public IUnknown
{
public:
    virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
    // Kept and answered; the device has one memory, so priorities order nothing.
    virtual DWORD SetPriority(DWORD priority) = 0;
    virtual DWORD GetPriority() = 0;
    virtual D3DRESOURCETYPE GetType() = 0;

protected:
    ~IDirect3DResource8() = default;
};

class IDirect3DBaseTexture8 : public IDirect3DResource8
{
public:
    // The most detailed level sampled (managed textures; others answer 0).
    virtual DWORD SetLOD(DWORD level) = 0;
    virtual DWORD GetLOD() = 0;
    virtual DWORD GetLevelCount() = 0;

protected:
    ~IDirect3DBaseTexture8() = default;
};

// A 2-D image: a texture level, a back buffer, the depth buffer or an image
// surface. Texture levels count with their texture.
class IDirect3DSurface8 : public IUnknown
{
public:
    virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // rect null locks the whole surface; one lock at a time.
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;

protected:
    ~IDirect3DSurface8() = default;
};

class IDirect3DTexture8 : public IDirect3DBaseTexture8
{
public:
    virtual HRESULT GetLevelDesc(unsigned int level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT GetSurfaceLevel(unsigned int level, IDirect3DSurface8** surface) = 0;
    virtual HRESULT LockRect(unsigned int level, D3DLOCKED_RECT* locked, const RECT* rect,
                             DWORD flags) = 0;
    virtual HRESULT UnlockRect(unsigned int level) = 0;

protected:
    ~IDirect3DTexture8() = default;
};

class IDirect3DVolumeTexture8 : public IDirect3DBaseTexture8
{
public:
    virtual HRESULT GetLevelDesc(unsigned int level, D3DVOLUME_DESC* desc) = 0;
    virtual HRESULT LockBox(unsigned int level, D3DLOCKED_BOX* locked, const D3DBOX* box,
                            DWORD flags) = 0;
    virtual HRESULT UnlockBox(unsigned int level) = 0;

protected:
    ~IDirect3DVolumeTexture8() = default;
};

class IDirect3DDevice8 : public IUnknown
{
public:
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT GetDirect3D(IDirect3D8** direct3d) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
    virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
    // Whole back buffer only (rectangles and dirty regions must be null);
    // window null shows it in the device window.
    virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                            const void* dirtyRegion) = 0;
    virtual HRESULT GetBackBuffer(unsigned int index, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface8** surface) = 0;
    // Copies the screen (display-mode size) into an A8R8G8B8 image surface.
    virtual HRESULT GetFrontBuffer(IDirect3DSurface8* destination) = 0;
    virtual HRESULT GetRenderTarget(IDirect3DSurface8** surface) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) = 0;

    // levels 0 makes the whole chain (1 + floor(log2(largest side)) levels).
    virtual HRESULT CreateTexture(unsigned int width, unsigned int height, unsigned int levels,
                                  DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture8** texture) = 0;
    virtual HRESULT CreateVolumeTexture(unsigned int width, unsigned int height, unsigned int depth,
                                        unsigned int levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DVolumeTexture8** texture) = 0;
    virtual HRESULT CreateImageSurface(unsigned int width, unsigned int height, D3DFORMAT format,
                                       IDirect3DSurface8** surface) = 0;
    // Copies rectangles between surfaces of one format (rects null: the
    // whole source; points null: the same places).
    virtual HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, unsigned int count,
                              IDirect3DSurface8* destination, const POINT* points) = 0;

    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;

    virtual HRESULT BeginStateBlock() = 0;
    virtual HRESULT EndStateBlock(DWORD* token) = 0;
    virtual HRESULT ApplyStateBlock(DWORD token) = 0;
    virtual HRESULT CaptureStateBlock(DWORD token) = 0;
    virtual HRESULT DeleteStateBlock(DWORD token) = 0;
    virtual HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) = 0;

    virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                         DWORD* value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                         DWORD value) = 0;
    // Fixed-function only: the handle is a vertex format; 0 is the only
    // pixel shader.
    virtual HRESULT SetVertexShader(DWORD handle) = 0;
    virtual HRESULT GetVertexShader(DWORD* handle) = 0;
    virtual HRESULT SetPixelShader(DWORD handle) = 0;
    virtual HRESULT GetPixelShader(DWORD* handle) = 0;

    // Triangle lists, strips and fans from the caller's vertices, laid out by
    // the current vertex format with the given stride.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, unsigned int primitiveCount,
                                    const void* vertices, unsigned int stride) = 0;

protected:
    ~IDirect3DDevice8() = default;
};

class IDirect3D8 : public IUnknown
{
public:
    virtual unsigned int GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(unsigned int adapter, DWORD flags,
                                         D3DADAPTER_IDENTIFIER8* identifier) = 0;
    virtual unsigned int GetAdapterModeCount(unsigned int adapter) = 0;
    virtual HRESULT EnumAdapterModes(unsigned int adapter, unsigned int mode,
                                     D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT GetAdapterDisplayMode(unsigned int adapter, D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT CheckDeviceType(unsigned int adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                    D3DFORMAT backBufferFormat, bool windowed) = 0;
    virtual HRESULT CheckDeviceFormat(unsigned int adapter, D3DDEVTYPE type,
                                      D3DFORMAT adapterFormat, DWORD usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT format) = 0;
    virtual HRESULT CheckDepthStencilMatch(unsigned int adapter, D3DDEVTYPE type,
                                           D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                           D3DFORMAT depthStencilFormat) = 0;
    virtual HRESULT GetDeviceCaps(unsigned int adapter, D3DDEVTYPE type, D3DCAPS8* caps) = 0;
    // Software vertex processing only: hardware or mixed processing answer
    // D3DERR_INVALIDCALL, so callers fall back.
    virtual HRESULT CreateDevice(unsigned int adapter, D3DDEVTYPE type, HWND focusWindow,
                                 DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                                 IDirect3DDevice8** device) = 0;

protected:
    ~IDirect3D8() = default;
};

// The API object, or null for an SDK version other than D3D_SDK_VERSION.
IDirect3D8* Direct3DCreate8(unsigned int sdkVersion);

// Device loss as the window system would cause it (see the rules above).
void BeginDeviceLoss(IDirect3DDevice8* device);
void EndDeviceLoss(IDirect3DDevice8* device);

// The number of threads the raster back end uses from now on (0: one per
// core, the start-up value unless QM_D3D8_THREADS says otherwise).
void SetRasterThreadCount(unsigned int count);
unsigned int GetRasterThreadCount();

} // namespace quillomard::platform
