// The kernel program's one kernel object: it implements the kernel interface,
// drives the run (start-up level 0, which calls level 1) and holds plain
// pointers to what the levels own while they run. Made once, on the stack of
// the program entry; everything here runs on the kernel thread unless a
// member says otherwise.
#pragma once

#include "basetools/effectors.h"
#include "basetools/syncprimitives.h"
#include "framework/failuredesc.h"
#include "framework/kernel.h"
#include "framework/kernelexecutionparams.h"
#include "framework/kernelthreadinfo.h"
#include "framework/mainwindowproperties.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace quillomard
{
class CommandLineParser;
class ConsoleBuffers;
class ControlledOutputStream;
class FrameworkProfiler;
class HighResolutionTimer;
class LogFileStream;
class OutputStream;
} // namespace quillomard

class AppSubsystems;
class HIDManager;
class KernelStartupStrings;
class LogWindowThread;
class MessageHookImp;
class PluginManager;
class VideoManager;

class qm_kernel : public quillomard::Kernel
{
public:
    qm_kernel();
    ~qm_kernel() override;

    static qm_kernel& Instance();

    // The whole run. 0 only for a clean exit (a refused start is one);
    // 1 when the run failed, also when a framework exception left level 0
    // (shown in the "Exception Caught" box). Anything else leaves the run.
    int Run();
    // The program's arguments as main received them; kept for level 0.
    void SetProgramArguments(int argc, char** argv)
    {
        m_argc = argc;
        m_argv = argv;
    }

    // ---- Levels (level0.cpp, level1.cpp) -----------------------------------------
    void StartupLevel0();
    void StartupLevel1();
    // Level 1's application initialisation: the automatic initialisation the
    // application asks for, its Initialize hook, the dumps and the first GUI
    // sync. A framework exception becomes "Application failed to initialize.".
    void InitializeApplication();
    // For level 1's scope object that connects the application to the GUI.
    using quillomard::Kernel::GUIManager_ConnectApplication;
    // For the video manager.
    using quillomard::Kernel::GUIManager_ConnectVideoRenderer;
    using quillomard::Kernel::GUIManager_CreateVideoResources;
    using quillomard::Kernel::GUIManager_DisconnectVideoRenderer;
    using quillomard::Kernel::GUIManager_OnWindowResize;
    using quillomard::Kernel::GUIManager_ReleaseVideoResources;
    using quillomard::Kernel::VideoRenderer_ConnectVideoSubsystem;
    using quillomard::Kernel::VideoRenderer_CreateVideoResources;
    using quillomard::Kernel::VideoRenderer_DisconnectVideoSubsystem;
    using quillomard::Kernel::VideoRenderer_OnWindowResize;
    using quillomard::Kernel::VideoRenderer_ReleaseVideoResources;
    // For the HID manager, which hands the GUI manager its devices.
    using quillomard::Kernel::GUIManager_BeginConnectHumanInterfaceDevices;
    using quillomard::Kernel::GUIManager_ConnectHumanInterfaceDevice;
    using quillomard::Kernel::GUIManager_DisconnectHumanInterfaceDevices;
    using quillomard::Kernel::GUIManager_EndConnectHumanInterfaceDevices;
    void SetKernelLevel(quillomard::eKernelLevel level);
    // For level 0, which clears the streams before it deletes them.
    using quillomard::Kernel::ClearOutputStreams;

    // ---- Exception reports (to the log stream) -------------------------------------
    void ReportException(const quillomard::Exception& exception, bool recordFailure);
    void ReportStdException(const std::exception& exception, bool recordFailure);
    void ReportHardException(const std::string& detail);
    void ReportHardRethrow();

    // ---- Frame-loop services -------------------------------------------------------
    bool FrameLoopCommandGate();
    void LeaveFrameLoop();
    // Posts a null message to the main window, so a frame loop waiting for
    // messages comes back; nothing without a main window.
    void WakeMainWindow();
    // A change is logged ("AppWindowActive: ") and told to the GUI manager
    // and the application; while active, the frame clock restarts.
    void SetAppWindowActive(bool active);
    void AppWindowGeometryChanged();
    void GUIApplicationWindowActivity(bool active);

    // ---- Configuration loop and frame loop (configloop.cpp, frameloop.cpp) -------------
    // Runs passes until shutdown is requested; a framework or standard
    // exception is reported, recorded and cleaned up here, anything else is
    // reported and rethrown.
    void ConfigurationLoop();
    // Undoes what a pass set up, in reverse order; each step does nothing
    // when there is nothing to undo.
    void SubsystemCleanup(bool forced);
    void FrameLoop();
    void RestartFrameClock();
    void NotifyFrameObservers(double timeDelta);

    // ---- Reconfiguration observers ---------------------------------------------------
    // Each tells the observers registered when it starts, in list order
    // (basetools/snapshotwalk.h), with the list's changes-allowed flag clear
    // meanwhile, framed by its log line and a line end.
    void NotifyVideoReconfigObservers();
    void NotifyHIDReconfigObservers();
    void NotifyVSyncReconfigObservers(bool vsync);

    // ---- Kernel thread ---------------------------------------------------------------
    void RecordKernelThread();
    void ReleaseKernelThread();
    bool IsKernelThread() const;

    // ---- Log and log window --------------------------------------------------------
    // Returns the file that holds the log from now on: the log file path
    // when the log was kept there; else, after a failure or a failed copy,
    // the temporary log file, which the caller then names on the terminal.
    // After a clean run that keeps no log the temporary log file is deleted
    // (nobody would be told where it lies) and the result is empty.
    std::string CloseLog();
    void LogWindowCloseOff();
    void StopLogWindowThread();
    // Carries out what the log-window thread asked for (a shutdown request in
    // developer mode) and writes the log lines other threads handed over.
    // Kernel thread only.
    void ServiceOtherThreads();

    // ---- Small queries ---------------------------------------------------------------
    static bool IsKernelGenericExtension(const std::string& pluginName,
                                         const std::string& interfaceName);
    static std::string GetAppLogFileExtension() { return ".log"; }
    MessageHookImp* GetMessageHook() { return m_messageHook; }

    // ---- Kernel interface (kernelinterfaceimp.cpp) ---------------------------------
    void SetExecutionParams(const quillomard::KernelExecutionParams& params) override;
    void GetExecutionParams(quillomard::KernelExecutionParams& params) const override;
    void SetKernelThreadInfo(const quillomard::KernelThreadInfo& info) override;
    void GetKernelThreadInfo(quillomard::KernelThreadInfo& info) const override;
    quillomard::eKernelLevel GetKernelLevel() override { return m_kernelLevel; }
    bool IsAppWindowActive() override { return m_appWindowActive; }
    void SetMainWindowProperties(const quillomard::MainWindowProperties& properties) override;
    void GetMainWindowProperties(quillomard::MainWindowProperties& properties) override;
    void RequestShutdown() override;
    void RequestHIDReconfig(const quillomard::DirectInputConfig& config,
                            unsigned int flags) override;
    void RequestVideoReconfig(const std::string& rendererPluginName,
                              const quillomard::VideoConfig& config, unsigned int flags) override;
    void RequestSubsystemReconfig(unsigned int argument) override;
    void RequestGenericReconfig(unsigned int argument) override;
    bool SetPluginParameter(const std::string& pluginName,
                            const quillomard::NamedParameter& parameter) override;
    bool GetPluginParameter(const std::string& pluginName, const std::string& parameterName,
                            quillomard::NamedParameter& parameter) override;
    unsigned int GetNumGenericExtensions() override;
    quillomard::GenericExtension* GetGenericExtension(unsigned int index) override;
    quillomard::GenericExtension* FindGenericExtension(const std::string& pluginName,
                                                       const std::string& interfaceName) override;
    quillomard::Application* GetApplicationPtr() override { return m_application; }
    unsigned int GetNumVideoRenderers() override;
    void GetVideoRendererInfo(unsigned int index, quillomard::VideoRendererInfo& info) override;
    void GetVideoRendererProfile(unsigned int index, quillomard::VideoProfile& profile) override;
    quillomard::VideoRenderer* GetActiveVideoRendererPtr() override;
    void GetActiveVideoRendererInfo(quillomard::VideoRendererInfo& info) override;
    void GetActiveVideoProfile(quillomard::VideoProfile& profile) override;
    unsigned int GetNumHIDDrivers() override;
    void GetHIDDriverInfo(unsigned int index, quillomard::PluginInfo& info) override;
    unsigned int GetNumHumanInterfaceDevices() override;
    quillomard::HumanInterfaceDevice* GetHumanInterfaceDevice(unsigned int index) override;
    void GetDirectInputConfig(quillomard::DirectInputConfig& config) override;
    void SetFrameCount(unsigned int count) override { m_frameCount = count; }
    unsigned int GetFrameCount() override { return m_frameCount; }
    bool IsInsideFrame() override { return m_insideFrame; }
    double GetFrameTimeDelta() override { return m_frameTimeDelta; }
    quillomard::Profiler& GetProfiler() override;
    quillomard::ConsoleBuffers* GetConsoleBuffers() override { return m_consoleBuffers; }
    quillomard::VariableRegistry& GetVariableRegistry() override;
    void RegisterFrameObserver(quillomard::FrameObserver* observer) override;
    void UnregisterFrameObserver(quillomard::FrameObserver* observer) override;
    void UnregisterAllFrameObservers() override;
    void RegisterReconfigObserver(quillomard::ReconfigObserver* observer) override;
    void UnregisterReconfigObserver(quillomard::ReconfigObserver* observer) override;
    void UnregisterAllReconfigObservers() override;
    void NotifyVSyncUpdate() override;

    // ---- Fields the levels fill (plain pointers; owners named) --------------------
    std::vector<quillomard::FrameObserver*>* m_frameObservers = nullptr;       // level 0
    std::vector<quillomard::ReconfigObserver*>* m_reconfigObservers = nullptr; // level 0
    quillomard::HighResolutionTimer* m_frameClock = nullptr;                   // level 0
    quillomard::FrameworkProfiler* m_profiler = nullptr;                       // level 0
    KernelStartupStrings* m_startupStrings = nullptr;                          // level 0
    quillomard::VariableRegistry* m_variableRegistry = nullptr;                // level 1
    AppSubsystems* m_appSubsystems = nullptr;                                  // level 1
    VideoManager* m_videoManager = nullptr;                                    // level 1
    HIDManager* m_hidManager = nullptr;                                        // level 1
    quillomard::CommandLineParser* m_commandLineParser = nullptr;              // level 0
    quillomard::ConsoleBuffers* m_consoleBuffers = nullptr;                    // level 0
    quillomard::OutputStream* m_consoleStream = nullptr;                       // level 0
    quillomard::LogFileStream* m_kernelLogFile = nullptr;                      // level 0
    quillomard::ControlledOutputStream* m_logStream = nullptr;                 // level 0
    LogWindowThread* m_logWindowThread = nullptr;                              // level 0
    PluginManager* m_pluginManager = nullptr;                                  // level 0
    MessageHookImp* m_messageHook = nullptr;                                   // level 0
    quillomard::Application* m_application = nullptr; // its plug-in wrapper
    bool m_dllErrorDialog = false;
    bool m_directInputEnabled = true;
    bool m_cleanExit = false;
    bool m_keepLog = false;
    quillomard::KernelExecutionParams m_executionParams{false};
    quillomard::KernelThreadInfo m_kernelThreadInfo;
    quillomard::FailureDesc m_failureDesc;
    quillomard::eKernelLevel m_kernelLevel = quillomard::KernelLevel_ProcessSetup;
    bool m_appWindowActive = false;
    bool m_shutdownRequested = false;
    bool m_hidReconfigRequested = false;
    bool m_videoReconfigRequested = false;
    bool m_subsystemReconfigRequested = false;
    bool m_genericReconfigRequested = false;
    bool m_frameObserverChangesAllowed = true;
    bool m_reconfigObserverChangesAllowed = true;
    unsigned int m_frameLoopCount = 0;
    bool m_inFrameLoop = false;
    unsigned int m_frameCount = 0;
    bool m_insideFrame = false;
    double m_lastFrameTime = 0.0;
    double m_frameTimeDelta = 0.0;
    unsigned int m_genericReconfigCount = 0;
    unsigned int m_genericReconfigArgument = 0;

private:
    // Level 0's closing steps: exit status, close confirmation, log.
    void FinishLevel0();
    void WriteStartupDumps();

    int m_argc = 0;
    char** m_argv = nullptr;
    // The log window's line where the help of -qmk-help starts: the window
    // opens there, not at the dumps below it.
    std::optional<unsigned int> m_helpFirstLine;
    void WriteRequest(const char* commandName);
    // The quit message ends the run even when a request earlier in the same
    // frame already left the frame loop (which the gate would refuse).
    void AcceptQuit();
    template <typename Notify>
    void NotifyReconfigObservers(const char* line, Notify notify);

    static qm_kernel* s_instance;
};

// "true" or "false": every flag the kernel logs.
std::string BoolText(bool value);
// One TAB, no flush.
std::ostream& tab(std::ostream& os);
// A '\n' and a flushing line end: one empty line.
std::ostream& emptyline(std::ostream& os);
// The kernel's caption line: five '-', a blank, the text, a blank, five '-'.
quillomard::CaptionEffector Caption(const std::string& text);
// Throws quillomard::KernelException with the message and the source position
// (file is the kernel's source name, such as "qm_kernel/source/private/level0").
[[noreturn]] void ThrowKernelException(const std::string& message, const char* file,
                                       unsigned int line);
