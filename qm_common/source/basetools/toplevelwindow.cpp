/*
 * Creates a Windows top-level window for a C++ object, passes the window's messages to the
 * object's virtual methods and caches its geometry. CreateSystemWindow stores the object pointer
 * in the window's user data, and MessageHandlerMapper reads it back to find the object whose
 * MessageHandler runs. SetPosition, SetSize and SetPositionAndSize leave the cache alone: they
 * call SetWindowPos, and the WM_MOVE and WM_SIZE that follow make CacheGeometryParameters read the
 * real values. Sizes are limited by MinMaxClamp in the setters and by the answer to
 * WM_GETMINMAXINFO. A derived constructor calls CreateSystemWindow before the methods that act on
 * the handle.
 */
#include "basetools/toplevelwindow.h"

#include "basetools/assertion.h"
#include "basetools/exception.h"
#include "basetools/platforminfo.h"
#include "basetools/stringutils.h"
#include "basetools/syncprimitives.h"
#include "basetools/winutils.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace quillomard
{

using namespace platform;

std::atomic<MessageHook*> TopLevelWindow::s_messageHook{nullptr};

namespace
{

// Clamps to [low, high], the lower bound tested first.
void ClampInPlace(unsigned int& value, unsigned int low, unsigned int high)
{
    // low may exceed high here, which std::clamp forbids. CenterOnDesktop can cause that when the
    // minimum size is larger than the desktop: 800 with low 1200 and high 1024 becomes 1200.
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
}

// An AND mask, so the styles it is named after are the bits it clears: 0x00080000 and 0x20. A new
// window therefore starts unlayered, in step with m_layered being false until
// EnableCompositingEffects succeeds.
constexpr std::uint32_t kLayeredAndTransparent = 0xFFF7FFDF;

} // namespace

TopLevelWindow::TopLevelWindow(bool useGdiplus)
{
    // A window without the guard still works, but OnPaint then draws nothing.
    SetUseGdiplus(useGdiplus);
    m_text = FormatClassName(typeid(TopLevelWindow));
    SetForceRepaintOnMove(false);
    SetMaximizedPosition(0, 0);
    SetMinSize(0, 0);
    // Zero goes through the setters' own rules: the minimum becomes 10 x 10 and the maximum
    // becomes unlimited.
    SetMaxSize(0, 0);
}

TopLevelWindow::~TopLevelWindow()
{
    // A WM_PAINT can no longer reach this object's OnPaint once DestroySystemWindow clears the
    // user data, so the guard may go first.
    SetUseGdiplus(false);
    if (GetHWND())
        DestroySystemWindow();
}

void TopLevelWindow::SetMessageHook(MessageHook* hook)
{
    s_messageHook.store(hook);
}

MessageHook* TopLevelWindow::GetMessageHook()
{
    return s_messageHook.load();
}

void TopLevelWindow::CreateSystemWindow(unsigned int classStyle, unsigned long style,
                                        unsigned long exStyle)
{
    // One object holds one window at a time. A second call returns and leaves the existing window
    // as it is; after DestroySystemWindow a new one can be created.
    ASSERT(!GetHWND(), "System-window already created.");
    if (GetHWND())
        return;
    // Inside a constructor typeid(*this) names the class whose constructor is running, so each
    // derived class that calls this gets its own window class. The name is kept because the same
    // expression in the base destructor would give TopLevelWindow, and DestroySystemWindow could
    // not unregister the right class.
    m_className = FormatClassName(typeid(*this));
    WNDCLASSEX windowClass;
    // CS_OWNDC gives each window a private device context, which is why m_hdc can be fetched once
    // and held until DestroySystemWindow. The two redraw flags invalidate the whole client area
    // when its width or height changes.
    windowClass.style = classStyle | CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = &MessageHandlerMapper;
    windowClass.className = m_className;
    // An already registered class is accepted: it is the normal case for the second window of the
    // same C++ class.
    if (!RegisterClassEx(windowClass) && platform::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        QM_THROW(SystemResourceException, "RegisterClassEx() failed.");

    // EnableSystemCommandEmulation works for popups only, so it has to come after this call has
    // recorded the style.
    m_popup = (style & WS_POPUP) != 0;
    m_alwaysOnTop = (exStyle & WS_EX_TOPMOST) != 0;
    const HWND hwnd = CreateWindowEx(
        static_cast<std::uint32_t>(exStyle) & kLayeredAndTransparent, m_className, m_className,
        static_cast<std::uint32_t>(style) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, nullptr);
    if (!hwnd)
        QM_THROW(SystemResourceException, "CreateWindowEx() failed.");
    // Stored before GetDC can fail: when the exception leaves the derived constructor, the base
    // destructor still runs, sees the handle and destroys the window.
    m_hwnd.store(hwnd);
    m_hdc = GetDC(hwnd);
    if (!m_hdc)
        QM_THROW(SystemResourceException, "GetDC() failed.");

    CacheGeometryParameters();
    // From here on messages reach this object. Those sent during CreateWindowEx found zero in the
    // user data and went to hook phases 2 and 3 and the default procedure only.
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<std::intptr_t>(this));
    ResetMouseCursorShapes();
    SetWindowClassMouseCursor(m_areaCursors[e_area_client]);
    m_activeCursor = m_areaCursors[e_area_none];

    SetText(FormatObjectName(m_className, this));
    // The messages this causes already pass through MessageHandler, so the cached geometry is
    // filled and OnMoved and OnResized can be called while the derived constructor is still
    // running.
    SetPositionAndSize(100, 100, 400, 200);
}

void TopLevelWindow::DestroySystemWindow()
{
    const HWND hwnd = GetHWND();
    ASSERT(hwnd, "System-window not created.");
    if (!hwnd)
        return;
    // Unlinks the object first, so the messages DestroyWindow sends are not dispatched to an
    // object that may be in its destructor.
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
    // The device context has to be released while the window handle is still valid.
    ReleaseDC(hwnd, m_hdc);
    m_hdc = 0;
    DestroyWindow(hwnd);
    m_hwnd.store(0);
    UnregisterClass(m_className); // fails while another window of the class lives
}

void TopLevelWindow::SetUseGdiplus(bool use)
{
    // Repeated calls are harmless: true keeps a guard that is already held, and false on an empty
    // pointer does nothing.
    if (use && !m_gdiplus)
        m_gdiplus = std::make_unique<win_utils::GdiplusGuard>();
    else if (!use)
        m_gdiplus.reset();
}

unsigned long TopLevelWindow::GetStandardWindowStyle(bool resizable)
{
    return resizable ? WS_OVERLAPPEDWINDOW : 0x00CA0000;
}

void TopLevelWindow::AdjustWindowSize(unsigned long style, unsigned long exStyle,
                                      unsigned int& clientWidth, unsigned int& clientHeight,
                                      unsigned int& windowWidth, unsigned int& windowHeight,
                                      bool fitWorkArea)
{
    // The client size is both input and output. A zero is raised to 1 before the frame is added,
    // and the caller gets the raised value back.
    clientWidth = std::max(clientWidth, 1u);
    clientHeight = std::max(clientHeight, 1u);
    RECT rect{0, 0, static_cast<int>(clientWidth), static_cast<int>(clientHeight)};
    // The false means no menu bar, so a window with a menu needs more height than this computes.
    AdjustWindowRectEx(rect, static_cast<std::uint32_t>(style), false,
                       static_cast<std::uint32_t>(exStyle));
    windowWidth = static_cast<unsigned int>(rect.right - rect.left);
    windowHeight = static_cast<unsigned int>(rect.bottom - rect.top);
    unsigned int areaWidth = 0;
    unsigned int areaHeight = 0;
    // Without fitting, or when the work area can't be read, the sizes computed so far stand.
    if (!fitWorkArea || !platform_info::GetWorkArea(&areaWidth, &areaHeight, nullptr, nullptr))
        return;
    if (windowWidth > areaWidth)
    {
        // The frame keeps its thickness and the client area bears the whole cut: a client width of
        // 1000 in a 1016 wide window on an 800 wide work area has an excess of 216, giving a
        // window of 800 and a client area of 784. The min stops the unsigned client size from
        // wrapping below 0.
        const unsigned int excess = windowWidth - areaWidth;
        windowWidth -= excess;
        clientWidth -= std::min(excess, clientWidth);
    }
    if (windowHeight > areaHeight)
    {
        const unsigned int excess = windowHeight - areaHeight;
        windowHeight -= excess;
        clientHeight -= std::min(excess, clientHeight);
    }
}

void TopLevelWindow::GetSize(int& width, int& height) const
{
    width = static_cast<int>(m_width);
    height = static_cast<int>(m_height);
}

void TopLevelWindow::GetClientAreaSize(int& width, int& height) const
{
    width = static_cast<int>(m_clientWidth);
    height = static_cast<int>(m_clientHeight);
}

void TopLevelWindow::GetMinSize(unsigned int& width, unsigned int& height) const
{
    width = m_minWidth;
    height = m_minHeight;
}

void TopLevelWindow::GetMaxSize(unsigned int& width, unsigned int& height) const
{
    width = m_maxWidth;
    height = m_maxHeight;
}

void TopLevelWindow::GetCurrentPosition(int& x, int& y) const
{
    // Asks Windows for the current state but takes the coordinates from the cache, so the two are
    // as recent as the last WM_MOVE or WM_SIZE.
    if (IsMaximized())
    {
        x = m_maximizedPositionX;
        y = m_maximizedPositionY;
    }
    else
    {
        x = m_positionX;
        y = m_positionY;
    }
}

bool TopLevelWindow::IsMinimized() const
{
    return IsIconic(GetHWND());
}

bool TopLevelWindow::IsMaximized() const
{
    return IsZoomed(GetHWND());
}

HICON TopLevelWindow::GetIcon() const
{
    return static_cast<HICON>(GetClassLongPtr(GetHWND(), GCL_HICON));
}

void TopLevelWindow::SetIcon(HICON icon)
{
    // The icon belongs to the window class, so this changes it for every window of the class.
    SetClassLongPtr(GetHWND(), GCL_HICON, icon);
}

void TopLevelWindow::SetText(const std::string& text)
{
    m_text = text;
    SetWindowText(GetHWND(), text);
}

bool TopLevelWindow::Activate()
{
    // Windows may refuse to give a background process the foreground; the result is then false.
    return SetForegroundWindow(GetHWND());
}

void TopLevelWindow::SetAlwaysOnTop(bool onTop)
{
    m_alwaysOnTop = onTop;
    // The zero coordinates and sizes are ignored because of the two flags. OnAlwaysOnTop is not
    // called from here.
    SetWindowPos(GetHWND(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

bool TopLevelWindow::EnableCompositingEffects(bool enable)
{
    if (enable)
    {
        const bool done = AddWindowStyles(0, WS_EX_LAYERED);
        m_layered = done;
        return done;
    }
    const bool done = RemoveWindowStyles(0, WS_EX_LAYERED);
    // A failed removal leaves the window layered, so m_layered stays true and the opacity setters
    // keep working.
    m_layered = !done;
    return done;
}

void TopLevelWindow::SetOpacity(unsigned char alpha)
{
    if (m_layered)
        SetLayeredWindowAttributes(GetHWND(), 0, alpha, LWA_ALPHA);
}

void TopLevelWindow::SetColorKey(color4b key)
{
    if (m_layered)
        SetLayeredWindowAttributes(GetHWND(), RGB(key.red, key.green, key.blue), 0, LWA_COLORKEY);
}

void TopLevelWindow::SetOpacityAndColorKey(unsigned char alpha, color4b key)
{
    if (!m_layered)
        return;
    // 255 is fully opaque, so the colour key alone is enough and no blending is requested.
    if (alpha == 255)
        SetColorKey(key);
    else
        SetLayeredWindowAttributes(GetHWND(), RGB(key.red, key.green, key.blue), alpha,
                                   LWA_COLORKEY | LWA_ALPHA);
}

void TopLevelWindow::SetForceRepaintOnMove(bool force)
{
    // SWP_NOCOPYBITS makes Windows discard the old client pixels instead of copying them to the
    // new place. Only SetPosition passes these flags on.
    if (force)
        m_extraPositionFlags |= SWP_NOCOPYBITS;
    else
        m_extraPositionFlags &= ~SWP_NOCOPYBITS;
}

void TopLevelWindow::SetPosition(int x, int y)
{
    // HWND_TOP without SWP_NOZORDER also raises the window above its siblings.
    SetWindowPos(GetHWND(), HWND_TOP, x, y, 0, 0,
                 SWP_NOSIZE | SWP_NOOWNERZORDER | m_extraPositionFlags);
}

void TopLevelWindow::UpdatePosition(int dx, int dy)
{
    if (!CanMoveWindow())
        return;
    int x = 0;
    int y = 0;
    GetCurrentPosition(x, y);
    SetPosition(x + dx, y + dy);
}

void TopLevelWindow::SetMaximizedPosition(int x, int y)
{
    // While maximised the window really moves, and the cache follows through WM_MOVE. Otherwise
    // the values wait for the next WM_GETMINMAXINFO. The handle test comes first because the
    // constructor calls this before a window exists.
    if (GetHWND() && IsMaximized())
        SetPosition(x, y);
    else
    {
        m_maximizedPositionX = x;
        m_maximizedPositionY = y;
    }
}

void TopLevelWindow::SetSize(unsigned int width, unsigned int height)
{
    MinMaxClamp(width, height);
    SetWindowPos(GetHWND(), HWND_TOP, 0, 0, static_cast<int>(width), static_cast<int>(height),
                 SWP_NOMOVE | SWP_NOOWNERZORDER);
}

void TopLevelWindow::UpdateSize(int dw, int dh)
{
    if (!CanSizeWindow())
        return;
    // Computed in 64 bits because unsigned arithmetic would wrap: a width of 50 with dw of -80
    // gives 0, which SetSize then raises to the minimum, instead of a huge width.
    const long long width = std::max(static_cast<long long>(m_width) + dw, 0ll);
    const long long height = std::max(static_cast<long long>(m_height) + dh, 0ll);
    SetSize(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
}

void TopLevelWindow::SetMinSize(unsigned int width, unsigned int height)
{
    m_minWidth = std::max(width, 10u);
    m_minHeight = std::max(height, 10u);
    // Adjusts only the direction that is too small: a 400 x 50 window given a minimum of 80 x 80
    // becomes 400 x 80.
    if (m_width < m_minWidth || m_height < m_minHeight)
        SetSize(std::max(m_width, m_minWidth), std::max(m_height, m_minHeight));
}

void TopLevelWindow::SetMaxSize(unsigned int width, unsigned int height)
{
    // Unlimited is stored as the largest unsigned value, so the clamps need no special case;
    // WM_GETMINMAXINFO tests for it explicitly.
    m_maxWidth = width == 0 ? 0xFFFFFFFF : width;
    m_maxHeight = height == 0 ? 0xFFFFFFFF : height;
    if (m_width > m_maxWidth || m_height > m_maxHeight)
        SetSize(std::min(m_width, m_maxWidth), std::min(m_height, m_maxHeight));
}

void TopLevelWindow::SetPositionAndSize(int x, int y, unsigned int width, unsigned int height)
{
    MinMaxClamp(width, height);
    SetWindowPos(GetHWND(), HWND_TOP, x, y, static_cast<int>(width), static_cast<int>(height),
                 SWP_NOOWNERZORDER);
}

void TopLevelWindow::CenterOnDesktop(unsigned int width, unsigned int height)
{
    platform::DisplaySettings desktop;
    if (!platform_info::GetDesktopDisplayMode(desktop))
        return;
    // Limits the size to the desktop as well as to the window's own maximum, before the position
    // is derived from it.
    ClampInPlace(width, m_minWidth, std::min(m_maxWidth, desktop.width));
    ClampInPlace(height, m_minHeight, std::min(m_maxHeight, desktop.height));
    // Signed halving: a window larger than the desktop (its minimum size
    // exceeds it) overlaps both edges evenly.
    const auto centred = [](int origin, unsigned int desktopSize, unsigned int size)
    {
        // On a 1920 wide desktop at origin 0 a width of 800 gives 560, and a width of 2000 gives
        // -40, leaving 40 pixels outside on each side.
        const long long position =
            origin + (static_cast<long long>(desktopSize) - static_cast<long long>(size)) / 2;
        return static_cast<int>(std::clamp<long long>(position, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    };
    SetPositionAndSize(centred(desktop.left, desktop.width, width),
                       centred(desktop.top, desktop.height, height), width, height);
}

void TopLevelWindow::FillDesktop()
{
    platform::DisplaySettings desktop;
    // The size limits still apply, so a window with a smaller maximum covers only the upper left
    // part of the desktop.
    if (platform_info::GetDesktopDisplayMode(desktop))
        SetPositionAndSize(desktop.left, desktop.top, desktop.width, desktop.height);
}

void TopLevelWindow::GetVisibleClientAreaScreenCoords(RECT& rect) const
{
    unsigned int areaWidth = 0;
    unsigned int areaHeight = 0;
    unsigned int areaLeft = 0;
    unsigned int areaTop = 0;
    platform_info::GetWorkArea(&areaWidth, &areaHeight, &areaLeft, &areaTop);
    POINT topLeft{0, 0};
    POINT bottomRight{static_cast<int>(m_clientWidth), static_cast<int>(m_clientHeight)};
    ClientToScreen(GetHWND(), topLeft);
    ClientToScreen(GetHWND(), bottomRight);
    // When the client area lies wholly outside the work area the result is inverted rather than
    // empty: client x from 2000 to 2400 against a work area from 0 to 1920 gives left 2000 and
    // right 1920. Callers must treat right <= left, or bottom <= top, as nothing visible.
    rect.left = std::max(topLeft.x, static_cast<int>(areaLeft));
    rect.right = std::min(bottomRight.x, static_cast<int>(areaLeft + areaWidth));
    rect.top = std::max(topLeft.y, static_cast<int>(areaTop));
    rect.bottom = std::min(bottomRight.y, static_cast<int>(areaTop + areaHeight));
}

void TopLevelWindow::Show()
{
    ShowWindow(GetHWND(), SW_SHOW);
    // Sends a pending WM_PAINT directly instead of leaving it to the message loop, so OnPaint can
    // run before Show returns.
    UpdateWindow(GetHWND());
}

void TopLevelWindow::ShowMinimized(bool activate)
{
    ShowWindow(GetHWND(), activate ? SW_SHOWMINIMIZED : SW_SHOWMINNOACTIVE);
}

void TopLevelWindow::ShowMaximized()
{
    ShowWindow(GetHWND(), SW_SHOWMAXIMIZED);
    UpdateWindow(GetHWND());
}

void TopLevelWindow::Hide()
{
    ShowWindow(GetHWND(), SW_HIDE);
}

void TopLevelWindow::Restore()
{
    ShowWindow(GetHWND(), SW_RESTORE);
}

void TopLevelWindow::Minimize()
{
    ShowWindow(GetHWND(), SW_MINIMIZE);
}

void TopLevelWindow::Maximize()
{
    // Same command as ShowMaximized, but painting is left to the message loop.
    ShowWindow(GetHWND(), SW_SHOWMAXIMIZED);
}

void TopLevelWindow::PostNullMessage()
{
    // The handle is loaded once, so the test and the post use the same value. The test matters
    // because PostMessage with a null handle posts to the calling thread's own queue.
    if (const HWND hwnd = GetHWND())
        PostMessage(hwnd, WM_NULL, 0, 0);
}

void TopLevelWindow::PostRepaint()
{
    // Only marks the client area as dirty; several calls before the next WM_PAINT lead to a single
    // paint.
    InvalidateRect(GetHWND(), nullptr, false);
}

void TopLevelWindow::PostQuit()
{
    // PostQuitMessage addresses the calling thread's queue, so from another thread it would end
    // the wrong message loop.
    if (GetHWND())
        PostQuitMessage(0);
}

int TopLevelWindow::IsKeyDown(int virtualKey) const
{
    // Returns 0x8000 or 0, not 1 or 0, so test for nonzero. GetKeyState reflects the messages this
    // thread has taken from its queue, not the keyboard at this instant.
    return GetKeyState(virtualKey) & 0x8000;
}

int TopLevelWindow::IsKeyToggled(int virtualKey) const
{
    // The low bit is the toggle state of keys such as Caps Lock.
    return GetKeyState(virtualKey) & 1;
}

void TopLevelWindow::CacheGeometryParameters()
{
    RECT window;
    // On failure the previous values stay in place.
    if (!GetWindowRect(GetHWND(), window))
        return;
    // Only the pair for the current state is written, so maximising does not overwrite the normal
    // position.
    if (IsMaximized())
    {
        m_maximizedPositionX = window.left;
        m_maximizedPositionY = window.top;
    }
    else
    {
        m_positionX = window.left;
        m_positionY = window.top;
    }
    m_width = static_cast<unsigned int>(window.right - window.left);
    m_height = static_cast<unsigned int>(window.bottom - window.top);
    RECT client;
    if (GetClientRect(GetHWND(), client))
    {
        m_clientWidth = static_cast<unsigned int>(client.right - client.left);
        m_clientHeight = static_cast<unsigned int>(client.bottom - client.top);
    }
}

std::u16string TopLevelWindow::GetGeometryStringWindowW() const
{
    int x = 0;
    int y = 0;
    GetCurrentPosition(x, y);
    std::u16string text;
    AsciiToUnicode(
        ToString(m_width) + "x" + ToString(m_height) + "@" + ToString(x) + "." + ToString(y), text);
    return text;
}

std::u16string TopLevelWindow::GetGeometryStringClientW() const
{
    std::u16string text;
    AsciiToUnicode(ToString(m_clientWidth) + "x" + ToString(m_clientHeight), text);
    return text;
}

bool TopLevelWindow::CanMoveWindow() const
{
    // A maximised window held below the work area size, for instance by its maximum size, may
    // still be moved.
    return !(IsMaximized() && IsZoomedToWorkAreaSize());
}

bool TopLevelWindow::CanSizeWindow() const
{
    return !IsMaximized();
}

bool TopLevelWindow::IsZoomedToWorkAreaSize() const
{
    unsigned int areaWidth = 0;
    unsigned int areaHeight = 0;
    // Compares sizes only, not positions. If the work area can't be read the answer is false, and
    // CanMoveWindow then permits the move.
    return platform_info::GetWorkArea(&areaWidth, &areaHeight, nullptr, nullptr) &&
           areaWidth == m_width && areaHeight == m_height;
}

namespace
{

// A style write that worked. The previous value is returned, so 0 can mean
// success too; the last error tells them apart.
bool WriteStyle(HWND hwnd, int index, std::intptr_t value)
{
    // A successful SetWindowLongPtr does not reset the last error, so an old code left here would
    // turn a previous value of 0 into a false failure.
    platform::SetLastError(ERROR_SUCCESS);
    return SetWindowLongPtr(hwnd, index, value) != 0 || platform::GetLastError() == ERROR_SUCCESS;
}

} // namespace

bool TopLevelWindow::AddWindowStyles(unsigned long style, unsigned long exStyle)
{
    const HWND hwnd = GetHWND();
    // The two writes are not undone together: if the extended style fails, the normal style has
    // already changed. Passing 0 for one of them rewrites it unchanged.
    if (!WriteStyle(hwnd, GWL_STYLE,
                    GetWindowLongPtr(hwnd, GWL_STYLE) | static_cast<std::intptr_t>(style)))
        return false;
    return WriteStyle(hwnd, GWL_EXSTYLE,
                      GetWindowLongPtr(hwnd, GWL_EXSTYLE) | static_cast<std::intptr_t>(exStyle));
}

bool TopLevelWindow::RemoveWindowStyles(unsigned long style, unsigned long exStyle)
{
    const HWND hwnd = GetHWND();
    if (!WriteStyle(hwnd, GWL_STYLE,
                    GetWindowLongPtr(hwnd, GWL_STYLE) & ~static_cast<std::intptr_t>(style)))
        return false;
    return WriteStyle(hwnd, GWL_EXSTYLE,
                      GetWindowLongPtr(hwnd, GWL_EXSTYLE) & ~static_cast<std::intptr_t>(exStyle));
}

void TopLevelWindow::MinMaxClamp(unsigned int& width, unsigned int& height) const
{
    ClampInPlace(width, m_minWidth, m_maxWidth);
    ClampInPlace(height, m_minHeight, m_maxHeight);
}

LRESULT TopLevelWindow::MessageHandlerMapper(HWND hwnd, unsigned int message, WPARAM wParam,
                                             LPARAM lParam)
{
    LRESULT result = 0;
    bool handled = false;
    // Zero before CreateSystemWindow links the object and after DestroySystemWindow unlinks it;
    // such messages skip phases 0 and 1.
    auto* window = reinterpret_cast<TopLevelWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (window)
    {
        // Phase 0 can consume a message before the window sees it. The hook is loaded anew for
        // each phase, so it may be replaced or removed while a message is being processed.
        if (MessageHook* hook = GetMessageHook())
        {
            hook->OnMessage(0, MessageHook::WinMsg(hwnd, message, wParam, lParam), result, handled);
            if (handled)
                return result;
        }
        handled = window->MessageHandler(result, hwnd, message, wParam, lParam);
        if (MessageHook* hook = GetMessageHook())
        {
            // Phase 1 runs even when MessageHandler has dealt with the message, and the handled
            // flag is tested only afterwards. What stays unhandled goes on to phase 2, the last
            // chance to keep it from the default procedure.
            hook->OnMessage(1, MessageHook::WinMsg(hwnd, message, wParam, lParam), result, handled);
        }
        if (handled)
            return result;
    }
    if (MessageHook* hook = GetMessageHook())
    {
        hook->OnMessage(2, MessageHook::WinMsg(hwnd, message, wParam, lParam), result, handled);
        if (handled)
            return result;
    }
    result = DefWindowProc(hwnd, message, wParam, lParam);
    handled = true;
    // Phase 3 comes after the default procedure; the handled flag is no longer read and result is
    // returned.
    if (MessageHook* hook = GetMessageHook())
        hook->OnMessage(3, MessageHook::WinMsg(hwnd, message, wParam, lParam), result, handled);
    return result;
}

bool TopLevelWindow::MessageHandler(LRESULT& result, HWND, unsigned int message, WPARAM wParam,
                                    LPARAM lParam)
{
    // Decoded for every message but meaningful only for mouse messages. Returning true below keeps
    // the message from the default procedure, with result 0 unless a case sets it.
    const win_utils::Point point(lParam);
    const auto keyFlags = static_cast<unsigned int>(wParam);
    switch (message)
    {
    case WM_MOVE:
        // The cache is refreshed before the event, so an override of OnMoved or OnResized reads
        // the new geometry.
        CacheGeometryParameters();
        OnMoved();
        return true;
    case WM_SIZE:
        CacheGeometryParameters();
        switch (wParam)
        {
        case SIZE_RESTORED:
            OnResized(e_resize_restored);
            break;
        case SIZE_MINIMIZED:
            OnResized(e_resize_minimized);
            break;
        case SIZE_MAXIMIZED:
            OnResized(e_resize_maximized);
            break;
        // Other size codes update the cache but raise no event.
        default:
            break;
        }
        return true;
    case WM_ACTIVATE:
        m_active = LOWORD(wParam) != 0;
        // The high word is nonzero while the window is minimised. Activation in that state sets
        // m_active without an event; deactivation is always reported.
        if (!(HIWORD(wParam) != 0 && m_active))
            OnActivated(m_active);
        return true;
    case WM_PAINT:
        OnPaint();
        // BeginPaint is not used and the default procedure is skipped, so without this the area
        // would stay dirty and Windows would keep sending WM_PAINT.
        ValidateRect(GetHWND(), nullptr);
        return true;
    case WM_CLOSE:
        // Marked as handled, so the default procedure does not destroy the window; closing is up
        // to OnClose.
        OnClose();
        return true;
    case WM_ERASEBKGND:
        // Claims that the background is erased, which avoids flicker but leaves OnPaint to cover
        // the whole client area.
        result = 1;
        return true;
    case WM_SYSCOLORCHANGE:
        OnSystemColorsChanged();
        // OnPaint is called directly here and for WM_DISPLAYCHANGE, so an override must not rely
        // on being inside a WM_PAINT.
        OnPaint();
        return true;
    case WM_SETTINGCHANGE:
        OnSystemSettingsChanged();
        return true;
    case WM_DISPLAYCHANGE:
        OnDisplaySettingsChanged();
        OnPaint();
        return true;
    case WM_SETCURSOR:
        // When this returns false the default procedure applies the window class's cursor.
        if (!m_emulation || !m_cursorVisible)
            return false;
        SetCursor(m_activeCursor);
        result = 1;
        return true;
    case WM_NCHITTEST:
        if (!m_emulation)
            return false;
        // Reports the whole window as client area, so mouse input arrives as the client messages
        // handled below and Windows starts no moving or sizing of its own.
        result = HTCLIENT;
        return true;
    case WM_GETMINMAXINFO:
    {
        auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
        // With emulation only the maximised size is limited here, since SetSize and
        // SetPositionAndSize clamp anyway. Without it the user drags the frame, so the tracking
        // limits are needed too. An unlimited maximum leaves the value Windows supplied; cast to a
        // signed number it would be -1.
        if (m_emulation)
        {
            if (m_maxWidth != 0xFFFFFFFF)
                info.ptMaxSize.x = static_cast<std::int32_t>(m_maxWidth);
            if (m_maxHeight != 0xFFFFFFFF)
                info.ptMaxSize.y = static_cast<std::int32_t>(m_maxHeight);
        }
        else
        {
            info.ptMinTrackSize = POINT{static_cast<std::int32_t>(m_minWidth),
                                        static_cast<std::int32_t>(m_minHeight)};
            if (m_maxWidth != 0xFFFFFFFF)
                info.ptMaxTrackSize.x = info.ptMaxSize.x = static_cast<std::int32_t>(m_maxWidth);
            if (m_maxHeight != 0xFFFFFFFF)
                info.ptMaxTrackSize.y = info.ptMaxSize.y = static_cast<std::int32_t>(m_maxHeight);
        }
        info.ptMaxPosition = POINT{m_maximizedPositionX, m_maximizedPositionY};
        return true;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    {
        // The input cases share this order: muting first, then the hook, then the virtual method.
        // Muted input therefore does not reach the hook, and a hook that returns true keeps the
        // event from the window.
        if (m_muteKeyStates)
            return true;
        const bool down = message == WM_KEYDOWN;
        const auto key = static_cast<unsigned int>(wParam);
        const auto data = static_cast<long>(lParam);
        if (m_keyboardHook &&
            (down ? m_keyboardHook->OnKeyDown(key, data) : m_keyboardHook->OnKeyUp(key, data)))
            return true;
        if (down)
            OnKeyDown(key, data);
        else
            OnKeyUp(key, data);
        return true;
    }
    case WM_CHAR:
        if (m_muteCharacters)
            return true;
        if (m_keyboardHook && m_keyboardHook->OnChar(static_cast<char>(wParam)))
            return true;
        OnChar(static_cast<char>(wParam));
        return true;
    case WM_SYSKEYDOWN:
        // Returning false lets the default procedure act, which turns Alt+F4 into a WM_CLOSE;
        // returning true swallows the key.
        if (wParam == VK_F4)
            return !m_allowAltF4;
        if (wParam == VK_F10)
            return !m_allowF10;
        return false;
    case WM_SYSCOMMAND:
        // This combination is Alt+Space, which opens the system menu.
        if (wParam == SC_KEYMENU && lParam == ' ')
            return !m_allowAltSpace;
        return false;
    case WM_MOUSEMOVE:
        if (m_muteMouseMove)
            return true;
        if (m_mouseHook && m_mouseHook->OnMouseMove(point, keyFlags))
            return true;
        if (m_emulation)
            EmulatedMouseMove(point, keyFlags);
        else
            OnMouseMove(point, keyFlags);
        return true;
    case WM_LBUTTONDOWN:
        if (m_muteMouseButtons)
            return true;
        if (m_mouseHook && m_mouseHook->OnMouseButtonLeft(true, point, keyFlags))
            return true;
        // Relies on the order of eWindowArea: everything from e_area_move to e_area_command is a
        // control area, while e_area_none and e_area_client fall through to OnMouseButtonLeft. A
        // new control area has to be placed between those two bounds.
        if (m_emulation && m_currentArea >= e_area_move && m_currentArea <= e_area_command)
        {
            EmulatedAreaClick(point);
            return true;
        }
        OnMouseButtonLeft(true, point, keyFlags);
        return true;
    case WM_LBUTTONUP:
        if (m_muteMouseButtons)
            return true;
        if (m_mouseHook && m_mouseHook->OnMouseButtonLeft(false, point, keyFlags))
            return true;
        // A release for which ExitSizeMove returns true is not reported to OnMouseButtonLeft.
        if (m_emulation && ExitSizeMove())
            return true;
        OnMouseButtonLeft(false, point, keyFlags);
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    {
        if (m_muteMouseButtons)
            return true;
        const bool down = message == WM_RBUTTONDOWN;
        if (m_mouseHook && m_mouseHook->OnMouseButtonRight(down, point, keyFlags))
            return true;
        OnMouseButtonRight(down, point, keyFlags);
        return true;
    }
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    {
        if (m_muteMouseButtons)
            return true;
        const bool down = message == WM_MBUTTONDOWN;
        if (m_mouseHook && m_mouseHook->OnMouseButtonMiddle(down, point, keyFlags))
            return true;
        OnMouseButtonMiddle(down, point, keyFlags);
        return true;
    }
    case WM_MOUSEWHEEL:
    {
        if (m_muteMouseWheel)
            return true;
        // WHEEL_DELTA is 120, so 240 gives 2, -120 gives -1 and a fine movement of 60 gives 0,
        // which is still reported. Unlike in the other mouse messages, the point is in screen
        // coordinates.
        const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        if (m_mouseHook && m_mouseHook->OnMouseWheel(steps, point, keyFlags))
            return true;
        OnMouseWheel(steps, point, keyFlags);
        return true;
    }
    case WM_MOUSELEAVE:
        if (!m_emulation)
            return false;
        // Windows ends leave tracking when it sends this message, so it has to be requested again.
        // The area is reset before OnMouseEnter, so that an override sees the same area in
        // GetCurrentMouseArea as in its argument.
        m_armMouseLeaveTracking = true;
        m_currentArea = e_area_none;
        m_currentSubCode = 0;
        OnMouseEnter(e_area_none, 0);
        return true;
    default:
        return false;
    }
}

// These empty defaults let a derived class override only the events it needs, without calling the
// base.
void TopLevelWindow::OnSystemColorsChanged() {}
void TopLevelWindow::OnSystemSettingsChanged() {}
void TopLevelWindow::OnDisplaySettingsChanged() {}
void TopLevelWindow::OnActivated(bool) {}

void TopLevelWindow::OnClose()
{
    // An override that omits this call keeps the message loop running and the window open.
    PostQuit();
}

void TopLevelWindow::OnMoved() {}
void TopLevelWindow::OnResized(eResizeAction) {}
void TopLevelWindow::OnMouseEnter(eWindowArea, unsigned int) {}
void TopLevelWindow::OnAlwaysOnTop(bool) {}
void TopLevelWindow::OnCommandAreaActivated(unsigned int) {}
void TopLevelWindow::OnMouseMove(const win_utils::Point&, unsigned int) {}
void TopLevelWindow::OnMouseWheel(int, const win_utils::Point&, unsigned int) {}
void TopLevelWindow::OnMouseButtonLeft(bool, const win_utils::Point&, unsigned int) {}
void TopLevelWindow::OnMouseButtonMiddle(bool, const win_utils::Point&, unsigned int) {}
void TopLevelWindow::OnMouseButtonRight(bool, const win_utils::Point&, unsigned int) {}
void TopLevelWindow::OnKeyDown(unsigned int, long) {}
void TopLevelWindow::OnKeyUp(unsigned int, long) {}
void TopLevelWindow::OnChar(char) {}

void TopLevelWindow::OnPaint()
{
#if defined(QM_DEBUG)
    // The check's dialog pumps no messages here, but a paint can come again
    // while it shows (from another window of the thread): skip that paint.
    quillomard::Event reentrant(
        true, false, "ReentrantAssertEvent_" + FormatSourceCodeLocation(__FILE__, __LINE__, true));
    // The event's name comes from this source location, so a nested OnPaint meets the same event.
    // The zero timeout only polls it: the nested call returns at once instead of blocking the
    // thread that shows the dialog, and Set lets later paints in again.
    bool timedOut = false;
    if (!reentrant.Wait(0, timedOut) || timedOut)
        return;
    ASSERT(m_gdiplus, "Gdiplus not initialized.");
    reentrant.Set();
#endif
    // Without the painting system nothing can be drawn.
    if (m_gdiplus)
        PaintDefaultPicture();
}

TopLevelWindowTestPopup::TopLevelWindowTestPopup() : TopLevelWindow(true)
{
    // Comes first because the emulation depends on the popup style recorded here. Show is last, so
    // the window appears with its limits in place.
    CreateSystemWindow(0, WS_POPUP, WS_EX_APPWINDOW);
    EnableSystemCommandEmulation(true);
    SetForceRepaintOnMove(true);
    SetMinSize(80, 80);
    Show();
}

TopLevelWindowTestPopup::~TopLevelWindowTestPopup() = default;

TopLevelWindowTestOverlapped::TopLevelWindowTestOverlapped() : TopLevelWindow(true)
{
    // Without emulation Windows handles the frame itself, and the minimum size takes effect for
    // dragging through WM_GETMINMAXINFO.
    CreateSystemWindow(0, WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW);
    SetMinSize(80, 80);
    SetPosition(200, 200);
    Show();
}

TopLevelWindowTestOverlapped::~TopLevelWindowTestOverlapped() = default;

} // namespace quillomard
