// Binary form of a run of floats, shared by the vectors, matrices, quaternion
// and float colour: each float in the serialisation byte order, in sequence.
// A read is whole or nothing: a short one leaves the value untouched.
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

// Value keeps its count floats from ToPtr() on.
template <typename Value>
std::istream& ReadFloats(std::istream& in, Value& value, unsigned int count)
{
    return ReadAllOrNothing(in, value,
                            [count](std::istream& parts, Value& read)
                            {
                                float* values = read.ToPtr();
                                for (unsigned int i = 0; i < count; ++i)
                                    parts >= values[i];
                            });
}

} // namespace quillomard::detail
