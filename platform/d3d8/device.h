// The software device: its state, buffers and state blocks, and the queue of
// work it hands the raster back end. Draws are queued and carried out when
// their result is needed: at Present, when a surface or a queued texture is
// locked or copied, at a reset and when the device goes.
#pragma once

#include "platform/d3d8/backend.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/devicestate.h"
#include "platform/d3d8/resources.h"
#include "platform/d3d8/vertexpipeline.h"

#include <memory>
#include <vector>

namespace quillomard::platform::d3d8
{

class Device final : public IDirect3DDevice8
{
public:
    // parameters must have passed CheckPresentParameters.
    Device(IDirect3D8& direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation,
           const D3DPRESENT_PARAMETERS& parameters);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Fills in what the caller left to the device (sizes of a windowed back
    // buffer, format, count); false when the parameters cannot be met.
    static bool CheckPresentParameters(D3DPRESENT_PARAMETERS& parameters, HWND focusWindow);

    HRESULT QueryInterface(const GUID& interfaceId, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT GetDirect3D(IDirect3D8** result) override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                    const void* dirtyRegion) override;
    HRESULT GetBackBuffer(unsigned int index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface8** surface) override;
    HRESULT GetFrontBuffer(IDirect3DSurface8* destination) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) override;
    HRESULT CreateTexture(unsigned int width, unsigned int height, unsigned int levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) override;
    HRESULT CreateVolumeTexture(unsigned int width, unsigned int height, unsigned int depth,
                                unsigned int levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DVolumeTexture8** texture) override;
    HRESULT CreateImageSurface(unsigned int width, unsigned int height, D3DFORMAT format,
                               IDirect3DSurface8** surface) override;
    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, unsigned int count,
                      IDirect3DSurface8* destination, const POINT* points) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT BeginStateBlock() override;
    HRESULT EndStateBlock(DWORD* token) override;
    HRESULT ApplyStateBlock(DWORD token) override;
    HRESULT CaptureStateBlock(DWORD token) override;
    HRESULT DeleteStateBlock(DWORD token) override;
    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT GetVertexShader(DWORD* handle) override;
    HRESULT SetPixelShader(DWORD handle) override;
    HRESULT GetPixelShader(DWORD* handle) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, unsigned int primitiveCount,
                            const void* vertices, unsigned int stride) override;

    // Services for resources and the loss hooks.
    void Flush();
    void FlushIfQueued(const TextureBase* texture);
    void ForgetResource(D3DPOOL pool);
    void SetLost(bool lost);

private:
    enum class Status
    {
        operational,
        lost,
        notReset
    };

    void CreateBuffers();
    void ResetState();
    // The display keeps its mode: a fullscreen chain has its window cover the
    // screen instead (platform/window), and a windowed one gives it back.
    void TakeScreen();
    RenderTarget Target();
    PixelState MakePixelState() const;
    bool Recording() const { return recording != nullptr; }
    StateBlock* Block(DWORD token);
    // Setters shared by the interface and state blocks.
    void ApplyTexture(unsigned int stage, TextureBase* texture);
    void Apply(const StateMask& mask, const DeviceState& values);
    void Capture(const StateMask& mask, DeviceState& values);
    // The viewport cut to the current target; one wholly outside it is not taken.
    void FitViewport(const D3DVIEWPORT8& viewport);
    // Always inside the target: SetViewport and FitViewport see to it.
    Rect ViewportRect() const;
    void QueueTexture(TextureBase* texture);

    std::uint32_t references = 1;
    IDirect3D8* direct3d;
    D3DDEVICE_CREATION_PARAMETERS creation;
    D3DPRESENT_PARAMETERS parameters;
    Status status = Status::operational;
    HWND screenWindow = 0; // the window covering the screen for a fullscreen chain
    bool inScene = false;
    unsigned int defaultPoolResources = 0;

    std::vector<std::unique_ptr<Surface>> backBuffers; // the first BackBufferCount are in use
    std::unique_ptr<Surface> depthSurface;
    std::vector<std::unique_ptr<Surface>> retired; // replaced at resets
    std::vector<float> depth;

    DeviceState state;
    std::unique_ptr<StateBlock> recording;
    std::vector<std::unique_ptr<StateBlock>> blocks; // token = index + 1

    WorkQueue queue;
    std::vector<TextureBase*> queuedTextures;
    bool pixelStateDirty = true;
    bool transformDirty = true;
    D3DMATRIX combined;
    VertexScratch scratch;
};

} // namespace quillomard::platform::d3d8
