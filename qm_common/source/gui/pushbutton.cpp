/*
 * Connects a button's mouse and deactivation events to the shared push_press logic, filtering by
 * action button and passing its own flag, hit test and release handler.
 */
#include "gui/pushbutton.h"

#include "gui/pushpress.h"

namespace quillomard::gui
{

PushButton::PushButton(Component* parent)
{
    SetCanDisable(true);
    if (parent != nullptr)
        AttachTo(*parent);
}

bool PushButton::OnDeactivate(bool)
{
    // With the flag cleared, a capture that ends afterwards finds nothing pressed and triggers no
    // release.
    m_pressed = false;
    return true;
}

bool PushButton::OnMouseCapture(bool begin)
{
    return push_press::OnMouseCapture(m_pressed, begin, [this] { HandlePressRelease(); });
}

bool PushButton::OnMouseMove(bool hover, double, const vec2& position)
{
    return push_press::OnMouseMove(*this, m_pressed, hover, position,
                                   [this](const vec2& p) { return HitTestSelf(p); });
}

bool PushButton::OnMouseButton(bool down, eMouseButton button, bool, unsigned int repeatCount,
                               const vec2&)
{
    if (button != m_actionButton)
        return false;
    return push_press::OnMouseButton(*this, m_pressed, down, repeatCount,
                                     [this] { HandlePressRelease(); });
}

void PushButton::HandlePressRelease()
{
    // Cleared before the handler runs, so a capture ending inside it cannot act a second time.
    m_pressed = false;
    ProcessButtonRelease();
}

} // namespace quillomard::gui
