// The system mouse and keyboard of the GUI fuzz targets: bare devices whose
// samples the target hands over, one per frame, in a 640 x 480 window.
#pragma once

#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "support/baredevice.h"

#include <array>
#include <vector>

namespace quillomard::fuzzing
{

inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 480;

class FuzzMouse final : public testing_support::BareDevice, public Mouse
{
public:
    FuzzMouse() : Mouse(true) { SetParentHID(*this); }

    unsigned int GetNumControllers() override { return 1; }
    HIDController* GetController(unsigned int) override { return this; }

    // One sample: where the mouse is, how far it went, the wheel, the buttons down.
    void Take(int x, int y, int dx, int dy, int wheel, unsigned int buttons)
    {
        PreSampleUpdate();
        SetPosition(x, y, x >= 0 && x < kWindowWidth && y >= 0 && y < kWindowHeight);
        AccumDelta(dx, dy);
        AccumWheelDelta(wheel);
        for (unsigned int button = 0; button < MouseButton_None; ++button)
            if (buttons & (1u << button))
                SetButtonPressed(static_cast<eMouseButton>(button));
        PostSampleUpdate();
    }

protected:
    void DoActivateRelativeMode() override {}
    void DoActivateSyncWithSystemCursor() override {}
};

class FuzzKeyboard final : public testing_support::BareDevice, public Keyboard
{
public:
    // What a key types; none when negative.
    using Characters = std::array<int, Key_None>;

    // The letters in turn, none for every third key.
    FuzzKeyboard() : Keyboard(true)
    {
        SetParentHID(*this);
        for (unsigned int key = 0; key < Key_None; ++key)
            characters[key] = key % 3 != 0 ? 'a' + static_cast<int>(key % 26) : -1;
    }

    unsigned int GetNumControllers() override { return 1; }
    HIDController* GetController(unsigned int) override { return this; }
    bool MapKeyToCharacter(eKey key, char& ch) override
    {
        if (key >= Key_None || characters[key] < 0)
            return false;
        ch = static_cast<char>(characters[key]);
        return true;
    }

    // One sample in which exactly these keys are pressed.
    void Take(const std::vector<eKey>& keys)
    {
        PreSampleUpdate();
        for (eKey key : keys)
            SetKeyPressed(key);
        PostSampleUpdate();
    }

    Characters characters;

protected:
    void DoEnableCharacterMapping() override {}
};

} // namespace quillomard::fuzzing
