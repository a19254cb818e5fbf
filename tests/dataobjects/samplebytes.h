// Signals built from and read back as plain byte lists, so that tests state
// samples exactly as they lie in memory.
#pragma once

#include "dataobjects/signalbase.h"
#include "dataobjects/signaloperations.h"

#include <cstring>
#include <memory>
#include <vector>

namespace quillomard::testing_support
{

using Bytes = std::vector<unsigned char>;

inline eSampleFormat Raw(unsigned int byteSize)
{
    return static_cast<eSampleFormat>(sample_formats::UnknownSampleFormat(byteSize));
}

inline Bytes BytesOf(const SignalBase& signal)
{
    const unsigned char* const block = signal.GetSamplesB();
    return block == nullptr ? Bytes{} : Bytes(block, block + signal.GetTotalByteSize());
}

// A signal of the format holding exactly these bytes (a whole number of samples).
inline std::unique_ptr<SignalBase> MakeSignal(eSampleFormat format, const Bytes& bytes)
{
    const unsigned int byteSize = sample_formats::ExtractByteSize(format);
    std::unique_ptr<SignalBase> signal(
        ManufactureSignal(format, static_cast<unsigned int>(bytes.size() / byteSize)));
    if (!bytes.empty())
        std::memcpy(signal->GetSamplesB(), bytes.data(), bytes.size());
    return signal;
}

// The bytes repeated count times.
inline Bytes Repeated(const Bytes& bytes, unsigned int count)
{
    Bytes result;
    for (unsigned int i = 0; i < count; ++i)
        result.insert(result.end(), bytes.begin(), bytes.end());
    return result;
}

} // namespace quillomard::testing_support
