/*
 * Tests access to the global kernel, its execution flags, the output streams and the observer
 * lists, mostly through a TestKernel made inside the test. A kernel becomes the singleton when it
 * is constructed and stops being it when destroyed, so the scopes and the order of destruction in
 * these tests are part of what they check. Misuse is reported on stderr in debug builds, which is
 * why several tests capture stderr and look at its text under QM_DEBUG. Where an exception is
 * expected, it must come in both kinds of build.
 */
#include "framework/kernel.h"
#include "framework/kernelexecutionparams.h"
#include "framework/kernelobservers.h"
#include "framework/mainwindowproperties.h"

#include "support/scopedoutputstreams.h"
#include "support/testkernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace quillomard
{
namespace
{

using testing_support::TestKernel;

// Text of the built-in flags. Passing false keeps the constructor from asking a kernel, so the
// result is the same whether or not one exists and can serve as the reference for the fallback.
std::string DefaultFlags()
{
    std::ostringstream text;
    KernelExecutionParams(false).Dump(text, 0);
    return text.str();
}

// The inner scope ends the kernel, after which InstancePtr() must give null again. Debug builds
// also report that call on stderr, while others must stay silent.
TEST(Kernel, SingletonLivesWithTheKernelObject)
{
    {
        TestKernel kernel;
        EXPECT_EQ(Kernel::InstancePtr(), &kernel);
        EXPECT_EQ(&Kernel::Instance(), &kernel);
        EXPECT_EQ(Kernel::Instance().GetConsoleBuffers(), kernel.GetConsoleBuffers());
        EXPECT_NE(kernel.GetConsoleBuffers(), nullptr);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(Kernel::InstancePtr(), nullptr);
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("quillomard::Kernel singleton is not created."), std::string::npos)
        << shown;
#else
    EXPECT_EQ(shown, "");
#endif
}

// Never a null reference, whatever the build: the missing kernel is an error.
TEST(Kernel, InstanceWithoutAKernelThrows)
{
    testing::internal::CaptureStderr();
    try
    {
        // A plain try block is used because EXPECT_THROW checks the type of the exception but not
        // its message.
        Kernel::Instance();
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidUsageException& error)
    {
        EXPECT_EQ(error.GetMessage(), "quillomard::Kernel singleton is not created.");
    }
    // The text is dropped, but the capture has to be ended: GoogleTest allows one stderr capture
    // at a time, and the next test that starts one would abort.
    testing::internal::GetCapturedStderr();
}

TEST(Kernel, ASecondKernelReplacesTheFirstAndIsReported)
{
    // Held by a raw pointer so that it can be deleted in the middle of the second kernel's life.
    auto* first = new TestKernel;
    testing::internal::CaptureStderr();
    {
        TestKernel second;
        // The newest kernel wins. The destructor of the first must then clear the singleton only
        // if it still points at itself, or the check after the delete would see null.
        EXPECT_EQ(Kernel::InstancePtr(), &second);
        // The replaced kernel goes without taking its successor along.
        delete first;
        EXPECT_EQ(Kernel::InstancePtr(), &second);
    }
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("quillomard::Kernel singleton already created."), std::string::npos)
        << shown;
#endif
}

TEST(KernelExecutionParams, DefaultsWithoutAKernelAndTheKernelsFlagsWithOne)
{
    testing::internal::CaptureStderr();
    std::ostringstream withoutKernel;
    // Passing true asks for the kernel's flags; with no kernel the constructor falls back to the
    // defaults instead of throwing.
    KernelExecutionParams(true).Dump(withoutKernel, 0);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(withoutKernel.str(), DefaultFlags());
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("singleton is not created."), std::string::npos) << shown;
#endif

    TestKernel kernel(testing_support::DeveloperModeParams());
    // The default constructor reads the kernel too: DeveloperMode is true here, as the kernel was
    // given, whereas the built-in default on the line below is false.
    KernelExecutionParams fromKernel;
    EXPECT_TRUE(fromKernel.DeveloperMode);
    EXPECT_TRUE(fromKernel.AutoDrawGUI);
    EXPECT_FALSE(KernelExecutionParams(false).DeveloperMode);

    fromKernel.AutoDrawGUI = false;
    fromKernel.SetKernelCurrent();
    EXPECT_EQ(kernel.SetExecutionParamsCalls(), 1u);
    // Starts from the defaults, with AutoDrawGUI true and DeveloperMode false. Both are the
    // opposite of what is expected after GetKernelCurrent(), so both values must have come from
    // the kernel.
    KernelExecutionParams again(false);
    again.GetKernelCurrent();
    EXPECT_FALSE(again.AutoDrawGUI);
    EXPECT_TRUE(again.DeveloperMode);
}

// Labels are padded with dots to 29 characters, the length of GUIEventsPreFrameUpdateStates, so a
// longer flag name would shift every line of this text.
TEST(KernelExecutionParams, DumpWritesFourteenLabelledLines)
{
    EXPECT_EQ(DefaultFlags(), "AutoSampleSystemKeyboard.....: true\n"
                              "AutoSampleSystemMouse........: true\n"
                              "AutoSampleNonSystemDevices...: true\n"
                              "AutoDispatchGUIEvents........: true\n"
                              "GUIEventsPreFrameUpdateStates: false\n"
                              "AutoClearGUIStats............: true\n"
                              "AutoDrawGUI..................: true\n"
                              "AutoEndGUIRenderer...........: true\n"
                              "AutoPresentBackBuffer........: true\n"
                              "EnableHardCleanupConfigLoop..: true\n"
                              "EnableHardRethrowExit........: false\n"
                              "LogWinMsgOnMainWindowCleanup.: false\n"
                              "WaitCloseConfirmationOnExit..: false\n"
                              "DeveloperMode................: false\n");
    KernelExecutionParams params(false);
    params.DeveloperMode = true;
    std::ostringstream indented;
    params.Dump(indented, 2);
    // The first and the last line are both looked at, because an indent written once at the start
    // would pass the first check alone.
    EXPECT_EQ(indented.str().substr(0, 4), "\t\tAu");
    EXPECT_NE(indented.str().find("\n\t\tDeveloperMode................: true\n"),
              std::string::npos);
}

// The sampling flags are a base of the execution parameters, so code that takes a
// HIDAutoSamplingConfig can be handed the whole set.
TEST(KernelExecutionParams, AutoSamplingIsTheLeadingPart)
{
    const HIDAutoSamplingConfig sampling;
    EXPECT_TRUE(sampling.AutoSampleSystemKeyboard);
    EXPECT_TRUE(sampling.AutoSampleSystemMouse);
    EXPECT_TRUE(sampling.AutoSampleNonSystemDevices);

    KernelExecutionParams params(false);
    params.AutoSampleSystemMouse = false;
    const HIDAutoSamplingConfig& part = params;
    // The casts matter: comparing the two pointers directly would convert the second to the base
    // type first, and they would be equal wherever the base lies. As plain addresses they show
    // that it lies at offset 0.
    EXPECT_EQ(static_cast<const void*>(&part), static_cast<const void*>(&params));
    EXPECT_FALSE(part.AutoSampleSystemMouse);
}

TEST(MainWindowRecords, Defaults)
{
    const MainWindowProperties properties;
    EXPECT_EQ(properties.Icon, 0u);
    EXPECT_EQ(properties.Text, "");
    const MainWindowGeometry geometry;
    EXPECT_FALSE(geometry.Maximized);
    EXPECT_EQ(geometry.PositionX, 0);
    EXPECT_EQ(geometry.PositionY, 0);
    EXPECT_EQ(geometry.MinimumWidth, 160u);
    EXPECT_EQ(geometry.MinimumHeight, 160u);
    // 5 x 4 = 20 bytes, so one more 32-bit field stops the build here.
    static_assert(sizeof(MainWindowGeometry) == 20, "five 32-bit fields");
}

TEST(Kernel, ApplicationAndActiveRendererAreCheckedInEveryVariant)
{
    TestKernel kernel;
    testing::internal::CaptureStderr();
    EXPECT_THROW(kernel.GetApplication(), InvalidUsageException);
    EXPECT_THROW(kernel.GetActiveVideoRenderer(), InvalidUsageException);
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("No active application."), std::string::npos) << shown;
    EXPECT_NE(shown.find("No active video-renderer."), std::string::npos) << shown;
#endif

    // Only the addresses matter here.
    alignas(16) char application[16];
    // No object is ever constructed in these buffers, so the references obtained below may be
    // compared by address but not used. The alignment keeps the casts to class pointers valid for
    // ordinary classes.
    alignas(16) char renderer[16];
    kernel.SetApplication(reinterpret_cast<Application*>(application));
    kernel.SetActiveVideoRenderer(reinterpret_cast<VideoRenderer*>(renderer));
    EXPECT_EQ(static_cast<void*>(&kernel.GetApplication()), application);
    EXPECT_EQ(static_cast<void*>(&kernel.GetActiveVideoRenderer()), renderer);
}

TEST(Kernel, OutputStreamsAreThoseSetUpAndMissingOnesFailClearly)
{
    // Shared by the states before and after the streams are set, because both must fail in the
    // same way.
    const auto expectMissing = []
    {
        testing::internal::CaptureStderr();
        EXPECT_THROW(GetConOut(), InvalidUsageException);
        EXPECT_THROW(GetLogOut(), InvalidUsageException);
        testing::internal::GetCapturedStderr();
    };
    expectMissing();
    std::ostringstream console;
    std::ostringstream log;
    {
        // Sets both streams for the length of this block. Console and log get different texts, so
        // swapped streams would be noticed.
        testing_support::ScopedOutputStreams streams(console, log);
        GetConOut() << "to the console";
        GetLogOut() << "to the log";
    }
    EXPECT_EQ(console.str(), "to the console");
    EXPECT_EQ(log.str(), "to the log");
    // Cleared again, as the kernel does before its streams go.
    expectMissing();
}

// Counts its notifications; leaves the list when told to.
class CountingObserver : public FrameObserver, public ReconfigObserver
{
public:
    void OnFrame(bool& remove, unsigned int frameCount, double timeDelta) override
    {
        ++frames;
        lastFrameCount = frameCount;
        lastTimeDelta = timeDelta;
        // Written on each call, so false states plainly that the observer stays in the list.
        remove = leaveAtNextFrame;
    }
    void OnVSyncReconfig(bool vsync) override { lastVSync = vsync; }

    int frames = 0;
    // 99 and -1 are values that no frame in these tests delivers, so a missing notification cannot
    // look like a real one.
    unsigned int lastFrameCount = 99;
    double lastTimeDelta = -1;
    bool leaveAtNextFrame = false;
    bool lastVSync = false;
};

TEST(KernelObservers, RegisteredOnceToldInOrderAndGoneWhenDestroyed)
{
    TestKernel kernel;
    {
        CountingObserver observer;
        kernel.RegisterFrameObserver(&observer);
        // The second registration of the same observer is ignored; otherwise the two frames below
        // would count as four.
        kernel.RegisterFrameObserver(&observer);
        kernel.RegisterReconfigObserver(&observer);
        EXPECT_EQ(kernel.FrameObservers().size(), 1u);

        kernel.RunFrame(0.5);
        kernel.RunFrame(0.25);
        EXPECT_EQ(observer.frames, 2);
        // The count starts at 0, so the second frame carries 1.
        EXPECT_EQ(observer.lastFrameCount, 1u);
        EXPECT_EQ(observer.lastTimeDelta, 0.25);

        kernel.SetVSync(true);
        // The call takes no argument: the value handed to the observers is the one the kernel
        // holds.
        kernel.NotifyVSyncUpdate();
        EXPECT_TRUE(observer.lastVSync);

        // A copy is not registered, and its end leaves the original registered.
        {
            const CountingObserver copy(observer);
        }
        EXPECT_EQ(kernel.FrameObservers().size(), 1u);
        EXPECT_EQ(kernel.ReconfigObservers().size(), 1u);

        // The frame in which the observer asks to leave still counts, which brings frames to 3;
        // the removal takes effect after it.
        observer.leaveAtNextFrame = true;
        kernel.RunFrame(0.125);
        EXPECT_EQ(observer.frames, 3);
        EXPECT_TRUE(kernel.FrameObservers().empty());
        // Registered once more so that the destructor at the end of the block has an entry to take
        // out of each list.
        kernel.RegisterFrameObserver(&observer);
    }
    EXPECT_TRUE(kernel.FrameObservers().empty());
    EXPECT_TRUE(kernel.ReconfigObservers().empty());
}

TEST(KernelObservers, AnObserverThatOutlivesTheKernelIsReportedNotFollowed)
{
    auto kernel = std::make_unique<TestKernel>();
    auto observer = std::make_unique<CountingObserver>();
    kernel->RegisterFrameObserver(observer.get());
    // The kernel goes first on purpose. The observer's destructor then has no list to leave and
    // must get by without a kernel.
    kernel.reset();
    testing::internal::CaptureStderr();
    observer.reset();
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("quillomard::Kernel singleton is not created."), std::string::npos)
        << shown;
#endif
}

#if defined(QM_DEBUG)
// Tries to change the list from inside the notification.
class MeddlingObserver : public FrameObserver
{
public:
    void OnFrame(bool&, unsigned int, double) override
    {
        // The kernel is walking its observer list at this moment, so a removal here would change
        // the list under that walk. Leaving goes through the remove argument instead.
        Kernel::Instance().UnregisterFrameObserver(this);
    }
};

// Exists in debug builds alone, as the report it waits for is tested only there.
TEST(KernelObservers, ChangingTheListWhileNotifiedIsReported)
{
    TestKernel kernel;
    MeddlingObserver observer;
    kernel.RegisterFrameObserver(&observer);
    testing::internal::CaptureStderr();
    kernel.RunFrame(0.1);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Register/Unregister frame observer not allowed."), std::string::npos)
        << shown;
}
#endif

} // namespace
} // namespace quillomard
