// Camera set-up on the current OpenGL matrix (whatever mode is active; the
// mode is never changed). Angles are in degrees with the math library's
// conventions: heading about Y (0 looks along +Z, positive turns towards +X),
// pitch about X (positive looks down), roll about Z (positive turns the
// camera's +X axis towards its +Y axis).
//
// View loads the exact inverse of the camera's placement: the eye space is
// the world turned by roll, then pitch, then heading and moved to position,
// so the eye's +Z axis is the viewing direction DirectionFromEulerHP gives.
// With flipToOpenGL the eye's x and z are negated, which puts the viewing
// direction on -Z, where OpenGL's projections expect it.
#pragma once

#include "mathtools/vector3.h"

namespace quillomard::gl_tools
{

// Multiplies the current matrix by a frustum of vertical field of view fovy
// and aspect width / height.
void Perspective(double fovy, double aspect, double zNear, double zFar);
// angles: x pitch, y heading, z roll.
void View(const vec3& angles, const vec3& position, bool flipToOpenGL);
void View(float heading, float pitch, float roll, const vec3& position, bool flipToOpenGL);

} // namespace quillomard::gl_tools
