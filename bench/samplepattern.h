// The samples the data benchmarks work on: every 4-byte word of a block
// different (a linear congruential sequence), alpha included.
#pragma once

#include "dataobjects/signalbase.h"

#include <cstdint>
#include <cstring>

namespace quillomard::bench
{

inline void FillPattern(SignalBase& signal)
{
    std::uint32_t state = 0x12345678;
    unsigned char* const bytes = signal.GetSamplesB();
    for (std::size_t i = 0; i + 4 <= signal.GetTotalByteSize(); i += 4)
    {
        state = state * 1664525u + 1013904223u;
        std::memcpy(bytes + i, &state, 4);
    }
}

} // namespace quillomard::bench
