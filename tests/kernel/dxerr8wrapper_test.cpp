// The DirectX error-text extension.
#include "dxpluginfixture.h"

#include "framework/libwrapperdxerr8.h"
#include "platform/d3d8/d3d8.h"

#include <memory>

namespace
{

using namespace quillomard;
using kernel_test::DXPluginsTest;
using kernel_test::kErrorTextsFile;
using kernel_test::kInvalidCallText;
using kernel_test::kNotInitialized;

// The text function is static, so its state is shared by the whole process rather than held by the
// wrapper object; the same code is looked up before, during and after the loan.
TEST_F(DXPluginsTest, ErrorExtensionLendsTheTableFromInitializeUntilItsObjectGoes)
{
    auto plugin = Load(kErrorTextsFile);
    ASSERT_NE(plugin, nullptr);
    ExpectOneDescriptor(*plugin);
    ExpectInfo(plugin->GetPluginInfo(), PluginType_GenericExtension,
               "Std.GenericExtension.LibWrapperDXErr8", "DirectXError8 static-entry-point wrapper");

    auto* wrapper = dynamic_cast<LibWrapperDXErr8*>(plugin->GetPluginObject());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetGenericExtensionInterfaceName(), "LibWrapperDXErr8");

    // The object exists by now, but creating it does not lend the table; only Initialize does.
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(platform::D3DERR_INVALIDCALL),
              kNotInitialized);
    wrapper->Initialize();
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(platform::D3DERR_INVALIDCALL),
              kInvalidCallText);
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(platform::E_POINTER),
              "A required pointer argument was null.");
    // A code missing from the table gets a fixed text, distinct from the one for a missing table.
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(0x7FFFFFFF), "Unknown result code.");
    wrapper->Initialize();
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(platform::D3DERR_INVALIDCALL),
              kInvalidCallText);

    // The library is still loaded here, so the change comes from the object's deletion, not from
    // the unload. The wrapper pointer is dead afterwards.
    plugin->DeletePluginObject();
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(platform::D3DERR_INVALIDCALL),
              kNotInitialized);
}

TEST_F(DXPluginsTest, SoftwareDeviceFailureReadsItsRealDescription)
{
    const auto plugin = Load(kErrorTextsFile);
    ASSERT_NE(plugin, nullptr);
    // The cast is to a reference, so a wrong type throws instead of giving a null that would need
    // its own check.
    dynamic_cast<LibWrapperDXErr8&>(*plugin->GetPluginObject()).Initialize();

    // Hardware vertex processing is refused: the failure a renderer reports
    // before it falls back to software processing.
    platform::IDirect3D8* direct3d = platform::Direct3DCreate8(platform::D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    platform::D3DPRESENT_PARAMETERS parameters{};
    platform::IDirect3DDevice8* device = nullptr;
    const platform::HRESULT result =
        direct3d->CreateDevice(platform::D3DADAPTER_DEFAULT, platform::D3DDEVTYPE_HAL, 0,
                               platform::D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device);
    // Released before the assertion, which leaves the test at once when it fails.
    direct3d->Release();
    ASSERT_TRUE(platform::FAILED(result));
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(result), kInvalidCallText);
}

// The file takes its function back as it is unloaded, even when its object
// was never deleted: a text asked for afterwards does not run unloaded code.
TEST_F(DXPluginsTest, ErrorTextAfterTheFileWentWithoutItsObjectReadsNotInitialized)
{
    auto plugin = Load(kErrorTextsFile);
    ASSERT_NE(plugin, nullptr);
    // Kept reachable, never used again: its code goes with the file.
    static Plugin* abandoned = nullptr;
    abandoned = plugin->GetPluginObject();
    dynamic_cast<LibWrapperDXErr8&>(*abandoned).Initialize();
    // Ownership must be dropped before the reset; otherwise the wrapper would delete the object
    // and the test would repeat the ordinary path instead of a bare unload.
    plugin->SetOwnsPluginObject(false);
    plugin.reset();
    // Asserted because the lookup below proves its point only once the library is really gone; a
    // function pointer left behind would then lead into unmapped code.
    ASSERT_FALSE(IsLoaded(kErrorTextsFile));

    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(platform::D3DERR_INVALIDCALL),
              kNotInitialized);
}

} // namespace
