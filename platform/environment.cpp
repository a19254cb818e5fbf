/*
 * Expands %NAME% references in one pass from left to right; both public functions share one
 * look-up and so agree on which names are valid.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace quillomard::platform
{

namespace
{

// The value of a variable that can be named in a reference; null otherwise.
const char* LookUp(const std::string& name)
{
    // The explicit length 2 keeps the NUL in the set; getenv would cut a name there and find
    // another variable.
    if (name.empty() || name.find_first_of(std::string("=\0", 2)) != std::string::npos)
        return nullptr;
    return std::getenv(name.c_str());
}

} // namespace

bool GetEnvironmentValue(const std::string& name, std::string& value)
{
    const char* text = LookUp(name);
    if (text == nullptr)
        return false;
    // Copied at once, as a later change to the environment may invalidate getenv's pointer.
    value = text;
    return true;
}

std::string ExpandEnvironmentStrings(const std::string& text)
{
    std::string expanded;
    expanded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t open = text.find('%', at);
        const std::size_t close =
            open == std::string::npos ? std::string::npos : text.find('%', open + 1);
        if (close == std::string::npos)
        {
            expanded.append(text, at, std::string::npos);
            break;
        }
        expanded.append(text, at, open - at);
        if (const char* value = LookUp(text.substr(open + 1, close - open - 1)))
        {
            expanded += value;
            at = close + 1;
        }
        else
        {
            // For "50% of %HOME%", open is 2 and close 7: "% of " is copied and the scan resumes
            // at 7.
            expanded.append(text, open, close - open);
            at = close;
        }
    }
    return expanded;
}

} // namespace quillomard::platform
