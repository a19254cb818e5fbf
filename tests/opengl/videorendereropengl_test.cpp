/*
 * Follows the OpenGL renderer through connecting, refreshing, reporting and disconnecting, and
 * watches the global extension registry that it fills. The renderer keeps a set of allowed
 * extensions apart from what the registry reports as supported: a change to that set takes effect
 * at the next refresh or connect, and the set outlives a disconnect. Entry-point variables, the
 * log text and the wrap mode of a GUI draw serve as evidence that each step reached the state
 * depending on it.
 */
#include "framework/glentrypoints.h"
#include "framework/glextensiondesc.h"
#include "framework/glimplementation.h"
#include "gltools/textures.h"
#include "gui/texture.h"
#include "openglrenderer.h"
#include "support/testvideosubsystem.h"

#include <gtest/gtest.h>

namespace quillomard::testing_support
{
namespace
{

using VideoRendererOpenGLTest = OpenGLRendererTest;

// Every entry-point variable of the registry, by address.
std::vector<void*> EntryPointVariables()
{
    std::vector<gl_ext::ExtensionDesc> list;
    gl_ext::FillExtensionDescList(list);
    std::vector<void*> variables;
    for (const gl_ext::ExtensionDesc& desc : list)
        for (const gl_ext::ExtensionEntryPoint& entry : desc.GetEntryPoints())
            variables.push_back(entry.variable);
    return variables;
}

// Reads each variable as a void pointer whatever its function type, which relies on both kinds of
// pointer having the same size and null value. Stops at the first one that is bound.
bool AllEntryPointsNull()
{
    for (void* variable : EntryPointVariables())
        if (*static_cast<void**>(variable) != nullptr)
            return false;
    return true;
}

TEST_F(VideoRendererOpenGLTest, NamesAndStartState)
{
    EXPECT_EQ(m_renderer.GetVideoRendererInterfaceName(), "VideoRendererOpenGL");
    EXPECT_EQ(m_renderer.GetMatchingVideoSubsystemInterfaceName(), "VideoSubsystemOpenGL");
    EXPECT_EQ(m_subsystem.GetVideoSubsystemInterfaceName(), "VideoSubsystemOpenGL");
    EXPECT_EQ(m_renderer.GetVideoSubsystemOpenGL(), nullptr);
    EXPECT_TRUE(m_renderer.GetExtensionsString().empty());
    // Before connecting, enabled means allowed and says nothing about support: every extension is
    // enabled although no driver has been asked.
    for (unsigned int e = 0; e < gl_ext::kNumExtensions; ++e)
        EXPECT_TRUE(m_renderer.IsExtensionEnabled(static_cast<gl_ext::eExtension>(e)));
}

TEST_F(VideoRendererOpenGLTest, ConnectFillsTheRegistryAndLogsTheDriverReport)
{
    // Connects directly, because the log written on the way is compared below.
    m_renderer.ConnectVideoSubsystem(m_subsystem);
    EXPECT_EQ(m_renderer.GetVideoSubsystemOpenGL(), &m_subsystem);
    EXPECT_TRUE(gl_ext::IsGLReady());
    unsigned int major = 0, minor = 0, release = 0;
    // The expected numbers are parsed from the driver's own version string, so the test does not
    // depend on the installed Mesa.
    gl_tools::ExtractVersionNumbers(major, minor, release);
    EXPECT_EQ(gl_ext::GetVersionGLMajor(), major);
    EXPECT_EQ(gl_ext::GetVersionGLMinor(), minor);
    EXPECT_EQ(gl_ext::GetVersionGLRelease(), release);
    EXPECT_TRUE(gl_ext::IsSupported(gl_ext::e_GL_CORE_12));
    EXPECT_NE(gl_ext::glTexImage3D, nullptr);
    std::string extensions;
    gl_tools::GetExtensionsString(nullptr, extensions);
    EXPECT_EQ(m_renderer.GetExtensionsString(), extensions);

    std::ostringstream report;
    // Writes the report again with the same indent and all sections, to compare it with the copy
    // in the log.
    m_renderer.DumpDriverInfo(report, 1, true, true, true);
    EXPECT_EQ(TakeLog(), "\nOpenGL driver info:\n" + report.str() +
                             "\nRefreshing OpenGL extension-pointers.\n");
    // With start position 0, rfind can only match at the very beginning, so this tests the prefix.
    EXPECT_EQ(report.str().rfind("\tVendor..: " + gl_tools::GetGLString(GL_VENDOR) + "\n", 0), 0u);
}

TEST_F(VideoRendererOpenGLTest, DisconnectEmptiesTheRegistryAndUnbindsEveryEntryPoint)
{
    Connect();
    // Without something bound first, the check for null at the end would prove nothing.
    ASSERT_FALSE(AllEntryPointsNull());
    m_renderer.DisconnectVideoSubsystem();
    EXPECT_EQ(m_renderer.GetVideoSubsystemOpenGL(), nullptr);
    EXPECT_TRUE(m_renderer.GetExtensionsString().empty());
    EXPECT_FALSE(gl_ext::IsGLReady());
    EXPECT_EQ(gl_ext::GetVersionGLMajor(), 0u);
    for (unsigned int e = 0; e < gl_ext::kNumExtensions; ++e)
        EXPECT_FALSE(gl_ext::IsSupported(static_cast<gl_ext::eExtension>(e)));
    // Pins the length of the list that the null check walks, so an empty or shortened list cannot
    // pass. Adding an entry point to the descriptions means changing this number.
    EXPECT_EQ(EntryPointVariables().size(), 277u);
    EXPECT_TRUE(AllEntryPointsNull());
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(VideoRendererOpenGLTest, DisabledFeatureSetsTakeEffectAtTheNextRefresh)
{
    // Not connected: nothing is set up and nothing logged.
    m_renderer.RefreshExtensionPointers();
    EXPECT_EQ(TakeLog(), "");

    Connect();
    ASSERT_TRUE(gl_ext::IsSupported(gl_ext::e_GL_ARB_multitexture));
    // Only the renderer's own set changes here. The registry goes on reporting support until the
    // refresh below.
    m_renderer.EnableExtension(gl_ext::e_GL_ARB_multitexture, false);
    EXPECT_FALSE(m_renderer.IsExtensionEnabled(gl_ext::e_GL_ARB_multitexture));
    std::ostringstream disabled;
    m_renderer.DumpDisabledExtensions(disabled, 1);
    EXPECT_EQ(disabled.str(), "\tGL_ARB_multitexture\n");
    EXPECT_TRUE(gl_ext::IsSupported(gl_ext::e_GL_ARB_multitexture));
    m_renderer.RefreshExtensionPointers();
    EXPECT_EQ(TakeLog(), "Refreshing OpenGL extension-pointers.\n");
    EXPECT_FALSE(gl_ext::IsSupported(gl_ext::e_GL_ARB_multitexture));

    // With nothing allowed, a refresh has to empty the registry even though the driver still
    // offers the extensions.
    m_renderer.EnableAllExtensions(false);
    m_renderer.RefreshExtensionPointers();
    for (unsigned int e = 0; e < gl_ext::kNumExtensions; ++e)
        EXPECT_FALSE(gl_ext::IsSupported(static_cast<gl_ext::eExtension>(e)));
    m_renderer.EnableAllExtensions(true);
    m_renderer.RefreshExtensionPointers();
    EXPECT_TRUE(gl_ext::IsSupported(gl_ext::e_GL_ARB_multitexture));
    EXPECT_TRUE(gl_ext::IsSupported(gl_ext::e_GL_CORE_12));

    // The disabled set survives a reconnect.
    m_renderer.EnableExtension(gl_ext::e_GL_CORE_13, false);
    m_renderer.DisconnectVideoSubsystem();
    Connect();
    EXPECT_FALSE(gl_ext::IsSupported(gl_ext::e_GL_CORE_13));
    EXPECT_TRUE(gl_ext::IsSupported(gl_ext::e_GL_CORE_12));
}

TEST_F(VideoRendererOpenGLTest, DriverReportSections)
{
    Connect();
    // Builds the report from any mix of the three sections, at an indent of one tab.
    const auto dump = [this](bool vendor, bool extensions, bool additional)
    {
        std::ostringstream out;
        m_renderer.DumpDriverInfo(out, 1, vendor, extensions, additional);
        return out.str();
    };
    EXPECT_EQ(dump(false, false, false), "");
    const std::string additional = dump(false, false, true);
    EXPECT_EQ(additional.rfind("\tNumTextureUnits..........: ", 0), 0u);
    EXPECT_NE(additional.find("\n\tClientAttribStackMaxDepth: "), std::string::npos);
    // Each entry ends its own line, so eight line ends mean eight entries.
    EXPECT_EQ(std::count(additional.begin(), additional.end(), '\n'), 8);
    const std::string extensions = dump(false, true, false);
    EXPECT_EQ(extensions.rfind("\tExtensions:\n\t\tGL_", 0), 0u);
    EXPECT_NE(extensions.find("\n\t\tGL_ARB_multitexture\n"), std::string::npos);
    // Each section ends with a line break, so the extra one between two sections makes an empty
    // line.
    EXPECT_EQ(dump(true, true, true),
              dump(true, false, false) + "\n" + extensions + "\n" + additional);

    m_renderer.DisconnectVideoSubsystem();
    // The extension string is empty after a disconnect, but the heading and one indented empty
    // line are still written.
    EXPECT_EQ(dump(false, true, false), "\tExtensions:\n\t\t\n");
}

TEST_F(VideoRendererOpenGLTest, GUIStateListsUseWhatTheRegistryAllows)
{
    // The wrap mode a textured draw leaves on its texture.
    const auto wrapOfADraw = [this]
    {
        // A new texture for each draw starts with OpenGL's default wrap mode, so the mode read
        // below was set by this draw.
        gui::Texture texture(e_sf_A8R8G8B8, false, 4, 4);
        texture.CreateVideoRendererResource(m_renderer);
        gui::VertexBufferCT quad(3);
        GUIRendererOpenGL& gui = m_renderer.GUI();
        gui.Begin();
        gui.DrawPrimitive(texture, quad, gui::e_pt_triangle_list, 1, 0);
        // Read before End, while the drawn texture is still bound and the query therefore reaches
        // it.
        GLint wrap[2] = {0, 0};
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap[0]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap[1]);
        gui.End();
        EXPECT_EQ(wrap[0], wrap[1]);
        return wrap[0];
    };
    Connect();
    // GL_CLAMP_TO_EDGE came with OpenGL 1.2, so it may be used only while that feature set is
    // allowed.
    EXPECT_EQ(wrapOfADraw(), GL_CLAMP_TO_EDGE);
    m_renderer.EnableExtension(gl_ext::e_GL_CORE_12, false);
    m_renderer.RefreshExtensionPointers();
    // The refresh alone has to bring the GUI drawing over to the older mode, with no reconnect.
    EXPECT_EQ(wrapOfADraw(), GL_CLAMP);
    m_renderer.DisconnectVideoSubsystem();
    Connect();
    // The feature set is still disabled after reconnecting, so the GUI state is built with the
    // older mode again.
    EXPECT_EQ(wrapOfADraw(), GL_CLAMP);
}

TEST_F(VideoRendererOpenGLTest, GUIRendererRefusesASubsystemOfAnotherClass)
{
    TestVideoSubsystem other;
    try
    {
        m_renderer.ConnectVideoSubsystem(other);
        // Reached only if connecting did not throw; without it the test would pass in silence.
        FAIL() << "no exception";
    }
    catch (const VideoRendererException& e)
    {
        // The message names the GUI renderer, so the refusal comes from there although the call
        // was made on m_renderer.
        EXPECT_EQ(std::string(e.GetMessage()),
                  "Wrong video-subsystem connected to: quillomard::GUIRendererOpenGL");
    }
}

} // namespace
} // namespace quillomard::testing_support
