// A 2-D GUI frame on the software device, and the same images whatever the
// number of raster threads.
#include "devicefixture.h"
#include "guiframe.h"
#include "support/testpaths.h"

#include <memory>

#include <sched.h>

namespace quillomard::platform::testing
{

namespace
{

using GuiFrameScene = DeviceTest;

// The expected places follow from the default layout: the title bar spans y from 2 to 12 and the
// first button begins at (4, 14).
TEST_F(GuiFrameScene, PanelsButtonsAndTextLandWhereTheyBelong)
{
    const GuiFrame frame = BuildGuiFrame(GuiFrameLayout());
    {
        // The inner block ends the drawer, and with it its textures, while the device is still
        // there.
        GuiFrameOnDevice drawer(*device, frame);
        drawer.Draw();
    }
    WritePicture("guiframe");
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    auto at = [&](int x, int y)
    {
        // Alpha is forced to 0xFF because Near compares it too, and blending may have left another
        // value in the buffer.
        return pixels[y * 64 + x] | 0xFF000000u;
    };
    // Tolerance 24 per channel: gradients and blending of the layers.
    EXPECT_TRUE(Near(at(0, 0), 0xFF203040u, 24)) << std::hex << at(0, 0);
    // Near the top of the title bar, where its gradient is still close to the upper colour.
    EXPECT_TRUE(Near(at(32, 4), 0xFF4060A0u, 24)) << std::hex << at(32, 4);
    // The buttons below the title bar are light, their labels dark.
    int light = 0, dark = 0;
    // Covers 48 rows of 56 pixels, from the first button's top left corner to just below the
    // second button, including the gap between them.
    for (int y = 14; y < 62; ++y)
        for (int x = 4; x < 60; ++x)
        {
            const std::uint32_t p = at(x, y);
            const int green = (p >> 8) & 0xFF;
            light += green > 120;
            dark += green < 40;
        }
    // More than half of the 2688 sampled pixels, that is over 1344, must be light.
    EXPECT_GT(light, 56 * 48 / 2);
    EXPECT_GT(dark, 10);
}

// Every quad of the benchmark's frame has a size and is counter-clockwise on
// the screen, so the device's clockwise culling keeps it, whatever the
// frame's proportions.
TEST(GuiFrameLayout, EveryQuadFacesTheCameraAtAnySize)
{
    const struct
    {
        // Besides usual sizes there are a very wide and a very tall frame, and one of 7 x 5 pixels
        // in which no glyph fits and the buttons are smaller than a pixel.
        unsigned int width, height;
    } sizes[] = {{64, 64}, {1024, 768}, {1920, 1080}, {1920, 120}, {160, 1080}, {7, 5}};
    for (const auto& size : sizes)
    {
        const GuiFrame frame = BuildGuiFrame(BenchmarkFrameLayout(size.width, size.height));
        unsigned int facing = 0, triangles = 0;
        for (const GuiFrame::Draw& draw : frame.draws)
            for (std::size_t i = 0; i + 2 < draw.vertices.size(); i += 3, ++triangles)
            {
                // The sign of the cross product gives the winding. For a quad's first triangle,
                // top left, bottom left, top right, it is 0 * 0 - width * height, which is
                // negative. A triangle without area gives 0, is not counted and fails the test.
                const VertexCT& a = draw.vertices[i];
                const VertexCT& b = draw.vertices[i + 1];
                const VertexCT& c = draw.vertices[i + 2];
                // y runs down: counter-clockwise on the screen is negative here.
                facing += (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) < 0.0f;
            }
        EXPECT_EQ(facing, triangles) << size.width << " x " << size.height;
        // 1 background, 16 panels of a panel and a title bar, 24 buttons each.
        EXPECT_EQ(frame.quads, 1u + 16 * (2 + 24)) << size.width << " x " << size.height;
    }
}

// Draws the same scene with different thread counts and compares every pixel with the
// single-threaded image. It makes its own device, as the fixture's buffer is only 64 x 64.
TEST(GuiFrameThreads, TheImageIsTheSameForAnyThreadCount)
{
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p = OffscreenParameters(256);
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
        D3D_OK);
    GuiFrameLayout layout;
    layout.width = layout.height = 256;
    layout.panelColumns = layout.panelRows = 2;
    layout.buttonColumns = 2;
    layout.buttonRows = 5;
    // Fractional glyph sizes put edges between pixels, where coverage and filtering are most
    // sensitive to how a coordinate is computed.
    layout.glyphWidth = 7.3f;
    layout.glyphHeight = 11.7f;
    layout.labelLength = 8;
    const GuiFrame frame = BuildGuiFrame(layout);
    // Held by pointer so that it can be destroyed before the device is released at the end.
    auto drawer = std::make_unique<GuiFrameOnDevice>(*device, frame);

    // Besides the frame, a mipmapped texture in perspective over all bands.
    IDirect3DTexture8* texture = nullptr;
    // Zero levels asks for the full chain, here six levels from 32 x 32 down to 1 x 1.
    ASSERT_EQ(device->CreateTexture(32, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    // Each level gets a checkerboard tinted by its number, so a change in the choice or mixing of
    // levels changes the colours.
    for (unsigned int level = 0; level < texture->GetLevelCount(); ++level)
    {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        for (unsigned int y = 0; y < desc.Height; ++y)
            for (unsigned int x = 0; x < desc.Width; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                 y * locked.Pitch)[x] =
                    ((x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u) ^ (level * 0x00302010u);
        ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
    }
    // Each call clears the target and sets its states again, so the images differ only if the
    // thread count matters. The floor comes after the frame and takes its blending and texture
    // modulation from the states Draw leaves behind.
    auto render = [&](unsigned int threads)
    {
        SetRasterThreadCount(threads);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        drawer->Draw();
        D3DMATRIX projection;
        // A perspective with near plane 1 and far plane 10, where w becomes z: z = 1 gives depth
        // 10/9 - 10/9 = 0, and z = 10 gives (100/9 - 10/9) / 10 = 1.
        projection.m[2][2] = 10.0f / 9.0f;
        projection.m[2][3] = 1.0f;
        projection.m[3][2] = -10.0f / 9.0f;
        projection.m[3][3] = 0.0f;
        const D3DMATRIX identity;
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_MIRROR);
        device->SetVertexShader(kFormatCT);
        // A floor one unit below the eye, from z = 1.2 to 9 and so between the two planes. Eight
        // texture repeats shrink with distance, which brings several mip levels into use.
        const VertexCT floor[4] = {{-3, -1, 1.2f, 0xC0FFFFFFu, 0, 0},
                                   {3, -1, 1.2f, 0xC0FFA0FFu, 8, 0},
                                   {3, -1, 9, 0xC0A0FFFFu, 8, 8},
                                   {-3, -1, 9, 0xC0FFFFA0u, 0, 8}};
        device->BeginScene();
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, floor, sizeof(VertexCT));
        device->EndScene();
        device->SetTexture(0, nullptr);
        IDirect3DSurface8* back = nullptr;
        device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
        D3DLOCKED_RECT locked;
        back->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        std::vector<std::uint32_t> image(256 * 256);
        for (int y = 0; y < 256; ++y)
            std::memcpy(&image[y * 256],
                        static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch, 256 * 4);
        back->UnlockRect();
        // Gives back the reference from GetBackBuffer; otherwise the device's final count would
        // not be 0.
        back->Release();
        return image;
    };
    const std::vector<std::uint32_t> single = render(1);
    EXPECT_EQ(render(4), single);
    // Three threads cannot share the 256 rows evenly.
    EXPECT_EQ(render(3), single);
    EXPECT_EQ(render(8), single);
    // The thread count outlives this test's device, so the automatic setting is put back.
    SetRasterThreadCount(0);
    // PixelBuffer takes a pointer to non-const pixels, hence the cast. It borrows them, so single
    // must outlive the view.
    paint::PixelBuffer view{const_cast<std::uint32_t*>(single.data()), 256, 256, 256 * 4, true};
    EXPECT_TRUE(paint::WritePng(view, std::string(quillomard::testing_support::kTestBinaryDir) +
                                          "/d3d8_threads.png"));
    // A count of 0 also shows that unbinding it after the draw left no reference in the device.
    EXPECT_EQ(texture->Release(), 0u);
    // The drawer's destructor releases its textures, so it must run before the device goes.
    drawer.reset();
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

// "One per core" counts the processors the process may run on, as taskset
// and cgroup cpusets narrow them, not the machine's.
TEST(GuiFrameThreads, OneThreadPerCoreCountsTheAffinityMask)
{
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof(original), &original), 0);
    int first = 0;
    // Processor 0 may be outside the mask, so the first permitted one is searched for. A running
    // process has at least one, so the loop ends.
    while (!CPU_ISSET(first, &original))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    // Zero asks for the automatic count, here while a single processor is permitted.
    SetRasterThreadCount(0);
    // Kept in a variable because the mask is restored before the checks.
    const unsigned int narrowed = GetRasterThreadCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof(original), &original), 0);
    // Asks again under the full mask, which also leaves the automatic count in place for later
    // tests.
    SetRasterThreadCount(0);
    EXPECT_EQ(narrowed, 1u);
    EXPECT_EQ(GetRasterThreadCount(), static_cast<unsigned int>(CPU_COUNT(&original)));
}

} // namespace

} // namespace quillomard::platform::testing
