#include "basetools/syncprimitives.h"

#include <array>
#include <string_view>

namespace quillomard
{

void ForceWinKernelName(std::string& name)
{
    constexpr std::size_t maxLength = 260;
    if (name.size() > maxLength)
        name.resize(maxLength);

    constexpr std::array<std::string_view, 3> namespacePrefixes{"Local\\", "Global\\", "Session\\"};
    std::size_t kept = 0;
    for (std::string_view prefix : namespacePrefixes)
        if (name.starts_with(prefix))
        {
            kept = prefix.size();
            break;
        }

    for (std::size_t i = kept; i < name.size(); ++i)
        if (name[i] == '\\')
            name[i] = '/';
}

} // namespace quillomard
