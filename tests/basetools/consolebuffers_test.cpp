#include "basetools/consolebuffers.h"
#include "basetools/effectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quillomard
{
namespace
{

using Lines = std::vector<std::pair<std::string, unsigned int>>;

Lines Snapshot(const ConsoleOutputBuffer& buffer)
{
    Lines lines;
    buffer.Lock();
    for (unsigned int i = 0; i < buffer.GetNumLines(); ++i)
    {
        unsigned int type = 99;
        const std::string& text = buffer.GetLine(i, type);
        lines.emplace_back(text, type);
    }
    buffer.Unlock();
    return lines;
}

void AppendLocked(ConsoleOutputBuffer& buffer, const std::string& text, unsigned int type)
{
    buffer.Lock();
    buffer.Append(text, type);
    buffer.Unlock();
}

// What a reader may rely on at any moment it holds the lock.
void ExpectConsistent(const ConsoleOutputBuffer& buffer)
{
    buffer.Lock();
    const unsigned int count = buffer.GetNumLines();
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, buffer.GetLineLimit());
    std::size_t widest = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        const std::string& line = buffer.GetLine(i);
        EXPECT_EQ(line.find_first_of("\n\t"), std::string::npos) << line;
        widest = std::max(widest, line.size());
    }
    EXPECT_EQ(buffer.GetMaxColumns(), widest);
    buffer.Unlock();
}

// Counts notifications and records what the buffer showed while telling.
class CountingObserver : public ConsoleOutputBuffer::Observer
{
public:
    void OnChanged(const ConsoleOutputBuffer& buffer) override
    {
        // The lock is recursive: reading inside the notification must not block.
        buffer.Lock();
        lastNumLines = buffer.GetNumLines();
        lastMaxColumns = buffer.GetMaxColumns();
        buffer.Unlock();
        ++count;
    }

    int count = 0;
    unsigned int lastNumLines = 0;
    unsigned int lastMaxColumns = 0;
};

TEST(ConsoleOutputBuffer, FreshAndClearedBufferHoldOneEmptyInfoLine)
{
    ConsoleOutputBuffer buffer;
    EXPECT_EQ(buffer.GetLineLimit(), 300u);
    EXPECT_EQ(buffer.GetTabWidth(), 4u);
    EXPECT_EQ(Snapshot(buffer), (Lines{{"", OutputStream::e_ot_info}}));
    EXPECT_EQ(buffer.GetMaxColumns(), 0u);

    CountingObserver observer;
    buffer.AddObserver(observer);
    AppendLocked(buffer, "some text\nmore", OutputStream::e_ot_error);
    observer.count = 0;
    buffer.Clear();
    EXPECT_EQ(observer.count, 1);
    EXPECT_EQ(Snapshot(buffer), (Lines{{"", OutputStream::e_ot_info}}));
    EXPECT_EQ(buffer.GetMaxColumns(), 0u);
    EXPECT_EQ(observer.lastMaxColumns, 0u);
    buffer.RemoveObserver(observer);
}

TEST(ConsoleOutputBuffer, AppendSplitsLinesAndOpensLinesOnTypeChanges)
{
    ConsoleOutputBuffer buffer;
    CountingObserver observer;
    buffer.AddObserver(observer);
    observer.count = 0;

    const struct
    {
        const char* text;
        unsigned int type;
        Lines expected;
        int notifications;
    } steps[] = {
        // The empty open line takes the new type.
        {"ab\ncd", 1, {{"ab", 1}, {"cd", 1}}, 1},
        // The open line has text: a new line for the new type.
        {"x", 2, {{"ab", 1}, {"cd", 1}, {"x", 2}}, 1},
        // A break for the type, then one for the line feed.
        {"\n", 0, {{"ab", 1}, {"cd", 1}, {"x", 2}, {"", 0}, {"", 0}}, 1},
        // Empty text of the open line's type: nothing at all.
        {"", 0, {{"ab", 1}, {"cd", 1}, {"x", 2}, {"", 0}, {"", 0}}, 0},
        // Empty text of another type on an empty open line: re-typed, nobody told.
        {"", 3, {{"ab", 1}, {"cd", 1}, {"x", 2}, {"", 0}, {"", 3}}, 0},
        // A carriage return is ordinary text; text ending in a line feed leaves
        // an empty open line of its type.
        {"r\rs\n", 3, {{"ab", 1}, {"cd", 1}, {"x", 2}, {"", 0}, {"r\rs", 3}, {"", 3}}, 1},
        {"tail", 3, {{"ab", 1}, {"cd", 1}, {"x", 2}, {"", 0}, {"r\rs", 3}, {"tail", 3}}, 1},
        // Empty text of another type after text: a new line, and observers told.
        {"", 4, {{"ab", 1}, {"cd", 1}, {"x", 2}, {"", 0}, {"r\rs", 3}, {"tail", 3}, {"", 4}}, 1},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(step.text)));
        AppendLocked(buffer, step.text, step.type);
        EXPECT_EQ(Snapshot(buffer), step.expected);
        EXPECT_EQ(observer.count, step.notifications);
        observer.count = 0;
        ExpectConsistent(buffer);
    }
    EXPECT_EQ(buffer.GetMaxColumns(), 4u);
    buffer.RemoveObserver(observer);
}

TEST(ConsoleOutputBuffer, TabsBecomeTabWidthBlanksWithoutTabStops)
{
    const struct
    {
        unsigned int tabWidth;
        unsigned int storedWidth;
        const char* before;
        const char* text;
        const char* expected;
    } cases[] = {
        {4, 4, "", "\tA", "    A"},
        {4, 4, "xyz", "\tA", "xyz    A"},
        {2, 2, "", "a\t\tb", "a    b"},
        {0, 1, "", "\t\t", "  "},
        {8, 8, "", "a\tb\tc", "a        b        c"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        ConsoleOutputBuffer buffer;
        AppendLocked(buffer, c.before, 0);
        CountingObserver observer;
        buffer.AddObserver(observer);
        observer.count = 0;
        buffer.SetTabWidth(c.tabWidth);
        EXPECT_EQ(observer.count, 0);
        EXPECT_EQ(buffer.GetTabWidth(), c.storedWidth);
        AppendLocked(buffer, c.text, 0);
        EXPECT_EQ(Snapshot(buffer), (Lines{{c.expected, 0}}));
        EXPECT_EQ(buffer.GetMaxColumns(), std::string(c.expected).size());
        buffer.RemoveObserver(observer);
    }

    // The width applies to text appended later only.
    ConsoleOutputBuffer buffer;
    AppendLocked(buffer, "\t|", 0);
    buffer.SetTabWidth(1);
    AppendLocked(buffer, "\t|", 0);
    EXPECT_EQ(Snapshot(buffer), (Lines{{"    | |", 0}}));
}

// A line of multi-byte UTF-8 text is as wide as its characters, also when
// a character's bytes arrive in two appends, and keeps that width when it
// leaves at the line limit.
TEST(ConsoleOutputBuffer, WidthsCountCharactersNotBytes)
{
    ConsoleOutputBuffer buffer(2);
    AppendLocked(buffer, "\xC3\xA9t\xC3\xA9\n", 0); // été: 3 characters, 5 bytes
    EXPECT_EQ(buffer.GetMaxColumns(), 3u);
    AppendLocked(buffer, "\xE2\x82", 0);
    AppendLocked(buffer, "\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 0); // four euro signs
    EXPECT_EQ(buffer.GetMaxColumns(), 4u);
    AppendLocked(buffer, "\nab", 0);
    EXPECT_EQ(buffer.GetMaxColumns(), 4u);
    AppendLocked(buffer, "\n", 0);
    EXPECT_EQ(buffer.GetMaxColumns(), 2u);
}

TEST(ConsoleOutputBuffer, LineLimitDropsOldestLinesAndKeepsWidthOfWhatRemains)
{
    {
        ConsoleOutputBuffer single(1);
        AppendLocked(single, "ab\ncd", 0);
        EXPECT_EQ(Snapshot(single), (Lines{{"cd", 0}}));
        AppendLocked(single, "\n", 0);
        EXPECT_EQ(Snapshot(single), (Lines{{"", 0}}));
        EXPECT_EQ(single.GetMaxColumns(), 0u);
    }
    {
        ConsoleOutputBuffer buffer(0);
        EXPECT_EQ(buffer.GetLineLimit(), 1u);
        buffer.SetLineLimit(0);
        EXPECT_EQ(buffer.GetLineLimit(), 1u);
    }

    ConsoleOutputBuffer buffer(10);
    AppendLocked(buffer, "the longest line\nmid line\nshort\nlonger one\nend", 1);
    CountingObserver observer;
    buffer.AddObserver(observer);
    observer.count = 0;

    buffer.SetLineLimit(3);
    EXPECT_EQ(observer.count, 1);
    EXPECT_EQ(Snapshot(buffer), (Lines{{"short", 1}, {"longer one", 1}, {"end", 1}}));
    EXPECT_EQ(buffer.GetMaxColumns(), 10u);
    // Observers already see the width of what remains.
    EXPECT_EQ(observer.lastMaxColumns, 10u);
    EXPECT_EQ(observer.lastNumLines, 3u);

    // New lines push the oldest out as they come.
    AppendLocked(buffer, "\nx\ny", 1);
    EXPECT_EQ(Snapshot(buffer), (Lines{{"end", 1}, {"x", 1}, {"y", 1}}));
    EXPECT_EQ(buffer.GetMaxColumns(), 3u);

    // Raising the limit keeps every line and still tells.
    observer.count = 0;
    buffer.SetLineLimit(50);
    EXPECT_EQ(observer.count, 1);
    EXPECT_EQ(buffer.GetNumLines(), 3u);
    buffer.RemoveObserver(observer);
}

// The cached width must equal a full scan after any mix of appends, breaks,
// type changes and limit changes; a fixed pseudo-random script covers the
// histogram's bookkeeping far beyond hand-written cases.
TEST(ConsoleOutputBuffer, CachedWidthMatchesAScanAfterAnyScript)
{
    ConsoleOutputBuffer buffer(7);
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t range)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    const char pieces[] = "abcdefgh\n\n\t";
    for (int step = 0; step < 2000; ++step)
    {
        std::string text;
        const std::uint32_t length = next(12);
        for (std::uint32_t i = 0; i < length; ++i)
            text += pieces[next(sizeof pieces - 1)];
        AppendLocked(buffer, text, next(3));
        if (next(50) == 0)
            buffer.SetLineLimit(1 + next(10));
        if (next(97) == 0)
            buffer.SetTabWidth(next(4));
        if (next(400) == 0)
            buffer.Clear();
        ExpectConsistent(buffer);
        if (HasFailure())
            FAIL() << "at step " << step;
    }
}

TEST(ConsoleOutputBuffer, ObserversRegisterOnceAndAreToldInOrder)
{
    ConsoleOutputBuffer buffer;
    std::vector<std::string> told;
    class NamedObserver : public ConsoleOutputBuffer::Observer
    {
    public:
        NamedObserver(std::vector<std::string>& told, std::string name)
            : m_told(told), m_name(std::move(name))
        {
        }
        void OnChanged(const ConsoleOutputBuffer&) override { m_told.push_back(m_name); }

    private:
        std::vector<std::string>& m_told;
        std::string m_name;
    };
    NamedObserver first(told, "first"), second(told, "second");

    buffer.AddObserver(first);
    EXPECT_EQ(told, (std::vector<std::string>{"first"}));
    buffer.AddObserver(second);
    // Again: registered once, but everybody is told.
    buffer.AddObserver(first);
    EXPECT_EQ(told, (std::vector<std::string>{"first", "first", "second", "first", "second"}));

    told.clear();
    AppendLocked(buffer, "x", 0);
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));

    told.clear();
    buffer.RemoveObserver(first);
    buffer.RemoveObserver(first); // no longer registered: nothing happens
    EXPECT_TRUE(told.empty());
    AppendLocked(buffer, "y", 0);
    EXPECT_EQ(told, (std::vector<std::string>{"second"}));
    buffer.RemoveObserver(second);
}

// Records its name when told, then runs its action once.
class ActingObserver : public ConsoleOutputBuffer::Observer
{
public:
    ActingObserver(std::vector<std::string>& told, std::string name)
        : m_told(told), m_name(std::move(name))
    {
    }
    void OnChanged(const ConsoleOutputBuffer&) override
    {
        m_told.push_back(m_name);
        if (const std::function<void()> act = std::exchange(action, nullptr))
            act();
    }

    std::function<void()> action;

private:
    std::vector<std::string>& m_told;
    std::string m_name;
};

TEST(ConsoleOutputBuffer, ObserversThatChangeTheListWhileToldSkipNoOther)
{
    ConsoleOutputBuffer buffer;
    std::vector<std::string> told;
    ActingObserver remover(told, "remover"), a(told, "a"), b(told, "b"), late(told, "late");
    for (ActingObserver* observer : {&remover, &a, &b})
        buffer.AddObserver(*observer);

    // The remover leaving does not cost a its call.
    told.clear();
    remover.action = [&]
    {
        buffer.RemoveObserver(remover);
    };
    AppendLocked(buffer, "x", 0);
    EXPECT_EQ(told, (std::vector<std::string>{"remover", "a", "b"}));

    // a removes b before its turn and adds late, which tells everybody listed
    // then at once; the change under way reaches late no more.
    told.clear();
    a.action = [&]
    {
        buffer.RemoveObserver(b);
        buffer.AddObserver(late);
    };
    AppendLocked(buffer, "y", 0);
    EXPECT_EQ(told, (std::vector<std::string>{"a", "a", "late"}));

    told.clear();
    AppendLocked(buffer, "z", 0);
    EXPECT_EQ(told, (std::vector<std::string>{"a", "late"}));
    buffer.RemoveObserver(a);
    buffer.RemoveObserver(late);
}

TEST(ConsoleOutputBuffer, OutOfRangeLineIsAnAssertionAndReadsEmpty)
{
    ConsoleOutputBuffer buffer;
    AppendLocked(buffer, "only", 2);
    testing::internal::CaptureStderr();
    unsigned int type = 77;
    buffer.Lock();
    EXPECT_EQ(buffer.GetLine(1), "");
    EXPECT_EQ(buffer.GetLine(5, type), "");
    buffer.Unlock();
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(type, 77u);
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Index out of range."), std::string::npos) << shown;
#else
    EXPECT_EQ(shown, "");
#endif
}

TEST(ConsoleOutputStream, TextReachesTheBufferAtFlushesUnderTheStreamsType)
{
    ConsoleOutputBuffer buffer;
    CountingObserver observer;
    buffer.AddObserver(observer);
    observer.count = 0;
    {
        ConsoleOutputStream stream(buffer, OutputStream::e_ot_warning);
        EXPECT_EQ(stream.GetCurrentOutputType(), OutputStream::e_ot_warning);

        stream << "pending " << 42;
        EXPECT_EQ(observer.count, 0);
        EXPECT_EQ(Snapshot(buffer), (Lines{{"", 0}}));

        // The same type changes nothing and flushes nothing.
        stream.SetCurrentOutputType(OutputStream::e_ot_warning);
        EXPECT_EQ(observer.count, 0);

        stream << std::endl;
        EXPECT_EQ(observer.count, 1);
        EXPECT_EQ(Snapshot(buffer), (Lines{{"pending 42", 1}, {"", 1}}));

        // An effector that changes the type files the earlier text under the old one.
        stream << "warned" << e_error << "failed" << newline << e_info;
        EXPECT_EQ(Snapshot(buffer),
                  (Lines{{"pending 42", 1}, {"warned", 1}, {"failed", 2}, {"", 2}}));

        // A flush of nothing after a type change opens a line only after text.
        stream << "open" << std::flush;
        stream.SetCurrentOutputType(OutputStream::e_ot_debug);
        stream << std::flush;
        EXPECT_EQ(Snapshot(buffer).back(), (std::pair<std::string, unsigned int>("", 6)));

        // Pending text is delivered when the stream goes.
        stream << "last words";
    }
    const Lines lines = Snapshot(buffer);
    EXPECT_EQ(lines.back(), (std::pair<std::string, unsigned int>("last words", 6)));
    ExpectConsistent(buffer);
    buffer.RemoveObserver(observer);
}

TEST(ConsoleOutputStream, FailedAppendSetsBadbitAndReleasesTheLock)
{
    class ThrowingObserver : public ConsoleOutputBuffer::Observer
    {
    public:
        void OnChanged(const ConsoleOutputBuffer&) override
        {
            if (armed)
                throw std::runtime_error("observer failed");
        }
        bool armed = false;
    };
    ConsoleOutputBuffer buffer;
    ThrowingObserver observer;
    buffer.AddObserver(observer);
    observer.armed = true;

    ConsoleOutputStream stream(buffer, 0);
    stream << "text" << std::flush;
    EXPECT_TRUE(stream.bad());
    // The text went in before the observer failed; the buffer stays consistent.
    EXPECT_EQ(Snapshot(buffer), (Lines{{"text", 0}}));
    ExpectConsistent(buffer);

    // Another thread can take the lock, so the flush left it.
    std::thread other(
        [&buffer]
        {
            buffer.Lock();
            buffer.Unlock();
        });
    other.join();
    observer.armed = false;
    buffer.RemoveObserver(observer);
}

TEST(ConsoleBuffers, DefaultsForwardingAndStreamTypes)
{
    ConsoleBuffers console;
    EXPECT_EQ(console.GetMaxOutputLines(), 300u);
    EXPECT_EQ(console.GetOutputTabWidth(), 4u);
    EXPECT_EQ(console.GetMaxCommandsInHistory(), 50u);
    EXPECT_EQ(console.GetDefaultOutputType(), OutputStream::e_ot_info);
    EXPECT_EQ(console.GetNumCommandsInHistory(), 0u);

    console.SetMaxOutputLines(2);
    console.SetOutputTabWidth(0);
    EXPECT_EQ(console.GetOutputBuffer().GetLineLimit(), 2u);
    EXPECT_EQ(console.GetOutputBuffer().GetTabWidth(), 1u);

    std::unique_ptr<ConsoleOutputStream> info(console.CreateOutputStream());
    console.SetDefaultOutputType(OutputStream::e_ot_echo);
    std::unique_ptr<ConsoleOutputStream> echo(console.CreateOutputStream());
    EXPECT_EQ(info->GetCurrentOutputType(), OutputStream::e_ot_info);
    EXPECT_EQ(echo->GetCurrentOutputType(), OutputStream::e_ot_echo);

    *info << "a\tb" << std::flush;
    *echo << "c" << std::flush;
    EXPECT_EQ(Snapshot(console.GetOutputBuffer()), (Lines{{"a b", 0}, {"c", 5}}));

    // Clearing the output gives an info line, whatever the default type.
    console.ClearOutput();
    EXPECT_EQ(Snapshot(console.GetOutputBuffer()), (Lines{{"", 0}}));
}

TEST(ConsoleBuffers, CommandHistoryKeepsTheNewestWithinTheLimit)
{
    ConsoleBuffers console;
    const auto history = [&console]
    {
        std::vector<std::string> commands;
        console.LockCommandHistory();
        for (unsigned int i = 0; i < console.GetNumCommandsInHistory(); ++i)
            commands.push_back(console.GetCommandFromHistory(i));
        console.UnlockCommandHistory();
        return commands;
    };

    console.SetMaxCommandsInHistory(3);
    console.PushCommandInHistory("help");
    console.PushCommandInHistory("");
    console.PushCommandInHistory("help");
    console.PushCommandInHistory("list");
    EXPECT_EQ(history(), (std::vector<std::string>{"help", "help", "list"}));
    // One more than the limit drops exactly the oldest.
    console.PushCommandInHistory("alias");
    EXPECT_EQ(history(), (std::vector<std::string>{"help", "list", "alias"}));

    // Lowering the limit drops the oldest at once; 0 keeps nothing.
    console.SetMaxCommandsInHistory(1);
    EXPECT_EQ(history(), (std::vector<std::string>{"alias"}));
    console.SetMaxCommandsInHistory(0);
    EXPECT_EQ(console.GetMaxCommandsInHistory(), 0u);
    console.PushCommandInHistory("gone");
    EXPECT_TRUE(history().empty());

    console.SetMaxCommandsInHistory(5);
    console.PushCommandInHistory("a");
    console.PushCommandInHistory("b");
    console.ClearCommandHistory();
    EXPECT_TRUE(history().empty());

    console.PushCommandInHistory("only");
    testing::internal::CaptureStderr();
    console.LockCommandHistory();
    EXPECT_EQ(console.GetCommandFromHistory(1), "");
    console.UnlockCommandHistory();
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Input-command index out of range."), std::string::npos) << shown;
#else
    EXPECT_EQ(shown, "");
#endif
}

// Several writers on one buffer, a reader and a history writer at once. The
// interleaving varies; the outcome checked here does not.
TEST(ConsoleBuffers, ConcurrentWritersLoseNothingAndKeepTheirOrder)
{
    constexpr unsigned int kWriters = 4;
    constexpr unsigned int kLinesEach = 300;
    ConsoleBuffers console;
    console.SetMaxOutputLines(kWriters * kLinesEach + 1);
    ConsoleOutputBuffer& buffer = console.GetOutputBuffer();
    CountingObserver observer;
    buffer.AddObserver(observer);
    observer.count = 0;

    std::vector<std::thread> threads;
    for (unsigned int w = 0; w < kWriters; ++w)
        threads.emplace_back(
            [&console, w]
            {
                std::unique_ptr<ConsoleOutputStream> stream(console.CreateOutputStream());
                stream->SetCurrentOutputType(w + 1);
                for (unsigned int n = 0; n < kLinesEach; ++n)
                    *stream << "writer " << w << " line\t" << n << std::endl;
            });
    threads.emplace_back(
        [&buffer]
        {
            for (int i = 0; i < 200; ++i)
                ExpectConsistent(buffer);
        });
    threads.emplace_back(
        [&console]
        {
            for (int i = 0; i < 120; ++i)
                console.PushCommandInHistory("command " + std::to_string(i));
        });
    for (std::thread& thread : threads)
        thread.join();

    // Every flush appended text, so each told the observer once.
    EXPECT_EQ(observer.count, static_cast<int>(kWriters * kLinesEach));
    const Lines lines = Snapshot(buffer);
    ASSERT_EQ(lines.size(), kWriters * kLinesEach + 1);
    EXPECT_EQ(lines.back().first, "");
    std::vector<unsigned int> nextOf(kWriters, 0);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    {
        const unsigned int w = lines[i].second - 1;
        ASSERT_LT(w, kWriters) << lines[i].first;
        EXPECT_EQ(lines[i].first,
                  "writer " + std::to_string(w) + " line    " + std::to_string(nextOf[w]));
        ++nextOf[w];
    }
    EXPECT_EQ(nextOf, std::vector<unsigned int>(kWriters, kLinesEach));
    ExpectConsistent(buffer);

    console.LockCommandHistory();
    ASSERT_EQ(console.GetNumCommandsInHistory(), 50u);
    EXPECT_EQ(console.GetCommandFromHistory(0), "command 70");
    EXPECT_EQ(console.GetCommandFromHistory(49), "command 119");
    console.UnlockCommandHistory();
    buffer.RemoveObserver(observer);
}

} // namespace
} // namespace quillomard
