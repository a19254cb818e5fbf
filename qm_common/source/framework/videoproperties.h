// The video model: how the kernel wants the application's window and frame
// buffer set up (display mode, frame-buffer layout, resizability, driver
// hints), the filters that pick acceptable display modes and frame-buffer
// configurations, and one resolution of a profile with its refresh
// frequencies. All are plain values; copies share nothing.
//
// A refresh frequency of 0 means "no particular frequency" and is valid in
// every display mode.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quillomard
{

class VideoHints
{
public:
    enum eVertexProcessingMode : std::int32_t
    {
        VertexProcessingMode_Default = 0,
        VertexProcessingMode_Software = 1,
        VertexProcessingMode_Mixed = 2,
        VertexProcessingMode_Hardware = 3,
    };

    VideoHints() = default;
    VideoHints(bool vsync, bool fullscreenDestinationAlpha, bool pureDeviceMode,
               eVertexProcessingMode mode)
        : VSync(vsync), FullscreenDestinationAlpha(fullscreenDestinationAlpha),
          PureDeviceMode(pureDeviceMode), VertexProcessingMode(mode)
    {
    }

    bool operator==(const VideoHints&) const = default;

    // "Default", "Software", "Mixed", "Hardware"; "Unknown" for other values.
    static std::string FormatVertexProcessingMode(eVertexProcessingMode mode);

    // Four lines: VSync, FullscreenDestinationAlpha, PureDeviceMode,
    // VertexProcessingMode.
    void Dump(std::ostream& out, unsigned int tabs) const;

    bool VSync = true; // present in step with the vertical retrace
    bool FullscreenDestinationAlpha = false;
    bool PureDeviceMode = true;
    eVertexProcessingMode VertexProcessingMode = VertexProcessingMode_Default;
};

class DisplayModeConfig
{
public:
    // 640 x 480 x 32 at refresh 0.
    DisplayModeConfig() = default;
    // fromDesktop: the desktop's current mode. When the desktop cannot be
    // read, the mode stays 640 x 480 x 32 at refresh 0.
    explicit DisplayModeConfig(bool fromDesktop);
    DisplayModeConfig(unsigned int width, unsigned int height, unsigned int bitsPerPixel,
                      unsigned int refreshFrequency)
        : Width(width), Height(height), BitsPerPixel(bitsPerPixel),
          RefreshFrequency(refreshFrequency)
    {
    }

    bool operator==(const DisplayModeConfig&) const = default;

    // width s1 height s1 bits s2 refresh: MakeDesc(" x ", " @ ") gives
    // "800 x 600 x 32 @ 85".
    std::string MakeDesc(const std::string& separator1, const std::string& separator2) const;

    unsigned int Width = 640;
    unsigned int Height = 480;
    unsigned int BitsPerPixel = 32;
    unsigned int RefreshFrequency = 0; // Hz; 0: any
};

class FrameBufferConfig
{
public:
    // Windowed, hardware rasterizer, 1 back buffer, 8.8.8.8, depth 24,
    // stencil 8, no accumulation buffer.
    FrameBufferConfig() = default;
    // The colour layout is always 8.8.8.8 and every accumulation channel gets
    // accumulationBits; other layouts are made by assigning the fields.
    FrameBufferConfig(bool fullscreen, bool hardwareRasterizer, unsigned int backBufferCount,
                      unsigned int depthBits, unsigned int stencilBits,
                      unsigned int accumulationBits)
        : Fullscreen(fullscreen), HardwareRasterizer(hardwareRasterizer),
          BackBufferCount(backBufferCount), DepthBits(depthBits), StencilBits(stencilBits),
          AccumulationRedBits(accumulationBits), AccumulationGreenBits(accumulationBits),
          AccumulationBlueBits(accumulationBits), AccumulationAlphaBits(accumulationBits)
    {
    }

    bool operator==(const FrameBufferConfig&) const = default;

    // r c g c b c a G depth c stencil G accum-r c accum-g c accum-b c accum-a:
    // MakeLayoutDesc(".", " / ") of the default gives "8.8.8.8 / 24.8 / 0.0.0.0".
    std::string MakeLayoutDesc(const std::string& componentSeparator,
                               const std::string& groupSeparator) const;

    // Six lines: Fullscreen, HardwareRasterizer, BackBufferCount and the three
    // layouts.
    void Dump(std::ostream& out, unsigned int tabs) const;

    bool Fullscreen = false; // exclusive fullscreen, else a window on the desktop
    bool HardwareRasterizer = true;
    unsigned int BackBufferCount = 1;
    unsigned int BackBufferRedBits = 8;
    unsigned int BackBufferGreenBits = 8;
    unsigned int BackBufferBlueBits = 8;
    unsigned int BackBufferAlphaBits = 8;
    unsigned int DepthBits = 24;  // 0: no depth buffer
    unsigned int StencilBits = 8; // 0: no stencil buffer
    unsigned int AccumulationRedBits = 0;
    unsigned int AccumulationGreenBits = 0;
    unsigned int AccumulationBlueBits = 0;
    unsigned int AccumulationAlphaBits = 0;
};

class VideoConfig
{
public:
    // The default frame buffer, 640 x 480 x 32 at refresh 0 (not the
    // desktop's mode), default hints.
    explicit VideoConfig(bool resizable = false) : Resizable(resizable) {}

    bool operator==(const VideoConfig&) const = default;

    // Equality that leaves out what the caller cannot choose: vsync never
    // counts; for a fullscreen other the resizable flag does not count; for a
    // windowed other the desktop-given bits per pixel and refresh frequency do
    // not count. Width and height always count.
    bool IsEqualIgnoreVSync(const VideoConfig& other) const;

    // Twelve lines: the frame buffer, the display mode ("640 x 480 x 32 @ 0"),
    // Resizable and the hints.
    void Dump(std::ostream& out, unsigned int tabs) const;

    FrameBufferConfig FrameBuffer;
    DisplayModeConfig DisplayMode;
    bool Resizable = false; // the user may resize the window
    VideoHints Hints;
};

// Keeps the display modes an application may be offered. The base keeps the
// standard resolutions that fit on the desktop.
class DisplayModeConfigFilter
{
public:
    DisplayModeConfigFilter() = default;
    DisplayModeConfigFilter(const DisplayModeConfigFilter&) = default;
    DisplayModeConfigFilter& operator=(const DisplayModeConfigFilter&) = default;
    virtual ~DisplayModeConfigFilter();

    // True: keep the mode.
    virtual bool Filter(const DisplayModeConfig& mode);

    // At least 640 x 480 x 32 at 60 Hz; a refresh of 0 is not safe.
    static bool IsSafeDisplayModeConfig(const DisplayModeConfig& mode);
    // 640 x 480, 800 x 600, 1024 x 768, 1280 x 1024 or 1600 x 1200, nothing else.
    static bool IsStandardResolution(unsigned int width, unsigned int height);
    // Within the desktop's current size. When the desktop cannot be read it
    // counts as 640 x 480.
    static bool IsSubDesktopResolution(unsigned int width, unsigned int height);
};

// Keeps the frame-buffer configurations an application may be offered; the
// base keeps every one.
class FrameBufferConfigFilter
{
public:
    FrameBufferConfigFilter() = default;
    FrameBufferConfigFilter(const FrameBufferConfigFilter&) = default;
    FrameBufferConfigFilter& operator=(const FrameBufferConfigFilter&) = default;
    virtual ~FrameBufferConfigFilter();

    virtual bool Filter(const FrameBufferConfig& config);
};

// One resolution and depth of a profile with the refresh frequencies it
// offers; after SortRefreshFrequencies the list is ascending and unique.
class DisplayModeProperties
{
public:
    DisplayModeProperties() = default;
    DisplayModeProperties(unsigned int width, unsigned int height, unsigned int bitsPerPixel)
        : Width(width), Height(height), BitsPerPixel(bitsPerPixel)
    {
    }

    unsigned int GetNumRefreshFrequencies() const
    {
        return static_cast<unsigned int>(RefreshFrequencies.size());
    }
    // The debug variant checks the index ("Index out of range"); every
    // variant throws InvalidUsageException rather than read past the list.
    unsigned int GetRefreshFrequency(unsigned int index) const;
    // 0 for an empty list.
    unsigned int GetLowestRefreshFrequency() const;
    unsigned int GetHighestRefreshFrequency() const;
    // The frequency itself when listed; else the nearest listed one above it,
    // the first on equal distance; 0 when none is above. So 0 asks for the
    // lowest one.
    unsigned int GetClosestLowerRefreshFrequency(unsigned int frequency) const;
    // 0 or a listed frequency.
    bool IsValidRefreshFrequency(unsigned int frequency) const;
    // Same width, height and bits per pixel, and a valid refresh frequency.
    bool IsValid(const DisplayModeConfig& mode) const;

    // width s height s bits; the frequencies are not part of it.
    std::string MakeDesc(const std::string& separator) const;

    void SortRefreshFrequencies();

    unsigned int Width = 0;
    unsigned int Height = 0;
    unsigned int BitsPerPixel = 0;
    std::vector<unsigned int> RefreshFrequencies;
};

} // namespace quillomard
