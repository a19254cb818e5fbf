// The developer-mode console command "crash": forces the failures the kernel
// must survive (assertion and verification reports, a thrown application
// exception, a null-pointer read or write), or, without such an option, sets
// the kernel's crash parameters (hard clean-up, hard rethrow, window-message
// logging) and hands the flags back, which makes the kernel log them.
#pragma once

#include "basetools/commandinterpreter.h"

namespace quillomard::framework_commands
{

class CrashCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "crash";
    static constexpr const char* s_szOptionAssert = "assert";
    static constexpr const char* s_szOptionVerify = "verify";
    static constexpr const char* s_szOptionThrow = "throw";
    static constexpr const char* s_szOptionZeroPtrRead = "zeroptrr";
    static constexpr const char* s_szOptionZeroPtrWrite = "zeroptrw";
    static constexpr const char* s_szOptionHardCleanupConfigLoop = "hccl";
    static constexpr const char* s_szOptionNoHardCleanupConfigLoop = "nohccl";
    static constexpr const char* s_szOptionHardRethrowExit = "hre";
    static constexpr const char* s_szOptionNoHardRethrowExit = "nohre";
    static constexpr const char* s_szAssignLogMsgOnMainWindowCleanup = "logmwc";

    CrashCmd();

    // The first failure option on the line decides and nothing else is read;
    // "throw" leaves with ApplicationException, the null-pointer options end
    // the process. True whenever control comes back.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;
};

} // namespace quillomard::framework_commands
