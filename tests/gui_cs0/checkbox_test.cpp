// The check box: off and 20 x 20 at first; clicks through the manager's
// dispatch and send-command messages (a buddy label's) flip it and then send
// the command, programs switch it with or without sending.
#include "gui_cs0/checkbox.h"

#include "gui/messages.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestLook;

namespace
{

class CheckBoxTest : public testing_support::GUISetTest
{
protected:
    CheckBoxTest()
    {
        Make<TestLook<CheckBox>>("cs0/CheckBox");
        box.SetPosition(50, 40);
        Sync();
        // The target reads the state the command reports.
        target.onCommand = [this]
        {
            statesAtCommands.push_back(box.IsOn());
        };
    }

    void SendCommandMessage(CheckBox& receiver)
    {
        gui::Message_SendCommand message;
        EXPECT_TRUE(receiver.DispatchMessage(message));
    }

    CheckBox& box = Make<CheckBox>(nullptr, &target, 4);
    std::vector<bool> statesAtCommands;
};

TEST_F(CheckBoxTest, ANewCheckBoxIsOffAndTwentyPixelsSquare)
{
    EXPECT_FALSE(box.IsOn());
    EXPECT_EQ(box.GetStyle(), gui::Button::e_s_toggle);
    EXPECT_EQ(box.GetGroupID(), 0u);
    EXPECT_EQ(box.GetSize(), vec2(20, 20));
    CheckBox::GeomParams geometry;
    geometry.size = vec2(12, 14);
    box.SetGeomParams(geometry);
    Sync();
    EXPECT_EQ(box.GetSize(), vec2(12, 14));
}

// Each user action flips the state and then sends; programs send only when
// they ask to, also when the state does not change.
TEST_F(CheckBoxTest, UserActionsFlipAndSendProgramsSendOnlyWhenAsked)
{
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool on;
        std::vector<bool> statesAtCommands;
    };
    const Step steps[] = {
        {"click", [&] { Click(box); }, true, {true}},
        {"click", [&] { Click(box); }, false, {false}},
        {"send-command", [&] { SendCommandMessage(box); }, true, {true}},
        {"send-command", [&] { SendCommandMessage(box); }, false, {false}},
        {"on, silently", [&] { box.SetOn(true, false); }, true, {}},
        {"on again, sending", [&] { box.SetOn(true, true); }, true, {true}},
        {"off, sending", [&] { box.SetOn(false, true); }, false, {false}},
        // A press that leaves the box before the release changes nothing.
        {"press, leave, release",
         [&]
         {
             input.Press(kLeft, CentreOf(box));
             input.Release(kLeft, CentreOf(box) + vec2(40, 0));
         },
         false,
         {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(box.IsOn(), step.on);
        EXPECT_EQ(std::exchange(statesAtCommands, {}), step.statesAtCommands);
        EXPECT_EQ(target.Take(), std::vector<unsigned int>(step.statesAtCommands.size(), 4));
    }
}

TEST_F(CheckBoxTest, WithoutATargetTheStateStillFlips)
{
    CheckBox& lone = Make<CheckBox>();
    lone.SetPosition(200, 40);
    Sync();
    Click(lone);
    EXPECT_TRUE(lone.IsOn());
    SendCommandMessage(lone);
    EXPECT_FALSE(lone.IsOn());
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

} // namespace
