/*
 * Turns what the current OpenGL context reports into plain values: version text into three
 * numbers, extension text into whole-word matches. A null string from OpenGL becomes an empty one,
 * so the parsing code sees a missing context as text without dots or words.
 */
#include "framework/glimplementation.h"

#include "basetools/stringutils.h"
#include "platform/opengl/glprocaddress.h"

#include <GL/gl.h>

namespace quillomard::gl_tools
{

namespace
{

unsigned int PieceValue(const std::string& piece)
{
    unsigned int value = 0;
    return ToValue(piece, value) ? value : 0;
}

} // namespace

std::string GetGLString(unsigned int name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? std::string(text) : std::string();
}

void ParseVersionNumbers(const char* text, unsigned int& major, unsigned int& minor,
                         unsigned int& release)
{
    major = minor = release = 0;
    const std::string version = text != nullptr ? text : "";
    const std::size_t first = version.find('.');
    if (first == std::string::npos)
        return;
    // The text "2.1.7" gives 2, 1 and 7. In "1.4 build 6.5" the middle piece is "4 build 6", which
    // is no number, so the result is 1, 0 and 5.
    major = PieceValue(version.substr(0, first));
    const std::size_t second = version.find('.', first + 1);
    if (second == std::string::npos)
    {
        minor = PieceValue(version.substr(first + 1));
        return;
    }
    minor = PieceValue(version.substr(first + 1, second - first - 1));
    release = PieceValue(version.substr(second + 1));
}

void ExtractVersionNumbers(unsigned int& major, unsigned int& minor, unsigned int& release)
{
    ParseVersionNumbers(GetGLString(GL_VERSION).c_str(), major, minor, release);
}

void GetExtensionsString(void* deviceContext, std::string& out)
{
    out = GetGLString(GL_EXTENSIONS);
    const std::string windowSystem = platform::GetWindowSystemGLExtensions(deviceContext);
    if (!windowSystem.empty())
        out += ' ' + windowSystem;
}

bool IsExtensionSupported(const std::string& extensions, const std::string& name)
{
    if (name.empty())
        return false;
    static constexpr const char* kSeparators = " \t\n";
    std::size_t start = extensions.find_first_not_of(kSeparators);
    while (start != std::string::npos)
    {
        // Whole words are compared because one name can begin another: GL_NV_vertex_array_range
        // must not be found where just GL_NV_vertex_array_range2 is listed.
        const std::size_t end = extensions.find_first_of(kSeparators, start);
        const std::size_t length = (end == std::string::npos ? extensions.size() : end) - start;
        if (extensions.compare(start, length, name) == 0)
            return true;
        // After the last word end is npos; searching from there finds nothing and ends the loop.
        start = extensions.find_first_not_of(kSeparators, end);
    }
    return false;
}

GLProc GetExtensionProc(const char* name)
{
    return platform::GetGLProcAddress(name);
}

} // namespace quillomard::gl_tools
