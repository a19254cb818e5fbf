/*
 * Tests how feature sets are described, bound and released through one process-wide registry of
 * flags, version numbers and entry-point variables. FillExtensionDescList yields descriptors that
 * point at those global variables, so a list made early can inspect them after a later setup or
 * disconnect. Setup takes an extension string and a lookup function, which lets the tests feed
 * made-up strings and a lookup that fails for one name. Core sets are decided by version number,
 * the others by name, and a set with a missing entry point is not supported.
 */
#include "framework/glentrypoints.h"
#include "framework/glextensiondesc.h"
#include "osmesacontext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace quillomard::gl_ext
{
namespace
{

// Reads the function pointer stored in the global that the entry refers to. The address is untyped
// and the globals have differing function types, so the bytes are copied rather than read through
// a cast pointer.
gl_tools::GLProc ValueOf(const ExtensionEntryPoint& entry)
{
    gl_tools::GLProc value = nullptr;
    std::memcpy(&value, entry.variable, sizeof value);
    return value;
}

std::vector<ExtensionDesc> MakeList()
{
    std::vector<ExtensionDesc> list;
    FillExtensionDescList(list);
    return list;
}

class ExtensionDescriptors : public testing_support::OSMesaContextTest
{
protected:
    // Sets up with the registry's version as it is, on the given string.
    static void SetUpOn(const std::string& extensions,
                        gl_tools::GLProc (*lookup)(const char*) = gl_tools::GetExtensionProc)
    {
        ExtensionSetupSource source;
        source.extensions = extensions;
        source.lookup = lookup;
        SetupExtensions(source);
    }

    // Writes the registry alone, so a test can pose as another GL version. Call it before SetUpOn,
    // which takes the version from there.
    static void SetVersion(unsigned int major, unsigned int minor, unsigned int release)
    {
        SetVersionGLMajor(major);
        SetVersionGLMinor(minor);
        SetVersionGLRelease(release);
    }
};

TEST(ExtensionDescList, FortyEightDescriptorsOwnTheirEntryPoints)
{
    // Entry points per feature set, in enumerator order.
    const unsigned int counts[kNumExtensions] = {
        4, 46, 34, 5, 1, 34, 2, 7, 0, 0, 0, 0,  0, 0, 4, 10, 0, 0, 2, 5, 2,  2, 17, 0,
        0, 0,  3,  2, 0, 0,  9, 7, 0, 0, 0, 13, 2, 0, 0, 0,  0, 0, 2, 0, 64, 0, 0,  0};
    const auto list = MakeList();
    ASSERT_EQ(list.size(), kNumExtensions);
    // Collects addresses, not names: 277 distinct ones prove that no two entries share a variable,
    // so binding one set cannot overwrite another.
    std::set<void*> variables;
    std::size_t total = 0;
    for (unsigned int i = 0; i < kNumExtensions; ++i)
    {
        EXPECT_EQ(list[i].GetExtension(), static_cast<eExtension>(i));
        EXPECT_EQ(list[i].GetName(), GetExtensionName(static_cast<eExtension>(i)));
        EXPECT_FALSE(list[i].IsSupported());
        EXPECT_EQ(list[i].GetEntryPoints().size(), counts[i]) << list[i].GetName();
        for (const auto& entry : list[i].GetEntryPoints())
            variables.insert(entry.variable);
        total += list[i].GetEntryPoints().size();
    }
    EXPECT_EQ(total, 277u);
    EXPECT_EQ(variables.size(), 277u);

    const auto& core13 = list[e_GL_CORE_13].GetEntryPoints();
    EXPECT_EQ(core13.front().name, "glActiveTexture");
    EXPECT_EQ(core13.front().variable, reinterpret_cast<void*>(&gl_ext::glActiveTexture));
    EXPECT_EQ(core13.back().name, "glSampleCoverage");
    EXPECT_EQ(list[e_GL_ARB_multisample].GetEntryPoints().front().variable,
              reinterpret_cast<void*>(&gl_ext::glSampleCoverageARB));
    EXPECT_EQ(list[e_GL_NV_vertex_program].GetEntryPoints().back().name, "glVertexAttribs4ubvNV");
}

TEST_F(ExtensionDescriptors, RegistryFilledFromMesaAndEmptiedAgain)
{
    ConnectRegistry();
    std::string extensions;
    gl_tools::GetExtensionsString(nullptr, extensions);
    EXPECT_TRUE(IsGLReady());
    EXPECT_GE(GetVersionGLMajor(), 2u);
    for (unsigned int i = 0; i < kNumExtensions; ++i)
    {
        const auto extension = static_cast<eExtension>(i);
        const std::string name = GetExtensionName(extension);
        // Enumerators up to e_GL_CORE_13 are judged by version, which is at least 2 here, so they
        // count as supported without a name in the string.
        const bool expected =
            extension <= e_GL_CORE_13 || gl_tools::IsExtensionSupported(extensions, name);
        EXPECT_EQ(IsSupported(extension), expected) << name;
    }
    EXPECT_TRUE(IsSupported(e_GL_EXT_bgra));
    EXPECT_NE(gl_ext::glTexImage3D, nullptr);
    EXPECT_NE(gl_ext::glActiveTexture, nullptr);
    EXPECT_NE(gl_ext::glActiveTextureARB, nullptr);

    // Building a list clears the registry's flags, so it is built first.
    const auto list = MakeList();
    DisconnectRegistry();
    EXPECT_FALSE(IsGLReady());
    EXPECT_EQ(GetVersionGLMajor(), 0u);
    for (const auto& desc : list)
    {
        EXPECT_FALSE(IsSupported(desc.GetExtension()));
        for (const auto& entry : desc.GetEntryPoints())
            EXPECT_EQ(ValueOf(entry), nullptr) << entry.name;
    }
}

TEST_F(ExtensionDescriptors, CoreVersionsByNumber)
{
    // Major is compared before minor: 2.0 has both core sets although its minor is below 2, while
    // 0.9 has neither although its minor is above 3.
    const struct
    {
        unsigned int major, minor, release;
        bool core12, core13;
    } cases[] = {
        {1, 1, 0, false, false}, {1, 2, 1, true, false},  {1, 3, 0, true, true},
        {2, 0, 0, true, true},   {0, 9, 0, false, false},
    };
    for (const auto& c : cases)
    {
        // Starts each row afresh, so pointers found for an earlier version cannot satisfy this
        // one.
        ResetExtensions();
        SetVersion(c.major, c.minor, c.release);
        SetUpOn("");
        EXPECT_EQ(IsSupported(e_GL_CORE_12), c.core12) << c.major << '.' << c.minor;
        EXPECT_EQ(IsSupported(e_GL_CORE_13), c.core13) << c.major << '.' << c.minor;
        EXPECT_EQ(gl_ext::glTexSubImage3D != nullptr, c.core12);
        EXPECT_EQ(gl_ext::glClientActiveTexture != nullptr, c.core13);
    }
}

TEST_F(ExtensionDescriptors, FeatureSetsWithoutEntryPointsNeedOnlyTheirName)
{
    SetVersion(1, 1, 0);
    // A tab separates the words. The name ending in 2 must not also turn on its prefix
    // GL_NV_texture_shader.
    SetUpOn("GL_EXT_bgra\tGL_NV_texture_shader2");
    EXPECT_TRUE(IsSupported(e_GL_EXT_bgra));
    EXPECT_TRUE(IsSupported(e_GL_NV_texture_shader2));
    EXPECT_FALSE(IsSupported(e_GL_NV_texture_shader));
    EXPECT_FALSE(IsSupported(e_GL_EXT_abgr));
}

gl_tools::GLProc LookupWithoutOneVertexProgramEntry(const char* name)
{
    return std::strcmp(name, "glVertexAttrib1sNV") == 0 ? nullptr
                                                        : gl_tools::GetExtensionProc(name);
}

TEST_F(ExtensionDescriptors, OneMissingEntryPointNullsTheWholeSet)
{
    // Made before the setup, because building a list clears the flags that the setup is about to
    // fill.
    const auto list = MakeList();
    SetUpOn("GL_NV_vertex_program GL_NV_fence", LookupWithoutOneVertexProgramEntry);
    EXPECT_FALSE(IsSupported(e_GL_NV_vertex_program));
    EXPECT_TRUE(IsSupported(e_GL_NV_fence));
    for (const auto& entry : list[e_GL_NV_vertex_program].GetEntryPoints())
        EXPECT_EQ(ValueOf(entry), nullptr) << entry.name;
    EXPECT_EQ(gl_ext::glBindProgramNV, nullptr); // found before the missing one
    EXPECT_NE(gl_ext::glGenFencesNV, nullptr);
}

TEST_F(ExtensionDescriptors, DisabledFeatureSetsStayUnsupportedAndKeepTheirPointers)
{
    ConnectRegistry();
    ASSERT_TRUE(IsSupported(e_GL_ARB_multitexture));
    const auto boundBefore = gl_ext::glActiveTextureARB;

    ConnectRegistry([](eExtension e) { return e != e_GL_ARB_multitexture && e != e_GL_EXT_bgra; });
    EXPECT_FALSE(IsSupported(e_GL_ARB_multitexture));
    EXPECT_FALSE(IsSupported(e_GL_EXT_bgra));
    EXPECT_TRUE(IsSupported(e_GL_CORE_13));
    // The pointer outlives the disabling, so callers must ask IsSupported and not test the pointer
    // for null.
    EXPECT_EQ(gl_ext::glActiveTextureARB, boundBefore);
}

} // namespace
} // namespace quillomard::gl_ext
