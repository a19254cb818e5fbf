// The separator and group-frame looks: the lines where the widgets put the
// caption and the segments (with the fixture's ContractFont nine glyphs are
// 90 pixels wide), the caption only once the font is resolved.
#include "qm_gui_ss0/separatorshaders.h"

#include "looktest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using namespace quillomard::gui_cs0;

namespace
{

constexpr const char* kNineGlyphs = "ABCDEFGHI";

class SeparatorLooks : public testing_support::LookTest
{
protected:
    template <class Widget, typename Prepare>
    std::function<gui::Component&()> MakeWidget(const std::string& look, Prepare prepare)
    {
        return [=, this]() -> gui::Component&
        {
            Widget& widget = Make<Widget>();
            widget.SetShaderName(look);
            prepare(widget);
            return widget;
        };
    }
    // Drawn once in its state after a sync placed it.
    std::vector<std::string> Drawn(gui::Component& widget) { return ShapesIn(widget, {}); }
};

// 300 x 8: the line is centred, 1 high.
TEST_F(SeparatorLooks, TheSeparatorsLineIsCentredAndMovedByTheOffset)
{
    CS0_HorzSeparatorShader& look = Make<CS0_HorzSeparatorShader>("line");
    const auto separator = MakeWidget<HorzSeparator>("line",
                                                     [](HorzSeparator& s) {
                                                         s.SetGeomParams({vec2(300, 8), 0});
                                                     });
    ExpectShapes(separator, {{"default", {}, {"box 0,3.5 300x1 0,0,0,255"}}});
    CS0_HorzSeparatorShader::ShaderParams params;
    params.lineColor = color4b::RED;
    params.lineWidth = 3;
    params.lineOffsetY = 2;
    look.SetShaderParams(params);
    ExpectShapes(separator, {{"offset", {}, {"box 0,4.5 300x3 255,0,0,255"}}});
}

TEST_F(SeparatorLooks, TheTextSeparatorDrawsTheSegmentsAndTheCaptionBetween)
{
    Make<CS0_HorzTextSeparatorShader>("captioned");
    Make<CS0_HorzTextSeparatorShader>("no font", CS0_HorzTextSeparatorShader::ShaderParams(),
                                      gui::TextAttributes());
    const auto prepare = [](HorzTextSeparator& s)
    {
        HorzTextSeparator::GeomParams geometry;
        geometry.size = vec2(300, 24);
        s.SetGeomParams(geometry);
        s.SetText(kNineGlyphs);
    };
    ExpectShapes(MakeWidget<HorzTextSeparator>("captioned", prepare),
                 {{"with font",
                   {},
                   {"box 0,11.5 10x1 0,0,0,255", "box 104,11.5 196x1 0,0,0,255",
                    "text \"ABCDEFGHI\" 12,3 height 18 0,0,255,255"}}});
    // Nothing measured: the gap is the caption's two gaps.
    ExpectShapes(
        MakeWidget<HorzTextSeparator>("no font", prepare),
        {{"without font", {}, {"box 0,11.5 10x1 0,0,0,255", "box 14,11.5 286x1 0,0,0,255"}}});
}

// 200 x 100 with the title in the top line at 8.5; the sides run between
// the top line and the bottom line.
TEST_F(SeparatorLooks, TheGroupFrameFramesItsAreaWithTheTitleInTheTopLine)
{
    Make<CS0_ControlGroupFrameShader>("group");
    Make<CS0_ControlGroupFrameShader>("no font", CS0_ControlGroupFrameShader::ShaderParams(),
                                      gui::TextAttributes());
    ControlGroupFrame& frame = Make<ControlGroupFrame>(nullptr, kNineGlyphs);
    gui::layouters::RowLayouter::GeomParams rows;
    rows.size = vec2(200, 100);
    frame.RowLayouter::SetGeomParams(rows);
    frame.SetShaderName("group");
    frame.SetPosition(kPlaceX, kPlaceY);
    const std::vector<std::string> lines = {
        "box 0,8.5 10x1 0,0,0,255",   "box 104,8.5 96x1 0,0,0,255",   "box 0,99 200x1 0,0,0,255",
        "box 0,9.5 1x89.5 0,0,0,255", "box 199,9.5 1x89.5 0,0,0,255",
    };
    std::vector<std::string> withTitle = lines;
    withTitle.push_back("text \"ABCDEFGHI\" 12,0 height 18 0,0,255,255");
    EXPECT_EQ(Drawn(frame), withTitle);
    // Without its font the look draws the lines where the frame last put them.
    frame.SetShaderName("no font");
    frame.SetText("A");
    EXPECT_EQ(Drawn(frame), lines);
}

} // namespace
