// The mouse controller ("Mouse"): a position in the application window's
// client area, movement and wheel deltas, and up to five buttons. A driver
// derives its mouse from it, reports what it can do with the system cursor,
// hands each sample's readings over and follows the relative-mode and
// cursor-sync switches through two hooks.
//
// Movement modifiers the driver applies before it hands movement over:
// relative mode multiplies by a sensitivity per axis; absolute mode doubles
// the movement once per acceleration threshold it exceeds (up to the level)
// and multiplies by the speed. Deltas always pass through the reverse
// factors. In asynchronous sampling the deltas add up over all samples until
// a reader unlocks the device; the button counts are valid only while it is
// locked.
//
// Values that are not finite (they may come from the console) never reach
// the arithmetic: a speed, threshold or sensitivity that is NaN or infinite
// is stored as its lower bound (0; the second threshold as the first), so
// every product stays finite. Deltas add up saturating at the int range.
#pragma once

#include "framework/hidcontroller.h"

#include <cstdint>
#include <string>

namespace quillomard
{

enum eMouseButton : std::uint32_t
{
    MouseButton_Left = 0,
    MouseButton_Right = 1,
    MouseButton_Middle = 2,
    MouseButton_Extra1 = 3,
    MouseButton_Extra2 = 4,
    // One past the last button: the GUI's "no button".
    MouseButton_None = 5
};

inline constexpr unsigned int kNumMouseButtonCodes = MouseButton_None + 1;

class Mouse : public HIDController
{
public:
    std::string GetControllerInterfaceName() const override;
    // "IsSystemMouse: " and the flag.
    void DumpControllerInfo(std::ostream& out, unsigned int indent) const override;
    void ResetInputReadings() override;
    void PreSampleUpdate() override;
    void PostSampleUpdate() override;
    void OnBeginAsyncSampleRead() override;
    void OnEndAsyncSampleRead() override;

    bool IsSystemMouse() const { return m_systemMouse; }
    bool CanDisplaySystemCursor() const { return m_canDisplaySystemCursor; }
    bool CanSyncWithSystemCursor() const { return m_canSyncWithSystemCursor; }
    bool IsActiveSyncWithSystemCursor() const { return m_syncWithSystemCursor; }
    bool IsActiveRelativeMode() const { return m_relativeMode; }
    bool IsPositionInsideAppWindowClientArea() const { return m_positionInside; }

    void SetReverseDeltaX(bool reverse) { m_reverseX = reverse ? -1 : 1; }
    void SetReverseDeltaY(bool reverse) { m_reverseY = reverse ? -1 : 1; }
    void SetReverseDeltaWheel(bool reverse) { m_reverseWheel = reverse ? -1 : 1; }
    bool IsReversedDeltaX() const { return m_reverseX < 0; }
    bool IsReversedDeltaY() const { return m_reverseY < 0; }
    bool IsReversedDeltaWheel() const { return m_reverseWheel < 0; }

    // Finite values are stored unchanged; others as 0.
    void SetRelativeModeSensitivity(float x, float y);
    void GetRelativeModeSensitivity(float& x, float& y) const;
    // 0 when not above 0 or not finite.
    void SetAbsoluteModeSpeed(float speed);
    float GetAbsoluteModeSpeed() const { return m_speed; }
    // First: 0 when not above 0 or not finite; second: the first when not
    // above it or not finite.
    void SetAbsoluteModeAccelerationThresholds(float first, float second);
    void GetAbsoluteModeAccelerationThresholds(float& first, float& second) const;
    // Clamped to 0..2.
    void SetAbsoluteModeAccelerationLevel(unsigned int level);
    unsigned int GetAbsoluteModeAccelerationLevel() const { return m_accelerationLevel; }

    // Both store the flag and call their hook, changed or not; relative mode
    // also clears the position, the deltas and the inside flag.
    void ActivateRelativeMode(bool on);
    void ActivateSyncWithSystemCursor(bool on);

    int GetPositionX() const { return m_positionX; }
    int GetPositionY() const { return m_positionY; }
    int GetDeltaX() const { return m_deltaX; }
    int GetDeltaY() const { return m_deltaY; }
    int GetDeltaWheel() const { return m_deltaWheel; }

    // Buttons 0 to 5; not checked. Pressed: 0x80 or 0; down, up: 1 or 0.
    unsigned char ButtonPressed(eMouseButton button) const;
    unsigned char ButtonDown(eMouseButton button) const;
    unsigned char ButtonUp(eMouseButton button) const;
    bool ButtonPressed() const { return m_numButtonsPressed != 0; }
    bool ButtonDown() const { return m_numButtonsDown != 0; }
    bool ButtonUp() const { return m_numButtonsUp != 0; }
    unsigned int NumButtonsPressed() const { return m_numButtonsPressed; }
    unsigned int NumButtonsDown() const { return m_numButtonsDown; }
    unsigned int NumButtonsUp() const { return m_numButtonsUp; }

    // A modified movement as a whole count: rounded toward zero, NaN as 0,
    // and held within the int range.
    static int ToCount(float value);

protected:
    explicit Mouse(bool systemMouse = false);
    Mouse(const Mouse&) = default;
    Mouse& operator=(const Mouse&) = default;

    // The driver applies the flag just stored.
    virtual void DoActivateRelativeMode() = 0;
    virtual void DoActivateSyncWithSystemCursor() = 0;

    void SetCanDisplaySystemCursor(bool can) { m_canDisplaySystemCursor = can; }
    void SetCanSyncWithSystemCursor(bool can) { m_canSyncWithSystemCursor = can; }

    void SetPosition(int x, int y, bool insideClientArea);
    void ResetDelta(int dx, int dy);
    void AccumDelta(int dx, int dy);
    void ResetWheelDelta(int delta);
    void AccumWheelDelta(int delta);
    void SetButtonPressed(eMouseButton button);

    void ApplyRelativeModeModifiers(float dx, float dy, float& outX, float& outY) const;
    void ApplyAbsoluteModeModifiers(float dx, float dy, float& outX, float& outY) const;

    void ResetAxisStates();
    void ResetButtonStates();
    void ClearCurrentButtonStates();
    void ShiftButtonStates();
    void ShiftCopyButtonStates();
    void ResetNumButtonsCache();
    void UpdateNumButtonsCache();

private:
    void ResetDeltas();

    bool m_systemMouse;
    bool m_canDisplaySystemCursor = false;
    bool m_canSyncWithSystemCursor = false;
    bool m_syncWithSystemCursor = true;
    bool m_relativeMode = false;
    float m_sensitivityX = 1.0f;
    float m_sensitivityY = 1.0f;
    float m_speed = 1.0f;
    float m_thresholds[2] = {64.0f, 256.0f};
    unsigned int m_accelerationLevel = 0;
    std::int32_t m_reverseX = 1;
    std::int32_t m_reverseY = 1;
    std::int32_t m_reverseWheel = 1;
    bool m_positionInside = false;
    std::int32_t m_positionX = 0;
    std::int32_t m_positionY = 0;
    std::int32_t m_deltaX = 0;
    std::int32_t m_deltaY = 0;
    std::int32_t m_deltaWheel = 0;
    unsigned char m_buttonStates[kNumMouseButtonCodes] = {};
    unsigned int m_numButtonsPressed = 0;
    unsigned int m_numButtonsDown = 0;
    unsigned int m_numButtonsUp = 0;
};

} // namespace quillomard
