/*
 * Binary stream output and input of a mat2, each handled as one flat run of four floats.
 */
#include "mathtools/matrix22.h"

#include "mathtools/floatarrayserialization.h"

namespace quillomard
{

std::ostream& operator<=(std::ostream& out, const mat2& value)
{
    return detail::WriteFloats(out, value.ToPtr(), 4);
}

std::istream& operator>=(std::istream& in, mat2& value)
{
    return detail::ReadFloats(in, value, 4);
}

} // namespace quillomard
