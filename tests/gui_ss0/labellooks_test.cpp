// The label looks in each state of a label, with the fixture's ContractFont
// (at text height 18 a glyph is 9 pixels wide and glyphs are 1.125 apart):
// the text block centred in the label, the active look's frame around it
// and the link look's underlines.
#include "qm_gui_ss0/labelshaders.h"

#include "looktest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::Label;

namespace
{

class LabelLooks : public testing_support::LookTest
{
protected:
    std::function<gui::Component&()> MakeLabel(const std::string& look, const std::string& text,
                                               const vec2& minSize = vec2(0, 24))
    {
        return [=, this]() -> gui::Component&
        {
            Label& label = Make<Label>(nullptr, nullptr, 0, text);
            Label::GeomParams geometry;
            geometry.minSize = minSize;
            label.SetGeomParams(geometry);
            label.SetShaderName(look);
            return label;
        };
    }
};

// "AB" is 19.125 x 18 in a label 24 high: at (0, 3).
TEST_F(LabelLooks, StaticColoursTheTextByTheState)
{
    CS0_LabelShader_Static::ShaderParams params;
    params.textColorHot = color4b::GREEN;
    Make<CS0_LabelShader_Static>("static", params);
    const auto text = [](const char* colour)
    {
        return std::string("text \"AB\" 0,3 height 18 ") + colour;
    };
    ExpectShapes(MakeLabel("static", "AB"),
                 {
                     {"away", {}, {text("0,0,0,255")}},
                     {"hot", {.pointer = Pointer::over}, {text("0,255,0,255")}},
                     {"pressed", {.pointer = Pointer::pressing}, {text("0,255,0,255")}},
                     {"disabled, under the pointer",
                      {.pointer = Pointer::over, .enabled = false},
                      {text("128,128,128,255")}},
                 });
}

// "A" is 9 x 18 in a label 40 x 24: at (15.5, 3); the frame lies 2 and 1
// pixels outside the block.
TEST_F(LabelLooks, ActiveFramesTheTextWhileHot)
{
    Make<CS0_LabelShader_Active>("active");
    const std::string text = "text \"A\" 15.5,3 height 18 0,0,0,255";
    ExpectShapes(
        MakeLabel("active", "A", vec2(40, 24)),
        {
            {"away", {}, {text}},
            {"hot", {.pointer = Pointer::over}, {text, "frame 13.5,2 13x20 width 1 0,0,0,64"}},
            {"pressed",
             {.pointer = Pointer::pressing},
             {text, "frame 13.5,2 13x20 width 1 0,0,0,160"}},
            {"disabled, under the pointer",
             {.pointer = Pointer::over, .enabled = false},
             {"text \"A\" 15.5,3 height 18 128,128,128,255"}},
        });
}

TEST_F(LabelLooks, LinkUnderlinesTheTextWhileHotOrPressed)
{
    Make<CS0_LabelShader_Link>("link");
    ExpectShapes(MakeLabel("link", "AB"),
                 {
                     {"away", {}, {"text \"AB\" 0,3 height 18 0,0,0,255"}},
                     {"hot",
                      {.pointer = Pointer::over},
                      {"text \"AB\" 0,3 height 18 255,0,0,255", "box 0,17 19.125x1 255,0,0,255"}},
                     {"pressed",
                      {.pointer = Pointer::pressing},
                      {"text \"AB\" 0,3 height 18 0,0,255,255", "box 0,17 19.125x1 0,0,255,255"}},
                     {"disabled, under the pointer",
                      {.pointer = Pointer::over, .enabled = false},
                      {"text \"AB\" 0,3 height 18 128,128,128,255"}},
                 });
}

// Three lines 54 high in a label 40 x 70: the block is centred at (5.375,
// 8), the underlines stay at the heights of a block at the label's top,
// each as wide as its line.
TEST_F(LabelLooks, LinkUnderlinesEachLineAtFixedHeights)
{
    Make<CS0_LabelShader_Link>("link");
    ExpectShapes(MakeLabel("link", "A\nABC\nAB", vec2(40, 70)),
                 {{"hot",
                   {.pointer = Pointer::over},
                   {
                       "text \"A\" 5.375,8 height 18 255,0,0,255",
                       "text \"ABC\" 5.375,26 height 18 255,0,0,255",
                       "text \"AB\" 5.375,44 height 18 255,0,0,255",
                       "box 5.375,17 9x1 255,0,0,255",
                       "box 5.375,35 29.25x1 255,0,0,255",
                       "box 5.375,53 19.125x1 255,0,0,255",
                   }}});
}

TEST_F(LabelLooks, NoLookDrawsBeforeItsFontIsResolved)
{
    Make<CS0_LabelShader_Static>("static", CS0_LabelShader_Static::ShaderParams(),
                                 gui::TextAttributes());
    Make<CS0_LabelShader_Active>("active", CS0_LabelShader_Active::ShaderParams(),
                                 gui::TextAttributes());
    Make<CS0_LabelShader_Link>("link", CS0_LabelShader_Link::ShaderParams(), gui::TextAttributes());
    for (const char* look : {"static", "active", "link"})
    {
        SCOPED_TRACE(look);
        ExpectShapes(MakeLabel(look, "AB"), {{"hot", {.pointer = Pointer::over}, {}},
                                             {"pressed", {.pointer = Pointer::pressing}, {}}});
    }
}

} // namespace
