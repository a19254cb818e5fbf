/*
 * Reads the mouse either through DirectInput or from the window system's pointer, buttons and
 * wheel messages, as m_acquired tells Sample. Relative mode accumulates motion, absolute mode sets
 * a clamped client-area position, and m_cursorReference carries the pointer from one sample to the
 * next. ConnectToVideoWindow installs the message hook and sets the cooperative level before it
 * acquires the device. Geometry and activation changes take the sample lock, because a sampling
 * thread may be using the same rectangles and mode.
 */
#include "private/systemmouse.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/syncprimitives.h"
#include "framework/directinputproxy.h"
#include "framework/kernel.h"
#include "framework/videosubsystemwindow.h"
#include "platform/window/window.h"
#include "private/systemdevice8.h"

#include <algorithm>
#include <iterator>
#include <ostream>

using quillomard::GetLogOut;
namespace platform = quillomard::platform;

namespace
{

constexpr unsigned char kDown = 0x80;
// The five buttons the controller knows, as the window system names them.
constexpr unsigned int kButtonKeys[] = {platform::VK_LBUTTON, platform::VK_RBUTTON,
                                        platform::VK_MBUTTON, platform::VK_XBUTTON1,
                                        platform::VK_XBUTTON2};
// The pointer stays this far inside the client area in relative mode.
constexpr int kClipInset = 2;

} // namespace

SystemMouse8::SystemMouse8(quillomard::DirectInputProxy8* proxy,
                           const quillomard::DirectInputDeviceInstanceInfo& record)
    : quillomard::Mouse(true), m_proxy(proxy)
{
    SetParentHID(*this);
    GetLogOut() << "Creating SystemMouse.\n";
    SetCanDisplaySystemCursor(true);
    CreateDirectInputDevice();
    system_device8::DescribeDevice(DeviceInfo(), "SystemMouse", proxy != nullptr, record);
    UpdateUsingDirectInput(GetUseDirectInputAtInit() && proxy != nullptr);
}

SystemMouse8::~SystemMouse8()
{
    // Sampling has to end first, as Sample uses the device that is released below.
    StopAsyncSampling();
    DisconnectFromVideoWindow();
    if (m_device != nullptr)
    {
        m_device->Unacquire();
        m_device->Release();
    }
}

void SystemMouse8::CreateDirectInputDevice()
{
    if (m_proxy != nullptr)
        m_device = system_device8::CreateDevice(m_proxy, m_proxy->GetGUID_SysMouse(),
                                                m_proxy->GetDataFormat_Mouse2());
    if (m_device == nullptr)
        return;
    platform::DIPROPDWORD granularity;
    granularity.diph.dwObj = platform::DIMOFS_Z;
    granularity.diph.dwHow = platform::DIPH_BYOFFSET;
    // Sample divides the wheel motion by this value, so a reported granularity of 0 is raised to
    // 1.
    if (platform::SUCCEEDED(m_device->GetProperty(platform::DIPROP_GRANULARITY, &granularity.diph)))
        m_wheelGranularity = std::max(static_cast<int>(granularity.dwData), 1);
}

// Takes the window's mouse messages over. Moves and buttons are polled in Sample, so their
// dispatch is off; the wheel has no state to poll and needs its messages unless muteWheel is set.
void SystemMouse8::InstallHook(bool muteWheel)
{
    if (m_window == nullptr)
        return;
    m_window->SetMouseMessageHook(this);
    m_window->EnableMessageDispatchMouseMove(false);
    m_window->EnableMessageDispatchMouseButtons(false);
    m_window->EnableMessageDispatchMouseWheel(!muteWheel);
}

void SystemMouse8::RemoveHook()
{
    if (m_window == nullptr)
        return;
    m_window->SetMouseMessageHook(nullptr);
    m_window->EnableMessageDispatchMouseMove(true);
    m_window->EnableMessageDispatchMouseWheel(true);
    m_window->EnableMessageDispatchMouseButtons(true);
}

void SystemMouse8::SetAcquisition(bool acquire)
{
    m_acquired = false;
    // Starts from the window system's configuration, with wheel messages on. The early return
    // below leaves it that way when the device cannot be used.
    InstallHook(false);
    if (m_device == nullptr || !m_cooperativeLevelSet)
        return;
    if (acquire)
    {
        m_acquired = true;
        m_device->Acquire();
        // DirectInput reads the wheel: its messages would count twice.
        InstallHook(true);
    }
    else
        m_device->Unacquire();
}

void SystemMouse8::DoSetUseDirectInput(bool use)
{
    SetAcquisition(use);
    UpdateUsingDirectInput(m_acquired);
    // False just for an acquired exclusive device; a device that is shared, or exclusive but not
    // acquired, leaves the system cursor available.
    const bool systemCursor = !(m_acquired && m_exclusive);
    SetCanDisplaySystemCursor(systemCursor);
    SetCanSyncWithSystemCursor(systemCursor);
    if (m_window != nullptr)
        system_device8::LogSource("SystemMouse", m_acquired, platform::GUID_SysMouse,
                                  "the window system's pointer, buttons and wheel", m_loggedSource);
}

void SystemMouse8::ConnectToVideoWindow(quillomard::VideoSubsystemWindow* window, platform::HWND,
                                        bool fullscreen)
{
    ASSERT(window != nullptr, "Invalid argument.");
    if (window == nullptr)
        return;
    m_window = window;
    m_fullscreen = fullscreen;
    m_exclusive = false;
    InstallHook(false);
    if (m_device != nullptr)
        m_cooperativeLevelSet = system_device8::SetCooperativeLevel(
            *m_device, *m_proxy, window->GetHWND(), fullscreen, m_exclusive);
    DoSetUseDirectInput(IsUsingDirectInput());
}

void SystemMouse8::DisconnectFromVideoWindow()
{
    platform::ClipCursor(nullptr);
    // Needs m_window, so it runs before the pointer is cleared. SetAcquisition runs after that,
    // since it calls InstallHook and would otherwise put the hook straight back. It also needs
    // m_cooperativeLevelSet still true to unacquire the device.
    RemoveHook();
    m_window = nullptr;
    SetAcquisition(false);
    m_cooperativeLevelSet = false;
}

void SystemMouse8::OnAppWindowGeometryChanged()
{
    if (m_window == nullptr)
        return;
    // A sampling thread reads the client area, the centre and the cursor
    // reference in Sample.
    quillomard::CriticalSectionSentry sampling(GetSampleLock());
    // A client area from (100, 50) to (740, 530) gives a size of 640 by 480, a clip rectangle from
    // (102, 52) to (738, 528) and a centre of (420, 290), in screen coordinates except for the
    // size.
    m_window->GetVisibleClientAreaScreenCoords(m_clientRect);
    m_clientSize.Set(m_clientRect.right - m_clientRect.left,
                     m_clientRect.bottom - m_clientRect.top);
    m_clipRect = {m_clientRect.left + kClipInset, m_clientRect.top + kClipInset,
                  m_clientRect.right - kClipInset, m_clientRect.bottom - kClipInset};
    m_centre.Set((m_clientRect.left + m_clientRect.right) / 2,
                 (m_clientRect.top + m_clientRect.bottom) / 2);
    UpdateCursorClip();
}

void SystemMouse8::UpdateCursorClip()
{
    if (IsActiveRelativeMode() && !m_fullscreen)
        platform::ClipCursor(&m_clipRect);
    else
        platform::ClipCursor(nullptr);
    // In relative mode SampleWindowSystem measures motion from this point, so it has to match the
    // place where the pointer is put back.
    m_cursorReference = m_centre;
}

void SystemMouse8::DoActivateRelativeMode()
{
    if (!m_suspended)
        UpdateCursorClip();
}

void SystemMouse8::OnAppWindowActive(bool active)
{
    // Relative mode, which this switches, steers Sample on a sampling thread.
    quillomard::CriticalSectionSentry sampling(GetSampleLock());
    if (active)
    {
        // Cleared before the mode is restored, because DoActivateRelativeMode leaves the clip
        // alone while m_suspended is set. On deactivation the flag is set last for the same
        // reason, so that the clip can still be lifted.
        m_suspended = false;
        ActivateRelativeMode(m_savedRelativeMode);
        return;
    }
    m_savedRelativeMode = IsActiveRelativeMode();
    ActivateRelativeMode(false);
    m_suspended = true;
}

bool SystemMouse8::OnMouseWheel(int steps, const quillomard::win_utils::Point&, unsigned int)
{
    // The largest single message of the direction last seen counts.
    int folded = m_wheelAccumulator.load();
    // With steps 1 and then 3 the accumulator holds 3; a following -2 makes it -2. Messages and
    // samples may come on different threads: if another thread changes the value in between, the
    // exchange fails, reloads folded and the choice is made again.
    while (!m_wheelAccumulator.compare_exchange_weak(folded, steps >= 0 ? std::max(folded, steps)
                                                                        : std::min(folded, steps)))
    {
    }
    return true;
}

// Limits the position and tells whether it lies inside. For a width of 640, x = 700 becomes 639 in
// fullscreen, which is inside, but 640 in a window: one step beyond the edge, enough to count as
// outside. The inner std::max calls keep the upper bound from falling below the lower one when the
// client size is 0.
void SystemMouse8::SetClampedPosition(int x, int y)
{
    const int width = m_clientSize.x;
    const int height = m_clientSize.y;
    if (m_fullscreen)
    {
        x = std::clamp(x, 0, std::max(width - 1, 0));
        y = std::clamp(y, 0, std::max(height - 1, 0));
    }
    else
    {
        x = std::clamp(x, -1, std::max(width, -1));
        y = std::clamp(y, -1, std::max(height, -1));
    }
    SetPosition(x, y, x >= 0 && x < width && y >= 0 && y < height);
}

bool SystemMouse8::SampleDirectInput()
{
    platform::DIMOUSESTATE2 state;
    const platform::HRESULT result = m_device->GetDeviceState(sizeof state, &state);
    if (platform::FAILED(result))
    {
        // As with the keyboard, lost access is asked for again for the next sample. The buttons
        // are reset so that none stays pressed meanwhile.
        if (result == platform::DIERR_NOTACQUIRED || result == platform::DIERR_INPUTLOST)
        {
            m_device->Unacquire();
            m_device->Acquire();
        }
        ResetButtonStates();
        return false;
    }
    float fx = 0.0f;
    float fy = 0.0f;
    if (IsActiveRelativeMode())
    {
        ApplyRelativeModeModifiers(static_cast<float>(state.lX), static_cast<float>(state.lY), fx,
                                   fy);
        AccumDelta(ToCount(fx), ToCount(fy));
    }
    else
    {
        // Exclusive access leaves the pointer to the window system here (it
        // moves, and a fullscreen window keeps it inside), so it is what the
        // person sees and the position follows it.
        const bool followSystemCursor =
            !m_fullscreen || m_exclusive || IsActiveSyncWithSystemCursor();
        if (followSystemCursor && m_window != nullptr)
        {
            platform::POINT cursor;
            platform::GetCursorPos(cursor);
            platform::ScreenToClient(m_window->GetHWND(), cursor);
            m_cursorReference = cursor;
        }
        else
        {
            // Without the system cursor the position is kept here, by adding DirectInput's motion
            // to the last reference.
            ApplyAbsoluteModeModifiers(static_cast<float>(state.lX), static_cast<float>(state.lY),
                                       fx, fy);
            m_cursorReference.Set(ToCount(static_cast<float>(m_cursorReference.x) + fx),
                                  ToCount(static_cast<float>(m_cursorReference.y) + fy));
        }
        SetClampedPosition(m_cursorReference.x, m_cursorReference.y);
        // Reading the clamped position back drops motion beyond the edge. If the reference reached
        // 700 in a fullscreen width of 640 it becomes 639, so moving back by 5 shows at once as
        // 634.
        m_cursorReference.Set(GetPositionX(), GetPositionY());
    }
    // Integer division turns raw motion into notches: with a granularity of 120, 240 counts as 2
    // and 60 as 0.
    AccumWheelDelta(state.lZ / m_wheelGranularity);
    for (unsigned int button = 0; button < std::size(kButtonKeys); ++button)
        if (state.rgbButtons[button] & kDown)
            SetButtonPressed(static_cast<quillomard::eMouseButton>(button));
    return true;
}

void SystemMouse8::SampleWindowSystem()
{
    platform::POINT cursor;
    platform::GetCursorPos(cursor);
    if (IsActiveRelativeMode())
    {
        const int dx = cursor.x - m_cursorReference.x;
        const int dy = cursor.y - m_cursorReference.y;
        // Putting the pointer back in the centre keeps it from reaching a screen edge, where
        // further motion would no longer show. With the centre at (420, 290), a pointer at (430,
        // 287) gives a motion of 10 and -3.
        if (dx != 0 || dy != 0)
            platform::SetCursorPos(m_centre.x, m_centre.y);
        float fx = 0.0f;
        float fy = 0.0f;
        ApplyRelativeModeModifiers(static_cast<float>(dx), static_cast<float>(dy), fx, fy);
        AccumDelta(ToCount(fx), ToCount(fy));
    }
    else
    {
        // A fullscreen window's client area need not start at the screen's
        // corner: the display keeps its mode, and the window shows the
        // mode's picture in the middle of the screen.
        if (m_window != nullptr)
            platform::ScreenToClient(m_window->GetHWND(), cursor);
        SetClampedPosition(cursor.x, cursor.y);
    }
    // Taking the value and zeroing it is one atomic step, so a wheel message arriving at that
    // moment counts in this sample or the next and is not lost.
    AccumWheelDelta(m_wheelAccumulator.exchange(0));
    for (unsigned int button = 0; button < std::size(kButtonKeys); ++button)
        if (platform::GetAsyncKeyState(static_cast<int>(kButtonKeys[button])) & 0x8000)
            SetButtonPressed(static_cast<quillomard::eMouseButton>(button));
}

void SystemMouse8::Sample()
{
    PreSampleUpdate();
    if (m_acquired)
    {
        // A failed reading ends the sample without PostSampleUpdate; SampleWindowSystem has no
        // such failure path.
        if (!SampleDirectInput())
            return;
    }
    else
        SampleWindowSystem();
    PostSampleUpdate();
}
