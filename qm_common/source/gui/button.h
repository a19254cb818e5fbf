// A command button in one of four styles: command at press, command at
// release, toggle (flips its on state at release) and radio (becomes selected
// at release and deselects the radio buttons of its group among its
// siblings). Each sends its command to its target. The toggled state (on,
// selected) is user flag 1 of the component, so a flags message that sets or
// clears flag 1 changes it too.
#pragma once

#include "gui/commandsender.h"
#include "gui/component.h"

namespace quillomard::gui
{

class Button : public Component, public CommandSender
{
public:
    enum eStyle : std::uint32_t
    {
        e_s_command_at_press = 0,
        e_s_command_at_release = 1,
        e_s_toggle = 2,
        e_s_radio = 3,
    };

    eStyle GetStyle() const { return m_style; }
    // Clears the toggled state.
    void SetStyle(eStyle style);
    unsigned int GetGroupID() const { return m_groupID; }
    void SetGroupID(unsigned int groupID) { m_groupID = groupID; }

    bool IsToggled() const { return IsFlagOn(kToggledFlag) != 0; }
    bool IsOn() const { return IsToggled(); }
    bool IsSelected() const { return IsToggled(); }
    void SetToggled(bool toggled) { SetFlagsOnOff(kToggledFlag, toggled); }
    bool IsPressed() const { return m_pressed; }
    void SetPressed(bool pressed) { m_pressed = pressed; }

    // Toggle style only; sends the command when asked.
    void SetOn(bool on, bool sendCommand);
    // Radio style only: sets the selected state, tells the siblings to
    // deselect the group (whatever select is) and sends the command, each
    // when asked.
    void SetSelected(bool select, bool notifySiblings, bool sendCommand);
    void Select(bool sendCommand) { SetSelected(true, true, sendCommand); }

protected:
    static constexpr unsigned int kToggledFlag = 1;

    // No parent, no target, command 0, command at release, group 0.
    Button();
    // Can be disabled; attached to the parent when one is given.
    Button(Component* parent, MessageHandler* target, unsigned int commandID, eStyle style,
           unsigned int groupID);
    Button(const Button&) = default;
    Button& operator=(const Button&) = default;

    void SetActionButton(eMouseButton button) { m_actionButton = button; }
    eMouseButton GetActionButton() const { return m_actionButton; }

    bool OnDeactivate(bool byMouse) override;
    bool OnMouseCapture(bool begin) override;
    bool OnMouseEnterExit(bool enter, bool overDirect, const vec2& position) override;
    bool OnMouseMove(bool hover, double hoverTime, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    // Toggle style: the on state, without a command.
    bool OnMsgOnOff(bool on) override;
    // Radio style, own group: the selected state, without a command.
    bool OnMsgSelect(bool select, unsigned int groupID) override;

    // Not pressed any more, then the style's action.
    void HandlePressRelease();

private:
    bool IsReleaseStyle() const { return m_style != e_s_command_at_press; }

    eStyle m_style;
    std::uint32_t m_groupID;
    eMouseButton m_actionButton = eMouseButton(0);
    bool m_pressed = false;
};

} // namespace quillomard::gui
