/*
 * Writes and reads the binary forms of the two colour types; each reader takes the components in
 * the order its writer puts them, so the two must change together.
 */
#include "mathtools/color.h"

#include "mathtools/floatarrayserialization.h"

namespace quillomard
{

std::ostream& operator<=(std::ostream& out, const color4f& value)
{
    return detail::WriteFloats(out, value.ToPtr(), 4);
}

std::istream& operator>=(std::istream& in, color4f& value)
{
    return detail::ReadFloats(in, value, 4);
}

std::ostream& operator<=(std::ostream& out, const color4b& value)
{
    // Written one by one because the stream order differs from the stored one.
    out <= value.alpha;
    out <= value.red;
    out <= value.green;
    return out <= value.blue;
}

std::istream& operator>=(std::istream& in, color4b& value)
{
    return ReadAllOrNothing(in, value,
                            [](std::istream& parts, color4b& read)
                            { parts >= read.alpha >= read.red >= read.green >= read.blue; });
}

} // namespace quillomard
