/*
 * Passes the sixteen floats of a mat4 to and from a binary stream as one flat array.
 */
#include "mathtools/matrix44.h"

#include "mathtools/floatarrayserialization.h"

namespace quillomard
{

std::ostream& operator<=(std::ostream& out, const mat4& value)
{
    return detail::WriteFloats(out, value.ToPtr(), 16);
}

std::istream& operator>=(std::istream& in, mat4& value)
{
    return detail::ReadFloats(in, value, 16);
}

} // namespace quillomard
