// The X11 back end (Xlib): real windows on the display DISPLAY names. An
// event thread turns X events into the layer's messages: keys become
// virtual-key codes (a held key repeats as WM_KEYDOWN with the repeat bit),
// buttons and the wheel (120 per notch) the mouse messages, leaving a window
// WM_MOUSELEAVE, configure events WM_MOVE / WM_SIZE, exposures WM_PAINT and
// the close button WM_CLOSE. Pixel buffers are shown with XPutImage; layered
// opacity is _NET_WM_WINDOW_OPACITY and the colour key a shape mask.
// Synthetic input goes through XTest.
#pragma once

#include "platform/window/backend.h"

namespace quillomard::platform::window
{

const WindowBackend& X11Backend();

} // namespace quillomard::platform::window
