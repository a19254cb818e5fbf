/*
 * Pins down how the message kinds lay out their fields in one common record, and how a receiver
 * reads and answers through that record. A kind adds no storage, so a Message_Select can be copied
 * into a plain Message and viewed as its kind again. The table tests read the raw words, floats,
 * double and pointer to check the layout without the accessors; later tests go through setters,
 * getters and MessageView. In the receiver tests a handler chooses the view by the record's id and
 * writes its answers back, where the sender finds them once DispatchMessage returns.
 */
#include "gui/messagehandler.h"
#include "gui/messages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;

namespace
{

// The record's slots as a kind's constructor left them.
struct Slots
{
    std::uint32_t id;
    // Integers, enums and flags share these words; a negative number appears as its two's
    // complement, -3 as 0xFFFFFFFD.
    std::array<std::uint32_t, 4> words;
    std::array<float, 4> floats;
    // MouseMove's hover time, 0.25 in the argument table; the other rows expect zero.
    double double0;
    const void* pointer0;
};

// Reads the record's arrays directly, so a wrong accessor cannot hide a wrong slot. The base
// reference lets it take a message of any kind.
Slots SlotsOf(const Message& m)
{
    return {m.id,
            {m.words[0], m.words[1], m.words[2], m.words[3]},
            {m.floats[0], m.floats[1], m.floats[2], m.floats[3]},
            m.doubles[0],
            m.pointers[0]};
}

// Compares floats and doubles exactly, which works because the rows use numbers that both types
// hold without rounding. The text in what names the failing row.
void ExpectSlots(const Message& m, const Slots& expected, const std::string& what)
{
    const Slots actual = SlotsOf(m);
    EXPECT_EQ(actual.id, expected.id) << what;
    EXPECT_EQ(actual.words, expected.words) << what;
    EXPECT_EQ(actual.floats, expected.floats) << what;
    EXPECT_EQ(actual.double0, expected.double0) << what;
    EXPECT_EQ(actual.pointer0, expected.pointer0) << what;
    // Not part of Slots, because the expectation is the same for every row: a message not yet
    // dispatched has no target.
    EXPECT_EQ(m.target, nullptr) << what;
}

// Non-zero codes, so a button that is dropped or lands in the wrong word shows up against a zero
// default.
const eMouseButton RightButton = eMouseButton(1);
const eMouseButton MiddleButton = eMouseButton(2);

} // namespace

TEST(Message, KindsAreTheRecordWithoutData)
{
    // Trivial copying and equal size together let a kind be cut down to its Message base without
    // losing a field. The tables and the stored messages below depend on it.
    static_assert(std::is_trivially_copyable_v<Message>);
    static_assert(sizeof(Message_ServiceCommand_ToolTip) == sizeof(Message));
    static_assert(sizeof(Message_GeometryUpdateByManager) == sizeof(Message));
    static_assert(sizeof(Message_Activate) == sizeof(Message));
    static_assert(sizeof(Message_MouseQueryCursor) == sizeof(Message));
    static_assert(sizeof(Message_MouseMove) == sizeof(Message));
    static_assert(sizeof(Message_MouseButton) == sizeof(Message));
    static_assert(sizeof(Message_KeyboardKey) == sizeof(Message));
    static_assert(sizeof(Message_ShowDescendants) == sizeof(Message));
    static_assert(sizeof(Message_Scroll) == sizeof(Message));
    static_assert(sizeof(Message_SendCommand) == sizeof(Message));
    static_assert(std::is_base_of_v<Message_ServiceCommand, Message_ServiceCommand_ToolTip>);
    static_assert(std::is_base_of_v<Message_ServiceBase, Message_ServiceProviderChanged>);
    static_assert(std::is_base_of_v<Message_ShowBase, Message_ShowChildren>);
    // A virtual function would put a hidden pointer into the kind, and a plain record could no
    // longer be viewed as that kind.
    static_assert(!std::is_polymorphic_v<Message_MouseButton>);

    const Message plain;
    // Empty braces zero the whole array, so this also expects the words and floats to be cleared.
    ExpectSlots(plain, {0, {}, {}, 0.0, nullptr}, "Message ()");
    ExpectSlots(Message(16), {16, {}, {}, 0.0, nullptr}, "Message (16)");
}

// The default of every kind, read from the raw slots: the id, which slot
// holds which field and the word storage rules at once.
TEST(Message, DefaultConstructedKindsFillTheirSlots)
{
    // Zero is not the default everywhere. GeometryUpdateByManager is the one row with non-zero
    // floats: position (0, 0) and size (1, 1) give 0, 0, 1, 1.
    const struct
    {
        const char* kind;
        // The kind a maker builds is cut down to Message on return, which lets one table hold
        // makers of different kinds.
        std::function<Message()> make;
        // Written as id, words, floats, double, pointer. MouseButton's words 0, 1, 0, 0 mean
        // button code 0, pressed, and a repeat count of 0 in the last word.
        Slots slots;
    } cases[] = {
        {"ServiceProviderChanged",
         [] { return Message_ServiceProviderChanged(); },
         {1, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"ServiceCommand",
         [] { return Message_ServiceCommand(); },
         {2, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"ServiceCommand_ToolTip",
         [] { return Message_ServiceCommand_ToolTip(); },
         {2, {1, 0, 0, 0}, {}, 0.0, nullptr}},
        {"GeometryUpdateByManager",
         [] { return Message_GeometryUpdateByManager(); },
         {4, {1, 2, 0, 1}, {0, 0, 1, 1}, 0.0, nullptr}},
        {"Activate", [] { return Message_Activate(); }, {5, {0, 0, 1, 1}, {}, 0.0, nullptr}},
        {"Deactivate", [] { return Message_Deactivate(); }, {6, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"MouseCapture",
         [] { return Message_MouseCapture(); },
         {7, {1, 0, 0, 0}, {}, 0.0, nullptr}},
        {"MouseEnterExit",
         [] { return Message_MouseEnterExit(); },
         {8, {1, 1, 0, 0}, {}, 0.0, nullptr}},
        {"MouseQueryCursor",
         [] { return Message_MouseQueryCursor(); },
         {9, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"MouseMove", [] { return Message_MouseMove(); }, {10, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"MouseWheel", [] { return Message_MouseWheel(); }, {11, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"MouseButton", [] { return Message_MouseButton(); }, {12, {0, 1, 0, 0}, {}, 0.0, nullptr}},
        {"KeyboardQueryFocus",
         [] { return Message_KeyboardQueryFocus(); },
         {13, {1, 0, 1, 0}, {}, 0.0, nullptr}},
        {"KeyboardFocus",
         [] { return Message_KeyboardFocus(); },
         {14, {1, 0, 0, 0}, {}, 0.0, nullptr}},
        {"KeyboardKey", [] { return Message_KeyboardKey(); }, {15, {0, 1, 0, 0}, {}, 0.0, nullptr}},
        {"Show", [] { return Message_Show(); }, {17, {1, 0, 0, 0}, {}, 0.0, nullptr}},
        {"ShowChildren",
         [] { return Message_ShowChildren(); },
         {18, {1, 0, 0, 0}, {}, 0.0, nullptr}},
        {"ShowDescendants",
         [] { return Message_ShowDescendants(); },
         {19, {1, 0, 0, 0}, {}, 0.0, nullptr}},
        {"Enable", [] { return Message_Enable(); }, {20, {1, 0, 0, 0}, {}, 0.0, nullptr}},
        {"Flags", [] { return Message_Flags(); }, {21, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"FlagsOnOff", [] { return Message_FlagsOnOff(); }, {22, {0, 1, 0, 0}, {}, 0.0, nullptr}},
        {"OnOff", [] { return Message_OnOff(); }, {23, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"Select", [] { return Message_Select(); }, {24, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"Scroll", [] { return Message_Scroll(); }, {25, {1, 0, 0, 0}, {}, 0.0, nullptr}},
        {"PreCommandExecute",
         [] { return Message_PreCommandExecute(); },
         {26, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"SendCommand", [] { return Message_SendCommand(); }, {27, {0, 0, 0, 0}, {}, 0.0, nullptr}},
    };
    for (const auto& c : cases)
        ExpectSlots(c.make(), c.slots, c.kind);
}

// Constructor arguments land in the slots of the table, in the table's order.
TEST(Message, ConstructorArgumentsFillTheirSlots)
{
    // Some makers capture these locals by reference, so they must run before the test body ends,
    // as they do in the loop below.
    ToolTipParams params;
    // Gives a valid, distinct address. The casts below change the pointer's type, and the test
    // compares the address without following it.
    int component = 0;
    int cursor = 0;
    Component* const componentPtr = reinterpret_cast<Component*>(&component);
    const Cursor* const cursorPtr = reinterpret_cast<const Cursor*>(&cursor);
    // Many arguments differ from the defaults in the table above, so a dropped one shows: Show
    // (false) expects 0 in word 0, where the default leaves 1.
    const struct
    {
        const char* kind;
        // An argument goes to the slots of its type. Activate takes its pointer before the last
        // two flags, yet the flags land in words 2 and 3 and the pointer in pointer slot 0.
        std::function<Message()> make;
        // Signed arguments are expected wrapped to 32 bits: a wheel delta of -240 becomes
        // 4294967296 - 240 = 4294967056, which is 0xFFFFFF10.
        Slots slots;
    } cases[] = {
        {"ServiceProviderChanged",
         [] { return Message_ServiceProviderChanged(9); },
         {1, {9, 0, 0, 0}, {}, 0.0, nullptr}},
        {"ServiceCommand",
         [] { return Message_ServiceCommand(4, 8); },
         {2, {4, 8, 0, 0}, {}, 0.0, nullptr}},
        {"ServiceCommand_ToolTip",
         [&] { return Message_ServiceCommand_ToolTip(e_ttsc_query_params, &params); },
         {2, {1, 5, 0, 0}, {}, 0.0, &params}},
        {"Command", [] { return Message_Command(77); }, {3, {77, 0, 0, 0}, {}, 0.0, nullptr}},
        {"GeometryUpdateByManager",
         []
         {
             // The words take event 6, area 10, button 1 and the false flag as 0; the floats take
             // the position in slots 0 and 1 and the size in 2 and 3.
             return Message_GeometryUpdateByManager(e_gue_resizing, e_ca_corner_bottom_right,
                                                    RightButton, vec2(3, 4), vec2(50, 60), false);
         },
         {4, {6, 10, 1, 0}, {3, 4, 50, 60}, 0.0, nullptr}},
        {"Activate",
         [&]
         { return Message_Activate(true, MiddleButton, vec2(7, 8), componentPtr, false, false); },
         {5, {1, 2, 0, 0}, {7, 8, 0, 0}, 0.0, &component}},
        {"Deactivate",
         [] { return Message_Deactivate(true); },
         {6, {1, 0, 0, 0}, {}, 0.0, nullptr}},
        {"MouseCapture",
         [] { return Message_MouseCapture(false); },
         {7, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"MouseEnterExit",
         [] { return Message_MouseEnterExit(false, false, vec2(-1, 2)); },
         {8, {0, 0, 0, 0}, {-1, 2, 0, 0}, 0.0, nullptr}},
        {"MouseQueryCursor",
         [&] { return Message_MouseQueryCursor(e_ca_edge_left, vec2(5, 6), cursorPtr); },
         {9, {5, 0, 0, 0}, {5, 6, 0, 0}, 0.0, &cursor}},
        {"MouseMove",
         [] { return Message_MouseMove(true, 0.25, vec2(1, 2)); },
         {10, {1, 0, 0, 0}, {1, 2, 0, 0}, 0.25, nullptr}},
        {"MouseWheel",
         [] { return Message_MouseWheel(-240, vec2(9, 9)); },
         {11, {0xFFFFFF10u, 0, 0, 0}, {9, 9, 0, 0}, 0.0, nullptr}},
        {"MouseButton",
         [] { return Message_MouseButton(RightButton, false, true, 3, vec2(4, 5)); },
         {12, {1, 0, 1, 3}, {4, 5, 0, 0}, 0.0, nullptr}},
        {"KeyboardQueryFocus",
         [] { return Message_KeyboardQueryFocus(false, MiddleButton, false, true); },
         {13, {0, 2, 0, 1}, {}, 0.0, nullptr}},
        {"KeyboardFocus",
         [] { return Message_KeyboardFocus(false); },
         {14, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"KeyboardKey",
         [] { return Message_KeyboardKey(eKey(40), false, 2, 'x'); },
         {15, {40, 0, 2, 'x'}, {}, 0.0, nullptr}},
        {"Show", [] { return Message_Show(false); }, {17, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"ShowChildren",
         [] { return Message_ShowChildren(false); },
         {18, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"ShowDescendants",
         [] { return Message_ShowDescendants(false); },
         {19, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"Enable", [] { return Message_Enable(false); }, {20, {0, 0, 0, 0}, {}, 0.0, nullptr}},
        {"Flags", [] { return Message_Flags(0x81); }, {21, {0x81, 0, 0, 0}, {}, 0.0, nullptr}},
        {"FlagsOnOff",
         [] { return Message_FlagsOnOff(6, false); },
         {22, {6, 0, 0, 0}, {}, 0.0, nullptr}},
        {"OnOff", [] { return Message_OnOff(true); }, {23, {1, 0, 0, 0}, {}, 0.0, nullptr}},
        {"Select", [] { return Message_Select(true, 12); }, {24, {1, 12, 0, 0}, {}, 0.0, nullptr}},
        {"Scroll",
         [] { return Message_Scroll(false, e_sd_offset, -3); },
         {25, {0, 3, 0xFFFFFFFDu, 0}, {}, 0.0, nullptr}},
        {"PreCommandExecute",
         [] { return Message_PreCommandExecute(31); },
         {26, {31, 0, 0, 0}, {}, 0.0, nullptr}},
    };
    for (const auto& c : cases)
        ExpectSlots(c.make(), c.slots, c.kind);
}

TEST(Message, WordStorageRules)
{
    Message_MouseButton button;
    // Any non-zero word reads as true; setting true stores 1.
    for (const std::uint32_t word : {1u, 2u, 0x80000000u, 0xFFFFFFFFu})
    {
        // Written past the setter, to try words it would not store. 2 catches a getter that
        // compares with 1, and 0x80000000 one that looks at low bits or asks for a positive
        // number.
        button.words[1] = word;
        EXPECT_TRUE(button.GetButtonDown()) << word;
    }
    button.words[1] = 0;
    EXPECT_FALSE(button.GetButtonDown());
    // Word 1 was 0 just before, so the 1 found below comes from the setter.
    button.SetButtonDown(true);
    EXPECT_EQ(button.words[1], 1u);

    // Characters are stored sign-extended and read back as the same byte.
    Message_KeyboardKey key;
    // 127 and 128 lie on either side of the sign change: 127 is stored as 0x0000007F, 128 as
    // 0xFFFFFF80 and 0xE9 as 0xFFFFFFE9.
    for (const int byte : {0, int('A'), 127, 128, 0xE9, 255})
    {
        key.SetCharData(static_cast<char>(byte));
        // Comparing as unsigned char gives the same result whether plain char is signed or not.
        EXPECT_EQ(static_cast<unsigned char>(key.GetCharData()), byte);
        // The step through signed char forces the sign extension where plain char is unsigned, so
        // the expected word does not depend on the platform.
        EXPECT_EQ(key.words[3],
                  static_cast<std::uint32_t>(static_cast<signed char>(static_cast<char>(byte))));
    }

    // Signed fields keep their sign, the hover time its double precision.
    Message_MouseWheel wheel(-120);
    EXPECT_EQ(wheel.GetWheelDelta(), -120);
    // The lowest int, written as a subtraction because 2147483648 does not fit an int and its
    // negation would have a wider type.
    Message_Scroll scroll(true, e_sd_offset, -2147483647 - 1);
    EXPECT_EQ(scroll.GetOffset(), -2147483647 - 1);
    // 1 + 2^-40 needs 40 fraction bits. A double has 52 and a float 23, so a detour through float
    // would round it to 1 and fail the comparison.
    const double precise = 1.0 + std::ldexp(1.0, -40);
    Message_MouseMove move(true, precise);
    EXPECT_EQ(move.GetHoverTimeSeconds(), precise);
    EXPECT_TRUE(move.GetHover());
}

TEST(Message, GettersReadWhatSettersWrote)
{
    Message_GeometryUpdateByManager geometry;
    geometry.SetUpdateEvent(e_gue_move_end);
    geometry.SetCommandArea(e_ca_corner_top_right);
    geometry.SetButtonCode(eMouseButton(5));
    // -4.5, 1e6, 0.5 and 2 are exact in a float, which allows the getters to be compared for
    // equality.
    geometry.SetNewPosition(vec2(-4.5f, 1e6f));
    geometry.SetNewSize(vec2(0.5f, 2.0f));
    EXPECT_EQ(geometry.GetUpdateEvent(), e_gue_move_end);
    EXPECT_EQ(geometry.GetCommandArea(), e_ca_corner_top_right);
    EXPECT_EQ(geometry.GetButtonCode(), eMouseButton(5));
    EXPECT_EQ(geometry.GetNewPosition(), vec2(-4.5f, 1e6f));
    EXPECT_EQ(geometry.GetNewSize(), vec2(0.5f, 2.0f));

    Message_MouseButton button;
    EXPECT_EQ(button.GetButtonCode(), eMouseButton(0));
    EXPECT_TRUE(button.GetButtonDown());
    EXPECT_EQ(button.GetRepeatCount(), 0u);
    button.SetPosition(vec2(12.5f, -3.0f));
    EXPECT_EQ(button.GetPosition(), vec2(12.5f, -3.0f));
    // Reading the raw slots ties the accessors to the layout in the tables; a getter and setter
    // that shared the same wrong slot would still agree with each other.
    EXPECT_EQ(button.floats[0], 12.5f);
    EXPECT_EQ(button.floats[1], -3.0f);

    Message_KeyboardQueryFocus focus;
    EXPECT_TRUE(focus.GetWantFocus());
    // The default words are 1, 0, 1, 0, and this false is read from the last one.
    EXPECT_FALSE(focus.GetNeedCharacterData());

    Message_ServiceCommand_ToolTip tip(e_ttsc_tip_changed);
    // The kind supplies the service ID itself. The command, here 2, comes from the argument, and
    // the params pointer is null unless one is passed.
    EXPECT_EQ(tip.GetServiceID(), ToolTipServiceID);
    EXPECT_EQ(tip.GetServiceCommandID(), 2u);
    EXPECT_EQ(tip.GetToolTipParams(), nullptr);
}

namespace
{

// A receiver of the kind the library's components are: it looks at the id,
// views the record as that kind and writes the answers back.
class FocusAndCursorAnswerer : public MessageHandler
{
public:
    // Handed out as the answer to a cursor query; it is neither owned nor followed here.
    const Cursor* cursor = nullptr;
    std::vector<vec2> positions;

protected:
    bool HandleMessage(Message& message) override
    {
        // The id decides which view is valid: viewed as another kind, the same slots would be read
        // as other fields.
        switch (message.id)
        {
        case e_mid_keyboard_query_focus:
        {
            MessageView<Message_KeyboardQueryFocus> query(message);
            // Focus is accepted for button code 0 alone, so a query with RightButton gets false.
            // The true returned below means the query was handled, not that focus was granted.
            query->SetWantFocus(query->GetButtonCode() == eMouseButton(0));
            query->SetNeedCharacterData(true);
            return true;
        }
        case e_mid_mouse_query_cursor:
        {
            MessageView<Message_MouseQueryCursor> query(message);
            positions.push_back(query->GetPosition());
            query->SetCursor(cursor);
            return true;
        }
        case e_mid_service_command:
        {
            // Different services share this id, so the record is first viewed as their base, const
            // because it is just read. The tool-tip view is taken once the service ID has matched.
            const MessageView<const Message_ServiceBase> service(message);
            if (service->GetServiceID() != ToolTipServiceID)
                return false;
            MessageView<Message_ServiceCommand_ToolTip> tip(message);
            ToolTipParams* params = tip->GetToolTipParams();
            // A changed tip and a query without params are left unhandled. The null test must come
            // before the writes below, since the params pointer is null by default.
            if (tip->GetServiceCommandID() != e_ttsc_query_params || params == nullptr)
                return false;
            // These answers go through the pointer into the sender's ToolTipParams, not into the
            // record, and the fields not set here keep the sender's values.
            params->valid = true;
            params->text = "tip";
            params->areaPosition = vec2(10, 20);
            params->areaSize = vec2(30, 40);
            return true;
        }
        default:
            return false;
        }
    }
};

class Handler : public MessageHandler
{
};

} // namespace

TEST(MessageView, ReceiversWriteAnswersIntoTheSendersRecord)
{
    FocusAndCursorAnswerer receiver;
    int cursorObject = 0;
    // An address to recognise when it comes back as the answer; nothing reads the int as a Cursor.
    receiver.cursor = reinterpret_cast<const Cursor*>(&cursorObject);

    // Starts with focus wanted, so the false found afterwards was written by the receiver.
    Message_KeyboardQueryFocus byRight(true, RightButton);
    EXPECT_TRUE(receiver.DispatchMessage(byRight));
    EXPECT_FALSE(byRight.GetWantFocus());
    EXPECT_TRUE(byRight.GetNeedCharacterData());

    // A copy stored as a plain Message keeps the kind's meaning.
    Message stored = Message_MouseQueryCursor(e_ca_client, vec2(3, 4));
    EXPECT_TRUE(receiver.DispatchMessage(stored));
    // The id and the slots survived the copy, so the record can be viewed as its kind again to
    // fetch the answer.
    EXPECT_EQ(MessageView<Message_MouseQueryCursor>(stored)->GetCursor(), receiver.cursor);
    ASSERT_EQ(receiver.positions.size(), 1u);
    EXPECT_EQ(receiver.positions[0], vec2(3, 4));

    ToolTipParams params;
    // These starting values tell what the receiver wrote: valid goes from false to true and the
    // area size from (1, 1) to (30, 40), while placeBelowCursor, which it does not set, stays
    // true.
    params.valid = false;
    params.placeBelowCursor = true;
    params.areaSize = vec2::ONE;
    Message_ServiceCommand_ToolTip query(e_ttsc_query_params, &params);
    EXPECT_TRUE(receiver.DispatchMessage(query));
    EXPECT_TRUE(params.valid);
    EXPECT_TRUE(params.placeBelowCursor);
    EXPECT_EQ(params.text, "tip");
    EXPECT_EQ(params.areaSize, vec2(30, 40));

    // A service command of another service means nothing to the receiver;
    // id 16 belongs to no kind.
    Message_ServiceCommand other(7, e_ttsc_query_params);
    EXPECT_FALSE(receiver.DispatchMessage(other));
    Message unused(16);
    EXPECT_FALSE(receiver.DispatchMessage(unused));
}

TEST(MessageView, ViewsTheSameRecord)
{
    Message record = Message_Select(true, 4);
    // The view refers to record and holds no copy, so record has to outlive it.
    MessageView<Message_Select> view(record);
    EXPECT_EQ(&view.Get(), &record);
    EXPECT_EQ(&*view, &record);
    view->SetGroupID(9);
    // The group ID is word 1; the 4 from the constructor has been replaced by 9.
    EXPECT_EQ(record.words[1], 9u);

    const Message& constRecord = record;
    // The const kind allows a view of a const record. It looks at the same record as the first
    // view and so reads the 9 written there.
    const MessageView<const Message_Select> constView(constRecord);
    EXPECT_TRUE(constView->GetSelect());
    EXPECT_EQ(constView->GetGroupID(), 9u);
}

TEST(Message, CopiesKeepTheTargetOfTheirTime)
{
    Handler first;
    Handler second;
    Message_Command command(5);
    // The answer is ignored, because the target is set whether or not the message is handled.
    first.DispatchMessage(command);
    EXPECT_EQ(command.target, &first);

    // Taken between the two dispatches, so it keeps first as its target when the original is later
    // sent to second.
    const Message copy = command;
    Message assigned;
    assigned = command;
    second.DispatchMessage(command);
    EXPECT_EQ(command.target, &second);
    EXPECT_EQ(copy.target, &first);
    EXPECT_EQ(assigned.target, &first);
    EXPECT_EQ(MessageView<const Message_Command>(copy)->GetCommandID(), 5u);

    // Constructing a message clears its target.
    EXPECT_EQ(Message_Command(5).target, nullptr);
}

TEST(ToolTipParams, CopiesEveryField)
{
    ToolTipParams params;
    EXPECT_TRUE(params.text.empty());
    params.valid = true;
    params.placeBelowCursor = true;
    // Text of this length usually lives on the heap, so a copy needs storage of its own.
    params.text = "a longer tool-tip text that does not fit a small string";
    // The numbers 1 to 8 all differ, so fields that a copy swaps or leaves out would show.
    params.position = vec2(1, 2);
    params.areaPosition = vec2(3, 4);
    params.areaSize = vec2(5, 6);
    params.minimumSize = vec2(7, 8);

    const ToolTipParams copy(params);
    ToolTipParams assigned;
    assigned = params;
    // The cast gives both entries one pointer type, without which the list's type could not be
    // deduced: &assigned points to a non-const object, &copy to a const one.
    for (const ToolTipParams* p : {&copy, static_cast<const ToolTipParams*>(&assigned)})
    {
        EXPECT_TRUE(p->valid);
        EXPECT_TRUE(p->placeBelowCursor);
        EXPECT_EQ(p->text, params.text);
        EXPECT_EQ(p->position, vec2(1, 2));
        EXPECT_EQ(p->areaPosition, vec2(3, 4));
        EXPECT_EQ(p->areaSize, vec2(5, 6));
        EXPECT_EQ(p->minimumSize, vec2(7, 8));
    }
}
