// The tool bar: its size around icon buttons and spacers in both
// orientations, where the controls go, and which commands reach the
// derived tool bar.
#include "gui_cs0/framecommands.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/toolbar.h"

#include "containertest.h"
#include "framework/keyboard.h"
#include "gui/arraylayouter.h"
#include "gui/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;

namespace
{

// Takes the commands of its controls that it is told to, and logs them all.
class LoggingToolBar : public ToolBar
{
public:
    LoggingToolBar(std::vector<std::string>& log, bool vertical)
        : ToolBar("Tools", vertical), m_log(log)
    {
    }

    unsigned int taken = 0;

protected:
    bool ProcessToolBarControlCommand(unsigned int commandID) override
    {
        m_log.push_back("control " + std::to_string(commandID));
        return commandID == taken;
    }

private:
    std::vector<std::string>& m_log;
};

class ToolBarTest : public testing_support::ContainerTest
{
protected:
    // A tool bar at (100, 50) with two 36 x 36 icon buttons that send 20 and 21 to it.
    LoggingToolBar& MakeToolBar(bool vertical)
    {
        LoggingToolBar& bar = Make<LoggingToolBar>(hooks, vertical);
        bar.SetPosition(100, 50);
        for (unsigned int command : {20u, 21u})
            buttons.push_back(&Make<IconButton>(nullptr, &bar, command));
        for (IconButton* button : buttons)
            bar.AttachControl(button);
        return bar;
    }

    std::vector<IconButton*> buttons;
};

TEST_F(ToolBarTest, TheToolBarFitsItsControlsInEitherOrientation)
{
    struct Case
    {
        const char* what;
        bool vertical;
        float spacerBeforeSecond;
        vec2 size;
        vec2 second;
    };
    const Case cases[] = {
        {"vertical", true, 0, {36 + 12, 36 + 2 + 36 + 26}, {0, 38}},
        {"horizontal", false, 0, {36 + 2 + 36 + 12, 36 + 26}, {38, 0}},
        {"vertical, a spacer of 10", true, 10, {36 + 12, 36 + 12 + 36 + 26}, {0, 48}},
        {"horizontal, a spacer of 10", false, 10, {36 + 12 + 36 + 12, 36 + 26}, {48, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoggingToolBar& bar = MakeToolBar(c.vertical);
        EXPECT_FALSE(bar.IsVisible());
        EXPECT_EQ(bar.GetGeomParams().vertical, c.vertical);
        EXPECT_EQ(bar.GetGeomParams().stretch, c.vertical);
        if (c.spacerBeforeSecond != 0)
            bar.AddSpacer(buttons[1], c.spacerBeforeSecond);
        ShowActive(bar);
        EXPECT_EQ(bar.GetSize(), c.size);
        // In the work area: 2 of border and 4 of margin, under the 16-pixel title.
        EXPECT_EQ(buttons[0]->GetAbsolutePosition(), vec2(106, 70));
        EXPECT_EQ(buttons[1]->GetAbsolutePosition(), vec2(106, 70) + c.second);
        delete &bar;
        buttons.clear();
    }

    // The line follows its controls: a smaller one is stretched across a
    // vertical line and centred in a horizontal one; detached ones leave.
    for (bool vertical : {true, false})
    {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        LoggingToolBar& bar = MakeToolBar(vertical);
        auto& small = Make<IconButton>();
        small.SetGeomParams({vec2(20, 20), vec2(16, 16)});
        bar.AttachControl(&small);
        ShowActive(bar);
        EXPECT_EQ(small.GetSize(), vertical ? vec2(36, 20) : vec2(20, 20));
        EXPECT_EQ(small.GetPosition(), vertical ? vec2(0, 76) : vec2(76, 8));
        bar.DetachControl(&small);
        bar.AttachControl(nullptr);
        bar.DetachControl(nullptr);
        Sync();
        EXPECT_EQ(bar.GetSize(), vertical ? vec2(48, 100) : vec2(86, 62));
        delete &small;
        bar.DeleteAllControls();
        Sync();
        EXPECT_EQ(bar.GetSize(), vec2(12, 26)) << "nothing but the frame";
        delete &bar;
        buttons.clear();
    }
}

// The parameters are the line's own: set on the array layouter directly,
// the tool bar reads them back and lays out by them; without the line it
// keeps the last it set.
TEST_F(ToolBarTest, TheParametersAreTheLinesOwnRecord)
{
    LoggingToolBar& bar = MakeToolBar(true);
    auto& line = dynamic_cast<gui::layouters::ArrayLayouter&>(*buttons[0]->GetParent());
    gui::layouters::ArrayLayouter::GeomParams params = line.GetGeomParams();
    params.spacing = 9;
    line.SetGeomParams(params);
    EXPECT_EQ(bar.GetGeomParams().spacing, 9);
    ShowActive(bar);
    EXPECT_EQ(bar.GetSize(), vec2(36 + 12, 36 + 9 + 36 + 26));

    params.spacing = 5;
    bar.SetGeomParams(params);
    EXPECT_EQ(line.GetGeomParams().spacing, 5);
    delete &line;
    EXPECT_EQ(bar.GetGeomParams().spacing, 5);
    EXPECT_TRUE(bar.GetGeomParams().vertical);
}

TEST_F(ToolBarTest, TheFrameTakesCloseAndEveryOtherCommandGoesToTheDerivedToolBar)
{
    LoggingToolBar& bar = MakeToolBar(true);
    ShowActive(bar);
    bar.taken = 20;
    Click(*buttons[0]);
    Click(*buttons[1]);
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"control 20", "control 21"}));

    // Not resizable: maximize and restore are the derived tool bar's too.
    for (unsigned int id : {unsigned(e_fc_maximize), unsigned(e_fc_restore), 21u})
    {
        gui::Message_Command command(id);
        EXPECT_FALSE(bar.DispatchMessage(command)) << id;
    }
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"control 5", "control 6", "control 21"}));

    input.PressKey(Key_Escape);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{});
}

} // namespace
