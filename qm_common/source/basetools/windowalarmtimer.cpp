/*
 * Uses the timer object's own address as the timer id, so the static callback can turn the id back
 * into the object and call its handler. The object therefore has to stay at one address while the
 * timer runs.
 */
#include "basetools/windowalarmtimer.h"

#include "platform/window/window.h"

namespace quillomard
{

bool WindowAlarmTimer::StartPeriodic(WindowAlarmHandler& handler, unsigned int elapse)
{
    if (!m_window)
        return false;
    if (m_timerId && m_timerWindow != m_window)
        StopPeriodic(); // the running timer lives on another window
    m_handler = &handler;
    m_timerId =
        platform::SetTimer(m_window, reinterpret_cast<std::uintptr_t>(this), elapse, &TimerMapper);
    m_timerWindow = m_timerId ? m_window : 0;
    return m_timerId != 0;
}

void WindowAlarmTimer::StopPeriodic()
{
    // Killed on the window it was set on, since SetHWND may have changed m_window meanwhile.
    if (m_timerId)
        platform::KillTimer(m_timerWindow, reinterpret_cast<std::uintptr_t>(this));
    m_timerId = 0;
    m_timerWindow = 0;
    m_handler = nullptr;
}

void WindowAlarmTimer::TimerMapper(platform::HWND, unsigned int, std::uintptr_t id, std::uint32_t)
{
    auto* timer = reinterpret_cast<WindowAlarmTimer*>(id);
    if (timer->m_handler)
        timer->m_handler->OnAlarm(*timer);
}

} // namespace quillomard
