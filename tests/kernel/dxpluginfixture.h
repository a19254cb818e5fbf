// A plug-in directory with the DirectX plug-ins, loaded as the kernel loads
// them (its plug-in wrapper), and what the tests of both plug-ins check alike.
#pragma once

#include "pluginfixture.h"

#include "private/quillomardplugin.h"

#include "framework/application.h"
#include "framework/libwrapperdxerr8.h"

#include <memory>
#include <string>

namespace kernel_test
{

inline const std::string kProxyFile = std::string("dinput8_proxy") + QM_TEST_VARIANT_SUFFIX;
inline const std::string kErrorTextsFile = std::string("dxerr8_wrapper") + QM_TEST_VARIANT_SUFFIX;
inline constexpr char kNotInitialized[] = "LibWrapperDXErr8 not initialized";
inline constexpr char kInvalidCallText[] =
    "The call is invalid: an argument or the object's state does not allow it.";

class DXPluginsTest : public PluginFixture
{
protected:
    DXPluginsTest() { kernel.m_application = &application; }
    ~DXPluginsTest() override
    {
        kernel.m_application = nullptr;
        quillomard::LibWrapperDXErr8::InvalidateProcAddresses();
    }

    // The plug-in file copied into the plug-in directory, loaded, and its
    // object made and owned.
    std::unique_ptr<QuillomardPlugin> Load(const std::string& file)
    {
        sandbox.AddPlugin(file);
        auto plugin = std::make_unique<QuillomardPlugin>(PluginFile(file));
        EXPECT_TRUE(plugin->Load());
        EXPECT_TRUE(plugin->ImportSymbols(nullptr));
        if (plugin->GetDescriptor() == nullptr || !plugin->CreatePluginObject())
            return nullptr;
        plugin->SetOwnsPluginObject(true);
        return plugin;
    }

    // The exported entry called twice answers the descriptor the wrapper holds.
    static void ExpectOneDescriptor(const QuillomardPlugin& plugin)
    {
        const auto entry = reinterpret_cast<quillomard::GetPluginDescriptorFunction>(
            plugin.GetSymbolAddress(quillomard::kGetPluginDescriptorExport));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry(), plugin.GetDescriptor());
        EXPECT_EQ(entry(), plugin.GetDescriptor());
    }

    static void ExpectInfo(const quillomard::PluginInfo& info, quillomard::ePluginType type,
                           const char* name, const char* description)
    {
        EXPECT_EQ(info.GetPluginType(), type);
        EXPECT_EQ(info.GetPluginName(), name);
        EXPECT_EQ(info.GetPluginVersion(), quillomard::PluginVersion(1, 0, 0, 0));
        EXPECT_EQ(info.GetDescription(), description);
        // The variant's own library version, so the variant's kernel accepts it.
        EXPECT_EQ(info.GetLibraryVersion(), quillomard::library_info::GetLibraryVersion());
        // "Mmm dd yyyy / hh:mm:ss"
        EXPECT_EQ(info.GetBuildTimestamp().size(), 22u) << info.GetBuildTimestamp();
        EXPECT_EQ(info.GetBuildTimestamp().substr(11, 3), " / ");
        EXPECT_FALSE(info.GetDeveloperInfo().empty());
    }

    struct TestApplication : quillomard::Application
    {
    };
    TestApplication application;
};

} // namespace kernel_test
