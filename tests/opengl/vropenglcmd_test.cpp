/*
 * Runs the vr-opengl console command on text lines and compares its output, its result and its
 * effect on the active renderer. The command finds its renderer through the kernel, so the fixture
 * connects one and makes it active before each test. Lines run within one test share that
 * renderer, so extensions disabled by one line are still disabled for the next.
 */
#include "basetools/commandlineparser.h"
#include "basetools/stdcommandinterpreter.h"
#include "framework/vropenglcmd.h"
#include "openglrenderer.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

namespace quillomard::testing_support
{
namespace
{

using framework_commands_opengl::VROpenGLCmd;

class VROpenGLCmdTest : public OpenGLRendererTest
{
protected:
    void SetUp() override
    {
        OpenGLRendererTest::SetUp();
        Connect();
        // The last test replaces this renderer to see the command fail.
        m_kernel.SetActiveVideoRenderer(&m_renderer);
    }

    // What the command writes for the line, and its result.
    std::string Run(const std::string& line, bool* result = nullptr)
    {
        // A new parser for each line keeps options of an earlier run out of this one. The raw line
        // is passed along as well.
        CommandLineParser parser;
        EXPECT_TRUE(parser.Parse(line, false));
        std::ostringstream out;
        const bool ok = m_command.ParseAndExecute(out, parser, line);
        if (result != nullptr)
            *result = ok;
        return out.str();
    }

    VROpenGLCmd m_command;
};

TEST_F(VROpenGLCmdTest, NameAndHelp)
{
    EXPECT_EQ(m_command.GetName(), "vr-opengl");
    EXPECT_EQ(m_command.GetShortDesc(), "Configure active OpenGL video-renderer");
    std::ostringstream help;
    m_command.DumpHelp(help, CommandLineParser());
    EXPECT_EQ(help.str(), "Options:\n"
                          "\t-drv, print driver info\n"
                          "\t-drvv, print driver vendor info\n"
                          "\t-drve, print driver extension info\n"
                          "\t-drva, print driver additional info\n"
                          "\t-r, refresh extension-pointers\n"
                          "\t-ea, enable all extensions\n"
                          "\t-da, disable all extensions\n"
                          "Assignments:\n"
                          "\t-e=extension-names separated by {.,:;}, enable specified extensions\n"
                          "\t-d=extension-names separated by {.,:;}, disable specified extensions\n"
                          "Default behavior:\n\tprint disabled extensions\n");

    std_command_interpreter::Interpreter interpreter;
    framework_commands_opengl::CreateAndRegisterAllCommands(interpreter);
    ASSERT_EQ(interpreter.GetNumExternalCommands(), 1u);
    // Removes the registered command objects before the interpreter goes out of scope.
    interpreter.DeleteAllExternalCommands();
}

TEST_F(VROpenGLCmdTest, ListsDisablesEnablesAndRefreshes)
{
    bool ok = false;
    // Without options the command lists the disabled extensions; none are disabled yet, so only
    // the heading appears.
    EXPECT_EQ(Run("vr-opengl", &ok), "Disabled OpenGL extensions:\n");
    EXPECT_TRUE(ok);

    // The list is written before the refresh that applies it.
    EXPECT_EQ(Run("vr-opengl -d=GL_ARB_multitexture;GL_CORE_13;gl_arb_imaging;nothing -r"),
              "Disabled OpenGL extensions:\n\tGL_CORE_13\n\tGL_ARB_multitexture\n");
    // The list above names GL_CORE_13 first although the line gave it second, so the order is not
    // that of the line. The lowercase name and the unknown one were passed over without a message.
    EXPECT_EQ(TakeLog(), "Refreshing OpenGL extension-pointers.\n");
    EXPECT_FALSE(gl_ext::IsSupported(gl_ext::e_GL_ARB_multitexture));
    // The driver may lack this extension, so it is enough that it is still allowed.
    EXPECT_TRUE(gl_ext::IsSupported(gl_ext::e_GL_ARB_imaging) ||
                m_renderer.IsExtensionEnabled(gl_ext::e_GL_ARB_imaging));

    // "e" wins over "d"; "ea" over "da", and the assignment follows it.
    EXPECT_EQ(Run("vr-opengl -e=GL_CORE_13 -d=GL_CORE_12"),
              "Disabled OpenGL extensions:\n\tGL_ARB_multitexture\n");
    // Enabling all also clears the multitexture entry left by the lines before.
    EXPECT_EQ(Run("vr-opengl -ea -da"), "Disabled OpenGL extensions:\n");
    EXPECT_EQ(Run("vr-opengl -ea -d=GL_EXT_bgra"), "Disabled OpenGL extensions:\n\tGL_EXT_bgra\n");
    // The extension is disabled but still supported, since no line since the first refresh asked
    // for another.
    EXPECT_TRUE(gl_ext::IsSupported(gl_ext::e_GL_EXT_bgra));
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(VROpenGLCmdTest, DriverReportOptionsDoNothingElse)
{
    std::ostringstream report;
    m_renderer.DumpDriverInfo(report, 1, true, true, true);
    // The report takes the place of the disabled list, and -da on the same line is ignored, as the
    // next check confirms.
    EXPECT_EQ(Run("vr-opengl -drv -da"), "OpenGL driver info:\n" + report.str());
    EXPECT_TRUE(m_renderer.IsExtensionEnabled(gl_ext::e_GL_CORE_12));
    std::ostringstream additional;
    m_renderer.DumpDriverInfo(additional, 1, false, false, true);
    EXPECT_EQ(Run("vr-opengl -drva"), "OpenGL driver info:\n" + additional.str());
}

TEST_F(VROpenGLCmdTest, WithoutAnActiveOpenGLRendererItFails)
{
    TestVideoRenderer other;
    // No renderer at all and a renderer of another class must give the same answer.
    for (VideoRenderer* active :
         {static_cast<VideoRenderer*>(nullptr), static_cast<VideoRenderer*>(&other)})
    {
        m_kernel.SetActiveVideoRenderer(active);
        // Starts as true, so a false afterwards must come from the command.
        bool ok = true;
        EXPECT_EQ(Run("vr-opengl -ea", &ok), "Cannot find active OpenGL renderer.\n");
        EXPECT_FALSE(ok);
    }
}

} // namespace
} // namespace quillomard::testing_support
