// Inside the X11 back end: the layer's windows as server windows (geometry,
// show state, title, styles, focus), the cursor they show, the pointer and
// its capture. Frameless popups ask the window manager for no decorations;
// WS_EX_TOPMOST is _NET_WM_STATE_ABOVE.
#pragma once

#include "platform/window/backend.h"

namespace quillomard::platform::window::x11
{

BackendWindow* Create(const WindowDescription& description);
void Destroy(BackendWindow* window);
void SetGeometry(BackendWindow* window, const RECT& rect);
void SetShowState(BackendWindow* window, ShowState state, bool activate);
void SetTitle(BackendWindow* window, const std::string& title);
void SetStyles(BackendWindow* window, std::uint32_t style, std::uint32_t exStyle);
void Raise(BackendWindow* window);
void Activate(BackendWindow* window);
void SetFullscreen(BackendWindow* window, bool fullscreen);
// Grabs the pointer into the client area of a covering window that has the
// keyboard focus, or lets it go (a capture's grab stays as it is).
void UpdatePointerConfinement();

void SetCursorShape(HCURSOR cursor, bool visible);
bool GetPointer(POINT& point);
bool SetPointer(int x, int y);
void SetCapture(BackendWindow* window);

} // namespace quillomard::platform::window::x11
