/*
 * Writes and reads one group of pixel-store parameters, pack or unpack as the name table decides,
 * so values that were read can be written back unchanged.
 */
#include "gltools/pixelstore.h"

#include "framework/glregistry.h"
#include "gltools/glstate.h"

#include <GL/gl.h>

namespace quillomard::gl_tools
{

void SetupPixelStore(const PixelStoreNames& names, const PixelStoreValues& values)
{
    glPixelStorei(names.swapBytes, values.swapBytes);
    // OpenGL accepts 1, 2, 4 or 8; another value records an error and leaves the old alignment in
    // force.
    glPixelStorei(names.alignment, static_cast<GLint>(values.alignment));
    glPixelStorei(names.rowLength, static_cast<GLint>(values.rowLength));
    if (gl_ext::IsSupported(gl_ext::e_GL_CORE_12))
        glPixelStorei(names.imageHeight, static_cast<GLint>(values.imageHeight));
}

PixelStoreValues ReadPixelStore(const PixelStoreNames& names)
{
    // Zeroed so that the image height is defined even when it is not read.
    PixelStoreValues values{};
    values.swapBytes = static_cast<unsigned char>(GetInteger(names.swapBytes));
    values.alignment = static_cast<unsigned int>(GetInteger(names.alignment));
    values.rowLength = static_cast<unsigned int>(GetInteger(names.rowLength));
    if (gl_ext::IsSupported(gl_ext::e_GL_CORE_12))
        values.imageHeight = static_cast<unsigned int>(GetInteger(names.imageHeight));
    return values;
}

} // namespace quillomard::gl_tools
