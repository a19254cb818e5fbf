/*
 * Drives a plug-in manager through loading and its five scans, with test plug-ins copied into a
 * sandbox directory, and checks what is kept, what is unloaded and what the log says. The fixture
 * registers ScanApplication with the kernel, and its answers steer the scans; one test swaps in an
 * application that overrides nothing. Load must come before Scan, which works on the plug-ins
 * already loaded. The refusal test takes a new directory and manager for each case, because a
 * refusing scan throws and ends the sequence.
 */
#include "private/pluginmanager.h"

#include "pluginfixture.h"

#include "basetools/namedparameter.h"
#include "framework/application.h"
#include "framework/frameworkexceptions.h"
#include "framework/videoprofile.h"

#include <functional>
#include <vector>

namespace
{

using namespace quillomard;
using kernel_test::Contains;

// Accepts the one application extension, every DirectInput version and most
// drivers and renderers, and logs the proxies and drivers it is offered; moves driver A to the
// front of the queue, gives the driver it rejects the final priority a test chooses, and filters
// the "Filtered" video subsystem's profile down to nothing.
class ScanApplication : public Application
{
public:
    // The name is recorded before the verdict, so the list also holds refused extensions. An
    // extension missing from it was never offered, which is how the test recognises the kernel's
    // own.
    bool ConfirmGenericExtension(const std::string& pluginName, const std::string&) override
    {
        offeredExtensions.push_back(pluginName);
        return pluginName == "Test.Extension.Application";
    }
    // The log line marks the moment of the question, so a test can compare its position with the
    // proxy blocks the manager writes.
    bool ConfirmDirectInputVersion(unsigned int version) override
    {
        GetLogOut() << "ConfirmDirectInputVersion " << version << std::endl;
        return true;
    }
    // finalPriority is read and written by reference: left alone, a driver keeps the priority it
    // came with. Test.HID.A goes from its default 30 to 1.
    bool ConfirmHIDDriver(const std::string& pluginName, unsigned int,
                          unsigned int& finalPriority) override
    {
        GetLogOut() << "ConfirmHIDDriver " << pluginName << std::endl;
        if (pluginName == "Test.HID.A")
            finalPriority = 1;
        if (pluginName != "Test.HID.Rejected")
            return true;
        // The priority is set although the driver is refused. The manager still logs it and
        // compares it with those of the other drivers, so a value of 10 here clashes with
        // kscan_hid_b.
        finalPriority = rejectedDriverPriority;
        return false;
    }
    void FilterVideoProfile(const VideoProfile& offered, VideoProfile& kept) override
    {
        // Clearing the kept profile is how an application turns a subsystem down. For other
        // subsystems the profile stays as it was passed in.
        if (offered.GetDriverDescription() == "Test.Video.Filtered")
            kept.Clear();
    }
    bool ConfirmVideoRenderer(const std::string& pluginName, const std::string&) override
    {
        return pluginName != "Test.Renderer.Rejected";
    }

    std::vector<std::string> offeredExtensions;
    unsigned int rejectedDriverPriority = 5;
};

class PluginManagerTest : public kernel_test::PluginFixture
{
protected:
    PluginManagerTest() { kernel.m_application = &application; }
    // Runs before the members are destroyed, so the kernel no longer points at the application
    // when that goes.
    ~PluginManagerTest() override { kernel.m_application = nullptr; }

    void Load(std::initializer_list<const char*> files)
    {
        // The copies must be in place first, since LoadPlugins reads the directory.
        AddPlugins(files);
        manager.LoadPlugins(sandbox.Plugins().string());
    }
    // The scans after the application's selection, in start-up's order.
    void Scan()
    {
        manager.ScanGenericExtensions();
        manager.ScanDirectInputProxies();
        manager.ScanHIDDrivers();
        manager.ScanVideoSubsystems();
        // Has to follow the subsystem scan: a renderer is matched by interface name against the
        // subsystems left usable, and subsystems that no kept renderer needs are discarded here.
        manager.ScanVideoRenderers();
    }
    std::string Log() const { return text.str(); }

    ScanApplication application;
    // Declared last, so it is destroyed first, while the log stream is still attached to the
    // kernel: plug-in objects write a line when they are destroyed, and the base destructor
    // detaches the log only afterwards.
    PluginManager manager;
};

TEST_F(PluginManagerTest, ScansKeepWhatTheKernelAndTheApplicationAccept)
{
    Load({"kscan_ext_app", "kscan_ext_kernel", "kscan_ext_unused", "kscan_proxy_8",
          "kscan_proxy_8b", "kscan_proxy_liar", "kscan_proxy_unknown", "kscan_hid_a", "kscan_hid_b",
          "kscan_hid_liar", "kscan_hid_rejected", "kscan_vss_a", "kscan_vss_b",
          "kscan_vss_filtered", "kscan_vss_noprofile", "kscan_vr_a", "kscan_vr_filtered",
          "kscan_vr_orphan", "kscan_vr_rejected"});
    // Three extensions and four each of proxies, drivers, subsystems and renderers make 19. The
    // count near the end of the test builds on this number.
    ASSERT_EQ(manager.GetNumPlugins(), 19u);
    Scan();
    const std::string log = Log();

    // Generic extensions: the kernel's is never offered to the application.
    EXPECT_EQ(application.offeredExtensions,
              (std::vector<std::string>{"Test.Extension.Application", "Test.Extension.Unused"}));
    EXPECT_TRUE(Contains(log, "[kscan_ext_kernel]\n\tGenericExtensionInterfaceName: "
                              "LibWrapperDXErr8\n\n"));
    EXPECT_TRUE(Contains(log, "Used by kernel:\n\t[kscan_ext_kernel]\n\nUsed by application:\n"
                              "\t[kscan_ext_app]\n\n"));
    // These two stop the test on a wrong count, so that index 0 below is valid.
    ASSERT_EQ(manager.GetNumKernelGenericExtensions(), 1u);
    ASSERT_EQ(manager.GetNumApplicationGenericExtensions(), 1u);
    GenericExtensionPlugin* const kernelExtension = manager.GetKernelGenericExtension(0);
    GenericExtensionPlugin* const applicationExtension = manager.GetApplicationGenericExtension(0);
    EXPECT_EQ(kernelExtension, manager.FindPlugin("Test.Extension.Kernel"));
    EXPECT_EQ(applicationExtension, manager.FindPlugin("Test.Extension.Application"));
    // The two flags exclude each other here: an extension the kernel claims is not also marked as
    // the application's.
    EXPECT_TRUE(kernelExtension->UsedByKernel && !kernelExtension->UsedByApplication);
    EXPECT_TRUE(applicationExtension->UsedByApplication && !applicationExtension->UsedByKernel);

    // Finds by plug-in name (exact) and interface name; neither finds nothing.
    using Find =
        GenericExtensionPlugin* (PluginManager::*)(const std::string&, const std::string&) const;
    // Pointers to members let one table run the same kinds of lookup against both lists.
    const Find kernelFind = &PluginManager::FindKernelGenericExtension;
    const Find applicationFind = &PluginManager::FindApplicationGenericExtension;
    // When both names are given, both must match: Test.Extension.Kernel together with
    // Test.Interface finds nothing. Each finder sees its own list only, so the application's
    // finder does not return the kernel's LibWrapperDXErr8.
    const struct
    {
        Find find;
        const char* pluginName;
        const char* interfaceName;
        GenericExtensionPlugin* expected;
    } finds[] = {
        {kernelFind, "", "", nullptr},
        {kernelFind, "", "LibWrapperDXErr8", kernelExtension},
        {kernelFind, "Test.Extension.Kernel", "", kernelExtension},
        {kernelFind, "Test.Extension.Kernel", "LibWrapperDXErr8", kernelExtension},
        {kernelFind, "test.extension.kernel", "", nullptr},
        {kernelFind, "Test.Extension.Kernel", "Test.Interface", nullptr},
        {kernelFind, "", "Test.Interface", nullptr},
        {applicationFind, "", "", nullptr},
        {applicationFind, "", "Test.Interface", applicationExtension},
        {applicationFind, "Test.Extension.Application", "", applicationExtension},
        {applicationFind, "", "LibWrapperDXErr8", nullptr},
        {applicationFind, "Test.Extension.Unused", "", nullptr},
    };
    for (const auto& c : finds)
        EXPECT_EQ((manager.*c.find)(c.pluginName, c.interfaceName), c.expected)
            << c.pluginName << " / " << c.interfaceName;

    // DirectInput proxies: only those that implement their interface. Every
    // proxy, and below every driver, is offered before the first is logged.
    const std::size_t proxyBlock = log.find("[kscan_proxy_8]\n\tDirectInputProxyInterfaceName");
    // A missing block would give npos, the largest size_t, and the comparison below would then
    // pass for the wrong reason.
    ASSERT_NE(proxyBlock, std::string::npos);
    // rfind takes the last question about version 8, and the next check finds no question after
    // the block starts. Together they show that asking is finished before logging begins.
    EXPECT_LT(log.rfind("ConfirmDirectInputVersion 8\n"), proxyBlock);
    EXPECT_EQ(log.find("ConfirmDirectInputVersion", proxyBlock), std::string::npos);
    // The interface name and version look right, yet the proxy is dropped: the claim alone is not
    // enough, the object must really implement the interface.
    EXPECT_TRUE(Contains(log, "[kscan_proxy_liar]\n\tDirectInputProxyInterfaceName: "
                              "DirectInputProxy8\n\tDirectInputVersion...........: 8\n"
                              "\tUnsupported DirectInputProxy interface\n\n"));
    // An interface name the kernel does not know is not parsed for its digit: DirectInputProxy9 is
    // logged with version 2147483647, not 9.
    EXPECT_TRUE(Contains(log, "[kscan_proxy_unknown]\n\tDirectInputProxyInterfaceName: "
                              "DirectInputProxy9\n\tDirectInputVersion...........: 2147483647\n"
                              "\tUnsupported DirectInputProxy interface\n\n"));
    ASSERT_NE(manager.FindDirectInputProxyPlugin(8), nullptr);
    // kscan_proxy_8b stays loaded as well, but the lookup for version 8 gives Test.Proxy.Eight.
    EXPECT_EQ(manager.FindDirectInputProxyPlugin(8), manager.FindPlugin("Test.Proxy.Eight"));
    EXPECT_EQ(manager.FindDirectInputProxyPlugin(kUnsupportedDirectInputVersion), nullptr);

    // HID drivers: the queue in final-priority order, whatever the load order.
    const std::size_t driverBlock = log.find("[kscan_hid_a]\n\tHIDDriverInterfaceName");
    ASSERT_NE(driverBlock, std::string::npos);
    // The refused driver's question also precedes the first block. Had it never been asked, find
    // would return npos and the check would fail.
    EXPECT_LT(log.find("ConfirmHIDDriver Test.HID.Rejected\n"), driverBlock);
    EXPECT_TRUE(Contains(log, "[kscan_hid_a]\n\tHIDDriverInterfaceName: HIDDriver8\n"
                              "\tDirectInputVersion....: 8\n\tDefaultPriority.......: 30\n"
                              "\tFinalPriority.........: 1\n\n"));
    // The application left this driver's priority alone, so default and final are both 20. It
    // falls out because its object does not implement the interface it names.
    EXPECT_TRUE(Contains(log,
                         "[kscan_hid_liar]\n\tHIDDriverInterfaceName: HIDDriver0\n"
                         "\tDirectInputVersion....: 0\n\tDefaultPriority.......: 20\n"
                         "\tFinalPriority.........: 20\n\tUnsupported HIDDriver interface\n\n"));
    // The 5 comes from rejectedDriverPriority, so the refused driver's new priority is logged even
    // though it never enters the queue.
    EXPECT_TRUE(Contains(log, "\tFinalPriority.........: 5\n\tRejected by application\n\n"));
    // A comes first with 1 and B follows with 10. Without the application's change A would have 30
    // and come second.
    EXPECT_TRUE(Contains(
        log, "Final human-interface-device-driver queue:\n[kscan_hid_a]\n[kscan_hid_b]\n\n"));
    ASSERT_EQ(manager.GetNumHIDDrivers(), 2u);
    EXPECT_EQ(manager.GetHIDDriverPlugin(0), manager.FindPlugin("Test.HID.A"));
    EXPECT_EQ(manager.GetHIDDriverPlugin(1)->DirectInputVersion, 0u);

    // Video subsystems and renderers.
    EXPECT_TRUE(Contains(log, "[kscan_vss_noprofile]\n\tCannot build video-profile.\n\n"));
    EXPECT_TRUE(Contains(log, "\n\tVideo-subsystem filtered-out by application.\n\n"));
    // kscan_vss_b still counts as usable here, as renderers have not been scanned yet. It goes
    // only in the discard step checked below.
    EXPECT_TRUE(Contains(log, "Usable video-subsystems:\n[kscan_vss_a]\n[kscan_vss_b]\n\n"));
    // Both this renderer and the orphan would be accepted by ConfirmVideoRenderer, so their loss
    // is due to the missing subsystem alone.
    EXPECT_TRUE(Contains(log, "[kscan_vr_filtered]\n\tVideoRendererInterfaceName.: VideoRendererF\n"
                              "\tVideoSubsystemInterfaceName: VideoSubsystemF\n"
                              "\tCannot find matching video-subsystem.\n\n"));
    EXPECT_TRUE(Contains(log, "[kscan_vr_orphan]\n\tVideoRendererInterfaceName.: VideoRendererO\n"
                              "\tVideoSubsystemInterfaceName: VideoSubsystemZ\n"
                              "\tCannot find matching video-subsystem.\n\n"));
    // This one does have its subsystem, VideoSubsystemA, so only the application's refusal removes
    // it.
    EXPECT_TRUE(Contains(log, "[kscan_vr_rejected]\n\tVideoRendererInterfaceName.: VideoRendererA\n"
                              "\tVideoSubsystemInterfaceName: VideoSubsystemA\n"
                              "\tRejected by application.\n\n"));
    // The destroyed line is written by the plug-in itself while the manager is logging the
    // discard, which is why it sits between the file name and the blank line.
    EXPECT_TRUE(Contains(log, "Used video-renderers:\n[kscan_vr_a]\n\n"
                              "Discarding unused video-subsystems:\n[kscan_vss_b]\n"
                              "Test.Video.B object destroyed\n\n"));
    ASSERT_EQ(manager.GetNumVideoRenderers(), 1u);
    EXPECT_EQ(manager.GetVideoRendererPlugin(0),
              manager.FindVideoRendererPlugin("Test.Renderer.A"));
    EXPECT_EQ(manager.FindVideoRendererPlugin("test.renderer.a"), nullptr);
    ASSERT_NE(manager.FindVideoSubsystemPlugin("VideoSubsystemA"), nullptr);
    // The filter left this profile untouched, so what was offered is still there after the scan.
    EXPECT_FALSE(manager.FindVideoSubsystemPlugin("VideoSubsystemA")->FilteredProfile.IsEmpty());
    EXPECT_EQ(manager.FindVideoSubsystemPlugin("VideoSubsystemB"), nullptr);
    EXPECT_EQ(manager.FindVideoSubsystemPlugin("VideoSubsystemN"), nullptr);

    // What a scan dropped is unloaded at once; a subsystem without a profile
    // stays loaded and reachable by name.
    for (const char* file :
         {"kscan_ext_unused", "kscan_proxy_liar", "kscan_proxy_unknown", "kscan_hid_liar",
          "kscan_hid_rejected", "kscan_vss_b", "kscan_vss_filtered", "kscan_vr_filtered",
          "kscan_vr_orphan", "kscan_vr_rejected"})
        EXPECT_FALSE(IsLoaded(file)) << file;
    EXPECT_TRUE(IsLoaded("kscan_vss_noprofile"));
    EXPECT_NE(manager.FindPlugin("Test.Video.NoProfile"), nullptr);
    // The ten files checked above are gone: 19 - 10 = 9. The rest are two extensions, two proxies,
    // two drivers, the subsystems A and NoProfile, and one renderer.
    EXPECT_EQ(manager.GetNumPlugins(), 9u);
    // Shows that the object's destructor ran, not merely that the file was unloaded.
    EXPECT_TRUE(Contains(log, "Test.Renderer.Orphan object destroyed\n"));
}

TEST_F(PluginManagerTest, ParametersReachOnlyThePluginOfExactlyThatName)
{
    Load({"kscan_proxy_8", "kscan_hid_b"});
    EXPECT_TRUE(manager.SetPluginParameter("Test.Proxy.Eight", NamedParameter("Fixture.Value", 7)));
    // The plug-in is found but does not accept a parameter of this name, and its refusal is passed
    // back as false.
    EXPECT_FALSE(manager.SetPluginParameter("Test.Proxy.Eight", NamedParameter("Other", 1)));
    EXPECT_FALSE(
        manager.SetPluginParameter("test.proxy.eight", NamedParameter("Fixture.Value", 1)));
    EXPECT_FALSE(manager.SetPluginParameter("Test.Unknown", NamedParameter("Fixture.Value", 1)));

    NamedParameter parameter;
    ASSERT_TRUE(manager.GetPluginParameter("Test.Proxy.Eight", "Fixture.Value", parameter));
    // Still 7: the attempt above with value 1 and the name in lower case did not reach the
    // plug-in.
    EXPECT_EQ(parameter.GetValueInteger(), 7);
    // The driver is loaded, but the value set on the proxy cannot be read through it.
    EXPECT_FALSE(manager.GetPluginParameter("Test.HID.B", "Fixture.Value", parameter));
    EXPECT_FALSE(manager.GetPluginParameter("Test.Unknown", "Fixture.Value", parameter));
}

TEST_F(PluginManagerTest, ApplicationWithoutHooksKeepsEverySupportedPlugin)
{
    // Overrides nothing, so the scans get the default answers of Application.
    struct : Application
    {
    } plain;
    kernel.m_application = &plain;
    Load({"kscan_ext_app", "kscan_ext_kernel", "kscan_proxy_8", "kscan_hid_a", "kscan_hid_b",
          "kscan_vss_a", "kscan_vr_a", "kscan_vr_rejected"});
    Scan();
    EXPECT_EQ(manager.GetNumKernelGenericExtensions(), 1u);
    // The default leaves no extension to the application, unlike the defaults for proxies, drivers
    // and renderers, which keep what the kernel supports.
    EXPECT_EQ(manager.GetNumApplicationGenericExtensions(), 0u);
    EXPECT_NE(manager.FindDirectInputProxyPlugin(8), nullptr);
    ASSERT_EQ(manager.GetNumHIDDrivers(), 2u);
    // With no one changing priorities, B with 10 now comes before A with 30, the reverse of the
    // order in the first test.
    EXPECT_EQ(manager.GetHIDDriverPlugin(0), manager.FindPlugin("Test.HID.B"));
    // Both renderers name VideoSubsystemA, and one subsystem can serve several renderers.
    EXPECT_EQ(manager.GetNumVideoRenderers(), 2u);
}

TEST_F(PluginManagerTest, DisabledDriversAreNotKept)
{
    // Set before Load, because the drivers are dropped while loading: the count below is already
    // down to 2 before a scan has run.
    manager.DisableHIDDrivers();
    Load({"kscan_hid_a", "kscan_hid_b", "kscan_vss_a", "kscan_vr_a"});
    // The file still appears in the log although its plug-in is not kept.
    EXPECT_TRUE(Contains(Log(), "[kscan_hid_a]\n"));
    EXPECT_EQ(manager.GetNumPlugins(), 2u);
    Scan();
    // An empty driver queue is no error, whereas a lack of usable subsystems or renderers throws,
    // as the next test shows.
    EXPECT_EQ(manager.GetNumHIDDrivers(), 0u);
    // No proxy at all: the caption is followed by a single empty line.
    EXPECT_TRUE(Contains(Log(), "direct-input-proxies -----\n\n-----"));
    EXPECT_TRUE(Contains(Log(), "Final human-interface-device-driver queue:\n\n"));
}

// Each selection refusal ends start-up with its exception, after its log lines.
TEST_F(PluginManagerTest, RefusalsThrowWithTheirMessages)
{
    const struct
    {
        std::vector<const char*> files;
        // Matters in the first row only: 10 equals the priority of kscan_hid_b, and the clash
        // counts even though the application refuses the other driver. The 5 in the other rows is
        // the usual value.
        unsigned int rejectedDriverPriority;
        const char* message;
        const char* logged;
    } cases[] = {
        {{"kscan_hid_b", "kscan_hid_rejected"},
         10,
         "Found duplicate input-device-driver priorities.",
         "[kscan_hid_b] and [kscan_hid_rejected] have equal driver-priority.\n"},
        {{"kscan_vss_filtered", "kscan_vss_noprofile"},
         5,
         "No video-subsystem found that application can use.",
         "Cannot build video-profile."},
        {{}, 5, "No video-subsystem found that application can use.", "scanning video-subsystems"},
        {{"kscan_vss_a", "kscan_vr_orphan", "kscan_vr_rejected"},
         5,
         "No video-renderer found that application can use.",
         "Rejected by application."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A directory for each case, so that files of an earlier row are not loaded again.
        kernel_test::KernelSandbox directory;
        for (const char* file : c.files)
            directory.AddPlugin(file);
        // The stream keeps growing otherwise, and text from an earlier row could satisfy this
        // row's log check.
        text.str("");
        application.rejectedDriverPriority = c.rejectedDriverPriority;
        // The fixture's manager is not used, since each case breaks off partway and the next needs
        // one with no plug-ins in it.
        PluginManager caseManager;
        caseManager.LoadPlugins(directory.Plugins().string());
        // Kept in start-up's order. The loop below stops at the first scan that throws, and the
        // message tells which refusal it was.
        std::function<void()> scans[] = {
            [&] { caseManager.ScanGenericExtensions(); },
            [&] { caseManager.ScanDirectInputProxies(); },
            [&] { caseManager.ScanHIDDrivers(); },
            [&] { caseManager.ScanVideoSubsystems(); },
            [&] { caseManager.ScanVideoRenderers(); },
        };
        try
        {
            for (const auto& scan : scans)
                scan();
            // Reached only if the five scans return normally. The failure is not fatal, so the log
            // check and the remaining rows still run.
            ADD_FAILURE() << "no exception";
        }
        catch (const KernelException& exception)
        {
            EXPECT_EQ(exception.GetMessage(), c.message);
            EXPECT_EQ(exception.GetFile(), "qm_kernel/source/private/pluginmanager");
            // Any line number but zero will do, so edits to the manager's source do not break the
            // test.
            EXPECT_GT(exception.GetLine(), 0u);
        }
        // Checked after the exception was caught, so the text must have been written before the
        // throw. On failure the whole log is printed.
        EXPECT_TRUE(Contains(Log(), c.logged)) << Log();
    }
}

} // namespace
