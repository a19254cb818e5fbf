// Inside the X11 back end: showing a window's pixel buffer (XPutImage, the
// words as they are when the visual is 24-bit RGB, converted otherwise),
// reading back what the server shows, and layered windows: opacity as
// _NET_WM_WINDOW_OPACITY, the colour key as a shape mask.
#pragma once

#include "platform/window/backend.h"

namespace quillomard::platform::window::x11
{

void Present(BackendWindow* window, const WindowPixels& pixels, const RECT& area);
COLORREF ReadPixel(BackendWindow* window, const WindowPixels& pixels, int x, int y);
void SetLayered(BackendWindow* window, bool layered, COLORREF key, unsigned char alpha,
                unsigned int flags);

} // namespace quillomard::platform::window::x11
