/*
 * Builds one matrix from scale, rotation and translation, multiplying only the factors that change
 * something. GenerateMV and GenerateVM produce the factors in opposite orders because each new one
 * is multiplied on the right.
 */
#include "gui/transform.h"

#include "mathtools/transformgenerators.h"

namespace quillomard::gui
{

namespace
{

bool IsUnitScale(const vec3& s)
{
    return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
}

} // namespace

void Transform::ConcatToOut(mat4& out, mat4& temp, mat4*& target)
{
    if (target == &temp)
        out *= temp;
    else
        target = &temp;
}

void Transform::GenerateMV(mat4& out) const
{
    mat4 temp;
    // The first factor is written straight into out, so out needs no initial value.
    mat4* target = &out;
    if (!translation.IsZero())
    {
        GenerateTranslateMV(*target, translation.x, translation.y, translation.z);
        ConcatToOut(out, temp, target);
    }
    // With column vectors the rightmost factor acts first, so this order turns about y, then x,
    // then z. Scale comes last in the product for the same reason: scale 2 and translation 10 take
    // x = 1 to 12.
    const struct
    {
        float angle;
        eAxis axis;
    } rotations[] = {{rotation.z, AXIS_Z}, {rotation.x, AXIS_X}, {rotation.y, AXIS_Y}};
    for (const auto& r : rotations)
    {
        if (r.angle != 0.0f)
        {
            GenerateRotateMV(*target, r.angle, r.axis);
            ConcatToOut(out, temp, target);
        }
    }
    if (!IsUnitScale(scale))
    {
        GenerateNonUniformScale(*target, scale.x, scale.y, scale.z);
        ConcatToOut(out, temp, target);
    }
    // No factor was generated, so out is still unwritten.
    if (target == &out)
        out.SetIdentity();
}

void Transform::GenerateVM(mat4& out) const
{
    mat4 temp;
    mat4* target = &out;
    if (!IsUnitScale(scale))
    {
        GenerateNonUniformScale(*target, scale.x, scale.y, scale.z);
        ConcatToOut(out, temp, target);
    }
    // Row vectors meet the leftmost factor first, hence the reversed list.
    const struct
    {
        float angle;
        eAxis axis;
    } rotations[] = {{rotation.y, AXIS_Y}, {rotation.x, AXIS_X}, {rotation.z, AXIS_Z}};
    for (const auto& r : rotations)
    {
        if (r.angle != 0.0f)
        {
            GenerateRotateVM(*target, r.angle, r.axis);
            ConcatToOut(out, temp, target);
        }
    }
    if (!translation.IsZero())
    {
        GenerateTranslateVM(*target, translation.x, translation.y, translation.z);
        ConcatToOut(out, temp, target);
    }
    if (target == &out)
        out.SetIdentity();
}

} // namespace quillomard::gui
