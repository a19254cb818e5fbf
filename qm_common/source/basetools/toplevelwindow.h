// The base class of the framework's top-level windows. One object owns at
// most one system window, created by the derived class's constructor
// (CreateSystemWindow) and destroyed by DestroySystemWindow or the
// destructor, on the thread that pumps its messages.
//
// Every message of every top-level window goes through one window procedure
// that asks the process-wide MessageHook in four phases around the virtual
// MessageHandler and the default procedure. MessageHandler turns messages
// into the virtual On... events, asking the window's keyboard and mouse hooks
// first; muted groups are swallowed. The window caches its position and
// sizes and keeps them within its minimum and maximum sizes.
//
// A popup window may emulate the system commands (move, size, minimise,
// maximise, always-on-top, close) by mouse: MouseHitTest divides it into
// areas, each with its own cursor.
//
// Only PostNullMessage and PostRepaint may be called from other threads.
#pragma once

#include "basetools/messagehooks.h"
#include "basetools/winutils.h"
#include "mathtools/color.h"
#include "platform/window/window.h"

#include <atomic>
#include <memory>
#include <string>

namespace quillomard
{

class TopLevelWindow
{
public:
    enum eWindowArea
    {
        e_area_none,
        e_area_move,
        e_area_size_vertical,
        e_area_size_horizontal,
        e_area_size_both,
        e_area_minimize,
        e_area_maximize,
        e_area_always_on_top,
        e_area_close,
        e_area_command,
        e_area_client
    };
    static constexpr unsigned int kAreaCount = 11;

    enum eResizeAction
    {
        e_resize_minimized,
        e_resize_restored,
        e_resize_maximized
    };

    virtual ~TopLevelWindow();
    TopLevelWindow(const TopLevelWindow&) = delete;
    TopLevelWindow& operator=(const TopLevelWindow&) = delete;

    // The process-wide hook; null removes it. Hooks must outlive their installation.
    static void SetMessageHook(MessageHook* hook);
    static MessageHook* GetMessageHook();

    platform::HWND GetHWND() const { return m_hwnd.load(); }
    platform::HDC GetHDC() const { return m_hdc; }
    const std::string& GetText() const { return m_text; }
    bool IsActive() const { return m_active; }
    bool IsAlwaysOnTop() const { return m_alwaysOnTop; }
    bool IsPopup() const { return m_popup; }
    int GetPositionX() const { return m_positionX; }
    int GetPositionY() const { return m_positionY; }
    int GetMaximizedPositionX() const { return m_maximizedPositionX; }
    int GetMaximizedPositionY() const { return m_maximizedPositionY; }
    unsigned int GetWidth() const { return m_width; }
    unsigned int GetHeight() const { return m_height; }
    unsigned int GetClientAreaWidth() const { return m_clientWidth; }
    unsigned int GetClientAreaHeight() const { return m_clientHeight; }
    void GetSize(int& width, int& height) const;
    void GetClientAreaSize(int& width, int& height) const;
    void GetMinSize(unsigned int& width, unsigned int& height) const;
    void GetMaxSize(unsigned int& width, unsigned int& height) const;
    // The maximised position while maximised, else the position.
    void GetCurrentPosition(int& x, int& y) const;
    bool IsMinimized() const;
    bool IsMaximized() const;
    // The window class's icon (shared by every window of the class).
    platform::HICON GetIcon() const;

    void SetIcon(platform::HICON icon);
    void SetText(const std::string& text);
    bool Activate();
    void SetAlwaysOnTop(bool onTop);
    void EnableMessageDispatchMouseMove(bool enable) { m_muteMouseMove = !enable; }
    void EnableMessageDispatchMouseWheel(bool enable) { m_muteMouseWheel = !enable; }
    void EnableMessageDispatchMouseButtons(bool enable) { m_muteMouseButtons = !enable; }
    void EnableMessageDispatchKeyboardKeyStates(bool enable) { m_muteKeyStates = !enable; }
    void EnableMessageDispatchKeyboardCharEvents(bool enable) { m_muteCharacters = !enable; }
    void SetMouseMessageHook(MouseMessageHook* hook) { m_mouseHook = hook; }
    void SetKeyboardMessageHook(KeyboardMessageHook* hook) { m_keyboardHook = hook; }
    // The layered style; returns whether the change succeeded.
    bool EnableCompositingEffects(bool enable);
    bool IsLayered() const { return m_layered; }
    // Only while layered.
    void SetOpacity(unsigned char alpha);
    void SetColorKey(color4b key);
    void SetOpacityAndColorKey(unsigned char alpha, color4b key);
    // Repaints the whole window after each move.
    void SetForceRepaintOnMove(bool force);
    void SetPosition(int x, int y);
    void UpdatePosition(int dx, int dy);
    void SetMaximizedPosition(int x, int y);
    void SetSize(unsigned int width, unsigned int height);
    void UpdateSize(int dw, int dh);
    // At least 10 x 10.
    void SetMinSize(unsigned int width, unsigned int height);
    // 0 means no maximum.
    void SetMaxSize(unsigned int width, unsigned int height);
    void SetPositionAndSize(int x, int y, unsigned int width, unsigned int height);
    // On the desktop where the display settings place it, which need not be
    // at (0, 0) of the screen.
    void CenterOnDesktop(unsigned int width, unsigned int height);
    void FillDesktop();
    // The client area in screen coordinates, cut to the work area.
    void GetVisibleClientAreaScreenCoords(platform::RECT& rect) const;
    void Show();
    void ShowMinimized(bool activate);
    void ShowMaximized();
    void Hide();
    void Restore();
    void Minimize();
    void Maximize();
    // Wakes the thread waiting in the window's message loop.
    void PostNullMessage();

    void ShowMouseCursor(bool show);
    // A null cursor means the stock arrow.
    void SetMouseCursorShape(eWindowArea area, platform::HCURSOR cursor);
    void ResetMouseCursorShapes();
    // Posts a mouse move at the cursor, so the area under it is tested again.
    void SynthesizeMouseMove();

protected:
    explicit TopLevelWindow(bool useGdiplus);

    // Throws SystemResourceException "RegisterClassEx() failed.",
    // "CreateWindowEx() failed." or "GetDC() failed.".
    void CreateSystemWindow(unsigned int classStyle, unsigned long style, unsigned long exStyle);
    void DestroySystemWindow();
    void SetUseGdiplus(bool use);
    bool IsUsingGdiplus() const { return m_gdiplus != nullptr; }

    static unsigned long GetStandardWindowStyle(bool resizable);
    static void AdjustWindowSize(unsigned long style, unsigned long exStyle,
                                 unsigned int& clientWidth, unsigned int& clientHeight,
                                 unsigned int& windowWidth, unsigned int& windowHeight,
                                 bool fitWorkArea);

    virtual bool MessageHandler(platform::LRESULT& result, platform::HWND hwnd,
                                unsigned int message, platform::WPARAM wParam,
                                platform::LPARAM lParam);
    virtual eWindowArea MouseHitTest(const win_utils::Point& point, unsigned int& subCode);
    virtual void OnSystemColorsChanged();
    virtual void OnSystemSettingsChanged();
    virtual void OnDisplaySettingsChanged();
    virtual void OnActivated(bool active);
    virtual void OnClose();
    virtual void OnMoved();
    virtual void OnResized(eResizeAction action);
    virtual void OnPaint();
    virtual void OnMouseEnter(eWindowArea area, unsigned int subCode);
    virtual void OnAlwaysOnTop(bool onTop);
    virtual void OnCommandAreaActivated(unsigned int subCode);
    virtual void OnMouseMove(const win_utils::Point& point, unsigned int keyFlags);
    virtual void OnMouseWheel(int steps, const win_utils::Point& point, unsigned int keyFlags);
    virtual void OnMouseButtonLeft(bool down, const win_utils::Point& point, unsigned int keyFlags);
    virtual void OnMouseButtonMiddle(bool down, const win_utils::Point& point,
                                     unsigned int keyFlags);
    virtual void OnMouseButtonRight(bool down, const win_utils::Point& point,
                                    unsigned int keyFlags);
    virtual void OnKeyDown(unsigned int virtualKey, long keyData);
    virtual void OnKeyUp(unsigned int virtualKey, long keyData);
    virtual void OnChar(char character);

    void EnableCloseThroughAltF4(bool enable) { m_allowAltF4 = enable; }
    void EnableMenuThroughF10(bool enable) { m_allowF10 = enable; }
    void EnableMenuThroughAltSpace(bool enable) { m_allowAltSpace = enable; }
    // Takes effect for a popup window only.
    void EnableSystemCommandEmulation(bool enable);
    bool IsSystemCommandEmulationEnabled() const { return m_emulation; }
    eWindowArea GetCurrentMouseArea() const { return m_currentArea; }
    unsigned int GetCurrentMouseAreaSubCode() const { return m_currentSubCode; }
    bool IsMouseInArea(eWindowArea area) const { return m_currentArea == area; }
    bool IsMouseInCommandArea(unsigned int subCode) const;
    void PostRepaint();
    void PostQuit();
    int IsKeyDown(int virtualKey) const;
    int IsKeyToggled(int virtualKey) const;
    void CacheGeometryParameters();
    std::u16string GetGeometryStringWindowW() const;
    std::u16string GetGeometryStringClientW() const;

private:
    bool CanMoveWindow() const;
    bool CanSizeWindow() const;
    bool IsZoomedToWorkAreaSize() const;
    bool AddWindowStyles(unsigned long style, unsigned long exStyle);
    bool RemoveWindowStyles(unsigned long style, unsigned long exStyle);
    void MinMaxClamp(unsigned int& width, unsigned int& height) const;
    static platform::LRESULT MessageHandlerMapper(platform::HWND hwnd, unsigned int message,
                                                  platform::WPARAM wParam, platform::LPARAM lParam);

    // System-command emulation.
    bool GetMousePositionClient(win_utils::Point& point) const;
    void ActivateMouseLeaveTracking();
    void ChangeActiveMouseCursor();
    void SetWindowClassMouseCursor(platform::HCURSOR cursor);
    void EnterSizeMove(const win_utils::Point& point);
    bool ExitSizeMove();
    void ExtractSizingStates(const win_utils::Point& point);
    void EmulatedMouseMove(const win_utils::Point& point, unsigned int keyFlags);
    void EmulatedAreaClick(const win_utils::Point& point);
    void PaintDefaultPicture();

    std::unique_ptr<win_utils::GdiplusGuard> m_gdiplus;
    bool m_popup = false;
    std::atomic<platform::HWND> m_hwnd{0};
    platform::HDC m_hdc = 0;
    std::string m_text;
    std::string m_className; // the class CreateSystemWindow registered
    bool m_active = false;
    bool m_alwaysOnTop = false;
    bool m_layered = false;
    std::uint32_t m_extraPositionFlags = 0;
    bool m_muteMouseMove = false;
    bool m_muteMouseWheel = false;
    bool m_muteMouseButtons = false;
    bool m_muteKeyStates = false;
    bool m_muteCharacters = false;
    MouseMessageHook* m_mouseHook = nullptr;
    KeyboardMessageHook* m_keyboardHook = nullptr;
    int m_positionX = 0;
    int m_positionY = 0;
    int m_maximizedPositionX = 0;
    int m_maximizedPositionY = 0;
    unsigned int m_width = 1;
    unsigned int m_height = 1;
    unsigned int m_clientWidth = 1;
    unsigned int m_clientHeight = 1;
    unsigned int m_minWidth = 10;
    unsigned int m_maxWidth = 0xFFFFFFFF;
    unsigned int m_minHeight = 10;
    unsigned int m_maxHeight = 0xFFFFFFFF;
    bool m_cursorVisible = true;
    platform::HCURSOR m_activeCursor = 0;
    platform::HCURSOR m_areaCursors[kAreaCount] = {};
    bool m_allowAltF4 = true;
    bool m_allowF10 = true;
    bool m_allowAltSpace = true;
    bool m_emulation = false;
    bool m_moving = false;
    bool m_sizing = false;
    bool m_sizeHeight = false;
    bool m_sizeWidth = false;
    bool m_armMouseLeaveTracking = true;
    eWindowArea m_currentArea = e_area_none;
    unsigned int m_currentSubCode = 0;
    win_utils::Point m_sizingOffset;
    win_utils::Point m_lastDragPoint;

    static std::atomic<MessageHook*> s_messageHook;
};

// A popup window with system-command emulation, forced repainting on move
// and a minimum size of 80 x 80, shown at once.
class TopLevelWindowTestPopup : public TopLevelWindow
{
public:
    TopLevelWindowTestPopup();
    ~TopLevelWindowTestPopup() override;
};

// An overlapped window with a minimum size of 80 x 80 at (200, 200), shown at once.
class TopLevelWindowTestOverlapped : public TopLevelWindow
{
public:
    TopLevelWindowTestOverlapped();
    ~TopLevelWindowTestOverlapped() override;
};

} // namespace quillomard
