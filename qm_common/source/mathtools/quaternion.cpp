#include "mathtools/quaternion.h"

#include "mathtools/floatarrayserialization.h"

namespace quillomard
{

quat& quat::ShortestArcRotation(const vec3& from, const vec3& to)
{
    const vec3 c = from.Cross(to);
    const float twiceOnePlusCos = (from.Dot(to) + 1.0f) * 2.0f;
    if (!(twiceOnePlusCos <= 0.0f))
    {
        const float s = SquareRoot(twiceOnePlusCos);
        const float r = 1.0f / s;
        return Set(c.x * r, c.y * r, c.z * r, s * 0.5f);
    }
    // Opposite, or past opposite by rounding: from x to gives no axis, and any
    // axis perpendicular to from serves. Cross with the coordinate axis least
    // aligned with from keeps it well away from zero.
    const float ax = Abs(from.x), ay = Abs(from.y), az = Abs(from.z);
    const vec3& other =
        ax <= ay && ax <= az ? vec3::UNIT_X : (ay <= az ? vec3::UNIT_Y : vec3::UNIT_Z);
    const vec3 axis = from.Cross(other).Unit();
    return Set(axis.x, axis.y, axis.z, 0.0f);
}

std::ostream& operator<=(std::ostream& out, const quat& value)
{
    return detail::WriteFloats(out, value.ToPtr(), 4);
}

std::istream& operator>=(std::istream& in, quat& value)
{
    return detail::ReadFloats(in, value.ToPtr(), 4);
}

} // namespace quillomard
