// The tool tip as the manager's tool-tip service, through its dispatch: the
// query after the hover time, the fade in and out per frame, what ends a
// tip, which component is asked when, the box's place by the cursor and at
// the window's edges, the answer's minimum size and the fade times. Its look
// measures at a text height of 16 (ContractFont: glyphs 8 wide, 1 apart),
// so "Tip" is 26 x 16 and its box 34 x 24.
#include "gui_cs0/tooltip.h"

#include "containertest.h"
#include "framework/keyboard.h"
#include "gui/cursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::SizedComponent;

namespace
{

// Answers the query with its text and whatever a test sets; counts the queries.
class TipComponent : public SizedComponent
{
public:
    TipComponent(const vec2& position, const vec2& size, const std::string& text)
        : SizedComponent(nullptr, size.x, size.y)
    {
        SetPosition(position);
        SetToolTipText(text);
    }

    std::function<void(gui::ToolTipParams&)> answer;
    int queries = 0;

protected:
    bool OnQueryToolTipParams(gui::ToolTipParams& params) override
    {
        ++queries;
        const bool answered = SizedComponent::OnQueryToolTipParams(params);
        if (answered && answer)
            answer(params);
        return answered;
    }
};

class ToolTipTest : public testing_support::ContainerTest
{
protected:
    ToolTipTest() { tip.RegisterAsServiceProvider(gui::ToolTipServiceID); }

    // Frames of the length with the mouse at rest, for the time.
    void Rest(double seconds, double frame = 0.1)
    {
        for (double rested = 0; rested < seconds - 1e-9; rested += frame)
            input.Frame(frame);
    }
    // A frame with the mouse there, then at rest until the tip shows.
    void RestOn(const vec2& at)
    {
        input.Move(at);
        Rest(0.5);
    }
    // The translucency after each of a number of frames of 0.05 seconds.
    std::vector<int> Fade(int frames)
    {
        std::vector<int> levels;
        for (int i = 0; i < frames; ++i)
        {
            input.Frame(0.05);
            levels.push_back(tip.IsVisible() ? tip.GetTranslucency() : -1);
        }
        return levels;
    }

    ToolTip& tip = Make<ToolTip>();
    TipComponent& first = Make<TipComponent>(vec2(50, 50), vec2(100, 40), "Tip");
    TipComponent& second = Make<TipComponent>(vec2(200, 50), vec2(100, 40), "AB\nABC");
};

TEST_F(ToolTipTest, ANewTipIsAHiddenGhostThatTheCycleKeyNeverActivates)
{
    EXPECT_FALSE(tip.IsVisible());
    EXPECT_TRUE(tip.IsGhost());
    EXPECT_EQ(tip.GetText(), "ToolTip");
    EXPECT_EQ(tip.GetShaderName(), "cs0/ToolTip");
    EXPECT_EQ(tip.GetMinHoverTime(), 0.5);
    double fadeIn = 0, fadeOut = 0;
    tip.GetFadeTimes(fadeIn, fadeOut);
    EXPECT_EQ(fadeIn, double(0.2f));
    EXPECT_EQ(fadeOut, double(0.2f));

    tip.ShowTopLevel(true, true);
    for (int i = 0; i < 4; ++i)
    {
        input.PressKey(Key_GraveAccent);
        EXPECT_FALSE(tip.IsActive()) << i;
    }
}

TEST_F(ToolTipTest, TheTipShowsBelowTheMouseAfterTheHoverTimeAndFadesIn)
{
    input.Move(vec2(60, 60));
    Rest(0.4);
    EXPECT_FALSE(tip.IsVisible());
    EXPECT_EQ(first.queries, 0);
    input.Frame(0.1);
    ASSERT_TRUE(tip.IsVisible());
    EXPECT_EQ(first.queries, 1);
    EXPECT_EQ(tip.GetText(), "Tip");
    EXPECT_EQ(tip.GetSize(), vec2(34, 24));
    // The top of the box at the bottom of the 16-pixel cursor, whose hot spot is its top.
    EXPECT_EQ(tip.GetPosition(), vec2(60, 76));
    EXPECT_EQ(tip.GetTranslucency(), 0);
    EXPECT_EQ(Fade(5), (std::vector<int>{63, 127, 191, 255, 255}));
    EXPECT_EQ(first.queries, 1) << "asked once";
}

TEST_F(ToolTipTest, AClickAKeyOrLeavingTheAreaFadesTheTipOutButMovingWithinItDoesNot)
{
    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::vector<int> fade;
    };
    const Case cases[] = {
        {"a click", [this] { input.Button(kLeft, true); }, {191, 127, 63, -1}},
        {"a click of another button",
         [this] { input.Button(MouseButton_Right, true); },
         {191, 127, 63, -1}},
        {"a key", [this] { input.Key(Key_Q, true); }, {191, 127, 63, -1}},
        {"leaving the area", [this] { input.MoveTo(160, 60); }, {191, 127, 63, -1}},
        {"moving within it", [this] { input.MoveTo(140, 85); }, {255, 255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RestOn(vec2(60, 60));
        ASSERT_TRUE(tip.IsVisible());
        Fade(4);
        c.act();
        input.Frame(0.05);
        EXPECT_EQ(tip.GetTranslucency(), 255);
        EXPECT_EQ(Fade(4), c.fade);
        input.Button(kLeft, false);
        input.Button(MouseButton_Right, false);
        input.Key(Key_Q, false);
        input.Move(vec2(400, 300));
        Rest(1.0);
        EXPECT_FALSE(tip.IsVisible());
    }

    // While fading in, the same ends the tip.
    RestOn(vec2(60, 60));
    Fade(1);
    input.MoveTo(160, 60);
    EXPECT_EQ(Fade(3), (std::vector<int>{127, 63, -1}));
}

TEST_F(ToolTipTest, AComponentIsAskedOnceUntilTheMouseWasElsewhereOrItsTipChanged)
{
    RestOn(vec2(60, 60));
    ASSERT_TRUE(tip.IsVisible());
    input.Button(kLeft, true);
    Rest(0.5);
    input.Button(kLeft, false);
    Rest(1.0);
    EXPECT_FALSE(tip.IsVisible()) << "resting on does not show it again";
    EXPECT_EQ(first.queries, 1);

    // Onto another component, back: asked again after the hover time.
    RestOn(vec2(210, 60));
    EXPECT_TRUE(tip.IsVisible());
    EXPECT_EQ(tip.GetTextLines(), (std::vector<std::string>{"AB", "ABC"}));
    EXPECT_EQ(second.queries, 1);
    // Straight over to the first while the second's tip shows: at once.
    input.Move(vec2(140, 60));
    EXPECT_EQ(first.queries, 2);
    EXPECT_EQ(tip.GetText(), "Tip");
    EXPECT_EQ(tip.GetPosition(), vec2(140, 76));
    // It fades in again from where it was: one frame of 0.01 seconds in.
    EXPECT_EQ(tip.GetTranslucency(), 12);

    // Faded out by a click; the tip changed: asked again at the next check.
    input.Button(kLeft, true);
    Rest(0.5);
    input.Button(kLeft, false);
    Rest(1.0);
    EXPECT_FALSE(tip.IsVisible());
    EXPECT_EQ(first.queries, 2);
    first.SetToolTipText("Changed");
    gui::Message_ServiceCommand_ToolTip changed(gui::e_ttsc_tip_changed);
    EXPECT_TRUE(first.SendMessageToServiceProvider(gui::ToolTipServiceID, changed));
    input.Frame(0.1);
    EXPECT_EQ(first.queries, 3);
    EXPECT_TRUE(tip.IsVisible());
    EXPECT_EQ(tip.GetText(), "Changed");

    // A component without a tool tip shows none, and no error.
    first.SetToolTipText("");
    first.SendMessageToServiceProvider(gui::ToolTipServiceID, changed);
    input.Button(kLeft, true);
    Rest(0.5);
    input.Button(kLeft, false);
    Rest(1.0);
    EXPECT_FALSE(tip.IsVisible());
    EXPECT_EQ(first.queries, 4);

    // A component made where a deleted one was is another one: it is asked.
    alignas(TipComponent) unsigned char place[sizeof(TipComponent)];
    auto* deleted = new (place) TipComponent(vec2(400, 300), vec2(100, 40), "Old");
    RestOn(vec2(410, 310));
    EXPECT_EQ(tip.GetText(), "Old");
    input.Button(kLeft, true);
    Rest(0.5);
    input.Button(kLeft, false);
    Rest(1.0);
    deleted->~TipComponent();
    auto* made = new (place) TipComponent(vec2(400, 300), vec2(100, 40), "New");
    input.Frame(0.1);
    EXPECT_EQ(made->queries, 1);
    EXPECT_EQ(tip.GetText(), "New");
    made->~TipComponent();
}

// A new text's lines measure 0 until the look measures them: under a look
// without a font, none keeps the width of the line it replaces.
TEST_F(ToolTipTest, TheLinesOfANewTextMeasureZeroUntilMeasured)
{
    Make<testing_support::TestLook<ToolTip>>("cs0/ToolTip.NoFont", gui::TextAttributes(""));
    auto& third = Make<TipComponent>(vec2(400, 50), vec2(100, 40), "A\nAB\nABC");
    const auto widths = [&]
    {
        std::vector<float> all;
        for (unsigned int i = 0; i < tip.GetNumTextLines(); ++i)
            all.push_back(tip.GetTextLineWidth(i));
        return all;
    };
    RestOn(vec2(210, 60));
    ASSERT_TRUE(tip.IsVisible());
    EXPECT_EQ(widths(), (std::vector<float>{17, 26}));

    tip.SetShaderName("cs0/ToolTip.NoFont");
    input.Move(vec2(410, 60));
    EXPECT_EQ(third.queries, 1);
    EXPECT_EQ(tip.GetTextLines(), (std::vector<std::string>{"A", "AB", "ABC"}));
    EXPECT_EQ(widths(), (std::vector<float>{0, 0, 0}));
}

TEST_F(ToolTipTest, TheBoxGoesBelowTheCursorOrAboveTheMouseAndStaysInsideTheWindow)
{
    struct Case
    {
        const char* what;
        vec2 mouse;
        std::function<void(gui::ToolTipParams&)> answer;
        vec2 position;
        vec2 size;
        const char* cursor = nullptr;
    };
    const auto noAnswer = [](gui::ToolTipParams&) {
    };
    const Case cases[] = {
        {"in the middle", {300, 200}, noAnswer, {300, 216}, {34, 24}},
        {"just fitting below", {300, 439}, noAnswer, {300, 455}, {34, 24}},
        {"ending at the window's bottom", {300, 440}, noAnswer, {300, 414}, {34, 24}},
        {"on the last row", {300, 479}, noAnswer, {300, 453}, {34, 24}},
        {"at the right edge", {630, 200}, noAnswer, {606, 216}, {34, 24}},
        {"wider than the window",
         {300, 200},
         [](gui::ToolTipParams& p) { p.minimumSize = vec2(700, 30); },
         {0, 216},
         {700, 30}},
        {"where the component says",
         {300, 200},
         [](gui::ToolTipParams& p)
         {
             p.placeBelowCursor = false;
             p.position = vec2(10, 20);
         },
         {10, 20},
         {34, 24}},
        {"by a cursor of 32 with its hot spot a quarter down",
         {300, 200},
         noAnswer,
         {300, 224},
         {34, 24},
         "tip cursor"},
    };
    auto& cursor = Make<gui::Cursor>("tip cursor", vec2(0.5f, 0.25f), vec2(32, 32), color4b::WHITE);
    cursor.SetPrivateSize(true, vec2(32, 32));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& window = Make<TipComponent>(vec2::ZERO, vec2(640, 480), "Tip");
        window.answer = c.answer;
        if (c.cursor != nullptr)
            window.SetClientAreaCursorName(c.cursor);
        RestOn(c.mouse);
        ASSERT_TRUE(tip.IsVisible());
        EXPECT_EQ(tip.GetPosition(), c.position);
        EXPECT_EQ(tip.GetAbsolutePosition(), c.position);
        // The answer's minimum size outlasts the next geometry pass.
        Sync();
        EXPECT_EQ(tip.GetSize(), c.size);
        delete &window;
        tip.Hide();
    }
}

TEST_F(ToolTipTest, FadeTimesAreStoredNotBelowZeroAndZeroFadesAtOnce)
{
    tip.SetFadeTimes(-1, 0);
    double fadeIn = 1, fadeOut = 1;
    tip.GetFadeTimes(fadeIn, fadeOut);
    EXPECT_EQ(fadeIn, 0);
    EXPECT_EQ(fadeOut, 0);
    RestOn(vec2(60, 60));
    EXPECT_EQ(Fade(1), std::vector<int>{255});
    input.MoveTo(160, 60);
    EXPECT_EQ(Fade(2), (std::vector<int>{255, -1}));

    // Slower than the default: an eighth of the way after 0.05 of 0.4 seconds.
    tip.SetFadeTimes(0.4, 0.1);
    tip.SetMinHoverTime(0.75);
    EXPECT_EQ(tip.GetMinHoverTime(), 0.75);
    input.Move(vec2(60, 60));
    Rest(0.7);
    EXPECT_FALSE(tip.IsVisible());
    Rest(0.1);
    EXPECT_TRUE(tip.IsVisible());
    EXPECT_EQ(Fade(2), (std::vector<int>{31, 63}));
    input.MoveTo(160, 60);
    EXPECT_EQ(Fade(3), (std::vector<int>{95, -1, -1}));
}

// Any fade time keeps the rates and the level numbers, whatever the frame:
// a time too short for a rate, 0, a negative one and NaN fade at once, an
// endless one never; a frame of 0 seconds changes no level.
TEST_F(ToolTipTest, AnyFadeTimeAndFrameLengthKeepTheLevelANumber)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kEndless = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* what;
        double time;
        double stored;
        // The translucency after a frame of 0 seconds, then after one of 0.05.
        int afterZero;
        int afterFrame;
    } rows[] = {
        {"shorter than any rate", 1e-300, 1e-300, 255, 255},
        {"short", 1e-30, 1e-30, 0, 255},
        {"0", 0.0, 0.0, 255, 255},
        {"negative", -2.0, 0.0, 255, 255},
        {"NaN", kNaN, 0.0, 255, 255},
        {"endless", kEndless, kEndless, 0, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        tip.SetFadeTimes(row.time, row.time);
        double fadeIn = -1, fadeOut = -1;
        tip.GetFadeTimes(fadeIn, fadeOut);
        EXPECT_EQ(fadeIn, row.stored);
        EXPECT_EQ(fadeOut, row.stored);
        input.MoveTo(60, 60);
        input.Frame(0.0);
        Rest(0.5);
        ASSERT_TRUE(tip.IsVisible());
        input.Frame(0.0);
        EXPECT_EQ(tip.GetTranslucency(), row.afterZero);
        EXPECT_EQ(Fade(1), std::vector<int>{row.afterFrame});
        // Fading out: the mouse leaves, the fade starts, an endless frame ends it.
        input.MoveTo(160, 60);
        input.Frame(0.0);
        input.Frame(0.0);
        input.Frame(kEndless);
        EXPECT_FALSE(tip.IsVisible());
        input.MoveTo(400, 400);
        input.Frame(0.0);
    }
}

} // namespace
