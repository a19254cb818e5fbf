// A system keyboard and a system mouse (or non-system ones) whose readings a
// test sets itself, for the GUI manager's device connection and the readers
// of device state. Each device holds its one controller.
#pragma once

#include "framework/keyboard.h"
#include "framework/mouse.h"

#include "support/baredevice.h"

#include <initializer_list>

namespace quillomard::testing_support
{

class BareKeyboard final : public BareDevice, public Keyboard
{
public:
    explicit BareKeyboard(bool systemKeyboard = true) : Keyboard(systemKeyboard)
    {
        SetParentHID(*this);
    }

    unsigned int GetNumControllers() override { return 1; }
    HIDController* GetController(unsigned int) override { return this; }
    bool MapKeyToCharacter(eKey, char&) override { return false; }

    // A new sample in which the keys are pressed.
    void Press(std::initializer_list<eKey> keys)
    {
        PreSampleUpdate();
        for (eKey key : keys)
            SetKeyPressed(key);
        PostSampleUpdate();
    }

    unsigned int characterMappingChanges = 0;

protected:
    void DoEnableCharacterMapping() override { ++characterMappingChanges; }
};

class BareMouse final : public BareDevice, public Mouse
{
public:
    explicit BareMouse(bool systemMouse = true) : Mouse(systemMouse) { SetParentHID(*this); }

    unsigned int GetNumControllers() override { return 1; }
    HIDController* GetController(unsigned int) override { return this; }

    using Mouse::SetCanDisplaySystemCursor;
    using Mouse::SetPosition;

protected:
    void DoActivateRelativeMode() override {}
    void DoActivateSyncWithSystemCursor() override {}
};

} // namespace quillomard::testing_support
