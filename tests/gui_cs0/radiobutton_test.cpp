// The radio button through the manager's dispatch: a click selects an
// unselected button, deselects its group among its siblings and sends once;
// other groups and other parents keep their state; a send-command message
// (a buddy label's) selects and sends even when selected; a press that
// leaves before the release selects nothing.
#include "gui_cs0/radiobutton.h"

#include "gui/messages.h"
#include "support/guisettest.h"
#include "support/guitestbed.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::SizedComponent;
using testing_support::TestLook;

namespace
{

class RadioButtonTest : public testing_support::GUISetTest
{
protected:
    RadioButtonTest()
    {
        Make<TestLook<RadioButton>>("cs0/RadioButton");
        other.SetPosition(0, 200);
        for (unsigned int i = 0; i < std::size(buttons); ++i)
            buttons[i]->SetPosition(30.0f * i, 0);
        Sync();
    }

    // The selected state of every button, in order: "x" selected, "." not.
    std::string Selection() const
    {
        std::string marks;
        for (const RadioButton* button : buttons)
            marks += button->IsSelected() ? 'x' : '.';
        return marks;
    }

    SizedComponent& panel = Make<SizedComponent>(nullptr, 400.0f, 100.0f);
    SizedComponent& other = Make<SizedComponent>(nullptr, 400.0f, 100.0f);
    // Group 1 thrice and group 2 under the panel, group 1 under the other panel.
    RadioButton* const buttons[5] = {
        &Make<RadioButton>(&panel, &target, 1, 1), &Make<RadioButton>(&panel, &target, 2, 1),
        &Make<RadioButton>(&panel, &target, 3, 1), &Make<RadioButton>(&panel, &target, 4, 2),
        &Make<RadioButton>(&other, &target, 5, 1),
    };
};

TEST_F(RadioButtonTest, ANewRadioButtonIsUnselectedAndTwentyPixelsSquare)
{
    const RadioButton& button = *buttons[0];
    EXPECT_FALSE(button.IsSelected());
    EXPECT_EQ(button.GetStyle(), gui::Button::e_s_radio);
    EXPECT_EQ(button.GetGroupID(), 1u);
    EXPECT_EQ(button.GetSize(), vec2(20, 20));
}

TEST_F(RadioButtonTest, SelectingDeselectsTheGroupAmongTheSiblingsOnly)
{
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* selection;
        std::vector<unsigned int> commands;
    };
    const auto click = [this](unsigned int i)
    {
        return [this, i]
        {
            Click(*buttons[i]);
        };
    };
    const Step steps[] = {
        {"click the second", click(1), ".x...", {2}},
        {"click the third", click(2), "..x..", {3}},
        {"click the third again", click(2), "..x..", {}},
        {"send-command to the third",
         [this]
         {
             gui::Message_SendCommand message;
             EXPECT_TRUE(buttons[2]->DispatchMessage(message));
         },
         "..x..",
         {3}},
        {"click group 2", click(3), "..xx.", {4}},
        {"click group 1 under the other panel", click(4), "..xxx", {5}},
        {"select the first from code, silently",
         [this] { buttons[0]->Select(false); },
         "x..xx",
         {}},
        {"press the second, leave, release",
         [this]
         {
             input.Press(kLeft, CentreOf(*buttons[1]));
             input.Release(kLeft, CentreOf(*buttons[1]) + vec2(0, 50));
         },
         "x..xx",
         {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Selection(), step.selection);
        EXPECT_EQ(target.Take(), step.commands);
    }
}

TEST_F(RadioButtonTest, WithoutAParentOnlyTheButtonItselfChanges)
{
    RadioButton& lone = Make<RadioButton>(nullptr, &target, 9, 1);
    lone.SetPosition(300, 300);
    Sync();
    Click(lone);
    EXPECT_TRUE(lone.IsSelected());
    EXPECT_EQ(Selection(), ".....");
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{9});
}

} // namespace
