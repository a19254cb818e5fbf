// The one record every GUI event, notification and request travels in.
//
// A message is a plain record: an id, the handler it is being dispatched to
// and fixed untyped payload slots. Each kind (messages.h) is a class derived
// from Message that adds no data and only names and types the slots, so any
// kind can be copied, stored and forwarded as a Message, and a receiver views
// the record as the kind its id names (MessageView). Request kinds carry
// answer fields that the receiver writes back into the same record.
#pragma once

#include <cstdint>
#include <type_traits>

namespace quillomard::gui
{

class MessageHandler;

// The values of Message::id. 16 belongs to no kind.
enum eMessageID : std::uint32_t
{
    e_mid_void = 0,
    e_mid_service_provider_changed = 1,
    e_mid_service_command = 2,
    e_mid_command = 3,
    e_mid_geometry_update_by_manager = 4,
    e_mid_activate = 5,
    e_mid_deactivate = 6,
    e_mid_mouse_capture = 7,
    e_mid_mouse_enter_exit = 8,
    e_mid_mouse_query_cursor = 9,
    e_mid_mouse_move = 10,
    e_mid_mouse_wheel = 11,
    e_mid_mouse_button = 12,
    e_mid_keyboard_query_focus = 13,
    e_mid_keyboard_focus = 14,
    e_mid_keyboard_key = 15,
    e_mid_show = 17,
    e_mid_show_children = 18,
    e_mid_show_descendants = 19,
    e_mid_enable = 20,
    e_mid_flags = 21,
    e_mid_flags_on_off = 22,
    e_mid_on_off = 23,
    e_mid_select = 24,
    e_mid_scroll = 25,
    e_mid_pre_command_execute = 26,
    e_mid_send_command = 27,
};

// Copying copies the whole record bitwise, target included. Every constructor
// clears the target and all payload slots, so a slot a kind leaves alone
// reads as 0 and a copy never reads indeterminate values.
class Message
{
public:
    Message() : Message(e_mid_void) {}
    explicit Message(std::uint32_t id_) : id(id_) {}

    std::uint32_t id;
    // Set by MessageHandler::DispatchMessage each time the record is dispatched.
    MessageHandler* target = nullptr;
    void* pointers[4] = {};
    std::uint32_t words[4] = {};
    // 0-1 a position (x, y), 2-3 a size (width, height).
    float floats[4] = {};
    double doubles[2] = {};

protected:
    // Word storage: integers and enumerations as the full 32-bit value,
    // booleans as 0 or 1 (any non-zero word reads as true), characters
    // sign-extended (read back as the low byte).
    bool GetWordBool(unsigned int i) const { return words[i] != 0; }
    void SetWordBool(unsigned int i, bool value) { words[i] = value ? 1u : 0u; }
    int GetWordInt(unsigned int i) const { return static_cast<std::int32_t>(words[i]); }
    void SetWordInt(unsigned int i, int value)
    {
        words[i] = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    }
    unsigned int GetWordUInt(unsigned int i) const { return words[i]; }
    void SetWordUInt(unsigned int i, unsigned int value) { words[i] = value; }
    char GetWordChar(unsigned int i) const { return static_cast<char>(words[i] & 0xFFu); }
    void SetWordChar(unsigned int i, char value)
    {
        words[i] =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(value)));
    }
    template <typename E>
    E GetWordEnum(unsigned int i) const
    {
        return static_cast<E>(words[i]);
    }
    template <typename E>
    void SetWordEnum(unsigned int i, E value)
    {
        words[i] = static_cast<std::uint32_t>(value);
    }
};

// A received record seen as one kind. Kind may be const to view a const
// record. The kind adds no data, so the record is the kind's whole object
// representation.
template <typename Kind>
class MessageView
{
    static_assert(std::is_base_of_v<Message, std::remove_const_t<Kind>>);
    static_assert(sizeof(Kind) == sizeof(Message), "a message kind adds no data");

public:
    using Record = std::conditional_t<std::is_const_v<Kind>, const Message, Message>;

    explicit MessageView(Record& message) : m_message(static_cast<Kind*>(&message)) {}

    Kind& Get() const { return *m_message; }
    Kind& operator*() const { return *m_message; }
    Kind* operator->() const { return m_message; }

private:
    Kind* m_message;
};

} // namespace quillomard::gui
