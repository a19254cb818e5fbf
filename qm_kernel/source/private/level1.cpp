// Start-up level 1, as far as the kernel's spine carries it: the plug-ins are
// loaded and the application is selected, the single-instance guards are
// taken, the application settles its directories and log file in its begin
// start-up, and the profile directory is made. The managers, the
// application's initialisation, the scans of the other plug-in kinds and the
// configuration loop join here with the video and HID managers.
#include "basetools/commandlineparser.h"
#include "basetools/constructs.h"
#include "basetools/effectors.h"
#include "basetools/filesystem.h"
#include "basetools/libraryinfo.h"
#include "basetools/stringutils.h"
#include "basetools/syncprimitives.h"
#include "framework/application.h"
#include "private/kernelcommandline.h"
#include "private/kernelidentity.h"
#include "private/kernellevelsentry.h"
#include "private/kernelstartupstrings.h"
#include "private/logwindowthread.h"
#include "private/pluginmanager.h"
#include "private/qm_kernel.h"

using kernel_command_line::GetOptionName;
using quillomard::e_error;
using quillomard::e_info;
using quillomard::GetLogOut;
namespace options = kernel_command_line;
namespace fs = quillomard::file_system;

namespace
{

constexpr char kSourceFile[] = "qm_kernel/source/private/level1";

// Forgets the application when level 1 ends: its object goes with the
// plug-in manager at the end of level 0.
class ApplicationPointerSentry
{
public:
    explicit ApplicationPointerSentry(qm_kernel& kernel) : m_kernel(kernel) {}
    ~ApplicationPointerSentry() { m_kernel.m_application = nullptr; }
    ApplicationPointerSentry(const ApplicationPointerSentry&) = delete;
    ApplicationPointerSentry& operator=(const ApplicationPointerSentry&) = delete;

private:
    qm_kernel& m_kernel;
};

} // namespace

void qm_kernel::StartupLevel1()
{
    KernelLevelSentry level(*this, quillomard::KernelLevel_Startup);
    ApplicationPointerSentry applicationPointer(*this);
    m_shutdownRequested = false;
    m_hidReconfigRequested = m_videoReconfigRequested = true;
    m_subsystemReconfigRequested = m_genericReconfigRequested = true;
    m_insideFrame = m_inFrameLoop = false;
    m_frameLoopCount = m_frameCount = 0;
    m_appWindowActive = false;

    std::ostream& log = GetLogOut();
    KernelStartupStrings& strings = *m_startupStrings;
    const quillomard::CommandLineParser& parser = *m_commandLineParser;
    if (parser.GetOption(GetOptionName(options::Option_NoHIDDrivers)))
        m_pluginManager->DisableHIDDrivers();
    for (unsigned int i = 0; i < parser.GetNumArguments(); ++i)
    {
        const quillomard::CommandLineParser::Argument& argument = parser.GetArgument(i);
        if (argument == quillomard::CommandLineParser::e_at_assignment &&
            argument.Assignment().Name() == GetOptionName(options::Option_DisablePlugin))
            m_pluginManager->DisablePlugin(argument.Assignment().Value());
    }
    m_pluginManager->LoadPlugins(strings.PluginDirectory);
    std::string applicationName;
    parser.GetAssignment(GetOptionName(options::Option_Application), applicationName);
    m_pluginManager->SelectApplication(applicationName);

    ApplicationPlugin& plugin = *m_pluginManager->GetApplicationPlugin();
    m_application = plugin.GetApplication();
    strings.AppBaseName = plugin.GetBaseName();
    strings.AppName = plugin.GetPluginInfo().GetPluginName();
    strings.SingleInstanceName = quillomard::library_info::GetLibraryName() + strings.AppName +
                                 m_application->GetApplicationUID().ToString();
    quillomard::SingleInstanceFlagSentry applicationFlag(strings.SingleInstanceName, true);
    if (!applicationFlag.IsAcquired())
    {
        log << e_error << "Another instance of \"" << strings.AppName
            << "\" is already running. Exiting." << emptyline << e_info;
        m_keepLog = false;
        return;
    }
    strings.LogDirectory = strings.UserProfileDirectory + strings.AppBaseName;
    fs::ForceTrailingPathSeparator(strings.LogDirectory);
    strings.LogFileName = strings.AppBaseName + GetAppLogFileExtension();
    strings.LogFilePath = strings.LogDirectory + strings.LogFileName;

    quillomard::Application::StartupResult result;
    try
    {
        log << '\n'
            << Caption("begin startup") << "Kernel-thread ID: " << m_kernelThreadInfo.ThreadID
            << emptyline << "Filtered command-line:\n"
            << quillomard::FitToLineLengthBreakAtWhitespaceOnly(strings.AppCommandLine, 100)
            << emptyline;
        quillomard::Application::StartupInfo info;
        info.FilteredCommandLine = strings.AppCommandLine;
        info.CommandLine = strings.CommandLine;
        info.ProcessDirectory = strings.WorkingDirectory;
        info.UserHomeDirectory = strings.UserHomeDirectory;
        info.UserProfileDirectory = strings.UserProfileDirectory;
        info.AppProfileDirectory = strings.LogDirectory;
        info.AppLogFilename = strings.LogFileName;
        log << "StartupInfo paths:\n";
        info.DumpPaths(log, 1);
        log << '\n';
        result.ProcessDirectory = strings.WorkingDirectory;
        result.AppProfileDirectory = strings.LogDirectory;
        result.AppLogFilename = strings.LogFileName;
        result.AppWindowText = strings.AppName;
        m_application->BeginStartup(info, result);
        m_keepLog = result.UseAppProfileDirectory;
        strings.MainWindowText = result.AppWindowText;
        m_logWindowThread->SetTitle(strings.MainWindowText);
        log << "StartupResult paths:\n";
        result.DumpPaths(log, 1);
        log << '\n';

        std::string processDirectory;
        if (!fs::ExpandPathName(result.ProcessDirectory, processDirectory, true) ||
            !fs::DirectoryExists(processDirectory))
            ThrowKernelException("Application specified invalid process directory.", kSourceFile,
                                 __LINE__);
        std::string profileDirectory, logFilePath;
        if (m_keepLog)
        {
            if (!fs::ExpandPathName(result.AppProfileDirectory, profileDirectory, true))
                ThrowKernelException("Application specified invalid profile directory.",
                                     kSourceFile, __LINE__);
            std::string path, base, extension;
            fs::SplitFileName(profileDirectory + result.AppLogFilename, path, base, extension);
            if (!fs::ExpandPathName(profileDirectory + base + "." + extension, logFilePath, false))
                ThrowKernelException("Application specified invalid log-filename.", kSourceFile,
                                     __LINE__);
            fs::RemoveTrailingPathSeparator(logFilePath);
        }
        strings.WorkingDirectory = processDirectory;
        if (m_keepLog)
        {
            strings.LogDirectory = profileDirectory;
            strings.LogFileName = result.AppLogFilename;
            strings.LogFilePath = logFilePath;
        }
    }
    catch (const quillomard::Exception& exception)
    {
        ReportException(exception, false);
        ThrowKernelException("Application incorrectly processed startup-info.", kSourceFile,
                             __LINE__);
    }

    if (m_keepLog && !fs::DirectoryExists(strings.LogDirectory))
    {
        try
        {
            log << "Application-specified profile directory does not exist.\n";
            if (!result.CreateAppProfileDirectory)
                ThrowKernelException("Application profile-directory does not exist.", kSourceFile,
                                     __LINE__);
            log << "Creating: " << strings.LogDirectory << emptyline;
            if (!fs::CreateDirectoryPath(strings.LogDirectory))
                ThrowKernelException("Failed to create application profile-directory.", kSourceFile,
                                     __LINE__);
        }
        catch (const quillomard::Exception&)
        {
            strings.UseDefaultLogPath();
            throw;
        }
    }

    quillomard::SingleInstanceFlagSentry profileFlag(
        "Local\\" + strings.LogDirectory + kernel_identity::kKernelName, true);
    if (!profileFlag.IsAcquired())
    {
        log << e_error << "Cannot execute multiple kernel instances "
            << "in same application-profile directory. Exiting." << emptyline << e_info;
        m_keepLog = false;
        return;
    }
    if (result.ExitAfterStartup)
    {
        m_executionParams.WaitCloseConfirmationOnExit = true;
        return;
    }
    log << "Changing process-directory to: " << strings.WorkingDirectory << emptyline;
    if (!fs::SetProcessDirectory(strings.WorkingDirectory))
        ThrowKernelException("Failed to change process directory.", kSourceFile, __LINE__);

    log << Caption("application cleanup") << "CleanExitFlag = " << m_cleanExit << '\n';
    if (!m_cleanExit)
        log << "Failure origin at kernel-level: " << static_cast<int>(m_failureDesc.KernelLevel)
            << '\n';
    m_application->Cleanup(m_cleanExit, m_failureDesc);
    log << '\n';
}
