// Drives the software device with a stream of calls on back buffers of up to
// 64 x 64: viewports of any numbers, resets to other sizes, state blocks
// recorded, captured, applied and deleted across resets, clears of any
// rectangles, draws of pre-transformed and transformed triangles of any
// coordinates, render states, transforms, a texture, locks and device loss.
// Any crash or sanitizer report is a fault (a write past a buffer among them),
// and so is a broken property:
// - after every call the viewport lies inside the current back buffer, with a
//   depth range inside [0, 1] that is a range of numbers;
// - a refused SetViewport leaves the viewport as it was;
// - the back buffer has the size of the last reset that succeeded;
// - pixels a clear set read back so, where the clear's region (cut to the
//   viewport) says;
// - releasing the texture and the device frees them (their counts reach 0).
//
// Input: FuzzedDataProvider's layout: each call is a selector byte and its
// arguments, up to 64 calls.
#include "properties.h"

#include "platform/d3d8/d3d8.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using namespace quillomard::platform;

using quillomard::fuzzing::Check;
using quillomard::fuzzing::Fault;

// The pickers below are tuned to this bound: extents of 0 to 80 and edges of -8 to 72 fall on both
// sides of a 64-pixel border.
constexpr unsigned int kMaxSide = 64;
constexpr int kMaxCalls = 64;

// Numbers a caller might pass: ordinary ones, edges of the target, and the
// ones that break arithmetic.
float PickFloat(FuzzedDataProvider& in)
{
    // Infinities and NaN matter most here: a comparison with NaN is false, so a range test written
    // the wrong way round would let it through.
    static constexpr float kSpecial[] = {0.0f,
                                         1.0f,
                                         -1.0f,
                                         0.5f,
                                         64.0f,
                                         -0.0f,
                                         1e20f,
                                         -1e20f,
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::max(),
                                         std::numeric_limits<float>::denorm_min()};
    // One of the four sources yields values from 0 to 1, so that depth values and texture
    // coordinates are often in their ordinary range.
    switch (in.ConsumeIntegralInRange<int>(0, 3))
    {
    case 0:
        return in.PickValueInArray(kSpecial);
    case 1:
        return in.ConsumeFloatingPointInRange<float>(-80.0f, 144.0f);
    case 2:
        return in.ConsumeProbability<float>();
    default:
        return in.ConsumeFloatingPoint<float>();
    }
}

// Small values near the target, or any 32 bits (which may wrap when added).
DWORD PickExtent(FuzzedDataProvider& in)
{
    // With X = 40, a Width of 30 reaches 70 and overshoots even a 64-pixel buffer. With X =
    // 0xFFFFFFF0, a Width of 0x20 wraps to 0x10 in 32 bits and seems to fit.
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<DWORD>(0, 80) : in.ConsumeIntegral<DWORD>();
}

std::int32_t PickEdge(FuzzedDataProvider& in)
{
    // Each edge is picked on its own, so a rectangle may be reversed, empty or wholly outside the
    // buffer.
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int32_t>(-8, 72)
                            : in.ConsumeIntegral<std::int32_t>();
}

// Both sides are at least 1, which Call relies on when it takes width - 1 as the top of a range.
D3DPRESENT_PARAMETERS Parameters(FuzzedDataProvider& in)
{
    static constexpr D3DFORMAT kDepths[] = {D3DFMT_UNKNOWN, D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D32};
    D3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = in.ConsumeIntegralInRange<unsigned int>(1, kMaxSide);
    p.BackBufferHeight = in.ConsumeIntegralInRange<unsigned int>(1, kMaxSide);
    p.BackBufferFormat = in.ConsumeBool() ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = true;
    p.AutoDepthStencilFormat = in.PickValueInArray(kDepths);
    // The two depth fields must agree: D3DFMT_UNKNOWN stands for a device without a depth buffer.
    p.EnableAutoDepthStencil = p.AutoDepthStencilFormat != D3DFMT_UNKNOWN;
    // Run counts on this flag when it sets lockable for the new device; Reset takes it away again
    // for some resets.
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return p;
}

// The fields are not matched to each other or to the buffer, so many of these viewports are empty,
// too large or have MinZ above MaxZ.
D3DVIEWPORT8 PickViewport(FuzzedDataProvider& in)
{
    D3DVIEWPORT8 v;
    v.X = PickExtent(in);
    v.Y = PickExtent(in);
    v.Width = PickExtent(in);
    v.Height = PickExtent(in);
    v.MinZ = PickFloat(in);
    v.MaxZ = PickFloat(in);
    return v;
}

// Runs one input against one device and keeps its own record of what the device should be like:
// size, lockability, open scene, loss. The record changes only when a call has succeeded, and the
// checks compare the device with it. A failed check aborts the process, so only the full path
// through Run releases the objects.
class Session
{
public:
    explicit Session(FuzzedDataProvider& in_) : in(in_) {}

    void Run()
    {
        direct3d = Direct3DCreate8(D3D_SDK_VERSION);
        Check(direct3d != nullptr, "the API object is made");
        D3DPRESENT_PARAMETERS p = Parameters(in);
        if (direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, 0,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device) != D3D_OK)
            Fault("a device of up to 64 x 64 is made");
        width = p.BackBufferWidth;
        height = p.BackBufferHeight;
        lockable = true;
        // A level count of 0 asks for the whole mip chain, here 4 x 4, 2 x 2 and 1 x 1. Textures
        // of the managed pool may live on through a Reset, while one of the default pool would
        // have to be released before it.
        Check(device->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture) ==
                  D3D_OK,
              "a managed texture is made");
        // Once the bytes run out, the provider returns the lowest value of each range, so without
        // the second condition the remaining calls would all be selector 0. A call that runs dry
        // halfway still finishes, on such values.
        for (int call = 0; call < kMaxCalls && in.remaining_bytes() > 0; ++call)
        {
            Call();
            CheckViewport();
        }
        if (inScene)
            device->EndScene();
        // The texture may still be set at stage 0 or named in a state block here, and its count
        // must reach 0 all the same. Children go before their owners, so that a reference a child
        // holds on its owner is gone when the owner's count is read.
        Check(texture->Release() == 0, "the texture goes with its last reference");
        Check(device->Release() == 0, "the device goes with its last reference");
        Check(direct3d->Release() == 0, "the API object goes with its last reference");
    }

private:
    void CheckViewport()
    {
        D3DVIEWPORT8 v;
        Check(device->GetViewport(&v) == D3D_OK, "the viewport reads");
        Check(v.Width > 0 && v.Height > 0, "the viewport is not empty");
        // The sums are made in 64 bits: X = 0xFFFFFFF0 and Width = 0x20 would wrap to 0x10 in 32
        // bits and pass as inside.
        Check(std::uint64_t{v.X} + v.Width <= width && std::uint64_t{v.Y} + v.Height <= height,
              "the viewport lies inside the back buffer");
        // The conditions are stated positively so that a NaN in either bound fails them.
        Check(v.MinZ >= 0.0f && v.MaxZ <= 1.0f && v.MinZ <= v.MaxZ,
              "the depth range is a range inside [0, 1]");
    }

    void CheckBackBuffer()
    {
        IDirect3DSurface8* buffer = nullptr;
        Check(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &buffer) == D3D_OK,
              "the back buffer is there");
        D3DSURFACE_DESC desc;
        Check(buffer->GetDesc(&desc) == D3D_OK && desc.Width == width && desc.Height == height,
              "the back buffer has the size of the last reset");
        buffer->Release();
    }

    // The colour of a pixel of the back buffer; the buffer must be lockable.
    std::uint32_t Pixel(unsigned int x, unsigned int y)
    {
        IDirect3DSurface8* buffer = nullptr;
        device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &buffer);
        D3DLOCKED_RECT locked;
        std::uint32_t value = 0;
        // The lock has to succeed during a device loss too, since Call reads pixels without
        // looking at inLoss.
        Check(buffer->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK,
              "a lockable back buffer locks");
        // Pitch counts bytes and need not equal width * 4, so rows are stepped by it: with a Pitch
        // of 256, pixel (3, 2) starts at byte 2 * 256 + 3 * 4 = 524. Both back buffer formats take
        // 4 bytes a pixel.
        std::memcpy(&value,
                    static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
        buffer->UnlockRect();
        buffer->Release();
        return value;
    }

    void SetViewport()
    {
        D3DVIEWPORT8 before;
        device->GetViewport(&before);
        const D3DVIEWPORT8 v = PickViewport(in);
        if (device->SetViewport(&v) != D3D_OK)
        {
            D3DVIEWPORT8 after;
            device->GetViewport(&after);
            // Comparing the bytes also tells 0.0 from -0.0. An accepted viewport is not compared
            // with v; CheckViewport judges it after the call.
            Check(std::memcmp(&before, &after, sizeof before) == 0,
                  "a refused viewport changes nothing");
        }
    }

    void Reset()
    {
        D3DPRESENT_PARAMETERS p = Parameters(in);
        const bool lockableBuffer = in.ConsumeBool();
        if (!lockableBuffer)
            p.Flags = 0;
        // After a refused reset the old size and lockability stay in the record, and the viewport
        // is still measured against them.
        if (device->Reset(&p) == D3D_OK)
        {
            width = p.BackBufferWidth;
            height = p.BackBufferHeight;
            lockable = lockableBuffer;
            // A successful reset counts as the end of an open scene, so the next Draw begins a new
            // one.
            inScene = false;
            CheckBackBuffer();
        }
    }

    void Record()
    {
        // The recording is opened and closed within this one call, so no other operation runs
        // while it is open. The results of the recorded calls are ignored, as refused values are
        // welcome here.
        if (device->BeginStateBlock() != D3D_OK)
            return;
        const int calls = in.ConsumeIntegralInRange<int>(0, 4);
        for (int i = 0; i < calls; ++i)
        {
            switch (in.ConsumeIntegralInRange<int>(0, 2))
            {
            case 0:
            {
                const D3DVIEWPORT8 v = PickViewport(in);
                device->SetViewport(&v);
                break;
            }
            case 1:
                // Unlike SetState, this takes any number up to 255, including ones that name no
                // render state, with any 32-bit value.
                device->SetRenderState(in.ConsumeIntegralInRange<DWORD>(1, 255),
                                       in.ConsumeIntegral<DWORD>());
                break;
            default:
                device->SetTexture(0, in.ConsumeBool() ? texture : nullptr);
                break;
            }
        }
        DWORD token = 0;
        Check(device->EndStateBlock(&token) == D3D_OK && token != 0, "a recording ends");
        tokens.push_back(token);
    }

    DWORD PickToken()
    {
        // One pick in eight is a plain number from 0 to 20, which may be no token at all. Deleted
        // tokens are never taken out of the list, so blocks that are gone get applied, captured
        // and deleted again as well.
        if (tokens.empty() || in.ConsumeIntegralInRange<int>(0, 7) == 0)
            return in.ConsumeIntegralInRange<DWORD>(0, 20);
        return tokens[in.ConsumeIntegralInRange<std::size_t>(0, tokens.size() - 1)];
    }

    void Clear()
    {
        // A count of 0 goes with a null pointer and clears the whole viewport.
        const DWORD count = in.ConsumeIntegralInRange<DWORD>(0, 3);
        D3DRECT rects[3];
        // A braced list is evaluated from left to right, so x1, y1, x2 and y2 take their bytes in
        // a fixed order.
        for (DWORD i = 0; i < count; ++i)
            rects[i] = {PickEdge(in), PickEdge(in), PickEdge(in), PickEdge(in)};
        // The three low bits are target (1), depth (2) and stencil (4), so 3 clears colour and
        // depth, and 0 asks for nothing.
        const DWORD flags = in.ConsumeIntegralInRange<DWORD>(0, 7);
        const D3DCOLOR color = in.ConsumeIntegral<std::uint32_t>();
        const float z = PickFloat(in);
        // A lost device, or one waiting for its reset, draws nothing.
        if (device->Clear(count, count ? rects : nullptr, flags, color, z, 0) != D3D_OK ||
            !(flags & D3DCLEAR_TARGET) || !lockable || device->TestCooperativeLevel() != D3D_OK)
            return;
        // The first pixel of the last region (cut to the viewport) has the colour.
        D3DVIEWPORT8 v;
        device->GetViewport(&v);
        // Signed 64-bit values let unsigned viewport fields meet signed edges: as a 32-bit
        // unsigned number, an edge of -8 would count as a huge one.
        std::int64_t left = v.X, top = v.Y;
        std::int64_t right = std::int64_t{v.X} + v.Width, bottom = std::int64_t{v.Y} + v.Height;
        if (count > 0)
        {
            // A viewport from 10 to 30 and a rectangle from -8 to 15 leave 10 to 15, so column 10
            // is read. A rectangle from 20 to 5 leaves left above right, and nothing is read. All
            // rectangles get the same colour, so any of them would serve.
            left = std::max<std::int64_t>(left, rects[count - 1].x1);
            top = std::max<std::int64_t>(top, rects[count - 1].y1);
            right = std::min<std::int64_t>(right, rects[count - 1].x2);
            bottom = std::min<std::int64_t>(bottom, rects[count - 1].y2);
        }
        if (left < right && top < bottom)
            Check(Pixel(static_cast<unsigned int>(left), static_cast<unsigned int>(top)) == color,
                  "a cleared pixel has the clear colour");
    }

    void Draw()
    {
        // The order of the fields is the one the vertex format fixes: position, rhw, diffuse
        // colour, texture coordinates, 28 bytes in all. The other layout has no rhw and takes 24.
        struct VertexRhw
        {
            float x, y, z, rhw;
            D3DCOLOR color;
            float u, v;
        };
        struct VertexXyz
        {
            float x, y, z;
            D3DCOLOR color;
            float u, v;
        };
        static constexpr D3DPRIMITIVETYPE kTypes[] = {D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP,
                                                      D3DPT_TRIANGLEFAN};
        const D3DPRIMITIVETYPE type = in.PickValueInArray(kTypes);
        const unsigned int primitives = in.ConsumeIntegralInRange<unsigned int>(1, 4);
        // A list needs three vertices per triangle; a strip or fan needs three for the first and
        // one for each further triangle. Four triangles take 12 or 6. The vector holds exactly
        // that many, so a read beyond them leaves its storage.
        const unsigned int vertices = type == D3DPT_TRIANGLELIST ? 3 * primitives : primitives + 2;
        const bool transformed = in.ConsumeBool();
        // The draw is made even if no scene could be begun. A scene may also stay open over later
        // calls, until a Draw ends it, a Reset succeeds or Run finishes.
        if (!inScene && device->BeginScene() == D3D_OK)
            inScene = true;
        if (transformed)
        {
            std::vector<VertexRhw> data(vertices);
            for (VertexRhw& v : data)
                v = {PickFloat(in),
                     PickFloat(in),
                     PickFloat(in),
                     PickFloat(in),
                     in.ConsumeIntegral<std::uint32_t>(),
                     PickFloat(in),
                     PickFloat(in)};
            // Vertices with rhw are already in screen space and skip the transforms, so the picked
            // coordinates reach the rasterizer as they are.
            device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
            device->DrawPrimitiveUP(type, primitives, data.data(), sizeof(VertexRhw));
        }
        else
        {
            std::vector<VertexXyz> data(vertices);
            for (VertexXyz& v : data)
                v = {PickFloat(in), PickFloat(in),
                     PickFloat(in), in.ConsumeIntegral<std::uint32_t>(),
                     PickFloat(in), PickFloat(in)};
            device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
            device->DrawPrimitiveUP(type, primitives, data.data(), sizeof(VertexXyz));
        }
        if (in.ConsumeBool() && device->EndScene() == D3D_OK)
            inScene = false;
    }

    void SetState()
    {
        static constexpr D3DRENDERSTATETYPE kStates[] = {
            D3DRS_ZENABLE,  D3DRS_SHADEMODE, D3DRS_ZWRITEENABLE,     D3DRS_ALPHATESTENABLE,
            D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_CULLMODE,         D3DRS_ZFUNC,
            D3DRS_ALPHAREF, D3DRS_ALPHAFUNC, D3DRS_ALPHABLENDENABLE, D3DRS_TEXTUREFACTOR};
        // Small values hit the enumerations often and sometimes miss them: 9 is a blend factor but
        // not a comparison function.
        device->SetRenderState(in.PickValueInArray(kStates),
                               in.ConsumeIntegralInRange<DWORD>(0, 16));
    }

    void SetStage()
    {
        device->SetTexture(0, in.ConsumeBool() ? texture : nullptr);
        device->SetTextureStageState(0, in.ConsumeIntegralInRange<DWORD>(1, 31),
                                     in.ConsumeIntegralInRange<DWORD>(0, 32));
    }

    void SetTransform()
    {
        static constexpr D3DTRANSFORMSTATETYPE kTypes[] = {D3DTS_WORLD, D3DTS_VIEW,
                                                           D3DTS_PROJECTION};
        D3DMATRIX m;
        // Elements that are not picked keep their identity value, so many matrices stay close to
        // the identity, and one read after the bytes have run out is exactly that.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                m.m[row][column] = in.ConsumeBool() ? PickFloat(in) : (row == column ? 1.0f : 0.0f);
        device->SetTransform(in.PickValueInArray(kTypes), &m);
    }

    void Call()
    {
        // Viewports and clears have two selectors each and so come up twice as often as the
        // others.
        switch (in.ConsumeIntegralInRange<int>(0, 14))
        {
        case 0:
        case 1:
            SetViewport();
            break;
        case 2:
            Reset();
            break;
        case 3:
            Record();
            break;
        case 4:
            // A block can be older than the buffer: a viewport 60 wide, recorded at 64 x 64, may
            // be applied after a reset to 32 x 32. CheckViewport then requires that the viewport
            // in force still fits.
            device->ApplyStateBlock(PickToken());
            break;
        case 5:
            device->CaptureStateBlock(PickToken());
            break;
        case 6:
            device->DeleteStateBlock(PickToken());
            break;
        case 7:
        {
            DWORD token = 0;
            // The block types are 1 to 3, so 0 and 4 try invalid ones; only tokens of blocks that
            // were made are kept.
            if (device->CreateStateBlock(
                    static_cast<D3DSTATEBLOCKTYPE>(in.ConsumeIntegralInRange<int>(0, 4)), &token) ==
                D3D_OK)
                tokens.push_back(token);
            break;
        }
        case 8:
        case 9:
            Clear();
            break;
        case 10:
            Draw();
            break;
        case 11:
            SetState();
            SetStage();
            break;
        case 12:
            SetTransform();
            break;
        case 13:
            // Pixel treats a failed lock as a fault, so a buffer that is not lockable must not get
            // there. The value read is dropped; the lock and the read are what is tried.
            if (lockable)
                Pixel(in.ConsumeIntegralInRange<unsigned int>(0, width - 1),
                      in.ConsumeIntegralInRange<unsigned int>(0, height - 1));
            device->Present(nullptr, nullptr, 0, nullptr);
            break;
        default:
            if (inLoss)
                EndDeviceLoss(device);
            else
                BeginDeviceLoss(device);
            // This only says which of the two calls comes next. Clear asks TestCooperativeLevel
            // instead, because a device whose loss has ended may still wait for its reset.
            inLoss = !inLoss;
            break;
        }
    }

    FuzzedDataProvider& in;
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    IDirect3DTexture8* texture = nullptr;
    std::vector<DWORD> tokens;
    unsigned int width = 0;
    unsigned int height = 0;
    bool lockable = false;
    bool inScene = false;
    bool inLoss = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One raster thread: the pool's threads would outlive the input, and the
    // image does not depend on their number.
    static const bool oneThread = []
    {
        // This runs once, on the first input and before any device is made.
        SetRasterThreadCount(1);
        return true;
    }();
    (void)oneThread;
    FuzzedDataProvider in(data, size);
    Session(in).Run();
    return 0;
}
