// One-dimensional sample container, and the single virtual base of images and
// volumes: a sample format, a fixed sample byte size and one contiguous block
// of packed samples. Signal<T> owns its block; the adapter views caller memory
// and never frees it. Containers are never copied (see the cloning functions)
// and are deleted through the virtual destructor.
//
// Sizes are 32-bit: a request whose byte size does not fit in 32 bits throws
// InvalidUsageException and leaves the container as it was. Element access is
// range-checked by assertions in the debug variant only.
#pragma once

#include "basetools/assertion.h"
#include "basetools/constructs.h"
#include "dataobjects/rawsamples.h"
#include "dataobjects/sampleformat.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace quillomard
{

class SignalBase : public NoCopy
{
public:
    virtual ~SignalBase();

    eSampleFormat GetSampleFormat() const { return m_sampleFormat; }
    unsigned int GetNumSamples() const { return m_numSamples; }
    unsigned int GetSampleByteSize() const { return m_sampleByteSize; }
    unsigned int GetTotalByteSize() const { return m_totalByteSize; }

    // Null when no block is held.
    unsigned char* GetSamplesB() { return m_samples; }
    const unsigned char* GetSamplesB() const { return m_samples; }

    unsigned char* SampleB(unsigned int index)
    {
        CheckAccess1D(index);
        return m_samples + std::size_t{index} * m_sampleByteSize;
    }
    const unsigned char* SampleB(unsigned int index) const
    {
        CheckAccess1D(index);
        return m_samples + std::size_t{index} * m_sampleByteSize;
    }

    // Only the byte size counts: any layout of the right size is valid.
    bool IsValidSampleFormat(eSampleFormat format) const
    {
        return sample_formats::ExtractByteSize(format) == m_sampleByteSize;
    }
    // Relabels the samples; converts nothing. The format must be valid.
    void SetSampleFormat(eSampleFormat format);

    // An unchanged count keeps the block and its contents; any other count
    // gives a fresh block with undefined contents (none for 0).
    virtual void ReserveSampleStorage(unsigned int numSamples);
    virtual void ReleaseSampleStorage();

    // Comparisons only: they neither assert nor throw.
    bool CheckDimensionMatch(const SignalBase& other) const
    {
        return m_numSamples == other.m_numSamples;
    }
    bool CheckSampleByteSizeMatch(const SignalBase& other) const
    {
        return m_sampleByteSize == other.m_sampleByteSize;
    }
    bool CheckTotalByteSizeMatch(const SignalBase& other) const
    {
        return m_totalByteSize == other.m_totalByteSize;
    }
    bool CheckSampleFormatMatch(const SignalBase& other) const
    {
        return m_sampleFormat == other.m_sampleFormat;
    }

protected:
    // The format stays unset: the concrete class sets it at once.
    explicit SignalBase(unsigned int sampleByteSize);

    // Frees an owned block, then holds numSamples samples: at externalBlock
    // when it is not null (never freed here), else in a new owned block. A
    // failed allocation throws and leaves the container empty.
    void AllocateStorage(unsigned int numSamples, unsigned char* externalBlock);
    // Empties the container; only an owned block is freed.
    void DeallocateStorage();

    // The byte size of a block with these extents (outermost first) of this
    // container's samples. Throws InvalidUsageException when it exceeds 32 bits.
    std::uint32_t CheckedByteSize(std::initializer_list<std::uint32_t> extents) const;

    void CheckAccess1D([[maybe_unused]] unsigned int index) const
    {
        ASSERT(m_numSamples != 0, "Accessing 0-size signal.");
        ASSERT(index < m_numSamples, "Sample-index out of range.");
    }

private:
    eSampleFormat m_sampleFormat;
    std::uint32_t m_sampleByteSize;
    std::uint32_t m_numSamples = 0;
    std::uint32_t m_totalByteSize = 0;
    bool m_externalStorage = false;
    unsigned char* m_samples = nullptr;
};

// While one lives, owned storage that containers allocate on the calling
// thread starts with undefined contents instead of zeros: for storage whose
// user writes every byte before anything reads it (a mipmap level made in
// one pass, a copy of a whole block), which need not be written twice.
class UnclearedStorageSentry : public NoCopy
{
public:
    UnclearedStorageSentry();
    ~UnclearedStorageSentry();

private:
    bool m_previous;
};

// Storage class: owns a block of samples of sizeof(T) bytes.
template <typename T>
class Signal : public virtual SignalBase
{
public:
    Signal(eSampleFormat format, unsigned int numSamples) : SignalBase(sizeof(T))
    {
        SetSampleFormat(format);
        if (numSamples != 0)
            SignalBase::ReserveSampleStorage(numSamples);
    }

    T* GetSamples() { return reinterpret_cast<T*>(GetSamplesB()); }
    const T* GetSamples() const { return reinterpret_cast<const T*>(GetSamplesB()); }

    T& Sample(unsigned int index)
    {
        CheckAccess1D(index);
        return GetSamples()[index];
    }
    const T& Sample(unsigned int index) const
    {
        CheckAccess1D(index);
        return GetSamples()[index];
    }
};

// A signal view of caller memory. The caller keeps the memory alive and large
// enough while the view uses it; nothing here frees it.
class SignalBaseFromExternalStorageAdapter : public SignalBase
{
public:
    explicit SignalBaseFromExternalStorageAdapter(eSampleFormat format);
    ~SignalBaseFromExternalStorageAdapter() override;

    // A null block empties the view whatever the count.
    void SetExternalStorage(unsigned char* block, unsigned int numSamples);

    // Always throws InvalidUsageException; the view stays.
    void ReserveSampleStorage(unsigned int numSamples) override;
    // Keeps the view.
    void ReleaseSampleStorage() override;
};

extern template class Signal<Sample8>;
extern template class Signal<Sample16>;
extern template class Signal<Sample24>;
extern template class Signal<Sample32>;
extern template class Signal<Sample48>;
extern template class Signal<Sample64>;
extern template class Signal<Sample96>;
extern template class Signal<Sample128>;

} // namespace quillomard
