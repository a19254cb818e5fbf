/*
 * Fills video profiles with display modes and frame-buffer configurations, then checks validity,
 * closest-match selection, filtering and printing. Profiles are filled through Add, and
 * BuildPostProcess has to run before refresh frequencies can be expected in ascending order. The
 * selection tests are tables in which entry order matters, since ties go to the earliest entry.
 * The test of the default filters sets the desktop size through an environment variable that holds
 * for the whole process.
 */
#include "framework/videoprofile.h"

#include "basetools/effectors.h"
#include "basetools/exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

struct Mode
{
    unsigned int width, height, bits;
};

// Adds each mode at 60 Hz and, by default, one frame-buffer configuration. Entries keep the order
// of the list, which the tie cases below rely on.
VideoProfile ProfileOf(const std::vector<Mode>& modes,
                       const std::vector<FrameBufferConfig>& configs = {FrameBufferConfig()})
{
    VideoProfile profile;
    for (const Mode& m : modes)
        profile.Add(DisplayModeConfig(m.width, m.height, m.bits, 60));
    for (const FrameBufferConfig& c : configs)
        profile.Add(c);
    profile.BuildPostProcess();
    return profile;
}

// Gives text such as "800 x 600 x 32", or "none" for the null pointer that means no entry
// qualified.
std::string Desc(const DisplayModeProperties* p)
{
    return p == nullptr ? "none" : p->MakeDesc(" x ");
}

// Entries are grouped by width, height and depth. The first five Add calls give three entries: 800
// x 600 x 32 at 60 and 85 Hz share one, and its second 60 is dropped.
TEST(VideoProfile, AddingGroupsModesAndDropsDuplicates)
{
    VideoProfile profile;
    EXPECT_TRUE(profile.IsEmpty());
    profile.Add(DisplayModeConfig(800, 600, 32, 60));
    profile.Add(DisplayModeConfig(800, 600, 32, 85));
    profile.Add(DisplayModeConfig(800, 600, 32, 60));
    profile.Add(DisplayModeConfig(800, 600, 16, 60));
    profile.Add(DisplayModeConfig(640, 480, 32, 0));
    ASSERT_EQ(profile.GetNumDisplayModeProperties(), 3u);
    EXPECT_EQ(profile.GetDisplayModeProperties(0).RefreshFrequencies,
              (std::vector<unsigned int>{60, 85}));
    EXPECT_EQ(profile.GetDisplayModeProperties(1).MakeDesc("x"), "800x600x16");
    EXPECT_EQ(profile.GetDisplayModeProperties(2).RefreshFrequencies,
              (std::vector<unsigned int>{0}));
    // Modes but no frame-buffer configuration: empty.
    EXPECT_TRUE(profile.IsEmpty());

    // The second configuration equals the first and is dropped; the third differs in its
    // fullscreen flag, which leaves two.
    profile.Add(FrameBufferConfig());
    profile.Add(FrameBufferConfig());
    profile.Add(FrameBufferConfig(true, true, 1, 24, 8, 0));
    EXPECT_EQ(profile.GetNumFrameBufferConfigs(), 2u);
    EXPECT_FALSE(profile.IsEmpty());

    // Post-processing sorts each list and keeps the entries' order.
    profile.Add(DisplayModeConfig(800, 600, 32, 75));
    // 75 was appended after 85, so only the sort can bring it between 60 and 85.
    profile.BuildPostProcess();
    EXPECT_EQ(profile.GetDisplayModeProperties(0).RefreshFrequencies,
              (std::vector<unsigned int>{60, 75, 85}));
    EXPECT_EQ(profile.GetDisplayModeProperties(2).MakeDesc("x"), "640x480x32");

    // Copies share nothing; Clear empties everything.
    profile.SetDriverInfo("Driver", "1.0", win_utils::Guid(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    VideoProfile copy(profile);
    profile.Clear();
    EXPECT_TRUE(profile.IsEmpty());
    EXPECT_EQ(profile.GetNumDisplayModeProperties(), 0u);
    EXPECT_EQ(profile.GetDriverDescription(), "");
    EXPECT_EQ(profile.GetDriverVersion(), "");
    EXPECT_EQ(profile.GetDriverGuid(), win_utils::Guid());
    EXPECT_EQ(copy.GetNumDisplayModeProperties(), 3u);
    EXPECT_EQ(copy.GetDriverVersion(), "1.0");
}

// A mode is valid when its size and depth have an entry and its refresh frequency is listed there
// or is 0. A frame buffer has to match a listed configuration; a near one is not enough.
TEST(VideoProfile, ValidityOfModesFrameBuffersAndConfigurations)
{
    VideoProfile profile;
    profile.Add(DisplayModeConfig(800, 600, 32, 60));
    profile.Add(FrameBufferConfig());
    profile.Add(FrameBufferConfig(true, true, 1, 24, 8, 0));
    EXPECT_TRUE(profile.IsValid(DisplayModeConfig(800, 600, 32, 60)));
    EXPECT_TRUE(profile.IsValid(DisplayModeConfig(800, 600, 32, 0)));
    EXPECT_FALSE(profile.IsValid(DisplayModeConfig(800, 600, 32, 75)));
    EXPECT_FALSE(profile.IsValid(DisplayModeConfig(1024, 768, 32, 60)));
    EXPECT_TRUE(profile.IsValid(FrameBufferConfig()));
    EXPECT_FALSE(profile.IsValid(FrameBufferConfig(false, true, 2, 24, 8, 0)));

    // A window needs only its frame buffer; fullscreen needs the mode too.
    VideoConfig config;
    config.DisplayMode = DisplayModeConfig(1024, 768, 32, 60);
    EXPECT_TRUE(profile.IsValid(config));
    // The frame buffer now matches the second configuration, so the failure that follows comes
    // from the mode alone.
    config.FrameBuffer.Fullscreen = true;
    EXPECT_FALSE(profile.IsValid(config));
    config.DisplayMode = DisplayModeConfig(800, 600, 32, 60);
    EXPECT_TRUE(profile.IsValid(config));
    config.FrameBuffer.DepthBits = 16;
    EXPECT_FALSE(profile.IsValid(config));
}

TEST(VideoProfile, IndexOutOfRangeFailsClearly)
{
    // One mode and one configuration, so index 1 is the first out of range in both lists.
    const VideoProfile profile = ProfileOf({{640, 480, 32}});
    // GoogleTest allows one stderr capture at a time, so GetCapturedStderr has to end this one.
    // EXPECT_THROW does not leave the test when it fails, so that call is still reached.
    testing::internal::CaptureStderr();
    EXPECT_THROW(profile.GetDisplayModeProperties(1), InvalidUsageException);
    EXPECT_THROW(profile.GetFrameBufferConfig(1), InvalidUsageException);
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Index out of range"), std::string::npos) << shown;
#endif
}

// An entry qualifies when it is at least as deep as the request or fits inside its size. The
// smallest distance wins: 1,000,000 per extra bit of depth, 1,000 per column and 1 per row by
// which the entry is smaller. For 1024 x 768 x 32, the entry 800 x 600 x 32 is 224 * 1,000 + 168 =
// 224,168 away. The sum is compared as an unsigned 32-bit value, so negative distances become very
// large.
TEST(VideoProfile, ClosestLowerDisplayMode)
{
    struct Case
    {
        const char* what;
        std::vector<Mode> entries;
        Mode request;
        const char* chosen;
    };
    // In the case of the mode that is never deep enough, 800 x 600 x 16 gets 224,168 - 16,000,000,
    // which wraps to 4,279,191,464 and loses to the 384,288 of 640 x 480 x 32.
    const std::vector<Case> cases = {
        {"the nearest that fits",
         {{640, 480, 32}, {800, 600, 32}, {1280, 1024, 32}},
         {1024, 768, 32},
         "800 x 600 x 32"},
        {"an exact match",
         {{640, 480, 32}, {1024, 768, 32}, {800, 600, 32}},
         {1024, 768, 32},
         "1024 x 768 x 32"},
        // -576,432 wraps to a smaller unsigned value than -256,256.
        {"all larger: the largest",
         {{1280, 1024, 32}, {1600, 1200, 32}},
         {1024, 768, 32},
         "1600 x 1200 x 32"},
        {"a shallower mode is never deep enough, but fits",
         {{800, 600, 16}, {640, 480, 32}},
         {1024, 768, 32},
         "640 x 480 x 32"},
        // 160,120 against 16,000,000.
        {"a smaller mode of the depth before a deeper one",
         {{800, 600, 32}, {640, 480, 16}},
         {800, 600, 16},
         "640 x 480 x 16"},
        // Among deeper modes a wider one comes first: its width difference
        // subtracts (16,000,000 - 224,168 against 16,000,000).
        {"deeper modes: the wider first",
         {{800, 600, 32}, {1024, 768, 32}},
         {800, 600, 16},
         "1024 x 768 x 32"},
        // -256,256 wraps above -15,775,832.
        {"a shallower mode that fits before a larger one of the depth",
         {{1280, 1024, 32}, {800, 600, 16}},
         {1024, 768, 32},
         "800 x 600 x 16"},
        {"closest width before closest height",
         {{900, 1000, 32}, {1000, 600, 32}},
         {1000, 1000, 32},
         "1000 x 600 x 32"},
        {"the earliest on equal distances (1,000 each)",
         {{1000, 0, 32}, {999, 1000, 32}},
         {1000, 1000, 32},
         "1000 x 0 x 32"},
        {"the earliest on equal distances, swapped",
         {{999, 1000, 32}, {1000, 0, 32}},
         {1000, 1000, 32},
         "999 x 1000 x 32"},
        // Distance -1 wraps to 0xFFFFFFFF, the starting best, and never wins.
        {"one row taller than the request", {{640, 481, 32}}, {640, 480, 32}, "none"},
        {"shallower and larger does not qualify", {{800, 600, 16}}, {640, 480, 32}, "none"},
        {"no entries", {}, {640, 480, 32}, "none"},
    };
    for (const Case& c : cases)
    {
        const VideoProfile profile = ProfileOf(c.entries);
        EXPECT_EQ(Desc(profile.SelectClosestLowerDisplayModeProperties(
                      DisplayModeConfig(c.request.width, c.request.height, c.request.bits, 0))),
                  c.chosen)
            << c.what;
    }

    // The refresh frequency plays no part.
    const VideoProfile profile = ProfileOf({{800, 600, 32}, {1024, 768, 32}});
    EXPECT_EQ(Desc(profile.SelectClosestLowerDisplayModeProperties(
                  DisplayModeConfig(1024, 768, 32, 999))),
              "1024 x 768 x 32");
}

// Builds a windowed configuration with hardware rasterizer. Depth and stencil come before the
// back-buffer count here, unlike in the constructor it calls.
FrameBufferConfig Config(unsigned int depth, unsigned int stencil, unsigned int count = 1,
                         unsigned int accumulation = 0)
{
    return FrameBufferConfig(false, true, count, depth, stencil, accumulation);
}

// The primary score starts at 1,000,000,000 and falls by 100 per bit of depth difference and
// 10,000 per bit of stencil difference, whether the entry lies above or below the request. The
// highest score wins, and a later entry has to beat the best one, not just equal it.
TEST(VideoProfile, ClosestFrameBufferConfig)
{
    FrameBufferConfig fullscreen = Config(24, 8);
    fullscreen.Fullscreen = true;
    FrameBufferConfig fewerColourBits = Config(24, 8);
    fewerColourBits.BackBufferRedBits = 5;
    fewerColourBits.BackBufferGreenBits = 6;
    fewerColourBits.BackBufferBlueBits = 5;
    fewerColourBits.BackBufferAlphaBits = 0;
    // 100 x 40,000,000 takes the primary score below -2^31, where the 32-bit
    // score wraps to 1,294,967,296: above an exact match.
    const FrameBufferConfig wrapping = Config(24 + 40000000, 8);

    struct Case
    {
        const char* what;
        std::vector<FrameBufferConfig> entries;
        FrameBufferConfig request;
        int chosen; // index, -1 for none
    };
    // In the wrapping case, 1,000,000,000 - 4,000,000,000 is -3,000,000,000, and adding 2^32 gives
    // 1,294,967,296. A wider score type would change that expected result.
    const std::vector<Case> cases = {
        // 1,000,000,000 - 800 against 1,000,000,000 - 80,000.
        {"stencil outweighs depth", {Config(16, 8), Config(24, 0)}, Config(24, 8), 0},
        {"nearer back-buffer count", {Config(24, 8, 4), Config(24, 8, 3)}, Config(24, 8, 2), 1},
        {"equal count distance keeps the earlier",
         {Config(24, 8, 1), Config(24, 8, 3)},
         Config(24, 8, 2),
         0},
        {"a fullscreen mismatch outweighs 16 colour bits",
         {fullscreen, fewerColourBits},
         Config(24, 8),
         1},
        {"accumulation only breaks ties",
         {Config(24, 8, 1, 16), Config(16, 8, 1, 0)},
         Config(24, 8),
         0},
        {"accumulation breaks a tie", {Config(24, 8, 1, 8), Config(24, 8, 1, 0)}, Config(24, 8), 1},
        {"the earliest on a full tie", {Config(24, 0), Config(24, 16)}, Config(24, 8), 0},
        {"a wrapping score", {Config(24, 8), wrapping}, Config(24, 8), 1},
        {"no configurations", {}, Config(24, 8), -1},
    };
    for (const Case& c : cases)
    {
        // Selection needs neither modes nor BuildPostProcess. The expected indices hold because no
        // case lists the same configuration twice, which Add would drop.
        VideoProfile profile;
        for (const FrameBufferConfig& f : c.entries)
            profile.Add(f);
        const FrameBufferConfig* chosen = profile.SelectClosestFrameBufferConfig(c.request);
        // -1 must not reach GetFrameBufferConfig. The other branch compares addresses, so the
        // result has to be the profile's own entry, not an equal copy.
        if (c.chosen < 0)
            EXPECT_EQ(chosen, nullptr) << c.what;
        else
            EXPECT_EQ(chosen, &profile.GetFrameBufferConfig(c.chosen)) << c.what;
    }
}

// Gives 640 x 480 x 32 at 60 and 75 Hz and 800 x 600 x 32 at 60 and 85 Hz. The frequencies are
// added highest first and put in ascending order by BuildPostProcess.
VideoProfile TwoModeProfile()
{
    VideoProfile profile;
    for (unsigned int f : {75u, 60u})
        profile.Add(DisplayModeConfig(640, 480, 32, f));
    for (unsigned int f : {85u, 60u})
        profile.Add(DisplayModeConfig(800, 600, 32, f));
    profile.Add(FrameBufferConfig());
    profile.Add(FrameBufferConfig(true, true, 2, 24, 8, 0));
    profile.BuildPostProcess();
    return profile;
}

// The mode is chosen by size and depth, then the refresh frequency from that mode's list: the
// nearest at or above the request, or 0 if all are lower. 1600 x 1200 at 61 Hz lands on 800 x 600,
// where 60 is too low and 85 is taken.
TEST(VideoProfile, ConstructClosestValidVideoConfig)
{
    const VideoProfile profile = TwoModeProfile();
    struct Case
    {
        DisplayModeConfig request;
        DisplayModeConfig result;
    };
    // For 800 x 600 x 16 both entries cost 16,000,000 for their extra depth, and 640 x 480 costs
    // another 160,120, so 800 x 600 x 32 wins.
    const Case cases[] = {
        {{1024, 768, 32, 0}, {800, 600, 32, 60}},   {{640, 480, 32, 0}, {640, 480, 32, 60}},
        {{640, 480, 32, 100}, {640, 480, 32, 0}},   {{640, 480, 32, 70}, {640, 480, 32, 75}},
        {{800, 600, 16, 85}, {800, 600, 32, 85}},   {{800, 600, 32, 85}, {800, 600, 32, 85}},
        {{1600, 1200, 32, 61}, {800, 600, 32, 85}},
    };
    for (const Case& c : cases)
    {
        // Resizable and VSync both differ from the defaults, so the checks below can tell values
        // taken from the request from those of a fresh VideoConfig.
        VideoConfig request(true);
        request.Hints.VSync = false;
        request.FrameBuffer = FrameBufferConfig(true, true, 3, 24, 8, 0);
        request.DisplayMode = c.request;
        VideoConfig result;
        ASSERT_TRUE(profile.ConstructClosestValidVideoConfig(request, result));
        EXPECT_EQ(result.DisplayMode, c.result) << c.request.MakeDesc(" x ", " @ ");
        // The frame buffer is the closest; resizable and hints stay.
        EXPECT_EQ(result.FrameBuffer, FrameBufferConfig(true, true, 2, 24, 8, 0));
        EXPECT_TRUE(result.Resizable);
        EXPECT_FALSE(result.Hints.VSync);
        EXPECT_TRUE(profile.IsValid(result));
    }

    // The result may be the request itself.
    VideoConfig inPlace;
    // Request and result are one object here. 85 is the first 800 x 600 frequency at or above 70,
    // so the requested frequency must still be known after the mode has been chosen.
    inPlace.DisplayMode = DisplayModeConfig(1024, 768, 32, 70);
    ASSERT_TRUE(profile.ConstructClosestValidVideoConfig(inPlace, inPlace));
    EXPECT_EQ(inPlace.DisplayMode, DisplayModeConfig(800, 600, 32, 85));
}

// On failure the result does not keep its old content: it holds the request, with the parts
// already chosen replaced. Only the return value tells whether it can be used.
TEST(VideoProfile, ConstructingFailsWithoutModesOrFrameBuffers)
{
    // Flag, mode and depth bits differ from the defaults, so a default-constructed result can
    // equal this request only if it was copied over.
    VideoConfig request(true);
    request.DisplayMode = DisplayModeConfig(1024, 768, 32, 75);
    request.FrameBuffer.DepthBits = 16;

    VideoProfile noModes;
    noModes.Add(FrameBufferConfig());
    EXPECT_EQ(noModes.SelectClosestLowerDisplayModeProperties(request.DisplayMode), nullptr);
    VideoConfig result;
    EXPECT_FALSE(noModes.ConstructClosestValidVideoConfig(request, result));
    EXPECT_EQ(result, request);

    // The display mode is already chosen when the frame buffer fails.
    VideoProfile noFrameBuffers;
    noFrameBuffers.Add(DisplayModeConfig(800, 600, 32, 60));
    result = VideoConfig();
    EXPECT_FALSE(noFrameBuffers.ConstructClosestValidVideoConfig(request, result));
    // 75 Hz is above every listed frequency: refresh 0.
    EXPECT_EQ(result.DisplayMode, DisplayModeConfig(800, 600, 32, 0));
    EXPECT_EQ(result.FrameBuffer, request.FrameBuffer);
}

// Keeps modes of at least 70 Hz and configurations with a depth buffer.
class FastModes : public DisplayModeConfigFilter
{
public:
    // Asked for each refresh frequency of a mode, so an entry can be kept in part. 70 itself
    // passes; refresh 0 does not.
    bool Filter(const DisplayModeConfig& mode) override { return mode.RefreshFrequency >= 70; }
};

class WithDepth : public FrameBufferConfigFilter
{
public:
    bool Filter(const FrameBufferConfig& config) override { return config.DepthBits != 0; }
};

// The default mode filter keeps standard resolutions no larger than the desktop and ignores depth,
// so both 16-bit modes stay. 1152 x 864 is not standard; 1280 x 1024 and 1600 x 1200 are, but
// exceed the desktop.
TEST(VideoProfile, FilteringWithTheDefaultFilters)
{
    // Has to be set before the filter runs. The final 1 overwrites a value left by an earlier
    // test, and this value in turn outlasts the test.
    setenv("QM_HEADLESS_DESKTOP", "1024x768", 1);
    VideoProfile profile;
    profile.SetDriverInfo("Driver", "2.0", win_utils::Guid(9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1));
    const Mode modes[] = {{640, 480, 32},  {1280, 1024, 32}, {800, 600, 16}, {1152, 864, 32},
                          {1024, 768, 32}, {1600, 1200, 32}, {1024, 768, 16}};
    for (const Mode& m : modes)
        profile.Add(DisplayModeConfig(m.width, m.height, m.bits, 60));
    profile.Add(Config(24, 8));
    profile.Add(Config(0, 0));
    profile.Add(Config(16, 0));

    DisplayModeConfigFilter modeFilter;
    FrameBufferConfigFilter frameBufferFilter;
    VideoProfile result;
    result.Add(DisplayModeConfig(320, 200, 8, 70)); // cleared first
    profile.Filter(result, modeFilter, frameBufferFilter);
    EXPECT_EQ(result.GetDriverDescription(), "Driver");
    EXPECT_EQ(result.GetDriverVersion(), "2.0");
    EXPECT_EQ(result.GetDriverGuid(), profile.GetDriverGuid());
    std::vector<std::string> kept;
    for (unsigned int i = 0; i < result.GetNumDisplayModeProperties(); ++i)
        kept.push_back(result.GetDisplayModeProperties(i).MakeDesc("x"));
    EXPECT_EQ(kept,
              (std::vector<std::string>{"640x480x32", "800x600x16", "1024x768x32", "1024x768x16"}));
    EXPECT_EQ(result.GetNumFrameBufferConfigs(), 3u);
}

// Modes are filtered one frequency at a time and grouped again: 800 x 600 loses 60 and keeps the
// rest, while 640 x 480 has nothing left and its entry disappears.
TEST(VideoProfile, FilteringRegroupsModesAndKeepsOrder)
{
    VideoProfile profile;
    for (unsigned int f : {85u, 60u, 75u})
        profile.Add(DisplayModeConfig(800, 600, 32, f));
    profile.Add(DisplayModeConfig(640, 480, 32, 60)); // no fast frequency: dropped
    profile.Add(Config(24, 8));
    profile.Add(Config(0, 0));
    profile.Add(Config(16, 0));

    FastModes modeFilter;
    WithDepth frameBufferFilter;
    VideoProfile result;
    profile.Filter(result, modeFilter, frameBufferFilter);
    ASSERT_EQ(result.GetNumDisplayModeProperties(), 1u);
    // Not post-processed: the frequencies keep the source's order.
    EXPECT_EQ(result.GetDisplayModeProperties(0).RefreshFrequencies,
              (std::vector<unsigned int>{85, 75}));
    ASSERT_EQ(result.GetNumFrameBufferConfigs(), 2u);
    // This was index 2 in the source; the entry without depth bits before it was dropped.
    EXPECT_EQ(result.GetFrameBufferConfig(1), Config(16, 0));

    // A profile filtered into itself loses nothing it keeps.
    profile.Filter(profile, modeFilter, frameBufferFilter);
    // Source and result are the same object, so clearing the result before reading the source
    // would leave both lists empty.
    EXPECT_EQ(profile.GetNumDisplayModeProperties(), 1u);
    EXPECT_EQ(profile.GetNumFrameBufferConfigs(), 2u);
}

// The exact columns count: width and height are padded to four characters and the depth to two,
// while frequencies are not padded. The last argument of the dump methods is the number of tabs
// before a line.
TEST(VideoProfile, DumpedModesAndFrameBuffers)
{
    VideoProfile profile;
    profile.Add(DisplayModeConfig(640, 480, 32, 75));
    profile.Add(DisplayModeConfig(640, 480, 32, 60));
    profile.Add(DisplayModeConfig(1600, 1200, 16, 85));
    profile.Add(DisplayModeConfig(320, 200, 8, 0));
    profile.BuildPostProcess();
    std::ostringstream modes;
    profile.DumpDisplayModeProperties(modes, 1);
    EXPECT_EQ(modes.str(), "\t 640 x  480 x 32  @  60 75\n"
                           "\t1600 x 1200 x 16  @  85\n"
                           "\t 320 x  200 x  8  @  0\n");

    // Without hardware rasterizer the HWR column stays blank instead of showing an x.
    FrameBufferConfig fullscreen(true, false, 2, 16, 0, 8);
    fullscreen.BackBufferAlphaBits = 0;
    profile.Add(FrameBufferConfig());
    profile.Add(fullscreen);
    std::ostringstream configs;
    profile.DumpFrameBufferConfigs(configs, false, 0);
    EXPECT_EQ(configs.str(), " FS    HWR    BBC        BBL        DSBL        ACCBL\n"
                             "        x      1       8.8.8.8      24.8      0.0.0.0\n"
                             " x             2       8.8.8.0      16.0      8.8.8.8\n");

    // The legend leaves the table unchanged. Its lines get the tab too, but the blank line before
    // it does not.
    std::ostringstream legend;
    profile.DumpFrameBufferConfigs(legend, true, 1);
    EXPECT_EQ(legend.str(), "\t FS    HWR    BBC        BBL        DSBL        ACCBL\n"
                            "\t        x      1       8.8.8.8      24.8      0.0.0.0\n"
                            "\t x             2       8.8.8.0      16.0      8.8.8.8\n"
                            "\n"
                            "\tLegend:\n"
                            "\tFS    = fullscreen\n"
                            "\tHWR   = hardware-rasterizer\n"
                            "\tBBC   = back-buffer-count\n"
                            "\tBBL   = back-buffer-layout (r.g.b.a)\n"
                            "\tDSBL  = depth-stencil-buffer-layout (d.s)\n"
                            "\tACCBL = accumulation-buffer-layout (r.g.b.a)\n");
}

TEST(VideoProfile, DumpUnderThreeTitles)
{
    VideoProfile profile;
    profile.SetDriverInfo("Test adapter", "6.14.10.4523",
                          win_utils::Guid(0xD7B71E3E, 0x4340, 0x11CF, 0x6D, 0x74, 0x3A, 0x01, 0xC2,
                                          0xC2, 0x88, 0x35));
    std::ostringstream general;
    profile.DumpGeneralInfo(general, 1);
    // Dots fill the labels to equal length. The last eight GUID bytes are split into two and six,
    // in upper-case hex with leading zeros, so 0x01 prints as 01.
    EXPECT_EQ(general.str(), "\tDriverDescription: Test adapter\n"
                             "\tDriverVersion....: 6.14.10.4523\n"
                             "\tDriverGUID.......: {D7B71E3E-4340-11CF-6D74-3A01C2C28835}\n");

    profile.Add(DisplayModeConfig(640, 480, 32, 60));
    profile.Add(DisplayModeConfig(640, 480, 32, 75));
    profile.Add(FrameBufferConfig());
    std::ostringstream dump;
    profile.Dump(dump);

    std::ostringstream expected;
    const std::string rule(70, '=');
    // Writes into the same stream as the direct output below, so these calls have to follow the
    // order of the sections in Dump.
    const auto title = [&](const std::string& text)
    {
        expected << "\n" << TitleEffector(text, 70, '=', true);
    };
    title("General information");
    profile.DumpGeneralInfo(expected, 0);
    // Counts entries, not frequencies: 640 x 480 x 32 is one mode with two frequencies.
    title("Display modes: 1 found.");
    expected << " 640 x  480 x 32  @  60 75\n";
    title("Frame-buffer-configurations: 1 found.");
    profile.DumpFrameBufferConfigs(expected, true, 0);
    expected << "\n";
    EXPECT_EQ(dump.str(), expected.str());
    // The expected text comes from the same TitleEffector, so the comparison above cannot show
    // what a title looks like. These two checks look for the 70-character rule and a title as
    // literal text.
    EXPECT_NE(dump.str().find("\n" + rule + "\n"), std::string::npos);
    EXPECT_NE(dump.str().find("General information\n"), std::string::npos);
}

} // namespace
} // namespace quillomard
