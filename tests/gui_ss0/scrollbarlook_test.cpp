// The scroll-bar look on a new bar (40 of 100 items, a thumb of 124 on the
// 184-pixel track between two 28-pixel buttons): track, thumb and buttons as
// boxes with a gradient across the bar and their frames, then the arrows
// (tile (0, 3) of the 4 x 4 "std/set0", turned for each direction) inset in
// the buttons, in every state of the bar and its parts.
#include "qm_gui_ss0/scrollbarshader.h"

#include "support/drawnshapes.h"
#include "support/guisettest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::ScrollBar;

namespace
{

// Checks a scroll bar's drawing as an ordered list of text lines: track, thumb, two buttons, then
// two arrows. Area() and Arrow() write the expected lines from these colours and Join() strings
// them together. MakeBar() places and syncs a bar, a test then brings it into a state, syncs again
// and compares the whole draw. Places in the lines count from the bar's own corner, while pointer
// positions are in window coordinates, so the setups go through CentreOf or the bar's absolute
// position.
const std::string kGreenLight = "0,192,0,255";
const std::string kGreenDark = "0,128,0,255";
const std::string kBlueLight = "157,185,235,255";
const std::string kBlueDark = "122,150,223,255";
const std::string kHotLight = "61,149,255,255";
const std::string kHotDark = "0,84,227,255";
const std::string kBlack = "0,0,0,255";
const std::string kBlue = "0,0,255,255";
const std::string kRed = "255,0,0,255";
const std::string kLightGrey = "192,192,192,255";
const std::string kDarkGrey = "64,64,64,255";
const std::string kWhite = "255,255,255,255";

// The arrow tile under the transforms of the four directions.
const std::string kUvUp = "uv 1,0 0.75,0.25";
// The text holds two opposite corners of the tile. Right is the tile as it lies, column 3 of four
// giving u from 0.75 to 1; down swaps the ends of v, and left swaps those of u, which yields the
// same two corners as up.
const std::string kUvDown = "uv 0.75,0.25 1,0";
const std::string kUvLeft = "uv 1,0 0.75,0.25";
const std::string kUvRight = "uv 0.75,0 1,0.25";

class ScrollBarLook : public testing_support::GUISetTest
{
protected:
    // MakeBar() sets no shader name, so its bars are drawn by the look registered here until a
    // test names another.
    ScrollBarLook() { Make<CS0_ScrollBarShader>("cs0/ScrollBar"); }

    ScrollBar& MakeBar(bool vertical)
    {
        ScrollBar& bar = Make<ScrollBar>(nullptr, nullptr, 0, vertical);
        bar.SetPosition(100, 50);
        // The sync comes before the bar is handed out because the setups aim at the centres of its
        // thumb and buttons, which must have been laid out by then.
        Sync();
        return bar;
    }

    // An area's box, its gradient across a vertical or horizontal bar (one
    // colour when both ends have it), and its frame.
    static std::vector<std::string> Area(bool vertical, const std::string& at,
                                         const std::string& start, const std::string& end,
                                         const std::string& frame, const std::string& width)
    {
        // Equal ends must give the single colour with no direction words, as in the disabled row,
        // where both are light grey. Otherwise the gradient runs across the bar: left to right
        // when it is vertical, top to bottom when horizontal.
        const std::string colours = start == end ? start
                                    : vertical   ? "left " + start + " right " + end
                                                 : "top " + start + " bottom " + end;
        // The frame has the same rectangle as the box whatever its width. Both lines are written
        // each time, so this does not serve for a frame width of 0, which draws no frame.
        return {"box " + at + " " + colours, "frame " + at + " width " + width + " " + frame};
    }
    static std::string Arrow(const std::string& at, const std::string& colour,
                             const std::string& uv)
    {
        return "tile " + at + " " + colour + " " + uv;
    }
    // Keeps the order of the parts and of the lines within them; the comparison depends on both.
    static std::vector<std::string> Join(const std::vector<std::vector<std::string>>& parts)
    {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
};

// Each row makes a new bar, sets it up and compares the full list, so a change in a part that
// should have stayed the same fails too. Hot and held parts share their fill colours; the frame
// tells them apart, blue and 1 wide when hot, red and 2 wide when held.
TEST_F(ScrollBarLook, EachPartShowsItsState)
{
    const auto track = [](bool vertical)
    {
        return Area(vertical, vertical ? "0,0 28x240" : "0,0 240x28", kGreenLight, kGreenDark,
                    kBlack, "1");
    };
    // For vertical bars only, as the gradient is fixed to left and right; the horizontal row calls
    // Area() itself.
    const auto button = [](const std::string& at)
    {
        return Area(true, at, kBlueLight, kBlueDark, kBlack, "1");
    };
    const struct
    {
        const char* what;
        bool vertical;
        // Puts the bar into the state.
        std::function<void(ScrollBar&)> setup;
        // The expected lines in drawing order, arrows last because they lie over the buttons.
        std::vector<std::string> shapes;
    } rows[] = {
        {"vertical", true, [](ScrollBar&) {},
         Join({track(true),
               Area(true, "0,28 28x124", kBlueLight, kBlueDark, kBlack, "1"),
               button("0,0 28x28"),
               button("0,212 28x28"),
               {Arrow("2,2 24x24", kWhite, kUvUp), Arrow("2,214 24x24", kWhite, kUvDown)}})},
        {"horizontal", false, [](ScrollBar&) {},
         Join({track(false),
               Area(false, "28,0 124x28", kBlueLight, kBlueDark, kBlack, "1"),
               Area(false, "0,0 28x28", kBlueLight, kBlueDark, kBlack, "1"),
               Area(false, "212,0 28x28", kBlueLight, kBlueDark, kBlack, "1"),
               {Arrow("2,2 24x24", kWhite, kUvLeft), Arrow("214,2 24x24", kWhite, kUvRight)}})},
        // Everything visible: the thumb covers the track.
        {"disabled", true, [](ScrollBar& bar) { bar.SetVisibleScrollSize(100); },
         Join({Area(true, "0,0 28x240", kLightGrey, kLightGrey, kDarkGrey, "1"),
               Area(true, "0,28 28x184", kLightGrey, kLightGrey, kDarkGrey, "1"),
               Area(true, "0,0 28x28", kLightGrey, kLightGrey, kDarkGrey, "1"),
               Area(true, "0,212 28x28", kLightGrey, kLightGrey, kDarkGrey, "1"),
               {Arrow("2,2 24x24", kDarkGrey, kUvUp), Arrow("2,214 24x24", kDarkGrey, kUvDown)}})},
        // The track's colours are the same whether hot, focused or neither.
        {"hot and focused track", true,
         [this](ScrollBar& bar)
         {
             bar.RequestKeyboardFocus();
             // 14 is the middle of the 28-pixel width, and 200 lies between the thumb's end at 28
             // + 124 = 152 and the forward button at 212, so the pointer is on bare track.
             input.Move(bar.GetAbsolutePosition() + vec2(14, 200));
         },
         Join({track(true),
               Area(true, "0,28 28x124", kBlueLight, kBlueDark, kBlack, "1"),
               button("0,0 28x28"),
               button("0,212 28x28"),
               {Arrow("2,2 24x24", kWhite, kUvUp), Arrow("2,214 24x24", kWhite, kUvDown)}})},
        {"hot thumb", true, [this](ScrollBar& bar) { input.Move(CentreOf(bar.GetThumb())); },
         Join({track(true),
               Area(true, "0,28 28x124", kHotLight, kHotDark, kBlue, "1"),
               button("0,0 28x28"),
               button("0,212 28x28"),
               {Arrow("2,2 24x24", kWhite, kUvUp), Arrow("2,214 24x24", kWhite, kUvDown)}})},
        {"grabbed thumb", true,
         [this](ScrollBar& bar) { input.Press(kLeft, CentreOf(bar.GetThumb())); },
         Join({track(true),
               Area(true, "0,28 28x124", kHotLight, kHotDark, kRed, "2"),
               button("0,0 28x28"),
               button("0,212 28x28"),
               {Arrow("2,2 24x24", kWhite, kUvUp), Arrow("2,214 24x24", kWhite, kUvDown)}})},
        {"hot button", true,
         [this](ScrollBar& bar) { input.Move(CentreOf(bar.GetButtonBackward())); },
         Join({track(true),
               Area(true, "0,28 28x124", kBlueLight, kBlueDark, kBlack, "1"),
               Area(true, "0,0 28x28", kHotLight, kHotDark, kBlue, "1"),
               button("0,212 28x28"),
               {Arrow("2,2 24x24", kWhite, kUvUp), Arrow("2,214 24x24", kWhite, kUvDown)}})},
        // The press has stepped the thumb down by a pixel; the arrow sits deeper.
        {"pressed button", true,
         [this](ScrollBar& bar) { input.Press(kLeft, CentreOf(bar.GetButtonForward())); },
         Join({track(true),
               Area(true, "0,29 28x124", kBlueLight, kBlueDark, kBlack, "1"),
               button("0,0 28x28"),
               Area(true, "0,212 28x28", kHotLight, kHotDark, kRed, "2"),
               {Arrow("2,2 24x24", kWhite, kUvUp), Arrow("3,215 22x22", kWhite, kUvDown)}})},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        ScrollBar& bar = MakeBar(row.vertical);
        row.setup(bar);
        // Lays the bar out again after the setup, which may have resized or moved the thumb.
        Sync();
        EXPECT_EQ(testing_support::DescribeShapes(Draw()), row.shapes);
        // Ends the press of the grabbed and pressed rows before their bar goes. The point is clear
        // of both bars, which reach at most to x 340 and y 290.
        input.Release(kLeft, vec2(600, 400));
        // Draw() takes in the whole GUI, so a bar left over from one row would add its shapes to
        // the next.
        delete &bar;
    }
}

// Changes the record of a second look, "plain", and leaves the fixture's own at its defaults. The
// same params object is edited twice, so the second record still carries the first one's changes.
TEST_F(ScrollBarLook, TheRecordChangesTheDrawingAndNeedsItsTileTextures)
{
    auto& look = Make<CS0_ScrollBarShader>("plain");
    CS0_ScrollBarShader::ShaderParams params = look.GetShaderParams();
    params.bar.frameWidth = 0;
    params.thumb.frameWidth = 0;
    params.button.frameWidth = 0;
    params.arrow.inset = 6;
    // Replaces the turned arrow by row 3, column 1 without a transform: u from 0.25 to 0.5, v from
    // 0.75 to 1, neither swapped.
    params.tileVerticalForward = gui::TileParams("std/set0", 3, 1);
    look.SetShaderParams(params);
    ScrollBar& bar = MakeBar(true);
    bar.SetShaderName("plain");
    Sync();
    // No frame lines are left at width 0. The inset of 6 leaves 28 - 12 = 16 for an arrow, and the
    // forward one starts at 212 + 6 = 218.
    EXPECT_EQ(
        testing_support::DescribeShapes(Draw()),
        (std::vector<std::string>{"box 0,0 28x240 left " + kGreenLight + " right " + kGreenDark,
                                  "box 0,28 28x124 left " + kBlueLight + " right " + kBlueDark,
                                  "box 0,0 28x28 left " + kBlueLight + " right " + kBlueDark,
                                  "box 0,212 28x28 left " + kBlueLight + " right " + kBlueDark,
                                  Arrow("6,6 16x16", kWhite, kUvUp),
                                  Arrow("6,218 16x16", kWhite, "uv 0.25,0.75 0.5,1")}));

    // The bar is vertical and draws no horizontal arrow, yet the sync must still fail: a look
    // needs the textures of all its tiles, used by the bar or not.
    params.tileHorizontalBackward = gui::TileParams("no such texture");
    look.SetShaderParams(params);
    EXPECT_TRUE(SyncError().starts_with("Missing tile-texture for: "));
}

} // namespace
