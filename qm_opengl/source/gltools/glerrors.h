// OpenGL error flags as text and as checks. Each check reads exactly one error
// flag: OpenGL may hold several, and the others stay for the next check.
#pragma once

#include <string>

namespace quillomard::gl_tools
{

// The fixed text of an OpenGL error code; "unknown error code" for codes
// outside the table.
std::string GLErrorString(unsigned int code);

// "OpenGL failed with code: " and the code's text, then " @ " and the location
// when the location is not empty.
std::string FormatGLError(unsigned int code, const std::string& location);

// True when an error was pending; then the code and the formatted text go to
// the outputs that are not null. Without an error both outputs are left alone.
bool GLErrorCheck(const std::string& location, unsigned int* code = nullptr,
                  std::string* text = nullptr);

// Throws OpenGLException with the formatted text when an error was pending.
void GLErrorCheckE(const std::string& location);

} // namespace quillomard::gl_tools
