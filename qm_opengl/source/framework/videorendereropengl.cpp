/*
 * Carries the OpenGL registry through a connection: connecting marks it ready, reads the version
 * and extensions, connects the base class, logs the driver report and refreshes the extensions,
 * while disconnecting empties it again. The extension string is gathered in the set-up and kept in
 * the renderer, and the report prints that copy, so a set-up has to come before a report. The
 * user's disabled set is kept apart from the registry and is consulted through a callback during
 * set-up. That is why a toggle alone changes nothing until the next set-up.
 */
#include "framework/videorendereropengl.h"

#include "basetools/stringutils.h"
#include "framework/glextensiondesc.h"
#include "framework/glimplementation.h"
#include "framework/guirendereropengl.h"
#include "framework/kernel.h"
#include "framework/videosubsystemopengl.h"
#include "gltools/glstacks.h"
#include "gltools/texturebase.h"
#include "gltools/textureunit.h"

#include <GL/gl.h>

namespace quillomard
{

namespace
{

// A report line whose number is fetched through a function when the line is printed, not when the
// table is built, so no OpenGL query runs before there is a context.
struct AdditionalInfoLine
{
    const char* label;
    unsigned int (*value)();
};

// Makes a function without parameters out of a matrix mode, so that it fits
// AdditionalInfoLine::value: MatrixStackMaxDepth<GL_TEXTURE> asks for the depth of the GL_TEXTURE
// stack.
template <unsigned int Mode>
unsigned int MatrixStackMaxDepth()
{
    return gl_tools::MatrixStack::GetMaxStackDepth(Mode);
}

// The labels are padded with dots to one width so that the numbers line up; a new label needs the
// same length.
constexpr AdditionalInfoLine kAdditionalInfo[] = {
    {"NumTextureUnits..........: ", gl_tools::TextureUnit::GetNumUnits},
    {"MaxTextureSize...........: ", gl_tools::TextureBase::GetMaxTextureSize},
    {"ModelViewStackMaxDepth...: ", MatrixStackMaxDepth<GL_MODELVIEW>},
    {"ProjectionStackMaxDepth..: ", MatrixStackMaxDepth<GL_PROJECTION>},
    {"TextureStackMaxDepth.....: ", MatrixStackMaxDepth<GL_TEXTURE>},
    {"ColorStackMaxDepth.......: ", MatrixStackMaxDepth<GL_COLOR>},
    {"AttribStackMaxDepth......: ", gl_tools::AttribStack::GetMaxStackDepth},
    {"ClientAttribStackMaxDepth: ", gl_tools::ClientAttribStack::GetMaxStackDepth},
};

} // namespace

VideoRendererOpenGL::~VideoRendererOpenGL() = default;

std::string VideoRendererOpenGL::GetMatchingVideoSubsystemInterfaceName()
{
    return VideoSubsystemOpenGL::kInterfaceName;
}

// Only disabled sets are stored, so a new renderer has everything enabled. The answer is the
// user's choice and does not say whether the driver supports the set.
bool VideoRendererOpenGL::IsExtensionEnabled(gl_ext::eExtension extension) const
{
    return m_disabled.count(extension) == 0;
}

void VideoRendererOpenGL::EnableExtension(gl_ext::eExtension extension, bool enable)
{
    if (enable)
        m_disabled.erase(extension);
    else
        m_disabled.insert(extension);
}

void VideoRendererOpenGL::EnableAllExtensions(bool enable)
{
    m_disabled.clear();
    if (enable)
        return;
    // Goes through the enumerators by number, so they must run from 0 to kNumExtensions - 1
    // without gaps.
    for (unsigned int e = 0; e < gl_ext::kNumExtensions; ++e)
        m_disabled.insert(static_cast<gl_ext::eExtension>(e));
}

void VideoRendererOpenGL::ConnectVideoSubsystem(VideoSubsystem& subsystem)
{
    // The registry is filled before the GUI renderer connects, so its state
    // lists are compiled with the wrap mode and texture units the context
    // allows from the first frame on.
    m_subsystem = dynamic_cast<VideoSubsystemOpenGL*>(&subsystem);
    gl_ext::SetGLReady(true);
    gl_ext::ClearImplementationInfo();
    SetupGLVersion(true);
    SetupGLExtensions(true);
    VideoRenderer::ConnectVideoSubsystem(subsystem);
    std::ostream& log = GetLogOut();
    log << "\nOpenGL driver info:\n";
    // Prints the extension string stored by the set-up above, so it cannot move ahead of it.
    DumpDriverInfo(log, 1, true, true, true);
    log << '\n';
    // Sets the extensions up a second time and compiles the GUI lists again, now that the base
    // class is connected. For a subsystem of another class m_subsystem is null and this does
    // nothing.
    RefreshExtensionPointers();
}

void VideoRendererOpenGL::DisconnectVideoSubsystem()
{
    gl_ext::SetGLReady(false);
    gl_ext::ClearImplementationInfo();
    SetupGLVersion(false);
    SetupGLExtensions(false);
    // Cleared before the base class disconnects, so a RefreshExtensionPointers call from then on
    // returns at once.
    m_subsystem = nullptr;
    VideoRenderer::DisconnectVideoSubsystem();
}

void VideoRendererOpenGL::RefreshExtensionPointers()
{
    if (m_subsystem == nullptr)
        return;
    GetLogOut() << "Refreshing OpenGL extension-pointers.\n";
    SetupGLExtensions(true);
    // The GUI state lists follow what the registry now allows.
    if (auto* gui = dynamic_cast<GUIRendererOpenGL*>(&GetGUIRenderer()))
        gui->CompileRegistryDependentLists();
}

// Without set-up the three numbers stay 0 and are written all the same, which wipes the version of
// the last connection.
void VideoRendererOpenGL::SetupGLVersion(bool setUp)
{
    unsigned int major = 0, minor = 0, release = 0;
    if (setUp)
        gl_tools::ExtractVersionNumbers(major, minor, release);
    gl_ext::SetVersionGLMajor(major);
    gl_ext::SetVersionGLMinor(minor);
    gl_ext::SetVersionGLRelease(release);
}

void VideoRendererOpenGL::SetupGLExtensions(bool setUp)
{
    if (!setUp)
    {
        m_extensions.clear();
        gl_ext::ResetExtensions();
        return;
    }
    gl_ext::ExtensionSetupSource source;
    // Asked during the set-up, so it sees the disabled set as it is then, with every toggle made
    // since the last one.
    source.isEnabled = [this](gl_ext::eExtension e)
    {
        return IsExtensionEnabled(e);
    };
    // The device context is passed on for the window system's extensions; it stays null when there
    // is no OpenGL subsystem or the subsystem has no window.
    VideoSubsystemWindow* window = m_subsystem != nullptr ? m_subsystem->GetVideoWindow() : nullptr;
    void* deviceContext =
        window != nullptr ? reinterpret_cast<void*>(std::uintptr_t{window->GetHDC()}) : nullptr;
    gl_tools::GetExtensionsString(deviceContext, m_extensions);
    source.extensions = m_extensions;
    gl_ext::SetupExtensions(source);
}

void VideoRendererOpenGL::DumpDriverInfo(std::ostream& out, unsigned int indent, bool vendor,
                                         bool extensions, bool additional) const
{
    const std::string tabs(indent, '\t');
    if (vendor)
    {
        // These strings are asked from the driver at each call and need a current context, unlike
        // the extension section, which prints the stored copy.
        out << tabs << "Vendor..: " << gl_tools::GetGLString(GL_VENDOR) << '\n';
        out << tabs << "Renderer: " << gl_tools::GetGLString(GL_RENDERER) << '\n';
        out << tabs << "Version.: " << gl_tools::GetGLString(GL_VERSION) << '\n';
    }
    if (extensions)
    {
        if (vendor)
            out << '\n';
        out << tabs << "Extensions:\n";
        // The text is broken into lines first and prefixed afterwards, so every resulting line
        // gets the indent, one tab deeper than the heading.
        out << AddLinePrefix(FitToLineLengthBreakAtWhitespaceOnly(m_extensions, 0), tabs + '\t')
            << '\n';
    }
    if (additional)
    {
        if (vendor || extensions)
            out << '\n';
        for (const AdditionalInfoLine& line : kAdditionalInfo)
            out << tabs << line.label << line.value() << '\n';
    }
}

void VideoRendererOpenGL::DumpDisabledExtensions(std::ostream& out, unsigned int indent) const
{
    const std::string tabs(indent, '\t');
    // The enumerator order of the output comes from std::set, which keeps its elements sorted.
    for (gl_ext::eExtension e : m_disabled)
        out << tabs << gl_ext::GetExtensionName(e) << '\n';
}

} // namespace quillomard
