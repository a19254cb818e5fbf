/*
 * Binary stream operators for vec3: both pass a count of three floats to shared helpers and return
 * their stream.
 */
#include "mathtools/vector3.h"

#include "mathtools/floatarrayserialization.h"

namespace quillomard
{

std::ostream& operator<=(std::ostream& out, const vec3& value)
{
    return detail::WriteFloats(out, value.ToPtr(), 3);
}

std::istream& operator>=(std::istream& in, vec3& value)
{
    return detail::ReadFloats(in, value, 3);
}

} // namespace quillomard
