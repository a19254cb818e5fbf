// Standard transforms written into matrices, rotations read back out of them,
// heading/pitch directions and angle ranges. Angles are in degrees.
//
// Each generator, factoriser and projection comes in two forms: MV writes (or
// reads) the matrix for column vectors, v' = M v; VM its exact transpose, for
// row vectors, v' = v M. With row-major storage a 4x4 translation therefore
// lies in elements 3, 7, 11 (MV) or 12, 13, 14 (VM). The scale matrices are
// symmetric and have one form. Euler functions take and return heading (about
// Y), pitch (about X) and roll (about Z) in that order; the name gives the
// order in which they are applied. +Z is forward, +Y up. Nothing is checked:
// axes, bases and directions are used as given.
#pragma once

#include "mathtools/matrix44.h"
#include "mathtools/transposetags.h"

namespace quillomard
{

// Other values are accepted and leave the matrix unchanged.
enum eAxis
{
    AXIS_X = 0,
    AXIS_Y = 1,
    AXIS_Z = 2
};

// Inverse functions in degrees, computed in double and rounded to float.
inline double RadToDeg(double radians)
{
    return radians * math_constants::_180OverPi;
}
inline float ArcCos(float x)
{
    return static_cast<float>(RadToDeg(std::acos(static_cast<double>(x))));
}
inline float ArcSin(float x)
{
    return static_cast<float>(RadToDeg(std::asin(static_cast<double>(x))));
}
inline float ArcTan2(float y, float x)
{
    return static_cast<float>(RadToDeg(std::atan2(static_cast<double>(y), static_cast<double>(x))));
}

// Into (-180, 180]: whole turns go first, by the integer part of the angle.
void RemapAngleTo180DegRange(float& angle);
// Into [-90, 90] with the same sine: a pitch past the vertical is folded back.
void RemapAngleTo90DegRange(float& angle);

// Scale; the fourth diagonal element of a mat4 is 1.
void GenerateUniformScale(mat2& m, float s);
void GenerateUniformScale(mat3& m, float s);
void GenerateUniformScale(mat4& m, float s);
void GenerateNonUniformScale(mat2& m, float sx, float sy);
void GenerateNonUniformScale(mat3& m, float sx, float sy, float sz);
void GenerateNonUniformScale(mat4& m, float sx, float sy, float sz);

// Translation: a mat3 is a 2-D homogeneous transform.
void GenerateTranslateMV(mat3& m, float x, float y);
void GenerateTranslateVM(mat3& m, float x, float y);
void GenerateTranslateMV(mat4& m, float x, float y, float z);
void GenerateTranslateVM(mat4& m, float x, float y, float z);

// 2-D rotation: MV rows (c, s), (-s, c), the opposite sense of the Z-axis
// rotation of the 3-D forms.
void GenerateRotateMV(mat2& m, float angle);
void GenerateRotateVM(mat2& m, float angle);
// About a coordinate axis; a mat4 gets the 3x3 block and 1 at (3, 3).
void GenerateRotateMV(mat3& m, float angle, eAxis axis);
void GenerateRotateVM(mat3& m, float angle, eAxis axis);
void GenerateRotateMV(mat4& m, float angle, eAxis axis);
void GenerateRotateVM(mat4& m, float angle, eAxis axis);
// About an axis used as given: a pure rotation needs a unit axis.
void GenerateRotateMV(mat3& m, float angle, const vec3& axis);
void GenerateRotateVM(mat3& m, float angle, const vec3& axis);
void GenerateRotateMV(mat4& m, float angle, const vec3& axis);
void GenerateRotateVM(mat4& m, float angle, const vec3& axis);
// Basis vectors: the columns of the MV matrix, the rows of the VM matrix.
void GenerateRotateMV(mat3& m, const vec3& x, const vec3& y, const vec3& z);
void GenerateRotateVM(mat3& m, const vec3& x, const vec3& y, const vec3& z);
void GenerateRotateMV(mat4& m, const vec3& x, const vec3& y, const vec3& z);
void GenerateRotateVM(mat4& m, const vec3& x, const vec3& y, const vec3& z);
void FactorRotateMV(const mat3& m, vec3& x, vec3& y, vec3& z);
void FactorRotateVM(const mat3& m, vec3& x, vec3& y, vec3& z);
void FactorRotateMV(const mat4& m, vec3& x, vec3& y, vec3& z);
void FactorRotateVM(const mat4& m, vec3& x, vec3& y, vec3& z);

// Heading 0 and pitch 0 look along +Z, heading 90 along +X; a positive pitch
// looks below the horizon. The direction read back must be of unit length.
void DirectionFromEulerHP(vec3& direction, float heading, float pitch);
void EulerHPFromDirection(const vec3& direction, float& heading, float& pitch);

// Rz(roll) Rx(pitch) Ry(heading).
void GenerateEulerHPR_MV(mat3& m, float heading, float pitch, float roll);
void GenerateEulerHPR_VM(mat3& m, float heading, float pitch, float roll);
void GenerateEulerHPR_MV(mat4& m, float heading, float pitch, float roll);
void GenerateEulerHPR_VM(mat4& m, float heading, float pitch, float roll);
// Rz(roll) Ry(heading) Rx(pitch).
void GenerateEulerPHR_MV(mat3& m, float heading, float pitch, float roll);
void GenerateEulerPHR_VM(mat3& m, float heading, float pitch, float roll);
void GenerateEulerPHR_MV(mat4& m, float heading, float pitch, float roll);
void GenerateEulerPHR_VM(mat4& m, float heading, float pitch, float roll);

// Inverses of the Euler generators. At a pole (pitch for HPR, heading for PHR
// at exactly +-90, or NaN) roll is 0 and the other angle takes the whole
// rotation, so generating again reproduces the matrix.
void FactorEulerHPR_MV(const mat3& m, float& heading, float& pitch, float& roll);
void FactorEulerHPR_VM(const mat3& m, float& heading, float& pitch, float& roll);
void FactorEulerHPR_MV(const mat4& m, float& heading, float& pitch, float& roll);
void FactorEulerHPR_VM(const mat4& m, float& heading, float& pitch, float& roll);
void FactorEulerPHR_MV(const mat3& m, float& heading, float& pitch, float& roll);
void FactorEulerPHR_VM(const mat3& m, float& heading, float& pitch, float& roll);
void FactorEulerPHR_MV(const mat4& m, float& heading, float& pitch, float& roll);
void FactorEulerPHR_VM(const mat4& m, float& heading, float& pitch, float& roll);

// Orthographic projection. rightHanded: the eye looks along -Z instead of +Z;
// zeroToOneDepth: depth range [0, 1] instead of [-1, 1]. A zero width, height
// or depth leaves the matrix unchanged.
void GenerateProjectionOrthoMV(mat4& m, bool rightHanded, bool zeroToOneDepth, float left,
                               float right, float bottom, float top, float near, float far);
void GenerateProjectionOrthoVM(mat4& m, bool rightHanded, bool zeroToOneDepth, float left,
                               float right, float bottom, float top, float near, float far);

namespace detail
{

// Store the MV elements listed row by row: as listed, or transposed.
inline void SetElements(no_transpose_t, mat2& m, float e00, float e01, float e10, float e11)
{
    m.Set(e00, e01, e10, e11);
}
inline void SetElements(transpose_t, mat2& m, float e00, float e01, float e10, float e11)
{
    m.Set(e00, e10, e01, e11);
}
inline void SetElements(no_transpose_t, mat3& m, float e00, float e01, float e02, float e10,
                        float e11, float e12, float e20, float e21, float e22)
{
    m.Set(e00, e01, e02, e10, e11, e12, e20, e21, e22);
}
inline void SetElements(transpose_t, mat3& m, float e00, float e01, float e02, float e10, float e11,
                        float e12, float e20, float e21, float e22)
{
    m.Set(e00, e10, e20, e01, e11, e21, e02, e12, e22);
}
inline void SetElements(no_transpose_t, mat4& m, float e00, float e01, float e02, float e03,
                        float e10, float e11, float e12, float e13, float e20, float e21, float e22,
                        float e23, float e30, float e31, float e32, float e33)
{
    m.Set(e00, e01, e02, e03, e10, e11, e12, e13, e20, e21, e22, e23, e30, e31, e32, e33);
}
inline void SetElements(transpose_t, mat4& m, float e00, float e01, float e02, float e03, float e10,
                        float e11, float e12, float e13, float e20, float e21, float e22, float e23,
                        float e30, float e31, float e32, float e33)
{
    m.Set(e00, e10, e20, e30, e01, e11, e21, e31, e02, e12, e22, e32, e03, e13, e23, e33);
}

// A 3x3 MV block, stored into a mat3 or into the upper-left corner of a mat4.
template <typename Tag>
inline void SetRotationBlock(Tag tag, mat3& m, float e00, float e01, float e02, float e10,
                             float e11, float e12, float e20, float e21, float e22)
{
    SetElements(tag, m, e00, e01, e02, e10, e11, e12, e20, e21, e22);
}
template <typename Tag>
inline void SetRotationBlock(Tag tag, mat4& m, float e00, float e01, float e02, float e10,
                             float e11, float e12, float e20, float e21, float e22)
{
    SetElements(tag, m, e00, e01, e02, 0.0f, e10, e11, e12, 0.0f, e20, e21, e22, 0.0f, 0.0f, 0.0f,
                0.0f, 1.0f);
}

// Reads element (row, column) of the MV matrix: as stored, or transposed.
template <typename Matrix, typename Tag>
class ElementReader
{
public:
    explicit ElementReader(const Matrix& m) : m_matrix(m) {}
    float operator()(int row, int column) const
    {
        if constexpr (std::same_as<Tag, transpose_t>)
            return m_matrix[column][row];
        else
            return m_matrix[row][column];
    }

private:
    const Matrix& m_matrix;
};

} // namespace detail

} // namespace quillomard
