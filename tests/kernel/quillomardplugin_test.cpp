#include "private/quillomardplugin.h"

#include "pluginfixture.h"

#include "framework/genericextension.h"

#include <memory>

namespace
{

using kernel_test::Contains;
using kernel_test::PluginFixture;

using QuillomardPluginTest = PluginFixture;

TEST_F(QuillomardPluginTest, FileWithoutTheEntryIsNotDescribedAndIsUnloaded)
{
    AddPlugins({"kplug_noexport"});
    {
        QuillomardPlugin probe(PluginFile("kplug_noexport"));
        ASSERT_TRUE(probe.Load());
        EXPECT_FALSE(probe.ImportSymbols(nullptr));
        EXPECT_EQ(probe.GetDescriptor(), nullptr);
    }
    EXPECT_FALSE(IsLoaded("kplug_noexport"));
}

// The probing of a file as the plug-in manager does it: a wrapper of the kind
// takes the probe over and the probe goes.
TEST_F(QuillomardPluginTest, TakenOverPluginOutlivesTheProbeAndGoesBeforeItsFile)
{
    AddPlugins({"kscan_ext_app"});
    auto owner = std::make_unique<GenericExtensionPlugin>();
    {
        QuillomardPlugin probe(PluginFile("kscan_ext_app"));
        ASSERT_TRUE(probe.Load());
        ASSERT_TRUE(probe.ImportSymbols(nullptr));
        probe.ClearImportTable();
        owner->TakeOver(probe);
        ASSERT_TRUE(owner->CreatePluginObject());
        owner->SetOwnsPluginObject(true);
    }
    ASSERT_TRUE(IsLoaded("kscan_ext_app")) << "the probe gave back more than its own reference";
    EXPECT_EQ(owner->GetPluginInfo().GetPluginName(), "Test.Extension.Application");
    ASSERT_NE(owner->GetGenericExtension(), nullptr);
    EXPECT_EQ(owner->GetGenericExtension()->GetGenericExtensionInterfaceName(), "Test.Interface");

    {
        // Taking over an owner shares its object without owning it.
        GenericExtensionPlugin borrower;
        borrower.TakeOver(*owner);
        EXPECT_EQ(borrower.GetDescriptor(), owner->GetDescriptor());
        EXPECT_EQ(borrower.GetPluginObject(), owner->GetPluginObject());
    }
    EXPECT_FALSE(Contains(text.str(), "object destroyed"));
    ASSERT_TRUE(IsLoaded("kscan_ext_app"));

    // The object's destructor, code of the file, ran before the file was unloaded.
    owner.reset();
    EXPECT_EQ(text.str(), "Test.Extension.Application object destroyed\n");
    EXPECT_FALSE(IsLoaded("kscan_ext_app"));
}

} // namespace
