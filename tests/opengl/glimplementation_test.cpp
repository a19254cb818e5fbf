/*
 * Covers reading a GL implementation's version, extension string and entry points. The two parsers
 * are first run on fixed strings, without a context. The wrappers that query GL are then checked
 * twice: with no context, where they must yield empty or zero results, and on Mesa, where they
 * must agree with glGetString.
 */
#include "framework/glimplementation.h"
#include "osmesacontext.h"

#include <gtest/gtest.h>

namespace quillomard::gl_tools
{
namespace
{

TEST(GLVersionParser, PiecesBetweenTheFirstTwoDots)
{
    // A piece counts only if it is a bare number, else it is 0, and major needs a dot after it, so
    // "2" gives 0. The last row splits into "4", then "5 (Compatibility Profile) Mesa 22", then
    // "3.6", giving 4, 0, 0.
    const struct
    {
        const char* text;
        unsigned int major, minor, release;
    } cases[] = {
        {"1.2.1", 1, 2, 1},
        {"1.3", 1, 3, 0},
        {"2", 0, 0, 0},
        {"", 0, 0, 0},
        {nullptr, 0, 0, 0},
        {"1.3.1 Vendor", 1, 3, 0},   // the release piece holds text
        {"2.1 Vendor 3.4", 2, 0, 4}, // the minor piece runs to the vendor's '.'
        {" 1 .\t4\t. 7 ", 1, 4, 7},  // blanks and tabs around a piece
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 0, 0},
    };
    for (const auto& c : cases)
    {
        // Starting at 9 shows that each output is written even when its piece is missing.
        unsigned int major = 9, minor = 9, release = 9;
        ParseVersionNumbers(c.text, major, minor, release);
        const char* shown = c.text != nullptr ? c.text : "(null)";
        EXPECT_EQ(major, c.major) << shown;
        EXPECT_EQ(minor, c.minor) << shown;
        EXPECT_EQ(release, c.release) << shown;
    }
}

TEST(GLExtensionWords, WholeWordsOnly)
{
    // A name must be bounded on both sides by a blank, tab, newline or an end of the string. In
    // the row with the suffixed name first, the search has to go past the partial hit to find the
    // whole word.
    const struct
    {
        const char* extensions;
        const char* name;
        bool found;
    } cases[] = {
        {"GL_EXT_bgra GL_EXT_abgr", "GL_EXT_bgra", true},
        {"GL_EXT_abgr GL_EXT_bgra", "GL_EXT_bgra", true},
        {"GL_A\tGL_EXT_bgra\tGL_B", "GL_EXT_bgra", true},
        {"GL_A\nGL_EXT_bgra\nGL_B", "GL_EXT_bgra", true},
        {"  GL_EXT_bgra  ", "GL_EXT_bgra", true},
        {"GL_NV_texture_shader2", "GL_NV_texture_shader", false},
        {"GL_NV_texture_shader2 GL_NV_texture_shader", "GL_NV_texture_shader", true},
        {"GL_NV_texture_shader GL_NV_texture_shader2", "GL_NV_texture_shader", true},
        {"WGL_GL_ARB_multisample", "GL_ARB_multisample", false},
        {"GL_ARB_multisample", "gl_arb_multisample", false},
        {"GL_EXT_bgra", "", false},
        {"", "GL_EXT_bgra", false},
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsExtensionSupported(c.extensions, c.name), c.found)
            << '"' << c.extensions << "\" / " << c.name;
}

TEST(GLWithoutContext, NullStringsReadEmpty)
{
    EXPECT_EQ(GetGLString(GL_VENDOR), "");
    unsigned int major = 9, minor = 9, release = 9;
    ExtractVersionNumbers(major, minor, release);
    EXPECT_EQ(major + minor + release, 0u);
    // Old content must be replaced, not kept, when GL gives no string.
    std::string extensions = "stale";
    GetExtensionsString(nullptr, extensions);
    EXPECT_EQ(extensions, "");
}

class GLContextInfo : public testing_support::OSMesaContextTest
{
};

TEST_F(GLContextInfo, VersionExtensionsAndEntryPointsOfMesa)
{
    unsigned int major = 0, minor = 0, release = 0;
    ExtractVersionNumbers(major, minor, release);
    unsigned int expectedMajor = 0, expectedMinor = 0, expectedRelease = 0;
    ParseVersionNumbers(reinterpret_cast<const char*>(glGetString(GL_VERSION)), expectedMajor,
                        expectedMinor, expectedRelease);
    // Rules out the parser's 0 result, with which the equalities below could hold without a
    // version having been read.
    EXPECT_GE(major, 1u);
    EXPECT_EQ(major, expectedMajor);
    EXPECT_EQ(minor, expectedMinor);
    EXPECT_EQ(release, expectedRelease);

    std::string extensions;
    GetExtensionsString(nullptr, extensions);
    EXPECT_EQ(extensions, reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    EXPECT_TRUE(IsExtensionSupported(extensions, "GL_ARB_multitexture"));

    EXPECT_NE(GetExtensionProc("glActiveTexture"), nullptr);
    EXPECT_EQ(GetExtensionProc(nullptr), nullptr);
    EXPECT_EQ(GetExtensionProc("wglGetExtensionsStringARB"), nullptr);
}

} // namespace
} // namespace quillomard::gl_tools
