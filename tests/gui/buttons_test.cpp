/*
 * Checks when thumbs, press and push buttons, styled buttons and the rubber band act, and what
 * state each is left in. The tests drive a virtual mouse whose input the GUI manager dispatches,
 * and hand a message straight to a component where the manager's path would not give the case
 * wanted. Small subclasses record the calls of the protected hooks, while styled buttons and the
 * rubber band report through commands to a shared target. Mouse capture links the cases: a press
 * takes it for most of these components, and its end, by a release or by force, is what makes them
 * act or stop. A press must therefore be matched by a release before the next step can start from
 * a clean mouse.
 */
#include "gui/button.h"
#include "gui/componentlink.h"
#include "gui/pressbutton.h"
#include "gui/pushbutton.h"
#include "gui/rectangle.h"
#include "gui/rubberband.h"
#include "gui/thumb.h"
#include "support/commandcounter.h"
#include "support/guiinput.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;

namespace
{

constexpr eMouseButton kLeft = eMouseButton(0);
constexpr eMouseButton kRight = eMouseButton(1);

// Keeps the three grab hooks as text in one list, so that a single comparison checks their order
// and their offsets together.
class TestThumb : public Thumb
{
public:
    TestThumb(bool vertical, Component* parent) : Thumb(vertical, parent) {}
    std::vector<std::string> events;

protected:
    void ProcessThumbGrabBegin() override { events.push_back("begin"); }
    void ProcessThumbGrabOffset(float offset) override
    {
        // The cast drops the fraction, so the expected text is "offset 7" and not "offset
        // 7.000000". The tests use whole coordinates, so nothing is lost.
        events.push_back("offset " + std::to_string(static_cast<int>(offset)));
    }
    void ProcessThumbGrabEnd() override { events.push_back("end"); }
};

// Counts the calls of the press hook, which come from the first press and from each repeat of the
// held button.
class TestPressButton : public PressButton
{
public:
    TestPressButton() : PressButton(nullptr) {}
    int presses = 0;

protected:
    void ProcessButtonPress() override { ++presses; }
};

// Counts the calls of the release hook. A drag that ends off the button must leave the count as it
// was.
class TestPushButton : public PushButton
{
public:
    explicit TestPushButton(Component* parent = nullptr) : PushButton(parent) {}
    int releases = 0;

protected:
    void ProcessButtonRelease() override { ++releases; }
};

// Declares no copy constructor, so the implicit one copies through Button. The test of the default
// button relies on this when it makes a copy from an existing button.
class TestButton : public Button
{
public:
    TestButton() = default;
    TestButton(Component* parent, MessageHandler* target, unsigned int id, eStyle style,
               unsigned int group)
        : Button(parent, target, id, style, group)
    {
    }
};

class TestRubberBand : public RubberBand
{
public:
    TestRubberBand(MessageHandler* target, unsigned int id) : RubberBand(target, id) {}
};

// A component that adds no behaviour, used as a thumb's track, as a parent for radio siblings and
// as a rival holder of the capture.
class Plain : public Component
{
};

// Buttons pressed through the manager's dispatch of a virtual mouse.
class ButtonsTest : public testing_support::GUIInputTest
{
protected:
    // Collects the command IDs in the order they arrive and can run a hook on a command. Each test
    // gets a fresh fixture and so an empty list, but loops within a test must clear it themselves.
    testing_support::CommandCounter target;
};

} // namespace

// ---- Thumb
// ---------------------------------------------------------------------------------------

TEST_F(ButtonsTest, ThumbReportsOffsetsFromTheGrabPointWhileItHoldsTheCapture)
{
    Component& track = gui.Make<Plain>();
    track.SetPosition(100, 50);
    TestThumb& thumb = gui.Make<TestThumb>(true, &track);
    // Positions are relative to the parent: with the track at (100, 50), the thumb covers x from
    // 100 to 110 and y from 60 to 70, so a press at (105, 65) hits it.
    thumb.SetPosition(0, 10);
    thumb.SetSize(10, 10);
    EXPECT_TRUE(thumb.CanDisable());
    EXPECT_TRUE(thumb.IsReportingVerticalOffset());
    track.UpdateGeometry(false);

    // Other buttons and repeats do not grab.
    input.Press(kRight, vec2(105, 65));
    input.Frame(0.25);
    Message_MouseButton repeat(kLeft, true, false, 1, vec2(5, 5));
    // Goes straight to the thumb with no left press before it, so a grab here could only come from
    // the repeat itself.
    thumb.DispatchMessage(repeat);
    EXPECT_TRUE(thumb.events.empty());
    EXPECT_FALSE(thumb.IsGrabbed());
    input.Release(kRight, vec2(105, 65));

    input.Press(kLeft, vec2(105, 65));
    EXPECT_TRUE(thumb.IsGrabbed());
    input.Move(vec2(130, 72));
    input.Move(vec2(300, 65));
    input.Move(vec2(0, 40));
    // The release of the press ends the capture.
    input.Release(kLeft, vec2(0, 40));
    EXPECT_FALSE(thumb.IsGrabbed());
    // Offsets are taken from the grab point at y = 65, not from the previous move: 72 gives 7 and
    // 40 gives -25. The move to (300, 65) has a vertical offset of 0 and adds no event, although x
    // changed a lot.
    EXPECT_EQ(thumb.events, (std::vector<std::string>{"begin", "offset 7", "offset -25", "end"}));

    // Moves without the capture are not the thumb's; ReleaseGrab ends a grab.
    input.Move(vec2(105, 90));
    input.Press(kLeft, vec2(105, 65));
    thumb.ReleaseGrab();
    // The four events of the first grab plus "begin" and "end" of the second make 6. An offset
    // reported for the move to (105, 90), made without a grab, would make the count 7.
    EXPECT_EQ(thumb.events.size(), 6u);
    EXPECT_EQ(thumb.events.back(), "end");
    input.Release(kLeft, vec2(105, 65));

    TestThumb& across = gui.Make<TestThumb>(false, nullptr);
    across.SetSize(10, 10);
    input.Press(kLeft, vec2(5, 5));
    input.Move(vec2(8, 100));
    // A horizontal thumb looks at x alone: 8 - 5 gives 3, and the jump to y = 100 does not show.
    EXPECT_EQ(across.events, (std::vector<std::string>{"begin", "offset 3"}));
}

// ---- Press and push buttons
// ------------------------------------------------------------------------

TEST_F(ButtonsTest, PressButtonActsAtEveryPressAndRepeat)
{
    TestPressButton& button = gui.Make<TestPressButton>();
    input.Press(kLeft, vec2::ZERO);
    EXPECT_TRUE(button.IsPressed());
    // The manager's repeats of the held button.
    input.Frame(0.25);
    input.Frame(0.03);
    // One call for the press and one for each of the two frames. The second frame is much shorter
    // than the first, so later repeats follow faster than the first one.
    EXPECT_EQ(button.presses, 3);
    input.Release(kLeft, vec2::ZERO);
    EXPECT_FALSE(button.IsPressed());
    input.Press(kRight, vec2::ZERO);
    EXPECT_EQ(button.presses, 3);

    for (Message clear :
         {Message(Message_MouseEnterExit(true)), Message(Message_MouseEnterExit(false)),
          Message(Message_Deactivate(false))})
    {
        // Each message clears the pressed state, so it has to be set again for the next one to
        // have something to clear.
        button.SetPressed(true);
        EXPECT_TRUE(button.DispatchMessage(clear));
        EXPECT_FALSE(button.IsPressed());
    }
}

TEST_F(ButtonsTest, PushButtonActsOnceWhenReleasedOverItself)
{
    TestPushButton& button = gui.Make<TestPushButton>();
    button.SetSize(10, 10);
    button.UpdateGeometry(false);

    // Press, release: the release ends the capture, which acts.
    input.Press(kLeft, vec2(5, 5));
    EXPECT_TRUE(button.IsPressed());
    input.Release(kLeft, vec2(5, 5));
    EXPECT_EQ(button.releases, 1);
    EXPECT_FALSE(button.IsPressed());

    // Dragged off, released elsewhere: no action.
    input.Press(kLeft, vec2(5, 5));
    input.Move(vec2(20, 5));
    // Leaving the button clears the pressed state but not the capture. The release at (15, 5) then
    // ends the capture while the button is not pressed, which is why the count stays at 1.
    EXPECT_FALSE(button.IsPressed());
    input.Move(vec2(15, 5));
    input.Release(kLeft, vec2(15, 5));
    EXPECT_EQ(button.releases, 1);

    // Off and back on: it acts.
    input.Press(kLeft, vec2(5, 5));
    input.Move(vec2(20, 5));
    input.Move(vec2(9, 9));
    EXPECT_TRUE(button.IsPressed());
    input.Release(kLeft, vec2(9, 9));
    EXPECT_EQ(button.releases, 2);

    // Losing the capture while pressed is the release.
    input.Press(kLeft, vec2(5, 5));
    // The virtual mouse still holds the left button after this. The up that follows further down
    // thus reaches a button that has already acted, and must not count again.
    gui.manager.ReleaseMouseCapture(button);
    EXPECT_EQ(button.releases, 3);

    // Repeats, other buttons and an up that was never pressed do nothing.
    input.Frame(0.25);
    input.Press(kRight, vec2(5, 5));
    input.Release(kLeft, vec2(5, 5));
    EXPECT_FALSE(gui.manager.IsMouseCaptured());
    EXPECT_EQ(button.releases, 3);
}

// An up while pressed can reach a captured push-style button from a component,
// hook or dialog (the manager's own dispatch never sends one): ending the
// capture acts, and the up must not act again.
TEST_F(ButtonsTest, UpWhilePressedAndCapturedActsOnce)
{
    TestPushButton& push = gui.Make<TestPushButton>();
    input.Press(kLeft, vec2::ZERO);
    // This message bypasses the virtual mouse, which goes on holding its left button. Each block
    // therefore ends with a real release, which also shows that the late up sends nothing more.
    Message_MouseButton up(kLeft, false);
    EXPECT_TRUE(push.DispatchMessage(up));
    EXPECT_EQ(push.releases, 1);
    EXPECT_FALSE(gui.manager.IsMouseCaptured());

    // Pressed without a capture: the up is the release.
    push.SetPressed(true);
    EXPECT_TRUE(push.DispatchMessage(up));
    EXPECT_EQ(push.releases, 2);
    input.Release(kLeft, vec2::ZERO);

    for (Button::eStyle style :
         {Button::e_s_command_at_release, Button::e_s_toggle, Button::e_s_radio})
    {
        SCOPED_TRACE(style);
        target.commands.clear();
        TestButton& button = gui.Make<TestButton>(nullptr, &target, 4, style, 0);
        input.Press(kLeft, vec2::ZERO);
        EXPECT_TRUE(button.DispatchMessage(up));
        EXPECT_EQ(target.commands, std::vector<unsigned int>{4});
        // The command-at-release style has no toggled state, so the check applies to the toggle
        // and radio styles, which one click turns on.
        EXPECT_TRUE(style == Button::e_s_command_at_release || button.IsToggled());
        input.Release(kLeft, vec2::ZERO);
        EXPECT_EQ(target.commands, std::vector<unsigned int>{4});

        // The command of the capture's end deletes the button: the up
        // touches nothing more.
        Button* doomed = &gui.Make<TestButton>(nullptr, &target, 5, style, 0);
        // The link becomes null when the component it watches is destroyed, so it proves the
        // deletion without touching the dead button.
        const ComponentLink<> watched(doomed);
        target.onCommand = [&doomed]
        {
            // The pointer is set to null before the delete runs, so a second command would delete
            // null instead of the same button twice.
            delete std::exchange(doomed, nullptr);
        };
        input.Press(kLeft, vec2::ZERO);
        EXPECT_TRUE(doomed->DispatchMessage(up));
        EXPECT_EQ(watched, nullptr);
        // The hook refers to a variable of this loop turn, so it must be removed before the turn
        // ends.
        target.onCommand = nullptr;
        input.Release(kLeft, vec2::ZERO);
    }
}

// ---- Button styles
// ------------------------------------------------------------------------------------

TEST_F(ButtonsTest, EachStyleSendsItsCommandAtItsMoment)
{
    // The numbers are running totals of commands, not commands per step. For command at press, the
    // press gives 1, a repeat 2, the release nothing, and the second click, made without a repeat,
    // 3.
    struct Case
    {
        Button::eStyle style;
        unsigned int afterPress;
        unsigned int afterRepeat;
        unsigned int afterRelease;
        bool toggledAfterOneClick;
        unsigned int afterTwoClicks;
        bool toggledAfterTwoClicks;
    };
    // The styles differ most at the second click: a toggle sends again and turns off (2, false),
    // while a radio button that is already selected sends nothing and stays on (1, true).
    const Case cases[] = {
        {Button::e_s_command_at_press, 1, 2, 2, false, 3, false},
        {Button::e_s_command_at_release, 0, 0, 1, false, 2, false},
        {Button::e_s_toggle, 0, 0, 1, true, 2, false},
        {Button::e_s_radio, 0, 0, 1, true, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        target.commands.clear();
        TestButton& button = gui.Make<TestButton>(nullptr, &target, 9, c.style, 0);
        EXPECT_TRUE(button.CanDisable());
        input.Press(kLeft, vec2::ZERO);
        EXPECT_EQ(target.commands.size(), c.afterPress);
        // Only this style acts on repeats. For the others no time passes, so their total after the
        // repeat equals the one after the press.
        if (c.style == Button::e_s_command_at_press)
            input.Frame(0.25);
        EXPECT_EQ(target.commands.size(), c.afterRepeat);
        input.Release(kLeft, vec2::ZERO);
        EXPECT_EQ(target.commands.size(), c.afterRelease);
        EXPECT_EQ(button.IsToggled(), c.toggledAfterOneClick);
        EXPECT_FALSE(button.IsPressed());
        input.Press(kLeft, vec2::ZERO);
        input.Release(kLeft, vec2::ZERO);
        EXPECT_EQ(target.commands.size(), c.afterTwoClicks);
        EXPECT_EQ(button.IsOn(), c.toggledAfterTwoClicks);
        EXPECT_EQ(button.IsSelected(), c.toggledAfterTwoClicks);
        // Other buttons are not the button's.
        input.Press(kRight, vec2::ZERO);
        input.Release(kRight, vec2::ZERO);
        EXPECT_EQ(target.commands.size(), c.afterTwoClicks);
        // Losing the capture while pressed acts as a release.
        input.Press(kLeft, vec2::ZERO);
        // Counted after the press, so the command that command at press sends for it is already
        // included. Losing the capture then adds one for command at release and toggle (2 to 3),
        // and none for a radio button that is already selected.
        const unsigned int before = static_cast<unsigned int>(target.commands.size());
        if (gui.manager.IsMouseCaptured())
            gui.manager.ReleaseMouseCapture(button);
        EXPECT_EQ(target.commands.size(),
                  before + (c.style == Button::e_s_command_at_press || c.style == Button::e_s_radio
                                ? 0u
                                : 1u));
        EXPECT_FALSE(gui.manager.IsMouseCaptured());
        EXPECT_EQ(target.commands.back(), 9u);
        input.Release(kLeft, vec2::ZERO);
    }
}

TEST_F(ButtonsTest, CommandAtPressClearsOnExitAndTheOthersFollowTheMouseWhileCaptured)
{
    TestButton& press = gui.Make<TestButton>(nullptr, &target, 1, Button::e_s_command_at_press, 0);
    TestButton& release =
        gui.Make<TestButton>(nullptr, &target, 2, Button::e_s_command_at_release, 0);
    release.SetPosition(20, 0);
    release.SetSize(10, 10);
    input.Press(kLeft, vec2::ZERO);
    EXPECT_TRUE(press.IsPressed());
    Message_MouseEnterExit exit(false, false);
    EXPECT_TRUE(press.DispatchMessage(exit));
    EXPECT_FALSE(press.IsPressed());
    // False means the message was not handled: the release style does not react to an exit sent to
    // it without a capture, whereas the press style clears its pressed state.
    EXPECT_FALSE(release.DispatchMessage(exit));
    input.Release(kLeft, vec2::ZERO);

    input.Press(kLeft, vec2(21, 1));
    input.Move(vec2(70, 1));
    input.Release(kLeft, vec2(70, 1));
    // The single command is the one from the first button's press. The second button was pressed
    // at (21, 1) but released at (70, 1), outside its area from x = 20 to 30, so it sent none.
    EXPECT_EQ(target.commands, std::vector<unsigned int>{1});
    Message_MouseMove hover(true, 1.0, vec2(1, 1));
    EXPECT_FALSE(release.DispatchMessage(hover));
    EXPECT_FALSE(press.DispatchMessage(hover));

    release.SetPressed(true);
    Message_Deactivate deactivate;
    EXPECT_TRUE(release.DispatchMessage(deactivate));
    EXPECT_FALSE(release.IsPressed());
}

TEST_F(ButtonsTest, ToggleAndRadioStatesFollowTheirOwnRules)
{
    TestButton& toggle = gui.Make<TestButton>(nullptr, &target, 1, Button::e_s_toggle, 0);
    // The second argument says whether to send the command: this call changes the state silently,
    // and the later one with true sends one. State changes that arrive as messages send none
    // either, so the total stays at 1.
    toggle.SetOn(true, false);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(target.commands.empty());
    toggle.SetOn(false, true);
    EXPECT_EQ(target.commands.size(), 1u);
    Message_OnOff on(true);
    EXPECT_TRUE(toggle.DispatchMessage(on));
    EXPECT_TRUE(toggle.IsOn());
    // The toggled state is user flag 1.
    Message_FlagsOnOff flagOff(1, false);
    toggle.DispatchMessage(flagOff);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(target.commands.size(), 1u);
    toggle.SetOn(true, false);
    // Setting the style resets the toggled state, even when the style is the one the button
    // already has.
    toggle.SetStyle(Button::e_s_toggle);
    EXPECT_FALSE(toggle.IsToggled());

    TestButton& other =
        gui.Make<TestButton>(nullptr, &target, 2, Button::e_s_command_at_release, 0);
    // A style without a toggled state ignores these calls altogether: nothing turns on, and no
    // command goes out although the arguments ask for one.
    other.SetOn(true, true);
    other.SetSelected(true, true, true);
    other.Select(true);
    EXPECT_FALSE(other.IsToggled());
    EXPECT_FALSE(other.DispatchMessage(on));
    EXPECT_EQ(target.commands.size(), 1u);

    // Radio buttons among siblings: two of group 1, one of group 2, a toggle.
    Component& panel = gui.Make<Plain>();
    TestButton& a = gui.Make<TestButton>(&panel, &target, 10, Button::e_s_radio, 1);
    TestButton& b = gui.Make<TestButton>(&panel, &target, 11, Button::e_s_radio, 1);
    TestButton& c = gui.Make<TestButton>(&panel, &target, 12, Button::e_s_radio, 2);
    TestButton& t = gui.Make<TestButton>(&panel, &target, 13, Button::e_s_toggle, 1);
    EXPECT_EQ(a.GetGroupID(), 1u);
    // The argument does not mean deselect: it selects the button without sending a command, as the
    // later checks on c and on the command list show.
    a.Select(false);
    c.Select(false);
    t.SetOn(true, false);
    target.commands.clear();

    // Only b lies at (2, 0).
    b.SetPosition(2, 0);
    input.Press(kLeft, vec2(2, 0));
    input.Release(kLeft, vec2(2, 0));
    EXPECT_TRUE(b.IsSelected());
    // Selecting b deselects a, which shares group 1. The radio button c is in group 2 and keeps
    // its state, and so does t: it has group 1 too, but a toggle does not take part in radio
    // groups.
    EXPECT_FALSE(a.IsSelected());
    EXPECT_TRUE(c.IsSelected());
    EXPECT_TRUE(t.IsOn());
    EXPECT_EQ(target.commands, std::vector<unsigned int>{11});

    // Clicking the selected one again changes and sends nothing.
    input.Press(kLeft, vec2(2, 0));
    input.Release(kLeft, vec2(2, 0));
    EXPECT_TRUE(b.IsSelected());
    EXPECT_EQ(target.commands, std::vector<unsigned int>{11});

    // Deselecting still tells the siblings; select messages of another
    // group are not the button's.
    a.Select(false);
    // Selecting a has just deselected b, so b's own state does not change here. Telling the
    // siblings is what deselects a, which leaves group 1 with no selected button.
    b.SetSelected(false, true, false);
    EXPECT_FALSE(a.IsSelected() || b.IsSelected());
    Message_Select selectGroup2(true, 2);
    EXPECT_FALSE(a.DispatchMessage(selectGroup2));
    EXPECT_TRUE(c.DispatchMessage(selectGroup2));
    EXPECT_EQ(target.commands, std::vector<unsigned int>{11});
}

TEST_F(ButtonsTest, DefaultButtonSendsAtReleaseToNoTarget)
{
    TestButton& button = gui.Make<TestButton>();
    EXPECT_EQ(button.GetStyle(), Button::e_s_command_at_release);
    EXPECT_EQ(button.GetCommandTarget(), nullptr);
    EXPECT_EQ(button.GetCommandID(), 0u);
    EXPECT_EQ(button.GetGroupID(), 0u);
    EXPECT_TRUE(button.IsTopLevel());
    // With a null target the click has nowhere to send its command; it must still run through and
    // clear the pressed state.
    input.Press(kLeft, vec2::ZERO);
    input.Release(kLeft, vec2::ZERO);
    EXPECT_FALSE(button.IsPressed());

    // A copy takes every field and is a component of its own.
    button.SetCommandTarget(&target);
    button.SetGroupID(3);
    TestButton& copy = gui.Make<TestButton>(button);
    EXPECT_EQ(copy.GetCommandTarget(), &target);
    EXPECT_EQ(copy.GetGroupID(), 3u);
    // The original and the copy: copying registers the new button with the manager as a top-level
    // component in its own right.
    EXPECT_EQ(gui.manager.GetNumTopLevelComponents(), 2u);
}

// ---- Rubber band
// -------------------------------------------------------------------------------------------

TEST_F(ButtonsTest, RubberBandTracksTheDraggedAreaWhileItHoldsTheCapture)
{
    TestRubberBand& band = gui.Make<TestRubberBand>(&target, 5);
    EXPECT_FALSE(band.IsVisible());
    std::vector<std::string> seen;
    // Reads the band at the moment of each command, so the list shows the visibility, activity and
    // area that a command handler would see, not just the final state.
    target.onCommand = [&]
    {
        Rectangle area;
        band.GetLastArea(area);
        seen.push_back(std::string(band.IsVisible() ? "shown" : "hidden") +
                       (band.IsActive() ? " active " : " ") + std::to_string(int(area.x)) + "," +
                       std::to_string(int(area.y)) + " " + std::to_string(int(area.width)) + "x" +
                       std::to_string(int(area.height)));
    };

    // Shown elsewhere once, the band has a stale window position.
    band.SetPosition(40, 40);
    band.SetVisible(true);
    band.UpdateGeometry(false);
    band.SetVisible(false);
    // The press that begins the drag goes to what lies under the mouse.
    input.Press(kLeft, vec2(50, 60));
    band.Begin(vec2(50, 60));
    // With the band at the window's origin, its area can be given directly in window coordinates.
    // Left at (40, 40), it would be shifted by that amount.
    EXPECT_EQ(band.GetAbsolutePosition(), vec2::ZERO);
    input.Move(vec2(70, 65));
    input.Move(vec2(20, 30));
    input.Release(kLeft, vec2(20, 30));
    // The area lies between the start (50, 60) and the mouse, with the smaller coordinates as its
    // corner: the mouse at (20, 30) gives 20,30 and 30x30. The release hides the band before the
    // last command, but the last area can still be read.
    EXPECT_EQ(seen, (std::vector<std::string>{"shown active 50,60 0x0", "shown active 50,60 20x5",
                                              "shown active 20,30 30x30", "hidden 20,30 30x30"}));
    EXPECT_EQ(target.commands, (std::vector<unsigned int>{5, 5, 5, 5}));

    // Another component holds the capture: nothing happens.
    Component& holder = gui.Make<Plain>();
    holder.RequestMouseCapture();
    band.Begin(vec2(1, 1));
    // Still the four commands of the first drag: without the capture, Begin neither shows the band
    // nor reports an area.
    EXPECT_EQ(target.commands.size(), 4u);
    EXPECT_FALSE(band.IsVisible());
}
