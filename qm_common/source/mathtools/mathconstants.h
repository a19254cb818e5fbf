// Library-wide numeric constants: angles, the stand-in for infinity and the
// default tolerances of the vector, matrix and quaternion tests.
//
// The C library's INFINITY macro would make the INFINITY constants of the math
// types unreachable (vec3::INFINITY would expand to vec3::(__builtin_inff())).
// Including any math header therefore replaces the macro by a global constant
// of the same name, type and value: plain INFINITY still is the float
// infinity, usable in constant expressions, and vec3::INFINITY names the
// member. The name stays defined as a macro (to itself), so `#ifdef INFINITY`
// holds and code that supplies its own fallback leaves it alone. <cmath> is
// included first, so a later include of it, or of <math.h>, changes nothing.
#pragma once

#include <cmath>
#include <limits>

#undef INFINITY
#define INFINITY INFINITY
inline constexpr float INFINITY = std::numeric_limits<float>::infinity();

namespace quillomard::math_constants
{

// The largest finite double; as a float it is +infinity.
inline constexpr double PlusInfinity = std::numeric_limits<double>::max();
inline constexpr double MinusInfinity = -PlusInfinity;

inline constexpr float MatrixInverseDefaultDeterminantTolerance = 1e-6f;
inline constexpr float MatrixInverseDefaultDividerTolerance = 1e-6f;
inline constexpr float MatrixNoiseFilterDefaultTolerance = 1e-6f;
inline constexpr float QuaternionNoiseFilterDefaultTolerance = 1e-6f;
inline constexpr float VectorNoiseFilterDefaultTolerance = 1e-6f;
inline constexpr float VectorEqualTestDefaultToleranceRadius = 1e-4f;

// 4 atan(1) is exactly this double.
inline constexpr double Pi = 3.141592653589793;
inline constexpr double PiOver180 = Pi / 180.0;
inline constexpr double _180OverPi = 180.0 / Pi;
inline constexpr double Log10_Of_2 = 0.30102999566398120;

// cos(89.9999 degrees) and cos(0.0001 degrees), computed in double and rounded
// to float (checked against the library's cos by the tests).
inline constexpr float VectorOrthogonalTestDefaultMaxCosAngle = 1.7453292e-06f;
inline constexpr float VectorParallelTestDefaultMinCosAngle = 1.0f;

} // namespace quillomard::math_constants
