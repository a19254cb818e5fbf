// A draggable part (the thumb of a scroll bar): a press of its action button
// grabs the mouse, and while it holds the capture every move reports the
// offset from the grab point along one axis. The next button event, or
// ReleaseGrab, ends the capture and with it the grab.
#pragma once

#include "gui/component.h"

namespace quillomard::gui
{

class Thumb : public Component
{
public:
    // Offsets along y, else along x.
    bool IsReportingVerticalOffset() const { return m_vertical; }
    bool IsGrabbed() const { return m_grabbed; }
    void ReleaseGrab() { ReleaseMouseCapture(); }

protected:
    // Can be disabled; attached to the parent when one is given.
    Thumb(bool vertical, Component* parent);
    Thumb(const Thumb&) = default;
    Thumb& operator=(const Thumb&) = default;

    void SetActionButton(eMouseButton button) { m_actionButton = button; }
    eMouseButton GetActionButton() const { return m_actionButton; }

    bool OnMouseCapture(bool begin) override;
    bool OnMouseMove(bool hover, double hoverTime, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;

    // Begin arrives while the capture is being granted, before the grab point
    // is stored. An offset is measured from the grab point, never 0.
    virtual void ProcessThumbGrabBegin() = 0;
    virtual void ProcessThumbGrabOffset(float offset) = 0;
    virtual void ProcessThumbGrabEnd() = 0;

private:
    bool m_vertical;
    eMouseButton m_actionButton = eMouseButton(0);
    bool m_grabbed = false;
    // Window coordinates.
    vec2 m_grabPoint = vec2::ZERO;
};

} // namespace quillomard::gui
