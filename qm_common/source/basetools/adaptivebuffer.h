// An adaptive buffer (AdaptiveBufferBase's size policy) holding its elements
// in one array of default-constructed T. Every storage change replaces the
// array, so the contents do not survive growing or shrinking.
#pragma once

#include "basetools/bufferstandardinterface.h"
#include "basetools/memory.h"

namespace quillomard
{

template <typename T>
class AdaptiveBuffer : public AdaptiveBufferBase,
                       public BufferStandardInterface<AdaptiveBuffer<T>, T>
{
public:
    // The minimum size is allocated at once.
    AdaptiveBuffer(unsigned int minSize, unsigned int minStableCycles)
    {
        SetMinStableCycles(minStableCycles);
        SetMinSize(minSize);
    }
    ~AdaptiveBuffer() override { delete[] m_elements; }

    AdaptiveBuffer(const AdaptiveBuffer&) = delete;
    AdaptiveBuffer& operator=(const AdaptiveBuffer&) = delete;

protected:
    void AllocateStorage(unsigned int n) override { m_elements = new T[n](); }
    void FreeStorage() override
    {
        delete[] m_elements;
        m_elements = nullptr;
    }

private:
    friend class BufferStandardInterface<AdaptiveBuffer<T>, T>;

    T* m_elements = nullptr;
};

} // namespace quillomard
