/*
 * Checks the message queues that belong to threads: when a queue appears and goes, the order in
 * which messages leave it, the quit request and the limit on its length. Messages are posted by
 * thread id but taken by the thread itself, so a test either posts to its own thread or starts one
 * and learns its id through a shared variable. Events order those steps. A queue must exist before
 * a post can succeed, which is why threads peek first.
 */
#include "platform/event.h"
#include "platform/messagequeue.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace quillomard::platform
{
namespace
{

// An event that the test owns.
struct TestEvent
{
    EventHandle handle = CreateEvent(false, false, "");
    ~TestEvent() { CloseHandle(handle); }
    void Set() { SetEvent(handle); }
    void Wait() { WaitForSingleObject(handle, INFINITE); }
};

TEST(MessageQueue, AppearsWithTheThreadsFirstMessageCallAndGoesWithTheThread)
{
    // mayEnd is set and waited for twice, so each Wait must use up one Set. If the event stayed
    // set, the worker could end before the second post is tried.
    TestEvent idKnown, queueMade, mayEnd;
    unsigned int id = 0;
    std::thread worker(
        [&]
        {
            id = GetCurrentThreadId();
            idKnown.Set();
            // The worker stops here alive but without a message call behind it, so the first post
            // must find no queue.
            mayEnd.Wait();
            MSG msg;
            PeekMessage(msg, PM_NOREMOVE);
            queueMade.Set();
            mayEnd.Wait();
        });
    // This wait also makes it sound to read id, which the worker writes before it sets the event.
    idKnown.Wait();
    EXPECT_FALSE(PostThreadMessage(id, WM_NULL, 0, 0));
    mayEnd.Set();
    queueMade.Wait();
    EXPECT_TRUE(PostThreadMessage(id, WM_NULL, 0, 0));
    mayEnd.Set();
    worker.join();
    EXPECT_FALSE(PostThreadMessage(id, WM_NULL, 0, 0));
}

TEST(MessageQueue, PeekLeavesOrTakesTheFirstMessage)
{
    MSG msg;
    // The peek finds nothing but still gives this thread its queue, so the posts below are
    // accepted.
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE));
    ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_USER, 1, 2));
    ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_USER + 1, 3, 4));
    ASSERT_TRUE(PeekMessage(msg, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(PeekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.lParam, 2);
    ASSERT_TRUE(PeekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE));
}

TEST(MessageQueue, QuitComesAfterTheMessagesQueuedBeforeIt)
{
    const unsigned int self = GetCurrentThreadId();
    MSG msg;
    PeekMessage(msg, PM_NOREMOVE);
    ASSERT_TRUE(PostThreadMessage(self, WM_USER, 0, 0));
    // The quit request does not take a place among the posted messages: WM_USER + 1 is posted
    // after it and still comes out before it.
    PostQuitMessage(5);
    ASSERT_TRUE(PostThreadMessage(self, WM_USER + 1, 0, 0));

    std::vector<unsigned int> order;
    // GetMessage returns false for WM_QUIT, which ends the loop before it is recorded, yet fills
    // in msg, so the exit code 5 can be read from wParam.
    while (GetMessage(msg))
        order.push_back(msg.message);
    EXPECT_EQ(order, (std::vector<unsigned int>{WM_USER, WM_USER + 1}));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE)) << "the quit request was taken";

    // A posted WM_QUIT keeps its place among the posted messages.
    ASSERT_TRUE(PostThreadMessage(self, WM_QUIT, 0, 0));
    ASSERT_TRUE(PostThreadMessage(self, WM_USER, 0, 0));
    // This call takes the posted WM_QUIT and so returns false; the next returns the WM_USER queued
    // behind it.
    EXPECT_FALSE(GetMessage(msg));
    EXPECT_TRUE(GetMessage(msg));
}

TEST(MessageQueue, PostedNullMessageWakesAWaitingThread)
{
    TestEvent ready;
    unsigned int id = 0;
    // Starts as something other than the expected WM_NULL, so the check cannot pass on the initial
    // value.
    unsigned int received = WM_USER;
    std::thread waiter(
        [&]
        {
            MSG msg;
            // The queue must exist before ready is set, or the main thread's post could be
            // refused.
            PeekMessage(msg, PM_NOREMOVE);
            id = GetCurrentThreadId();
            ready.Set();
            // The post may arrive before this call or during it; the thread ends only if
            // WaitMessage returns in both cases.
            WaitMessage();
            PeekMessage(msg, PM_REMOVE);
            received = msg.message;
        });
    ready.Wait();
    ASSERT_TRUE(PostThreadMessage(id, WM_NULL, 0, 0));
    waiter.join();
    EXPECT_EQ(received, WM_NULL);
}

TEST(MessageQueue, FullQueueRefusesFurtherPosts)
{
    const unsigned int self = GetCurrentThreadId();
    MSG msg;
    PeekMessage(msg, PM_NOREMOVE);
    for (unsigned int i = 0; i < kMessageQueueLimit; ++i)
        ASSERT_TRUE(PostThreadMessage(self, WM_USER, i, 0));
    EXPECT_FALSE(PostThreadMessage(self, WM_USER, 0, 0));
    // Taking the oldest message, number 0, frees a place, so the next post is accepted again.
    ASSERT_TRUE(PeekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_TRUE(PostThreadMessage(self, WM_USER, 0, 0));
}

// A fresh queue's storage wraps around and then grows twice with messages
// on both sides of its end; a message queued in front goes first.
TEST(MessageQueue, KeepsTheOrderWhileItsStorageWrapsAndGrows)
{
    std::vector<WPARAM> taken;
    std::thread worker(
        [&]
        {
            // A new thread starts with an empty queue, whatever earlier tests left in the main
            // thread's own.
            const unsigned int self = GetCurrentThreadId();
            MSG msg;
            PeekMessage(msg, PM_NOREMOVE);
            WPARAM next = 0;
            for (; next < 10; ++next)
                PostThreadMessage(self, WM_USER, next, 0);
            // Ten messages in and six out leave 6 to 9, with the reading position moved past the
            // start of the storage.
            for (int i = 0; i < 6; ++i)
                PeekMessage(msg, PM_REMOVE);
            MSG first{};
            first.message = WM_USER;
            first.wParam = 1000;
            // The true puts the message in front of 6, which is why 1000 is expected first.
            detail::PostQueueMessage(self, first, true);
            for (; next < 40; ++next)
                PostThreadMessage(self, WM_USER, next, 0);
            while (PeekMessage(msg, PM_REMOVE))
                taken.push_back(msg.wParam);
        });
    // The worker only collects numbers; after the join they can be read and compared without a
    // lock.
    worker.join();
    std::vector<WPARAM> expected{1000};
    for (WPARAM i = 6; i < 40; ++i)
        expected.push_back(i);
    EXPECT_EQ(taken, expected);
}

} // namespace
} // namespace quillomard::platform
