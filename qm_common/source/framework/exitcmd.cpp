/*
 * Turns the console command into a shutdown request to the kernel, after changing one execution
 * parameter if the option asks for it.
 */
#include "framework/exitcmd.h"

#include "framework/frameworkcommands.h"
#include "framework/kernel.h"
#include "framework/kernelexecutionparams.h"

namespace quillomard::framework_commands
{

ExitCmd::ExitCmd()
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Request application shutdown");
}

bool ExitCmd::ParseAndExecute(std::ostream& /*out*/, const CommandLineParser& parser,
                              const std::string& /*commandLine*/)
{
    // The parameter has to reach the kernel before the shutdown request, so that it is set when
    // the kernel acts on it. Without the option the parameters are left alone.
    if (parser.GetOption(s_szOptionWaitCloseConfirm))
    {
        KernelExecutionParams params(true);
        params.WaitCloseConfirmationOnExit = true;
        params.SetKernelCurrent();
    }
    Kernel::Instance().RequestShutdown();
    return true;
}

void ExitCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    DumpHelpLines(out, parser,
                  {{s_szOptionWaitCloseConfirm, nullptr, "wait close confirmation at exit\n"}});
}

} // namespace quillomard::framework_commands
