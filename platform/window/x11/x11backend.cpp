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

// Xlib is not to be called once the connection broke (its requests then
// corrupt the display's state and may hang or crash): the operation answers
// a value-initialised result (no window, false, 0) instead.
template <auto operation>
struct WhileConnected;

template <typename Result, typename... Arguments, Result (*operation)(Arguments...)>
struct WhileConnected<operation>
{
    static Result Call(Arguments... arguments)
    {
        if (x11::TheConnection().lost)
            return Result();
        return operation(arguments...);
    }
};

const WindowBackend kX11{
    .name = "x11",
    .initialize = &x11::Connect,
    .createWindow = &WhileConnected<&x11::Create>::Call,
    // Destroying still frees the window's record after the connection broke.
    .destroyWindow = &x11::Destroy,
    .setGeometry = &WhileConnected<&x11::SetGeometry>::Call,
    .setShowState = &WhileConnected<&x11::SetShowState>::Call,
    .setTitle = &WhileConnected<&x11::SetTitle>::Call,
    .setStyles = &WhileConnected<&x11::SetStyles>::Call,
    .raise = &WhileConnected<&x11::Raise>::Call,
    .activate = &WhileConnected<&x11::Activate>::Call,
    .setFullscreen = &WhileConnected<&x11::SetFullscreen>::Call,
    .present = &WhileConnected<&x11::Present>::Call,
    .readPixel = &WhileConnected<&x11::ReadPixel>::Call,
    .setLayered = &WhileConnected<&x11::SetLayered>::Call,
    .setCursorShape = &WhileConnected<&x11::SetCursorShape>::Call,
    .getCursorPos = &WhileConnected<&x11::GetPointer>::Call,
    .setCursorPos = &WhileConnected<&x11::SetPointer>::Call,
    .setCapture = &WhileConnected<&x11::SetCapture>::Call,
    .getDesktopSettings = &WhileConnected<&x11::GetDesktop>::Call,
    .getWorkArea = &WhileConnected<&x11::GetWorkArea>::Call,
    .translateKey = &WhileConnected<&x11::Translate>::Call,
    .keyInput = &WhileConnected<&x11::KeyInput>::Call,
    .mouseInput = &WhileConnected<&x11::MouseInput>::Call,
};

} // namespace

const WindowBackend& X11Backend()
{
    return kX11;
}

} // namespace quillomard::platform::window
