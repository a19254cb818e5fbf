#include "gltools/cameratransforms.h"

#include "mathtools/mathconstants.h"
#include "mathtools/matrix44.h"
#include "mathtools/transformgenerators.h"

#include <GL/gl.h>

#include <cmath>

namespace quillomard::gl_tools
{

void Perspective(double fovy, double aspect, double zNear, double zFar)
{
    const double top = std::tan(fovy * 0.5 * math_constants::PiOver180) * zNear;
    const double right = top * aspect;
    glFrustum(-right, right, -top, top, zNear, zFar);
}

void View(const vec3& angles, const vec3& position, bool flipToOpenGL)
{
    // Row vectors: move by -position, then undo heading, pitch and roll in
    // the reverse of the order that places the camera.
    mat4 view, step;
    GenerateTranslateVM(view, -position.x, -position.y, -position.z);
    GenerateRotateVM(step, -angles.y, AXIS_Y);
    view *= step;
    GenerateRotateVM(step, -angles.x, AXIS_X);
    view *= step;
    GenerateRotateVM(step, -angles.z, AXIS_Z);
    view *= step;
    if (flipToOpenGL)
    {
        GenerateNonUniformScale(step, -1.0f, 1.0f, -1.0f);
        view *= step;
    }
    // Row-major storage of the row-vector matrix reads as OpenGL's
    // column-major matrix for column vectors.
    glLoadMatrixf(view.ToPtr());
}

void View(float heading, float pitch, float roll, const vec3& position, bool flipToOpenGL)
{
    View(vec3(pitch, heading, roll), position, flipToOpenGL);
}

} // namespace quillomard::gl_tools
