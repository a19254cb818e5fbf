/*
 * Expands the entry-point list into the pointer definitions, each starting null.
 */
#include "framework/glentrypoints.h"

namespace quillomard::gl_ext
{

#define QM_GL_ENTRY_POINT(extension, name, type) type name = nullptr;
#include "framework/glentrypoints.inc"
#undef QM_GL_ENTRY_POINT

} // namespace quillomard::gl_ext
