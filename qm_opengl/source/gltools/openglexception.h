// The failure of an OpenGL call or of an OpenGL object's set-up. Thrown by
// value (QM_THROW) and caught by reference, like every framework exception.
#pragma once

#include "framework/frameworkexceptions.h"

namespace quillomard::gl_tools
{

class OpenGLException : public VideoRendererException
{
public:
    OpenGLException() = default;
    OpenGLException(const OpenGLException&) = default;
    OpenGLException& operator=(const OpenGLException&) = default;
    ~OpenGLException() override;
};

} // namespace quillomard::gl_tools
