// The pixel offset control pane through the manager's dispatch, with the
// fixture's recording GUI renderer (offset (0, 0) at first): its parts and
// the panel centred in the 640 x 480 window, the arrows (buttons and keys,
// repeats included) stepping the renderer's offset within [-1, 1] and the
// labels following, the granularity's bounds, the pane without a GUI
// renderer, and the mouse passing through outside the panel. In the tests'
// font a label of n characters at the height of 20 is 11.25n - 1.25 wide.
#include "gui_cs0/framecommands.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/label.h"
#include "gui_cs0/pixeloffsetcontrolpane.h"

#include "basetools/stringutils.h"
#include "framework/keyboard.h"
#include "gui/renderer.h"
#include "gui/stdtiletextures.h"

#include "containertest.h"

#include "support/drawnshapes.h"
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::Opened;
using testing_support::RectangleText;
using testing_support::SizedComponent;
using testing_support::TestLook;

namespace
{

// Renders the fields to text so that two tiles compare with one EXPECT_EQ and a failure prints
// both; only the texture name, row, column and transform take part in the comparison.
std::string Tile(const gui::TileParams& tile)
{
    std::ostringstream text;
    text << tile.tileTextureName << ' ' << tile.row << ',' << tile.column << ' '
         << tile.texTransform;
    return text.str();
}

class PixelOffsetPaneTest : public testing_support::ContainerTest
{
protected:
    PixelOffsetPaneTest()
    {
        Make<TestLook<PixelOffsetControlPane>>("cs0/PixelOffsetControlPane");
        Make<TestLook<IconButton>>("cs0/PixelOffsetControlPane/IconButton");
        Make<TestLook<Label>>("cs0/PixelOffsetControlPane/Label");
    }

    // The parts in the order the pane makes them: the layouter, in it the
    // close button, the x-minus, x-plus, y-minus and y-plus buttons, the two labels.
    gui::Component& Part(unsigned int index) { return pane.GetChild(0).GetChild(index); }
    // The cast is unchecked, so the index must stay within 0 to 4; parts 5 and 6 are the labels.
    IconButton& Button(unsigned int index) { return static_cast<IconButton&>(Part(index)); }
    Label& XLabel() { return static_cast<Label&>(Part(5)); }
    Label& YLabel() { return static_cast<Label&>(Part(6)); }

    // Reads the offset back from the renderer and not from the pane, so a test can tell a real
    // change of the renderer from one that only reached the labels.
    gui::Renderer::PixelParams Offset()
    {
        gui::Renderer::PixelParams offset;
        renderer.GetGUIRenderer().GetPixelParams(offset);
        return offset;
    }
    std::string Labels() { return XLabel().GetText() + " " + YLabel().GetText(); }

    // A member initializer runs before the constructor's body, so the pane is made before the
    // three looks that the body makes.
    Opened<PixelOffsetControlPane>& pane = Make<Opened<PixelOffsetControlPane>>();
};

TEST_F(PixelOffsetPaneTest, ANewPaneIsHiddenWithItsPartsAndCentresItsPanelInTheWindow)
{
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_EQ(pane.GetShaderName(), "cs0/PixelOffsetControlPane");
    // Only a look of its own kind will do.
    EXPECT_FALSE(pane.CheckShader(nullptr));
    // The look's name differs from the pane's shader name, so what the check accepts here is the
    // look's type, not its name.
    EXPECT_TRUE(pane.CheckShader(&Make<TestLook<PixelOffsetControlPane>>("own")));
    EXPECT_FALSE(pane.CheckShader(&Make<TestLook<Label>>("other")));
    EXPECT_EQ(pane.GetPixelOffsetGranularity(), 0.125f);
    // Both arrays run parallel to Button(i): entry 0 belongs to the close button, entries 1 to 4
    // to the arrows.
    const unsigned int tiles[] = {0, 3, 4, 5, 6};
    const char* const tips[] = {"Close", "Adjust pixel-offset", "Adjust pixel-offset",
                                "Adjust pixel-offset", "Adjust pixel-offset"};
    for (unsigned int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Button(i).GetShaderName(), "cs0/PixelOffsetControlPane/IconButton");
        EXPECT_EQ(Tile(Button(i).GetTileParams()),
                  Tile(gui::std_tile_textures::MakeTileParams(tiles[i])));
        EXPECT_EQ(Button(i).GetToolTipText(), tips[i]);
        // The arrows act at the press, which the step test below relies on when it reads a label
        // before the release; the close button waits for the release.
        EXPECT_EQ(Button(i).GetStyle(),
                  i == 0 ? gui::Button::e_s_command_at_release : gui::Button::e_s_command_at_press);
    }
    EXPECT_EQ(XLabel().GetToolTipText(), "Pixel-offset-x");
    EXPECT_EQ(YLabel().GetToolTipText(), "Pixel-offset-y");
    EXPECT_EQ(XLabel().GetShaderName(), "cs0/PixelOffsetControlPane/Label");
    EXPECT_EQ(Labels(), "+0.000 +0.000");

    ShowActive(pane);
    EXPECT_EQ(pane.GetPosition(), vec2::ZERO);
    EXPECT_EQ(pane.GetSize(), vec2(640, 480));
    gui::Rectangle panel, left, right, top, bottom;
    pane.GetDrawRectangles(panel, left, right, top, bottom);
    // The panel is centred: (640 - 120) / 2 = 260 and (480 - 120) / 2 = 180. The four lines that
    // follow run along the edges of the window, not of the panel.
    EXPECT_EQ(RectangleText(panel), "260,180 120x120");
    EXPECT_EQ(RectangleText(left), "0,0 1x480");
    EXPECT_EQ(RectangleText(right), "639,0 1x480");
    EXPECT_EQ(RectangleText(top), "0,0 640x1");
    EXPECT_EQ(RectangleText(bottom), "0,479 640x1");
    // Three rows of buttons 20 high, each row centred; the labels share the rest.
    const vec2 buttons[] = {{310, 200}, {290, 200}, {330, 200}, {310, 180}, {310, 220}};
    // The middle row is 3 x 20 = 60 wide and so starts at 320 - 30 = 290, with x-minus, close and
    // x-plus from left to right; y-minus stands above the close button and y-plus below it, as y
    // grows downwards.
    for (unsigned int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Part(i).GetAbsolutePosition(), buttons[i]) << i;
        EXPECT_EQ(Part(i).GetSize(), vec2(20, 20)) << i;
    }
    // A label such as "+0.000" has 6 characters and is 11.25 x 6 - 1.25 = 66.25 wide. The buttons
    // end at y = 240, which leaves 60 of the panel, 30 for each label; a label 20 high centred in
    // its share starts at 240 + 5 = 245, the next at 270 + 5 = 275.
    EXPECT_EQ(XLabel().GetAbsolutePosition(), vec2(320 - 66.25f / 2, 245));
    EXPECT_EQ(YLabel().GetAbsolutePosition(), vec2(320 - 66.25f / 2, 275));

    // Thicker lines, a larger panel; a resized window centres the panel again.
    PixelOffsetControlPane::GeomParams geometry;
    geometry.lineWidth = 3;
    geometry.paneSize = vec2(200, 160);
    pane.SetGeomParams(geometry);
    manager.OnWindowResize(800, 600);
    Sync();
    pane.GetDrawRectangles(panel, left, right, top, bottom);
    EXPECT_EQ(pane.GetPosition(), vec2::ZERO);
    // The new numbers follow the same rule: (800 - 200) / 2 = 300 and (600 - 160) / 2 = 220, and
    // the right line starts at 800 - 3 = 797.
    EXPECT_EQ(RectangleText(panel), "300,220 200x160");
    EXPECT_EQ(RectangleText(right), "797,0 3x600");
    EXPECT_EQ(RectangleText(bottom), "0,597 800x3");
}

TEST_F(PixelOffsetPaneTest, ArrowsStepTheRenderersOffsetWithinOneAndTheLabelsFollow)
{
    ShowActive(pane);
    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* labels;
    };
    // The cases build on each other, each starting from the offset and granularity the one before
    // left, so their order matters. With the step of 0.125, x goes from 0.125 to 0.125 - 3 x 0.125
    // = -0.25, and the held key takes y from 0.125 to 0.125 - 4 x 0.125 = -0.375.
    const Case cases[] = {
        {"ArrowRight", [this] { input.PressKey(Key_ArrowRight); }, "+0.125 +0.000"},
        {"ArrowLeft three times",
         [this]
         {
             for (int i = 0; i < 3; ++i)
                 input.PressKey(Key_ArrowLeft);
         },
         "-0.250 +0.000"},
        {"ArrowDown", [this] { input.PressKey(Key_ArrowDown); }, "-0.250 +0.125"},
        {"ArrowUp held: the press and its three repeats step", [this] { HoldKey(Key_ArrowUp); },
         "-0.250 -0.375"},
        {"the x-plus button, at its press",
         [this]
         {
             input.Press(kLeft, CentreOf(Button(2)));
             // Read between press and release, so a step made only at the release would fail here;
             // the labels checked after the case show that the release adds no second step.
             EXPECT_EQ(XLabel().GetText(), "-0.125");
             input.Release(kLeft, CentreOf(Button(2)));
         },
         "-0.125 -0.375"},
        {"the y-plus button", [this] { Click(Button(4)); }, "-0.125 -0.250"},
        {"from 0.9 one step right is 1",
         [this]
         {
             // Both sums would leave the range, 0.9 + 0.125 = 1.025 and -0.95 - 0.125 = -1.075, so
             // each is cut to its bound.
             renderer.GetGUIRenderer().SetPixelParams(gui::Renderer::PixelParams(0.9f, -0.95f));
             input.PressKey(Key_ArrowRight);
             input.PressKey(Key_ArrowUp);
         },
         "+1.000 -1.000"},
        {"a coarser step",
         [this]
         {
             // The granularity stays at 0.5 for the next case too; here x goes from 1 to 1 - 0.5 =
             // 0.5.
             pane.SetPixelOffsetGranularity(0.5f);
             input.PressKey(Key_ArrowLeft);
         },
         "+0.500 -1.000"},
        {"an offset that is no number starts again from 0",
         [this]
         {
             const float nan = std::numeric_limits<float>::quiet_NaN();
             // The key press itself only brings x back to 0: the step of 0.5 is not added to it,
             // or the label would read +0.500.
             renderer.GetGUIRenderer().SetPixelParams(gui::Renderer::PixelParams(nan, 0.0f));
             input.PressKey(Key_ArrowRight);
         },
         "+0.000 +0.000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(Labels(), c.labels);
        // The labels are also compared with the renderer's own offset in the same format (a sign
        // and three decimals), so labels that moved without the renderer would fail.
        EXPECT_EQ(Labels(), ToStringFix(Offset().x, 6, 3, true, false) + " " +
                                ToStringFix(Offset().y, 6, 3, true, false));
    }

    // Escape hides the pane; commands 8 to 13 are not the pane's.
    for (unsigned int id = 8; id <= 13; ++id)
    {
        // A result of false means that the pane did not handle the command.
        gui::Message_Command command(id);
        EXPECT_FALSE(pane.SendMessageToSelf(command)) << id;
    }
    input.PressKey(Key_Escape);
    EXPECT_FALSE(pane.IsVisible());
}

TEST_F(PixelOffsetPaneTest, TheGranularityIsKeptWithinZeroAndAHalf)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values beyond a bound end at that bound. NaN needs its own row because every ordered
    // comparison with it is false, so a plain clamp could let it through; it has to end at 0. The
    // kept values are exact in binary, which allows EXPECT_EQ on floats.
    const struct
    {
        float given;
        float kept;
    } cases[] = {{0.25f, 0.25f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {-0.1f, 0.0f}, {nan, 0.0f}};
    for (const auto& c : cases)
    {
        pane.SetPixelOffsetGranularity(c.given);
        EXPECT_EQ(pane.GetPixelOffsetGranularity(), c.kept) << c.given;
    }
}

TEST_F(PixelOffsetPaneTest, WithoutAGUIRendererTheArrowsDoNothingAndTheLabelsReadAQuestionMark)
{
    ShowActive(pane);
    // The resources go before the renderer is disconnected, and further down the renderer is
    // connected before they are created again, so the two sequences mirror each other.
    manager.ReleaseVideoResources(false);
    manager.DisconnectVideoRenderer();
    EXPECT_EQ(Labels(), "? ?");
    input.PressKey(Key_ArrowRight);
    EXPECT_EQ(Labels(), "? ?");
    // A renderer again: its offset shows.
    renderer.GetGUIRenderer().SetPixelParams(gui::Renderer::PixelParams(-0.5f, 0.25f));
    // The offset was set on the renderer while it was disconnected, so the labels can only get it
    // by reading the renderer again once it is back.
    manager.ConnectVideoRenderer(renderer);
    manager.CreateVideoResources(false);
    EXPECT_EQ(Labels(), "-0.500 +0.250");
}

TEST_F(PixelOffsetPaneTest, OnlyThePanelTakesTheMouse)
{
    // A component as large as the window, shown before the pane, gives the mouse something to
    // reach wherever the pane lets it through.
    auto& under = Make<SizedComponent>(nullptr, 640.0f, 480.0f);
    under.ShowTopLevel(true, false);
    ShowActive(pane);
    // This point lies within the pane, which fills the window, but outside the panel, which spans
    // 260 to 380 across and 180 to 300 down.
    input.Move(vec2(100, 100));
    EXPECT_EQ(manager.GetMouseOverTarget(), &under);
    // Inside the panel but on no part: in the row from y = 180 to 200 the only button starts at x
    // = 310, so the pane itself is the target.
    input.Move(vec2(270, 190));
    EXPECT_EQ(manager.GetMouseOverTarget(), &pane);
    input.Move(CentreOf(Button(0)));
    EXPECT_EQ(manager.GetMouseOverTarget(), &Button(0));
    Click(Button(0));
    EXPECT_FALSE(pane.IsVisible());
}

} // namespace
