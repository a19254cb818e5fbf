/*
 * Runs the log window on a thread of its own. Callers on other threads do not touch the window:
 * they store their request and a flag under m_lock and post an empty message to wake the loop in
 * DoWork. That loop copies the requests out with TakePending and carries them out with Apply after
 * the lock is released. Title, close mode and size requests made before the window exists wait for
 * it, while focus requests are dropped.
 */
#include "private/logwindowthread.h"

#include "basetools/consoleoutputwindow.h"
#include "basetools/exception.h"
#include "basetools/platforminfo.h"
#include "framework/kernel.h"
#include "platform/desktop.h"
#include "platform/messagequeue.h"
#include "platform/window/window.h"

#include <new>
#include <typeinfo>

using quillomard::ConsoleOutputWindow;
using quillomard::CriticalSectionSentry;

// The class name serves as the title until SetTitle is called.
LogWindowThread::LogWindowThread() : m_title(quillomard::FormatClassName(typeid(LogWindowThread)))
{
}

LogWindowThread::~LogWindowThread() = default;

void LogWindowThread::SetTitle(const std::string& title)
{
    CriticalSectionSentry sentry(m_lock);
    m_title = title;
    m_titleChanged = true;
    WakeWindow();
}

// shutdownOnClose counts only together with the close gadget: (false, true) stores false, and a
// quit message then ends the window's loop.
void LogWindowThread::SetCloseMode(bool closeGadget, bool shutdownOnClose)
{
    CriticalSectionSentry sentry(m_lock);
    m_closeGadgetEnabled = closeGadget;
    m_closeRequestsShutdown = closeGadget && shutdownOnClose;
    m_closeModeChanged = true;
    WakeWindow();
}

// Sets no flag and wakes nothing, so a new placement shows only when a later shrink or expand
// request is applied.
void LogWindowThread::SetPlacement(eLogWindowPlacement placement)
{
    CriticalSectionSentry sentry(m_lock);
    m_placement = placement;
}

// If an expand request is pending as well, ApplySize lets the shrink win.
void LogWindowThread::ShrinkToSplashSize()
{
    CriticalSectionSentry sentry(m_lock);
    m_shrinkRequested = true;
    m_sizeChanged = true;
    WakeWindow();
}

void LogWindowThread::Expand()
{
    // Whether the window only needs raising is decided on its own thread,
    // which alone may ask it whether it is minimised or splash-sized.
    CriticalSectionSentry sentry(m_lock);
    m_expandRequested = true;
    m_sizeChanged = true;
    WakeWindow();
}

// An empty m_focusLine stands for the last line, so this also replaces an earlier FocusOnLine
// request that has not been applied yet.
void LogWindowThread::FocusOnLastLine()
{
    CriticalSectionSentry sentry(m_lock);
    if (m_window == nullptr)
        return;
    m_focusRequested = true;
    m_focusLine.reset();
    WakeWindow();
}

void LogWindowThread::FocusOnLine(unsigned int line)
{
    CriticalSectionSentry sentry(m_lock);
    if (m_window == nullptr)
        return;
    m_focusRequested = true;
    m_focusLine = line;
    WakeWindow();
}

// The lock covers only the reading of the pointer. It is null before DoWork has made the window
// and after the loop has ended.
ConsoleOutputWindow* LogWindowThread::GetWindow() const
{
    CriticalSectionSentry sentry(m_lock);
    return m_window;
}

// The caller must hold m_lock, so that DoWork cannot delete the window between the test and the
// post.
void LogWindowThread::WakeWindow()
{
    if (m_window != nullptr)
        m_window->PostNullMessage();
}

// On a 1920 x 1080 desktop the default placement expands to x 120, y 270, width 1680, height 540,
// and the corner placements to a height of 810 at minimum width. An unexpanded default result is
// marked as centred, and ApplySize then centres the window instead of using x and y.
LogWindowThread::Geometry LogWindowThread::ComputeGeometry(eLogWindowPlacement placement,
                                                           bool expanded, unsigned int w,
                                                           unsigned int h, unsigned int minW,
                                                           unsigned int minH)
{
    const auto part = [](unsigned int size, double factor)
    {
        return static_cast<unsigned int>(size * factor);
    };
    Geometry g;
    switch (placement)
    {
    case LogWindowPlacement_TopLeft:
        g = {0, 0, minW, expanded ? part(h, 0.75) : minH};
        break;
    case LogWindowPlacement_TopRight:
        g = {static_cast<int>(w) - static_cast<int>(minW), 32, minW,
             expanded ? part(h, 0.75) : minH};
        break;
    default:
        if (expanded)
            g = {static_cast<int>(part(w, 0.0625)), static_cast<int>(part(h, 0.25)), part(w, 0.875),
                 part(h, 0.5)};
        else
            g = {static_cast<int>((w - minW) / 2), static_cast<int>((h - minH) / 2), minW, minH,
                 true};
        break;
    }
    return g;
}

// Copies and clears the requests in one locked step, so one arriving later is kept for the next
// round. With all set, title, close mode and size count as changed even if nobody asked.
LogWindowThread::Pending LogWindowThread::TakePending(bool all)
{
    CriticalSectionSentry sentry(m_lock);
    Pending pending;
    pending.title = all || m_titleChanged;
    pending.closeMode = all || m_closeModeChanged;
    pending.size = all || m_sizeChanged;
    pending.raise = m_raiseRequested;
    pending.focus = m_focusRequested;
    pending.focusLine = m_focusLine;
    pending.titleText = m_title;
    pending.closeGadget = m_closeGadgetEnabled;
    pending.shrink = m_shrinkRequested;
    pending.expand = m_expandRequested;
    pending.placement = m_placement;
    m_titleChanged = m_closeModeChanged = m_sizeChanged = m_raiseRequested = false;
    m_focusRequested = false;
    if (pending.size)
        m_shrinkRequested = m_expandRequested = false;
    return pending;
}

void LogWindowThread::Apply(const Pending& pending)
{
    if (pending.title)
    {
        m_window->SetTitleText(pending.titleText);
        m_window->SetText(pending.titleText);
    }
    if (pending.closeMode)
        m_window->EnableCloseGadget(pending.closeGadget);
    if (pending.size)
        ApplySize(pending);
    if (pending.raise)
    {
        if (m_window->IsMinimized())
            m_window->Restore();
        m_window->Activate();
    }
    if (pending.focus && pending.focusLine)
        m_window->FocusOnLine(*pending.focusLine);
    else if (pending.focus)
        m_window->FocusOnLastLine();
}

void LogWindowThread::ApplySize(const Pending& pending)
{
    // An expand request on a window that the user has sized only raises it.
    const bool onlyRaise = !pending.shrink && pending.expand && m_shown &&
                           !m_window->IsMinimized() && !m_window->IsSplashSized();
    // onlyRaise had to be worked out first, because restoring ends the minimised state it tests. A
    // minimised window is therefore resized by an expand request and not merely raised.
    m_window->Restore();
    m_window->Activate();
    if (onlyRaise || (!pending.shrink && !pending.expand))
        return;
    quillomard::platform::DisplaySettings desktop;
    quillomard::platform_info::GetDesktopDisplayMode(desktop);
    unsigned int minW = 0, minH = 0;
    m_window->GetMinSize(minW, minH);
    const Geometry g = ComputeGeometry(pending.placement, !pending.shrink, desktop.width,
                                       desktop.height, minW, minH);
    // The placements count from the desktop's corner, which need not be the
    // screen's origin.
    if (g.centred)
        m_window->CenterOnDesktop(0, 0);
    else
        m_window->SetPositionAndSize(desktop.left + g.x, desktop.top + g.y, g.width, g.height);
}

unsigned int LogWindowThread::DoWork()
{
    // The queue appears with the first look, so quit requests can reach it.
    quillomard::platform::MSG first;
    quillomard::platform::PeekMessage(first, quillomard::platform::PM_NOREMOVE);
    ConsoleOutputWindow* window = nullptr;
    try
    {
        window = new ConsoleOutputWindow;
    }
    catch (...)
    {
        // The kernel thread waits for the ready report: give it, without a window.
        SignalReady();
        return 1;
    }
    {
        CriticalSectionSentry sentry(m_lock);
        m_window = window;
    }
    if (quillomard::Kernel* kernel = quillomard::Kernel::InstancePtr())
        if (quillomard::ConsoleBuffers* buffers = kernel->GetConsoleBuffers())
            window->SetTextSource(&buffers->GetOutputBuffer());
    // Picks up what was requested before the window existed, so it is first shown with the right
    // title and close mode.
    Apply(TakePending(true));
    window->Show();
    m_shown = true;
    SignalReady();

    bool running = true;
    while (running)
    {
        quillomard::platform::MSG msg;
        // The thread sleeps only when the queue is empty; the message posted by WakeWindow ends
        // the wait, and the Apply below then runs.
        if (!quillomard::platform::PeekMessage(msg, quillomard::platform::PM_REMOVE))
            quillomard::platform::WaitMessage();
        else if (msg.message == quillomard::platform::WM_QUIT)
        {
            bool shutdownOnClose = false;
            {
                CriticalSectionSentry sentry(m_lock);
                shutdownOnClose = m_closeRequestsShutdown;
            }
            // With shutdownOnClose the window stays open and only the request is recorded;
            // otherwise the quit message ends the loop.
            if (shutdownOnClose)
                m_shutdownRequested = true;
            else
                running = false;
        }
        else
        {
            quillomard::platform::TranslateMessage(msg);
            quillomard::platform::DispatchMessage(msg);
        }
        Apply(TakePending(false));
    }

    // Held while the window is deleted and the pointer cleared, so that WakeWindow cannot post to
    // a window that is gone.
    CriticalSectionSentry sentry(m_lock);
    delete m_window;
    m_window = nullptr;
    m_shown = false;
    return 0;
}
