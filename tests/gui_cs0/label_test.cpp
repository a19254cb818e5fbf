// Labels: lines and size from the text measured with the look's font (the
// fixture's ContractFont: at text height 18 a glyph is 9 pixels wide and
// glyphs are 1.125 apart), the look chosen once by the buddy, clicks through
// the manager's dispatch forwarded to the buddy before the label's own
// command, and the buddy's tool tip shown over the label.
#include "gui_cs0/label.h"

#include "gui/componentlink.h"
#include "gui/messages.h"
#include "gui_cs0/checkbox.h"
#include "gui_cs0/radiobutton.h"
#include "gui_cs0/tooltip.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestLook;

namespace
{

class LabelTest : public testing_support::GUISetTest
{
protected:
    LabelTest()
    {
        for (const char* name : {"cs0/Label.Static", "cs0/Label.Active"})
            Make<TestLook<Label>>(name);
        Make<TestLook<CheckBox>>("cs0/CheckBox");
        Make<TestLook<RadioButton>>("cs0/RadioButton");
    }
};

TEST_F(LabelTest, LinesAndSizeFollowTheTextMeasuredWithTheLooksFont)
{
    struct Case
    {
        const char* text;
        std::function<void(Label::GeomParams&)> geometry;
        std::vector<std::string> lines;
        std::vector<float> widths;
        vec2 textSize;
        vec2 size;
    };
    const auto defaults = [](Label::GeomParams&) {
    };
    const Case cases[] = {
        // No line: the minimum size.
        {"", defaults, {}, {}, vec2(0, 18), vec2(0, 24)},
        {"a\n", defaults, {"a"}, {9}, vec2(9, 18), vec2(9, 24)},
        {"a\n\nb", defaults, {"a", "", "b"}, {9, 0, 9}, vec2(9, 54), vec2(9, 54)},
        {"AB\nABCD",
         defaults,
         {"AB", "ABCD"},
         {19.125f, 39.375f},
         vec2(39.375f, 36),
         vec2(39.375f, 36)},
        {"A\nA",
         [](Label::GeomParams& g) { g.lineSpacing = 1.5f; },
         {"A", "A"},
         {9, 9},
         vec2(9, 45),
         vec2(9, 45)},
        {"AA",
         [](Label::GeomParams& g) { g.textHeight = 32; },
         {"AA"},
         {34},
         vec2(34, 32),
         vec2(34, 32)},
        // Each axis is at least the minimum size.
        {"A",
         [](Label::GeomParams& g) { g.minSize = vec2(50, 10); },
         {"A"},
         {9},
         vec2(9, 18),
         vec2(50, 18)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        Label& label = Make<Label>(nullptr, nullptr, 0, c.text);
        Label::GeomParams geometry;
        c.geometry(geometry);
        label.SetGeomParams(geometry);
        EXPECT_EQ(label.GetText(), c.text);
        EXPECT_EQ(label.GetTextLines(), c.lines);
        ASSERT_EQ(label.GetNumTextLines(), c.lines.size());
        Sync();
        for (unsigned int i = 0; i < c.lines.size(); ++i)
        {
            EXPECT_EQ(label.GetTextLine(i), c.lines[i]);
            EXPECT_FLOAT_EQ(label.GetTextLineWidth(i), c.widths[i]) << i;
        }
        EXPECT_EQ(label.GetTextSize(), c.textSize);
        EXPECT_EQ(label.GetSize(), c.size);
        delete &label;
    }

    // Without the look's font the label keeps its size and its measures.
    Label& label = Make<Label>(nullptr, nullptr, 0, "AB");
    Sync();
    Make<TestLook<Label>>("no font", gui::TextAttributes());
    label.SetShaderName("no font");
    label.SetText("ABCD\nA");
    Sync();
    EXPECT_EQ(label.GetSize(), vec2(19.125f, 24));
    EXPECT_EQ(label.GetTextLineWidth(1), 0.0f);
}

TEST_F(LabelTest, TheBuddyAtConstructionChoosesTheLookOnce)
{
    CheckBox& box = Make<CheckBox>();
    Label& active = Make<Label>(nullptr, nullptr, 0, "Active", &box);
    Label& plain = Make<Label>();
    EXPECT_EQ(plain.GetText(), "Label");
    EXPECT_EQ(active.GetShaderName(), "cs0/Label.Active");
    EXPECT_EQ(plain.GetShaderName(), "cs0/Label.Static");
    active.SetBuddy(nullptr);
    plain.SetBuddy(&box);
    EXPECT_EQ(active.GetShaderName(), "cs0/Label.Active");
    EXPECT_EQ(plain.GetShaderName(), "cs0/Label.Static");
    EXPECT_EQ(plain.GetBuddy(), &box);
    // A label is not its own buddy.
    plain.SetBuddy(&plain);
    EXPECT_EQ(plain.GetBuddy(), nullptr);
}

// Who hears of a click on the label: the buddy first (a check box toggles,
// a radio button selects itself, each sending its command 2), then the
// label's target (command 1).
TEST_F(LabelTest, AClickActsOnAnEnabledBuddyFirstThenSendsTheLabelsCommand)
{
    enum class Buddy
    {
        none,
        checkBox,
        disabledCheckBox,
        radioButton,
    };
    struct Case
    {
        const char* what;
        Buddy buddy;
        bool target;
        bool ghost;
        std::vector<unsigned int> commands;
        bool buddyOn;
    };
    const Case cases[] = {
        {"no buddy", Buddy::none, true, false, {1}, false},
        {"check box", Buddy::checkBox, true, false, {2, 1}, true},
        {"disabled check box", Buddy::disabledCheckBox, true, false, {1}, false},
        {"radio button", Buddy::radioButton, true, false, {2, 1}, true},
        {"check box, no target", Buddy::checkBox, false, false, {2}, true},
        // The click reaches what lies under a ghost: nothing here.
        {"ghost", Buddy::checkBox, true, true, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gui::Button* buddy = nullptr;
        if (c.buddy == Buddy::radioButton)
            buddy = &Make<RadioButton>(nullptr, &target, 2);
        else if (c.buddy != Buddy::none)
            buddy = &Make<CheckBox>(nullptr, &target, 2);
        if (buddy != nullptr)
        {
            buddy->SetPosition(300, 300);
            buddy->SetEnabled(c.buddy != Buddy::disabledCheckBox);
        }
        Label& label =
            Make<Label>(nullptr, c.target ? &target : nullptr, 1, "Caption", buddy, c.ghost);
        label.SetPosition(40, 40);
        Sync();
        Click(label);
        EXPECT_EQ(target.Take(), c.commands);
        if (buddy != nullptr)
        {
            EXPECT_EQ(buddy->IsOn(), c.buddyOn);
        }
        delete &label;
        delete buddy;
    }
}

// A buddy that is deleted leaves the label without one: a click sends the
// label's own command only, the tool tip is the label's own. The buddy's
// command may delete the label: the click ends there.
TEST_F(LabelTest, ALabelForgetsADeletedBuddyAndSurvivesNoneOfItsCommands)
{
    Make<TestLook<ToolTip>>("cs0/ToolTip");
    ToolTip& tip = Make<ToolTip>();
    tip.RegisterAsServiceProvider(gui::ToolTipServiceID);
    CheckBox* box = &Make<CheckBox>(nullptr, &target, 2);
    box->SetPosition(300, 300);
    box->SetToolTipText("buddy");
    Label& label = Make<Label>(nullptr, &target, 1, "Caption", box);
    label.SetPosition(40, 40);
    label.SetToolTipText("own");
    delete box;
    EXPECT_EQ(label.GetBuddy(), nullptr);
    Sync();
    Click(label);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{1});
    input.Move(CentreOf(label));
    for (int frame = 0; frame < 6; ++frame)
        input.Frame(0.1);
    ASSERT_TRUE(tip.IsVisible());
    EXPECT_EQ(tip.GetText(), "own");

    box = &Make<CheckBox>(nullptr, &target, 2);
    box->SetPosition(300, 300);
    label.SetBuddy(box);
    const gui::ComponentLink<> watched(&label);
    target.onCommand = [&label]
    {
        delete &label;
    };
    Click(label);
    target.onCommand = nullptr;
    EXPECT_EQ(watched, nullptr);
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{2});
    EXPECT_TRUE(box->IsOn());
}

TEST_F(LabelTest, TheBuddysToolTipShowsOverTheLabel)
{
    struct Case
    {
        const char* buddyTip;
        const char* ownTip;
        bool valid;
        const char* shown;
    };
    const Case cases[] = {
        {"buddy", "own", true, "buddy"},
        {"", "own", true, "own"},
        {"", "", false, ""},
    };
    CheckBox& box = Make<CheckBox>();
    box.SetPosition(300, 300);
    Label& label = Make<Label>(nullptr, nullptr, 0, "AB", &box);
    label.SetPosition(40, 50);
    Sync();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.buddyTip);
        box.SetToolTipText(c.buddyTip);
        label.SetToolTipText(c.ownTip);
        gui::ToolTipParams params;
        gui::Message_ServiceCommand_ToolTip query(gui::e_ttsc_query_params, &params);
        EXPECT_EQ(label.DispatchMessage(query), c.valid);
        EXPECT_EQ(params.valid, c.valid);
        EXPECT_EQ(params.text, c.shown);
        if (c.valid)
        {
            EXPECT_EQ(params.areaPosition, vec2(40, 50));
            EXPECT_EQ(params.areaSize, vec2(19.125f, 24));
        }
    }
}

} // namespace
