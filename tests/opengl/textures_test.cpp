/*
 * Uploads known byte patterns through the 1D, 2D and 3D texture classes into an off-screen Mesa
 * context, then reads the levels back and checks where each row, layer and channel landed. A test
 * manufactures a source, fills it with FillPattern, loads it and compares the bytes from ReadBack
 * with an order worked out from the source. The rule behind most expectations is that sources are
 * stored top row first, while OpenGL counts rows from the bottom. The switches for other source
 * orders are static, so a test that sets one has to clear it again.
 */
#include "dataobjects/imageoperations.h"
#include "dataobjects/signaloperations.h"
#include "dataobjects/signaloperationsmanager.h"
#include "dataobjects/volumeoperations.h"
#include "gltools/glsentries.h"
#include "gltools/glstate.h"
#include "gltools/openglexception.h"
#include "gltools/pixelstore.h"
#include "gltools/texturebase.h"
#include "gltools/textures.h"
#include "osmesacontext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillomard::gl_tools
{
namespace
{

class TexturesTest : public testing_support::OSMesaContextTest
{
protected:
    void SetUp() override
    {
        OSMesaContextTest::SetUp();
        // Entry points and version strings come from a current context, so the base set-up has to
        // run first.
        ConnectRegistry();
    }

    SignalOperationsManager m_signalOperations;
};

// Fills every byte with a value from its index, so rows and layers differ.
template <typename Container>
void FillPattern(Container& c)
{
    // The factor 7 is odd, so the values repeat only after 256 bytes: byte 36 gets 36 * 7 + 3 =
    // 255, and byte 37 wraps round to 6.
    for (unsigned int i = 0; i < c.GetTotalByteSize(); ++i)
        c.GetSamplesB()[i] = static_cast<unsigned char>(i * 7 + 3);
}

// A level as OpenGL holds it, read back in the format it was uploaded in.
std::vector<unsigned char> ReadBack(const TextureBase& texture, unsigned int level,
                                    eSampleFormat format, std::size_t bytes)
{
    const unsigned int target = texture.GetTarget();
    // The texture stays bound after the return. The LevelsAndRefusedSizes test does not rely on
    // this and binds its texture by name.
    texture.BindToActiveTextureUnit();
    unsigned int pixelFormat = 0, pixelType = 0;
    bool convert = false;
    // The same mapping serves the upload, so the bytes come back in the source's own layout and
    // can be compared one by one.
    EXPECT_TRUE(
        TextureBase::MapSampleFormatToGLUploadParameters(format, pixelFormat, pixelType, convert));
    std::vector<unsigned char> out(bytes);
    // Pack state decides how glGetTexImage lays out rows in memory, so the sentry has to be alive
    // during that call.
    PixelPackSentry pack;
    // glGetTexImage is given no buffer size, so the caller's byte count has to cover the whole
    // level.
    glGetTexImage(target, static_cast<GLint>(level), pixelFormat, pixelType, out.data());
    return out;
}

// The samples of an image with its rows in OpenGL's order, bottom row first.
std::vector<unsigned char> BottomRowFirst(const ImageBase& image)
{
    std::vector<unsigned char> out;
    // The test comes before the decrement, so the body sees the last row down to row 0, and the
    // unsigned counter does no harm with 0 rows.
    for (unsigned int row = image.GetNumRows(); row-- > 0;)
        out.insert(out.end(), image.SampleB(row, 0),
                   image.SampleB(row, 0) + image.GetRowByteSize());
    return out;
}

// X8R8G8B8 keeps no alpha: compare blue, green and red.
void ExpectSameSamples(const std::vector<unsigned char>& got,
                       const std::vector<unsigned char>& expected, eSampleFormat format)
{
    // A failed ASSERT returns from this helper only; the calling test goes on with its next check.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        // The samples lie in memory as blue, green, red and the unused byte, so bytes 3, 7, 11 and
        // so on are skipped for this format.
        if (format != e_sf_X8R8G8B8 || i % 4 != 3)
        {
            ASSERT_EQ(got[i], expected[i]) << "byte " << i;
        }
    }
}

TEST_F(TexturesTest, EveryFormatAndDimensionReadsBackAsUploaded)
{
    for (eSampleFormat format :
         {e_sf_L8, e_sf_A8, e_sf_A8L8, e_sf_A4R4G4B4, e_sf_A1R5G5B5, e_sf_X8R8G8B8, e_sf_A8R8G8B8})
    {
        SCOPED_TRACE(format);
        std::unique_ptr<SignalBase> signal(ManufactureSignal(format, 16));
        FillPattern(*signal);
        Texture1D t1(format, false, 16);
        // A copy size of 0 stands for the whole source, which the comparison of all 16 samples
        // confirms; the other zeros are offsets.
        ASSERT_TRUE(t1.LoadLevel(0, *signal, 0, 0, 0));
        const std::vector<unsigned char> s(signal->GetSamplesB(),
                                           signal->GetSamplesB() + signal->GetTotalByteSize());
        ExpectSameSamples(ReadBack(t1, 0, format, s.size()), s, format);

        std::unique_ptr<ImageBase> image(ManufactureImage(format, 4, 8));
        FillPattern(*image);
        Texture2D t2(format, false, 4, 8);
        ASSERT_TRUE(t2.LoadLevel(0, *image, 0, 0, 0, 0, 0, 0));
        ExpectSameSamples(ReadBack(t2, 0, format, image->GetTotalByteSize()),
                          BottomRowFirst(*image), format);

        // Layers front first, each bottom row first.
        std::unique_ptr<VolumeBase> volume(ManufactureVolume(format, 2, 4, 8));
        FillPattern(*volume);
        Texture3D t3(format, false, 2, 4, 8);
        ASSERT_TRUE(t3.LoadLevel(0, *volume, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        std::vector<unsigned char> expected;
        // With 2 layers of 4 rows, the expected data starts with layer 0, row 3 and ends with
        // layer 1, row 0.
        for (unsigned int layer = 0; layer < 2; ++layer)
            for (unsigned int row = 4; row-- > 0;)
                expected.insert(expected.end(), volume->SampleB(layer, row, 0),
                                volume->SampleB(layer, row, 0) + volume->GetRowByteSize());
        ExpectSameSamples(ReadBack(t3, 0, format, volume->GetTotalByteSize()), expected, format);
    }
    // OpenGL starts with an alignment of 4. It has to be 1 here, so that rows of any byte length
    // are read without padding.
    EXPECT_EQ(GetInteger(GL_UNPACK_ALIGNMENT), 1);
}

TEST_F(TexturesTest, LevelsAndRefusedSizes)
{
    // Height comes before width. The longer side halves from 128 to 1 in 8 levels, and the shorter
    // one stays at 1 once it gets there, so level 7 is 1 by 1 and level 1 is 32 rows of 64.
    Texture2D mipmapped(e_sf_A8R8G8B8, true, 64, 128);
    EXPECT_EQ(mipmapped.GetNumLevels(), 8u);
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, mipmapped.GetName());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 7, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 7, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);

    // Builds a texture that should be refused and returns the exception's text. The last return
    // names std::string because both returns must deduce the same type.
    const auto message = [](auto make)
    {
        try
        {
            make();
        }
        catch (const OpenGLException& e)
        {
            return e.GetMessage();
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([] { Texture2D(e_sf_A8R8G8B8, false, 48, 0); }),
              "Texture dimensions are 0 or not power-of-2.");
    EXPECT_EQ(message([] { Texture1D(e_sf_A8R8G8B8, false, 0); }),
              "Texture dimensions are 0 or not power-of-2.");
    EXPECT_EQ(message([] { Texture2D(e_sf_FP32NormL, false, 4, 4); }),
              "Cannot map texture sample-format to GL-internal-format.");
    // Doubling the limit keeps a power of two, so the dimension check passes and the refusal comes
    // from the allocation step.
    const unsigned int tooWide = TextureBase::GetMaxTextureSize() * 2;
    EXPECT_EQ(message([=] { Texture2D(e_sf_A8R8G8B8, false, 1, tooWide); }),
              "Cannot allocate GL-texture-resources (h=1 w=" + std::to_string(tooWide) + ").");
    EXPECT_EQ(message([=] { Texture1D(e_sf_A8R8G8B8, false, tooWide); }),
              "Cannot allocate GL-texture-resources (w=" + std::to_string(tooWide) + ").");
    EXPECT_EQ(message([=] { Texture3D(e_sf_A8R8G8B8, false, 1, 1, tooWide); }),
              "Cannot allocate GL-texture-resources (d=1 h=1 w=" + std::to_string(tooWide) + ").");

    // The internal-format form keeps the format and reports its sample format.
    Texture2D byInternal(GL_RGBA8, false, 4, 4);
    EXPECT_EQ(byInternal.GetInternalFormat(), GL_RGBA8);
    EXPECT_EQ(byInternal.GetSampleFormat(), e_sf_A8R8G8B8);
}

TEST_F(TexturesTest, RegionsLandAtTheirRowsCountedFromTheTop)
{
    // A 16-row region at dstY 0 of a 64-row level fills OpenGL rows 48 to 63.
    Texture2D texture(e_sf_L8, false, 64, 8);
    // A zero background makes any write outside the region visible.
    ASSERT_TRUE(texture.LoadLevels(static_cast<unsigned char>(0)));
    std::unique_ptr<ImageBase> image(ManufactureImage(e_sf_L8, 100, 128));
    FillPattern(*image);
    // Copies 16 rows of 8 samples to row 0, column 0, taken from source row 30, column 4.
    ASSERT_TRUE(texture.LoadLevel(0, *image, 16, 8, 0, 0, 30, 4));
    std::vector<unsigned char> level = ReadBack(texture, 0, e_sf_L8, 64 * 8);
    for (unsigned int row = 0; row < 16; ++row)
        for (unsigned int column = 0; column < 8; ++column)
            ASSERT_EQ(level[(63 - row) * 8 + column], *image->SampleB(30 + row, 4 + column));
    // Row 47 lies just below the region and must still hold the background.
    EXPECT_EQ(level[47 * 8], 0);

    // A source stored bottom row first is read in place, with its row length.
    video_renderer_objects::Texture2D::SetSourceRowOrderBottomToTop(true);
    // Destination rows 48 to 63 from the top are OpenGL rows 0 to 15. Source rows 8 to 23 from the
    // top of a 100-row image start in memory at 100 - (8 + 16) = 76.
    ASSERT_TRUE(texture.LoadLevel(0, *image, 16, 8, 48, 0, 8, 4));
    EXPECT_EQ(GetInteger(GL_UNPACK_ROW_LENGTH), 128);
    video_renderer_objects::Texture2D::SetSourceRowOrderBottomToTop(false);
    level = ReadBack(texture, 0, e_sf_L8, 64 * 8);
    // Memory rows 76 to 91 (the region's bottom row first) fill OpenGL rows 0 to 15.
    for (unsigned int row = 0; row < 16; ++row)
        for (unsigned int column = 0; column < 8; ++column)
            ASSERT_EQ(level[row * 8 + column], *image->SampleB(76 + row, 4 + column));
}

TEST_F(TexturesTest, VolumesStoredBackLayerFirstAreReversedInLayersOnly)
{
    Texture3D texture(e_sf_L8, false, 4, 4, 4);
    ASSERT_TRUE(texture.LoadLevels(static_cast<unsigned char>(0)));
    std::unique_ptr<VolumeBase> volume(ManufactureVolume(e_sf_L8, 8, 8, 8));
    FillPattern(*volume);
    video_renderer_objects::Texture3D::SetSourceLayerOrderBackToFront(true);
    video_renderer_objects::Texture3D::SetSourceRowOrderBottomToTop(true);
    // Sizes, destination and source offsets are each given as layer, row, column. The result is
    // kept rather than asserted at once, so that a failed load cannot leave the static switches
    // set for later tests.
    const bool loaded = texture.LoadLevel(0, *volume, 2, 2, 4, 1, 0, 0, 3, 2, 4);
    video_renderer_objects::Texture3D::SetSourceLayerOrderBackToFront(false);
    video_renderer_objects::Texture3D::SetSourceRowOrderBottomToTop(false);
    ASSERT_TRUE(loaded);
    // One byte per sample gives 4 * 4 * 4 = 64 bytes, with 16 to a layer and 4 to a row.
    const std::vector<unsigned char> level = ReadBack(texture, 0, e_sf_L8, 64);
    // Front layer first: memory layer 8 - (3 + 2) = 3 then 2 go to z 1 and 2;
    // memory row 8 - (2 + 2) = 4 then 5 go to OpenGL rows 4 - (0 + 2) = 2 and 3.
    for (unsigned int z = 0; z < 2; ++z)
        for (unsigned int y = 0; y < 2; ++y)
            for (unsigned int x = 0; x < 4; ++x)
                ASSERT_EQ(level[(1 + z) * 16 + (2 + y) * 4 + x],
                          *volume->SampleB(4 - z, 4 + y, 4 + x))
                    << z << " " << y << " " << x;
}

TEST_F(TexturesTest, OpenGL11UploadsWidenAndSwizzle)
{
    DisconnectRegistry();
    // Packed pixel types and BGRA order came after OpenGL 1.1. With both feature sets filtered
    // out, the upload has to expand the samples to plain 8-bit channels itself.
    ConnectRegistry([](gl_ext::eExtension e)
                    { return e != gl_ext::e_GL_CORE_12 && e != gl_ext::e_GL_EXT_bgra; });
    std::unique_ptr<ImageBase> image(ManufactureImage(e_sf_A4R4G4B4, 1, 1));
    // Alpha 0xF, red 0x8, green 0x4, blue 0x0.
    image->GetSamplesB()[0] = 0x40;
    // The low byte is stored first, so 0x40 and 0xF8 form the sample 0xF840.
    image->GetSamplesB()[1] = 0xF8;
    Texture2D texture(e_sf_A4R4G4B4, false, 1, 1);
    ASSERT_TRUE(texture.LoadLevel(0, *image, 0, 0, 0, 0, 0, 0));
    std::vector<unsigned char> rgba(4);
    texture.BindToActiveTextureUnit();
    // Reading plain RGBA bytes keeps the format mapping out of the check. Each 4-bit value is
    // repeated to fill 8 bits, so red 0x8 becomes 0x88 and green 0x4 becomes 0x44.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(rgba, (std::vector<unsigned char>{0x88, 0x44, 0x00, 0xFF}));
}

} // namespace
} // namespace quillomard::gl_tools
