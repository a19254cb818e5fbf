/*
 * Turns mouse input and group messages into button state and commands. The three release styles
 * pass capture, move and button events to the push_press helpers, which work on m_pressed and take
 * HandlePressRelease as a callback; command at press handles its events here and sends at once.
 * SetOn and SetSelected can send a command, while OnMsgOnOff and OnMsgSelect only change state, so
 * a deselected sibling sends none.
 */
#include "gui/button.h"

#include "gui/pushpress.h"

namespace quillomard::gui
{

Button::Button() : Button(nullptr, nullptr, 0, e_s_command_at_release, 0) {}

Button::Button(Component* parent, MessageHandler* target, unsigned int commandID, eStyle style,
               unsigned int groupID)
    : CommandSender(target, commandID), m_style(style), m_groupID(groupID)
{
    SetCanDisable(true);
    if (parent != nullptr)
        AttachTo(*parent);
}

void Button::SetStyle(eStyle style)
{
    m_style = style;
    SetToggled(false);
}

void Button::SetOn(bool on, bool sendCommand)
{
    if (m_style != e_s_toggle)
        return;
    SetToggled(on);
    if (sendCommand)
        SendCommandMessageToTarget();
}

void Button::SetSelected(bool select, bool notifySiblings, bool sendCommand)
{
    if (m_style != e_s_radio)
        return;
    SetToggled(select);
    if (notifySiblings)
    {
        // Goes to the siblings alone, so the state set above survives; a radio button of another
        // group, or a button of another style, refuses it in OnMsgSelect.
        Message_Select deselect(false, m_groupID);
        SendMessageToSiblings(deselect);
    }
    if (sendCommand)
        SendCommandMessageToTarget();
}

bool Button::OnDeactivate(bool)
{
    m_pressed = false;
    return true;
}

bool Button::OnMouseCapture(bool begin)
{
    return IsReleaseStyle() &&
           push_press::OnMouseCapture(m_pressed, begin, [this] { HandlePressRelease(); });
}

bool Button::OnMouseEnterExit(bool enter, bool, const vec2&)
{
    if (IsReleaseStyle())
        return false;
    // This style takes no mouse capture, so leaving the button must end the pressed state here.
    if (!enter)
        m_pressed = false;
    return true;
}

bool Button::OnMouseMove(bool hover, double, const vec2& position)
{
    return IsReleaseStyle() &&
           push_press::OnMouseMove(*this, m_pressed, hover, position,
                                   [this](const vec2& p) { return HitTestSelf(p); });
}

bool Button::OnMouseButton(bool down, eMouseButton button, bool, unsigned int repeatCount,
                           const vec2&)
{
    if (button != m_actionButton)
        return false;
    if (IsReleaseStyle())
        return push_press::OnMouseButton(*this, m_pressed, down, repeatCount,
                                         [this] { HandlePressRelease(); });
    // Command at press: every press and every repeat sends.
    m_pressed = down;
    if (down)
        SendCommandMessageToTarget();
    return true;
}

bool Button::OnMsgOnOff(bool on)
{
    if (m_style != e_s_toggle)
        return false;
    SetToggled(on);
    return true;
}

bool Button::OnMsgSelect(bool select, unsigned int groupID)
{
    if (m_style != e_s_radio || groupID != m_groupID)
        return false;
    SetToggled(select);
    return true;
}

void Button::HandlePressRelease()
{
    // Cleared before the action, so handlers of the command already see the button released.
    m_pressed = false;
    switch (m_style)
    {
    case e_s_command_at_press:
    case e_s_command_at_release:
        SendCommandMessageToTarget();
        break;
    case e_s_toggle:
        SetOn(!IsOn(), true);
        break;
    case e_s_radio:
        // Pressing a selected radio button again neither deselects it nor repeats the command.
        if (!IsSelected())
            SetSelected(true, true, true);
        break;
    }
}

} // namespace quillomard::gui
