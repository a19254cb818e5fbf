/*
 * Checks the locking primitives from the outside: recursive critical sections, events with and
 * without a name, and flags that let one holder at a time own a name. Ownership belongs to a
 * thread, so a probe for "held by someone else" runs on a second thread that is joined before the
 * result is read. The flag tests do the same across processes with fork. They share a fixture that
 * points XDG_RUNTIME_DIR at a fresh folder, because the lock file's path comes from the
 * environment.
 */
#include "basetools/exception.h"
#include "basetools/syncprimitives.h"
#include "platform/singleinstanceflag.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quillomard
{
namespace
{

// Runs f on another thread and returns its result.
template <typename F>
auto OnOtherThread(F f)
{
    // The result type must be default constructible and assignable, since it is created here and
    // filled in by the thread. The join makes that write visible before the return.
    decltype(f()) result{};
    std::thread([&] { result = f(); }).join();
    return result;
}

TEST(CriticalSection, IsRecursiveForItsOwnerAndClosedToOthers)
{
    // The entry count goes 1, 2, 1, 0 through this test. A probe from this thread would succeed at
    // a count of 1 or 2, so the refusals can be seen only from another thread.
    CriticalSection section;
    section.Enter();
    EXPECT_TRUE(section.TryEnter());
    EXPECT_FALSE(OnOtherThread([&] { return section.TryEnter(); }));
    section.Leave();
    EXPECT_FALSE(OnOtherThread([&] { return section.TryEnter(); })) << "entered twice, left once";
    section.Leave();
    EXPECT_TRUE(OnOtherThread(
        [&]
        {
            // This probe is expected to get in, so it must also leave; otherwise the section would
            // stay owned by a thread that has ended.
            const bool entered = section.TryEnter();
            if (entered)
                section.Leave();
            return entered;
        }));
}

TEST(CriticalSection, SentryHoldsForItsScopeExactly)
{
    // The inner sentry enters again on the same thread and is destroyed first. Both destructors
    // must have run before another thread can enter, which the probe after the block shows.
    CriticalSection section;
    {
        CriticalSectionSentry outer(section);
        CriticalSectionSentry inner(section);
        EXPECT_FALSE(OnOtherThread([&] { return section.TryEnter(); }));
    }
    EXPECT_TRUE(OnOtherThread(
        [&]
        {
            const bool entered = section.TryEnter();
            if (entered)
                section.Leave();
            return entered;
        }));
}

TEST(CriticalSection, LeaveByAThreadThatDoesNotHoldItChangesNothing)
{
    CriticalSection section;
    section.Enter();
    // The count is 1 and belongs to the test's thread. If the foreign Leave lowered it to 0, the
    // probe below would get in.
    std::thread([&] { section.Leave(); }).join();
    EXPECT_FALSE(OnOtherThread([&] { return section.TryEnter(); }));
    section.Leave();
}

TEST(Event, ZeroWaitReportsTimeOutOrConsumesAnAutoResetSignal)
{
    // A default event starts unsignalled and resets itself. Wait's return value tells whether
    // waiting worked, and timedOut tells how it ended, so a time-out still returns true.
    Event event;
    bool timedOut = false;
    EXPECT_TRUE(event.Wait(0, timedOut));
    EXPECT_TRUE(timedOut);

    ASSERT_TRUE(event.Set());
    EXPECT_TRUE(event.Wait(0, timedOut));
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(event.Wait(0, timedOut));
    EXPECT_TRUE(timedOut) << "the first wait reset the auto-reset event";
}

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    // The first argument is the initial state, the second selects manual reset. timedOut starts as
    // true so that the wait has to clear it, and the second round shows that the first did not use
    // up the signal.
    Event event(true, true);
    bool timedOut = true;
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(event.Wait(0, timedOut));
        EXPECT_FALSE(timedOut);
    }
    ASSERT_TRUE(event.Reset());
    EXPECT_TRUE(event.Wait(0, timedOut));
    EXPECT_TRUE(timedOut);
}

TEST(Event, TimedWaitEndsAfterItsTimeOut)
{
    Event event;
    bool timedOut = false;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(event.Wait(20, timedOut));
    EXPECT_TRUE(timedOut);
    // Only the lower bound is checked, as a busy machine may wake the waiter much later. The
    // steady clock keeps changes of the system time out of the measurement.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(Event, SetFromAnotherThreadWakesAWaiter)
{
    Event request;
    Event answer;
    // Either thread may go first: a Set before the wait stays pending until a wait consumes it.
    // The lambda uses both events by reference, so the join must come before they are destroyed.
    std::thread worker(
        [&]
        {
            request.WaitInfinite();
            answer.Set();
        });
    request.Set();
    EXPECT_TRUE(answer.WaitInfinite());
    worker.join();
}

TEST(Event, NamesFollowTheKernelNameRuleUnlessEmptyOrNotAsked)
{
    // The fourth argument asks for the name rule. With it the backslash after Local stays and the
    // later one becomes a slash; without it the name is kept as given.
    EXPECT_EQ(Event(false, false, "", true).GetName(), "");
    EXPECT_EQ(Event(false, false, "Local\\a\\b", true).GetName(), "Local\\a/b");
    EXPECT_EQ(Event(false, false, "Local\\a\\b", false).GetName(), "Local\\a\\b");
}

TEST(Event, SameNameSharesOneEventWithTheFirstOnesMode)
{
    // The second constructor asks for auto-reset but joins the existing manual-reset event. The
    // signal is set through one object and waited for twice through the other; with auto-reset the
    // second wait would time out.
    Event first(false, true, "Local\\qm-test\\shared");
    Event second(false, false, "Local\\qm-test\\shared");
    Event other(false, false, "Local\\qm-test\\other");
    ASSERT_TRUE(second.Set());
    bool timedOut = true;
    for (Event* event : {&first, &first})
    {
        EXPECT_TRUE(event->Wait(0, timedOut));
        EXPECT_FALSE(timedOut) << "manual reset, as the first event was made";
    }
    EXPECT_TRUE(other.Wait(0, timedOut));
    EXPECT_TRUE(timedOut);
}

TEST(Event, ANameIsFreeAgainOnceItsLastEventIsGone)
{
    {
        // Created signalled and with manual reset. If the name still led to this event after the
        // block, the wait below would succeed at once instead of timing out.
        Event first(true, true, "qm-test-reused");
    }
    Event again(false, false, "qm-test-reused");
    bool timedOut = false;
    EXPECT_TRUE(again.Wait(0, timedOut));
    EXPECT_TRUE(timedOut) << "a new, unsignalled event";
}

// Each test gets a runtime folder of its own for the lock files.
class SingleInstanceFlag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/qm-flag-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string m_folder;
};

TEST_F(SingleInstanceFlag, EmptyNameIsNeverAcquired)
{
    SingleInstanceFlagSentry flag("", true);
    EXPECT_FALSE(flag.IsAcquired());
    EXPECT_EQ(flag.GetName(), "");
}

TEST_F(SingleInstanceFlag, SecondHolderInTheSameProcessIsRefusedUntilTheFirstGoes)
{
    // Held by pointer so that the flag can be given up in the middle of the test, by reset, before
    // the same name is tried again.
    auto first = std::make_unique<SingleInstanceFlagSentry>("Local\\qm\\kernel", true);
    EXPECT_TRUE(first->IsAcquired());
    EXPECT_EQ(first->GetName(), "Local\\qm/kernel");
    {
        SingleInstanceFlagSentry second("Local\\qm\\kernel", true);
        EXPECT_FALSE(second.IsAcquired());
        SingleInstanceFlagSentry otherName("Local\\qm\\other", true);
        EXPECT_TRUE(otherName.IsAcquired());
        SingleInstanceFlagSentry unruledName("Local\\qm\\kernel", false);
        EXPECT_TRUE(unruledName.IsAcquired()) << "without the rule it is another name";
    }
    first.reset();
    SingleInstanceFlagSentry again("Local\\qm\\kernel", true);
    EXPECT_TRUE(again.IsAcquired());
}

// A lock file that cannot be made is no other holder: the flag says why,
// with the file's path and the system's reason. Another holder is no problem.
TEST_F(SingleInstanceFlag, ALockFileThatCannotBeMadeIsToldApartFromAnotherHolder)
{
    const std::string name = "Local\\qm\\problem";
    SingleInstanceFlagSentry first(name, true);
    ASSERT_TRUE(first.IsAcquired());
    EXPECT_EQ(first.GetProblem(), "");
    SingleInstanceFlagSentry second(name, true);
    EXPECT_FALSE(second.IsAcquired());
    EXPECT_EQ(second.GetProblem(), "") << "another holder";

    const std::string file = m_folder + "/file";
    std::ofstream(file) << "x";
    // Opening a file below a regular file and below a missing folder fails for two different
    // reasons, and the expected texts are the system's own messages for them.
    const std::pair<std::string, const char*> folders[] = {
        {file, "Not a directory"},
        {m_folder + "/missing", "No such file or directory"},
    };
    for (const auto& [folder, reason] : folders)
    {
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        SingleInstanceFlagSentry flag("Local\\qm\\elsewhere", true);
        EXPECT_FALSE(flag.IsAcquired()) << folder;
        // The path is built from flag.GetName(), the name after the rule was applied, while the
        // variable still points at the same folder.
        EXPECT_EQ(flag.GetProblem(), "the lock file " +
                                         platform::GetSingleInstanceFlagFileName(flag.GetName()) +
                                         " cannot be opened (" + reason + ")");
        // Checks the folder without GetSingleInstanceFlagFileName, which the expectation above
        // relies on.
        EXPECT_TRUE(flag.GetProblem().starts_with("the lock file " + folder + "/quillomard-"));
    }
}

TEST_F(SingleInstanceFlag, LockFileLivesInTheRuntimeFolderElseTheTemporaryFolder)
{
    const std::string name = "Local\\qm\\where";
    EXPECT_EQ(std::filesystem::path(platform::GetSingleInstanceFlagFileName(name)).parent_path(),
              m_folder);
    {
        // Passing false keeps the name as given, so the path computed from the same string is the
        // one the flag uses.
        SingleInstanceFlagSentry flag(name, false);
        ASSERT_TRUE(flag.IsAcquired());
        EXPECT_TRUE(std::filesystem::exists(platform::GetSingleInstanceFlagFileName(name)));
    }
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", m_folder.c_str(), 1);
    EXPECT_EQ(std::filesystem::path(platform::GetSingleInstanceFlagFileName(name)).parent_path(),
              m_folder);
    unsetenv("TMPDIR");
    EXPECT_EQ(std::filesystem::path(platform::GetSingleInstanceFlagFileName(name)).parent_path(),
              "/tmp");
    EXPECT_NE(platform::GetSingleInstanceFlagFileName("a"),
              platform::GetSingleInstanceFlagFileName("b"));
}

// Exit status of a child process that tries the flag: 1 acquired, 0 refused.
int TryFlagInChild(const std::string& name)
{
    const pid_t child = fork();
    if (child == 0)
    {
        SingleInstanceFlagSentry flag(name, true);
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // program.
        _exit(flag.IsAcquired() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that did not exit normally gives -1, so a crash is not mistaken for 0, a refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SingleInstanceFlag, AnotherProcessIsRefusedWhileThisOneHoldsTheFlag)
{
    const std::string name = "Local\\qm\\cross-process";
    {
        SingleInstanceFlagSentry flag(name, true);
        ASSERT_TRUE(flag.IsAcquired());
        EXPECT_EQ(TryFlagInChild(name), 0);
    }
    EXPECT_EQ(TryFlagInChild(name), 1);
}

TEST_F(SingleInstanceFlag, IsReleasedWhenItsHolderIsKilled)
{
    const std::string name = "Local\\qm\\killed-holder";
    int toParent[2];
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        SingleInstanceFlagSentry flag(name, true);
        const char acquired = flag.IsAcquired() ? '1' : '0';
        [[maybe_unused]] ssize_t written = write(toParent[1], &acquired, 1);
        pause(); // until killed
        _exit(0);
    }
    // With the parent's write end closed, read returns 0 if the child dies before writing, instead
    // of blocking for good.
    close(toParent[1]);
    char acquired = 0;
    // Blocks until the child has tried the flag, so the refusal checked below cannot be tested too
    // early.
    ASSERT_EQ(read(toParent[0], &acquired, 1), 1);
    close(toParent[0]);
    EXPECT_EQ(acquired, '1');
    EXPECT_FALSE(SingleInstanceFlagSentry(name, true).IsAcquired());

    // SIGKILL cannot be caught, so the child's sentry gets no chance to run its destructor. The
    // waitpid matters: only once the child is gone is its hold on the file sure to have ended.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(SingleInstanceFlagSentry(name, true).IsAcquired());
}

} // namespace
} // namespace quillomard
