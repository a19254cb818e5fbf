// The orientation-tracker controller ("OrientationTracker"). A driver derives
// its tracker from it, reports once which resets and sampling modes the
// hardware offers, and hands each sample's orientation over in the form of
// the current mode: two axes, a direction and a roll, heading-pitch-roll
// angles, or a quaternion. Every form ends as two axes; the tracker keeps
// them raw and computes the modified axes that applications read, through
// the reverse factors (per-angle sign flips) and a 3x3 transform T.
//
// Angles are in degrees: heading about Y, pitch about X, roll about Z, with
// Z forward, Y up and X = Y x Z. Changes of the modifiers or of T take effect
// with the next orientation handed over. Input is not validated: a zero
// vector or quaternion, or an angle that is not a number, gives readings
// without meaning (INFINITY or NaN components) until the next valid one;
// nothing traps on the way.
#pragma once

#include "framework/hidcontroller.h"
#include "mathtools/matrix33.h"
#include "mathtools/quaternion.h"
#include "mathtools/vector3.h"

#include <cstdint>
#include <string>

namespace quillomard
{

class OrientationTracker : public HIDController
{
public:
    enum eSamplingMode : std::uint32_t
    {
        VectorMode = 0,
        EulerMode = 1,
        QuaternionMode = 2
    };
    static constexpr unsigned int kNumSamplingModes = 3;

    ~OrientationTracker() override;

    std::string GetControllerInterfaceName() const override;
    // Six lines: the four resets, then modes 1 and 2 (mode 0 always exists).
    void DumpControllerInfo(std::ostream& out, unsigned int indent) const override;
    // Unit axes, zero angles and the identity quaternion.
    void ResetInputReadings() override;
    void PreSampleUpdate() override;
    void PostSampleUpdate() override;
    void OnBeginAsyncSampleRead() override;
    void OnEndAsyncSampleRead() override;

    bool IsSupportedResetOrientation() const { return m_supportsResetOrientation; }
    bool IsSupportedResetHead() const { return m_supportsResetHead; }
    bool IsSupportedResetPitch() const { return m_supportsResetPitch; }
    bool IsSupportedResetRoll() const { return m_supportsResetRoll; }
    // False for a value that names no mode.
    bool IsSupportedSamplingMode(eSamplingMode mode) const;
    bool IsEnabledHPRModifier() const { return m_hprModifier; }
    bool AreEnabledReverseModifiers() const { return m_reverseModifiers; }
    bool IsReversedHead() const { return m_headFactor < 0.0f; }
    bool IsReversedPitch() const { return m_pitchFactor < 0.0f; }
    bool IsReversedRoll() const { return m_rollFactor < 0.0f; }
    eSamplingMode GetSamplingMode() const { return m_samplingMode; }

    void GetOrientation(vec3& x, vec3& y, vec3& z) const;
    void GetOrientationRaw(vec3& x, vec3& y, vec3& z) const;
    // As last handed over in the angle form, before any remapping.
    void GetOrientationRaw(float& heading, float& pitch, float& roll) const;
    // As last handed over in the quaternion form.
    void GetOrientationRaw(quat& q) const;

    // The driver's hook when the hardware reports that reset, else false.
    // The readings here stay as they are.
    bool ResetOrientation();
    bool ResetHead();
    bool ResetPitch();
    bool ResetRoll();

    // Resets the readings first, whatever follows; true for the current
    // mode; false for a mode the hardware does not offer or when the driver
    // fails to switch, and the mode stays.
    bool SetSamplingMode(eSamplingMode mode);

    void EnableHPRModifier(bool enable) { m_hprModifier = enable; }
    void EnableReverseModifiers(bool enable) { m_reverseModifiers = enable; }
    void SetReverseHead(bool reverse) { m_headFactor = reverse ? -1.0f : 1.0f; }
    void SetReversePitch(bool reverse) { m_pitchFactor = reverse ? -1.0f : 1.0f; }
    void SetReverseRoll(bool reverse) { m_rollFactor = reverse ? -1.0f : 1.0f; }
    void SetTransform(const mat3& transform) { m_transform = transform; }

protected:
    OrientationTracker();
    OrientationTracker(const OrientationTracker&) = default;
    OrientationTracker& operator=(const OrientationTracker&) = default;

    // The driver resets the hardware; true on success.
    virtual bool DoResetOrientation() = 0;
    virtual bool DoResetHead() = 0;
    virtual bool DoResetPitch() = 0;
    virtual bool DoResetRoll() = 0;
    // The driver switches the hardware to the mode; true on success.
    virtual bool DoSetSamplingMode(eSamplingMode mode) = 0;

    void ReportHardwareCaps_ResetControls(bool orientation, bool head, bool pitch, bool roll);
    // A value that names no mode is ignored.
    void ReportHardwareCaps_SamplingMode(eSamplingMode mode, bool supported);

    // The up (Y) and forward (Z) axes, each scaled to unit length; X = Y x Z.
    // They are kept as given: not made perpendicular, X not scaled again.
    void SetOrientation(const vec3& y, const vec3& z);
    // The forward direction and the roll about it.
    void SetOrientation(const vec3& direction, float roll);
    // Heading and roll are remapped into (-180, 180], pitch into [-90, 90]
    // (a pitch past the vertical folds back, the others stay); with the HPR
    // modifier the angles are read in pitch-heading-roll order.
    void SetOrientation(float heading, float pitch, float roll);
    void SetOrientation(const quat& q);

private:
    bool m_supportsResetOrientation = false;
    bool m_supportsResetHead = false;
    bool m_supportsResetPitch = false;
    bool m_supportsResetRoll = false;
    bool m_supportsSamplingMode[kNumSamplingModes] = {};
    eSamplingMode m_samplingMode = VectorMode;
    bool m_reverseModifiers = true;
    float m_headFactor = 1.0f;
    float m_pitchFactor = 1.0f;
    float m_rollFactor = 1.0f;
    bool m_hprModifier = false;
    mat3 m_transform = mat3::IDENTITY;
    vec3 m_x;
    vec3 m_y;
    vec3 m_z;
    vec3 m_rawX;
    vec3 m_rawY;
    vec3 m_rawZ;
    float m_rawHeading;
    float m_rawPitch;
    float m_rawRoll;
    quat m_rawQuaternion;
};

} // namespace quillomard
