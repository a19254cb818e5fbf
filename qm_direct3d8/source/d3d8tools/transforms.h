// The framework's matrices and camera terms on a Direct3D 8 device: a mat4
// seen as a D3DMATRIX (both hold 16 floats row by row, the row-vector
// layout), the viewport, a left-handed perspective projection and a view
// transform from angles in degrees. The functions return the device's result
// unexamined.
#pragma once

#include "mathtools/matrix44.h"
#include "mathtools/vector3.h"
#include "platform/d3d8/d3d8.h"

namespace quillomard::d3d8_tools
{

// The same storage, not a copy.
const platform::D3DMATRIX& ReinterpretCast(const mat4& matrix);
const platform::D3DMATRIX* ReinterpretCast(const mat4* matrix);

long Viewport(platform::IDirect3DDevice8& device, unsigned int x, unsigned int y,
              unsigned int width, unsigned int height, float minimumDepth, float maximumDepth);

// fovy: the vertical field of view in degrees. A zero extent (near equal to
// far, a zero field of view or aspect) gives 0 in the terms it divides.
long Perspective(platform::IDirect3DDevice8& device, float fovy, float aspect, float nearDistance,
                 float farDistance);

// The view T(-position) * Ry(-angles.y) * Rx(-angles.x) * Rz(-angles.z) for
// row vectors, angles in degrees: the inverse of the camera's placement, as
// for OpenGL (docs/opengl.md, "Camera convention"), the eye looking along +Z.
long View(platform::IDirect3DDevice8& device, const vec3& angles, const vec3& position);
// The same with angles (pitch, heading, roll).
long View(platform::IDirect3DDevice8& device, float heading, float pitch, float roll,
          const vec3& position);

} // namespace quillomard::d3d8_tools
