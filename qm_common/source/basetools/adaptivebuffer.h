// An adaptive buffer (AdaptiveBufferBase's size policy) holding its elements
// in one array of default-constructed T. Every storage change replaces the
// array, so the contents do not survive growing or shrinking.
#pragma once

#include "basetools/memory.h"

namespace quillomard
{

template <typename T>
class AdaptiveBuffer : public AdaptiveBufferBase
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

    // Null while the size is 0.
    T* GetElements() { return m_elements; }
    const T* GetElements() const { return m_elements; }

protected:
    void AllocateElements(unsigned int n) override { m_elements = new T[n](); }
    void FreeElements() override
    {
        delete[] m_elements;
        m_elements = nullptr;
    }

private:
    T* m_elements = nullptr;
};

} // namespace quillomard
