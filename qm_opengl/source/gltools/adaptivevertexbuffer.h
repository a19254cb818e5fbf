// An adaptive buffer of vertices that OpenGL's client arrays read: while
// pointer updating is on, every new storage is handed to OpenGL at once
// (SetArrayPointers), so a buffer that grows between draw calls never leaves
// the arrays pointing at freed memory. Nothing reaches OpenGL while the
// registry reports no connected renderer.
#pragma once

#include "basetools/adaptivebuffer.h"
#include "framework/glregistry.h"

namespace quillomard::gl_tools
{

template <typename T>
class AdaptiveVertexBuffer : public AdaptiveBuffer<T>
{
public:
    // The first storage is made before this part exists, so construction makes
    // no OpenGL call.
    AdaptiveVertexBuffer(unsigned int minSize, unsigned int minStableCycles)
        : AdaptiveBuffer<T>(minSize, minStableCycles)
    {
    }

    void SetUpdatePointersOnAllocate(bool update) { m_updatePointersOnAllocate = update; }
    void UpdateArrayPointers()
    {
        if (gl_ext::IsGLReady() && this->GetElements() != nullptr)
            SetArrayPointers(this->GetElements());
    }

protected:
    void AllocateStorage(unsigned int n) override
    {
        AdaptiveBuffer<T>::AllocateStorage(n);
        if (m_updatePointersOnAllocate)
            UpdateArrayPointers();
    }
    virtual void SetArrayPointers(const T* data) = 0;

private:
    bool m_updatePointersOnAllocate = false;
};

} // namespace quillomard::gl_tools
