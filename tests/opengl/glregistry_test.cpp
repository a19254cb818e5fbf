/*
 * Checks the registry's name table and its process-wide version numbers, support flags and ready
 * flag, all without a GL context.
 */
#include "framework/glregistry.h"

#include <gtest/gtest.h>

namespace quillomard::gl_ext
{
namespace
{

TEST(GLRegistry, NamesAndEnumeratorsRoundTrip)
{
    for (unsigned int i = 0; i < kNumExtensions; ++i)
    {
        const auto extension = static_cast<eExtension>(i);
        EXPECT_EQ(GetExtensionFromName(GetExtensionName(extension)), extension) << i;
    }
    EXPECT_EQ(GetExtensionName(e_GL_CORE_12), "GL_CORE_12");
    EXPECT_EQ(GetExtensionName(e_GL_ARB_multitexture), "GL_ARB_multitexture");
    EXPECT_EQ(GetExtensionName(e_GL_SGIX_depth_texture), "GL_SGIX_depth_texture");
}

TEST(GLRegistry, UnknownValuesAndNames)
{
    // 48 is the first value past the valid range of 0 to 47.
    EXPECT_EQ(GetExtensionName(static_cast<eExtension>(48)), "Extension_Invalid");
    EXPECT_EQ(GetExtensionName(e_GL_Extension_Invalid), "Extension_Invalid");
    // Matching is exact: other case, a missing last letter and the empty string all miss, and so
    // does the very text returned for invalid values.
    for (const char* name : {"Extension_Invalid", "gl_arb_multitexture", "GL_ARB_multitextur", ""})
        EXPECT_EQ(GetExtensionFromName(name), e_GL_Extension_Invalid) << name;
    EXPECT_EQ(static_cast<unsigned int>(e_GL_Extension_Invalid), 0xFFFFFFFFu);
}

TEST(GLRegistry, StartsEmptyAndClearingKeepsTheReadyFlag)
{
    // Holds as long as nothing earlier in the process has left the registry filled.
    EXPECT_FALSE(IsGLReady());
    EXPECT_EQ(GetVersionGLMajor(), 0u);
    for (unsigned int i = 0; i < kNumExtensions; ++i)
        EXPECT_FALSE(IsSupported(static_cast<eExtension>(i)));

    SetGLReady(true);
    SetVersionGLMajor(1);
    SetVersionGLMinor(3);
    SetVersionGLRelease(2);
    SetSupported(e_GL_EXT_bgra, true);
    EXPECT_EQ(GetVersionGLMinor(), 3u);
    EXPECT_EQ(GetVersionGLRelease(), 2u);
    EXPECT_TRUE(IsSupported(e_GL_EXT_bgra));
    EXPECT_FALSE(IsSupported(e_GL_EXT_abgr));

    ClearImplementationInfo();
    EXPECT_TRUE(IsGLReady());
    EXPECT_EQ(GetVersionGLMajor(), 0u);
    EXPECT_EQ(GetVersionGLMinor(), 0u);
    EXPECT_EQ(GetVersionGLRelease(), 0u);
    EXPECT_FALSE(IsSupported(e_GL_EXT_bgra));
    // Clearing leaves this flag set, so it is put back by hand for whatever runs next in the
    // process.
    SetGLReady(false);
}

} // namespace
} // namespace quillomard::gl_ext
