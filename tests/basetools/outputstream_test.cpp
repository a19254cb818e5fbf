/*
 * Checks streams that file text under an output type and a fan-out stream that passes collected
 * text on to a list of targets. RecordingStream keeps a piece of text with its type at each
 * synchronisation, and InspectableFanOut exposes the pending text and the number of targets. Text
 * written to the fan-out waits in its buffer until a flush, and changes to the target list flush
 * before they take effect, so the moment of a call decides who receives what. The last tests cover
 * targets that throw, that alter the list while being served, or that lead back to the sender.
 */
#include "basetools/effectors.h"
#include "basetools/outputstream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace quillomard
{
namespace
{

// A typed receiver, as the console stream is: every synchronisation files the
// collected text under the current type.
class RecordingStream : public OutputStream
{
public:
    struct Piece
    {
        unsigned int type;
        std::string text;
        bool operator==(const Piece&) const = default;
    };

    // The base is constructed before m_buffer, so at this point its constructor may store the
    // address but must not use the buffer.
    RecordingStream() : OutputStream(&m_buffer) {}
    // m_buffer is destroyed before the base stream. The remaining text is therefore flushed while
    // the buffer still exists, and the stream is detached from it afterwards.
    ~RecordingStream() override
    {
        flush();
        std::ostream::rdbuf(nullptr);
    }

    // Changes the type without flushing, so text still in the buffer would be filed under the new
    // type. Callers that care must flush first.
    void SetCurrentOutputType(unsigned int type) override { m_buffer.type = type; }

    unsigned int Type() const { return m_buffer.type; }
    const std::vector<Piece>& Pieces() const { return m_buffer.pieces; }
    int Syncs() const { return m_buffer.syncs; }

private:
    struct Buffer : std::stringbuf
    {
        unsigned int type = 0;
        std::vector<Piece> pieces;
        int syncs = 0;

        // Counts a synchronisation even when nothing is waiting, but files a piece only for
        // non-empty text. Clearing the string keeps text from being filed twice, and 0 reports
        // success to the stream.
        int sync() override
        {
            ++syncs;
            if (!str().empty())
                pieces.push_back({type, str()});
            str("");
            return 0;
        }
    };
    Buffer m_buffer;
};

// Shows what the fan-out stream holds back and whom it serves.
class InspectableFanOut : public ControlledOutputStream
{
public:
    std::string Pending() const { return rdbuf()->str(); }
    std::size_t TargetCount() const { return GetOutputTargets().size(); }
};

TEST(OutputStream, TypeEffectorsReachOnlyTypedStreams)
{
    RecordingStream typed;
    // e_info comes last because 0 is also the initial type: here the step from 6 back to 0 proves
    // that it has an effect.
    const struct
    {
        const SetOutputTypeEffector& effector;
        unsigned int type;
    } cases[] = {{e_warning, 1}, {e_error, 2}, {e_attention, 3}, {e_query, 4},
                 {e_echo, 5},    {e_debug, 6}, {e_info, 0}};
    for (const auto& c : cases)
    {
        typed << c.effector;
        EXPECT_EQ(typed.Type(), c.type);
    }

    // On an ordinary stream the effector must leave no text, no error state and no changed
    // formatting.
    std::ostringstream plain;
    plain.precision(3);
    plain << "a" << e_warning << "b";
    EXPECT_EQ(plain.str(), "ab");
    EXPECT_TRUE(plain.good());
    EXPECT_EQ(plain.precision(), 3);
}

TEST(OutputStream, TypedTextIsFiledUnderTheTypeInForceAtTheFlush)
{
    RecordingStream typed;
    typed << e_error << "bad" << std::endl << e_info << "fine" << newline;
    // newline ends the line without a flush, so "fine" is not filed yet; the explicit flush below
    // does that.
    EXPECT_EQ(typed.Pieces(), (std::vector<RecordingStream::Piece>{{2, "bad\n"}}));
    typed.flush();
    EXPECT_EQ(typed.Pieces().back(), (RecordingStream::Piece{0, "fine\n"}));
}

TEST(ControlledOutputStream, DeliversCollectedTextInOnePieceOnSync)
{
    InspectableFanOut fanOut;
    RecordingStream first;
    std::ostringstream second;
    fanOut.AddOutputTarget(first);
    fanOut.AddOutputTarget(second);
    // Taken after the targets were added, so that synchronisations caused by adding them do not
    // count.
    const int syncsBefore = first.Syncs();

    fanOut << "frame " << 42 << newline << "done";
    EXPECT_TRUE(first.Pieces().empty());
    EXPECT_EQ(second.str(), "");
    EXPECT_EQ(fanOut.Pending(), "frame 42\ndone");

    fanOut << std::endl;
    EXPECT_EQ(first.Pieces(), (std::vector<RecordingStream::Piece>{{0, "frame 42\ndone\n"}}));
    // A single synchronisation for the whole text shows that the fan-out does not flush its target
    // for every insertion.
    EXPECT_EQ(first.Syncs(), syncsBefore + 1);
    EXPECT_EQ(second.str(), "frame 42\ndone\n");
    EXPECT_EQ(fanOut.Pending(), "");

    fanOut << "more" << std::flush;
    EXPECT_EQ(second.str(), "frame 42\ndone\nmore");
    EXPECT_TRUE(fanOut.good());
}

TEST(ControlledOutputStream, TextWithoutTargetsIsDiscarded)
{
    InspectableFanOut fanOut;
    fanOut << "lost" << std::endl;
    EXPECT_EQ(fanOut.Pending(), "");

    // AddOutputTarget flushes before it adds, so this is lost as well.
    std::ostringstream target;
    fanOut << "also lost";
    fanOut.AddOutputTarget(target);
    fanOut << "kept" << std::flush;
    EXPECT_EQ(target.str(), "kept");
}

TEST(ControlledOutputStream, TargetListOperationsFlushFirst)
{
    InspectableFanOut fanOut;
    std::ostringstream a, b, stranger;
    fanOut.AddOutputTarget(a);
    // The second call leaves one entry; with two, the stream would receive each text twice.
    fanOut.AddOutputTarget(a);
    EXPECT_EQ(fanOut.TargetCount(), 1u);

    fanOut << "1";
    fanOut.AddOutputTarget(b); // "1" goes to a only
    fanOut << "2";
    fanOut.RemoveOutputTarget(stranger); // only flushes
    EXPECT_EQ(fanOut.TargetCount(), 2u);
    fanOut << "3";
    // The flush happens while a is still listed, so "3" reaches it. In the same way "4" reaches b
    // before the list is emptied, and "5" finds no target.
    fanOut.RemoveOutputTarget(a);
    fanOut << "4";
    fanOut.RemoveAllOutputTargets();
    EXPECT_EQ(fanOut.TargetCount(), 0u);
    fanOut << "5" << std::endl;

    EXPECT_EQ(a.str(), "123");
    EXPECT_EQ(b.str(), "234");
    EXPECT_EQ(stranger.str(), "");
}

TEST(ControlledOutputStream, OutputTypeFollowsThePendingText)
{
    InspectableFanOut fanOut;
    RecordingStream console;
    std::ostringstream file;

    // Without targets nothing happens, and the pending text stays.
    fanOut << "early";
    fanOut.SetCurrentOutputType(OutputStream::e_ot_error);
    EXPECT_EQ(fanOut.Pending(), "early");

    // Adding the first target flushes "early" to an empty list, so it is lost. The error type set
    // before is not carried over either: "note " arrives under type 0.
    fanOut.AddOutputTarget(console);
    fanOut.AddOutputTarget(file);
    fanOut << "note ";
    // The effector first delivers "note " under the old type and then switches the console to 1.
    // Without that flush both texts would be filed as a warning.
    fanOut << e_warning << "careful" << std::endl << e_info;
    EXPECT_EQ(console.Pieces(),
              (std::vector<RecordingStream::Piece>{{0, "note "}, {1, "careful\n"}}));
    EXPECT_EQ(console.Type(), 0u);
    EXPECT_EQ(file.str(), "note careful\n");
}

TEST(ControlledOutputStream, DestructionDeliversNothing)
{
    RecordingStream target;
    {
        ControlledOutputStream fanOut;
        fanOut.AddOutputTarget(target);
        fanOut << "sent" << std::endl << "dropped";
    }
    EXPECT_EQ(target.Pieces(), (std::vector<RecordingStream::Piece>{{0, "sent\n"}}));
    // The later flush adds a synchronisation but no piece, which shows that "dropped" is not
    // waiting in the target's own buffer either.
    const int syncs = target.Syncs();
    target.flush();
    EXPECT_EQ(target.Syncs(), syncs + 1);
    EXPECT_EQ(target.Pieces().size(), 1u);
}

// A target whose every write fails and throws.
class BrokenBuffer : public std::streambuf
{
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    // Accepting fewer characters than offered makes the stream set badbit, and the exception mask
    // set in the test turns that into a throw.
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(ControlledOutputStream, FailingTargetStaysAndOthersStillReceive)
{
    BrokenBuffer broken;
    std::ostream failing(&broken);
    failing.exceptions(std::ios::badbit);
    std::ostringstream healthy;

    InspectableFanOut fanOut;
    // The failing target is added first, so an exception that escaped from the delivery would keep
    // the text from the healthy one.
    fanOut.AddOutputTarget(failing);
    fanOut.AddOutputTarget(healthy);
    fanOut << "one" << std::endl;
    fanOut << "two" << std::endl;
    EXPECT_TRUE(fanOut.good());
    EXPECT_FALSE(failing.good());
    EXPECT_EQ(fanOut.TargetCount(), 2u);
    EXPECT_EQ(healthy.str(), "one\ntwo\n");
}

// A target that changes the target list when it is served: it removes itself
// (and deletes a neighbour, or adds a newcomer) at its first write.
class ListChangingBuffer : public std::stringbuf
{
public:
    std::function<void()> onWrite;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        // The action is moved out before it runs, so it happens once even if it leads to another
        // write here. The text is stored afterwards, so a target that has just removed itself
        // still keeps it.
        if (onWrite)
            std::exchange(onWrite, nullptr)();
        return std::stringbuf::xsputn(text, count);
    }
};

// Every target present when the text arrives and still present gets it once;
// one removed (or deleted) before its turn and one added meanwhile get none.
TEST(ControlledOutputStream, TargetsThatChangeTheListWhileServedSkipNoOther)
{
    InspectableFanOut fanOut;
    ListChangingBuffer changerBuffer;
    std::ostream changer(&changerBuffer);
    std::ostringstream a, b, newcomer;
    auto doomed = std::make_unique<std::ostringstream>();
    fanOut.AddOutputTarget(changer);
    fanOut.AddOutputTarget(a);
    fanOut.AddOutputTarget(*doomed);
    fanOut.AddOutputTarget(b);
    // The list starts as changer, a, doomed, b and becomes a, b, newcomer during the first write.
    // Simply stepping on to index 1 would then skip a.
    changerBuffer.onWrite = [&]
    {
        fanOut.RemoveOutputTarget(changer);
        // Removed before it is deleted, so the fan-out is not left with a pointer to a dead
        // stream.
        fanOut.RemoveOutputTarget(*doomed);
        doomed.reset();
        fanOut.AddOutputTarget(newcomer);
    };
    fanOut << "text" << std::endl;
    EXPECT_EQ(changerBuffer.str(), "text\n");
    EXPECT_EQ(a.str(), "text\n");
    EXPECT_EQ(b.str(), "text\n");
    EXPECT_EQ(newcomer.str(), "");
    EXPECT_EQ(fanOut.TargetCount(), 3u);

    fanOut << "more" << std::endl;
    EXPECT_EQ(changerBuffer.str(), "text\n");
    EXPECT_EQ(a.str(), "text\nmore\n");
    EXPECT_EQ(newcomer.str(), "more\n");
}

TEST(ControlledOutputStream, LoopsDoNotRecurse)
{
    InspectableFanOut a;
    a.AddOutputTarget(a); // refused (a failed check in the debug variant)
    EXPECT_EQ(a.TargetCount(), 0u);

    InspectableFanOut b;
    std::ostringstream sink;
    a.AddOutputTarget(b);
    b.AddOutputTarget(a);
    b.AddOutputTarget(sink);
    a << "ping" << std::endl;
    // b passed the text back to a while a was delivering: it waits there.
    EXPECT_EQ(sink.str(), "ping\n");
    EXPECT_EQ(a.Pending(), "ping\n");
    // Breaks the cycle while the streams are still alive; they are destroyed in reverse order,
    // sink first, then b, then a.
    a.RemoveAllOutputTargets();
    b.RemoveAllOutputTargets();
}

} // namespace
} // namespace quillomard
