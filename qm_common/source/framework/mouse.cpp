/*
 * Turns a driver's samples into a position, movement and wheel deltas, button readings and button
 * counts. In synchronous sampling each sample shifts the button bytes, starts the deltas at zero
 * and ends by recounting the buttons. In asynchronous sampling the deltas keep growing over the
 * samples; a read begins with the recount and ends by shifting the buttons and clearing the
 * deltas. The modifier methods scale raw movement by the stored settings, which the setters keep
 * finite.
 */
#include "framework/mouse.h"

#include "basetools/effectors.h"
#include "framework/hidstatebyte.h"
#include "framework/humaninterfacedevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ostream>

namespace quillomard
{
namespace
{

std::int32_t Saturate(std::int64_t value)
{
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

std::int32_t Reversed(int value, std::int32_t factor)
{
    // Multiplied in 64 bits because reversing can leave the int range: -2147483648 times -1 is
    // 2147483648, which is held at 2147483647.
    return Saturate(std::int64_t{value} * factor);
}

std::int32_t Accumulated(std::int32_t sum, int value, std::int32_t factor)
{
    // The sum is limited after each step, so a long run of movement stops at the end of the range
    // and does not wrap to the other sign.
    return Saturate(std::int64_t{sum} + std::int64_t{value} * factor);
}

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

Mouse::Mouse(bool systemMouse) : m_systemMouse(systemMouse)
{
    Mouse::ResetInputReadings();
}

std::string Mouse::GetControllerInterfaceName() const
{
    return "Mouse";
}

void Mouse::DumpControllerInfo(std::ostream& out, unsigned int indent) const
{
    out << TabEffector(indent) << "IsSystemMouse: " << (m_systemMouse ? "true" : "false")
        << newline;
}

void Mouse::ResetInputReadings()
{
    ResetAxisStates();
    ResetButtonStates();
    ResetNumButtonsCache();
}

void Mouse::PreSampleUpdate()
{
    if (GetParentHID().IsAsyncSamplingActive())
    {
        // The deltas are deliberately not cleared here: movement from earlier samples has not been
        // read yet.
        ClearCurrentButtonStates();
        return;
    }
    ShiftButtonStates();
    ResetDeltas();
}

void Mouse::PostSampleUpdate()
{
    if (!GetParentHID().IsAsyncSamplingActive())
        UpdateNumButtonsCache();
}

void Mouse::OnBeginAsyncSampleRead()
{
    UpdateNumButtonsCache();
}

void Mouse::OnEndAsyncSampleRead()
{
    ShiftCopyButtonStates();
    // The movement has now been delivered; keeping it would report it again at the next read.
    ResetDeltas();
}

void Mouse::SetRelativeModeSensitivity(float x, float y)
{
    // Only infinities and NaN are replaced, by 0. A negative sensitivity is kept and turns the
    // axis round.
    m_sensitivityX = FiniteOr(x, 0.0f);
    m_sensitivityY = FiniteOr(y, 0.0f);
}

void Mouse::GetRelativeModeSensitivity(float& x, float& y) const
{
    x = m_sensitivityX;
    y = m_sensitivityY;
}

void Mouse::SetAbsoluteModeSpeed(float speed)
{
    // NaN fails the first comparison, so it ends as 0 like negative and infinite speeds. A speed
    // of 0 stops absolute movement.
    m_speed = speed > 0.0f && std::isfinite(speed) ? speed : 0.0f;
}

void Mouse::SetAbsoluteModeAccelerationThresholds(float first, float second)
{
    m_thresholds[0] = first > 0.0f && std::isfinite(first) ? first : 0.0f;
    // Keeps the second threshold at or above the first: 6 and 4 are stored as 6 and 6. This reads
    // the first threshold as just stored, so the order of the two lines matters.
    m_thresholds[1] = second > m_thresholds[0] && std::isfinite(second) ? second : m_thresholds[0];
}

void Mouse::GetAbsoluteModeAccelerationThresholds(float& first, float& second) const
{
    first = m_thresholds[0];
    second = m_thresholds[1];
}

void Mouse::SetAbsoluteModeAccelerationLevel(unsigned int level)
{
    // The level is the number of thresholds ApplyAbsoluteModeModifiers goes through, and there are
    // two.
    m_accelerationLevel = std::min(level, 2u);
}

void Mouse::ActivateRelativeMode(bool on)
{
    m_relativeMode = on;
    // Position and deltas from the old mode are dropped before the driver is told. This happens
    // even when the mode is set to the value it already has.
    ResetAxisStates();
    DoActivateRelativeMode();
}

void Mouse::ActivateSyncWithSystemCursor(bool on)
{
    m_syncWithSystemCursor = on;
    DoActivateSyncWithSystemCursor();
}

unsigned char Mouse::ButtonPressed(eMouseButton button) const
{
    return hid_state_byte::IsPressed(m_buttonStates[button]);
}

unsigned char Mouse::ButtonDown(eMouseButton button) const
{
    return hid_state_byte::WentDown(m_buttonStates[button]);
}

unsigned char Mouse::ButtonUp(eMouseButton button) const
{
    return hid_state_byte::WentUp(m_buttonStates[button]);
}

int Mouse::ToCount(float value)
{
    // NaN has to go first: clamping does not remove it, and converting it to an int is undefined.
    if (std::isnan(value))
        return 0;
    // The float nearest below 2^31 and -2^31 itself convert exactly.
    constexpr float highest = 2147483520.0f;
    constexpr float lowest = -2147483648.0f;
    // The conversion drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(std::clamp(value, lowest, highest));
}

void Mouse::SetPosition(int x, int y, bool insideClientArea)
{
    m_positionX = x;
    m_positionY = y;
    m_positionInside = insideClientArea;
}

void Mouse::ResetDelta(int dx, int dy)
{
    // Replaces the delta, where AccumDelta adds to it. The reverse factor is applied on the way
    // in, so the stored values are already reversed.
    m_deltaX = Reversed(dx, m_reverseX);
    m_deltaY = Reversed(dy, m_reverseY);
}

void Mouse::AccumDelta(int dx, int dy)
{
    m_deltaX = Accumulated(m_deltaX, dx, m_reverseX);
    m_deltaY = Accumulated(m_deltaY, dy, m_reverseY);
}

void Mouse::ResetWheelDelta(int delta)
{
    m_deltaWheel = Reversed(delta, m_reverseWheel);
}

void Mouse::AccumWheelDelta(int delta)
{
    m_deltaWheel = Accumulated(m_deltaWheel, delta, m_reverseWheel);
}

void Mouse::SetButtonPressed(eMouseButton button)
{
    m_buttonStates[button] |= hid_state_byte::kPressed;
}

void Mouse::ApplyRelativeModeModifiers(float dx, float dy, float& outX, float& outY) const
{
    outX = dx * m_sensitivityX;
    outY = dy * m_sensitivityY;
}

void Mouse::ApplyAbsoluteModeModifiers(float dx, float dy, float& outX, float& outY) const
{
    for (unsigned int i = 0; i < m_accelerationLevel; ++i)
    {
        // One axis over the threshold doubles both, which keeps the direction. The second pass
        // tests the values already doubled: with thresholds 4 and 10 at level 2, a movement of 6
        // becomes 12 and then 24, while 5 becomes 10, which is not above 10, and stays there.
        if (std::fabs(dx) > m_thresholds[i] || std::fabs(dy) > m_thresholds[i])
        {
            dx *= 2.0f;
            dy *= 2.0f;
        }
    }
    outX = dx * m_speed;
    outY = dy * m_speed;
}

void Mouse::ResetAxisStates()
{
    m_positionInside = false;
    m_positionX = 0;
    m_positionY = 0;
    ResetDeltas();
}

void Mouse::ResetDeltas()
{
    m_deltaX = 0;
    m_deltaY = 0;
    m_deltaWheel = 0;
}

void Mouse::ResetButtonStates()
{
    std::fill(std::begin(m_buttonStates), std::end(m_buttonStates), 0);
}

void Mouse::ClearCurrentButtonStates()
{
    hid_state_byte::ClearCurrent(m_buttonStates);
}

void Mouse::ShiftButtonStates()
{
    hid_state_byte::Shift(m_buttonStates);
}

void Mouse::ShiftCopyButtonStates()
{
    hid_state_byte::ShiftCopy(m_buttonStates);
}

void Mouse::ResetNumButtonsCache()
{
    m_numButtonsPressed = 0;
    m_numButtonsDown = 0;
    m_numButtonsUp = 0;
}

void Mouse::UpdateNumButtonsCache()
{
    // The counts are rebuilt from all the button bytes each time, so they start from zero.
    ResetNumButtonsCache();
    for (unsigned char state : m_buttonStates)
    {
        m_numButtonsPressed += hid_state_byte::IsPressed(state) ? 1 : 0;
        m_numButtonsDown += hid_state_byte::WentDown(state);
        m_numButtonsUp += hid_state_byte::WentUp(state);
    }
}

} // namespace quillomard
