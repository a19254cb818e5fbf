// A button that acts the moment its action button goes down on it, and again
// for every auto-repeat of that button.
#pragma once

#include "gui/component.h"

namespace quillomard::gui
{

class PressButton : public Component
{
public:
    bool IsPressed() const { return m_pressed; }
    void SetPressed(bool pressed) { m_pressed = pressed; }

protected:
    // Can be disabled; attached to the parent when one is given.
    explicit PressButton(Component* parent);
    PressButton(const PressButton&) = default;
    PressButton& operator=(const PressButton&) = default;

    void SetActionButton(eMouseButton button) { m_actionButton = button; }
    eMouseButton GetActionButton() const { return m_actionButton; }

    bool OnDeactivate(bool byMouse) override;
    bool OnMouseEnterExit(bool enter, bool overDirect, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;

    virtual void ProcessButtonPress() = 0;

private:
    eMouseButton m_actionButton = eMouseButton(0);
    bool m_pressed = false;
};

} // namespace quillomard::gui
