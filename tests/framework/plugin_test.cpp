/*
 * Tests the plug-in description records, the descriptors that create plug-in objects, and the
 * loading of real plug-in files. The first tests work on objects made in this program; the later
 * ones load fixture libraries through PluginFile, fetch the descriptor from an exported function
 * and create the plug-in with it. A plug-in refers to the information held by its descriptor, and
 * its code lies in the loaded file, so plug-in objects must go before either of them.
 */
#include "framework/application.h"
#include "framework/libwrapperdxerr8.h"
#include "framework/plugin.h"
#include "support/testpaths.h"

#include "basetools/dynamiclinklibrary.h"
#include "basetools/exception.h"
#include "basetools/namedparameter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quillomard
{
namespace
{

// Plug-in files carry the variant's suffix (plugin_application_d.so in debug).
const std::string kErrorTextsPlugin = std::string(quillomard::testing_support::kTestFixtureDir) +
                                      "/plugin_errortexts" QM_TEST_VARIANT_SUFFIX ".so";
// The suffix macro has to expand to a string literal, because it is joined with its neighbours at
// compile time.
const std::string kApplicationPlugin = std::string(quillomard::testing_support::kTestFixtureDir) +
                                       "/plugin_application" QM_TEST_VARIANT_SUFFIX ".so";
// Reports a different build type from this program's, so it serves as the file to be refused.
const std::string kOtherBuildPlugin = std::string(quillomard::testing_support::kTestFixtureDir) +
                                      "/plugin_otherbuild" QM_TEST_VARIANT_SUFFIX ".so";

// Two calls with the same arguments give equal records, which the equality tests rely on. Only
// type and patch number vary.
PluginInfo MakeInfo(ePluginType type, std::uint32_t patch = 0)
{
    return PluginInfo(library_info::LibraryVersion(1, 0, patch), type, "Std.Test.Info",
                      PluginVersion(1, 2, 3, 4), "Sep 16 2002 / 14:05:09", "A description",
                      "Developers");
}

TEST(PluginVersion, StringsAndEquality)
{
    EXPECT_EQ(PluginVersion().MakeString(), "1.0.0.0");
    EXPECT_EQ(PluginVersion(1, 2, 3, 4).MakeString(), "1.2.3.4");
    // 4000000000 does not fit a signed 32-bit number and 65536 does not fit 16 bits, so a narrower
    // type or a signed print would show.
    EXPECT_EQ(PluginVersion(4000000000u, 0, 7, 65536).MakeString(), "4000000000.0.7.65536");
    EXPECT_EQ(PluginVersion(), PluginVersion(1, 0, 0, 0));
    for (unsigned int i = 0; i < 4; ++i)
    {
        std::uint32_t n[4] = {1, 2, 3, 4};
        n[i] += 1;
        EXPECT_NE(PluginVersion(n[0], n[1], n[2], n[3]), PluginVersion(1, 2, 3, 4)) << i;
    }
}

TEST(PluginInfo, DumpWritesSevenLabelledLinesAfterTheIndent)
{
    std::ostringstream out;
    MakeInfo(PluginType_VideoRenderer).Dump(out, 2);
    // Taken from the library instead of being spelled out, so the expected text does not depend on
    // how a version is printed in the current build.
    const std::string version = library_info::LibraryVersion(1, 0, 0).MakeString();
    EXPECT_EQ(out.str(), "\t\tLibraryVersion: " + version +
                             "\n"
                             "\t\tPluginType....: VideoRenderer\n"
                             "\t\tPluginName....: Std.Test.Info\n"
                             "\t\tPluginVersion.: 1.2.3.4\n"
                             "\t\tBuildTimestamp: Sep 16 2002 / 14:05:09\n"
                             "\t\tDescription...: A description\n"
                             "\t\tDeveloperInfo.: Developers\n");
}

TEST(PluginInfo, DumpNamesEveryTypeAndMarksOthersBad)
{
    // The type is kept as int so that numbers outside the valid range 0 to 5 can be cast in as
    // well.
    const struct
    {
        int type;
        const char* text;
    } cases[] = {
        {0, "GenericExtension"}, {1, "Application"},    {2, "DirectInputProxy"},
        {3, "HIDDriver"},        {4, "VideoSubsystem"}, {5, "VideoRenderer"},
        {6, "BadPluginType"},    {7, "BadPluginType"},  {-1, "BadPluginType"},
    };
    for (const auto& c : cases)
    {
        std::ostringstream out;
        MakeInfo(static_cast<ePluginType>(c.type)).Dump(out, 0);
        // The line breaks on both sides force a match of the whole line. The type is the second
        // line of the dump, so one always precedes it.
        EXPECT_NE(out.str().find(std::string("\nPluginType....: ") + c.text + "\n"),
                  std::string::npos)
            << c.type << "\n"
            << out.str();
    }
}

TEST(PluginInfo, EqualityCoversEveryFieldButCompatibilityIgnoresThePatch)
{
    const PluginInfo info = MakeInfo(PluginType_Application);
    EXPECT_EQ(info, MakeInfo(PluginType_Application));

    // Differs in the patch number only: the records are unequal, yet both are compatible with the
    // running library.
    const PluginInfo patched = MakeInfo(PluginType_Application, 1);
    EXPECT_NE(info, patched);
    const library_info::LibraryVersion kernel = library_info::GetLibraryVersion();
    EXPECT_TRUE(info.GetLibraryVersion().IsCompatibleWith(kernel));
    EXPECT_TRUE(patched.GetLibraryVersion().IsCompatibleWith(kernel));

    const library_info::LibraryVersion v = info.GetLibraryVersion();
    const PluginVersion pv = info.GetPluginVersion();
    // Each record changes exactly one field of info: type, name, plug-in version, timestamp,
    // description and developer text in turn. Together with the library version changed above, all
    // seven fields are covered.
    const PluginInfo others[] = {
        PluginInfo(v, PluginType_GenericExtension, "Std.Test.Info", pv, "Sep 16 2002 / 14:05:09",
                   "A description", "Developers"),
        PluginInfo(v, PluginType_Application, "Std.Test.Other", pv, "Sep 16 2002 / 14:05:09",
                   "A description", "Developers"),
        PluginInfo(v, PluginType_Application, "Std.Test.Info", PluginVersion(),
                   "Sep 16 2002 / 14:05:09", "A description", "Developers"),
        PluginInfo(v, PluginType_Application, "Std.Test.Info", pv, "", "A description",
                   "Developers"),
        PluginInfo(v, PluginType_Application, "Std.Test.Info", pv, "Sep 16 2002 / 14:05:09", "",
                   "Developers"),
        PluginInfo(v, PluginType_Application, "Std.Test.Info", pv, "Sep 16 2002 / 14:05:09",
                   "A description", ""),
    };
    for (const PluginInfo& other : others)
        EXPECT_NE(info, other) << other.GetPluginName();
}

TEST(PluginInfo, DefaultsAndRetypedCopy)
{
    // A record made without arguments carries the version of the running library, while its texts
    // are empty.
    const PluginInfo info;
    EXPECT_EQ(info.GetLibraryVersion(), library_info::GetLibraryVersion());
    EXPECT_EQ(info.GetPluginName(), "");
    EXPECT_EQ(info.GetPluginVersion(), PluginVersion());
    EXPECT_EQ(info.GetBuildTimestamp(), "");
    EXPECT_EQ(info.GetDescription(), "");
    EXPECT_EQ(info.GetDeveloperInfo(), "");
    // The type is unset, and shows as such rather than as a valid kind.
    std::ostringstream out;
    info.Dump(out, 0);
    EXPECT_NE(out.str().find("PluginType....: BadPluginType\n"), std::string::npos);

    // Copies a record under another type. Setting the type back must give a record equal to the
    // original, which proves that no other field was touched.
    const PluginInfo retyped(MakeInfo(PluginType_HIDDriver), PluginType_VideoSubsystem);
    EXPECT_EQ(retyped.GetPluginType(), PluginType_VideoSubsystem);
    EXPECT_EQ(retyped.GetPluginName(), "Std.Test.Info");
    EXPECT_EQ(PluginInfo(retyped, PluginType_HIDDriver), MakeInfo(PluginType_HIDDriver));
}

// The smallest extension that can be created: the interface name is all it supplies.
class TestExtension : public GenericExtension
{
public:
    std::string GetGenericExtensionInterfaceName() override { return "Test"; }
};

// Makes an extension, or none when asked to fail.
class TestDescriptor : public GenericExtensionPluginDescriptor
{
public:
    // Passes the information on unchanged; the type is corrected by the base class.
    explicit TestDescriptor(const PluginInfo& info) : GenericExtensionPluginDescriptor(info) {}

    bool m_fail = false;

protected:
    GenericExtension* CreateGenericExtension() override
    {
        // The caller of CreateAndSetupPlugin() takes over the object; the test puts it in a
        // unique_ptr.
        return m_fail ? nullptr : new TestExtension;
    }
};

TEST(PluginDescriptor, ForcesItsTypeAndAttachesItsOwnInfo)
{
    // The wrong type is given on purpose. The descriptor must replace it with its own kind and
    // keep the rest.
    TestDescriptor descriptor(MakeInfo(PluginType_HIDDriver));
    EXPECT_EQ(descriptor.GetPluginInfo().GetPluginType(), PluginType_GenericExtension);
    EXPECT_EQ(descriptor.GetPluginInfo().GetPluginName(), "Std.Test.Info");

    std::unique_ptr<Plugin> plugin(descriptor.CreateAndSetupPlugin());
    ASSERT_NE(plugin, nullptr);
    // Addresses are compared, not contents: the plug-in points into the descriptor, which
    // therefore has to outlive it. Here the descriptor is declared first and so destroyed last.
    EXPECT_EQ(&plugin->GetPluginInfo(), &descriptor.GetPluginInfo());
    // A copy points at the same information.
    const TestExtension copy(dynamic_cast<const TestExtension&>(*plugin));
    EXPECT_EQ(&copy.GetPluginInfo(), &descriptor.GetPluginInfo());

    descriptor.m_fail = true;
    // A factory that returns null leads to a null result, without an attempt to attach the
    // information.
    EXPECT_EQ(descriptor.CreateAndSetupPlugin(), nullptr);
}

TEST(Plugin, BaseAcceptsNoParameterAndLeavesTheOutputAlone)
{
    TestExtension plugin;
    EXPECT_FALSE(plugin.SetPluginParameter(NamedParameter("speed", 2)));
    // Filled with a name and a value that the query does not ask for, so that writing to it on
    // failure would be seen.
    NamedParameter out("kept", 7);
    EXPECT_FALSE(plugin.GetPluginParameter("speed", out));
    EXPECT_EQ(out.GetName(), "kept");
    EXPECT_EQ(out.GetValueInteger(), 7);
}

TEST(Plugin, InfoOfAnObjectNoDescriptorMadeFailsClearly)
{
    // Constructed directly, so no descriptor has attached any information to it.
    TestExtension plugin;
    testing::internal::CaptureStderr();
    EXPECT_THROW(static_cast<void>(plugin.GetPluginInfo()), InvalidUsageException);
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Plugin-info not available."), std::string::npos) << shown;
#endif
}

// What the kernel does with a plug-in file: load it, fetch the descriptor,
// refuse it when built against an incompatible library.
class PluginFile
{
public:
    // A file that cannot be loaded is not reported here: m_entry stays null, so GetDescriptor()
    // gives null and IsCompatible() gives false.
    explicit PluginFile(const std::string& path) : m_library(path)
    {
        if (!m_library.Load())
            return;
        // The symbol comes back as an untyped address, so the cast is right only if the file
        // exports a function of exactly this signature under that name.
        m_entry = reinterpret_cast<GetPluginDescriptorFunction>(
            m_library.GetSymbolAddress(kGetPluginDescriptorExport));
    }

    PluginDescriptor* GetDescriptor() const { return m_entry != nullptr ? m_entry() : nullptr; }
    // False also when there is no descriptor at all. Otherwise the library version stored in the
    // plug-in's information is held against the one this program runs with.
    bool IsCompatible() const
    {
        const PluginDescriptor* descriptor = GetDescriptor();
        return descriptor != nullptr &&
               descriptor->GetPluginInfo().GetLibraryVersion().IsCompatibleWith(
                   library_info::GetLibraryVersion());
    }
    void* GetSymbol(const char* name) const { return m_library.GetSymbolAddress(name); }

private:
    // Holds the file for as long as this object lives. The descriptor, the symbols and the
    // plug-ins obtained through it must not be used after that.
    DynamicLinkLibrary m_library;
    GetPluginDescriptorFunction m_entry = nullptr;
};

TEST(PluginFile, DescriptorIsMadeOnceAndCreatesObjectsOfTheLibrarysClasses)
{
    PluginFile file(kErrorTextsPlugin);
    // A counter exported by the fixture. It reads 0 after loading and 1 after two fetches, so the
    // descriptor is made on the first request and then reused.
    const auto constructions =
        reinterpret_cast<int (*)()>(file.GetSymbol("qm_fixture_descriptor_constructions"));
    ASSERT_NE(constructions, nullptr);
    EXPECT_EQ(constructions(), 0);

    PluginDescriptor* descriptor = file.GetDescriptor();
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(file.GetDescriptor(), descriptor);
    EXPECT_EQ(constructions(), 1);
    ASSERT_TRUE(file.IsCompatible());

    const PluginInfo& info = descriptor->GetPluginInfo();
    EXPECT_EQ(info.GetPluginType(), PluginType_GenericExtension);
    EXPECT_EQ(info.GetPluginName(), "Std.GenericExtension.FixtureErrorTexts");
    EXPECT_EQ(info.GetPluginVersion(), PluginVersion(1, 2, 3, 4));
    EXPECT_EQ(info.GetLibraryVersion(), library_info::GetLibraryVersion());
    // "Mmm dd yyyy / hh:mm:ss"
    EXPECT_EQ(info.GetBuildTimestamp().size(), 22u) << info.GetBuildTimestamp();
    // The date takes 11 characters, the separator 3 and the time 8, which makes 22; the separator
    // therefore starts at index 11.
    EXPECT_EQ(info.GetBuildTimestamp().substr(11, 3), " / ");

    // Declared after file and so destroyed before it if the test ends early, while the
    // destructor's code is still loaded.
    std::unique_ptr<Plugin> plugin(descriptor->CreateAndSetupPlugin());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(&plugin->GetPluginInfo(), &info);

    // Run-time types agree across the boundary.
    auto* extension = dynamic_cast<GenericExtension*>(plugin.get());
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->GetGenericExtensionInterfaceName(), "LibWrapperDXErr8");
    auto* wrapper = dynamic_cast<LibWrapperDXErr8*>(plugin.get());
    ASSERT_NE(wrapper, nullptr);
    // A failed cast counts as much as the successful ones: the object must not pass for a kind it
    // is not.
    EXPECT_EQ(dynamic_cast<Application*>(plugin.get()), nullptr);

    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(0), "LibWrapperDXErr8 not initialized");
    wrapper->Initialize();
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(0), "S_OK");
    // The code keeps its 32 bits whatever the width of long.
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(0x8876086CL), "D3DERR_INVALIDCALL");
    // The same 32 bits in two forms. Where long has 64 bits the literal above is the positive
    // 2289436780, and this one is -2005530516; both must find the same text.
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(static_cast<std::int32_t>(0x8876086CU)),
              "D3DERR_INVALIDCALL");

    // The lender takes its function back before its file can go.
    plugin.reset();
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(0), "LibWrapperDXErr8 not initialized");
}

TEST(PluginFile, ApplicationIsAnApplicationAndAMessageHandler)
{
    PluginFile file(kApplicationPlugin);
    PluginDescriptor* descriptor = file.GetDescriptor();
    ASSERT_NE(descriptor, nullptr);
    ASSERT_TRUE(file.IsCompatible());
    std::ostringstream dump;
    descriptor->GetPluginInfo().Dump(dump, 0);
    // Matches three neighbouring lines in one search, so their order is checked along with their
    // values.
    EXPECT_NE(dump.str().find("PluginType....: Application\nPluginName....: "
                              "Std.Application.Fixture\nPluginVersion.: 2.0.0.1\n"),
              std::string::npos)
        << dump.str();

    std::unique_ptr<Plugin> plugin(descriptor->CreateAndSetupPlugin());
    auto* application = dynamic_cast<Application*>(plugin.get());
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->GetApplicationUID(), UID(1, 2, 3, 4));
    EXPECT_EQ(dynamic_cast<GenericExtension*>(plugin.get()), nullptr);
    // The second base is reached across the boundary too.
    gui::MessageHandler* handler = application;
    // Starts from the message handler base, which need not lie at the start of the object. Casting
    // back to Application and across to Plugin works only if the type information of both sides
    // agrees.
    EXPECT_EQ(dynamic_cast<Application*>(handler), application);
    EXPECT_EQ(dynamic_cast<Plugin*>(handler), plugin.get());
}

TEST(PluginFile, PluginOfTheOtherBuildTypeIsRefused)
{
    PluginFile file(kOtherBuildPlugin);
    PluginDescriptor* descriptor = file.GetDescriptor();
    // The file still loads and hands out its descriptor; the refusal comes from the version
    // comparison alone.
    ASSERT_NE(descriptor, nullptr);
    const library_info::LibraryVersion version = descriptor->GetPluginInfo().GetLibraryVersion();
    EXPECT_EQ(version.majorNumber, 1u);
    EXPECT_EQ(version.minorNumber, 0u);
    // Major 1 and minor 0 are the numbers found compatible in the PluginInfo tests, and the patch
    // is ignored, so the build type is what causes the refusal.
    EXPECT_NE(version.buildType, library_info::GetLibraryVersion().buildType);
    EXPECT_FALSE(file.IsCompatible());
}

} // namespace
} // namespace quillomard
