// The GUI manager's keyboard dispatch, frame by frame through a virtual
// keyboard: keys up the focus chain, repeats, character data, the cycle keys,
// the focus fall-back and what a keyboard that loses its input leaves behind.
#include "framework/keyboard.h"
#include "gui/component.h"
#include "gui/manager.h"
#include "gui/messages.h"

#include "support/guiinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;
using testing_support::FrameRow;
using testing_support::InputComponent;
using testing_support::InputLog;
using testing_support::KeyDown;
using testing_support::KeyUp;
using testing_support::Still;

namespace
{

constexpr double kFrame = testing_support::GUIInput::kFrame;

// A window holding a panel that holds a field; the field has the focus.
class ManagerKeyboardTest : public testing_support::GUIInputTest
{
protected:
    ManagerKeyboardTest()
    {
        field.wantsFocus = true;
        field.takesKeys = true;
        spy.LogOnly({e_mid_keyboard_key});
        EXPECT_TRUE(field.RequestKeyboardFocus());
    }

    InputComponent& window = Make("w", nullptr, vec2(100, 100), vec2(200, 100));
    InputComponent& panel = Make("p", &window, vec2(10, 10), vec2(100, 50));
    InputComponent& field = Make("f", &panel, vec2(5, 5), vec2(50, 20));
};

TEST_F(ManagerKeyboardTest, KeysGoUpTheFocusChainUntilOneTakesThem)
{
    field.takesKeys = false;
    panel.takesKeys = true;
    Run({
        {KeyDown(Key_A), kFrame, {"f:key down A", "p:key down A"}},
        {KeyUp(Key_A), kFrame, {"f:key up A", "p:key up A"}},
        // Several keys of one frame in key order, downs before ups.
        {KeyDown(Key_S).KeyDown(Key_Q),
         kFrame,
         {"f:key down Q", "p:key down Q", "f:key down S", "p:key down S"}},
        {KeyUp(Key_Q).KeyDown(Key_A),
         kFrame,
         {"f:key down A", "p:key down A", "f:key up Q", "p:key up Q"}},
    });
    panel.takesKeys = false;
    Run({
        {KeyUp(Key_A).KeyUp(Key_S),
         kFrame,
         {"f:key up A", "p:key up A", "w:key up A", "f:key up S", "p:key up S", "w:key up S"}},
    });
    // Nobody holding the focus: the null target drops every key.
    field.ReleaseKeyboardFocus();
    manager.ActivateTopLevel(window, true);
    ASSERT_EQ(manager.GetKeyboardFocusTarget(), nullTarget);
    Run({
        {KeyDown(Key_A), kFrame, {"null:key down A"}},
    });
}

// A window that becomes active hands its keys to the application while no
// component holds the focus, so the application is typed to without a click
// first; a component holding the focus keeps it.
TEST_F(ManagerKeyboardTest, TheWindowBecomingActiveGivesAnUnheldFocusToTheApplication)
{
    manager.NotifyApplicationWindowActive(true);
    EXPECT_EQ(manager.GetKeyboardFocusTarget(), &field);
    field.ReleaseKeyboardFocus();
    manager.ActivateTopLevel(window, true);
    ASSERT_EQ(manager.GetKeyboardFocusTarget(), nullTarget);
    manager.NotifyApplicationWindowActive(false);
    EXPECT_EQ(manager.GetKeyboardFocusTarget(), nullTarget) << "an inactive window takes nothing";
    manager.NotifyApplicationWindowActive(true);
    EXPECT_TRUE(manager.IsKeyboardFocusTargetApplication());
    Run({
        {KeyDown(Key_A), kFrame, {"app:key down A"}},
    });
}

// At 0.01 s a frame: the down, 25 frames later the first repeat, then one
// every third frame; a second key restarts the repeat with itself.
TEST_F(ManagerKeyboardTest, AHeldKeyRepeatsAfterTheDelayAtTheInterval)
{
    std::vector<FrameRow> rows = {{KeyDown(Key_D), kFrame, {"f:key down D"}}};
    for (int frame = 1; frame <= 31; ++frame)
    {
        const int repeat = frame < 25 || (frame - 25) % 3 != 0 ? 0 : (frame - 25) / 3 + 1;
        rows.push_back({Still(), kFrame,
                        repeat == 0
                            ? InputLog::Log{}
                            : InputLog::Log{"f:key down D repeat " + std::to_string(repeat)}});
    }
    rows.push_back({KeyDown(Key_Z).KeyDown(Key_W), kFrame, {"f:key down W", "f:key down Z"}});
    rows.push_back({Still(), 0.25, {"f:key down W repeat 1"}});
    rows.push_back({KeyUp(Key_W), kFrame, {"f:key up W"}});
    rows.push_back({Still(), 0.25, {}});
    Run(rows);
}

TEST_F(ManagerKeyboardTest, CharactersComeOnlyForAFocusThatAsksForThem)
{
    const unsigned int switches = input.keyboard.CharacterMappingCalls();
    Run({
        {KeyDown(Key_A), kFrame, {"f:key down A"}},
        {KeyUp(Key_A), kFrame, {"f:key up A"}},
    });
    field.needsCharacters = true;
    field.ReleaseKeyboardFocus();
    field.RequestKeyboardFocus();
    EXPECT_TRUE(input.keyboard.IsEnabledCharacterMapping());
    EXPECT_EQ(input.keyboard.CharacterMappingCalls(), switches + 1);
    Run({
        {KeyDown(Key_A).KeyDown(Key_F1), kFrame, {"f:key down F1", "f:key down A 'a'"}},
        {Still(), 0.25, {"f:key down F1 repeat 1"}},
        {KeyUp(Key_A), kFrame, {"f:key up A 'a'"}},
    });
}

// The test keyboard types as a US layout: Shift makes capitals and the
// upper signs of the digit and punctuation keys; the control keys make their
// control characters, and so does Control with a letter.
TEST_F(ManagerKeyboardTest, TypingMakesEveryKindOfCharacter)
{
    field.needsCharacters = true;
    field.ReleaseKeyboardFocus();
    field.RequestKeyboardFocus();
    const std::string typed = "aZ 5%;:\\|\b\t\r\x1b\x01\x1a";
    input.Type(typed);
    std::string received;
    for (const std::string& entry : spy.Take())
        if (entry.starts_with("f:key down") && entry.back() == '\'')
            received += entry[entry.size() - 2];
    EXPECT_EQ(received, typed);
}

TEST_F(ManagerKeyboardTest, TheCycleKeyActivatesTheNextInTheQueueAndNothingElseHappens)
{
    InputComponent& other = Make("v", nullptr, vec2(400, 100), vec2(100, 100));
    spy.LogOnly({e_mid_keyboard_key, e_mid_activate});
    // The queue: the application, then the top-level components as made.
    Run({
        {KeyDown(Key_GraveAccent).KeyDown(Key_A), kFrame, {"app:activate"}},
        {KeyUp(Key_GraveAccent).KeyUp(Key_A), kFrame, {"app:key up GraveAccent", "app:key up A"}},
        // Neither window wants the focus: nobody holds it.
        {KeyDown(Key_GraveAccent), kFrame, {"w:activate"}},
        {KeyUp(Key_GraveAccent), kFrame, {"null:key up GraveAccent"}},
        {KeyDown(Key_GraveAccent), kFrame, {"v:activate"}},
        {KeyUp(Key_GraveAccent), kFrame, {"null:key up GraveAccent"}},
        // Shift goes back.
        {KeyDown(Key_LShift), kFrame, {"null:key down L-Shift"}},
        {KeyDown(Key_GraveAccent), kFrame, {"w:activate"}},
        {KeyUp(Key_GraveAccent).KeyUp(Key_LShift),
         kFrame,
         {"null:key up GraveAccent", "null:key up L-Shift"}},
    });
    EXPECT_TRUE(window.IsActive());
    EXPECT_FALSE(other.IsActive());

    // With a modifier required, the key alone is an ordinary key; without the
    // cycle keys enabled, so is the combination.
    manager.SetCycleQueueKeys(Key_GraveAccent, KeyModifier_Control, KeyModifier_Shift);
    field.takesKeys = true;
    field.RequestKeyboardFocus();
    Run({
        {KeyDown(Key_GraveAccent), kFrame, {"f:key down GraveAccent"}},
        {KeyDown(Key_LControl).KeyUp(Key_GraveAccent),
         kFrame,
         {"f:key down L-Control", "f:key up GraveAccent"}},
        {KeyDown(Key_GraveAccent), kFrame, {"v:activate"}},
        {KeyUp(Key_GraveAccent), kFrame, {"null:key up GraveAccent"}},
    });
    manager.SetCycleQueueProperties(false, true, true);
    other.wantsFocus = true;
    other.RequestKeyboardFocus();
    Run({
        {KeyDown(Key_GraveAccent), kFrame, {"v:key down GraveAccent"}},
    });
}

TEST_F(ManagerKeyboardTest, ADisabledOrHiddenFocusHandsTheFocusOn)
{
    spy.LogOnly({e_mid_keyboard_query_focus, e_mid_keyboard_focus});
    field.SetCanDisable(true);
    field.SetEnabled(false);
    // Nobody up the chain wants it: it stays, and the parent is asked again
    // at every dispatch.
    Run({
        {Still(), kFrame, {"p:focus?", "w:focus?"}},
        {Still(), kFrame, {"p:focus?", "w:focus?"}},
    });
    EXPECT_EQ(manager.GetKeyboardFocusTarget(), &field);
    window.wantsFocus = true;
    Run({
        {Still(), kFrame, {"p:focus?", "w:focus?", "f:focus lost", "w:focus got"}},
        {Still(), kFrame, {}},
    });
    // A hidden branch gives the focus to the application.
    window.SetVisible(false);
    Run({
        {Still(), kFrame, {"app:focus?", "w:focus lost", "app:focus got"}},
    });
    EXPECT_TRUE(manager.IsKeyboardFocusTargetApplication());
}

TEST_F(ManagerKeyboardTest, TheWindowBecomingActiveStopsTheRepeat)
{
    Run({
        {KeyDown(Key_R), kFrame, {"f:key down R"}},
        {Still(), 0.25, {"f:key down R repeat 1"}},
    });
    manager.NotifyApplicationWindowActive(true);
    Run({
        {Still(), 0.25, {}},
        {KeyUp(Key_R), kFrame, {"f:key up R"}},
    });
}

// The keyboard's failed read clears its key states without a release: the
// manager counts a key it saw pressed and no longer sees as released.
TEST_F(ManagerKeyboardTest, AKeyboardThatLosesItsInputReleasesItsKeys)
{
    Run({
        {KeyDown(Key_E), kFrame, {"f:key down E"}},
        {Still(), 0.25, {"f:key down E repeat 1"}},
        {Still().FailReads(true), kFrame, {"f:key up E"}},
        {Still(), 0.25, {}},
        {Still().FailReads(false), kFrame, {"f:key down E"}},
    });
    input.UnplugKeyboard();
    Run({
        {Still(), kFrame, {"f:key up E"}},
        {Still(), 0.25, {}},
    });
}

} // namespace
