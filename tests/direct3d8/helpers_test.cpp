/*
 * Checks the Direct3D 8 helpers for matrices, render states, transforms, viewports and surface
 * copies against a software device. The state tests call a helper, read the result back from the
 * device and compare it with numbers worked out by hand or built by the matrix generators. A read
 * sees only what the last call stored, so a matrix needed later is kept before the next helper
 * runs. The surface tests inspect the image that a copy leaves behind.
 */
#include "d3d8tools/renderstates.h"
#include "d3d8tools/surfaces.h"
#include "d3d8tools/transforms.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/sampleformat.h"
#include "devicefixture.h"
#include "mathtools/transformgenerators.h"
#include "platform/d3d8/d3d8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{

using namespace quillomard;
using namespace quillomard::platform;

// A windowless software device with a 64 x 64 back buffer.
class HelperTest : public direct3d8_test::SoftwareDeviceTest
{
protected:
    // EXPECT is used because ASSERT cannot stand in a function that returns a value, so a failed
    // read is reported but does not stop the test.
    D3DMATRIX Transform(D3DTRANSFORMSTATETYPE state)
    {
        D3DMATRIX m;
        EXPECT_EQ(device->GetTransform(state, &m), D3D_OK);
        return m;
    }
};

TEST_F(HelperTest, MatrixViewIsTheSameStorage)
{
    // Addresses are compared, not values: a helper returning a converted copy would hold equal
    // numbers and still fail.
    const mat4 m = mat4::IDENTITY;
    EXPECT_EQ(static_cast<const void*>(&d3d8_tools::ReinterpretCast(m)),
              static_cast<const void*>(&m));
    EXPECT_EQ(static_cast<const void*>(d3d8_tools::ReinterpretCast(&m)),
              static_cast<const void*>(&m));
}

TEST_F(HelperTest, AlphaReferenceKeepsTheLowByteOfTheTruncatedScale)
{
    struct Case
    {
        float reference;
        DWORD sent;
    };
    // The reference is scaled by 255, truncated toward zero and cut to eight bits: 0.999 gives
    // 254.745, sent as 254. Values outside 0 to 1 wrap and are not clamped: 2.0 gives 510, sent as
    // 254, and -0.5 gives -127, sent as 129.
    for (const Case& c : {Case{0.0f, 0}, Case{1.0f, 255}, Case{0.999f, 254}, Case{0.5f, 127},
                          Case{2.0f, 510 & 0xFF}, Case{-0.5f, static_cast<DWORD>(-127) & 0xFF}})
    {
        EXPECT_EQ(d3d8_tools::SetRenderState_AlphaRef(*device, c.reference), D3D_OK);
        // Lies above 255, so a read that wrote nothing cannot match a case.
        DWORD value = 0xDEAD;
        device->GetRenderState(D3DRS_ALPHAREF, &value);
        EXPECT_EQ(value, c.sent) << c.reference;
    }
    EXPECT_EQ(d3d8_tools::SetRenderState_Enable(*device, D3DRS_ALPHABLENDENABLE, true), D3D_OK);
    DWORD value = 0;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 1u);
}

TEST_F(HelperTest, PerspectiveAndViewTransforms)
{
    // A 90-degree field with aspect 1 makes both scales cot(45) = 1. The depth terms are far /
    // (far - near) = 1.01 and -near * 1.01, so z = 1 maps to 0 and z = 101 to (102.01 - 1.01) /
    // 101 = 1.
    ASSERT_EQ(d3d8_tools::Perspective(*device, 90.0f, 1.0f, 1.0f, 101.0f), D3D_OK);
    D3DMATRIX p = Transform(D3DTS_PROJECTION);
    EXPECT_NEAR(p.m[0][0], 1.0f, 1e-6f);
    EXPECT_NEAR(p.m[1][1], 1.0f, 1e-6f);
    EXPECT_NEAR(p.m[2][2], 101.0f / 100.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
    EXPECT_NEAR(p.m[3][2], -101.0f / 100.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p.m[3][3], 0.0f);

    // Equal near and far: the depth terms are 0, not a division by zero.
    ASSERT_EQ(d3d8_tools::Perspective(*device, 60.0f, 1.5f, 2.0f, 2.0f), D3D_OK);
    p = Transform(D3DTS_PROJECTION);
    EXPECT_EQ(p.m[2][2], 0.0f);
    EXPECT_EQ(p.m[3][2], 0.0f);

    ASSERT_EQ(d3d8_tools::View(*device, vec3(0, 0, 0), vec3(0, 0, 0)), D3D_OK);
    EXPECT_EQ(Transform(D3DTS_VIEW), D3DMATRIX());
    // The translation sits in the fourth row as the negated position: a camera at (1, 2, 3) shifts
    // the world by (-1, -2, -3).
    ASSERT_EQ(d3d8_tools::View(*device, vec3(0, 0, 0), vec3(1, 2, 3)), D3D_OK);
    D3DMATRIX v = Transform(D3DTS_VIEW);
    EXPECT_FLOAT_EQ(v.m[3][0], -1.0f);
    EXPECT_FLOAT_EQ(v.m[3][1], -2.0f);
    EXPECT_FLOAT_EQ(v.m[3][2], -3.0f);
    EXPECT_FLOAT_EQ(v.m[3][3], 1.0f);

    // A heading of 90 degrees looks along +X of the world, which becomes the
    // view's +Z; the three-angle form equals (pitch, heading, roll).
    ASSERT_EQ(d3d8_tools::View(*device, 90.0f, 0.0f, 0.0f, vec3(0, 0, 0)), D3D_OK);
    // Kept before the next View overwrites it. The scalar form takes the heading first, the vector
    // form second.
    const D3DMATRIX fromAngles = Transform(D3DTS_VIEW);
    ASSERT_EQ(d3d8_tools::View(*device, vec3(0, 90, 0), vec3(0, 0, 0)), D3D_OK);
    EXPECT_EQ(Transform(D3DTS_VIEW), fromAngles);
    // Row 0 tells where world X goes and column 2 is view Z.
    EXPECT_NEAR(fromAngles.m[0][2], 1.0f, 1e-6f);
    // A pitch rotates about X with its sign inverted.
    ASSERT_EQ(d3d8_tools::View(*device, vec3(30, 0, 0), vec3(0, 0, 0)), D3D_OK);
    mat4 expected;
    GenerateRotateVM(expected, -30.0f, AXIS_X);
    EXPECT_EQ(Transform(D3DTS_VIEW), d3d8_tools::ReinterpretCast(expected));
    // So does a roll about Z.
    ASSERT_EQ(d3d8_tools::View(*device, vec3(0, 0, 30), vec3(0, 0, 0)), D3D_OK);
    GenerateRotateVM(expected, -30.0f, AXIS_Z);
    EXPECT_EQ(Transform(D3DTS_VIEW), d3d8_tools::ReinterpretCast(expected));

    ASSERT_EQ(d3d8_tools::Viewport(*device, 1, 2, 30, 40, 0.25f, 0.75f), D3D_OK);
    D3DVIEWPORT8 viewport;
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 1u);
    EXPECT_EQ(viewport.Height, 40u);
    EXPECT_EQ(viewport.MaxZ, 0.75f);
}

TEST_F(HelperTest, SurfaceCopyTakesRowsAtThePitch)
{
    // A 3-texel-wide L8 surface has a padded pitch of 4 bytes.
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(device->CreateImageSurface(3, 2, D3DFMT_L8, &surface), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    // Without padding the test would prove nothing about the pitch; this also ensures that each
    // row has room for the four bytes written below.
    ASSERT_GT(locked.Pitch, 3);
    auto* bits = static_cast<std::uint8_t*>(locked.pBits);
    // 99 marks the padding byte. A copy that ignored a pitch of 4 would take 1, 2, 3, 99, 4, 5 and
    // put 99 at row 1, column 0.
    const std::uint8_t rows[2][4] = {{1, 2, 3, 99}, {4, 5, 6, 99}};
    std::memcpy(bits, rows[0], 4);
    std::memcpy(bits + locked.Pitch, rows[1], 4);
    surface->UnlockRect();

    Image<Sample8> image(e_sf_L8, 2, 3);
    EXPECT_TRUE(d3d8_tools::CopySurfaceToImage(*surface, image));
    for (unsigned int r = 0; r < 2; ++r)
        for (unsigned int c = 0; c < 3; ++c)
            EXPECT_EQ(*image.SampleB(r, c), rows[r][c]);

    // A size mismatch copies nothing (the debug check answers retry here).
    Image<Sample8> wrong(e_sf_L8, 3, 3);
    *wrong.SampleB(0, 0) = 77;
    EXPECT_FALSE(d3d8_tools::CopySurfaceToImage(*surface, wrong));
    EXPECT_EQ(*wrong.SampleB(0, 0), 77);
    surface->Release();
}

// The same number of bytes in another shape is refused too: rows read at the
// pitch would run past the surface, or padding would pass for pixels.
TEST_F(HelperTest, SurfaceCopyRefusesAnotherShapeOfTheSameSize)
{
    // Both sides of each pair have equal pixel counts, so a comparison of sizes alone would accept
    // them. 16 x 1 into 16 rows would read 15 rows that do not exist; 3 x 2 into one row of 6
    // would take padding as the fourth pixel.
    const struct
    {
        unsigned int width, height; // the surface's
        unsigned int rows, columns; // the image's
    } shapes[] = {
        {16, 1, 16, 1},
        {3, 2, 1, 6},
        {1, 16, 1, 16},
        {6, 1, 2, 3},
    };
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) + " into " +
                     std::to_string(shape.rows) + " rows of " + std::to_string(shape.columns));
        IDirect3DSurface8* surface = nullptr;
        ASSERT_EQ(device->CreateImageSurface(shape.width, shape.height, D3DFMT_L8, &surface),
                  D3D_OK);
        Image<Sample8> image(e_sf_L8, shape.rows, shape.columns);
        *image.SampleB(0, 0) = 77;
        EXPECT_FALSE(d3d8_tools::CopySurfaceToImage(*surface, image));
        EXPECT_EQ(*image.SampleB(0, 0), 77);
        surface->Release();
    }
}

} // namespace
