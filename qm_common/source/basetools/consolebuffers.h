// The memory of the system console: a bounded, thread-safe store of typed
// output lines that output streams fill and display windows observe, and a
// bounded history of the commands that were typed.
#pragma once

#include "basetools/outputstream.h"
#include "basetools/syncprimitives.h"

#include <deque>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard
{

// Lines of text, oldest first, each with the output type it was written under
// (OutputStream::eOutputType). The last line is the open line that receives
// further text. No line holds a line feed (it splits lines) or a tab (it
// becomes tab-width blanks, with no tab stops). At least one line and at most
// the line limit are held; the oldest go first. Widths count characters as a
// reader does (CountUtf8Characters): a multi-byte UTF-8 character is one
// column, also when its bytes arrived in different appends.
//
// Every change is told to the observers in registration order, synchronously,
// on the changing thread and with the buffer lock held; the lock is recursive,
// so an observer may read the buffer there, but must not wait for another
// thread that needs it. Readers bracket each read sequence with Lock/Unlock;
// references from GetLine stay valid only while the lock is held. Observers
// and streams must be gone before the buffer: neither side tells the other.
class ConsoleOutputBuffer
{
public:
    class Observer
    {
    public:
        Observer() = default;
        Observer(const Observer&) = default;
        Observer& operator=(const Observer&) = default;
        virtual ~Observer();

        virtual void OnChanged(const ConsoleOutputBuffer& buffer) = 0;
    };

    explicit ConsoleOutputBuffer(unsigned int lineLimit = 300);
    // Tells no observer.
    virtual ~ConsoleOutputBuffer();

    ConsoleOutputBuffer(const ConsoleOutputBuffer&) = delete;
    ConsoleOutputBuffer& operator=(const ConsoleOutputBuffer&) = delete;

    void Lock() const { m_lock.Enter(); }
    void Unlock() const { m_lock.Leave(); }

    // Registers at most once, but notifies every observer in both cases, so a
    // new observer learns the current content at once.
    void AddObserver(Observer& observer);
    // Notifies nobody; an unknown observer is passed over.
    void RemoveObserver(Observer& observer);

    // At least 1; the oldest lines beyond it go at once. Notifies.
    void SetLineLimit(unsigned int lineLimit);
    unsigned int GetLineLimit() const { return m_lineLimit; }

    // At least 1; applies to text appended later. Notifies nobody.
    void SetTabWidth(unsigned int tabWidth);
    unsigned int GetTabWidth() const { return m_tabWidth; }

    // Leaves one empty open line of type info. Notifies.
    void Clear();

    // The caller holds the lock. A type other than the open line's opens a new
    // line when the open line has text, and re-types it when it is empty.
    // Notifies unless nothing changed but the type of an empty open line. On a
    // failure (memory, a throwing observer) the text appended so far stays,
    // the buffer is consistent and the exception propagates.
    void Append(const std::string& text, unsigned int type);

    // Read without locking; see the class comment. The widest line in characters.
    unsigned int GetMaxColumns() const { return m_maxColumns; }
    unsigned int GetNumLines() const { return static_cast<unsigned int>(m_lines.size()); }
    // An index not below GetNumLines() is a programming error (an assertion
    // in the debug build); it yields an empty text and leaves type untouched.
    const std::string& GetLine(unsigned int i) const;
    const std::string& GetLine(unsigned int i, unsigned int& type) const;

private:
    struct Line
    {
        std::string text;
        unsigned int type;
        // The text's width in characters.
        unsigned int columns = 0;
    };

    void DiscardLines();
    void BreakLine(unsigned int type);
    void AppendToLastLine(const std::string& segment);
    void AddColumnCount(unsigned int length);
    void ReleaseColumnCount(unsigned int length);
    void CacheMaxColumns();
    void NotifyObservers();

    mutable CriticalSection m_lock;
    std::vector<Observer*> m_observers;
    unsigned int m_lineLimit = 1;
    unsigned int m_tabWidth = 1;
    std::deque<Line> m_lines;
    unsigned int m_maxColumns = 0;
    // Lines per length, longest first: the widest line without a scan.
    std::map<unsigned int, unsigned int, std::greater<unsigned int>> m_columnCounts;
};

// An output stream whose text goes to a console output buffer, under the
// stream's current output type, each time the stream is flushed (std::endl,
// std::flush, an output-type effector that changes the type). One writer
// thread per stream; several streams may share a buffer, which serialises
// their flushes. A flush that cannot append sets badbit. Destruction delivers
// the text still pending, so the buffer must outlive the stream.
class ConsoleOutputStream : public OutputStream
{
public:
    class ConsoleOutputStreamBuffer : public std::stringbuf
    {
    public:
        ConsoleOutputStreamBuffer(ConsoleOutputBuffer& outputBuffer, unsigned int type);

        ConsoleOutputBuffer& GetOutputBuffer() const { return *m_outputBuffer; }
        unsigned int GetCurrentOutputType() const { return m_currentType; }
        void SetCurrentOutputType(unsigned int type) { m_currentType = type; }

    protected:
        // Appends the collected text, also when it is empty, so that a type
        // change opens a new line after text; -1 when the append failed.
        int sync() override;

    private:
        ConsoleOutputBuffer* m_outputBuffer;
        unsigned int m_currentType;
    };

    ConsoleOutputStream(ConsoleOutputBuffer& outputBuffer, unsigned int type);
    ~ConsoleOutputStream() override;

    // A different type flushes first, so earlier text keeps the old type; the
    // same type does nothing.
    void SetCurrentOutputType(unsigned int type) override;
    unsigned int GetCurrentOutputType() const { return m_buffer.GetCurrentOutputType(); }

protected:
    virtual ConsoleOutputStreamBuffer* rdbuf() const;

private:
    mutable ConsoleOutputStreamBuffer m_buffer;
};

// The console's state: its output buffer (300 lines at first), the output type
// of new streams (info at first) and the command history (index 0 = oldest,
// 50 commands at first) under a lock of its own. Never both locks at once.
class ConsoleBuffers
{
public:
    ConsoleBuffers();
    virtual ~ConsoleBuffers();

    ConsoleBuffers(const ConsoleBuffers&) = delete;
    ConsoleBuffers& operator=(const ConsoleBuffers&) = delete;

    ConsoleOutputBuffer& GetOutputBuffer() { return m_outputBuffer; }
    const ConsoleOutputBuffer& GetOutputBuffer() const { return m_outputBuffer; }

    void SetMaxOutputLines(unsigned int lines) { m_outputBuffer.SetLineLimit(lines); }
    unsigned int GetMaxOutputLines() const { return m_outputBuffer.GetLineLimit(); }
    void SetOutputTabWidth(unsigned int width) { m_outputBuffer.SetTabWidth(width); }
    unsigned int GetOutputTabWidth() const { return m_outputBuffer.GetTabWidth(); }
    void ClearOutput() { m_outputBuffer.Clear(); }

    // For streams created later; existing streams keep their type.
    virtual void SetDefaultOutputType(unsigned int type);
    unsigned int GetDefaultOutputType() const { return m_defaultOutputType; }

    // A new stream on the output buffer with the default output type. The
    // caller owns it and deletes it before these buffers.
    ConsoleOutputStream* CreateOutputStream();

    // 0 keeps no command; the oldest commands beyond the limit go at once.
    void SetMaxCommandsInHistory(unsigned int count);
    unsigned int GetMaxCommandsInHistory() const { return m_maxCommandsInHistory; }
    void ClearCommandHistory();
    // Appends as the newest entry, duplicates included, dropping the oldest
    // beyond the limit; an empty command is ignored.
    void PushCommandInHistory(const std::string& command);

    // Readers hold the history lock around GetNum... and GetCommand...
    void LockCommandHistory() const { m_historyLock.Enter(); }
    void UnlockCommandHistory() const { m_historyLock.Leave(); }
    unsigned int GetNumCommandsInHistory() const
    {
        return static_cast<unsigned int>(m_commandHistory.size());
    }
    // An index not below the count is a programming error (an assertion in
    // the debug build); it yields an empty text.
    const std::string& GetCommandFromHistory(unsigned int i) const;

private:
    ConsoleOutputBuffer m_outputBuffer;
    unsigned int m_defaultOutputType = OutputStream::e_ot_info;
    mutable CriticalSection m_historyLock;
    std::deque<std::string> m_commandHistory;
    unsigned int m_maxCommandsInHistory = 50;
};

} // namespace quillomard
