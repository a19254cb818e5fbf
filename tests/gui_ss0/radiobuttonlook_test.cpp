// The radio-button look: outline, disc and (when selected) dot, three
// layers of tile (0, 2) of the 4 x 4 "std/set0", each inset in the last.
#include "qm_gui_ss0/radiobuttonshader.h"

#include "looktest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::RadioButton;

namespace
{

// Compares the tiles a radio button draws, in order, with lines of text. Radio() gives
// ExpectShapes a function that builds the button, Layer() writes the expected lines, and each
// table row pairs a state with its layers. The constructor registers the look as "radio", the name
// the built buttons ask for, so the two must stay equal.
class RadioButtonLook : public testing_support::LookTest
{
protected:
    RadioButtonLook() { Make<CS0_RadioButtonShader>("radio"); }

    std::function<gui::Button&()> Radio(const vec2& size = vec2(20, 20))
    {
        // Copy capture matters: size is a reference, by default to a temporary that is gone once
        // the caller's full expression ends.
        return [=, this]() -> gui::Button&
        {
            RadioButton& button = Make<RadioButton>();
            RadioButton::GeomParams geometry;
            geometry.size = size;
            button.SetGeomParams(geometry);
            button.SetShaderName("radio");
            return button;
        };
    }

    static std::string Layer(const char* place, const std::string& colours)
    {
        // Row 0, column 2 of four: u runs from 2/4 to 3/4, v from 0 to 1/4.
        return std::string("tile ") + place + ' ' + colours + " uv 0.5,0 0.75,0.25";
    }
};

TEST_F(RadioButtonLook, LayersByState)
{
    const std::string outline = Layer("0,0 20x20", "0,0,0,255");
    const std::string disc = Layer("1,1 18x18", "224,224,224,255");
    // The insets add up: the disc's 1 leaves 20 - 2 = 18, the dot's further 4 starts it at 5 and
    // leaves 18 - 8 = 10.
    const std::string dot = Layer("5,5 10x10", "left 64,64,64,255 right 0,0,0,255");
    const std::string disabled[] = {Layer("0,0 20x20", "128,128,128,255"),
                                    Layer("1,1 18x18", "192,192,192,255"),
                                    Layer("5,5 10x10", "128,128,128,255")};
    // Disabled wins over the pointer: the last row expects no hot gradient.
    ExpectShapes(Radio(),
                 {
                     {"unselected", {}, {outline, disc}},
                     {"hot",
                      {.pointer = Pointer::over},
                      {outline, Layer("1,1 18x18", "left 128,128,0,255 right 255,255,0,255")}},
                     {"pressed",
                      {.pointer = Pointer::pressing},
                      {outline, Layer("1,1 18x18", "left 128,128,128,255 right 192,192,192,255")}},
                     {"selected", {.on = true}, {outline, disc, dot}},
                     {"disabled, selected",
                      {.enabled = false, .on = true},
                      {disabled[0], disabled[1], disabled[2]}},
                     {"disabled under the pointer",
                      {.pointer = Pointer::over, .enabled = false},
                      {disabled[0], disabled[1]}},
                 });
}

// An inset is taken only on an axis longer than twice the inset: on a 6 x 6
// button the dot keeps the disc's 4 x 4.
TEST_F(RadioButtonLook, SmallButtonsKeepTheLayersThatDoNotFit)
{
    // The disc fits, since 6 > 2; the dot's inset of 4 needs more than 8 pixels and finds 4.
    ExpectShapes(Radio(vec2(6, 6)),
                 {{"selected",
                   {.on = true},
                   {Layer("0,0 6x6", "0,0,0,255"), Layer("1,1 4x4", "224,224,224,255"),
                    Layer("1,1 4x4", "left 64,64,64,255 right 0,0,0,255")}}});
}

} // namespace
