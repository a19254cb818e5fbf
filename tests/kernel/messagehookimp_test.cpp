/*
 * Checks that the message hook logs one line per message of the log and main windows, skips other
 * windows, and holds lines from a foreign thread until FlushPending runs. The fixture points the
 * hook at a string stream and makes its own thread the writer; the tests send messages and compare
 * the whole text.
 */
#include "private/messagehookimp.h"

#include "platform/thread.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace
{

using WinMsg = quillomard::MessageHook::WinMsg;

constexpr quillomard::platform::HWND kLogWindow = 0x10004;
constexpr quillomard::platform::HWND kMainWindow = 0x20008;

class MessageHookImpTest : public ::testing::Test
{
protected:
    MessageHookImpTest()
    {
        hook.SetLogStream(&log);
        hook.SetLogWindowHandle(kLogWindow);
        hook.SetMainWindowHandle(kMainWindow);
        hook.SetWriterThread(quillomard::platform::GetCurrentThreadId());
    }

    void Send(quillomard::platform::HWND window, int phase = 1)
    {
        // Result and handled go in by reference. Their starting values show up in the log as
        // Result=-2 and Processed=1, and the checks below prove the hook changed neither.
        quillomard::platform::LRESULT result = -2;
        bool handled = true;
        hook.OnMessage(phase, WinMsg(window, 0x0F, 16, 0x2A), result, handled);
        EXPECT_EQ(result, -2);
        EXPECT_TRUE(handled);
    }

    // Declared before the hook, which is given its address, so the stream is destroyed after the
    // hook.
    std::ostringstream log;
    MessageHookImp hook;
};

TEST_F(MessageHookImpTest, WritesOneLinePerMessageOfItsTwoWindowsOnly)
{
    Send(kLogWindow, 0);
    Send(kMainWindow, 3);
    Send(0x30000);
    EXPECT_EQ(log.str(), "WinMsg: LogWindow, PreMessageHandler, Processed=1, Result=-2, "
                         "Hwnd=0x00010004, Msg=0xf, Wparam=0x10, Lparam=0x2a\n"
                         "WinMsg: MainWindow, PostDefWindowProc, Processed=1, Result=-2, "
                         "Hwnd=0x00020008, Msg=0xf, Wparam=0x10, Lparam=0x2a\n");
}

TEST_F(MessageHookImpTest, LinesOfOtherThreadsWaitForTheWriterThread)
{
    // Phase 7 has no name in the log, so the expected line shows nothing between its first two
    // commas.
    std::thread other([this] { Send(kLogWindow, 7); });
    other.join();
    EXPECT_EQ(log.str(), "");
    hook.FlushPending();
    EXPECT_EQ(log.str(), "WinMsg: LogWindow, , Processed=1, Result=-2, Hwnd=0x00010004, "
                         "Msg=0xf, Wparam=0x10, Lparam=0x2a\n");
    // A second flush must add nothing, as pending lines are written once.
    const std::string once = log.str();
    hook.FlushPending();
    EXPECT_EQ(log.str(), once);
}

} // namespace
