/*
 * Binary stream operators for vec4: both pass a count of four floats to shared helpers and return
 * their stream.
 */
#include "mathtools/vector4.h"

#include "mathtools/floatarrayserialization.h"

namespace quillomard
{

std::ostream& operator<=(std::ostream& out, const vec4& value)
{
    return detail::WriteFloats(out, value.ToPtr(), 4);
}

std::istream& operator>=(std::istream& in, vec4& value)
{
    return detail::ReadFloats(in, value, 4);
}

} // namespace quillomard
