/*
 * Builds scale, translation, rotation, Euler and orthographic matrices, and reads basis axes and
 * Euler angles back out of rotation matrices. Each formula with two conventions is written once,
 * in a template laid out for column vectors, and the tag decides whether elements are stored or
 * read as laid out (MV) or transposed (VM). The public functions that come in MV and VM forms only
 * pick the tag and the matrix type, so a change to a formula belongs in its template. Nothing is
 * shared between calls.
 */
#include "mathtools/transformgenerators.h"

namespace quillomard
{

using detail::ElementReader;
using detail::SetElements;
using detail::SetRotationBlock;

namespace
{

// Removes whole turns by the integer part of the angle, as the integer
// arithmetic of the remappers always did. That part only exists inside the int
// range; beyond it the exact remainder is taken (NaN and the infinities give
// NaN).
float RemoveWholeTurns(float angle)
{
    // The upper bound is strict because 2^31 itself is no int; NaN fails both comparisons and
    // falls through to fmod.
    if (angle >= -2147483648.0f && angle < 2147483648.0f)
    {
        // The division truncates toward zero, so the sign of the angle survives: 725 has 2 turns
        // and leaves 5, -725 has -2 and leaves -5. The fraction is not lost, since only the turns
        // are counted in integers.
        const int turns = static_cast<int>(angle) / 360;
        return turns == 0 ? angle : angle - static_cast<float>(360 * turns);
    }
    return static_cast<float>(std::fmod(static_cast<double>(angle), 360.0));
}

// A mat3 here is a homogeneous transform of the plane: for column vectors the offset sits in the
// last column, for row vectors in the last row.
template <typename Tag>
void Translate(Tag tag, mat3& m, float x, float y)
{
    SetElements(tag, m, 1.0f, 0.0f, x, 0.0f, 1.0f, y, 0.0f, 0.0f, 1.0f);
}

template <typename Tag>
void Translate(Tag tag, mat4& m, float x, float y, float z)
{
    SetElements(tag, m, 1.0f, 0.0f, 0.0f, x, 0.0f, 1.0f, 0.0f, y, 0.0f, 0.0f, 1.0f, z, 0.0f, 0.0f,
                0.0f, 1.0f);
}

template <typename Tag>
void Rotate(Tag tag, mat2& m, float angle)
{
    float s, c;
    SinCos(&s, &c, angle);
    SetElements(tag, m, c, s, -s, c);
}

// Positive angles turn counterclockwise seen from the tip of the axis: 90 degrees about Z takes +X
// to +Y. There is no default case, so a value outside the three axes leaves m untouched.
template <typename Tag, typename Matrix>
void RotateAboutAxis(Tag tag, Matrix& m, float angle, eAxis axis)
{
    float s, c;
    SinCos(&s, &c, angle);
    switch (axis)
    {
    case AXIS_X:
        SetRotationBlock(tag, m, 1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
        break;
    case AXIS_Y:
        SetRotationBlock(tag, m, c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c);
        break;
    case AXIS_Z:
        SetRotationBlock(tag, m, c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
        break;
    }
}

// Rodrigues' formula: cos * I + (1 - cos) * (axis axis^T) + sin * (cross product matrix of axis).
// The axis must be of unit length, as it is not normalised here. For (0, 0, 1) the last element is
// t + c = 1 and the block reduces to the AXIS_Z case above.
template <typename Tag, typename Matrix>
void RotateAbout(Tag tag, Matrix& m, float angle, const vec3& axis)
{
    float s, c;
    SinCos(&s, &c, angle);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    SetRotationBlock(tag, m, x * x * t + c, x * y * t - z * s, x * z * t + y * s, x * y * t + z * s,
                     y * y * t + c, y * z * t - x * s, x * z * t - y * s, y * z * t + x * s,
                     z * z * t + c);
}

// The three vectors become the columns of the column-vector matrix, so the rotation takes the unit
// axes onto x, y and z. They are stored as given; the result is a rotation only if they are
// orthonormal and right-handed.
template <typename Tag, typename Matrix>
void RotateToBasis(Tag tag, Matrix& m, const vec3& x, const vec3& y, const vec3& z)
{
    SetRotationBlock(tag, m, x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// The inverse of RotateToBasis. The reader takes (row, column) of the column-vector form whatever
// the tag, so the same indices serve both conventions.
template <typename Tag, typename Matrix>
void FactorBasis(const Matrix& m, vec3& x, vec3& y, vec3& z)
{
    const ElementReader<Matrix, Tag> e(m);
    x.Set(e(0, 0), e(1, 0), e(2, 0));
    y.Set(e(0, 1), e(1, 1), e(2, 1));
    z.Set(e(0, 2), e(1, 2), e(2, 2));
}

// The product Rz(roll) * Rx(pitch) * Ry(heading): a column vector is turned by heading first, then
// pitch, then roll. FactorHPR relies on the places of the simple terms, such as sin(pitch) alone
// at (2, 1), so the two must change together.
template <typename Tag, typename Matrix>
void EulerHPR(Tag tag, Matrix& m, float heading, float pitch, float roll)
{
    float sh, ch, sp, cp, sr, cr;
    SinCos(&sh, &ch, heading);
    SinCos(&sp, &cp, pitch);
    SinCos(&sr, &cr, roll);
    SetRotationBlock(tag, m, cr * ch - sr * sh * sp, -sr * cp, sr * ch * sp + cr * sh,
                     cr * sh * sp + sr * ch, cr * cp, sr * sh - cr * ch * sp, -cp * sh, sp,
                     cp * ch);
}

// The product Rz(roll) * Ry(heading) * Rx(pitch), so pitch acts first here and heading second. The
// lone sine is now -sin(heading) at (2, 0), which is where FactorPHR starts.
template <typename Tag, typename Matrix>
void EulerPHR(Tag tag, Matrix& m, float heading, float pitch, float roll)
{
    float sh, ch, sp, cp, sr, cr;
    SinCos(&sh, &ch, heading);
    SinCos(&sp, &cp, pitch);
    SinCos(&sr, &cr, roll);
    SetRotationBlock(tag, m, ch * cr, cr * sp * sh - sr * cp, cr * cp * sh + sr * sp, ch * sr,
                     sr * sp * sh + cr * cp, sr * cp * sh - cr * sp, -sh, ch * sp, ch * cp);
}

// The pole tests compare exactly; NaN counts as the upper pole.
template <typename Tag, typename Matrix>
void FactorHPR(const Matrix& m, float& heading, float& pitch, float& roll)
{
    const ElementReader<Matrix, Tag> e(m);
    const float sinPitch = e(2, 1);
    // At a pole cos(pitch) is 0 and heading and roll turn about the same line, so only their sum
    // (pitch 90) or difference (pitch -90) can be recovered. It all goes to heading and roll
    // becomes 0: heading 30 and roll 20 come back as heading 50 at the upper pole and 10 at the
    // lower. These branches also keep sines rounded past 1 away from ArcSin.
    if (!(sinPitch < 1.0f))
    {
        heading = ArcTan2(e(0, 2), e(0, 0));
        pitch = 90.0f;
        roll = 0.0f;
    }
    else if (sinPitch <= -1.0f)
    {
        heading = ArcTan2(e(0, 2), e(0, 0));
        pitch = -90.0f;
        roll = 0.0f;
    }
    else
    {
        // Both arguments of each ArcTan2 carry the factor cos(pitch), which is positive for a
        // pitch between the poles and cancels out.
        heading = ArcTan2(-e(2, 0), e(2, 2));
        pitch = ArcSin(sinPitch);
        roll = ArcTan2(-e(0, 1), e(1, 1));
    }
}

template <typename Tag, typename Matrix>
void FactorPHR(const Matrix& m, float& heading, float& pitch, float& roll)
{
    const ElementReader<Matrix, Tag> e(m);
    const float minusSinHeading = e(2, 0);
    // The poles of this order lie at heading -90 and 90, where pitch and roll merge. Pitch
    // receives their sum at -90 and pitch minus roll at 90, so pitch 30 with roll 20 gives 50 or
    // 10.
    if (!(minusSinHeading < 1.0f))
    {
        heading = -90.0f;
        pitch = ArcTan2(-e(0, 1), -e(0, 2));
        roll = 0.0f;
    }
    else if (minusSinHeading <= -1.0f)
    {
        heading = 90.0f;
        pitch = ArcTan2(e(0, 1), e(0, 2));
        roll = 0.0f;
    }
    else
    {
        heading = ArcSin(-minusSinHeading);
        pitch = ArcTan2(e(2, 1), e(2, 2));
        roll = ArcTan2(e(1, 0), e(0, 0));
    }
}

template <typename Tag>
void ProjectionOrtho(Tag tag, mat4& m, bool rightHanded, bool zeroToOneDepth, float left,
                     float right, float bottom, float top, float near, float far)
{
    const float width = right - left;
    // An empty extent would divide by zero; m then keeps its previous contents and the caller gets
    // no signal. Negative extents pass and mirror that axis.
    if (width == 0.0f)
        return;
    const float height = top - bottom;
    if (height == 0.0f)
        return;
    const float depth = far - near;
    if (depth == 0.0f)
        return;
    const float iw = 1.0f / width;
    const float ih = 1.0f / height;
    const float id = 1.0f / depth;
    // A right-handed view looks down -z, so z is negated before the depth mapping. With near 1 and
    // far 11, right-handed z = -1 and z = -11 map to 0 and 1, or to -1 and 1 when zeroToOneDepth
    // is false.
    const float sign = rightHanded ? -1.0f : 1.0f;
    const float c = zeroToOneDepth ? sign : 2.0f * sign;
    const float b = zeroToOneDepth ? -near : -(far + near);
    SetElements(tag, m, 2.0f * iw, 0.0f, 0.0f, -(right + left) * iw, 0.0f, 2.0f * ih, 0.0f,
                -(top + bottom) * ih, 0.0f, 0.0f, c * id, b * id, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Tag objects for the templates that deduce Tag from an argument. The factoring templates take no
// tag argument and need the type spelled out instead.
constexpr no_transpose_t MV;
constexpr transpose_t VM;

} // namespace

void RemapAngleTo180DegRange(float& angle)
{
    // The result lies in (-180, 180]: 190 becomes -170, and -180 itself becomes 180. NaN fails
    // both tests and passes through.
    angle = RemoveWholeTurns(angle);
    if (angle <= -180.0f)
        angle += 360.0f;
    else if (angle > 180.0f)
        angle -= 360.0f;
}

void RemapAngleTo90DegRange(float& angle)
{
    // The first step brings the angle into [-90, 270], a full turn that starts at the lower limit.
    angle = RemoveWholeTurns(angle);
    if (angle < -90.0f)
        angle += 360.0f;
    else if (angle > 270.0f)
        angle -= 360.0f;
    // Mirroring about 90 keeps the sine but flips the sign of the cosine, so the result is not the
    // same direction: 100 becomes 80, and 200 becomes -20.
    if (angle > 90.0f)
        angle = 180.0f - angle;
}

void GenerateUniformScale(mat2& m, float s)
{
    GenerateNonUniformScale(m, s, s);
}
void GenerateUniformScale(mat3& m, float s)
{
    GenerateNonUniformScale(m, s, s, s);
}
void GenerateUniformScale(mat4& m, float s)
{
    GenerateNonUniformScale(m, s, s, s);
}
void GenerateNonUniformScale(mat2& m, float sx, float sy)
{
    // A diagonal matrix equals its transpose, so scales need no separate VM form.
    SetElements(MV, m, sx, 0.0f, 0.0f, sy);
}
void GenerateNonUniformScale(mat3& m, float sx, float sy, float sz)
{
    SetElements(MV, m, sx, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, sz);
}
void GenerateNonUniformScale(mat4& m, float sx, float sy, float sz)
{
    SetElements(MV, m, sx, 0.0f, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 0.0f, sz, 0.0f, 0.0f, 0.0f,
                0.0f, 1.0f);
}

void GenerateTranslateMV(mat3& m, float x, float y)
{
    Translate(MV, m, x, y);
}
void GenerateTranslateVM(mat3& m, float x, float y)
{
    Translate(VM, m, x, y);
}
void GenerateTranslateMV(mat4& m, float x, float y, float z)
{
    Translate(MV, m, x, y, z);
}
void GenerateTranslateVM(mat4& m, float x, float y, float z)
{
    Translate(VM, m, x, y, z);
}

void GenerateRotateMV(mat2& m, float angle)
{
    Rotate(MV, m, angle);
}
void GenerateRotateVM(mat2& m, float angle)
{
    Rotate(VM, m, angle);
}
void GenerateRotateMV(mat3& m, float angle, eAxis axis)
{
    RotateAboutAxis(MV, m, angle, axis);
}
void GenerateRotateVM(mat3& m, float angle, eAxis axis)
{
    RotateAboutAxis(VM, m, angle, axis);
}
void GenerateRotateMV(mat4& m, float angle, eAxis axis)
{
    RotateAboutAxis(MV, m, angle, axis);
}
void GenerateRotateVM(mat4& m, float angle, eAxis axis)
{
    RotateAboutAxis(VM, m, angle, axis);
}
void GenerateRotateMV(mat3& m, float angle, const vec3& axis)
{
    RotateAbout(MV, m, angle, axis);
}
void GenerateRotateVM(mat3& m, float angle, const vec3& axis)
{
    RotateAbout(VM, m, angle, axis);
}
void GenerateRotateMV(mat4& m, float angle, const vec3& axis)
{
    RotateAbout(MV, m, angle, axis);
}
void GenerateRotateVM(mat4& m, float angle, const vec3& axis)
{
    RotateAbout(VM, m, angle, axis);
}
void GenerateRotateMV(mat3& m, const vec3& x, const vec3& y, const vec3& z)
{
    RotateToBasis(MV, m, x, y, z);
}
void GenerateRotateVM(mat3& m, const vec3& x, const vec3& y, const vec3& z)
{
    RotateToBasis(VM, m, x, y, z);
}
void GenerateRotateMV(mat4& m, const vec3& x, const vec3& y, const vec3& z)
{
    RotateToBasis(MV, m, x, y, z);
}
void GenerateRotateVM(mat4& m, const vec3& x, const vec3& y, const vec3& z)
{
    RotateToBasis(VM, m, x, y, z);
}
void FactorRotateMV(const mat3& m, vec3& x, vec3& y, vec3& z)
{
    FactorBasis<no_transpose_t>(m, x, y, z);
}
void FactorRotateVM(const mat3& m, vec3& x, vec3& y, vec3& z)
{
    FactorBasis<transpose_t>(m, x, y, z);
}
void FactorRotateMV(const mat4& m, vec3& x, vec3& y, vec3& z)
{
    FactorBasis<no_transpose_t>(m, x, y, z);
}
void FactorRotateVM(const mat4& m, vec3& x, vec3& y, vec3& z)
{
    FactorBasis<transpose_t>(m, x, y, z);
}

// Heading 0 and pitch 0 give +Z, heading 90 gives +X, and a positive pitch points down, toward -Y.
// The result has unit length.
void DirectionFromEulerHP(vec3& direction, float heading, float pitch)
{
    float sh, ch, sp, cp;
    SinCos(&sh, &ch, heading);
    SinCos(&sp, &cp, pitch);
    direction.Set(cp * sh, -sp, cp * ch);
}

// Expects a unit vector, since the pitch is taken from y alone; the heading depends only on the
// ratio and signs of x and z. For a vertical direction both are zero and the heading is not
// determined by the input.
void EulerHPFromDirection(const vec3& direction, float& heading, float& pitch)
{
    heading = ArcTan2(direction.x, direction.z);
    pitch = ArcSin(-direction.y);
}

void GenerateEulerHPR_MV(mat3& m, float heading, float pitch, float roll)
{
    EulerHPR(MV, m, heading, pitch, roll);
}
void GenerateEulerHPR_VM(mat3& m, float heading, float pitch, float roll)
{
    EulerHPR(VM, m, heading, pitch, roll);
}
void GenerateEulerHPR_MV(mat4& m, float heading, float pitch, float roll)
{
    EulerHPR(MV, m, heading, pitch, roll);
}
void GenerateEulerHPR_VM(mat4& m, float heading, float pitch, float roll)
{
    EulerHPR(VM, m, heading, pitch, roll);
}
void GenerateEulerPHR_MV(mat3& m, float heading, float pitch, float roll)
{
    EulerPHR(MV, m, heading, pitch, roll);
}
void GenerateEulerPHR_VM(mat3& m, float heading, float pitch, float roll)
{
    EulerPHR(VM, m, heading, pitch, roll);
}
void GenerateEulerPHR_MV(mat4& m, float heading, float pitch, float roll)
{
    EulerPHR(MV, m, heading, pitch, roll);
}
void GenerateEulerPHR_VM(mat4& m, float heading, float pitch, float roll)
{
    EulerPHR(VM, m, heading, pitch, roll);
}

// The angles reproduce the rotation, not necessarily the triple it was built from: the middle
// angle comes back within [-90, 90], so an HPR pitch of 100 returns as 80 with heading and roll
// each half a turn away.
void FactorEulerHPR_MV(const mat3& m, float& heading, float& pitch, float& roll)
{
    FactorHPR<no_transpose_t>(m, heading, pitch, roll);
}
void FactorEulerHPR_VM(const mat3& m, float& heading, float& pitch, float& roll)
{
    FactorHPR<transpose_t>(m, heading, pitch, roll);
}
void FactorEulerHPR_MV(const mat4& m, float& heading, float& pitch, float& roll)
{
    FactorHPR<no_transpose_t>(m, heading, pitch, roll);
}
void FactorEulerHPR_VM(const mat4& m, float& heading, float& pitch, float& roll)
{
    FactorHPR<transpose_t>(m, heading, pitch, roll);
}
void FactorEulerPHR_MV(const mat3& m, float& heading, float& pitch, float& roll)
{
    FactorPHR<no_transpose_t>(m, heading, pitch, roll);
}
void FactorEulerPHR_VM(const mat3& m, float& heading, float& pitch, float& roll)
{
    FactorPHR<transpose_t>(m, heading, pitch, roll);
}
void FactorEulerPHR_MV(const mat4& m, float& heading, float& pitch, float& roll)
{
    FactorPHR<no_transpose_t>(m, heading, pitch, roll);
}
void FactorEulerPHR_VM(const mat4& m, float& heading, float& pitch, float& roll)
{
    FactorPHR<transpose_t>(m, heading, pitch, roll);
}

void GenerateProjectionOrthoMV(mat4& m, bool rightHanded, bool zeroToOneDepth, float left,
                               float right, float bottom, float top, float near, float far)
{
    ProjectionOrtho(MV, m, rightHanded, zeroToOneDepth, left, right, bottom, top, near, far);
}
void GenerateProjectionOrthoVM(mat4& m, bool rightHanded, bool zeroToOneDepth, float left,
                               float right, float bottom, float top, float near, float far)
{
    ProjectionOrtho(VM, m, rightHanded, zeroToOneDepth, left, right, bottom, top, near, far);
}

} // namespace quillomard
