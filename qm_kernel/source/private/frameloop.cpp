// The frame loop: each iteration dispatches the kernel thread's waiting
// messages and then, while the application window is active, runs one frame
// when the video subsystem and the application's subsystems are ready, or
// tries to repair what is not; an inactive window waits for the next
// message. Every step is a profiler block of its own.
#include "basetools/highresolutiontimer.h"
#include "basetools/snapshotwalk.h"
#include "framework/application.h"
#include "framework/frameworkprofiler.h"
#include "framework/kernelobservers.h"
#include "framework/videorenderer.h"
#include "gui/manager.h"
#include "gui/renderer.h"
#include "platform/messagequeue.h"
#include "platform/window/window.h"
#include "private/hidmanager.h"
#include "private/kernellevelsentry.h"
#include "private/qm_kernel.h"
#include "private/videomanager.h"

namespace
{

// Gaps longer than this (a debugger break, a dragged window) restart the
// frame clock instead of handing the application one huge time step.
constexpr double kMaxFrameGapSeconds = 1.0;

// The in-frame-loop and inside-frame flags go down on every way out of the
// frame loop, so requests made while an exception is handled and the
// subsystems are cleaned up are refused as made outside the frame loop.
class FrameLoopFlagsSentry
{
public:
    explicit FrameLoopFlagsSentry(qm_kernel& kernel) : m_kernel(kernel)
    {
        m_kernel.m_inFrameLoop = true;
    }
    ~FrameLoopFlagsSentry()
    {
        m_kernel.m_inFrameLoop = false;
        m_kernel.m_insideFrame = false;
    }
    FrameLoopFlagsSentry(const FrameLoopFlagsSentry&) = delete;
    FrameLoopFlagsSentry& operator=(const FrameLoopFlagsSentry&) = delete;

private:
    qm_kernel& m_kernel;
};

} // namespace

void qm_kernel::RestartFrameClock()
{
    m_frameClock->Start();
    m_lastFrameTime = m_frameClock->GetElapsedSeconds();
    m_frameTimeDelta = 0.0;
}

void qm_kernel::NotifyFrameObservers(double timeDelta)
{
    const unsigned int frameCount = m_frameCount;
    quillomard::SnapshotWalk<quillomard::FrameObserver> walk(*m_frameObservers,
                                                             m_frameObserverChangesAllowed);
    while (quillomard::FrameObserver* const observer = walk.Next())
    {
        bool remove = false;
        observer->OnFrame(remove, frameCount, timeDelta);
        // By address: the observer may be gone with its call.
        if (remove)
            std::erase(*m_frameObservers, observer);
    }
}

void qm_kernel::AcceptQuit()
{
    WriteRequest("RequestShutdown");
    m_shutdownRequested = true;
    LeaveFrameLoop();
}

void qm_kernel::FrameLoop()
{
    namespace platform = quillomard::platform;
    KernelLevelSentry level(*this, quillomard::KernelLevel_Frame);
    FrameLoopFlagsSentry flags(*this);
    RestartFrameClock();
    quillomard::Application& application = *m_application;
    VideoManager& video = *m_videoManager;
    while (m_inFrameLoop)
    {
        quillomard::FrameworkProfileRootBlock root;
        {
            quillomard::FrameworkProfileBlock block("MessageDispatch");
            platform::MSG msg;
            bool quit = false;
            while (!quit && platform::PeekMessage(msg, platform::PM_REMOVE))
            {
                if (msg.message == platform::WM_QUIT)
                    quit = true;
                else
                {
                    platform::TranslateMessage(msg);
                    platform::DispatchMessage(msg);
                }
            }
            ServiceOtherThreads();
            // The window went with the window system; closing it (the quit
            // that follows) is no clean end of the run.
            if (platform::WindowSystemLost())
                ThrowKernelException("The connection to the window system was lost.",
                                     "qm_kernel/source/private/frameloop", __LINE__);
            if (quit)
            {
                AcceptQuit();
                break;
            }
        }
        if (m_appWindowActive)
        {
            quillomard::FrameworkProfileBlock active("AppWindowActive");
            video.CheckDevice();
            const bool videoReady = video.IsOperational();
            const bool applicationReady = application.CheckSubsystems();
            if (videoReady && applicationReady)
            {
                quillomard::FrameworkProfileBlock ready("SubsystemsReady");
                const double now = m_frameClock->GetElapsedSeconds();
                m_frameTimeDelta = now - m_lastFrameTime;
                m_lastFrameTime = now;
                if (m_frameTimeDelta > kMaxFrameGapSeconds)
                    RestartFrameClock();
                const double delta = m_frameTimeDelta;
                NotifyFrameObservers(delta);
                {
                    quillomard::FrameworkProfileBlock block("FrameBegin");
                    m_insideFrame = true;
                    application.FrameBegin(delta);
                }
                {
                    quillomard::FrameworkProfileBlock block("SampleInput");
                    {
                        quillomard::FrameworkProfileBlock sample("AutoSampleDevices");
                        m_hidManager->AutoSampleDevices();
                    }
                    quillomard::FrameworkProfileBlock sample("FrameSampleInput");
                    application.FrameSampleInput();
                }
                bool guiEventsDispatched = false;
                if (m_executionParams.AutoDispatchGUIEvents &&
                    m_executionParams.GUIEventsPreFrameUpdateStates)
                {
                    quillomard::FrameworkProfileBlock block("AutoDispatchGUIEvents");
                    quillomard::gui::Manager::Instance().DispatchInputEvents();
                    guiEventsDispatched = true;
                }
                {
                    quillomard::FrameworkProfileBlock block("FrameUpdateStates");
                    application.FrameUpdateStates(delta);
                    if (m_executionParams.AutoDispatchGUIEvents && !guiEventsDispatched)
                    {
                        quillomard::FrameworkProfileBlock dispatch("AutoDispatchGUIEvents");
                        quillomard::gui::Manager::Instance().DispatchInputEvents();
                    }
                }
                {
                    quillomard::FrameworkProfileBlock block("FramePreRenderVideo");
                    application.FramePreRenderVideo();
                }
                if (m_executionParams.AutoClearGUIStats)
                    video.GetVideoRenderer()->GetGUIRenderer().ClearStats();
                video.FrameRenderVideo(quillomard::KernelExecutionParams(true));
                {
                    quillomard::FrameworkProfileBlock block("FramePostRenderVideo");
                    application.FramePostRenderVideo();
                }
                {
                    quillomard::FrameworkProfileBlock block("FrameEnd");
                    application.FrameEnd();
                }
                m_insideFrame = false;
                ++m_frameCount;
            }
            else
            {
                quillomard::FrameworkProfileBlock block("FixBrokenSubsystems");
                // A subsystem that is not yet operational is waited for; only
                // a lost device is reset.
                if (!videoReady && video.IsWaitingReset())
                {
                    quillomard::FrameworkProfileBlock fix("FixVideoSubsystem");
                    video.FixVideoSubsystem();
                }
                if (!applicationReady)
                {
                    quillomard::FrameworkProfileBlock fix("AppFixSubsystems");
                    application.FixSubsystems();
                }
            }
        }
        else
        {
            quillomard::FrameworkProfileBlock block("AppWindowInactive");
            // A request taken with the messages (a close of the inactive
            // window) has left the loop: its wake-up message went with them.
            if (m_inFrameLoop)
                platform::WaitMessage();
        }
    }
}
