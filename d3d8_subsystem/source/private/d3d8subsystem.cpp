/*
 * Brings up a window and a Direct3D 8 device from a VideoConfig, keeps the device usable and takes
 * both down again. CreateVideoWindow stores the adjusted config and calls CreateDevice, which
 * derives m_presentParams from it and writes back the hints that were really obtained. A failed
 * present, a lost device, a resize or a vsync change only sets the state to WaitingReset;
 * ResetDevice then applies m_presentParams and restores Operational. The stored config and
 * m_presentParams must therefore change together. CollectProfileData lists what the adapter offers
 * and needs no window.
 */
#include "d3d8subsystem.h"

#include "basetools/effectors.h"
#include "basetools/namedparameter.h"
#include "d3d8tools/errorhandling.h"
#include "d3d8tools/transforms.h"
#include "framework/frameworkexceptions.h"
#include "framework/kernel.h"
#include "framework/videoprofile.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace quillomard
{

using namespace platform;

namespace
{

constexpr char kDestroyWindowBeforeD3DObjectRelease[] = "DestroyWindowBeforeD3DObjectRelease";

// The depth-stencil formats of the profile and of device creation, in the
// order the profile offers them.
struct DepthStencilFormat
{
    unsigned int depthBits;
    unsigned int stencilBits;
    D3DFORMAT format;
};
constexpr std::array<DepthStencilFormat, 4> kDepthStencilFormats{{
    {16, 0, D3DFMT_D16},
    {24, 0, D3DFMT_D24X8},
    {24, 8, D3DFMT_D24S8},
    {32, 0, D3DFMT_D32},
}};

// Both bit counts must match exactly: 24 and 8 give D3DFMT_D24S8, while 16 and 8 have no entry and
// return false with format untouched.
bool MapDepthStencilFormat(const FrameBufferConfig& config, D3DFORMAT& format)
{
    const auto found = std::find_if(kDepthStencilFormats.begin(), kDepthStencilFormats.end(),
                                    [&](const DepthStencilFormat& f) {
                                        return f.depthBits == config.DepthBits &&
                                               f.stencilBits == config.StencilBits;
                                    });
    if (found == kDepthStencilFormats.end())
        return false;
    format = found->format;
    return true;
}

// Adds the configurations of one combination of screen mode and device type. The display format is
// fixed to X8R8G8B8 and the back buffer to A8R8G8B8, the same pair that device creation uses.
void EnumFrameBufferConfigs(IDirect3D8& d3d, VideoProfile& profile, bool fullscreen, bool hardware)
{
    const D3DDEVTYPE type = hardware ? D3DDEVTYPE_HAL : D3DDEVTYPE_REF;
    // The last argument asks about windowed use, hence the negation. An unsupported combination
    // adds nothing to the profile.
    if (d3d.CheckDeviceType(D3DADAPTER_DEFAULT, type, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8,
                            !fullscreen) != D3D_OK)
        return;
    FrameBufferConfig config(fullscreen, hardware, 1, 0, 0, 0);
    std::vector<FrameBufferConfig> configs;
    for (const DepthStencilFormat& format : kDepthStencilFormats)
    {
        // Both checks are needed: the first asks whether the format can be a depth-stencil surface
        // in this display mode, the second whether it can be paired with the A8R8G8B8 render
        // target.
        if (d3d.CheckDeviceFormat(D3DADAPTER_DEFAULT, type, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                  D3DRTYPE_SURFACE, format.format) != D3D_OK ||
            d3d.CheckDepthStencilMatch(D3DADAPTER_DEFAULT, type, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8,
                                       format.format) != D3D_OK)
            continue;
        config.DepthBits = format.depthBits;
        config.StencilBits = format.stencilBits;
        configs.push_back(config);
    }
    // Going through the collected list once per buffer count groups the profile entries: first all
    // formats with one back buffer, then all with two. Four accepted formats give eight entries.
    for (unsigned int backBuffers = 1; backBuffers <= 2; ++backBuffers)
        for (FrameBufferConfig listed : configs)
        {
            listed.BackBufferCount = backBuffers;
            profile.Add(listed);
        }
}

// Four decimal numbers from the 16-bit words of the driver version, highest first.
std::string FormatDriverVersion(std::uint64_t version)
{
    std::string text;
    // For example, 0x0006000E000A1234 is read with shifts 48, 32, 16 and 0 and becomes
    // "6.14.10.4660".
    for (int shift = 48; shift >= 0; shift -= 16)
    {
        text += std::to_string((version >> shift) & 0xFFFF);
        if (shift != 0)
            text += '.';
    }
    return text;
}

// The vertex processing of creation flags, and the next flags to try after
// a failure (0: none).
struct VertexProcessing
{
    VideoHints::eVertexProcessingMode mode;
    DWORD flag;
    DWORD fallback;
};
// The fallbacks form a chain from hardware to mixed to software to 0, so retrying along them must
// end. A new entry must not close a loop.
constexpr std::array<VertexProcessing, 3> kVertexProcessing{{
    {VideoHints::VertexProcessingMode_Software, D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0},
    {VideoHints::VertexProcessingMode_Mixed, D3DCREATE_MIXED_VERTEXPROCESSING,
     D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    {VideoHints::VertexProcessingMode_Hardware, D3DCREATE_HARDWARE_VERTEXPROCESSING,
     D3DCREATE_MIXED_VERTEXPROCESSING},
}};

// Tests single bits instead of comparing whole values, because the flags may also carry
// D3DCREATE_PUREDEVICE. The result points into the static table, or is null if no processing flag
// is set.
const VertexProcessing* FindVertexProcessing(DWORD flags)
{
    for (const VertexProcessing& entry : kVertexProcessing)
        if (flags & entry.flag)
            return &entry;
    return nullptr;
}

struct Name
{
    unsigned int value;
    const char* name;
};
constexpr std::array<Name, 4> kSwapEffectNames{{
    {D3DSWAPEFFECT_DISCARD, "discard"},
    {D3DSWAPEFFECT_FLIP, "flip"},
    {D3DSWAPEFFECT_COPY, "copy"},
    {D3DSWAPEFFECT_COPY_VSYNC, "copy-vsync"},
}};
constexpr std::array<Name, 6> kIntervalNames{{
    {D3DPRESENT_INTERVAL_DEFAULT, "default"},
    {D3DPRESENT_INTERVAL_ONE, "one"},
    {D3DPRESENT_INTERVAL_TWO, "two"},
    {D3DPRESENT_INTERVAL_THREE, "three"},
    {D3DPRESENT_INTERVAL_FOUR, "four"},
    {D3DPRESENT_INTERVAL_IMMEDIATE, "immediate"},
}};

// N is deduced, so one search serves both tables. A value without an entry gives "unknown", which
// suits log output.
template <std::size_t N>
std::string FindName(const std::array<Name, N>& names, unsigned int value)
{
    const auto found = std::find_if(names.begin(), names.end(),
                                    [value](const Name& entry) { return entry.value == value; });
    return found != names.end() ? found->name : "unknown";
}

} // namespace

// ---- Window -------------------------------------------------------------------------------

d3d8_subsystem::Window::Window(d3d8_subsystem& owner, bool fullscreen, unsigned long style,
                               unsigned long exStyle)
    : VideoSubsystemWindow(fullscreen), m_owner(&owner)
{
    // The system window is created last, when m_owner is already set, because OnResized uses
    // m_owner without a null test.
    CreateSystemWindow(0, style, exStyle);
}

d3d8_subsystem::Window::~Window() = default;

void d3d8_subsystem::Window::OnResized(eResizeAction action)
{
    // The owner updates its config and presentation parameters before the base class handles the
    // resize.
    m_owner->OnWindowResized(action);
    VideoSubsystemWindow::OnResized(action);
}

// ---- Plug-in ------------------------------------------------------------------------------

d3d8_subsystem::~d3d8_subsystem()
{
    // The window holds a plain pointer to this object, so it has to go while the subsystem is
    // still whole. Without a window the call does nothing.
    DestroyVideoWindow();
}

bool d3d8_subsystem::SetPluginParameter(const NamedParameter& parameter)
{
    // A wrong name or a value that is not a bool is refused and leaves the setting as it was. An
    // accepted value matters at the next DestroyVideoWindow, which reads it.
    if (parameter.GetName() != kDestroyWindowBeforeD3DObjectRelease ||
        parameter.GetValueType() != NamedParameter::e_vt_bool)
        return false;
    m_destroyWindowBeforeD3DObjectRelease = parameter.GetValueBool();
    return true;
}

bool d3d8_subsystem::GetPluginParameter(const std::string& name, NamedParameter& parameter)
{
    if (name != kDestroyWindowBeforeD3DObjectRelease)
        return false;
    // Only the value is written; the name in the caller's parameter is left alone.
    parameter.SetValueBool(m_destroyWindowBeforeD3DObjectRelease);
    return true;
}

std::string d3d8_subsystem::GetVideoSubsystemInterfaceName()
{
    return "VideoSubsystemDirect3D8";
}

VideoSubsystemWindow* d3d8_subsystem::GetVideoWindow()
{
    // The subsystem keeps ownership. The pointer is null before CreateVideoWindow and dangles for
    // callers that hold it past DestroyVideoWindow.
    return m_window.get();
}

bool d3d8_subsystem::CreateD3DObject()
{
    // An existing object is reused, so the call can be repeated without leaking a reference.
    // Direct3DCreate8 reports failure by returning null.
    if (m_d3dObject == nullptr)
        m_d3dObject = Direct3DCreate8(D3D_SDK_VERSION);
    return m_d3dObject != nullptr;
}

// ---- Profile ------------------------------------------------------------------------------

bool d3d8_subsystem::CollectProfileData(std::ostream& log, VideoProfile& profile)
{
    // Remembered so that the end of the function releases only an object made here, and not one
    // that a live window and device depend on.
    const bool createdHere = m_d3dObject == nullptr;
    if (!CreateD3DObject())
    {
        log << "Cannot create Direct3D8 object." << '\n';
        return false;
    }
    IDirect3D8& d3d = *m_d3dObject;
    bool result = true;
    D3DADAPTER_IDENTIFIER8 identifier;
    // Without the adapter information the function returns false in the end, but display modes and
    // frame-buffer configurations are still collected.
    if (d3d.GetAdapterIdentifier(D3DADAPTER_DEFAULT, D3DENUM_NO_WHQL_LEVEL, &identifier) != D3D_OK)
    {
        log << "Cannot access Direct3D8 adapter-info." << '\n';
        result = false;
    }
    else
        profile.SetDriverInfo(identifier.Description, FormatDriverVersion(identifier.DriverVersion),
                              win_utils::Guid(identifier.DeviceIdentifier));

    const unsigned int modeCount = d3d.GetAdapterModeCount(D3DADAPTER_DEFAULT);
    for (unsigned int index = 0; index < modeCount; ++index)
    {
        D3DDISPLAYMODE mode;
        // A mode that cannot be read or is not X8R8G8B8 is skipped, which is why the colour depth
        // below can be a fixed 32.
        if (d3d.EnumAdapterModes(D3DADAPTER_DEFAULT, index, &mode) != D3D_OK ||
            mode.Format != D3DFMT_X8R8G8B8)
            continue;
        const DisplayModeConfig config(mode.Width, mode.Height, 32, mode.RefreshRate);
        if (DisplayModeConfigFilter::IsSafeDisplayModeConfig(config))
            profile.Add(config);
    }

    // Covers four combinations, fullscreen before windowed and hardware before reference device
    // within each.
    for (const bool fullscreen : {true, false})
        for (const bool hardware : {true, false})
            EnumFrameBufferConfigs(d3d, profile, fullscreen, hardware);

    if (createdHere)
    {
        m_d3dObject->Release();
        m_d3dObject = nullptr;
    }
    return result;
}

// ---- Window and device --------------------------------------------------------------------

VideoSubsystemWindow* d3d8_subsystem::CreateVideoWindow(const VideoConfig& config, bool show)
{
    // An existing window must be destroyed first; it is never replaced silently.
    if (m_window)
        QM_THROW(VideoSubsystemException, "Window already initialized.");
    VideoConfig realised(config);
    if (realised.FrameBuffer.Fullscreen)
    {
        // A fullscreen window is not resizable, whatever the caller asked for. The popup style has
        // no frame, so the display mode size is used directly as the window size.
        realised.Resizable = false;
        m_window = std::make_unique<Window>(*this, true, WS_POPUP, WS_EX_TOPMOST | WS_EX_APPWINDOW);
        m_window->CenterOnDesktop(realised.DisplayMode.Width, realised.DisplayMode.Height);
    }
    else
    {
        // A windowed device runs at the desktop's refresh rate, so a requested rate has no meaning
        // and is cleared.
        realised.DisplayMode.RefreshFrequency = 0;
        const unsigned long style = Window::GetStandardWindowStyle(realised.Resizable);
        const unsigned long exStyle = WS_EX_APPWINDOW;
        unsigned int outerWidth = 0;
        unsigned int outerHeight = 0;
        // The configured size is meant for the client area. The outer size includes the frame and
        // is the one to centre on the desktop.
        Window::AdjustWindowSize(style, exStyle, realised.DisplayMode.Width,
                                 realised.DisplayMode.Height, outerWidth, outerHeight, true);
        m_window = std::make_unique<Window>(*this, false, style, exStyle);
        m_window->CenterOnDesktop(outerWidth, outerHeight);
    }
    // Must come before CreateDevice, which takes its settings from the stored config and not from
    // an argument.
    SetVideoConfig(realised);
    m_window->EnableSystemCommandEmulation(false);

    try
    {
        CreateDevice();
    }
    catch (const VideoSubsystemRecoverableException&)
    {
        // Removing the window lets the caller try again with another config; otherwise the next
        // call would fail with "Window already initialized."
        DestroyVideoWindow();
        throw;
    }

    if (realised.FrameBuffer.Fullscreen)
    {
        D3DDISPLAYMODE mode;
        if (m_d3dDevice->GetDisplayMode(&mode) == D3D_OK)
        {
            // Starts from the stored config because CreateDevice may have changed its hints;
            // storing the local realised again would undo that. If the mode cannot be read, the
            // requested rate stays.
            VideoConfig updated(GetVideoConfig());
            updated.DisplayMode.RefreshFrequency = mode.RefreshRate;
            SetVideoConfig(updated);
        }
    }
    // Set before the buffers are cleared: a failed present in ClearAllBuffers switches to
    // WaitingReset, and setting Operational afterwards would hide it.
    SetOperationalState(OperationalState_Operational);
    if (show)
        m_window->Show();
    ClearAllBuffers();
    return m_window.get();
}

void d3d8_subsystem::CreateDevice()
{
    if (!CreateD3DObject())
        QM_THROW(VideoSubsystemException, "Cannot create Direct3D8 object.");
    IDirect3D8& d3d = *m_d3dObject;
    VideoConfig realised(GetVideoConfig());

    // A windowed device shares the desktop's display mode, so the desktop must already be
    // X8R8G8B8. Fullscreen sets its own mode and skips this check.
    if (!realised.FrameBuffer.Fullscreen)
    {
        D3DDISPLAYMODE desktop;
        if (d3d.GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop) != D3D_OK ||
            desktop.Format != D3DFMT_X8R8G8B8 || realised.DisplayMode.BitsPerPixel != 32)
            QM_THROW(VideoSubsystemRecoverableException,
                     "Cannot operate in non-32-bit display-mode.");
    }
    if (!FillPresentParams(d3d, m_deviceType, m_presentParams, realised))
        QM_THROW(VideoSubsystemRecoverableException,
                 "Requested frame-buffer-configuration is invalid.");

    D3DCAPS8 caps;
    d3d8_tools::D3DErrorCheckThrow<VideoSubsystemRecoverableException>(
        d3d.GetDeviceCaps(D3DADAPTER_DEFAULT, m_deviceType, &caps), "IDirect3D8::GetDeviceCaps",
        "");
    VideoHints& hints = realised.Hints;
    // The hints are changed in the local copy first, so that the stored config ends up describing
    // the device and not the request.
    if (!(caps.DevCaps & D3DDEVCAPS_PUREDEVICE))
        hints.PureDeviceMode = false;
    // The default resolves to hardware processing on a HAL device and to software processing on
    // the reference device.
    if (hints.VertexProcessingMode == VideoHints::VertexProcessingMode_Default)
        hints.VertexProcessingMode = m_deviceType == D3DDEVTYPE_HAL
                                         ? VideoHints::VertexProcessingMode_Hardware
                                         : VideoHints::VertexProcessingMode_Software;
    DWORD flags = 0;
    for (const VertexProcessing& entry : kVertexProcessing)
        if (entry.mode == hints.VertexProcessingMode)
            flags = entry.flag;

    // Stands as the error if the mode has no table entry: flags is then 0, the loop is skipped and
    // the check at the end throws.
    HRESULT result = D3DERR_INVALIDCALL;
    // Tries one mode after another until a device is created. A pure hardware request starts with
    // hardware plus pure; if that fails, mixed and then software follow.
    while (flags != 0)
    {
        // The pure flag is only added to hardware processing, since Direct3D does not accept it
        // with the other modes. The fallback flags come from the table, so it is dropped after the
        // first failure.
        if (hints.PureDeviceMode && (flags & D3DCREATE_HARDWARE_VERTEXPROCESSING))
            flags |= D3DCREATE_PUREDEVICE;
        result = d3d.CreateDevice(D3DADAPTER_DEFAULT, m_deviceType, m_window->GetHWND(), flags,
                                  &m_presentParams, &m_d3dDevice);
        const VertexProcessing* processing = FindVertexProcessing(flags);
        if (result == D3D_OK)
        {
            // Records what was obtained. If hardware failed and mixed worked, the stored config
            // now says mixed and not pure.
            hints.PureDeviceMode = (flags & D3DCREATE_PUREDEVICE) != 0;
            hints.VertexProcessingMode =
                processing ? processing->mode : VideoHints::VertexProcessingMode_Default;
            SetVideoConfig(realised);
            std::ostream& log = GetLogOut();
            log << "Presentation parameters:" << '\n';
            DumpPresentParams(m_presentParams, log, 1);
            return;
        }
        // Other methods take a null m_d3dDevice to mean that there is no device, so nothing else
        // may remain after a failed attempt.
        m_d3dDevice = nullptr;
        flags = processing ? processing->fallback : 0;
    }
    // Reached only when no attempt succeeded. The result of the last attempt is the one reported.
    SetVideoConfig(realised);
    d3d8_tools::D3DErrorCheckThrow<VideoSubsystemRecoverableException>(
        result, "IDirect3D8::CreateDevice", "");
}

// On failure parameters keeps its old contents, because the values are built in a local copy and
// assigned at the end. deviceType is written in either case.
bool d3d8_subsystem::FillPresentParams(IDirect3D8& d3d, D3DDEVTYPE& deviceType,
                                       D3DPRESENT_PARAMETERS& parameters, VideoConfig& config)
{
    const FrameBufferConfig& frameBuffer = config.FrameBuffer;
    deviceType = frameBuffer.HardwareRasterizer ? D3DDEVTYPE_HAL : D3DDEVTYPE_REF;
    // Only 32-bit modes with 8 bits per colour and alpha channel and no accumulation buffer can be
    // expressed with the fixed A8R8G8B8 back buffer.
    if (config.DisplayMode.BitsPerPixel != 32 || frameBuffer.BackBufferRedBits != 8 ||
        frameBuffer.BackBufferGreenBits != 8 || frameBuffer.BackBufferBlueBits != 8 ||
        frameBuffer.BackBufferAlphaBits != 8 || frameBuffer.AccumulationRedBits != 0 ||
        frameBuffer.AccumulationGreenBits != 0 || frameBuffer.AccumulationBlueBits != 0 ||
        frameBuffer.AccumulationAlphaBits != 0)
        return false;
    D3DPRESENT_PARAMETERS filled;
    filled.BackBufferWidth = config.DisplayMode.Width;
    filled.BackBufferHeight = config.DisplayMode.Height;
    filled.BackBufferFormat = D3DFMT_A8R8G8B8;
    filled.BackBufferCount = frameBuffer.BackBufferCount;
    filled.MultiSampleType = D3DMULTISAMPLE_NONE;
    // With no window named here, Direct3D presents to the focus window given to CreateDevice.
    filled.hDeviceWindow = 0;
    filled.Windowed = !frameBuffer.Fullscreen;
    // The device creates the depth-stencil surface itself, and again on each reset, so this class
    // has no such surface to manage.
    filled.EnableAutoDepthStencil = true;
    filled.Flags = 0;
    if (!MapDepthStencilFormat(frameBuffer, filled.AutoDepthStencilFormat))
        return false;
    // Direct3D requires a rate of 0 for windowed devices.
    filled.FullScreen_RefreshRateInHz =
        frameBuffer.Fullscreen ? config.DisplayMode.RefreshFrequency : 0;
    // Has to follow the assignments of Windowed and BackBufferCount: it reads the first and may
    // lower the second to 1.
    SetupSwapEffect(d3d, deviceType, filled, config.Hints);
    parameters = filled;
    return true;
}

void d3d8_subsystem::SetupSwapEffect(IDirect3D8& d3d, D3DDEVTYPE deviceType,
                                     D3DPRESENT_PARAMETERS& parameters, const VideoHints& hints)
{
    D3DCAPS8 caps;
    // If the capabilities cannot be read, both features count as absent and the choices below use
    // the more modest swap effect.
    const bool capsRead = d3d.GetDeviceCaps(D3DADAPTER_DEFAULT, deviceType, &caps) == D3D_OK;
    const bool readScanline = capsRead && (caps.Caps & D3DCAPS_READ_SCANLINE);
    const bool alphaFlip = capsRead && (caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD);
    if (parameters.Windowed)
    {
        // Direct3D 8 accepts only the default interval in windowed mode, so vsync must come from
        // the swap effect instead.
        parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
        if (hints.VSync && readScanline)
        {
            parameters.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
            // The copy swap effects allow exactly one back buffer, so a request for two is reduced
            // here.
            parameters.BackBufferCount = 1;
        }
        else
            parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        return;
    }
    parameters.FullScreen_PresentationInterval =
        hints.VSync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    // Discard is used unless destination alpha is wanted and the device cannot keep it with flip
    // or discard in fullscreen. In that case a copy effect is chosen, at the price of a single
    // back buffer.
    if (alphaFlip || !hints.FullscreenDestinationAlpha)
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    else
    {
        parameters.SwapEffect = hints.VSync ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_COPY;
        parameters.BackBufferCount = 1;
    }
}

std::string d3d8_subsystem::FormatSwapEffect(D3DSWAPEFFECT swapEffect)
{
    return FindName(kSwapEffectNames, swapEffect);
}

std::string d3d8_subsystem::FormatPresentationInterval(unsigned int interval)
{
    return FindName(kIntervalNames, interval);
}

void d3d8_subsystem::DumpPresentParams(const D3DPRESENT_PARAMETERS& parameters, std::ostream& out,
                                       unsigned int indent)
{
    out << TabEffector(indent) << "SwapEffect: " << FormatSwapEffect(parameters.SwapEffect) << '\n';
    // Ends with std::endl, so the dump is flushed to the log.
    out << TabEffector(indent) << "FullScreen_PresentationInterval: "
        << FormatPresentationInterval(parameters.FullScreen_PresentationInterval) << std::endl;
}

// Needs a live device and window; neither pointer is tested here.
void d3d8_subsystem::ClearAllBuffers()
{
    // Clear without rectangles fills the viewport, so the viewport is first set to the whole
    // client area.
    d3d8_tools::Viewport(*m_d3dDevice, 0, 0, m_window->GetClientAreaWidth(),
                         m_window->GetClientAreaHeight(), 0.0f, 1.0f);
    // Runs once more than there are back buffers to reach the front buffer too: two back buffers
    // take three passes. Each pass clears to opaque black and presents.
    for (unsigned int pass = 0; pass <= m_presentParams.BackBufferCount; ++pass)
    {
        m_d3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        PresentBackBuffer();
    }
}

void d3d8_subsystem::DestroyVideoWindow()
{
    if (!m_window)
        return;
    std::ostream& log = GetLogOut();
    log << "Releasing Direct3D8Device." << '\n';
    // The device goes first, since it was created from the Direct3D object and draws into the
    // window.
    if (m_d3dDevice != nullptr)
    {
        m_d3dDevice->Release();
        m_d3dDevice = nullptr;
    }
    // Handles both release orders. With the setting on, one pass destroys the window and then
    // releases the object. With it off, the first pass skips the window and releases the object,
    // and the second destroys the window because the object is now null.
    while (m_window || m_d3dObject != nullptr)
    {
        if (m_window && (m_destroyWindowBeforeD3DObjectRelease || m_d3dObject == nullptr))
        {
            log << "Destroying main window." << '\n';
            m_window.reset();
        }
        if (m_d3dObject != nullptr)
        {
            log << "Releasing Direct3D8." << '\n';
            m_d3dObject->Release();
            m_d3dObject = nullptr;
        }
    }
    log << "Window-cleanup finished." << '\n';
    SetOperationalState(OperationalState_NotOperational);
}

void d3d8_subsystem::PresentBackBuffer()
{
    // Without a device there is nothing to present and no state to change.
    if (m_d3dDevice != nullptr && m_d3dDevice->Present(nullptr, nullptr, 0, nullptr) != D3D_OK)
        SetOperationalState(OperationalState_WaitingReset);
}

void d3d8_subsystem::CheckDevice()
{
    // Notices a lost device without presenting. It only marks the state; the recovery is left to
    // ResetDevice.
    if (m_d3dDevice != nullptr && m_d3dDevice->TestCooperativeLevel() != D3D_OK)
        SetOperationalState(OperationalState_WaitingReset);
}

void d3d8_subsystem::ResetDevice()
{
    if (m_d3dDevice == nullptr)
        return;
    // Set before anything can fail, so that both the early return and a thrown error leave the
    // subsystem waiting for another attempt.
    SetOperationalState(OperationalState_WaitingReset);
    const HRESULT level = m_d3dDevice->TestCooperativeLevel();
    // A device that is still lost cannot be reset yet, so the call returns quietly and has to be
    // repeated later.
    if (level == D3DERR_DEVICELOST)
        return;
    // D3D_OK is let through as well: after a resize or a vsync change the device is healthy but
    // still needs the reset to take on the new parameters.
    if (level != D3D_OK && level != D3DERR_DEVICENOTRESET)
        d3d8_tools::D3DErrorCheckThrow<VideoSubsystemRecoverableException>(
            level, "IDirect3DDevice8::Reset", "");
    // Direct3D refuses a reset while resources in the default pool are still held, so these have
    // to be released before this call.
    d3d8_tools::D3DErrorCheckThrow<VideoSubsystemRecoverableException>(
        m_d3dDevice->Reset(&m_presentParams), "IDirect3DDevice8::Reset", "");
    SetOperationalState(OperationalState_Operational);
}

void d3d8_subsystem::SetVSync(bool vsync)
{
    VideoConfig realised(GetVideoConfig());
    // An unchanged setting returns early and so avoids a needless device reset.
    if (realised.Hints.VSync == vsync)
        return;
    realised.Hints.VSync = vsync;
    SetVideoConfig(realised);
    SetOperationalState(OperationalState_WaitingReset);
    // Only the stored parameters change here. The running device keeps its old swap effect and
    // interval until ResetDevice passes them on.
    if (m_d3dObject != nullptr)
        SetupSwapEffect(*m_d3dObject, m_deviceType, m_presentParams, realised.Hints);
    std::ostream& log = GetLogOut();
    log << "Presentation parameters:" << '\n';
    DumpPresentParams(m_presentParams, log, 1);
}

void d3d8_subsystem::OnWindowResized(TopLevelWindow::eResizeAction action)
{
    // The device test also covers messages that arrive while the window is being created or
    // destroyed, when m_window may be null. In fullscreen the back buffer keeps the size of the
    // display mode.
    if (action == TopLevelWindow::e_resize_minimized || m_d3dDevice == nullptr ||
        !m_presentParams.Windowed)
        return;
    const unsigned int width = m_window->GetClientAreaWidth();
    const unsigned int height = m_window->GetClientAreaHeight();
    // An empty client area keeps the last usable size in both places, though a reset is still
    // requested.
    if (width != 0 && height != 0)
    {
        VideoConfig realised(GetVideoConfig());
        realised.DisplayMode.Width = width;
        realised.DisplayMode.Height = height;
        SetVideoConfig(realised);
        // Kept equal to the config stored above, because ResetDevice reads only m_presentParams. A
        // client area resized to 800 by 600 gets a back buffer of that size at the next reset.
        m_presentParams.BackBufferWidth = width;
        m_presentParams.BackBufferHeight = height;
    }
    SetOperationalState(OperationalState_WaitingReset);
}

} // namespace quillomard
