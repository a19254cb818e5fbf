// Start-up level 0: everything the kernel needs before a plug-in is touched,
// the information dumps, the version check, level 1, and the end of the run.
#include "basetools/assertion.h"
#include "basetools/commandlineparser.h"
#include "basetools/consolebuffers.h"
#include "basetools/consoleoutputwindow.h"
#include "basetools/constructs.h"
#include "basetools/effectors.h"
#include "basetools/filesystem.h"
#include "basetools/highresolutiontimer.h"
#include "basetools/libraryinfo.h"
#include "basetools/logfilestream.h"
#include "basetools/outputstream.h"
#include "basetools/platforminfo.h"
#include "basetools/stringutils.h"
#include "framework/frameworkprofiler.h"
#include "framework/kernelobservers.h"
#include "platform/window/window.h"
#include "private/kernelcommandline.h"
#include "private/kernelidentity.h"
#include "private/kernellevelsentry.h"
#include "private/kernelstartupstrings.h"
#include "private/levelobject.h"
#include "private/logwindowthread.h"
#include "private/messagehookimp.h"
#include "private/pluginmanager.h"
#include "private/qm_kernel.h"
#include "private/terminalreport.h"

#include <iostream>
#include <vector>

using kernel_command_line::GetOptionName;
using quillomard::e_info;
using quillomard::GetLogOut;
namespace options = kernel_command_line;

namespace
{

// Handed to ThrowKernelException together with the line as the place of the error.
constexpr char kSourceFile[] = "qm_kernel/source/private/level0";

// The handle is cast to unsigned int, which keeps just the low bits where a handle is wider. The
// caller writes the "0x" itself, so the upper-casing does not reach it.
std::string HandleText(quillomard::platform::HWND hwnd)
{
    std::string text;
    quillomard::ToStringHex(text, static_cast<unsigned int>(hwnd), 8);
    return quillomard::UpperCase(text);
}

// Makes sure the log-window thread has ended before the objects it reads go:
// it is declared after them, so it runs first on every way out of level 0.
class LogWindowStopSentry
{
public:
    explicit LogWindowStopSentry(qm_kernel& kernel) : m_kernel(kernel) {}
    ~LogWindowStopSentry()
    {
        // FinishLevel0 or the hard-rethrow path may have stopped the thread already, so
        // StopLogWindowThread must bear being called again.
        if (m_kernel.m_logWindowThread != nullptr)
            m_kernel.StopLogWindowThread();
    }
    // A copy would stop the thread at the end of its own scope, while level 0 may still need it.
    LogWindowStopSentry(const LogWindowStopSentry&) = delete;
    LogWindowStopSentry& operator=(const LogWindowStopSentry&) = delete;

private:
    qm_kernel& m_kernel;
};

// Level 0 deletes the console and log streams at its end: GetConOut and
// GetLogOut let go of them first, so a late use meets the framework's clear
// error instead of a deleted stream. Declared after the streams.
class OutputStreamsSentry
{
public:
    OutputStreamsSentry() = default;
    ~OutputStreamsSentry() { qm_kernel::ClearOutputStreams(); }
    OutputStreamsSentry(const OutputStreamsSentry&) = delete;
    OutputStreamsSentry& operator=(const OutputStreamsSentry&) = delete;
};

// The console line that output written next starts on: the open last line
// when it is still empty (a new output type re-types it), else a new one.
unsigned int NextConsoleLine(const quillomard::ConsoleOutputBuffer& buffer)
{
    // Text still held in the log stream would be missing from the count, so it is pushed through
    // to the console buffer first.
    GetLogOut().flush();
    // The count and the last line must belong to the same state of the buffer, so one lock covers
    // both reads.
    buffer.Lock();
    const unsigned int lines = buffer.GetNumLines();
    // The test for lines above 0 comes first because lines - 1 would wrap around to a huge index
    // on an empty buffer.
    const bool openLineEmpty = lines > 0 && buffer.GetLine(lines - 1).empty();
    buffer.Unlock();
    // With 12 lines of which the last is empty the answer is 11; with text in the last line it is
    // 12. An empty buffer gives 0.
    return openLineEmpty ? lines - 1 : lines;
}

// The line in the report is the one here, whichever call failed, so the message has to tell the
// callers apart.
void RequireDirectory(bool reported, const std::string& failure)
{
    if (!reported)
        ThrowKernelException(failure, kSourceFile, __LINE__);
}

} // namespace

// Runs the whole life of the kernel in one scope: directories, streams, options, log window,
// dumps, level 1 and the end of the run. The objects are locals tied to kernel members and go in
// reverse order of declaration, so that order is also the shutdown order. Moving a declaration
// changes what is still alive when another object is destroyed.
void qm_kernel::StartupLevel0()
{
    KernelLevelSentry level(*this, quillomard::KernelLevel_ProcessSetup);
    // Has to come first: the message hook below takes its writer thread from the record filled
    // here.
    RecordKernelThread();

    LevelObject frameObservers(m_frameObservers, new std::vector<quillomard::FrameObserver*>);
    LevelObject reconfigObservers(m_reconfigObservers,
                                  new std::vector<quillomard::ReconfigObserver*>);
    LevelObject frameClock(m_frameClock, new quillomard::HighResolutionTimer);
    LevelObject profiler(m_profiler, new quillomard::FrameworkProfiler);
    LevelObject strings(m_startupStrings, new KernelStartupStrings);

    // The command line is rebuilt from the arguments, each kept one token.
    LevelObject parser(m_commandLineParser, new quillomard::CommandLineParser);
    parser->SetParseFlags(true, true);
    const char* noArguments[] = {kernel_identity::kKernelName};
    // When the process was started without any argument, the parser is given the kernel's name as
    // its single one.
    if (m_argc > 0)
        parser->Parse(m_argc, m_argv, true);
    else
        parser->Parse(1, noArguments, true);
    // Copied out before the next line clears it in the parser.
    strings->CommandLine = parser->GetLastCommandLine();
    parser->ClearLastCommandLine();
    options::MakeApplicationCommandLine(*parser, strings->AppCommandLine);

    namespace fs = quillomard::file_system;
    // A failure in this group leaves level 0 as an exception. The log streams do not exist yet,
    // and the try block further down does not cover these calls.
    RequireDirectory(fs::GetProcessDirectory(strings->ProcessDirectory, true),
                     "OS failed to report process-directory.");
    // Plug-ins are looked for beside the executable; the working directory and the default log
    // path below are derived from this same string.
    strings->PluginDirectory = strings->ProcessDirectory;
    RequireDirectory(fs::DirectoryExists(strings->PluginDirectory),
                     "Cannot find plugin-directory: " + strings->PluginDirectory);
    RequireDirectory(fs::GetUserHomeDirectory(strings->UserHomeDirectory, true),
                     "OS failed to report user-home directory.");
    RequireDirectory(fs::GetUserProfileDirectory(strings->UserProfileDirectory, true),
                     "OS failed to report user-profile directory.");
    RequireDirectory(fs::GetTempDirectory(strings->TempDirectory, true),
                     "OS failed to report temporary-file directory.");
    // The file must exist as a name before the log stream is created, since that stream is given
    // this path.
    RequireDirectory(fs::CreateTempFile(strings->TempLogFile, strings->TempDirectory, "qmk"),
                     "OS failed to create temporary-file.");
    strings->WorkingDirectory = strings->PluginDirectory;
    // Joins directory and file name with nothing between them, so the directory has to end in a
    // separator already.
    strings->UseDefaultLogPath();

    LevelObject consoleBuffers(m_consoleBuffers, new quillomard::ConsoleBuffers);
    consoleBuffers->SetMaxOutputLines(1000);
    consoleBuffers->SetMaxCommandsInHistory(50);
    LevelObject consoleStream(m_consoleStream, static_cast<quillomard::OutputStream*>(
                                                   consoleBuffers->CreateOutputStream()));
    LevelObject logFile(m_kernelLogFile, new quillomard::LogFileStream(kernel_identity::kKernelName,
                                                                       strings->TempLogFile));
    LevelObject logStream(m_logStream, new quillomard::ControlledOutputStream);
    // One stream with two targets: a line written through GetLogOut reaches both the temporary log
    // file and the console buffer that feeds the log window.
    logStream->AddOutputTarget(*logFile);
    logStream->AddOutputTarget(*consoleStream);
    OutputStreamsSentry streams;
    // GetLogOut is usable from here on, so nothing above this line may write to the log.
    SetOutputStreams(*consoleStream, *logStream);

    LevelObject logWindowThread(m_logWindowThread, new LogWindowThread);
    LogWindowStopSentry stopLogWindow(*this);
    LevelObject pluginManager(m_pluginManager, new PluginManager);
    LevelObject messageHook(m_messageHook, new MessageHookImp);
    messageHook->SetWriterThread(m_kernelThreadInfo.ThreadID);

    // The run counts as clean until something says otherwise; FinishLevel0 chooses its ending by
    // this flag.
    m_cleanExit = true;
    const auto option = [&](unsigned int index)
    {
        return parser->GetOption(GetOptionName(index));
    };
    // The option switches something off while the member says that it is on, hence the negation.
    m_directInputEnabled = !option(options::Option_NoDirectInput);
    m_dllErrorDialog = option(options::Option_DLLError);
    m_executionParams.DeveloperMode = option(options::Option_DeveloperMode);
    m_executionParams.EnableHardCleanupConfigLoop =
        !option(options::Option_NoHardCleanupConfigLoop);
    // Developer mode gives the default and the two options then override it. The later test wins:
    // with qmk-devmode, qmk-hre and qmk-nohre together the result is false.
    m_executionParams.EnableHardRethrowExit = m_executionParams.DeveloperMode;
    if (option(options::Option_HardRethrow))
        m_executionParams.EnableHardRethrowExit = true;
    if (option(options::Option_NoHardRethrow))
        m_executionParams.EnableHardRethrowExit = false;
    // Help implies an expanded log window and a wait at the end, as the text would otherwise
    // vanish with the window.
    const bool help = option(options::Option_Help);
    const bool expandLogWindow = help || option(options::Option_ShowLog);
    m_executionParams.WaitCloseConfirmationOnExit = help || option(options::Option_WaitClose);
    // When both corners are asked for, top-right wins because it is tested last.
    eLogWindowPlacement placement = LogWindowPlacement_Default;
    if (option(options::Option_LogTopLeft))
        placement = LogWindowPlacement_TopLeft;
    if (option(options::Option_LogTopRight))
        placement = LogWindowPlacement_TopRight;

    // Title, close mode, placement and size are set before Run, so the window can come up with
    // them.
    logWindowThread->SetTitle(kernel_identity::kKernelName);
    logWindowThread->SetCloseMode(false, false);
    logWindowThread->SetPlacement(placement);
    if (expandLogWindow)
        logWindowThread->Expand();
    else
        logWindowThread->ShrinkToSplashSize();
    logWindowThread->Run();
    // The window is asked for right after this, so the thread must have got far enough to have
    // created it.
    logWindowThread->WaitReady();

    quillomard::ConsoleOutputWindow* window = logWindowThread->GetWindow();
    // No window gives handle 0, which the message hook and the log line below then receive.
    const quillomard::platform::HWND logWindowHandle = window ? window->GetHWND() : 0;
    messageHook->SetLogWindowHandle(logWindowHandle);
    messageHook->SetLogStream(logStream.Get());

#ifdef QM_DEBUG
    ASSERT(quillomard::CheckBuiltInTypeSizes(GetLogOut()), "Unexpected built-in type sizes.");
#endif
    // Taken before the help is written, so that FinishLevel0 can bring its first line into view.
    // Without the help option the member stays unset and the last line is shown.
    if (help)
        m_helpFirstLine = NextConsoleLine(m_consoleBuffers->GetOutputBuffer());
    // Developer mode gets the help text in the log too, but goes on to level 1; the help option
    // alone ends the run after the dumps.
    if (help || m_executionParams.DeveloperMode)
        options::WriteHelp(GetLogOut(), *parser);
    // The terminal it was asked from gets it too, at a window system as well.
    if (help)
        options::WriteHelp(std::cerr, *parser);
    GetLogOut() << e_info << "LogWindowHandle: 0x" << HandleText(logWindowHandle) << emptyline;
    WriteStartupDumps();

    if (!help)
    {
        try
        {
            // Checked inside the try block, so a mismatch is reported like an error from level 1
            // and the run still ends through FinishLevel0. Level 1 is not entered.
            if (kernel_identity::GetExpectedLibraryVersion() !=
                quillomard::library_info::GetLibraryVersion())
                ThrowKernelException("Kernel/Library version mismatch.", kSourceFile, __LINE__);
            StartupLevel1();
        }
        catch (const quillomard::Exception& exception)
        {
            ReportException(exception, false);
        }
        catch (const std::exception& exception)
        {
            ReportStdException(exception, false);
        }
        catch (...)
        {
            // Reached by what is neither a framework exception nor a standard one. Without hard
            // rethrow the run goes on to FinishLevel0 after the report.
            ReportHardException("Hard rethrow enabled: " +
                                BoolText(m_executionParams.EnableHardRethrowExit));
            // The throw below skips FinishLevel0, so its essential steps are done here in the same
            // order: stop the log window, close the log, tell the terminal where it is, release
            // the kernel thread.
            if (m_executionParams.EnableHardRethrowExit)
            {
                GetLogOut() << e_info << "Terminating log-window thread.\n";
                StopLogWindowThread();
                ReportHardRethrow();
                terminal_report::WriteLogLocation(CloseLog(), std::cerr);
                ReleaseKernelThread();
                // A bare throw passes on the original exception object, so a handler further out
                // sees its real type.
                throw;
            }
        }
    }
    // Reached after help, after a normal return from level 1 and after a reported exception.
    FinishLevel0();
}

// Needs the startup strings, the parser and the evaluated options, so it has to run after the
// option block. It writes out state and changes none of the kernel's members.
void qm_kernel::WriteStartupDumps()
{
    std::ostream& log = GetLogOut();
    const KernelStartupStrings& strings = *m_startupStrings;
    log << "Command-line: " << '\n'
        << quillomard::FitToLineLengthBreakAtWhitespaceOnly(strings.CommandLine, 100) << emptyline;

    log << Caption("Kernel info") << "KernelName....: " << kernel_identity::kKernelName << '\n'
        << "KernelVersion.: " << kernel_identity::GetKernelVersion() << '\n'
        << "BuildTimestamp: " << kernel_identity::GetBuildTimestamp() << '\n'
        << "LibraryVersion: " << kernel_identity::GetExpectedLibraryVersion().MakeString()
        << emptyline;

    namespace library = quillomard::library_info;
    log << Caption("Library info") << "LibraryName...: " << library::GetLibraryName() << '\n'
        << "LibraryVersion: " << library::GetLibraryVersion().MakeString() << '\n'
        << "BuildTimestamp: " << library::GetBuildTimestamp() << emptyline << "Copyright:\n"
        << '\t' << library::GetCopyrightNotice() << emptyline << "Developers:\n";
    for (unsigned int i = 0; i < library::GetNumDevelopers(); ++i)
        log << '\t' << library::GetDeveloperInfo(i) << '\n';
    log << '\n';

    namespace platform_info = quillomard::platform_info;
    log << Caption("platform info") << "Machine name....: " << platform_info::GetMachineName()
        << '\n'
        << "User name.......: " << platform_info::GetUserName() << '\n'
        << "Operating system: " << platform_info::GetOperatingSystemDescription() << '\n'
        << "Desktop settings: " << platform_info::GetDesktopDisplayModeDescription() << '\n'
        << "Window back end.: " << quillomard::platform::DescribeWindowBackend() << emptyline;
    // Just the unreachable display earns a warning; other reasons show up solely in the back end's
    // description above. The output type goes back to info afterwards, so the following dumps do
    // not look like warnings.
    if (quillomard::platform::GetWindowBackendReason() ==
        quillomard::platform::WindowBackendReason::displayUnreachable)
        log << quillomard::e_warning << "No window is shown: the X server of DISPLAY cannot be "
            << "reached, so the run is headless." << std::endl
            << e_info;

    const quillomard::KernelExecutionParams& params = m_executionParams;
    log << Caption("startup options")
        << "DirectInput................: " << BoolText(m_directInputEnabled) << '\n'
        << "HIDDriver plugins..........: "
        << BoolText(m_commandLineParser->GetOption(GetOptionName(options::Option_NoHIDDrivers)))
        << '\n'
        << "Developer mode.............: " << BoolText(params.DeveloperMode) << '\n'
        << "Wait close confirmation....: " << BoolText(params.WaitCloseConfirmationOnExit) << '\n'
        << "Hard cleanup by config loop: " << BoolText(params.EnableHardCleanupConfigLoop) << '\n'
        << "Hard rethrow exit..........: " << BoolText(params.EnableHardRethrowExit) << '\n'
        << '\n';
}

// Ends the run in a fixed order: write the exit status, wait or close the log window, close the
// log, tell the terminal what it needs to know, release the kernel thread.
void qm_kernel::FinishLevel0()
{
    std::ostream& log = GetLogOut();
    ServiceOtherThreads();
    log << Caption("exit status");
    if (m_cleanExit)
        log << "Clean exit." << std::endl;
    else
    {
        log << "Error occured." << std::endl;
        // An error forces the wait even if no option asked for it, so that the message can be read
        // before the window goes.
        m_executionParams.WaitCloseConfirmationOnExit = true;
    }
    if (m_executionParams.WaitCloseConfirmationOnExit)
    {
        log << "Waiting close confirmation." << std::endl;
        m_logWindowThread->SetCloseMode(true, false);
        m_logWindowThread->Expand();
        // The log window's thread may have ended earlier in the run. It is then started again,
        // because the wait below needs a window that somebody can close.
        if (!m_logWindowThread->IsRunning())
        {
            m_logWindowThread->SetTitle(kernel_identity::kKernelName);
            m_logWindowThread->Run();
            m_logWindowThread->WaitReady();
        }
        // After help the view starts at the first help line; in other cases the newest output,
        // such as an error, is at the end.
        if (m_helpFirstLine)
            m_logWindowThread->FocusOnLine(*m_helpFirstLine);
        else
            m_logWindowThread->FocusOnLastLine();
        // Where nobody can answer (headless), the wait is answered at once,
        // as if the log window had been closed.
        if (terminal_report::LogWindowVisible())
            m_logWindowThread->WaitExit(true);
        else
            StopLogWindowThread();
        ServiceOtherThreads();
    }
    else
    {
        log << "Auto-closing." << std::endl;
        StopLogWindowThread();
    }
    // The lines the log window showed a person: headless, nobody saw them.
    if (!m_cleanExit && !terminal_report::LogWindowVisible())
        terminal_report::WriteProblemLines(m_consoleBuffers->GetOutputBuffer(), std::cerr);
    // Nothing may be logged after this. The result is the path of the file that holds the log,
    // which the messages below need.
    const std::string keptLog = CloseLog();
    // After an error the location is written in any case. After a clean exit there is a message
    // just when the log is still in the temporary file, meaning that it did not reach LogFilePath.
    if (!m_cleanExit)
        terminal_report::WriteLogLocation(keptLog, std::cerr);
    else if (keptLog == m_startupStrings->TempLogFile)
        terminal_report::WriteUncopiedLogLocation(m_startupStrings->LogFilePath, keptLog,
                                                  std::cerr);
    // Comes last, after the final use of the log and the window; the hard-rethrow path also ends
    // with it before it throws.
    ReleaseKernelThread();
}
