/*
 * Keeps a label's text in step with the local time or date. Time steps add up while the branch is
 * visible, and a gathered second rebuilds the text; a right press swaps the two forms and rebuilds
 * at once. The constructor and both visibility hooks call FollowBranchVisibility, so a change of
 * either kind is taken up.
 */
#include "gui_cs0/clock.h"

#include "framework/mouse.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/timenotification.h"

#include <utility>

namespace quillomard::gui_cs0
{

Clock::Clock(gui::Component* parent, gui::MessageHandler* target, unsigned int commandID)
    : Label(parent, target, commandID, "00:00:00", nullptr, false)
{
    SetDateTimeSeparators(time::DateTimeSeparators());
    UpdateTextFromSystemClock();
    SetToolTipText("RMB time/date");
    SetShaderName(DefaultShaderName(e_shader_overlay_label_static));
    FollowBranchVisibility(*this);
}

Clock::~Clock() = default;

void Clock::SetDateTimeSeparators(const time::DateTimeSeparators& separators)
{
    m_separators = separators;
}

void Clock::UpdateTextFromSystemClock()
{
    // An empty function object tests false, which selects the system's clock.
    const platform::LocalTime now = m_readLocalTime ? m_readLocalTime() : platform::GetLocalTime();
    SetText(m_showTime ? time::FormatTime(now, false, m_separators)
                       : time::FormatDate(now, true, false, m_separators));
}

void Clock::SetLocalTimeReader(LocalTimeReader reader)
{
    m_readLocalTime = std::move(reader);
}

bool Clock::OnMouseButton(bool down, eMouseButton button, bool doubleClick,
                          unsigned int repeatCount, const vec2& position)
{
    if (!down || button != MouseButton_Right || repeatCount != 0)
        return Label::OnMouseButton(down, button, doubleClick, repeatCount, position);
    m_showTime = !m_showTime;
    // Starts a new second, so the swapped text is not replaced almost at once.
    m_secondsSinceUpdate = 0.0;
    UpdateTextFromSystemClock();
    return true;
}

void Clock::OnTimeDelta(double seconds)
{
    if (!IsBranchVisible())
        return;
    m_secondsSinceUpdate += seconds;
    if (m_secondsSinceUpdate < 1.0)
        return;
    // Subtracting keeps the remainder: 0.95 plus a step of 0.1 updates and carries 0.05 over.
    m_secondsSinceUpdate -= 1.0;
    UpdateTextFromSystemClock();
}

void Clock::OnChangedBranchVisible(bool)
{
    FollowBranchVisibility(*this);
}

void Clock::OnChangedVisible()
{
    FollowBranchVisibility(*this);
}

} // namespace quillomard::gui_cs0
