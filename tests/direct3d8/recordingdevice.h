// A device that passes every call on to a software device and notes it: the
// call's name and its numeric arguments ("DeleteStateBlock 3"). Calls named in
// failures answer the given result instead of reaching the device; editCaps
// may change the capabilities GetDeviceCaps reports. Resources it creates are
// the software device's own.
#pragma once

#include "platform/d3d8/d3d8.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace direct3d8_test
{

using namespace quillomard::platform;

// Every method except the three of IUnknown hands Pass a name, a lambda holding the real call and
// the numbers worth noting; Pass writes the note, then runs the lambda or returns a planned
// result. Pointer arguments are left out of the notes, so what they point to has to be read back
// from the device. The software device is held by reference without an AddRef and must outlive the
// recorder.
class RecordingDevice final : public IDirect3DDevice8
{
public:
    explicit RecordingDevice(IDirect3DDevice8& inner) : device(inner) {}

    // In call order, planned failures included, since the note is written before failures is
    // consulted. A test may clear it to watch a single step.
    std::vector<std::string> calls;
    // Keyed by the bare method name, so an entry for "CreateTexture" answers all calls of that
    // method, whatever their arguments, until it is erased. Output parameters stay as the caller
    // left them, and a success code placed here skips the device as well.
    std::map<std::string, HRESULT> failures;
    std::function<void(D3DCAPS8&)> editCaps;
    // The vertices of the last DrawPrimitiveUP.
    const void* lastVertices = nullptr;

    // How many noted calls begin with prefix ("SetTexture" or "SetTexture 0").
    std::size_t Count(const std::string& prefix) const
    {
        // The match is on text, not on whole names: "SetTexture" also counts "SetTextureStageState
        // 0 1 4", while "SetTexture " with a trailing space counts SetTexture alone. An empty
        // prefix counts all calls.
        return static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(),
            [&](const std::string& call) { return call.compare(0, prefix.size(), prefix) == 0; }));
    }

    HRESULT QueryInterface(const GUID& interfaceId, void** object) override
    {
        // Answers with the recorder, never the software device, so code that asks for the
        // interface again stays recorded. An unknown id sets *object to null and gives
        // E_NOINTERFACE.
        if (!object)
            return E_POINTER;
        *object = interfaceId == IID_IUnknown || interfaceId == IID_IDirect3DDevice8
                      ? static_cast<IDirect3DDevice8*>(this)
                      : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    // The test owns the recorder; counting keeps the rules without deleting.
    std::uint32_t AddRef() override { return ++references; }
    std::uint32_t Release() override { return --references; }

    HRESULT TestCooperativeLevel() override
    {
        // A lost-device code put in failures under this name shows the caller a lost device while
        // the software device keeps working.
        return Pass("TestCooperativeLevel", [&] { return device.TestCooperativeLevel(); });
    }
    HRESULT GetDirect3D(IDirect3D8** direct3d) override
    {
        // The object returned comes from the software device, so calls made on it are not noted.
        return Pass("GetDirect3D", [&] { return device.GetDirect3D(direct3d); });
    }
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override
    {
        return Pass("GetDeviceCaps",
                    [&]
                    {
                        // The software device fills caps first and the edit follows, on the
                        // caller's structure. A failed call skips the edit, because caps may not
                        // have been filled; a planned failure skips both.
                        const HRESULT result = device.GetDeviceCaps(caps);
                        if (result == D3D_OK && editCaps)
                            editCaps(*caps);
                        return result;
                    });
    }
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override
    {
        return Pass("GetDisplayMode", [&] { return device.GetDisplayMode(mode); });
    }
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override
    {
        return Pass("GetCreationParameters",
                    [&] { return device.GetCreationParameters(parameters); });
    }
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override
    {
        return Pass("Reset", [&] { return device.Reset(parameters); });
    }
    HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                    const void* dirtyRegion) override
    {
        return Pass("Present",
                    [&] { return device.Present(source, destination, window, dirtyRegion); });
    }
    HRESULT GetBackBuffer(unsigned int index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface8** surface) override
    {
        return Pass(
            "GetBackBuffer", [&] { return device.GetBackBuffer(index, type, surface); }, index);
    }
    HRESULT GetFrontBuffer(IDirect3DSurface8* destination) override
    {
        return Pass("GetFrontBuffer", [&] { return device.GetFrontBuffer(destination); });
    }
    HRESULT GetRenderTarget(IDirect3DSurface8** surface) override
    {
        return Pass("GetRenderTarget", [&] { return device.GetRenderTarget(surface); });
    }
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) override
    {
        return Pass("GetDepthStencilSurface",
                    [&] { return device.GetDepthStencilSurface(surface); });
    }
    HRESULT CreateTexture(unsigned int width, unsigned int height, unsigned int levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) override
    {
        // The numbers keep the order of the parameters: a 64 x 32 texture with one level and usage
        // 0 gives a note starting "CreateTexture 64 32 1 0", then format and pool. Count can thus
        // pick out a size whatever the format.
        return Pass(
            "CreateTexture",
            [&]
            { return device.CreateTexture(width, height, levels, usage, format, pool, texture); },
            width, height, levels, usage, format, pool);
    }
    HRESULT CreateVolumeTexture(unsigned int width, unsigned int height, unsigned int depth,
                                unsigned int levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DVolumeTexture8** texture) override
    {
        return Pass(
            "CreateVolumeTexture",
            [&] {
                return device.CreateVolumeTexture(width, height, depth, levels, usage, format, pool,
                                                  texture);
            },
            width, height, depth, levels, usage, format, pool);
    }
    HRESULT CreateImageSurface(unsigned int width, unsigned int height, D3DFORMAT format,
                               IDirect3DSurface8** surface) override
    {
        return Pass(
            "CreateImageSurface",
            [&] { return device.CreateImageSurface(width, height, format, surface); }, width,
            height, format);
    }
    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, unsigned int count,
                      IDirect3DSurface8* destination, const POINT* points) override
    {
        return Pass("CopyRects",
                    [&] { return device.CopyRects(source, rects, count, destination, points); });
    }
    HRESULT BeginScene() override
    {
        return Pass("BeginScene", [&] { return device.BeginScene(); });
    }
    HRESULT EndScene() override
    {
        return Pass("EndScene", [&] { return device.EndScene(); });
    }
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override
    {
        // z is left out of the note: the integer cast in Pass would turn 0.5 into 0. The colour
        // appears in decimal, so opaque black, 0xFF000000, reads 4278190080.
        return Pass(
            "Clear", [&] { return device.Clear(count, rects, flags, color, z, stencil); }, count,
            flags, color);
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override
    {
        // Only which matrix was set is noted. Its contents come from GetTransform, and asking the
        // recorder for them adds a note of its own.
        return Pass(
            "SetTransform", [&] { return device.SetTransform(state, matrix); }, state);
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override
    {
        return Pass(
            "GetTransform", [&] { return device.GetTransform(state, matrix); }, state);
    }
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override
    {
        return Pass("SetViewport", [&] { return device.SetViewport(viewport); });
    }
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override
    {
        return Pass("GetViewport", [&] { return device.GetViewport(viewport); });
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        // Both numbers are noted, so setting state 27 to 1 reads "SetRenderState 27 1", and
        // Count("SetRenderState 27 ") finds it whatever the value.
        return Pass(
            "SetRenderState", [&] { return device.SetRenderState(state, value); }, state, value);
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override
    {
        return Pass(
            "GetRenderState", [&] { return device.GetRenderState(state, value); }, state);
    }
    HRESULT BeginStateBlock() override
    {
        return Pass("BeginStateBlock", [&] { return device.BeginStateBlock(); });
    }
    HRESULT EndStateBlock(DWORD* token) override
    {
        // The token is an output, so it is missing from this note and from that of
        // CreateStateBlock; it first appears when the block is applied, captured or deleted.
        return Pass("EndStateBlock", [&] { return device.EndStateBlock(token); });
    }
    HRESULT ApplyStateBlock(DWORD token) override
    {
        return Pass(
            "ApplyStateBlock", [&] { return device.ApplyStateBlock(token); }, token);
    }
    HRESULT CaptureStateBlock(DWORD token) override
    {
        return Pass(
            "CaptureStateBlock", [&] { return device.CaptureStateBlock(token); }, token);
    }
    HRESULT DeleteStateBlock(DWORD token) override
    {
        return Pass(
            "DeleteStateBlock", [&] { return device.DeleteStateBlock(token); }, token);
    }
    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) override
    {
        return Pass(
            "CreateStateBlock", [&] { return device.CreateStateBlock(type, token); }, type);
    }
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override
    {
        return Pass(
            "GetTexture", [&] { return device.GetTexture(stage, texture); }, stage);
    }
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override
    {
        // The pointer is not noted: binding a texture to stage 0 and clearing that stage with null
        // both read "SetTexture 0".
        return Pass(
            "SetTexture", [&] { return device.SetTexture(stage, texture); }, stage);
    }
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override
    {
        return Pass(
            "GetTextureStageState", [&] { return device.GetTextureStageState(stage, type, value); },
            stage, type);
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
    {
        return Pass(
            "SetTextureStageState", [&] { return device.SetTextureStageState(stage, type, value); },
            stage, type, value);
    }
    HRESULT SetVertexShader(DWORD handle) override
    {
        // In Direct3D 8 the handle may also be a fixed-function vertex format; either way it is
        // noted as a plain number, 0x44 as 68.
        return Pass(
            "SetVertexShader", [&] { return device.SetVertexShader(handle); }, handle);
    }
    HRESULT GetVertexShader(DWORD* handle) override
    {
        return Pass("GetVertexShader", [&] { return device.GetVertexShader(handle); });
    }
    HRESULT SetPixelShader(DWORD handle) override
    {
        return Pass(
            "SetPixelShader", [&] { return device.SetPixelShader(handle); }, handle);
    }
    HRESULT GetPixelShader(DWORD* handle) override
    {
        return Pass("GetPixelShader", [&] { return device.GetPixelShader(handle); });
    }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, unsigned int primitiveCount,
                            const void* vertices, unsigned int stride) override
    {
        // Set before Pass, so a planned failure still updates it. It is the caller's own pointer,
        // not a copy, and may be read only while that buffer lives.
        lastVertices = vertices;
        return Pass(
            "DrawPrimitiveUP",
            [&] { return device.DrawPrimitiveUP(type, primitiveCount, vertices, stride); }, type,
            primitiveCount, stride);
    }

private:
    // The lambdas capture the method's parameters by reference, which holds because call runs, if
    // at all, before the method returns.
    template <typename Call, typename... Arguments>
    HRESULT Pass(const char* name, Call call, Arguments... arguments)
    {
        // The comma fold below adds a space and a decimal number per argument, left to right; the
        // cast lets enumerators and DWORDs print alike. Pass("Clear", call, 0, 3, 255) notes
        // "Clear 0 3 255", and without arguments the name stands alone.
        std::string noted = name;
        ((noted += ' ', noted += std::to_string(static_cast<std::uint64_t>(arguments))), ...);
        calls.push_back(noted);
        const auto failure = failures.find(name);
        return failure != failures.end() ? failure->second : call();
    }

    IDirect3DDevice8& device;
    // Starts at 1 for the test's own hold. Balanced use brings it back to 1, so a further AddRef
    // then returns 2; a higher number shows a reference that was not given up.
    std::uint32_t references = 1;
};

} // namespace direct3d8_test
