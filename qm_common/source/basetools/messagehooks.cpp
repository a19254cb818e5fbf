/*
 * Supplies the hooks' default behaviour: each keyboard and mouse handler returns false, so a
 * derived hook overrides just the events it wants and the others stay unconsumed.
 */
#include "basetools/messagehooks.h"

#include "basetools/toplevelwindow.h"

namespace quillomard
{

MessageHook::~MessageHook()
{
    // Another hook may have been installed since; clearing without this comparison would remove
    // that one instead.
    if (TopLevelWindow::GetMessageHook() == this)
        TopLevelWindow::SetMessageHook(nullptr);
}

KeyboardMessageHook::~KeyboardMessageHook() = default;

bool KeyboardMessageHook::OnKeyDown(unsigned int, long)
{
    return false;
}

bool KeyboardMessageHook::OnKeyUp(unsigned int, long)
{
    return false;
}

bool KeyboardMessageHook::OnChar(char)
{
    return false;
}

MouseMessageHook::~MouseMessageHook() = default;

bool MouseMessageHook::OnMouseMove(const win_utils::Point&, unsigned int)
{
    return false;
}

bool MouseMessageHook::OnMouseWheel(int, const win_utils::Point&, unsigned int)
{
    return false;
}

bool MouseMessageHook::OnMouseButtonLeft(bool, const win_utils::Point&, unsigned int)
{
    return false;
}

bool MouseMessageHook::OnMouseButtonMiddle(bool, const win_utils::Point&, unsigned int)
{
    return false;
}

bool MouseMessageHook::OnMouseButtonRight(bool, const win_utils::Point&, unsigned int)
{
    return false;
}

} // namespace quillomard
