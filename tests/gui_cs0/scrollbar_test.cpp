// The scroll bar through the manager's dispatch: its thumb's length and place
// for the scrolled range, automatic enabling, positions set by program
// (never a command), and the user's buttons, track clicks, wheel, keys and
// thumb drags (a command exactly when the position changed). A new bar
// shows 40 of 100 items on a track of 240 - 2 x 28 = 184 pixels.
#include "gui_cs0/scrollbar.h"

#include "gui/rectangle.h"
#include "support/drawnshapes.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::RectangleText;
using testing_support::TestLook;

namespace
{

class ScrollBarTest : public testing_support::GUISetTest
{
protected:
    ScrollBarTest()
    {
        Make<TestLook<ScrollBar>>("cs0/ScrollBar");
        Sync();
    }

    // A bar at (100, 50) sending command 9, placed by a sync.
    ScrollBar& MakeBar(bool vertical = true)
    {
        ScrollBar& bar = Make<ScrollBar>(nullptr, &target, 9, vertical);
        bar.SetPosition(100, 50);
        Sync();
        return bar;
    }

    // Thumb, backward button, forward button.
    static std::vector<std::string> Parts(const ScrollBar& bar)
    {
        gui::Rectangle whole, thumb, backward, forward;
        bar.GetDrawRectangles(whole, thumb, backward, forward);
        return {RectangleText(thumb), RectangleText(backward), RectangleText(forward)};
    }
    static std::string Thumb(const ScrollBar& bar) { return Parts(bar)[0]; }
};

TEST_F(ScrollBarTest, ANewBarShowsFortyOfAHundredItems)
{
    ScrollBar& bar = MakeBar();
    EXPECT_EQ(bar.GetTotalScrollSize(), 100u);
    EXPECT_EQ(bar.GetVisibleScrollSize(), 40u);
    EXPECT_EQ(bar.GetScrollPosition(), 0u);
    EXPECT_EQ(bar.GetMaxScrollPosition(), 60u);
    EXPECT_EQ(bar.GetLastVisibleScrollPosition(), 39u);
    EXPECT_TRUE(bar.IsScrollSizeVisibleLessThanTotal());
    EXPECT_TRUE(bar.IsEnabledMaxPixelsPerStep());
    EXPECT_TRUE(bar.IsActiveAutoEnableDisable());
    EXPECT_EQ(bar.GetDeltaPerMouseWheelUnit(), 3);
    EXPECT_EQ(bar.GetShaderName(), "cs0/ScrollBar");
    EXPECT_EQ(bar.GetPosition(), vec2(100, 50));
    EXPECT_EQ(bar.GetSize(), vec2(28, 240));
    // With at most a pixel per step, each of the 60 steps moves the thumb by one.
    EXPECT_EQ(Parts(bar), (std::vector<std::string>{"0,28 28x124", "0,0 28x28", "0,212 28x28"}));
    EXPECT_EQ(bar.GetButtonBackward().GetButtonID(), ScrollBarButton::e_bid_vertical_backward);
    EXPECT_EQ(bar.GetButtonForward().GetButtonID(), ScrollBarButton::e_bid_vertical_forward);
    EXPECT_TRUE(bar.GetButtonForward().IsButtonForward());
    EXPECT_FALSE(bar.GetButtonBackward().IsButtonForward());

    ScrollBar& across = MakeBar(false);
    EXPECT_FALSE(across.IsVertical());
    EXPECT_EQ(across.GetSize(), vec2(240, 28));
    EXPECT_EQ(Parts(across), (std::vector<std::string>{"28,0 124x28", "0,0 28x28", "212,0 28x28"}));
    EXPECT_EQ(across.GetButtonBackward().GetButtonID(), ScrollBarButton::e_bid_horizontal_backward);
    EXPECT_EQ(across.GetButtonForward().GetButtonID(), ScrollBarButton::e_bid_horizontal_forward);

    bar.SetDeltaPerMouseWheelUnit(-5);
    EXPECT_EQ(bar.GetDeltaPerMouseWheelUnit(), 5);
}

// Proportional, at least the minimum length, long enough for a pixel per
// step while the limit is on, and never longer than the track: a bar too
// short for its buttons and thumb keeps its thumb inside the track.
TEST_F(ScrollBarTest, TheThumbFollowsTheRangeAndStaysInsideTheTrack)
{
    struct Row
    {
        const char* what;
        float length;
        float minThumb;
        bool limit;
        unsigned int total;
        int position;
        const char* thumb;
    };
    const Row rows[] = {
        {"limited", 240, 10, true, 100, 0, "0,28 28x124"},
        {"limited, at the maximum", 240, 10, true, 100, 60, "0,88 28x124"},
        {"proportional", 240, 10, false, 100, 0, "0,28 28x73"},
        // (184 - 73) x 30 / 60 = 55.5.
        {"proportional, halfway", 240, 10, false, 100, 30, "0,83 28x73"},
        // The far edge touches the forward button at 212.
        {"proportional, at the maximum", 240, 10, false, 100, 60, "0,139 28x73"},
        {"many items", 240, 10, false, 10000, 0, "0,28 28x10"},
        {"a longer minimum", 240, 100, false, 100, 0, "0,28 28x100"},
        {"a track shorter than the minimum", 64, 10, false, 100, 0, "0,28 28x8"},
        {"the same, at the maximum", 64, 10, false, 100, 60, "0,28 28x8"},
        {"limited, a track shorter than the minimum", 64, 10, true, 100, 0, "0,28 28x8"},
        {"a minimum longer than the track", 240, 500, true, 100, 30, "0,28 28x184"},
        // Shorter than its buttons: a track of one pixel.
        {"shorter than its buttons", 40, 10, true, 100, 0, "0,28 28x1"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ScrollBar& bar = MakeBar();
        ScrollBar::GeomParams geometry;
        geometry.size.y = row.length;
        geometry.minThumbLength = row.minThumb;
        bar.SetGeomParams(geometry);
        bar.EnableMaxPixelsPerStep(row.limit);
        bar.SetTotalScrollSize(row.total);
        bar.SetScrollPosition(row.position);
        Sync();
        EXPECT_EQ(Thumb(bar), row.thumb);
        delete &bar;
    }
}

TEST_F(ScrollBarTest, WithAutomaticEnablingTheBarIsDisabledWhileEverythingIsVisible)
{
    ScrollBar& bar = MakeBar();
    const auto enabled = [&bar]
    {
        return std::vector<bool>{bar.IsEnabled(), bar.GetButtonBackward().IsEnabled(),
                                 bar.GetThumb().IsEnabled(), bar.GetButtonForward().IsEnabled()};
    };
    const std::vector<bool> on(4, true);
    const std::vector<bool> off(4, false);
    bar.SetVisibleScrollSize(100);
    EXPECT_EQ(enabled(), off);
    // The thumb covers the whole track.
    EXPECT_EQ(Thumb(bar), "0,28 28x184");
    bar.SetTotalScrollSize(101);
    EXPECT_EQ(enabled(), on);
    EXPECT_EQ(Thumb(bar), "0,28 28x183");
    bar.ResetLogicalScrollParameters();
    EXPECT_EQ(enabled(), off);

    // Without it, the application decides, for the parts as well.
    bar.ActivateAutoEnableDisable(false);
    bar.SetTotalScrollSize(100);
    bar.SetVisibleScrollSize(100);
    bar.SetEnabled(true);
    EXPECT_EQ(enabled(), on);
    EXPECT_EQ(Thumb(bar), "0,28 28x184");
    bar.SetVisibleScrollSize(40);
    bar.SetEnabled(false);
    EXPECT_EQ(enabled(), off);
    EXPECT_EQ(Thumb(bar), "0,28 28x184");
    bar.SetEnabled(true);
    EXPECT_EQ(enabled(), on);
    EXPECT_EQ(Thumb(bar), "0,28 28x124");
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

TEST_F(ScrollBarTest, ProgramsSetPositionsWithinTheRangeWithoutACommand)
{
    ScrollBar& bar = MakeBar();
    const struct
    {
        const char* what;
        std::function<void()> act;
        unsigned int position;
    } rows[] = {
        {"below 0", [&] { bar.SetScrollPosition(-5); }, 0},
        {"beyond the maximum", [&] { bar.SetScrollPosition(1000); }, 60},
        {"offset back too far", [&] { bar.OffsetScrollPosition(-100); }, 0},
        {"to the maximum", [&] { bar.SetScrollPositionToMax(); }, 60},
        {"a smaller total", [&] { bar.SetTotalScrollSize(50); }, 10},
        {"a zero total", [&] { bar.SetTotalScrollSize(0); }, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(bar.GetScrollPosition(), row.position);
    }
    EXPECT_EQ(bar.GetTotalScrollSize(), 1u);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

// Each row starts at a position set by program; a command comes exactly
// when the position changed, and the target reads the new one.
TEST_F(ScrollBarTest, UserActionsScrollAndSendWhenThePositionChanges)
{
    ScrollBar& bar = MakeBar();
    std::vector<unsigned int> positionsAtCommands;
    target.onCommand = [&]
    {
        positionsAtCommands.push_back(bar.GetScrollPosition());
    };
    const vec2 at = bar.GetAbsolutePosition();
    const auto click = [this](const gui::Component& part)
    {
        return [this, &part]
        {
            Click(part);
        };
    };
    const auto key = [this](eKey pressed)
    {
        return [this, pressed]
        {
            input.PressKey(pressed);
        };
    };
    const struct
    {
        const char* what;
        int from;
        std::function<void()> act;
        std::vector<unsigned int> positionsAtCommands;
    } rows[] = {
        {"forward button", 0, click(bar.GetButtonForward()), {1}},
        {"forward button at the maximum", 60, click(bar.GetButtonForward()), {}},
        {"backward button", 5, click(bar.GetButtonBackward()), {4}},
        {"backward button at 0", 0, click(bar.GetButtonBackward()), {}},
        // A step for the press and one for each auto-repeat.
        {"forward button held",
         0,
         [&]
         {
             input.Press(kLeft, CentreOf(bar.GetButtonForward()));
             input.Frame(0.25);
             input.Frame(0.025);
             input.Release(kLeft, CentreOf(bar.GetButtonForward()));
         },
         {1, 2, 3}},
        {"track below the thumb",
         0,
         [&]
         {
             input.Press(kLeft, at + vec2(14, 200));
             input.Release(kLeft, at + vec2(14, 200));
         },
         {40}},
        {"track above the thumb",
         60,
         [&]
         {
             input.Press(kLeft, at + vec2(14, 40));
             input.Release(kLeft, at + vec2(14, 40));
         },
         {20}},
        // A turn away from the user scrolls back by the wheel step.
        {"wheel away",
         30,
         [&]
         {
             input.Move(at + vec2(14, 200));
             input.Wheel(1);
             input.Frame();
             input.Wheel(1);
             input.Frame();
         },
         {27, 24}},
        {"wheel towards, over the thumb",
         30,
         [&]
         {
             input.Move(CentreOf(bar.GetThumb()));
             input.Wheel(-2);
             input.Frame();
         },
         {36}},
        {"wheel at the end",
         60,
         [&]
         {
             input.Wheel(-1);
             input.Frame();
         },
         {}},
        {"home at 0", 0, key(Key_Home), {}},
        {"end", 0, key(Key_End), {60}},
        {"home", 60, key(Key_Home), {0}},
        {"page down", 10, key(Key_PageDown), {50}},
        {"page down near the end", 50, key(Key_PageDown), {60}},
        {"page up", 50, key(Key_PageUp), {10}},
        {"arrow down", 10, key(Key_ArrowDown), {11}},
        {"arrow right", 10, key(Key_ArrowRight), {11}},
        {"arrow up", 10, key(Key_ArrowUp), {9}},
        {"arrow left", 10, key(Key_ArrowLeft), {9}},
        {"a key the bar does not use", 10, key(Key_F5), {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        bar.SetScrollPosition(row.from);
        bar.RequestKeyboardFocus();
        row.act();
        EXPECT_EQ(std::exchange(positionsAtCommands, {}), row.positionsAtCommands);
        EXPECT_EQ(target.Take(), std::vector<unsigned int>(row.positionsAtCommands.size(), 9));
        // The thumb shows the position: one pixel per step.
        EXPECT_EQ(Thumb(bar), "0," + std::to_string(28 + bar.GetScrollPosition()) + " 28x124");
    }
}

// The thumb follows the mouse pixel by pixel, within its travel (the track
// less the thumb), which maps linearly onto the positions: the whole travel
// is the maximum, also when the travel is a single pixel, and a thumb that
// cannot travel stands for position 0.
TEST_F(ScrollBarTest, DraggingTheThumbMapsItsTravelOntoThePositions)
{
    struct Row
    {
        const char* what;
        bool vertical;
        float length;
        bool limit;
        unsigned int total;
        // Set by program before the drag.
        int from;
        // Mouse displacements from the grab point, one frame each.
        std::vector<int> moves;
        // "position@thumb start" after each move.
        std::vector<std::string> after;
        std::vector<unsigned int> positionsAtCommands;
    };
    const Row rows[] = {
        // Travel 60 for 60 positions.
        {"a pixel per step",
         true,
         240,
         true,
         100,
         0,
         {10, 100, -5},
         {"10@38", "60@88", "0@28"},
         {10, 60, 0}},
        {"across", false, 240, true, 100, 0, {10, 100}, {"10@38", "60@88"}, {10, 60}},
        // Travel 111 for 60 positions: 55 x 60 / 111 = 29.7.
        {"proportional",
         true,
         240,
         false,
         100,
         0,
         {55, 111, 200},
         {"29@83", "60@139", "60@139"},
         {29, 60}},
        // Travel 1 (a thumb of 183) for 1 position.
        {"a travel of one pixel",
         true,
         240,
         true,
         41,
         0,
         {1, 5, -1},
         {"1@29", "1@29", "0@28"},
         {1, 0}},
        // The thumb fills the track of 8 and stands for position 0.
        {"no travel", true, 64, true, 100, 0, {5, -5}, {"0@28", "0@28"}, {}},
        {"no travel, scrolled", true, 64, true, 100, 30, {5}, {"0@28"}, {0}},
        {"no travel, everything visible", true, 240, true, 40, 0, {5}, {"0@28"}, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ScrollBar& bar = MakeBar(row.vertical);
        ScrollBar::GeomParams geometry(row.vertical);
        (row.vertical ? geometry.size.y : geometry.size.x) = row.length;
        bar.SetGeomParams(geometry);
        bar.EnableMaxPixelsPerStep(row.limit);
        bar.ActivateAutoEnableDisable(false);
        bar.SetTotalScrollSize(row.total);
        bar.SetScrollPosition(row.from);
        Sync();
        std::vector<unsigned int> positionsAtCommands;
        target.onCommand = [&]
        {
            positionsAtCommands.push_back(bar.GetScrollPosition());
        };

        const vec2 grab = CentreOf(bar.GetThumb());
        input.Press(kLeft, grab);
        EXPECT_TRUE(bar.GetThumb().IsGrabbed());
        std::vector<std::string> after;
        for (int move : row.moves)
        {
            input.Move(grab + (row.vertical ? vec2(0, move) : vec2(move, 0)));
            const vec2 thumb = bar.GetThumb().GetPosition();
            after.push_back(std::to_string(bar.GetScrollPosition()) + "@" +
                            std::to_string(int(row.vertical ? thumb.y : thumb.x)));
        }
        input.Release(kLeft, input.Position());
        EXPECT_FALSE(bar.GetThumb().IsGrabbed());
        EXPECT_EQ(after, row.after);
        EXPECT_EQ(positionsAtCommands, row.positionsAtCommands);
        target.onCommand = nullptr;
        target.Take();
        delete &bar;
    }
}

TEST_F(ScrollBarTest, AKeyEndsADragAndAClickGivesTheBarTheFocus)
{
    ScrollBar& bar = MakeBar();
    const vec2 grab = CentreOf(bar.GetThumb());
    input.Press(kLeft, grab);
    EXPECT_TRUE(bar.IsFocused());
    input.Move(grab + vec2(0, 10));
    EXPECT_EQ(bar.GetScrollPosition(), 10u);
    input.Key(Key_F5, true);
    input.Frame();
    EXPECT_FALSE(bar.GetThumb().IsGrabbed());
    // The mouse moves on without the thumb.
    input.Move(grab + vec2(0, 30));
    EXPECT_EQ(bar.GetScrollPosition(), 10u);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{9});
}

// A track longer than an int's range: the thumb's offset in it, taken when
// a drag starts, is a whole number the int holds, and the drag moves on.
TEST_F(ScrollBarTest, AThumbBeyondAnIntsRangeIsDraggedToo)
{
    ScrollBar& bar = MakeBar();
    ScrollBar::GeomParams geometry(true);
    geometry.size.y = 4.2e9f;
    bar.SetGeomParams(geometry);
    bar.EnableMaxPixelsPerStep(false);
    bar.SetTotalScrollSize(200);
    bar.SetScrollPositionToMax();
    Sync();
    // The bar far up in a window-sized holder (a top-level component is kept
    // in the window), so that the thumb's start lies in the window.
    Make<testing_support::SizedComponent>(nullptr, 640, 480).Attach(bar);
    bar.SetPositionY(100.0f - bar.GetThumb().GetPosition().y);
    Sync();
    const float top = bar.GetThumb().GetAbsolutePosition().y;
    const vec2 grab(114, std::clamp(top + 10.0f, 10.0f, 470.0f));
    input.Press(kLeft, grab);
    ASSERT_TRUE(bar.GetThumb().IsGrabbed());
    input.Move(grab - vec2(0, 5));
    input.Release(kLeft, input.Position());
    EXPECT_LT(bar.GetScrollPosition(), bar.GetMaxScrollPosition());
}

} // namespace
