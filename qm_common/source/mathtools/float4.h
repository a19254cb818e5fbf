// Four floats in one SIMD register (a GCC/Clang vector type) for the 4x4 matrix
// operations. Written on whole rows this way, a product or an elimination step
// compiles to a few packed instructions per row; left to the auto-vectoriser,
// loops over arrays of matrices get vectorised across matrices instead, with
// costly shuffles. Element-wise results are those of the scalar operations.
#pragma once

#include "mathtools/vector4.h"

namespace quillomard::detail
{

typedef float Float4 __attribute__((vector_size(16)));
// The same, for access to the floats of a vec4 in place (any alignment, and
// allowed to alias them).
typedef float Float4InPlace __attribute__((vector_size(16), aligned(4), may_alias));

inline Float4 Load(const vec4& v)
{
    return *reinterpret_cast<const Float4InPlace*>(&v.x);
}

inline void Store(vec4& v, Float4 r)
{
    *reinterpret_cast<Float4InPlace*>(&v.x) = r;
}

} // namespace quillomard::detail
