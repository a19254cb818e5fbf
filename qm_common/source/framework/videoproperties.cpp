/*
 * Implements the value types of the video setup: turning them into text, comparing them, filtering
 * display modes and looking up refresh frequencies. Text output runs through the two Text helpers,
 * so numbers and flags look the same in every dump. What depends on the desktop goes through
 * ReadDesktopDisplayMode, which the DisplayModeConfig constructor and the resolution filter share.
 * The frequency lookups scan an unsorted list, so SortRefreshFrequencies is not a precondition for
 * them.
 */
#include "framework/videoproperties.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/platforminfo.h"
#include "basetools/stringutils.h"

#include <cstdint>
#include <iterator>
#include <set>

namespace quillomard
{

namespace
{

// The two overloads rely on exact argument types. A plain int would convert equally well to
// unsigned int or bool, and the call would be ambiguous.
std::string Text(unsigned int value)
{
    return std::to_string(value);
}

std::string Text(bool value)
{
    std::string out;
    ToString(out, value);
    return out;
}

// The desktop's mode. A failed query leaves the outputs as they were, so
// they are preset with the framework's default mode: callers always read
// defined values.
DisplayModeConfig ReadDesktopDisplayMode()
{
    // Must be the default constructor: DisplayModeConfig(true) calls this function and would
    // recurse without end.
    DisplayModeConfig mode;
    platform_info::GetDesktopDisplayMode(&mode.Width, &mode.Height, &mode.BitsPerPixel,
                                         &mode.RefreshFrequency);
    return mode;
}

struct Resolution
{
    unsigned int width;
    unsigned int height;
};

// Holds sizes only, so a match says nothing about depth or refresh frequency.
constexpr Resolution kStandardResolutions[] = {
    {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200},
};

} // namespace

// ---- VideoHints ----------------------------------------------------------------------------

std::string VideoHints::FormatVertexProcessingMode(eVertexProcessingMode mode)
{
    // The texts stand in the order of the enumerator values 0 to 3; a new enumerator needs its
    // text at the same position.
    static const char* const kTexts[] = {"Default", "Software", "Mixed", "Hardware"};
    // As an unsigned value a negative mode becomes a large index, so the single upper bound below
    // catches both ends: -1 turns into 4294967295 and gives "Unknown".
    const auto index = static_cast<std::uint32_t>(mode);
    return index < std::size(kTexts) ? kTexts[index] : "Unknown";
}

void VideoHints::Dump(std::ostream& out, unsigned int tabs) const
{
    const TabEffector tab(tabs);
    out << tab << "VSync: " << Text(VSync) << '\n';
    out << tab << "FullscreenDestinationAlpha: " << Text(FullscreenDestinationAlpha) << '\n';
    out << tab << "PureDeviceMode: " << Text(PureDeviceMode) << '\n';
    out << tab << "VertexProcessingMode: " << FormatVertexProcessingMode(VertexProcessingMode)
        << '\n';
}

// ---- DisplayModeConfig ---------------------------------------------------------------------

DisplayModeConfig::DisplayModeConfig(bool fromDesktop)
{
    // With false the member initializers stand, which gives the same mode as the default
    // constructor.
    if (fromDesktop)
        *this = ReadDesktopDisplayMode();
}

std::string DisplayModeConfig::MakeDesc(const std::string& separator1,
                                        const std::string& separator2) const
{
    return Text(Width) + separator1 + Text(Height) + separator1 + Text(BitsPerPixel) + separator2 +
           Text(RefreshFrequency);
}

// ---- FrameBufferConfig ---------------------------------------------------------------------

std::string FrameBufferConfig::MakeLayoutDesc(const std::string& c, const std::string& g) const
{
    // Callers choose both separators, and VideoProfile::DumpFrameBufferConfigs uses the group
    // separator to space its columns. The order of the groups is therefore part of the table
    // layout.
    return Text(BackBufferRedBits) + c + Text(BackBufferGreenBits) + c + Text(BackBufferBlueBits) +
           c + Text(BackBufferAlphaBits) + g + Text(DepthBits) + c + Text(StencilBits) + g +
           Text(AccumulationRedBits) + c + Text(AccumulationGreenBits) + c +
           Text(AccumulationBlueBits) + c + Text(AccumulationAlphaBits);
}

void FrameBufferConfig::Dump(std::ostream& out, unsigned int tabs) const
{
    const TabEffector tab(tabs);
    out << tab << "Fullscreen: " << Text(Fullscreen) << '\n';
    out << tab << "HardwareRasterizer: " << Text(HardwareRasterizer) << '\n';
    out << tab << "BackBufferCount: " << Text(BackBufferCount) << '\n';
    out << tab << "BackBufferLayout: " << Text(BackBufferRedBits) << '.'
        << Text(BackBufferGreenBits) << '.' << Text(BackBufferBlueBits) << '.'
        << Text(BackBufferAlphaBits) << '\n';
    out << tab << "DepthStencilBufferLayout: " << Text(DepthBits) << '.' << Text(StencilBits)
        << '\n';
    out << tab << "AccumulationBufferLayout: " << Text(AccumulationRedBits) << '.'
        << Text(AccumulationGreenBits) << '.' << Text(AccumulationBlueBits) << '.'
        << Text(AccumulationAlphaBits) << '\n';
}

// ---- VideoConfig ---------------------------------------------------------------------------

bool VideoConfig::IsEqualIgnoreVSync(const VideoConfig& other) const
{
    // Works on a copy into which the ignored fields are taken from other, then compares
    // everything. A field added to these classes later counts as a difference unless it is copied
    // here too.
    VideoConfig copy(*this);
    copy.Hints.VSync = other.Hints.VSync;
    // Testing only the other side is enough, because the Fullscreen flags are themselves compared
    // at the end.
    if (other.FrameBuffer.Fullscreen)
        copy.Resizable = other.Resizable;
    else
    {
        // Example: two windowed configurations of 800 x 600, one with 32 bits at 0 Hz and one with
        // 16 bits at 60 Hz, compare equal if the rest matches.
        copy.DisplayMode.BitsPerPixel = other.DisplayMode.BitsPerPixel;
        copy.DisplayMode.RefreshFrequency = other.DisplayMode.RefreshFrequency;
    }
    return copy == other;
}

void VideoConfig::Dump(std::ostream& out, unsigned int tabs) const
{
    FrameBuffer.Dump(out, tabs);
    out << TabEffector(tabs) << DisplayMode.MakeDesc(" x ", " @ ") << '\n';
    out << TabEffector(tabs) << "Resizable: " << Text(Resizable) << '\n';
    Hints.Dump(out, tabs);
}

// ---- Filters -------------------------------------------------------------------------------

DisplayModeConfigFilter::~DisplayModeConfigFilter() = default;

bool DisplayModeConfigFilter::Filter(const DisplayModeConfig& mode)
{
    // The table check comes first, so the desktop is queried only for standard sizes. On a 1280 x
    // 1024 desktop, 1024 x 768 is kept, 1600 x 1200 is too large and 1152 x 864 is not in the
    // table.
    return IsStandardResolution(mode.Width, mode.Height) &&
           IsSubDesktopResolution(mode.Width, mode.Height);
}

bool DisplayModeConfigFilter::IsSafeDisplayModeConfig(const DisplayModeConfig& mode)
{
    // Each bound is tested on its own, so 1024 x 400 fails on its height although it is wide
    // enough.
    return mode.Width >= 640 && mode.Height >= 480 && mode.BitsPerPixel >= 32 &&
           mode.RefreshFrequency >= 60;
}

bool DisplayModeConfigFilter::IsStandardResolution(unsigned int width, unsigned int height)
{
    for (const Resolution& r : kStandardResolutions)
    {
        if (r.width == width && r.height == height)
            return true;
    }
    return false;
}

bool DisplayModeConfigFilter::IsSubDesktopResolution(unsigned int width, unsigned int height)
{
    // Reads the desktop anew on each call, so the answer follows a change of the desktop mode. A
    // size equal to the desktop passes.
    const DisplayModeConfig desktop = ReadDesktopDisplayMode();
    return desktop.Width >= width && desktop.Height >= height;
}

FrameBufferConfigFilter::~FrameBufferConfigFilter() = default;

bool FrameBufferConfigFilter::Filter(const FrameBufferConfig&)
{
    // A derived filter overrides this to reject configurations; VideoProfile::Filter asks it once
    // for each one.
    return true;
}

// ---- DisplayModeProperties -----------------------------------------------------------------

unsigned int DisplayModeProperties::GetRefreshFrequency(unsigned int index) const
{
    ASSERT(index < RefreshFrequencies.size(), "Index out of range");
    if (index >= RefreshFrequencies.size())
        QM_THROW(InvalidUsageException, "Index out of range");
    return RefreshFrequencies[index];
}

unsigned int DisplayModeProperties::GetLowestRefreshFrequency() const
{
    // Without this test an empty list would return the start value 0xFFFFFFFF as if it were a
    // frequency.
    if (RefreshFrequencies.empty())
        return 0;
    unsigned int lowest = 0xFFFFFFFF;
    for (unsigned int f : RefreshFrequencies)
    {
        if (f < lowest)
            lowest = f;
    }
    return lowest;
}

unsigned int DisplayModeProperties::GetHighestRefreshFrequency() const
{
    // Starting from 0 also gives the result for an empty list.
    unsigned int highest = 0;
    for (unsigned int f : RefreshFrequencies)
    {
        if (f > highest)
            highest = f;
    }
    return highest;
}

unsigned int DisplayModeProperties::GetClosestLowerRefreshFrequency(unsigned int frequency) const
{
    // Entries above the request are those whose signed 32-bit difference
    // (request minus entry) is negative, so the search wraps like the 32-bit
    // arithmetic it is defined in.
    std::int64_t bestDistance = 0x7FFFFFFF;
    // Stays 0 when no listed frequency lies above the request, and 0 is valid in every mode.
    unsigned int best = 0;
    for (unsigned int f : RefreshFrequencies)
    {
        // An exact match ends the search at once, even if a higher candidate was already noted.
        if (f == frequency)
            return frequency;
        const auto difference = static_cast<std::int32_t>(frequency - f);
        // Example: for a request of 70 and the list 60, 75, 85, the differences are 10, -5 and
        // -15. The 60 is skipped, 75 wins with distance 5, and 85 is farther away. The 64-bit
        // negation keeps the lowest 32-bit value from overflowing.
        if (difference < 0 && -static_cast<std::int64_t>(difference) < bestDistance)
        {
            bestDistance = -static_cast<std::int64_t>(difference);
            best = f;
        }
    }
    return best;
}

bool DisplayModeProperties::IsValidRefreshFrequency(unsigned int frequency) const
{
    // Comes before the search, so 0 is accepted even by an entry that lists no frequencies.
    if (frequency == 0)
        return true;
    for (unsigned int f : RefreshFrequencies)
    {
        if (f == frequency)
            return true;
    }
    return false;
}

bool DisplayModeProperties::IsValid(const DisplayModeConfig& mode) const
{
    return mode.Width == Width && mode.Height == Height && mode.BitsPerPixel == BitsPerPixel &&
           IsValidRefreshFrequency(mode.RefreshFrequency);
}

std::string DisplayModeProperties::MakeDesc(const std::string& separator) const
{
    return Text(Width) + separator + Text(Height) + separator + Text(BitsPerPixel);
}

void DisplayModeProperties::SortRefreshFrequencies()
{
    // The set both orders and removes repeats: 75, 60, 75 becomes 60, 75. It holds its own copy of
    // the values, so the vector can then be overwritten.
    const std::set<unsigned int> sorted(RefreshFrequencies.begin(), RefreshFrequencies.end());
    RefreshFrequencies.assign(sorted.begin(), sorted.end());
}

} // namespace quillomard
