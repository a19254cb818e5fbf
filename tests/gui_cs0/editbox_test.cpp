// The edit box through the manager's dispatch: keys pressed and characters
// typed on the test keyboard (Latin-1 letters with Right Alt), clicks of the
// mouse; text in UTF-8, also text that is not. The box (100 x 24, margin
// 4) sits in a holder that takes the focus the box passes on and keeps the
// keys that reach it. Its text is measured with the fixture's ContractFont
// at a text height of 16: glyphs 8 pixels wide and 1 apart, so character i
// ends at 9i + 8, and the 92-pixel text area shows 10 characters.
#include "gui_cs0/editbox.h"

#include "gui/componentlink.h"
#include "gui/messages.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestLook;

namespace
{

// What the box leaves unhandled travels up to here.
class Holder : public testing_support::SizedComponent
{
public:
    Holder() : SizedComponent(nullptr, 300, 200) { SetCanFocus(true); }

    // The names of the keys that went down here.
    std::vector<std::string> keys;

protected:
    bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                              bool& needCharacterData) override
    {
        DefaultProcessQueryFocus(byMouse, button, wantFocus, needCharacterData);
        return true;
    }
    bool OnKeyboardKey(bool down, eKey key, unsigned int, char) override
    {
        if (down)
            keys.push_back(GetKeyName(key));
        return true;
    }
};

class RecordingObserver : public EditBox::Observer
{
public:
    bool accept = true;
    // "present>proposed" for each question.
    std::vector<std::string> asked;
    std::vector<std::string> told;

    bool ConfirmTextChange(const std::string& text, const std::string& proposed) override
    {
        asked.push_back(text + ">" + proposed);
        return accept;
    }
    void OnTextChanged(const std::string& text) override { told.push_back(text); }
};

// Runs what it was given when it is asked to accept a change.
class CallingObserver : public EditBox::Observer
{
public:
    std::function<void()> onAsked;

    bool ConfirmTextChange(const std::string&, const std::string&) override
    {
        if (onAsked)
            onAsked();
        return true;
    }
};

class EditBoxTest : public testing_support::GUISetTest
{
protected:
    EditBoxTest()
    {
        Make<TestLook<EditBox>>("cs0/EditBox");
        holder.SetPosition(20, 20);
        box.SetPosition(10, 10);
        EditBox::GeomParams geometry;
        geometry.textHeight = 16;
        box.SetGeomParams(geometry);
        box.SetObserver(&observer);
        Sync();
        box.RequestKeyboardFocus();
    }

    // A click at x in the box's own coordinates, halfway down.
    void ClickAt(float x)
    {
        const vec2 at = box.GetAbsolutePosition() + vec2(x, 12);
        input.Press(kLeft, at);
        input.Release(kLeft, at);
    }
    std::pair<unsigned int, unsigned int> Visible() const
    {
        std::pair<unsigned int, unsigned int> view;
        box.GetVisibleTextInfo(view.first, view.second);
        return view;
    }

    RecordingObserver observer;
    Holder& holder = Make<Holder>();
    EditBox& box = Make<EditBox>(&holder, &target, 7);
};

TEST_F(EditBoxTest, ANewBoxIsEmptyWithTheStandardSettings)
{
    EditBox& lone = Make<EditBox>();
    Sync();
    EXPECT_EQ(lone.GetSize(), vec2(100, 24));
    EXPECT_EQ(lone.GetGeomParams().marginX, 4.0f);
    EXPECT_EQ(lone.GetGeomParams().textHeight, 18.0f);
    EXPECT_EQ(lone.GetShaderName(), "cs0/EditBox");
    EXPECT_EQ(lone.GetText(), "");
    EXPECT_EQ(lone.GetCaretPosition(), 0u);
    EXPECT_EQ(lone.GetMaxChars(), 0u);
    EXPECT_EQ(lone.GetObserver(), nullptr);
    bool first = false, second = false;
    lone.GetSendCommand(first, second);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    lone.GetShiftFocusToAncestor(first, second);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(lone.GetResetCaretPositionOnKeyboardFocusLost());
    EXPECT_EQ(lone.GetCaretDrawPosition(), 4.0f);
}

// Each row starts from a text and a caret set by program and presses one key;
// the caret and the keys count characters, also in UTF-8 text.
TEST_F(EditBoxTest, EditingKeysMoveTheCaretAndChangeTheText)
{
    struct Row
    {
        const char* what;
        const char* text;
        unsigned int caret;
        eKey key;
        bool control;
        const char* after;
        unsigned int caretAfter;
        // What the observer was told.
        std::vector<std::string> told;
    };
    const Row rows[] = {
        {"backspace", "abc", 2, Key_Backspace, false, "ac", 1, {"ac"}},
        {"backspace at the start", "abc", 0, Key_Backspace, false, "abc", 0, {}},
        {"delete", "abc", 1, Key_Delete, false, "ac", 1, {"ac"}},
        {"delete at the end", "abc", 3, Key_Delete, false, "abc", 3, {}},
        {"control+delete empties", "ab cd", 2, Key_Delete, true, "", 0, {""}},
        {"control+delete when empty", "", 0, Key_Delete, true, "", 0, {}},
        {"home", "abc", 2, Key_Home, false, "abc", 0, {}},
        {"end", "abc", 1, Key_End, false, "abc", 3, {}},
        {"left", "abc", 2, Key_ArrowLeft, false, "abc", 1, {}},
        {"left at the start", "abc", 0, Key_ArrowLeft, false, "abc", 0, {}},
        {"up", "abc", 2, Key_ArrowUp, false, "abc", 1, {}},
        {"right", "abc", 1, Key_ArrowRight, false, "abc", 2, {}},
        {"right at the end", "abc", 3, Key_ArrowRight, false, "abc", 3, {}},
        {"down", "abc", 1, Key_ArrowDown, false, "abc", 2, {}},
        // Words are runs between blanks and tabs.
        {"word left inside the second word", "ab  cd", 5, Key_ArrowLeft, true, "ab  cd", 4, {}},
        {"word left from the second word", "ab  cd", 4, Key_ArrowLeft, true, "ab  cd", 0, {}},
        {"word left over blanks only", "   ab", 2, Key_ArrowLeft, true, "   ab", 0, {}},
        {"word left over a tab", "ab\tcd", 5, Key_ArrowLeft, true, "ab\tcd", 3, {}},
        {"word up", "ab cd", 5, Key_ArrowUp, true, "ab cd", 3, {}},
        {"word right", "ab  cd", 1, Key_ArrowRight, true, "ab  cd", 4, {}},
        {"word right in the last word", "ab  cd", 4, Key_ArrowRight, true, "ab  cd", 6, {}},
        {"word right to trailing blanks", "ab  ", 0, Key_ArrowRight, true, "ab  ", 4, {}},
        {"word down", "ab cd", 0, Key_ArrowDown, true, "ab cd", 3, {}},
        // UTF-8: characters of one to three bytes, each edited whole.
        {"backspace after a two-byte character",
         "caf\xC3\xA9",
         4,
         Key_Backspace,
         false,
         "caf",
         3,
         {"caf"}},
        {"delete before it", "caf\xC3\xA9", 3, Key_Delete, false, "caf", 3, {"caf"}},
        {"backspace at the start of a word",
         "\xC3\xA9t\xC3\xA9",
         1,
         Key_Backspace,
         false,
         "t\xC3\xA9",
         0,
         {"t\xC3\xA9"}},
        {"backspace after a three-byte character",
         "1\xE2\x82\xACz",
         2,
         Key_Backspace,
         false,
         "1z",
         1,
         {"1z"}},
        {"left over it", "1\xE2\x82\xACz", 2, Key_ArrowLeft, false, "1\xE2\x82\xACz", 1, {}},
        {"right over it", "1\xE2\x82\xACz", 1, Key_ArrowRight, false, "1\xE2\x82\xACz", 2, {}},
        {"end of UTF-8", "\xC3\xA9t\xC3\xA9", 0, Key_End, false, "\xC3\xA9t\xC3\xA9", 3, {}},
        {"word left in UTF-8",
         "\xC3\xB1u \xC3\xA9t\xC3\xA9",
         6,
         Key_ArrowLeft,
         true,
         "\xC3\xB1u \xC3\xA9t\xC3\xA9",
         3,
         {}},
        {"word right in UTF-8",
         "\xC3\xB1u \xC3\xA9t\xC3\xA9",
         0,
         Key_ArrowRight,
         true,
         "\xC3\xB1u \xC3\xA9t\xC3\xA9",
         3,
         {}},
        // Not UTF-8: a lead byte with the continuation bytes after it is one
        // character also when they make no well-formed sequence;
        // continuation bytes after a whole character (an ASCII byte or a
        // well-formed sequence) or at the start go with the character after
        // them, or make one of their own at the end.
        {"a lone Latin-1 byte", "ab\xE9", 3, Key_Backspace, false, "ab", 2, {"ab"}},
        {"a cut sequence", "a\xC3", 2, Key_Backspace, false, "a", 1, {"a"}},
        {"a sequence with a stray byte after it",
         "x\xC3\xA9\x80",
         2,
         Key_Backspace,
         false,
         "x\x80",
         1,
         {"x\x80"}},
        {"the stray byte at the end",
         "x\xC3\xA9\x80",
         3,
         Key_Backspace,
         false,
         "x\xC3\xA9",
         2,
         {"x\xC3\xA9"}},
        {"a malformed sequence too long",
         "x\xE0\x80\x80\x80",
         2,
         Key_Backspace,
         false,
         "x",
         1,
         {"x"}},
        {"a sequence cut short by a letter", "\xE2\x82z", 0, Key_Delete, false, "z", 0, {"z"}},
        {"continuation bytes before a letter",
         "\x80\x80xy",
         1,
         Key_Backspace,
         false,
         "y",
         0,
         {"y"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        box.SetText(row.text);
        box.SetCaretPosition(row.caret);
        input.PressKey(row.key, row.control);
        EXPECT_EQ(box.GetText(), row.after);
        EXPECT_EQ(box.GetCaretPosition(), row.caretAfter);
        EXPECT_EQ(std::exchange(observer.told, {}), row.told);
        // Control itself is no key of the box's.
        EXPECT_EQ(std::exchange(holder.keys, {}),
                  row.control ? std::vector<std::string>{"L-Control"} : std::vector<std::string>{});
        EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
    }
}

TEST_F(EditBoxTest, TypedCharactersGoInAtTheCaret)
{
    input.Type("Hi, 5!");
    EXPECT_EQ(box.GetText(), "Hi, 5!");
    EXPECT_EQ(box.GetCaretPosition(), 6u);
    box.SetCaretPosition(2);
    input.Type('#');
    EXPECT_EQ(box.GetText(), "Hi#, 5!");
    EXPECT_EQ(box.GetCaretPosition(), 3u);
    EXPECT_EQ(observer.told,
              (std::vector<std::string>{"H", "Hi", "Hi,", "Hi, ", "Hi, 5", "Hi, 5!", "Hi#, 5!"}));
    EXPECT_EQ(observer.asked.back(), "Hi, 5!>Hi#, 5!");
    EXPECT_EQ(holder.keys, (std::vector<std::string>{"L-Shift", "L-Shift", "L-Shift"}));
}

// The keyboard's character mapping gives a character's code point: the box
// puts in its UTF-8 bytes, and the caret and the view count characters.
TEST_F(EditBoxTest, TypedCharactersBecomeUtf8)
{
    input.Type("caf");
    input.Type('\xE9');
    EXPECT_EQ(box.GetText(), "caf\xC3\xA9");
    EXPECT_EQ(box.GetTextLength(), 4u);
    EXPECT_EQ(box.GetCaretPosition(), 4u);
    EXPECT_EQ(box.GetGlyphs(), "caf\xE9");
    EXPECT_EQ(observer.told.back(), "caf\xC3\xA9");
    box.SetCaretPosition(3);
    input.Type('\xC9');
    EXPECT_EQ(box.GetText(), "caf\xC3\x89\xC3\xA9");
    EXPECT_EQ(box.GetCaretPosition(), 4u);
    EXPECT_EQ(box.ExtractTextBeforeCaret(), "caf\xC3\x89");
    EXPECT_EQ(box.ExtractTextAfterCaret(), "\xC3\xA9");
    // Enter sends the command; the text stays UTF-8.
    input.PressKey(Key_Enter);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{7});
    EXPECT_EQ(box.GetText(), "caf\xC3\x89\xC3\xA9");

    // Right Alt types; it travels on as a key of its own.
    EXPECT_EQ(holder.keys, (std::vector<std::string>{"R-Alt", "L-Shift", "R-Alt"}));
}

// A typed character is a whole one: the stray continuation bytes after it,
// however many, go with the character after them (or make one of their own
// at the end), so Backspace takes the typed character alone.
TEST_F(EditBoxTest, ACharacterTypedBeforeStrayBytesTakesNoneOfThem)
{
    const std::string strays(1000, '\x80');
    const struct
    {
        const char* what;
        std::string after;
        std::string glyphs;
    } rows[] = {
        {"strays at the end", "", std::string("a\xE9\0", 3)},
        {"strays before a letter", "y", "a\xE9y"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        box.SetText("a" + strays + row.after);
        box.SetCaretPosition(1);
        input.Type('\xE9');
        EXPECT_EQ(box.GetText(), "a\xC3\xA9" + strays + row.after);
        EXPECT_EQ(box.GetCaretPosition(), 2u);
        EXPECT_EQ(box.GetGlyphs(), row.glyphs);
        input.PressKey(Key_Backspace);
        EXPECT_EQ(box.GetText(), "a" + strays + row.after);
        EXPECT_EQ(box.GetCaretPosition(), 1u);
    }
}

// Control characters are commands for the frame or dialog around the box,
// as are keys without a character: they travel on, and the text stays.
TEST_F(EditBoxTest, KeysWithoutTextTravelOnToTheAncestors)
{
    box.SetText("ab");
    const struct
    {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> reached;
    } rows[] = {
        {"escape", [&] { input.Type('\x1b'); }, {"Escape"}},
        // Keys going down together arrive in the order of their codes.
        {"control with a letter", [&] { input.Type('\x01'); }, {"A", "L-Control"}},
        {"F5", [&] { input.PressKey(Key_F5); }, {"F5"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(std::exchange(holder.keys, {}), row.reached);
        EXPECT_EQ(std::exchange(observer.told, {}), std::vector<std::string>{});
        EXPECT_EQ(box.GetText(), "ab");
        EXPECT_TRUE(box.IsFocused());
    }
    // DEL and the C1 controls, as a layout with a key for them delivers them.
    for (const char control : {'\x7f', '\x80', '\x9f'})
    {
        gui::Message_KeyboardKey typed(Key_X, true, 0, control);
        EXPECT_FALSE(box.DispatchMessage(typed)) << int(control);
    }
    EXPECT_EQ(box.GetText(), "ab");
}

TEST_F(EditBoxTest, TheMaximumCutsTheTextAndDropsCharactersTypedAtIt)
{
    box.SetText("abcd");
    box.SetMaxChars(2);
    EXPECT_EQ(box.GetText(), "ab");
    EXPECT_EQ(box.GetCaretPosition(), 2u);
    box.SetCaretPosition(1);
    // Typed at the maximum: handled, so nothing reaches the holder, and nothing is inserted.
    input.Type('x');
    EXPECT_EQ(box.GetText(), "ab");
    EXPECT_EQ(box.GetCaretPosition(), 1u);
    EXPECT_EQ(holder.keys, std::vector<std::string>{});
    EXPECT_EQ(observer.asked, std::vector<std::string>{});
    EXPECT_EQ(observer.told, std::vector<std::string>{});
    box.SetText("wxyz");
    EXPECT_EQ(box.GetText(), "wx");
    input.PressKey(Key_Backspace);
    input.Type('q');
    EXPECT_EQ(box.GetText(), "wq");
    box.SetMaxChars(0);
    input.Type("rs");
    EXPECT_EQ(box.GetText(), "wqrs");
    EXPECT_EQ(box.ExtractTextBeforeCaret(), "wqrs");
    box.SetCaretPosition(1);
    EXPECT_EQ(box.ExtractTextBeforeCaret(), "w");
    EXPECT_EQ(box.ExtractTextAfterCaret(), "qrs");

    // The maximum counts characters and never cuts one.
    box.SetText("na\xC3\xAFve");
    box.SetMaxChars(3);
    EXPECT_EQ(box.GetText(), "na\xC3\xAF");
    EXPECT_EQ(box.GetCaretPosition(), 3u);
    input.Type('\xE9');
    EXPECT_EQ(box.GetText(), "na\xC3\xAF");
    box.SetMaxChars(4);
    input.Type('\xE9');
    EXPECT_EQ(box.GetText(), "na\xC3\xAF\xC3\xA9");
    box.SetText("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(box.GetText(), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
}

TEST_F(EditBoxTest, AnObserverThatRefusesLeavesTextAndCaret)
{
    box.SetText("ab");
    observer.accept = false;
    input.Type('c');
    input.PressKey(Key_Backspace);
    input.PressKey(Key_Delete, true);
    EXPECT_EQ(box.GetText(), "ab");
    EXPECT_EQ(box.GetCaretPosition(), 2u);
    EXPECT_EQ(observer.asked, (std::vector<std::string>{"ab>abc", "ab>a", "ab>"}));
    EXPECT_EQ(observer.told, std::vector<std::string>{});
    // Nothing changed: losing the focus sends nothing.
    holder.RequestKeyboardFocus();
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
    box.SetObserver(nullptr);
    box.RequestKeyboardFocus();
    input.Type('c');
    EXPECT_EQ(box.GetText(), "abc");
}

// Enter and Tab send the command and pass the focus on as the flags say;
// leaving the box after a change sends it as well.
TEST_F(EditBoxTest, EnterAndTabSendAndPassTheFocusAsTheFlagsSay)
{
    struct Row
    {
        const char* what;
        bool shiftOnEnter;
        bool shiftOnTab;
        bool sendOnRepeat;
        bool sendOnFocusLost;
        std::function<void()> act;
        unsigned int commands;
        bool focusLeft;
    };
    const auto hold = [this](eKey key)
    {
        return [this, key]
        {
            input.Key(key, true);
            input.Frame();
            input.Frame(0.25);
            input.Frame(0.025);
            input.Key(key, false);
            input.Frame();
        };
    };
    const auto press = [this](eKey key)
    {
        return [this, key]
        {
            input.PressKey(key);
        };
    };
    const auto typeThen = [this](eKey key)
    {
        return [this, key]
        {
            input.Type('a');
            input.PressKey(key);
        };
    };
    const Row rows[] = {
        {"enter", true, true, false, true, press(Key_Enter), 1, true},
        {"enter, staying", false, true, false, true, press(Key_Enter), 1, false},
        {"keypad enter", false, true, false, true, press(Key_NumEnter), 1, false},
        {"enter held", false, true, false, true, hold(Key_Enter), 1, false},
        {"enter held, sending on repeats", false, true, true, true, hold(Key_Enter), 3, false},
        {"tab passes the focus", true, true, false, true, press(Key_Tab), 0, true},
        {"tab as enter", true, false, false, true, press(Key_Tab), 1, true},
        {"tab as enter, staying", false, false, false, true, press(Key_Tab), 1, false},
        // Enter sends once: the change it sent for is no change at the focus loss.
        {"typed, then enter", true, true, false, true, typeThen(Key_Enter), 1, true},
        {"typed, then tab", true, true, false, true, typeThen(Key_Tab), 1, true},
        {"typed, then tab, not sending on focus loss", true, true, false, false, typeThen(Key_Tab),
         0, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        box.SetShiftFocusToAncestor(row.shiftOnEnter, row.shiftOnTab);
        box.SetSendCommand(row.sendOnRepeat, row.sendOnFocusLost);
        box.RequestKeyboardFocus();
        row.act();
        EXPECT_EQ(target.Take(), std::vector<unsigned int>(row.commands, 7));
        EXPECT_EQ(manager.GetKeyboardFocusTarget(),
                  row.focusLeft ? static_cast<gui::Component*>(&holder) : &box);
        EXPECT_EQ(holder.keys, std::vector<std::string>{});
    }
}

// The command's target and the observer may delete the box (here with its
// holder): the key or the focus change that called them ends there.
TEST_F(EditBoxTest, ABoxDeletedByItsCommandOrItsObserverIsLeftAlone)
{
    struct Row
    {
        const char* what;
        // Who deletes: the command's target, or the observer when asked.
        bool byCommand;
        std::function<void(const vec2& elsewhere)> act;
    };
    const auto key = [this](eKey pressed)
    {
        return [this, pressed](const vec2&)
        {
            input.PressKey(pressed);
        };
    };
    const Row rows[] = {
        {"enter", true, key(Key_Enter)},
        {"tab as enter", true, key(Key_Tab)},
        {"focus lost after a change", true,
         [this](const vec2& elsewhere)
         {
             input.Type('a');
             input.Press(kLeft, elsewhere);
             input.Release(kLeft, elsewhere);
         }},
        {"observer asked of a character", false,
         [this](const vec2&)
         {
             input.Type('a');
         }},
        {"observer asked of a deletion", false,
         [this](const vec2&)
         {
             input.PressKey(Key_Backspace);
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        auto& other = Make<Holder>();
        other.SetPosition(20, 240);
        auto* const doomed = &Make<EditBox>(&other, &target, 8);
        doomed->SetText("x");
        doomed->SetShiftFocusToAncestor(true, false);
        CallingObserver deleting;
        doomed->SetObserver(&deleting);
        const gui::ComponentLink<> watched(doomed);
        const auto remove = [&other]
        {
            delete &other;
        };
        (row.byCommand ? target.onCommand : deleting.onAsked) = remove;
        Sync();
        doomed->RequestKeyboardFocus();
        row.act(CentreOf(holder));
        target.onCommand = nullptr;
        EXPECT_EQ(watched, nullptr);
        if (watched != nullptr)
            doomed->SetObserver(nullptr);
        EXPECT_EQ(target.Take(), std::vector<unsigned int>(row.byCommand ? 1 : 0, 8));
    }
}

TEST_F(EditBoxTest, LosingTheFocusPutsTheCaretAtTheEndWhenAsked)
{
    box.SetText("abcd");
    box.SetCaretPosition(1);
    holder.RequestKeyboardFocus();
    EXPECT_EQ(box.GetCaretPosition(), 4u);
    box.SetResetCaretPositionOnKeyboardFocusLost(false);
    box.RequestKeyboardFocus();
    box.SetCaretPosition(1);
    holder.RequestKeyboardFocus();
    EXPECT_EQ(box.GetCaretPosition(), 1u);
}

// A text wider than the box shows the whole characters around the caret;
// the view moves only as far as the caret needs.
TEST_F(EditBoxTest, AWideTextScrollsToKeepTheCaretInView)
{
    struct Row
    {
        const char* what;
        std::function<void()> act;
        unsigned int caret;
        unsigned int first;
        unsigned int count;
        float caretX;
    };
    const Row rows[] = {
        // Character 4 (35 to 44) is cut by the view's left border at 42.
        {"typed to 15 characters", [&] { input.Type("abcdefghijklmno"); }, 15, 5, 10, 94},
        {"three left",
         [&]
         {
             input.PressKey(Key_ArrowLeft);
             input.PressKey(Key_ArrowLeft);
             input.PressKey(Key_ArrowLeft);
         },
         12, 5, 10, 4 + 107 - 44},
        // The end comes nearer: no blank space opens after it.
        {"delete", [&] { input.PressKey(Key_Delete); }, 12, 4, 10, 4 + 107 - 35},
        {"home", [&] { input.PressKey(Key_Home); }, 0, 0, 10, 4},
        {"end", [&] { input.PressKey(Key_End); }, 14, 4, 10, 4 + 125 - 35},
        // Until the whole text fits, and then it shows from its start.
        {"four deleted",
         [&]
         {
             for (int i = 0; i < 4; ++i)
                 input.PressKey(Key_Backspace);
         },
         10, 0, 10, 4 + 89},
        {"emptied", [&] { input.PressKey(Key_Delete, true); }, 0, 0, 0, 4},
        // Fifteen two-byte characters take the view of fifteen letters.
        {"UTF-8 set with the caret at the end",
         [&]
         {
             std::string wide;
             for (int i = 0; i < 15; ++i)
                 wide += "\xC3\xA9";
             box.SetText(wide);
         },
         15, 5, 10, 94},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(box.GetCaretPosition(), row.caret);
        EXPECT_EQ(Visible(), std::make_pair(row.first, row.count));
        EXPECT_EQ(box.GetCaretDrawPosition(), row.caretX);
    }
    box.SetCaretPosition(99);
    EXPECT_EQ(box.GetCaretPosition(), 15u);
}

TEST_F(EditBoxTest, AClickPutsTheCaretAtTheNearerEdgeOnceTheBoxHasTheFocus)
{
    box.SetText("abcdef");
    holder.RequestKeyboardFocus();
    // The click that brings the focus leaves the caret.
    ClickAt(6);
    EXPECT_TRUE(box.IsFocused());
    EXPECT_EQ(box.GetCaretPosition(), 6u);
    const struct
    {
        float x;
        unsigned int caret;
    } clicks[] = {
        // Character 0 spans 0 to 8 of the text, which starts at the margin.
        {4 + 2, 0}, {4 + 7, 1}, {4 + 10, 1}, {4 + 14, 2}, {4 + 52, 6}, {90, 6}, {1, 0},
    };
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.x);
        box.SetCaretPosition(3);
        // Quick clicks make double clicks, which place the caret as well.
        ClickAt(click.x);
        EXPECT_EQ(box.GetCaretPosition(), click.caret);
    }

    // In a scrolled text the point counts from the first visible character.
    box.SetText("abcdefghijklmno");
    ClickAt(4 + 2);
    EXPECT_EQ(box.GetCaretPosition(), 5u);
}

TEST_F(EditBoxTest, WithoutTheLooksFontTheBoxStillEdits)
{
    Make<TestLook<EditBox>>("no font", gui::TextAttributes());
    box.SetShaderName("no font");
    Sync();
    input.Type("abc");
    input.PressKey(Key_ArrowLeft);
    input.PressKey(Key_Backspace);
    EXPECT_EQ(box.GetText(), "ac");
    EXPECT_EQ(box.GetCaretPosition(), 1u);
    EXPECT_EQ(Visible(), std::make_pair(0u, 0u));
    // Nothing measured: a click leaves the caret.
    ClickAt(60);
    EXPECT_EQ(box.GetCaretPosition(), 1u);
}

} // namespace
