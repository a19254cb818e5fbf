/*
 * Turns messages of two known windows into text lines and brings them to one log stream. OnMessage
 * picks out the window, has FormatLine build the text and then writes it at once on the writer
 * thread or queues it in m_pending on another. FlushPending later drains that queue, which the
 * threads share under m_pendingLock.
 */
#include "private/messagehookimp.h"

#include "basetools/stringutils.h"
#include "basetools/toplevelwindow.h"
#include "platform/thread.h"

#include <sstream>

MessageHookImp::MessageHookImp() = default;

MessageHookImp::~MessageHookImp() = default;

void MessageHookImp::Enable(bool on)
{
    // OnMessage reads the stream and the handles without a lock, so they have to be set before the
    // hook is switched on.
    quillomard::TopLevelWindow::SetMessageHook(on ? this : nullptr);
    if (m_logStream != nullptr)
        *m_logStream << "Windows message logging enabled: " << on << std::endl;
}

std::string MessageHookImp::FormatLine(const char* tag, int phase, const WinMsg& message,
                                       quillomard::platform::LRESULT result, bool handled)
{
    static const char* const kPhaseNames[] = {"PreMessageHandler", "PostMessageHandler",
                                              "PreDefWindowProc", "PostDefWindowProc"};
    const auto hex = [](unsigned long value)
    {
        std::string text;
        quillomard::ToStringHex(text, value, 0);
        return text;
    };
    std::ostringstream line;
    // A phase outside 0 to 3 gives an empty name instead of reading past the table; phase 2 gives
    // PreDefWindowProc.
    line << "WinMsg: " << tag << ", " << (phase >= 0 && phase < 4 ? kPhaseNames[phase] : "")
         << ", Processed=" << handled << ", Result=" << result << ", Hwnd=0x";
    std::string window;
    quillomard::ToStringHex(window, static_cast<unsigned int>(message.window), 8);
    line << quillomard::UpperCase(window) << ", Msg=0x" << hex(message.message) << ", Wparam=0x"
         << hex(static_cast<unsigned long>(message.wParam)) << ", Lparam=0x"
         << hex(static_cast<unsigned long>(message.lParam));
    return line.str();
}

void MessageHookImp::OnMessage(int phase, const WinMsg& message,
                               quillomard::platform::LRESULT& result, bool& handled)
{
    const char* tag = message.window == m_logWindow    ? "LogWindow"
                      : message.window == m_mainWindow ? "MainWindow"
                                                       : nullptr;
    // Both handles start as 0, so a message for window 0 would match an unset one; the test for 0
    // drops it.
    if (message.window == 0 || tag == nullptr || m_logStream == nullptr)
        return;
    std::string line = FormatLine(tag, phase, message, result, handled);
    if (quillomard::platform::GetCurrentThreadId() == m_writerThread)
    {
        *m_logStream << line << std::endl;
        return;
    }
    quillomard::CriticalSectionSentry sentry(m_pendingLock);
    m_pending.push_back(std::move(line));
}

void MessageHookImp::FlushPending()
{
    std::vector<std::string> lines;
    {
        // The lock covers just the swap, so a thread in OnMessage does not wait for stream output.
        quillomard::CriticalSectionSentry sentry(m_pendingLock);
        lines.swap(m_pending);
    }
    if (m_logStream == nullptr)
        return;
    for (const std::string& line : lines)
        *m_logStream << line << std::endl;
}
