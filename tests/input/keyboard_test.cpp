/*
 * Drives a keyboard device from a virtual one and checks what its readings say after each sample.
 * A test sets keys on the hardware, calls Sample() and then queries; a change on the hardware
 * stays invisible until that call. Pressed is the state in the latest sample, while down and up
 * come from comparing it with the previous state. That previous state moves on with the next
 * sample, or when a lock is released.
 */
#include "framework/keyboard.h"
#include "framework/samplereadsentry.h"
#include "platform/dinput/virtual/virtualinputdevice.h"

#include "support/inputtestdevices.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quillomard
{
namespace
{

using platform::VirtualInputDevice;
using testing_support::DirectInputKeyboardDevice;
using testing_support::VirtualInputTest;

TEST(KeyboardNames, KeysAndModifiers)
{
    // Num9 at 104 is followed by the first code without a name. The last entry is the largest
    // unsigned value, so a lookup has to check the range before using the code as an index.
    const struct
    {
        unsigned int code;
        const char* name;
    } keys[] = {{0, "Escape"},       {1, "F1"},
                {13, "GraveAccent"}, {14, "1"},
                {23, "0"},           {38, "L-Bracket"},
                {54, "L-Shift"},     {55, "OEM102"},
                {73, "AppMenu"},     {75, "PrintScreen"},
                {104, "Num9"},       {105, "BadKeyCode"},
                {200, "BadKeyCode"}, {0xFFFFFFFF, "BadKeyCode"}};
    for (const auto& key : keys)
        EXPECT_EQ(GetKeyName(static_cast<eKey>(key.code)), key.name) << key.code;
    EXPECT_EQ(GetKeyModifierName(KeyModifier_Shift), "Shift");
    EXPECT_EQ(GetKeyModifierName(KeyModifier_Control), "Control");
    EXPECT_EQ(GetKeyModifierName(KeyModifier_Alt), "Alt");
    // A value that is no modifier gives an empty string, unlike an unknown key, which gives
    // "BadKeyCode".
    EXPECT_EQ(GetKeyModifierName(static_cast<eKeyModifier>(3)), "");
}

class KeyboardTest : public VirtualInputTest
{
protected:
    // Members are built in order of declaration, so the virtual keyboard exists before the device
    // that reads it is constructed.
    VirtualInputDevice m_hardware = VirtualInputDevice::Keyboard("Test keyboard");
    DirectInputKeyboardDevice m_keyboard{m_proxy};
};

// A key held over two synchronous samples goes down in the first only, and up
// in the sample that no longer sees it.
TEST_F(KeyboardTest, SynchronousDownPressedUp)
{
    m_hardware.SetKey(platform::DIK_A, true);
    m_keyboard.Sample();
    // Pressed comes back as 0x80 and not as 1, while down and up are 0 or 1. Code that compares
    // with 1 would miss a held key.
    EXPECT_EQ(m_keyboard.KeyPressed(Key_A), 0x80);
    EXPECT_EQ(m_keyboard.KeyDown(Key_A), 1);
    EXPECT_EQ(m_keyboard.KeyUp(Key_A), 0);
    EXPECT_EQ(m_keyboard.NumKeysPressed(), 1u);
    EXPECT_EQ(m_keyboard.NumKeysDown(), 1u);
    // Without an argument the query asks about the keyboard as a whole: it is true if some key
    // went down in this sample.
    EXPECT_TRUE(m_keyboard.KeyDown());

    m_keyboard.Sample();
    EXPECT_EQ(m_keyboard.KeyPressed(Key_A), 0x80);
    EXPECT_EQ(m_keyboard.KeyDown(Key_A), 0);
    EXPECT_FALSE(m_keyboard.KeyDown());

    m_hardware.SetKey(platform::DIK_A, false);
    m_keyboard.Sample();
    EXPECT_EQ(m_keyboard.KeyPressed(Key_A), 0);
    // Up needs the key pressed in the previous sample and released in this one, so the next sample
    // clears it again.
    EXPECT_EQ(m_keyboard.KeyUp(Key_A), 1);
    EXPECT_EQ(m_keyboard.NumKeysUp(), 1u);
    EXPECT_FALSE(m_keyboard.KeyPressed());

    m_keyboard.Sample();
    EXPECT_EQ(m_keyboard.KeyUp(Key_A), 0);
    EXPECT_EQ(m_keyboard.NumKeysUp(), 0u);
}

TEST_F(KeyboardTest, ModifiersCountOncePerModifier)
{
    m_hardware.SetKey(platform::DIK_RSHIFT, true);
    m_keyboard.Sample();
    // Either key of a pair sets its modifier; here the right shift is enough.
    EXPECT_EQ(m_keyboard.KeyModifierPressed(KeyModifier_Shift), 0x80);
    EXPECT_EQ(m_keyboard.KeyModifierPressed(KeyModifier_Control), 0);
    EXPECT_EQ(m_keyboard.NumKeyModifiersPressed(), 1u);

    m_hardware.SetKey(platform::DIK_LSHIFT, true);
    m_keyboard.Sample();
    // Both shift keys are held now: two keys pressed, but still one modifier.
    EXPECT_EQ(m_keyboard.NumKeyModifiersPressed(), 1u);
    EXPECT_EQ(m_keyboard.NumKeysPressed(), 2u);

    m_hardware.SetKey(platform::DIK_RCONTROL, true);
    m_hardware.SetKey(platform::DIK_LMENU, true);
    m_keyboard.Sample();
    EXPECT_EQ(m_keyboard.KeyModifierPressed(KeyModifier_Control), 0x80);
    EXPECT_EQ(m_keyboard.KeyModifierPressed(KeyModifier_Alt), 0x80);
    // Shift, Control and Alt make three, although four keys are held.
    EXPECT_EQ(m_keyboard.NumKeyModifiersPressed(), 3u);
    EXPECT_TRUE(m_keyboard.KeyModifierPressed());
}

// The keys come from the scan codes of the standard keyboard format, among
// them the extended ones.
TEST_F(KeyboardTest, ExtendedScanCodesReachTheirKeys)
{
    const std::pair<std::uint8_t, eKey> keys[] = {{platform::DIK_OEM_102, Key_OEM102},
                                                  {platform::DIK_NUMPADENTER, Key_NumEnter},
                                                  {platform::DIK_RMENU, Key_RAlt},
                                                  {platform::DIK_APPS, Key_AppMenu},
                                                  {platform::DIK_DIVIDE, Key_NumDivide}};
    for (const auto& [scanCode, key] : keys)
    {
        m_hardware.SetKey(scanCode, true);
        m_keyboard.Sample();
        EXPECT_EQ(m_keyboard.KeyDown(key), 1) << GetKeyName(key);
        EXPECT_EQ(m_keyboard.NumKeysPressed(), 1u);
        // The release is picked up by the sample of the next round. That sample then sees the new
        // key alone, which keeps the pressed count at 1.
        m_hardware.SetKey(scanCode, false);
    }
}

TEST_F(KeyboardTest, CharacterMappingHookOnlyOnChange)
{
    EXPECT_FALSE(m_keyboard.IsEnabledCharacterMapping());
    m_keyboard.EnableCharacterMapping(false);
    // The flag starts out false, so setting it to false is no change and the hook is not called.
    // Switching on and then off makes two calls, with the repeated switch on adding none.
    EXPECT_EQ(m_keyboard.CharacterMappingCalls(), 0u);
    m_keyboard.EnableCharacterMapping(true);
    EXPECT_EQ(m_keyboard.CharacterMappingCalls(), 1u);
    m_keyboard.EnableCharacterMapping(true);
    EXPECT_EQ(m_keyboard.CharacterMappingCalls(), 1u);
    m_keyboard.EnableCharacterMapping(false);
    EXPECT_EQ(m_keyboard.CharacterMappingCalls(), 2u);
    char ch = 0;
    // The mapping still answers with the flag switched off.
    EXPECT_TRUE(m_keyboard.MapKeyToCharacter(Key_Q, ch));
    EXPECT_EQ(ch, 'q');
}

TEST_F(KeyboardTest, ResetKeepsTheFlagsAndDumpNamesTheSystemKeyboard)
{
    m_keyboard.EnableCharacterMapping(true);
    m_hardware.SetKey(platform::DIK_LCONTROL, true);
    m_keyboard.Sample();
    // Reset clears the readings, modifiers included, even though the hardware still holds the key.
    // The mapping flag is a setting and not a reading, so it survives.
    m_keyboard.ResetInputReadings();
    EXPECT_EQ(m_keyboard.KeyPressed(Key_LControl), 0);
    EXPECT_EQ(m_keyboard.NumKeysPressed(), 0u);
    EXPECT_EQ(m_keyboard.NumKeysDown(), 0u);
    EXPECT_EQ(m_keyboard.NumKeyModifiersPressed(), 0u);
    EXPECT_EQ(m_keyboard.KeyModifierPressed(KeyModifier_Control), 0);
    EXPECT_TRUE(m_keyboard.IsEnabledCharacterMapping());
    EXPECT_TRUE(m_keyboard.IsSystemKeyboard());

    std::ostringstream dump;
    m_keyboard.DumpControllerInfo(dump, 1);
    EXPECT_EQ(dump.str(), "\tIsSystemKeyboard: true\n");
    EXPECT_EQ(m_keyboard.GetControllerInterfaceName(), "Keyboard");
}

// A keyboard read by its own identifier is not the system keyboard.
TEST_F(KeyboardTest, OneKeyboardOnItsOwn)
{
    VirtualInputDevice other = VirtualInputDevice::Keyboard("Other keyboard");
    DirectInputKeyboardDevice single(m_proxy, other.GetInstanceGuid());
    EXPECT_FALSE(single.IsSystemKeyboard());
    // A different key is held on each keyboard, so a reading that mixed the two would show X as
    // well.
    other.SetKey(platform::DIK_Z, true);
    m_hardware.SetKey(platform::DIK_X, true);
    single.Sample();
    EXPECT_EQ(single.KeyPressed(Key_Z), 0x80);
    EXPECT_EQ(single.KeyPressed(Key_X), 0);
    EXPECT_EQ(single.GetDeviceInfo().GetDeviceDescription(), "Other keyboard");
}

// SampleReadSentry samples a synchronously sampled device once; the
// asynchronous sentry leaves it alone.
TEST_F(KeyboardTest, SentriesOnASynchronouslySampledDevice)
{
    m_hardware.SetKey(platform::DIK_SPACE, true);
    {
        // The device is both a HumanInterfaceDevice and a HIDController; the cast says which of
        // the two the sentry is built from.
        AsyncSampleReadSentry sentry(static_cast<HumanInterfaceDevice&>(m_keyboard), true);
        EXPECT_FALSE(m_keyboard.IsSampledDataLocked());
        EXPECT_EQ(m_keyboard.Samples(), 0u);
    }
    // No sample has been taken yet, so the held key does not show.
    EXPECT_EQ(m_keyboard.KeyPressed(Key_Space), 0);
    {
        SampleReadSentry sentry(static_cast<HIDController&>(m_keyboard), true);
        EXPECT_FALSE(m_keyboard.IsSampledDataLocked());
        EXPECT_EQ(m_keyboard.Samples(), 1u);
        EXPECT_EQ(m_keyboard.KeyDown(Key_Space), 1);
    }
    // The key still counts as down after the sentry is gone. No lock was taken, so no unlock ran
    // that would have moved the state on.
    EXPECT_EQ(m_keyboard.KeyDown(Key_Space), 1);
}

// Locking a synchronously sampled device runs the read hooks all the same:
// at the unlock the bytes keep what the reader saw as the previous state.
TEST_F(KeyboardTest, LockingASynchronousDeviceRunsTheReadHooks)
{
    m_hardware.SetKey(platform::DIK_B, true);
    m_keyboard.Sample();
    m_keyboard.LockSampledData();
    m_keyboard.LockSampledData();
    EXPECT_TRUE(m_keyboard.IsSampledDataLocked());
    EXPECT_EQ(m_keyboard.KeyDown(Key_B), 1);
    m_keyboard.UnlockSampledData();
    EXPECT_FALSE(m_keyboard.IsSampledDataLocked());
    // The unlock made the current state the previous one. The key is still pressed but no longer
    // new, so down goes from 1 to 0 without another sample.
    EXPECT_EQ(m_keyboard.KeyDown(Key_B), 0);
    EXPECT_EQ(m_keyboard.KeyPressed(Key_B), 0x80);
    m_keyboard.UnlockSampledData();
    EXPECT_FALSE(m_keyboard.IsSampledDataLocked());
}

} // namespace
} // namespace quillomard
