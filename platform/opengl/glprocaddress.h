// OpenGL entry points beyond 1.1 and the window-system extension string of the
// current context. OpenGL is Mesa's off-screen implementation, so the entry
// points come from its own query and there is no window-system extension string.
#pragma once

#include <string>

namespace quillomard::platform
{

using GLProc = void (*)();

// The address of the entry point of that name; null for a null name or a name
// the implementation does not offer.
GLProc GetGLProcAddress(const char* name);

// The window-system extensions of the context current on deviceContext: empty,
// as off-screen contexts have none.
std::string GetWindowSystemGLExtensions(void* deviceContext);

} // namespace quillomard::platform
