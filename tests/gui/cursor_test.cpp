/*
 * Checks cursors from three sides: the limits on their stored values, the choice between global
 * and private size and colour, and the lookup of named cursors and tile textures through the GUI
 * manager. The fixture supplies a GUI test bed and a recording renderer, so drawing is judged by
 * the list of recorded calls instead of by pixels. For image cursors the order of steps matters:
 * tile parameters are only stored at first, and SyncObjectStates must then find the texture before
 * DrawSelf has anything to draw.
 */
#include "gui/cursor.h"

#include "basetools/exception.h"
#include "dataobjects/sampleformat.h"
#include "gui/imagecursor.h"
#include "gui/tiletexture.h"
#include "support/guitestbed.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;
using testing_support::GUITestBed;

namespace
{

// Makes the renderer-change handler public so that a test can call it directly. The class name and
// its namespace also appear in the exception text expected further down, so renaming or moving the
// class breaks that check.
class TestImageCursor : public ImageCursor
{
public:
    using ImageCursor::ImageCursor;
    using ImageCursor::OnVideoRendererChanged;
};

// The global size and colour are process-wide: each test leaves them as it found them.
class CursorTest : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so the saved values are still readable here.
    ~CursorTest() override
    {
        Cursor::SetGlobalSize(m_globalSize);
        Cursor::SetGlobalColor(m_globalColor);
    }

    GUITestBed gui;
    testing_support::TestVideoRenderer videoRenderer;

private:
    // Read while the fixture is constructed, thus before the test body changes anything.
    vec2 m_globalSize = Cursor::GetGlobalSize();
    color4b m_globalColor = Cursor::GetGlobalColor();
};

const color4b kRed(255, 0, 0, 255);
const color4b kBlue(0, 0, 255, 128);

} // namespace

TEST_F(CursorTest, HotSpotAndSizesAreKeptWithinTheirLimits)
{
    // Hot spots are held to 0..1 on each axis and sizes to at least 1: (-1, 2) is stored as (0, 1)
    // and the size (1, -4) as (1, 1), while (32, 8) passes unchanged.
    struct Case
    {
        vec2 hotSpot, size;
        vec2 storedHotSpot, storedSize;
    };
    const Case cases[] = {
        {{-1, 2}, {0, 0.5f}, {0, 1}, {1, 1}},
        {{0.25f, 0.75f}, {32, 8}, {0.25f, 0.75f}, {32, 8}},
        {{1, 0}, {1, -4}, {1, 0}, {1, 1}},
    };
    for (const Case& c : cases)
    {
        Cursor cursor("c", c.hotSpot, c.size, kRed);
        EXPECT_EQ(cursor.GetHotSpot(), c.storedHotSpot);
        EXPECT_EQ(cursor.GetPrivateSize(), c.storedSize);
        cursor.SetHotSpot(c.hotSpot);
        // Passing false keeps the private size out of use, yet the value is still stored and
        // limited.
        cursor.SetPrivateSize(false, c.size);
        EXPECT_EQ(cursor.GetHotSpot(), c.storedHotSpot);
        EXPECT_EQ(cursor.GetPrivateSize(), c.storedSize);
        Cursor::SetGlobalSize(c.size);
        EXPECT_EQ(Cursor::GetGlobalSize(), c.storedSize);
    }
    const Cursor plain;
    EXPECT_EQ(plain.GetName(), "");
    EXPECT_EQ(plain.GetHotSpot(), vec2::ZERO);
    EXPECT_EQ(plain.GetPrivateSize(), vec2(16, 16));
    EXPECT_EQ(plain.GetPrivateColor(), color4b::WHITE);
}

TEST_F(CursorTest, CursorsDrawWithTheGlobalValuesUntilToldToUseTheirOwn)
{
    Cursor::SetGlobalSize(vec2(16, 16));
    Cursor::SetGlobalColor(color4b::WHITE);
    Cursor cursor("arrow", vec2::ZERO, vec2(32, 32), kRed);
    // The 32 x 32 and red given to the constructor are only stored; neither is active until its
    // setter is called with true.
    EXPECT_FALSE(cursor.IsUsingPrivateSize() || cursor.IsUsingPrivateColor());
    EXPECT_EQ(cursor.GetActiveSize(), vec2(16, 16));
    EXPECT_EQ(cursor.GetActiveColor(), color4b::WHITE);

    cursor.SetPrivateSize(false, vec2(40, 20));
    EXPECT_EQ(cursor.GetPrivateSize(), vec2(40, 20));
    EXPECT_EQ(cursor.GetActiveSize(), vec2(16, 16));
    // The active size follows the global one as it changes, so it is not a copy taken at
    // construction.
    Cursor::SetGlobalSize(vec2(24, 24));
    EXPECT_EQ(cursor.GetActiveSize(), vec2(24, 24));
    cursor.SetPrivateSize(true, vec2(40, 20));
    cursor.SetPrivateColor(true, kBlue);
    EXPECT_EQ(cursor.GetActiveSize(), vec2(40, 20));
    EXPECT_EQ(cursor.GetActiveColor(), kBlue);
    Cursor::SetGlobalColor(kRed);
    EXPECT_EQ(cursor.GetActiveColor(), kBlue);

    // The wedge: its tip at the top-left corner.
    testing_support::RecordingGUIRenderer& renderer = videoRenderer.Recorder();
    renderer.Begin();
    cursor.DrawSelf(renderer);
    renderer.End();
    ASSERT_EQ(renderer.CallNames(),
              (std::vector<std::string>{"Begin", "DrawPrimitiveColored", "End"}));
    // Index 0 is Begin, so the draw is at 1. The ASSERT above ends the test early if the list has
    // another shape.
    const auto& call = renderer.calls[1];
    EXPECT_EQ(call.type, e_pt_triangle_list);
    EXPECT_EQ(call.count, 1u);
    EXPECT_EQ(call.first, 0u);
    ASSERT_EQ(call.colored.size(), 3u);
    // The wedge scales with the active size: its other two corners lie at (0.7, 1) and (1, 0.7) of
    // it, so 40 x 20 gives (28, 20) and (40, 14).
    const vec3 corners[] = {vec3(0, 0, 0), vec3(28, 20, 0), vec3(40, 14, 0)};
    for (unsigned int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(call.colored[i].position.x, corners[i].x) << i;
        EXPECT_EQ(call.colored[i].position.y, corners[i].y) << i;
        EXPECT_EQ(call.colored[i].position.z, 0.0f) << i;
        EXPECT_EQ(call.colored[i].color, kBlue) << i;
    }

    // A copy keeps using its own values.
    Cursor copy(cursor);
    EXPECT_TRUE(copy.IsUsingPrivateSize());
    EXPECT_EQ(copy.GetActiveSize(), vec2(40, 20));
    // Copying does not displace the original: the lookup by name still gives the first cursor.
    EXPECT_EQ(gui.manager.GetCursor("arrow"), &cursor);
}

TEST_F(CursorTest, CursorsAreFoundByNameWhileTheyLive)
{
    auto* cursor = new Cursor("hand", vec2::ZERO, vec2::ONE, kRed);
    EXPECT_EQ(gui.manager.GetCursor("hand"), cursor);
    EXPECT_EQ(gui.manager.GetCursor(""), nullptr);
    // A rename takes effect in the lookup at once, with no sync in between, and the old name stops
    // matching.
    cursor->SetName("finger");
    EXPECT_EQ(gui.manager.GetCursor("hand"), nullptr);
    EXPECT_EQ(gui.manager.GetCursor("finger"), cursor);
    delete cursor;
    EXPECT_EQ(gui.manager.GetCursor("finger"), nullptr);
}

TEST_F(CursorTest, ImageCursorDrawsItsTileOnceTheTextureIsFound)
{
    auto* const tiles = new TileTexture(e_sf_A8R8G8B8, false, 128, 128, 4, 4);
    gui.manager.RegisterTileTexture("std/cursors", tiles);
    Cursor::SetGlobalSize(vec2(16, 16));
    Cursor::SetGlobalColor(color4b::WHITE);
    TestImageCursor cursor("move", TileParams("std/cursors", 1, 2, RectangleCT::e_tt_rotate_half),
                           vec2(0.5f, 0.5f), vec2(32, 32), kRed);
    // The texture is already registered, but it is not looked up before the first sync. The
    // rectangle has the global size and colour from the start.
    EXPECT_EQ(cursor.GetTileTexture(), nullptr);
    EXPECT_EQ(cursor.GetRectangle().width, 16.0f);
    EXPECT_EQ(cursor.GetRectangle().colorTopLeft, color4b::WHITE);

    testing_support::RecordingGUIRenderer& renderer = videoRenderer.Recorder();
    renderer.Begin();
    cursor.DrawSelf(renderer);
    // Without a texture DrawSelf records nothing; the single call is Begin.
    EXPECT_EQ(renderer.calls.size(), 1u);

    gui.manager.SyncObjectStates();
    ASSERT_EQ(cursor.GetTileTexture(), tiles);
    const RectangleCT& r = cursor.GetRectangle();
    // Row 1, column 2 of a 4 x 4 grid: u runs from 2/4 to 3/4 and v from 1/4 to 2/4. The half turn
    // is kept apart in texTransform and does not swap these values.
    EXPECT_EQ(r.u0, 0.5f);
    EXPECT_EQ(r.u1, 0.75f);
    EXPECT_EQ(r.v0, 0.25f);
    EXPECT_EQ(r.v1, 0.5f);
    EXPECT_EQ(r.texTransform, RectangleCT::e_tt_rotate_half);
    cursor.DrawSelf(renderer);
    renderer.End();
    ASSERT_EQ(renderer.calls.size(), 3u);
    EXPECT_EQ(renderer.calls[1].name, "DrawPrimitiveTextured");
    EXPECT_EQ(renderer.calls[1].texture, static_cast<const Texture*>(tiles));

    // The global size and colour reach the rectangle at the next sync only.
    Cursor::SetGlobalSize(vec2(20, 10));
    Cursor::SetGlobalColor(kBlue);
    EXPECT_EQ(cursor.GetRectangle().width, 16.0f);
    gui.manager.SyncObjectStates();
    EXPECT_EQ(cursor.GetRectangle().width, 20.0f);
    EXPECT_EQ(cursor.GetRectangle().height, 10.0f);
    EXPECT_EQ(cursor.GetRectangle().colorBottomRight, kBlue);
    // Private values at once.
    cursor.SetPrivateColor(true, kRed);
    cursor.SetPrivateSize(true, vec2(8, 8));
    EXPECT_EQ(cursor.GetRectangle().colorTopRight, kRed);
    EXPECT_EQ(cursor.GetRectangle().width, 8.0f);

    // Other tile params are looked up at the next sync; a renderer change drops
    // the texture until then.
    cursor.SetTileParams(TileParams("std/cursors", 3, 0));
    cursor.OnVideoRendererChanged(nullptr);
    EXPECT_EQ(cursor.GetTileTexture(), nullptr);
    gui.manager.SyncObjectStates();
    // Column 0 gives u0 = 0 and row 3 gives v0 = 3/4; the omitted transform falls back to none.
    EXPECT_EQ(cursor.GetRectangle().u0, 0.0f);
    EXPECT_EQ(cursor.GetRectangle().v0, 0.75f);
    EXPECT_EQ(cursor.GetRectangle().texTransform, RectangleCT::e_tt_none);

    // An unknown texture name fails the sync and leaves no texture.
    cursor.SetTileParams(TileParams("nothing", 0, 0));
    try
    {
        gui.manager.SyncObjectStates();
        ADD_FAILURE() << "no exception";
    }
    catch (const GUIException& e)
    {
        // Only the start of the message is compared, since the address after @0x can differ from
        // run to run.
        EXPECT_TRUE(e.GetMessage().starts_with("Missing tile-texture for: "
                                               "(anonymous namespace)::TestImageCursor@0x"))
            << e.GetMessage();
    }
    EXPECT_EQ(cursor.GetTileTexture(), nullptr);
    // A failed sync is not final: once the name is known again, the next sync finds the texture.
    cursor.SetTileParams(TileParams("std/cursors", 0, 0));
    gui.manager.SyncObjectStates();
    EXPECT_EQ(cursor.GetTileTexture(), tiles);

    const ImageCursor plain;
    EXPECT_EQ(plain.GetTileParams().tileTextureName, "");
    EXPECT_EQ(plain.GetTileParams().row, 0u);
    EXPECT_EQ(plain.GetPrivateSize(), vec2(16, 16));
}
