/*
 * Turns button presses into a mouse capture, and the capture into grab callbacks and drag offsets
 * along one axis.
 */
#include "gui/thumb.h"

namespace quillomard::gui
{

Thumb::Thumb(bool vertical, Component* parent) : m_vertical(vertical)
{
    SetCanDisable(true);
    if (parent != nullptr)
        AttachTo(*parent);
}

bool Thumb::OnMouseCapture(bool begin)
{
    m_grabbed = begin;
    if (begin)
        ProcessThumbGrabBegin();
    else
        ProcessThumbGrabEnd();
    return true;
}

bool Thumb::OnMouseMove(bool, double, const vec2& position)
{
    if (!IsMouseCaptureTarget())
        return false;
    // Adding the absolute position keeps the offset right while the thumb itself moves: grabbed at
    // 100 + 5, now at 110 + 5, it gives 10, the total since the grab.
    const vec2 moved = position + GetAbsolutePosition() - m_grabPoint;
    const float offset = m_vertical ? moved.y : moved.x;
    if (offset != 0.0f)
        ProcessThumbGrabOffset(offset);
    return true;
}

bool Thumb::OnMouseButton(bool down, eMouseButton button, bool, unsigned int repeatCount,
                          const vec2& position)
{
    if (!down || repeatCount != 0 || button != m_actionButton)
        return false;
    if (RequestMouseCapture())
        m_grabPoint = position + GetAbsolutePosition();
    return true;
}

} // namespace quillomard::gui
