#include "gui/rubberband.h"

#include "gui/axiswise.h"
#include "gui/rectangle.h"

namespace quillomard::gui
{

RubberBand::RubberBand(MessageHandler* target, unsigned int commandID)
    : CommandSender(target, commandID)
{
    SetVisible(false);
}

void RubberBand::Begin(const vec2& start)
{
    if (!RequestMouseCapture())
        return;
    m_start = start;
    m_areaPosition = start;
    m_areaSize = vec2::ZERO;
    // At the window's origin, positions relative to the band are window
    // positions; shown first, since the geometry pass skips hidden components.
    SetPosition(vec2::ZERO);
    ShowTopLevel(true, true);
    UpdateGeometry(true);
    SendCommandMessageToTarget();
}

void RubberBand::GetLastArea(Rectangle& area) const
{
    area.Set(m_areaPosition, m_areaSize);
}

bool RubberBand::OnMouseCapture(bool begin)
{
    SetActive(begin);
    if (!begin)
    {
        ShowTopLevel(false, true);
        SendCommandMessageToTarget();
    }
    return true;
}

bool RubberBand::OnMouseMove(bool, double, const vec2& position)
{
    m_areaPosition = MinPerAxis(m_start, position);
    m_areaSize = AbsPerAxis(position - m_start);
    SendCommandMessageToTarget();
    return true;
}

} // namespace quillomard::gui
