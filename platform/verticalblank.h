// Vertical sync for presents: a wait for the display's next refresh. Neither
// X11's core protocol nor the headless layer shows the real retrace, so the
// refreshes are kept as a clock of their own: ticks at the refresh rate of
// the desktop's display mode (platform/desktop.h; 60 Hz when the mode names
// none), on the monotonic clock, from the first wait on. A present that waits
// for the next tick runs at most at the refresh rate, and at exactly that
// rate while a frame takes less than a refresh.
#pragma once

namespace quillomard::platform
{

// Sleeps until the next refresh. Headless it returns at once, so headless runs
// and tests go as fast as they can, unless QM_HEADLESS_VSYNC=1 asks for the
// waits (at the headless desktop's 60 Hz); the variable is read at each call.
void WaitForVerticalBlank();

// The refresh period the waits keep, in seconds; 0 while they return at once.
// Read from the display mode when first needed, then kept for the process.
double GetVerticalBlankPeriod();

} // namespace quillomard::platform
