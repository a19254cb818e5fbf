/*
 * Binary stream operators for vec2: both pass a count of two floats to shared helpers and return
 * their stream.
 */
#include "mathtools/vector2.h"

#include "mathtools/floatarrayserialization.h"

namespace quillomard
{

std::ostream& operator<=(std::ostream& out, const vec2& value)
{
    return detail::WriteFloats(out, value.ToPtr(), 2);
}

std::istream& operator>=(std::istream& in, vec2& value)
{
    return detail::ReadFloats(in, value, 2);
}

} // namespace quillomard
