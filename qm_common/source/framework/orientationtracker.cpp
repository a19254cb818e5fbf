/*
 * Turns each orientation sample into raw axes and modified axes. The direction, angle and
 * quaternion overloads of SetOrientation each build a rotation matrix, take its axes and pass Y
 * and Z to the two-axis overload, which alone applies the modifiers. The raw angles and the raw
 * quaternion are written by their own overload only. Apart from the samples, only
 * ResetInputReadings changes the readings, and SetSamplingMode goes through it.
 */
#include "framework/orientationtracker.h"

#include "basetools/effectors.h"
#include "mathtools/transformgenerators.h"

#include <ostream>

namespace quillomard
{
namespace
{

// Column vector: component i is row i of m dotted with v.
vec3 Transformed(const mat3& m, const vec3& v)
{
    return vec3(m.Row0().Dot(v), m.Row1().Dot(v), m.Row2().Dot(v));
}

mat3 Rotation(float angle, eAxis axis)
{
    mat3 m;
    GenerateRotateMV(m, angle, axis);
    return m;
}

} // namespace

OrientationTracker::OrientationTracker()
{
    // Gives the axes, raw angles and quaternion their first values, as the class declares them
    // without initialisers. The qualified name states that no override in a driver runs during
    // construction.
    OrientationTracker::ResetInputReadings();
}

OrientationTracker::~OrientationTracker() = default;

std::string OrientationTracker::GetControllerInterfaceName() const
{
    return "OrientationTracker";
}

void OrientationTracker::DumpControllerInfo(std::ostream& out, unsigned int indent) const
{
    const struct
    {
        const char* label;
        bool value;
    } lines[] = {{"ResetOrientation: ", m_supportsResetOrientation},
                 {"ResetHead.......: ", m_supportsResetHead},
                 {"ResetPitch......: ", m_supportsResetPitch},
                 {"ResetRoll.......: ", m_supportsResetRoll},
                 {"EulerMode.......: ", m_supportsSamplingMode[EulerMode]},
                 {"QuaternionMode..: ", m_supportsSamplingMode[QuaternionMode]}};
    for (const auto& line : lines)
        out << TabEffector(indent) << line.label << (line.value ? "true" : "false") << newline;
}

void OrientationTracker::ResetInputReadings()
{
    // The modified axes become plain unit axes too: T is not applied here, so it shows only from
    // the next sample on.
    m_x = m_rawX = vec3::UNIT_X;
    m_y = m_rawY = vec3::UNIT_Y;
    m_z = m_rawZ = vec3::UNIT_Z;
    m_rawHeading = m_rawPitch = m_rawRoll = 0.0f;
    m_rawQuaternion.Set(vec3::UNIT_Z, 0.0f);
}

// Every sample replaces the axes whole and nothing adds up between samples, so the four sampling
// hooks have no work here.
void OrientationTracker::PreSampleUpdate() {}

void OrientationTracker::PostSampleUpdate() {}

void OrientationTracker::OnBeginAsyncSampleRead() {}

void OrientationTracker::OnEndAsyncSampleRead() {}

bool OrientationTracker::IsSupportedSamplingMode(eSamplingMode mode) const
{
    // The range test must come first, as it keeps a value such as 3 from indexing past the end of
    // the flags.
    return mode < kNumSamplingModes && m_supportsSamplingMode[mode];
}

void OrientationTracker::GetOrientation(vec3& x, vec3& y, vec3& z) const
{
    x = m_x;
    y = m_y;
    z = m_z;
}

void OrientationTracker::GetOrientationRaw(vec3& x, vec3& y, vec3& z) const
{
    x = m_rawX;
    y = m_rawY;
    z = m_rawZ;
}

// After samples in another form these are still the angles handed over last, or zeros if a reset
// came since.
void OrientationTracker::GetOrientationRaw(float& heading, float& pitch, float& roll) const
{
    heading = m_rawHeading;
    pitch = m_rawPitch;
    roll = m_rawRoll;
}

void OrientationTracker::GetOrientationRaw(quat& q) const
{
    q = m_rawQuaternion;
}

bool OrientationTracker::ResetOrientation()
{
    // The driver's hook is not called at all unless the hardware reports this reset; the three
    // below work the same way.
    return m_supportsResetOrientation && DoResetOrientation();
}

bool OrientationTracker::ResetHead()
{
    return m_supportsResetHead && DoResetHead();
}

bool OrientationTracker::ResetPitch()
{
    return m_supportsResetPitch && DoResetPitch();
}

bool OrientationTracker::ResetRoll()
{
    return m_supportsResetRoll && DoResetRoll();
}

bool OrientationTracker::SetSamplingMode(eSamplingMode mode)
{
    // Without this, raw angles or a raw quaternion from the old mode would stay readable after the
    // switch, since samples in the new form don't overwrite them.
    ResetInputReadings();
    if (mode == m_samplingMode)
        return true;
    if (!IsSupportedSamplingMode(mode) || !DoSetSamplingMode(mode))
        return false;
    // Stored only once the driver has switched, so during its hook GetSamplingMode still returns
    // the old mode.
    m_samplingMode = mode;
    return true;
}

void OrientationTracker::ReportHardwareCaps_ResetControls(bool orientation, bool head, bool pitch,
                                                          bool roll)
{
    m_supportsResetOrientation = orientation;
    m_supportsResetHead = head;
    m_supportsResetPitch = pitch;
    m_supportsResetRoll = roll;
}

void OrientationTracker::ReportHardwareCaps_SamplingMode(eSamplingMode mode, bool supported)
{
    if (mode < kNumSamplingModes)
        m_supportsSamplingMode[mode] = supported;
}

void OrientationTracker::SetOrientation(const vec3& y, const vec3& z)
{
    m_rawY = y.Unit();
    m_rawZ = z.Unit();
    // Y (0, 1, 0) and Z (0, 0, 1) give X (1, 0, 0). Axes only 45 degrees apart give an X about
    // 0.71 long.
    m_rawX = m_rawY.Cross(m_rawZ);
    if (m_reverseModifiers)
    {
        // The raw rotation taken apart into angles and rebuilt, each angle
        // with its factor, after T.
        mat3 raw;
        GenerateRotateMV(raw, m_rawX, m_rawY, m_rawZ);
        float heading, pitch, roll;
        // The angles are taken from the axes rather than from m_rawHeading and its neighbours, so
        // the reverse factors work for every input form. With a head factor of -1, a heading of 30
        // is rebuilt as -30.
        FactorEulerHPR_MV(raw, heading, pitch, roll);
        mat3 modified = m_transform;
        modified *= Rotation(roll * m_rollFactor, AXIS_Z);
        modified *= Rotation(pitch * m_pitchFactor, AXIS_X);
        modified *= Rotation(heading * m_headFactor, AXIS_Y);
        FactorRotateMV(modified, m_x, m_y, m_z);
    }
    else
    {
        // The reverse factors have no effect on this path; T still applies.
        m_x = Transformed(m_transform, m_rawX);
        m_y = Transformed(m_transform, m_rawY);
        m_z = Transformed(m_transform, m_rawZ);
    }
}

void OrientationTracker::SetOrientation(const vec3& direction, float roll)
{
    RemapAngleTo180DegRange(roll);
    float heading, pitch;
    EulerHPFromDirection(direction.Unit(), heading, pitch);
    mat3 m;
    GenerateEulerHPR_MV(m, heading, pitch, roll);
    vec3 x, y, z;
    FactorRotateMV(m, x, y, z);
    SetOrientation(y, z);
}

void OrientationTracker::SetOrientation(float heading, float pitch, float roll)
{
    // Saved before the remaps below overwrite the parameters: a heading of 190 reads back as 190,
    // while the axes are built from -170.
    m_rawHeading = heading;
    m_rawPitch = pitch;
    m_rawRoll = roll;
    RemapAngleTo180DegRange(heading);
    RemapAngleTo90DegRange(pitch);
    RemapAngleTo180DegRange(roll);
    mat3 m;
    if (m_hprModifier)
    {
        // Builds the rotation in pitch-heading-roll order, then overwrites the three angles with
        // the heading-pitch-roll angles of that same rotation, so the code below serves both
        // cases.
        GenerateEulerPHR_MV(m, heading, pitch, roll);
        FactorEulerHPR_MV(m, heading, pitch, roll);
    }
    GenerateEulerHPR_MV(m, heading, pitch, roll);
    vec3 x, y, z;
    FactorRotateMV(m, x, y, z);
    // The x taken from the matrix is dropped, because the two-axis overload computes X again from
    // Y and Z.
    SetOrientation(y, z);
}

void OrientationTracker::SetOrientation(const quat& q)
{
    // Kept at the length it was given; only the copy used for the matrix is scaled to unit length.
    m_rawQuaternion = q;
    mat3 m;
    q.Unit().ToRotationMatrixMV(m);
    vec3 x, y, z;
    FactorRotateMV(m, x, y, z);
    SetOrientation(y, z);
}

} // namespace quillomard
