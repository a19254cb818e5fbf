// The combo-box look: the box, the open button with its arrow (tile (0, 3)
// of the 4 x 4 "std/set0", turned by where the pane opens, or tile (2, 2)
// for a centred pane) and the selected text, each by its own state; the
// popup of a cut text; the pane with its scroll strips and the items of its
// range, the selected one yellow and the hot one highlighted and whole. The
// texts are in the standard font without spacing: 9 pixels a character at
// the height of 18, so the box shows 7 characters and the pane 10.
#include "qm_gui_ss0/comboboxshader.h"

#include "looktest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::ComboBox;
using gui_cs0::ComboBoxItem;

namespace
{

class ComboBoxLook : public testing_support::LookTest
{
protected:
    static inline const std::string kTop = "157,185,235,255";
    static inline const std::string kBottom = "122,150,223,255";
    static inline const std::string kHotTop = "0,0,255,255";
    static inline const std::string kHotBottom = "0,0,128,255";
    static inline const std::string kBlack = "0,0,0,255";
    static inline const std::string kYellow = "255,255,0,255";
    static inline const std::string kLightGrey = "192,192,192,255";
    static inline const std::string kDarkGrey = "64,64,64,255";
    static inline const std::string kUvDown = "uv 0.75,0.25 1,0";
    static inline const std::string kUvUp = "uv 1,0 0.75,0.25";

    // A framed box with a gradient from top to bottom.
    static std::vector<std::string> Area(const std::string& at, const std::string& top,
                                         const std::string& bottom, const std::string& frame)
    {
        return {"box " + at + " " + (top == bottom ? top : "top " + top + " bottom " + bottom),
                "frame " + at + " width 1 " + frame};
    }

    static std::vector<std::string> Join(const std::vector<std::vector<std::string>>& parts)
    {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    ComboBoxLook()
    {
        Make<CS0_ComboBoxShader>("cs0/ComboBox", CS0_ComboBoxShader::ShaderParams(),
                                 testing_support::UnspacedTextAttributes());
    }

    // A box of the items, the first selected, with its geometry changed by
    // prepare.
    std::function<gui::Component&()> Box(
        const std::vector<std::string>& items,
        const std::function<void(ComboBox::GeomParams&)>& prepare = [](ComboBox::GeomParams&) {})
    {
        return [=, this]() -> gui::Component&
        {
            ComboBox& box = Make<ComboBox>();
            for (const std::string& item : items)
                box.AddItem(new ComboBoxItem(item));
            ComboBox::GeomParams geometry;
            prepare(geometry);
            box.SetGeomParams(geometry);
            return box;
        };
    }
    static std::string Arrow(const std::string& at, const std::string& colour,
                             const std::string& uv)
    {
        return "tile " + at + " " + colour + " " + uv;
    }
    static std::string Text(const std::string& text, const std::string& at,
                            const std::string& colour)
    {
        return "text \"" + text + "\" " + at + " height 18 " + colour;
    }
};

TEST_F(ComboBoxLook, TheBoxAndItsOpenButtonShowTheirOwnStates)
{
    const auto box = Area("0,0 100x24", kTop, kBottom, kBlack);
    const auto button = Area("76,0 24x24", kTop, kBottom, kBlack);
    const std::string arrow = Arrow("80,4 16x16", kBlack, kUvDown);
    ExpectShapes(
        Box({"Apple", "Cherry"}),
        {
            {"at rest", {}, Join({box, button, {arrow, Text("Apple", "4,3", kBlack)}})},
            {"hot",
             {.pointer = Pointer::over},
             Join({Area("0,0 100x24", kHotTop, kHotBottom, kHotBottom),
                   button,
                   {arrow, Text("Apple", "4,3", kYellow)}})},
            {"disabled",
             {.pointer = Pointer::over, .enabled = false},
             Join({Area("0,0 100x24", kLightGrey, kLightGrey, kDarkGrey),
                   Area("76,0 24x24", kLightGrey, kLightGrey, kDarkGrey),
                   {Arrow("80,4 16x16", kDarkGrey, kUvDown), Text("Apple", "4,3", kDarkGrey)}})},
        });

    // The mouse over the open button lights the button, not the box.
    ComboBox& made = static_cast<ComboBox&>(Box({"Apple"})());
    made.SetPosition(100, 50);
    Sync();
    input.Move(CentreOf(*made.GetButtonOpen()));
    EXPECT_EQ(ShapesOf(made),
              Join({box,
                    Area("76,0 24x24", kHotTop, kHotBottom, kHotBottom),
                    {Arrow("80,4 16x16", kYellow, kUvDown), Text("Apple", "4,3", kBlack)}}));
}

TEST_F(ComboBoxLook, TheArrowPointsWhereThePaneOpensAndTheTextFollowsTheButton)
{
    const auto placed = [this](int placement, bool atRight)
    {
        return Box({"Apple"},
                   [=](ComboBox::GeomParams& g)
                   {
                       g.panePlacement = placement;
                       g.buttonAtRight = atRight;
                   });
    };
    const auto shapes =
        [](const std::string& buttonAt, const std::string& arrow, const std::string& textAt)
    {
        return Join({Area("0,0 100x24", kTop, kBottom, kBlack),
                     Area(buttonAt, kTop, kBottom, kBlack),
                     {arrow, Text("Apple", textAt, kBlack)}});
    };
    ExpectShapes(placed(ComboBox::e_pp_above, true),
                 {{"above", {}, shapes("76,0 24x24", Arrow("80,4 16x16", kBlack, kUvUp), "4,3")}});
    ExpectShapes(
        placed(ComboBox::e_pp_centered, true),
        {{"centred",
          {},
          shapes("76,0 24x24", Arrow("80,4 16x16", kBlack, "uv 0.5,0.5 0.75,0.75"), "4,3")}});
    ExpectShapes(placed(7, false),
                 {{"another placement, the button at the left",
                   {},
                   shapes("0,0 24x24", Arrow("4,4 16x16", kBlack, kUvDown), "28,3")}});
}

// Cut to 7 characters; whole, over a translucent gradient, after half a
// second's rest on the box. Without a font only the boxes and the arrow.
TEST_F(ComboBoxLook, ACutTextShowsWholeInAPopupAfterARest)
{
    ComboBox& box = static_cast<ComboBox&>(Box({"Watermelons"})());
    box.SetPosition(100, 50);
    Sync();
    input.Move(CentreOf(box));
    const auto hot = Join({Area("0,0 100x24", kHotTop, kHotBottom, kHotBottom),
                           Area("76,0 24x24", kTop, kBottom, kBlack),
                           {Arrow("80,4 16x16", kBlack, kUvDown)}});
    std::vector<std::string> cut = hot;
    cut.push_back(Text("Waterme", "4,3", kYellow));
    EXPECT_EQ(ShapesOf(box), cut);
    input.Frame(0.25);
    input.Frame(0.25);
    std::vector<std::string> popup = cut;
    popup.push_back("box 1,1 107x22 top 0,0,255,96 bottom 0,0,128,192");
    popup.push_back(Text("Watermelons", "4,3", "255,255,255,192"));
    EXPECT_EQ(ShapesOf(box), popup);

    Make<CS0_ComboBoxShader>("no font", CS0_ComboBoxShader::ShaderParams(), gui::TextAttributes());
    box.SetShaderName("no font");
    EXPECT_EQ(ShapesOf(box), hot);
}

class ComboBoxPaneLook : public ComboBoxLook
{
protected:
    // Opened at the place with the first of the items selected, the mouse away.
    const gui_cs0::ComboBoxPane& Open(const std::vector<std::string>& items,
                                      const vec2& at = vec2(100, 50))
    {
        ComboBox& box = static_cast<ComboBox&>(Box(items)());
        box.SetPosition(at);
        box.OpenPane(true);
        Sync();
        return *box.GetPane();
    }
    // The texts of the rows from the top down, each 24 lower; the first one
    // is the selected item's.
    static std::vector<std::string> Rows(const std::vector<std::string>& texts, int top)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < static_cast<int>(texts.size()); ++i)
            rows.push_back(
                Text(texts[i], "4," + std::to_string(top + 3 + 24 * i), i == 0 ? kYellow : kBlack));
        return rows;
    }

    const std::vector<std::string> seven = {"item 0", "item 1",       "item 2", "item 3",
                                            "item 4", "abcdefghijkl", "item 6"};
};

TEST_F(ComboBoxPaneLook, ThePaneShowsItsStripsAndTheRangeWithTheSelectedAndTheHotItem)
{
    const auto& pane = Open(seven);
    // Each strip's box, arrow and frame: the backward strip is disabled at
    // the first item, and the forward strip's gradient runs the other way.
    const std::vector<std::string> atRest = Join({
        {"box 0,0 100x144 left " + kTop + " right " + kBottom,
         "frame 0,0 100x144 width 1 " + kBlack},
        {"box 0,0 100x12 top " + kTop + " bottom " + kBottom,
         Arrow("44.5,0.5 11x11", "0,0,0,64", kUvUp), "frame 0,0 100x12 width 1 " + kBlack},
        {"box 0,132 100x12 top " + kBottom + " bottom " + kTop,
         Arrow("44.5,132.5 11x11", kBlack, kUvDown), "frame 0,132 100x12 width 1 " + kBlack},
        Rows({"item 0", "item 1", "item 2", "item 3", "item 4"}, 12),
    });
    EXPECT_EQ(ShapesOf(pane), atRest);

    // The hot item's highlight inside the pane's frame.
    input.Move(pane.GetAbsolutePosition() + vec2(50, 12 + 24 + 10));
    std::vector<std::string> hot = atRest;
    hot.erase(hot.begin() + 9);
    hot.insert(hot.begin() + 9, {"box 1,36 98x24 left 0,0,255,192 right 0,0,128,192",
                                 Text("item 1", "4,39", kYellow)});
    EXPECT_EQ(ShapesOf(pane), hot);

    // Over the forward strip, then pressing it: it lights up, and its press
    // scrolls one step, showing the long item cut in the pane's width.
    input.Move(CentreOf(*pane.GetButtonForward()));
    std::vector<std::string> overForward = atRest;
    overForward[5] = "box 0,132 100x12 top " + kHotBottom + " bottom " + kHotTop;
    overForward[6] = Arrow("44.5,132.5 11x11", kYellow, kUvDown);
    overForward[7] = "frame 0,132 100x12 width 1 " + kHotBottom;
    EXPECT_EQ(ShapesOf(pane), overForward);
    input.Press(kLeft, CentreOf(*pane.GetButtonForward()));
    const auto pressed = ShapesOf(pane);
    ASSERT_EQ(pressed.size(), 13u);
    EXPECT_EQ(pressed[3], Arrow("44.5,0.5 11x11", kBlack, kUvUp));
    EXPECT_EQ(pressed[6], Arrow("45,133 10x10", kYellow, kUvDown));
    EXPECT_EQ(pressed[7], "frame 0,132 100x12 width 1 " + kYellow);
    EXPECT_EQ(pressed[12], Text("abcdefghij", "4,111", kBlack));
    input.Release(kLeft, input.Position());

    // Hot, the long item is highlighted and drawn whole beyond the pane.
    input.Move(pane.GetAbsolutePosition() + vec2(50, 12 + 4 * 24 + 10));
    const auto wide = ShapesOf(pane);
    ASSERT_EQ(wide.size(), 14u);
    EXPECT_EQ(wide[12], "box 1,108 116x24 left 0,0,255,192 right 0,0,128,192");
    EXPECT_EQ(wide[13], Text("abcdefghijkl", "4,111", kYellow));
}

// Without strips the first and the last row's highlights keep off the frame.
TEST_F(ComboBoxPaneLook, WithoutStripsTheHighlightStaysInsideThePaneFrame)
{
    const auto& pane = Open({"item 0", "item 1", "item 2"});
    const std::string highlights[] = {"box 1,1 98x23", "box 1,24 98x24", "box 1,48 98x23"};
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        input.Move(pane.GetAbsolutePosition() + vec2(50, 24 * row + 10));
        const auto shapes = ShapesOf(pane);
        ASSERT_EQ(shapes.size(), 6u);
        EXPECT_EQ(shapes[2 + row], highlights[row] + " left 0,0,255,192 right 0,0,128,192");
        EXPECT_EQ(shapes[3 + row], Text("item " + std::to_string(row),
                                        "4," + std::to_string(3 + 24 * row), kYellow));
    }

    // An empty pane is its background and frame.
    const auto& empty = Open({}, vec2(300, 50));
    EXPECT_EQ(ShapesOf(empty),
              (std::vector<std::string>{"box 0,0 100x12 left " + kTop + " right " + kBottom,
                                        "frame 0,0 100x12 width 1 " + kBlack}));
}

} // namespace
