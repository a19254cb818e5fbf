/*
 * Checks the value types behind the video settings: defaults, text output, equality,
 * refresh-frequency lookup and the rules of the display-mode filter. Many tests are tables that
 * run one method over values at and just beyond its limits. Tests that depend on the desktop set
 * QM_HEADLESS_DESKTOP before they query it, because the variable holds for the whole process and
 * another test may have left a different size. Frequency lists are also searched unsorted, since
 * the lookups must not rely on order.
 */
#include "framework/videoproperties.h"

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

// The frame-buffer fields come first, then the mode on a single line, the resizable flag and the
// hints.
const char* const kDefaultConfigDump = "Fullscreen: false\n"
                                       "HardwareRasterizer: true\n"
                                       "BackBufferCount: 1\n"
                                       "BackBufferLayout: 8.8.8.8\n"
                                       "DepthStencilBufferLayout: 24.8\n"
                                       "AccumulationBufferLayout: 0.0.0.0\n"
                                       "640 x 480 x 32 @ 0\n"
                                       "Resizable: false\n"
                                       "VSync: true\n"
                                       "FullscreenDestinationAlpha: false\n"
                                       "PureDeviceMode: true\n"
                                       "VertexProcessingMode: Default\n";

TEST(VideoConfig, DefaultDumpIsTwelveLines)
{
    std::ostringstream out;
    VideoConfig().Dump(out, 0);
    EXPECT_EQ(out.str(), kDefaultConfigDump);

    // Every line starts with the tabs; a changed configuration shows its values.
    VideoConfig config(true);
    // With the changes below, each of the twelve lines differs from the default dump, so a line
    // that ignored its field would show.
    config.FrameBuffer = FrameBufferConfig(true, false, 2, 16, 0, 4);
    config.FrameBuffer.BackBufferAlphaBits = 0;
    config.DisplayMode = DisplayModeConfig(800, 600, 16, 85);
    config.Hints = VideoHints(false, true, false, VideoHints::VertexProcessingMode_Mixed);
    std::ostringstream tabbed;
    config.Dump(tabbed, 2);
    EXPECT_EQ(tabbed.str(), "\t\tFullscreen: true\n"
                            "\t\tHardwareRasterizer: false\n"
                            "\t\tBackBufferCount: 2\n"
                            "\t\tBackBufferLayout: 8.8.8.0\n"
                            "\t\tDepthStencilBufferLayout: 16.0\n"
                            "\t\tAccumulationBufferLayout: 4.4.4.4\n"
                            "\t\t800 x 600 x 16 @ 85\n"
                            "\t\tResizable: true\n"
                            "\t\tVSync: false\n"
                            "\t\tFullscreenDestinationAlpha: true\n"
                            "\t\tPureDeviceMode: false\n"
                            "\t\tVertexProcessingMode: Mixed\n");
}

// The constructor argument may touch nothing but Resizable, so resetting that flag has to give
// back a configuration equal to the default.
TEST(VideoConfig, ResizableFormDiffersOnlyInTheFlag)
{
    VideoConfig resizable(true);
    EXPECT_TRUE(resizable.Resizable);
    EXPECT_EQ(resizable.DisplayMode, DisplayModeConfig(640, 480, 32, 0));
    resizable.Resizable = false;
    EXPECT_EQ(resizable, VideoConfig());
    EXPECT_EQ(VideoConfig().FrameBuffer, FrameBufferConfig(false, true, 1, 24, 8, 0));
    EXPECT_EQ(VideoConfig().Hints,
              VideoHints(true, false, true, VideoHints::VertexProcessingMode_Default));
}

TEST(VideoHints, VertexProcessingModeTexts)
{
    // Only 0 to 3 have a text of their own; the other numbers give "Unknown".
    const std::pair<int, const char*> cases[] = {
        {0, "Default"},  {1, "Software"}, {2, "Mixed"},
        {3, "Hardware"}, {7, "Unknown"},  {-1, "Unknown"},
    };
    for (const auto& [mode, text] : cases)
    {
        EXPECT_EQ(VideoHints::FormatVertexProcessingMode(
                      static_cast<VideoHints::eVertexProcessingMode>(mode)),
                  text)
            << mode;
    }
}

TEST(VideoModel, DescriptionsAndEqualityOverEveryField)
{
    EXPECT_EQ(DisplayModeConfig(800, 600, 32, 85).MakeDesc(" x ", " @ "), "800 x 600 x 32 @ 85");
    // The first separator goes between the bits of one group, the second between the colour,
    // depth-stencil and accumulation groups.
    EXPECT_EQ(FrameBufferConfig().MakeLayoutDesc(".", " / "), "8.8.8.8 / 24.8 / 0.0.0.0");
    DisplayModeProperties properties(1024, 768, 16);
    properties.RefreshFrequencies = {60, 75};
    EXPECT_EQ(properties.MakeDesc("x"), "1024x768x16");

    // Each of the thirteen frame-buffer fields counts.
    const FrameBufferConfig base;
    // Pointers to members let one loop change a single field at a time. These eleven numbers and
    // the two flags below make up the thirteen. A field added to FrameBufferConfig has to be added
    // here as well, or its absence from the comparison would go unnoticed.
    unsigned int FrameBufferConfig::*const numbers[] = {
        &FrameBufferConfig::BackBufferCount,       &FrameBufferConfig::BackBufferRedBits,
        &FrameBufferConfig::BackBufferGreenBits,   &FrameBufferConfig::BackBufferBlueBits,
        &FrameBufferConfig::BackBufferAlphaBits,   &FrameBufferConfig::DepthBits,
        &FrameBufferConfig::StencilBits,           &FrameBufferConfig::AccumulationRedBits,
        &FrameBufferConfig::AccumulationGreenBits, &FrameBufferConfig::AccumulationBlueBits,
        &FrameBufferConfig::AccumulationAlphaBits,
    };
    for (auto field : numbers)
    {
        FrameBufferConfig changed = base;
        // The parentheses are needed: ++ binds tighter than .* and would otherwise apply to the
        // whole object.
        ++(changed.*field);
        EXPECT_NE(changed, base);
    }
    for (bool FrameBufferConfig::*field :
         {&FrameBufferConfig::Fullscreen, &FrameBufferConfig::HardwareRasterizer})
    {
        FrameBufferConfig changed = base;
        changed.*field = !(changed.*field);
        EXPECT_NE(changed, base);
    }
    EXPECT_NE(DisplayModeConfig(640, 480, 32, 60), DisplayModeConfig(640, 480, 32, 0));
    EXPECT_NE(VideoHints(true, false, true, VideoHints::VertexProcessingMode_Hardware),
              VideoHints());
}

// The Fullscreen flag decides which other fields are compared. Refresh 75 against 0 is ignored
// between windows, while 85 against 0 makes two fullscreen configurations differ.
TEST(VideoConfig, EqualityIgnoringVSyncLeavesOutWhatTheCallerCannotChoose)
{
    VideoConfig windowed;
    VideoConfig other = windowed;
    other.Hints.VSync = false;
    other.DisplayMode.BitsPerPixel = 16;
    other.DisplayMode.RefreshFrequency = 75;
    EXPECT_TRUE(windowed.IsEqualIgnoreVSync(other));
    EXPECT_NE(windowed, other);

    // Width and height always count; so does the resizable flag of windows.
    VideoConfig wider = windowed;
    wider.DisplayMode.Width = 800;
    EXPECT_FALSE(windowed.IsEqualIgnoreVSync(wider));
    VideoConfig resizable(true);
    EXPECT_FALSE(windowed.IsEqualIgnoreVSync(resizable));

    // Fullscreen: the resizable flag does not count, depth and refresh do.
    VideoConfig fullscreen;
    fullscreen.FrameBuffer.Fullscreen = true;
    VideoConfig fullscreenResizable = fullscreen;
    fullscreenResizable.Resizable = true;
    EXPECT_TRUE(fullscreen.IsEqualIgnoreVSync(fullscreenResizable));
    VideoConfig fullscreenFaster = fullscreen;
    fullscreenFaster.DisplayMode.RefreshFrequency = 85;
    EXPECT_FALSE(fullscreen.IsEqualIgnoreVSync(fullscreenFaster));

    // Fullscreen against windowed is never equal, either way round.
    EXPECT_FALSE(windowed.IsEqualIgnoreVSync(fullscreen));
    // Asked from the fullscreen side too, because the answer must not depend on which object the
    // method is called on.
    EXPECT_FALSE(fullscreen.IsEqualIgnoreVSync(windowed));
}

// Width and height have to match as a pair: 480 x 640 fails although both numbers occur in the
// list, and 1280 x 1023 fails by one row.
TEST(DisplayModeConfigFilter, StandardResolutionsAreExactlyFive)
{
    struct Case
    {
        unsigned int width, height;
        bool standard;
    };
    const Case cases[] = {
        {640, 480, true},    {800, 600, true},    {1024, 768, true},  {1280, 1024, true},
        {1600, 1200, true},  {1152, 864, false},  {1280, 960, false}, {480, 640, false},
        {1920, 1080, false}, {1280, 1023, false}, {0, 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DisplayModeConfigFilter::IsStandardResolution(c.width, c.height), c.standard)
            << c.width << " x " << c.height;
    }
}

// A mode passes with at least 640 x 480, 32 bits and at least 60 Hz. 639, 479 and 59 each miss one
// limit by one. Refresh 0 fails here, although IsValidRefreshFrequency accepts it.
TEST(DisplayModeConfigFilter, SafeModes)
{
    struct Case
    {
        DisplayModeConfig mode;
        bool safe;
    };
    const Case cases[] = {
        {{640, 480, 32, 60}, true},   {{640, 480, 32, 0}, false},  {{640, 480, 16, 60}, false},
        {{1600, 1200, 32, 85}, true}, {{639, 480, 32, 60}, false}, {{640, 479, 32, 60}, false},
        {{640, 480, 32, 59}, false},  {{800, 600, 24, 75}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DisplayModeConfigFilter::IsSafeDisplayModeConfig(c.mode), c.safe)
            << c.mode.MakeDesc(" x ", " @ ");
    }
}

// The table separates the two conditions: 1280 x 1024 is standard but larger than the desktop, and
// 720 x 576 fits the desktop but is not standard.
TEST(DisplayModeConfigFilter, DefaultFilterKeepsStandardModesWithinTheDesktop)
{
    setenv("QM_HEADLESS_DESKTOP", "1024x768", 1);
    DisplayModeConfigFilter filter;
    struct Case
    {
        unsigned int width, height;
        bool kept;
    };
    const Case cases[] = {
        {640, 480, true},    {800, 600, true},   {1024, 768, true}, {1280, 1024, false},
        {1600, 1200, false}, {1152, 864, false}, {720, 576, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(filter.Filter(DisplayModeConfig(c.width, c.height, 32, 60)), c.kept)
            << c.width << " x " << c.height;
    }
    // The desktop's own size counts as within it. One column or one row more does not, so each
    // dimension is compared by itself.
    EXPECT_TRUE(DisplayModeConfigFilter::IsSubDesktopResolution(1024, 768));
    EXPECT_FALSE(DisplayModeConfigFilter::IsSubDesktopResolution(1025, 768));
    EXPECT_FALSE(DisplayModeConfigFilter::IsSubDesktopResolution(1024, 769));

    // The frame-buffer filter of the base keeps everything.
    FrameBufferConfigFilter frameBufferFilter;
    EXPECT_TRUE(frameBufferFilter.Filter(FrameBufferConfig(true, false, 3, 0, 0, 16)));
}

TEST(DisplayModeConfig, FromDesktopReadsTheDesktopMode)
{
    // The variable holds only a size; the mode read from it has 32 bits and 60 Hz.
    setenv("QM_HEADLESS_DESKTOP", "1280x1024", 1);
    EXPECT_EQ(DisplayModeConfig(true), DisplayModeConfig(1280, 1024, 32, 60));
    EXPECT_EQ(DisplayModeConfig(false), DisplayModeConfig(640, 480, 32, 0));
    // An earlier test in the same process may have set 1024x768, so the desktop has to be read
    // anew for this query.
    EXPECT_TRUE(DisplayModeConfigFilter::IsSubDesktopResolution(1280, 1024));
}

// A failed desktop query leaves the framework's default mode, never unset
// values: 640 x 480 x 32 at refresh 0, which is not safe, and only 640 x 480
// fits "under" it.
TEST(DisplayModeConfig, FailedDesktopQueryGivesTheDefaultMode)
{
    setenv("QM_HEADLESS_DESKTOP", "not a size", 1);
    const DisplayModeConfig desktop(true);
    EXPECT_EQ(desktop, DisplayModeConfig(640, 480, 32, 0));
    EXPECT_FALSE(DisplayModeConfigFilter::IsSafeDisplayModeConfig(desktop));
    EXPECT_TRUE(DisplayModeConfigFilter::IsSubDesktopResolution(640, 480));
    EXPECT_FALSE(DisplayModeConfigFilter::IsSubDesktopResolution(800, 600));
    // The filter uses the fallback size as well: 800 x 600 is standard but exceeds 640 x 480.
    DisplayModeConfigFilter filter;
    EXPECT_TRUE(filter.Filter(DisplayModeConfig(640, 480, 32, 60)));
    EXPECT_FALSE(filter.Filter(DisplayModeConfig(800, 600, 32, 60)));
}

// Stores the list as given, unsorted and with duplicates; ordering it takes a call to
// SortRefreshFrequencies.
DisplayModeProperties WithFrequencies(std::vector<unsigned int> frequencies)
{
    DisplayModeProperties properties(800, 600, 32);
    properties.RefreshFrequencies = std::move(frequencies);
    return properties;
}

// Despite the method's name, the result is the nearest entry at or above the request, or 0 if
// there is none. For 80 that is 85, not 75; for 100 nothing qualifies; a request of 0 gives the
// lowest entry, 60.
TEST(DisplayModeProperties, ClosestRefreshFrequency)
{
    const DisplayModeProperties properties = WithFrequencies({60, 70, 75, 85});
    struct Case
    {
        unsigned int request, result;
    };
    // For 0x90000000 the distances to 60 and 85 wrap to 0x7000003C and 0x70000055, so 60 is
    // nearest. For 0x8000003C the entry 60 is 0x80000000 away, beyond the starting best, and the
    // other three count as lower than the request.
    const Case cases[] = {
        {75, 75},
        {80, 85},
        {0, 60},
        {100, 0},
        {60, 60},
        {61, 70},
        {86, 0},
        {72, 75},
        {1, 60},
        {85, 85},
        // The difference is taken as a signed 32-bit value: a request so high
        // that request minus entry wraps negative counts as below the entry.
        {0x90000000u, 60},
        // ... but not when the distance reaches the starting best of 0x7FFFFFFF.
        {0x8000003Cu, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(properties.GetClosestLowerRefreshFrequency(c.request), c.result) << c.request;
    }

    // An unsorted list is searched as it is; the nearest entry above wins.
    EXPECT_EQ(WithFrequencies({85, 72, 75}).GetClosestLowerRefreshFrequency(70), 72u);
    // The first entry lies 0x7FFFFFFC above 5, just under the starting best, so it is taken at
    // first and then replaced by 10, which is only 5 away.
    EXPECT_EQ(WithFrequencies({0x80000001u, 10}).GetClosestLowerRefreshFrequency(5), 10u);
}

TEST(DisplayModeProperties, ValidityLowestAndHighest)
{
    // The lowest and highest values stand in the middle, so taking the first or last entry would
    // wrongly give 75 or 70.
    const DisplayModeProperties properties = WithFrequencies({75, 60, 85, 70});
    EXPECT_TRUE(properties.IsValidRefreshFrequency(0));
    EXPECT_TRUE(properties.IsValidRefreshFrequency(75));
    EXPECT_FALSE(properties.IsValidRefreshFrequency(72));
    EXPECT_EQ(properties.GetLowestRefreshFrequency(), 60u);
    EXPECT_EQ(properties.GetHighestRefreshFrequency(), 85u);
    EXPECT_TRUE(properties.IsValid(DisplayModeConfig(800, 600, 32, 85)));
    EXPECT_TRUE(properties.IsValid(DisplayModeConfig(800, 600, 32, 0)));
    EXPECT_FALSE(properties.IsValid(DisplayModeConfig(800, 600, 32, 72)));
    // From here one of depth, width and height is wrong in each call, while the refresh frequency
    // is a listed one.
    EXPECT_FALSE(properties.IsValid(DisplayModeConfig(800, 600, 16, 60)));
    EXPECT_FALSE(properties.IsValid(DisplayModeConfig(640, 600, 32, 60)));
    EXPECT_FALSE(properties.IsValid(DisplayModeConfig(800, 480, 32, 60)));

    // With no frequencies the lookups return 0 instead of failing, and refresh 0 is still valid
    // for the mode while 60 is not.
    const DisplayModeProperties empty(800, 600, 32);
    EXPECT_EQ(empty.GetNumRefreshFrequencies(), 0u);
    EXPECT_EQ(empty.GetLowestRefreshFrequency(), 0u);
    EXPECT_EQ(empty.GetHighestRefreshFrequency(), 0u);
    EXPECT_EQ(empty.GetClosestLowerRefreshFrequency(60), 0u);
    EXPECT_EQ(empty.GetClosestLowerRefreshFrequency(0), 0u);
    EXPECT_TRUE(empty.IsValid(DisplayModeConfig(800, 600, 32, 0)));
    EXPECT_FALSE(empty.IsValid(DisplayModeConfig(800, 600, 32, 60)));

    // The largest value is a frequency like any other.
    EXPECT_EQ(WithFrequencies({0xFFFFFFFFu}).GetLowestRefreshFrequency(), 0xFFFFFFFFu);
}

TEST(DisplayModeProperties, SortingMakesTheListAscendingAndUnique)
{
    // 60 appears twice, so four values become three and index 2 is the last one afterwards.
    DisplayModeProperties properties = WithFrequencies({85, 60, 75, 60});
    properties.SortRefreshFrequencies();
    EXPECT_EQ(properties.RefreshFrequencies, (std::vector<unsigned int>{60, 75, 85}));
    EXPECT_EQ(properties.GetNumRefreshFrequencies(), 3u);
    EXPECT_EQ(properties.GetRefreshFrequency(0), 60u);
    EXPECT_EQ(properties.GetRefreshFrequency(2), 85u);
}

TEST(DisplayModeProperties, IndexOutOfRangeFailsClearly)
{
    const DisplayModeProperties properties = WithFrequencies({60});
    // The capture has to be ended with or without QM_DEBUG, because a second one cannot start
    // while it is open; only the check of the text depends on the macro.
    testing::internal::CaptureStderr();
    EXPECT_THROW(properties.GetRefreshFrequency(1), InvalidUsageException);
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Index out of range"), std::string::npos) << shown;
#endif
}

} // namespace
} // namespace quillomard
