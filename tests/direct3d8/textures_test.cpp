/*
 * Exercises the 1D, 2D and 3D textures against a software device, from refused construction to the
 * bytes an upload leaves in a level. Construction is checked step by step: sizes and format
 * mapping before the device is asked, then format support, capabilities and the creation call. The
 * upload tests number their source samples, load them and read the level back through its lock, so
 * a wrong pitch, offset or row order shows as a wrong number. The source orders are class-wide
 * state, so a scoped helper sets them and puts them back.
 */
#include "d3d8tools/d3d8exception.h"
#include "d3d8tools/errorhandling.h"
#include "d3d8tools/textures.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/volumebase.h"
#include "devicefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace direct3d8_test;
using namespace quillomard;
using d3d8_tools::D3D8Exception;
using d3d8_tools::Texture1D;
using d3d8_tools::Texture2D;
using d3d8_tools::Texture3D;

using TextureTest = SoftwareDeviceTest;

// The message and source file of what make throws; "" when it throws nothing.
std::string MessageOf(const std::function<void()>& make)
{
    try
    {
        make();
    }
    catch (const D3D8Exception& e)
    {
        // A non-fatal check, so the message is still returned and compared by the caller.
        // Exceptions of other types pass through and fail the test.
        EXPECT_NE(e.GetFile().find("d3d8tools/textures"), std::string::npos) << e.GetFile();
        return e.GetMessage();
    }
    return "";
}

// Sets the class-wide source orders for a scope.
struct SourceOrder
{
    // The row order is kept separately by the 2D and 3D classes, so both are set to stay in step.
    SourceOrder(bool layersBackToFront, bool rowsBottomToTop)
    {
        video_renderer_objects::Texture3D::SetSourceLayerOrderBackToFront(layersBackToFront);
        video_renderer_objects::Texture3D::SetSourceRowOrderBottomToTop(rowsBottomToTop);
        video_renderer_objects::Texture2D::SetSourceRowOrderBottomToTop(rowsBottomToTop);
    }
    // Resets to false instead of the former values, so scopes must not be nested. It also runs
    // when a failed ASSERT leaves the test early, which keeps the order from leaking into later
    // tests.
    ~SourceOrder()
    {
        video_renderer_objects::Texture3D::SetSourceLayerOrderBackToFront(false);
        video_renderer_objects::Texture3D::SetSourceRowOrderBottomToTop(false);
        video_renderer_objects::Texture2D::SetSourceRowOrderBottomToTop(false);
    }
};

// Level bytes read back row by row at the lock's pitch: rows[row][byte].
std::vector<std::vector<std::uint8_t>> ReadLevel(IDirect3DTexture8& texture, unsigned int level)
{
    D3DSURFACE_DESC desc;
    EXPECT_EQ(texture.GetLevelDesc(level, &desc), D3D_OK);
    // Four bytes a texel for A8R8G8B8 and one for everything else, so callers may pass only that
    // format or one-byte formats.
    const unsigned int rowBytes = desc.Width * (desc.Format == D3DFMT_A8R8G8B8 ? 4 : 1);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture.LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<std::vector<std::uint8_t>> rows;
    for (unsigned int row = 0; row < desc.Height; ++row)
    {
        // Rows are Pitch bytes apart, which may be more than rowBytes. For a 2-texel L8 row with a
        // pitch of 4, row 1 starts at byte 4, not 2.
        const auto* bits = static_cast<const std::uint8_t*>(locked.pBits) + row * locked.Pitch;
        rows.emplace_back(bits, bits + rowBytes);
    }
    // A level that stays locked would make the next upload or read fail.
    texture.UnlockRect(level);
    return rows;
}

// An L8 image whose sample (row, column) is row * 20 + column + 1.
class NumberedImage
{
public:
    NumberedImage(unsigned int rows, unsigned int columns) : image(e_sf_L8, rows, columns)
    {
        // Samples start at 1, so 0 in a texture means untouched. The largest image here, 12 x 20,
        // ends at 11 * 20 + 19 + 1 = 240, which still fits a byte; more than 20 columns would
        // repeat values.
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned int c = 0; c < columns; ++c)
                *image.SampleB(r, c) = static_cast<std::uint8_t>(r * 20 + c + 1);
    }
    // Lets a test pass the numbered image straight to LoadLevel.
    operator const ImageBase&() const { return image; }

private:
    Image<Sample8> image;
};

TEST_F(TextureTest, ConstructionIsRefusedWithTheFailedStepsMessage)
{
    IDirect3DDevice8& d = *device;
    const std::string badSize = "Texture dimensions are 0 or not power-of-2.";
    struct Case
    {
        std::function<void()> make;
        std::string message;
    };
    // These cases fail on their arguments alone. A size of 0 counts as bad just like 48 or 100,
    // and one bad dimension is enough, whichever it is.
    const Case beforeAnyDeviceCall[] = {
        {[&] { Texture2D(d, e_sf_L8, false, 0, 256); }, badSize},
        {[&] { Texture2D(d, e_sf_L8, false, 64, 48); }, badSize},
        {[&] { Texture2D(d, e_sf_L8, true, 100, 64); }, badSize},
        {[&] { Texture1D(d, e_sf_L8, false, 48); }, badSize},
        {[&] { Texture3D(d, e_sf_L8, false, 4, 100, 4); }, badSize},
        {[&] { Texture3D(d, e_sf_L8, false, 0, 4, 4); }, badSize},
        {[&] { Texture2D(d, e_sf_FP32NormL, false, 64, 64); },
         "Cannot map sample-format to D3D8-internal-format."},
        {[&] { Texture1D(d, static_cast<eSampleFormat>(0x01000000), false, 64); },
         "Cannot map sample-format to D3D8-internal-format."},
    };
    for (const Case& c : beforeAnyDeviceCall)
    {
        // Forgets the calls of the case before, so an empty list speaks for this construction
        // alone.
        device->calls.clear();
        EXPECT_EQ(MessageOf(c.make), c.message);
        EXPECT_TRUE(device->calls.empty()) << c.message;
    }

    // A Direct3D format given directly skips the sample format table, so D3DFMT_UNKNOWN is
    // reported as unsupported and not as unmappable. The last case succeeds and shows that the
    // refusals before it leave the device usable.
    const Case refused[] = {
        {[&] { Texture1D(d, D3DFMT_UNKNOWN, false, 64); },
         "1D-texture-format not supported by active Direct3D device."},
        {[&] { Texture2D(d, D3DFMT_UNKNOWN, false, 64, 64); },
         "2D-texture-format not supported by active Direct3D device."},
        {[&] { Texture3D(d, D3DFMT_D16, false, 4, 4, 4); },
         "3D-texture-format not supported by active Direct3D device."},
        {[&] { Texture2D(d, e_sf_L8, false, 64, 256); }, ""},
    };
    for (const Case& c : refused)
        EXPECT_EQ(MessageOf(c.make), c.message);
}

TEST_F(TextureTest, MissingCapabilitiesRefuseWhatNeedsThem)
{
    IDirect3DDevice8& d = *device;
    // Without the mipmap bit a plain texture is still made, and just the mipmapped ones are
    // refused.
    device->editCaps = [](D3DCAPS8& caps)
    {
        caps.TextureCaps &= ~D3DPTEXTURECAPS_MIPMAP;
    };
    EXPECT_EQ(MessageOf([&] { Texture2D(d, e_sf_L8, false, 64, 64); }), "");
    EXPECT_EQ(MessageOf([&] { Texture2D(d, e_sf_L8, true, 64, 64); }),
              "2D-mipmaps not supported by active Direct3D device.");
    EXPECT_EQ(MessageOf([&] { Texture1D(d, e_sf_L8, true, 64); }),
              "1D-mipmaps not supported by active Direct3D device.");
    // A single texel has one level and needs no mipmaps.
    device->calls.clear();
    EXPECT_EQ(MessageOf([&] { Texture2D(d, e_sf_L8, true, 1, 1); }), "");
    // The recorded arguments are width, height, levels, usage, format and pool. The level count is
    // 1 here, although mipmaps were asked for.
    EXPECT_EQ(device->Count("CreateTexture 1 1 1 0 50 1"), 1u);

    // Replaces the earlier edit, so ordinary mipmaps are available again. Volume mipmaps depend on
    // a capability bit of their own.
    device->editCaps = [](D3DCAPS8& caps)
    {
        caps.TextureCaps &= ~D3DPTEXTURECAPS_MIPVOLUMEMAP;
    };
    EXPECT_EQ(MessageOf([&] { Texture3D(d, e_sf_L8, false, 4, 4, 4); }), "");
    EXPECT_EQ(MessageOf([&] { Texture3D(d, e_sf_L8, true, 4, 4, 4); }),
              "3D-mipmaps not supported by active Direct3D device.");

    device->editCaps = [](D3DCAPS8& caps)
    {
        caps.TextureCaps &= ~D3DPTEXTURECAPS_VOLUMEMAP;
    };
    // The check for volume textures comes before the one for their mipmaps, so both rounds give
    // the same message.
    for (const bool mipmapped : {false, true})
        EXPECT_EQ(MessageOf([&] { Texture3D(d, e_sf_L8, mipmapped, 4, 4, 4); }),
                  "3D-textures not supported by active Direct3D device.");
}

TEST_F(TextureTest, FailedCreationReportsTheCallAndTheSize)
{
    IDirect3DDevice8& d = *device;
    // Format and capability checks still pass; just the creation calls fail, so the message has to
    // come from the last step.
    device->failures = {{"CreateTexture", D3DERR_OUTOFVIDEOMEMORY},
                        {"CreateVolumeTexture", D3DERR_OUTOFVIDEOMEMORY}};
    // The expected text is built with the library's own formatter, and the size is appended by the
    // constructor: height before width, and depth first for volumes.
    const std::string texture =
        d3d8_tools::FormatD3DError(D3DERR_OUTOFVIDEOMEMORY, "IDirect3DDevice8::CreateTexture", "");
    EXPECT_EQ(MessageOf([&] { Texture2D(d, e_sf_A8R8G8B8, false, 64, 128); }),
              texture + " (h=64 w=128).");
    EXPECT_EQ(MessageOf([&] { Texture1D(d, e_sf_A8R8G8B8, false, 32); }), texture + " (w=32).");
    EXPECT_EQ(MessageOf([&] { Texture3D(d, e_sf_A8R8G8B8, false, 4, 8, 16); }),
              d3d8_tools::FormatD3DError(D3DERR_OUTOFVIDEOMEMORY,
                                         "IDirect3DDevice8::CreateVolumeTexture", "") +
                  " (d=4 h=8 w=16).");
}

TEST_F(TextureTest, CreatedTexturesAreManagedAndFollowPriorityAndBaseLevel)
{
    {
        Texture2D texture(*device, e_sf_A8R8G8B8, true, 64, 256);
        // The constructor takes height before width, while Direct3D takes width first, so 64 x 256
        // is recorded as 256 64. Level count 0 asks for the full chain.
        EXPECT_EQ(device->Count("CreateTexture 256 64 0 0 21 1"), 1u);
        ASSERT_NE(texture.GetD3DTexture(), nullptr);
        EXPECT_EQ(texture.GetD3DBaseTexture(), texture.GetD3DTexture());
        EXPECT_EQ(texture.GetD3DTexture()->GetLevelCount(), texture.GetNumLevels());
        // The longer side decides: 256 halves 8 times down to 1, which makes 9 levels.
        EXPECT_EQ(texture.GetNumLevels(), 9u);
        EXPECT_EQ(texture.GetInternalFormat(), D3DFMT_A8R8G8B8);
        // The priority already matches before SetPriority is called, so creation has to pass it on
        // as well.
        EXPECT_EQ(texture.GetD3DTexture()->GetPriority(), texture.GetPriority());
        texture.SetPriority(7);
        EXPECT_EQ(texture.GetD3DTexture()->GetPriority(), 7u);
        EXPECT_TRUE(texture.SetBaseLevel(3));
        EXPECT_EQ(texture.GetD3DTexture()->GetLOD(), 3u);
    }
    {
        // A format the device holds outside the sample formats' table.
        Texture2D packed(*device, D3DFMT_R8G8B8, false, 4, 4);
        // The sample format is none because the table has no entry, yet the Direct3D format is
        // kept and the texture works.
        EXPECT_EQ(packed.GetSampleFormat(), e_sf_none);
        EXPECT_EQ(packed.GetInternalFormat(), D3DFMT_R8G8B8);
        Texture1D line(*device, D3DFMT_L8, false, 16);
        EXPECT_EQ(line.GetSampleFormat(), e_sf_L8);
        // A 1D texture is created as a 2D texture of height 1.
        EXPECT_EQ(device->Count("CreateTexture 16 1 1 0 50 1"), 1u);
        Texture3D volume(*device, e_sf_A8L8, true, 2, 4, 8);
        EXPECT_EQ(device->Count("CreateVolumeTexture 8 4 2 0 0 51 1"), 1u);
        // The longest side is 8, so the chain is 8, 4, 2, 1.
        EXPECT_EQ(volume.GetD3DVolumeTexture()->GetLevelCount(), 4u);
        EXPECT_TRUE(Texture3D::IsSampleFormatSupported(e_sf_A8L8, *device));
        EXPECT_FALSE(Texture2D::IsD3DInternalFormatSupported(D3DFMT_D24S8, *device));
    }
    // The device's own references are the only ones left.
    EXPECT_EQ(inner->Release(), 0u);
    // The object is gone after a count of 0, so the pointer must not be used again.
    inner = nullptr;
}

TEST_F(TextureTest, ImageUploadsFollowThePitchAndTheRowOrder)
{
    // Two L8 texels a row: the level's rows are padded to 4 bytes.
    Texture2D texture(*device, e_sf_L8, false, 4, 2);
    const NumberedImage image(4, 2);
    // Zero extents stand for the whole image. Copying without regard to the pitch would put 21, 22
    // into the padding of row 0.
    ASSERT_TRUE(texture.LoadLevel(0, image, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(ReadLevel(*texture.GetD3DTexture(), 0),
              (std::vector<std::vector<std::uint8_t>>{{1, 2}, {21, 22}, {41, 42}, {61, 62}}));

    // Stays in force until the test ends; the same image then lands upside down.
    const SourceOrder bottomToTop(false, true);
    ASSERT_TRUE(texture.LoadLevel(0, image, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(ReadLevel(*texture.GetD3DTexture(), 0),
              (std::vector<std::vector<std::uint8_t>>{{61, 62}, {41, 42}, {21, 22}, {1, 2}}));
}

TEST_F(TextureTest, PartialImageUploadsTouchOnlyTheirRectangle)
{
    Texture2D texture(*device, e_sf_L8, false, 32, 64);
    const NumberedImage image(12, 20);
    for (const bool bottomToTop : {false, true})
    {
        const SourceOrder order(false, bottomToTop);
        // Clears what the previous round wrote, so texels outside the rectangle have to read 0.
        ASSERT_TRUE(texture.LoadLevels(static_cast<unsigned char>(0)));
        // Rows 8 to 15 and columns 16 to 31 from image row 2, column 1 on.
        ASSERT_TRUE(texture.LoadLevel(0, image, 8, 16, 8, 16, 2, 1));
        const auto rows = ReadLevel(*texture.GetD3DTexture(), 0);
        for (unsigned int r = 0; r < 32; ++r)
            for (unsigned int c = 0; c < 64; ++c)
            {
                const bool inside = r >= 8 && r < 16 && c >= 16 && c < 32;
                // With bottom to top the source row is counted from the image's last row. Texture
                // row 8 then takes image row 12 - 1 - 2 = 9 and row 15 takes row 2; otherwise they
                // take rows 2 and 9.
                const unsigned int imageRow = bottomToTop ? 12 - 1 - 2 - (r - 8) : 2 + (r - 8);
                // Texel (8, 16) comes from column 1: 2 * 20 + 1 + 1 = 42 from top to bottom, 9 *
                // 20 + 1 + 1 = 182 the other way.
                const unsigned int expected = inside ? imageRow * 20 + (c - 16 + 1) + 1 : 0;
                // Fatal on purpose of output: one wrong offset would otherwise report up to 2048
                // texels.
                ASSERT_EQ(rows[r][c], expected) << r << ", " << c << " " << bottomToTop;
            }
    }
}

TEST_F(TextureTest, FailedLockLoadsNothing)
{
    Texture2D texture(*device, e_sf_L8, false, 4, 4);
    ASSERT_TRUE(texture.LoadLevels(static_cast<unsigned char>(9)));
    D3DLOCKED_RECT held;
    // While this lock is held, the upload can't lock the level and has to report false instead of
    // throwing.
    ASSERT_EQ(texture.GetD3DTexture()->LockRect(0, &held, nullptr, 0), D3D_OK);
    EXPECT_FALSE(texture.LoadLevel(0, NumberedImage(4, 4), 0, 0, 0, 0, 0, 0));
    // Has to come before ReadLevel, which takes a lock of its own.
    texture.GetD3DTexture()->UnlockRect(0);
    for (const auto& row : ReadLevel(*texture.GetD3DTexture(), 0))
        EXPECT_EQ(row, std::vector<std::uint8_t>(4, 9));

    Texture3D volume(*device, e_sf_L8, false, 2, 2, 2);
    D3DLOCKED_BOX box;
    ASSERT_EQ(volume.GetD3DVolumeTexture()->LockBox(0, &box, nullptr, 0), D3D_OK);
    EXPECT_FALSE(volume.LoadLevels(static_cast<unsigned char>(1)));
    volume.GetD3DVolumeTexture()->UnlockBox(0);
}

TEST_F(TextureTest, SignalUploadsCopyTheirRange)
{
    Texture1D texture(*device, e_sf_L8, false, 16);
    ASSERT_TRUE(texture.LoadLevels(static_cast<unsigned char>(0)));
    Signal<Sample8> signal(e_sf_L8, 10);
    for (unsigned int i = 0; i < 10; ++i)
        *signal.SampleB(i) = static_cast<std::uint8_t>(100 + i);
    // Samples 3 to 6 into texels 9 to 12.
    ASSERT_TRUE(texture.LoadLevel(0, signal, 4, 9, 3));
    const auto row = ReadLevel(*texture.GetD3DTexture(), 0).at(0);
    // Texel 9 holds sample 3, which is 103, and texel 12 holds 106. The rest keeps the 0 from the
    // fill.
    for (unsigned int x = 0; x < 16; ++x)
        EXPECT_EQ(row[x], x >= 9 && x < 13 ? 100 + 3 + (x - 9) : 0) << x;
    ASSERT_TRUE(texture.LoadLevel(0, signal, 0, 0, 0)); // the whole source
    // Texel 9 held 103 before; now it holds the last of the 10 samples, 109.
    EXPECT_EQ(ReadLevel(*texture.GetD3DTexture(), 0).at(0)[9], 109);
}

TEST_F(TextureTest, VolumeUploadsFollowBothPitchesAndBothOrders)
{
    // Layer l, row r, column c of the source holds l * 64 + r * 16 + c + 1.
    Volume<Sample8> volume(e_sf_L8, 3, 3, 3);
    for (unsigned int l = 0; l < 3; ++l)
        for (unsigned int r = 0; r < 3; ++r)
            for (unsigned int c = 0; c < 3; ++c)
                *volume.SampleB(l, r, c) = static_cast<std::uint8_t>(l * 64 + r * 16 + c + 1);

    // Depth 4, height 4, width 2. The narrow width makes it likely that a row's pitch differs from
    // its width.
    Texture3D texture(*device, e_sf_L8, false, 4, 4, 2);
    for (const bool backToFront : {false, true})
        for (const bool bottomToTop : {false, true})
        {
            const SourceOrder order(backToFront, bottomToTop);
            ASSERT_TRUE(texture.LoadLevels(static_cast<unsigned char>(0)));
            // A 2 x 2 x 2 box from source (1, 0, 1) to texels (2, 1, 0).
            ASSERT_TRUE(texture.LoadLevel(0, volume, 2, 2, 2, 2, 1, 0, 1, 0, 1));
            D3DLOCKED_BOX locked;
            ASSERT_EQ(texture.GetD3DVolumeTexture()->LockBox(0, &locked, nullptr, D3DLOCK_READONLY),
                      D3D_OK);
            const auto* bits = static_cast<const std::uint8_t*>(locked.pBits);
            for (unsigned int z = 0; z < 4; ++z)
                for (unsigned int y = 0; y < 4; ++y)
                    for (unsigned int x = 0; x < 2; ++x)
                    {
                        const bool inside = z >= 2 && y >= 1 && y < 3 && x < 2;
                        // Layers are counted from the back when the order is reversed. Texel
                        // layers 2 and 3 take source layers 1 and 0, otherwise 1 and 2.
                        const unsigned int l = backToFront ? 3 - 1 - 1 - (z - 2) : 1 + (z - 2);
                        // The same for rows: texel rows 1 and 2 take source rows 2 and 1 when
                        // reversed, otherwise 0 and 1.
                        const unsigned int r = bottomToTop ? 3 - 1 - 0 - (y - 1) : y - 1;
                        // Texel (2, 1, 0) is 1 * 64 + 0 * 16 + 1 + 1 = 66 with both orders off,
                        // and 1 * 64 + 2 * 16 + 1 + 1 = 98 with both on.
                        const unsigned int expected = inside ? l * 64 + r * 16 + (1 + x) + 1 : 0;
                        EXPECT_EQ(bits[z * locked.SlicePitch + y * locked.RowPitch + x], expected)
                            << z << y << x << backToFront << bottomToTop;
                    }
            // The next round fills the same level, which would fail while it is locked.
            texture.GetD3DVolumeTexture()->UnlockBox(0);
        }
}

} // namespace
