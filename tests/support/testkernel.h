// A kernel for tests: it registers itself as the kernel singleton for its
// lifetime, owns a set of console buffers and keeps the execution flags it is
// given (the defaults at first). One at a time.
#pragma once

#include "basetools/consolebuffers.h"
#include "framework/kernel.h"
#include "framework/kernelexecutionparams.h"

namespace quillomard::testing_support
{

class TestKernel : public Kernel
{
public:
    TestKernel() = default;
    explicit TestKernel(const KernelExecutionParams& params) : m_params(params) {}

    void SetExecutionParams(const KernelExecutionParams& params) override
    {
        m_params = params;
        ++m_setExecutionParamsCalls;
    }
    void GetExecutionParams(KernelExecutionParams& params) const override { params = m_params; }
    ConsoleBuffers* GetConsoleBuffers() override
    {
        return m_hasConsoleBuffers ? &m_consoleBuffers : nullptr;
    }
    // Without: GetConsoleBuffers answers null, as before start-up creates them.
    void SetHasConsoleBuffers(bool has) { m_hasConsoleBuffers = has; }

    KernelExecutionParams& Params() { return m_params; }
    unsigned int SetExecutionParamsCalls() const { return m_setExecutionParamsCalls; }

private:
    ConsoleBuffers m_consoleBuffers;
    KernelExecutionParams m_params{false};
    unsigned int m_setExecutionParamsCalls = 0;
    bool m_hasConsoleBuffers = true;
};

// The defaults with developer mode on.
inline KernelExecutionParams DeveloperModeParams()
{
    KernelExecutionParams params(false);
    params.DeveloperMode = true;
    return params;
}

} // namespace quillomard::testing_support
