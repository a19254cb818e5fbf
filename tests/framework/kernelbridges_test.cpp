// The kernel's GUI-manager bridges against a stand-in for the manager: the
// manager's operations are defined here, at link time, and log each call with
// its arguments. (Once the GUI core defines the manager in the library, this
// stand-in gives way to the real one.)
#include "gui/manager.h"

#include "support/testkernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> g_calls;

void Log(const std::string& call)
{
    g_calls.push_back(call);
}

std::string Flag(bool value)
{
    return value ? "true" : "false";
}

std::string Address(const void* p)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(p));
}

} // namespace

namespace quillomard::gui
{

Manager::Manager() {}
Manager::~Manager() {}

// Components that other tests of this program make (an interleaved render
// area) announce themselves; nothing is kept.
void Manager::NotifyObjectCreateDelete(Component&, bool) {}

Manager& Manager::Instance()
{
    static Manager manager;
    return manager;
}

Manager* Manager::InstancePtr()
{
    return &Instance();
}

void Manager::ConnectApplication(bool connect)
{
    Log("ConnectApplication " + Flag(connect));
}
void Manager::NotifyApplicationWindowActive(bool active)
{
    Log("NotifyApplicationWindowActive " + Flag(active));
}
void Manager::NotifyApplicationWindowCreated()
{
    Log("NotifyApplicationWindowCreated");
}
void Manager::BeginConnectHumanInterfaceDevices()
{
    Log("BeginConnectHumanInterfaceDevices");
}
void Manager::ConnectHumanInterfaceDevice(HumanInterfaceDevice& device)
{
    Log("ConnectHumanInterfaceDevice " + Address(&device));
}
void Manager::EndConnectHumanInterfaceDevices()
{
    Log("EndConnectHumanInterfaceDevices");
}
void Manager::DisconnectHumanInterfaceDevices()
{
    Log("DisconnectHumanInterfaceDevices");
}
void Manager::SetTolerateMissingInputDevice(bool tolerate)
{
    Log("SetTolerateMissingInputDevice " + Flag(tolerate));
}
void Manager::ConnectVideoRenderer(VideoRenderer& renderer)
{
    Log("ConnectVideoRenderer " + Address(&renderer));
}
void Manager::DisconnectVideoRenderer()
{
    Log("DisconnectVideoRenderer");
}
void Manager::CreateVideoResources(bool afterReset)
{
    Log("CreateVideoResources " + Flag(afterReset));
}
void Manager::ReleaseVideoResources(bool beforeReset)
{
    Log("ReleaseVideoResources " + Flag(beforeReset));
}
void Manager::OnWindowResize(unsigned int width, unsigned int height)
{
    Log("OnWindowResize " + std::to_string(width) + " " + std::to_string(height));
}

} // namespace quillomard::gui

namespace quillomard
{
namespace
{

using testing_support::TestKernel;

TEST(KernelBridges, GUIManagerBridgesForwardTheirArgumentsUnchanged)
{
    g_calls.clear();
    // Only the addresses travel; the objects are never touched.
    alignas(16) char deviceStorage[16];
    alignas(16) char rendererStorage[16];
    auto& device = reinterpret_cast<HumanInterfaceDevice&>(deviceStorage);
    auto& renderer = reinterpret_cast<VideoRenderer&>(rendererStorage);

    TestKernel::GUIManager_ConnectApplication(true);
    TestKernel::GUIManager_ConnectApplication(false);
    TestKernel::GUIManager_NotifyApplicationWindowActive(true);
    TestKernel::GUIManager_NotifyApplicationWindowCreated();
    TestKernel::GUIManager_BeginConnectHumanInterfaceDevices();
    TestKernel::GUIManager_ConnectHumanInterfaceDevice(device);
    TestKernel::GUIManager_EndConnectHumanInterfaceDevices();
    TestKernel::GUIManager_DisconnectHumanInterfaceDevices();
    TestKernel::GUIManager_SetTolerateMissingInputDevice(true);
    TestKernel::GUIManager_ConnectVideoRenderer(renderer);
    TestKernel::GUIManager_DisconnectVideoRenderer();
    TestKernel::GUIManager_CreateVideoResources(true);
    TestKernel::GUIManager_ReleaseVideoResources(false);
    TestKernel::GUIManager_OnWindowResize(640, 480);

    const std::vector<std::string> expected = {
        "ConnectApplication true",
        "ConnectApplication false",
        "NotifyApplicationWindowActive true",
        "NotifyApplicationWindowCreated",
        "BeginConnectHumanInterfaceDevices",
        "ConnectHumanInterfaceDevice " + Address(&device),
        "EndConnectHumanInterfaceDevices",
        "DisconnectHumanInterfaceDevices",
        "SetTolerateMissingInputDevice true",
        "ConnectVideoRenderer " + Address(&renderer),
        "DisconnectVideoRenderer",
        "CreateVideoResources true",
        "ReleaseVideoResources false",
        "OnWindowResize 640 480",
    };
    EXPECT_EQ(g_calls, expected);
}

} // namespace
} // namespace quillomard
