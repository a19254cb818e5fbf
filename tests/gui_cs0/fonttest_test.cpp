// The font viewer through the manager's dispatch, over the fixture's two
// registered fonts (ContractFont: a 128-glyph font texture of 8 rows of 16
// tiles) and a plain font of the test's own: the font it shows and steps
// to, its tool tip, what it draws (background, grid, tiles, glyph
// boundaries, or glyphs as texts), its keys and right button, and the cell
// size's bounds.
#include "gui_cs0/fonttest.h"

#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "gui/font.h"
#include "gui/messages.h"
#include "gui/renderer.h"
#include "gui/textmetrics.h"
#include "support/drawnshapes.h"
#include "support/guisettest.h"
#include "support/guitestbed.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::DrawnShape;

namespace
{

constexpr const char* kCommands =
    "\nCommands:\n Space - next font\n Esc - close\n NumPad-/+ - adjust cell-size\n G - toggle "
    "grid\n";

// A font that is no font texture: every glyph half as wide as the text is
// high; its texts are recorded as the renderer's calls are.
class PlainFont : public gui::Font
{
public:
    PlainFont() { SetFamilyName("Plain"); }

    void CreateVideoRendererResource(VideoRenderer&) override {}
    void ReleaseVideoRendererResource() override {}
    void DrawText(gui::Renderer&, unsigned int length, const char* chars,
                  const gui::DrawTextParams& params) const override
    {
        std::ostringstream text;
        text << int(static_cast<unsigned char>(chars[0])) << '/' << length << " at "
             << params.position.x << ',' << params.position.y << " height "
             << params.metrics.height;
        drawn.push_back(text.str());
    }
    float CalcGlyphWidth(const gui::TextMetrics& metrics, char) const override
    {
        return metrics.height * 0.5f;
    }
    float CalcTextWidth(const gui::TextMetrics& metrics, unsigned int length,
                        const char*) const override
    {
        return metrics.height * 0.5f * static_cast<float>(length);
    }
    void CalcTextWidths(std::vector<float>&, const gui::TextMetrics&, unsigned int,
                        const char*) const override
    {
    }
    void CalcMaxVisibleText(unsigned int& count, float& width, float, const gui::TextMetrics&,
                            unsigned int, const char*) const override
    {
        count = 0;
        width = 0;
    }

    mutable std::vector<std::string> drawn;
};

class FontTestTest : public testing_support::GUISetTest
{
protected:
    // Shown at (10, 10), active and laid out.
    FontTest& Open()
    {
        auto& viewer = Make<FontTest>();
        viewer.SetPosition(10, 10);
        viewer.ShowTopLevel(true, true);
        viewer.ActivateTopLevel(true);
        Sync();
        return viewer;
    }
    // How many shapes of each kind a draw made, and the described ones
    // among them from the first of a kind.
    std::vector<DrawnShape> Shapes() { return testing_support::ReadShapes(Draw()); }
    static unsigned int Count(const std::vector<DrawnShape>& shapes, DrawnShape::Kind kind)
    {
        unsigned int count = 0;
        for (const DrawnShape& shape : shapes)
            count += shape.kind == kind ? 1 : 0;
        return count;
    }
    static std::string Nth(const std::vector<DrawnShape>& shapes, DrawnShape::Kind kind,
                           unsigned int n)
    {
        for (const DrawnShape& shape : shapes)
            if (shape.kind == kind && n-- == 0)
                return testing_support::Describe(shape);
        return "none";
    }
};

TEST_F(FontTestTest, ANewViewerShowsTheFirstRegisteredFontInSixteenCellsEachWay)
{
    FontTest& viewer = Open();
    EXPECT_EQ(viewer.GetFontName(), "std/console");
    EXPECT_EQ(viewer.GetSize(), vec2(512, 512));
    EXPECT_EQ(viewer.GetShaderName(), "");
    EXPECT_EQ(viewer.GetDefaultCommandArea(), gui::e_ca_caption);
    EXPECT_EQ(viewer.GetToolTipText(),
              std::string("FontName: std/console\nClassName: "
                          "quillomard::testing_support::ContractFont\nFontInfo: Arial, 128 "
                          "glyphs\nCellSize: 32") +
                  kCommands + " RMB - glyph boundaries [hide/monospace/varpitch]");

    // The background, the grid of 16 x 16 frames, the 8 x 16 tiles.
    std::vector<DrawnShape> shapes = Shapes();
    EXPECT_EQ(Nth(shapes, DrawnShape::e_box, 0), "box 0,0 512x512 0,0,128,255");
    EXPECT_EQ(Count(shapes, DrawnShape::e_frame), 256u);
    EXPECT_EQ(Nth(shapes, DrawnShape::e_frame, 17), "frame 32,32 32x32 width 1 128,128,128,255");
    EXPECT_EQ(Count(shapes, DrawnShape::e_tile), 128u);
    EXPECT_EQ(Nth(shapes, DrawnShape::e_tile, 17),
              "tile 32,32 32x32 255,255,255,255 uv 0.0625,0.125 0.125,0.25");

    // Without the grid; with the proportional boundaries of the 128 glyphs,
    // scaled to half the height for the 8 rows.
    input.PressKey(Key_G);
    EXPECT_FALSE(viewer.GetDrawGrid());
    viewer.SetBoxDisplayMode(FontTest::BoxVarPitch);
    shapes = Shapes();
    EXPECT_EQ(Count(shapes, DrawnShape::e_frame), 128u);
    EXPECT_EQ(Nth(shapes, DrawnShape::e_frame, 17), "frame 40,32 16x32 width 1 0,255,0,255");
}

TEST_F(FontTestTest, TheRightButtonCyclesTheBoundariesAndOtherModesAreHidden)
{
    FontTest& viewer = Open();
    const vec2 at = CentreOf(viewer);
    std::vector<FontTest::eBoxDisplayMode> modes;
    for (int click = 0; click < 4; ++click)
    {
        input.Press(eMouseButton(1), at);
        input.Release(eMouseButton(1), at);
        modes.push_back(viewer.GetBoxDisplayMode());
    }
    EXPECT_EQ(modes,
              (std::vector<FontTest::eBoxDisplayMode>{FontTest::BoxMonospace, FontTest::BoxVarPitch,
                                                      FontTest::BoxHide, FontTest::BoxMonospace}));
    EXPECT_EQ(Nth(Shapes(), DrawnShape::e_frame, 256 + 17),
              "frame 40,32 16x32 width 1 255,0,0,255");
    for (unsigned int outside : {3u, 5u, 0xFFFFFFFFu})
    {
        viewer.SetBoxDisplayMode(FontTest::eBoxDisplayMode(outside));
        EXPECT_EQ(viewer.GetBoxDisplayMode(), FontTest::BoxHide) << outside;
    }
}

TEST_F(FontTestTest, KeysStepThroughTheFontsResizeTheCellsWithinTheirBoundsAndClose)
{
    FontTest& viewer = Open();
    input.PressKey(Key_Space);
    EXPECT_EQ(viewer.GetFontName(), "std/default");
    input.PressKey(Key_Space);
    EXPECT_EQ(viewer.GetFontName(), "std/console") << "around the list";

    // Held, the number pad's keys step at every repeat, within 8 and 48.
    const struct
    {
        float from;
        eKey key;
        int presses;
        float to;
    } cases[] = {{32, Key_NumAdd, 1, 33},
                 {47, Key_NumAdd, 3, 48},
                 {48, Key_NumAdd, 1, 48},
                 {9, Key_NumSubtract, 3, 8},
                 {8, Key_NumSubtract, 1, 8}};
    for (const auto& c : cases)
    {
        viewer.SetGeomParams({c.from});
        for (int i = 0; i < c.presses; ++i)
            input.PressKey(c.key);
        EXPECT_EQ(viewer.GetGeomParams().cellSize, c.to) << c.from;
        EXPECT_EQ(viewer.GetSize(), vec2(16 * c.to, 16 * c.to));
    }
    EXPECT_NE(viewer.GetToolTipText().find("\nCellSize: 8\n"), std::string::npos);
    input.Key(Key_NumAdd, true);
    input.Frame();
    input.Frame(0.25);
    input.Frame(0.025);
    input.Key(Key_NumAdd, false);
    input.Frame();
    EXPECT_EQ(viewer.GetGeomParams().cellSize, 11.0f) << "a press and two repeats";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float size : {100.0f, -3.0f, nan})
    {
        viewer.SetGeomParams({size});
        EXPECT_EQ(viewer.GetGeomParams().cellSize, size > 48 ? 48.0f : 8.0f) << size;
    }

    // Escape closes a top-level viewer, and leaves one with a parent alone.
    auto& parent = Make<testing_support::SizedComponent>(nullptr, 600.0f, 600.0f);
    FontTest& child = Make<FontTest>();
    parent.Attach(child);
    gui::Message_KeyboardKey escape(Key_Escape);
    EXPECT_FALSE(child.SendMessageToSelf(escape));
    input.PressKey(Key_Escape);
    EXPECT_FALSE(viewer.IsVisible());
}

TEST_F(FontTestTest, AFontThatIsNoTextureDrawsItsGlyphsCentredInTheirCells)
{
    auto* plain = new PlainFont;
    plain->SetAsciiSubsetOnly(false);
    manager.RegisterFont("test/plain", plain);
    FontTest& viewer = Open();
    viewer.SetGeomParams({20});
    input.PressKey(Key_Space);
    input.PressKey(Key_Space);
    ASSERT_EQ(viewer.GetFontName(), "test/plain");
    Sync();
    // No boundaries to offer.
    const std::string tip = viewer.GetToolTipText();
    EXPECT_TRUE(tip.starts_with("FontName: test/plain\nClassName: ")) << tip;
    EXPECT_NE(tip.find("PlainFont\nFontInfo: Plain, 256 glyphs\nCellSize: 20\n"), std::string::npos)
        << tip;
    EXPECT_TRUE(tip.ends_with(kCommands)) << tip;
    plain->drawn.clear();
    const std::vector<DrawnShape> shapes = Shapes();
    EXPECT_EQ(Count(shapes, DrawnShape::e_tile), 0u);
    ASSERT_EQ(plain->drawn.size(), 256u);
    EXPECT_EQ(plain->drawn[0], "0/1 at 5,0 height 20");
    EXPECT_EQ(plain->drawn[17], "17/1 at 25,20 height 20");
    EXPECT_EQ(plain->drawn[255], "255/1 at 305,300 height 20");

    // A shown font that leaves the list: the viewer steps to the first one.
    manager.UnregisterFont("test/plain");
    Sync();
    EXPECT_EQ(viewer.GetFontName(), "std/console");
    EXPECT_NE(viewer.GetFont(), nullptr);
}

TEST_F(FontTestTest, WithoutAnyFontTheViewerDrawsItsBackgroundOnly)
{
    manager.UnregisterAllFonts();
    FontTest& viewer = Open();
    EXPECT_EQ(viewer.GetFontName(), "");
    EXPECT_EQ(viewer.GetFont(), nullptr);
    EXPECT_EQ(viewer.GetToolTipText(),
              std::string("FontName: \nClassName: \nFontInfo: \nCellSize: 32") + kCommands);
    const std::vector<DrawnShape> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(testing_support::Describe(shapes[0]), "box 0,0 512x512 0,0,128,255");
    input.PressKey(Key_Space);
    EXPECT_EQ(viewer.GetFontName(), "");

    // The tool tip's area: a cell around the mouse.
    gui::ToolTipParams params;
    params.position = vec2(100, 90);
    gui::Message_ServiceCommand_ToolTip ask(gui::e_ttsc_query_params, &params);
    EXPECT_TRUE(viewer.SendMessageToSelf(ask));
    EXPECT_EQ(params.areaPosition, vec2(84, 74));
    EXPECT_EQ(params.areaSize, vec2(32, 32));
}

} // namespace
