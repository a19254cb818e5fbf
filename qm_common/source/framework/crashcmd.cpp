/*
 * Console command that either brings the process down in a chosen way or changes the kernel's
 * crash-handling parameters. ParseAndExecute tries the failure options first, in a fixed order,
 * and the first one present ends the call. Without one, it edits a KernelExecutionParams object
 * and makes it the kernel's current one.
 */
#include "framework/crashcmd.h"

#include "basetools/assertion.h"
#include "framework/frameworkcommands.h"
#include "framework/frameworkexceptions.h"
#include "framework/kernelexecutionparams.h"

namespace quillomard::framework_commands
{
namespace
{

// Read through a volatile variable, so the compiler cannot see that it is
// null and the access is really made: the system stops the process at it.
int* volatile g_zeroPointer = nullptr;

// The loaded value goes into a volatile local, so the read is not dropped as unused. The trap
// keeps the noreturn promise should the access not stop the process.
[[noreturn]] void ReadZeroPointer()
{
    [[maybe_unused]] const volatile int value = *g_zeroPointer;
    __builtin_trap();
}

// The store goes through a pointer to volatile, so it cannot be removed as having no effect.
[[noreturn]] void WriteZeroPointer()
{
    *static_cast<volatile int*>(g_zeroPointer) = 0;
    __builtin_trap();
}

} // namespace

CrashCmd::CrashCmd()
{
    SetDeveloperModeOnly(true);
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Force application crash / setup kernel crash-parameters");
}

bool CrashCmd::ParseAndExecute(std::ostream& /*out*/, const CommandLineParser& parser,
                               const std::string& /*commandLine*/)
{
    // Should the assertion let execution continue, the command returns here and leaves the
    // parameters alone. The verify option below works alike.
    if (parser.GetOption(s_szOptionAssert))
    {
        ASSERT(false, "Forced assert by crash-command.");
        return true;
    }
    if (parser.GetOption(s_szOptionVerify))
    {
        VERIFY(false, "Forced verify by crash-command.");
        return true;
    }
    if (parser.GetOption(s_szOptionThrow))
        QM_THROW(ApplicationException, "Forced throw by crash-command.");
    if (parser.GetOption(s_szOptionZeroPtrRead))
        ReadZeroPointer();
    if (parser.GetOption(s_szOptionZeroPtrWrite))
        WriteZeroPointer();

    // Fields that no option names keep what this constructor gave them.
    KernelExecutionParams params(true);
    // Each on/off pair is tested in turn, so when both are given the disabling option wins.
    if (parser.GetOption(s_szOptionHardCleanupConfigLoop))
        params.EnableHardCleanupConfigLoop = true;
    if (parser.GetOption(s_szOptionNoHardCleanupConfigLoop))
        params.EnableHardCleanupConfigLoop = false;
    if (parser.GetOption(s_szOptionHardRethrowExit))
        params.EnableHardRethrowExit = true;
    if (parser.GetOption(s_szOptionNoHardRethrowExit))
        params.EnableHardRethrowExit = false;
    bool log = false;
    // The field is assigned only if the extraction succeeds, so the initial false in log does not
    // overwrite it when the argument is absent.
    if (parser.ExtractArgumentBool(s_szAssignLogMsgOnMainWindowCleanup, log, false))
        params.LogWinMsgOnMainWindowCleanup = log;
    params.SetKernelCurrent();
    return true;
}

// The list is kept by hand beside ParseAndExecute, so a new option needs an entry in both. Plain
// switches pass null as the second item; the one option that takes a value names its type there.
void CrashCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    DumpHelpLines(
        out, parser,
        {{s_szOptionAssert, nullptr, "force assert\n"},
         {s_szOptionVerify, nullptr, "force verify\n"},
         {s_szOptionThrow, nullptr, "throw exception\n"},
         {s_szOptionZeroPtrRead, nullptr, "read-dereference zero-pointer\n"},
         {s_szOptionZeroPtrWrite, nullptr, "write-dereference zero-pointer\n"},
         {s_szOptionHardCleanupConfigLoop, nullptr, "enable hard cleanup by kernel-config-loop\n"},
         {s_szOptionNoHardCleanupConfigLoop, nullptr,
          "disable hard cleanup by kernel-config-loop\n"},
         {s_szOptionHardRethrowExit, nullptr, "enable hard error rethrow at exit\n"},
         {s_szOptionNoHardRethrowExit, nullptr, "disable hard error rethrow at exit\n"},
         {s_szAssignLogMsgOnMainWindowCleanup, "boolean",
          "log windows-messages on main window cleanup\n"}});
    out << "Default behavior:\n\tprint parameters\n";
}

} // namespace quillomard::framework_commands
