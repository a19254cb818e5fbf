/*
 * Turns OpenGL's error flags into text and results. Both checks take one flag with glGetError and
 * let FormatGLError build the message from the table's text and the caller's location;
 * GLErrorCheck answers by return value, GLErrorCheckE by throwing.
 */
#include "gltools/glerrors.h"

#include "gltools/openglexception.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

namespace quillomard::gl_tools
{

namespace
{

struct ErrorText
{
    unsigned int code;
    const char* text;
};

constexpr std::array<ErrorText, 8> kErrorTexts{{
    {GL_NO_ERROR, "no error"},
    {GL_INVALID_ENUM, "invalid enumerant"},
    {GL_INVALID_VALUE, "invalid value"},
    {GL_INVALID_OPERATION, "invalid operation"},
    {GL_STACK_OVERFLOW, "stack overflow"},
    {GL_STACK_UNDERFLOW, "stack underflow"},
    {GL_OUT_OF_MEMORY, "out of memory"},
    {0x8031, "table too large"}, // GL_TABLE_TOO_LARGE of the imaging subset
}};

} // namespace

std::string GLErrorString(unsigned int code)
{
    const auto found = std::find_if(kErrorTexts.begin(), kErrorTexts.end(),
                                    [code](const ErrorText& e) { return e.code == code; });
    return found != kErrorTexts.end() ? found->text : "unknown error code";
}

std::string FormatGLError(unsigned int code, const std::string& location)
{
    // GL_INVALID_ENUM at "Draw" gives "OpenGL failed with code: invalid enumerant @ Draw".
    std::string text = "OpenGL failed with code: " + GLErrorString(code);
    if (!location.empty())
        text += " @ " + location;
    return text;
}

bool GLErrorCheck(const std::string& location, unsigned int* code, std::string* text)
{
    // glGetError clears the flag it returns, so the code must be kept here: a second call would
    // give another flag or none.
    const unsigned int error = glGetError();
    if (error == GL_NO_ERROR)
        return false;
    if (code != nullptr)
        *code = error;
    if (text != nullptr)
        *text = FormatGLError(error, location);
    return true;
}

void GLErrorCheckE(const std::string& location)
{
    const unsigned int error = glGetError();
    if (error != GL_NO_ERROR)
        QM_THROW(OpenGLException, FormatGLError(error, location));
}

} // namespace quillomard::gl_tools
