/*
 * Drives a mouse device from a virtual one and checks how raw movement turns into position and
 * deltas. MoveAndSample feeds a movement and samples once, after which the tests read the result.
 * In absolute mode the movement goes through acceleration and speed and adds to the position; in
 * relative mode it goes through sensitivity and reversal, and the position stays put. Deltas
 * belong to one synchronous sample, while the position carries over until a mode switch clears it.
 * The remaining tests hold settings and float conversion to their bounds.
 */
#include "framework/mouse.h"
#include "platform/dinput/virtual/virtualinputdevice.h"

#include "support/inputtestdevices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace quillomard
{
namespace
{

using platform::VirtualInputDevice;
using testing_support::DirectInputMouseDevice;
using testing_support::VirtualInputTest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class MouseTest : public VirtualInputTest
{
protected:
    // Moves the hardware and samples once; the position as the mouse now has it.
    void MoveAndSample(int dx, int dy, int wheel = 0)
    {
        m_hardware.Move(dx, dy, wheel);
        m_mouse.Sample();
    }

    // Declared before the mouse so that the virtual device exists when the mouse is constructed.
    VirtualInputDevice m_hardware = VirtualInputDevice::Mouse("Test mouse");
    DirectInputMouseDevice m_mouse{m_proxy};
};

TEST_F(MouseTest, NewMouse)
{
    // A mouse as the base constructs it; the test device then turns cursor
    // sync off, through the hook.
    EXPECT_EQ(m_mouse.SyncCalls(), 1u);
    EXPECT_FALSE(m_mouse.IsActiveSyncWithSystemCursor());
    EXPECT_FALSE(m_mouse.IsActiveRelativeMode());
    EXPECT_FALSE(m_mouse.CanDisplaySystemCursor());
    EXPECT_FALSE(m_mouse.CanSyncWithSystemCursor());
    EXPECT_TRUE(m_mouse.IsSystemMouse());
    EXPECT_FALSE(m_mouse.IsPositionInsideAppWindowClientArea());
    EXPECT_EQ(m_mouse.GetPositionX(), 0);
    EXPECT_EQ(m_mouse.GetPositionY(), 0);
    EXPECT_EQ(m_mouse.GetAbsoluteModeSpeed(), 1.0f);
    EXPECT_EQ(m_mouse.GetAbsoluteModeAccelerationLevel(), 0u);
    float first = 0.0f;
    float second = 0.0f;
    m_mouse.GetAbsoluteModeAccelerationThresholds(first, second);
    EXPECT_EQ(first, 64.0f);
    EXPECT_EQ(second, 256.0f);
    m_mouse.GetRelativeModeSensitivity(first, second);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 1.0f);
    EXPECT_FALSE(m_mouse.IsReversedDeltaX() || m_mouse.IsReversedDeltaY() ||
                 m_mouse.IsReversedDeltaWheel());
    std::ostringstream dump;
    m_mouse.DumpControllerInfo(dump, 0);
    EXPECT_EQ(dump.str(), "IsSystemMouse: true\n");
    EXPECT_EQ(m_mouse.GetControllerInterfaceName(), "Mouse");
}

// Values out of range, and values that are not numbers at all (they may come
// from the console), are held to their bounds.
TEST_F(MouseTest, ConfigurationBounds)
{
    m_mouse.SetAbsoluteModeAccelerationLevel(7);
    // Levels stop at 2, one for each of the two thresholds.
    EXPECT_EQ(m_mouse.GetAbsoluteModeAccelerationLevel(), 2u);

    // Values that are not finite become 0. Positive infinity does so too, and is not cut to some
    // largest speed.
    const struct
    {
        float speed;
        float stored;
    } speeds[] = {{-1.0f, 0.0f}, {2.5f, 2.5f}, {kNaN, 0.0f}, {kInfinity, 0.0f}, {-kInfinity, 0.0f}};
    for (const auto& speed : speeds)
    {
        m_mouse.SetAbsoluteModeSpeed(speed.speed);
        EXPECT_EQ(m_mouse.GetAbsoluteModeSpeed(), speed.stored) << speed.speed;
    }

    // The first threshold is at least 0 and the second at least as large as the first, so 300, 100
    // is stored as 300, 300. A second value that is not finite ends up equal to the first: 10, NaN
    // gives 10, 10.
    const struct
    {
        float first, second, storedFirst, storedSecond;
    } thresholds[] = {{300, 100, 300, 300},   {-5, 10, 0, 10},        {10, 20, 10, 20},
                      {kNaN, 10, 0, 10},      {kInfinity, 10, 0, 10}, {10, kNaN, 10, 10},
                      {10, kInfinity, 10, 10}};
    for (const auto& t : thresholds)
    {
        m_mouse.SetAbsoluteModeAccelerationThresholds(t.first, t.second);
        // A negative threshold is never stored, so -1 would show that the getter left an argument
        // untouched.
        float first = -1.0f;
        float second = -1.0f;
        m_mouse.GetAbsoluteModeAccelerationThresholds(first, second);
        EXPECT_EQ(first, t.storedFirst) << t.first << ", " << t.second;
        EXPECT_EQ(second, t.storedSecond) << t.first << ", " << t.second;
    }

    // Unlike the speed, a sensitivity may be negative: -1 is kept. Values that are not finite
    // become 0 here as well.
    const struct
    {
        float x, y, storedX, storedY;
    } sensitivities[] = {{2.5f, -1.0f, 2.5f, -1.0f}, {kNaN, kInfinity, 0.0f, 0.0f}};
    for (const auto& s : sensitivities)
    {
        m_mouse.SetRelativeModeSensitivity(s.x, s.y);
        float x = -7.0f;
        float y = -7.0f;
        m_mouse.GetRelativeModeSensitivity(x, y);
        EXPECT_EQ(x, s.storedX);
        EXPECT_EQ(y, s.storedY);
    }
}

TEST(MouseCount, ConversionIsDefinedForEveryFloat)
{
    // Fractions are cut towards zero on both sides, so 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(Mouse::ToCount(2.9f), 2);
    EXPECT_EQ(Mouse::ToCount(-2.9f), -2);
    EXPECT_EQ(Mouse::ToCount(kNaN), 0);
    // 2147483520 is the largest float below 2^31. The largest int, 2147483647, has no exact float
    // and would round up to 2^31, which does not fit an int. The lowest int is a power of two and
    // can be reached exactly.
    EXPECT_EQ(Mouse::ToCount(1e30f), 2147483520);
    EXPECT_EQ(Mouse::ToCount(kInfinity), 2147483520);
    EXPECT_EQ(Mouse::ToCount(-kInfinity), std::numeric_limits<int>::min());
}

// Absolute mode doubles a movement once per threshold it exceeds, the second
// threshold tested on the doubled value, then applies the speed.
TEST_F(MouseTest, AbsoluteModeAcceleration)
{
    // At level 2, 150 exceeds 64 and becomes 300, which exceeds 256 and becomes 600; speed 0.5
    // then makes it 300. A movement of 100 stops at 200, below the second threshold. Exactly 64
    // does not exceed the first, and -65 is judged by its size and gives -130.
    const struct
    {
        unsigned int level;
        float speed;
        int movement;
        int moved;
    } cases[] = {
        {2, 1.0f, 150, 600}, {2, 1.0f, 60, 60},   {2, 1.0f, 100, 200}, {1, 1.0f, 64, 64},
        {1, 1.0f, 65, 130},  {0, 2.0f, 150, 300}, {2, 0.5f, 150, 300}, {1, 1.0f, -65, -130},
    };
    for (const auto& c : cases)
    {
        // Needed in each round because the position adds up. The switch clears it even when the
        // mouse is in absolute mode already.
        m_mouse.ActivateRelativeMode(false); // back to position 0
        m_mouse.SetAbsoluteModeAccelerationLevel(c.level);
        m_mouse.SetAbsoluteModeSpeed(c.speed);
        MoveAndSample(c.movement, 0);
        EXPECT_EQ(m_mouse.GetPositionX(), c.moved) << c.level << " " << c.movement;
        EXPECT_EQ(m_mouse.GetDeltaX(), c.moved);
        EXPECT_EQ(m_mouse.GetPositionY(), 0);
    }
    // One movement on both axes is doubled as a whole when either exceeds.
    m_mouse.ActivateRelativeMode(false);
    m_mouse.SetAbsoluteModeSpeed(1.0f);
    m_mouse.SetAbsoluteModeAccelerationLevel(2);
    // The 200 on x exceeds both thresholds in turn, going to 400 and then 800. The 60 on y is
    // below 64 but is doubled along with it, to 240.
    MoveAndSample(200, 60);
    EXPECT_EQ(m_mouse.GetPositionX(), 800);
    EXPECT_EQ(m_mouse.GetPositionY(), 240);
    EXPECT_FALSE(m_mouse.IsPositionInsideAppWindowClientArea());
}

TEST_F(MouseTest, RelativeModeSensitivityAndReverse)
{
    m_mouse.ActivateRelativeMode(true);
    m_mouse.ActivateRelativeMode(true);
    // The hook runs on each call, including the second one that asks for the mode already active.
    EXPECT_EQ(m_mouse.RelativeModeCalls(), 2u);
    EXPECT_TRUE(m_mouse.IsActiveRelativeMode());
    m_mouse.SetRelativeModeSensitivity(2.0f, 0.5f);
    MoveAndSample(10, 10);
    // Each axis has its own factor: 10 times 2 is 20, and 10 times 0.5 is 5.
    EXPECT_EQ(m_mouse.GetDeltaX(), 20);
    EXPECT_EQ(m_mouse.GetDeltaY(), 5);
    EXPECT_EQ(m_mouse.GetPositionX(), 0);

    m_mouse.SetRelativeModeSensitivity(1.0f, 1.0f);
    m_mouse.SetReverseDeltaY(true);
    EXPECT_TRUE(m_mouse.IsReversedDeltaY());
    MoveAndSample(0, 5);
    EXPECT_EQ(m_mouse.GetDeltaY(), -5);
    m_mouse.SetReverseDeltaWheel(true);
    MoveAndSample(0, 0, 120);
    EXPECT_EQ(m_mouse.GetDeltaWheel(), -120);

    // Switching the mode clears position and deltas each time.
    m_mouse.ActivateRelativeMode(true);
    EXPECT_EQ(m_mouse.GetDeltaWheel(), 0);
    EXPECT_EQ(m_mouse.GetDeltaY(), 0);
    EXPECT_EQ(m_mouse.RelativeModeCalls(), 3u);
}

// Each synchronous sample reports its own movement: the pre-sample step
// clears the deltas.
TEST_F(MouseTest, SynchronousSamplesReportTheirOwnMovement)
{
    m_mouse.ActivateRelativeMode(true);
    MoveAndSample(3, 0);
    EXPECT_EQ(m_mouse.GetDeltaX(), 3);
    // A delta that was not cleared before the sample would read 6 here.
    MoveAndSample(3, 0);
    EXPECT_EQ(m_mouse.GetDeltaX(), 3);
    m_mouse.Sample();
    EXPECT_EQ(m_mouse.GetDeltaX(), 0);
}

TEST_F(MouseTest, ButtonsAndCounts)
{
    m_hardware.SetButton(MouseButton_Right, true);
    m_hardware.SetButton(MouseButton_Extra2, true);
    m_mouse.Sample();
    EXPECT_EQ(m_mouse.ButtonPressed(MouseButton_Right), 0x80);
    EXPECT_EQ(m_mouse.ButtonDown(MouseButton_Right), 1);
    EXPECT_EQ(m_mouse.ButtonPressed(MouseButton_Left), 0);
    EXPECT_EQ(m_mouse.NumButtonsPressed(), 2u);
    EXPECT_EQ(m_mouse.NumButtonsDown(), 2u);
    EXPECT_TRUE(m_mouse.ButtonDown());

    m_hardware.SetButton(MouseButton_Right, false);
    m_mouse.Sample();
    EXPECT_EQ(m_mouse.ButtonUp(MouseButton_Right), 1);
    // Extra2 is still held from the sample before, so it counts as pressed but no longer as down.
    EXPECT_EQ(m_mouse.ButtonDown(MouseButton_Extra2), 0);
    EXPECT_EQ(m_mouse.NumButtonsUp(), 1u);
    EXPECT_EQ(m_mouse.NumButtonsDown(), 0u);
    EXPECT_EQ(m_mouse.NumButtonsPressed(), 1u);

    m_mouse.ResetInputReadings();
    // The hardware still holds Extra2; reset clears the reading regardless.
    EXPECT_EQ(m_mouse.NumButtonsPressed(), 0u);
    EXPECT_EQ(m_mouse.ButtonPressed(MouseButton_Extra2), 0);
}

// The position follows the movement inside the client area of the test
// device (640 x 480).
TEST_F(MouseTest, PositionInsideTheClientArea)
{
    MoveAndSample(10, 20);
    EXPECT_EQ(m_mouse.GetPositionX(), 10);
    EXPECT_EQ(m_mouse.GetPositionY(), 20);
    EXPECT_TRUE(m_mouse.IsPositionInsideAppWindowClientArea());
    // The position continues from the last sample: 10 minus 11 is -1, one step past the left edge.
    MoveAndSample(-11, 0);
    EXPECT_FALSE(m_mouse.IsPositionInsideAppWindowClientArea());
}

// Deltas add up without overflowing, however long nobody reads them.
TEST_F(MouseTest, DeltasSaturate)
{
    m_mouse.ActivateRelativeMode(true);
    m_mouse.SetRelativeModeSensitivity(1e30f, 1e30f);
    // The product is about 5e30 in either direction, far outside an int, so each delta stops at
    // the bound that ToCount gives for its sign.
    MoveAndSample(5, -5);
    EXPECT_EQ(m_mouse.GetDeltaX(), 2147483520);
    EXPECT_EQ(m_mouse.GetDeltaY(), std::numeric_limits<int>::min());
}

} // namespace
} // namespace quillomard
