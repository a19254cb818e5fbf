// The thread that owns the kernel's log window: it creates the console output
// window on itself, shows the kernel's console output lines in it, pumps its
// messages, and deletes it when told to quit.
//
// The kernel thread changes the window only through requests: each one
// writes its request fields under the lock and wakes the thread, which reads
// and clears them under the same lock and applies them to the window. The
// log-window thread never calls into the kernel: a close in developer mode
// (close gadget with shutdown on close) only marks a shutdown request, which
// the kernel thread takes with TakeShutdownRequest and carries out itself.
#pragma once

#include "basetools/syncprimitives.h"
#include "basetools/thread.h"

#include <atomic>
#include <optional>
#include <string>

namespace quillomard
{
class ConsoleOutputWindow;
}

enum eLogWindowPlacement
{
    LogWindowPlacement_Default = 0,
    LogWindowPlacement_TopLeft = 1,
    LogWindowPlacement_TopRight = 2,
};

class LogWindowThread : public quillomard::Thread
{
public:
    LogWindowThread();
    ~LogWindowThread() override;

    // Requests (any time; before the thread runs they only set the fields).
    void SetTitle(const std::string& title);
    // shutdownOnClose holds only together with the close gadget.
    void SetCloseMode(bool closeGadget, bool shutdownOnClose);
    // Meant for the time before the thread runs.
    void SetPlacement(eLogWindowPlacement placement);
    void ShrinkToSplashSize();
    // A shown window of the user's size is only raised; a minimised or
    // splash-sized one (or none yet) gets the expanded geometry.
    void Expand();
    void FocusOnLastLine();
    // Shows the buffer's line at the top of the view.
    void FocusOnLine(unsigned int line);

    // The window, null while the body does not run. Its handle may be read
    // from any thread; the object itself belongs to the log-window thread.
    quillomard::ConsoleOutputWindow* GetWindow() const;
    // True once after the window was closed while closing requests shutdown.
    bool TakeShutdownRequest() { return m_shutdownRequested.exchange(false); }

    // Splash and expanded geometry for a desktop of w x h and a window whose
    // minimum size is minW x minH; a centred splash reports centred = true.
    struct Geometry
    {
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        bool centred = false;
    };
    static Geometry ComputeGeometry(eLogWindowPlacement placement, bool expanded, unsigned int w,
                                    unsigned int h, unsigned int minW, unsigned int minH);

protected:
    unsigned int DoWork() override;

private:
    // What the thread takes from the request fields in one step.
    struct Pending
    {
        bool title = false;
        bool closeMode = false;
        bool size = false;
        bool raise = false;
        bool focus = false;
        std::optional<unsigned int> focusLine; // none: the last line
        std::string titleText;
        bool closeGadget = true;
        bool shrink = false;
        bool expand = false;
        eLogWindowPlacement placement = LogWindowPlacement_Default;
    };
    Pending TakePending(bool all);
    void Apply(const Pending& pending);
    void ApplySize(const Pending& pending);
    // Called with the lock held at the end of a request.
    void WakeWindow();

    mutable quillomard::CriticalSection m_lock;
    quillomard::ConsoleOutputWindow* m_window = nullptr;
    bool m_titleChanged = false;
    bool m_closeModeChanged = false;
    bool m_sizeChanged = false;
    bool m_raiseRequested = false;
    bool m_focusRequested = false;
    std::optional<unsigned int> m_focusLine;
    std::string m_title;
    bool m_closeGadgetEnabled = true;
    bool m_closeRequestsShutdown = false;
    eLogWindowPlacement m_placement = LogWindowPlacement_Default;
    bool m_shrinkRequested = false;
    bool m_expandRequested = false;
    std::atomic<bool> m_shutdownRequested{false};
    bool m_shown = false; // log-window thread only
};
