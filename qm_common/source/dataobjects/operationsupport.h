// Shared by the data operations' implementation files: checked
// preconditions, whole-block fills, and the strided walk over one byte of
// every sample.
#pragma once

#include "basetools/assertion.h"
#include "basetools/elementprocessors.h"
#include "dataobjects/signalbase.h"

#include <cstdint>
#include <cstring>

// The debug variant shows the check's message when the condition fails; in
// every variant the condition is folded into ok, so the operation can refuse
// work that would reach outside its containers. A macro, so that each check
// is its own assertion site with its own file, line and ignore flag.
#define QM_CHECK_PRECONDITION(ok, condition, message)                                              \
    do                                                                                             \
    {                                                                                              \
        const bool qmConditionHolds_ = (condition);                                                \
        ASSERT(qmConditionHolds_, message);                                                        \
        (ok) = (ok) && qmConditionHolds_;                                                          \
    } while (false)

namespace quillomard::signal_walk
{

// Every byte of every sample; an empty container is left alone.
inline void FillAll(SignalBase& signal, unsigned char value)
{
    if (signal.GetSamplesB() != nullptr)
        std::memset(signal.GetSamplesB(), value, signal.GetTotalByteSize());
}

// Byte byteOffset of the first sample, stepping a sample at a time. An empty
// container gives a null pointer, which the loops report and never walk.
inline StridedPointer1D Element(const SignalBase& signal, unsigned int byteOffset)
{
    const unsigned char* const block = signal.GetSamplesB();
    return {block == nullptr ? nullptr : const_cast<unsigned char*>(block) + byteOffset,
            static_cast<std::int32_t>(signal.GetSampleByteSize())};
}

template <typename P>
void ApplyInPlace(P&& processor, SignalBase& signal, unsigned int byteOffset)
{
    ApplyElementProcessor1D(processor, signal.GetNumSamples(), Element(signal, byteOffset));
}

template <typename P>
void ApplyDstSrc(P&& processor, SignalBase& destination, unsigned int destinationByteOffset,
                 const SignalBase& source, unsigned int sourceByteOffset)
{
    ApplyElementProcessor1D(processor, destination.GetNumSamples(),
                            Element(destination, destinationByteOffset),
                            Element(source, sourceByteOffset));
}

// The samples of a container for a pass over its whole block: null for an
// empty one, which the debug variant reports as the apply loops do.
inline unsigned char* SamplesToProcess(SignalBase& signal)
{
    ASSERT(signal.GetSamplesB() != nullptr, "Invalid argument.");
    return signal.GetSamplesB();
}

inline bool IsByteInSample(unsigned int byteOffset, unsigned int sampleByteSize)
{
    return byteOffset < sampleByteSize;
}

inline bool IsTripletInSample(unsigned int tripletOffset, unsigned int sampleByteSize)
{
    return sampleByteSize >= 3 && tripletOffset <= sampleByteSize - 3;
}

// numBytes bytes from byteOffset lie inside the sample.
inline bool IsRunInSample(unsigned int byteOffset, unsigned int numBytes,
                          unsigned int sampleByteSize)
{
    return numBytes <= sampleByteSize && byteOffset <= sampleByteSize - numBytes;
}

// Runs the steps of a two-step operation (steps(destination, source)) over
// runs of samples small enough to stay in the cache from the first step to
// the second, so the samples pass through memory once; each sample's bytes
// come out as with the steps over the whole signals. Destination and source
// may be one signal. Signals of different lengths (a caller error) or
// without samples go whole, so the steps' checks report them.
template <typename Steps>
void InCachedRuns(SignalBase& destination, const SignalBase& source, Steps steps)
{
    constexpr unsigned int c_run = 16384;
    const unsigned int count = destination.GetNumSamples();
    if (count != source.GetNumSamples() || count == 0)
        return steps(destination, source);
    SignalBaseFromExternalStorageAdapter to(destination.GetSampleFormat());
    SignalBaseFromExternalStorageAdapter from(source.GetSampleFormat());
    for (unsigned int i = 0; i < count; i += c_run)
    {
        const unsigned int n = count - i < c_run ? count - i : c_run;
        to.SetExternalStorage(destination.SampleB(i), n);
        from.SetExternalStorage(const_cast<unsigned char*>(source.SampleB(i)), n);
        steps(to, from);
    }
}

} // namespace quillomard::signal_walk
