// Translation, scale and rotation of GUI drawing, turned into a 4x4 matrix.
#pragma once

#include "mathtools/matrix44.h"
#include "mathtools/vector3.h"

namespace quillomard::gui
{

struct Transform
{
    vec3 translation;
    vec3 scale;
    // Angles about the x, y and z axes, in degrees.
    vec3 rotation;

    Transform(const vec3& translation_ = vec3(0.0f, 0.0f, 0.0f),
              const vec3& scale_ = vec3(1.0f, 1.0f, 1.0f),
              const vec3& rotation_ = vec3(0.0f, 0.0f, 0.0f))
        : translation(translation_), scale(scale_), rotation(rotation_)
    {
    }

    // For column vectors (v' = M v): scales first, then turns about y, x and
    // z, then moves. Factors that would be the identity are not multiplied.
    void GenerateMV(mat4& out) const;
    // For row vectors (v' = v M), the transpose of GenerateMV: the form the
    // GUI renderer takes.
    void GenerateVM(mat4& out) const;
    operator mat4() const
    {
        mat4 m;
        GenerateVM(m);
        return m;
    }

    // One accumulation step of the generators. target starts at out; each
    // factor is generated into *target, then this either redirects target to
    // temp (the first factor stays in out) or multiplies out by temp on the
    // right. When no factor came, target still points at out.
    static void ConcatToOut(mat4& out, mat4& temp, mat4*& target);
};

} // namespace quillomard::gui
