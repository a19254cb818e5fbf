/*
 * Turns mangled type names into readable ones, copying each result into a string.
 */
#include "platform/typename.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace quillomard::platform
{

std::string DemangleTypeName(const char* decoratedName)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free has to release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(decoratedName, nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled)
        return decoratedName;
    return demangled.get();
}

} // namespace quillomard::platform
