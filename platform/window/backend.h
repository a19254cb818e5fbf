// The one table of operations a window back end supplies, and the services
// the layer's core offers back ends. Internal to the window layer.
//
// The core calls the operations with its lock held, so an operation must not
// call back into the core. Back ends report events through the services
// below, from any thread, without holding locks of their own.
#pragma once

#include "platform/desktop.h"
#include "platform/window/window.h"

#include <string>

namespace quillomard::platform::window
{

enum class ShowState
{
    hidden,
    normal,
    minimized,
    maximized
};

// What the back end keeps per window; each back end derives its own.
struct BackendWindow
{
    virtual ~BackendWindow() = default;
};

// The window as the core describes it to the back end.
struct WindowDescription
{
    HWND hwnd = 0;
    RECT rect; // screen rectangle
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string title;
};

struct WindowBackend
{
    const char* name;
    // The pointer follows the mouse messages the thread takes (the headless
    // back end, where posted messages stand for a person's input).
    bool pointerFollowsMessages;
    // False when the back end cannot run here (it is then not used).
    bool (*initialize)();

    BackendWindow* (*createWindow)(const WindowDescription& description);
    void (*destroyWindow)(BackendWindow* window);
    void (*setGeometry)(BackendWindow* window, const RECT& rect);
    void (*setShowState)(BackendWindow* window, ShowState state, bool activate);
    void (*setTitle)(BackendWindow* window, const std::string& title);
    void (*setStyles)(BackendWindow* window, std::uint32_t style, std::uint32_t exStyle);
    void (*raise)(BackendWindow* window);
    void (*activate)(BackendWindow* window);
    // Shows area of the pixel buffer.
    void (*present)(BackendWindow* window, const WindowPixels& pixels, const RECT& area);
    // The colour shown at a client point; pixels is the window's buffer.
    COLORREF (*readPixel)(BackendWindow* window, const WindowPixels& pixels, int x, int y);
    // layered false removes the attributes.
    void (*setLayered)(BackendWindow* window, bool layered, COLORREF key, unsigned char alpha,
                       unsigned int flags);

    // The cursor shape over the layer's windows (0 with visible false hides it).
    void (*setCursorShape)(HCURSOR cursor, bool visible);
    bool (*getCursorPos)(POINT& point);
    bool (*setCursorPos)(int x, int y);
    // null releases the capture.
    void (*setCapture)(BackendWindow* window);

    bool (*getDesktopSettings)(DisplaySettings& settings);
    bool (*getWorkArea)(RECT& area);

    // The character a key makes with the keyboard state, 0 for none.
    unsigned int (*translateKey)(unsigned int virtualKey, unsigned int scanCode, bool extended,
                                 const unsigned char state[256]);
    // Synthetic input; a null operation leaves it to the core.
    void (*keyInput)(unsigned int virtualKey, unsigned int scanCode, unsigned int flags);
    void (*mouseInput)(unsigned int flags, int dx, int dy, int data);
};

// The back end in force, chosen at the first call.
const WindowBackend& Backend();

// Services for back ends.
// An input message for the window (key, button, wheel, move); pt is the
// cursor's screen position.
void ReportInput(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam, POINT pt);
// The window system moved or sized the window (or changed its show state);
// applied on the owner thread, unless the layer asked the back end for a
// rectangle after the report was made.
void ReportGeometry(HWND hwnd, const RECT& rect);
void ReportShowState(HWND hwnd, ShowState state);
void ReportExposed(HWND hwnd, const RECT& area);
void ReportCloseRequest(HWND hwnd);
void ReportActivation(HWND hwnd, bool active);
void ReportPointerLeft(HWND hwnd);
// The headless back end moves its cursor; the core posts the mouse-leave
// notifications this causes.
void ReportCursorMoved(POINT screen);

// The keyboard translation of a US layout, shared by the back ends that have
// no layout of their own.
unsigned int TranslateKeyUS(unsigned int virtualKey, const unsigned char state[256]);

} // namespace quillomard::platform::window
