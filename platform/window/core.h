// The core of the window layer: the records of classes and windows under one
// lock, shared by the layer's sources. Internal to the window layer.
#pragma once

#include "platform/window/backend.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace quillomard::platform::window
{

struct WindowClass
{
    std::string name;
    unsigned int style = 0;
    WNDPROC procedure = nullptr;
    HICON icon = 0;
    HICON iconSmall = 0;
    HCURSOR cursor = 0;
    unsigned int windows = 0; // living windows of the class
};

struct PixelStore
{
    std::uint32_t* pixels = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    PixelStore() = default;
    PixelStore(const PixelStore&) = delete;
    PixelStore& operator=(const PixelStore&) = delete;
    ~PixelStore() { std::free(pixels); }
};

struct Window
{
    HWND hwnd = 0;
    HDC dc = 0;
    unsigned int threadId = 0;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::intptr_t userData = 0;
    std::string text;
    RECT rect;       // screen rectangle now
    RECT normalRect; // rectangle to restore to
    ShowState state = ShowState::hidden;
    ShowState lastShown = ShowState::normal; // state before hiding
    bool invalid = false;
    RECT invalidRect;
    bool erase = false;
    PixelStore store;
    bool layeredSet = false;
    COLORREF layeredKey = 0;
    unsigned char layeredAlpha = 255;
    unsigned int layeredFlags = 0;
    bool trackLeave = false;
    bool fullscreen = false; // SetWindowFullscreen
    // Rectangles the layer has asked of the back end so far; a geometry report
    // made before the latest of them is older than it.
    unsigned long geometryRequests = 0;
    bool destroying = false;
    std::unique_ptr<BackendWindow> backend;

    bool Minimized() const { return state == ShowState::minimized; }
    bool Maximized() const { return state == ShowState::maximized; }
    bool Visible() const { return state != ShowState::hidden; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

struct Core
{
    std::recursive_mutex lock;
    std::map<std::string, std::shared_ptr<WindowClass>> classes;
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::map<HDC, HWND> dcs;
    std::uint32_t nextHandle = 0x00010000; // handles are never reused
    HWND active = 0;
    // Activations the layer has asked of the back end so far, counted once the
    // back end has the request; an activation report made before the latest
    // of them is older than it.
    unsigned long activationRequests = 0;
    HWND capture = 0;
    HCURSOR cursor = 0;
    int cursorCount = 0;
    POINT cursorPos; // last known screen position of the pointer
    // ClipCursor's rectangle; the layer keeps the pointer it moves inside.
    bool cursorClipped = false;
    RECT cursorClip;
    // Synthetic input state of the back ends without their own (headless).
    bool inputKeys[256] = {};
};

// The core, with the back end chosen.
Core& TheCore();
// A living window, or null (with ERROR_INVALID_WINDOW_HANDLE); the caller holds the lock.
Window* Find(Core& core, HWND hwnd);
Window* FindQuiet(Core& core, HWND hwnd);
// The core's lock, held while hwnd's window, found under it, is in use; false
// (with the last error from Find) when hwnd names no window.
class LockedWindow
{
public:
    explicit LockedWindow(HWND hwnd) : m_lock(TheCore().lock), m_window(Find(TheCore(), hwnd)) {}

    explicit operator bool() const { return m_window != nullptr; }
    Window* operator->() const { return m_window; }
    Window& operator*() const { return *m_window; }

private:
    std::lock_guard<std::recursive_mutex> m_lock;
    Window* m_window;
};
std::uint32_t NewHandle(Core& core);

// Allocates or resizes the pixel buffer to the client size; false when out of memory.
bool EnsurePixels(Window& window);

// Calls a window's procedure on the calling thread (no lock held).
LRESULT CallProcedure(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam);
// SendMessage that does not wait for a window of another thread.
void SendNotify(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam);
// Runs work on the window's owner thread and waits for it; at once on the owner thread.
// False when the window or its thread went away first.
bool RunOnOwner(HWND hwnd, const std::function<void()>& work);

// Activation change: the old window gets WA_INACTIVE, the new one WA_ACTIVE.
// fromBackend: the window system made the change already.
void ChangeActivation(HWND newActive, bool fromBackend = false);
// Runs work on the window's owner thread without waiting for it.
void RunOnOwnerLater(HWND hwnd, std::function<void()> work);
// Applies a rectangle and the messages it causes (no lock held by the caller).
void ApplyRect(HWND hwnd, const RECT& rect, bool fromBackend, unsigned int flags);

// Core side of the cursor: the headless pointer moved; applies leave tracking.
void CursorMovedTo(Core& core, POINT screen);
void RefreshCursor(Core& core);

} // namespace quillomard::platform::window
