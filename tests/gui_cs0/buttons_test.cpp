// Text and icon buttons: a text button's lines and size from its text
// measured with its look's font (the fixture's ContractFont: at the default
// text height of 18 a glyph is 9 pixels wide and glyphs are 1.125 apart),
// the look each style chooses, the icon rectangle and tile of an icon
// button, and their commands through the manager's dispatch.
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/textbutton.h"

#include "gui/stdtiletextures.h"
#include "gui/tiletexture.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::Opened;
using testing_support::TestLook;

namespace
{

constexpr gui::Button::eStyle kPress = gui::Button::e_s_command_at_press;
constexpr gui::Button::eStyle kPush = gui::Button::e_s_command_at_release;
constexpr gui::Button::eStyle kToggle = gui::Button::e_s_toggle;
constexpr gui::Button::eStyle kRadio = gui::Button::e_s_radio;

class TextButtonTest : public testing_support::GUISetTest
{
protected:
    // There is no separate radio look, because radio buttons use the toggle one.
    TextButtonTest()
    {
        for (const char* name :
             {"cs0/TextButton.Press", "cs0/TextButton.Push", "cs0/TextButton.Toggle"})
            Make<TestLook<TextButton>>(name);
    }
};

// The text width is the widest line: n glyphs take 9n + 1.125(n - 1), so "ABCD" takes 36 + 3.375 =
// 39.375. The margins add 16 to it by default. The height is one text height plus a spaced text
// height for each further line, so two lines at spacing 1.5 give 18 + 27 = 45. The minimum size
// then applies to each dimension separately. A newline ends a line rather than starting one, so
// "A\n" has one line and "\n" a single empty one.
TEST_F(TextButtonTest, LinesAndSizeFollowTheTextMeasuredWithTheLooksFont)
{
    struct Case
    {
        const char* text;
        // Edits a default GeomParams in place, so a row names only the values it changes.
        std::function<void(TextButton::GeomParams&)> geometry;
        std::vector<std::string> lines;
        std::vector<float> widths;
        vec2 textSize;
        vec2 size;
    };
    const auto defaults = [](TextButton::GeomParams&) {
    };
    const Case cases[] = {
        // No line: only the margins and the minimum height are left.
        {"", defaults, {}, {}, vec2(0, 18), vec2(16, 24)},
        {"A", defaults, {"A"}, {9}, vec2(9, 18), vec2(25, 24)},
        {"A\n", defaults, {"A"}, {9}, vec2(9, 18), vec2(25, 24)},
        {"\n", defaults, {""}, {0}, vec2(0, 18), vec2(16, 24)},
        {"A\n\nAB",
         defaults,
         {"A", "", "AB"},
         {9, 0, 19.125f},
         vec2(19.125f, 54),
         vec2(35.125f, 54)},
        {"AB\nABCD",
         defaults,
         {"AB", "ABCD"},
         {19.125f, 39.375f},
         vec2(39.375f, 36),
         vec2(55.375f, 36)},
        // A carriage return is a character like any other.
        {"A\r\nB", defaults, {"A\r", "B"}, {19.125f, 9}, vec2(19.125f, 36), vec2(35.125f, 36)},
        {"A\nA",
         [](TextButton::GeomParams& g) { g.lineSpacing = 1.5f; },
         {"A", "A"},
         {9, 9},
         vec2(9, 45),
         vec2(25, 45)},
        {"AA",
         [](TextButton::GeomParams& g) { g.textHeight = 16; },
         {"AA"},
         {17},
         vec2(17, 16),
         vec2(33, 24)},
        {"A",
         [](TextButton::GeomParams& g)
         {
             // The text is 9 x 18, so with no margin both dimensions come from the minimum size.
             g.marginX = 0;
             g.minSize = vec2(100, 30);
         },
         {"A"},
         {9},
         vec2(9, 18),
         vec2(100, 30)},
    };
    for (const Case& c : cases)
    {
        // Printing as a std::string escapes line ends and puts quotes round the empty text, so
        // each row can be told apart in a failure message.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        TextButton& button = Make<TextButton>();
        TextButton::GeomParams geometry;
        c.geometry(geometry);
        button.SetGeomParams(geometry);
        button.SetText(c.text);
        EXPECT_EQ(button.GetText(), c.text);
        EXPECT_EQ(button.GetTextLines(), c.lines);
        // An ASSERT, because the loop below indexes the button's lines by the expected count.
        ASSERT_EQ(button.GetNumTextLines(), c.lines.size());
        // SetText has already split the text into lines, but the widths need the look's font and
        // wait for the sync.
        EXPECT_EQ(button.GetTextSize(), vec2::ZERO) << "not measured before the sync";
        Sync();
        for (unsigned int i = 0; i < c.lines.size(); ++i)
        {
            EXPECT_EQ(button.GetTextLine(i), c.lines[i]);
            EXPECT_FLOAT_EQ(button.GetTextLineWidth(i), c.widths[i]) << i;
        }
        EXPECT_EQ(button.GetTextSize(), c.textSize);
        EXPECT_EQ(button.GetSize(), c.size);
        delete &button;
    }
}

TEST_F(TextButtonTest, WithoutALookOrItsFontTheButtonKeepsItsSize)
{
    TextButton& button = Make<TextButton>(nullptr, nullptr, 0, kPush, 0, "AB");
    Sync();
    // 19.125 + 16 = 35.125 wide, and 24 high from the minimum.
    const vec2 measured = button.GetSize();

    // A look without a font: the new text is split, but nothing is measured.
    Make<TestLook<TextButton>>("no font", gui::TextAttributes());
    button.SetShaderName("no font");
    button.SetText("ABCD\nA");
    Sync();
    EXPECT_EQ(button.GetNumTextLines(), 2u);
    EXPECT_EQ(button.GetSize(), measured);
    // Still the size of the old "AB", although the lines are already those of the new text.
    EXPECT_EQ(button.GetTextSize(), vec2(19.125f, 18));
    // The second line is new with this text and has never been measured, so its width is zero.
    EXPECT_EQ(button.GetTextLineWidth(1), 0.0f);

    // A font the manager does not know fails the sync.
    Make<TestLook<TextButton>>("unknown font", gui::TextAttributes("no such font"));
    // The button still uses the look without a font, so the mere presence of this look is enough
    // to fail the sync.
    EXPECT_TRUE(SyncError().starts_with("Missing font for: "));
}

TEST_F(TextButtonTest, TheStyleAtConstructionChoosesTheLook)
{
    // Toggle, radio and the cast value 7 share one look; only press and release have their own.
    const std::pair<gui::Button::eStyle, const char*> cases[] = {
        {kPress, "cs0/TextButton.Press"},
        {kPush, "cs0/TextButton.Push"},
        {kToggle, "cs0/TextButton.Toggle"},
        {kRadio, "cs0/TextButton.Toggle"},
        {gui::Button::eStyle(7), "cs0/TextButton.Toggle"},
    };
    for (const auto& [style, look] : cases)
    {
        const TextButton& text = Make<TextButton>(nullptr, nullptr, 0, style);
        const IconButton& icon = Make<IconButton>(nullptr, nullptr, 0, style);
        EXPECT_EQ(text.GetShaderName(), look) << style;
        // Replaces the four characters from index 4, so "cs0/TextButton.Push" becomes
        // "cs0/IconButton.Push".
        EXPECT_EQ(icon.GetShaderName(), std::string(look).replace(4, 4, "Icon")) << style;
    }
    TextButton& later = Make<TextButton>(nullptr, nullptr, 0, kPush);
    // The look is chosen once, at construction; a later change of style leaves the name alone.
    later.SetStyle(kToggle);
    EXPECT_EQ(later.GetShaderName(), "cs0/TextButton.Push");
}

// The style's moment of sending, through the manager's dispatch.
TEST_F(TextButtonTest, ClicksSendTheCommandToTheTarget)
{
    TextButton& push = Make<TextButton>(nullptr, &target, 7, kPush, 0, "push");
    TextButton& press = Make<TextButton>(nullptr, &target, 8, kPress, 0, "press");
    TextButton& idle = Make<TextButton>(nullptr, nullptr, 9, kPush, 0, "no target");
    push.SetPosition(10, 10);
    press.SetPosition(10, 100);
    idle.SetPosition(10, 200);
    // Gives the buttons their measured sizes, which CentreOf needs to aim the clicks.
    Sync();
    input.Press(kLeft, CentreOf(push));
    // Nothing is sent while the button is held; the command comes with the release.
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
    input.Release(kLeft, CentreOf(push));
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{7});
    input.Press(kLeft, CentreOf(press));
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{8});
    input.Release(kLeft, CentreOf(press));
    Click(idle);
    // Covers two things at once: releasing the press button sends no second command, and a button
    // without a target sends none to this one.
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

class IconButtonTest : public testing_support::GUISetTest
{
protected:
    // Only the push look is made here; the toggle test adds its own.
    IconButtonTest() { Make<TestLook<IconButton>>("cs0/IconButton.Push"); }
};

TEST_F(IconButtonTest, TheIconIsCentredAndFollowsTheGeometryAtTheNextUpdate)
{
    IconButton& button = Make<IconButton>();
    EXPECT_EQ(button.GetTileTexture(), nullptr);
    EXPECT_EQ(SyncError(), "") << "an empty tile name is no error";
    EXPECT_EQ(button.GetTileTexture(), nullptr);
    EXPECT_EQ(button.GetSize(), vec2(36, 36));
    // A reference into the button, so the checks below see each update without fetching it again.
    const gui::RectangleCT& icon = button.GetTileRectangle();
    // Centred: (36 - 28) / 2 = 4 on both axes.
    EXPECT_EQ(vec2(icon.x, icon.y), vec2(4, 4));
    EXPECT_EQ(vec2(icon.width, icon.height), vec2(28, 28));

    IconButton::GeomParams geometry;
    geometry.size = vec2(40, 30);
    geometry.iconSize = vec2(16, 20);
    button.SetGeomParams(geometry);
    EXPECT_EQ(vec2(icon.x, icon.y), vec2(4, 4)) << "not before the geometry update";
    Sync();
    EXPECT_EQ(button.GetSize(), vec2(40, 30));
    // (40 - 16) / 2 = 12 across and (30 - 20) / 2 = 5 down.
    EXPECT_EQ(vec2(icon.x, icon.y), vec2(12, 5));
    EXPECT_EQ(vec2(icon.width, icon.height), vec2(16, 20));
    // An icon larger than the button sticks out on every side.
    geometry.iconSize = vec2(50, 30);
    button.SetGeomParams(geometry);
    Sync();
    // (40 - 50) / 2 = -5 across, with no clamping to zero; the heights are equal, so the offset
    // down is 0.
    EXPECT_EQ(vec2(icon.x, icon.y), vec2(-5, 0));
}

TEST_F(IconButtonTest, TheTileIsResolvedByNameIntoTheIconsTextureArea)
{
    const gui::TileParams tile("std/set0", 1, 2, gui::RectangleCT::e_tt_rotate_half);
    IconButton& button = Make<IconButton>(nullptr, nullptr, 0, kPush, 0, tile);
    EXPECT_EQ(button.GetTileParams().tileTextureName, "std/set0");
    Sync();
    EXPECT_EQ(button.GetTileTexture(), manager.GetTileTexture("std/set0"));
    const gui::RectangleCT& icon = button.GetTileRectangle();
    // Each tile covers a quarter of the texture each way: the 2 gives u from 2/4 to 3/4, and the 1
    // gives v from 1/4 to 2/4.
    EXPECT_EQ(icon.u0, 0.5f);
    EXPECT_EQ(icon.u1, 0.75f);
    EXPECT_EQ(icon.v0, 0.25f);
    EXPECT_EQ(icon.v1, 0.5f);
    EXPECT_EQ(icon.texTransform, gui::RectangleCT::e_tt_rotate_half);

    button.SetTileParams(gui::std_tile_textures::MakeTileParams(3));
    Sync();
    // Tile 3 is the last of the first row, and its parameters bring their own mirroring in place
    // of the half turn.
    EXPECT_EQ(icon.u0, 0.75f);
    EXPECT_EQ(icon.v0, 0.0f);
    EXPECT_EQ(icon.texTransform, gui::RectangleCT::e_tt_mirror_left_right);

    button.SetTileParams(gui::TileParams("no such texture"));
    EXPECT_TRUE(SyncError().starts_with("Missing tile-texture for: "));
    // The failed lookup clears the texture instead of keeping the one found earlier.
    EXPECT_EQ(button.GetTileTexture(), nullptr);
}

TEST_F(IconButtonTest, ClicksSendTheCommandToTheTarget)
{
    IconButton& toggle = Make<IconButton>(nullptr, &target, 5, kToggle);
    Make<TestLook<IconButton>>("cs0/IconButton.Toggle");
    Sync();
    target.onCommand = [&]
    {
        // Runs while the command is being delivered, so it shows that the button switches on
        // before it sends.
        EXPECT_TRUE(toggle.IsOn());
    };
    Click(toggle);
    // Also proves that the callback above ran, since its check would otherwise be skipped
    // unnoticed.
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{5});
}

} // namespace
