/*
 * Tests the parts that the texture classes share: the table between sample formats and Direct3D
 * formats, the format and capability queries, and the ownership of the Direct3D texture. The
 * device fixture records calls and can be told to fail a named call or to edit the reported
 * capabilities, which lets a test drive each query down its refusal path. Reference counts are
 * compared before and after, since a leaked reference would not show in a return value.
 */
#include "d3d8tools/d3d8exception.h"
#include "d3d8tools/textures.h"
#include "devicefixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace direct3d8_test;
using quillomard::eSampleFormat;
using quillomard::d3d8_tools::D3D8Exception;
using quillomard::d3d8_tools::TextureBase;
using quillomard::d3d8_tools::TextureStage;

using TextureFormatTest = SoftwareDeviceTest;

// Reaches the protected members of the base.
class ProbeTexture : public TextureBase
{
public:
    // Stores the format without creating a Direct3D texture, so a test can hand one over later or
    // leave the probe empty.
    explicit ProbeTexture(D3DFORMAT format) : TextureBase(format) {}
    using TextureBase::RealizeBaseLevel;
    using TextureBase::RealizePriority;
    using TextureBase::SetD3DBaseTexture;
    using TextureBase::ValidateInternalFormat;
};

std::uint32_t References(IUnknown& object)
{
    // Release returns the count after its decrement, so the pair reports the current count and
    // leaves it unchanged. With 2 references AddRef makes 3 and Release returns 2. The caller has
    // to hold a reference itself.
    object.AddRef();
    return object.Release();
}

TEST(TextureFormatTable, PairsMapBothWaysAndEverythingElseToNothing)
{
    struct Pair
    {
        std::uint32_t sampleFormat;
        D3DFORMAT d3dFormat;
    };
    // Both sides are written as plain numbers, so a changed enumerator value fails here even if
    // the table still agrees with itself.
    for (const Pair& p :
         {Pair{0x01000001, 50}, Pair{0x01000002, 28}, Pair{0x02000001, 51}, Pair{0x02000010, 26},
          Pair{0x02000020, 25}, Pair{0x04000001, 22}, Pair{0x04000002, 21}})
    {
        const auto sampleFormat = static_cast<eSampleFormat>(p.sampleFormat);
        EXPECT_EQ(TextureBase::MapSampleFormatToD3DInternalFormat(sampleFormat), p.d3dFormat);
        EXPECT_EQ(TextureBase::MapD3DInternalFormatToSampleFormat(p.d3dFormat), sampleFormat);
    }
    // Raw formats (a byte count and layout 0), the float formats and none.
    for (const std::uint32_t unmapped :
         {0x01000000u, 0x02000000u, 0x04000000u, 0x04001001u, 0x04001002u, 0u})
        EXPECT_EQ(
            TextureBase::MapSampleFormatToD3DInternalFormat(static_cast<eSampleFormat>(unmapped)),
            D3DFMT_UNKNOWN)
            << std::hex << unmapped;
    // D3DFMT_R5G6B5 is a real colour format but has no sample format, so the way back has to yield
    // none instead of a near match.
    for (const D3DFORMAT unmapped : {D3DFMT_R5G6B5, D3DFMT_UNKNOWN, D3DFMT_D16})
        EXPECT_EQ(TextureBase::MapD3DInternalFormatToSampleFormat(unmapped), quillomard::e_sf_none);
}

TEST_F(TextureFormatTest, FormatChecksAskTheApiObjectUnderTheDisplayModesFormat)
{
    // The check fetches the API object from the device, which adds a reference. This baseline
    // shows whether it is given back.
    const std::uint32_t apiReferences = References(*d3d);
    EXPECT_TRUE(
        TextureBase::IsSampleFormatSupported(quillomard::e_sf_A8, *device, D3DRTYPE_TEXTURE, 0));
    EXPECT_TRUE(
        TextureBase::IsD3DInternalFormatSupported(D3DFMT_A8, *device, D3DRTYPE_VOLUMETEXTURE, 0));
    EXPECT_FALSE(
        TextureBase::IsD3DInternalFormatSupported(D3DFMT_R5G6B5, *device, D3DRTYPE_TEXTURE, 0));
    // The same format passed above with usage 0; the usage flag alone turns the answer round.
    EXPECT_FALSE(TextureBase::IsD3DInternalFormatSupported(D3DFMT_A8, *device, D3DRTYPE_TEXTURE,
                                                           D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(References(*d3d), apiReferences);

    // No device format: no device call.
    device->calls.clear();
    EXPECT_FALSE(TextureBase::IsSampleFormatSupported(quillomard::e_sf_FP32NormL, *device,
                                                      D3DRTYPE_TEXTURE, 0));
    EXPECT_TRUE(device->calls.empty());

    // Any query the device refuses reads as "not supported"; the API object is
    // released on every path.
    for (const char* failing : {"GetDirect3D", "GetCreationParameters", "GetDisplayMode"})
    {
        // Assigning the whole map replaces the failure of the previous round, so exactly one query
        // fails at a time.
        device->failures = {{failing, D3DERR_INVALIDCALL}};
        EXPECT_FALSE(
            TextureBase::IsD3DInternalFormatSupported(D3DFMT_A8, *device, D3DRTYPE_TEXTURE, 0))
            << failing;
        EXPECT_EQ(References(*d3d), apiReferences) << failing;
    }

    // A format the adapter offers under one desktop format and not another.
    d3d8::AdapterSettings settings;
    // Each pair is a display format followed by the texture format refused under it.
    settings.refusedTextureFormats = {{D3DFMT_R5G6B5, D3DFMT_A8}};
    // The default display format is not the one in the pair, so A8 is still offered.
    Recreate(settings);
    EXPECT_TRUE(TextureBase::IsD3DInternalFormatSupported(D3DFMT_A8, *device, D3DRTYPE_TEXTURE, 0));
    settings.displayFormat = D3DFMT_R5G6B5;
    Recreate(settings);
    EXPECT_FALSE(
        TextureBase::IsD3DInternalFormatSupported(D3DFMT_A8, *device, D3DRTYPE_TEXTURE, 0));
    // L8 is not in the refused pair, so the display format by itself doesn't rule out textures.
    EXPECT_TRUE(TextureBase::IsD3DInternalFormatSupported(D3DFMT_L8, *device, D3DRTYPE_TEXTURE, 0));
}

TEST_F(TextureFormatTest, CapabilityChecks)
{
    EXPECT_TRUE(TextureBase::AreTextureCapsSupported(*device, 0));
    // Several bits in one mask have to be present together; the edit below removes one of the two
    // and the same mask fails.
    EXPECT_TRUE(TextureBase::AreTextureCapsSupported(*device, D3DPTEXTURECAPS_MIPMAP |
                                                                  D3DPTEXTURECAPS_VOLUMEMAP));
    EXPECT_FALSE(TextureBase::AreTextureCapsSupported(*device, D3DPTEXTURECAPS_POW2));
    EXPECT_EQ(TextureStage::GetNumTextureStages(*device), 1u);

    device->editCaps = [](D3DCAPS8& caps)
    {
        caps.TextureCaps &= ~D3DPTEXTURECAPS_MIPMAP;
        caps.MaxTextureBlendStages = 4;
    };
    EXPECT_FALSE(TextureBase::AreTextureCapsSupported(*device, D3DPTEXTURECAPS_MIPMAP |
                                                                   D3DPTEXTURECAPS_VOLUMEMAP));
    EXPECT_TRUE(TextureBase::AreTextureCapsSupported(*device, D3DPTEXTURECAPS_VOLUMEMAP));
    EXPECT_EQ(TextureStage::GetNumTextureStages(*device), 4u);

    device->failures = {{"GetDeviceCaps", D3DERR_INVALIDCALL}};
    // Even an empty mask, which asks for no capability, fails when the device can't report its
    // capabilities.
    EXPECT_FALSE(TextureBase::AreTextureCapsSupported(*device, 0));
    // The fallback is 1 stage. The edit above would have reported 4, so the failed query's
    // structure is not used.
    EXPECT_EQ(TextureStage::GetNumTextureStages(*device), 1u);
}

TEST_F(TextureFormatTest, BaseOwnsOneReferenceAndForwardsPriorityAndLevel)
{
    {
        ProbeTexture empty(D3DFMT_UNKNOWN);
        EXPECT_EQ(empty.GetD3DBaseTexture(), nullptr);
        try
        {
            empty.ValidateInternalFormat();
            FAIL() << "no exception";
        }
        catch (const D3D8Exception& e)
        {
            EXPECT_EQ(e.GetMessage(), "Cannot map sample-format to D3D8-internal-format.");
            // The exception has to name the texture sources as its origin, not a shared helper
            // elsewhere.
            EXPECT_NE(e.GetFile().find("d3d8tools/textures"), std::string::npos) << e.GetFile();
        }
    }

    IDirect3DTexture8* texture = nullptr;
    // Level count 0 asks for the full chain: 8, 4, 2, 1 gives 4 levels, so base level 2 below is
    // in range. Priority and base level take effect for managed textures, hence the pool.
    ASSERT_EQ(inner->CreateTexture(8, 8, 0, 0, D3DFMT_L8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // Creation gave one reference and this adds a second. The probe takes over one of them; the
    // other keeps the texture alive for the check after the scope.
    texture->AddRef();
    {
        ProbeTexture probe(D3DFMT_L8);
        EXPECT_NO_THROW(probe.ValidateInternalFormat());
        EXPECT_EQ(probe.GetInternalFormat(), D3DFMT_L8);
        probe.SetD3DBaseTexture(texture);
        EXPECT_EQ(probe.GetD3DBaseTexture(), texture);
        probe.RealizePriority(123);
        EXPECT_TRUE(probe.RealizeBaseLevel(2));
        EXPECT_EQ(texture->GetPriority(), 123u);
        EXPECT_EQ(texture->GetLOD(), 2u);
        // Still 2: handing the texture over and reading it back added no reference.
        EXPECT_EQ(References(*texture), 2u);
    }
    // The probe's destructor released its reference, so this is the last one and the count reaches
    // 0. A higher count would mean a leak.
    EXPECT_EQ(texture->Release(), 0u);
}

} // namespace
