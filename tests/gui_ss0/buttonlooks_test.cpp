// The button looks, drawn through the manager into a recording renderer:
// each look in each state of its button, as rectangles and colours. The text
// button shows "AB" in the fixture's ContractFont (19.125 x 18 at the default
// text height), so it is 35.125 x 24 with its text block at (8, 3); the icon
// button is 36 x 36 with its 28 x 28 icon at (4, 4) showing tile (0, 0) of
// the 4 x 4 "std/set0".
#include "qm_gui_ss0/iconbuttonshaders.h"
#include "qm_gui_ss0/textbuttonshaders.h"

#include "gui/stdtiletextures.h"
#include "looktest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::IconButton;
using gui_cs0::TextButton;

namespace
{

// Checks what each button look draws by comparing the shapes recorded for a state with lists of
// strings written out here. A test first makes its looks under short names, then hands
// ExpectShapes a factory from Text or Icon with rows of a label, a state and the expected shapes.
// The factory makes the button and picks the look by name, so the name given to Make and the one
// given to the factory must agree. Sizes and positions are exact, so a change to the default font,
// padding or colours shows up as changed strings in many rows.
constexpr gui::Button::eStyle kPress = gui::Button::e_s_command_at_press;
// The opaque push looks shift by one pixel when pressed under this style; under kPress they stay
// put and turn the text or icon yellow instead.
constexpr gui::Button::eStyle kPush = gui::Button::e_s_command_at_release;
constexpr gui::Button::eStyle kToggle = gui::Button::e_s_toggle;

// The helpers return factories, not buttons, so a table can be written before its button exists. A
// test that needs the button itself calls the factory directly.
class ButtonLooks : public testing_support::LookTest
{
protected:
    // The text button under the named look.
    std::function<gui::Button&()> Text(gui::Button::eStyle style, const std::string& look)
    {
        // Style and look are captured by value because the function runs after Text has returned
        // and its parameters are gone. The captured fixture must still be alive at that time,
        // since Make is its member.
        return [=, this]() -> gui::Button&
        {
            TextButton& button = Make<TextButton>(nullptr, nullptr, 0, style, 0, "AB");
            button.SetShaderName(look);
            return button;
        };
    }
    // The default tile 0 gives the icon at uv 0,0 to 0.25,0.25. Passing e_tile_count is how the
    // tests below get a button without an icon.
    std::function<gui::Button&()> Icon(gui::Button::eStyle style, const std::string& look,
                                       unsigned int tile = 0)
    {
        return [=, this]() -> gui::Button&
        {
            IconButton& button = Make<IconButton>(nullptr, nullptr, 0, style, 0,
                                                  gui::std_tile_textures::MakeTileParams(tile));
            button.SetShaderName(look);
            return button;
        };
    }

    // The values are positional: pointer, enabled, on. What is left out keeps its default, so this
    // state is enabled, off and without the pointer.
    static constexpr State kNormal{};
    static constexpr State kHot{Pointer::over};
    static constexpr State kPressed{Pointer::pressing};
    static constexpr State kDisabled{Pointer::away, false};
    // Disabled has to win over the pointer: the rows using this state expect no hot frame or hot
    // box.
    static constexpr State kDisabledUnderPointer{Pointer::over, false};
    static constexpr State kOn{Pointer::away, true, true};
    static constexpr State kOnHot{Pointer::over, true, true};
    // A toggle that is on and held down previews the state it is about to take, so it is expected
    // to look off.
    static constexpr State kOnPressed{Pointer::pressing, true, true};
    static constexpr State kDisabledOn{Pointer::away, false, true};
};

TEST_F(ButtonLooks, PushOpaqueTextButton)
{
    Make<CS0_TextButtonShader_PushOpaque>("push");
    // The gradient runs from the darker grey at the top to the lighter one at the bottom. Pressing
    // darkens both ends, to 64 and 128.
    const std::string box = "box 0,0 35.125x24 top 128,128,128,255 bottom 192,192,192,255";
    const std::string text = "text \"AB\" 8,3 height 18 0,0,0,255";
    const std::string frame = "frame 0,0 35.125x24 width 1 0,0,0,255";
    // A disabled button has one flat colour instead of a gradient, and its text and frame share a
    // lighter grey. Two rows use these strings, which ties them to the same picture with and
    // without the pointer.
    const std::string disabled[] = {"box 0,0 35.125x24 128,128,128,255",
                                    "text \"AB\" 8,3 height 18 192,192,192,255",
                                    "frame 0,0 35.125x24 width 1 192,192,192,255"};
    ExpectShapes(
        Text(kPush, "push"),
        {
            {"normal", kNormal, {box, text, frame}},
            {"hot", kHot, {box, text, frame, "frame 1,1 33.125x22 width 2 255,255,0,255"}},
            // Pushed: box, text and frame one pixel right and down, no hot frame.
            {"pressed",
             kPressed,
             {"box 1,1 35.125x24 top 64,64,64,255 bottom 128,128,128,255",
              "text \"AB\" 9,4 height 18 0,0,0,255", "frame 1,1 35.125x24 width 1 0,0,0,255"}},
            {"disabled", kDisabled, {disabled[0], disabled[1], disabled[2]}},
            {"disabled under the pointer",
             kDisabledUnderPointer,
             {disabled[0], disabled[1], disabled[2]}},
        });
    // Style 0 does not move, and its text turns yellow.
    ExpectShapes(Text(kPress, "push"),
                 {{"pressed",
                   kPressed,
                   {"box 0,0 35.125x24 top 64,64,64,255 bottom 128,128,128,255",
                    "text \"AB\" 8,3 height 18 255,255,0,255", frame}}});
}

TEST_F(ButtonLooks, ToggleOpaqueTextButton)
{
    Make<CS0_TextButtonShader_ToggleOpaque>("toggle");
    const std::string offBox = "box 0,0 35.125x24 top 128,128,128,255 bottom 192,192,192,255";
    // These are the colours of a pressed push button. The toggle look uses them when exactly one
    // of on and pressed holds, together with yellow text and the frame of width 2.
    const std::string onBox = "box 0,0 35.125x24 top 64,64,64,255 bottom 128,128,128,255";
    const std::string black = "text \"AB\" 8,3 height 18 0,0,0,255";
    const std::string yellow = "text \"AB\" 8,3 height 18 255,255,0,255";
    const std::string frame1 = "frame 0,0 35.125x24 width 1 0,0,0,255";
    const std::string frame2 = "frame 0,0 35.125x24 width 2 0,0,0,255";
    // The hot frame lies inside the frame of the chosen width, pressed or not.
    const std::string hotInside1 = "frame 1,1 33.125x22 width 2 255,255,0,255";
    // The inset equals the width of the outer frame, so the two never overlap: at width 2 the hot
    // frame starts at 2,2 and measures 35.125 - 4 = 31.125 by 24 - 4 = 20. At width 1 it loses
    // only 2 each way, giving 33.125 by 22.
    const std::string hotInside2 = "frame 2,2 31.125x20 width 2 255,255,0,255";
    ExpectShapes(
        Text(kToggle, "toggle"),
        {
            {"off", kNormal, {offBox, black, frame1}},
            {"off, hot", kHot, {offBox, black, frame1, hotInside1}},
            {"off, pressed", kPressed, {onBox, yellow, frame2, hotInside2}},
            {"on", kOn, {onBox, yellow, frame2}},
            {"on, hot", kOnHot, {onBox, yellow, frame2, hotInside2}},
            // On and pressed shows the off gradient, black text, a thin frame.
            {"on, pressed", kOnPressed, {offBox, black, frame1, hotInside1}},
            {"disabled, off",
             kDisabled,
             {"box 0,0 35.125x24 128,128,128,255", "text \"AB\" 8,3 height 18 192,192,192,255",
              "frame 0,0 35.125x24 width 1 192,192,192,255"}},
            {"disabled, on",
             kDisabledOn,
             {"box 0,0 35.125x24 96,96,96,255", "text \"AB\" 8,3 height 18 160,160,160,255",
              "frame 0,0 35.125x24 width 2 160,160,160,255"}},
        });
}

TEST_F(ButtonLooks, TranslucentTextButtons)
{
    Make<CS0_TextButtonShader_PushTranslucent>("push");
    Make<CS0_TextButtonShader_ToggleTranslucent>("toggle");
    // Only the colour varies between the rows, as the translucent looks do not move when pressed;
    // place and size are therefore fixed in these two helpers.
    const auto text = [](const char* colour)
    {
        return std::string("text \"AB\" 8,3 height 18 ") + colour;
    };
    const auto box = [](const char* colour)
    {
        return std::string("box 0,0 35.125x24 ") + colour;
    };
    // The box takes the alpha of the state; the text keeps its own.
    ExpectShapes(
        Text(kPush, "push"),
        {
            {"normal", kNormal, {text("255,255,255,255")}},
            {"hot", kHot, {box("255,255,0,80"), text("255,255,0,255")}},
            {"pressed", kPressed, {box("255,255,0,160"), text("255,255,0,255")}},
            {"disabled under the pointer", kDisabledUnderPointer, {text("128,128,128,255")}},
        });
    // Unlike the push look, hovering leaves the text white here, because yellow tells on from off.
    // Pressing swaps the two colours: off and pressed is yellow, on and pressed is white. When
    // disabled, the lighter grey 192 marks on and 128 marks off.
    ExpectShapes(Text(kToggle, "toggle"),
                 {
                     {"off", kNormal, {text("255,255,255,255")}},
                     {"off, hot", kHot, {box("255,255,0,80"), text("255,255,255,255")}},
                     {"off, pressed", kPressed, {box("255,255,0,160"), text("255,255,0,255")}},
                     {"on", kOn, {text("255,255,0,255")}},
                     {"on, pressed", kOnPressed, {box("255,255,0,160"), text("255,255,255,255")}},
                     {"disabled, off", kDisabled, {text("128,128,128,255")}},
                     {"disabled, on", kDisabledOn, {text("192,192,192,255")}},
                 });
}

// Before its font is resolved a text look draws nothing, not even its box.
TEST_F(ButtonLooks, TextLooksWithoutAFontDrawNothing)
{
    // Default text attributes, in place of the look's usual ones, leave it without a font.
    Make<CS0_TextButtonShader_PushOpaque>("push", ShaderParams_Button_PushOpaque(),
                                          gui::TextAttributes());
    Make<CS0_TextButtonShader_ToggleOpaque>("toggle", ShaderParams_Button_ToggleOpaque(),
                                            gui::TextAttributes());
    Make<CS0_TextButtonShader_PushTranslucent>("translucent", ShaderParams_Button_PushTranslucent(),
                                               gui::TextAttributes());
    // The hot state makes the empty list meaningful: with a font, the translucent look would draw
    // its yellow box here, and the opaque ones a box and frames.
    for (const char* look : {"push", "toggle", "translucent"})
        ExpectShapes(Text(kPush, look), {{look, kHot, {}}});
}

TEST_F(ButtonLooks, OpaqueIconButtons)
{
    Make<CS0_IconButtonShader_PushOpaque>("push");
    Make<CS0_IconButtonShader_ToggleOpaque>("toggle");
    const std::string box = "box 0,0 36x36 top 128,128,128,255 bottom 192,192,192,255";
    const std::string onBox = "box 0,0 36x36 top 64,64,64,255 bottom 128,128,128,255";
    // A tile of the 4 x 4 texture spans 1/4 = 0.25 each way. The icon is tinted black here, as the
    // text is in the text looks.
    const std::string icon = "tile 4,4 28x28 0,0,0,255 uv 0,0 0.25,0.25";
    const std::string frame = "frame 0,0 36x36 width 1 0,0,0,255";
    ExpectShapes(
        Icon(kPush, "push"),
        {
            {"normal", kNormal, {box, icon, frame}},
            {"hot", kHot, {box, icon, frame, "frame 1,1 34x34 width 2 255,255,0,255"}},
            {"pressed",
             kPressed,
             {"box 1,1 36x36 top 64,64,64,255 bottom 128,128,128,255",
              "tile 5,5 28x28 0,0,0,255 uv 0,0 0.25,0.25", "frame 1,1 36x36 width 1 0,0,0,255"}},
        });
    // Under this style the press shows in the yellow icon, while box and frame keep their places.
    ExpectShapes(Icon(kPress, "push"),
                 {{"pressed",
                   kPressed,
                   {"box 0,0 36x36 top 64,64,64,255 bottom 128,128,128,255",
                    "tile 4,4 28x28 255,255,0,255 uv 0,0 0.25,0.25", frame}}});
    ExpectShapes(
        Icon(kToggle, "toggle"),
        {
            {"on",
             kOn,
             {onBox, "tile 4,4 28x28 255,255,0,255 uv 0,0 0.25,0.25",
              "frame 0,0 36x36 width 2 0,0,0,255"}},
            {"off, hot", kHot, {box, icon, frame, "frame 1,1 34x34 width 2 255,255,0,255"}},
        });
    // Without a tile texture only the box is drawn.
    ExpectShapes(Icon(kPush, "push", gui::std_tile_textures::e_tile_count),
                 {{"no icon", kHot, {box}}});
    // The frame goes missing along with the icon, in the toggle look as in the push look; the hot
    // row above loses its hot frame too.
    ExpectShapes(Icon(kToggle, "toggle", gui::std_tile_textures::e_tile_count),
                 {{"no icon", kNormal, {box}}});
}

TEST_F(ButtonLooks, TranslucentIconButtonsColourTheButtonsOwnIcon)
{
    Make<CS0_IconButtonShader_PushTranslucent>("push");
    Make<CS0_IconButtonShader_ToggleTranslucent>("toggle");
    const auto icon = [](const char* colour)
    {
        return std::string("tile 4,4 28x28 ") + colour + " uv 0,0 0.25,0.25";
    };
    // Without the pointer there is no box at all, so the icon's colour alone tells normal from
    // disabled.
    ExpectShapes(Icon(kPush, "push"),
                 {
                     {"normal", kNormal, {icon("255,255,255,255")}},
                     {"hot", kHot, {"box 0,0 36x36 255,255,0,80", icon("255,255,0,255")}},
                     {"disabled", kDisabled, {icon("128,128,128,255")}},
                 });
    ExpectShapes(
        Icon(kToggle, "toggle"),
        {
            {"on", kOn, {icon("255,255,0,255")}},
            {"off, pressed", kPressed, {"box 0,0 36x36 255,255,0,160", icon("255,255,0,255")}},
        });
    // Here a missing icon does not suppress the hot box, whereas a text look without a font draws
    // nothing.
    ExpectShapes(Icon(kPush, "push", gui::std_tile_textures::e_tile_count),
                 {{"no icon, hot", kHot, {"box 0,0 36x36 255,255,0,80"}}});

    // The cast holds because Icon makes nothing but IconButton. The button is made directly, since
    // its own data is examined after drawing.
    IconButton& button = static_cast<IconButton&>(Icon(kPush, "push")());
    // Called for its effect on the button; the returned shapes are not needed.
    ShapesIn(button, kHot);
    // The hot colour is found in the button's own tile rectangle, so drawing changes the button
    // and the colour remains there afterwards.
    EXPECT_EQ(button.GetTileRectangle().colorBottomRight, color4b::YELLOW);
}

} // namespace
