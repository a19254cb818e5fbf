// Shared objects loaded at run time. Loading a file that is loaded already
// adds a reference to it; the object goes when its last reference is freed.
// Every symbol is bound at load, so a file with unresolved symbols does not load.
#pragma once

#include <string>

namespace quillomard::platform
{

struct ModuleObject;
using ModuleHandle = ModuleObject*;

// A name without '/' is looked for along the system's search path. Null when
// the file is missing, is not a shared object or does not link. A named file
// must be a regular one, and a shared object of this machine's kind must hold
// every segment its headers give: a pipe or a cut copy is refused before the
// system loader sees it. File and symbol names holding a NUL byte name nothing.
ModuleHandle LoadLibrary(const std::string& fileName);
bool FreeLibrary(ModuleHandle module);
// The address of an exported symbol, or null.
void* GetProcAddress(ModuleHandle module, const std::string& symbol);
// Why the calling thread's last load or look-up failed; empty when it did not.
std::string GetLastLibraryError();

} // namespace quillomard::platform
