/*
 * Turns text written to streams into typed, width-counted lines and keeps a separate history of
 * commands. Text collects in a stream's string buffer until a flush calls sync, which locks the
 * output buffer and hands the text to Append under the stream's current type. Append expands tabs,
 * splits at line feeds and works only on the last line; older lines are only read or dropped from
 * the front. A map from line width to the number of lines with that width is updated with each
 * line change, so the widest line is known without a scan. Changes to the content end by caching
 * that width and then telling the observers.
 */
#include "basetools/consolebuffers.h"

#include "basetools/assertion.h"
#include "basetools/snapshotwalk.h"
#include "basetools/stringutils.h"

#include <algorithm>
#include <utility>

namespace quillomard
{

namespace
{

const std::string& EmptyText()
{
    // The accessors return references, so an index out of range needs an empty string that
    // outlives the call.
    static const std::string empty;
    return empty;
}

} // namespace

// ---- ConsoleOutputBuffer ------------------------------------------------------

ConsoleOutputBuffer::Observer::~Observer() = default;

ConsoleOutputBuffer::ConsoleOutputBuffer(unsigned int lineLimit)
{
    // SetLineLimit runs here while there are no lines and no width counts yet. Clear must come
    // before any Append because it creates the first open line, which Append reaches through
    // back().
    SetLineLimit(lineLimit);
    SetTabWidth(4);
    Clear();
}

ConsoleOutputBuffer::~ConsoleOutputBuffer() = default;

void ConsoleOutputBuffer::AddObserver(Observer& observer)
{
    CriticalSectionSentry sentry(m_lock);
    if (std::find(m_observers.begin(), m_observers.end(), &observer) == m_observers.end())
        m_observers.push_back(&observer);
    NotifyObservers();
}

void ConsoleOutputBuffer::RemoveObserver(Observer& observer)
{
    CriticalSectionSentry sentry(m_lock);
    const auto found = std::find(m_observers.begin(), m_observers.end(), &observer);
    if (found != m_observers.end())
        m_observers.erase(found);
}

void ConsoleOutputBuffer::SetLineLimit(unsigned int lineLimit)
{
    CriticalSectionSentry sentry(m_lock);
    // With a limit of 0, DiscardLines would remove the open line too, and Append would have no
    // last line to write to.
    m_lineLimit = std::max(lineLimit, 1u);
    DiscardLines();
    CacheMaxColumns();
    NotifyObservers();
}

void ConsoleOutputBuffer::SetTabWidth(unsigned int tabWidth)
{
    CriticalSectionSentry sentry(m_lock);
    // A width of 0 would make a tab vanish and join the words on either side of it.
    m_tabWidth = std::max(tabWidth, 1u);
}

void ConsoleOutputBuffer::Clear()
{
    CriticalSectionSentry sentry(m_lock);
    // Built aside first: a failed allocation leaves the old content whole.
    std::deque<Line> lines;
    lines.push_back(Line{std::string(), OutputStream::e_ot_info, 0});
    decltype(m_columnCounts) columnCounts;
    // One line of width 0 is counted, matching the single empty line above. The counts must always
    // add up to the number of lines.
    columnCounts.emplace(0u, 1u);
    m_lines.swap(lines);
    m_columnCounts.swap(columnCounts);
    CacheMaxColumns();
    NotifyObservers();
}

void ConsoleOutputBuffer::Append(const std::string& text, unsigned int type)
{
    try
    {
        // Remembers that the type change already opened a line, so that an empty text still
        // reaches the notification at the end.
        bool broke = false;
        Line& open = m_lines.back();
        if (type != open.type)
        {
            if (!open.text.empty())
            {
                // With a line limit of 1 this drops the very line that open refers to, so open
                // must not be used after this call.
                BreakLine(type);
                broke = true;
            }
            else
            {
                open.type = type;
            }
        }
        if (text.empty())
        {
            if (!broke)
                return;
        }
        else
        {
            std::string pending;
            pending.reserve(2 * text.size());
            // Text is gathered per line and appended in one piece, so the width counts change once
            // per segment and not per character. With tab width 4, "ab\n\tc" appends "ab", breaks
            // the line, then appends four blanks and "c". The pending text has to go in before the
            // break, because AppendToLastLine always writes to the newest line.
            for (const char c : text)
            {
                if (c == '\t')
                {
                    pending.append(m_tabWidth, ' ');
                }
                else if (c == '\n')
                {
                    if (!pending.empty())
                        AppendToLastLine(pending);
                    BreakLine(type);
                    pending.clear();
                }
                else
                {
                    pending.push_back(c);
                }
            }
            if (!pending.empty())
                AppendToLastLine(pending);
        }
    }
    catch (...)
    {
        // What was appended stays; the width and the observers catch up with it.
        CacheMaxColumns();
        NotifyObservers();
        throw;
    }
    // The width is cached before the observers are told, since they may read GetMaxColumns from
    // their callback.
    CacheMaxColumns();
    NotifyObservers();
}

const std::string& ConsoleOutputBuffer::GetLine(unsigned int i) const
{
    ASSERT(i < m_lines.size(), "Index out of range.");
    if (i >= m_lines.size())
        return EmptyText();
    return m_lines[i].text;
}

const std::string& ConsoleOutputBuffer::GetLine(unsigned int i, unsigned int& type) const
{
    ASSERT(i < m_lines.size(), "Index out of range.");
    if (i >= m_lines.size())
        return EmptyText();
    type = m_lines[i].type;
    return m_lines[i].text;
}

void ConsoleOutputBuffer::DiscardLines()
{
    while (m_lines.size() > m_lineLimit)
    {
        // The width is read from the line itself, so its count is released before the line is
        // popped.
        ReleaseColumnCount(m_lines.front().columns);
        m_lines.pop_front();
    }
}

void ConsoleOutputBuffer::BreakLine(unsigned int type)
{
    // Counting comes first because it may allocate; if the push then fails, the count is taken
    // back. The limit is applied after the push: at 300 of 300 lines there are briefly 301, then
    // the oldest goes.
    AddColumnCount(0);
    try
    {
        m_lines.push_back(Line{std::string(), type, 0});
    }
    catch (...)
    {
        ReleaseColumnCount(0);
        throw;
    }
    DiscardLines();
}

void ConsoleOutputBuffer::AppendToLastLine(const std::string& segment)
{
    // The new width is counted before the text grows, so a failure on either
    // allocation leaves text and counts matching. A character split between
    // appends adds its width with its first byte (continuation bytes count
    // nothing).
    Line& line = m_lines.back();
    const unsigned int oldColumns = line.columns;
    const unsigned int newColumns = oldColumns + CountUtf8Characters(segment);
    // A line going from 3 to 5 columns adds a count for 5, grows the text, then releases the count
    // for 3. If the segment adds no columns, the same count rises by one and falls again, so the
    // entry survives.
    AddColumnCount(newColumns);
    try
    {
        line.text.append(segment);
    }
    catch (...)
    {
        ReleaseColumnCount(newColumns);
        throw;
    }
    line.columns = newColumns;
    ReleaseColumnCount(oldColumns);
}

void ConsoleOutputBuffer::AddColumnCount(unsigned int length)
{
    // A width not seen before starts at 0 and becomes 1; only this case adds a map entry.
    ++m_columnCounts[length];
}

void ConsoleOutputBuffer::ReleaseColumnCount(unsigned int length)
{
    const auto found = m_columnCounts.find(length);
    ASSERT(found != m_columnCounts.end(), "Line length was not counted.");
    if (found == m_columnCounts.end())
        return;
    // Entries at zero must be erased, or CacheMaxColumns would go on reporting a width that no
    // line has any more.
    if (--found->second == 0)
        m_columnCounts.erase(found);
}

void ConsoleOutputBuffer::CacheMaxColumns()
{
    // The map sorts in descending order, so its first key is the largest width. It is empty only
    // during construction, before Clear has run.
    m_maxColumns = m_columnCounts.empty() ? 0 : m_columnCounts.begin()->first;
}

void ConsoleOutputBuffer::NotifyObservers()
{
    // An observer may add and remove observers, itself too, while it is told.
    SnapshotWalk<Observer> walk(m_observers);
    while (Observer* const observer = walk.Next())
        observer->OnChanged(*this);
}

// ---- ConsoleOutputStream ------------------------------------------------------

ConsoleOutputStream::ConsoleOutputStreamBuffer::ConsoleOutputStreamBuffer(
    ConsoleOutputBuffer& outputBuffer, unsigned int type)
    : std::stringbuf(std::ios::in | std::ios::out), m_outputBuffer(&outputBuffer),
      m_currentType(type)
{
}

int ConsoleOutputStream::ConsoleOutputStreamBuffer::sync()
{
    // Moving the text out empties the stream buffer, so text whose append fails is not delivered a
    // second time by the next flush.
    std::string text = std::move(*this).str();
    int result = 0;
    // Append expects its caller to hold the lock. Exceptions are caught below, so the Unlock is
    // reached on both paths.
    m_outputBuffer->Lock();
    try
    {
        m_outputBuffer->Append(text, m_currentType);
    }
    catch (...)
    {
        result = -1;
    }
    m_outputBuffer->Unlock();
    // The collected text's storage becomes the next collection's.
    text.clear();
    str(std::move(text));
    return result;
}

ConsoleOutputStream::ConsoleOutputStream(ConsoleOutputBuffer& outputBuffer, unsigned int type)
    : OutputStream(&m_buffer), m_buffer(outputBuffer, type)
{
}

ConsoleOutputStream::~ConsoleOutputStream()
{
    // The buffer outlives its streams, so what is still pending is delivered
    // rather than lost. The member buffer goes before the base flushes, hence
    // the detach.
    exceptions(std::ios::goodbit);
    try
    {
        m_buffer.pubsync();
    }
    catch (...)
    {
    }
    // Setting a null buffer sets badbit, which would throw from the destructor if the exception
    // mask had not been cleared first.
    std::ostream::rdbuf(nullptr);
}

void ConsoleOutputStream::SetCurrentOutputType(unsigned int type)
{
    if (type == m_buffer.GetCurrentOutputType())
        return;
    // sync reads the type at the moment of the flush, so the flush has to precede the change.
    flush();
    m_buffer.SetCurrentOutputType(type);
}

ConsoleOutputStream::ConsoleOutputStreamBuffer* ConsoleOutputStream::rdbuf() const
{
    return &m_buffer;
}

// ---- ConsoleBuffers -----------------------------------------------------------

ConsoleBuffers::ConsoleBuffers() : m_outputBuffer(300) {}

ConsoleBuffers::~ConsoleBuffers() = default;

void ConsoleBuffers::SetDefaultOutputType(unsigned int type)
{
    m_defaultOutputType = type;
}

ConsoleOutputStream* ConsoleBuffers::CreateOutputStream()
{
    return new ConsoleOutputStream(m_outputBuffer, m_defaultOutputType);
}

void ConsoleBuffers::SetMaxCommandsInHistory(unsigned int count)
{
    CriticalSectionSentry sentry(m_historyLock);
    m_maxCommandsInHistory = count;
    // A count of 0 empties the history.
    while (m_commandHistory.size() > m_maxCommandsInHistory)
        m_commandHistory.pop_front();
}

void ConsoleBuffers::ClearCommandHistory()
{
    CriticalSectionSentry sentry(m_historyLock);
    m_commandHistory.clear();
}

void ConsoleBuffers::PushCommandInHistory(const std::string& command)
{
    if (command.empty())
        return;
    CriticalSectionSentry sentry(m_historyLock);
    m_commandHistory.push_back(command);
    // Trimming after the push means that with a limit of 0 the new command itself is dropped
    // again.
    while (m_commandHistory.size() > m_maxCommandsInHistory)
        m_commandHistory.pop_front();
}

// Takes no lock itself, because the returned reference points into the history and must stay
// guarded by the caller's lock for as long as it is used.
const std::string& ConsoleBuffers::GetCommandFromHistory(unsigned int i) const
{
    ASSERT(i < m_commandHistory.size(), "Input-command index out of range.");
    if (i >= m_commandHistory.size())
        return EmptyText();
    return m_commandHistory[i];
}

} // namespace quillomard
