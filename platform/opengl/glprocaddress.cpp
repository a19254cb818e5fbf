/*
 * Looks up OpenGL entry points by name through OSMesa, and reports an empty window-system
 * extension string for every context.
 */
#include "platform/opengl/glprocaddress.h"

#include <GL/osmesa.h>

namespace quillomard::platform
{

GLProc GetGLProcAddress(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return reinterpret_cast<GLProc>(OSMesaGetProcAddress(name));
}

std::string GetWindowSystemGLExtensions(void* /*deviceContext*/)
{
    return std::string();
}

} // namespace quillomard::platform
