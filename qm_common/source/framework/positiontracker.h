// The position-tracker controller ("PositionTracker"). A driver derives its
// tracker from it, reports once which resets the hardware offers and hands
// each sampled position over. The tracker keeps the position as handed over
// (raw) and the modified position that applications read: the chosen axes'
// signs flipped, then the 4x4 transform T applied in homogeneous coordinates
// (T for column vectors, translation in its last column) and divided by w.
// Changes of the reverse flags or T take effect with the next position.
#pragma once

#include "framework/hidcontroller.h"
#include "mathtools/matrix44.h"
#include "mathtools/vector3.h"

#include <string>

namespace quillomard
{

class PositionTracker : public HIDController
{
public:
    ~PositionTracker() override;

    std::string GetControllerInterfaceName() const override;
    // Four lines: the whole-position reset, then X, Y and Z.
    void DumpControllerInfo(std::ostream& out, unsigned int indent) const override;
    // Both positions zero.
    void ResetInputReadings() override;
    void PreSampleUpdate() override;
    void PostSampleUpdate() override;
    void OnBeginAsyncSampleRead() override;
    void OnEndAsyncSampleRead() override;

    bool IsSupportedResetPosition() const { return m_supportsResetPosition; }
    bool IsSupportedResetX() const { return m_supportsResetX; }
    bool IsSupportedResetY() const { return m_supportsResetY; }
    bool IsSupportedResetZ() const { return m_supportsResetZ; }
    bool IsReversedX() const { return m_xFactor < 0.0f; }
    bool IsReversedY() const { return m_yFactor < 0.0f; }
    bool IsReversedZ() const { return m_zFactor < 0.0f; }
    const vec3& GetPosition() const { return m_position; }
    const vec3& GetPositionRaw() const { return m_rawPosition; }

    // The driver's hook when the hardware reports that reset, else false.
    // The readings here stay as they are.
    bool ResetPosition();
    bool ResetX();
    bool ResetY();
    bool ResetZ();

    void SetReverseX(bool reverse) { m_xFactor = reverse ? -1.0f : 1.0f; }
    void SetReverseY(bool reverse) { m_yFactor = reverse ? -1.0f : 1.0f; }
    void SetReverseZ(bool reverse) { m_zFactor = reverse ? -1.0f : 1.0f; }
    void SetTransform(const mat4& transform) { m_transform = transform; }

protected:
    PositionTracker();
    PositionTracker(const PositionTracker&) = default;
    PositionTracker& operator=(const PositionTracker&) = default;

    // The driver resets the hardware; true on success.
    virtual bool DoResetPosition() = 0;
    virtual bool DoResetX() = 0;
    virtual bool DoResetY() = 0;
    virtual bool DoResetZ() = 0;

    void ReportHardwareCaps(bool position, bool x, bool y, bool z);
    // A transform that leaves w at 0 makes the position the x, y and z of
    // vec4::INFINITY until the next position.
    void SetPosition(const vec3& position);

private:
    bool m_supportsResetPosition = false;
    bool m_supportsResetX = false;
    bool m_supportsResetY = false;
    bool m_supportsResetZ = false;
    float m_xFactor = 1.0f;
    float m_yFactor = 1.0f;
    float m_zFactor = 1.0f;
    mat4 m_transform = mat4::IDENTITY;
    vec3 m_position;
    vec3 m_rawPosition;
};

} // namespace quillomard
