/*
 * Checks which parts of a kernel command line reach the application, that a plain string does not
 * switch an option on, and that the option table keeps its order. Lines are parsed with both parse
 * flags set, then turned into the application's string or asked for an option.
 */
#include "private/kernelcommandline.h"

#include "basetools/commandlineparser.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

using quillomard::CommandLineParser;

std::string ApplicationCommandLine(const std::string& line)
{
    CommandLineParser parser;
    parser.SetParseFlags(true, true);
    EXPECT_TRUE(parser.Parse(line, true));
    // The preset text must be replaced even when nothing is left to pass on: a bare "qm_kernel"
    // gives an empty string.
    std::string out = "unchanged";
    kernel_command_line::MakeApplicationCommandLine(parser, out);
    return out;
}

TEST(KernelCommandLine, ApplicationCommandLineLeavesKernelOptionsOut)
{
    const struct
    {
        const char* line;
        const char* expected;
    } cases[] = {
        {"qm_kernel -qmk-devmode -width=800 scene -qmk-dplugin=foo", "width=800 scene "},
        // A string that reads like an option name is left out as well.
        {"qm_kernel qmk-help -fast", "fast "},
        {"qm_kernel", ""},
        {"qm_kernel -qmk-app='My App' 'two words' -qmk-Help", "two words qmk-Help "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationCommandLine(c.line), c.expected) << c.line;
}

TEST(KernelCommandLine, StringNamedLikeAnOptionDoesNotSwitchItOn)
{
    CommandLineParser parser;
    parser.SetParseFlags(true, true);
    ASSERT_TRUE(parser.Parse("qm_kernel qmk-help", true));
    EXPECT_FALSE(
        parser.GetOption(kernel_command_line::GetOptionName(kernel_command_line::Option_Help)));
}

TEST(KernelCommandLine, OptionTableIsInItsFixedOrder)
{
    // Were the stale entry kept, the size would be 16 and front() would not be qmk-help.
    std::vector<std::string> names = {"stale"};
    kernel_command_line::GetKernelOptionNames(names);
    ASSERT_EQ(names.size(), kernel_command_line::GetNumKernelOptions());
    EXPECT_EQ(names.size(), 15u);
    EXPECT_EQ(names.front(), "qmk-help");
    EXPECT_EQ(names[kernel_command_line::Option_DisablePlugin], "qmk-dplugin");
    EXPECT_EQ(names[kernel_command_line::Option_NoHardRethrow], "qmk-nohre");
    EXPECT_EQ(names.back(), "qmk-gm-tolerate-missing-device");
}

} // namespace
