// The state byte of every two-state input (key, mouse button, game-controller
// button): bit 0x80 is set while the input is pressed in the current sample,
// bit 0x01 while it was pressed in the previous sample (synchronous sampling)
// or when the last reader unlocked the device (asynchronous sampling). The
// went-down and went-up readings compare the two bits, so they come out right
// in both modes.
#pragma once

#include <cstddef>

namespace quillomard::hid_state_byte
{

inline constexpr unsigned char kPressed = 0x80;
inline constexpr unsigned char kWasPressed = 0x01;

inline unsigned char IsPressed(unsigned char state)
{
    return state & kPressed;
}
inline unsigned char WasPressed(unsigned char state)
{
    return state & kWasPressed;
}
// 1 or 0.
inline unsigned char WentDown(unsigned char state)
{
    return IsPressed(state) && !WasPressed(state) ? 1 : 0;
}
inline unsigned char WentUp(unsigned char state)
{
    return WasPressed(state) && !IsPressed(state) ? 1 : 0;
}

// Asynchronous sample start: the current state cleared, the previous kept.
template <std::size_t N>
void ClearCurrent(unsigned char (&states)[N])
{
    for (unsigned char& state : states)
        state &= static_cast<unsigned char>(~kPressed);
}

// Synchronous sample start: the current state becomes the previous one.
template <std::size_t N>
void Shift(unsigned char (&states)[N])
{
    for (unsigned char& state : states)
        state = static_cast<unsigned char>(state >> 7);
}

// End of an asynchronous read: the previous bit keeps what the reader saw.
template <std::size_t N>
void ShiftCopy(unsigned char (&states)[N])
{
    for (unsigned char& state : states)
        state = IsPressed(state) ? (kPressed | kWasPressed) : 0;
}

} // namespace quillomard::hid_state_byte
