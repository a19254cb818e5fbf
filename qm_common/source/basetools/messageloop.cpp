/*
 * Runs a thread's message loop by polling: one message is taken and dispatched per step, and the
 * thread sleeps only when a poll finds nothing.
 */
#include "basetools/messageloop.h"

#include "platform/window/window.h"

namespace quillomard::win_utils
{

namespace
{

enum ePumpResult
{
    e_pump_none = 0,       // no message waiting
    e_pump_quit = 1,       // WM_QUIT arrived (not dispatched)
    e_pump_dispatched = 2, // a message was dispatched
};

int PumpMessage(platform::MSG& msg)
{
    if (!platform::PeekMessage(msg, platform::PM_REMOVE))
        return e_pump_none;
    // Tested before dispatching, since WM_QUIT belongs to no window and serves only to end the
    // loop.
    if (msg.message == platform::WM_QUIT)
        return e_pump_quit;
    platform::TranslateMessage(msg);
    platform::DispatchMessage(msg);
    return e_pump_dispatched;
}

} // namespace

void RunStandardMessageLoop()
{
    platform::MSG msg;
    for (;;)
    {
        switch (PumpMessage(msg))
        {
        case e_pump_none:
            platform::WaitMessage();
            break;
        case e_pump_quit:
            return;
        default:
            break;
        }
    }
}

} // namespace quillomard::win_utils
