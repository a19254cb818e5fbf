// The flags that steer each frame and the kernel's error handling, as one
// plain record: read the kernel's current ones, change some, hand them back.
#pragma once

#include <iosfwd>

namespace quillomard
{

// Which input devices the kernel samples itself each frame; the leading part
// of KernelExecutionParams.
class HIDAutoSamplingConfig
{
public:
    bool AutoSampleSystemKeyboard = true;
    bool AutoSampleSystemMouse = true;
    bool AutoSampleNonSystemDevices = true; // devices sampling on their own thread are skipped
};

class KernelExecutionParams : public HIDAutoSamplingConfig
{
public:
    // fromKernel with a kernel present: the kernel's current flags; otherwise
    // the defaults below. Asking for the kernel's flags without a kernel is
    // reported like any use of the missing kernel (Kernel::InstancePtr).
    explicit KernelExecutionParams(bool fromKernel = true);

    bool AutoDispatchGUIEvents = true;
    bool GUIEventsPreFrameUpdateStates =
        false; // GUI events before (true) or after the state update
    bool AutoClearGUIStats = true;
    bool AutoDrawGUI = true;
    bool AutoEndGUIRenderer = true;
    bool AutoPresentBackBuffer = true;
    bool EnableHardCleanupConfigLoop =
        true;                           // forced subsystem clean-up after an unexpected exception
    bool EnableHardRethrowExit = false; // unexpected exceptions leave level 0 unhandled
    bool LogWinMsgOnMainWindowCleanup = false;
    bool WaitCloseConfirmationOnExit = false; // the log window stays until closed
    bool DeveloperMode = false;               // developer-mode-only commands may run

    // Copy from / hand to the kernel; nothing without one.
    void GetKernelCurrent();
    void SetKernelCurrent() const;

    // 14 lines in flag order: indent tabs, the label dotted to 29 characters,
    // ": ", true or false.
    void Dump(std::ostream& out, unsigned int indent) const;
};

static_assert(sizeof(KernelExecutionParams) == 14, "14 one-byte flags");

} // namespace quillomard
