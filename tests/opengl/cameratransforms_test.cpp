#include "gltools/cameratransforms.h"
#include "gltools/glstate.h"
#include "mathtools/transformgenerators.h"
#include "osmesacontext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace quillomard::gl_tools
{
namespace
{

class CameraTransformsTest : public testing_support::OSMesaContextTest
{
protected:
    void SetUp() override
    {
        OSMesaContextTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // The model-view matrix OpenGL holds, as a row-vector mat4.
    static mat4 Current()
    {
        std::array<float, 16> m{};
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return mat4(m.data());
    }
    static vec3 Apply(const mat4& m, const vec3& p)
    {
        return vec3(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                    p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                    p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]);
    }
    static void ExpectNear(const vec3& a, const vec3& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-5);
        EXPECT_NEAR(a.y, b.y, 1e-5);
        EXPECT_NEAR(a.z, b.z, 1e-5);
    }
};

TEST_F(CameraTransformsTest, PerspectiveMultipliesAFrustum)
{
    const struct
    {
        double fovy, aspect, zNear;
        double top;
    } cases[] = {{90, 1, 1, 1.0}, {60, 2, 0.5, 0.5 * std::tan(30.0 * 3.14159265358979 / 180.0)}};
    for (const auto& c : cases)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScalef(2, 2, 2);
        Perspective(c.fovy, c.aspect, c.zNear, 100);
        std::array<float, 16> m{};
        glGetFloatv(GL_PROJECTION_MATRIX, m.data());
        const double right = c.top * c.aspect;
        // glFrustum's diagonal, times the scale that was current.
        EXPECT_NEAR(m[0], 2 * 2 * c.zNear / (2 * right), 1e-4);
        EXPECT_NEAR(m[5], 2 * 2 * c.zNear / (2 * c.top), 1e-4);
        EXPECT_NEAR(m[10], -2 * (100 + c.zNear) / (100 - c.zNear), 1e-4);
        EXPECT_EQ(m[11], -1.0f);
    }
    EXPECT_EQ(GetInteger(GL_MATRIX_MODE), GL_PROJECTION);
}

TEST_F(CameraTransformsTest, ViewLoadsTranslationAndFlip)
{
    glScalef(5, 5, 5);
    View(vec3(0, 0, 0), vec3(1, 2, 3), false);
    mat4 translation;
    GenerateTranslateVM(translation, -1, -2, -3);
    EXPECT_EQ(Current(), translation);
    View(vec3(0, 0, 0), vec3(0, 0, 0), true);
    mat4 flip;
    GenerateNonUniformScale(flip, -1, 1, -1);
    EXPECT_EQ(Current(), flip);
}

// The convention: the view is the inverse of the camera's placement, whose
// +Z axis looks along DirectionFromEulerHP (positive heading towards +X,
// positive pitch down) and whose roll turns its +X axis towards its +Y axis.
TEST_F(CameraTransformsTest, ViewLooksAlongTheHeadingAndPitchDirection)
{
    const vec3 position(3, -1, 2);
    const struct
    {
        float heading, pitch, roll;
    } cases[] = {{90, 0, 0}, {0, 45, 0}, {30, 20, 0}, {-120, -35, 70}, {10, 20, 30}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.heading);
        vec3 direction;
        DirectionFromEulerHP(direction, c.heading, c.pitch);
        View(c.heading, c.pitch, c.roll, position, false);
        const mat4 view = Current();
        ExpectNear(Apply(view, position + direction), vec3(0, 0, 1));
        // With the flip the direction lies on -Z, OpenGL's viewing axis.
        View(c.heading, c.pitch, c.roll, position, true);
        ExpectNear(Apply(Current(), position + direction), vec3(0, 0, -1));
        // The float form is the vector form with (pitch, heading, roll).
        View(vec3(c.pitch, c.heading, c.roll), position, false);
        EXPECT_EQ(Current(), view);
    }
    // Heading 90, flipped: the world +X axis is the eye's -Z axis.
    View(90, 0, 0, vec3(0, 0, 0), true);
    ExpectNear(Apply(Current(), vec3(1, 0, 0)), vec3(0, 0, -1));
    // Roll 90 turns the eye's +X axis up: the world's +Y is the eye's +X.
    View(0, 0, 90, vec3(0, 0, 0), false);
    ExpectNear(Apply(Current(), vec3(0, 1, 0)), vec3(1, 0, 0));
    EXPECT_EQ(GetInteger(GL_MATRIX_MODE), GL_MODELVIEW);
}

} // namespace
} // namespace quillomard::gl_tools
