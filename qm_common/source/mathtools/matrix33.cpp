/*
 * Writes and reads a mat3 as nine consecutive floats, leaving the work to the shared float array
 * helpers.
 */
#include "mathtools/matrix33.h"

#include "mathtools/floatarrayserialization.h"

namespace quillomard
{

std::ostream& operator<=(std::ostream& out, const mat3& value)
{
    return detail::WriteFloats(out, value.ToPtr(), 9);
}

std::istream& operator>=(std::istream& in, mat3& value)
{
    return detail::ReadFloats(in, value, 9);
}

} // namespace quillomard
