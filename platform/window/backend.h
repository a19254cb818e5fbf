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

// What a back end that does not say otherwise does: it needs nothing to
// start, its windows have nothing of their own, their shown pixels are their
// buffers, and keys type as on a US layout.
inline bool NothingToStart()
{
    return true;
}
BackendWindow* CreatePlainWindow(const WindowDescription& description);
void DestroyPlainWindow(BackendWindow* window);
COLORREF ReadBufferPixel(BackendWindow* window, const WindowPixels& pixels, int x, int y);
unsigned int TranslateKeyUSLayout(unsigned int virtualKey, unsigned int scanCode, bool extended,
                                  const unsigned char state[256]);

// Turns into an operation of any shape that does nothing and answers a
// value-initialised result (false, null, 0).
struct NoOperation
{
    template <typename Result, typename... Arguments>
    using Function = Result (*)(Arguments...);

    template <typename Result, typename... Arguments>
    constexpr operator Function<Result, Arguments...>() const
    {
        return [](Arguments...) -> Result
        {
            return Result();
        };
    }
};
inline constexpr NoOperation kNoOperation;

// A back end fills the table by name (designated initializers) and names only
// what it does; every other operation keeps its default. Queries that answer
// false by default mean "not known here".
struct WindowBackend
{
    const char* name = "";
    // The pointer follows the mouse messages the thread takes (the headless
    // back end, where posted messages stand for a person's input).
    bool pointerFollowsMessages = false;
    // False when the back end cannot run here (it is then not used).
    bool (*initialize)() = &NothingToStart;

    BackendWindow* (*createWindow)(const WindowDescription& description) = &CreatePlainWindow;
    void (*destroyWindow)(BackendWindow* window) = &DestroyPlainWindow;
    void (*setGeometry)(BackendWindow* window, const RECT& rect) = kNoOperation;
    void (*setShowState)(BackendWindow* window, ShowState state, bool activate) = kNoOperation;
    void (*setTitle)(BackendWindow* window, const std::string& title) = kNoOperation;
    void (*setStyles)(BackendWindow* window, std::uint32_t style,
                      std::uint32_t exStyle) = kNoOperation;
    void (*raise)(BackendWindow* window) = kNoOperation;
    void (*activate)(BackendWindow* window) = kNoOperation;
    // The window covers the screen (a fullscreen display mode the display
    // cannot switch to) or no longer does; its rectangle stays the layer's.
    void (*setFullscreen)(BackendWindow* window, bool fullscreen) = kNoOperation;
    // Shows area of the pixel buffer.
    void (*present)(BackendWindow* window, const WindowPixels& pixels,
                    const RECT& area) = kNoOperation;
    // The colour shown at a client point; pixels is the window's buffer.
    COLORREF(*readPixel)
    (BackendWindow* window, const WindowPixels& pixels, int x, int y) = &ReadBufferPixel;
    // layered false removes the attributes.
    void (*setLayered)(BackendWindow* window, bool layered, COLORREF key, unsigned char alpha,
                       unsigned int flags) = kNoOperation;

    // The cursor shape over the layer's windows (0 with visible false hides it).
    void (*setCursorShape)(HCURSOR cursor, bool visible) = kNoOperation;
    bool (*getCursorPos)(POINT& point) = kNoOperation;
    bool (*setCursorPos)(int x, int y) = kNoOperation;
    // null releases the capture.
    void (*setCapture)(BackendWindow* window) = kNoOperation;

    bool (*getDesktopSettings)(DisplaySettings& settings) = kNoOperation;
    bool (*getWorkArea)(RECT& area) = kNoOperation;

    // The character a key makes with the keyboard state, 0 for none.
    unsigned int (*translateKey)(unsigned int virtualKey, unsigned int scanCode, bool extended,
                                 const unsigned char state[256]) = &TranslateKeyUSLayout;
    // Synthetic input; null leaves it to the core, which posts the messages
    // a person's input would make.
    void (*keyInput)(unsigned int virtualKey, unsigned int scanCode, unsigned int flags) = nullptr;
    void (*mouseInput)(unsigned int flags, int dx, int dy, int data) = nullptr;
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
// The window is asked to close: its close button, or the window system
// destroyed it (another client did), which ends it as the button would.
void ReportCloseRequest(HWND hwnd);
// The connection to the window system broke: every window is asked to close.
void ReportWindowSystemLost();
// The window system activated or deactivated the window. requests is what
// ActivationRequests answered before the back end judged the report current
// (a back end that judges nothing reads it just before reporting); a report
// the owner thread takes after the layer asked for another activation since
// then describes a state that request has replaced, and is dropped.
unsigned long ActivationRequests();
void ReportActivation(HWND hwnd, bool active, unsigned long requests);
void ReportPointerLeft(HWND hwnd);
// The headless back end moves its cursor; the core posts the mouse-leave
// notifications this causes.
void ReportCursorMoved(POINT screen);

// The keyboard translation of a US layout, shared by the back ends that have
// no layout of their own.
unsigned int TranslateKeyUS(unsigned int virtualKey, const unsigned char state[256]);

} // namespace quillomard::platform::window
