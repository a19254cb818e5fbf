// The kernel's Windows-message logging hook: while enabled it writes one line
// for every message of the log window and of the main window, and changes
// nothing. Lines made on another thread than the kernel thread (the log
// window's messages) are kept under a lock and written by the kernel thread
// at its next FlushPending, so the log stream has one writer.
#pragma once

#include "basetools/messagehooks.h"
#include "basetools/syncprimitives.h"

#include <ostream>
#include <string>
#include <vector>

class MessageHookImp : public quillomard::MessageHook
{
public:
    MessageHookImp();
    ~MessageHookImp() override;

    // Set while no logging is switched on.
    void SetLogStream(std::ostream* stream) { m_logStream = stream; }
    void SetLogWindowHandle(quillomard::platform::HWND hwnd) { m_logWindow = hwnd; }
    void SetMainWindowHandle(quillomard::platform::HWND hwnd) { m_mainWindow = hwnd; }
    // The thread whose lines go to the stream at once (the kernel thread).
    void SetWriterThread(unsigned int threadId) { m_writerThread = threadId; }

    void Enable(bool on);
    void OnMessage(int phase, const WinMsg& message, quillomard::platform::LRESULT& result,
                   bool& handled) override;
    // Writes the lines other threads handed over; writer thread only.
    void FlushPending();

    // The line for a message, without its line end.
    static std::string FormatLine(const char* tag, int phase, const WinMsg& message,
                                  quillomard::platform::LRESULT result, bool handled);

private:
    std::ostream* m_logStream = nullptr;
    quillomard::platform::HWND m_logWindow = 0;
    quillomard::platform::HWND m_mainWindow = 0;
    unsigned int m_writerThread = 0;
    quillomard::CriticalSection m_pendingLock;
    std::vector<std::string> m_pending;
};
