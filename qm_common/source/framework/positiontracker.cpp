/*
 * Keeps two copies of the latest position, the raw one and the one applications read, and passes
 * reset requests to the driver. Flags and factors are stored beforehand and are read when a reset
 * or a new position arrives.
 */
#include "framework/positiontracker.h"

#include "basetools/effectors.h"
#include "mathtools/vector4.h"

#include <ostream>

namespace quillomard
{

PositionTracker::PositionTracker()
{
    // Named with its class because a driver's override cannot run while its base is still being
    // constructed.
    PositionTracker::ResetInputReadings();
}

PositionTracker::~PositionTracker() = default;

std::string PositionTracker::GetControllerInterfaceName() const
{
    return "PositionTracker";
}

void PositionTracker::DumpControllerInfo(std::ostream& out, unsigned int indent) const
{
    const struct
    {
        const char* label;
        bool value;
    } lines[] = {{"ResetPosition: ", m_supportsResetPosition},
                 {"ResetX.......: ", m_supportsResetX},
                 {"ResetY.......: ", m_supportsResetY},
                 {"ResetZ.......: ", m_supportsResetZ}};
    for (const auto& line : lines)
        out << TabEffector(indent) << line.label << (line.value ? "true" : "false") << newline;
}

void PositionTracker::ResetInputReadings()
{
    m_position = vec3::ZERO;
    m_rawPosition = vec3::ZERO;
}

void PositionTracker::PreSampleUpdate() {}

void PositionTracker::PostSampleUpdate() {}

void PositionTracker::OnBeginAsyncSampleRead() {}

void PositionTracker::OnEndAsyncSampleRead() {}

bool PositionTracker::ResetPosition()
{
    // The flag is tested first, so the driver's hook is not called for an unreported reset. False
    // therefore means either unsupported or failed.
    return m_supportsResetPosition && DoResetPosition();
}

bool PositionTracker::ResetX()
{
    return m_supportsResetX && DoResetX();
}

bool PositionTracker::ResetY()
{
    return m_supportsResetY && DoResetY();
}

bool PositionTracker::ResetZ()
{
    return m_supportsResetZ && DoResetZ();
}

void PositionTracker::ReportHardwareCaps(bool position, bool x, bool y, bool z)
{
    // Until a driver calls this, all four flags are false and every reset is refused.
    m_supportsResetPosition = position;
    m_supportsResetX = x;
    m_supportsResetY = y;
    m_supportsResetZ = z;
}

void PositionTracker::SetPosition(const vec3& position)
{
    m_rawPosition = position;
    // With X reversed, (1, 2, 3) becomes (-1, 2, 3, 1). The w of 1 lets the transform's last
    // column add its translation.
    const vec4 flipped(position.x * m_xFactor, position.y * m_yFactor, position.z * m_zFactor,
                       1.0f);
    vec4 transformed(m_transform.Row0().Dot(flipped), m_transform.Row1().Dot(flipped),
                     m_transform.Row2().Dot(flipped), m_transform.Row3().Dot(flipped));
    // Divides by w, so (2, 4, 6, 2) gives the position (1, 2, 3).
    transformed.Normalize();
    m_position.Set(transformed.x, transformed.y, transformed.z);
}

} // namespace quillomard
