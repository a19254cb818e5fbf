// The X11 back end's table. Its parts, one concern each: x11connection (the
// state and the server), x11events (the event thread), x11windows (windows,
// cursor, pointer), x11drawing (pixels and layered windows), x11input (key
// translation and synthetic input), x11keys (the key map).
#include "platform/window/x11/x11backend.h"

#include "platform/window/x11/x11connection.h"
#include "platform/window/x11/x11drawing.h"
#include "platform/window/x11/x11input.h"
#include "platform/window/x11/x11windows.h"

namespace quillomard::platform::window
{

namespace
{

const WindowBackend kX11{
    .name = "x11",
    .initialize = &x11::Connect,
    .createWindow = &x11::Create,
    .destroyWindow = &x11::Destroy,
    .setGeometry = &x11::SetGeometry,
    .setShowState = &x11::SetShowState,
    .setTitle = &x11::SetTitle,
    .setStyles = &x11::SetStyles,
    .raise = &x11::Raise,
    .activate = &x11::Activate,
    .present = &x11::Present,
    .readPixel = &x11::ReadPixel,
    .setLayered = &x11::SetLayered,
    .setCursorShape = &x11::SetCursorShape,
    .getCursorPos = &x11::GetPointer,
    .setCursorPos = &x11::SetPointer,
    .setCapture = &x11::SetCapture,
    .getDesktopSettings = &x11::GetDesktop,
    .getWorkArea = &x11::GetWorkArea,
    .translateKey = &x11::Translate,
    .keyInput = &x11::KeyInput,
    .mouseInput = &x11::MouseInput,
};

} // namespace

const WindowBackend& X11Backend()
{
    return kX11;
}

} // namespace quillomard::platform::window
