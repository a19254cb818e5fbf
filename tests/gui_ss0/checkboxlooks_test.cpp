// The check-box looks in each state of a 20 x 20 check box: box, mark (tile
// (0, 1) of the 4 x 4 "std/set0", inset 3), frame and hot frame.
#include "qm_gui_ss0/checkboxshaders.h"

#include "looktest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::CheckBox;

namespace
{

// Checks the shapes that the opaque and translucent check-box looks draw, state by state, and how
// the opaque look's mark follows its parameters. Each test makes a look under a name, and Box
// returns a factory for a default check box that selects the look by that name. Mark builds the
// string for the default mark, so the tables spell out only its place and colour. The last test
// changes the parameters of living looks and also expects an error when a mark's tile texture
// cannot be found.
class CheckBoxLooks : public testing_support::LookTest
{
protected:
    std::function<gui::Button&()> Box(const std::string& look)
    {
        // The name is copied into the function, which runs after Box has returned.
        return [=, this]() -> gui::Button&
        {
            CheckBox& box = Make<CheckBox>();
            box.SetShaderName(look);
            return box;
        };
    }

    // The size follows from the inset of 3 on each side: 20 - 2 * 3 = 14. Column 1 of four gives u
    // from 0.25 to 0.5, and row 0 gives v from 0 to 0.25.
    static std::string Mark(const char* at, const char* colour)
    {
        return std::string("tile ") + at + " 14x14 " + colour + " uv 0.25,0 0.5,0.25";
    }
};

TEST_F(CheckBoxLooks, Opaque)
{
    Make<CS0_CheckBoxShader_Opaque>("opaque");
    const std::string box = "box 0,0 20x20 top 128,128,128,255 bottom 192,192,192,255";
    const std::string frame = "frame 0,0 20x20 width 1 0,0,0,255";
    // Being on adds the mark and leaves the gradient and frame width alone, unlike the toggle
    // buttons. The mark comes between box and frame.
    ExpectShapes(Box("opaque"),
                 {
                     {"off", {}, {box, frame}},
                     {"on", {.on = true}, {box, Mark("3,3", "0,0,0,255"), frame}},
                     {"off, hot",
                      {.pointer = Pointer::over},
                      {box, frame, "frame 1,1 18x18 width 2 255,255,0,255"}},
                     // Pressed: box and mark one pixel right and down, no hot frame.
                     {"on, pressed",
                      {.pointer = Pointer::pressing, .on = true},
                      {"box 1,1 20x20 top 64,64,64,255 bottom 128,128,128,255",
                       Mark("4,4", "0,0,0,255"), "frame 1,1 20x20 width 1 0,0,0,255"}},
                     {"disabled, on, under the pointer",
                      {.pointer = Pointer::over, .enabled = false, .on = true},
                      {"box 0,0 20x20 128,128,128,255", Mark("3,3", "192,192,192,255"),
                       "frame 0,0 20x20 width 1 192,192,192,255"}},
                 });
}

TEST_F(CheckBoxLooks, Translucent)
{
    Make<CS0_CheckBoxShader_Translucent>("translucent");
    const auto frame = [](const char* colour)
    {
        return std::string("frame 0,0 20x20 width 2 ") + colour;
    };
    // Nothing moves when pressed. Mark and frame share one colour in each state, and the box
    // appears only under the pointer, with alpha 80 when hot and 160 when pressed.
    ExpectShapes(
        Box("translucent"),
        {
            {"off", {}, {frame("255,255,255,255")}},
            {"off, hot",
             {.pointer = Pointer::over},
             {"box 0,0 20x20 255,255,0,80", frame("255,255,0,255")}},
            {"on", {.on = true}, {Mark("3,3", "255,255,255,255"), frame("255,255,255,255")}},
            {"on, pressed",
             {.pointer = Pointer::pressing, .on = true},
             {"box 0,0 20x20 255,255,0,160", Mark("3,3", "255,255,0,255"), frame("255,255,0,255")}},
            {"disabled, on",
             {.enabled = false, .on = true},
             {Mark("3,3", "128,128,128,255"), frame("128,128,128,255")}},
        });
}

TEST_F(CheckBoxLooks, TheMarkFollowsTheRecordAndNeedsItsTileTexture)
{
    auto& look = Make<CS0_CheckBoxShader_Opaque>("opaque");
    // This is a copy, so edits to it reach the look only through SetShaderParams.
    CS0_CheckBoxShader_Opaque::ShaderParams params = look.GetShaderParams();
    // The inset applies to both sides of each axis: the mark becomes 20 - 2 * 5 = 10 wide and 20 -
    // 2 * 2 = 16 high.
    params.markInset = vec2(5, 2);
    // Row 3 comes before column 1, which gives u from 0.25 to 0.5 and v from 0.75 to 1.
    params.markTile = gui::TileParams("std/set0", 3, 1);
    look.SetShaderParams(params);
    ExpectShapes(Box("opaque"), {{"on",
                                  {.on = true},
                                  {"box 0,0 20x20 top 128,128,128,255 bottom 192,192,192,255",
                                   "tile 5,2 10x16 0,0,0,255 uv 0.25,0.75 0.5,1",
                                   "frame 0,0 20x20 width 1 0,0,0,255"}}});

    params.markTile = gui::TileParams("no such texture");
    look.SetShaderParams(params);
    // Only the start of the message is compared; what follows the colon is left open.
    EXPECT_TRUE(SyncError().starts_with("Missing tile-texture for: "));
    auto& translucent = Make<CS0_CheckBoxShader_Translucent>("translucent");
    auto translucentParams = translucent.GetShaderParams();
    translucentParams.markTile = gui::TileParams();
    translucent.SetShaderParams(translucentParams);
    // Restoring the opaque look's defaults removes its own missing texture, so the error expected
    // next can come only from the translucent look.
    look.SetShaderParams(CS0_CheckBoxShader_Opaque::ShaderParams());
    EXPECT_TRUE(SyncError().starts_with("Missing tile-texture for: ")) << "an empty name too";
}

} // namespace
