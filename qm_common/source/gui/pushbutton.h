// A button that acts when its action button is released over it after being
// pressed on it: a press, a drag off and a release elsewhere does nothing.
#pragma once

#include "gui/component.h"

namespace quillomard::gui
{

class PushButton : public Component
{
public:
    bool IsPressed() const { return m_pressed; }
    void SetPressed(bool pressed) { m_pressed = pressed; }

protected:
    // Can be disabled; attached to the parent when one is given.
    explicit PushButton(Component* parent);
    PushButton(const PushButton&) = default;
    PushButton& operator=(const PushButton&) = default;

    void SetActionButton(eMouseButton button) { m_actionButton = button; }
    eMouseButton GetActionButton() const { return m_actionButton; }

    bool OnDeactivate(bool byMouse) override;
    bool OnMouseCapture(bool begin) override;
    bool OnMouseMove(bool hover, double hoverTime, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;

    // Not pressed any more, then ProcessButtonRelease.
    void HandlePressRelease();
    virtual void ProcessButtonRelease() = 0;

private:
    eMouseButton m_actionButton = eMouseButton(0);
    bool m_pressed = false;
};

} // namespace quillomard::gui
