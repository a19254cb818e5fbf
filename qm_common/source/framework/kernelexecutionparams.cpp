/*
 * Carries the frame and error-handling flags between a caller's record and the kernel, and prints
 * them. Both transfers look the kernel up at the moment of the call and pass the whole record, so
 * flags a caller has not touched are handed back along with the changed ones. Printing reads the
 * record alone, which may differ from what the kernel currently holds.
 */
#include "framework/kernelexecutionparams.h"

#include "basetools/effectors.h"
#include "framework/kernel.h"

#include <ostream>

namespace quillomard
{

KernelExecutionParams::KernelExecutionParams(bool fromKernel)
{
    // The default initialisers have already run here, so the record is complete even when no
    // kernel is found.
    if (fromKernel)
        GetKernelCurrent();
}

void KernelExecutionParams::GetKernelCurrent()
{
    // Without a kernel the record is left as it was, so a reused one keeps its earlier values, not
    // the defaults.
    if (const Kernel* kernel = Kernel::InstancePtr())
        kernel->GetExecutionParams(*this);
}

void KernelExecutionParams::SetKernelCurrent() const
{
    if (Kernel* kernel = Kernel::InstancePtr())
        kernel->SetExecutionParams(*this);
}

void KernelExecutionParams::Dump(std::ostream& out, unsigned int indent) const
{
    // The rows are written by hand: a flag added to the class is printed only once it has a row
    // here too.
    const struct
    {
        const char* label;
        bool value;
    } lines[] = {
        {"AutoSampleSystemKeyboard.....: ", AutoSampleSystemKeyboard},
        {"AutoSampleSystemMouse........: ", AutoSampleSystemMouse},
        {"AutoSampleNonSystemDevices...: ", AutoSampleNonSystemDevices},
        {"AutoDispatchGUIEvents........: ", AutoDispatchGUIEvents},
        {"GUIEventsPreFrameUpdateStates: ", GUIEventsPreFrameUpdateStates},
        {"AutoClearGUIStats............: ", AutoClearGUIStats},
        {"AutoDrawGUI..................: ", AutoDrawGUI},
        {"AutoEndGUIRenderer...........: ", AutoEndGUIRenderer},
        {"AutoPresentBackBuffer........: ", AutoPresentBackBuffer},
        {"EnableHardCleanupConfigLoop..: ", EnableHardCleanupConfigLoop},
        {"EnableHardRethrowExit........: ", EnableHardRethrowExit},
        {"LogWinMsgOnMainWindowCleanup.: ", LogWinMsgOnMainWindowCleanup},
        {"WaitCloseConfirmationOnExit..: ", WaitCloseConfirmationOnExit},
        {"DeveloperMode................: ", DeveloperMode},
    };
    for (const auto& line : lines)
        out << TabEffector(indent) << line.label << (line.value ? "true" : "false") << newline;
}

} // namespace quillomard
