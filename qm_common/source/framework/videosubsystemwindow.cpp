/*
 * Turns window messages and the event hooks of TopLevelWindow into calls on one observer.
 * MessageHandler deals with the menu and size-move loops itself and hands what it does not handle
 * to the base class, while the On... overrides forward their events directly. The observer may be
 * absent, so the pointer is tested before each call.
 */
#include "framework/videosubsystemwindow.h"

#include "platform/window/constants.h"

namespace quillomard
{

using namespace platform;

VideoSubsystemWindow::VideoSubsystemWindow(bool fullscreen)
    : TopLevelWindow(false), m_fullscreen(fullscreen)
{
    // Only the starting state: the method is public, so a later call can switch each key on again.
    EnableSystemCommands(false, false, false);
}

VideoSubsystemWindow::~VideoSubsystemWindow() = default;

void VideoSubsystemWindow::EnableSystemCommands(bool closeThroughAltF4, bool menuThroughF10,
                                                bool menuThroughAltSpace)
{
    EnableCloseThroughAltF4(closeThroughAltF4);
    EnableMenuThroughF10(menuThroughF10);
    EnableMenuThroughAltSpace(menuThroughAltSpace);
}

bool VideoSubsystemWindow::MessageHandler(LRESULT& result, HWND hwnd, unsigned int message,
                                          WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SYSCOMMAND:
        // Handled without a result: neither the screen saver nor the monitor
        // power-down starts while the window gets these.
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER)
            return true;
        break;
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
        // Both messages share this body; the comparison yields true for entering and false for
        // leaving.
        if (m_observer != nullptr)
            m_observer->OnMenuLoop(message == WM_ENTERMENULOOP);
        return true;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        if (m_observer != nullptr)
            m_observer->OnSizeMove(message == WM_ENTERSIZEMOVE);
        // Reported as handled even without an observer, so the base handler sees neither message;
        // result is left as the caller set it.
        return true;
    default:
        break;
    }
    return TopLevelWindow::MessageHandler(result, hwnd, message, wParam, lParam);
}

void VideoSubsystemWindow::OnDisplaySettingsChanged()
{
    if (m_observer != nullptr)
        m_observer->OnDisplaySettingsChanged();
}

void VideoSubsystemWindow::OnActivated(bool active)
{
    if (m_observer != nullptr)
        m_observer->OnActivated(active);
}

void VideoSubsystemWindow::OnMoved()
{
    // Moves that arrive before ActivateMoveHandler are dropped, not queued, so an observer that
    // needs the position at that point has to ask for it.
    if (m_observer != nullptr && m_moveHandlerActive)
        m_observer->OnMoved();
}

void VideoSubsystemWindow::OnResized(eResizeAction action)
{
    if (m_observer != nullptr && m_resizeHandlerActive)
        m_observer->OnResized(action);
}

void VideoSubsystemWindow::OnPaint()
{
    if (m_observer != nullptr)
        m_observer->OnPaint();
}

} // namespace quillomard
