/*
 * Drives the Direct3D 8 GUI renderer on a software device and checks it in two ways: by the log of
 * device calls it makes and by what the device then holds, read back as states, matrices,
 * viewports or pixels. A recorder sits between renderer and device and keeps each logged call as a
 * line of text. Tests connect the renderer, clear the log, act, and compare. Reads that go to the
 * real device leave the log as it was, so both ways can be mixed in one test.
 */
#include "d3d8tools/textures.h"
#include "dataobjects/signaloperationsmanager.h"
#include "framework/frameworkexceptions.h"
#include "gui/texture.h"
#include "mathtools/transformgenerators.h"
#include "recordingdevice.h"
#include "support/contractfont.h"
#include "support/d3d8guibed.h"
#include "support/testvideosubsystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

namespace quillomard::testing_support
{
namespace
{

using namespace quillomard::platform;
using direct3d8_test::RecordingDevice;

using Calls = std::vector<std::string>;

// The calls that begin with prefix.
Calls With(const Calls& calls, const std::string& prefix)
{
    // A plain text prefix also matches longer numbers: "SetRenderState 7" would find state 70 as
    // well, so a caller that means one state ends the prefix with a space.
    Calls found;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    return found;
}

// The calls' names without their arguments (state-block tokens vary).
Calls Names(const Calls& calls)
{
    // For a call without arguments find returns npos, and substr then keeps the whole text.
    Calls names;
    for (const std::string& call : calls)
        names.push_back(call.substr(0, call.find(' ')));
    return names;
}

// A bed whose renderer reaches the device through a recorder; the recorder
// outlives the renderer's clean-up.
struct RecordedBed
{
    RecordedBed(unsigned int width, unsigned int height, bool depthBuffer = true)
        : bed(width, height, depthBuffer)
    {
        device = std::make_unique<RecordingDevice>(bed.Real());
    }
    // Connects; the log starts after that.
    void Connect()
    {
        bed.Connect(device.get());
        // Connecting already creates and records the state blocks, so without this the log would
        // open with those calls. Edited capabilities and planned failures have to be set on the
        // recorder before Connect.
        device->calls.clear();
    }

    // Members are destroyed in reverse order, so standing before bed makes the recorder go last.
    // It is null while bed is being built and is filled in the constructor's body, since it needs
    // the device that bed owns.
    std::unique_ptr<RecordingDevice> device;
    D3D8GUIBed bed;
};

// The calls between the first BeginStateBlock and its EndStateBlock.
Calls FirstRecording(const Calls& calls)
{
    Calls recorded;
    bool inside = false;
    for (const std::string& call : calls)
    {
        if (call == "EndStateBlock" && inside)
            break;
        if (inside)
            recorded.push_back(call);
        // The flag is raised after the push, so BeginStateBlock itself is left out. An
        // EndStateBlock met before it does not stop the search, and a log without BeginStateBlock
        // gives an empty list.
        inside = inside || call == "BeginStateBlock";
    }
    return recorded;
}

// The GUI state as it is recorded on a window of 64 x 48, with the stage-1
// entry when there are two stages or more.
Calls RecordedGUIState(bool stage1)
{
    // The lists are compared element by element, so the order and number of the calls count too.
    // The log names only the stage of a texture and the kind of a transform, and nothing of a
    // viewport; their contents have to be read back from the device.
    Calls calls = {"SetPixelShader 0",          "SetVertexShader 66",   "SetRenderState 137 0",
                   "SetRenderState 22 2",       "SetRenderState 8 3",   "SetRenderState 40 0",
                   "SetRenderState 47 0",       "SetRenderState 26 0",  "SetRenderState 9 2",
                   "SetRenderState 28 0",       "SetRenderState 15 0",  "SetRenderState 25 5",
                   "SetRenderState 24 0",       "SetRenderState 27 1",  "SetRenderState 19 5",
                   "SetRenderState 20 6",       "SetRenderState 128 0", "SetTexture 0",
                   "SetTextureStageState 0 1 1"};
    // The stage-1 entry belongs straight after the same state of stage 0, which is why the list is
    // built in two parts.
    if (stage1)
        calls.push_back("SetTextureStageState 1 1 1");
    for (const char* call :
         {"SetTextureStageState 0 11 0", "SetTextureStageState 0 24 0",
          "SetTextureStageState 0 13 3", "SetTextureStageState 0 14 3",
          "SetTextureStageState 0 16 2", "SetTextureStageState 0 17 2",
          "SetTextureStageState 0 18 0", "SetTextureStageState 0 2 2", "SetTextureStageState 0 3 1",
          "SetTextureStageState 0 5 2", "SetTextureStageState 0 6 1", "SetTransform 2",
          "SetTransform 256", "SetTransform 3", "SetViewport", "SetRenderState 7 0",
          "SetRenderState 23 8", "SetRenderState 14 0"})
        calls.push_back(call);
    return calls;
}

// Fixture with a 64 x 48 window whose renderer is not yet connected: a test calls
// recorded.Connect() itself, so it can also look at the renderer before that. The references are
// bound to members of recorded, which therefore has to be declared first.
class GUIRendererDirect3D8Test : public ::testing::Test
{
protected:
    RecordedBed recorded{64, 48};
    D3D8GUIBed& bed = recorded.bed;
    GUIRendererDirect3D8& gui = bed.GUI();
    RecordingDevice& device = *recorded.device;

    D3DMATRIX Transform(D3DTRANSFORMSTATETYPE state)
    {
        D3DMATRIX m;
        // Asks the real device and not the recorder, so reading a matrix adds nothing to the log
        // that a test is about to compare.
        bed.Real().GetTransform(state, &m);
        return m;
    }
    DWORD RenderState(D3DRENDERSTATETYPE state)
    {
        DWORD value = 0xDEAD;
        bed.Real().GetRenderState(state, &value);
        return value;
    }
    // Where the device's world and projection put a GUI point, in window
    // pixels of the viewport (row vectors).
    vec2 DevicePosition(float x, float y)
    {
        // The view matrix is left out, so the result holds only while that is the identity. Clip
        // coordinates run from -1 to 1 with y upwards: on the 64 x 48 viewport clip x = -1 gives 0
        // and x = 1 gives 64, while clip y = 1 gives 0 and y = -1 gives 48.
        const D3DMATRIX world = Transform(D3DTS_WORLD);
        const D3DMATRIX projection = Transform(D3DTS_PROJECTION);
        const auto times = [](const float(&v)[4], const D3DMATRIX& m, float(&out)[4])
        {
            for (int j = 0; j < 4; ++j)
                out[j] = v[0] * m.m[0][j] + v[1] * m.m[1][j] + v[2] * m.m[2][j] + v[3] * m.m[3][j];
        };
        const float point[4] = {x, y, 0.0f, 1.0f};
        float inWorld[4], clip[4];
        times(point, world, inWorld);
        times(inWorld, projection, clip);
        const D3DVIEWPORT8 viewport = Viewport();
        return vec2(viewport.X + (clip[0] / clip[3] + 1.0f) * 0.5f * viewport.Width,
                    viewport.Y + (1.0f - clip[1] / clip[3]) * 0.5f * viewport.Height);
    }
    D3DVIEWPORT8 Viewport()
    {
        D3DVIEWPORT8 viewport;
        bed.Real().GetViewport(&viewport);
        return viewport;
    }
    static ::testing::AssertionResult Lands(const vec2& got, float x, float y)
    {
        // The position has passed through two matrix products in float, so it is compared with a
        // tolerance of a thousandth of a pixel.
        if (std::abs(got.x - x) < 1e-3f && std::abs(got.y - y) < 1e-3f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ")";
    }
};

TEST_F(GUIRendererDirect3D8Test, StartsWithTheDocumentedState)
{
    gui::Renderer::PixelParams pixel;
    gui.GetPixelParams(pixel);
    EXPECT_EQ(pixel.x, -0.5f);
    EXPECT_EQ(pixel.y, -0.5f);
    for (bool base : {true, false})
    {
        // Filled with values that differ from the expected ones, so a getter that leaves a field
        // unwritten is caught. The renderer parameters below start as true for the same reason.
        gui::Renderer::DepthParams d(1, 2, 3, 4, true, true, true);
        base ? gui.GetBaseDepthParams(d) : gui.GetDepthParams(d);
        EXPECT_EQ(d.nearZ, -100.0f);
        EXPECT_EQ(d.farZ, 100.0f);
        EXPECT_EQ(d.rangeMin, 0.0f);
        EXPECT_EQ(d.rangeMax, 1.0f);
        EXPECT_FALSE(d.depthTest || d.depthWrite || d.wBuffer);
    }
    mat4 transform;
    gui.GetTransform(transform);
    EXPECT_EQ(transform, mat4::IDENTITY);
    EXPECT_FALSE(gui.IsInsideBeginEnd());
    EXPECT_FALSE(gui.IsInsideBeginEndInterleaved());
    gui::Renderer::RendererParams params(true, true);
    gui.GetRendererParams(params);
    EXPECT_FALSE(params.originBottomLeft);
    EXPECT_FALSE(params.reserved);
    EXPECT_TRUE(gui.QueryCreatesManagedResourcesOnly());
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(GUIRendererDirect3D8Test, ASubsystemOfAnotherKindIsRefused)
{
    TestVideoSubsystem other;
    try
    {
        bed.renderer.ConnectVideoSubsystem(other);
        FAIL() << "no exception";
    }
    catch (const VideoRendererException& e)
    {
        EXPECT_EQ(e.GetMessage(),
                  "Wrong video-subsystem connected to: quillomard::GUIRendererDirect3D8");
    }
    // The refusal must leave the renderer unconnected, with no device held.
    EXPECT_EQ(bed.renderer.GetD3DDevice(), nullptr);
}

TEST_F(GUIRendererDirect3D8Test, CreatingTheResourcesRecordsTheGUIStateIntoBothBlocks)
{
    // One stage and four stages lie on either side of the limit of two from which the stage-1
    // entry is recorded.
    for (DWORD stages : {1u, 4u})
    {
        RecordedBed other(64, 48);
        other.device->editCaps = [&](D3DCAPS8& caps)
        {
            caps.MaxTextureBlendStages = stages;
        };
        other.Connect();
        other.bed.renderer.CreateVideoResources(true);
        const Calls calls = other.device->calls;
        EXPECT_EQ(FirstRecording(calls), RecordedGUIState(stages >= 2)) << stages;
        // The saved block is recorded the same way.
        const auto second = std::find(calls.begin() + 1, calls.end(), "BeginStateBlock");
        // The search for the second recording starts one call into the log, so it relies on the
        // first BeginStateBlock being the very first call. If another call came before it, the
        // first recording would be found again and compared twice.
        ASSERT_NE(second, calls.end());
        EXPECT_EQ(FirstRecording(Calls(second, calls.end())), RecordedGUIState(stages >= 2));
    }
    // Unreadable capabilities: one stage, no w-buffer, no mip filters.
    RecordedBed blind(64, 48);
    blind.device->failures["GetDeviceCaps"] = D3DERR_INVALIDCALL;
    blind.Connect();
    // A failed capability query must not stop the set-up: an exception from here or from Connect
    // would fail the test.
    blind.bed.renderer.CreateVideoResources(true);
    EXPECT_EQ(FirstRecording(blind.device->calls), RecordedGUIState(false));
}

TEST_F(GUIRendererDirect3D8Test, TheBracketSwapsTheApplicationsStateForTheGUIsAndBack)
{
    recorded.Connect();
    // The application's values are chosen to differ from the GUI's, so both the swap in Begin and
    // the return in End can be seen.
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device.calls.clear();
    gui.Begin();
    // The application's state has to be captured before the GUI block is applied, or End would
    // bring back the GUI's state. No BeginStateBlock appears, since the blocks were recorded on
    // connecting.
    EXPECT_EQ(Names(device.calls), (Calls{"CaptureStateBlock", "ApplyStateBlock", "BeginScene"}));
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), D3DCULL_CW);
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_TRUE(gui.IsInsideBeginEnd());
    device.calls.clear();
    gui.End();
    // The texture call and EndScene come before the saved block is applied, so the application's
    // state is the last thing put on the device.
    EXPECT_EQ(Names(device.calls), (Calls{"SetTexture", "EndScene", "ApplyStateBlock"}));
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), D3DCULL_NONE);
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(gui.Stats().NumBegin, 1u);
    EXPECT_EQ(gui.Stats().NumEnd, 1u);

    // Released resources are made and recorded again.
    bed.renderer.ReleaseVideoResources(true);
    // One deletion for each of the two blocks: the GUI's and the saved one.
    EXPECT_EQ(device.Count("DeleteStateBlock"), 2u);
    bed.renderer.CreateVideoResources(true);
    device.calls.clear();
    gui.Begin();
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), D3DCULL_CW);
    gui.End();
}

TEST_F(GUIRendererDirect3D8Test, GUIPointsLandOnTheirPixelCentres)
{
    recorded.Connect();
    gui.Begin();
    // The pixel offset of -0.5 moves a GUI point onto the device's sample
    // position of the pixel it names.
    EXPECT_TRUE(Lands(DevicePosition(0, 0), -0.5f, -0.5f));
    EXPECT_TRUE(Lands(DevicePosition(10, 20), 9.5f, 19.5f));
    mat4 move;
    GenerateTranslateVM(move, 3, 4, 0);
    gui.SetTransform(move);
    // 10 + 3 - 0.5 = 12.5 and 20 + 4 - 0.5 = 23.5: the user's translation and the pixel offset add
    // up.
    EXPECT_TRUE(Lands(DevicePosition(10, 20), 12.5f, 23.5f));
    gui.End();
    // The user transform stays set but reaches the device only through a new
    // recording or SetTransform; a new pixel offset records the block again.
    mat4 kept;
    gui.GetTransform(kept);
    EXPECT_EQ(kept, move);
    gui.SetPixelParams(gui::Renderer::PixelParams(0, 0));
    gui.Begin();
    // With no pixel offset the kept translation alone remains: 10 + 3 = 13 and 20 + 4 = 24.
    EXPECT_TRUE(Lands(DevicePosition(10, 20), 13, 24));
    gui.SetTransform(mat4::IDENTITY);
    gui.End();
    // Only the two explicit calls count; recording the transform into the block again does not.
    EXPECT_EQ(gui.Stats().NumSetTransform, 2u);
}

TEST_F(GUIRendererDirect3D8Test, DepthParametersLastUntilTheBracketEnds)
{
    recorded.Connect();
    gui.Begin();
    EXPECT_EQ(RenderState(D3DRS_ZENABLE), D3DZB_FALSE);
    gui::Renderer::DepthParams depth(-10, 10, 0.25f, 0.75f, true, false);
    gui.SetDepthParams(depth);
    gui::Renderer::DepthParams got;
    gui.GetDepthParams(got);
    EXPECT_EQ(got.nearZ, -10.0f);
    EXPECT_TRUE(got.depthTest);
    EXPECT_EQ(RenderState(D3DRS_ZENABLE), D3DZB_TRUE);
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), D3DCMP_LESSEQUAL);
    EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), 0u);
    D3DVIEWPORT8 viewport;
    device.GetViewport(&viewport);
    EXPECT_EQ(viewport.MinZ, 0.25f);
    EXPECT_EQ(viewport.MaxZ, 0.75f);
    // z = near maps to the depth minimum, z = far to its maximum.
    const D3DMATRIX p = Transform(D3DTS_PROJECTION);
    // With row vectors the depth of a point is z * m[2][2] + m[3][2]. It covers 0 to 1 here; the
    // viewport's MinZ and MaxZ then squeeze that into 0.25 to 0.75.
    EXPECT_FLOAT_EQ(-10 * p.m[2][2] + p.m[3][2], 0.0f);
    EXPECT_FLOAT_EQ(10 * p.m[2][2] + p.m[3][2], 1.0f);
    gui.End();
    gui.Begin();
    // The new bracket is back at the base parameters, although nobody reset the ones set in the
    // last bracket.
    gui.GetDepthParams(got);
    EXPECT_EQ(got.nearZ, -100.0f);
    EXPECT_FALSE(got.depthTest);
    // Falling back to the base parameters is not counted as a set.
    EXPECT_EQ(gui.Stats().NumSetDepthParams, 1u);

    // Interleaved drawing ends and begins the bracket once more.
    gui.SetDepthParams(depth);
    gui.BeginInterleaved();
    EXPECT_FALSE(gui.IsInsideBeginEnd());
    EXPECT_TRUE(gui.IsInsideBeginEndInterleaved());
    gui.EndInterleaved();
    EXPECT_TRUE(gui.IsInsideBeginEnd());
    gui.GetDepthParams(got);
    EXPECT_FALSE(got.depthTest);
    gui.End();
    // Two explicit Begin calls and the one made by EndInterleaved; the ends likewise are the two
    // explicit ones and the one made by BeginInterleaved.
    EXPECT_EQ(gui.Stats().NumBegin, 3u);
    EXPECT_EQ(gui.Stats().NumEnd, 3u);
    EXPECT_EQ(gui.Stats().NumBeginInterleaved, 1u);
    EXPECT_EQ(gui.Stats().NumEndInterleaved, 1u);
}

TEST_F(GUIRendererDirect3D8Test, AWBufferOnlyWhereTheDeviceHasOne)
{
    for (bool wBuffer : {true, false})
    {
        RecordedBed other(64, 48);
        other.device->editCaps = [&](D3DCAPS8& caps)
        {
            caps.RasterCaps = wBuffer ? caps.RasterCaps | D3DPRASTERCAPS_WBUFFER
                                      : caps.RasterCaps & ~D3DPRASTERCAPS_WBUFFER;
        };
        other.Connect();
        GUIRendererDirect3D8& renderer = other.bed.GUI();
        // Depth test off, depth write on and a w-buffer asked for. The base parameters are set
        // after connecting, so the GUI state has to be recorded again for them to take effect.
        renderer.SetBaseDepthParams(gui::Renderer::DepthParams(-1, 1, 0, 1, false, true, true));
        renderer.Begin();
        // Without the capability the request falls back to an ordinary z-buffer. The depth buffer
        // is enabled although the test is off, because Direct3D writes no depth while it is
        // disabled.
        EXPECT_EQ(With(other.device->calls, "SetRenderState 7 "),
                  (Calls{"SetRenderState 7 " + std::to_string(wBuffer ? D3DZB_USEW : D3DZB_TRUE)}));
        // Value 8 is D3DCMP_ALWAYS: with the test off, each pixel passes and its depth can still
        // be written.
        EXPECT_EQ(With(other.device->calls, "SetRenderState 23 "), (Calls{"SetRenderState 23 8"}));
        renderer.End();
    }
}

TEST_F(GUIRendererDirect3D8Test, ViewportsMustLieInTheWindow)
{
    recorded.Connect();
    using V = gui::Renderer::ViewportParams;
    const auto viewportIs = [&](DWORD x, DWORD y, DWORD w, DWORD h, float minZ, float maxZ)
    {
        const D3DVIEWPORT8 v = Viewport();
        return v.X == x && v.Y == y && v.Width == w && v.Height == h && v.MinZ == minZ &&
               v.MaxZ == maxZ;
    };
    EXPECT_TRUE(gui.SetViewport(V(vec2(0, 0), vec2(64, 48))));
    EXPECT_TRUE(viewportIs(0, 0, 64, 48, 0, 1));
    device.calls.clear();
    EXPECT_FALSE(gui.SetViewport(V(vec2(0, 0), vec2(65, 48))));
    EXPECT_FALSE(gui.SetViewport(V(vec2(-1, 0), vec2(10, 10))));
    // A refused viewport is turned down before the device is touched, so the one set earlier stays
    // in force.
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(gui.SetViewport(V(vec2(1.7f, 2.2f), vec2(10.9f, 20.5f), 0.25f, 0.5f)));
    // Position and size are each cut to whole pixels on their own: 1.7 becomes 1 and 10.9 becomes
    // 10. Cutting the right edge instead, 1.7 + 10.9 = 12.6 to 12, would give a width of 11.
    EXPECT_TRUE(viewportIs(1, 2, 10, 20, 0.25f, 0.5f));
    // The two refused calls are counted as well.
    EXPECT_EQ(gui.Stats().NumSetViewport, 4u);
}

TEST_F(GUIRendererDirect3D8Test, ClearsWithClampedDepthAndCutRectangles)
{
    recorded.Connect();
    using C = gui::Renderer::ClearParams;
    // The device refuses a depth outside [0, 1], so each clear reaching the
    // colour shows the depth was clamped. A depth of 0 hides what the depth
    // test draws afterwards, a depth of 1 does not.
    gui::Renderer::DepthParams test;
    test.depthTest = true;
    gui::VertexBufferC quad(4);
    // i / 2 picks the x side and i % 2 the y side, which gives (0, 0), (0, 40), (40, 0), (40, 40):
    // the zigzag order that a strip of two triangles needs.
    for (unsigned int i = 0; i < 4; ++i)
        quad[i] = gui::VertexC(vec3(i / 2 ? 40.0f : 0.0f, i % 2 ? 40.0f : 0.0f, 0.0f),
                               color4b(255, 0, 0, 255));
    for (const auto& [depth, colour, drawn] :
         {std::tuple{1.5f, 0xFF010203u, true}, std::tuple{-0.5f, 0xFF040506u, false}})
    {
        gui.ClearBuffers(C(true,
                           color4b((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, 255),
                           true, depth));
        EXPECT_EQ(bed.Pixel(5, 5), colour) << depth;
        // The log holds the number of rectangles, the flags and the colour. Flags 3 are target (1)
        // plus z-buffer (2); no rectangles means the whole viewport.
        EXPECT_EQ(device.calls.back(), "Clear 0 3 " + std::to_string(colour));
        gui.Begin();
        gui.SetDepthParams(test);
        gui.DrawPrimitive(quad, gui::e_pt_triangle_strip, 2, 0);
        gui.End();
        // The quad's depth lies between 0 and 1 and passes when it is less than or equal to the
        // stored one: it shows after a clear to 1 and stays hidden after a clear to 0.
        EXPECT_EQ(bed.Pixel(5, 5), drawn ? 0xFFFF0000u : colour) << depth;
    }

    // A rectangle is cut at the window's right and bottom edges only.
    C rectangle(true, color4b(0, 255, 0, 255), false);
    rectangle.useRectangle = true;
    rectangle.rectangle = gui::Rectangle(50.7f, 40.2f, 100, 20.6f);
    gui.ClearBuffers(rectangle);
    // The right edge 50 + 100 is cut to 64 and the bottom 40 + 20.6 to 48. The colour 4278255360
    // is 0xFF00FF00, opaque green.
    EXPECT_EQ(device.calls.back(), "Clear 1 1 4278255360");
    EXPECT_EQ(bed.Pixel(50, 40), 0xFF00FF00u);
    EXPECT_EQ(bed.Pixel(63, 47), 0xFF00FF00u);
    // The pixels just left of and above the rectangle keep the colour of the second full clear.
    EXPECT_EQ(bed.Pixel(49, 40), 0xFF040506u);
    EXPECT_EQ(bed.Pixel(50, 39), 0xFF040506u);
    rectangle.rectangle = gui::Rectangle(2.9f, 3.2f, 10.6f, 5.9f);
    gui.ClearBuffers(rectangle);
    // Left 2, top 3, right 2 + 10.6 = 12, bottom 3 + 5.9 = 8.
    EXPECT_EQ(bed.Pixel(2, 3), 0xFF00FF00u);
    EXPECT_EQ(bed.Pixel(11, 7), 0xFF00FF00u);
    EXPECT_NE(bed.Pixel(12, 7), 0xFF00FF00u);
    EXPECT_NE(bed.Pixel(11, 8), 0xFF00FF00u);
    EXPECT_EQ(gui.Stats().NumClearBuffers, 4u);
}

// Stands outside the fixture because it needs a bed without a depth buffer.
TEST(GUIRendererDirect3D8, ClearsOnlyTheBuffersTheFrameBufferHas)
{
    RecordedBed recorded(32, 32, false);
    recorded.Connect();
    GUIRendererDirect3D8& gui = recorded.bed.GUI();
    gui.ClearBuffers(gui::Renderer::ClearParams(false, color4b(), true, 1, true, 0));
    // No colour is asked for and there is no depth buffer, so no flag is left and the device is
    // not called at all; the request is still counted.
    EXPECT_TRUE(recorded.device->calls.empty());
    EXPECT_EQ(gui.Stats().NumClearBuffers, 1u);
    gui.ClearBuffers(gui::Renderer::ClearParams(true, color4b(0, 0, 255, 255), true, 1));
    // The depth part is dropped and the colour part stays: flags 1, not 3. Passing the z-buffer
    // flag without such a buffer would make Direct3D refuse the whole clear.
    EXPECT_EQ(With(recorded.device->calls, "Clear"), (Calls{"Clear 0 1 4278190335"}));
    EXPECT_EQ(recorded.bed.Pixel(5, 5), 0xFF0000FFu);
}

TEST_F(GUIRendererDirect3D8Test, AResizeToNothingLeavesOnePixel)
{
    recorded.Connect();
    bed.renderer.OnWindowResize(0, 0);
    // The size is held at one pixel or more, since mapping window pixels to clip space divides by
    // width and height.
    EXPECT_EQ(gui.GetWindowWidth(), 1u);
    EXPECT_EQ(gui.GetWindowHeight(), 1u);
    EXPECT_EQ(device.Count("SetViewport"), 1u); // recorded into the GUI block
    gui.Begin();
    EXPECT_EQ(Viewport().Width, 1u);
    EXPECT_EQ(Viewport().Height, 1u);
    EXPECT_TRUE(Lands(DevicePosition(0.5f, 0.5f), 0, 0));
    gui.End();
}

TEST_F(GUIRendererDirect3D8Test, ResourceTexturesForTheTwoColourFormatsOnly)
{
    recorded.Connect();
    for (eSampleFormat format : {e_sf_X8R8G8B8, e_sf_A8R8G8B8})
    {
        std::unique_ptr<video_renderer_objects::Texture2D> texture(
            gui.CreateResourceTexture2D(format, true, 16, 32));
        const auto* d3d = dynamic_cast<d3d8_tools::Texture2D*>(texture.get());
        ASSERT_NE(d3d, nullptr);
        EXPECT_NE(d3d->GetD3DBaseTexture(), nullptr);
        EXPECT_EQ(texture->GetSampleFormat(), format);
        // The full chain for 16 x 32 follows the longer side: 32, 16, 8, 4, 2, 1.
        EXPECT_EQ(texture->GetNumLevels(), 6u);
    }
    // An unsupported format gives null rather than an exception, so callers have to check the
    // result.
    EXPECT_EQ(gui.CreateResourceTexture2D(e_sf_L8, false, 16, 16), nullptr);
}

// Adds a connected renderer and three textures that differ in one property each: multi has mip
// levels, single has one level, and opaque also lacks texel alpha. The textures are destroyed
// before the base fixture's renderer, as derived members go first.
class GUIRendererDirect3D8DrawingTest : public GUIRendererDirect3D8Test
{
protected:
    void SetUp() override
    {
        recorded.Connect();
        multi.CreateVideoRendererResource(bed.renderer);
        single.CreateVideoRendererResource(bed.renderer);
        opaque.CreateVideoRendererResource(bed.renderer);
    }

    SignalOperationsManager signalOperations;
    gui::Texture multi{e_sf_A8R8G8B8, true, 4, 4};
    gui::Texture single{e_sf_A8R8G8B8, false, 4, 4};
    gui::Texture opaque{e_sf_X8R8G8B8, false, 4, 4};
    // Seven vertices are just enough for the largest draws the tests expect to succeed, such as a
    // strip of 2 from vertex 3: 3 + 2 + 2 = 7.
    gui::VertexBufferCT quad{7};
    gui::VertexBufferC colored{7};
};

TEST_F(GUIRendererDirect3D8DrawingTest, PrimitivesAreDrawnFromTheCallersBuffer)
{
    gui.Begin();
    device.calls.clear();
    gui.DrawPrimitive(colored, gui::e_pt_triangle_strip, 2, 3);
    // Texturing is off after Begin: nothing to switch.
    EXPECT_EQ(device.calls, (Calls{"DrawPrimitiveUP 5 2 16"}));
    // The device gets the address of the start vertex in the caller's own buffer, so the vertices
    // are not copied first. The stride in the log is 16 bytes for position and colour, and 24 with
    // texture coordinates.
    EXPECT_EQ(device.lastVertices, &colored[3]);
    device.calls.clear();
    gui.DrawPrimitive(multi, quad, gui::e_pt_triangle_fan, 1, 4);
    EXPECT_EQ(device.calls.back(), "DrawPrimitiveUP 6 1 24");
    EXPECT_EQ(device.lastVertices, &quad[4]);
    device.calls.clear();
    // A strip of 2 from vertex 3 needs 7 vertices; a list of 3 needs 9.
    gui::VertexBufferC shorter(6);
    gui.DrawPrimitive(shorter, gui::e_pt_triangle_strip, 2, 3);
    gui.DrawPrimitive(colored, gui::e_pt_triangle_list, 3, 0);
    gui.DrawPrimitive(colored, static_cast<gui::ePrimitiveType>(3), 1, 0);
    // Draws that would read past the buffer, or whose primitive type is not supported, are dropped
    // without an exception.
    EXPECT_EQ(device.Count("DrawPrimitiveUP"), 0u);
    gui.End();
    EXPECT_EQ(gui.Stats().NumDrawPrimitiveColored, 4u);
    // Dropped draws count with the primitives they asked for: 2 + 2 + 3 + 1 = 8.
    EXPECT_EQ(gui.Stats().NumPrimitivesColored, 8u);
    EXPECT_EQ(gui.Stats().NumDrawPrimitiveTextured, 1u);
    EXPECT_EQ(gui.Stats().NumPrimitivesTextured, 1u);
    // Outside the bracket a draw still counts.
    gui.DrawPrimitive(colored, gui::e_pt_triangle_list, 1, 0);
    EXPECT_EQ(gui.Stats().NumDrawPrimitiveColored, 5u);
}

TEST_F(GUIRendererDirect3D8DrawingTest, TextureStateIsSentOnlyWhenItChanges)
{
    gui.Begin();
    device.calls.clear();
    gui.DrawPrimitive(multi, quad, gui::e_pt_triangle_list, 1, 0);
    // 322 is the vertex format with position, colour and one texture coordinate set (2 + 64 +
    // 256); 66 is the same without the texture coordinates.
    EXPECT_EQ(device.calls, (Calls{"SetVertexShader 322", "SetTexture 0",
                                   "SetTextureStageState 0 1 4", "SetTextureStageState 0 4 4",
                                   "SetTextureStageState 0 18 2", "DrawPrimitiveUP 4 1 24"}));
    device.calls.clear();
    gui.DrawPrimitive(multi, quad, gui::e_pt_triangle_list, 1, 0);
    // The same texture with the same settings leaves only the draw itself.
    EXPECT_EQ(device.calls, (Calls{"DrawPrimitiveUP 4 1 24"}));
    EXPECT_EQ(gui.Stats().NumTextureChanges, 1u);

    // One level: no mip filter, sent again on every draw since the texture
    // still reports linear (a new bracket starts with empty caches).
    gui.End();
    gui.Begin();
    device.calls.clear();
    gui.DrawPrimitive(single, quad, gui::e_pt_triangle_list, 1, 0);
    gui.DrawPrimitive(single, quad, gui::e_pt_triangle_list, 1, 0);
    EXPECT_EQ(With(device.calls, "SetTextureStageState 0 18"),
              (Calls{"SetTextureStageState 0 18 0", "SetTextureStageState 0 18 0"}));
    // The texture counts once although its mip filter was sent twice: one change for multi and one
    // for single.
    EXPECT_EQ(gui.Stats().NumTextureChanges, 2u);

    // Without texel alpha the vertex alpha is taken alone.
    device.calls.clear();
    gui.DrawPrimitive(opaque, quad, gui::e_pt_triangle_list, 1, 0);
    EXPECT_EQ(With(device.calls, "SetTextureStageState 0 4"),
              (Calls{"SetTextureStageState 0 4 3"}));

    // A coloured draw switches texturing off and forgets the texture.
    device.calls.clear();
    gui.DrawPrimitive(colored, gui::e_pt_triangle_list, 1, 0);
    // Texturing is switched off by the stage's operation; no SetTexture is sent.
    EXPECT_EQ(device.calls, (Calls{"SetVertexShader 66", "SetTextureStageState 0 1 1",
                                   "DrawPrimitiveUP 4 1 16"}));
    gui.DrawPrimitive(opaque, quad, gui::e_pt_triangle_list, 1, 0);
    // multi, single, opaque, and opaque once more, because the coloured draw between made the
    // renderer forget it.
    EXPECT_EQ(gui.Stats().NumTextureChanges, 4u);
    gui.End();
}

TEST_F(GUIRendererDirect3D8DrawingTest, MipFiltersNeedTheDevicesSupport)
{
    RecordedBed recordedPlain(32, 32);
    recordedPlain.device->editCaps = [](D3DCAPS8& caps)
    {
        // Only the linear mip filter is taken away, yet the texture below, which asks for nearest,
        // must get no mip filter either.
        caps.TextureFilterCaps &= ~D3DPTFILTERCAPS_MIPFLINEAR;
    };
    recordedPlain.Connect();
    D3D8GUIBed& plain = recordedPlain.bed;
    gui::Texture texture(e_sf_A8R8G8B8, true, 4, 4);
    texture.SetMipFilter(gui::Texture::e_f_nearest);
    // The texture needs its resource on the second bed's renderer; the fixture's textures belong
    // to another device.
    texture.CreateVideoRendererResource(plain.renderer);
    plain.GUI().Begin();
    plain.GUI().DrawPrimitive(texture, quad, gui::e_pt_triangle_list, 1, 0);
    plain.GUI().End();
    EXPECT_EQ(With(recordedPlain.device->calls, "SetTextureStageState 0 18"),
              (Calls{"SetTextureStageState 0 18 0"}));

    gui.Begin();
    // The filter is changed after the resource was made and still reaches the device, so it is
    // read at draw time.
    multi.SetMipFilter(gui::Texture::e_f_nearest);
    gui.DrawPrimitive(multi, quad, gui::e_pt_triangle_list, 1, 0);
    gui.End();
    EXPECT_EQ(With(device.calls, "SetTextureStageState 0 18").back(),
              "SetTextureStageState 0 18 1");
}

TEST_F(GUIRendererDirect3D8DrawingTest, TextIsTwoTrianglesPerCharacterInOneDraw)
{
    ContractFont font;
    font.CreateVideoRendererResource(bed.renderer);
    gui::DrawTextParams params(color4b(1, 2, 3, 4), vec2(10, 20), gui::TextMetrics(16.0f));
    gui.Begin();
    device.calls.clear();
    gui.DrawText(font, 0, "", params);
    // Empty text counts as a call but must touch no state, not even the alpha test.
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(gui.Stats().NumDrawText, 1u);
    EXPECT_EQ(gui.Stats().NumPrimitivesTextured, 0u);

    // The second character has the top bit set: glyph 0 of an ASCII font.
    const char text[] = {'A', static_cast<char>(0xC1)};
    // The array has no terminating zero, so the length argument alone says where the text ends.
    gui.DrawText(font, 2, text, params);
    EXPECT_EQ(device.calls.front(), "SetRenderState 15 1");
    // Two characters make four triangles, sent as one list.
    EXPECT_EQ(With(device.calls, "DrawPrimitiveUP"), (Calls{"DrawPrimitiveUP 4 4 24"}));
    const auto* v = static_cast<const gui::VertexCT*>(device.lastVertices);
    // Each glyph is 8 wide and the next one starts 9 further on, which leaves a gap of one: 10 + 9
    // = 19.
    const float x[2] = {10, 19};
    const unsigned char codes[2] = {'A', 0};
    for (int glyph = 0; glyph < 2; ++glyph)
    {
        float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        font.GetGlyphCoords(codes[glyph], u0, u1, v0, v1);
        const float l = x[glyph], r = x[glyph] + 8;
        // Top left, bottom left, top right, then top right, bottom left, bottom right. The height
        // of 16 puts the bottom at 20 + 16 = 36.
        const float expected[6][4] = {{l, 20, u0, v0}, {l, 36, u0, v1}, {r, 20, u1, v0},
                                      {r, 20, u1, v0}, {l, 36, u0, v1}, {r, 36, u1, v1}};
        for (int corner = 0; corner < 6; ++corner)
        {
            const gui::VertexCT& vertex = v[6 * glyph + corner];
            const float* e = expected[corner];
            EXPECT_EQ(vertex.position, vec3(e[0], e[1], 0)) << glyph << corner;
            EXPECT_EQ(vertex.texCoord, vec2(e[2], e[3])) << glyph << corner;
            EXPECT_EQ(vertex.color, color4b(1, 2, 3, 4)) << glyph << corner;
        }
    }
    // Monospaced: every glyph as wide as the mono width.
    gui::DrawTextParams mono = params;
    mono.metrics.mono = true;
    gui.DrawText(font, 2, "Ai", mono);
    // The recorder keeps just the pointer of the last draw, so it has to be fetched again after
    // each DrawText.
    v = static_cast<const gui::VertexCT*>(device.lastVertices);
    const float width = font.CalcGlyphWidth(mono.metrics, 0);
    // Corner 2 is the top right and corner 0 the top left of the first glyph; 8 and 6 are the same
    // corners of the second, six vertices later.
    EXPECT_EQ(v[2].position.x - v[0].position.x, width);
    EXPECT_EQ(v[8].position.x - v[6].position.x, width);
    // A coloured draw switches the alpha test off again.
    device.calls.clear();
    gui.DrawPrimitive(colored, gui::e_pt_triangle_list, 1, 0);
    EXPECT_EQ(device.calls.front(), "SetRenderState 15 0");
    gui.End();
    EXPECT_EQ(gui.Stats().NumDrawText, 3u);
    EXPECT_EQ(gui.Stats().NumTextGlyphs, 4u);
    // Four glyphs of two triangles each; the empty text adds a call to NumDrawText but no glyphs.
    EXPECT_EQ(gui.Stats().NumPrimitivesTextured, 8u);
    // Both texts use the same font texture, so it is bound once.
    EXPECT_EQ(gui.Stats().NumTextureChanges, 1u);
}

} // namespace
} // namespace quillomard::testing_support
