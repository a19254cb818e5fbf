/*
 * Types "var" lines into the fixture's interpreter and checks the printed text together with the
 * C++ variables behind it. The fixture binds four of its own members to entries of the kernel's
 * registry through proxies, so a line that sets a value has to show up in a member as well as in
 * the output. Values stay changed from one line to the next within a test, so the order of rows in
 * a case table matters. The last test leaves the interpreter out and runs a command object
 * directly on a registry of its own.
 */
#include "framework/variablecmd.h"

#include "basetools/variableproxy.h"
#include "basetools/variableregistry.h"

#include "support/frameworkcommandfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::VariableCmd;

// Four variables of the kernel's registry; "gfx.fov" is a full name and the
// prefix of "gfx.fovScale".
class VariableCmdTest : public FrameworkCommandTest
{
protected:
    VariableCmdTest()
    {
        interpreter.RegisterExternalCommand(new VariableCmd);
        VariableRegistry& registry = kernel.GetVariableRegistry();
        // The proxy holds the address of the member. The limits 10 and 120 return in the info text
        // and in the clamping case.
        registry.RegisterVariable(
            TVariableProxyRangeChecked<float>(&fov, 10.0f, 120.0f, "gfx.fov", "Field of view"));
        registry.RegisterVariable(TVariableProxy<float>(&fovScale, "gfx.fovScale"));
        registry.RegisterVariable(TVariableProxy<bool>(&wire, "gfx.wire", "Wire frame"));
        // The closing true makes this variable developer-mode only, which the developer-mode test
        // needs; gfx.fov leaves that argument out and is reported as false.
        registry.RegisterVariable(TVariableProxyRangeChecked<unsigned int>(
            &port, 1, 65535, "net.port", "Listening port", true));
    }
    // The entries hold addresses of the members below. A destructor body runs before the members
    // are destroyed, so no entry is left pointing at a dead variable.
    ~VariableCmdTest() override { kernel.GetVariableRegistry().UnregisterAllVariables(); }

    float fov = 60.0f;
    float fovScale = 1.5f;
    bool wire = false;
    unsigned int port = 80;
};

TEST_F(VariableCmdTest, Help)
{
    const std::string text = Run("var -h");
    EXPECT_NE(text.find("DevModeOnly..: false"), std::string::npos);
    // Only the tail is compared, so the text before the options is free except for the line looked
    // up above.
    EXPECT_TRUE(text.ends_with(
        "Options:\n"
        "\t-i, print detailed variable info\n"
        "Arguments:\n"
        "\t0) variable-name or prefix, referenced variable(s)\n"
        "\t1) variable-type-specific value, new value that will be assigned to referenced "
        "variable\n"
        "Default behavior:\n\tprint all variables\n"
        "Notes:\n"
        "\tIf argument-1 is not specified, all variables with prefix\n"
        "\tmatching the argument-0 are printed. To set new value\n"
        "\ttype variable's full name for argument-0 and desired value\n"
        "\tfor argument-1. To obtain detailed info on variable, add\n"
        "\tinfo-switch after the full variable name.\n"))
        << text;
}

TEST_F(VariableCmdTest, ListsAllAPrefixOrTheExactName)
{
    // This order is both alphabetical and the order of registration, so the test does not tell
    // which of the two the command follows.
    const std::string all = "gfx.fov = 60\ngfx.fovScale = 1.5\ngfx.wire = false\nnet.port = 80\n";
    struct Case
    {
        const char* line;
        std::string printed;
    } const cases[] = {
        {"var", all},
        {"var -i gfx.fov", all}, // the option takes the name's place
        {"var gfx", "gfx.fov = 60\ngfx.fovScale = 1.5\ngfx.wire = false\n"},
        {"var gfx.fov", "gfx.fov = 60\n"},
        {"var gfx.fovS", "gfx.fovScale = 1.5\n"},
        {"var zzz", ""},
        {"var GFX", ""},
        {"var gfx.f 9", "gfx.fov = 60\ngfx.fovScale = 1.5\n"}, // a prefix sets nothing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // A name that matches nothing is no failure: "var zzz" prints nothing and still succeeds.
        // "GFX" finds nothing because matching respects case.
        EXPECT_EQ(Run(c.line), c.printed);
        EXPECT_TRUE(LastResult());
    }
    // For the last row: "gfx.f" is a prefix of two names but the full name of neither, so the 9
    // must reach neither variable.
    EXPECT_EQ(fov, 60.0f);
    EXPECT_EQ(fovScale, 1.5f);
}

TEST_F(VariableCmdTest, InfoAfterTheFullNamePrintsTheDetailsAndSetsNothing)
{
    // The target name is read from the registry instead of being written out, so the test does not
    // depend on its wording.
    const std::string details =
        "Variable....: gfx.fov\n"
        "Description.: Field of view\n"
        "DevModeOnly.: false\n"
        "Type........: float\n"
        "Restrictions: range=[10, 120]\n"
        "Target......: " +
        kernel.GetVariableRegistry().GetVariable("gfx.fov")->GetTargetName() +
        "\n"
        "Value.......: 60\n";
    EXPECT_EQ(Run("var gfx.fov -i"), details);
    // The info switch wins over a value. 90 lies inside the range, so fov staying at 60 cannot be
    // put down to clamping or a refused conversion.
    EXPECT_EQ(Run("var gfx.fov 90 -i"), details);
    EXPECT_EQ(fov, 60.0f);
}

TEST_F(VariableCmdTest, SetsByFullNameThroughTheProxy)
{
    // Rows build on each other. 500 becomes 120, so the unconvertible "abc" after it must still
    // show 120, and the three refused ports must show the 8080 set just before. 4294967296 is 2 to
    // the power of 32, one more than a 32-bit unsigned int can hold.
    struct Case
    {
        const char* line;
        const char* printed;
    } const cases[] = {
        {"var gfx.wire on", "gfx.wire = true\n"},
        {"var gfx.fov 500", "gfx.fov = 120\n"}, // clamped into the range
        {"var gfx.fov abc", "gfx.fov = 120\n"}, // does not convert: kept
        {"var gfx.fovScale 0.25", "gfx.fovScale = 0.25\n"},
        {"var net.port 8080", "net.port = 8080\n"},
        // An unsigned variable refuses negative and overflowing text.
        {"var net.port '-5'", "net.port = 8080\n"},
        {"var net.port -5", "net.port = 8080\n"},
        {"var net.port 4294967296", "net.port = 8080\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), c.printed);
        EXPECT_TRUE(LastResult());
    }
    // The printed text comes back through the registry; these checks show that the values arrived
    // in the bound members too.
    EXPECT_TRUE(wire);
    EXPECT_EQ(fov, 120.0f);
    EXPECT_EQ(fovScale, 0.25f);
    EXPECT_EQ(port, 8080u);
}

TEST_F(VariableCmdTest, DeveloperModeOnlyVariablesNeedDeveloperMode)
{
    SetDeveloperMode(false);
    // A refused assignment still prints the variable, here with its old value, after the message.
    EXPECT_EQ(Run("var net.port 8080"),
              "Variable: net.port is developer-mode only.\nnet.port = 80\n");
    EXPECT_EQ(port, 80u);
    EXPECT_EQ(Run("var gfx.wire yes"), "gfx.wire = true\n");
    SetDeveloperMode(true);
    EXPECT_EQ(Run("var net.port 8080"), "net.port = 8080\n");
}

TEST_F(VariableCmdTest, AnotherRegistryReplacesTheKernels)
{
    VariableCmd command;
    // Without a registry of its own the command uses the kernel's.
    EXPECT_EQ(&command.GetVariableRegistry(), &kernel.GetVariableRegistry());
    VariableRegistry own("Own");
    int level = 3;
    own.RegisterVariable(TVariableProxy<int>(&level, "level"));
    command.SetVariableRegistry(&own);
    // The copy must take the replaced registry along instead of falling back on the kernel's.
    const VariableCmd copy(command);
    EXPECT_EQ(&copy.GetVariableRegistry(), &own);

    CommandLineParser parser;
    ASSERT_TRUE(parser.Parse("var", false));
    std::ostringstream text;
    // Executed directly, because the interpreter holds a different VariableCmd that still works on
    // the kernel's registry.
    EXPECT_TRUE(command.ParseAndExecute(text, parser, "var"));
    EXPECT_EQ(text.str(), "level = 3\n");
    // Null removes the replacement, so the command returns to the kernel's registry.
    command.SetVariableRegistry(nullptr);
    EXPECT_EQ(&command.GetVariableRegistry(), &kernel.GetVariableRegistry());
}

} // namespace
} // namespace quillomard::testing_support
