/*
 * Compares the platform queries with what the system calls report and steers the rest through
 * environment variables. ScopedEnv objects set up those variables, so the expected results don't
 * depend on the environment of the test run. Output variables start with recognisable values,
 * which shows whether a query wrote them or left them alone.
 */
#include "basetools/platforminfo.h"
#include "platform/systemnames.h"
#include "support/scopedenv.h"

#include <gtest/gtest.h>

#include <climits>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace quillomard
{
namespace
{

using testing_support::ScopedEnv;

TEST(PlatformInfo, NamesAreTheSystemsOwn)
{
    // The array is zeroed and its last byte is withheld from the call, so the name stays
    // terminated even if it is cut off.
    char host[HOST_NAME_MAX + 1] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(platform_info::GetMachineName(), host);

    // The name belongs to the effective user of the process, not to an environment variable. It is
    // asserted because the entry is dereferenced below.
    const passwd* user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    const std::string name = platform_info::GetUserName();
    EXPECT_EQ(name, user->pw_name);
    // Finds a terminator that was counted into the string's length by mistake.
    EXPECT_EQ(name.find('\0'), std::string::npos);
}

TEST(PlatformInfo, ExpandEnvironmentVariableReplacesSetVariablesOnly)
{
    ScopedEnv dir("QM_TEST_DIR", "/home/ann");
    // Set but empty differs from unset: the reference disappears and the call reports a change.
    ScopedEnv empty("QM_TEST_EMPTY", "");
    ScopedEnv unset("QM_TEST_UNSET", nullptr);
    // The environment now holds the entry "QM_TEST_EQ=B=x", which a search for the prefix
    // "QM_TEST_EQ=B=" would match.
    ScopedEnv eq("QM_TEST_EQ", "B=x");
    ScopedEnv pct("QM_TEST_PCT", "%QM_TEST_DIR%");

    // In "50% of %QM_TEST_DIR%" the first two signs enclose " of ", which names no variable. The
    // second sign is then tried as an opening one and the directory is found.
    const struct
    {
        const char* text;
        bool changed;
        const char* expanded;
    } cases[] = {
        {"%QM_TEST_DIR%", true, "/home/ann"},
        {"%QM_TEST_DIR%/cfg/%QM_TEST_DIR%", true, "/home/ann/cfg//home/ann"},
        {"%QM_TEST_UNSET%", false, "%QM_TEST_UNSET%"},
        {"plain text", false, "plain text"},
        {"", false, ""},
        {"%QM_TEST_EMPTY%x", true, "x"},
        // An unset reference gives its closing '%' to the next one.
        {"50% of %QM_TEST_DIR%", true, "50% of /home/ann"},
        {"%QM_TEST_UNSET%QM_TEST_DIR%", true, "%QM_TEST_UNSET/home/ann"},
        {"%%", false, "%%"},
        {"%QM_TEST_DIR", false, "%QM_TEST_DIR"},
        // A name with '=' names no variable, even where the environment
        // holds an entry that starts with it.
        {"%QM_TEST_EQ=B%", false, "%QM_TEST_EQ=B%"},
        // Values are not expanded again.
        {"%QM_TEST_PCT%", true, "%QM_TEST_DIR%"},
    };
    for (const auto& c : cases)
    {
        // The old content must be replaced even when nothing is expanded and the call returns
        // false.
        std::string out = "stale";
        EXPECT_EQ(platform_info::ExpandEnvironmentVariable(c.text, out), c.changed) << c.text;
        EXPECT_EQ(out, c.expanded) << c.text;
    }
}

TEST(PlatformInfo, KernelReleaseNumbers)
{
    // Missing numbers become 0, as in "4.4" with patch 0, and a fourth number is ignored.
    // 99999999999 does not fit a 32-bit unsigned int, whose maximum is 4294967295, so the whole
    // text is rejected.
    const struct
    {
        const char* release;
        bool ok;
        unsigned int major, minor, patch;
    } cases[] = {
        {"6.1.0-18-amd64", true, 6, 1, 0},
        {"5.15.153.1-microsoft-standard", true, 5, 15, 153},
        {"4.4", true, 4, 4, 0},
        {"6.8-rc1", true, 6, 8, 0},
        {"6.", true, 6, 0, 0},
        {"7", true, 7, 0, 0},
        {"", false, 9, 9, 9},
        {"v6.1", false, 9, 9, 9},
        {"99999999999.1", false, 9, 9, 9},
    };
    for (const auto& c : cases)
    {
        // The 9s must survive a failed parse, so nothing may be stored before the text has been
        // accepted.
        unsigned int major = 9, minor = 9, patch = 9;
        EXPECT_EQ(platform::ParseKernelRelease(c.release, major, minor, patch), c.ok) << c.release;
        EXPECT_EQ(major, c.major) << c.release;
        EXPECT_EQ(minor, c.minor) << c.release;
        EXPECT_EQ(patch, c.patch) << c.release;
    }
}

TEST(PlatformInfo, OperatingSystemVersionAndDescriptionComeFromUname)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    // Parsed with the function tested above, so this test checks the path from uname to the
    // results rather than the parsing.
    unsigned int expected[3];
    ASSERT_TRUE(platform::ParseKernelRelease(names.release, expected[0], expected[1], expected[2]));

    // The 99s show that the service pack numbers are actually written as 0.
    unsigned int major = 99, minor = 99, build = 99, spMajor = 99, spMinor = 99;
    ASSERT_TRUE(
        platform_info::GetOperatingSystemVersion(&major, &minor, &build, &spMajor, &spMinor));
    EXPECT_EQ(major, expected[0]);
    EXPECT_EQ(minor, expected[1]);
    EXPECT_EQ(build, expected[2]);
    EXPECT_EQ(spMajor, 0u);
    EXPECT_EQ(spMinor, 0u);
    // A null pointer means that the caller does not want that figure.
    EXPECT_TRUE(
        platform_info::GetOperatingSystemVersion(nullptr, nullptr, &build, nullptr, nullptr));
    EXPECT_FALSE(platform_info::RunningOnWindows2000());
    EXPECT_FALSE(platform_info::RunningOnWindowsXP());

    EXPECT_EQ(platform_info::GetOperatingSystemDescription(),
              std::string("Linux / ") + names.release + " / " + names.version);
}

TEST(PlatformInfo, HeadlessDesktopIsTheDefaultMode)
{
    ScopedEnv size("QM_HEADLESS_DESKTOP", nullptr);

    unsigned int width = 0, height = 0, bits = 0, frequency = 0;
    ASSERT_TRUE(platform_info::GetDesktopDisplayMode(&width, &height, &bits, &frequency));
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
    EXPECT_EQ(bits, 32u);
    EXPECT_EQ(frequency, 60u);
    EXPECT_EQ(platform_info::GetDesktopDisplayModeDescription(), "1024 x 768 x 32 @ 60");

    platform::DisplaySettings settings;
    ASSERT_TRUE(platform_info::GetDesktopDisplayMode(settings));
    EXPECT_EQ(settings.width, 1024u);
    EXPECT_EQ(settings.frequency, 60u);

    // Cleared so that the values of the earlier query cannot pass for the work area.
    width = height = 0;
    ASSERT_TRUE(platform_info::GetWorkArea(&width, &height, nullptr, nullptr));
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
}

TEST(PlatformInfo, HeadlessDesktopSizeFromTheEnvironment)
{
    ScopedEnv size("QM_HEADLESS_DESKTOP", "1920x1080");

    EXPECT_EQ(platform_info::GetDesktopDisplayModeDescription(), "1920 x 1080 x 32 @ 60");
    // The 7s prove that the origin is written. The work area covers the whole desktop, starting at
    // 0, 0.
    unsigned int width = 0, height = 0, left = 7, top = 7;
    ASSERT_TRUE(platform_info::GetWorkArea(&width, &height, &left, &top));
    EXPECT_EQ(width, 1920u);
    EXPECT_EQ(height, 1080u);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(top, 0u);
}

TEST(PlatformInfo, MalformedHeadlessDesktopSizeFailsTheQueries)
{
    // Both numbers must be plain digits from 1 to 65535 around a single x: signs, blanks, a third
    // number, 0 and 65536 are refused.
    for (const char* text : {"", "1920", "x1080", "1920x", "0x600", "800x0", "65536x600",
                             "800x600x32", "8a0x600", "-800x600", " 800x600", "800 x 600"})
    {
        ScopedEnv size("QM_HEADLESS_DESKTOP", text);
        unsigned int width = 5, height = 5, bits = 5, frequency = 5;
        EXPECT_FALSE(platform_info::GetDesktopDisplayMode(&width, &height, &bits, &frequency))
            << text;
        // Four outputs of 5 add up to 20 only if the failed query left them unchanged; the two
        // checked next add up to 10.
        EXPECT_EQ(width + height + bits + frequency, 20u) << text;
        EXPECT_FALSE(platform_info::GetWorkArea(&width, &height, nullptr, nullptr)) << text;
        EXPECT_EQ(width + height, 10u) << text;
        EXPECT_EQ(platform_info::GetDesktopDisplayModeDescription(), "0 x 0 x 0 @ 0") << text;

        // This overload behaves differently on failure: it clears the structure, so 1, 2, 3, 4 end
        // up as zeros.
        platform::DisplaySettings settings{1, 2, 3, 4};
        EXPECT_FALSE(platform_info::GetDesktopDisplayMode(settings)) << text;
        EXPECT_EQ(settings.width + settings.height + settings.bitsPerPixel + settings.frequency,
                  0u);
    }
    // The largest accepted width with the smallest height; an upper-case X works as the separator
    // too.
    ScopedEnv size("QM_HEADLESS_DESKTOP", "65535X1");
    EXPECT_EQ(platform_info::GetDesktopDisplayModeDescription(), "65535 x 1 x 32 @ 60");
}

} // namespace
} // namespace quillomard
