// The OpenGL entry points beyond 1.1, one process-wide pointer per entry point,
// named like it and typed with its prototype. All are null until the extension
// descriptors bind them (glextensiondesc.h). A pointer may keep an address while
// its feature set is not supported: ask gl_ext::IsSupported, never the pointer.
#pragma once

#include <GL/gl.h>

namespace quillomard::gl_ext
{

#define QM_GL_ENTRY_POINT(extension, name, type) extern type name;
#include "framework/glentrypoints.inc"
#undef QM_GL_ENTRY_POINT

} // namespace quillomard::gl_ext
