/*
 * Keeps the latest readings and the settings of one game controller. A driver reports the
 * capabilities, then for each sample PreSampleUpdate readies the button bytes and the driver
 * stores axes, sliders, hats and pressed buttons through the protected setters. With asynchronous
 * sampling the button history moves on in OnEndAsyncSampleRead and not before the sample. Reverse
 * factors, dead zones and saturations share one index: axes at 0 to 5, sliders from 6 on.
 */
#include "framework/gamecontroller.h"

#include "basetools/effectors.h"
#include "framework/hidstatebyte.h"
#include "framework/humaninterfacedevice.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>

namespace quillomard
{
namespace
{

// The lower bound at or below it (and for a value that is not finite), the
// value below the upper bound, the upper bound otherwise.
float Clamp(float value, float lower, float upper)
{
    // The finite test is needed because NaN fails both comparisons and would come out as the upper
    // bound. Positive infinity gives the lower bound too.
    if (!std::isfinite(value) || value <= lower)
        return lower;
    return value < upper ? value : upper;
}

} // namespace

GameController::GameController()
{
    // The modifier, position and button arrays have no initialisers in the class, so both calls
    // are needed before anything reads them.
    InitOperationModifiers();
    // Qualified to show that this class's version runs: a derived override is not reached during
    // construction.
    GameController::ResetInputReadings();
}

std::string GameController::GetControllerInterfaceName() const
{
    return "GameController";
}

void GameController::DumpControllerInfo(std::ostream& out, unsigned int indent) const
{
    const char* const axisLabels[kNumAxes] = {"AxisX.....: ", "AxisY.....: ", "AxisZ.....: ",
                                              "AxisRX....: ", "AxisRY....: ", "AxisRZ....: "};
    for (unsigned int axis = 0; axis < kNumAxes; ++axis)
        out << TabEffector(indent) << axisLabels[axis] << (m_hasAxis[axis] ? "true" : "false")
            << newline;
    out << TabEffector(indent) << "NumSliders: " << m_numSliders << newline;
    out << TabEffector(indent) << "NumPOVHats: " << m_numPOVHats << newline;
    out << TabEffector(indent) << "NumButtons: " << m_numButtons << newline;
}

void GameController::ResetInputReadings()
{
    ResetAxisStates();
    ResetSliderStates();
    ResetPOVHatStates();
    ResetButtonStates();
}

void GameController::PreSampleUpdate()
{
    // In asynchronous mode only the current state is cleared, because OnEndAsyncSampleRead moves
    // the history on; a shift here as well would move it a second time.
    if (GetParentHID().IsAsyncSamplingActive())
        ClearCurrentButtonStates();
    else
        ShiftButtonStates();
}

void GameController::PostSampleUpdate() {}

void GameController::OnBeginAsyncSampleRead() {}

void GameController::OnEndAsyncSampleRead()
{
    // The counterpart of the branch in PreSampleUpdate that does not shift: the history moves on
    // here, once the reader is through.
    ShiftCopyButtonStates();
}

unsigned char GameController::ButtonPressed(unsigned int button) const
{
    return hid_state_byte::IsPressed(m_buttonStates[button]);
}

unsigned char GameController::ButtonDown(unsigned int button) const
{
    return hid_state_byte::WentDown(m_buttonStates[button]);
}

unsigned char GameController::ButtonUp(unsigned int button) const
{
    return hid_state_byte::WentUp(m_buttonStates[button]);
}

void GameController::SetAxisReverse(eAxis axis, bool reverse)
{
    // Kept as a factor that SetAxisPosition multiplies in; IsAxisReversed reads the choice back
    // from its sign.
    m_reverse[axis] = reverse ? -1.0f : 1.0f;
}

void GameController::SetSliderReverse(unsigned int slider, bool reverse)
{
    // Sliders follow the six axes in the shared arrays, so slider 2 uses element 8.
    m_reverse[kNumAxes + slider] = reverse ? -1.0f : 1.0f;
}

bool GameController::IsAxisReversed(eAxis axis) const
{
    return m_reverse[axis] < 0.0f;
}

bool GameController::IsSliderReversed(unsigned int slider) const
{
    return m_reverse[kNumAxes + slider] < 0.0f;
}

void GameController::SetAxisProperties(eAxis axis, float deadZone, float saturation)
{
    SetProperties(axis, deadZone, saturation);
}

void GameController::SetSliderProperties(unsigned int slider, float deadZone, float saturation)
{
    SetProperties(kNumAxes + slider, deadZone, saturation);
}

void GameController::SetProperties(unsigned int index, float deadZone, float saturation)
{
    m_deadZones[index] = Clamp(deadZone, 0.0f, 1.0f);
    // Needs the dead zone already clamped and stored, as that is the lower bound here: a dead zone
    // of 0.4 with a saturation of 0.2 stores 0.4 and 0.4.
    m_saturations[index] = Clamp(saturation, m_deadZones[index], 1.0f);
    // Comes after both values are stored, so the driver can read a consistent pair; it is called
    // even when neither changed.
    DoSetProperties();
}

void GameController::ResetAxisProperties()
{
    // Covers axes the device lacks as well, and calls the driver once per axis, six times in all.
    for (unsigned int axis = 0; axis < kNumAxes; ++axis)
        SetAxisProperties(static_cast<eAxis>(axis), 0.0f, 1.0f);
}

void GameController::ResetSliderProperties()
{
    // While no sliders are reported this does nothing, and the driver is not called.
    for (unsigned int slider = 0; slider < m_numSliders; ++slider)
        SetSliderProperties(slider, 0.0f, 1.0f);
}

float GameController::GetSliderDeadZone(unsigned int slider) const
{
    return m_deadZones[kNumAxes + slider];
}

float GameController::GetSliderSaturation(unsigned int slider) const
{
    return m_saturations[kNumAxes + slider];
}

void GameController::ReportHardwareCaps_Axes(bool x, bool y, bool z, bool rx, bool ry, bool rz)
{
    // The order must match eAxis, whose values index m_hasAxis.
    const bool present[kNumAxes] = {x, y, z, rx, ry, rz};
    std::copy(std::begin(present), std::end(present), m_hasAxis);
}

void GameController::ReportHardwareCaps_Gadgets(unsigned int sliders, unsigned int hats,
                                                unsigned int buttons)
{
    // The limits are the array sizes, so a loop up to a stored count stays in bounds: 40 reported
    // buttons are kept as 32.
    m_numSliders = std::min(sliders, kMaxSliders);
    m_numPOVHats = std::min(hats, kMaxPOVHats);
    m_numButtons = std::min(buttons, kMaxButtons);
}

void GameController::SetAxisPosition(eAxis axis, float value)
{
    // The stored value already carries the sign: 0.25 on a reversed axis is kept as -0.25.
    m_axisPositions[axis] = value * m_reverse[axis];
}

void GameController::SetSliderPosition(unsigned int slider, float value)
{
    m_sliderPositions[slider] = value * m_reverse[kNumAxes + slider];
}

void GameController::SetButtonPressed(unsigned int button)
{
    // There is no setter for a released button: PreSampleUpdate readies the bytes first, and a
    // button not set after that counts as up.
    m_buttonStates[button] |= hid_state_byte::kPressed;
}

void GameController::ResetAxisStates()
{
    std::fill(std::begin(m_axisPositions), std::end(m_axisPositions), 0.0f);
}

void GameController::ResetSliderStates()
{
    std::fill(std::begin(m_sliderPositions), std::end(m_sliderPositions), 0.0f);
}

void GameController::ResetPOVHatStates()
{
    // Not 0 like the other positions: IsPOVHatCentered tests for a value below 0, so 0 would read
    // as a direction.
    std::fill(std::begin(m_povHatPositions), std::end(m_povHatPositions), -1.0f);
}

void GameController::ResetButtonStates()
{
    // Clears whole bytes, history included, so that no down or up is left over from before the
    // reset.
    std::fill(std::begin(m_buttonStates), std::end(m_buttonStates), 0);
}

void GameController::ClearCurrentButtonStates()
{
    hid_state_byte::ClearCurrent(m_buttonStates);
}

void GameController::ShiftButtonStates()
{
    hid_state_byte::Shift(m_buttonStates);
}

void GameController::ShiftCopyButtonStates()
{
    hid_state_byte::ShiftCopy(m_buttonStates);
}

void GameController::InitOperationModifiers()
{
    // Neutral settings: positions pass unchanged, with no dead zone and full saturation. They are
    // written directly and not through SetProperties, which would call the pure virtual
    // DoSetProperties while the constructor runs.
    std::fill(std::begin(m_reverse), std::end(m_reverse), 1.0f);
    std::fill(std::begin(m_deadZones), std::end(m_deadZones), 0.0f);
    std::fill(std::begin(m_saturations), std::end(m_saturations), 1.0f);
}

} // namespace quillomard
