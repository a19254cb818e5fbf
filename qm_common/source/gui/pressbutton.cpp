/*
 * Keeps a pressed state for the action button and acts on the press itself, not on the release.
 */
#include "gui/pressbutton.h"

namespace quillomard::gui
{

PressButton::PressButton(Component* parent)
{
    SetCanDisable(true);
    if (parent != nullptr)
        AttachTo(*parent);
}

bool PressButton::OnDeactivate(bool)
{
    m_pressed = false;
    return true;
}

bool PressButton::OnMouseEnterExit(bool, bool, const vec2&)
{
    // Entering clears the state just as leaving does.
    m_pressed = false;
    return true;
}

bool PressButton::OnMouseButton(bool down, eMouseButton button, bool, unsigned int, const vec2&)
{
    if (button != m_actionButton)
        return false;
    // Set first, so ProcessButtonPress runs with the state already updated.
    m_pressed = down;
    if (down)
        ProcessButtonPress();
    return true;
}

} // namespace quillomard::gui
