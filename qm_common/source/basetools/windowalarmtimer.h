// A timer that calls its handler from a window's message loop, on the
// window's thread, every so many milliseconds.
#pragma once

#include "platform/messages.h"

#include <cstdint>

namespace quillomard
{

class WindowAlarmTimer;

class WindowAlarmHandler
{
public:
    virtual void OnAlarm(WindowAlarmTimer& timer) = 0;

protected:
    // Handlers are not deleted through this interface.
    ~WindowAlarmHandler() = default;
};

class WindowAlarmTimer
{
public:
    explicit WindowAlarmTimer(platform::HWND window = 0) : m_window(window) {}
    ~WindowAlarmTimer() { StopPeriodic(); }
    WindowAlarmTimer(const WindowAlarmTimer&) = delete;
    WindowAlarmTimer& operator=(const WindowAlarmTimer&) = delete;

    // The window of the next start; a running timer stays on its own window.
    void SetHWND(platform::HWND window) { m_window = window; }
    platform::HWND GetHWND() const { return m_window; }
    // False without a window or when the window refuses the timer (a window
    // of another thread). A second start replaces the running timer.
    bool StartPeriodic(WindowAlarmHandler& handler, unsigned int elapse);
    void StopPeriodic();
    bool IsRunning() const { return m_timerId != 0; }

private:
    static void TimerMapper(platform::HWND hwnd, unsigned int message, std::uintptr_t id,
                            std::uint32_t time);

    platform::HWND m_window = 0;
    std::uintptr_t m_timerId = 0;
    WindowAlarmHandler* m_handler = nullptr;
    platform::HWND m_timerWindow = 0; // the window the running timer is set on
};

} // namespace quillomard
