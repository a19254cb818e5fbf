// The kernel's own mouse device: one Mouse controller read either through
// DirectInput 8 (when the HID manager hands it a proxy and the device could
// be set up) or from the window layer (cursor position, wheel messages,
// asynchronous button state). In relative mode it delivers movement only and
// keeps the pointer clipped to the client area shrunk by 2 pixels; it
// follows the window's geometry and activation, switching relative mode off
// while the window is inactive and back on when it returns.
//
// Positions are client pixels, clamped one pixel outside the client area in
// a window and to its edge in fullscreen. Window-system wheel messages that
// arrive between two samples fold into the largest one of the last
// direction, not their sum.
//
// Sample runs on the kernel thread, or on the device's sampling thread under
// the device's sample lock; the window's geometry and activation changes,
// which change what Sample reads, take that lock too. The wheel accumulator
// is the one value the window's message dispatch (kernel thread) and a
// sampling thread share without it, and it is atomic. Everything else runs
// on the kernel thread.
#pragma once

#include "basetools/messagehooks.h"
#include "basetools/winutils.h"
#include "framework/directinputdeviceinstanceinfo.h"
#include "framework/humaninterfacedevice.h"
#include "framework/mouse.h"
#include "platform/dinput/dinput.h"
#include "platform/messages.h"
#include "platform/window/window.h"

#include <atomic>
#include <string>

namespace quillomard
{
class DirectInputProxy8;
class VideoSubsystemWindow;
} // namespace quillomard

class SystemMouse8 : public quillomard::HumanInterfaceDevice,
                     public quillomard::Mouse,
                     public quillomard::MouseMessageHook
{
public:
    // proxy null: the mouse never uses DirectInput.
    SystemMouse8(quillomard::DirectInputProxy8* proxy,
                 const quillomard::DirectInputDeviceInstanceInfo& record);
    ~SystemMouse8() override;

    unsigned int GetNumControllers() override { return 1; }
    quillomard::HIDController* GetController(unsigned int) override { return this; }
    void ConnectToVideoWindow(quillomard::VideoSubsystemWindow* window,
                              quillomard::platform::HWND handle, bool fullscreen) override;
    void DisconnectFromVideoWindow() override;
    void OnAppWindowActive(bool active) override;
    void OnAppWindowGeometryChanged() override;
    void Sample() override;

    bool OnMouseMove(const quillomard::win_utils::Point&, unsigned int) override { return true; }
    bool OnMouseWheel(int steps, const quillomard::win_utils::Point&, unsigned int) override;
    bool OnMouseButtonLeft(bool, const quillomard::win_utils::Point&, unsigned int) override
    {
        return true;
    }
    bool OnMouseButtonMiddle(bool, const quillomard::win_utils::Point&, unsigned int) override
    {
        return true;
    }
    bool OnMouseButtonRight(bool, const quillomard::win_utils::Point&, unsigned int) override
    {
        return true;
    }

    bool HasDirectInputDevice() const { return m_device != nullptr; }
    bool IsAcquired() const { return m_acquired; }
    int GetWheelGranularity() const { return m_wheelGranularity; }
    const quillomard::platform::RECT& GetClipRect() const { return m_clipRect; }
    const quillomard::win_utils::Point& GetCentre() const { return m_centre; }

protected:
    void DoSetUseDirectInput(bool use) override;
    void DoActivateRelativeMode() override;
    void DoActivateSyncWithSystemCursor() override {}

private:
    void CreateDirectInputDevice();
    void InstallHook(bool muteWheel);
    void RemoveHook();
    void SetAcquisition(bool acquire);
    void UpdateCursorClip();
    bool SampleDirectInput();
    void SampleWindowSystem();
    // Keeps a position within the client area as windowed or fullscreen
    // allows and sets it with whether it lies inside.
    void SetClampedPosition(int x, int y);

    quillomard::DirectInputProxy8* m_proxy;
    quillomard::VideoSubsystemWindow* m_window = nullptr;
    quillomard::platform::IDirectInputDevice8A* m_device = nullptr;
    bool m_cooperativeLevelSet = false;
    bool m_acquired = false;
    int m_wheelGranularity = 1;
    std::atomic<int> m_wheelAccumulator{0};
    quillomard::platform::RECT m_clientRect;
    quillomard::platform::RECT m_clipRect;
    quillomard::win_utils::Point m_clientSize;
    quillomard::win_utils::Point m_centre;
    quillomard::win_utils::Point m_cursorReference;
    bool m_exclusive = false;
    bool m_fullscreen = false;
    bool m_suspended = false;
    bool m_savedRelativeMode = false;
    // The log's last line of what the mouse reads.
    std::string m_loggedSource;
};
