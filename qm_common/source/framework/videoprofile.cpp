/*
 * Stores the display modes and frame-buffer configurations collected for one driver, tells whether
 * a requested configuration is among them and finds the closest one when it is not. The Add
 * methods fill two lists without duplicates, and BuildPostProcess then orders the refresh
 * frequencies inside the entries. Closest matches come from linear scans that keep the best
 * candidate so far; ConstructClosestValidVideoConfig joins one pick from each list. Returned
 * pointers and references lead into these lists, so changing the profile can leave them dangling.
 */
#include "framework/videoprofile.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>

namespace quillomard
{

namespace
{

// |a - b| of two fields, the difference taken as a signed 32-bit value.
std::uint32_t AbsDiff(std::uint32_t a, std::uint32_t b)
{
    // The cast recovers the sign of the wrapped difference: 16 - 24 wraps to 0xFFFFFFF8, reads as
    // -8 and is returned as 8. The negation is unsigned because negating the lowest 32-bit int
    // would overflow.
    const auto difference = static_cast<std::int32_t>(a - b);
    return difference < 0 ? 0u - static_cast<std::uint32_t>(difference)
                          : static_cast<std::uint32_t>(difference);
}

// The scores are signed 32-bit values; they are computed in unsigned
// arithmetic, which wraps where a 32-bit int would overflow.
std::int32_t PrimaryScore(const FrameBufferConfig& f, const FrameBufferConfig& c)
{
    // Mismatches are subtracted from 10^9, so an identical configuration keeps the full score. One
    // fullscreen or rasterizer mismatch weighs as much as 100 colour bits.
    std::uint32_t score = 1000000000u;
    if (f.Fullscreen != c.Fullscreen)
        score -= 100000000u;
    if (f.HardwareRasterizer != c.HardwareRasterizer)
        score -= 100000000u;
    score -= 1000000u * (AbsDiff(f.BackBufferRedBits, c.BackBufferRedBits) +
                         AbsDiff(f.BackBufferGreenBits, c.BackBufferGreenBits) +
                         AbsDiff(f.BackBufferBlueBits, c.BackBufferBlueBits) +
                         AbsDiff(f.BackBufferAlphaBits, c.BackBufferAlphaBits));
    // Eight bits of depth cost 800, eight bits of stencil 80,000, so with usual sizes a matching
    // stencil buffer is preferred to a matching depth buffer.
    score -= 100u * AbsDiff(f.DepthBits, c.DepthBits);
    score -= 10000u * AbsDiff(f.StencilBits, c.StencilBits);
    return static_cast<std::int32_t>(score);
}

// Counts only when two primary scores are equal, so nothing measured here can outweigh a
// difference that PrimaryScore sees.
std::int32_t SecondaryScore(const FrameBufferConfig& f, const FrameBufferConfig& c)
{
    std::uint32_t score = 1000000000u;
    score -= 10000000u * (AbsDiff(f.AccumulationRedBits, c.AccumulationRedBits) +
                          AbsDiff(f.AccumulationGreenBits, c.AccumulationGreenBits) +
                          AbsDiff(f.AccumulationBlueBits, c.AccumulationBlueBits) +
                          AbsDiff(f.AccumulationAlphaBits, c.AccumulationAlphaBits));
    score -= 1000000u * AbsDiff(f.BackBufferCount, c.BackBufferCount);
    return static_cast<std::int32_t>(score);
}

// The value right-aligned in a field of width characters.
std::string Right(unsigned int value, int width)
{
    std::ostringstream text;
    // The width is a minimum: 640 in a field of 4 becomes " 640", while a longer number is written
    // in full and pushes the column out.
    text << std::setw(width) << value;
    return text.str();
}

const char* Mark(bool flag)
{
    return flag ? "x" : " ";
}

} // namespace

void VideoProfile::SetDriverInfo(const std::string& description, const std::string& version,
                                 const win_utils::Guid& guid)
{
    m_driverDescription = description;
    m_driverVersion = version;
    m_driverGuid = guid;
}

// The reference points into the vector, so it must not be kept across an Add of a new mode, a
// Clear or a Filter into this profile.
const DisplayModeProperties& VideoProfile::GetDisplayModeProperties(unsigned int index) const
{
    ASSERT(index < m_displayModes.size(), "Index out of range");
    if (index >= m_displayModes.size())
        QM_THROW(InvalidUsageException, "Index out of range");
    return m_displayModes[index];
}

const FrameBufferConfig& VideoProfile::GetFrameBufferConfig(unsigned int index) const
{
    ASSERT(index < m_frameBufferConfigs.size(), "Index out of range");
    if (index >= m_frameBufferConfigs.size())
        QM_THROW(InvalidUsageException, "Index out of range");
    return m_frameBufferConfigs[index];
}

// Ignores the refresh frequency, because one entry stands for all frequencies of its size and
// depth. The pointer holds only until the list next grows or is cleared.
DisplayModeProperties* VideoProfile::Find(const DisplayModeConfig& mode)
{
    for (DisplayModeProperties& p : m_displayModes)
    {
        if (p.Width == mode.Width && p.Height == mode.Height && p.BitsPerPixel == mode.BitsPerPixel)
            return &p;
    }
    return nullptr;
}

void VideoProfile::Add(const DisplayModeConfig& mode)
{
    DisplayModeProperties* found = Find(mode);
    if (found == nullptr)
    {
        m_displayModes.emplace_back(mode.Width, mode.Height, mode.BitsPerPixel);
        // The new entry starts with an empty frequency list, so its first frequency is put in
        // here. Adding 640 x 480 x 32 at 60 and then at 75 gives one entry with both.
        m_displayModes.back().RefreshFrequencies.push_back(mode.RefreshFrequency);
        return;
    }
    std::vector<unsigned int>& list = found->RefreshFrequencies;
    if (std::find(list.begin(), list.end(), mode.RefreshFrequency) == list.end())
        list.push_back(mode.RefreshFrequency);
}

void VideoProfile::Add(const FrameBufferConfig& config)
{
    // Equality covers every field, so two configurations that differ only in back-buffer count are
    // both kept.
    if (std::find(m_frameBufferConfigs.begin(), m_frameBufferConfigs.end(), config) ==
        m_frameBufferConfigs.end())
        m_frameBufferConfigs.push_back(config);
}

// Positions inside a frequency list can change here, so an index for GetRefreshFrequency taken
// earlier may name another frequency afterwards. The searches by value scan the whole list and
// work before or after this call.
void VideoProfile::BuildPostProcess()
{
    for (DisplayModeProperties& p : m_displayModes)
        p.SortRefreshFrequencies();
}

void VideoProfile::Clear()
{
    m_driverDescription.clear();
    m_driverVersion.clear();
    m_driverGuid = win_utils::Guid();
    m_displayModes.clear();
    m_frameBufferConfigs.clear();
}

bool VideoProfile::IsEmpty() const
{
    // One missing list is enough, since ConstructClosestValidVideoConfig needs a pick from both.
    return m_displayModes.empty() || m_frameBufferConfigs.empty();
}

bool VideoProfile::IsValid(const DisplayModeConfig& mode) const
{
    // The entry does the comparison, so a refresh frequency of 0 passes for a listed size and
    // depth.
    return std::any_of(m_displayModes.begin(), m_displayModes.end(),
                       [&mode](const DisplayModeProperties& p) { return p.IsValid(mode); });
}

bool VideoProfile::IsValid(const FrameBufferConfig& config) const
{
    return std::find(m_frameBufferConfigs.begin(), m_frameBufferConfigs.end(), config) !=
           m_frameBufferConfigs.end();
}

bool VideoProfile::IsValid(const VideoConfig& config) const
{
    if (!IsValid(config.FrameBuffer))
        return false;
    // A windowed request skips the mode check: a window of 1000 x 700 is accepted even if no entry
    // has that size.
    return !config.FrameBuffer.Fullscreen || IsValid(config.DisplayMode);
}

const DisplayModeProperties*
VideoProfile::SelectClosestLowerDisplayModeProperties(const DisplayModeConfig& mode) const
{
    const DisplayModeProperties* best = nullptr;
    std::uint32_t bestDistance = 0xFFFFFFFF;
    for (const DisplayModeProperties& p : m_displayModes)
    {
        const bool deepEnough = p.BitsPerPixel >= mode.BitsPerPixel;
        const bool fits = p.Width <= mode.Width && p.Height <= mode.Height;
        // A mode is dropped only if it is both too shallow and too large. A deep enough mode that
        // is larger than the request stays in and is ranked by its wrapped distance.
        if (!deepEnough && !fits)
            continue;
        // For a request of 1024 x 768 x 32, an entry of 800 x 600 x 32 gets 224 x 1000 + 168 =
        // 224,168. An entry of 1280 x 1024 x 32 gives -256,256, which wraps to 4,294,711,040 and
        // so loses to the smaller mode.
        const std::uint32_t distance = (p.BitsPerPixel - mode.BitsPerPixel) * 1000000u +
                                       (mode.Width - p.Width) * 1000u + (mode.Height - p.Height);
        // The strict comparison keeps the earlier entry on equal distances, so the order of the
        // Add calls matters.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = &p;
        }
    }
    return best;
}

const FrameBufferConfig*
VideoProfile::SelectClosestFrameBufferConfig(const FrameBufferConfig& config) const
{
    const FrameBufferConfig* best = nullptr;
    std::int32_t bestPrimary = 0;
    std::int32_t bestSecondary = 0;
    for (const FrameBufferConfig& f : m_frameBufferConfigs)
    {
        const std::int32_t primary = PrimaryScore(f, config);
        const std::int32_t secondary = SecondaryScore(f, config);
        // The null test lets the first configuration in whatever its score. Without it, one whose
        // score wrapped to a negative value would lose to the initial 0 and a filled list could
        // yield null.
        if (best == nullptr || primary > bestPrimary ||
            (primary == bestPrimary && secondary > bestSecondary))
        {
            best = &f;
            bestPrimary = primary;
            bestSecondary = secondary;
        }
    }
    return best;
}

bool VideoProfile::ConstructClosestValidVideoConfig(const VideoConfig& wanted,
                                                    VideoConfig& result) const
{
    // result may be the request itself.
    const VideoConfig request(wanted);
    // Carries over the fields that are not matched against the profile, resizable and hints; the
    // display mode and frame buffer are replaced below.
    result = request;
    const DisplayModeProperties* mode =
        SelectClosestLowerDisplayModeProperties(request.DisplayMode);
    if (mode == nullptr)
        return false;
    // The refresh frequency returned is 0 or one listed in this entry, so the assembled mode
    // passes IsValid. This runs for windowed requests too, so their size also becomes that of a
    // listed mode.
    result.DisplayMode = DisplayModeConfig(
        mode->Width, mode->Height, mode->BitsPerPixel,
        mode->GetClosestLowerRefreshFrequency(request.DisplayMode.RefreshFrequency));
    const FrameBufferConfig* frameBuffer = SelectClosestFrameBufferConfig(request.FrameBuffer);
    if (frameBuffer == nullptr)
        return false;
    result.FrameBuffer = *frameBuffer;
    return true;
}

void VideoProfile::Filter(VideoProfile& result, DisplayModeConfigFilter& modeFilter,
                          FrameBufferConfigFilter& frameBufferFilter) const
{
    // Read everything from a copy, so filtering a profile into itself works.
    const VideoProfile source(*this);
    // Clearing first drops what an earlier use left in result. The driver strings passed next come
    // from the copy, so they survive when result is this profile.
    result.Clear();
    result.SetDriverInfo(source.m_driverDescription, source.m_driverVersion, source.m_driverGuid);
    for (const DisplayModeProperties& p : source.m_displayModes)
    {
        // The filter is asked once per frequency. An entry is created by its first accepted
        // frequency, so a mode with all its frequencies rejected does not appear in the result.
        for (unsigned int frequency : p.RefreshFrequencies)
        {
            const DisplayModeConfig mode(p.Width, p.Height, p.BitsPerPixel, frequency);
            if (modeFilter.Filter(mode))
                result.Add(mode);
        }
    }
    for (const FrameBufferConfig& f : source.m_frameBufferConfigs)
    {
        // Appending without a duplicate search is enough, because the source list was built
        // without duplicates and result was just emptied.
        if (frameBufferFilter.Filter(f))
            result.m_frameBufferConfigs.push_back(f);
    }
}

void VideoProfile::DumpGeneralInfo(std::ostream& out, unsigned int tabs) const
{
    const TabEffector tab(tabs);
    out << tab << "DriverDescription: " << m_driverDescription << '\n';
    out << tab << "DriverVersion....: " << m_driverVersion << '\n';
    out << tab << "DriverGUID.......: " << m_driverGuid << '\n';
}

void VideoProfile::DumpDisplayModeProperties(std::ostream& out, unsigned int tabs) const
{
    for (const DisplayModeProperties& p : m_displayModes)
    {
        // Padding to 4, 4 and 2 characters lines up the columns for sizes up to 9999. The
        // frequencies come last because their number varies from entry to entry.
        std::string line = Right(p.Width, 4) + " x " + Right(p.Height, 4) + " x " +
                           Right(p.BitsPerPixel, 2) + "  @ ";
        for (unsigned int frequency : p.RefreshFrequencies)
        {
            line += ' ';
            line += std::to_string(frequency);
        }
        out << TabEffector(tabs) << line << '\n';
    }
    out.flush();
}

void VideoProfile::DumpFrameBufferConfigs(std::ostream& out, bool withLegend,
                                          unsigned int tabs) const
{
    const TabEffector tab(tabs);
    out << tab << " FS    HWR    BBC        BBL        DSBL        ACCBL\n";
    for (const FrameBufferConfig& f : m_frameBufferConfigs)
    {
        // MakeLayoutDesc supplies the last three columns at once: its groups are colour, depth
        // with stencil, and accumulation, in the order of the header line. A change of that order
        // must be made in both places.
        out << tab << ' ' << Mark(f.Fullscreen) << "      " << Mark(f.HardwareRasterizer)
            << "      " << std::to_string(f.BackBufferCount) << "       "
            << f.MakeLayoutDesc(".", "      ") << '\n';
    }
    out.flush();
    if (!withLegend)
        return;
    out << '\n' << tab << "Legend:\n";
    static const char* const kLegend[] = {
        "FS    = fullscreen",
        "HWR   = hardware-rasterizer",
        "BBC   = back-buffer-count",
        "BBL   = back-buffer-layout (r.g.b.a)",
        "DSBL  = depth-stencil-buffer-layout (d.s)",
        "ACCBL = accumulation-buffer-layout (r.g.b.a)",
    };
    for (const char* line : kLegend)
        out << tab << line << '\n';
    out.flush();
}

void VideoProfile::Dump(std::ostream& out) const
{
    TitleEffector title("", 70, '=', true);
    out << '\n' << title("General information");
    DumpGeneralInfo(out, 0);
    // The number counts entries, not single modes: 640 x 480 x 32 with three frequencies is one.
    out << '\n' << title("Display modes: " + std::to_string(m_displayModes.size()) + " found.");
    DumpDisplayModeProperties(out, 0);
    out << '\n'
        << title("Frame-buffer-configurations: " + std::to_string(m_frameBufferConfigs.size()) +
                 " found.");
    DumpFrameBufferConfigs(out, true, 0);
    out << std::endl;
}

} // namespace quillomard
