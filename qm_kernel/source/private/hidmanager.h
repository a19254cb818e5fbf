// The kernel's owner of every input device. Initialize opens DirectInput
// through the DirectInput proxy plug-in of the configured version, creates
// the system keyboard and mouse and the devices of every HID-driver plug-in,
// lets the application confirm the drivers' devices, and connects the kept
// ones to the GUI manager and the application. ConnectToVideoWindow ties them
// to the main window; AutoSampleDevices samples, once per frame, every device
// that has no sampling thread of its own. Cleanup releases the devices and
// DirectInput.
//
// Every operation does nothing in the wrong state, so the configuration loop
// and its clean-up may call them at any point; Cleanup also releases what a
// failed Initialize left behind, and tells the application to disconnect
// only devices it was told of. Kernel thread only; the devices' sampling
// threads are stopped before a device is untied from the window or deleted.
#pragma once

#include "framework/directinputconfig.h"
#include "framework/directinputdeviceinstanceinfo.h"
#include "framework/kernelexecutionparams.h"
#include "platform/dinput/dinput.h"

#include <vector>

namespace quillomard
{
class DirectInputProxy;
class HIDDriver;
class HumanInterfaceDevice;
class VideoSubsystemWindow;
} // namespace quillomard

class HIDDriverPlugin;
class SystemKeyboard8;
class SystemMouse8;

class HIDManager
{
public:
    HIDManager();
    ~HIDManager();
    HIDManager(const HIDManager&) = delete;
    HIDManager& operator=(const HIDManager&) = delete;

    // The first one starts from the default configuration (DirectInput as
    // the command line allows), every later one from the requested one; the
    // application may change it before it is used. A proxy that fails to
    // create DirectInput throws, leaving the manager not initialised.
    void Initialize();
    void Cleanup();
    // The system keyboard and mouse get the window object; every device
    // gets its handle and whether it is fullscreen.
    void ConnectToVideoWindow(quillomard::VideoSubsystemWindow& window);
    void DisconnectFromVideoWindow();
    // Both reach the devices only while connected.
    void OnAppWindowActive(bool active);
    void OnAppWindowGeometryChanged();
    void AutoSampleDevices();

    void SetAutoSamplingConfig(const quillomard::HIDAutoSamplingConfig& config)
    {
        m_autoSamplingConfig = config;
    }
    // For the next Initialize.
    void SetRequestedConfig(const quillomard::DirectInputConfig& config, unsigned int flags);
    void GetDirectInputConfig(quillomard::DirectInputConfig& config) const { config = m_config; }
    unsigned int GetNumHumanInterfaceDevices() const
    {
        return static_cast<unsigned int>(m_devices.size());
    }
    // Null for an index that is not below the count (the debug variant
    // reports it: "Device index out-of-range.").
    quillomard::HumanInterfaceDevice* GetHumanInterfaceDevice(unsigned int index) const;

    bool IsInitialized() const { return m_initialized; }
    bool IsConnectedToVideoWindow() const { return m_connected; }
    const quillomard::HIDAutoSamplingConfig& GetAutoSamplingConfig() const
    {
        return m_autoSamplingConfig;
    }
    const quillomard::DirectInputConfig& GetRequestedConfig() const { return m_requestedConfig; }
    unsigned int GetRequestFlags() const { return m_requestFlags; }
    unsigned int GetInitializationCount() const { return m_initializationCount; }
    quillomard::DirectInputProxy* GetDirectInputProxy() const { return m_proxy; }

private:
    // A device and who made it: plug-in and driver are null for the system
    // keyboard and mouse. The manager owns the device.
    struct DeviceEntry
    {
        HIDDriverPlugin* plugin = nullptr;
        quillomard::HIDDriver* driver = nullptr;
        quillomard::HumanInterfaceDevice* device = nullptr;
    };

    void OpenDirectInput();
    void ProbeAttachedDevices();
    void OnAttachedDevice(const quillomard::DirectInputDeviceInstanceInfo8& device);
    void CreateSystemDevices();
    void CreateDriverDevices(HIDDriverPlugin& plugin);
    void ConfirmDevices();
    void ConnectDevices();
    void ReleaseDevices();
    static void ReleaseEntry(DeviceEntry& entry);
    static int EnumDevicesCallback(const quillomard::platform::DIDEVICEINSTANCEA* instance,
                                   void* context);

    bool m_initialized = false;
    bool m_connected = false;
    // The application was told of the devices (its BeginConnect hook ran).
    bool m_announcedToApplication = false;
    quillomard::DirectInputConfig m_config;
    quillomard::DirectInputProxy* m_proxy = nullptr; // the plug-in manager owns it
    std::vector<quillomard::HumanInterfaceDevice*> m_nonSystemDevices;
    SystemKeyboard8* m_systemKeyboard = nullptr;
    SystemMouse8* m_systemMouse = nullptr;
    bool m_systemKeyboardFound = false;
    bool m_systemMouseFound = false;
    quillomard::DirectInputDeviceInstanceInfo m_systemKeyboardRecord;
    quillomard::DirectInputDeviceInstanceInfo m_systemMouseRecord;
    std::vector<DeviceEntry> m_devices;
    quillomard::HIDAutoSamplingConfig m_autoSamplingConfig;
    unsigned int m_initializationCount = 0;
    unsigned int m_requestFlags = 0;
    quillomard::DirectInputConfig m_requestedConfig;
};
