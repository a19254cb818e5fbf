// The GUI manager's mouse dispatch, frame by frame through a virtual mouse:
// entering and leaving, moves and hover, the wheel, buttons with double
// clicks and repeats, capture, click activation, modal runs, cursors, click
// swallowing, command-mode moves and resizes, and what a failed read, a huge
// wheel turn or a far-away position leave behind.
#include "gui/component.h"
#include "gui/cursor.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "platform/window/window.h"

#include "support/guiinput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;
using testing_support::At;
using testing_support::Down;
using testing_support::FrameRow;
using testing_support::InputComponent;
using testing_support::Still;
using testing_support::Up;
using testing_support::Wheel;

namespace
{

constexpr eMouseButton L = MouseButton_Left;
constexpr eMouseButton R = MouseButton_Right;
// One such frame raises the hover time by 0.01, and the times in the expected rows build on that
// step.
constexpr double kFrame = testing_support::GUIInput::kFrame;

// A window at (100, 100), 200 x 100, holding a child at (10, 10), 50 x 50.
class ManagerMouseTest : public testing_support::GUIInputTest
{
protected:
    // The order of these members matters: child takes window as its parent, and members are
    // initialised as declared. On screen the child covers 110 to 160 on both axes, so a mouse at
    // (120, 120) is logged as 20,20 by w and as 10,10 by c.
    InputComponent& window = Make("w", nullptr, vec2(100, 100), vec2(200, 100));
    InputComponent& child = Make("c", &window, vec2(10, 10), vec2(50, 50));
};

// ShowCursor changes a counter and returns its new value, so the count is read by raising it,
// taking one off the result and lowering it again. From 0 the first call gives 1, the function
// returns 0 and the second call restores 0.
int SystemCursorCount()
{
    const int count = platform::ShowCursor(true) - 1;
    platform::ShowCursor(false);
    return count;
}

// ---- Entering, leaving, moves and hover
// ---------------------------------------------------------------

TEST_F(ManagerMouseTest, EnteringReportsEverythingUnderTheMouseAndLeavingEverythingLeft)
{
    // A row is one frame: the mouse input, the frame time and the exact log expected. The "under"
    // mark means that the mouse is over something deeper inside the component entered. When that
    // changes, as at (105, 105), w is told again without the mark though it was never left. Exits
    // carry the new position, so c reports 105 - 110 = -5.
    Run({
        {At(120, 120), kFrame, {"w:enter under @20,20", "c:enter @10,10", "c:move @10,10"}},
        {Still(), kFrame, {"c:hover 0.01 @10,10"}},
        {Still(), 0.02, {"c:hover 0.03 @10,10"}},
        {At(130, 130), kFrame, {"c:move @20,20"}},
        {At(105, 105), kFrame, {"c:exit @-5,-5", "w:enter @5,5", "w:move @5,5"}},
        {At(50, 50), kFrame, {"w:exit @-50,-50", "app:enter @50,50", "app:move @50,50"}},
        {At(120, 120),
         kFrame,
         {"app:exit @120,120", "w:enter under @20,20", "c:enter @10,10", "c:move @10,10"}},
        // Outside, everything under the mouse is left; nothing else happens.
        {At(-5, 300), kFrame, {"w:exit @-105,200", "c:exit @-115,190"}},
        {Still(), kFrame, {}},
        // Back where it was: no move, yet everything under it is entered again.
        {At(120, 120), kFrame, {"w:enter under @20,20", "c:enter @10,10", "c:move @10,10"}},
    });
    EXPECT_EQ(manager.GetMouseOverTarget(), &child);
}

TEST_F(ManagerMouseTest, TheSystemCursorIsHiddenOnlyWhileTheMouseIsInside)
{
    const int before = SystemCursorCount();
    input.Move(vec2(-5, -5));
    manager.ShowSystemCursor(false);
    EXPECT_EQ(SystemCursorCount(), before) << "outside, hiding waits";
    input.Move(vec2(120, 120));
    EXPECT_EQ(SystemCursorCount(), before - 1);
    // The count is cumulative: hiding the cursor again in this frame would take it two below the
    // start, and the single step given back on leaving would no longer make the cursor visible.
    input.Frame();
    EXPECT_EQ(SystemCursorCount(), before - 1) << "once per entry";
    input.Move(vec2(700, 120));
    EXPECT_EQ(SystemCursorCount(), before);
    input.Move(vec2(120, 120));
    manager.ShowSystemCursor(true);
    EXPECT_EQ(SystemCursorCount(), before);
    manager.ShowSystemCursor(false);
    EXPECT_EQ(SystemCursorCount(), before - 1) << "inside, hiding is at once";
    // Relative mode leaves the window and the cursor hidden.
    input.mouse.ActivateRelativeMode(true);
    // The mouse counts as gone from the GUI, yet the system cursor is not given back. The target
    // is dereferenced unchecked below, so a component has to be returned even now.
    input.Frame();
    EXPECT_EQ(SystemCursorCount(), before - 1);
    EXPECT_FALSE(manager.GetMouseOverTarget()->IsMouseOver());
}

// ---- Buttons
// -------------------------------------------------------------------------------------------

TEST_F(ManagerMouseTest, PressesMakeDoubleClicksOnlyWithOneButtonInTime)
{
    spy.LogOnly({e_mid_mouse_button});
    input.Move(vec2(150, 150));
    // The second press comes 0.2 after the first, 0.1 to the release and 0.1 more, and is a double
    // click. The one that comes 0.3 after a release is not, so the limit lies between these times.
    Run({
        {Down(L), kFrame, {"c:down L @40,40"}},
        {Up(L), 0.1, {"c:up L @40,40"}},
        {Down(L), 0.1, {"c:down L double @40,40"}},
        {Up(L), 0.05, {"c:up L @40,40"}},
        // The timer stands at the double-click time after a double click.
        {Down(L), 0.05, {"c:down L @40,40"}},
        {Up(L), kFrame, {"c:up L @40,40"}},
        // Another button in between breaks the pair.
        {Down(R), kFrame, {"c:down R @40,40"}},
        {Up(R), kFrame, {"c:up R @40,40"}},
        {Down(L), kFrame, {"c:down L @40,40"}},
        {Up(L), kFrame, {"c:up L @40,40"}},
        // Two buttons in one frame: both downs, lowest first, and no pair.
        {Down(R).Down(L), kFrame, {"c:down L @40,40", "c:down R @40,40"}},
        {Up(L).Up(R), kFrame, {"c:up L @40,40", "c:up R @40,40"}},
        {Down(L), kFrame, {"c:down L @40,40"}},
        {Up(L), kFrame, {"c:up L @40,40"}},
        // Too late for a pair.
        {Down(L), 0.3, {"c:down L @40,40"}},
        {Up(L), kFrame, {"c:up L @40,40"}},
        // Moving onto another component in between breaks the pair.
        {Down(L).At(105, 105), kFrame, {"w:down L @5,5"}},
        {Up(L), kFrame, {"w:up L @5,5"}},
    });
}

TEST_F(ManagerMouseTest, AHeldButtonRepeatsEveryFrameOnceTheDelayIsOver)
{
    spy.LogOnly({e_mid_mouse_button});
    input.Move(vec2(150, 150));
    // Two frames of 0.125 add up to exactly 0.25, with no rounding, and the repeat starts in that
    // very frame. The number after "repeat" belongs to one frame and is no running total: frames
    // of 0.01, 0.02 and 0.03 give 1, 2 and 3. A longer frame thus sends one message with a larger
    // count.
    Run({
        {Down(L), kFrame, {"c:down L @40,40"}},
        {Still(), 0.125, {}},
        {Still(), 0.125, {"c:down L repeat 1 @40,40"}},
        {Still(), kFrame, {"c:down L repeat 1 @40,40"}},
        {Still(), 0.02, {"c:down L repeat 2 @40,40"}},
        {Still(), 0.03, {"c:down L repeat 3 @40,40"}},
        {Up(L), kFrame, {"c:up L @40,40"}},
        {Still(), 0.5, {}},
    });
}

TEST_F(ManagerMouseTest, AButtonEventWhileCapturedEndsTheCaptureAndReachesNobody)
{
    spy.LogOnly({e_mid_mouse_capture, e_mid_mouse_move, e_mid_mouse_button, e_mid_activate});
    input.Move(vec2(150, 150));
    spy.Take();
    ASSERT_TRUE(child.RequestMouseCapture());
    EXPECT_EQ(spy.Take(), (testing_support::InputLog::Log{"c:capture begin"}));
    EXPECT_TRUE(child.RequestMouseCapture()) << "the holder asks again";
    EXPECT_FALSE(window.RequestMouseCapture());
    // While captured, the child gets the move wherever the mouse is: 50 - 110 = -60. The press is
    // used up by ending the capture, so neither a down nor an activation is logged. The next frame
    // finds the application under the mouse, which gets a move it has not seen yet along with the
    // release.
    Run({
        {Still(), kFrame, {}},
        {At(50, 50), kFrame, {"c:move @-60,-60"}},
        {Down(L), kFrame, {"c:capture end"}},
        // Free again: the release reaches what is under the mouse.
        {Up(L), kFrame, {"app:move @50,50", "app:up L @50,50"}},
    });
    ASSERT_TRUE(window.RequestMouseCapture());
    spy.Take();
    Run({
        {At(-1, 50), kFrame, {"w:capture end"}},
    });
    EXPECT_FALSE(manager.IsMouseCaptured());
}

// ---- Wheel
// --------------------------------------------------------------------------------------------

TEST_F(ManagerMouseTest, TheWheelBubblesToTheFirstEnabledAncestorThatTakesIt)
{
    InputComponent& leaf = Make("l", &child, vec2(5, 5), vec2(10, 10));
    spy.LogOnly({e_mid_mouse_wheel});
    input.Move(vec2(120, 120));
    Run({
        {Wheel(120), kFrame, {"l:wheel 120 @5,5", "c:wheel 120 @10,10", "w:wheel 120 @20,20"}},
    });
    window.takesWheel = true;
    child.SetCanDisable(true);
    // A disabled component is passed over but does not block the way: the leaf inside it still
    // gets the wheel first, and w after it.
    child.SetEnabled(false);
    Run({
        {Wheel(-240), kFrame, {"l:wheel -240 @5,5", "w:wheel -240 @20,20"}},
    });
    leaf.takesWheel = true;
    Run({
        {Wheel(1), kFrame, {"l:wheel 1 @5,5"}},
        // Nothing under the mouse: the application.
        {At(50, 50).Wheel(120), kFrame, {"app:wheel 120 @50,50"}},
    });
}

// ---- Hit tests
// ----------------------------------------------------------------------------------------

TEST_F(ManagerMouseTest, TheDeepestHitWinsTheFirstInChildOrderAmongEqualsAndAnOverlayAll)
{
    // a and b cover the same 50 x 50 at the corner of r, and d reaches from (30, 310) to (50,
    // 330). At (40, 320) all four are hit. d wins because it lies one level deeper than b, which
    // is entered all the same.
    InputComponent& root = Make("r", nullptr, vec2(20, 300), vec2(100, 100));
    InputComponent& first = Make("a", &root, vec2::ZERO, vec2(50, 50));
    InputComponent& inFirst = Make("d", &first, vec2(10, 10), vec2(20, 20));
    InputComponent& second = Make("b", &root, vec2::ZERO, vec2(50, 50));
    spy.LogOnly({e_mid_mouse_enter_exit});
    Run({
        {At(40, 320),
         kFrame,
         {"r:enter under @20,20", "a:enter under @20,20", "d:enter @10,10", "b:enter @20,20"}},
    });
    EXPECT_EQ(manager.GetMouseOverTarget(), &inFirst);
    // At (25, 305) the mouse is 5 into a, where d starts at 10, so d is missed. a and b are now
    // equally deep and a, made first, becomes the target. b stays entered and hears nothing.
    Run({
        {At(25, 305), kFrame, {"d:exit @-5,-5", "a:enter @5,5"}},
    });
    EXPECT_EQ(manager.GetMouseOverTarget(), &first);
    // An overlay keeps its hit ancestors and what was hit inside it only.
    second.SetOverlay(true);
    // The mouse rests here, so the hit test has to run without a move to notice the changed
    // component.
    Run({
        {Still(), kFrame, {"a:exit @5,5"}},
    });
    EXPECT_EQ(manager.GetMouseOverTarget(), &second);
    // The front tree hides the trees behind it.
    Make("k", nullptr, vec2(0, 280), vec2(200, 200));
    Run({
        {Still(), kFrame, {"b:exit @5,5", "r:exit @5,5", "k:enter @25,25"}},
    });
    root.BringToFront();
    Run({
        {Still(), kFrame, {"k:exit @25,25", "b:enter @5,5", "r:enter under @5,5"}},
    });
}

// ---- Click activation
// ------------------------------------------------------------------------------------

TEST_F(ManagerMouseTest, AClickActivatesWhatThePreviousClickWithItsButtonDidNot)
{
    InputComponent& other = Make("v", nullptr, vec2(400, 100), vec2(100, 100));
    spy.LogOnly({e_mid_activate, e_mid_deactivate});
    input.Move(vec2(150, 150));
    // Activation goes from the clicked component up to its top level. The second L press is silent
    // because the previous L click activated the same branch, while R is judged by its own clicks.
    // Clicking v deactivates the old branch before the new one is activated.
    Run({
        {Down(L), kFrame, {"c:activate by L", "w:activate by L"}},
        {Up(L), 0.3, {}},
        {Down(L), kFrame, {}},
        {Up(L), kFrame, {}},
        // Another button activates the whole branch again; by default only
        // the left button makes a component active.
        {Down(R), kFrame, {"c:activate by R", "w:activate by R"}},
        {Up(R), kFrame, {}},
        {At(450, 150), kFrame, {}},
        {Down(L), kFrame, {"c:deactivate by mouse", "w:deactivate by mouse", "v:activate by L"}},
    });
    EXPECT_TRUE(other.IsActive());
    EXPECT_FALSE(window.IsActive() || child.IsActive());
    EXPECT_EQ(manager.GetActiveTopLevel(), &other);
    EXPECT_EQ(manager.GetTopLevelComponent(manager.GetNumTopLevelComponents() - 1), &other);
}

TEST_F(ManagerMouseTest, ActivationFromAHandlerDuringAClickDoesNothing)
{
    InputComponent& other = Make("v", nullptr, vec2(400, 100), vec2(100, 100));
    // The handler asks for w while the click is still activating v. The nested call has to be
    // ignored, or the click would end with another tree active than the one clicked.
    other.onMessage = [&](Message& message)
    {
        if (message.id == e_mid_activate)
            window.ActivateTopLevel(true);
        return false;
    };
    spy.LogOnly({e_mid_activate});
    input.Press(L, vec2(450, 150));
    EXPECT_EQ(spy.Take(), (testing_support::InputLog::Log{"v:activate by L"}));
    EXPECT_TRUE(other.IsActive());
    EXPECT_FALSE(window.IsActive());
    // With the handler gone, the same call outside a click works, so it was the running click that
    // blocked it and nothing about w itself.
    other.onMessage = nullptr;
    window.ActivateTopLevel(true);
    EXPECT_TRUE(window.IsActive());
}

TEST_F(ManagerMouseTest, AClickMovesTheFocusUnlessAHandlerAskedForItMeanwhile)
{
    InputComponent& other = Make("v", nullptr, vec2(400, 100), vec2(100, 100));
    child.wantsFocus = true;
    other.wantsFocus = true;
    spy.LogOnly({e_mid_keyboard_focus});
    input.Move(vec2(150, 150));
    Run({
        {Down(L), kFrame, {"null:focus lost", "c:focus got"}},
        {Up(L), kFrame, {}},
        // By default only the left button asks for the focus; a click in
        // another tree that wants none leaves nobody with it.
        {At(450, 150).Down(R), 0.3, {"c:focus lost", "null:focus got"}},
        {Up(R), kFrame, {}},
    });
    EXPECT_EQ(manager.GetKeyboardFocusTarget(), nullTarget);
    // A component that hands the focus on at its own press keeps it from
    // going where the click would take it.
    other.onMessage = [&](Message& message)
    {
        // This makes v want the focus whatever the button, so that nothing but the request below
        // can keep the click from giving it to v.
        if (message.id == e_mid_keyboard_query_focus)
            MessageView<Message_KeyboardQueryFocus>(message)->SetWantFocus(true);
        if (message.id == e_mid_mouse_button)
            child.RequestKeyboardFocus();
        return message.id == e_mid_keyboard_query_focus;
    };
    // The second press shows that a request counts even when it changes nothing: the child already
    // has the focus, and v still does not get it.
    Run({
        {Down(L), kFrame, {"null:focus lost", "c:focus got"}},
        {Up(L), kFrame, {}},
        {Down(L), 0.3, {}},
    });
    EXPECT_EQ(manager.GetKeyboardFocusTarget(), &child);
    other.onMessage = nullptr;
    Run({
        {Up(L), kFrame, {}},
        {Down(L), 0.3, {"c:focus lost", "v:focus got"}},
    });
}

// ---- Modal runs
// -----------------------------------------------------------------------------------------

TEST_F(ManagerMouseTest, WithAModalRunTheMouseOutsideItsTreeReachesOnlyTheNullTarget)
{
    const Cursor* const fallback = manager.GetActiveCursor();
    InputComponent& dialog = Make("v", nullptr, vec2(400, 100), vec2(100, 100));
    dialog.RunModal();
    spy.Take();
    // The mouse is over w and c, but both lie outside the modal tree, so the null target gets the
    // messages, with positions relative to the application window. The click still counts for
    // activation and deactivates v, the modal component itself. Over v, messages go to v again.
    Run({
        {At(150, 150), kFrame, {"null:enter @150,150", "null:move @150,150"}},
        {Down(L),
         kFrame,
         {"v:deactivate by mouse", "null:activate by L", "null:query area 0",
          "null:down L @150,150"}},
        {Up(L), kFrame, {"null:hover 0.01 @150,150", "null:up L @150,150"}},
        {Wheel(120), kFrame, {"null:hover 0.02 @150,150", "null:wheel 120 @150,150"}},
        {At(450, 150), kFrame, {"null:exit @450,150", "v:enter @50,50", "v:move @50,50"}},
    });
    EXPECT_FALSE(window.IsActive() || child.IsActive());
    EXPECT_EQ(manager.GetActiveCursor(), fallback) << "the standard cursor of the void area";
    // Outside the modal tree neither capture nor focus is granted, even to a component that wants
    // it.
    EXPECT_FALSE(window.RequestMouseCapture());
    child.wantsFocus = true;
    EXPECT_FALSE(child.RequestKeyboardFocus());
    EXPECT_TRUE(dialog.RequestMouseCapture());
    dialog.ReleaseMouseCapture();

    dialog.EndModal();
    spy.Take();
    Run({
        {At(150, 150),
         kFrame,
         {"v:exit @-250,50", "w:enter under @50,50", "c:enter @40,40", "c:move @40,40"}},
    });
}

// ---- Cursors
// --------------------------------------------------------------------------------------------

TEST_F(ManagerMouseTest, TheCursorIsTheAnsweredOneElseTheStandardCursorOfTheArea)
{
    const Cursor* const fallback = manager.GetActiveCursor();
    window.SetDefaultCommandArea(e_ca_caption);
    input.Move(vec2(250, 150));
    EXPECT_EQ(manager.GetActiveCursor(), fallback) << "no cursor is registered as std/move";

    // Constructing a cursor registers it under its name, so no further call follows. The next
    // frame finds std/move although the mouse has not moved since the fallback was chosen.
    Cursor& move = *new Cursor("std/move", vec2::ZERO, vec2::ONE, color4b::WHITE);
    Cursor& hand = *new Cursor("hand", vec2::ZERO, vec2::ONE, color4b::WHITE);
    child.SetClientAreaCursorName("hand");
    input.Frame();
    EXPECT_EQ(manager.GetActiveCursor(), &move);
    input.Move(vec2(150, 150));
    EXPECT_EQ(manager.GetActiveCursor(), &hand);
    input.Move(vec2(50, 50));
    EXPECT_EQ(manager.GetActiveCursor(), fallback) << "over the application: std/void";

    // A deleted active cursor gives way to the fallback at once.
    input.Move(vec2(150, 150));
    // No frame runs between the deletion and the check. The active cursor has to be replaced
    // during the deletion itself, or the manager would be left with a dangling pointer.
    delete &hand;
    EXPECT_EQ(manager.GetActiveCursor(), fallback);
}

// ---- Click swallowing
// -----------------------------------------------------------------------------------

TEST_F(ManagerMouseTest, AfterTheWindowIsActivatedItsFirstClickIsDropped)
{
    spy.LogOnly({e_mid_mouse_button, e_mid_activate});
    input.Move(vec2(150, 150));
    manager.NotifyApplicationWindowActive(true);
    // Dropping covers the press up to and including its release, and its activation too: c and w
    // are activated by the second click.
    Run({
        {Down(L), kFrame, {}},
        {Still(), kFrame, {}},
        {Up(L), kFrame, {}},
        {Down(L), kFrame, {"c:activate by L", "w:activate by L", "c:down L @40,40"}},
        {Up(L), kFrame, {"c:up L @40,40"}},
    });
    // By default a created window does not drop its first click.
    manager.NotifyApplicationWindowCreated();
    Run({
        {Down(R), 0.3, {"c:activate by R", "w:activate by R", "c:down R @40,40"}},
        {Up(R), kFrame, {"c:up R @40,40"}},
    });
    manager.SetBehaviorOnWindowActivate(false, true);
    manager.NotifyApplicationWindowCreated();
    // The press that gets through logs no activation, because the last R click delivered had
    // already activated this branch. The dropped click in between did not change that.
    Run({
        {Down(R), 0.3, {}},
        {Up(R), kFrame, {}},
        {Down(R), 0.3, {"c:down R @40,40"}},
    });
    // Deactivation arms it by its own setting, here off.
    manager.NotifyApplicationWindowActive(false);
    Run({
        {Up(R), kFrame, {"c:up R @40,40"}},
    });
}

// ---- Command mode
// -----------------------------------------------------------------------------------------

// A frame at (350, 250), 100 x 80, between 50 x 40 and 300 x 200, pressed at
// (400, 290) with its command area and dragged.
class CommandModeTest : public ManagerMouseTest
{
protected:
    CommandModeTest()
    {
        frame.SetMinSize(vec2(50, 40));
        frame.SetMaxSize(vec2(300, 200));
    }

    void Drag(eCommandArea area, const vec2& by)
    {
        // The previous case has moved or resized the frame, so each drag starts by restoring the
        // geometry.
        frame.SetPosition(vec2(350, 250));
        frame.SetSize(vec2(100, 80));
        frame.UpdateGeometry(false);
        frame.SetDefaultCommandArea(area);
        // The pause exceeds the double-click time, so this press is not paired with the one of the
        // case before.
        input.Frame(0.3);
        input.Press(L, vec2(400, 290));
        input.Move(vec2(400, 290) + by);
        input.Release(L, vec2(400, 290) + by);
    }

    InputComponent& frame = Make("f", nullptr, vec2(350, 250), vec2(100, 80));
};

TEST_F(CommandModeTest, EachAreaMovesOrResizesByItsRuleWithinTheSizeBounds)
{
    struct Case
    {
        eCommandArea area;
        vec2 by;
        vec2 position;
        vec2 size;
    };
    // Dragging a left or top edge changes position and size together: by 10, x becomes 360 and the
    // width 90. When a bound is hit, the position follows from the limited size and the edge that
    // stays. For the top left corner dragged by (80, 60), the width 100 - 80 = 20 becomes 50, and
    // with the right edge kept at 450 the left one lands at 400.
    const Case cases[] = {
        {e_ca_client, {10, 5}, {350, 250}, {100, 80}},
        {e_ca_caption, {10, 5}, {360, 255}, {100, 80}},
        {e_ca_edge_top, {10, 5}, {350, 255}, {100, 75}},
        {e_ca_edge_bottom, {10, 5}, {350, 250}, {100, 85}},
        {e_ca_edge_left, {10, 5}, {360, 250}, {90, 80}},
        {e_ca_edge_right, {10, 5}, {350, 250}, {110, 80}},
        {e_ca_corner_top_left, {10, 5}, {360, 255}, {90, 75}},
        {e_ca_corner_top_right, {10, 5}, {350, 255}, {110, 75}},
        {e_ca_corner_bottom_left, {10, 5}, {360, 250}, {90, 85}},
        {e_ca_corner_bottom_right, {10, 5}, {350, 250}, {110, 85}},
        // Bounds stop the resize with the opposite edge in place.
        {e_ca_corner_top_left, {80, 60}, {400, 290}, {50, 40}},
        {e_ca_corner_bottom_right, {-80, -60}, {350, 250}, {50, 40}},
        {e_ca_corner_top_right, {-80, 60}, {350, 290}, {50, 40}},
        {e_ca_corner_bottom_left, {80, -60}, {400, 250}, {50, 40}},
        {e_ca_edge_left, {-300, 0}, {150, 250}, {300, 80}},
        {e_ca_edge_bottom, {0, 150}, {350, 250}, {100, 200}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.area) + " by " + std::to_string(int(c.by.x)) + "," +
                     std::to_string(int(c.by.y)));
        Drag(c.area, c.by);
        EXPECT_EQ(frame.GetPosition(), c.position);
        EXPECT_EQ(frame.GetSize(), c.size);
        EXPECT_EQ(frame.GetAbsolutePosition(), c.position);
        EXPECT_FALSE(manager.IsCommandModeActive());
    }
}

TEST_F(CommandModeTest, ACornerDragAsksBeginsStepsAndEndsAndTheReleaseIsDelivered)
{
    frame.SetDefaultCommandArea(e_ca_corner_bottom_right);
    spy.LogOnly({e_mid_geometry_update_by_manager, e_mid_mouse_button});
    input.Move(vec2(400, 290));
    // The press that starts the resize is not passed on as a button message, and a frame without
    // movement gives no step. The move by (10, 5) makes 100 x 80 into 110 x 85.
    Run({
        {Down(L), kFrame, {"f:query area 10", "f:resize begin area 10"}},
        {Still(), kFrame, {}},
        {At(410, 295), kFrame, {"f:resizing area 10 to 350,250 size 110x85"}},
    });
    EXPECT_TRUE(manager.IsCommandModeActive());
    EXPECT_EQ(manager.GetCommandTarget(), &frame);
    EXPECT_TRUE(frame.IsResizing());
    EXPECT_FALSE(window.RequestMouseCapture()) << "no capture during command mode";
    Run({
        {Up(L), kFrame, {"f:resize end area 10", "f:up L @60,45"}},
    });
    EXPECT_FALSE(frame.IsResizing());

    // The default answer lets only the left button move or resize: the right
    // one is pressed as usual.
    frame.SetDefaultCommandArea(e_ca_caption);
    Run({
        {Down(R), 0.3, {"f:query area 2", "f:down R @60,45"}},
        {At(420, 300), kFrame, {}},
        {Up(R), kFrame, {"f:up R @70,50"}},
    });
    EXPECT_EQ(frame.GetPosition(), vec2(350, 250));
}

TEST_F(CommandModeTest, CommandModeEndsWhenTheMouseLeavesAndOnRequest)
{
    frame.SetDefaultCommandArea(e_ca_caption);
    spy.LogOnly({e_mid_geometry_update_by_manager});
    input.Move(vec2(400, 290));
    // The frame follows the distance from the press: 630 - 400 = 230 gives x = 580, and 470 - 290
    // = 180 gives y = 430. At x = 700 the mouse is outside, which ends the move at the last step.
    // Coming back with the button still held does not resume it.
    Run({
        {Down(L), kFrame, {"f:query area 2", "f:move begin area 2"}},
        {At(630, 470), kFrame, {"f:moving area 2 to 580,430 size 100x80"}},
        {At(700, 470), kFrame, {"f:move end area 2"}},
        {At(400, 290), kFrame, {}},
    });
    EXPECT_EQ(frame.GetPosition(), vec2(580, 430));
    // The button is still down from the rows above; without this release the next row would bring
    // no new press.
    input.Release(L, input.Position());
    frame.SetPosition(vec2(350, 250));
    frame.UpdateGeometry(false);
    Run({
        {Down(L), 0.3, {"f:query area 2", "f:move begin area 2"}},
    });
    manager.BreakCommandMode();
    EXPECT_EQ(spy.Take(), (testing_support::InputLog::Log{"f:move end area 2"}));
    EXPECT_FALSE(manager.IsCommandModeActive());
}

// ---- Failed reads, huge wheel turns, far-away positions
// ----------------------------------------------------------

// The mouse's failed read clears its button states without a release: the
// manager counts a button it saw pressed and no longer sees as released.
TEST_F(ManagerMouseTest, AFailedReadReleasesTheCaptureAndStopsTheRepeat)
{
    child.onMessage = [&](Message& message)
    {
        if (message.id == e_mid_mouse_button &&
            MessageView<Message_MouseButton>(message)->GetButtonDown())
            child.RequestMouseCapture();
        return false;
    };
    spy.LogOnly({e_mid_mouse_capture, e_mid_mouse_button});
    input.Move(vec2(150, 150));
    // A failed read makes the held button look released, which ends the capture without a release
    // message to the child. When reads return with the button down, the manager sees it change
    // from up to down and reports a press. If it went up meanwhile, there is no change to report.
    Run({
        {Down(L), kFrame, {"c:down L @40,40", "c:capture begin"}},
        {Still().FailReads(true), 0.3, {"c:capture end"}},
        {Still(), kFrame, {}},
        // Still held once reads work again: a new press.
        {Still().FailReads(false), kFrame, {"c:down L @40,40", "c:capture begin"}},
        {Up(L), kFrame, {"c:capture end"}},
        // Released while reads fail: nothing is left held.
        {Down(L), 0.3, {"c:down L @40,40", "c:capture begin"}},
        {Up(L).FailReads(true), kFrame, {"c:capture end"}},
        {Still().FailReads(false), kFrame, {}},
    });
    EXPECT_FALSE(manager.IsMouseCaptured());

    // A repeating button stops repeating; the release reaches the component.
    input.Move(vec2(250, 150));
    // The mouse is now beside the child, so there is no capture and the release does arrive as a
    // message. The 0.25 after it would be enough for a repeat, but the button no longer counts as
    // held.
    Run({
        {Down(L), 0.3, {"w:down L @150,50"}},
        {Still(), 0.25, {"w:down L repeat 1 @150,50"}},
        {Still().FailReads(true), kFrame, {"w:up L @150,50"}},
        {Still(), 0.25, {}},
        {Up(L).FailReads(false), kFrame, {}},
    });
}

TEST_F(CommandModeTest, AFailedReadEndsCommandMode)
{
    frame.SetDefaultCommandArea(e_ca_edge_right);
    spy.LogOnly({e_mid_geometry_update_by_manager, e_mid_mouse_button});
    input.Move(vec2(400, 290));
    // The move to x = 420 falls into the failed read and goes unseen: the release is logged at
    // 50,40, where the button was pressed, and no step comes before the end. Otherwise the width
    // would have become 120.
    Run({
        {Down(L), kFrame, {"f:query area 6", "f:resize begin area 6"}},
        {At(420, 290).FailReads(true), kFrame, {"f:resize end area 6", "f:up L @50,40"}},
        {At(430, 290), kFrame, {}},
        {Up(L).FailReads(false), kFrame, {}},
    });
    EXPECT_EQ(frame.GetSize(), vec2(100, 80));
    EXPECT_FALSE(manager.IsCommandModeActive());
}

TEST_F(ManagerMouseTest, HugeWheelTurnsPassUnchanged)
{
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    spy.LogOnly({e_mid_mouse_wheel});
    input.Move(vec2(150, 150));
    // Neither component takes the wheel, so each value is seen twice. The int32 minimum plus -1
    // does not fit an int32, so the sum is held at the minimum; wrapping would make it a large
    // turn the other way.
    Run({
        {Wheel(most), kFrame, {"c:wheel 2147483647 @40,40", "w:wheel 2147483647 @50,50"}},
        {Wheel(least), kFrame, {"c:wheel -2147483648 @40,40", "w:wheel -2147483648 @50,50"}},
        // Turns beyond the range within one read stop at its end.
        {Wheel(least).Wheel(-1),
         kFrame,
         {"c:wheel -2147483648 @40,40", "w:wheel -2147483648 @50,50"}},
    });
}

TEST_F(CommandModeTest, FarAwayPositionsEndCaptureAndCommandModeAndComeBackClean)
{
    // Each step of 2^30 fits an int32, but two of them make 2^31, one more than its maximum.
    constexpr std::int32_t far = 1 << 30;
    frame.SetDefaultCommandArea(e_ca_corner_bottom_right);
    spy.LogOnly({e_mid_geometry_update_by_manager, e_mid_mouse_capture, e_mid_mouse_enter_exit,
                 e_mid_mouse_button});
    input.Move(vec2(400, 290));
    input.Press(L, vec2(400, 290));
    spy.Take();
    for (int i = 0; i < 2; ++i)
    {
        input.MoveBy(far, -far);
        input.Frame();
    }
    const testing_support::InputLog::Log left = spy.Take();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], "f:resize end area 10");
    EXPECT_TRUE(left[1].starts_with("f:exit @"));
    EXPECT_FALSE(manager.IsCommandModeActive());
    EXPECT_EQ(frame.GetSize(), vec2(100, 80));
    ASSERT_TRUE(child.RequestMouseCapture());
    input.MoveBy(far, far);
    input.Frame();
    EXPECT_EQ(spy.Take(), (testing_support::InputLog::Log{"c:capture begin", "c:capture end"}));
    EXPECT_FALSE(manager.IsMouseCaptured());

    // Back (the way out in reads of at most the int32 range), with the button
    // still held.
    input.MoveBy(-far, -far);
    // The step above shares its read with the first one here: twice -2^30 is -2^31, exactly the
    // int32 minimum, and the y parts cancel. After the second pass the steps of the whole test add
    // up to 0 on both axes.
    for (int i = 0; i < 2; ++i)
    {
        input.MoveBy(-far, far);
        input.Frame();
    }
    // The comparison is exact, so no rounding may have crept in while the position was far out.
    EXPECT_EQ(input.Position(), vec2(400, 290));
    EXPECT_EQ(spy.Take(), (testing_support::InputLog::Log{"f:enter @50,40"}));
    // The button was held all the time, so coming back brought no press; it takes a release and a
    // new press to start another resize.
    Run({
        {Up(L), kFrame, {"f:up L @50,40"}},
        {Down(L), 0.3, {"f:query area 10", "f:resize begin area 10"}},
        {At(410, 300), kFrame, {"f:resizing area 10 to 350,250 size 110x90"}},
    });
}

} // namespace
