// The main window of a video subsystem and the observer through which the
// kernel's video manager hears of its events.
//
// Every subsystem derives its main window from VideoSubsystemWindow. The
// window keeps the screen saver and monitor power-down away while it gets the
// system commands for them, and starts with Alt+F4, F10 and Alt+Space
// switched off. Display changes, activation and painting reach the observer
// at once; moves and resizes only after ActivateMoveHandler and
// ActivateResizeHandler; menu loops and size-move loops as entering and
// leaving. Without an observer events are dropped. The window never passes
// these events on to TopLevelWindow's own handlers.
#pragma once

#include "basetools/toplevelwindow.h"

namespace quillomard
{

// Implemented by the kernel's video manager, which registers itself on the
// subsystem's window and clears the registration before the window goes.
// Not deleted through this interface.
class VideoSubsystemWindowObserver
{
public:
    virtual void OnDisplaySettingsChanged() = 0;
    virtual void OnActivated(bool active) = 0;
    virtual void OnMoved() = 0;
    virtual void OnResized(TopLevelWindow::eResizeAction action) = 0;
    virtual void OnPaint() = 0;
    virtual void OnMenuLoop(bool entering) = 0;
    virtual void OnSizeMove(bool entering) = 0;

protected:
    ~VideoSubsystemWindowObserver() = default;
};

class VideoSubsystemWindow : public TopLevelWindow
{
public:
    // Allows or blocks closing by Alt+F4 and the window menu by F10 and by
    // Alt+Space.
    void EnableSystemCommands(bool closeThroughAltF4, bool menuThroughF10,
                              bool menuThroughAltSpace);

    // Not owned; null stops the forwarding.
    void SetObserver(VideoSubsystemWindowObserver* observer) { m_observer = observer; }

    // Once on, forwarding stays on for the window's life.
    void ActivateMoveHandler() { m_moveHandlerActive = true; }
    void ActivateResizeHandler() { m_resizeHandlerActive = true; }

    bool IsFullscreen() const { return m_fullscreen; }

protected:
    // No GDI+ painting; the derived class creates the system window.
    explicit VideoSubsystemWindow(bool fullscreen);
    ~VideoSubsystemWindow() override;

    VideoSubsystemWindowObserver* GetObserver() { return m_observer; }
    bool IsMoveHandlerActive() const { return m_moveHandlerActive; }
    bool IsResizeHandlerActive() const { return m_resizeHandlerActive; }

    bool MessageHandler(platform::LRESULT& result, platform::HWND hwnd, unsigned int message,
                        platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnDisplaySettingsChanged() override;
    void OnActivated(bool active) override;
    void OnMoved() override;
    void OnResized(eResizeAction action) override;
    void OnPaint() override;

private:
    VideoSubsystemWindowObserver* m_observer = nullptr;
    bool m_moveHandlerActive = false;
    bool m_resizeHandlerActive = false;
    bool m_fullscreen;
};

} // namespace quillomard
