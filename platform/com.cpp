/*
 * Formats identifiers as text and counts each thread's component library starts.
 */
#include "platform/com.h"

#include <iomanip>
#include <locale>
#include <ostream>
#include <sstream>

namespace quillomard::platform
{

namespace
{

thread_local unsigned int t_startCount = 0;

} // namespace

std::ostream& operator<<(std::ostream& out, const GUID& guid)
{
    // A separate stream keeps the caller's base, fill and locale out of the digits, and leaves the
    // caller's flags unchanged.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::hex << std::uppercase << std::setfill('0') << '{' << std::setw(8) << guid.Data1
         << '-' << std::setw(4) << guid.Data2 << '-' << std::setw(4) << guid.Data3 << '-';
    for (int i = 0; i < 8; ++i)
    {
        if (i == 2)
            text << '-';
        // Without the cast the byte would print as a character.
        text << std::setw(2) << static_cast<unsigned int>(guid.Data4[i]);
    }
    text << '}';
    return out << text.str();
}

HRESULT CoInitialize(void*)
{
    // The old count decides: 0 gives S_OK, 1 gives S_FALSE.
    return t_startCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (t_startCount > 0)
        --t_startCount;
}

} // namespace quillomard::platform
