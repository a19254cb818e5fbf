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
    return detail::ReadFloats(in, value.ToPtr(), 4);
}

std::ostream& operator<=(std::ostream& out, const color4b& value)
{
    out <= value.alpha;
    out <= value.red;
    out <= value.green;
    return out <= value.blue;
}

std::istream& operator>=(std::istream& in, color4b& value)
{
    in >= value.alpha;
    in >= value.red;
    in >= value.green;
    return in >= value.blue;
}

} // namespace quillomard
