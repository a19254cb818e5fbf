// The game-controller controller ("GameController"): up to six axes, eight
// sliders, four point-of-view hats and 32 buttons. A driver derives its game
// controller from it, reports once which axes exist and how many sliders,
// hats and buttons there are, and hands each sample's readings over. Axis
// and slider positions pass through a reverse factor; the dead zone and
// saturation kept per axis and slider are applied by the driver to the
// hardware (DoSetProperties, once per change).
#pragma once

#include "framework/hidcontroller.h"

#include <cstdint>
#include <string>

namespace quillomard
{

class GameController : public HIDController
{
public:
    enum eAxis : std::uint32_t
    {
        Axis_X = 0,
        Axis_Y = 1,
        Axis_Z = 2,
        Axis_RX = 3,
        Axis_RY = 4,
        Axis_RZ = 5
    };

    static constexpr unsigned int kNumAxes = 6;
    static constexpr unsigned int kMaxSliders = 8;
    static constexpr unsigned int kMaxPOVHats = 4;
    static constexpr unsigned int kMaxButtons = 32;

    std::string GetControllerInterfaceName() const override;
    // Nine lines: the six axis flags, then the slider, hat and button counts.
    void DumpControllerInfo(std::ostream& out, unsigned int indent) const override;
    void ResetInputReadings() override;
    void PreSampleUpdate() override;
    void PostSampleUpdate() override;
    void OnBeginAsyncSampleRead() override;
    void OnEndAsyncSampleRead() override;

    // Axes 0 to 5, sliders 0 to 7, hats 0 to 3, buttons 0 to 31; not checked.
    bool HasAxis(eAxis axis) const { return m_hasAxis[axis]; }
    unsigned int GetNumSliders() const { return m_numSliders; }
    unsigned int GetNumPOVHats() const { return m_numPOVHats; }
    unsigned int GetNumButtons() const { return m_numButtons; }

    float GetAxisPosition(eAxis axis) const { return m_axisPositions[axis]; }
    float GetSliderPosition(unsigned int slider) const { return m_sliderPositions[slider]; }
    // Below 0 while centred.
    float GetPOVHatPosition(unsigned int hat) const { return m_povHatPositions[hat]; }
    bool IsPOVHatCentered(unsigned int hat) const { return m_povHatPositions[hat] < 0.0f; }
    // 0x80 or 0; down, up: 1 or 0.
    unsigned char ButtonPressed(unsigned int button) const;
    unsigned char ButtonDown(unsigned int button) const;
    unsigned char ButtonUp(unsigned int button) const;

    // Applies to positions handed over afterwards.
    void SetAxisReverse(eAxis axis, bool reverse);
    void SetSliderReverse(unsigned int slider, bool reverse);
    bool IsAxisReversed(eAxis axis) const;
    bool IsSliderReversed(unsigned int slider) const;

    // Dead zone clamped to [0, 1], then saturation to [dead zone, 1] (a value
    // that is not finite counts as the lower bound); then DoSetProperties.
    void SetAxisProperties(eAxis axis, float deadZone, float saturation);
    void SetSliderProperties(unsigned int slider, float deadZone, float saturation);
    // (0, 1) for all six axes; for the reported sliders only.
    void ResetAxisProperties();
    void ResetSliderProperties();
    float GetAxisDeadZone(eAxis axis) const { return m_deadZones[axis]; }
    float GetAxisSaturation(eAxis axis) const { return m_saturations[axis]; }
    float GetSliderDeadZone(unsigned int slider) const;
    float GetSliderSaturation(unsigned int slider) const;

protected:
    GameController();
    GameController(const GameController&) = default;
    GameController& operator=(const GameController&) = default;

    // The driver applies the dead zones and saturations just stored.
    virtual void DoSetProperties() = 0;

    void ReportHardwareCaps_Axes(bool x, bool y, bool z, bool rx, bool ry, bool rz);
    // Cut to 8, 4 and 32.
    void ReportHardwareCaps_Gadgets(unsigned int sliders, unsigned int hats, unsigned int buttons);

    void SetAxisPosition(eAxis axis, float value);
    void SetSliderPosition(unsigned int slider, float value);
    // Negative for centred.
    void SetPOVHatPosition(unsigned int hat, float value) { m_povHatPositions[hat] = value; }
    void SetButtonPressed(unsigned int button);

    void ResetAxisStates();
    void ResetSliderStates();
    void ResetPOVHatStates();
    void ResetButtonStates();
    void ClearCurrentButtonStates();
    void ShiftButtonStates();
    void ShiftCopyButtonStates();

private:
    static constexpr unsigned int kNumModified = kNumAxes + kMaxSliders;

    void InitOperationModifiers();
    void SetProperties(unsigned int index, float deadZone, float saturation);

    bool m_hasAxis[kNumAxes] = {};
    std::uint32_t m_numSliders = 0;
    std::uint32_t m_numPOVHats = 0;
    std::uint32_t m_numButtons = 0;
    // Axes first, then sliders.
    float m_reverse[kNumModified];
    float m_deadZones[kNumModified];
    float m_saturations[kNumModified];
    float m_axisPositions[kNumAxes];
    float m_sliderPositions[kMaxSliders];
    float m_povHatPositions[kMaxPOVHats];
    unsigned char m_buttonStates[kMaxButtons];
};

} // namespace quillomard
