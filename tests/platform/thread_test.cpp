/*
 * Checks the thread layer's life cycle: a thread is created held back, is let go by StartThread,
 * and is then waited for, asked for its exit code and closed. The tests use the gap before the
 * start to look at state that must not depend on the routine having run. Arguments live on the
 * test's stack, so each test waits for its thread before it returns.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace quillomard::platform
{
namespace
{

// Reads through the pointer when the thread runs, so the value must outlive the thread.
unsigned int ReturnArgument(void* argument)
{
    return *static_cast<unsigned int*>(argument);
}

TEST(PlatformThread, RoutineRunsOnlyAfterTheGateOpensAndIsJoinedOnce)
{
    std::atomic<bool> ran{false};
    unsigned int id = 0;
    ThreadHandle thread = CreateThread(
        [](void* argument) -> unsigned int
        {
            static_cast<std::atomic<bool>*>(argument)->store(true);
            return 9;
        },
        &ran, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetThreadId(thread), id);
    EXPECT_NE(id, GetCurrentThreadId());
    unsigned int exitCode = 0;
    // There is no exit code to fetch before the thread has ended.
    EXPECT_FALSE(GetExitCodeThread(thread, exitCode));
    EXPECT_FALSE(ran.load());

    StartThread(thread);
    EXPECT_TRUE(WaitForThread(thread));
    EXPECT_TRUE(WaitForThread(thread)) << "a second wait finds the thread ended";
    EXPECT_TRUE(ran.load());
    ASSERT_TRUE(GetExitCodeThread(thread, exitCode));
    EXPECT_EQ(exitCode, 9u);
    CloseThreadHandle(thread);
}

TEST(PlatformThread, PrioritiesAreCheckedStoredAndReportedBack)
{
    unsigned int value = 0;
    ThreadHandle thread = CreateThread(&ReturnArgument, &value, nullptr);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL));
    // A refused value must leave the stored priority as it was, which the next line checks.
    EXPECT_FALSE(SetThreadPriority(thread, 3));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_TIME_CRITICAL);
    // Starts as true so that the false below must come from the call.
    bool disabled = true;
    ASSERT_TRUE(GetThreadPriorityBoost(thread, disabled));
    EXPECT_FALSE(disabled);
    EXPECT_TRUE(SetThreadPriorityBoost(thread, true));
    ASSERT_TRUE(GetThreadPriorityBoost(thread, disabled));
    EXPECT_TRUE(disabled);
    EXPECT_EQ(SuspendThread(thread), THREAD_SUSPEND_FAILED);
    EXPECT_EQ(ResumeThread(thread), THREAD_SUSPEND_FAILED);
    StartThread(thread);
    WaitForThread(thread);
    CloseThreadHandle(thread);
    EXPECT_EQ(GetThreadPriority(nullptr), THREAD_PRIORITY_ERROR_RETURN);
}

} // namespace
} // namespace quillomard::platform
