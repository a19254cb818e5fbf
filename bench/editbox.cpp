// Typing into one long line of an edit box: a character typed at the caret
// in the middle of the line and a Backspace taking it out again, both
// dispatched to the box as the manager's key messages. Each key edits the
// text, splits it into its UTF-8 characters, measures the whole line with the
// look's font and works out the view around the caret. The anchor is the same
// two edits on a std::string (an insertion and an erasure in the middle, a
// memmove of half the line each), timed in the same iterations, batch by
// batch, so both see the same machine load. Lines of 1 KiB and 64 KiB, of
// ASCII letters (typing 'a') or of two-byte letters (typing é, 0xE9 from the
// keyboard, two bytes in the text): a key whose cost stays linear in the
// line's length costs at 64 KiB at most 64 times what it costs at 1 KiB.
//
// Counters: per_key (the box) and string_per_key (the anchor) in seconds,
// x_string = the box's time / the anchor's, and the most heap allocations a
// batch of the box's keys made (a batch that allocates fails the benchmark).
// Run with --benchmark_repetitions=5 for medians.
#include "gui_cs0/editbox.h"
#include "dataobjects/signaloperationsmanager.h"
#include "framework/keyboard.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/stdfonts.h"
#include "support/contractfont.h"
#include "support/guitestbed.h"

#include "allocationcounter.h"
#include "anchoredtiming.h"

#include <benchmark/benchmark.h>

#include <string>

using allocation_counter::g_allocations;

namespace
{

using namespace quillomard;

// Key pairs (a character and a Backspace) per timed batch: long enough that
// the clock's own cost is small beside the anchor's.
constexpr int kPairsPerBatch = 16;

class PlainLook : public gui_cs0::EditBox::Shader
{
public:
    PlainLook() : Shader("cs0/EditBox") { SetTextAttributes(DefaultTextAttributes()); }
    void Shade(const gui::Component&, gui::Renderer&) const override {}
};

// The line's bytes, its characters and the key typed into it.
struct Line
{
    std::string text;
    std::size_t characters;
    char typed;
    // The typed character's bytes in the text.
    std::string typedBytes;
};

// Letters with a blank every eighth character, length bytes in all.
Line MakeLine(std::size_t length, bool twoByteLetters)
{
    Line line{std::string(), 0, twoByteLetters ? '\xE9' : 'a', twoByteLetters ? "\xC3\xA9" : "a"};
    const std::string letter = twoByteLetters ? "\xC3\xA9" : "x";
    while (line.text.size() < length)
    {
        line.text += line.characters % 8 == 0 ? std::string(" ") : letter;
        ++line.characters;
    }
    return line;
}

void BM_TypeInLongLine(benchmark::State& state)
{
    const auto length = static_cast<std::size_t>(state.range(0));
    const Line made = MakeLine(length, state.range(1) != 0);
    const std::string& line = made.text;
    // The font's glyph texture is filled through the signal operations.
    SignalOperationsManager operations;
    testing_support::GUITestBed gui;
    gui::Manager& manager = gui.manager;
    manager.RegisterFont(gui::std_fonts::FontName_Default, new testing_support::ContractFont);
    new PlainLook;
    auto& box = *new gui_cs0::EditBox;
    box.SetText(line);
    manager.SyncObjectStates();
    const auto caret = static_cast<unsigned int>(made.characters / 2);
    box.SetCaretPosition(caret);
    unsigned int first = 0;
    unsigned int count = 0;
    box.GetVisibleTextInfo(first, count);
    if (count == 0)
        state.SkipWithError("the box measured nothing: no font");

    gui::Message_KeyboardKey typed(Key_A, true, 0, made.typed);
    gui::Message_KeyboardKey backspace(Key_Backspace, true, 0, '\b');
    const auto boxPairs = [&]
    {
        for (int i = 0; i < kPairsPerBatch; ++i)
        {
            box.DispatchMessage(typed);
            box.DispatchMessage(backspace);
        }
    };
    std::string anchor = line;
    const std::size_t middle = box.ExtractTextBeforeCaret().size();
    const std::string& bytes = made.typedBytes;
    const auto stringPairs = [&]
    {
        for (int i = 0; i < kPairsPerBatch; ++i)
        {
            anchor.insert(middle, bytes);
            benchmark::DoNotOptimize(anchor.data());
            anchor.erase(middle, bytes.size());
            benchmark::DoNotOptimize(anchor.data());
        }
    };
    // The first batch grows the box's buffers to the line.
    boxPairs();
    stringPairs();

    const AnchoredTimes times = TimeAgainstAnchor(state, boxPairs, stringPairs, g_allocations);
    const double keys = 2.0 * kPairsPerBatch * static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(keys));
    state.counters["per_key"] = benchmark::Counter(times.operationSeconds / keys);
    state.counters["string_per_key"] = benchmark::Counter(times.anchorSeconds / keys);
    state.counters["x_string"] = benchmark::Counter(times.operationSeconds / times.anchorSeconds);
    state.counters["allocations"] = static_cast<double>(times.mostAllocations);
    if (box.GetText() != line || box.GetCaretPosition() != caret)
        state.SkipWithError("the keys did not restore the line");
    if (times.mostAllocations != 0)
        state.SkipWithError("a key allocated");
}
BENCHMARK(BM_TypeInLongLine)
    ->ArgNames({"bytes", "two_byte_letters"})
    ->ArgsProduct({{1024, 65536}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
