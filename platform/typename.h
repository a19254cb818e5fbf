// Readable class names from run-time type information.
#pragma once

#include <string>
#include <typeinfo>

namespace quillomard::platform
{

// The name as written in the source ("quillomard::gui::Manager"); the
// compiler's decorated name when it cannot be demangled.
std::string DemangleTypeName(const char* decoratedName);

inline std::string TypeName(const std::type_info& info)
{
    return DemangleTypeName(info.name());
}

} // namespace quillomard::platform
