/*
 * Drives Thread through its life cycle with bodies supplied as functions. The usual path is Run, a
 * wait for the body's ready signal, SignalExit, WaitExit, and then a look at the exit code, which
 * carries the body's findings back to the test. Events hold a body at a known point, so that a
 * check does not race with the thread's end. Other tests post messages to the body, change
 * priorities, or misuse the object and read the report from standard error.
 */
#include "basetools/thread.h"
#include "platform/messagequeue.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <vector>

namespace quillomard
{
namespace
{

using platform::WM_NULL;
using platform::WM_QUIT;
using platform::WM_USER;

// A thread whose body is given by the test; the protected helpers are open.
class TestThread : public Thread
{
public:
    // The body receives the object itself, so a lambda can call the helpers opened below without
    // capturing the variable being constructed.
    explicit TestThread(std::function<unsigned int(TestThread&)> body) : m_body(std::move(body)) {}
    // The thread has to end here and not in the base destructor, because m_body is destroyed in
    // between while the body may still be using it. This also covers a test left early by a failed
    // ASSERT. It helps only bodies that answer the exit signal; one waiting on an event of the
    // test must be released by the test.
    ~TestThread() override
    {
        if (IsRunning())
        {
            SignalExit();
            WaitExit(true);
        }
    }

    using Thread::GetExitEvent;
    using Thread::GetReadyEvent;
    using Thread::IsExitSignaled;
    using Thread::QueryContinue;
    using Thread::SignalReady;
    using Thread::WaitExitSignal;

protected:
    unsigned int DoWork() override { return m_body(*this); }

private:
    std::function<unsigned int(TestThread&)> m_body;
};

TEST(Thread, BodyResultBecomesTheExitCode)
{
    TestThread thread([](TestThread&) { return 7u; });
    EXPECT_FALSE(thread.IsRunning());
    thread.Run();
    thread.WaitExit(true);
    // The exit code outlives the thread, while the handle and the ID are cleared when it is over.
    EXPECT_EQ(thread.GetLastExitCode(), 7u);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetThreadHandle(), nullptr);
    EXPECT_EQ(thread.GetThreadID(), 0u);
}

// The body may end before Run has returned: the object must still read as
// not running once the thread is over, run after run.
TEST(Thread, BodyThatReturnsAtOnceLeavesTheObjectNotRunning)
{
    // Two hundred rounds give a body that ends at once many chances to overtake Run. Round i
    // returns i, so an exit code left over from the round before would show. WaitExit separates
    // the rounds, so the counter is not touched by two threads at a time.
    unsigned int runs = 0;
    TestThread thread([&runs](TestThread&) { return ++runs; });
    for (unsigned int i = 1; i <= 200; ++i)
    {
        thread.Run();
        thread.WaitExit(false);
        ASSERT_FALSE(thread.IsRunning()) << "run " << i;
        ASSERT_EQ(thread.GetThreadID(), 0u) << "run " << i;
        ASSERT_EQ(thread.GetLastExitCode(), i);
    }
}

TEST(Thread, ReadyAndExitHandshakes)
{
    Event bodyObservedExit;
    TestThread thread(
        [&](TestThread& self)
        {
            self.SignalReady();
            self.WaitExitSignal();
            // SignalExit has two effects, setting the exit event and clearing the continue flag. A
            // body woken by the event must already find the flag cleared.
            if (!self.QueryContinue())
                bodyObservedExit.Set();
            return 3u;
        });
    thread.Run();
    ASSERT_TRUE(thread.WaitReady());
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_NE(thread.GetThreadID(), 0u);
    EXPECT_NE(thread.GetThreadHandle(), nullptr);

    thread.SignalExit();
    thread.WaitExit(true);
    EXPECT_TRUE(bodyObservedExit.WaitInfinite());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetLastExitCode(), 3u);
}

TEST(Thread, PollingBodyStopsOnTheContinueFlag)
{
    TestThread thread(
        [](TestThread& self)
        {
            // Ready is signalled before the loop, so WaitReady proves that the body has started
            // before it is told to stop.
            self.SignalReady();
            while (self.QueryContinue())
            {
            }
            return 1u;
        });
    thread.Run();
    thread.WaitReady();
    thread.SignalExit();
    thread.WaitExit(true);
    EXPECT_EQ(thread.GetLastExitCode(), 1u);
}

TEST(Thread, ExitSignalIsConsumedByTheFirstPoll)
{
    Event signalled;
    TestThread thread(
        [&](TestThread& self)
        {
            self.SignalReady();
            // Holds the body until SignalExit has been called; otherwise the first poll could come
            // too early and find nothing.
            signalled.WaitInfinite();
            const bool first = self.IsExitSignaled();
            const bool second = self.IsExitSignaled();
            // Packs both polls into the exit code: 10 means only the first saw the signal, 11 that
            // it was not consumed, 0 that neither saw it.
            return (first ? 10u : 0u) + (second ? 1u : 0u);
        });
    thread.Run();
    thread.WaitReady();
    thread.SignalExit();
    signalled.Set();
    thread.WaitExit(true);
    EXPECT_EQ(thread.GetLastExitCode(), 10u);
}

TEST(Thread, SignalAndWaitOnANotRunningObjectChangeNothing)
{
    TestThread thread([](TestThread&) { return 0u; });
    thread.SignalExit();
    EXPECT_FALSE(thread.QueryContinue());
    bool timedOut = false;
    EXPECT_TRUE(thread.GetExitEvent().Wait(0, timedOut));
    EXPECT_TRUE(timedOut) << "the exit event was not set";
    thread.WaitExit(true); // returns at once
    EXPECT_FALSE(thread.PostStandardNullMessage());
    EXPECT_FALSE(thread.WaitMessageQueueReady(1, 0));
}

TEST(Thread, RunningAgainStartsAFreshBody)
{
    TestThread thread(
        [](TestThread& self)
        {
            self.WaitExitSignal();
            // 2 means that the flag was cleared by the time the exit signal arrived. Getting 2 in
            // later rounds as well needs Run to set the flag again, which is checked right after
            // Run while the body still waits.
            return self.QueryContinue() ? 1u : 2u;
        });
    for (int i = 0; i < 3; ++i)
    {
        thread.Run();
        EXPECT_TRUE(thread.QueryContinue());
        thread.SignalExit();
        thread.WaitExit(true);
        EXPECT_EQ(thread.GetLastExitCode(), 2u);
    }
}

TEST(Thread, SecondRunWhileRunningIsReportedAndRefused)
{
    // Keeps the first body alive until the refusal has been checked.
    Event release;
    unsigned int bodies = 0;
    TestThread thread(
        [&](TestThread&)
        {
            ++bodies;
            release.WaitInfinite();
            return 0u;
        });
    thread.Run();
    const unsigned int id = thread.GetThreadID();
    // Capturing starts after the first Run, so the text found can only come from the second. That
    // call returns normally and leaves the running thread and its ID alone.
    testing::internal::CaptureStderr();
    thread.Run();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("Verify Failed"), std::string::npos);
    EXPECT_NE(report.find("Thread is already running."), std::string::npos);
    EXPECT_EQ(thread.GetThreadID(), id);
    release.Set();
    thread.WaitExit(true);
    // Read after WaitExit, when the thread no longer writes to it.
    EXPECT_EQ(bodies, 1u);
}

// A message-loop body: records what it receives until WM_QUIT.
struct MessageLog
{
    std::vector<platform::MSG> received;
};

unsigned int MessageLoop(MessageLog& log)
{
    platform::MSG msg;
    // GetMessage returns false for WM_QUIT, which ends the loop. WM_NULL is left out because a
    // null message would shift the entries and the count that the test checks.
    while (platform::GetMessage(msg))
        if (msg.message != WM_NULL)
            log.received.push_back(msg);
    return static_cast<unsigned int>(log.received.size());
}

TEST(Thread, MessageLoopBodyGetsPostedMessagesInOrderAndEndsOnQuit)
{
    MessageLog log;
    TestThread thread([&log](TestThread&) { return MessageLoop(log); });
    thread.Run();
    // Posting fails until the thread has a message queue, so the test must wait for it before the
    // first post. The 0 passed as the retry count relies on this wait lasting until the queue
    // exists.
    ASSERT_TRUE(thread.WaitMessageQueueReady(0, 0));
    EXPECT_TRUE(thread.PostStandardMessage(WM_USER + 1, 10, -20));
    // wParam is unsigned and lParam signed: 0xFFFFFFFF has to arrive unchanged, just as -20 above
    // has to keep its sign.
    EXPECT_TRUE(thread.PostStandardMessage(WM_USER + 2, 0xFFFFFFFF, 30));
    EXPECT_TRUE(thread.PostStandardQuitMessage());
    thread.WaitExit(true);

    // An ASSERT, since the lines below index two entries. WaitExit has returned, so the log is no
    // longer being written.
    ASSERT_EQ(thread.GetLastExitCode(), 2u);
    EXPECT_EQ(log.received[0].message, WM_USER + 1);
    EXPECT_EQ(log.received[0].wParam, 10u);
    EXPECT_EQ(log.received[0].lParam, -20);
    EXPECT_EQ(log.received[1].message, WM_USER + 2);
    EXPECT_EQ(log.received[1].wParam, 0xFFFFFFFFu);
    EXPECT_EQ(log.received[1].lParam, 30);
}

TEST(Thread, PostingFailsWhileTheBodyHasNoMessageQueue)
{
    TestThread thread(
        [](TestThread& self)
        {
            self.SignalReady();
            self.WaitExitSignal();
            return 0u;
        });
    thread.Run();
    thread.WaitReady();
    EXPECT_FALSE(thread.PostStandardNullMessage());
    const auto start = std::chrono::steady_clock::now();
    // The first argument counts retries after the first post and the second is the pause in
    // milliseconds: 1 + 2 posts with 2 pauses of 10 make at least 20.
    EXPECT_FALSE(thread.WaitMessageQueueReady(2, 10));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20))
        << "two sleeps between three posts";
    thread.SignalExit();
    thread.WaitExit(true);
}

TEST(Thread, WaitForTheQueueEndsWhenTheThreadEnds)
{
    Event release;
    TestThread thread(
        [&](TestThread&)
        {
            release.WaitInfinite();
            return 0u;
        });
    thread.Run();
    // Released before the wait begins, so the thread may end before or during it. The body never
    // creates a queue, so the result is false either way, and the thread's end is what stops the
    // wait.
    release.Set();
    EXPECT_FALSE(thread.WaitMessageQueueReady(0, 1));
    thread.WaitExit(true);
}

TEST(Thread, PrioritySettingsAreStoredAppliedByRunAndReportedBack)
{
    TestThread thread(
        [](TestThread& self)
        {
            self.SignalReady();
            self.WaitExitSignal();
            return 0u;
        });
    // Nothing runs yet, so both settings are only stored; the system is asked about them after
    // Run.
    thread.SetPriority(platform::THREAD_PRIORITY_HIGHEST);
    thread.EnablePriorityBoost(false);
    EXPECT_EQ(thread.GetPriority(), platform::THREAD_PRIORITY_HIGHEST);
    EXPECT_FALSE(thread.IsEnabledPriorityBoost());

    thread.Run();
    thread.WaitReady();
    EXPECT_EQ(platform::GetThreadPriority(thread.GetThreadHandle()),
              platform::THREAD_PRIORITY_HIGHEST);
    // The system's query reports whether the boost is disabled, the opposite sense of
    // EnablePriorityBoost, so false there reads as true here.
    bool boostDisabled = false;
    ASSERT_TRUE(platform::GetThreadPriorityBoost(thread.GetThreadHandle(), boostDisabled));
    EXPECT_TRUE(boostDisabled);

    thread.SetPriority(5); // not a thread priority: the system keeps the old one
    EXPECT_EQ(thread.GetPriority(), platform::THREAD_PRIORITY_HIGHEST);
    thread.SetPriority(platform::THREAD_PRIORITY_LOWEST);
    EXPECT_EQ(thread.GetPriority(), platform::THREAD_PRIORITY_LOWEST);
    thread.EnablePriorityBoost(true);
    EXPECT_TRUE(thread.IsEnabledPriorityBoost());

    thread.SignalExit();
    thread.WaitExit(true);
    thread.SetPriority(5);
    EXPECT_EQ(thread.GetPriority(), 5) << "not running: only stored";
}

TEST(Thread, SuspendAndResumeReportFailure)
{
    TestThread thread(
        [](TestThread& self)
        {
            self.WaitExitSignal();
            return 0u;
        });
    thread.Run();
    // Both calls return false even for a running thread. The second half repeats them after its
    // end, where they also write a report.
    EXPECT_FALSE(thread.Suspend());
    EXPECT_FALSE(thread.Resume());
    thread.SignalExit();
    thread.WaitExit(true);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(thread.Suspend());
    EXPECT_FALSE(thread.Resume());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("Thread is not running."), std::string::npos);
}

// The object is destroyed while its body still runs (a usage error): the
// report names the thread. The storage outlives the body, which writes its
// result into it when it ends.
TEST(Thread, DestroyingARunningObjectIsReported)
{
    // Static, like the events, so that they remain valid for the thread after its object has been
    // destroyed. The lambda can use the static events without capturing them.
    alignas(TestThread) static unsigned char storage[sizeof(TestThread)];
    static Event started;
    static Event release;
    static Event bodyDone;
    Thread* thread = new (storage) TestThread(
        [](TestThread&)
        {
            started.Set();
            release.WaitInfinite();
            bodyDone.Set();
            return 0u;
        });
    thread->Run();
    started.WaitInfinite();
    const unsigned int id = thread->GetThreadID();
    testing::internal::CaptureStderr();
    // The qualified call bypasses virtual dispatch. Through the virtual destructor ~TestThread
    // would run first and stop the thread, and there would be nothing to report.
    thread->Thread::~Thread(); // the base alone: the body's function stays

    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("Destroying thread-object while thread is still executing: ThreadID = " +
                          std::to_string(id)),
              std::string::npos);
    release.Set();
    bodyDone.WaitInfinite();
}

} // namespace
} // namespace quillomard
