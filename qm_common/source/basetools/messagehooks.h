// Ways for code outside a top-level window to see its messages:
// - MessageHook: the one process-wide hook (TopLevelWindow::SetMessageHook)
//   that sees every message of every top-level window in four phases and
//   may take a message over in any of them;
// - KeyboardMessageHook, MouseMessageHook: one of each per window, asked
//   before the window's own key and mouse handlers; true consumes the event.
// None owns anything. A MessageHook removes itself when destroyed while
// installed; keyboard and mouse hooks must be cleared from their window by
// their owner before either goes away. Hooks run on the thread that pumps
// the window's messages; the process-wide hook serves every thread at once.
#pragma once

#include "basetools/winutils.h"
#include "platform/messages.h"

namespace quillomard
{

class MessageHook
{
public:
    struct WinMsg
    {
        platform::HWND window = 0;
        unsigned int message = 0;
        platform::WPARAM wParam = 0;
        platform::LPARAM lParam = 0;

        WinMsg(platform::HWND w, unsigned int m, platform::WPARAM wp, platform::LPARAM lp)
            : window(w), message(m), wParam(wp), lParam(lp)
        {
        }
    };

    // Phases: 0 before the window's MessageHandler (only for a window whose
    // object is attached): handled = true answers with result, skipping the
    // handler and the default procedure; 1 after MessageHandler, with its
    // handled and result: handled = true ends with result, false sends the
    // message on to the default procedure; 2 before the default procedure
    // (also during creation, before the object is attached): handled = true
    // returns result; 3 after it, with handled true and its result, which
    // the hook may change.
    virtual void OnMessage(int phase, const WinMsg& message, platform::LRESULT& result,
                           bool& handled) = 0;

    MessageHook() = default;
    MessageHook(const MessageHook&) = default;
    MessageHook& operator=(const MessageHook&) = default;
    virtual ~MessageHook();
};

class KeyboardMessageHook
{
public:
    KeyboardMessageHook() = default;
    KeyboardMessageHook(const KeyboardMessageHook&) = default;
    KeyboardMessageHook& operator=(const KeyboardMessageHook&) = default;
    virtual ~KeyboardMessageHook();

    // WM_KEYDOWN / WM_KEYUP: wParam, lParam.
    virtual bool OnKeyDown(unsigned int virtualKey, long keyData);
    virtual bool OnKeyUp(unsigned int virtualKey, long keyData);
    // WM_CHAR: wParam cut to a char.
    virtual bool OnChar(char character);
};

class MouseMessageHook
{
public:
    MouseMessageHook() = default;
    MouseMessageHook(const MouseMessageHook&) = default;
    MouseMessageHook& operator=(const MouseMessageHook&) = default;
    virtual ~MouseMessageHook();

    // Positions are client coordinates, except the wheel's, which are screen
    // coordinates as delivered; key flags are MK_* bits; wheel steps are the
    // delta divided by 120, truncated toward zero.
    virtual bool OnMouseMove(const win_utils::Point& position, unsigned int keyFlags);
    virtual bool OnMouseWheel(int steps, const win_utils::Point& position, unsigned int keyFlags);
    virtual bool OnMouseButtonLeft(bool down, const win_utils::Point& position,
                                   unsigned int keyFlags);
    virtual bool OnMouseButtonMiddle(bool down, const win_utils::Point& position,
                                     unsigned int keyFlags);
    virtual bool OnMouseButtonRight(bool down, const win_utils::Point& position,
                                    unsigned int keyFlags);
};

} // namespace quillomard
