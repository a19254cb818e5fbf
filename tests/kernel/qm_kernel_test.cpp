/*
 * Exercises the kernel object piece by piece (level changes, requests, exception reports and
 * observer walks), then makes one whole help run and tries a kernel that has no log. The fixture
 * lends the kernel a log stream that ends in a string, and the tests set the kernel's fields by
 * hand to reach the state they need. Applications and observer lists are lent by plain pointer
 * too, so a test that lends one sets the pointer back to null before it ends.
 */
#include "private/qm_kernel.h"

#include "basetools/outputstream.h"
#include "framework/application.h"
#include "framework/frameworkexceptions.h"
#include "framework/kernelobservers.h"
#include "private/kernellevelsentry.h"
#include "support/scopedoutputstreams.h"

#include "dataobjects/checkmessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace quillomard;
using testing_support::Asserted;
using testing_support::CheckMessages;

class LevelApplication : public Application
{
public:
    // Keeps repeats and order, so the test can tell a level restored from one never left.
    void OnKernelLevelChanged(eKernelLevel level) override { levels.push_back(level); }
    std::vector<eKernelLevel> levels;
};

// A kernel whose log stream writes into a string.
class KernelFixture : public ::testing::Test
{
protected:
    KernelFixture()
    {
        logStream.AddOutputTarget(text);
        kernel.m_logStream = &logStream;
    }
    // The kernel is the first member and so is destroyed last, after the stream it points at. The
    // pointer must be cleared before that.
    ~KernelFixture() override { kernel.m_logStream = nullptr; }

    qm_kernel kernel;
    std::ostringstream text;
    ControlledOutputStream logStream;
    // Declared after logStream, so it is built on a finished stream and destroyed before that
    // stream.
    testing_support::ScopedOutputStreams streams{logStream, logStream};
};

TEST_F(KernelFixture, ApplicationHearsOnlyOfTheLoopLevels)
{
    LevelApplication application;
    // The level is stored though nobody can be told. It is also the level the outermost sentry
    // finds, and restores at the end.
    kernel.SetKernelLevel(KernelLevel_ConfigLoop); // no application yet
    kernel.m_application = &application;
    {
        // Sentries undo themselves in reverse order: frame returns to the config loop and is
        // heard, again changes nothing, config returns to start-up unheard, and startup returns to
        // the config loop and is heard. With the two calls on the way in, that makes four.
        KernelLevelSentry startup(kernel, KernelLevel_Startup);
        KernelLevelSentry config(kernel, KernelLevel_ConfigLoop);
        KernelLevelSentry again(kernel, KernelLevel_ConfigLoop); // the current level
        KernelLevelSentry frame(kernel, KernelLevel_Frame);
    }
    // 2 on entering the loop, 3 and back to 2 around the frame, and 2 again
    // when the outer sentry restores the level it found; never 1.
    EXPECT_EQ(application.levels,
              (std::vector<eKernelLevel>{KernelLevel_ConfigLoop, KernelLevel_Frame,
                                         KernelLevel_ConfigLoop, KernelLevel_ConfigLoop}));
    EXPECT_EQ(kernel.GetKernelLevel(), KernelLevel_ConfigLoop);
    kernel.m_application = nullptr;
}

TEST_F(KernelFixture, RequestsOutsideTheFrameLoopAreLoggedAndIgnored)
{
    kernel.RequestShutdown();
    kernel.RequestGenericReconfig(5);
    // A refused request leaves no trace but its log lines, so it cannot take effect later when the
    // frame loop starts.
    EXPECT_FALSE(kernel.m_shutdownRequested);
    EXPECT_FALSE(kernel.m_genericReconfigRequested);
    EXPECT_EQ(text.str(), "KernelCommand: RequestShutdown\n"
                          "Command not allowed outside of frame-loop. Ignoring.\n"
                          "KernelCommand: RequestGenericReconfig\n"
                          "Command not allowed outside of frame-loop. Ignoring.\n");
    // Stands in for entering the frame loop, the condition on which the same request is now
    // accepted.
    kernel.m_inFrameLoop = true;
    kernel.RequestShutdown();
    EXPECT_TRUE(kernel.m_shutdownRequested);
    // Accepting a shutdown also clears the loop flag.
    EXPECT_FALSE(kernel.m_inFrameLoop);
}

TEST_F(KernelFixture, ReportsClearTheCleanExitAndRecordOnlyWhenAsked)
{
    // Set by hand so that the reports have something to clear.
    kernel.m_cleanExit = true;
    KernelException exception;
    exception.SetMessage("Broken.");
    exception.SetFileLine("qm_kernel/source/private/level1", 12);
    {
        // A raised level makes it visible whether a report was recorded: an untouched record still
        // says KernelLevel_ProcessSetup.
        KernelLevelSentry level(kernel, KernelLevel_ConfigLoop);
        // With false the exception is logged but not recorded, as the next check shows.
        kernel.ReportException(exception, false);
        EXPECT_EQ(kernel.m_failureDesc.KernelLevel, KernelLevel_ProcessSetup);
        kernel.ReportStdException(std::runtime_error("Standard."), true);
    }
    EXPECT_FALSE(kernel.m_cleanExit);
    // The record holds the level at the time of the report, although the sentry has since put the
    // kernel back.
    EXPECT_EQ(kernel.m_failureDesc.KernelLevel, KernelLevel_ConfigLoop);
    EXPECT_TRUE(kernel.m_failureDesc.FromStdException);
    // Reported after the sentry has gone, so the expected text names kernel-level 0.
    kernel.ReportHardException("Hard rethrow enabled: false");
    kernel.ReportHardRethrow();
    // A standard exception carries no file and line, so its block has no line starting with @.
    EXPECT_EQ(text.str(), "\n----- Exception caught -----\nquillomard::KernelException\n"
                          "@ qm_kernel/source/private/level1(12)\n! Broken.\n\n"
                          "\n----- Exception caught -----\nstd::runtime_error\n! Standard.\n\n"
                          "\n----- Hard exception caught at kernel-level 0 -----\n"
                          "Hard rethrow enabled: false\n\n"
                          "Rethrowing hard-exception from kernel-level: 0\n\n");
}

class RecordingObserver : public ReconfigObserver
{
public:
    RecordingObserver(char name, std::string& calls, qm_kernel& kernel)
        : m_name(name), m_calls(calls), m_kernel(kernel)
    {
    }
    void OnVideoReconfig() override { Record("video"); }
    void OnHIDReconfig() override { Record("hid"); }
    void OnVSyncReconfig(bool vsync) override { Record(vsync ? "vsync on" : "vsync off"); }

private:
    void Record(const char* what)
    {
        // Reads the kernel's flag at the moment of the call. Were changes allowed during a walk,
        // the text would be "a video (changes allowed) " and the comparison would fail.
        m_calls += std::string(1, m_name) + ' ' + what +
                   (m_kernel.m_reconfigObserverChangesAllowed ? " (changes allowed) " : " ");
    }
    char m_name;
    std::string& m_calls;
    qm_kernel& m_kernel;
};

TEST_F(KernelFixture, ReconfigObserversAreToldInListOrderWithChangesBarred)
{
    // The kernel works on a list it is lent, so it needs this one before an observer can register.
    std::vector<ReconfigObserver*> observers;
    kernel.m_reconfigObservers = &observers;
    std::string calls;
    RecordingObserver first('a', calls, kernel), second('b', calls, kernel);
    kernel.RegisterReconfigObserver(&first);
    kernel.RegisterReconfigObserver(&second);
    kernel.NotifyVideoReconfigObservers();
    kernel.NotifyHIDReconfigObservers();
    kernel.NotifyVSyncReconfigObservers(true);
    kernel.NotifyVSyncReconfigObservers(false);
    EXPECT_EQ(calls, "a video b video a hid b hid a vsync on b vsync on a vsync off b vsync off ");
    // The bar is lifted again once the walks are over.
    EXPECT_TRUE(kernel.m_reconfigObserverChangesAllowed);
    // Passes on what the log stream may still hold before the string is compared.
    logStream.flush();
    EXPECT_EQ(text.str(), "Notifying video-reconfig observers.\n\n"
                          "Notifying hid-reconfig observers.\n\n"
                          "Notifying vsync-reconfig observers.\n\n"
                          "Notifying vsync-reconfig observers.\n\n");
    kernel.UnregisterAllReconfigObservers();
    kernel.m_reconfigObservers = nullptr;
}

// Records its name at each notification and then runs its action, which may
// delete it or change the kernel's lists.
class WalkProbe : public FrameObserver, public ReconfigObserver
{
public:
    WalkProbe(char name, std::string& calls, std::function<void(WalkProbe&)> action = {})
        : m_name(name), m_calls(calls), m_action(std::move(action))
    {
    }
    // This and the three hooks below ignore their arguments and do the same thing, so one probe
    // type serves the four kinds of walk.
    void OnFrame(bool&, unsigned int, double) override { Told(); }
    void OnVideoReconfig() override { Told(); }
    void OnVSyncReconfig(bool) override { Told(); }
    void OnHIDReconfig() override { Told(); }

private:
    void Told()
    {
        // Comes before the action, because no member may be touched once the action has deleted
        // the probe.
        m_calls += m_name;
        // A copy: the action may delete this probe, and its own function with it.
        const std::function<void(WalkProbe&)> action = m_action;
        if (action)
            action(*this);
    }
    char m_name;
    std::string& m_calls;
    std::function<void(WalkProbe&)> m_action;
};

TEST_F(KernelFixture, ObserversMayDeleteThemselvesOthersAndRegisterDuringEachWalk)
{
    // One row for each kind of walk. The lambdas capture nothing and so convert to plain function
    // pointers; refusal is the assertion text expected when the list is changed during the walk.
    struct Walk
    {
        const char* name;
        void (*notify)(qm_kernel&);
        void (*add)(qm_kernel&, WalkProbe&);
        const char* refusal;
    };
    const Walk walks[] = {
        {"frame", [](qm_kernel& k) { k.NotifyFrameObservers(0.02); },
         [](qm_kernel& k, WalkProbe& p) { k.RegisterFrameObserver(&p); },
         "Register/Unregister frame observer not allowed."},
        {"video", [](qm_kernel& k) { k.NotifyVideoReconfigObservers(); },
         [](qm_kernel& k, WalkProbe& p) { k.RegisterReconfigObserver(&p); },
         "Register/Unregister reconfig observer not allowed."},
        {"vsync", [](qm_kernel& k) { k.NotifyVSyncReconfigObservers(true); },
         [](qm_kernel& k, WalkProbe& p) { k.RegisterReconfigObserver(&p); },
         "Register/Unregister reconfig observer not allowed."},
        {"hid", [](qm_kernel& k) { k.NotifyHIDReconfigObservers(); },
         [](qm_kernel& k, WalkProbe& p) { k.RegisterReconfigObserver(&p); },
         "Register/Unregister reconfig observer not allowed."},
    };
    for (const Walk& walk : walks)
    {
        SCOPED_TRACE(walk.name);
        std::vector<FrameObserver*> frameObservers;
        std::vector<ReconfigObserver*> reconfigObservers;
        // Both lists are attached for each row, though a row fills only one of them. The size
        // check below can therefore add the two.
        kernel.m_frameObservers = &frameObservers;
        kernel.m_reconfigObservers = &reconfigObservers;
        std::string calls;
        // a deletes itself, b deletes e before its turn, c registers d.
        auto* a = new WalkProbe('a', calls, [](WalkProbe& self) { delete &self; });
        // a and e are created with new because actions delete them; b, c and d are locals that
        // live to the end of the pass.
        auto* e = new WalkProbe('e', calls);
        WalkProbe d('d', calls);
        WalkProbe b('b', calls,
                    [&e](WalkProbe&)
                    {
                        delete e;
                        // b acts again in the second walk, where deleting a null pointer does
                        // nothing.
                        e = nullptr;
                    });
        WalkProbe c('c', calls, [&](WalkProbe&) { walk.add(kernel, d); });
        // Sets the order a, b, c, e. With e last, b has its turn while e is still waiting.
        for (WalkProbe* probe : {a, &b, &c, e})
            walk.add(kernel, *probe);

        // Each observer there at the start once, unless it went before its
        // turn; one registered meanwhile waits for the next walk.
        EXPECT_EQ(CheckMessages([&] { walk.notify(kernel); }),
                  Asserted({walk.refusal, walk.refusal, walk.refusal}));
        // Three refusals, for the loss of a and e and the arrival of d, yet each change takes
        // effect. e is gone before its turn, and d is not called in the walk that added it.
        EXPECT_EQ(calls, "abc");
        calls.clear();
        // a and e are gone, so the one refusal left comes from c registering d a second time.
        EXPECT_EQ(CheckMessages([&] { walk.notify(kernel); }), Asserted({walk.refusal}));
        EXPECT_EQ(calls, "bcd");
        EXPECT_TRUE(kernel.m_frameObserverChangesAllowed);
        EXPECT_TRUE(kernel.m_reconfigObserverChangesAllowed);
        // b, c and d: the repeated registration did not put d in the list twice.
        EXPECT_EQ(frameObservers.size() + reconfigObservers.size(), 3u);
        // Empties the lists while the probes still exist, since b, c and d are destroyed at the
        // end of this pass.
        kernel.UnregisterAllFrameObservers();
        kernel.UnregisterAllReconfigObservers();
    }
    // The vectors of the last pass are gone, so the kernel must not keep their addresses.
    kernel.m_frameObservers = nullptr;
    kernel.m_reconfigObservers = nullptr;
}

// A whole run in this process: the help run, which stops before level 1.
// Level 0 deletes the console and log streams at its end; a later use must
// fail clearly rather than reach them.
TEST(KernelRunInProcess, StreamsAreLetGoWhenLevelZeroDeletesThem)
{
    namespace fs = std::filesystem;
    // The current directory belongs to the whole process, so it is remembered here and put back
    // for the tests that follow.
    const fs::path before = fs::current_path();
    // The plug-in directory is the current one: an empty folder of its own.
    std::string folder = (fs::temp_directory_path() / "qm-level0-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so folder holds the real name
    // afterwards. A failure stops the test before the directory is changed.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    fs::current_path(folder);
    {
        qm_kernel kernel;
        char program[] = "qm_kernel";
        char help[] = "-qmk-help";
        char* arguments[] = {program, help};
        kernel.SetProgramArguments(2, arguments);
        // Takes what the help run writes to stderr and drops it, to keep it out of the test
        // output.
        testing::internal::CaptureStderr();
        EXPECT_EQ(kernel.Run(), 0);
        testing::internal::GetCapturedStderr();
        // The kernel object is still in scope here, so it is the missing streams that are
        // reported. Each call first raises its assertion and then throws, and the messages come in
        // call order.
        EXPECT_EQ(CheckMessages(
                      [&]
                      {
                          EXPECT_THROW(GetConOut(), InvalidUsageException);
                          EXPECT_THROW(GetLogOut(), InvalidUsageException);
                      }),
                  Asserted({"Kernel console stream not set up.", "Kernel log stream not set up."}));
    }
    // Leaves the folder before removing it.
    fs::current_path(before);
    fs::remove_all(folder);
}

TEST(KernelWithoutLog, RefusedRequestIsSilentBeforeTheLogExists)
{
    qm_kernel kernel;
    // No log stream was ever attached, so the refusal has nowhere to write and must still return
    // normally.
    kernel.RequestShutdown();
    EXPECT_FALSE(kernel.m_shutdownRequested);
    EXPECT_TRUE(qm_kernel::IsKernelGenericExtension("", "LibWrapperDXErr8"));
    // The interface name is not accepted in the place of the plug-in name, and the second argument
    // is compared with regard to case.
    EXPECT_FALSE(qm_kernel::IsKernelGenericExtension("LibWrapperDXErr8", "libwrapperdxerr8"));
}

} // namespace
