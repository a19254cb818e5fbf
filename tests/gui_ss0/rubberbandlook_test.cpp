// The rubber-band look: the band's last area in window coordinates, filled
// and framed, through a drag in the manager's dispatch.
#include "qm_gui_ss0/rubberbandshader.h"

#include "support/drawnshapes.h"
#include "support/guisettest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::Rubberband;

namespace
{

class RubberbandLook : public testing_support::GUISetTest
{
protected:
    RubberbandLook() { Sync(); }

    // Starts a drag at (100, 100) and moves the pointer on.
    void DragTo(const vec2& pointer)
    {
        input.Press(kLeft, vec2(100, 100));
        band.Begin(vec2(100, 100));
        if (pointer != vec2(100, 100))
            input.Move(pointer);
    }

    CS0_RubberbandShader& look = Make<CS0_RubberbandShader>("cs0/RubberBand");
    Rubberband& band = Make<Rubberband>();
};

TEST_F(RubberbandLook, TheAreaIsFilledAndFramed)
{
    // At the start the area is empty: both are drawn, and cover nothing.
    DragTo(vec2(100, 100));
    EXPECT_EQ(testing_support::DescribeShapes(Draw()),
              (std::vector<std::string>{"box 100,100 0x0 0,128,160,128",
                                        "frame 100,100 0x0 width 0 0,0,128,192"}));
    input.Move(vec2(40, 160));
    EXPECT_EQ(testing_support::DescribeShapes(Draw()),
              (std::vector<std::string>{"box 40,100 60x60 0,128,160,128",
                                        "frame 40,100 60x60 width 2 0,0,128,192"}));
    // The drag ends: the band is hidden and draws nothing.
    input.Release(kLeft, vec2(40, 160));
    EXPECT_EQ(testing_support::DescribeShapes(Draw()), std::vector<std::string>{});
}

TEST_F(RubberbandLook, AFrameWidthOfZeroDrawsOnlyTheFill)
{
    CS0_RubberbandShader::ShaderParams params;
    params.frameWidth = 0;
    params.fillColor = color4b(1, 2, 3, 4);
    look.SetShaderParams(params);
    DragTo(vec2(150, 120));
    EXPECT_EQ(testing_support::DescribeShapes(Draw()),
              std::vector<std::string>{"box 100,100 50x20 1,2,3,4"});
}

} // namespace
