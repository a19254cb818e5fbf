/*
 * Sends messages straight to components and checks which handler runs, with which arguments, and
 * what the sender gets back. Probe replaces the handlers with ones that write their arguments as
 * text, and the table from Translations pairs messages with the text they should produce; two
 * tests walk that table, one on a component directly and one through a hook. Later tests use Plain
 * and RecordingComponent, whose default handlers stay in place, to check the effects on
 * visibility, flags, geometry and cursors. The fixture owns the test bed that makes the components
 * and the log the recording ones write to.
 */
#include "gui/component.h"

#include "gui/cursor.h"
#include "gui/messagehandler.h"
#include "gui/messages.h"
#include "support/guitestbed.h"
#include "support/recordingcomponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;
using testing_support::GUITestBed;

namespace
{

// Writes a flag as one digit, which keeps the expected call texts short and easy to compare.
std::string F(bool b)
{
    return b ? "1" : "0";
}

// Goes through a stream because std::to_string would pad floating-point values with six decimals.
// A vector built from 3 and 4 comes out as "(3,4)".
std::string P(const vec2& p)
{
    std::ostringstream out;
    out << "(" << p.x << "," << p.y << ")";
    return out.str();
}

// Notes every handler call with its arguments, answers `result` and sets
// every answer field to the opposite of what it was given.
class Probe : public Component
{
public:
    // Grows with each handler call and is not emptied by the class itself, so a test that
    // dispatches several messages clears it between them.
    std::vector<std::string> calls;
    // Shared by all overridden handlers through Note. True by default, so a false from
    // DispatchMessage on a fresh Probe means that no handler answered.
    bool result = true;
    // Handed out by OnMouseQueryCursor in place of a flipped value, since a pointer has no
    // opposite. It is passed along and not dereferenced here.
    const Cursor* cursorAnswer = nullptr;

    using Component::DefaultProcessQueryFocus;

protected:
    // Records first and then answers, so calls shows the handler ran even when result is false.
    bool Note(const std::string& call)
    {
        calls.push_back(call);
        return result;
    }

    bool OnCommand(unsigned int id) override { return Note("Command " + std::to_string(id)); }
    bool OnGeometryUpdateByManager(bool& confirm, eGeometryUpdateEvent event, eCommandArea area,
                                   eMouseButton button, const vec2& position,
                                   const vec2& size) override
    {
        // The text is built before confirm is flipped; the other way round it would show the
        // answer and not the value the message carried. Enums are written as their numbers.
        const std::string call = "Geometry " + F(confirm) + " " + std::to_string(event) + " " +
                                 std::to_string(area) + " " + std::to_string(button) + " " +
                                 P(position) + " " + P(size);
        confirm = !confirm;
        return Note(call);
    }
    bool OnActivate(bool byMouse, eMouseButton button, const vec2& position, Component* clicked,
                    bool& front, bool& activate) override
    {
        // Clicked is reduced to whether it is this very component, so a null pointer and a
        // different component both give 0. Both answer flags are read here before they are flipped
        // below.
        const std::string call = "Activate " + F(byMouse) + " " + std::to_string(button) + " " +
                                 P(position) + " " + F(clicked == this) + " " + F(front) + " " +
                                 F(activate);
        front = !front;
        activate = !activate;
        return Note(call);
    }
    bool OnDeactivate(bool byMouse) override { return Note("Deactivate " + F(byMouse)); }
    bool OnMouseCapture(bool begin) override { return Note("Capture " + F(begin)); }
    bool OnMouseEnterExit(bool enter, bool direct, const vec2& position) override
    {
        return Note("EnterExit " + F(enter) + " " + F(direct) + " " + P(position));
    }
    bool OnMouseQueryCursor(const Cursor*& cursor, eCommandArea area, const vec2& position) override
    {
        // Notes whether a cursor was already carried in, so it has to run before the assignment
        // that replaces it.
        const std::string call =
            "QueryCursor " + F(cursor != nullptr) + " " + std::to_string(area) + " " + P(position);
        cursor = cursorAnswer;
        return Note(call);
    }
    bool OnMouseMove(bool hover, double time, const vec2& position) override
    {
        // std::to_string gives a double six decimals, so a time of 0.5 appears as "0.500000" in
        // the expected text.
        return Note("Move " + F(hover) + " " + std::to_string(time) + " " + P(position));
    }
    bool OnMouseWheel(MessageHandler* source, int delta, const vec2& position) override
    {
        // The overloads that take a source start their text with "Hook", which tells them apart
        // from the direct ones. The source is written as present or absent, because its address
        // differs from run to run.
        return Note("HookWheel " + F(source != nullptr) + " " + std::to_string(delta) + " " +
                    P(position));
    }
    bool OnMouseWheel(int delta, const vec2& position) override
    {
        return Note("Wheel " + std::to_string(delta) + " " + P(position));
    }
    bool OnMouseButton(MessageHandler* source, bool down, eMouseButton button, bool dbl,
                       unsigned int repeat, const vec2& position) override
    {
        return Note("HookButton " + F(source != nullptr) + " " + F(down) + " " +
                    std::to_string(button) + " " + F(dbl) + " " + std::to_string(repeat) + " " +
                    P(position));
    }
    bool OnMouseButton(bool down, eMouseButton button, bool dbl, unsigned int repeat,
                       const vec2& position) override
    {
        return Note("Button " + F(down) + " " + std::to_string(button) + " " + F(dbl) + " " +
                    std::to_string(repeat) + " " + P(position));
    }
    bool OnKeyboardQueryFocus(MessageHandler* source, bool byMouse, eMouseButton button, bool& want,
                              bool& characters) override
    {
        // Same order as in the direct overload: want and characters are noted as received and
        // flipped afterwards.
        const std::string call = "HookQueryFocus " + F(source != nullptr) + " " + F(byMouse) + " " +
                                 std::to_string(button) + " " + F(want) + " " + F(characters);
        want = !want;
        characters = !characters;
        return Note(call);
    }
    bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& want,
                              bool& characters) override
    {
        const std::string call = "QueryFocus " + F(byMouse) + " " + std::to_string(button) + " " +
                                 F(want) + " " + F(characters);
        want = !want;
        characters = !characters;
        return Note(call);
    }
    bool OnKeyboardFocus(MessageHandler* source, bool got) override
    {
        return Note("HookFocus " + F(source != nullptr) + " " + F(got));
    }
    bool OnKeyboardFocus(bool got) override { return Note("Focus " + F(got)); }
    bool OnKeyboardKey(MessageHandler* source, bool down, eKey key, unsigned int repeat,
                       char c) override
    {
        // The cast to unsigned char keeps the number the same whether plain char is signed or not.
        // '\xE9' gives 233, where a signed char would give -23.
        return Note("HookKey " + F(source != nullptr) + " " + F(down) + " " + std::to_string(key) +
                    " " + std::to_string(repeat) + " " +
                    std::to_string(static_cast<unsigned char>(c)));
    }
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeat, char c) override
    {
        return Note("Key " + F(down) + " " + std::to_string(key) + " " + std::to_string(repeat) +
                    " " + std::to_string(static_cast<unsigned char>(c)));
    }
    bool OnQueryToolTipParams(ToolTipParams& params) override
    {
        // Writes through the reference into the sender's own ToolTipParams, so the object behind
        // the message must still be alive at this point.
        params.text = "probe";
        return Note("ToolTip");
    }
    bool OnMsgShow(bool show) override { return Note("Show " + F(show)); }
    bool OnMsgShowChildren(bool show) override { return Note("ShowChildren " + F(show)); }
    bool OnMsgShowDescendants(bool show) override { return Note("ShowDescendants " + F(show)); }
    bool OnMsgEnable(bool enable) override { return Note("Enable " + F(enable)); }
    // Flags are written in decimal: a word of 0x81 is expected as "Flags 129".
    bool OnMsgFlags(unsigned int flags) override { return Note("Flags " + std::to_string(flags)); }
    bool OnMsgFlagsOnOff(unsigned int flags, bool on) override
    {
        return Note("FlagsOnOff " + std::to_string(flags) + " " + F(on));
    }
    bool OnMsgOnOff(bool on) override { return Note("OnOff " + F(on)); }
    bool OnMsgSelect(bool select, unsigned int group) override
    {
        return Note("Select " + F(select) + " " + std::to_string(group));
    }
    bool OnMsgScroll(bool forward, eScrollDistance distance, int offset) override
    {
        return Note("Scroll " + F(forward) + " " + std::to_string(distance) + " " +
                    std::to_string(offset));
    }
    bool OnMsgPreCommandExecute(unsigned int id) override
    {
        return Note("PreCommand " + std::to_string(id));
    }
    bool OnMsgSendCommand() override { return Note("SendCommand"); }
};

// Keeps the default handlers, which makes it the subject for checking what an unmodified component
// does. It widens access to one setter and adds nothing else.
class Plain : public Component
{
public:
    using Component::SetCanDisable;
};

// A handler with nothing of its own, to install components on as hooks.
class Host : public MessageHandler
{
};

// One row of the table: a label for failure output, a factory for the message and the text Probe
// should note. The factory returns Message by value, so a derived message is cut down to its base
// and what the handler sees must be carried in the base's own data.
struct Translation
{
    const char* what;
    std::function<Message()> make;
    std::string call;
};

std::vector<Translation> Translations()
{
    // Static because the tool tip row stores its address in a message that is built after this
    // function has returned. An ordinary local would leave that pointer dangling. All calls share
    // the one object, and Probe overwrites its text.
    static ToolTipParams params;
    const vec2 at(3, 4);
    // Neighbouring fields mostly get different values, so that swapped arguments show up in the
    // text. The order in the text is the handler's and not the constructor's: the button row
    // passes button 4 and then down as false, yet reads "Button 0 4 1 2 (3,4)".
    return {
        {"command", [] { return Message_Command(7); }, "Command 7"},
        {"geometry",
         []
         {
             // Traced through Probe: confirm false gives 0, the resizing event 6, the left edge 5
             // and the button 2, followed by position and size. The confirm flag is last in the
             // constructor but first in the text.
             return Message_GeometryUpdateByManager(e_gue_resizing, e_ca_edge_left, eMouseButton(2),
                                                    vec2(1, 2), vec2(5, 6), false);
         },
         "Geometry 0 6 5 2 (1,2) (5,6)"},
        {"activate",
         [at] { return Message_Activate(true, eMouseButton(1), at, nullptr, true, false); },
         "Activate 1 1 (3,4) 0 1 0"},
        {"deactivate", [] { return Message_Deactivate(true); }, "Deactivate 1"},
        {"capture", [] { return Message_MouseCapture(false); }, "Capture 0"},
        {"enter", [at] { return Message_MouseEnterExit(true, false, at); }, "EnterExit 1 0 (3,4)"},
        {"cursor", [at] { return Message_MouseQueryCursor(e_ca_caption, at); },
         "QueryCursor 0 2 (3,4)"},
        {"move", [at] { return Message_MouseMove(true, 0.5, at); }, "Move 1 0.500000 (3,4)"},
        {"wheel", [at] { return Message_MouseWheel(-3, at); }, "Wheel -3 (3,4)"},
        {"button", [at] { return Message_MouseButton(eMouseButton(4), false, true, 2, at); },
         "Button 0 4 1 2 (3,4)"},
        {"query focus",
         [] { return Message_KeyboardQueryFocus(true, eMouseButton(1), true, false); },
         "QueryFocus 1 1 1 0"},
        {"focus", [] { return Message_KeyboardFocus(false); }, "Focus 0"},
        {"key", [] { return Message_KeyboardKey(eKey(30), true, 3, 'a'); }, "Key 1 30 3 97"},
        {"key above 127", [] { return Message_KeyboardKey(eKey(2), false, 0, '\xE9'); },
         "Key 0 2 0 233"},
        {"tool tip", [] { return Message_ServiceCommand_ToolTip(e_ttsc_query_params, &params); },
         "ToolTip"},
        {"show", [] { return Message_Show(false); }, "Show 0"},
        {"show children", [] { return Message_ShowChildren(true); }, "ShowChildren 1"},
        {"show descendants", [] { return Message_ShowDescendants(false); }, "ShowDescendants 0"},
        {"enable", [] { return Message_Enable(true); }, "Enable 1"},
        {"flags", [] { return Message_Flags(0x81); }, "Flags 129"},
        {"flags on off", [] { return Message_FlagsOnOff(6, false); }, "FlagsOnOff 6 0"},
        {"on off", [] { return Message_OnOff(true); }, "OnOff 1"},
        {"select", [] { return Message_Select(true, 9); }, "Select 1 9"},
        {"scroll", [] { return Message_Scroll(false, e_sd_page, -2); }, "Scroll 0 1 -2"},
        {"pre command", [] { return Message_PreCommandExecute(11); }, "PreCommand 11"},
        {"send command", [] { return Message_SendCommand(); }, "SendCommand"},
    };
}

class ComponentMessagesTest : public ::testing::Test
{
protected:
    // Before the test bed: the components left over write to it when the
    // manager deletes them.
    testing_support::RecordingComponent::Log log;
    // Members are destroyed in reverse order of declaration, so the test bed goes first and log is
    // still valid while that happens. Moving this above log would break that.
    GUITestBed gui;
};

} // namespace

TEST_F(ComponentMessagesTest, EachKindCallsItsHandlerWithTheFieldsAndAnswersItsResult)
{
    Probe& probe = gui.Make<Probe>();
    // Running the table with both answers shows that DispatchMessage passes on the handler's
    // result and not a fixed value.
    for (const bool result : {true, false})
    {
        probe.result = result;
        for (const Translation& t : Translations())
        {
            probe.calls.clear();
            Message message = t.make();
            EXPECT_EQ(probe.DispatchMessage(message), result) << t.what;
            // Comparing the whole list also catches a message that reaches two handlers, or the
            // same one twice.
            EXPECT_EQ(probe.calls, std::vector<std::string>{t.call}) << t.what;
        }
    }
}

TEST_F(ComponentMessagesTest, AnswerFieldsAreWrittenBackWhateverTheHandlerAnswers)
{
    Probe& probe = gui.Make<Probe>();
    // With a refusing handler, any code that copied the answers back only on success would fail
    // the checks below.
    probe.result = false;
    // Just a distinctive address to compare with. There is no Cursor behind it, so it must not be
    // dereferenced.
    const Cursor* const cursor = reinterpret_cast<const Cursor*>(&probe);
    probe.cursorAnswer = cursor;

    Message_GeometryUpdateByManager geometry(e_gue_query, e_ca_caption, eMouseButton(0), vec2::ZERO,
                                             vec2::ONE, false);
    probe.DispatchMessage(geometry);
    EXPECT_TRUE(geometry.GetConfirmEvent());

    // Front starts as true and activate as false, and Probe flips both. Opposite starting values
    // also reveal the two being written back to each other's place.
    Message_Activate activate(true, eMouseButton(0), vec2::ZERO, nullptr, true, false);
    probe.DispatchMessage(activate);
    EXPECT_FALSE(activate.GetAutoBringToFront());
    EXPECT_TRUE(activate.GetAutoActivate());

    Message_MouseQueryCursor query(e_ca_client, vec2::ZERO);
    probe.DispatchMessage(query);
    EXPECT_EQ(query.GetCursor(), cursor);

    Message_KeyboardQueryFocus focus(false, eMouseButton(5), false, true);
    EXPECT_FALSE(probe.DispatchMessage(focus));
    EXPECT_TRUE(focus.GetWantFocus());
    EXPECT_FALSE(focus.GetNeedCharacterData());
}

TEST_F(ComponentMessagesTest, KindsWithoutAHandlerAndUnknownIdsAnswerFalse)
{
    // Left with its default result of true, so a false answer below cannot come from one of its
    // handlers.
    Probe& probe = gui.Make<Probe>();
    ToolTipParams params;
    // Holds plain Message objects, so the derived ones are cut down to their base. Besides ids
    // without a handler, it has tool tip messages with a null pointer and with a code other than
    // the query.
    std::vector<Message> messages = {
        Message(e_mid_void),
        Message_ServiceProviderChanged(1),
        Message(16),
        Message(28),
        Message(0x7FFFFFFF),
        Message(0xFFFFFFFF),
        Message_ServiceCommand_ToolTip(e_ttsc_query_params, nullptr),
        Message_ServiceCommand_ToolTip(e_ttsc_tip_changed, &params),
        Message_ServiceCommand(2, e_ttsc_query_params),
    };
    // Relies on the service command being the last element. It gets a real params pointer so that
    // a missing one cannot be the reason it answers false.
    messages.back().pointers[0] = &params;
    for (Message& message : messages)
    {
        EXPECT_FALSE(probe.DispatchMessage(message)) << message.id;
        // calls is not cleared in this loop, so once a handler has run, the check fails for all
        // later messages too.
        EXPECT_TRUE(probe.calls.empty()) << message.id;
    }
}

TEST_F(ComponentMessagesTest, BooleanWordsTakeAnyNonZeroValueAsTrue)
{
    Probe& probe = gui.Make<Probe>();
    struct Case
    {
        Message message;
        // Index into the message's words of the one that holds the boolean. It is 0 where the flag
        // comes first and 1 where a button or a flags value precedes it.
        unsigned int word;
        std::string call;
    };
    // Each message is built with its flag false, so the 1 in the expected text can only come from
    // the word written over it. The other fields must survive, such as group 4 in "Select 1 4".
    std::vector<Case> cases = {
        {Message_Show(false), 0, "Show 1"},
        {Message_Enable(false), 0, "Enable 1"},
        {Message_OnOff(false), 0, "OnOff 1"},
        {Message_Select(false, 4), 0, "Select 1 4"},
        {Message_MouseButton(eMouseButton(0), false), 1, "Button 1 0 0 0 (0,0)"},
        {Message_FlagsOnOff(1, false), 1, "FlagsOnOff 1 1"},
    };
    // Three ways to get the test for true wrong: 2 fails a comparison with 1 and a check of the
    // lowest bit, 0x80000000 has just the top bit set and is negative as a signed number, and
    // 0xFFFFFFFF has all bits set.
    for (const std::uint32_t value : {2u, 0x80000000u, 0xFFFFFFFFu})
    {
        for (Case& test : cases)
        {
            probe.calls.clear();
            test.message.words[test.word] = value;
            probe.DispatchMessage(test.message);
            EXPECT_EQ(probe.calls, std::vector<std::string>{test.call}) << value;
        }
    }
    // A component of its own: a show word of 2 shows it.
    Plain& plain = gui.Make<Plain>();
    // Hidden beforehand, so that being visible at the end has to be the work of the message.
    plain.SetVisible(false);
    Message_Show show(false);
    show.words[0] = 2;
    EXPECT_TRUE(plain.DispatchMessage(show));
    EXPECT_TRUE(plain.IsVisible());
    // Characters above 127 reach a plain component and are ignored.
    Message_KeyboardKey key(eKey(1), true, 0, static_cast<char>(200));
    EXPECT_FALSE(plain.DispatchMessage(key));
}

TEST_F(ComponentMessagesTest, AsAHookAComponentTakesTheInputKindsWithTheirSource)
{
    Probe& probe = gui.Make<Probe>();
    Host host;
    // From here on, messages sent to host pass through probe first. Host handles nothing itself,
    // so a true answer below comes from the hook.
    host.InstallMessageHook(probe);
    const vec2 at(3, 4);
    struct Case
    {
        Message message;
        std::string call;
    };
    std::vector<Case> cases = {
        {Message_MouseWheel(2, at), "HookWheel 1 2 (3,4)"},
        {Message_MouseButton(eMouseButton(1), true, false, 0, at), "HookButton 1 1 1 0 0 (3,4)"},
        {Message_KeyboardQueryFocus(false, eMouseButton(5), false, true),
         "HookQueryFocus 1 0 5 0 1"},
        {Message_KeyboardFocus(true), "HookFocus 1 1"},
        {Message_KeyboardKey(eKey(3), true, 1, 'x'), "HookKey 1 1 3 1 120"},
    };
    for (Case& test : cases)
    {
        probe.calls.clear();
        EXPECT_TRUE(host.DispatchMessage(test.message));
        EXPECT_EQ(probe.calls, std::vector<std::string>{test.call});
        // The target is the component-less host the message was sent to, not the hook that
        // answered it.
        EXPECT_EQ(test.message.target, &host);
    }
    // The answer fields must also come back through a hook: want goes from false to true and
    // characters from true to false.
    Message_KeyboardQueryFocus query(false, eMouseButton(5), false, true);
    host.DispatchMessage(query);
    EXPECT_TRUE(query.GetWantFocus());
    EXPECT_FALSE(query.GetNeedCharacterData());

    // Every other kind passes the hook untouched.
    for (const Translation& t : Translations())
    {
        // Skips the input kinds by the start of their expected text, "Key" covering both key rows.
        // "QueryFocus" needs its own test since it does not start with "Focus". A new table row
        // for a kind that hooks take must be matched here as well, or the checks below fail.
        if (t.call.starts_with("Key") || t.call.starts_with("QueryFocus") ||
            t.call.starts_with("Focus") || t.call.starts_with("Wheel") ||
            t.call.starts_with("Button"))
            continue;
        probe.calls.clear();
        Message message = t.make();
        // Probe would answer true if it took the message, so false together with an empty list
        // shows that the hook let it pass.
        EXPECT_FALSE(host.DispatchMessage(message)) << t.what;
        EXPECT_TRUE(probe.calls.empty()) << t.what;
    }
    // Host is a local and ends with this test, while probe stays with the test bed, so the two are
    // separated while both exist.
    host.UninstallMessageHook(probe);
}

TEST_F(ComponentMessagesTest, DefaultHandlersAnswerQueriesAndApplyStateMessages)
{
    Plain& parent = gui.Make<Plain>();
    // Builds a chain of parent, child and grandchild. "c" and "g" are the prefixes these two put
    // on their log entries; parent is a Plain and leaves none.
    auto& child = gui.Make<testing_support::RecordingComponent>("c", log, &parent);
    auto& grandchild = gui.Make<testing_support::RecordingComponent>("g", log, &child);

    // Geometry query: confirmed for the left button only; steps are left alone.
    struct GeometryCase
    {
        eGeometryUpdateEvent event;
        unsigned int button;
        bool result;
        bool confirm;
    };
    // The query is answered with true whichever button is used, and the button decides just the
    // confirm flag: button 0 sets it, button 1 leaves it false. The moving step is not answered at
    // all.
    for (const GeometryCase& c :
         {GeometryCase{e_gue_query, 0, true, true}, GeometryCase{e_gue_query, 1, true, false},
          GeometryCase{e_gue_moving, 0, false, false}})
    {
        Message_GeometryUpdateByManager m(c.event, e_ca_caption, eMouseButton(c.button), vec2::ZERO,
                                          vec2::ONE, false);
        EXPECT_EQ(parent.DispatchMessage(m), c.result);
        EXPECT_EQ(m.GetConfirmEvent(), c.confirm);
    }

    // Activation: by mouse only the left button activates and raises; other
    // activations keep what the message carries.
    struct ActivateCase
    {
        bool byMouse;
        unsigned int button;
        bool preset;
        bool answer;
    };
    // In the two mouse rows the preset is the opposite of the expected answer, so a handler that
    // leaves the fields alone fails. In the other two they are equal, whatever the button. One
    // preset fills both the raise and the activate field.
    for (const ActivateCase& c :
         {ActivateCase{true, 0, false, true}, ActivateCase{true, 1, true, false},
          ActivateCase{false, 1, false, false}, ActivateCase{false, 0, true, true}})
    {
        Message_Activate m(c.byMouse, eMouseButton(c.button), vec2::ZERO, nullptr, c.preset,
                           c.preset);
        EXPECT_TRUE(parent.DispatchMessage(m));
        EXPECT_EQ(m.GetAutoActivate(), c.answer);
        EXPECT_EQ(m.GetAutoBringToFront(), c.answer);
    }

    // Cursor: the client area shows the component's cursor, null while none
    // is resolved; other areas keep what they carry.
    const Cursor* const marker = reinterpret_cast<const Cursor*>(&parent);
    // Starts with a non-null cursor, so the null found afterwards must have been written by the
    // handler.
    Message_MouseQueryCursor client(e_ca_client, vec2::ZERO, marker);
    EXPECT_TRUE(parent.DispatchMessage(client));
    EXPECT_EQ(client.GetCursor(), nullptr);
    Message_MouseQueryCursor edge(e_ca_edge_top, vec2::ZERO, marker);
    EXPECT_TRUE(parent.DispatchMessage(edge));
    EXPECT_EQ(edge.GetCursor(), marker);

    // Tool tip: filled from the text, absolute position and size.
    ToolTipParams params;
    params.text = "untouched";
    // Holds a pointer to params, which is why the same message can be sent again below once the
    // component has a text.
    Message_ServiceCommand_ToolTip tip(e_ttsc_query_params, &params);
    EXPECT_FALSE(parent.DispatchMessage(tip));
    EXPECT_EQ(params.text, "untouched");
    EXPECT_FALSE(params.valid);
    parent.SetToolTipText("hello");
    parent.SetPosition(5, 6);
    parent.SetSize(7, 8);
    // Needed before the second query, which is expected to report the new position and size. The
    // parent has no component above it, so its absolute position equals the (5,6) set here.
    parent.UpdateGeometry(false);
    EXPECT_TRUE(parent.DispatchMessage(tip));
    EXPECT_TRUE(params.valid);
    EXPECT_EQ(params.text, "hello");
    EXPECT_EQ(params.areaPosition, vec2(5, 6));
    EXPECT_EQ(params.areaSize, vec2(7, 8));

    // State messages.
    Message_ShowDescendants hideAll(false);
    EXPECT_TRUE(parent.DispatchMessage(hideAll));
    // The message reaches both levels below the parent but leaves the parent itself visible, as
    // the next check shows.
    EXPECT_FALSE(child.IsVisible() || grandchild.IsVisible());
    EXPECT_TRUE(parent.IsVisible());
    Message_ShowChildren showChildren(true);
    EXPECT_TRUE(parent.DispatchMessage(showChildren));
    EXPECT_TRUE(child.IsVisible());
    // Showing children goes one level down. The grandchild is still hidden from the message
    // before, so the order of these two messages matters.
    EXPECT_FALSE(grandchild.IsVisible());
    Message_Show hide(false);
    EXPECT_TRUE(parent.DispatchMessage(hide));
    EXPECT_FALSE(parent.IsVisible());
    // Disabling has to be permitted before the Enable message with false is expected to take
    // effect.
    parent.SetCanDisable(true);
    Message_Enable disable(false);
    EXPECT_TRUE(parent.DispatchMessage(disable));
    EXPECT_FALSE(parent.IsEnabled());
    Message_Flags flags(0x30);
    EXPECT_TRUE(parent.DispatchMessage(flags));
    Message_FlagsOnOff off(0x10, false);
    EXPECT_TRUE(parent.DispatchMessage(off));
    // 0x30 has two bits set; switching 0x10 off leaves 0x20, so the other bit must not be
    // disturbed.
    EXPECT_EQ(parent.GetFlags(), 0x20u);

    // Command 1 and pre-command notices travel up; other commands stop.
    log.clear();
    Message_Command one(1);
    EXPECT_FALSE(grandchild.DispatchMessage(one));
    // Each component reached adds one entry, in order from the sender upwards. The parent is asked
    // last and leaves no trace, and as nobody handles the command the answer is false.
    EXPECT_EQ(log, (testing_support::RecordingComponent::Log{"g:msg3", "c:msg3"}));
    // Makes the child accept any command, whatever its number, so the answers that follow show
    // whether a command got as far as the child.
    child.onMessage = [](Message& m)
    {
        return m.id == e_mid_command;
    };
    log.clear();
    EXPECT_TRUE(grandchild.DispatchMessage(one));
    Message_Command two(2);
    // The child would have said true, so false means command 2 stopped at the grandchild.
    EXPECT_FALSE(grandchild.DispatchMessage(two));
    // Sent at the top of the chain, command 1 has nobody further up to go to and comes back
    // unanswered.
    EXPECT_FALSE(parent.DispatchMessage(one));
    // Puts the child back to its default behaviour before the pre-command notice is sent.
    child.onMessage = nullptr;
    log.clear();
    Message_PreCommandExecute pre(5);
    EXPECT_FALSE(grandchild.DispatchMessage(pre));
    EXPECT_EQ(log, (testing_support::RecordingComponent::Log{"g:msg26", "c:msg26"}));

    // Plain handlers answer false; the default focus query leaves the preset.
    for (Message m :
         {Message(Message_Deactivate(true)), Message(Message_MouseCapture(true)),
          Message(Message_MouseMove()), Message(Message_MouseButton()),
          Message(Message_MouseWheel(1)), Message(Message_KeyboardFocus(true)),
          Message(Message_OnOff(true)), Message(Message_Select(true, 0)), Message(Message_Scroll()),
          Message(Message_SendCommand()), Message(Message_MouseEnterExit())})
        EXPECT_FALSE(parent.DispatchMessage(m)) << m.id;
    // Want starts as false and characters as true, and both must come back unchanged. The separate
    // DefaultProcessQueryFocus does write both, as the next test shows.
    Message_KeyboardQueryFocus focus(false, eMouseButton(0), false, true);
    EXPECT_FALSE(parent.DispatchMessage(focus));
    EXPECT_FALSE(focus.GetWantFocus());
    EXPECT_TRUE(focus.GetNeedCharacterData());
}

TEST_F(ComponentMessagesTest, DefaultFocusAnswerRefusesOnlyClicksOfOtherButtons)
{
    Probe& probe = gui.Make<Probe>();
    struct Case
    {
        bool byMouse;
        unsigned int button;
        bool want;
    };
    // Away from the mouse, focus is wanted whatever the button, as with button 5 or 1. For a
    // click, button 0 is accepted while 1 and 4 are refused.
    for (const Case& c : {Case{false, 5, true}, Case{false, 1, true}, Case{true, 0, true},
                          Case{true, 1, false}, Case{true, 4, false}})
    {
        // Starts as the opposite of the expected answer, so the function has to write it in each
        // case and cannot pass by leaving it alone.
        bool want = !c.want;
        bool characters = true;
        probe.DefaultProcessQueryFocus(c.byMouse, eMouseButton(c.button), want, characters);
        EXPECT_EQ(want, c.want) << c.byMouse << " " << c.button;
        // Character data is turned down in all five cases, including those where focus is wanted.
        EXPECT_FALSE(characters);
    }
}
