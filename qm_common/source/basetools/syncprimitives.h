// Synchronisation primitives and the naming rule of system objects.
#pragma once

#include <string>

namespace quillomard
{

// Makes any text a valid system-object name, in place: cut to 260 characters,
// then every backslash after a leading "Local\", "Global\" or "Session\"
// becomes a forward slash.
void ForceWinKernelName(std::string& name);

} // namespace quillomard
