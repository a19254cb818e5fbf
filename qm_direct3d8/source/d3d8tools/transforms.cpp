/*
 * Builds fixed-function camera state for a Direct3D 8 device. The projection and view functions
 * compose a mat4 on the stack and hand it to SetTransform through ReinterpretCast, while the
 * viewport goes over as a filled structure. Nothing is kept between calls.
 */
#include "d3d8tools/transforms.h"

#include "mathtools/mathconstants.h"
#include "mathtools/transformgenerators.h"

#include <cmath>

namespace quillomard::d3d8_tools
{

// ReinterpretCast reads a mat4's storage as a D3DMATRIX, so a difference in size must stop the
// build; element order is not checked here.
static_assert(sizeof(mat4) == sizeof(platform::D3DMATRIX), "mat4 and D3DMATRIX share a layout");

namespace
{

float Reciprocal(float value)
{
    return value != 0.0f ? 1.0f / value : 0.0f;
}

} // namespace

const platform::D3DMATRIX& ReinterpretCast(const mat4& matrix)
{
    return *reinterpret_cast<const platform::D3DMATRIX*>(&matrix);
}

const platform::D3DMATRIX* ReinterpretCast(const mat4* matrix)
{
    return reinterpret_cast<const platform::D3DMATRIX*>(matrix);
}

long Viewport(platform::IDirect3DDevice8& device, unsigned int x, unsigned int y,
              unsigned int width, unsigned int height, float minimumDepth, float maximumDepth)
{
    platform::D3DVIEWPORT8 viewport;
    viewport.X = x;
    viewport.Y = y;
    viewport.Width = width;
    viewport.Height = height;
    viewport.MinZ = minimumDepth;
    viewport.MaxZ = maximumDepth;
    return device.SetViewport(&viewport);
}

long Perspective(platform::IDirect3DDevice8& device, float fovy, float aspect, float nearDistance,
                 float farDistance)
{
    // Half the angle, in radians, gives the top edge of the near plane: 90 degrees and a near
    // distance of 2 give top 2, so nearDistance * height is 1.
    const float top =
        static_cast<float>(std::tan(fovy * 0.5 * math_constants::PiOver180)) * nearDistance;
    const float right = top * aspect;
    const float depth = Reciprocal(farDistance - nearDistance);
    const float width = Reciprocal(right);
    const float height = Reciprocal(top);
    // Depth runs from 0 to 1. With near 1 and far 101, z = 1 gives 1.01 - 1.01 = 0, and z = 101
    // gives (102.01 - 1.01) / 101 = 1, w being z.
    const mat4 projection(nearDistance * width, 0.0f, 0.0f, 0.0f,  //
                          0.0f, nearDistance * height, 0.0f, 0.0f, //
                          0.0f, 0.0f, farDistance * depth, 1.0f,   //
                          0.0f, 0.0f, -nearDistance * farDistance * depth, 0.0f);
    return device.SetTransform(platform::D3DTS_PROJECTION, &ReinterpretCast(projection));
}

long View(platform::IDirect3DDevice8& device, const vec3& angles, const vec3& position)
{
    mat4 view;
    // Row vectors meet the leftmost factor first, so the eye moves to the origin before the
    // rotations turn about it.
    GenerateTranslateVM(view, -position.x, -position.y, -position.z);
    mat4 rotation;
    GenerateRotateVM(rotation, -angles.y, AXIS_Y);
    view *= rotation;
    GenerateRotateVM(rotation, -angles.x, AXIS_X);
    view *= rotation;
    GenerateRotateVM(rotation, -angles.z, AXIS_Z);
    view *= rotation;
    return device.SetTransform(platform::D3DTS_VIEW, &ReinterpretCast(view));
}

long View(platform::IDirect3DDevice8& device, float heading, float pitch, float roll,
          const vec3& position)
{
    return View(device, vec3(pitch, heading, roll), position);
}

} // namespace quillomard::d3d8_tools
