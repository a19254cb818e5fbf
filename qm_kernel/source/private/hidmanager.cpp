/*
 * Builds the list of input devices step by step and takes it apart again in reverse order.
 * Initialize settles the configuration first, because the DirectInput version in effect decides
 * which drivers may create devices; creation then fills m_devices, confirmation shrinks it, and
 * the survivors are handed to the GUI manager and the application. Being tied to the video window
 * is a separate phase with its own flag, m_connected, which gates the activation and geometry
 * notifications. The order to keep is Initialize, ConnectToVideoWindow, DisconnectFromVideoWindow,
 * Cleanup, since Cleanup leaves m_connected as it is. Per-frame sampling uses plain pointers to
 * the same devices, so these are dropped together with the list.
 */
#include "private/hidmanager.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "framework/application.h"
#include "framework/directinputproxy.h"
#include "framework/hidcontroller.h"
#include "framework/hiddriver.h"
#include "framework/humaninterfacedevice.h"
#include "framework/kernel.h"
#include "framework/videosubsystemwindow.h"
#include "private/kernelidentity.h"
#include "private/pluginmanager.h"
#include "private/qm_kernel.h"
#include "private/systemkeyboard.h"
#include "private/systemmouse.h"

#include <ostream>

using quillomard::e_attention;
using quillomard::e_error;
using quillomard::e_info;
using quillomard::e_warning;
using quillomard::GetLogOut;

HIDManager::HIDManager() = default;

// Deletes no device: the entries hold raw pointers, so Cleanup has to run before the manager goes
// away.
HIDManager::~HIDManager() = default;

// Only stores the request; devices already running are not touched. The first Initialize passes
// the flags to the application but starts from defaults instead of this configuration. The flags
// are not cleared after use, so they stay in force until the next call here.
void HIDManager::SetRequestedConfig(const quillomard::DirectInputConfig& config, unsigned int flags)
{
    m_requestedConfig = config;
    m_requestFlags = flags;
}

// System devices are created first and never rejected, so after a successful Initialize index 0 is
// the keyboard, 1 the mouse, and driver devices follow from 2.
quillomard::HumanInterfaceDevice* HIDManager::GetHumanInterfaceDevice(unsigned int index) const
{
    ASSERT(index < m_devices.size(), "Device index out-of-range.");
    return index < m_devices.size() ? m_devices[index].device : nullptr;
}

// The initialised flag is set as the very last step, so an exception on the way leaves it false.
// Cleanup must then run before another attempt: OpenDirectInput expects no open proxy, and the
// creation steps append to m_devices without emptying it first.
void HIDManager::Initialize()
{
    if (m_initialized)
        return;
    qm_kernel& kernel = qm_kernel::Instance();
    quillomard::Application& application = *kernel.m_application;
    std::ostream& log = GetLogOut();
    log << Caption("human-interface-device init");

    if (m_initializationCount == 0)
    {
        m_config = quillomard::DirectInputConfig();
        m_config.EnableDirectInput = kernel.m_directInputEnabled;
    }
    else
        m_config = m_requestedConfig;
    log << "Querying application for hid-configuration." << std::endl;
    application.QueryHIDConfig(m_config, m_initializationCount, m_requestFlags);
    // Counted before the steps below can fail, so a retry after a failed attempt is already a
    // later initialisation and starts from m_requestedConfig. The application sees 0 only in the
    // very first query.
    ++m_initializationCount;
    log << "Requested configuration:\n";
    m_config.Dump(log, 1);
    log << std::endl;

    OpenDirectInput();
    // A static setting, shared by the devices, so it is made before the first of them is created.
    quillomard::HumanInterfaceDevice::SetUseDirectInputAtInit(m_config.UseAtDeviceInit);
    ProbeAttachedDevices();
    CreateSystemDevices();
    PluginManager& plugins = *kernel.m_pluginManager;
    for (unsigned int i = 0; i < plugins.GetNumHIDDrivers(); ++i)
        CreateDriverDevices(*plugins.GetHIDDriverPlugin(i));
    // IDs are given before the application confirms anything and are not renumbered. With keyboard
    // 0, mouse 1 and driver devices 2 and 3, rejecting 2 leaves the device with ID 3 at list index
    // 2, so an ID must not be used as an index later.
    for (unsigned int id = 0; id < m_devices.size(); ++id)
    {
        quillomard::HumanInterfaceDeviceInfo& info = m_devices[id].device->DeviceInfo();
        info.SetCreationID(id);
        info.SetCreatorPluginName(m_devices[id].plugin == nullptr
                                      ? std::string(kernel_identity::kKernelName)
                                      : m_devices[id].plugin->GetPluginInfo().GetPluginName());
    }
    ConfirmDevices();
    ConnectDevices();

    // Filled only after ConfirmDevices, which deletes rejected devices; an earlier copy would keep
    // dangling pointers to them.
    m_nonSystemDevices.clear();
    for (const DeviceEntry& entry : m_devices)
        if (entry.driver != nullptr)
            m_nonSystemDevices.push_back(entry.device);
    m_initialized = true;
}

// Leaves its result in two members: m_proxy is set only if DirectInput was opened, and
// m_config.DirectInputVersion is 0 when it is disabled or no plug-in offers the version. Both
// cases are normal outcomes and initialisation goes on.
void HIDManager::OpenDirectInput()
{
    ASSERT(m_proxy == nullptr, "Kernel internal error.");
    m_proxy = nullptr;
    if (!m_config.EnableDirectInput)
    {
        m_config.DirectInputVersion = 0;
        return;
    }
    // Overrides whatever number the configuration holds: with UseLastVersion set, a configured 7
    // still looks for the plug-in of version 8.
    if (m_config.UseLastVersion)
        m_config.DirectInputVersion = 8;
    std::ostream& log = GetLogOut();
    DirectInputProxyPlugin* plugin =
        qm_kernel::Instance().m_pluginManager->FindDirectInputProxyPlugin(
            m_config.DirectInputVersion);
    if (plugin == nullptr)
    {
        log << e_warning << "DirectInput version " << m_config.DirectInputVersion
            << " not available" << emptyline << e_info;
        // With 0 here CreateDriverDevices skips the plug-ins that need a particular version, and
        // the application is later shown that none is in use.
        m_config.DirectInputVersion = 0;
        return;
    }
    quillomard::DirectInputProxy* proxy = plugin->GetDirectInputProxy();
    log << "Initializing DirectInput version " << m_config.DirectInputVersion << emptyline;
    proxy->CreateDirectInput();
    // Set only once DirectInput is open, so that a proxy that failed is not
    // released again.
    m_proxy = proxy;
    proxy->SetAllowFullscreenExclusiveMode(m_config.EnableFullscreenExclusiveMode);
}

// Static because DirectInput takes a plain function; the context is the manager passed to
// EnumDevices. It always asks to continue, so the enumeration is not cut short after a match.
int HIDManager::EnumDevicesCallback(const quillomard::platform::DIDEVICEINSTANCEA* instance,
                                    void* context)
{
    static_cast<HIDManager*>(context)->OnAttachedDevice(
        quillomard::DirectInputDeviceInstanceInfo8(*instance));
    return quillomard::platform::DIENUM_CONTINUE;
}

void HIDManager::ProbeAttachedDevices()
{
    // Reset on each run, so that a keyboard or mouse found by an earlier initialisation does not
    // count when DirectInput is not open this time.
    m_systemKeyboardFound = m_systemMouseFound = false;
    quillomard::DirectInputProxy8* proxy = CastToDirectInputProxy8(m_proxy);
    if (proxy == nullptr || proxy->GetDirectInput8() == nullptr)
        return;
    proxy->GetDirectInput8()->EnumDevices(quillomard::platform::DI8DEVCLASS_ALL,
                                          &EnumDevicesCallback, this,
                                          quillomard::platform::DIEDFL_ATTACHEDONLY);
}

void HIDManager::OnAttachedDevice(const quillomard::DirectInputDeviceInstanceInfo8& device)
{
    namespace platform = quillomard::platform;
    quillomard::DirectInputProxy8* proxy = CastToDirectInputProxy8(m_proxy);
    ASSERT(proxy != nullptr, "Kernel internal-error.");
    std::ostream& log = GetLogOut();
    log << "Found attached DirectInput8 device:\n";
    device.DumpInfo(log, 1);

    const platform::DIDEVICEINSTANCEA& record = device.GetRecord();
    const std::uint32_t type = platform::GET_DIDEVICE_TYPE(record.dwDevType);
    // Only the instance with the system GUID is taken. Another keyboard or mouse entry is dumped
    // to the log and otherwise passed over, and the drivers are not asked about it here.
    if (type == platform::DI8DEVTYPE_KEYBOARD || type == platform::DI8DEVTYPE_MOUSE)
    {
        const bool keyboard = type == platform::DI8DEVTYPE_KEYBOARD;
        const platform::GUID* system =
            keyboard ? proxy->GetGUID_SysKeyboard() : proxy->GetGUID_SysMouse();
        if (system != nullptr && record.guidInstance == *system)
        {
            (keyboard ? m_systemKeyboardFound : m_systemMouseFound) = true;
            // The record handed to the callback belongs to the enumeration, so a copy is kept for
            // CreateSystemDevices, which runs after it has ended.
            device.CopyInfo(keyboard ? m_systemKeyboardRecord : m_systemMouseRecord);
            log << "\tHandled by: " << kernel_identity::kKernelName << std::endl;
        }
    }
    else
    {
        // Only a report: which devices a driver makes is its own probe's choice.
        PluginManager& plugins = *qm_kernel::Instance().m_pluginManager;
        HIDDriverPlugin* handler = nullptr;
        quillomard::DirectInputDeviceInstanceInfo info;
        device.CopyInfo(info);
        // Stops at the first plug-in that claims the device, so plug-in order decides whose name
        // is logged.
        for (unsigned int i = 0; i < plugins.GetNumHIDDrivers() && handler == nullptr; ++i)
        {
            HIDDriverPlugin* plugin = plugins.GetHIDDriverPlugin(i);
            quillomard::HIDDriver* driver = plugin->GetHIDDriver();
            if (quillomard::HIDDriver0* driver0 = CastToHIDDriver0(driver))
                handler = driver0->HandlesDirectInputDevice(info) ? plugin : nullptr;
            else if (quillomard::HIDDriver8* driver8 = CastToHIDDriver8(driver))
                handler = driver8->HandlesDirectInputDevice(record) ? plugin : nullptr;
        }
        if (handler != nullptr)
            log << "\tHandled by: " << handler->GetPluginInfo().GetPluginName() << std::endl;
        else
            log << e_warning << "\tUnhandled\n" << e_info;
    }
    log << std::endl;
}

void HIDManager::CreateSystemDevices()
{
    std::ostream& log = GetLogOut();
    log << "Creating devices handled by: " << kernel_identity::kKernelName << std::endl;
    quillomard::DirectInputProxy8* proxy = CastToDirectInputProxy8(m_proxy);
    // Each is in the list as soon as it exists, so that a failure later on
    // still finds it to delete.
    m_devices.push_back({});
    // The empty entry was added first, so the list cannot fail to grow once the device exists. If
    // the constructor throws, the entry keeps a null device, which ReleaseEntry skips. A system
    // device that was not found is still created, with a null proxy.
    m_systemKeyboard =
        new SystemKeyboard8(m_systemKeyboardFound ? proxy : nullptr, m_systemKeyboardRecord);
    m_devices.back().device = m_systemKeyboard;
    m_devices.push_back({});
    m_systemMouse = new SystemMouse8(m_systemMouseFound ? proxy : nullptr, m_systemMouseRecord);
    m_devices.back().device = m_systemMouse;
    log << std::endl;
}

void HIDManager::CreateDriverDevices(HIDDriverPlugin& plugin)
{
    // A plug-in version of 0 means it needs no particular DirectInput. With version 8 open,
    // plug-ins of 0 and 8 go on; with DirectInput off, the configured version is 0 and only those
    // of 0 do.
    if (plugin.DirectInputVersion != 0 && plugin.DirectInputVersion != m_config.DirectInputVersion)
        return;
    std::ostream& log = GetLogOut();
    const std::string& name = plugin.GetPluginInfo().GetPluginName();
    log << "Creating devices handled by: " << name << std::endl;
    if (qm_kernel::Instance().m_application->QueryIgnoreHIDDriver(name))
    {
        log << "Driver ignored by application.\n\n";
        return;
    }
    quillomard::HIDDriver* driver = plugin.GetHIDDriver();
    quillomard::HIDDriver0* driver0 = CastToHIDDriver0(driver);
    quillomard::HIDDriver8* driver8 = CastToHIDDriver8(driver);
    unsigned int count = 0;
    if (driver0 != nullptr)
    {
        log << "Probing attached devices..." << std::endl;
        count = driver0->ProbeAttachedDevices();
    }
    else if (driver8 != nullptr)
        count = driver8->ProbeAttachedDevices();
    log << "Found " << count << " device(s).\n";

    quillomard::DirectInputProxy8* proxy = CastToDirectInputProxy8(m_proxy);
    // A device that cannot be created is logged and skipped, so one failure does not cost the
    // driver its other devices.
    for (unsigned int index = 0; index < count; ++index)
    {
        quillomard::HumanInterfaceDevice* device = nullptr;
        if (driver0 != nullptr)
            device = driver0->CreateDevice(index);
        else if (driver8 != nullptr)
        {
            // A driver of version 8 runs only with DirectInput 8 open.
            ASSERT(proxy != nullptr, "Kernel internal-error.");
            if (proxy != nullptr)
                device = driver8->CreateDevice(index, *proxy);
        }
        if (device != nullptr)
            m_devices.push_back({&plugin, driver, device});
        else
            log << e_error << "Failed to create device " << index << std::endl << e_info;
    }
    // Called also when the probe found nothing or some devices failed, but not for a driver left
    // out by version or by the application.
    driver->OnDevicesCreated();
    log << std::endl;
}

void HIDManager::ConfirmDevices()
{
    quillomard::Application& application = *qm_kernel::Instance().m_application;
    std::ostream& log = GetLogOut();
    application.BeginConfirmHumanInterfaceDevices();
    std::vector<DeviceEntry> accepted;
    std::vector<DeviceEntry> rejected;
    accepted.reserve(m_devices.size());
    // Any entry not yet in one of the two lists stays in m_devices, so an
    // exception from the application still leaves every device to release.
    for (DeviceEntry& entry : m_devices)
    {
        quillomard::HumanInterfaceDevice& device = *entry.device;
        const quillomard::HumanInterfaceDeviceInfo& info = device.GetDeviceInfo();
        log << e_attention << "HumanInterfaceDevice " << info.GetCreationID() << std::endl
            << e_info;
        info.Dump(log, 0);
        log << "Device caps:\n";
        device.DumpDeviceCaps(log, 1);
        log << "Exposed controllers:\n";
        for (unsigned int c = 0; c < device.GetNumControllers(); ++c)
        {
            quillomard::HIDController& controller = *device.GetController(c);
            log << e_attention << "\tHIDController " << c << std::endl
                << e_info
                << "\tControllerInterfaceName: " << controller.GetControllerInterfaceName()
                << std::endl
                << "\tController info:\n";
            controller.DumpControllerInfo(log, 2);
        }
        // A null driver marks a system device, and the test short-circuits: the application is not
        // asked about the keyboard and mouse and cannot reject them.
        if (entry.driver == nullptr || application.ConfirmHumanInterfaceDevice(device))
            accepted.push_back(entry);
        else
        {
            rejected.push_back(entry);
            log << "Rejected by application.\n";
        }
        log << std::endl;
    }
    // Until this swap m_devices is unchanged and the two lists hold mere copies of its entries.
    // From here the rejected devices are owned by the local list alone and must be released before
    // it goes out of scope.
    m_devices.swap(accepted);
    if (!rejected.empty())
    {
        log << Caption("releasing unused human-interface-devices");
        for (auto entry = rejected.rbegin(); entry != rejected.rend(); ++entry)
            ReleaseEntry(*entry);
        log << std::endl;
    }
    application.EndConfirmHumanInterfaceDevices();
}

// Runs after confirmation, so neither the GUI manager nor the application is connected to a device
// that was rejected and deleted.
void HIDManager::ConnectDevices()
{
    quillomard::Application& application = *qm_kernel::Instance().m_application;
    std::ostream& log = GetLogOut();
    log << "Connecting human-interface-devices to gui-manager.\n";
    qm_kernel::GUIManager_BeginConnectHumanInterfaceDevices();
    for (const DeviceEntry& entry : m_devices)
        qm_kernel::GUIManager_ConnectHumanInterfaceDevice(*entry.device);
    qm_kernel::GUIManager_EndConnectHumanInterfaceDevices();

    log << "Connecting human-interface-devices to application.\n";
    // From here the application may hold devices, also when a call throws.
    m_announcedToApplication = true;
    application.BeginConnectHumanInterfaceDevices(m_config);
    for (const DeviceEntry& entry : m_devices)
        application.ConnectHumanInterfaceDevice(*entry.device);
    application.EndConnectHumanInterfaceDevices();
    log << std::endl;
}

// Nulls the pointer after deletion, so a second call on the same entry does nothing. Sampling is
// stopped first because the sampling thread would otherwise use a deleted device.
void HIDManager::ReleaseEntry(DeviceEntry& entry)
{
    if (entry.device == nullptr)
        return;
    GetLogOut() << "Releasing: " << entry.device->GetDeviceInfo().MakeShortDesc() << std::endl;
    entry.device->StopAsyncSampling();
    delete entry.device;
    entry.device = nullptr;
}

void HIDManager::ReleaseDevices()
{
    for (auto entry = m_devices.rbegin(); entry != m_devices.rend(); ++entry)
        ReleaseEntry(*entry);
    // The other members are aliases of the deleted devices. Clearing them with the list leaves
    // AutoSampleDevices nothing to sample until the next Initialize.
    m_devices.clear();
    m_nonSystemDevices.clear();
    m_systemKeyboard = nullptr;
    m_systemMouse = nullptr;
}

// Users let go before owners delete: application, then GUI manager, then the devices, and
// DirectInput last because devices may have been created through its proxy.
void HIDManager::Cleanup()
{
    // After a failed Initialize the flag is clear, but devices or an open
    // DirectInput may be left: they go all the same.
    if (!m_initialized && m_devices.empty() && m_proxy == nullptr)
        return;
    std::ostream& log = GetLogOut();
    log << Caption("human-interface-device cleanup");
    // An Initialize that failed before the devices were announced leaves the
    // application nothing to let go of.
    if (m_announcedToApplication)
    {
        log << "Disconnecting human-interface-devices from application.\n";
        // Cleared before the call, so that a Cleanup repeated after an exception does not ask the
        // application to disconnect twice. The proxy pointer below is handled the same way.
        m_announcedToApplication = false;
        qm_kernel::Instance().m_application->DisconnectHumanInterfaceDevices();
    }
    log << "Disconnecting human-interface-devices from gui-manager.\n";
    qm_kernel::GUIManager_DisconnectHumanInterfaceDevices();
    ReleaseDevices();
    if (m_proxy != nullptr)
    {
        log << "\nShutting-down DirectInput\n";
        quillomard::DirectInputProxy* proxy = m_proxy;
        m_proxy = nullptr;
        proxy->ReleaseDirectInput();
    }
    log << std::endl;
    m_initialized = false;
}

void HIDManager::ConnectToVideoWindow(quillomard::VideoSubsystemWindow& window)
{
    if (m_connected)
        return;
    std::ostream& log = GetLogOut();
    log << Caption("connecting human-interface-devices to video-window");
    for (const DeviceEntry& entry : m_devices)
    {
        log << "Connecting: " << entry.device->GetDeviceInfo().MakeShortDesc() << std::endl;
        entry.device->ConnectToVideoWindow(entry.driver == nullptr ? &window : nullptr,
                                           window.GetHWND(), window.IsFullscreen());
    }
    log << std::endl;
    // Has to precede the geometry call, which returns at once while the flag is false. The devices
    // thus get their first geometry notification here, before the application sets up asynchronous
    // sampling.
    m_connected = true;
    OnAppWindowGeometryChanged();
    log << Caption("human-interface-device async-sampling setup");
    qm_kernel::Instance().m_application->SetupAsyncHIDSampling();
    log << std::endl;
}

void HIDManager::DisconnectFromVideoWindow()
{
    if (!m_connected)
        return;
    std::ostream& log = GetLogOut();
    log << Caption("disconnecting human-interface-devices from video-window");
    for (auto entry = m_devices.rbegin(); entry != m_devices.rend(); ++entry)
    {
        log << "Disconnecting: " << entry->device->GetDeviceInfo().MakeShortDesc() << std::endl;
        // The sampling thread has to stop while the device is still tied to the window.
        entry->device->StopAsyncSampling();
        entry->device->DisconnectFromVideoWindow();
    }
    log << std::endl;
    m_connected = false;
}

void HIDManager::OnAppWindowActive(bool active)
{
    if (!m_connected)
        return;
    for (const DeviceEntry& entry : m_devices)
        entry.device->OnAppWindowActive(active);
}

void HIDManager::OnAppWindowGeometryChanged()
{
    if (!m_connected)
        return;
    for (const DeviceEntry& entry : m_devices)
        entry.device->OnAppWindowGeometryChanged();
}

namespace
{

// The null check covers the system devices before Initialize and after ReleaseDevices. A device
// with its own sampling thread is left to that thread.
void SampleUnlessAsync(quillomard::HumanInterfaceDevice* device)
{
    if (device != nullptr && !device->IsAsyncSamplingActive())
        device->Sample();
}

} // namespace

// The three switches cover separate sets, as m_nonSystemDevices leaves out the keyboard and mouse,
// so no device is sampled twice in one call. Neither the initialised nor the connected flag is
// checked: without devices the pointers are null and the list is empty.
void HIDManager::AutoSampleDevices()
{
    if (m_autoSamplingConfig.AutoSampleSystemKeyboard)
        SampleUnlessAsync(m_systemKeyboard);
    if (m_autoSamplingConfig.AutoSampleSystemMouse)
        SampleUnlessAsync(m_systemMouse);
    if (m_autoSamplingConfig.AutoSampleNonSystemDevices)
        for (quillomard::HumanInterfaceDevice* device : m_nonSystemDevices)
            SampleUnlessAsync(device);
}
