// Start-up level 1: the level's managers are made, the plug-ins are loaded
// and the application is selected, the single-instance guards are taken, the
// application settles its directories and log file in its begin start-up, the
// profile directory is made, the standard codecs are registered as the
// application asks, the application is initialised, and the generic
// extensions, DirectInput proxies, HID drivers, video subsystems and video
// renderers are scanned. The video and HID managers and the configuration
// loop join here with the video and input layers.
#include "basetools/commandlineparser.h"
#include "basetools/constructs.h"
#include "basetools/effectors.h"
#include "basetools/filesystem.h"
#include "basetools/libraryinfo.h"
#include "basetools/stringutils.h"
#include "basetools/syncprimitives.h"
#include "basetools/variableregistry.h"
#include "basetools/winutils.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/qmdpcodecs.h"
#include "dataobjects/signaloperationsmanager.h"
#include "framework/application.h"
#include "framework/libwrapperdxerr8.h"
#include "gui/manager.h"
#include "gui/stdcursors.h"
#include "gui/stdfonts.h"
#include "gui/stdtiletextures.h"
#include "private/appsubsystems.h"
#include "private/hidmanager.h"
#include "private/kernelcommandline.h"
#include "private/kernelidentity.h"
#include "private/kernellevelsentry.h"
#include "private/kernelstartupstrings.h"
#include "private/levelobject.h"
#include "private/logwindowthread.h"
#include "private/pluginmanager.h"
#include "private/qm_kernel.h"
#include "private/quillomardplugin.h"
#include "private/terminalreport.h"
#include "private/videomanager.h"

#include <iostream>

using kernel_command_line::GetOptionName;
using quillomard::e_error;
using quillomard::e_info;
using quillomard::GetLogOut;
namespace options = kernel_command_line;
namespace fs = quillomard::file_system;

namespace
{

// Given to ThrowKernelException together with __LINE__, so that a kernel exception can name the
// place that raised it.
constexpr char kSourceFile[] = "qm_kernel/source/private/level1";

// Forgets the application when level 1 ends: its object goes with the
// plug-in manager at the end of level 0.
class ApplicationPointerSentry
{
public:
    // Takes only the reference; StartupLevel1 sets m_application later, once a plug-in has been
    // selected.
    explicit ApplicationPointerSentry(qm_kernel& kernel) : m_kernel(kernel) {}
    // StartupLevel1 declares this object before the managers, so it runs after they are destroyed
    // and m_application still points to the application while they go.
    ~ApplicationPointerSentry() { m_kernel.m_application = nullptr; }
    ApplicationPointerSentry(const ApplicationPointerSentry&) = delete;
    ApplicationPointerSentry& operator=(const ApplicationPointerSentry&) = delete;

private:
    qm_kernel& m_kernel;
};

// While it exists, the GUI manager takes the application as its top-level
// message handler.
class AppGUIConnectionSentry
{
public:
    // The kernel argument is not used, as the connection is switched through a static member
    // function. The object has to be declared after the GUI manager, so that the disconnecting
    // call comes while that manager still exists.
    explicit AppGUIConnectionSentry(qm_kernel&) { qm_kernel::GUIManager_ConnectApplication(true); }
    ~AppGUIConnectionSentry() { qm_kernel::GUIManager_ConnectApplication(false); }
    AppGUIConnectionSentry(const AppGUIConnectionSentry&) = delete;
    AppGUIConnectionSentry& operator=(const AppGUIConnectionSentry&) = delete;
};

// One codec category as the automatic initialisation registers it: the
// category, its file extensions, the default parameter lists, then its
// encoders and decoders in the order given (the first registered comes first
// in its list).
void RegisterCodecCategory(quillomard::DataCodecManager& codecs, unsigned int category,
                           void (*registerExtensions)(),
                           std::initializer_list<quillomard::DataEncoder*> encoders,
                           std::initializer_list<quillomard::DataDecoder*> decoders)
{
    codecs.RegisterDataCategory(category);
    registerExtensions();
    const quillomard::SignalCodecParamFactory parameters(false, false);
    codecs.SetEncoderDefaultParamList(category, parameters);
    codecs.SetDecoderDefaultParamList(category, parameters);
    auto encoder = encoders.begin();
    auto decoder = decoders.begin();
    // Encoders and decoders are registered in turn, and the longer list runs on alone once the
    // shorter is used up. Two of each give encoder 1, decoder 1, encoder 2, decoder 2, so the
    // order within each list is kept.
    while (encoder != encoders.end() || decoder != decoders.end())
    {
        if (encoder != encoders.end())
            codecs.RegisterEncoder(*encoder++);
        if (decoder != decoders.end())
            codecs.RegisterDecoder(*decoder++);
    }
}

// The title is completed with "-codecs", so "image" is logged as "Registered image-codecs:".
void DumpCodecCategory(const quillomard::DataCodecManager& codecs, unsigned int category,
                       const char* title, std::ostream& log)
{
    log << "\nRegistered " << title << "-codecs:\n";
    codecs.DumpRegisteredEncoders(category, log, 0);
    codecs.DumpRegisteredDecoders(category, log, 0);
}

} // namespace

// Returns when ConfigurationLoop is done, when a start is refused or when the application asks to
// exit after start-up. What the level makes is held by locals, so a return or an exception undoes
// just what has been made so far, in reverse order. Moving a declaration therefore changes the
// order of destruction too.
void qm_kernel::StartupLevel1()
{
    // Declared first, so the level is left only after the other locals have been destroyed.
    KernelLevelSentry level(*this, quillomard::KernelLevel_Startup);
    ApplicationPointerSentry applicationPointer(*this);
    m_shutdownRequested = false;
    // The level starts with all four kinds of reconfiguration pending.
    m_hidReconfigRequested = m_videoReconfigRequested = true;
    m_subsystemReconfigRequested = m_genericReconfigRequested = true;
    m_insideFrame = m_inFrameLoop = false;
    m_frameLoopCount = m_frameCount = 0;
    m_appWindowActive = false;

    LevelObject<quillomard::VariableRegistry> variableRegistry(
        m_variableRegistry, new quillomard::VariableRegistry("Global"));
    LevelObject<VideoManager> videoManager(m_videoManager, new VideoManager(*this));
    LevelObject<HIDManager> hidManager(m_hidManager, new HIDManager);
    hidManager->SetAutoSamplingConfig(m_executionParams);
    LevelObject<AppSubsystems> appSubsystems(m_appSubsystems, new AppSubsystems);
    quillomard::AutoPtr<quillomard::SignalOperationsManager> signalOperations(
        new quillomard::SignalOperationsManager);
    // No kernel field is set for the codec and GUI managers. InitializeApplication reaches them
    // through Instance(), so both must have been made before it is called.
    quillomard::AutoPtr<quillomard::DataCodecManager> codecManager(
        new quillomard::DataCodecManager);
    quillomard::AutoPtr<quillomard::gui::Manager> guiManager(new quillomard::gui::Manager);

    std::ostream& log = GetLogOut();
    KernelStartupStrings& strings = *m_startupStrings;
    const quillomard::CommandLineParser& parser = *m_commandLineParser;
    if (parser.GetOption(GetOptionName(options::Option_TolerateMissingDevice)))
        GUIManager_SetTolerateMissingInputDevice(true);
    // What is to be left out is told to the plug-in manager before LoadPlugins and the later
    // scans, so that they can take it into account.
    if (parser.GetOption(GetOptionName(options::Option_NoHIDDrivers)))
        m_pluginManager->DisableHIDDrivers();
    // The loop walks the whole command line, so the option may be repeated: two assignments of it
    // disable two plug-ins.
    for (unsigned int i = 0; i < parser.GetNumArguments(); ++i)
    {
        const quillomard::CommandLineParser::Argument& argument = parser.GetArgument(i);
        // The kind is tested first, and the && keeps Assignment() from being called on an argument
        // that is not an assignment.
        if (argument == quillomard::CommandLineParser::e_at_assignment &&
            argument.Assignment().Name() == GetOptionName(options::Option_DisablePlugin))
            m_pluginManager->DisablePlugin(argument.Assignment().Value());
    }
    m_pluginManager->LoadPlugins(strings.PluginDirectory);
    // Stays empty when the option is not given, which lets SelectApplication tell "no choice made"
    // from a name that was passed.
    std::optional<std::string> applicationName;
    if (std::string name; parser.GetAssignment(GetOptionName(options::Option_Application), name))
        applicationName = name;
    m_pluginManager->SelectApplication(applicationName);

    // SelectApplication must have left a plug-in selected, as the pointer is dereferenced at once.
    ApplicationPlugin& plugin = *m_pluginManager->GetApplicationPlugin();
    m_application = plugin.GetApplication();
    strings.AppBaseName = plugin.GetBaseName();
    strings.AppName = plugin.GetPluginInfo().GetPluginName();
    // The UID is part of the name, so two applications with the same plug-in name but different
    // UIDs do not shut each other out.
    strings.SingleInstanceName = quillomard::library_info::GetLibraryName() + strings.AppName +
                                 m_application->GetApplicationUID().ToString();
    // A refused start is a failed run: "Error occured.", exit status 1, the
    // temporary log kept and named. Its line reaches standard error at a
    // window system too; headless the failed run's problem lines take it.
    const auto refuseStart =
        [this, &log](const quillomard::SingleInstanceFlagSentry& flag, const std::string& refusal)
    {
        // An empty problem text means that the flag is held elsewhere, and the caller's refusal is
        // used. Otherwise making the flag failed, and the line reports that instead: name F and
        // problem P give: Cannot make the single-instance flag "F": P. Exiting.
        const std::string line = flag.GetProblem().empty()
                                     ? refusal
                                     : "Cannot make the single-instance flag \"" + flag.GetName() +
                                           "\": " + flag.GetProblem() + ". Exiting.";
        log << e_error << line << emptyline << e_info;
        if (terminal_report::LogWindowVisible())
            std::cerr << line << std::endl;
        // StartupLevel1 returns normally after a refusal, so the failure is recorded in
        // m_cleanExit and not by an exception.
        m_cleanExit = false;
        m_keepLog = false;
    };
    // Held by a local until StartupLevel1 returns, so it also covers ConfigurationLoop and the
    // application's clean-up.
    quillomard::SingleInstanceFlagSentry applicationFlag(strings.SingleInstanceName, true);
    if (!applicationFlag.IsAcquired())
    {
        refuseStart(applicationFlag,
                    "Another instance of \"" + strings.AppName + "\" is already running. Exiting.");
        return;
    }
    strings.LogDirectory = strings.UserProfileDirectory + strings.AppBaseName;
    fs::ForceTrailingPathSeparator(strings.LogDirectory);
    strings.LogFileName = strings.AppBaseName + GetAppLogFileExtension();
    strings.LogFilePath = strings.LogDirectory + strings.LogFileName;
    AppGUIConnectionSentry applicationConnection(*this);

    // Declared outside the try block because the directory creation and the exit test further down
    // still read it.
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
        // The answer is filled with the defaults first, so an application that sets only some of
        // these fields keeps the rest.
        result.ProcessDirectory = strings.WorkingDirectory;
        result.AppProfileDirectory = strings.LogDirectory;
        result.AppLogFilename = strings.LogFileName;
        result.AppWindowText = strings.AppName;
        m_application->BeginStartup(info, result);
        // From here on m_keepLog tells whether the log goes to the application's profile
        // directory. If it does not, the profile paths in the answer are neither checked nor taken
        // over.
        m_keepLog = result.UseAppProfileDirectory;
        strings.MainWindowText = result.AppWindowText;
        m_logWindowThread->SetTitle(strings.MainWindowText);
        log << "StartupResult paths:\n";
        result.DumpPaths(log, 1);
        log << '\n';

        // The paths are checked in local variables and copied to strings only when all have
        // passed. A rejected answer thus leaves the working directory and the log path as they
        // were.
        std::string processDirectory;
        if (!fs::ExpandPathName(result.ProcessDirectory, processDirectory, true) ||
            !fs::DirectoryExists(processDirectory))
            ThrowKernelException("Application specified invalid process directory.", kSourceFile,
                                 __LINE__);
        std::string profileDirectory, logFilePath;
        if (m_keepLog)
        {
            // The expanded directory is joined to the file name below without a separator, so it
            // has to come back ending in one.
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
        // The original exception is reported before it is replaced, because the kernel exception
        // carries only a general message.
        ReportException(exception, false);
        ThrowKernelException("Application incorrectly processed startup-info.", kSourceFile,
                             __LINE__);
    }

    if (m_keepLog && !fs::DirectoryExists(strings.LogDirectory))
    {
        try
        {
            log << "Application-specified profile directory does not exist.\n";
            // A missing directory is made only with the application's consent; without it the
            // start fails here.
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
            // At this point strings already names the directory that could not be had, so the log
            // path goes back to the default before the exception travels on. The bare throw passes
            // on the same exception.
            strings.UseDefaultLogPath();
            throw;
        }
    }

    // The first flag is tied to the application and this one to the directory, so different
    // applications that chose the same profile directory exclude each other as well. It cannot be
    // taken earlier, since BeginStartup may have changed LogDirectory.
    quillomard::SingleInstanceFlagSentry profileFlag(
        "Local\\" + strings.LogDirectory + kernel_identity::kKernelName, true);
    if (!profileFlag.IsAcquired())
    {
        refuseStart(profileFlag, "Cannot execute multiple kernel instances in same "
                                 "application-profile directory. Exiting.");
        return;
    }
    // This is not a refusal, so m_cleanExit is left alone. The application is neither initialised
    // nor cleaned up, and the process directory stays unchanged.
    if (result.ExitAfterStartup)
    {
        m_executionParams.WaitCloseConfirmationOnExit = true;
        return;
    }
    log << "Changing process-directory to: " << strings.WorkingDirectory << emptyline;
    if (!fs::SetProcessDirectory(strings.WorkingDirectory))
        ThrowKernelException("Failed to change process directory.", kSourceFile, __LINE__);

    InitializeApplication();
    // Tested after InitializeApplication, which may have changed DeveloperMode. The kernel's name
    // then replaces the title that came from BeginStartup.
    if (m_executionParams.DeveloperMode)
        m_logWindowThread->SetTitle(kernel_identity::kKernelName);
    GUIManager_ConnectApplication(true);
    m_pluginManager->ScanGenericExtensions();

    log << Caption("setting-up generic-extensions used by kernel");
    GenericExtensionPlugin* kernelExtension =
        m_pluginManager->FindKernelGenericExtension(std::string(), "LibWrapperDXErr8");
    // A missing extension and one whose object is of another type both end as a null wrapper, and
    // the initialisation is skipped.
    if (auto* wrapper = kernelExtension == nullptr ? nullptr
                                                   : dynamic_cast<quillomard::LibWrapperDXErr8*>(
                                                         kernelExtension->GetGenericExtension()))
    {
        log << "Initializing LibWrapperDXErr8\n";
        wrapper->Initialize();
    }
    log << '\n';
    log << Caption("setting-up generic-extensions used by application");
    // Follows ScanGenericExtensions, so that the application can connect to what was found there.
    m_application->ConnectGenericExtensions();
    log << '\n';

    m_pluginManager->ScanDirectInputProxies();
    m_pluginManager->ScanHIDDrivers();
    m_pluginManager->ScanVideoSubsystems();
    m_pluginManager->ScanVideoRenderers();

    log << Caption("end startup");
    m_application->EndStartup();
    log << '\n';

    ConfigurationLoop();

    log << Caption("application cleanup") << "CleanExitFlag = " << m_cleanExit << '\n';
    if (!m_cleanExit)
        log << "Failure origin at kernel-level: " << static_cast<int>(m_failureDesc.KernelLevel)
            << '\n';
    // Reached once ConfigurationLoop has returned, for a failed run too; the application learns
    // the outcome from the two arguments. The level's managers still exist here.
    m_application->Cleanup(m_cleanExit, m_failureDesc);
    log << '\n';
}

// Asks the application what to set up for it, registers that, lets it initialise itself, then logs
// what it wanted listed and brings the GUI up to date. It must be called while the codec and GUI
// managers exist. A quillomard::Exception from any of these steps is reported and replaced by one
// kernel exception.
void qm_kernel::InitializeApplication()
{
    std::ostream& log = GetLogOut();
    try
    {
        quillomard::gui::Manager& gui = quillomard::gui::Manager::Instance();
        quillomard::DataCodecManager& codecs = quillomard::DataCodecManager::Instance();
        log << Caption("auto init");
        quillomard::Application::AutoInitInfo info;
        // Filled in beforehand, so that the application sees the current mode and may change it;
        // the two values are compared at the end.
        info.DeveloperMode = m_executionParams.DeveloperMode;
        m_application->QueryAutoInit(info);

        // The codecs, textures, fonts and cursors are registered before Initialize, so the
        // application can count on them there.
        if (info.RegisterSignalCodecs)
        {
            log << "Registering signal-codecs\n";
            RegisterCodecCategory(codecs, quillomard::DataCategory_Signal,
                                  quillomard::RegisterDefaultSignalFileExtensions,
                                  {new quillomard::SignalEncoderQMDP},
                                  {new quillomard::SignalDecoderQMDP});
        }
        if (info.RegisterImageCodecs)
        {
            log << "Registering image-codecs\n";
            // The GDI+ codecs stand ahead of the QMDP ones in both lists. The calls come in the
            // order GDI+ encoder, GDI+ decoder, QMDP encoder, QMDP decoder.
            RegisterCodecCategory(
                codecs, quillomard::DataCategory_Image,
                quillomard::RegisterDefaultImageFileExtensions,
                {new quillomard::ImageEncoderGdiplus, new quillomard::ImageEncoderQMDP},
                {new quillomard::ImageDecoderGdiplus, new quillomard::ImageDecoderQMDP});
        }
        if (info.RegisterVolumeCodecs)
        {
            log << "Registering volume-codecs\n";
            RegisterCodecCategory(codecs, quillomard::DataCategory_Volume,
                                  quillomard::RegisterDefaultVolumeFileExtensions,
                                  {new quillomard::VolumeEncoderQMDP},
                                  {new quillomard::VolumeDecoderQMDP});
        }
        if (info.RegisterStdTileTextures)
        {
            log << "Registering standard tile-textures\n";
            namespace tiles = quillomard::gui::std_tile_textures;
            tiles::RegisterTileTexture_Set0(log, true, tiles::TileTextureName_Set0,
                                            tiles::DefaultFileName_Set0);
        }
        if (info.RegisterStdFonts)
        {
            log << "Registering standard fonts\n";
            namespace fonts = quillomard::gui::std_fonts;
            fonts::RegisterFont_Default(log, true, 512, false, fonts::FontName_Default);
            fonts::RegisterFont_Console(log, true, 512, false, fonts::FontName_Console);
        }
        if (info.RegisterStdCursors)
        {
            log << "Registering standard cursors\n";
            quillomard::gui::std_cursors::RegisterCursors(log);
        }
        log << '\n';
        // This list concerns the system and not what the application registers, so it need not
        // wait for Initialize as the dumps below do.
        if (info.DumpSystemFonts)
        {
            std::vector<std::string> names;
            quillomard::win_utils::GdiplusGetFontFamilyNames(names);
            log << "Installed system-fonts:\n";
            for (const std::string& name : names)
                log << tab << name << '\n';
        }

        log << Caption("application init");
        m_application->Initialize();

        log << '\n' << Caption("post-init info");
        // Dumped after Initialize, so that what the application registered itself is listed along
        // with the standard sets.
        if (info.DumpSignalCodecs)
            DumpCodecCategory(codecs, quillomard::DataCategory_Signal, "signal", log);
        if (info.DumpImageCodecs)
            DumpCodecCategory(codecs, quillomard::DataCategory_Image, "image", log);
        if (info.DumpVolumeCodecs)
            DumpCodecCategory(codecs, quillomard::DataCategory_Volume, "volume", log);
        if (info.DumpTileTextures)
        {
            log << "\nRegistered tile-textures:\n";
            gui.DumpRegisteredTileTextures(log, 1);
        }
        if (info.DumpFonts)
        {
            log << "\nRegistered fonts:\n";
            gui.DumpRegisteredFonts(log, 1);
        }
        if (info.DumpCursors)
        {
            log << "\nCursors:\n";
            gui.DumpRegisteredCursors(log, 1);
        }
        if (info.DumpShaders)
        {
            log << "\nShaders:\n";
            gui.DumpRegisteredShaders(log, 1);
        }
        if (info.DumpComponentHierarchy)
        {
            log << "\nComponent hierarchy:\n";
            gui.DumpComponentHierarchy(log, 1, false, true, true);
        }
        if (info.DumpCycleQueue)
        {
            log << "\nCycle-queue:\n";
            gui.DumpCycleQueue(log, 1);
        }

        log << "\nForcing initial gui sync\n";
        // Comes after Initialize, so that objects the application made there are part of the first
        // sync.
        gui.SyncObjectStates();
        gui.ShowGUICursor(info.ShowGUICursor);
        gui.ShowSystemCursor(info.ShowSystemCursor);
        log << '\n';
        // The values differ only if the application changed its copy. Until here m_executionParams
        // kept the old mode, during Initialize too; StartupLevel1 reads the new one afterwards for
        // the log window's title.
        if (info.DeveloperMode != m_executionParams.DeveloperMode)
        {
            m_executionParams.DeveloperMode = info.DeveloperMode;
            log << "\nDeveloperMode changed to: " << BoolText(info.DeveloperMode) << '\n';
        }
    }
    catch (const quillomard::Exception& exception)
    {
        ReportException(exception, false);
        ThrowKernelException("Application failed to initialize.", kSourceFile, __LINE__);
    }
}
