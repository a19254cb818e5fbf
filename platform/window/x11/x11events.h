// Inside the X11 back end: the event thread, which turns the server's events
// into the layer's messages and reports. Keys become virtual-key codes (a held
// key repeats as WM_KEYDOWN with the repeat bit), buttons and the wheel (120
// per notch) the mouse messages, leaving a window WM_MOUSELEAVE, configure
// events geometry reports, exposures WM_PAINT and the close button WM_CLOSE.
// The thread ends when the connection breaks.
#pragma once

#include <X11/Xlib.h>

namespace quillomard::platform::window::x11
{

// Starts the event thread (detached); Connect calls it once.
void StartEventThread();

// The modifier bit Num Lock sets; 0 when no modifier holds it.
unsigned int NumLockMask(Display* display);

} // namespace quillomard::platform::window::x11
