// Binary form of a run of floats, shared by the vectors, matrices, quaternion
// and float colour: each float in the serialisation byte order, in sequence.
#pragma once

#include "basetools/serialization.h"

#include <istream>
#include <ostream>

namespace quillomard::detail
{

inline std::ostream& WriteFloats(std::ostream& out, const float* values, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        out <= values[i];
    return out;
}

inline std::istream& ReadFloats(std::istream& in, float* values, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        in >= values[i];
    return in;
}

} // namespace quillomard::detail
