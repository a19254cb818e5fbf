// The console's output background look: a gradient box over the console's
// output area, framed unless the frame width is 0, drawn before the lines the
// console draws over it; the area covers the horizontal bar's place while the
// bar is hidden. The console's other parts have counting looks here.
#include "qm_gui_ss0/consoleoutputbgrshader.h"

#include "gui_cs0/console.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/scrollbar.h"
#include "gui_cs0/textbutton.h"
#include "gui_cs0/toplevelframe.h"

#include "basetools/consolebuffers.h"
#include "gui_cs0/testlooks.h"
#include "support/drawnshapes.h"
#include "support/guisettest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::Console;
using testing_support::TestLook;

namespace
{

class ConsoleLook : public testing_support::GUISetTest
{
protected:
    ConsoleLook()
    {
        Make<TestLook<gui_cs0::TopLevelFrame>>("cs0/TopLevelFrame");
        Make<TestLook<gui_cs0::IconButton>>("cs0/TopLevelFrame/IconButton.FrameControl.Push");
        Make<TestLook<gui_cs0::TextButton>>("cs0/TopLevelFrame/TextButton.FrameControl.Push");
        Make<TestLook<gui_cs0::EditBox>>("cs0/Console/EditBox");
        Make<TestLook<gui_cs0::ScrollBar>>("cs0/Console/ScrollBar");
        console.ShowTopLevel(true, true);
        Write("a line\n");
    }
    // The console lets go of the test kernel's buffers before it goes.
    ~ConsoleLook() override { manager.DeleteAllComponents(); }

    void Write(const std::string& text)
    {
        ConsoleOutputBuffer& output = input.kernel.GetConsoleBuffers()->GetOutputBuffer();
        output.Lock();
        output.Clear();
        output.Append(text, OutputStream::e_ot_warning);
        output.Unlock();
        Sync();
    }

    CS0_ConsoleOutputBgrShader& look = Make<CS0_ConsoleOutputBgrShader>("cs0/Console/OutputBgr");
    Console& console = Make<Console>();
};

TEST_F(ConsoleLook, AGradientBoxAndAFrameUnderTheLines)
{
    // The short line fits: the area takes the horizontal bar's place.
    EXPECT_EQ(testing_support::DescribeShapes(Draw()),
              (std::vector<std::string>{
                  "box 4,28 372x242 top 64,128,128,255 bottom 0,0,0,255",
                  "frame 4,28 372x242 width 1 0,0,0,255",
                  "text \"a line\" 8,32 height 20 255,128,0,255",
              }));
    Write(std::string(60, 'w') + "\n");
    const std::vector<std::string> shapes = testing_support::DescribeShapes(Draw());
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0], "box 4,48 372x222 top 64,128,128,255 bottom 0,0,0,255");
    EXPECT_EQ(shapes[1], "frame 4,48 372x222 width 1 0,0,0,255");
}

TEST_F(ConsoleLook, AFrameWidthOfZeroDrawsTheGradientOnly)
{
    CS0_ConsoleOutputBgrShader::ShaderParams params;
    params.frameWidth = 0;
    params.topColor = color4b(1, 2, 3, 4);
    params.bottomColor = color4b(5, 6, 7, 8);
    look.SetShaderParams(params);
    const std::vector<std::string> shapes = testing_support::DescribeShapes(Draw());
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0], "box 4,28 372x242 top 1,2,3,4 bottom 5,6,7,8");
}

} // namespace
