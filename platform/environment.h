// References to environment variables inside a text.
#pragma once

#include <string>

namespace quillomard::platform
{

// Replaces every %NAME% whose variable is set (also to an empty value) by the
// variable's value. A reference to a variable that is not set, or with an
// empty name or a name holding '=', stays as written, and its closing '%' may
// open the next reference: "50% of %HOME%" expands the HOME part. Values are
// not expanded again.
std::string ExpandEnvironmentStrings(const std::string& text);

// The value of a variable that can be named (not empty, no '='); false
// when it is not set.
bool GetEnvironmentValue(const std::string& name, std::string& value);

} // namespace quillomard::platform
