// The menu looks in every state: the bar's gradient and frame (active,
// dragged, dragged over the dock sensor area), a title's text colour, a
// pane's and a separator's gradients, an item's highlight, text and mark
// (the check and radio marks in the left column, the submenu arrow in the
// right one, tiles (0, 1), (0, 2) and (0, 3) of the 4 x 4 "std/set0"). The
// text looks draw in the standard font without spacing, so an item's text
// of n characters is 10 n wide and the item 10 n + 46.
#include "qm_gui_ss0/iconbuttonshaders.h"
#include "qm_gui_ss0/menushaders.h"

#include "looktest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::MenuBar;
using gui_cs0::MenuItem;
using gui_cs0::MenuPane;
using gui_cs0::MenuSeparator;
using gui_cs0::MenuTitle;

namespace
{

// Registers the menu looks by name before a test makes its widgets, then compares what one draw
// gives with exact lists of shape lines. Single titles and items go through ExpectShapes, which
// needs a function that makes a fresh widget for each row. The bar, and a pane with its separator,
// are made once and read through ShapesOf, so there each step starts from the state the one before
// left. The lists are compared in draw order.
class MenuLooks : public testing_support::LookTest
{
protected:
    static inline const std::string kBlack = "0,0,0,255";
    static inline const std::string kWhite = "255,255,255,255";
    static inline const std::string kLightGrey = "192,192,192,255";
    // A tile is a quarter of the texture each way: column 1 of row 0 runs from 1/4 to 2/4 across
    // and from 0 to 1/4 down.
    static inline const std::string kCheckUv = "uv 0.25,0 0.5,0.25";
    static inline const std::string kRadioUv = "uv 0.5,0 0.75,0.25";
    static inline const std::string kArrowUv = "uv 0.75,0 1,0.25";

    MenuLooks()
    {
        // Kept because the bar test later changes this look's parameters in place.
        barLook = &Make<CS0_MenuBarShader>("cs0/MenuBar");
        Make<CS0_IconButtonShader_PushOpaque>("cs0/MenuBar/IconButton.BarControl");
        Make<CS0_MenuTitleShader>("cs0/MenuTitle", CS0_MenuTitleShader::ShaderParams(),
                                  testing_support::UnspacedTextAttributes());
        Make<CS0_MenuPaneShader>("cs0/MenuPane");
        Make<CS0_MenuSeparatorShader>("cs0/MenuSeparator");
        Make<CS0_MenuItemShader>("cs0/MenuItem", CS0_MenuItemShader::ShaderParams(),
                                 testing_support::UnspacedTextAttributes());
    }

    // "Open", 86 x 24, with what prepare does to it.
    std::function<gui::Component&()> Item(const std::function<void(MenuItem&)>& prepare)
    {
        // Copies prepare into the closure, so the returned function does not depend on the
        // argument's lifetime. Each call makes a new item, since ExpectShapes deletes the one it
        // was given at the end of its row.
        return [=, this]() -> gui::Component&
        {
            MenuItem& item = Make<MenuItem>(nullptr, nullptr, 0, "Open");
            prepare(item);
            return item;
        };
    }
    static std::string Text(const std::string& colour)
    {
        // The four characters take 40 of the 86, leaving 23 on each side (23 + 40 + 23); 20 of the
        // 24 in height leaves 2 above and below.
        return "text \"Open\" 23,2 height 20 " + colour;
    }

    CS0_MenuBarShader* barLook = nullptr;
};

// The steps share one bar and depend on their order: at rest, active, dragged, then released away
// from its docked place.
TEST_F(MenuLooks, TheBarShowsWhetherItIsActiveAndWhetherADropWouldDockIt)
{
    MenuBar& bar = Make<MenuBar>();
    const auto shapes =
        [&](const std::string& top, const std::string& bottom, const std::string& frame)
    {
        return std::vector<std::string>{"box 0,0 640x28 top " + top + " bottom " + bottom,
                                        "frame 0,0 640x28 width 1 " + frame};
    };
    // Each colour serves twice: light is the resting gradient's top and the resting frame, dark is
    // the active gradient's bottom and the frame of a drag that would not dock.
    const std::string light = "157,185,235,255";
    const std::string dark = "0,84,227,255";
    EXPECT_EQ(ShapesOf(bar), shapes(light, "122,150,223,255", light));
    bar.ActivateTopLevel(false);
    EXPECT_EQ(ShapesOf(bar), shapes("61,149,255,255", dark, "61,149,255,255"));

    // Dragged from its docked place: the first step starts in the dock
    // sensor area, the next outside it.
    const vec2 grip(400, 14);
    input.Press(kLeft, grip);
    // The frame goes by where a step starts, not where it ends. This step ends at (500, 114) but
    // starts at (400, 14), so the frame is red; the next moves just one pixel each way, yet starts
    // at (500, 114) and gets the dark frame.
    input.Move(grip + vec2(100, 100));
    EXPECT_EQ(ShapesOf(bar), shapes("61,149,255,255", dark, "255,0,0,255"));
    input.Move(grip + vec2(101, 101));
    EXPECT_EQ(ShapesOf(bar), shapes("61,149,255,255", dark, dark));
    input.Release(kLeft, input.Position());

    // A frame width of 0 draws no frame.
    CS0_MenuBarShader::ShaderParams params;
    params.frameWidth = 0;
    // Changes the look the bar already uses; the sync in ShapesOf comes before the draw that is
    // checked.
    barLook->SetShaderParams(params);
    bar.ActivateTopLevel(false);
    // The box is now 24 wide instead of 640, as the release left the bar undocked. The gradient is
    // still the active one.
    EXPECT_EQ(ShapesOf(bar), std::vector<std::string>{"box 0,0 24x28 top 61,149,255,255 "
                                                      "bottom 0,84,227,255"});
}

TEST_F(MenuLooks, ATitleIsItsTextColouredByItsState)
{
    const auto title = [this](bool active)
    {
        // active is captured by value, because the outer call has returned by the time
        // ExpectShapes runs this.
        return [=, this]() -> gui::Component&
        {
            MenuTitle& made = Make<MenuTitle>(nullptr, "File");
            made.SetTitleActive(active);
            return made;
        };
    };
    const auto text = [](const std::string& colour)
    {
        return std::vector<std::string>{"text \"File\" 0,0 height 20 " + colour};
    };
    // The states have an order of precedence: disabled wins over hot here, and hot wins over
    // active in the rows below.
    ExpectShapes(title(false), {{"at rest", {}, text(kBlack)},
                                {"hot", {.pointer = Pointer::over}, text("255,0,0,255")},
                                {"disabled under the pointer",
                                 {.pointer = Pointer::over, .enabled = false},
                                 text("64,64,64,255")}});
    ExpectShapes(title(true),
                 {{"active", {}, text(kWhite)},
                  {"active and hot", {.pointer = Pointer::over}, text("255,0,0,255")}});
}

TEST_F(MenuLooks, APaneAndItsSeparatorAreGradients)
{
    MenuPane& pane = Make<MenuPane>();
    const MenuSeparator& separator = Make<MenuSeparator>(&pane);
    // Shown before the draws below, which read the pane and its separator from the same
    // arrangement.
    pane.ShowAsContextMenu(true, vec2(100, 50));
    const std::string blue = "61,149,255,255";
    EXPECT_EQ(ShapesOf(pane),
              (std::vector<std::string>{"box 0,0 100x14 left " + blue + " right 0,84,227,255",
                                        "frame 0,0 100x14 width 1 " + blue}));
    // ShapesOf picks shapes by origin, so this line stays out of the pane's list because the
    // separator lies at another position than the pane. Its coordinates are relative to the
    // separator.
    EXPECT_EQ(ShapesOf(separator),
              std::vector<std::string>{"box 2,4.5 92x1 left " + blue + " right " + kBlack});
}

TEST_F(MenuLooks, AnItemShowsItsHighlightTextAndOneMark)
{
    const auto none = [](MenuItem&) {
    };
    const std::string highlight = "box 0,0 86x24 left 0,0,255,255 right 0,0,128,255";
    const auto mark = [](const char* at, const std::string& colour, const std::string& uv)
    {
        // The mark takes the text's colour in each state. At 5,6 a 12 x 12 tile is centred in the
        // height of 24 (6 + 12 + 6) and fits the 23 left of the text.
        return std::string("tile ") + at + " 12x12 " + colour + " " + uv;
    };
    // Being disabled suppresses the highlight even under the pointer, leaving just the grey text.
    ExpectShapes(Item(none), {{"at rest", {}, {Text(kBlack)}},
                              {"hot", {.pointer = Pointer::over}, {highlight, Text(kWhite)}},
                              {"disabled under the pointer",
                               {.pointer = Pointer::over, .enabled = false},
                               {Text(kLightGrey)}}});
    ExpectShapes(Item(
                     [](MenuItem& item)
                     {
                         // The item is put on here, not through the row's on flag, so each style
                         // uses the call that suits it.
                         item.SetStyle(MenuItem::e_s_check);
                         item.SetOn(true);
                     }),
                 {{"checked", {}, {Text(kBlack), mark("5,6", kBlack, kCheckUv)}},
                  {"checked and hot",
                   {.pointer = Pointer::over},
                   {highlight, Text(kWhite), mark("5,6", kWhite, kCheckUv)}},
                  {"checked and disabled",
                   {.enabled = false},
                   {Text(kLightGrey), mark("5,6", kLightGrey, kCheckUv)}}});
    ExpectShapes(Item(
                     [](MenuItem& item)
                     {
                         item.SetStyle(MenuItem::e_s_radio);
                         item.Select();
                     }),
                 {{"selected", {}, {Text(kBlack), mark("5,6", kBlack, kRadioUv)}}});
    // A submenu item takes only the arrow, in the right column.
    ExpectShapes(Item(
                     [this](MenuItem& item)
                     {
                         item.SetStyle(MenuItem::e_s_check);
                         // Checked on purpose: the one mark expected shows that the arrow replaces
                         // the check. Its 69 leaves the same 5 at the right edge as the check has
                         // at the left (86 - 12 - 5).
                         item.SetOn(true);
                         Make<MenuPane>(item);
                     }),
                 {{"with a submenu", {}, {Text(kBlack), mark("69,6", kBlack, kArrowUv)}}});
}

TEST_F(MenuLooks, WithoutItsFontAnItemDrawsOnlyItsHighlightAndATitleNothing)
{
    // New names leave the standard looks, which have a font, in place for the first sync below.
    Make<CS0_MenuItemShader>("item", CS0_MenuItemShader::ShaderParams(), gui::TextAttributes());
    Make<CS0_MenuTitleShader>("title", CS0_MenuTitleShader::ShaderParams(), gui::TextAttributes());
    MenuItem& item = Make<MenuItem>(nullptr, nullptr, 0, "Open");
    item.SetStyle(MenuItem::e_s_check);
    // With the item checked, the expected list also shows that the mark is left out along with the
    // text.
    item.SetOn(true);
    // Synced under the standard look first; the highlight expected later still has the 86 x 24
    // that "Open" takes in the standard font.
    Sync();
    item.SetShaderName("item");
    item.SetPosition(100, 50);
    // Brings the new look and position into effect before CentreOf is used to aim the pointer.
    Sync();
    input.Move(CentreOf(item));
    EXPECT_EQ(ShapesOf(item), std::vector<std::string>{"box 0,0 86x24 left 0,0,255,255 "
                                                       "right 0,0,128,255"});
    MenuTitle& title = Make<MenuTitle>(nullptr, "File");
    title.SetShaderName("title");
    // Well away from the item at (100, 50), whose highlight ShapesOf would otherwise count if both
    // had the same origin.
    title.SetPosition(300, 300);
    EXPECT_EQ(ShapesOf(title), std::vector<std::string>{});
}

TEST_F(MenuLooks, AMarkTileWithoutItsTextureFailsTheSync)
{
    CS0_MenuItemShader::ShaderParams params;
    params.radioTile.tileTextureName = "no such texture";
    // No widget uses this look: registering it is enough to make the sync fail.
    Make<CS0_MenuItemShader>("item", params);
    EXPECT_TRUE(SyncError().starts_with("Missing tile-texture for: "));
}

} // namespace
