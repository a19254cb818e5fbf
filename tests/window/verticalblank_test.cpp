// Vertical sync: presents that wait for the display's refresh keep to its
// rate. Under X11 (a server of the test's own) at the rate the display
// settings report; headless they run free unless the process asks for the
// waits, and then keep to the headless desktop's 60 Hz.
#include "windowprobe.h"

#include "platform/desktop.h"
#include "platform/verticalblank.h"
#include "support/presentpacing.h"
#include "support/scopedenv.h"

#include <gtest/gtest.h>

// Xlib's macros come after everything else.
#include "x11server.h"

namespace quillomard::testing
{
namespace
{

using namespace platform;
using testing_support::MedianPresentInterval;

// The median time between presents of a window that wait for the refresh.
double PacedInterval()
{
    ProbeWindow window;
    return MedianPresentInterval(
        [&]
        {
            WaitForVerticalBlank();
            PresentWindowPixels(window.GetHWND(), nullptr);
        },
        30);
}

TEST(VerticalBlank, HeadlessPresentsRunFreeUnlessAsked)
{
    ASSERT_STREQ(GetWindowBackendName(), "headless");
    EXPECT_EQ(GetVerticalBlankPeriod(), 0.0);
    EXPECT_LT(PacedInterval(), 1.0 / 120);

    const testing_support::ScopedEnv asked("QM_HEADLESS_VSYNC", "1");
    EXPECT_NEAR(GetVerticalBlankPeriod(), 1.0 / 60, 1e-6);
    EXPECT_NEAR(PacedInterval(), 1.0 / 60, 0.1 / 60);
}

// A suite of its own: the window back end is chosen once per process.
TEST(VerticalBlankOnX11, PresentsKeepToTheDisplaysRefreshRate)
{
    LayerOnServer x11;
    x11.Start();
    if (IsSkipped() || HasFatalFailure())
        return;
    DisplaySettings settings;
    ASSERT_TRUE(GetDesktopDisplaySettings(settings));
    ASSERT_GT(settings.frequency, 0u);
    EXPECT_NEAR(GetVerticalBlankPeriod(), 1.0 / settings.frequency, 1e-6);
    // Never faster than the display; a loaded machine may miss a refresh now
    // and then, which halves the rate of those frames but no more.
    const double framesPerSecond = 1.0 / PacedInterval();
    EXPECT_LE(framesPerSecond, settings.frequency * 1.1);
    EXPECT_GE(framesPerSecond, settings.frequency * 0.45);
}

} // namespace
} // namespace quillomard::testing
