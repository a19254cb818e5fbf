// What one video subsystem can do on this machine: its driver, the display
// modes it offers (one entry per width, height and depth, with the refresh
// frequencies), and the frame-buffer configurations it can create. A
// subsystem fills it (Clear, SetDriverInfo and Add calls in enumeration
// order, BuildPostProcess); the kernel narrows it with filters, validates
// requested configurations against it and builds the closest valid one.
//
// The closest-match rules are defined in wrapping 32-bit arithmetic and keep
// its edge cases: see SelectClosestLowerDisplayModeProperties and
// SelectClosestFrameBufferConfig.
#pragma once

#include "basetools/winutils.h"
#include "framework/videoproperties.h"

#include <ostream>
#include <string>
#include <vector>

namespace quillomard
{

class VideoProfile
{
public:
    void SetDriverInfo(const std::string& description, const std::string& version,
                       const win_utils::Guid& guid);
    const std::string& GetDriverDescription() const { return m_driverDescription; }
    const std::string& GetDriverVersion() const { return m_driverVersion; }
    const win_utils::Guid& GetDriverGuid() const { return m_driverGuid; }

    unsigned int GetNumDisplayModeProperties() const
    {
        return static_cast<unsigned int>(m_displayModes.size());
    }
    // The debug variant checks the index ("Index out of range"); every
    // variant throws InvalidUsageException rather than read past the array.
    const DisplayModeProperties& GetDisplayModeProperties(unsigned int index) const;
    unsigned int GetNumFrameBufferConfigs() const
    {
        return static_cast<unsigned int>(m_frameBufferConfigs.size());
    }
    const FrameBufferConfig& GetFrameBufferConfig(unsigned int index) const;

    // Adds the refresh frequency to the entry of the mode's width, height and
    // depth (unless listed), or appends a new entry.
    void Add(const DisplayModeConfig& mode);
    // Appends unless an equal configuration is there.
    void Add(const FrameBufferConfig& config);

    // Sorts each entry's frequencies; the entries keep their order.
    void BuildPostProcess();
    void Clear();
    // No display mode or no frame-buffer configuration.
    bool IsEmpty() const;

    bool IsValid(const DisplayModeConfig& mode) const;
    bool IsValid(const FrameBufferConfig& config) const;
    // A valid frame buffer and, only when fullscreen, a valid display mode.
    bool IsValid(const VideoConfig& config) const;

    // Entries qualify with at least the requested depth, or when no larger
    // than the request. Among them the smallest distance
    //   (depth diff) x 1,000,000 + (width diff) x 1,000 + (height diff)
    // in wrapping unsigned 32-bit arithmetic wins, the earliest on ties:
    // an exact match, then same-depth modes that fit (closest width, then
    // height), then deeper modes; modes whose distance wraps come last. The
    // refresh frequency plays no part. Null when nothing qualifies.
    const DisplayModeProperties*
    SelectClosestLowerDisplayModeProperties(const DisplayModeConfig& mode) const;
    // The configuration with the best (primary, secondary) score, the
    // earliest on ties. Primary: fullscreen and rasterizer mismatches (10^8
    // each), colour bits (10^6 each), stencil bits (10^4 each), depth bits
    // (100 each); secondary: accumulation bits (10^7 each), back-buffer count
    // (10^6 each). Null for an empty array.
    const FrameBufferConfig* SelectClosestFrameBufferConfig(const FrameBufferConfig& config) const;
    // result = request with the closest display mode (refresh by
    // GetClosestLowerRefreshFrequency) and the closest frame buffer; resizable
    // and hints stay. False when either selection finds nothing; result then
    // holds what was set so far.
    bool ConstructClosestValidVideoConfig(const VideoConfig& request, VideoConfig& result) const;

    // result = the driver information, the modes the mode filter keeps
    // (regrouped by Add, frequencies in their order) and the configurations
    // the frame-buffer filter keeps; not post-processed.
    void Filter(VideoProfile& result, DisplayModeConfigFilter& modeFilter,
                FrameBufferConfigFilter& frameBufferFilter) const;

    void DumpGeneralInfo(std::ostream& out, unsigned int tabs) const;
    // One line per entry: " 640 x  480 x 32  @  60 75".
    void DumpDisplayModeProperties(std::ostream& out, unsigned int tabs) const;
    void DumpFrameBufferConfigs(std::ostream& out, bool withLegend, unsigned int tabs) const;
    // The three parts under titles.
    void Dump(std::ostream& out) const;

private:
    DisplayModeProperties* Find(const DisplayModeConfig& mode);

    std::string m_driverDescription;
    std::string m_driverVersion;
    win_utils::Guid m_driverGuid;
    std::vector<DisplayModeProperties> m_displayModes;
    std::vector<FrameBufferConfig> m_frameBufferConfigs;
};

} // namespace quillomard
