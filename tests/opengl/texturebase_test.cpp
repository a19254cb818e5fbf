/*
 * Checks what textures have in common: mapping sample formats to OpenGL formats and back, choosing
 * upload parameters by what the driver offers, and creating, adjusting and filling a texture
 * object. The mapping tests need no context, and one of them writes the extension registry by
 * hand. The fixture's tests run on the off-screen context and, where a feature decides the
 * outcome, connect the registry with features held back. The registry is shared state, so it is
 * cleared after use.
 */
#include "gltools/glstate.h"
#include "gltools/openglexception.h"
#include "gltools/texturebase.h"
#include "gltools/textureunit.h"
#include "osmesacontext.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillomard::gl_tools
{
namespace
{

// A 2-D texture of a sample format, with the protected operations open.
class TestTexture : public TextureBase
{
public:
    // A format without a counterpart reaches the base class as 0. The check comes after the base
    // class is built, so if it throws, the base destructor still runs and can give back the
    // texture name.
    explicit TestTexture(eSampleFormat format)
        : TextureBase(GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D,
                      MapSampleFormatToGLInternalFormat(format))
    {
        ValidateInternalFormat();
    }

    using TextureBase::CheckRealizedTextureWidth;
    using TextureBase::RealizeBaseLevel;
    using TextureBase::RealizePriority;
    using TextureBase::UploadAccepted;
};

// Google Test wants one fixture class per suite, so the tests that run without a context use other
// suite names than this.
class TextureBaseTest : public testing_support::OSMesaContextTest
{
};

TEST(TextureFormats, InternalFormatsBothWays)
{
    const struct
    {
        eSampleFormat format;
        int internalFormat;
    } cases[] = {
        {e_sf_L8, GL_LUMINANCE8},  {e_sf_A8, GL_ALPHA8},        {e_sf_A8L8, GL_LUMINANCE8_ALPHA8},
        {e_sf_A4R4G4B4, GL_RGBA4}, {e_sf_A1R5G5B5, GL_RGB5_A1}, {e_sf_X8R8G8B8, GL_RGB8},
        {e_sf_A8R8G8B8, GL_RGBA8},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(TextureBase::MapSampleFormatToGLInternalFormat(c.format), c.internalFormat);
        EXPECT_EQ(TextureBase::MapGLInternalFormatToSampleFormat(c.internalFormat), c.format);
    }
    EXPECT_EQ(TextureBase::MapSampleFormatToGLInternalFormat(e_sf_FP32NormL), 0);
    EXPECT_EQ(TextureBase::MapSampleFormatToGLInternalFormat(e_sf_none), 0);
    EXPECT_EQ(TextureBase::MapGLInternalFormatToSampleFormat(GL_RGB5), e_sf_none);
    EXPECT_EQ(TextureBase::MapGLInternalFormatToSampleFormat(0), e_sf_none);
    EXPECT_TRUE(TextureBase::IsNativeRowStorageOrderBottomToTop());
    EXPECT_FALSE(TextureBase::IsNativeLayerStorageOrderBackToFront());
}

struct UploadCase
{
    eSampleFormat format;
    unsigned int pixelFormat;
    unsigned int pixelType;
    bool convert;
};

// The registry as a driver of OpenGL 1.2, 1.1 with GL_EXT_bgra, or 1.1 alone.
enum class Driver
{
    gl12,
    gl11Bgra,
    gl11
};

void SetDriver(Driver driver)
{
    gl_ext::ClearImplementationInfo();
    gl_ext::SetSupported(gl_ext::e_GL_CORE_12, driver == Driver::gl12);
    // OpenGL 1.2 gets the BGRA extension as well, so its packed types are seen to be chosen ahead
    // of the extension's path.
    gl_ext::SetSupported(gl_ext::e_GL_EXT_bgra, driver != Driver::gl11);
}

TEST(TextureFormats, UploadParametersPerDriver)
{
    const struct
    {
        Driver driver;
        // L8, A8 and A8L8 come out the same for each driver. The 16-bit formats need the packed
        // types of OpenGL 1.2 and are otherwise converted to four bytes per sample. The 32-bit
        // formats can go as they are with BGRA, since a little-endian machine stores them blue
        // first; with RGBA alone they are converted.
        std::vector<UploadCase> cases;
    } drivers[] = {
        {Driver::gl12,
         {{e_sf_L8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false},
          {e_sf_A8, GL_ALPHA, GL_UNSIGNED_BYTE, false},
          {e_sf_A8L8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false},
          {e_sf_A4R4G4B4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false},
          {e_sf_A1R5G5B5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false},
          {e_sf_X8R8G8B8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false},
          {e_sf_A8R8G8B8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false}}},
        {Driver::gl11Bgra,
         {{e_sf_L8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false},
          {e_sf_A8, GL_ALPHA, GL_UNSIGNED_BYTE, false},
          {e_sf_A8L8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false},
          {e_sf_A4R4G4B4, GL_BGRA, GL_UNSIGNED_BYTE, true},
          {e_sf_A1R5G5B5, GL_BGRA, GL_UNSIGNED_BYTE, true},
          {e_sf_X8R8G8B8, GL_BGRA, GL_UNSIGNED_BYTE, false},
          {e_sf_A8R8G8B8, GL_BGRA, GL_UNSIGNED_BYTE, false}}},
        {Driver::gl11,
         {{e_sf_L8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false},
          {e_sf_A8, GL_ALPHA, GL_UNSIGNED_BYTE, false},
          {e_sf_A8L8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false},
          {e_sf_A4R4G4B4, GL_RGBA, GL_UNSIGNED_BYTE, true},
          {e_sf_A1R5G5B5, GL_RGBA, GL_UNSIGNED_BYTE, true},
          {e_sf_X8R8G8B8, GL_RGBA, GL_UNSIGNED_BYTE, true},
          {e_sf_A8R8G8B8, GL_RGBA, GL_UNSIGNED_BYTE, true}}},
    };
    for (const auto& d : drivers)
    {
        SetDriver(d.driver);
        for (const auto& c : d.cases)
        {
            unsigned int pixelFormat = 0, pixelType = 0;
            // Starts as the opposite of the expected value, so a call that leaves it unset is
            // caught.
            bool convert = !c.convert;
            EXPECT_TRUE(TextureBase::MapSampleFormatToGLUploadParameters(c.format, pixelFormat,
                                                                         pixelType, convert));
            EXPECT_EQ(pixelFormat, c.pixelFormat) << std::hex << c.format;
            EXPECT_EQ(pixelType, c.pixelType) << std::hex << c.format;
            EXPECT_EQ(convert, c.convert) << std::hex << c.format;
        }
    }
    // Marker values: a refused format must leave the outputs as they were, so 7 + 8 still gives
    // 15.
    unsigned int pixelFormat = 7, pixelType = 8;
    bool convert = true;
    EXPECT_FALSE(TextureBase::MapSampleFormatToGLUploadParameters(e_sf_FP32NormL, pixelFormat,
                                                                  pixelType, convert));
    EXPECT_EQ(pixelFormat + pixelType, 15u);
    EXPECT_TRUE(convert);
    // No fixture tidies up here, and the registry outlives the test.
    gl_ext::ClearImplementationInfo();
}

TEST_F(TextureBaseTest, NameOwnershipAndUnmappedFormats)
{
    unsigned int name = 0;
    {
        TestTexture texture(e_sf_A8R8G8B8);
        name = texture.GetName();
        EXPECT_NE(name, 0u);
        EXPECT_EQ(texture.GetTarget(), static_cast<unsigned int>(GL_TEXTURE_2D));
        EXPECT_EQ(texture.GetBindingPName(), static_cast<unsigned int>(GL_TEXTURE_BINDING_2D));
        EXPECT_EQ(texture.GetInternalFormat(), GL_RGBA8);
        // A generated name becomes a texture object only when it is first bound, so glIsTexture
        // would be false without this.
        texture.BindToActiveTextureUnit();
        EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), static_cast<int>(name));
        EXPECT_TRUE(glIsTexture(name));
    }
    EXPECT_FALSE(glIsTexture(name));
    try
    {
        TestTexture texture(e_sf_FP32NormL);
        FAIL() << "no exception";
    }
    catch (const OpenGLException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Cannot map texture sample-format to GL-internal-format.");
    }
    EXPECT_GE(TextureBase::GetMaxTextureSize(), 64u);
}

TEST(TextureBaseWithoutContext, NoNameThrows)
{
    try
    {
        // The format is one that can be mapped, so the name is what fails: with no current context
        // OpenGL has none to give.
        TestTexture texture(e_sf_A8R8G8B8);
        FAIL() << "no exception";
    }
    catch (const OpenGLException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Cannot allocate GL-texture-name.");
    }
}

TEST_F(TextureBaseTest, PriorityBaseLevelAndRealizedWidth)
{
    ConnectRegistry();
    TestTexture texture(e_sf_A8R8G8B8);
    GLuint other = 0;
    glGenTextures(1, &other);
    // A second texture stays bound as if by the application, to show that the calls below put the
    // binding back.
    glBindTexture(GL_TEXTURE_2D, other);
    {
        TextureBindingSentry2D bind(texture.GetName()); // makes the object exist
    }
    const struct
    {
        // The whole unsigned range is spread over 0 to 1: 0x7FFFFFFF / 0xFFFFFFFF is a hair under
        // one half and becomes 0.5 as a float.
        unsigned int priority;
        float expected;
    } priorities[] = {{0, 0.0f}, {0x7FFFFFFF, 0.5f}, {0xFFFFFFFF, 1.0f}};
    for (const auto& p : priorities)
    {
        texture.RealizePriority(p.priority);
        TextureBindingSentry2D bind(texture.GetName());
        GLfloat value = -1;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, &value);
        EXPECT_FLOAT_EQ(value, p.expected) << p.priority;
    }

    EXPECT_TRUE(texture.RealizeBaseLevel(2));
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), static_cast<int>(other));
    {
        TextureBindingSentry2D bind(texture.GetName());
        GLint level = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &level);
        EXPECT_EQ(level, 2);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Connects the registry again with OpenGL 1.2 held back. The context is the same as before,
    // but the registry decides, and the call reports false.
    ConnectRegistry([](gl_ext::eExtension e) { return e != gl_ext::e_GL_CORE_12; });
    EXPECT_FALSE(texture.RealizeBaseLevel(1));

    // A proxy target tests whether a texture would fit and keeps its measures without storing an
    // image, so width 32 matches and 64 does not.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_TRUE(TestTexture::CheckRealizedTextureWidth(GL_PROXY_TEXTURE_2D, 0, 32));
    EXPECT_FALSE(TestTexture::CheckRealizedTextureWidth(GL_PROXY_TEXTURE_2D, 0, 64));
    glDeleteTextures(1, &other);
}

// The 1.1 path end to end: A8R8G8B8 samples swizzled to RGBA reach the texture
// with their colours, and an upload OpenGL refuses is reported as failed.
TEST_F(TextureBaseTest, OpenGL11UploadSwizzlesAndReportsRefusals)
{
    ConnectRegistry([](gl_ext::eExtension e)
                    { return e != gl_ext::e_GL_CORE_12 && e != gl_ext::e_GL_EXT_bgra; });
    unsigned int pixelFormat = 0, pixelType = 0;
    bool convert = false;
    ASSERT_TRUE(TextureBase::MapSampleFormatToGLUploadParameters(e_sf_A8R8G8B8, pixelFormat,
                                                                 pixelType, convert));
    ASSERT_EQ(pixelFormat, static_cast<unsigned int>(GL_RGBA));

    // Two A8R8G8B8 samples, 0xAARRGGBB: opaque red, half-transparent blue.
    std::vector<unsigned int> samples = {0xFFFF0000u, 0x800000FFu};
    // The count is in samples, not bytes. On a little-endian machine 0xFFFF0000 lies in memory as
    // 00 00 FF FF and becomes FF 00 00 FF; 0x800000FF goes from FF 00 00 80 to 00 00 FF 80.
    TextureBase::SwizzleToRGBA(reinterpret_cast<unsigned char*>(samples.data()), samples.size());
    TestTexture texture(e_sf_A8R8G8B8);
    TextureBindingSentry2D bind(texture.GetName());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    EXPECT_TRUE(TestTexture::UploadAccepted(
        [&]
        {
            glTexImage2D(GL_TEXTURE_2D, 0, texture.GetInternalFormat(), 2, 1, 0, pixelFormat,
                         pixelType, samples.data());
        }));
    unsigned char read[8] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read);
    const unsigned char expected[8] = {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0x80};
    EXPECT_TRUE(std::equal(read, read + 8, expected));

    glEnable(0x1234); // an error pending before the upload does not count
    EXPECT_TRUE(TestTexture::UploadAccepted(
        [&] {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, pixelFormat, pixelType, samples.data());
        }));
    // A 4 x 4 area does not fit the 2 x 1 texture, so OpenGL raises an error, which must come back
    // as false.
    EXPECT_FALSE(TestTexture::UploadAccepted(
        [&] {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, pixelFormat, pixelType, samples.data());
        }));
}

} // namespace
} // namespace quillomard::gl_tools
