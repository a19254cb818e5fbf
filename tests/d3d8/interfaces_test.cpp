// The software device's interfaces: codes, counting, loss, textures, surfaces
// and state blocks, and presents paced by vertical sync.
#include "devicefixture.h"

#include "platform/verticalblank.h"
#include "platform/window/window.h"
#include "support/presentpacing.h"
#include "support/scopedenv.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace quillomard::platform::testing
{

namespace
{

// Release returns the count that is left, so the zero at the end also shows that none of the
// queries in between kept a reference on the object.
TEST(Direct3D8, CreatesOnlyForItsVersionAndDescribesOneAdapter)
{
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION + 1), nullptr);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);

    D3DADAPTER_IDENTIFIER8 identifier;
    EXPECT_EQ(d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &identifier), D3D_OK);
    EXPECT_NE(identifier.Description[0], '\0');
    // There is one adapter, so index 1 is the first one out of range. It is refused even though
    // the output pointer is good, and the null pointer is refused even though the index is good.
    EXPECT_EQ(d3d->GetAdapterIdentifier(1, 0, &identifier), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetAdapterIdentifier(0, 0, nullptr), D3DERR_INVALIDCALL);

    D3DDISPLAYMODE desktop;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    const unsigned int modes = d3d->GetAdapterModeCount(0);
    ASSERT_GE(modes, 1u);
    D3DDISPLAYMODE mode;
    for (unsigned int i = 0; i < modes; ++i)
    {
        ASSERT_EQ(d3d->EnumAdapterModes(0, i, &mode), D3D_OK);
        // The listed modes may be no wider than the desktop and must share its format. Height and
        // refresh rate are not checked here.
        EXPECT_LE(mode.Width, desktop.Width);
        EXPECT_EQ(mode.Format, desktop.Format);
    }
    // Valid mode indices run from 0 to modes - 1, so the count itself is the first index past the
    // end. An adapter that does not exist has no modes rather than an error code, because
    // GetAdapterModeCount returns a plain number.
    EXPECT_EQ(d3d->EnumAdapterModes(0, modes, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetAdapterModeCount(1), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

TEST(Direct3D8, AnswersFormatChecksByUsage)
{
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    struct Case
    {
        DWORD usage;
        D3DRESOURCETYPE type;
        D3DFORMAT format;
        HRESULT expected;
    };
    // The same format gets different answers by usage and resource type. D16 is refused as a plain
    // texture but accepted as a depth surface, and A8R8G8B8 is accepted as a texture but refused
    // as depth and as a render-target texture. A new row needs all three keys, since no format has
    // one answer by itself.
    const Case cases[] = {
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_L8, D3D_OK},
        {0, D3DRTYPE_VOLUMETEXTURE, D3DFMT_A4R4G4B4, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, D3DERR_NOTAVAILABLE},
        {0, D3DRTYPE_TEXTURE, D3DFMT_R8G8B8, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_D16, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8, D3D_OK},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, c.type, c.format),
            c.expected)
            << "format " << c.format << " usage " << c.usage;
    // The two failure codes mean different things: a bad adapter index is an invalid call, while a
    // well-formed question about an unsupported format answers "not available".
    EXPECT_EQ(
        d3d->CheckDeviceFormat(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_L8),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, true),
              D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_REF, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, false),
              D3DERR_NOTAVAILABLE);
    // The SW device type is refused as an invalid call, unlike the REF query before it, which is
    // turned down for its 16-bit display format with "not available".
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_SW, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, true),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8,
                                          D3DFMT_D32),
              D3D_OK);
    EXPECT_EQ(
        d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_L8),
        D3DERR_NOTAVAILABLE);

    D3DCAPS8 caps;
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    // No hardware transform is advertised, which agrees with CreateDevice refusing hardware vertex
    // processing in the next test. The two must change together.
    EXPECT_EQ(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
    EXPECT_NE(caps.RasterCaps & D3DPRASTERCAPS_WBUFFER, 0u);
    // The masked value is compared with both bits, not with zero, so losing either the point or
    // the linear mip filter fails the check.
    EXPECT_EQ(caps.TextureFilterCaps & (D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR),
              D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR);
    EXPECT_EQ(caps.MaxTextureBlendStages, 1u);
    EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->Release(), 0u);
}

TEST(Direct3D8, CreatesDevicesWithSoftwareVertexProcessingOnly)
{
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    // The pointer starts as a non-null junk value, so finding null after the refused call proves
    // that CreateDevice itself cleared it.
    IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(1);
    D3DPRESENT_PARAMETERS p = OffscreenParameters();
    // The caller's fallback order: hardware, mixed, software.
    EXPECT_EQ(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0,
                                D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, &p,
                                &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_MIXED_VERTEXPROCESSING, &p, &device),
        D3DERR_INVALIDCALL);
    ASSERT_EQ(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
        D3D_OK);
    D3DDEVICE_CREATION_PARAMETERS creation;
    ASSERT_EQ(device->GetCreationParameters(&creation), D3D_OK);
    EXPECT_EQ(creation.BehaviorFlags, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    EXPECT_EQ(creation.DeviceType, D3DDEVTYPE_HAL);
    // GetDirect3D hands out a counted reference, which has to be given back at once. If it were
    // kept, the final Release of d3d could not return zero.
    IDirect3D8* owner = nullptr;
    ASSERT_EQ(device->GetDirect3D(&owner), D3D_OK);
    EXPECT_EQ(owner, d3d);
    owner->Release();
    EXPECT_EQ(device->Release(), 0u);

    // Parameters the device cannot meet.
    struct Bad
    {
        const char* what;
        // A plain function pointer is enough here because the lambdas below capture nothing; each
        // one spoils a single aspect of otherwise good parameters.
        void (*change)(D3DPRESENT_PARAMETERS&);
    };
    const Bad bad[] = {
        {"no size and no window",
         [](D3DPRESENT_PARAMETERS& q)
         {
             // A zero width asks for the size of the window, and these calls pass window 0, so
             // there is nothing to take it from.
             q.BackBufferWidth = 0;
         }},
        {"16-bit back buffer",
         [](D3DPRESENT_PARAMETERS& q)
         {
             q.BackBufferFormat = D3DFMT_R5G6B5;
         }},
        {"four back buffers",
         [](D3DPRESENT_PARAMETERS& q)
         {
             // Direct3D 8 allows at most three back buffers, so four is the first count past the
             // limit.
             q.BackBufferCount = 4;
         }},
        {"copy with two buffers",
         [](D3DPRESENT_PARAMETERS& q)
         {
             q.SwapEffect = D3DSWAPEFFECT_COPY;
             // The copy swap effect goes with exactly one back buffer. Both fields are set because
             // two buffers could be valid with another effect.
             q.BackBufferCount = 2;
         }},
        {"colour depth buffer",
         [](D3DPRESENT_PARAMETERS& q)
         {
             q.AutoDepthStencilFormat = D3DFMT_A8R8G8B8;
         }},
    };
    for (const Bad& b : bad)
    {
        // Each case starts from fresh parameters, so one row's change cannot leak into the next
        // and cause its refusal.
        D3DPRESENT_PARAMETERS q = OffscreenParameters();
        b.change(q);
        device = nullptr;
        EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &q,
                                    &device),
                  D3DERR_INVALIDCALL)
            << b.what;
        EXPECT_EQ(device, nullptr);
    }
    // Zero here also shows that the refused creations left no reference behind on d3d.
    EXPECT_EQ(d3d->Release(), 0u);
}

// A popup window of the layer with the default procedure for a device to
// present into; its class is registered on the first call.
HWND MakeDeviceWindow(int width, int height)
{
    WNDCLASSEX windowClass;
    windowClass.className = "d3d8-present";
    windowClass.lpfnWndProc = DefWindowProc;
    // The result is not checked, since later calls register the same name again. What matters is
    // that the class exists by the time CreateWindowEx looks it up.
    RegisterClassEx(windowClass);
    // A popup style has no caption or border, so the client area is the full width and height. The
    // windowed test relies on this when it expects a 40 x 30 back buffer.
    return CreateWindowEx(0, "d3d8-present", "", WS_POPUP, 0, 0, width, height, 0, nullptr);
}

TEST(Direct3D8, WindowedDeviceTakesTheClientSizeAndPresentsIntoTheWindow)
{
    const HWND window = MakeDeviceWindow(40, 30);
    ASSERT_NE(window, 0u);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    // Size zero and an unknown back buffer format leave both for CreateDevice to choose. It writes
    // its choices back into p, which is what the checks after creation read.
    D3DPRESENT_PARAMETERS p = OffscreenParameters(0, D3DFMT_UNKNOWN);
    p.BackBufferFormat = D3DFMT_UNKNOWN;
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                                &device),
              D3D_OK);
    EXPECT_EQ(p.BackBufferWidth, 40u);
    EXPECT_EQ(p.BackBufferHeight, 30u);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    WindowPixels pixels;
    ASSERT_TRUE(GetWindowPixels(window, pixels));
    // The mask drops the top byte, so the colour is compared without regard to what the window
    // keeps in its alpha bits.
    EXPECT_EQ(pixels.pixels[0] & 0xFFFFFF, 0x336699u);
    // This is the bottom right pixel, at column 39 of row 29. The stride is in bytes and the
    // pixels are 32 bits wide, hence the division by 4. With tightly packed rows the stride would
    // be 160 and the index 29 * 160 / 4 + 39 = 1199, the last of 1200.
    EXPECT_EQ(pixels.pixels[29 * pixels.stride / 4 + 39] & 0xFFFFFF, 0x336699u);
    // The rectangle lies inside the back buffer, so the refusal is of presenting a part at all
    // with these parameters, not of its bounds.
    const RECT part{0, 0, 1, 1};
    EXPECT_EQ(device->Present(&part, nullptr, 0, nullptr), D3DERR_INVALIDCALL);
    // The device goes before the window it presents into.
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
    DestroyWindow(window);
}

TEST(Direct3D8, PresentsKeepToTheRefreshWhenTheSwapChainAsksForVerticalSync)
{
    const HWND window = MakeDeviceWindow(16, 16);
    ASSERT_NE(window, 0u);
    // Set before the period is read and before the first device is made. The object lives to the
    // end of the test, so the setting covers each device created in the loop.
    const quillomard::testing_support::ScopedEnv vsync("QM_HEADLESS_VSYNC", "1");
    const double refresh = GetVerticalBlankPeriod();
    // Both bounds below are fractions of the period, so a zero period would make them meaningless:
    // no interval is less than zero.
    ASSERT_GT(refresh, 0.0);
    struct Case
    {
        bool windowed;
        D3DSWAPEFFECT swapEffect;
        unsigned int interval;
        bool paced;
    };
    // In a window the swap effect decides: with the default interval, only the vsync copy waits.
    // In full screen the interval decides under the same discard effect: one and default wait,
    // immediate does not.
    const Case cases[] = {
        {true, D3DSWAPEFFECT_COPY_VSYNC, D3DPRESENT_INTERVAL_DEFAULT, true},
        {true, D3DSWAPEFFECT_COPY, D3DPRESENT_INTERVAL_DEFAULT, false},
        {true, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT, false},
        {false, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_ONE, true},
        {false, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT, true},
        {false, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_IMMEDIATE, false},
    };
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    for (const Case& c : cases)
    {
        // The size matches the 16 x 16 window, and the same window serves each device in turn.
        D3DPRESENT_PARAMETERS p = OffscreenParameters(16, D3DFMT_UNKNOWN);
        p.Windowed = c.windowed;
        p.SwapEffect = c.swapEffect;
        p.FullScreen_PresentationInterval = c.interval;
        IDirect3DDevice8* device = nullptr;
        // ASSERT rather than EXPECT, because the device pointer is used straight afterwards to
        // time the presents.
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                    &p, &device),
                  D3D_OK)
            << c.swapEffect << ", " << c.interval;
        const double interval = quillomard::testing_support::MedianPresentInterval(
            [&] { device->Present(nullptr, nullptr, 0, nullptr); }, 20);
        if (c.paced)
        {
            // The two bounds leave a wide gap. With a period of 16, a paced interval must lie
            // between 14.4 and 17.6, while an unpaced one must stay below 8, so an interval of 11
            // fails either way and timing noise does not blur the two.
            EXPECT_NEAR(interval, refresh, refresh * 0.1) << c.swapEffect << ", " << c.interval;
        }
        else
        {
            EXPECT_LT(interval, refresh / 2) << c.swapEffect << ", " << c.interval;
        }
        // The full release matters inside the loop: the next case creates another device on the
        // same window.
        EXPECT_EQ(device->Release(), 0u);
    }
    EXPECT_EQ(d3d->Release(), 0u);
    DestroyWindow(window);
}

using Device = DeviceTest;

// Valid calls are mixed in among the refused ones to set up the state that the next refusals need,
// so the order of the lines matters.
TEST_F(Device, RefusesInvalidCallsWithTheirCodes)
{
    const HRESULT invalid = D3DERR_INVALIDCALL;
    EXPECT_EQ(device->SetRenderState(0, 1), invalid);
    EXPECT_EQ(device->SetRenderState(256, 1), invalid);
    EXPECT_EQ(device->GetRenderState(D3DRS_ZENABLE, nullptr), invalid);
    // Direct3D 8 has texture stages 0 to 7, so 8 is the first stage past the end, here and for
    // SetTexture below.
    EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_COLOROP, 1), invalid);
    EXPECT_EQ(device->SetTextureStageState(0, 32, 1), invalid);
    EXPECT_EQ(device->SetTexture(8, nullptr), invalid);
    const D3DMATRIX identity;
    EXPECT_EQ(device->SetTransform(1, &identity), invalid);
    EXPECT_EQ(device->SetTransform(D3DTS_WORLD, nullptr), invalid);
    EXPECT_EQ(device->SetVertexShader(0x43), invalid);           // a programmable shader handle
    EXPECT_EQ(device->SetVertexShader(D3DFVF_DIFFUSE), invalid); // no position
    EXPECT_EQ(device->SetPixelShader(1), invalid);
    // The target is 64 x 64, so a width of 65 from column 0 passes its right edge by one.
    D3DVIEWPORT8 viewport{0, 0, 65, 64, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&viewport), invalid);
    // The size fits this time. The refusal is for the depth range, whose minimum 0.6 lies above
    // its maximum 0.5.
    viewport = {0, 0, 64, 64, 0.6f, 0.5f};
    EXPECT_EQ(device->SetViewport(&viewport), invalid);
    // A count of one with no rectangles contradicts itself. The next two calls fail for other
    // reasons: no buffer is named to clear, and a depth of 1.5 lies outside 0 to 1.
    EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), invalid);
    EXPECT_EQ(device->Clear(0, nullptr, 0, 0, 1.0f, 0), invalid);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.5f, 0), invalid);
    EXPECT_EQ(device->EndScene(), invalid);
    // The zeroed vertices are enough, because these checks look at return codes and not at pixels.
    const VertexC triangle[3] = {};
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(VertexC)), invalid)
        << "outside a scene";
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), invalid);
    // The scene is open and a vertex format is set from here on, so the next refusals come from
    // the draw arguments alone. The last draw, with good arguments, confirms this by succeeding.
    ASSERT_EQ(device->SetVertexShader(kFormatC), D3D_OK);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, triangle, sizeof(VertexC)), invalid);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, sizeof(VertexC)), invalid);
    // A stride of 12 is refused for this vertex format, while sizeof(VertexC) is accepted by the
    // otherwise identical call below.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12), invalid);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, triangle, sizeof(VertexC)), invalid);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(VertexC)), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->GetBackBuffer(1, D3DBACKBUFFER_TYPE_MONO, nullptr), invalid);
    EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr),
              invalid);
    // As in the device creation test, a junk start value shows that the failed call writes null to
    // the output.
    IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
    EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              invalid);
    EXPECT_EQ(texture, nullptr);
    // A 4 x 4 texture has levels of 4, 2 and 1 pixels, three in all, so asking for four is one too
    // many.
    EXPECT_EQ(device->CreateTexture(4, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              invalid)
        << "more levels than the chain has";
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &texture), invalid);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                    D3DPOOL_DEFAULT, &texture),
              invalid);
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(device->GetDepthStencilSurface(&surface), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), invalid) << "depth buffers do not lock";
    surface->Release();
    GUID other;
    void* object = nullptr;
    EXPECT_EQ(device->QueryInterface(other, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(device->QueryInterface(IID_IDirect3DDevice8, &object), S_OK);
    // The successful QueryInterface added a reference to the same device. This Release gives it
    // back and leaves the one the fixture holds.
    EXPECT_EQ(device->Release(), 1u);
}

TEST_F(Device, NullOutPointersAreRefusedEverywhere)
{
    // One small texture and its single level are the live objects behind the texture and surface
    // calls in the table.
    IDirect3DTexture8* texture = MakeTexture(1, 1, {0});
    IDirect3DSurface8* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    struct Call
    {
        const char* name;
        // These lambdas capture the device, texture and level by reference, so they need
        // std::function where the table of bad parameters could use a function pointer. The
        // objects must stay alive until the loop has run.
        std::function<HRESULT()> call;
    };
    const Call calls[] = {
        {"GetDirect3D",
         [&]
         {
             return device->GetDirect3D(nullptr);
         }},
        {"GetDeviceCaps",
         [&]
         {
             return device->GetDeviceCaps(nullptr);
         }},
        {"GetDisplayMode",
         [&]
         {
             return device->GetDisplayMode(nullptr);
         }},
        {"GetCreationParameters",
         [&]
         {
             return device->GetCreationParameters(nullptr);
         }},
        {"Reset",
         [&]
         {
             return device->Reset(nullptr);
         }},
        {"GetBackBuffer",
         [&]
         {
             return device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, nullptr);
         }},
        {"GetFrontBuffer",
         [&]
         {
             return device->GetFrontBuffer(nullptr);
         }},
        {"GetRenderTarget",
         [&]
         {
             return device->GetRenderTarget(nullptr);
         }},
        {"GetDepthStencilSurface",
         [&]
         {
             return device->GetDepthStencilSurface(nullptr);
         }},
        {"CreateVolumeTexture",
         [&]
         {
             // The other arguments describe a valid volume, so the null output is the one thing to
             // refuse. The image surface call below follows the same idea.
             return device->CreateVolumeTexture(2, 2, 2, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED, nullptr);
         }},
        {"CreateImageSurface",
         [&]
         {
             return device->CreateImageSurface(2, 2, D3DFMT_L8, nullptr);
         }},
        {"CopyRects",
         [&]
         {
             // Here the null is an input, the source surface. SetViewport and Reset in this table
             // also take their null as an input rather than an output.
             return device->CopyRects(nullptr, nullptr, 0, level, nullptr);
         }},
        {"GetTransform",
         [&]
         {
             return device->GetTransform(D3DTS_VIEW, nullptr);
         }},
        {"SetViewport",
         [&]
         {
             return device->SetViewport(nullptr);
         }},
        {"GetViewport",
         [&]
         {
             return device->GetViewport(nullptr);
         }},
        {"EndStateBlock",
         [&]
         {
             return device->EndStateBlock(nullptr);
         }},
        {"CreateStateBlock",
         [&]
         {
             return device->CreateStateBlock(D3DSBT_ALL, nullptr);
         }},
        {"GetTexture",
         [&]
         {
             return device->GetTexture(0, nullptr);
         }},
        {"GetTextureStageState",
         [&]
         {
             return device->GetTextureStageState(0, D3DTSS_COLOROP, nullptr);
         }},
        {"GetVertexShader",
         [&]
         {
             return device->GetVertexShader(nullptr);
         }},
        {"GetPixelShader",
         [&]
         {
             return device->GetPixelShader(nullptr);
         }},
        {"texture GetLevelDesc",
         [&]
         {
             return texture->GetLevelDesc(0, nullptr);
         }},
        {"texture GetSurfaceLevel",
         [&]
         {
             return texture->GetSurfaceLevel(0, nullptr);
         }},
        {"texture LockRect",
         [&]
         {
             return texture->LockRect(0, nullptr, nullptr, 0);
         }},
        {"texture GetDevice",
         [&]
         {
             return texture->GetDevice(nullptr);
         }},
        {"surface GetDesc",
         [&]
         {
             return level->GetDesc(nullptr);
         }},
        {"surface LockRect",
         [&]
         {
             return level->LockRect(nullptr, nullptr, 0);
         }},
        {"surface GetDevice",
         [&]
         {
             return level->GetDevice(nullptr);
         }},
    };
    for (const Call& c : calls)
        EXPECT_EQ(c.call(), D3DERR_INVALIDCALL) << c.name;
    // A level and its texture share one count, so releasing the level leaves 1 and releasing the
    // texture leaves 0. These numbers also show that the refused getters took no reference.
    EXPECT_EQ(level->Release(), 1u);
    EXPECT_EQ(texture->Release(), 0u);
}

// The device moves from working to lost, then to "not reset", and back to working through Reset.
// Each stage is checked for what TestCooperativeLevel, Present and Reset answer in it.
TEST_F(Device, GoesThroughTheLossSequenceAndKeepsManagedTextures)
{
    IDirect3DTexture8* managed = MakeTexture(2, 1, {0xFF112233u, 0xFF445566u});
    // This default-pool texture exists to block the Reset later on. The managed one beside it must
    // survive the same Reset with its pixels.
    IDirect3DTexture8* pinned = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pinned), D3D_OK);
    // Set away from its default, so that reading D3DZB_TRUE after the Reset proves that the state
    // was restored.
    ASSERT_EQ(device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);

    BeginDeviceLoss(device);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS p = OffscreenParameters();
    // While the device is still lost, Reset reports the loss itself. The same parameters are
    // judged differently once the loss has ended.
    EXPECT_EQ(device->Reset(&p), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK)
        << "drawing while lost succeeds";

    EndDeviceLoss(device);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Present goes on answering "lost" in this stage. TestCooperativeLevel is what tells a caller
    // that a Reset is now due.
    EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&p), D3DERR_INVALIDCALL) << "a default-pool texture is alive";
    // Once the last default-pool texture is gone, the next Reset can succeed. The order of this
    // release and that Reset is the point of the step.
    EXPECT_EQ(pinned->Release(), 0u);
    // A new width shows that Reset takes the parameters it is given; the viewport read further
    // down must follow it to 32.
    p.BackBufferWidth = 32;
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);

    DWORD value = 0;
    ASSERT_EQ(device->GetRenderState(D3DRS_ZENABLE, &value), D3D_OK);
    EXPECT_EQ(value, D3DZB_TRUE) << "state returns to its defaults";
    D3DVIEWPORT8 viewport;
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 32u);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The second pixel is checked, and it still holds the value given at creation, so the managed
    // contents came through the loss without being filled in again.
    EXPECT_EQ(static_cast<std::uint32_t*>(locked.pBits)[1], 0xFF445566u);
    EXPECT_EQ(managed->UnlockRect(0), D3D_OK);
    EXPECT_EQ(managed->Release(), 0u);
}

// Unlike a default-pool texture, a back buffer or depth buffer that a caller holds does not stop a
// Reset. The device moves on to new buffers and the old surface stays valid for its holder.
TEST_F(Device, ResetsChangeTheBuffersAndKeepThoseACallerStillHolds)
{
    IDirect3DSurface8* oldBack = nullptr;
    IDirect3DSurface8* oldDepth = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &oldBack), D3D_OK);
    ASSERT_EQ(device->GetDepthStencilSurface(&oldDepth), D3D_OK);
    D3DPRESENT_PARAMETERS p = OffscreenParameters(16, D3DFMT_D16);
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 2;
    // Clearing the flags drops the permission to lock the back buffer, which the refused LockRect
    // below confirms.
    p.Flags = 0;
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(oldBack->GetDesc(&desc), D3D_OK);
    // The held surface still reports its old width of 64 after the device has gone to 16.
    EXPECT_EQ(desc.Width, 64u);
    IDirect3DSurface8* back = nullptr;
    // Index 1 names the second back buffer, which exists because the count is now 2. After the
    // later Reset to one buffer the same index is refused.
    ASSERT_EQ(device->GetBackBuffer(1, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(back->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL) << "no longer lockable";
    back->Release();
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
    ASSERT_EQ(depth->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_D16);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL)
        << "D16 has no stencil";
    depth->Release();
    p.BackBufferCount = 1;
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    EXPECT_EQ(device->GetBackBuffer(1, D3DBACKBUFFER_TYPE_MONO, &back), D3DERR_INVALIDCALL);
    // Released after two Resets, so the old surfaces must have outlived both.
    oldBack->Release();
    oldDepth->Release();
}

TEST_F(Device, TexturesHaveFullMipChainsAndLockWithPitches)
{
    struct Case
    {
        unsigned int width, height, levels;
    };
    // Asking for zero levels gives the full chain. Each step halves both sides, rounding down but
    // not below 1, until both are 1: 5 x 3 goes to 2 x 1 and then 1 x 1, three levels. The longer
    // side sets the length, so 256 x 64 needs nine levels although its height reaches 1 at level
    // 6.
    for (const Case& c :
         {Case{256, 64, 9}, Case{1, 1, 1}, Case{5, 3, 3}, Case{64, 256, 9}, Case{2, 1, 2}})
    {
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(
            device->CreateTexture(c.width, c.height, 0, 0, D3DFMT_L8, D3DPOOL_MANAGED, &texture),
            D3D_OK);
        EXPECT_EQ(texture->GetLevelCount(), c.levels) << c.width << " x " << c.height;
        D3DSURFACE_DESC desc;
        ASSERT_EQ(texture->GetLevelDesc(c.levels - 1, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, 1u);
        EXPECT_EQ(desc.Height, 1u);
        EXPECT_EQ(texture->GetLevelDesc(c.levels, &desc), D3DERR_INVALIDCALL);
        EXPECT_EQ(texture->Release(), 0u);
    }

    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(6, 4, 2, 0, D3DFMT_A8L8, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DLOCKED_RECT whole, part;
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3D_OK);
    // A8L8 takes two bytes a pixel, so a row of six is 12 bytes with no padding.
    EXPECT_EQ(whole.Pitch, 12);
    EXPECT_EQ(texture->LockRect(0, &part, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL) << "not locked";
    const RECT rect{2, 1, 4, 3};
    ASSERT_EQ(texture->LockRect(0, &part, &rect, 0), D3D_OK);
    // The rectangle starts at column 2 of row 1, so its pointer lies one 12-byte pitch plus two
    // 2-byte pixels, 16 bytes, past the start. The base comes from the earlier lock, which works
    // because the level's memory stays where it is between locks.
    EXPECT_EQ(static_cast<std::uint8_t*>(part.pBits) - static_cast<std::uint8_t*>(whole.pBits),
              12 + 2 * 2);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    // The right edge 7 passes the width of 6. The next call fails for its level instead, since a
    // two-level texture has levels 0 and 1.
    const RECT outside{4, 0, 7, 1};
    EXPECT_EQ(texture->LockRect(0, &part, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->LockRect(2, &part, nullptr, 0), D3DERR_INVALIDCALL);

    // A level surface counts with its texture.
    IDirect3DSurface8* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(1, &level), D3D_OK);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(level->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 3u);
    EXPECT_EQ(desc.Height, 2u);
    EXPECT_EQ(desc.Format, D3DFMT_A8L8);
    // The surface's reference keeps the whole texture alive after the texture's own is gone, and
    // releasing the surface then frees both.
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(level->Release(), 0u);

    IDirect3DVolumeTexture8* volume = nullptr;
    ASSERT_EQ(device->CreateVolumeTexture(8, 4, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume),
              D3D_OK);
    // The longest side, 8, gives levels of 8, 4, 2 and 1, so the chain has four even though the
    // depth is down to 1 after one step.
    EXPECT_EQ(volume->GetLevelCount(), 4u);
    D3DLOCKED_BOX box;
    // The members run left, top, right, bottom, front, back, so this box starts at column 1, row
    // 1, slice 1.
    const D3DBOX region{1, 1, 3, 2, 1, 2};
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), D3D_OK);
    EXPECT_EQ(box.RowPitch, 32);
    // A row is eight pixels of four bytes, 32, and a slice is four such rows, 128. The box below
    // therefore starts one slice, one row and one pixel in: 128 + 32 + 4 = 164 bytes.
    EXPECT_EQ(box.SlicePitch, 128);
    void* origin = box.pBits;
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);
    ASSERT_EQ(volume->LockBox(0, &box, &region, 0), D3D_OK);
    EXPECT_EQ(static_cast<std::uint8_t*>(box.pBits) - static_cast<std::uint8_t*>(origin),
              128 + 32 + 4);
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);
    D3DVOLUME_DESC volumeDesc;
    ASSERT_EQ(volume->GetLevelDesc(3, &volumeDesc), D3D_OK);
    EXPECT_EQ(volumeDesc.Width, 1u);
    EXPECT_EQ(volumeDesc.Depth, 1u);
    EXPECT_EQ(volume->Release(), 0u);
}

TEST_F(Device, CountsReferencesAcrossBindingsAndFreesEverything)
{
    IDirect3DTexture8* texture = MakeTexture(1, 1, {0xFFFFFFFFu});
    // Every resource holds its device.
    EXPECT_EQ(device->AddRef(), 3u);
    EXPECT_EQ(device->Release(), 2u);
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    EXPECT_EQ(texture->AddRef(), 2u) << "binding does not count";
    EXPECT_EQ(texture->Release(), 1u);
    DWORD token = 0;
    ASSERT_EQ(device->CreateStateBlock(D3DSBT_ALL, &token), D3D_OK);
    // Released while bound and recorded: still usable through the device.
    EXPECT_EQ(texture->Release(), 0u);
    IDirect3DBaseTexture8* bound = nullptr;
    // GetTexture hands out a new reference on a texture whose public count had already fallen to
    // 0, so the Release below brings it back to 0 rather than to 1.
    ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->GetLevelCount(), 1u);
    EXPECT_EQ(bound->Release(), 0u);

    IDirect3DSurface8* image = nullptr;
    ASSERT_EQ(device->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &image), D3D_OK);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    IDirect3DDevice8* owner = nullptr;
    ASSERT_EQ(image->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    owner->Release();
    // The device goes first; its resources keep it until they go too
    // (ASan reports anything left).
    EXPECT_EQ(device->Release(), 2u);
    // One is left because the image still keeps the device alive, and the device keeps its own
    // back buffer. Releasing the image afterwards lets the rest go.
    EXPECT_EQ(back->Release(), 1u);
    EXPECT_EQ(image->Release(), 0u);
    // The device has gone with its last resource, so the member must not keep pointing at it.
    device = nullptr;
}

TEST_F(Device, StateBlocksRecordCaptureAndApplyWhatTheyHold)
{
    ASSERT_EQ(device->BeginStateBlock(), D3D_OK);
    // Recordings do not nest, and the refused second begin leaves the first one open for the
    // states that follow.
    EXPECT_EQ(device->BeginStateBlock(), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
    D3DMATRIX view;
    // One element away from the default is enough to tell the recorded matrix from the one the
    // device starts with.
    view.m[3][0] = 5.0f;
    ASSERT_EQ(device->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    DWORD token = 0;
    ASSERT_EQ(device->EndStateBlock(&token), D3D_OK);
    // Zero is never a block's token here; the end of the test uses it as an invalid one.
    EXPECT_NE(token, 0u);
    EXPECT_EQ(device->EndStateBlock(&token), D3DERR_INVALIDCALL);

    // Recording set nothing on the device.
    DWORD value = 7;
    ASSERT_EQ(device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value), D3D_OK);
    EXPECT_EQ(value, 0u);

    // Set after the recording has ended, so the block knows nothing of it. Applying the block must
    // leave it alone.
    ASSERT_EQ(device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(device->ApplyStateBlock(token), D3D_OK);
    ASSERT_EQ(device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value), D3D_OK);
    EXPECT_EQ(value, 1u);
    ASSERT_EQ(device->GetTextureStageState(0, D3DTSS_MAGFILTER, &value), D3D_OK);
    EXPECT_EQ(value, D3DTEXF_LINEAR);
    D3DMATRIX read;
    ASSERT_EQ(device->GetTransform(D3DTS_VIEW, &read), D3D_OK);
    EXPECT_EQ(read, view);
    ASSERT_EQ(device->GetRenderState(D3DRS_SRCBLEND, &value), D3D_OK);
    EXPECT_EQ(value, D3DBLEND_SRCALPHA) << "a state the block does not hold stays";

    // Capture takes the device's values of the recorded states only.
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0), D3D_OK);
    ASSERT_EQ(device->CaptureStateBlock(token), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
    ASSERT_EQ(device->ApplyStateBlock(token), D3D_OK);
    ASSERT_EQ(device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value), D3D_OK);
    EXPECT_EQ(value, 0u);

    // A predefined block holds everything of its kind.
    DWORD all = 0;
    // The block is filled at creation with GREATER, with no begin or end around it. The change to
    // LESS makes sure that the apply does something visible.
    ASSERT_EQ(device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER), D3D_OK);
    ASSERT_EQ(device->CreateStateBlock(D3DSBT_ALL, &all), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS), D3D_OK);
    ASSERT_EQ(device->ApplyStateBlock(all), D3D_OK);
    ASSERT_EQ(device->GetRenderState(D3DRS_ZFUNC, &value), D3D_OK);
    EXPECT_EQ(value, D3DCMP_GREATER);
    EXPECT_EQ(device->CreateStateBlock(static_cast<D3DSTATEBLOCKTYPE>(9), &all),
              D3DERR_INVALIDCALL);

    // A deleted token is dead for good: deleting it again and applying it both fail, just like the
    // token 0 that no block has.
    ASSERT_EQ(device->DeleteStateBlock(token), D3D_OK);
    EXPECT_EQ(device->DeleteStateBlock(token), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->ApplyStateBlock(token), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CaptureStateBlock(0), D3DERR_INVALIDCALL);
}

// Right and bottom edges are summed without wrapping, so a huge origin with
// a size that would wrap it back to the target is refused, as is a depth
// range that is not a number.
TEST_F(Device, ViewportsThatWrapPastTheTargetOrHaveNoDepthRangeAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In 32 bits, 0xFFFFFF00 + 0x120 wraps to 0x20, 0x80000000 doubled wraps to 0, and 0xFFFFFFF0
    // + 0x20 wraps to 0x10, all within a 64-pixel target, so a plain sum would accept them. The
    // last rows need their own care because any ordering comparison with a NaN is false, so a test
    // such as "minimum above maximum" does not catch it.
    const D3DVIEWPORT8 refused[] = {
        {0xFFFFFF00u, 0, 0x120, 64, 0.0f, 1.0f},
        {0x80000000u, 0, 0x80000000u, 64, 0.0f, 1.0f},
        {0, 0xFFFFFFF0u, 64, 0x20, 0.0f, 1.0f},
        {0, 0x80000000u, 64, 0x80000000u, 0.0f, 1.0f},
        {0, 0, 64, 64, nan, 1.0f},
        {0, 0, 64, 64, 0.0f, nan},
        {0, 0, 64, 64, nan, nan},
    };
    for (const D3DVIEWPORT8& viewport : refused)
        EXPECT_EQ(device->SetViewport(&viewport), D3DERR_INVALIDCALL)
            << viewport.X << ", " << viewport.Y << " " << viewport.Width << " x " << viewport.Height
            << " depths " << viewport.MinZ << " to " << viewport.MaxZ;
    // A refused viewport must change nothing, so the full-target one from before is still set.
    D3DVIEWPORT8 kept;
    ASSERT_EQ(device->GetViewport(&kept), D3D_OK);
    EXPECT_EQ(kept.X, 0u);
    EXPECT_EQ(kept.Width, 64u);
    EXPECT_EQ(kept.MinZ, 0.0f);
    EXPECT_EQ(kept.MaxZ, 1.0f);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030u, 1.0f, 0), D3D_OK);
    // The clear has to reach each pixel, which shows that the viewport in force really is the
    // whole target and not just reported so.
    for (std::uint32_t pixel : ReadBackBuffer())
        ASSERT_EQ(pixel, 0xFF102030u);
}

// A block keeps the viewport it recorded; applied to smaller buffers after a
// reset it is cut to them, and one wholly beyond them is not taken.
TEST_F(Device, StateBlocksCutTheirViewportToTheBuffersOfAReset)
{
    // The checks inside are EXPECT and not ASSERT because a failing ASSERT returns without a
    // value, which does not compile in a lambda that returns a token.
    const auto record = [this](const D3DVIEWPORT8& viewport)
    {
        DWORD token = 0;
        EXPECT_EQ(device->BeginStateBlock(), D3D_OK);
        EXPECT_EQ(device->SetViewport(&viewport), D3D_OK);
        EXPECT_EQ(device->EndStateBlock(&token), D3D_OK);
        return token;
    };
    // The three blocks are recorded while the buffers are still 64 x 64, and their tokens have to
    // stay valid across the Reset to 16.
    const DWORD whole = record({0, 0, 64, 64, 0.0f, 1.0f});
    const DWORD corner = record({8, 4, 50, 60, 0.25f, 0.75f});
    const DWORD beyond = record({40, 0, 24, 64, 0.0f, 1.0f});
    D3DPRESENT_PARAMETERS p = OffscreenParameters(16);
    ASSERT_EQ(device->Reset(&p), D3D_OK);

    struct Case
    {
        DWORD token;
        DWORD x, y, width, height;
        float minZ, maxZ;
    };
    // The order of the cases matters. The corner starts at 8, 4, so 16 - 8 = 8 columns and 16 - 4
    // = 12 rows remain, and its depths are kept. The last block starts at column 40, beyond the
    // 16, so applying it succeeds but leaves the corner's viewport and depths in place, which is
    // why the two rows expect the same numbers.
    for (const Case& c :
         {Case{whole, 0, 0, 16, 16, 0.0f, 1.0f}, Case{corner, 8, 4, 8, 12, 0.25f, 0.75f},
          Case{beyond, 8, 4, 8, 12, 0.25f, 0.75f}})
    {
        ASSERT_EQ(device->ApplyStateBlock(c.token), D3D_OK);
        D3DVIEWPORT8 v;
        ASSERT_EQ(device->GetViewport(&v), D3D_OK);
        EXPECT_EQ(v.X, c.x) << c.token;
        EXPECT_EQ(v.Y, c.y) << c.token;
        EXPECT_EQ(v.Width, c.width) << c.token;
        EXPECT_EQ(v.Height, c.height) << c.token;
        EXPECT_EQ(v.MinZ, c.minZ) << c.token;
        EXPECT_EQ(v.MaxZ, c.maxZ) << c.token;
    }

    // Clears and draws stay inside the 16 x 16 buffer: a triangle wholly
    // right of it paints nothing.
    ASSERT_EQ(device->ApplyStateBlock(whole), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0),
              D3D_OK);
    // The members follow the order that D3DFVF_XYZRHW and D3DFVF_DIFFUSE lay down: four floats,
    // then the colour. Such positions are already in screen pixels and are not transformed.
    struct VertexRhwC
    {
        float x, y, z, rhw;
        D3DCOLOR color;
    };
    // The leftmost corner is at x = 20 and the buffer ends at 16, so no part of the triangle lies
    // on it. The rows, 0 to 15, are all valid, which leaves the column as the one reason for
    // drawing nothing.
    const VertexRhwC right[3] = {{20.0f, 0.0f, 0.5f, 1.0f, 0xFFFFFFFFu},
                                 {60.0f, 0.0f, 0.5f, 1.0f, 0xFFFFFFFFu},
                                 {40.0f, 15.0f, 0.5f, 1.0f, 0xFFFFFFFFu}};
    // With culling off, an empty result cannot be put down to the triangle's winding.
    ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, right, sizeof(VertexRhwC)), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    ASSERT_EQ(pixels.size(), 16u * 16u);
    // All 256 pixels must still be the black of the clear; a white one would mean that the draw
    // had written inside the buffer.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF000000u), 16 * 16);
}

TEST_F(Device, CopiesRectanglesBetweenSurfacesOfOneFormat)
{
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
    const D3DRECT red{10, 10, 20, 20};
    ASSERT_EQ(device->Clear(1, &red, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    IDirect3DSurface8* image = nullptr;
    ASSERT_EQ(device->CreateImageSurface(8, 8, D3DFMT_A8R8G8B8, &image), D3D_OK);
    // The red square covers 10 to 19 and this source covers 16 to 23, so they share a 4 x 4
    // corner. In the copy that corner lands at the top left: columns 0 to 3 of the first row are
    // red and column 4 is green.
    const RECT source{16, 16, 24, 24};
    const POINT at{0, 0};
    ASSERT_EQ(device->CopyRects(back, &source, 1, image, &at), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(image->LockRect(&locked, nullptr, 0), D3D_OK);
    const auto* pixels = static_cast<const std::uint32_t*>(locked.pBits);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[3], 0xFFFF0000u);
    EXPECT_EQ(pixels[4], 0xFF00FF00u);
    // This index is the first pixel of row 4 at eight pixels a row, the first row below the red
    // corner.
    EXPECT_EQ(pixels[4 * 8], 0xFF00FF00u);
    ASSERT_EQ(image->UnlockRect(), D3D_OK);

    // Nine by nine fits the 64-pixel source but not the 8 x 8 destination, and the copy is refused
    // rather than cut down.
    const RECT tooBig{0, 0, 9, 9};
    EXPECT_EQ(device->CopyRects(back, &tooBig, 1, image, &at), D3DERR_INVALIDCALL);
    IDirect3DSurface8* other = nullptr;
    ASSERT_EQ(device->CreateImageSurface(8, 8, D3DFMT_L8, &other), D3D_OK);
    // No rectangles means the whole surface. Both are 8 x 8, so the difference in format is what
    // gets this refused.
    EXPECT_EQ(device->CopyRects(image, nullptr, 0, other, nullptr), D3DERR_INVALIDCALL);

    D3DDISPLAYMODE mode;
    ASSERT_EQ(device->GetDisplayMode(&mode), D3D_OK);
    // The front buffer is copied at the size of the display mode and not of the back buffer, so
    // the receiving surface is made to the mode's size.
    IDirect3DSurface8* screen = nullptr;
    ASSERT_EQ(device->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &screen),
              D3D_OK);
    EXPECT_EQ(device->GetFrontBuffer(screen), D3D_OK);
    EXPECT_EQ(device->GetFrontBuffer(image), D3DERR_INVALIDCALL) << "not the screen's size";
    screen->Release();
    other->Release();
    image->Release();
    back->Release();
}

} // namespace

} // namespace quillomard::platform::testing
