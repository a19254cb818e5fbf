// Small scenes rendered by the software device into a 64 x 64 back buffer,
// compared against expected pixels (channel tolerance stated per check) and
// written as d3d8_<name>.png into the build tree.
#include "devicefixture.h"

#include <cmath>

namespace quillomard::platform::testing
{

namespace
{

constexpr int kExact = 0;
// Largest difference allowed where the result comes from filter weights and is rounded to 8 bits.
constexpr int kRounding = 2; // interpolation and 8-bit weights

// Fixture that keeps a scene open for the whole test body: SetUp opens it, tests draw and then
// call Finish once, and only after that do Pixel reads make sense. Finish opens a new scene, so
// TearDown has one to end.
class Scene : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        UsePixelSpace();
        // Opaque black is the background the tests count on: a pixel that still reads 0xFF000000
        // was not drawn. Depth 1.0 is the far end, so the first thing drawn at a smaller depth
        // passes.
        ASSERT_EQ(
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0),
            D3D_OK);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
    }

    // GoogleTest runs this even after a fatal failure in SetUp, so the device may be null here.
    // The scene has to end before the base class takes the device down.
    void TearDown() override
    {
        if (device)
            device->EndScene();
        DeviceTest::TearDown();
    }

    // A pixel of the picture Finish took.
    std::uint32_t Pixel(int x, int y) { return pixels[static_cast<std::size_t>(y) * 64 + x]; }

    // A rectangle covering the pixels [left, right) x [top, bottom), as the
    // GUI draws it (edges half a pixel before the centres).
    void Quad(float left, float top, float right, float bottom, float z, D3DCOLOR color,
              float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f)
    {
        // Corners run clockwise on the screen from the top left, so the fan makes two triangles
        // sharing the diagonal to the bottom right. With left 0 and right 32 the edges lie at -0.5
        // and 31.5, which puts the centres of pixels 0 to 31 inside and none on an edge. Pixel x
        // then samples u at (x + 0.5) / 32 of the range.
        const VertexCT quad[4] = {{left - 0.5f, top - 0.5f, z, color, u0, v0},
                                  {right - 0.5f, top - 0.5f, z, color, u1, v0},
                                  {right - 0.5f, bottom - 0.5f, z, color, u1, v1},
                                  {left - 0.5f, bottom - 0.5f, z, color, u0, v1}};
        // A failed ASSERT leaves only this helper, not the test that called it; the test is still
        // marked as failed. The same holds for UseTexture and Finish.
        ASSERT_EQ(device->SetVertexShader(kFormatCT), D3D_OK);
        // The count is in triangles, not vertices: four fan vertices give two.
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(VertexCT)), D3D_OK);
    }

    // Sets up stage 0 completely except for the mip filter, which a test with several levels has
    // to set itself. It overwrites both stage operations, so a test that wants other ones must set
    // them after this call.
    void UseTexture(IDirect3DTexture8* texture, DWORD filter, DWORD alphaOp = D3DTOP_MODULATE)
    {
        ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MINFILTER, filter), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP), D3D_OK);
    }

    // Ends the scene before the back buffer is written out and read, then begins another so that
    // the EndScene in TearDown has its partner.
    void Finish(const std::string& name)
    {
        ASSERT_EQ(device->EndScene(), D3D_OK);
        WritePicture(name);
        pixels = ReadBackBuffer();
        ASSERT_EQ(device->BeginScene(), D3D_OK);
    }

    // Row by row, 64 pixels to a row, and empty until Finish fills it. Pixel does no range check,
    // so it must not be called earlier.
    std::vector<std::uint32_t> pixels;
};

TEST_F(Scene, ColouredTriangleFanIsGouraudShaded)
{
    // The rim starts and ends on the red corner to close the fan: six vertices, four triangles.
    // Corners at -0.5 and 63.5 enclose all 64 pixel centres each way, and the centre vertex falls
    // between pixels 31 and 32.
    const VertexC fan[6] = {{31.5f, 31.5f, 0.5f, 0xFFFFFFFFu}, {-0.5f, -0.5f, 0.5f, 0xFFFF0000u},
                            {63.5f, -0.5f, 0.5f, 0xFF00FF00u}, {63.5f, 63.5f, 0.5f, 0xFF0000FFu},
                            {-0.5f, 63.5f, 0.5f, 0xFFFFFF00u}, {-0.5f, -0.5f, 0.5f, 0xFFFF0000u}};
    ASSERT_EQ(device->SetVertexShader(kFormatC), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 4, fan, sizeof(VertexC)), D3D_OK);
    Finish("fan");
    // The corner pixel's centre is half a pixel inside the corner, 0.5 / 32 = 1/64 of the way to
    // the white centre, so green and blue are already about 4. The tolerance of 10 covers that.
    EXPECT_TRUE(Near(Pixel(0, 0), 0xFFFF0000u, 10)) << std::hex << Pixel(0, 0);
    EXPECT_TRUE(Near(Pixel(63, 0), 0xFF00FF00u, 10)) << std::hex << Pixel(63, 0);
    EXPECT_TRUE(Near(Pixel(63, 63), 0xFF0000FFu, 10)) << std::hex << Pixel(63, 63);
    EXPECT_TRUE(Near(Pixel(0, 63), 0xFFFFFF00u, 10)) << std::hex << Pixel(0, 63);
    // Halfway along the top edge: red and green mixed.
    EXPECT_TRUE(Near(Pixel(32, 0), 0xFF807F00u, 6)) << std::hex << Pixel(32, 0);
    // The centre is the white centre vertex.
    EXPECT_TRUE(Near(Pixel(31, 31), 0xFFFFFFFFu, 4)) << std::hex << Pixel(31, 31);
    // No vertex is black and no mix of these colours gives black, so a black pixel can only be
    // left over from the clear.
    for (std::uint32_t p : pixels)
        EXPECT_NE(p & 0xFFFFFF, 0u) << "the fan covers every pixel";
}

TEST_F(Scene, SharedEdgesCoverEachPixelOnce)
{
    // Adding one step per triangle shows every pixel drawn twice or not at all.
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
    // With ONE and ONE the source is added to what is there: a pixel drawn once reads 0x40 per
    // channel, one drawn twice 0x80. Alpha saturates at 0xFF either way.
    ASSERT_EQ(device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE), D3D_OK);
    // All vertices share one depth. Without the depth test a second draw of a pixel cannot be
    // rejected, so it has to show up in the colour.
    ASSERT_EQ(device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    // A fan of eight triangles around a point off the pixel grid, and a quad
    // split along its diagonal, edges on pixel centres.
    VertexC fan[10];
    // The rim has radius 18, so the fan ends at about x = 38.3, short of the strip that starts at
    // 42. The two shapes never add up, and a doubled pixel must come from within one of them.
    fan[0] = {20.3f, 30.7f, 0.0f, 0xFF404040u};
    for (int i = 0; i <= 8; ++i)
    {
        const float angle = static_cast<float>(i) * 3.14159265f / 4.0f;
        fan[i + 1] = {20.3f + 18.0f * std::cos(angle), 30.7f + 18.0f * std::sin(angle), 0.0f,
                      0xFF404040u};
    }
    // The ninth rim point, at a rounded 2 pi, need not equal the first bit for bit. Copying it
    // makes the closing edge truly shared, as the test requires; otherwise a sliver of gap or
    // overlap could appear there.
    fan[9] = fan[1];
    ASSERT_EQ(device->SetVertexShader(kFormatC), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 8, fan, sizeof(VertexC)), D3D_OK);
    // Whole-number coordinates put the outer edges exactly on pixel centres, unlike Quad, so the
    // rule for ties decides which border pixels belong. The two triangles share the edge from the
    // top right to the bottom left corner.
    const VertexC strip[4] = {{42, 10, 0, 0xFF404040u},
                              {62, 10, 0, 0xFF404040u},
                              {42, 50, 0, 0xFF404040u},
                              {62, 50, 0, 0xFF404040u}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(VertexC)), D3D_OK);
    Finish("filledges");
    int covered = 0;
    for (std::uint32_t p : pixels)
    {
        // Any other value, such as 0xFF808080, means that two triangles both claimed the pixel.
        EXPECT_TRUE(p == 0xFF000000u || p == 0xFF404040u) << std::hex << p;
        covered += p == 0xFF404040u;
    }
    // The strip's pixel centres on its top and left edges are in, those on its
    // right and bottom edges out: 20 x 40 pixels.
    EXPECT_EQ(Pixel(42, 10), 0xFF404040u);
    EXPECT_EQ(Pixel(62, 10), 0xFF000000u);
    EXPECT_EQ(Pixel(42, 50), 0xFF000000u);
    EXPECT_EQ(Pixel(61, 49), 0xFF404040u);
    // The strip alone accounts for 800 pixels, so a larger count shows that the fan was drawn too.
    EXPECT_GT(covered, 20 * 40);
}

TEST_F(Scene, TexturedQuadWithEachFilter)
{
    // Texels go row by row: red and green on top, blue and white below.
    IDirect3DTexture8* texture =
        MakeTexture(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    UseTexture(texture, D3DTEXF_POINT);
    Quad(0, 0, 32, 64, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f, 1.0f, 1.0f);
    UseTexture(texture, D3DTEXF_LINEAR);
    Quad(32, 0, 64, 64, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f, 1.0f, 1.0f);
    Finish("filters");
    // Point: each texel covers a 16 x 32 block exactly.
    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
    // The last pixel before the texel border: u = 15.5 / 32 = 0.484 still picks the left texel,
    // while column 16 has 16.5 / 32 = 0.516 and picks the right one. Rows change in the same way
    // between 31 and 32.
    EXPECT_EQ(Pixel(15, 31), 0xFFFF0000u);
    EXPECT_EQ(Pixel(16, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(0, 32), 0xFF0000FFu);
    EXPECT_EQ(Pixel(31, 63), 0xFFFFFFFFu);
    // Linear: clamped corners keep their texel; between, the weights of
    // the texel centres (u = (x + 0.5) / 32 * 2 - 0.5).
    EXPECT_TRUE(Near(Pixel(32, 0), 0xFFFF0000u, kRounding)) << std::hex << Pixel(32, 0);
    EXPECT_TRUE(Near(Pixel(63, 63), 0xFFFFFFFFu, kRounding));
    // Gives 0.96875 - 0.5 = 0.46875, hence red 135 and green 120. On the top row v lies above the
    // first texel centre and is clamped, so the blue and white row adds nothing.
    const float weight = (15.5f / 32.0f) * 2.0f - 0.5f; // column 15 of the quad, top row
    const auto red = static_cast<unsigned int>(255.0f * (1.0f - weight) + 0.5f);
    const auto green = static_cast<unsigned int>(255.0f * weight + 0.5f);
    // The linear quad starts at column 32, so its column 15 is pixel 47.
    EXPECT_TRUE(Near(Pixel(47, 0), 0xFF000000u | red << 16 | green << 8, kRounding))
        << std::hex << Pixel(47, 0);
    EXPECT_TRUE(Near(Pixel(48, 31), 0xFF808080u, 40)) << "the middle mixes all four";
    // Release has to return 0 although the texture is still set on stage 0: the count a caller
    // sees must not include the device's use of it.
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(Scene, StageOperationsCombineTextureAndDiffuse)
{
    const std::uint32_t texel = 0x80FF8040u, diffuse = 0xC0408020u;
    IDirect3DTexture8* texture = MakeTexture(1, 1, {texel});
    // Multiplies two colours channel by channel, with 255 standing for one, and rounds to nearest.
    // For the texel and diffuse here: 0x80 * 0xC0 gives 0x60, 0xFF * 0x40 gives 0x40, 0x80 * 0x80
    // gives 0x40 and 0x40 * 0x20 gives 0x08, so 0x60404008.
    auto product = [](std::uint32_t a, std::uint32_t b)
    {
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= static_cast<std::uint32_t>(
                       std::lround(((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) / 255.0))
                   << shift;
        return out;
    };
    struct Case
    {
        DWORD colorOp, alphaOp;
        std::uint32_t expected;
    };
    // Argument 1 is the texture and argument 2 the diffuse colour. Disabling the colour operation
    // switches off the whole stage, so the alpha operation beside it is ignored and the diffuse
    // passes through. ADD saturates: 0xFF + 0x40 and 0x80 + 0x80 both stop at 0xFF, while 0x40 +
    // 0x20 gives 0x60.
    const Case cases[] = {
        {D3DTOP_MODULATE, D3DTOP_MODULATE, product(texel, diffuse)},
        {D3DTOP_MODULATE, D3DTOP_SELECTARG2, (product(texel, diffuse) & 0xFFFFFF) | 0xC0000000u},
        {D3DTOP_SELECTARG1, D3DTOP_SELECTARG1, texel},
        {D3DTOP_SELECTARG2, D3DTOP_SELECTARG2, diffuse},
        {D3DTOP_DISABLE, D3DTOP_MODULATE, diffuse},
        {D3DTOP_ADD, D3DTOP_SELECTARG1, 0x80FFFF60u},
    };
    UseTexture(texture, D3DTEXF_POINT);
    int x = 0;
    // Each case gets its own 8 x 8 square along the top edge, and case i is read back at its
    // middle, column 8 * i + 4.
    for (const Case& c : cases)
    {
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp), D3D_OK);
        Quad(static_cast<float>(x), 0, static_cast<float>(x + 8), 8, 0.5f, diffuse);
        x += 8;
    }
    Finish("stages");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(Near(Pixel(static_cast<int>(8 * i + 4), 4), cases[i].expected, 1))
            << "case " << i << ": " << std::hex << Pixel(static_cast<int>(8 * i + 4), 4);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(Scene, MipLevelsAreChosenByScale)
{
    // Each level of a 64 x 64 chain has its own colour.
    const std::uint32_t colors[7] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                     0xFF00FFFFu, 0xFFFF00FFu, 0xFFFFFFFFu};
    IDirect3DTexture8* texture = nullptr;
    // A level count of 0 asks for the full chain, 64 down to 1, which makes seven levels and
    // matches the seven colours.
    ASSERT_EQ(device->CreateTexture(64, 64, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    for (unsigned int level = 0; level < 7; ++level)
    {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        // Pitch is in bytes and may exceed the width of the row, so the row address is worked out
        // on a byte pointer before the cast. The top byte is written as 0 on purpose: in an X8
        // format it carries no alpha, and the checks below still expect 0xFF.
        for (unsigned int y = 0; y < desc.Height; ++y)
            std::fill_n(reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                         y * locked.Pitch),
                        desc.Width, colors[level] & 0x00FFFFFFu);
        ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
    }
    UseTexture(texture, D3DTEXF_POINT);
    // 64 texels on 16 pixels: 4 per pixel, level 2.
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT), D3D_OK);
    Quad(0, 0, 16, 16, 0.5f, 0xFFFFFFFFu);
    // 64 texels on 64 pixels: level 0.
    Quad(0, 32, 32, 64, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f, 0.5f, 0.5f);
    // Without a mip filter, level 0 whatever the scale.
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE), D3D_OK);
    Quad(16, 0, 32, 16, 0.5f, 0xFFFFFFFFu);
    // Linear between levels: 2^1.5 texels per pixel mixes levels 1 and 2 evenly.
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR), D3D_OK);
    // About 22.6 pixels for 64 texels, a level of log2(64 / 22.6) = 1.5. Half green and half blue
    // is the 0xFF008080 expected at (42, 10).
    const float side = 64.0f / std::pow(2.0f, 1.5f);
    Quad(32, 0, 32 + side, side, 0.5f, 0xFFFFFFFFu);
    // The most detailed level a managed texture gives out.
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT), D3D_OK);
    // SetLOD returns the previous setting, 0 for a new texture. By scale the next quad, 16 pixels
    // wide, would use level 2; the limit moves it to level 3. The quads drawn before this call
    // must keep their own levels.
    EXPECT_EQ(texture->SetLOD(3), 0u);
    Quad(40, 40, 56, 56, 0.5f, 0xFFFFFFFFu);
    Finish("mipmaps");
    EXPECT_EQ(Pixel(8, 8), colors[2]);
    EXPECT_EQ(Pixel(8, 40), colors[0]);
    EXPECT_EQ(Pixel(24, 8), colors[0]);
    EXPECT_TRUE(Near(Pixel(42, 10), 0xFF008080u, kRounding)) << std::hex << Pixel(42, 10);
    EXPECT_EQ(Pixel(48, 48), colors[3]);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(Scene, AlphaBlendedAndAlphaTestedQuads)
{
    ASSERT_EQ(device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    const D3DRECT top{0, 0, 64, 32};
    // Blue goes only into rows 0 to 31, so the blended quad has a coloured background and the
    // alpha-tested one below keeps the black one.
    ASSERT_EQ(device->Clear(1, &top, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE), D3D_OK);
    Quad(8, 8, 56, 24, 0.5f, 0x80FF0000u); // half-transparent red on blue

    // A texture whose left half has alpha 0, right half 255, alpha-tested
    // and not blended.
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHATESTENABLE, 1), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER), D3D_OK);
    // Greater than 0 rejects only fully transparent pixels.
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHAREF, 0), D3D_OK);
    // Both texels are green, so a transparent texel that slipped through the test would show as
    // green rather than black. The border between them falls on column 32.
    IDirect3DTexture8* texture = MakeTexture(2, 1, {0x0000FF00u, 0xFF00FF00u});
    // Also brings back the MODULATE colour operation, which was disabled for the blended quad and
    // without which the texture would not be used.
    UseTexture(texture, D3DTEXF_POINT);
    Quad(8, 40, 56, 56, 0.5f, 0xFFFFFFFFu);
    Finish("alpha");
    // Weight 0x80 / 255 = 0.502 gives red 128 and blue 127. The stored alpha was blended as well
    // and is not 0xFF, so it is masked with ones and only the colour is compared.
    EXPECT_TRUE(Near(Pixel(30, 16) | 0xFF000000u, 0xFF80007Fu, 1)) << std::hex << Pixel(30, 16);
    EXPECT_EQ(Pixel(4, 16), 0xFF0000FFu);
    EXPECT_EQ(Pixel(20, 48), 0xFF000000u) << "alpha 0 is discarded";
    EXPECT_EQ(Pixel(40, 48), 0xFF00FF00u);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(Scene, DepthTestedOverlapWithZAndWBuffers)
{
    // Z: far red, near green in the middle, then blue between them.
    Quad(0, 0, 64, 32, 0.8f, 0xFFFF0000u);
    // Green is drawn before blue on purpose: without a depth test the later blue at 0.5 would
    // cover it.
    Quad(16, 8, 48, 24, 0.2f, 0xFF00FF00u);
    Quad(0, 0, 64, 32, 0.5f, 0xFF0000FFu);
    // W: the same in perspective, the green quad nearer the eye.
    D3DMATRIX projection;
    const float nearPlane = 1.0f, farPlane = 10.0f;
    // Together with m[3][2] this maps depth 1 to 0 and depth 10 to 1 after the division by w.
    projection.m[2][2] = farPlane / (farPlane - nearPlane);
    // Copies the view depth into w, which is both the divisor for perspective and the value a W
    // buffer compares.
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -nearPlane * farPlane / (farPlane - nearPlane);
    projection.m[3][3] = 0.0f;
    ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    // Rows 32 to 63 only. The Z quads stayed above them, so the depth buffer here still holds its
    // cleared value when the comparison switches to W.
    const D3DVIEWPORT8 bottom{0, 32, 64, 32, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&bottom), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW), D3D_OK);
    ASSERT_EQ(device->SetVertexShader(kFormatC), D3D_OK);
    // The corners are scaled by z, which the perspective division takes out again, so the size on
    // the screen depends on half alone. A half of 2 overfills the viewport at any depth; 0.5
    // covers its middle, columns 16 to 47.
    auto square = [&](float half, float z, D3DCOLOR color)
    {
        const VertexC quad[4] = {{-half * z, -half * z, z, color},
                                 {half * z, -half * z, z, color},
                                 {half * z, half * z, z, color},
                                 {-half * z, half * z, z, color}};
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(VertexC)), D3D_OK);
    };
    square(2.0f, 8.0f, 0xFFFF0000u);
    square(0.5f, 2.0f, 0xFF00FF00u);
    square(2.0f, 5.0f, 0xFF0000FFu);
    Finish("depth");
    EXPECT_EQ(Pixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(Pixel(32, 16), 0xFF00FF00u);
    EXPECT_EQ(Pixel(4, 36), 0xFF0000FFu);
    EXPECT_EQ(Pixel(32, 48), 0xFF00FF00u);
}

TEST_F(Scene, TexturesArePerspectiveCorrectAndViewportsClip)
{
    // A plane from x = -1 at depth 2 to x = 1 at depth 4; a two-texel texture
    // changes colour at its middle, x = 0 at depth 3, which the projection
    // puts at screen column 32 (not at the quad's middle, 28).
    D3DMATRIX projection;
    projection.m[2][2] = 10.0f / 9.0f;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -10.0f / 9.0f;
    projection.m[3][3] = 0.0f;
    ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    IDirect3DTexture8* texture = MakeTexture(2, 1, {0xFFFF0000u, 0xFF00FF00u});
    UseTexture(texture, D3DTEXF_POINT);
    // The left edge projects to -1 / 2, column 16, and the right edge to 1 / 4, column 40.
    // Interpolating u straight across the screen would change colour at 28, so red at column 31 is
    // what proves the perspective correction.
    const VertexCT plane[4] = {{-1, 1, 2, 0xFFFFFFFFu, 0, 0},
                               {1, 1, 4, 0xFFFFFFFFu, 1, 0},
                               {1, -1, 4, 0xFFFFFFFFu, 1, 1},
                               {-1, -1, 2, 0xFFFFFFFFu, 0, 1}};
    ASSERT_EQ(device->SetVertexShader(kFormatCT), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, plane, sizeof(VertexCT)), D3D_OK);
    // A triangle reaching behind the eye is cut at the near plane.
    const VertexCT behind[3] = {{-1, -0.2f, 2, 0xFFFFFFFFu, 0, 0},
                                {1, -0.2f, 2, 0xFFFFFFFFu, 1, 0},
                                {0, -0.2f, -3, 0xFFFFFFFFu, 1, 1}};
    // Two corners lie at depth 2 and one at -3, so the cut at depth 1 leaves a four-cornered piece
    // on about rows 35 to 38. It stays clear of row 32, where the plane is checked.
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, behind, sizeof(VertexCT)), D3D_OK);
    // A small viewport keeps a full-screen quad inside it.
    ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE), D3D_OK);
    // This local matrix hides the member of the same name. Finish and Pixel still use the member.
    const D3DMATRIX pixels = PixelProjection(8, 8);
    ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &pixels), D3D_OK);
    const D3DVIEWPORT8 corner{54, 54, 8, 8, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&corner), D3D_OK);
    // Reaches far beyond the 8 x 8 viewport on all sides; only columns and rows 54 to 61 may turn
    // yellow.
    Quad(-100, -100, 100, 100, 0.1f, 0xFFFFFF00u);
    Finish("perspective");
    const int row = 32;
    EXPECT_EQ(Pixel(17, row), 0xFFFF0000u);
    EXPECT_EQ(Pixel(31, row), 0xFFFF0000u);
    EXPECT_EQ(Pixel(33, row), 0xFF00FF00u);
    EXPECT_EQ(Pixel(39, row), 0xFF00FF00u);
    EXPECT_EQ(Pixel(12, row), 0xFF000000u);
    EXPECT_NE(Pixel(32, 37), 0xFF000000u) << "the clipped triangle is drawn";
    EXPECT_EQ(Pixel(53, 53), 0xFF000000u);
    EXPECT_EQ(Pixel(54, 54), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(61, 61), 0xFFFFFF00u);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(Scene, CullingFollowsTheWinding)
{
    ASSERT_EQ(device->SetVertexShader(kFormatC), D3D_OK);
    // Clockwise on the screen (y grows downwards).
    auto triangle = [&](float x, DWORD cull)
    {
        // Right along the top, then down to the left: the corner order never changes, only the
        // cull mode does.
        const VertexC clockwise[3] = {
            {x, 0, 0.5f, 0xFFFFFFFFu}, {x + 14, 0, 0.5f, 0xFFFFFFFFu}, {x, 14, 0.5f, 0xFFFFFFFFu}};
        ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, cull), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(VertexC)),
                  D3D_OK);
    };
    // Culling clockwise triangles removes this one, so its place stays black; the other two modes
    // keep theirs.
    triangle(0, D3DCULL_CW);
    triangle(20, D3DCULL_CCW);
    triangle(40, D3DCULL_NONE);
    Finish("culling");
    EXPECT_EQ(Pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(Pixel(22, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(42, 2), 0xFFFFFFFFu);
}

TEST_F(Scene, PreTransformedVerticesAndFlatShading)
{
    // The members follow the order the vertex format prescribes, position with rhw and then the
    // diffuse colour, and the size of the struct is the stride of the draw call. Reordering them
    // would break the drawing without a compile error.
    struct VertexRhwC
    {
        float x, y, z, rhw;
        D3DCOLOR color;
    };
    // Screen positions as given, whatever the transforms say.
    D3DMATRIX squash;
    // Flattens x to 0. If the world transform were applied to these vertices, both triangles would
    // collapse to a line and nothing would be drawn.
    squash.m[0][0] = 0.0f;
    ASSERT_EQ(device->SetTransform(D3DTS_WORLD, &squash), D3D_OK);
    // Edges at 7.5 and 23.5 cover pixels 8 to 23. Only the vertex shared by both triangles is red,
    // so smooth shading would be nearly blue at (22, 22), where flat shading has to give pure red.
    const VertexRhwC screen[4] = {{7.5f, 7.5f, 0.5f, 1.0f, 0xFFFF0000u},
                                  {23.5f, 7.5f, 0.5f, 1.0f, 0xFF0000FFu},
                                  {23.5f, 23.5f, 0.5f, 1.0f, 0xFF0000FFu},
                                  {7.5f, 23.5f, 0.5f, 1.0f, 0xFF0000FFu}};
    ASSERT_EQ(device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, screen, sizeof(VertexRhwC)), D3D_OK);
    Finish("pretransformed");
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000u);
    EXPECT_EQ(Pixel(22, 22), 0xFFFF0000u) << "flat: the first vertex's colour";
    EXPECT_EQ(Pixel(24, 24), 0xFF000000u);
    EXPECT_EQ(Pixel(7, 7), 0xFF000000u);
}

} // namespace

} // namespace quillomard::platform::testing
