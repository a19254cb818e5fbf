// The desktop the framework's windows live on, as the window back end in
// force sees it (platform/window/window.h). X11: the screen's size at 32 bits
// per pixel and its refresh rate; the work area is _NET_WORKAREA when the
// window manager sets it. Headless: 1024 x 768 x 32 at 60 Hz, or the size
// QM_HEADLESS_DESKTOP gives as WIDTHxHEIGHT (each 1 to 65535), optionally
// followed by the desktop's origin on the screen as +X+Y (each sign + or -,
// at most 5 digits; any other text makes the queries fail), all of it work
// area.
#pragma once

namespace quillomard::platform
{

// The display-mode fields the framework reads.
struct DisplaySettings
{
    unsigned int width = 0;  // pixels
    unsigned int height = 0; // pixels
    unsigned int bitsPerPixel = 0;
    unsigned int frequency = 0; // refresh rate in Hz
    // Where the display's top-left pixel lies in screen coordinates.
    int left = 0;
    int top = 0;
};

// The current mode of the primary display; false, with nothing written, when
// it cannot be read.
bool GetDesktopDisplaySettings(DisplaySettings& settings);

// The part of the desktop that windows may cover (the whole desktop unless the
// window system reserves some of it), as edges in pixels; false, with nothing
// written, when it cannot be read.
bool GetDesktopWorkArea(int& left, int& top, int& right, int& bottom);

} // namespace quillomard::platform
