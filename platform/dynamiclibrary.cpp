#include "platform/dynamiclibrary.h"

#include <dlfcn.h>

namespace quillomard::platform
{

namespace
{

thread_local std::string t_lastError;

// The system would take such a name only up to the NUL and find another file
// or symbol than the one asked for.
bool HasNul(const std::string& name)
{
    return name.find('\0') != std::string::npos;
}

void NoteError()
{
    const char* error = dlerror();
    t_lastError = error ? error : "";
}

} // namespace

ModuleHandle LoadLibrary(const std::string& fileName)
{
    if (fileName.empty())
    {
        // dlopen would hand out the program itself for an empty name.
        t_lastError = "empty file name";
        return nullptr;
    }
    if (HasNul(fileName))
    {
        t_lastError = "file name holds a NUL byte";
        return nullptr;
    }
    void* module = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        NoteError();
    else
        t_lastError.clear();
    return static_cast<ModuleHandle>(module);
}

bool FreeLibrary(ModuleHandle module)
{
    if (!module)
        return false;
    if (dlclose(module) != 0)
    {
        NoteError();
        return false;
    }
    return true;
}

void* GetProcAddress(ModuleHandle module, const std::string& symbol)
{
    if (!module)
        return nullptr;
    if (HasNul(symbol))
    {
        t_lastError = "symbol name holds a NUL byte";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(module, symbol.c_str());
    if (!address)
        NoteError();
    return address;
}

std::string GetLastLibraryError()
{
    return t_lastError;
}

} // namespace quillomard::platform
