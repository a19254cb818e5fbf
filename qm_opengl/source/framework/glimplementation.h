// What the current OpenGL context says about itself: its version, its
// extension string and its entry points. A context that is not current reads
// as version 0.0.0 with no extensions.
#pragma once

#include <string>

namespace quillomard::gl_tools
{

using GLProc = void (*)();

// The context string of that name (GL_VERSION, GL_VENDOR, ...); empty when no
// context is current and OpenGL answers null.
std::string GetGLString(unsigned int name);

// Splits a version text at its first two '.': the pieces before, between and
// after are the major, minor and release numbers. A piece that is not one
// unsigned number (blanks and tabs around it aside) reads 0, so vendor text
// zeroes the piece it falls into. Null or no '.' gives 0.0.0.
void ParseVersionNumbers(const char* text, unsigned int& major, unsigned int& minor,
                         unsigned int& release);

// ParseVersionNumbers of the current context's version string.
void ExtractVersionNumbers(unsigned int& major, unsigned int& minor, unsigned int& release);

// The current context's extension string, then a blank and the window-system
// extension string of the device context when there is one.
void GetExtensionsString(void* deviceContext, std::string& out);

// True when name is one of the words (runs without blank, tab or line feed)
// of extensions; an empty name never is.
bool IsExtensionSupported(const std::string& extensions, const std::string& name);

// The address of the entry point of that name, or null.
GLProc GetExtensionProc(const char* name);

} // namespace quillomard::gl_tools
