// The rubber band: the look it names, a drag through the manager's dispatch
// (commands at the start, at each move and at the end, with the area between
// the start and the pointer), a start without the capture, and the cycle
// key, which never brings it forward.
#include "gui_cs0/rubberband.h"

#include "framework/keyboard.h"
#include "gui/rectangle.h"
#include "support/guisettest.h"
#include "support/guitestbed.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::SizedComponent;
using testing_support::TestLook;

namespace
{

class RubberbandTest : public testing_support::GUISetTest
{
protected:
    RubberbandTest()
    {
        Make<TestLook<Rubberband>>("cs0/RubberBand");
        // The area is read at every command.
        target.onCommand = [this]
        {
            gui::Rectangle area;
            band.GetLastArea(area);
            areas.push_back(std::to_string(int(area.x)) + "," + std::to_string(int(area.y)) + " " +
                            std::to_string(int(area.width)) + "x" +
                            std::to_string(int(area.height)) + (band.IsVisible() ? "" : " hidden"));
        };
        Sync();
    }

    Rubberband& band = Make<Rubberband>(&target, 6);
    std::vector<std::string> areas;
};

TEST_F(RubberbandTest, ADragReportsTheAreaBetweenTheStartAndThePointer)
{
    EXPECT_FALSE(band.IsVisible());
    EXPECT_TRUE(band.IsTopLevel());
    input.Press(kLeft, vec2(100, 100));
    band.Begin(vec2(100, 100));
    EXPECT_TRUE(band.IsVisible());
    EXPECT_EQ(band.GetPosition(), vec2::ZERO);
    input.Move(vec2(40, 160));
    input.Move(vec2(130, 90));
    input.Release(kLeft, vec2(130, 90));
    const std::vector<std::string> expected = {
        "100,100 0x0",
        // Up and to the left of the start: the pointer is the position.
        "40,100 60x60",
        "100,90 30x10",
        "100,90 30x10 hidden",
    };
    EXPECT_EQ(areas, expected);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>(4, 6));
    EXPECT_FALSE(band.IsVisible());
}

TEST_F(RubberbandTest, WithoutTheCaptureNothingStarts)
{
    SizedComponent& holder = Make<SizedComponent>(nullptr, 50.0f, 50.0f);
    Sync();
    ASSERT_TRUE(holder.RequestMouseCapture());
    band.Begin(vec2(10, 10));
    EXPECT_FALSE(band.IsVisible());
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

TEST_F(RubberbandTest, TheCycleKeyNeverActivatesIt)
{
    SizedComponent& window = Make<SizedComponent>(nullptr, 50.0f, 50.0f);
    window.SetPosition(300, 300);
    band.ShowTopLevel(true, true);
    Sync();
    bool windowActivated = false;
    for (int i = 0; i < 4; ++i)
    {
        input.PressKey(Key_GraveAccent);
        EXPECT_FALSE(band.IsActive()) << i;
        windowActivated = windowActivated || window.IsActive();
    }
    EXPECT_TRUE(windowActivated);
}

} // namespace
