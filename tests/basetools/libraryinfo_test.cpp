/*
 * Pins down the version, compatibility and descriptive texts that the library reports about
 * itself. A version has four numbers, the last being the build type, where 1 reads as debug and 0
 * as release. The first test depends on the variant being compiled through QM_DEBUG, while the two
 * table-driven ones build their versions by hand and so check both build types in either variant.
 */
#include "basetools/libraryinfo.h"

#include <gtest/gtest.h>

#include <regex>

namespace quillomard::library_info
{
namespace
{

TEST(LibraryInfo, VersionOfThisBuild)
{
    const LibraryVersion version = GetLibraryVersion();
#if defined(QM_DEBUG)
    EXPECT_EQ(version.MakeString(), "1.0.0.debug");
    EXPECT_TRUE(version.IsBuildTypeDebug());
    EXPECT_FALSE(version.IsBuildTypeRelease());
#else
    EXPECT_EQ(version.MakeString(), "1.0.0.release");
    EXPECT_TRUE(version.IsBuildTypeRelease());
    EXPECT_FALSE(version.IsBuildTypeDebug());
#endif
    // Default construction must yield the same four numbers as GetLibraryVersion(), build type
    // included.
    EXPECT_EQ(version, LibraryVersion()) << "what a plug-in of this variant records";
}

TEST(LibraryInfo, VersionTextsAndBuildTypes)
{
    const struct
    {
        LibraryVersion version;
        const char* text;
        bool debug;
        // Not simply the opposite of debug: build types 7 and 2 below leave both flags false.
        bool release;
    } cases[] = {
        {{1, 0, 0, 1}, "1.0.0.debug", true, false},
        {{1, 0, 0, 0}, "1.0.0.release", false, true},
        {{2, 13, 4, 7}, "2.13.4.UnknownBuildType", false, false},
        {{4294967295u, 0, 0, 2}, "4294967295.0.0.UnknownBuildType", false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.version.MakeString(), c.text);
        EXPECT_EQ(c.version.IsBuildTypeDebug(), c.debug) << c.text;
        EXPECT_EQ(c.version.IsBuildTypeRelease(), c.release) << c.text;
    }
}

TEST(LibraryInfo, CompatibilityIgnoresOnlyThePatch)
{
    // Against this, 1.0.5 debug is compatible yet unequal, while 1.0.0 release is neither.
    // Compatibility is checked from both sides because it must be symmetric.
    const LibraryVersion debug(1, 0, 0, 1);
    const struct
    {
        LibraryVersion other;
        bool compatible;
        bool equal;
    } cases[] = {
        {{1, 0, 0, 1}, true, true},   {{1, 0, 5, 1}, true, false},  {{1, 0, 0, 0}, false, false},
        {{1, 1, 0, 1}, false, false}, {{2, 0, 0, 1}, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.other.MakeString());
        EXPECT_EQ(debug.IsCompatibleWith(c.other), c.compatible);
        EXPECT_EQ(c.other.IsCompatibleWith(debug), c.compatible);
        EXPECT_EQ(debug == c.other, c.equal);
        EXPECT_EQ(debug != c.other, !c.equal);
    }
}

TEST(LibraryInfo, DescriptiveTexts)
{
    EXPECT_EQ(GetLibraryName(), "quillomard");
    // The day may start with a blank, as __DATE__ pads days below 10.
    EXPECT_TRUE(
        std::regex_match(GetBuildTimestamp(), std::regex("[A-Z][a-z]{2} [ 123][0-9] [0-9]{4} / "
                                                         "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")))
        << GetBuildTimestamp();
    EXPECT_FALSE(GetCopyrightNotice().empty());
    // With a count of zero the loop would pass without checking anything.
    ASSERT_GE(GetNumDevelopers(), 1u);
    for (unsigned int i = 0; i < GetNumDevelopers(); ++i)
        EXPECT_FALSE(GetDeveloperInfo(i).empty()) << i;
    // The count itself is the first index out of range, and must give an empty text.
    EXPECT_EQ(GetDeveloperInfo(GetNumDevelopers()), "");
    EXPECT_EQ(GetDeveloperInfo(~0u), "");
}

} // namespace
} // namespace quillomard::library_info
