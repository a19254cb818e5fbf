#include "mathtools/quaternion.h"

#include "mathtools/floatarrayserialization.h"

namespace quillomard
{

quat& quat::ShortestArcRotation(const vec3& from, const vec3& to)
{
    const float cosine = from.Dot(to);
    if (!(cosine + 1.0f < 0.1f))
    {
        const vec3 c = from.Cross(to);
        const float s = SquareRoot((cosine + 1.0f) * 2.0f);
        const float r = 1.0f / s;
        return Set(c.x * r, c.y * r, c.z * r, s * 0.5f);
    }
    // Near a half turn 1 + cos drowns in the rounding of the dot product, and
    // the formula above would return a quaternion far from unit length, or
    // none for opposite vectors. There the rotation is taken as the half turn
    // less the small angle phi between to and -from, about from x to. That
    // axis is from x (from + to), computed accurately since from + to is exact
    // where its components nearly cancel.
    const vec3 c = from.Cross(from + to);
    const float sinPhi = c.Length();
    if (sinPhi > 0.0f)
    {
        float s, k;
        SinCos(&s, &k, 0.5f * ArcTan2(sinPhi, -cosine));
        const vec3 axis = c * (k / sinPhi);
        return Set(axis.x, axis.y, axis.z, s);
    }
    // Opposite: a half turn about any axis perpendicular to from, here from
    // crossed with the coordinate axis least aligned with it.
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
    return detail::ReadFloats(in, value, 4);
}

} // namespace quillomard
