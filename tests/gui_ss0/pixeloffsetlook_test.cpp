// The pixel offset control pane's look, read back from recorded calls: the
// centred panel as a filled box, then the four edge lines over it, in the
// record's colours whatever the pane's state, recoloured for the next draw
// by a new record.
#include "qm_gui_ss0/pixeloffsetcontrolpaneshader.h"

#include "gui_cs0/iconbutton.h"
#include "gui_cs0/label.h"
#include "gui_cs0/pixeloffsetcontrolpane.h"
#include "gui_cs0/testlooks.h"
#include "looktest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::PixelOffsetControlPane;
using testing_support::TestLook;
using ShapeLines = std::vector<std::string>;

namespace
{

class PixelOffsetLook : public testing_support::LookTest
{
protected:
    PixelOffsetLook()
    {
        Make<TestLook<gui_cs0::IconButton>>("cs0/PixelOffsetControlPane/IconButton");
        Make<TestLook<gui_cs0::Label>>("cs0/PixelOffsetControlPane/Label");
        pane.ShowTopLevel(true, true);
    }

    CS0_PixelOffsetControlPaneShader& look =
        Make<CS0_PixelOffsetControlPaneShader>("cs0/PixelOffsetControlPane");
    PixelOffsetControlPane& pane = Make<PixelOffsetControlPane>();
};

TEST_F(PixelOffsetLook, ThePanelThenTheFourEdgeLinesOverIt)
{
    EXPECT_EQ(ShapesOf(pane),
              (ShapeLines{"box 260,180 120x120 61,149,255,255", "box 0,0 1x480 255,255,255,255",
                          "box 639,0 1x480 255,255,255,255", "box 0,0 640x1 255,255,255,255",
                          "box 0,479 640x1 255,255,255,255"}));
    // Nothing of the pane's state shows: focused, with the mouse on the panel.
    pane.ActivateTopLevel(true);
    input.Move(vec2(270, 190));
    EXPECT_EQ(ShapesOf(pane).front(), "box 260,180 120x120 61,149,255,255");
}

TEST_F(PixelOffsetLook, ANewRecordRecoloursAllFiveForTheNextDraw)
{
    PixelOffsetControlPane::GeomParams geometry;
    geometry.lineWidth = 2;
    geometry.paneSize = vec2(100, 60);
    pane.SetGeomParams(geometry);
    CS0_PixelOffsetControlPaneShader::ShaderParams params;
    params.paneColor = color4b(61, 149, 255, 0);
    params.lineColor = color4b(255, 0, 0, 255);
    look.SetShaderParams(params);
    EXPECT_EQ(look.GetShaderParams().lineColor, color4b(255, 0, 0, 255));
    EXPECT_EQ(ShapesOf(pane),
              (ShapeLines{"box 270,210 100x60 61,149,255,0", "box 0,0 2x480 255,0,0,255",
                          "box 638,0 2x480 255,0,0,255", "box 0,0 640x2 255,0,0,255",
                          "box 0,478 640x2 255,0,0,255"}));
}

} // namespace
