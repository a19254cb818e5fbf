// What the software adapter offers beyond its fixed behaviour, so that code
// written for adapters unlike this one (16-bit desktops, missing depth
// formats, hardware vertex processing, absent capabilities, failing queries)
// can be run against it. The defaults describe the adapter as
// docs/platform.md states it. Settings are process-wide; change them while no
// API object is in use (tests set them in their set-up and restore the
// defaults after).
#pragma once

#include "platform/d3d8/d3d8types.h"

#include <vector>

namespace quillomard::platform::d3d8
{

struct AdapterSettings
{
    // Direct3DCreate8 answers null.
    bool createFails = false;
    // GetAdapterIdentifier answers D3DERR_INVALIDCALL.
    bool identifierFails = false;
    // The adapter's mode list in place of the desktop's sizes; empty keeps
    // those.
    std::vector<D3DDISPLAYMODE> modes;
    // The format of the adapter's current mode in place of the desktop's
    // (D3DFMT_UNKNOWN keeps it); R5G6B5 stands for a 16-bit desktop.
    D3DFORMAT displayFormat = D3DFMT_UNKNOWN;
    // CheckDeviceType answers D3DERR_NOTAVAILABLE for these device types.
    bool halUnavailable = false;
    bool refUnavailable = false;
    // Depth formats that the format checks refuse.
    std::vector<D3DFORMAT> refusedDepthFormats;
    // Texture formats the format checks refuse, for plain (usage 0) surfaces,
    // textures and volume textures, while the adapter format is the first of
    // the pair: as adapters whose texture formats depend on the desktop's.
    struct RefusedTextureFormat
    {
        D3DFORMAT adapterFormat = D3DFMT_UNKNOWN;
        D3DFORMAT format = D3DFMT_UNKNOWN;
    };
    std::vector<RefusedTextureFormat> refusedTextureFormats;
    // GetDeviceCaps of the API object answers D3DERR_INVALIDCALL.
    bool capsFail = false;
    // Capability bits: D3DCAPS_READ_SCANLINE and
    // D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD. The device knows where the
    // display's refresh is (platform/verticalblank.h), so windowed devices
    // can ask for vertical sync by swap effect.
    bool readScanline = true;
    bool alphaFullscreenFlip = true;
    // Vertex processing that CreateDevice accepts beside software (the device
    // still processes vertices in software); the pure device needs hardware.
    bool hardwareVertexProcessing = false;
    bool mixedVertexProcessing = false;
    bool pureDevice = false;
    // CreateDevice answers D3DERR_NOTAVAILABLE whatever it is asked.
    bool createDeviceFails = false;
};

void SetAdapterSettings(const AdapterSettings& settings);
const AdapterSettings& GetAdapterSettings();

} // namespace quillomard::platform::d3d8
