/*
 * Answers what the software adapter offers and creates devices on it. The answers combine fixed
 * limits with the current desktop mode and with AdapterSettings, which can replace the mode list,
 * refuse formats, claim extra abilities or make calls fail. The small predicates at the top are
 * shared by the format checks, so the different queries agree on devices and formats. CreateDevice
 * applies the vertex processing rules and has Device check the present parameters before it builds
 * a device.
 */
#include "platform/d3d8/direct3d.h"

#include "platform/d3d8/adaptersettings.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/pixelformats.h"
#include "platform/desktop.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace quillomard::platform
{

namespace d3d8
{

namespace
{

struct Size
{
    unsigned int width, height;
};

// Modes offered below the desktop's own, which comes last.
constexpr Size kModes[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};

// HAL and REF are both accepted, and both are served by the same software device. Other device
// types and adapters count as invalid calls, not as unavailable ones.
bool ValidDevice(unsigned int adapter, D3DDEVTYPE type)
{
    return adapter == D3DADAPTER_DEFAULT && (type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF);
}

bool IsDisplayFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5;
}

bool IsRenderTargetFormat(D3DFORMAT format)
{
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

// Used by both CheckDeviceFormat and CheckDepthStencilMatch, so a refused depth format fails in
// either query.
bool IsRefusedDepthFormat(D3DFORMAT format)
{
    const std::vector<D3DFORMAT>& refused = GetAdapterSettings().refusedDepthFormats;
    return std::find(refused.begin(), refused.end(), format) != refused.end();
}

// A refusal applies to a pair: the same texture format may be refused under one display format and
// still be offered under another.
bool IsRefusedTextureFormat(D3DFORMAT adapterFormat, D3DFORMAT format)
{
    const auto& refused = GetAdapterSettings().refusedTextureFormats;
    return std::any_of(refused.begin(), refused.end(),
                       [&](const AdapterSettings::RefusedTextureFormat& r)
                       { return r.adapterFormat == adapterFormat && r.format == format; });
}

// Counts what EnumAdapterModes can return, so its size test must stay the same as the one there.
// On a 1280 x 1024 desktop three sizes pass, 1280 x 1024 itself is left out as equal to the
// desktop, and the desktop's own entry makes 4.
unsigned int ModeCount()
{
    if (!GetAdapterSettings().modes.empty())
        return static_cast<unsigned int>(GetAdapterSettings().modes.size());
    const D3DDISPLAYMODE desktop = CurrentDisplayMode();
    unsigned int count = 0;
    // Both dimensions must fit: a 1366 x 768 desktop excludes 1280 x 1024 because of its height.
    for (const Size& size : kModes)
        if (size.width <= desktop.Width && size.height <= desktop.Height &&
            (size.width != desktop.Width || size.height != desktop.Height))
            ++count;
    return count + 1;
}

} // namespace

D3DDISPLAYMODE CurrentDisplayMode()
{
    D3DDISPLAYMODE mode{1024, 768, 60, D3DFMT_X8R8G8B8};
    DisplaySettings settings;
    // A size of 0 counts as unreadable, and then the whole fallback mode stands instead of a mix
    // of both.
    if (GetDesktopDisplaySettings(settings) && settings.width && settings.height)
    {
        mode.Width = settings.width;
        mode.Height = settings.height;
        // A reported rate of 0 becomes 60, so callers do not see a mode without a refresh rate.
        mode.RefreshRate = settings.frequency ? settings.frequency : 60;
        mode.Format = settings.bitsPerPixel == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    }
    // The configured format wins over both the desktop's and the fallback's, which is why it is
    // applied last.
    if (GetAdapterSettings().displayFormat != D3DFMT_UNKNOWN)
        mode.Format = GetAdapterSettings().displayFormat;
    return mode;
}

void DescribeCaps(D3DDEVTYPE type, D3DCAPS8& caps)
{
    // Everything is zeroed first, so an ability that is not set below is reported as absent. The
    // device type goes into DeviceType and changes nothing else.
    caps = D3DCAPS8();
    caps.DeviceType = type;
    const AdapterSettings& settings = GetAdapterSettings();
    caps.Caps = settings.readScanline ? D3DCAPS_READ_SCANLINE : 0;
    caps.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
    caps.Caps3 = settings.alphaFullscreenFlip ? D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD : 0;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                   D3DDEVCAPS_DRAWPRIMTLVERTEX;
    if (settings.hardwareVertexProcessing)
        caps.DevCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    // A pure device is claimed only together with hardware vertex processing, matching the
    // condition CreateDevice puts on D3DCREATE_PUREDEVICE.
    if (settings.hardwareVertexProcessing && settings.pureDevice)
        caps.DevCaps |= D3DDEVCAPS_PUREDEVICE;
    caps.PrimitiveMiscCaps =
        D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;
    caps.RasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_WBUFFER;
    caps.ZCmpCaps = D3DPCMPCAPS_ALL;
    caps.AlphaCmpCaps = D3DPCMPCAPS_ALL;
    caps.SrcBlendCaps = D3DPBLENDCAPS_ALL;
    caps.DestBlendCaps = D3DPBLENDCAPS_ALL;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND;
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA |
                       D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP |
                       D3DPTEXTURECAPS_MIPVOLUMEMAP;
    caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                             D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR |
                             D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    caps.TextureAddressCaps =
        D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 4096;
    caps.MaxVolumeExtent = 256;
    caps.MaxTextureRepeat = 8192;
    // Equal to the largest width, so even a 4096 x 1 texture stays within the ratio.
    caps.MaxTextureAspectRatio = 4096;
    caps.MaxVertexW = 1.0e10f;
    caps.GuardBandLeft = caps.GuardBandTop = -8192.0f;
    caps.GuardBandRight = caps.GuardBandBottom = 8192.0f;
    caps.FVFCaps = 1; // one set of texture coordinates
    caps.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                         D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X |
                         D3DTEXOPCAPS_ADD;
    // One blend stage and one texture at a time are promised, although the device state keeps
    // values for kStageCount stages.
    caps.MaxTextureBlendStages = 1;
    caps.MaxSimultaneousTextures = 1;
    caps.MaxPrimitiveCount = 0xFFFFF;
    caps.MaxVertexIndex = 0xFFFFF;
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 256;
}

HRESULT Direct3D::QueryInterface(const GUID& interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    if (interfaceId == IID_IUnknown || interfaceId == IID_IDirect3D8)
    {
        // The caller receives a reference of its own and must release it. On an unknown interface
        // the count stays as it was and the result is set to null.
        AddRef();
        *object = static_cast<IDirect3D8*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t Direct3D::AddRef()
{
    return ++references;
}

std::uint32_t Direct3D::Release()
{
    // The new count is kept in a local because the member is gone once the object has deleted
    // itself.
    const std::uint32_t left = --references;
    if (left == 0)
        delete this;
    return left;
}

unsigned int Direct3D::GetAdapterCount()
{
    // The single adapter is D3DADAPTER_DEFAULT; the other methods turn away any other index.
    return 1;
}

HRESULT Direct3D::GetAdapterIdentifier(unsigned int adapter, DWORD flags,
                                       D3DADAPTER_IDENTIFIER8* identifier)
{
    // D3DENUM_NO_WHQL_LEVEL is the one flag accepted, and it changes nothing in the answer. Any
    // other bit makes the call invalid.
    if (adapter != D3DADAPTER_DEFAULT || !identifier || (flags & ~D3DENUM_NO_WHQL_LEVEL) ||
        GetAdapterSettings().identifierFails)
        return D3DERR_INVALIDCALL;
    *identifier = D3DADAPTER_IDENTIFIER8();
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "quillomard-software");
    std::snprintf(identifier->Description, sizeof identifier->Description,
                  "Quillomard software rasteriser");
    // The version is packed as four 16-bit parts, highest first, so this value reads as 1.0.0.1.
    identifier->DriverVersion = (std::uint64_t{1} << 48) | (std::uint64_t{0} << 32) | 1;
    identifier->DeviceIdentifier = {
        0x51d0c7a1, 0x3d27, 0x4b41, {0x9a, 0x3e, 0x10, 0x08, 0x0d, 0x3d, 0x10, 0x00}};
    return D3D_OK;
}

unsigned int Direct3D::GetAdapterModeCount(unsigned int adapter)
{
    // An unknown adapter has no modes, which ends a caller's enumeration loop before it starts.
    return adapter == D3DADAPTER_DEFAULT ? ModeCount() : 0;
}

HRESULT Direct3D::EnumAdapterModes(unsigned int adapter, unsigned int mode,
                                   D3DDISPLAYMODE* displayMode)
{
    // The bound comes from ModeCount, so the index below is valid for a configured list as well as
    // for the built-in one.
    if (adapter != D3DADAPTER_DEFAULT || !displayMode || mode >= ModeCount())
        return D3DERR_INVALIDCALL;
    if (!GetAdapterSettings().modes.empty())
    {
        *displayMode = GetAdapterSettings().modes[mode];
        return D3D_OK;
    }
    // Start from the desktop's mode and replace the size if a smaller mode is meant. The refresh
    // rate and format of every built-in mode are therefore the desktop's, and the last index needs
    // no case of its own.
    const D3DDISPLAYMODE desktop = CurrentDisplayMode();
    *displayMode = desktop;
    unsigned int index = 0;
    // index++ is evaluated last, so it counts only sizes that passed the tests. On a 1280 x 1024
    // desktop, mode 1 skips 640 x 480 at index 0 and takes 800 x 600; mode 3 matches nothing and
    // keeps the desktop size. After a match index is already past mode, so no later size can
    // match.
    for (const Size& size : kModes)
        if (size.width <= desktop.Width && size.height <= desktop.Height &&
            (size.width != desktop.Width || size.height != desktop.Height) && index++ == mode)
        {
            displayMode->Width = size.width;
            displayMode->Height = size.height;
        }
    return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(unsigned int adapter, D3DDISPLAYMODE* displayMode)
{
    if (adapter != D3DADAPTER_DEFAULT || !displayMode)
        return D3DERR_INVALIDCALL;
    *displayMode = CurrentDisplayMode();
    return D3D_OK;
}

HRESULT Direct3D::CheckDeviceType(unsigned int adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                  D3DFORMAT backBufferFormat, bool)
{
    if (!ValidDevice(adapter, type))
        return D3DERR_INVALIDCALL;
    const AdapterSettings& settings = GetAdapterSettings();
    // Each device type can be switched off separately. That is reported as not available, since
    // the request itself was valid.
    if ((type == D3DDEVTYPE_HAL && settings.halUnavailable) ||
        (type == D3DDEVTYPE_REF && settings.refUnavailable))
        return D3DERR_NOTAVAILABLE;
    // The windowed argument is ignored, so windowed and fullscreen get the same answer. Only a
    // 32-bit display passes here, while the format queries below also accept R5G6B5 as the adapter
    // format.
    return displayFormat == D3DFMT_X8R8G8B8 && IsRenderTargetFormat(backBufferFormat)
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDeviceFormat(unsigned int adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    DWORD usage, D3DRESOURCETYPE resourceType, D3DFORMAT format)
{
    // A bad adapter, device type or display format is an invalid call; a format that is merely
    // unsupported gives D3DERR_NOTAVAILABLE further down.
    if (!ValidDevice(adapter, type) || !IsDisplayFormat(adapterFormat))
        return D3DERR_INVALIDCALL;
    const PixelFormat* entry = FindPixelFormat(format);
    if (!entry)
        return D3DERR_NOTAVAILABLE;
    bool supported = false;
    // Usage is compared as a whole, not bit by bit, so a combination of flags matches no branch
    // and stays unsupported. D3DFMT_D16 passes as a depth-stencil surface, but fails with usage 0
    // because its table entry is not a texture format.
    if (usage == D3DUSAGE_DEPTHSTENCIL)
        supported =
            entry->depth && resourceType == D3DRTYPE_SURFACE && !IsRefusedDepthFormat(format);
    else if (usage == D3DUSAGE_RENDERTARGET)
        supported = resourceType == D3DRTYPE_SURFACE && IsRenderTargetFormat(format);
    else if (usage == 0)
        supported = entry->texture &&
                    (resourceType == D3DRTYPE_SURFACE || resourceType == D3DRTYPE_TEXTURE ||
                     resourceType == D3DRTYPE_VOLUMETEXTURE) &&
                    !IsRefusedTextureFormat(adapterFormat, format);
    return supported ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDepthStencilMatch(unsigned int adapter, D3DDEVTYPE type,
                                         D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat)
{
    if (!ValidDevice(adapter, type) || !IsDisplayFormat(adapterFormat))
        return D3DERR_INVALIDCALL;
    const PixelFormat* entry = FindPixelFormat(depthStencilFormat);
    // Colour and depth formats are judged separately: every render target format goes with every
    // depth format that is not refused, whatever their sizes in bits.
    return entry && entry->depth && IsRenderTargetFormat(renderTargetFormat) &&
                   !IsRefusedDepthFormat(depthStencilFormat)
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::GetDeviceCaps(unsigned int adapter, D3DDEVTYPE type, D3DCAPS8* caps)
{
    if (!ValidDevice(adapter, type) || !caps || GetAdapterSettings().capsFail)
        return D3DERR_INVALIDCALL;
    DescribeCaps(type, *caps);
    return D3D_OK;
}

HRESULT Direct3D::CreateDevice(unsigned int adapter, D3DDEVTYPE type, HWND focusWindow,
                               DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                               IDirect3DDevice8** device)
{
    // The result is cleared before the other checks, so every later failure leaves the caller with
    // null instead of an old pointer.
    if (!device)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (!ValidDevice(adapter, type) || !parameters)
        return D3DERR_INVALIDCALL;
    const AdapterSettings& settings = GetAdapterSettings();
    if (settings.createDeviceFails)
        return D3DERR_NOTAVAILABLE;
    // Vertices are processed in software only: hardware and mixed processing,
    // and the pure device that needs them, are refused so callers fall back,
    // unless the adapter settings claim them.
    const DWORD processing =
        behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    const bool accepted =
        processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING ||
        (processing == D3DCREATE_HARDWARE_VERTEXPROCESSING && settings.hardwareVertexProcessing) ||
        (processing == D3DCREATE_MIXED_VERTEXPROCESSING && settings.mixedVertexProcessing);
    const bool pure = (behaviorFlags & D3DCREATE_PUREDEVICE) != 0;
    // A pure device needs the setting and hardware processing at once; combined with software or
    // mixed processing it is refused even if the adapter claims pure devices.
    if (!accepted ||
        (pure && !(settings.pureDevice && processing == D3DCREATE_HARDWARE_VERTEXPROCESSING)))
        return D3DERR_INVALIDCALL;
    // The check works on a copy, so refused parameters leave the caller's structure unchanged.
    // After a successful check the copy is written back, and the device is built from the same
    // values.
    D3DPRESENT_PARAMETERS checked = *parameters;
    if (!Device::CheckPresentParameters(checked, focusWindow))
        return D3DERR_INVALIDCALL;
    *parameters = checked;
    const D3DDEVICE_CREATION_PARAMETERS creation{adapter, type, focusWindow, behaviorFlags};
    // The nothrow form yields null if the object cannot be allocated, which the caller sees as
    // E_OUTOFMEMORY.
    Device* created = new (std::nothrow) Device(*this, creation, checked);
    if (!created)
        return E_OUTOFMEMORY;
    *device = created;
    return D3D_OK;
}

} // namespace d3d8

IDirect3D8* Direct3DCreate8(unsigned int sdkVersion)
{
    // A different SDK version gives null, as does the createFails setting. The new object starts
    // with one reference, which belongs to the caller.
    return sdkVersion == D3D_SDK_VERSION && !d3d8::GetAdapterSettings().createFails
               ? new d3d8::Direct3D
               : nullptr;
}

} // namespace quillomard::platform
