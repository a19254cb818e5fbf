// Sets the kernel level for a scope and restores the previous one when it
// ends (also when an exception leaves the scope).
#pragma once

#include "private/qm_kernel.h"

class KernelLevelSentry
{
public:
    KernelLevelSentry(qm_kernel& kernel, quillomard::eKernelLevel level)
        : m_kernel(kernel), m_previous(kernel.GetKernelLevel())
    {
        m_kernel.SetKernelLevel(level);
    }
    ~KernelLevelSentry() { m_kernel.SetKernelLevel(m_previous); }

    KernelLevelSentry(const KernelLevelSentry&) = delete;
    KernelLevelSentry& operator=(const KernelLevelSentry&) = delete;

private:
    qm_kernel& m_kernel;
    quillomard::eKernelLevel m_previous;
};
