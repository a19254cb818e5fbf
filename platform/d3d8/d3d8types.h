// The values and records of the software device in the Direct3D 8 role:
// result codes, enumerations, flags, capability bits and the structures the
// interfaces of platform/d3d8/d3d8.h pass. Numbers are those a Direct3D 8
// client passes and expects, so code written against them runs unchanged.
#pragma once

#include "platform/com.h"
#include "platform/d3dformats.h"
#include "platform/window/window.h"

#include <cstdint>

namespace quillomard::platform
{

using DWORD = std::uint32_t;
using D3DCOLOR = std::uint32_t; // 0xAARRGGBB

// Results. Success is D3D_OK (0) and only 0.
inline constexpr HRESULT D3D_OK = 0;
// The top bit, which marks an HRESULT as a failure, is set in each of these unsigned literals, so
// they are cast explicitly. The low 16 bits hold the error number: 0x8876086C ends in 0x086C,
// which is 2156.
inline constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = static_cast<HRESULT>(0x88760818u);
inline constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = static_cast<HRESULT>(0x88760819u);
inline constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = static_cast<HRESULT>(0x88760821u);
inline constexpr HRESULT D3DERR_DRIVERINTERNALERROR = static_cast<HRESULT>(0x88760827u);
// GetDepthStencilSurface answers with this when the device was set up without a depth buffer, so a
// client can tell that case from a bad argument.
inline constexpr HRESULT D3DERR_NOTFOUND = static_cast<HRESULT>(0x88760866u);
inline constexpr HRESULT D3DERR_MOREDATA = static_cast<HRESULT>(0x88760867u);
// Reset and TestCooperativeLevel give this while the loss lasts. Present gives it until a Reset
// has succeeded, so it also covers the state that TestCooperativeLevel names
// D3DERR_DEVICENOTRESET.
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
// The loss is over but the device still needs a Reset. A client that polls TestCooperativeLevel
// waits for this code before it calls Reset.
inline constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
inline constexpr HRESULT D3DERR_INVALIDDEVICE = static_cast<HRESULT>(0x8876086Bu);
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
inline constexpr HRESULT D3DERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);
// This code comes from the general Win32 range, not the Direct3D one, so its upper half is 0x8007.
// CreateTexture and CreateVolumeTexture return it when the texture object cannot be allocated.
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

inline constexpr unsigned int D3D_SDK_VERSION = 220;
inline constexpr unsigned int D3DADAPTER_DEFAULT = 0;
inline constexpr DWORD D3DENUM_NO_WHQL_LEVEL = 0x00000002;

// The fixed DWORD base makes this enumeration 32 bits wide and lets it hold numbers that have no
// name here, so code that receives one has to check its range. The same goes for the enumerations
// below.
enum D3DDEVTYPE : DWORD
{
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
};

// The order matters: texture creation accepts a pool by testing that it is not above
// D3DPOOL_SYSTEMMEM, which shuts out D3DPOOL_SCRATCH. Default-pool textures are counted by the
// device and block a Reset while they exist.
enum D3DPOOL : DWORD
{
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
};

enum D3DRESOURCETYPE : DWORD
{
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

// The type decides how many vertices a primitive count stands for: 10 triangles take 30 vertices
// as a list but 12 as a strip or a fan.
enum D3DPRIMITIVETYPE : DWORD
{
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// GetBackBuffer refuses any other value, so stereo buffers cannot be asked for.
enum D3DBACKBUFFER_TYPE : DWORD
{
    D3DBACKBUFFER_TYPE_MONO = 0,
};

enum D3DSTATEBLOCKTYPE : DWORD
{
    D3DSBT_ALL = 1,
    D3DSBT_PIXELSTATE = 2,
    D3DSBT_VERTEXSTATE = 3,
};

// The values must stay contiguous, because CheckPresentParameters accepts the range from DISCARD
// to COPY_VSYNC with two comparisons. The two copy effects allow one back buffer only.
enum D3DSWAPEFFECT : DWORD
{
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_COPY_VSYNC = 4,
};

// Multisampling is not offered: CheckPresentParameters refuses every value but this one.
enum D3DMULTISAMPLE_TYPE : DWORD
{
    D3DMULTISAMPLE_NONE = 0,
};

using D3DRENDERSTATETYPE = DWORD;
// These numbers index the device's render-state array directly. SetRenderState refuses 0 and
// anything from kRenderStateCount up, so that count has to exceed 171, the highest number named
// here, for all of them to be settable.
inline constexpr D3DRENDERSTATETYPE D3DRS_ZENABLE = 7;
inline constexpr D3DRENDERSTATETYPE D3DRS_FILLMODE = 8;
inline constexpr D3DRENDERSTATETYPE D3DRS_SHADEMODE = 9;
inline constexpr D3DRENDERSTATETYPE D3DRS_ZWRITEENABLE = 14;
inline constexpr D3DRENDERSTATETYPE D3DRS_ALPHATESTENABLE = 15;
inline constexpr D3DRENDERSTATETYPE D3DRS_LASTPIXEL = 16;
inline constexpr D3DRENDERSTATETYPE D3DRS_SRCBLEND = 19;
inline constexpr D3DRENDERSTATETYPE D3DRS_DESTBLEND = 20;
inline constexpr D3DRENDERSTATETYPE D3DRS_CULLMODE = 22;
inline constexpr D3DRENDERSTATETYPE D3DRS_ZFUNC = 23;
inline constexpr D3DRENDERSTATETYPE D3DRS_ALPHAREF = 24;
inline constexpr D3DRENDERSTATETYPE D3DRS_ALPHAFUNC = 25;
inline constexpr D3DRENDERSTATETYPE D3DRS_DITHERENABLE = 26;
inline constexpr D3DRENDERSTATETYPE D3DRS_ALPHABLENDENABLE = 27;
inline constexpr D3DRENDERSTATETYPE D3DRS_FOGENABLE = 28;
inline constexpr D3DRENDERSTATETYPE D3DRS_SPECULARENABLE = 29;
inline constexpr D3DRENDERSTATETYPE D3DRS_EDGEANTIALIAS = 40;
inline constexpr D3DRENDERSTATETYPE D3DRS_ZBIAS = 47;
inline constexpr D3DRENDERSTATETYPE D3DRS_STENCILENABLE = 52;
inline constexpr D3DRENDERSTATETYPE D3DRS_TEXTUREFACTOR = 60;
inline constexpr D3DRENDERSTATETYPE D3DRS_WRAP0 = 128;
inline constexpr D3DRENDERSTATETYPE D3DRS_CLIPPING = 136;
inline constexpr D3DRENDERSTATETYPE D3DRS_LIGHTING = 137;
inline constexpr D3DRENDERSTATETYPE D3DRS_AMBIENT = 139;
inline constexpr D3DRENDERSTATETYPE D3DRS_COLORVERTEX = 141;
inline constexpr D3DRENDERSTATETYPE D3DRS_COLORWRITEENABLE = 168;
inline constexpr D3DRENDERSTATETYPE D3DRS_BLENDOP = 171;

using D3DTEXTURESTAGESTATETYPE = DWORD;
// These index the second dimension of the per-stage state array, with 0 refused as for render
// states. MakePixelState reads the entries of stage 0.
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_COLOROP = 1;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_COLORARG1 = 2;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_COLORARG2 = 3;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ALPHAOP = 4;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ALPHAARG1 = 5;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ALPHAARG2 = 6;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_TEXCOORDINDEX = 11;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSU = 13;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSV = 14;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_BORDERCOLOR = 15;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAGFILTER = 16;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MINFILTER = 17;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MIPFILTER = 18;
// The value is a float whose bits are carried in the DWORD, so it must be reinterpreted, not
// converted.
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MIPMAPLODBIAS = 19;
// The index of the largest mip level that may be used, 0 being full size. The device takes the
// greater of this and the texture's own level of detail: 2 here and 1 there start sampling at
// level 2.
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAXMIPLEVEL = 20;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_TEXTURETRANSFORMFLAGS = 24;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSW = 25;

using D3DTRANSFORMSTATETYPE = DWORD;
// The numbers are sparse, so they are not array indices. TransformSlotOf turns them into slots,
// and a negative slot makes SetTransform and GetTransform fail.
inline constexpr D3DTRANSFORMSTATETYPE D3DTS_VIEW = 2;
inline constexpr D3DTRANSFORMSTATETYPE D3DTS_PROJECTION = 3;
inline constexpr D3DTRANSFORMSTATETYPE D3DTS_TEXTURE0 = 16;
inline constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLD = 256;

// Render-state values.
inline constexpr DWORD D3DZB_FALSE = 0, D3DZB_TRUE = 1, D3DZB_USEW = 2;
inline constexpr DWORD D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3;
// A draw compares the state with D3DSHADE_FLAT alone, so any other value shades smoothly.
inline constexpr DWORD D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2;
// Culling off is 1, not 0, so a zeroed state array does not hold a valid cull mode.
inline constexpr DWORD D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3;
// The value less one is a set of bits: 1 for less, 2 for equal, 4 for greater. D3DCMP_LESSEQUAL is
// 4, and 4 - 1 = 3 = less or equal; D3DCMP_NOTEQUAL is 6, and 6 - 1 = 5 = less or greater.
inline constexpr DWORD D3DCMP_NEVER = 1, D3DCMP_LESS = 2, D3DCMP_EQUAL = 3, D3DCMP_LESSEQUAL = 4,
                       D3DCMP_GREATER = 5, D3DCMP_NOTEQUAL = 6, D3DCMP_GREATEREQUAL = 7,
                       D3DCMP_ALWAYS = 8;
inline constexpr DWORD D3DBLEND_ZERO = 1, D3DBLEND_ONE = 2, D3DBLEND_SRCCOLOR = 3,
                       D3DBLEND_INVSRCCOLOR = 4, D3DBLEND_SRCALPHA = 5, D3DBLEND_INVSRCALPHA = 6,
                       D3DBLEND_DESTALPHA = 7, D3DBLEND_INVDESTALPHA = 8, D3DBLEND_DESTCOLOR = 9,
                       D3DBLEND_INVDESTCOLOR = 10, D3DBLEND_SRCALPHASAT = 11;
// Texture-stage values.
inline constexpr DWORD D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_SELECTARG2 = 3,
                       D3DTOP_MODULATE = 4, D3DTOP_MODULATE2X = 5, D3DTOP_MODULATE4X = 6,
                       D3DTOP_ADD = 7;
// D3DTA_CURRENT is the result of the stage before, which at stage 0 means the diffuse colour.
// D3DTA_TFACTOR takes the colour stored in D3DRS_TEXTUREFACTOR.
inline constexpr DWORD D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2, D3DTA_TFACTOR = 3;
// D3DTEXF_NONE has its use as a mip filter, where it turns mipmapping off.
inline constexpr DWORD D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2;
inline constexpr DWORD D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR = 2, D3DTADDRESS_CLAMP = 3,
                       D3DTADDRESS_BORDER = 4;
inline constexpr DWORD D3DTTFF_DISABLE = 0;

// Flexible vertex format bits (the vertex-shader handle of fixed-function draws).
inline constexpr DWORD D3DFVF_XYZ = 0x002, D3DFVF_XYZRHW = 0x004, D3DFVF_POSITION_MASK = 0x00E,
                       D3DFVF_NORMAL = 0x010, D3DFVF_DIFFUSE = 0x040, D3DFVF_SPECULAR = 0x080,
                       D3DFVF_TEXCOUNT_MASK = 0xF00, D3DFVF_TEXCOUNT_SHIFT = 8, D3DFVF_TEX1 = 0x100;

// Clear flags, usages, creation, lock and present flags.
inline constexpr DWORD D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2, D3DCLEAR_STENCIL = 4;
// The device puts these on its own back buffers and depth surface. Textures cannot carry them,
// since texture creation refuses any usage but 0.
inline constexpr DWORD D3DUSAGE_RENDERTARGET = 1, D3DUSAGE_DEPTHSTENCIL = 2;
// A client picks one of the three vertex-processing bits and may add the others: hardware
// processing with multithreading is 0x40 | 0x4 = 0x44.
inline constexpr DWORD D3DCREATE_MULTITHREADED = 0x4, D3DCREATE_PUREDEVICE = 0x10,
                       D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
                       D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40,
                       D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;
inline constexpr DWORD D3DLOCK_READONLY = 0x10;
// The sole presentation flag CheckPresentParameters accepts. It decides whether back buffers are
// made lockable, and changing it in a Reset replaces the buffers instead of resizing them.
inline constexpr DWORD D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
// The intervals are single bits so that they can also be combined into
// D3DCAPS8::PresentationIntervals: one and immediate together are 0x80000001. DEFAULT is 0 and
// therefore has no capability bit.
inline constexpr DWORD D3DPRESENT_INTERVAL_DEFAULT = 0, D3DPRESENT_INTERVAL_ONE = 1,
                       D3DPRESENT_INTERVAL_TWO = 2, D3DPRESENT_INTERVAL_THREE = 4,
                       D3DPRESENT_INTERVAL_FOUR = 8, D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Capability bits this device sets (docs/platform.md lists them); the
// adapter settings (platform/d3d8/adaptersettings.h) may add the scan-line and
// device bits.
inline constexpr DWORD D3DCAPS_READ_SCANLINE = 0x00020000;
inline constexpr DWORD D3DCAPS2_CANRENDERWINDOWED = 0x00080000;
inline constexpr DWORD D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD = 0x00000020;
// D3DDEVCAPS_PUREDEVICE (0x100000) reports what D3DCREATE_PUREDEVICE (0x10) asks for. The bits
// differ, so one must not be tested against the other.
inline constexpr DWORD D3DDEVCAPS_EXECUTESYSTEMMEMORY = 0x10,
                       D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x40, D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x400,
                       D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000, D3DDEVCAPS_PUREDEVICE = 0x100000;
// The cull bits follow the render-state values as 0x10 << (mode - 1): D3DCULL_CCW is 3, which
// gives 0x40.
inline constexpr DWORD D3DPMISCCAPS_MASKZ = 0x2, D3DPMISCCAPS_CULLNONE = 0x10,
                       D3DPMISCCAPS_CULLCW = 0x20, D3DPMISCCAPS_CULLCCW = 0x40;
// The w-buffer bit goes with the render-state value D3DZB_USEW, which MakePixelState handles.
inline constexpr DWORD D3DPRASTERCAPS_ZTEST = 0x10, D3DPRASTERCAPS_WBUFFER = 0x40000;
// Each comparison owns bit 1 << (value - 1), so the eight functions fill 0xFF and D3DCMP_ALWAYS
// (8) is 0x80.
inline constexpr DWORD D3DPCMPCAPS_ALL = 0xFF;    // never ... always
// The same rule over eleven blend factors: D3DBLEND_SRCALPHASAT (11) is 0x400, and the whole range
// is 0x7FF.
inline constexpr DWORD D3DPBLENDCAPS_ALL = 0x7FF; // zero ... source alpha saturated
inline constexpr DWORD D3DPSHADECAPS_COLORGOURAUDRGB = 0x8,
                       D3DPSHADECAPS_ALPHAGOURAUDBLEND = 0x4000;
// D3DPTEXTURECAPS_POW2 is a restriction and not an ability: it tells clients to keep texture sides
// to powers of two.
inline constexpr DWORD D3DPTEXTURECAPS_PERSPECTIVE = 0x1, D3DPTEXTURECAPS_POW2 = 0x2,
                       D3DPTEXTURECAPS_ALPHA = 0x4, D3DPTEXTURECAPS_VOLUMEMAP = 0x2000,
                       D3DPTEXTURECAPS_MIPMAP = 0x4000, D3DPTEXTURECAPS_MIPVOLUMEMAP = 0x8000;
// Each filter kind has a byte of its own: minification starts at bit 8, mip at bit 16 and
// magnification at bit 24. Within the byte the bit is 1 << (filter - 1), so linear magnification
// is 2 << 24 = 0x2000000.
inline constexpr DWORD D3DPTFILTERCAPS_MINFPOINT = 0x100, D3DPTFILTERCAPS_MINFLINEAR = 0x200,
                       D3DPTFILTERCAPS_MIPFPOINT = 0x10000, D3DPTFILTERCAPS_MIPFLINEAR = 0x20000,
                       D3DPTFILTERCAPS_MAGFPOINT = 0x1000000,
                       D3DPTFILTERCAPS_MAGFLINEAR = 0x2000000;
// The bit is 1 << (mode - 1): D3DTADDRESS_CLAMP is 3, which gives 0x4.
inline constexpr DWORD D3DPTADDRESSCAPS_WRAP = 0x1, D3DPTADDRESSCAPS_MIRROR = 0x2,
                       D3DPTADDRESSCAPS_CLAMP = 0x4;
// The bit is 1 << (operation - 1): D3DTOP_ADD is 7, which gives 0x40.
inline constexpr DWORD D3DTEXOPCAPS_DISABLE = 0x1, D3DTEXOPCAPS_SELECTARG1 = 0x2,
                       D3DTEXOPCAPS_SELECTARG2 = 0x4, D3DTEXOPCAPS_MODULATE = 0x8,
                       D3DTEXOPCAPS_MODULATE2X = 0x10, D3DTEXOPCAPS_MODULATE4X = 0x20,
                       D3DTEXOPCAPS_ADD = 0x40;

// A new matrix is the identity, not zero or undefined. Direct3D multiplies row vectors from the
// left, so a translation sits in m[3][0] to m[3][2].
struct D3DMATRIX
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Compares the floats by value: 0.0 equals -0.0, and a matrix that holds a NaN is unequal even
    // to itself.
    bool operator==(const D3DMATRIX&) const = default;
};

// Sizes are in pixels and the depth range lies within 0 to 1. A new record has an empty area,
// which SetViewport refuses, so Width and Height must be filled in first.
struct D3DVIEWPORT8
{
    DWORD X = 0;
    DWORD Y = 0;
    DWORD Width = 0;
    DWORD Height = 0;
    float MinZ = 0.0f;
    float MaxZ = 1.0f;
    bool operator==(const D3DVIEWPORT8&) const = default;
};

// Corners in pixels, with x2 and y2 just outside the area. They are signed because a client may
// pass a rectangle that hangs over the edge; Clear cuts it to the viewport.
struct D3DRECT
{
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
};

// Right, Bottom and Back lie just outside the box. Front and Back come last, so positional
// initialisation must not group them with their axes.
struct D3DBOX
{
    unsigned int Left = 0, Top = 0, Right = 0, Bottom = 0, Front = 0, Back = 0;
};

// Pitch counts bytes from one row to the next, not pixels, and may be larger than the row's own
// data. A null pBits means that nothing is locked.
struct D3DLOCKED_RECT
{
    int Pitch = 0;
    void* pBits = nullptr;
};

// The texel at x, y, z starts at pBits + z * SlicePitch + y * RowPitch + x * bytes. Tightly packed
// 16 by 16 slices of 4-byte texels have a RowPitch of 64 and a SlicePitch of 1024.
struct D3DLOCKED_BOX
{
    int RowPitch = 0;
    int SlicePitch = 0;
    void* pBits = nullptr;
};

struct D3DDISPLAYMODE
{
    unsigned int Width = 0;
    unsigned int Height = 0;
    unsigned int RefreshRate = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
};

struct D3DSURFACE_DESC
{
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_SURFACE;
    DWORD Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    unsigned int Size = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    unsigned int Width = 0;
    unsigned int Height = 0;
};

struct D3DVOLUME_DESC
{
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_VOLUME;
    DWORD Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    unsigned int Size = 0;
    unsigned int Width = 0;
    unsigned int Height = 0;
    unsigned int Depth = 0;
};

// Used in both directions: the device's check replaces zero sizes, an unknown format and a zero
// buffer count with what it will use, and Reset writes the result back. A default record is a
// windowed request that takes its size from the window.
struct D3DPRESENT_PARAMETERS
{
    unsigned int BackBufferWidth = 0;
    unsigned int BackBufferHeight = 0;
    D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
    unsigned int BackBufferCount = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
    // When 0, the focus window given at creation takes its place.
    HWND hDeviceWindow = 0;
    bool Windowed = true;
    bool EnableAutoDepthStencil = false;
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    DWORD Flags = 0;
    unsigned int FullScreen_RefreshRateInHz = 0;
    // Present looks at this in full-screen mode only; a windowed device chooses vertical sync by
    // its swap effect.
    unsigned int FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
};

// Fixed for the life of the device: Reset replaces the presentation parameters but not these.
struct D3DDEVICE_CREATION_PARAMETERS
{
    unsigned int AdapterOrdinal = 0;
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    HWND hFocusWindow = 0;
    DWORD BehaviorFlags = 0;
};

// The texts are fixed arrays filled with zeros, so a copy of at most 511 characters stays
// terminated.
struct D3DADAPTER_IDENTIFIER8
{
    char Driver[512] = {};
    char Description[512] = {};
    std::uint64_t DriverVersion = 0; // high part: product, version; low part: sub-version, build
    DWORD VendorId = 0;
    DWORD DeviceId = 0;
    DWORD SubSysId = 0;
    DWORD Revision = 0;
    GUID DeviceIdentifier;
    DWORD WHQLLevel = 0;
};

// The capabilities the device reports; fields it leaves 0 name features it
// does not have.
struct D3DCAPS8
{
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    unsigned int AdapterOrdinal = 0;
    DWORD Caps = 0, Caps2 = 0, Caps3 = 0;
    DWORD PresentationIntervals = 0;
    DWORD CursorCaps = 0;
    DWORD DevCaps = 0;
    DWORD PrimitiveMiscCaps = 0;
    DWORD RasterCaps = 0;
    DWORD ZCmpCaps = 0;
    DWORD SrcBlendCaps = 0;
    DWORD DestBlendCaps = 0;
    DWORD AlphaCmpCaps = 0;
    DWORD ShadeCaps = 0;
    DWORD TextureCaps = 0;
    DWORD TextureFilterCaps = 0;
    DWORD CubeTextureFilterCaps = 0;
    DWORD VolumeTextureFilterCaps = 0;
    DWORD TextureAddressCaps = 0;
    DWORD VolumeTextureAddressCaps = 0;
    DWORD LineCaps = 0;
    // Texture creation refuses sides above 4096, so a larger limit reported here would promise
    // textures that cannot be made.
    DWORD MaxTextureWidth = 0, MaxTextureHeight = 0;
    // The matching limit for volume textures is 256 on each of the three sides.
    DWORD MaxVolumeExtent = 0;
    DWORD MaxTextureRepeat = 0;
    DWORD MaxTextureAspectRatio = 0;
    DWORD MaxAnisotropy = 0;
    float MaxVertexW = 0.0f;
    float GuardBandLeft = 0.0f, GuardBandTop = 0.0f, GuardBandRight = 0.0f, GuardBandBottom = 0.0f;
    float ExtentsAdjust = 0.0f;
    DWORD StencilCaps = 0;
    DWORD FVFCaps = 0;
    DWORD TextureOpCaps = 0;
    DWORD MaxTextureBlendStages = 0;
    DWORD MaxSimultaneousTextures = 0;
    DWORD VertexProcessingCaps = 0;
    DWORD MaxActiveLights = 0;
    DWORD MaxUserClipPlanes = 0;
    DWORD MaxVertexBlendMatrices = 0;
    DWORD MaxVertexBlendMatrixIndex = 0;
    float MaxPointSize = 0.0f;
    // A draw of more than 0xFFFFF (1,048,575) primitives is refused, so the reported count should
    // not go beyond that.
    DWORD MaxPrimitiveCount = 0;
    DWORD MaxVertexIndex = 0;
    DWORD MaxStreams = 0;
    DWORD MaxStreamStride = 0;
    // A version of 0 means no programmable shaders, in line with SetVertexShader, which refuses
    // odd handles.
    DWORD VertexShaderVersion = 0;
    DWORD MaxVertexShaderConst = 0;
    DWORD PixelShaderVersion = 0;
    float MaxPixelShaderValue = 0.0f;
};

} // namespace quillomard::platform
