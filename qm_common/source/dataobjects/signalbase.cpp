/*
 * Keeps one block of samples with its count and byte size in one of two states: empty, with a null
 * block and zero counts, or holding a block that is either owned or the caller's. AllocateStorage
 * and DeallocateStorage are where the block changes, and the external flag decides whether it is
 * freed. A per-thread flag, switched by the sentry, decides whether new owned storage is zeroed.
 */
#include "dataobjects/signalbase.h"

#include "basetools/exception.h"

#include <cstring>
#include <limits>
#include <string>

namespace quillomard
{

// These match the extern template declarations in the header; a new storage class needs a line in
// both places.
template class Signal<Sample8>;
template class Signal<Sample16>;
template class Signal<Sample24>;
template class Signal<Sample32>;
template class Signal<Sample48>;
template class Signal<Sample64>;
template class Signal<Sample96>;
template class Signal<Sample128>;

namespace
{

// Whether new owned storage of the thread is left uncleared.
thread_local bool t_unclearedStorage = false;

} // namespace

UnclearedStorageSentry::UnclearedStorageSentry() : m_previous(t_unclearedStorage)
{
    t_unclearedStorage = true;
}

UnclearedStorageSentry::~UnclearedStorageSentry()
{
    // Restoring the earlier value rather than false lets sentries nest: when an inner one ends,
    // the outer one stays in force.
    t_unclearedStorage = m_previous;
}

SignalBase::SignalBase(unsigned int sampleByteSize) : m_sampleByteSize(sampleByteSize)
{
    ASSERT(sampleByteSize > 0, "Invalid sample-byte-size.");
}

SignalBase::~SignalBase()
{
    SignalBase::DeallocateStorage();
}

void SignalBase::SetSampleFormat(eSampleFormat format)
{
    ASSERT(IsValidSampleFormat(format), "Setting invalid sample-format.");
    m_sampleFormat = format;
}

void SignalBase::ReserveSampleStorage(unsigned int numSamples)
{
    if (numSamples != m_numSamples)
        AllocateStorage(numSamples, nullptr);
}

void SignalBase::ReleaseSampleStorage()
{
    DeallocateStorage();
}

void SignalBase::AllocateStorage(unsigned int numSamples, unsigned char* externalBlock)
{
    // The size is checked before the old block is freed, so a request that is too large throws
    // with the container unchanged.
    const std::uint32_t totalByteSize = CheckedByteSize({numSamples});
    DeallocateStorage();
    // A view of no samples holds no block either, so an empty container always
    // has a null block.
    if (numSamples == 0)
        return;
    if (externalBlock != nullptr)
    {
        m_samples = externalBlock;
        m_externalStorage = true;
    }
    else if (totalByteSize != 0)
    {
        // New storage starts defined, so no heap contents reach a file or a
        // texture, unless its user is about to write all of it.
        m_samples = static_cast<unsigned char*>(::operator new(totalByteSize));
        if (!t_unclearedStorage)
            std::memset(m_samples, 0, totalByteSize);
    }
    // The counts are set last: if operator new throws, they are still 0 and the block is null.
    m_numSamples = numSamples;
    m_totalByteSize = totalByteSize;
}

void SignalBase::DeallocateStorage()
{
    m_numSamples = 0;
    m_totalByteSize = 0;
    // This must come before the flag is reset below, or the caller's memory would be freed.
    if (!m_externalStorage)
        ::operator delete(m_samples);
    m_samples = nullptr;
    m_externalStorage = false;
}

std::uint32_t SignalBase::CheckedByteSize(std::initializer_list<std::uint32_t> extents) const
{
    // Zero extents are looked for first: 65536 x 65536 x 0 one-byte samples would otherwise throw
    // at the second factor, though they need no bytes.
    for (const std::uint32_t extent : extents)
    {
        if (extent == 0)
            return 0;
    }
    // Every partial product is checked before the next multiplication, so
    // none can wrap in 64 bits.
    std::uint64_t size = m_sampleByteSize;
    for (const std::uint32_t extent : extents)
    {
        size *= extent;
        // With 4-byte samples, 1073741823 samples still fit at 4294967292 bytes; one more makes
        // 4294967296 and throws.
        if (size > std::numeric_limits<std::uint32_t>::max())
        {
            std::string shape;
            for (const std::uint32_t e : extents)
                shape += (shape.empty() ? "" : " x ") + std::to_string(e);
            QM_THROW(InvalidUsageException, "Sample storage of " + shape + " samples of " +
                                                std::to_string(m_sampleByteSize) +
                                                " bytes exceeds 4294967295 bytes.");
        }
    }
    return static_cast<std::uint32_t>(size);
}

SignalBaseFromExternalStorageAdapter::SignalBaseFromExternalStorageAdapter(eSampleFormat format)
    : SignalBase(sample_formats::ExtractByteSize(format))
{
    SetSampleFormat(format);
}

SignalBaseFromExternalStorageAdapter::~SignalBaseFromExternalStorageAdapter() = default;

void SignalBaseFromExternalStorageAdapter::SetExternalStorage(unsigned char* block,
                                                              unsigned int numSamples)
{
    if (block != nullptr)
    {
        ASSERT(numSamples != 0, "Invalid argument combination passed to SignalBase adapter.");
        // An earlier view is dropped without being freed, and the new memory keeps its contents.
        AllocateStorage(numSamples, block);
    }
    else
    {
        DeallocateStorage();
    }
}

void SignalBaseFromExternalStorageAdapter::ReserveSampleStorage(unsigned int)
{
    QM_THROW(InvalidUsageException, "Cannot manage external storage through SignalBase adapter.");
}

void SignalBaseFromExternalStorageAdapter::ReleaseSampleStorage() {}

} // namespace quillomard
