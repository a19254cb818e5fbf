// Memory facilities: the throwing new-handler, the size policy of buffers
// that are refilled every cycle, and an owned array of run-time size.
#pragma once

#include "basetools/assertion.h"

#include <cstdint>
#include <new>

namespace quillomard
{

// While it lives, every failed allocation of the process (the C allocation
// functions excepted) throws NoMemoryException with the message
// "Failed to allocate <n> bytes"; nothrow forms return null. Nested sentries
// restore in reverse order. The destructor reinstalls the handler that was in
// force before and reports, by VERIFY, a handler installed over its own.
class NewThrowsExceptionSentry
{
public:
    NewThrowsExceptionSentry();
    ~NewThrowsExceptionSentry();

    NewThrowsExceptionSentry(const NewThrowsExceptionSentry&) = delete;
    NewThrowsExceptionSentry& operator=(const NewThrowsExceptionSentry&) = delete;

private:
    std::new_handler m_previousHandler;
};

// Size policy of a buffer that is refilled every cycle: it grows at once when
// a request exceeds its size and shrinks to the cycle's largest request only
// after that maximum has stayed the same for the minimum number of stable
// cycles, never to or below the minimum size. Storage changes discard the
// contents. The derived class owns the storage and releases it in its own
// destructor; copying copies the counters only.
class AdaptiveBufferBase
{
public:
    AdaptiveBufferBase() = default;
    AdaptiveBufferBase(const AdaptiveBufferBase&) = default;
    AdaptiveBufferBase& operator=(const AdaptiveBufferBase&) = default;
    virtual ~AdaptiveBufferBase();

    unsigned int GetMinSize() const { return m_minSize; }
    unsigned int GetSize() const { return m_size; }

    // Grows to n at once when smaller; restarts the stable count.
    void SetMinSize(unsigned int n);
    // Resizes to exactly the minimum size, shrinking a larger buffer.
    void ForceMinSize();
    void SetMinStableCycles(unsigned int n) { m_minStableCycles = n; }

    void BeginReserveCycle();
    // Makes room for n elements, never fewer than the minimum size.
    void ReserveSpace(unsigned int n);
    void EndReserveCycle();

protected:
    // Creates storage for n elements (n > 0); may throw, and the buffer then
    // holds nothing.
    virtual void AllocateStorage(unsigned int n) = 0;
    // Releases the storage; called also when none is held.
    virtual void FreeStorage() = 0;

private:
    void DoReserve(unsigned int n);

    std::uint32_t m_minSize = 0;
    std::uint32_t m_minStableCycles = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_stableCycles = 0;
    std::uint32_t m_lastCycleMax = 0;
    std::uint32_t m_cycleMax = 0;
};

// An owned array whose element count is set at construction and by Resize;
// the elements are value-initialised. Indices are checked in the debug variant.
template <typename T>
class Buffer
{
public:
    explicit Buffer(unsigned int count = 0)
        : m_count(count), m_elements(count != 0 ? new T[count]() : nullptr)
    {
    }
    ~Buffer() { delete[] m_elements; }

    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // Replaces the array by count new elements; the old contents are not kept.
    // The new array is made before the old one goes, so a failed allocation
    // leaves the buffer as it was.
    void Resize(unsigned int count)
    {
        T* elements = count != 0 ? new T[count]() : nullptr;
        delete[] m_elements;
        m_elements = elements;
        m_count = count;
    }

    unsigned int GetCount() const { return m_count; }
    T* GetPointer() { return m_elements; }
    const T* GetPointer() const { return m_elements; }

    T& operator[](unsigned int index)
    {
        ASSERT(index < m_count, "Buffer-index out of range.");
        return m_elements[index];
    }
    const T& operator[](unsigned int index) const
    {
        ASSERT(index < m_count, "Buffer-index out of range.");
        return m_elements[index];
    }

private:
    std::uint32_t m_count;
    T* m_elements;
};

} // namespace quillomard
