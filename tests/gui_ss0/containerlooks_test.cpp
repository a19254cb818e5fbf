// The frame, pane and tool-tip looks: the frame's background, title bar,
// border and title by its activity, the pane's box and title by the mouse
// and its activity, and the tool tip drawn with its translucency as alpha.
// Text measures and draws with the fixture's ContractFont (a glyph half the
// text height wide, a sixteenth apart). The parts' own looks draw nothing here.
#include "qm_gui_ss0/tooltipshader.h"
#include "qm_gui_ss0/toplevelframeshader.h"
#include "qm_gui_ss0/toplevelpaneshader.h"

#include "gui_cs0/iconbutton.h"
#include "gui_cs0/testlooks.h"
#include "looktest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using testing_support::TestLook;
using namespace quillomard::gui_cs0;

namespace
{

class ContainerLooks : public testing_support::LookTest
{
protected:
    ContainerLooks()
    {
        Make<TestLook<IconButton>>("cs0/TopLevelFrame/IconButton.FrameControl.Push");
        Make<TestLook<IconButton>>("cs0/TopLevelPane/IconButton.PaneControl");
    }

    // Shown at (100, 50), made active when asked, the mouse away or over it;
    // what its look drew (its parts draw nothing).
    std::vector<std::string> DrawnShown(gui::Component& widget, bool active, bool mouseOver)
    {
        widget.SetPosition(kPlaceX, kPlaceY);
        widget.ShowTopLevel(true, true);
        if (active)
            widget.ActivateTopLevel(true);
        Sync();
        input.Move(mouseOver ? CentreOf(widget) : vec2(600, 400));
        return testing_support::DescribeShapes(Draw());
    }
};

TEST_F(ContainerLooks, TheFrameDrawsItsTitleBarBorderAndTitleByItsActivity)
{
    Make<CS0_TopLevelFrameShader>("cs0/TopLevelFrame");
    Make<CS0_TopLevelFrameShader>("no font", CS0_TopLevelFrameShader::ShaderParams(),
                                  gui::TextAttributes());
    const auto shapes = [](const char* top, const char* bottom, const char* text)
    {
        std::vector<std::string> lines = {
            "box 0,0 400x300 left 236,233,216,255 right 180,177,160,255",
            std::string("box 0,0 400x28 top ") + top + " bottom " + bottom,
            std::string("box 0,296 400x4 ") + bottom,
            std::string("box 0,28 4x268 ") + bottom,
            std::string("box 396,28 4x268 ") + bottom,
        };
        if (text != nullptr)
            lines.push_back(std::string("text \"TopLevelFrame\" 4,4 height 20 ") + text);
        return lines;
    };
    const char* const activeTop = "61,149,255,255";
    const char* const activeBottom = "0,84,227,255";
    struct Case
    {
        const char* what;
        std::function<void(TopLevelFrame&)> setup;
        bool active;
        std::vector<std::string> shapes;
    };
    const Case cases[] = {
        {"active", [](TopLevelFrame&) {}, true, shapes(activeTop, activeBottom, "255,255,255,255")},
        {"inactive", [](TopLevelFrame&) {}, false,
         shapes("157,185,235,255", "122,150,223,255", "216,228,248,255")},
        {"title hidden", [](TopLevelFrame& f) { f.SetTLFSubcomponentLayout(false, true, true); },
         true, shapes(activeTop, activeBottom, nullptr)},
        {"font unresolved", [](TopLevelFrame& f) { f.SetShaderName("no font"); }, true,
         shapes(activeTop, activeBottom, nullptr)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TopLevelFrame& frame = Make<TopLevelFrame>();
        c.setup(frame);
        EXPECT_EQ(DrawnShown(frame, c.active, false), c.shapes);
        delete &frame;
    }
}

TEST_F(ContainerLooks, ThePaneIsMoreOpaqueWhileActiveAndMostWithTheMouseOverIt)
{
    Make<CS0_TopLevelPaneShader>("cs0/TopLevelPane");
    struct Case
    {
        const char* what;
        bool active;
        bool mouseOver;
        bool titleOnlyWhenMouseOver;
        std::vector<std::string> shapes;
    };
    const auto text = [](const char* colour)
    {
        return std::string("text \"TopLevelPane\" 0,0 height 16 ") + colour;
    };
    const Case cases[] = {
        {"inactive", false, false, false, {"box 0,0 240x120 0,0,128,64", text("255,255,0,160")}},
        {"active", true, false, false, {"box 0,0 240x120 0,0,128,128", text("255,255,0,255")}},
        {"the mouse over it",
         false,
         true,
         false,
         {"box 0,0 240x120 0,0,128,192", text("255,255,0,255")}},
        {"the title only with the mouse over it",
         false,
         false,
         true,
         {"box 0,0 240x120 0,0,128,64"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TopLevelPane& pane = Make<TopLevelPane>();
        pane.SetTLPSubcomponentLayout(true, c.titleOnlyWhenMouseOver, true, true);
        EXPECT_EQ(DrawnShown(pane, c.active, c.mouseOver), c.shapes);
        delete &pane;
    }
}

// "ToolTip" at the look's height of 14 is 54.25 x 14, its box 62.25 x 22.
TEST_F(ContainerLooks, TheToolTipFadesAsAWholeWhateverAlphaItsColoursHold)
{
    CS0_ToolTipShader::ShaderParams params;
    params.backgroundColor.alpha = 10;
    params.textColor = color4b(0, 0, 255, 0);
    Make<CS0_ToolTipShader>("cs0/ToolTip", params);
    ToolTip& tip = Make<ToolTip>();
    tip.RegisterAsServiceProvider(gui::ToolTipServiceID);
    tip.SetFadeTimes(0, 0);
    // Measured at once once the look is known.
    Sync();
    tip.SetText("ToolTip");
    EXPECT_EQ(tip.GetSize(), vec2(62.25f, 22));

    // Shown: transparent until the next frame's fade makes it opaque.
    const vec2 area(kPlaceX, kPlaceY);
    tip.Show(area, area, tip.GetSize());
    EXPECT_EQ(testing_support::DescribeShapes(Draw()),
              (std::vector<std::string>{
                  "box 0,0 62.25x22 255,255,0,0",
                  "frame 0,0 62.25x22 width 1 0,0,0,0",
                  "text \"ToolTip\" 4,4 height 14 0,0,255,0",
              }));
    input.Move(area + vec2(2, 2));
    EXPECT_EQ(tip.GetTranslucency(), 255);
    EXPECT_EQ(testing_support::DescribeShapes(Draw()),
              (std::vector<std::string>{
                  "box 0,0 62.25x22 255,255,0,255",
                  "frame 0,0 62.25x22 width 1 0,0,0,255",
                  "text \"ToolTip\" 4,4 height 14 0,0,255,255",
              }));
}

} // namespace
