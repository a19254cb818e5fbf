// The DirectInput 8 proxy plug-in, and both DirectX plug-ins in the kernel's
// plug-in manager.
#include "private/dinput8_proxy.h"
#include "private/pluginmanager.h"

#include "dxpluginfixture.h"

#include "basetools/namedparameter.h"
#include "framework/directinputproxy.h"
#include "framework/frameworkexceptions.h"
#include "platform/dinput/dinput.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{

using namespace quillomard;
using kernel_test::DXPluginsTest;
using kernel_test::kErrorTextsFile;
using kernel_test::kNotInitialized;
using kernel_test::kProxyFile;

// Nothing here calls CreateDirectInput, so names, identifiers and data formats have to be
// available from the plug-in object alone.
TEST_F(DXPluginsTest, ProxyDescribesItselfAndHandsOutThePlatformsRecords)
{
    const auto plugin = Load(kProxyFile);
    ASSERT_NE(plugin, nullptr);
    ExpectOneDescriptor(*plugin);
    ExpectInfo(plugin->GetPluginInfo(), PluginType_DirectInputProxy, "Std.DirectInputProxy.8",
               "DirectInput8 static-entry-point wrapper");

    // The wrapper hands out the general plug-in type; the cast checks that the object built inside
    // the loaded library really has the proxy's interface.
    auto* proxy = dynamic_cast<DirectInputProxy8*>(plugin->GetPluginObject());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetDirectInputProxyInterfaceName(), "DirectInputProxy8");
    EXPECT_FALSE(proxy->IsAllowedFullscreenExclusiveMode());
    NamedParameter parameter;
    EXPECT_FALSE(proxy->GetPluginParameter("Anything", parameter));

    // The platform's own records, whether or not the object exists.
    ASSERT_NE(proxy->GetGUID_SysKeyboard(), nullptr);
    EXPECT_EQ(*proxy->GetGUID_SysKeyboard(), platform::GUID_SysKeyboard);
    ASSERT_NE(proxy->GetGUID_SysMouse(), nullptr);
    EXPECT_EQ(*proxy->GetGUID_SysMouse(), platform::GUID_SysMouse);
    using Accessor = const platform::DIDATAFORMAT* (DirectInputProxy8::*)();
    // Each row pairs an accessor with the record it must return and that record's object count,
    // size in bytes and axis mode. The basic mouse has three 4-byte axes and four 1-byte buttons,
    // so 7 objects in 16 bytes; the second mouse format has eight buttons, so 11 objects in 20
    // bytes.
    const struct
    {
        Accessor accessor;
        const platform::DIDATAFORMAT* expected;
        std::uint32_t objects;
        std::uint32_t dataSize;
        std::uint32_t axisMode;
    } formats[] = {
        {&DirectInputProxy8::GetDataFormat_Keyboard, &platform::c_dfDIKeyboard, 256, 256,
         platform::DIDF_RELAXIS},
        {&DirectInputProxy8::GetDataFormat_Mouse, &platform::c_dfDIMouse, 7, 16,
         platform::DIDF_RELAXIS},
        {&DirectInputProxy8::GetDataFormat_Mouse2, &platform::c_dfDIMouse2, 11, 20,
         platform::DIDF_RELAXIS},
        {&DirectInputProxy8::GetDataFormat_Joystick, &platform::c_dfDIJoystick, 44, 80,
         platform::DIDF_ABSAXIS},
        {&DirectInputProxy8::GetDataFormat_Joystick2, &platform::c_dfDIJoystick2, 164, 272,
         platform::DIDF_ABSAXIS},
    };
    for (const auto& f : formats)
    {
        const platform::DIDATAFORMAT* format = (proxy->*f.accessor)();
        // Addresses are compared, so an equal copy would not pass. The object count differs in
        // every row and so names the failing one.
        ASSERT_EQ(format, f.expected) << f.objects;
        EXPECT_EQ(format->dwNumObjs, f.objects);
        EXPECT_EQ(format->dwDataSize, f.dataSize) << f.objects;
        EXPECT_EQ(format->dwFlags, f.axisMode) << f.objects;
    }
}

// The proxy's ownership is read from the reference counts that AddRef and Release return, since
// the proxy itself shows only a pointer.
TEST_F(DXPluginsTest, ProxyHoldsOneDirectInputObjectAndGivesItBackOnce)
{
    const auto plugin = Load(kProxyFile);
    ASSERT_NE(plugin, nullptr);
    auto* proxy = dynamic_cast<DirectInputProxy8*>(plugin->GetPluginObject());
    ASSERT_NE(proxy, nullptr);

    // Never created: releasing does nothing.
    proxy->ReleaseDirectInput();
    EXPECT_EQ(proxy->GetDirectInput8(), nullptr);

    proxy->CreateDirectInput();
    // This pointer is borrowed: the getter adds no reference, so the test must not release it on
    // the proxy's behalf.
    platform::IDirectInput8A* const directInput = proxy->GetDirectInput8();
    ASSERT_NE(directInput, nullptr);
    // A second creation makes nothing and takes no second reference.
    proxy->CreateDirectInput();
    EXPECT_EQ(proxy->GetDirectInput8(), directInput);
    // A result of 2 means exactly one reference was held before, the proxy's own. Had the second
    // creation or a getter taken another, this would read 3. The Release below restores the
    // balance.
    EXPECT_EQ(directInput->AddRef(), 2u);
    EXPECT_EQ(directInput->Release(), 1u);

    // The object works: the system keyboard opens in the proxy's format.
    platform::IDirectInputDevice8A* keyboard = nullptr;
    ASSERT_EQ(directInput->CreateDevice(*proxy->GetGUID_SysKeyboard(), &keyboard, nullptr),
              platform::DI_OK);
    EXPECT_EQ(keyboard->SetDataFormat(proxy->GetDataFormat_Keyboard()), platform::DI_OK);
    // The device is given back before the proxy lets go of the object that made it.
    keyboard->Release();

    proxy->ReleaseDirectInput();
    EXPECT_EQ(proxy->GetDirectInput8(), nullptr);
    // With the pointer already cleared, this second release has nothing to act on and cannot drop
    // the count twice.
    proxy->ReleaseDirectInput();

    // Created again, and deleted while created: the object comes back once.
    proxy->CreateDirectInput();
    platform::IDirectInput8A* const again = proxy->GetDirectInput8();
    ASSERT_NE(again, nullptr);
    // The extra reference keeps the object alive past the deletion so that its count can still be
    // read: 1 becomes 2 here, 1 when the proxy goes and 0 at the final Release. A proxy that kept
    // its reference would leave 1.
    again->AddRef();
    plugin->DeletePluginObject();
    EXPECT_EQ(again->Release(), 0u);
}

// The proxy's class as the plug-in builds it, on a stand-in for the platform's
// creation that fails once and then creates.
int g_creations = 0;

platform::HRESULT FailOnceThenCreate(std::uint32_t version, const platform::GUID& interfaceId,
                                     void** object, platform::IUnknown* outer)
{
    // Counted before the outcome is chosen, so call 1 fails and later calls reach the platform;
    // the total shows how often the proxy really asked.
    ++g_creations;
    EXPECT_EQ(version, 0x0800u);
    EXPECT_EQ(interfaceId, platform::IID_IDirectInput8A);
    EXPECT_EQ(outer, nullptr);
    if (g_creations == 1)
        return platform::DIERR_OUTOFMEMORY;
    return platform::DirectInput8Create(version, interfaceId, object, outer);
}

TEST(DInput8Proxy, FailedCreationThrowsAndLeavesTheProxyWithoutAnObject)
{
    // The counter is global, so it is reset for the case where the test is repeated in one
    // process.
    g_creations = 0;
    // The creation function is passed in, so this test needs no plug-in file and no fixture.
    dinput8_proxy proxy(&FailOnceThenCreate);
    try
    {
        proxy.CreateDirectInput();
        ADD_FAILURE() << "no exception";
    }
    catch (const DirectInputProxyException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Failed to create DirectInput8 object.");
        // Only part of the path is matched, because the recorded file name may carry directories
        // that depend on the build.
        EXPECT_NE(e.GetFile().find("dinput8_proxy.cpp"), std::string::npos) << e.GetFile();
        EXPECT_GT(e.GetLine(), 0u);
    }
    EXPECT_EQ(proxy.GetDirectInput8(), nullptr);

    // Not stuck: the next creation succeeds, and one after it calls nothing.
    proxy.CreateDirectInput();
    EXPECT_NE(proxy.GetDirectInput8(), nullptr);
    proxy.CreateDirectInput();
    // Three creation requests reach the function twice: one fails, one succeeds, and the last
    // finds the object already there.
    EXPECT_EQ(g_creations, 2);
}

// ---- Through the plug-in manager ------------------------------------------------

TEST_F(DXPluginsTest, ManagerTakesBothAsTheirKindsAndTeardownLeavesNoText)
{
    // Both files must be in the directory before LoadPlugins reads it.
    sandbox.AddPlugin(kProxyFile);
    sandbox.AddPlugin(kErrorTextsFile);
    auto manager = std::make_unique<PluginManager>();
    manager->LoadPlugins(sandbox.Plugins().string());
    ASSERT_EQ(manager->GetNumPlugins(), 2u);
    manager->ScanGenericExtensions();
    manager->ScanDirectInputProxies();

    // The error texts are the kernel's extension, as start-up looks for it.
    GenericExtensionPlugin* extension =
        manager->FindKernelGenericExtension(std::string(), "LibWrapperDXErr8");
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->GetPluginInfo().GetPluginName(), "Std.GenericExtension.LibWrapperDXErr8");
    // Being found as the kernel's extension, it is not also counted among the application's.
    EXPECT_EQ(manager->GetNumApplicationGenericExtensions(), 0u);
    auto* wrapper = dynamic_cast<LibWrapperDXErr8*>(extension->GetGenericExtension());
    ASSERT_NE(wrapper, nullptr);

    DirectInputProxyPlugin* proxy = manager->FindDirectInputProxyPlugin(8);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetPluginInfo().GetPluginName(), "Std.DirectInputProxy.8");
    EXPECT_EQ(proxy->InterfaceName, "DirectInputProxy8");
    EXPECT_NE(CastToDirectInputProxy8(proxy->GetDirectInputProxy()), nullptr);
    // The file name carries the variant's suffix, so the expected heading is put together at run
    // time.
    EXPECT_TRUE(kernel_test::Contains(text.str(), "[" + kProxyFile +
                                                      "]\n\tDirectInputProxyInterfaceName: "
                                                      "DirectInputProxy8\n"
                                                      "\tDirectInputVersion...........: 8\n\n"));

    // Initialised so that there is a working text for the teardown to take away; without this the
    // last check would pass trivially.
    wrapper->Initialize();
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(platform::DIERR_INPUTLOST),
              "Access to the device was lost; it must be acquired again.");
    // Destroying the manager ends the plug-ins, so extension, wrapper and proxy dangle from here
    // on. The static text function belongs to the test program and can still be called.
    manager.reset();
    EXPECT_FALSE(IsLoaded(kErrorTextsFile));
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(platform::DIERR_INPUTLOST), kNotInitialized);
}

} // namespace
