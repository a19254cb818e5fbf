// The kernel-interface operations beside video: execution flags, the kernel
// thread, the gated requests and the observer lists.
#include "pluginfixture.h"

#include "framework/directinputconfig.h"
#include "framework/kernelobservers.h"
#include "platform/thread.h"
#include "private/appsubsystems.h"
#include "private/hidmanager.h"

#include "dataobjects/checkmessages.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace quillomard;
using kernel_test::Contains;
using testing_support::Asserted;
using testing_support::CheckMessages;

// Lends the kernel a HID manager, application subsystems and two observer lists that live in the
// test object, so that a test can look directly at what a kernel call did to them.
class KernelInterfaceTest : public kernel_test::PluginFixture
{
protected:
    KernelInterfaceTest()
    {
        kernel.m_hidManager = &hid;
        kernel.m_appSubsystems = &subsystems;
        kernel.m_frameObservers = &frameObservers;
        kernel.m_reconfigObservers = &reconfigObservers;
    }
    ~KernelInterfaceTest() override
    {
        // These members are destroyed right after this body, before the base fixture is torn down,
        // so the kernel must not keep pointing at them.
        kernel.m_hidManager = nullptr;
        kernel.m_appSubsystems = nullptr;
        kernel.m_frameObservers = nullptr;
        kernel.m_reconfigObservers = nullptr;
    }

    HIDManager hid;
    AppSubsystems subsystems;
    std::vector<FrameObserver*> frameObservers;
    std::vector<ReconfigObserver*> reconfigObservers;
};

TEST_F(KernelInterfaceTest, ExecutionParamsKeepDeveloperModeAndSteerAutoSampling)
{
    // Set directly on the kernel, because SetExecutionParams is expected to keep the mode it
    // finds: the call below asks for false, and true is still read back.
    kernel.m_executionParams.DeveloperMode = true;
    KernelExecutionParams params(false);
    params.DeveloperMode = false;
    params.AutoSampleSystemMouse = false;
    params.AutoDrawGUI = false;
    kernel.SetExecutionParams(params);

    KernelExecutionParams now(false);
    kernel.GetExecutionParams(now);
    EXPECT_TRUE(now.DeveloperMode);
    EXPECT_FALSE(now.AutoDrawGUI);
    EXPECT_FALSE(now.AutoSampleSystemMouse);
    // The sampling switches must reach the HID manager as well as the kernel's own parameters. The
    // keyboard's was not touched above and stays on.
    EXPECT_FALSE(hid.GetAutoSamplingConfig().AutoSampleSystemMouse);
    EXPECT_TRUE(hid.GetAutoSamplingConfig().AutoSampleSystemKeyboard);
    // The expected log is built from the parameters read back, so the kernel has to log those in
    // effect and not those it was asked for.
    std::ostringstream dump;
    now.Dump(dump, 1);
    EXPECT_EQ(text.str(), "KernelCommand: SetExecutionParams\n" + dump.str() + "\n");
}

TEST_F(KernelInterfaceTest, ThreadInfoStoresWhatTheThreadTook)
{
    // Makes the calling thread the kernel thread. The ID 12345 asked for below does not replace
    // it: the info read back carries this thread's own ID and a handle.
    kernel.RecordKernelThread();
    KernelThreadInfo asked;
    asked.ThreadID = 12345;
    asked.Priority = platform::THREAD_PRIORITY_HIGHEST;
    asked.EnablePriorityBoost = false;
    kernel.SetKernelThreadInfo(asked);

    KernelThreadInfo info;
    kernel.GetKernelThreadInfo(info);
    EXPECT_EQ(info.ThreadID, platform::GetCurrentThreadId());
    EXPECT_NE(info.ThreadHandle, nullptr);
    EXPECT_EQ(info.Priority, platform::THREAD_PRIORITY_HIGHEST);
    EXPECT_FALSE(info.EnablePriorityBoost);
    // Asks the thread itself, since the stored value alone would not show that the priority was
    // applied.
    EXPECT_EQ(platform::GetThreadPriority(info.ThreadHandle), platform::THREAD_PRIORITY_HIGHEST);
    std::ostringstream dump;
    info.Dump(dump, 1);
    EXPECT_EQ(text.str(), "KernelCommand: SetKernelThreadInfo\n" + dump.str() + "\n");

    // A priority the thread refuses leaves the one it has.
    asked.Priority = 5;
    // The two settings are taken independently: priority 5 is refused, yet the boost goes from
    // false to true in the same call.
    asked.EnablePriorityBoost = true;
    kernel.SetKernelThreadInfo(asked);
    kernel.GetKernelThreadInfo(info);
    EXPECT_EQ(info.Priority, platform::THREAD_PRIORITY_HIGHEST);
    EXPECT_TRUE(info.EnablePriorityBoost);
}

TEST_F(KernelInterfaceTest, RequestsAreTakenOnlyInTheFrameLoopAndOncePerFrame)
{
    DirectInputConfig config;
    config.UseAtDeviceInit = false;
    const struct
    {
        const char* name;
        std::function<void()> request;
        // A pointer to member, so that the loop can read and reset each request's own flag through
        // kernel.*r.flag.
        bool qm_kernel::*flag;
    } requests[] = {
        {"RequestShutdown", [&] { kernel.RequestShutdown(); }, &qm_kernel::m_shutdownRequested},
        {"RequestHIDReconfig", [&] { kernel.RequestHIDReconfig(config, 9); },
         &qm_kernel::m_hidReconfigRequested},
        {"RequestSubsystemReconfig", [&] { kernel.RequestSubsystemReconfig(4); },
         &qm_kernel::m_subsystemReconfigRequested},
        {"RequestGenericReconfig", [&] { kernel.RequestGenericReconfig(6); },
         &qm_kernel::m_genericReconfigRequested},
    };
    const std::string refused = "Command not allowed outside of frame-loop. Ignoring.\n";
    for (const auto& r : requests)
    {
        const std::string line = std::string("KernelCommand: ") + r.name + "\n";
        text.str("");
        kernel.m_inFrameLoop = false;
        r.request();
        EXPECT_FALSE(kernel.*r.flag) << r.name;
        EXPECT_EQ(text.str(), line + refused) << r.name;
        if (r.flag == &qm_kernel::m_hidReconfigRequested) // a refused request stores nothing
        {
            // This relies on the order in the loop: the refused call comes before the accepted
            // one, which will store 9.
            EXPECT_EQ(hid.GetRequestFlags(), 0u);
        }

        text.str("");
        // An accepted request clears m_inFrameLoop itself, which is what limits a frame to one
        // request. The flag is then reset by hand, so that it stays false only if the repeated
        // call was refused. The log holds the command line twice and one refusal, as the first
        // call was taken.
        kernel.m_inFrameLoop = true;
        r.request();
        EXPECT_TRUE(kernel.*r.flag) << r.name;
        EXPECT_FALSE(kernel.m_inFrameLoop) << r.name;
        kernel.*r.flag = false;
        r.request();
        EXPECT_FALSE(kernel.*r.flag) << r.name;
        EXPECT_EQ(text.str(), line + line + refused) << r.name;
    }
    // The accepted calls passed their arguments on: flags 9 and the changed config to the HID
    // manager, 6 to the kernel.
    EXPECT_EQ(hid.GetRequestFlags(), 9u);
    EXPECT_FALSE(hid.GetRequestedConfig().UseAtDeviceInit);
    EXPECT_EQ(kernel.m_genericReconfigArgument, 6u);
}

TEST_F(KernelInterfaceTest, WithoutDevicesTheInputAnswersAreEmpty)
{
    EXPECT_EQ(kernel.GetNumHumanInterfaceDevices(), 0u);
    EXPECT_EQ(kernel.GetNumHIDDrivers(), 0u);
    DirectInputConfig config;
    // Starts from the opposite value, so the true found afterwards must have been written by
    // GetDirectInputConfig.
    config.EnableDirectInput = false;
    kernel.GetDirectInputConfig(config);
    EXPECT_TRUE(config.EnableDirectInput);
    HumanInterfaceDevice* device = nullptr;
    // With no devices even index 0 is out of range; the call reports that and yields null.
    EXPECT_EQ(CheckMessages([&] { device = kernel.GetHumanInterfaceDevice(0); }),
              Asserted({"Human-interface-device index out-of-range."}));
    EXPECT_EQ(device, nullptr);
}

// Does nothing when called, as the test needs only distinct addresses to put in the list.
class QuietFrameObserver : public FrameObserver
{
public:
    void OnFrame(bool&, unsigned int, double) override {}
};

TEST_F(KernelInterfaceTest, ObserversAreKeptOnceAndRemovedFirstFound)
{
    QuietFrameObserver a, b;
    kernel.RegisterFrameObserver(&a);
    // A second registration of the same observer adds no entry, and below, a second removal of one
    // already gone leaves the list as it is.
    kernel.RegisterFrameObserver(&a);
    kernel.RegisterFrameObserver(&b);
    EXPECT_EQ(frameObservers, (std::vector<FrameObserver*>{&a, &b}));
    kernel.UnregisterFrameObserver(&b);
    kernel.UnregisterFrameObserver(&b);
    EXPECT_EQ(frameObservers, (std::vector<FrameObserver*>{&a}));
    kernel.UnregisterAllFrameObservers();
    EXPECT_TRUE(frameObservers.empty());

    // Changing a list while its observers are told is reported.
    kernel.m_frameObserverChangesAllowed = false;
    // Each list has its own switch, so both are turned off and one call is made on each, giving
    // one message per list in call order.
    kernel.m_reconfigObserverChangesAllowed = false;
    EXPECT_EQ(CheckMessages(
                  [&]
                  {
                      kernel.RegisterFrameObserver(&a);
                      kernel.UnregisterAllReconfigObservers();
                  }),
              Asserted({"Register/Unregister frame observer not allowed.",
                        "Register/Unregister reconfig observer not allowed."}));
    kernel.m_frameObserverChangesAllowed = true;
    kernel.m_reconfigObserverChangesAllowed = true;
}

} // namespace
