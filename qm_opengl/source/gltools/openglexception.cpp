/*
 * Gives OpenGLException its one out-of-line member, the defaulted destructor.
 */
#include "gltools/openglexception.h"

namespace quillomard::gl_tools
{

OpenGLException::~OpenGLException() = default;

} // namespace quillomard::gl_tools
