// The console through the manager's dispatch and draw: a new console, the
// text height and its bounds, the layout of its parts and of the output area
// (also smaller than its margins), the output lines drawn in the colours of
// their types, by characters for UTF-8 text, from a cleared buffer, kept from
// draw to draw until the buffer or the view changes, the view following the
// newest line, lines entered and run (typed letters as UTF-8), the history
// walk, completion, and hiding and showing.
#include "gui_cs0/console.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/scrollbar.h"
#include "gui_cs0/textbutton.h"

#include "basetools/commandinterpreter.h"
#include "basetools/outputstream.h"
#include "consoletest.h"
#include "framework/keyboard.h"
#include "gui/componentlink.h"
#include "gui/stdfonts.h"
#include "support/drawnshapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::DrawnShape;
using testing_support::RectangleText;

namespace
{

// Runs "a", "bb", ... as commands that print their name back, records each
// line in the history as the standard interpreter does, and completes "he"
// to "help".
class EchoInterpreter : public CommandInterpreter
{
public:
    explicit EchoInterpreter(ConsoleBuffers& buffers) : m_buffers(buffers) {}
    std::vector<std::string> lines;

    std::string GetInterpreterDesc() override { return "echoes"; }
    bool InterpretCommandLine(const std::string& line, std::ostream& out) override
    {
        lines.push_back(line);
        m_buffers.PushCommandInHistory(line);
        out << "ran " << line << std::endl;
        return true;
    }
    bool CompleteCommandLine(const std::string& partial, std::string& completed,
                             std::ostream&) override
    {
        if (partial != "he")
            return false;
        completed = "help";
        return true;
    }

private:
    ConsoleBuffers& m_buffers;
};

// Runs each line, and completes each, by calling what it was given.
class CallingInterpreter : public CommandInterpreter
{
public:
    std::function<void()> onLine;

    std::string GetInterpreterDesc() override { return "calls"; }
    bool InterpretCommandLine(const std::string&, std::ostream&) override
    {
        if (onLine)
            onLine();
        return true;
    }
    bool CompleteCommandLine(const std::string& partial, std::string& completed,
                             std::ostream&) override
    {
        if (onLine)
            onLine();
        completed = partial + "!";
        return true;
    }
};

class ConsoleTests : public testing_support::ConsoleTest
{
protected:
    const gui::Font& Font() { return *manager.GetFont(gui::std_fonts::FontName_Console); }
};

constexpr unsigned int kInfo = OutputStream::e_ot_info;
constexpr unsigned int kError = OutputStream::e_ot_error;
constexpr unsigned int kEcho = OutputStream::e_ot_echo;

// ---- A new console ----------------------------------------------------------------------------

TEST_F(ConsoleTests, ANewConsoleIsAHiddenResizableFrameThatAlreadyObservesTheKernelsBuffers)
{
    Write("before\n");
    auto& console = Make<Console>();
    EXPECT_FALSE(console.IsVisible());
    EXPECT_EQ(console.GetSize(), vec2(400, 300));
    EXPECT_TRUE(console.TopLevelFrame::GetGeomParams().resizable);
    EXPECT_EQ(console.GetMinSize(), vec2(300, 200));
    EXPECT_EQ(console.GetMaxSize(), vec2::INFINITY);
    EXPECT_EQ(console.GetTitleText(), "Console");
    EXPECT_EQ(console.GetTextHeight(), 20u);
    EXPECT_EQ(console.GetMinTextHeight(), 12u);
    EXPECT_EQ(console.GetMaxTextHeight(), 32u);
    EXPECT_EQ(console.GetPrompt(), ">");
    EXPECT_TRUE(console.IsHorzScrollBarAtTop());
    EXPECT_EQ(console.GetConsoleBuffers(), &Buffers());
    EXPECT_EQ(console.GetCommandInterpreter(), nullptr);
    EXPECT_EQ((std::vector<eKey>{console.GetHelpKey(), console.GetBarPositionKey(),
                                 console.GetSmallerTextKey(), console.GetLargerTextKey()}),
              (std::vector<eKey>{Key_F1, Key_F2, Key_F3, Key_F4}));

    // The parts: their captions, commands, looks and tool tips.
    const struct
    {
        TextButton* button;
        const char* caption;
        unsigned int command;
        const char* tip;
    } buttons[] = {
        {&console.GetHelpButton(), "?", 0x10000003, "Help/Info"},
        {&console.GetBarPositionButton(), "=", 0x10000004, "Horizontal scroll-bar\ntop/bottom"},
        {&console.GetLargerTextButton(), ">", 0x10000005, "Increase text-height"},
        {&console.GetSmallerTextButton(), "<", 0x10000006, "Decrease text-height"},
    };
    for (const auto& b : buttons)
    {
        EXPECT_EQ(b.button->GetText(), b.caption);
        EXPECT_EQ(b.button->GetCommandID(), b.command);
        EXPECT_EQ(b.button->GetToolTipText(), b.tip);
        EXPECT_EQ(b.button->GetShaderName(), "cs0/TopLevelFrame/TextButton.FrameControl.Push");
        EXPECT_EQ(b.button->GetParent(), &console);
    }
    EXPECT_EQ(console.GetCommandLine().GetCommandID(), 0x10000000u);
    EXPECT_EQ(console.GetCommandLine().GetShaderName(), "cs0/Console/EditBox");
    EXPECT_EQ(console.GetVertScrollBar().GetCommandID(), 0x10000001u);
    EXPECT_EQ(console.GetHorzScrollBar().GetCommandID(), 0x10000002u);
    EXPECT_EQ(console.GetHorzScrollBar().GetShaderName(), "cs0/Console/ScrollBar");
    EXPECT_EQ(console.GetOutputBgrShaderName(), "cs0/Console/OutputBgr");
    EXPECT_EQ(console.GetShaderName(), "cs0/TopLevelFrame");
    EXPECT_EQ(SyncError(), "");

    // Hidden, it already follows the buffer (applied at the sync).
    EXPECT_EQ(console.GetVertScrollBar().GetTotalScrollSize(), 2u);
    EXPECT_EQ(console.GetHorzScrollBar().GetTotalScrollSize(), 6u);
}

TEST_F(ConsoleTests, WithoutItsOutputLookOrItsFontTheSyncFails)
{
    manager.DeleteShader("cs0/Console/OutputBgr");
    auto& console = Make<Console>();
    EXPECT_EQ(SyncError().rfind("Missing shader for: ", 0), 0u);
    Make<testing_support::TestOutputBgrLook>();
    EXPECT_EQ(SyncError(), "");

    Console::DrawParams params;
    params.textAttributes.fontName = "no such font";
    console.SetDrawParams(params);
    EXPECT_EQ(SyncError().rfind("Missing font for: ", 0), 0u);
}

// ---- Text height ------------------------------------------------------------------------------

TEST_F(ConsoleTests, TheTextHeightStaysWithinItsBoundsAndTheCommandLineFollowsIt)
{
    Console& console = MakeConsole();
    const float lineAbove = console.GetCommandLine().GetSize().y - 20.0f;
    const struct
    {
        const char* what;
        std::function<void()> act;
        unsigned int height;
    } steps[] = {
        {"F4", [&] { input.PressKey(Key_F4); }, 21},
        {">", [&] { Click(console.GetLargerTextButton()); }, 22},
        {"F3", [&] { input.PressKey(Key_F3); }, 21},
        {"<", [&] { Click(console.GetSmallerTextButton()); }, 20},
        {"40", [&] { console.SetTextHeight(40); }, 32},
        {"F4 at the maximum", [&] { input.PressKey(Key_F4); }, 32},
        {"F4 held", [&] { console.SetTextHeight(30), HoldKey(Key_F4); }, 31},
        {"0", [&] { console.SetTextHeight(0); }, 12},
        {"F3 at the minimum", [&] { input.PressKey(Key_F3); }, 12},
        {"minimum 15", [&] { console.SetMinTextHeight(15); }, 15},
        {"maximum 10, below the minimum", [&] { console.SetMaxTextHeight(10); }, 15},
        {"minimum 0", [&] { console.SetMinTextHeight(0), console.SetTextHeight(0); }, 1},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        Sync();
        const auto height = static_cast<float>(step.height);
        EXPECT_EQ(console.GetTextHeight(), step.height);
        EXPECT_EQ(console.GetDrawParams().textAttributes.metrics.height, height);
        EXPECT_EQ(console.GetCommandLine().GetGeomParams().textHeight, height);
        EXPECT_EQ(console.GetCommandLine().GetSize().y, lineAbove + height);
    }
    EXPECT_EQ(console.GetMaxTextHeight(), 15u);
    EXPECT_EQ(console.GetMinTextHeight(), 1u);
    // SetDrawParams keeps the console's height, not the record's.
    Console::DrawParams params;
    params.textAttributes.metrics.height = 25;
    console.SetDrawParams(params);
    EXPECT_EQ(console.GetDrawParams().textAttributes.metrics.height, 1.0f);
}

// The height is kept as the unsigned int it was given; the larger and
// smaller keys stop at the bounds, also at the largest value.
TEST_F(ConsoleTests, TheTextHeightBoundsHoldAnyUnsignedHeight)
{
    constexpr unsigned int kLargest = std::numeric_limits<unsigned int>::max();
    Console& console = MakeConsole();
    console.SetMinTextHeight(kLargest);
    EXPECT_EQ(console.GetTextHeight(), kLargest);
    EXPECT_EQ(console.GetMaxTextHeight(), kLargest);
    input.PressKey(Key_F4);
    EXPECT_EQ(console.GetTextHeight(), kLargest);
    console.SetMinTextHeight(1);
    input.PressKey(Key_F3);
    EXPECT_EQ(console.GetTextHeight(), kLargest - 1);
    EXPECT_EQ(console.GetDrawParams().textAttributes.metrics.height,
              static_cast<float>(kLargest - 1));
    // What fits in the output area is none of the rows.
    EXPECT_EQ(console.GetOutputRows(), 0u);
}

// ---- Layout -----------------------------------------------------------------------------------

TEST_F(ConsoleTests, ThePartsFillTheMainAreaAndTheOutputAreaTakesTheRest)
{
    Console& console = MakeConsole();
    Write(std::string(40, 'x') + "\n");
    input.Frame();
    const auto box = [](const gui::Component& c)
    {
        return RectangleText(gui::Rectangle(c.GetPosition(), c.GetSize()));
    };
    const auto area = [&]
    {
        gui::Rectangle r;
        console.GetOutputTextAreaRectangle(r);
        return RectangleText(r);
    };
    // Main area (4, 28) 392 x 268; the command line 26 high.
    EXPECT_EQ(box(console.GetCommandLine()), "4,270 392x26");
    EXPECT_EQ(box(console.GetVertScrollBar()), "376,28 20x242");
    EXPECT_EQ(box(console.GetHorzScrollBar()), "4,28 372x20");
    EXPECT_TRUE(console.GetHorzScrollBar().IsVisible());
    EXPECT_EQ(area(), "4,48 372x222");
    // A column is a glyph and a spacing; the last column needs no spacing.
    const gui::TextMetrics& metrics = console.GetDrawParams().textAttributes.metrics;
    const float advance = Font().CalcTextWidth(metrics, "AA") - Font().CalcTextWidth(metrics, "A");
    EXPECT_EQ(console.GetOutputColumns(),
              static_cast<unsigned int>((364.0f + advance - Font().CalcGlyphWidth(metrics, 'A')) /
                                        advance));
    EXPECT_EQ(console.GetOutputRows(), 10u); // (222 - 4 - 2) / 20
    EXPECT_EQ(console.GetHorzScrollBar().GetVisibleScrollSize(), console.GetOutputColumns());
    EXPECT_EQ(console.GetVertScrollBar().GetVisibleScrollSize(), 10u);
    Draw();
    EXPECT_EQ(RectangleText(outputBgr->area), area());

    // "=" puts the horizontal bar above the command line.
    Click(console.GetBarPositionButton());
    input.Frame();
    EXPECT_FALSE(console.IsHorzScrollBarAtTop());
    EXPECT_EQ(box(console.GetHorzScrollBar()), "4,250 372x20");
    EXPECT_EQ(area(), "4,28 372x222");

    // When every line fits the width the bar hides and the area takes its place.
    Output().Clear();
    Write("short\n");
    input.Frame();
    EXPECT_FALSE(console.GetHorzScrollBar().IsVisible());
    EXPECT_EQ(area(), "4,28 372x242");
    EXPECT_EQ(console.GetOutputRows(), 11u);
    input.PressKey(Key_F2);
    EXPECT_TRUE(console.IsHorzScrollBarAtTop());
    EXPECT_EQ(area(), "4,28 372x242");
    Draw();
    EXPECT_EQ(RectangleText(outputBgr->area), area());

    // The title row: free space, "<", ">", "=", "?", the spacing, maximize, close.
    std::vector<float> xs;
    for (const gui::Component* c :
         {static_cast<const gui::Component*>(&console.GetSmallerTextButton()),
          static_cast<const gui::Component*>(&console.GetLargerTextButton()),
          static_cast<const gui::Component*>(&console.GetBarPositionButton()),
          static_cast<const gui::Component*>(&console.GetHelpButton()),
          static_cast<const gui::Component*>(&console.GetChild(0).GetChild(1)),
          static_cast<const gui::Component*>(&console.GetChild(0).GetChild(0))})
        xs.push_back(c->GetPosition().x);
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << ::testing::PrintToString(xs);
    EXPECT_GT(xs.front(), 100.0f);
    EXPECT_EQ(console.GetHelpButton().GetPosition().x + console.GetHelpButton().GetSize().x + 2.0f,
              console.GetChild(0).GetChild(1).GetPosition().x);
}

// A maximised console in a tiny window: the output area is smaller than its
// margins, and no count turns negative (which unsigned would make huge).
TEST_F(ConsoleTests, AnOutputAreaSmallerThanItsMarginsHoldsNoColumnOrRow)
{
    Console& console = MakeConsole();
    Write(std::string(50, 'x') + "\nline\nline\n");
    manager.OnWindowResize(30, 40);
    input.PressKey(Key_F12);
    ASSERT_TRUE(console.IsMaximized());
    input.Frame();
    EXPECT_EQ(console.GetSize(), vec2(30, 40));
    EXPECT_EQ(console.GetOutputColumns(), 0u);
    EXPECT_EQ(console.GetOutputRows(), 0u);
    EXPECT_EQ(console.GetVertScrollBar().GetVisibleScrollSize(), 1u);
    EXPECT_EQ(console.GetHorzScrollBar().GetVisibleScrollSize(), 1u);
    // At most the one line the bar shows, and none of its characters.
    EXPECT_TRUE(DrawnText().empty());
}

// ---- Output -----------------------------------------------------------------------------------

TEST_F(ConsoleTests, LinesAreDrawnInTheColoursOfTheirOutputTypes)
{
    Console& console = MakeConsole();
    Output().Clear();
    const color4b green(0, 255, 0, 255);
    const struct
    {
        unsigned int type;
        color4b colour;
    } types[] = {
        {0, green},
        {1, color4b(255, 128, 0, 255)},
        {2, color4b(255, 0, 0, 255)},
        {3, color4b(255, 255, 0, 255)},
        {4, green},
        {5, color4b(255, 255, 255, 255)},
        {6, color4b(0, 255, 255, 255)},
        {7, green},
        {9, green},
    };
    for (const auto& t : types)
        Write("type " + std::to_string(t.type) + "\n", t.type);
    input.Frame();
    const std::vector<DrawnShape> text = DrawnText();
    ASSERT_EQ(text.size(), std::size(types));
    const float lineHeight = 20.0f;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(text[i].text, "type " + std::to_string(types[i].type));
        EXPECT_EQ(text[i].topLeft, types[i].colour);
        EXPECT_EQ(text[i].area.x, 8.0f);
        EXPECT_EQ(text[i].area.y, 28.0f + 4.0f + lineHeight * i);
        EXPECT_EQ(text[i].textHeight, 20.0f);
        EXPECT_EQ(text[i].origin, console.GetAbsolutePosition());
    }
    // Another colour table takes over at once.
    Console::DrawParams params;
    params.outputTypeColors[0] = color4b(1, 2, 3, 4);
    console.SetDrawParams(params);
    EXPECT_EQ(DrawnText()[8].topLeft, color4b(1, 2, 3, 4));
}

// UTF-8 text is as wide as its characters: it scrolls and is cut by them,
// one glyph each (code points below 256 their own, others glyph 0).
TEST_F(ConsoleTests, MultiByteTextScrollsAndIsCutByCharacters)
{
    Console& console = MakeConsole();
    Output().Clear();
    // 40 characters: "é" and "€" repeated, 100 bytes.
    std::string line;
    for (int i = 0; i < 20; ++i)
        line += "\xC3\xA9\xE2\x82\xAC";
    Write(line + "\n");
    input.Frame();
    const unsigned int columns = console.GetOutputColumns();
    ASSERT_LT(columns, 40u);
    EXPECT_EQ(console.GetHorzScrollBar().GetTotalScrollSize(), 40u);
    std::vector<DrawnShape> text = DrawnText();
    ASSERT_EQ(text.size(), 1u);
    std::string glyphs;
    for (unsigned int i = 0; i < columns; ++i)
        glyphs += i % 2 == 0 ? '\xE9' : '\0';
    EXPECT_EQ(text[0].text, glyphs);

    // End with the frame focused: the last columns.
    PressKeyWithControl(Key_Tab);
    input.PressKey(Key_End);
    EXPECT_EQ(console.GetHorzScrollBar().GetScrollPosition(), 40u - columns);
    text = DrawnText();
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text.size(), columns);
    EXPECT_EQ(text[0].text.back(), '\0');
    input.PressKey(Key_Home);
    EXPECT_EQ(console.GetHorzScrollBar().GetScrollPosition(), 0u);
}

// Lines may go between the sync that sized the bars and the draw (a clear or
// the line limit on another thread; here the output look clears while the
// console draws): only the lines the buffer holds are read.
TEST_F(ConsoleTests, ABufferClearedBeforeTheLinesAreReadDrawsWhatItHolds)
{
    Console& console = MakeConsole();
    Output().Clear();
    for (int i = 0; i < 30; ++i)
        Write("line " + std::to_string(i) + "\n");
    input.Frame();
    EXPECT_EQ(console.GetVertScrollBar().GetScrollPosition(), 20u);
    outputBgr->onShade = [&]
    {
        Output().Clear();
    };
    EXPECT_TRUE(DrawnText().empty());
    outputBgr->onShade = nullptr;
    EXPECT_EQ(console.GetVertScrollBar().GetTotalScrollSize(), 31u);
    input.Frame();
    EXPECT_EQ(console.GetVertScrollBar().GetTotalScrollSize(), 1u);
    Write("again\n");
    const std::vector<DrawnShape> text = DrawnText();
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "again");
}

// The console keeps the glyphs of the lines it shows from draw to draw: a
// change of what it shows is drawn at the next frame, also when the view
// keeps its lines (text added to the open line, other buffers of as many
// lines) and when only the columns move.
TEST_F(ConsoleTests, TheDrawnLinesFollowEveryChangeOfTheBufferAndOfTheView)
{
    Console& console = MakeConsole();
    Output().Clear();
    std::string digits;
    while (digits.size() < 100)
        digits += "0123456789";
    Write(digits + "\n");
    Write("short\n");
    input.Frame();
    ConsoleBuffers other;
    other.GetOutputBuffer().Lock();
    other.GetOutputBuffer().Append("first\nsecond\nthird", kInfo);
    other.GetOutputBuffer().Unlock();
    ScrollBar& columns = console.GetHorzScrollBar();

    const struct
    {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> lines;
        unsigned int firstColumn;
        bool narrower;
    } steps[] = {
        {"nothing", [] {}, {digits, "short", ""}, 0, false},
        {"text on the open line", [&] { Write("open"); }, {digits, "short", "open"}, 0, false},
        {"the columns scrolled",
         [&] { columns.SetScrollPosition(3); },
         {digits, "short", "open"},
         3,
         false},
        {"fewer columns",
         [&] { console.SetTextHeight(console.GetTextHeight() + 4); },
         {digits, "short", "open"},
         3,
         true},
        {"other buffers",
         [&] { console.ConnectConsoleBuffers(other); },
         {"first", "second", "third"},
         0,
         false},
        {"the kernel's again",
         [&] { console.ConnectConsoleBuffers(Buffers()); },
         {digits, "short", "open"},
         0,
         false},
    };
    unsigned int count = console.GetOutputColumns();
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        input.Frame();
        ASSERT_EQ(columns.GetScrollPosition(), step.firstColumn);
        if (step.narrower)
        {
            EXPECT_LT(console.GetOutputColumns(), count);
        }
        count = console.GetOutputColumns();
        std::vector<std::string> expected;
        for (const std::string& line : step.lines)
            if (line.size() > step.firstColumn)
                expected.push_back(line.substr(step.firstColumn, count));
        for (int draw = 0; draw < 2; ++draw)
        {
            std::vector<std::string> drawn;
            for (const DrawnShape& shape : DrawnText())
                drawn.push_back(shape.text);
            EXPECT_EQ(drawn, expected) << "draw " << draw;
        }
    }
    console.ConnectConsoleBuffers(Buffers());
}

// ---- The view ---------------------------------------------------------------------------------

TEST_F(ConsoleTests, TheViewFollowsTheNewestLineUnlessTheReaderScrolledAway)
{
    Console& console = MakeConsole();
    ScrollBar& bar = console.GetVertScrollBar();
    Output().Clear();
    for (int i = 0; i < 20; ++i)
        Write("line " + std::to_string(i) + "\n");
    input.Frame();
    // 21 lines (the open one last), 11 rows.
    EXPECT_EQ(bar.GetTotalScrollSize(), 21u);
    EXPECT_EQ(bar.GetScrollPosition(), 10u);
    Write("line 20\n");
    input.Frame();
    EXPECT_EQ(bar.GetScrollPosition(), 11u);
    std::vector<DrawnShape> text = DrawnText();
    ASSERT_EQ(text.size(), 10u);
    EXPECT_EQ(text.front().text, "line 11");

    // Scrolled up a line, new lines leave the view where it is.
    PressKeyWithControl(Key_Tab);
    input.PressKey(Key_ArrowUp);
    EXPECT_EQ(bar.GetScrollPosition(), 10u);
    Write("line 21\n");
    input.Frame();
    EXPECT_EQ(bar.GetScrollPosition(), 10u);
    EXPECT_EQ(DrawnText().front().text, "line 10");

    // Keys and the wheel, on the console frame and through the command line.
    const struct
    {
        const char* what;
        std::function<void()> act;
        unsigned int vertical;
        unsigned int horizontal;
    } steps[] = {
        {"Control+Home", [&] { PressKeyWithControl(Key_Home); }, 0, 0},
        {"PageDown", [&] { input.PressKey(Key_PageDown); }, 11, 0},
        {"ArrowDown", [&] { input.PressKey(Key_ArrowDown); }, 12, 0},
        {"Control+ArrowUp", [&] { PressKeyWithControl(Key_ArrowUp); }, 1, 0},
        {"Control+End", [&] { PressKeyWithControl(Key_End); }, 12, 0},
        {"wheel away", [&] { input.Wheel(1), input.Frame(); }, 9, 0},
        {"wheel back", [&] { input.Wheel(-1), input.Frame(); }, 12, 0},
        {"PageUp in the command line",
         [&]
         {
             console.GetCommandLine().RequestKeyboardFocus();
             input.PressKey(Key_PageUp);
         },
         1, 0},
        {"ArrowDown in the command line walks no output", [&] { input.PressKey(Key_ArrowDown); }, 1,
         0},
    };
    input.Move(console.GetAbsolutePosition() + vec2(100, 150));
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(bar.GetScrollPosition(), step.vertical);
        EXPECT_EQ(console.GetHorzScrollBar().GetScrollPosition(), step.horizontal);
    }
}

TEST_F(ConsoleTests, WheelWithControlAndArrowsScrollTheColumns)
{
    Console& console = MakeConsole();
    Write(std::string(100, 'x') + "\n");
    input.Frame();
    ScrollBar& bar = console.GetHorzScrollBar();
    input.Move(console.GetAbsolutePosition() + vec2(100, 150));
    input.Key(Key_LControl, true);
    input.Wheel(-1);
    input.Frame();
    input.Key(Key_LControl, false);
    input.Frame();
    EXPECT_EQ(bar.GetScrollPosition(), 3u);
    PressKeyWithControl(Key_Tab);
    input.PressKey(Key_ArrowRight);
    EXPECT_EQ(bar.GetScrollPosition(), 4u);
    PressKeyWithControl(Key_ArrowRight);
    EXPECT_EQ(bar.GetScrollPosition(), 4u + bar.GetVisibleScrollSize());
    input.PressKey(Key_ArrowLeft);
    EXPECT_EQ(bar.GetScrollPosition(), 3u + bar.GetVisibleScrollSize());
}

// ---- Running lines ----------------------------------------------------------------------------

TEST_F(ConsoleTests, ALineIsEchoedAfterThePromptAndRunByTheInterpreter)
{
    Console& console = MakeConsole();
    Output().Clear();

    // No interpreter: the echo and an error line.
    Enter("a");
    EXPECT_EQ(Lines(),
              (std::vector<Line>{{">a", kEcho},
                                 {"! CommandInterpreter not connected to gui-console.", kError}}));
    EXPECT_EQ(console.GetCommandLine().GetText(), "");

    EchoInterpreter interpreter(Buffers());
    console.ConnectCommandInterpreter(interpreter);
    console.SetPrompt("$ ");
    Output().Clear();
    // Scrolled away, a line brings the view back to the newest line.
    input.PressKey(Key_PageUp);
    Enter("bb");
    EXPECT_EQ(interpreter.lines, (std::vector<std::string>{"bb"}));
    EXPECT_EQ(Lines(), (std::vector<Line>{{"$ bb", kEcho}, {"ran bb", kInfo}}));
    EXPECT_TRUE(console.GetVertScrollBar().IsScrollPositionAtMaximum());

    // An empty line is echoed, not run.
    Output().Clear();
    input.PressKey(Key_Enter);
    EXPECT_EQ(Lines(), (std::vector<Line>{{"$ ", kEcho}}));
    EXPECT_EQ(interpreter.lines.size(), 1u);

    // Held, Enter runs the line once and echoes an empty line at every repeat.
    Output().Clear();
    input.Type("c");
    HoldKey(Key_Enter);
    EXPECT_EQ(interpreter.lines, (std::vector<std::string>{"bb", "c"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"$ c", "ran c", "$ ", "$ ", "$ "}));
}

// A typed é comes from the keyboard as its code point: the line holds its
// UTF-8 bytes, and so do the echo, the interpreter's line and the history,
// from which a recalled line loses a whole character to a Backspace.
TEST_F(ConsoleTests, TypedLettersReachTheInterpreterAndTheOutputAsUtf8)
{
    Console& console = MakeConsole();
    EditBox& line = console.GetCommandLine();
    EchoInterpreter interpreter(Buffers());
    console.ConnectCommandInterpreter(interpreter);
    Output().Clear();
    input.Type("caf");
    input.Type('\xE9');
    input.PressKey(Key_Enter);
    const std::string cafe = "caf\xC3\xA9";
    EXPECT_EQ(interpreter.lines, std::vector<std::string>{cafe});
    EXPECT_EQ(Lines(), (std::vector<Line>{{">" + cafe, kEcho}, {"ran " + cafe, kInfo}}));
    // The echo shows é as its glyph, in the columns of four characters.
    EXPECT_EQ(console.GetHorzScrollBar().GetTotalScrollSize(), 8u);
    const std::vector<DrawnShape> text = DrawnText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0].text, ">caf\xE9");

    input.PressKey(Key_ArrowUp);
    EXPECT_EQ(line.GetText(), cafe);
    input.PressKey(Key_Backspace);
    EXPECT_EQ(line.GetText(), "caf");
}

// A command, or a completion, may delete the console or its command line:
// the line entered or completed ends there.
TEST_F(ConsoleTests, ACommandThatDeletesTheConsoleOrItsCommandLineEndsTheLine)
{
    for (int run = 0; run < 4; ++run)
    {
        const bool wholeConsole = run < 2;
        const bool completing = run % 2 != 0;
        SCOPED_TRACE(std::string(wholeConsole ? "console" : "command line") +
                     (completing ? ", completing" : ""));
        Console& console = MakeConsole();
        CallingInterpreter interpreter;
        console.ConnectCommandInterpreter(interpreter);
        gui::Component* const doomed =
            wholeConsole ? static_cast<gui::Component*>(&console) : &console.GetCommandLine();
        const gui::ComponentLink<> watched(doomed);
        interpreter.onLine = [doomed]
        {
            delete doomed;
        };
        if (completing)
        {
            input.Type("x");
            input.PressKey(Key_Tab);
        }
        else
        {
            Enter("x");
        }
        EXPECT_EQ(watched, nullptr);
        input.Frame();
        Draw();
        if (!wholeConsole)
            delete &console;
    }
}

// The application may delete any part of the console (it hands them out):
// the console forgets it, lays out, draws, scrolls and takes its keys with
// the parts left. Without the command line or a bar its own keys are the
// frame's; a title button leaves the title row.
TEST_F(ConsoleTests, TheConsoleWorksOnWithoutAPartTheApplicationDeleted)
{
    const struct
    {
        const char* what;
        std::function<gui::Component&(Console&)> part;
    } rows[] = {
        {"command line",
         [](Console& c) -> gui::Component&
         {
             return c.GetCommandLine();
         }},
        {"vertical bar",
         [](Console& c) -> gui::Component&
         {
             return c.GetVertScrollBar();
         }},
        {"horizontal bar",
         [](Console& c) -> gui::Component&
         {
             return c.GetHorzScrollBar();
         }},
        {"help button",
         [](Console& c) -> gui::Component&
         {
             return c.GetHelpButton();
         }},
        {"bar position button",
         [](Console& c) -> gui::Component&
         {
             return c.GetBarPositionButton();
         }},
        {"larger text button",
         [](Console& c) -> gui::Component&
         {
             return c.GetLargerTextButton();
         }},
        {"smaller text button",
         [](Console& c) -> gui::Component&
         {
             return c.GetSmallerTextButton();
         }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        Console& console = MakeConsole();
        Output().Clear();
        for (int i = 0; i < 30; ++i)
            Write("line " + std::to_string(i) + std::string(60, '.') + "\n");
        input.Frame();
        const gui::ComponentLink<ScrollBar> bars[] = {
            gui::ComponentLink<ScrollBar>(&console.GetVertScrollBar()),
            gui::ComponentLink<ScrollBar>(&console.GetHorzScrollBar())};
        gui::Component& part = row.part(console);
        const vec2 partCentre = CentreOf(part);
        delete &part;
        // Every way into the parts: layout, draw, output, keys, wheel, clicks, settings.
        console.SetSize(420, 320);
        Write("newest\n");
        input.Frame();
        std::vector<std::string> drawn;
        for (const DrawnShape& text : DrawnText())
            drawn.push_back(text.text);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back().substr(0, 6), "newest");
        // The console's own keys, and those of each bar it hooks.
        std::vector<gui::Component*> focused = {&console};
        for (const auto& bar : bars)
            if (bar != nullptr)
                focused.push_back(bar);
        for (gui::Component* receiver : focused)
        {
            receiver->RequestKeyboardFocus();
            for (const eKey key : {Key_F1, Key_F2, Key_F3, Key_F4, Key_ArrowUp, Key_PageDown,
                                   Key_Tab, Key_Enter, Key_A})
                input.PressKey(key);
            PressKeyWithControl(Key_ArrowRight);
        }
        input.Move(CentreOf(console));
        input.Wheel(-1);
        input.Frame();
        Click(console);
        input.Press(kLeft, partCentre);
        input.Release(kLeft, partCentre);
        console.SetGeomParams(Console::GeomParams());
        console.SetTextHeight(24);
        console.SetConsoleShaderNames("cs0/Console/OutputBgr",
                                      "cs0/TopLevelFrame/TextButton.FrameControl.Push",
                                      "cs0/Console/EditBox", "cs0/Console/ScrollBar");
        console.SetConsoleSubcomponentToolTipText("a", "b", "c", "d");
        console.ShowTopLevel(false, true);
        ShowActive(console);
        input.Frame();
        Draw();
        // Escape, the frame's key, still closes it.
        console.RequestKeyboardFocus();
        input.PressKey(Key_Escape);
        EXPECT_FALSE(console.IsVisible());
        delete &console;
    }
}

// Up from the newest command to the oldest and no further, down again to
// the line typed before the walk and no further; typing ends a walk.
TEST_F(ConsoleTests, TheHistoryWalkRunsBetweenTheOldestCommandAndTheLineTypedBefore)
{
    Console& console = MakeConsole();
    EditBox& line = console.GetCommandLine();
    // Without commands the keys change nothing.
    input.Type("typed");
    input.PressKey(Key_ArrowUp);
    input.PressKey(Key_ArrowDown);
    EXPECT_EQ(line.GetText(), "typed");
    for (const char* command : {"A", "B", "C"})
        Buffers().PushCommandInHistory(command);

    const struct
    {
        eKey key;
        const char* shown;
    } walk[] = {
        {Key_ArrowUp, "C"},       {Key_ArrowUp, "B"},       {Key_ArrowUp, "A"},
        {Key_ArrowUp, "A"},       {Key_ArrowDown, "B"},     {Key_ArrowDown, "C"},
        {Key_ArrowDown, "typed"}, {Key_ArrowDown, "typed"}, {Key_ArrowUp, "C"},
    };
    for (const auto& step : walk)
    {
        input.PressKey(step.key);
        EXPECT_EQ(line.GetText(), step.shown) << step.key;
    }
    // Typing ends the walk: the next one starts at the newest command and
    // brings the edited line back.
    input.Type("x");
    input.PressKey(Key_ArrowUp);
    EXPECT_EQ(line.GetText(), "C");
    input.PressKey(Key_ArrowDown);
    EXPECT_EQ(line.GetText(), "Cx");
    // Held, ArrowUp walks on at the repeat rate.
    HoldKey(Key_ArrowUp);
    EXPECT_EQ(line.GetText(), "A");

    // No buffers: nothing to walk.
    console.DisconnectConsoleBuffers();
    input.PressKey(Key_ArrowDown);
    EXPECT_EQ(line.GetText(), "A");
}

TEST_F(ConsoleTests, TabCompletesTheTextBeforeTheCaretAndEscapeClearsLeavesAndCloses)
{
    Console& console = MakeConsole();
    EditBox& line = console.GetCommandLine();
    // Without an interpreter Tab completes nothing.
    input.Type("he");
    input.PressKey(Key_Tab);
    EXPECT_EQ(line.GetText(), "he");
    EchoInterpreter interpreter(Buffers());
    console.ConnectCommandInterpreter(interpreter);
    input.Type("llo");
    line.SetCaretPosition(2);
    input.PressKey(Key_Tab);
    EXPECT_EQ(line.GetText(), "help");
    EXPECT_EQ(line.GetCaretPosition(), 4u);
    EXPECT_TRUE(line.IsKeyboardFocusTarget());

    // Control+Tab to the frame, Tab and Enter back; a letter typed on the
    // frame goes to the command line.
    PressKeyWithControl(Key_Tab);
    EXPECT_TRUE(console.IsKeyboardFocusTarget());
    input.PressKey(Key_Tab);
    EXPECT_TRUE(line.IsKeyboardFocusTarget());
    PressKeyWithControl(Key_Tab);
    input.PressKey(Key_Enter);
    EXPECT_TRUE(line.IsKeyboardFocusTarget());
    EXPECT_TRUE(interpreter.lines.empty());
    PressKeyWithControl(Key_Tab);
    input.Type("s");
    EXPECT_TRUE(line.IsKeyboardFocusTarget());
    EXPECT_EQ(line.GetText(), "helps");
    // The console asks for characters for the focus inside it, so a letter
    // typed on a scroll bar goes to the command line too.
    console.GetVertScrollBar().RequestKeyboardFocus();
    EXPECT_TRUE(console.GetVertScrollBar().IsKeyboardFocusTarget());
    input.Type("t");
    EXPECT_TRUE(line.IsKeyboardFocusTarget());
    EXPECT_EQ(line.GetText(), "helpst");

    // A double click on the console brings the focus back.
    const vec2 at = console.GetAbsolutePosition() + vec2(100, 150);
    input.Press(kLeft, at);
    input.Release(kLeft, at);
    input.Press(kLeft, at);
    EXPECT_TRUE(line.IsKeyboardFocusTarget());
    input.Release(kLeft, at);

    // Escape clears the line, then leaves it for the frame, then closes.
    input.PressKey(Key_Escape);
    EXPECT_EQ(line.GetText(), "");
    EXPECT_TRUE(line.IsKeyboardFocusTarget());
    input.PressKey(Key_Escape);
    EXPECT_TRUE(console.IsKeyboardFocusTarget());
    EXPECT_TRUE(console.IsVisible());
    input.PressKey(Key_Escape);
    EXPECT_FALSE(console.IsVisible());
}

// Hidden, the console lets the buffers go and its bars start over; shown,
// it reads the buffer again.
TEST_F(ConsoleTests, HidingAndShowingResetsTheBarsAndReadsTheBufferAgain)
{
    Console& console = MakeConsole();
    Output().Clear();
    for (int i = 0; i < 30; ++i)
        Write(std::string(60, 'x') + "\n");
    input.Frame();
    PressKeyWithControl(Key_Tab);
    input.PressKey(Key_ArrowUp);
    input.PressKey(Key_ArrowRight);
    console.ShowTopLevel(false, true);
    EXPECT_EQ(console.GetVertScrollBar().GetTotalScrollSize(), 1u);
    EXPECT_EQ(console.GetHorzScrollBar().GetScrollPosition(), 0u);
    Write("while hidden\n");
    input.Frame();
    EXPECT_EQ(console.GetVertScrollBar().GetTotalScrollSize(), 1u);
    ShowActive(console);
    input.Frame();
    EXPECT_EQ(console.GetVertScrollBar().GetTotalScrollSize(), 32u);
    EXPECT_TRUE(console.GetVertScrollBar().IsScrollPositionAtMaximum());
    EXPECT_EQ(console.GetHorzScrollBar().GetTotalScrollSize(), 60u);

    // Other buffers, at once; none, nothing drawn.
    ConsoleBuffers other;
    console.ConnectConsoleBuffers(other);
    input.Frame();
    EXPECT_EQ(console.GetVertScrollBar().GetTotalScrollSize(), 1u);
    console.DisconnectConsoleBuffers();
    input.Frame();
    EXPECT_TRUE(DrawnText().empty());
}

// ---- Dumps ------------------------------------------------------------------------------------

TEST_F(ConsoleTests, F1AndTheHelpButtonDumpTheKeysAndTheParameters)
{
    Console& console = MakeConsole();
    Output().Clear();
    input.PressKey(Key_F1);
    const std::vector<std::string> expected = {
        "----- quillomard::gui_cs0::Console help -----",
        "Escape - clear command/change focus/close console",
        "Tab, Control+Tab - change focus/command completion",
        "Enter - change focus/execute command",
        "Backspace, Delete - edit command",
        "Any character - change focus/edit command",
        "Arrows, Control+Arrows, PageUp, PageDown, Home, End - previous/next command, scroll "
        "text, move caret",
        "MouseWheel, Control+MouseWheel - scroll text",
        GetKeyName(Key_Escape) + " - close",
        GetKeyName(Key_F12) + " - maximize/restore",
        GetKeyName(Key_F1) + " - dump help & parameters",
        GetKeyName(Key_F2) + " - horizontal scrollbar top/bottom",
        GetKeyName(Key_F3) + " - decrease text-height",
        GetKeyName(Key_F4) + " - increase text-height",
        "",
        "----- quillomard::gui_cs0::Console parameters -----",
        "TextHeight........: 20",
        "FontName..........: std/console (" + Font().GetFamilyName() + ")",
        "CommandInterpreter: not connected",
        "",
    };
    EXPECT_EQ(Texts(), expected);
    EXPECT_EQ(GetKeyName(Key_F12), "F12");

    // With an interpreter, its class and description; the button does the same.
    EchoInterpreter interpreter(Buffers());
    console.ConnectCommandInterpreter(interpreter);
    Output().Clear();
    Click(console.GetHelpButton());
    const std::vector<std::string> texts = Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2],
              "CommandInterpreter: (anonymous namespace)::EchoInterpreter (echoes)");
    EXPECT_TRUE(console.GetVertScrollBar().IsScrollPositionAtMaximum());
}

} // namespace
