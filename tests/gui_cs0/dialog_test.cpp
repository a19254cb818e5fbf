// The dialog base through the manager's dispatch: its standard row (which
// buttons show, where they and the content go), Apply's enabled state, and
// the order of the hooks on each button and key. The buttons measure their
// text with ContractFont at 18: "Cancel" is 75.625 wide, the others take the
// minimum width of 70.
#include "gui_cs0/dialog.h"
#include "gui_cs0/framecommands.h"

#include "containertest.h"
#include "framework/keyboard.h"
#include "gui/componentlink.h"
#include "gui/messages.h"
#include "gui/rowlayouter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::SizedComponent;

namespace
{

// Logs its hooks; its content is a component that passes a control's
// change on (as any component passes command 1 to its parent), and the
// control that sends it.
class LoggingDialog : public Dialog
{
public:
    // The base constructor runs first, so its own children keep the indices 0 and 1 that the
    // fixture's accessors rely on; the content is added after them.
    explicit LoggingDialog(std::vector<std::string>& log) : m_log(log)
    {
        content = new SizedComponent(this, 10, 10);
        // The button has the content as both parent and target. Its command therefore reaches the
        // dialog only because the content passes it up, which is the path the "a change" case
        // tests.
        control = new TextButton(content, content, e_fc_changed);
        // Makes the content fill the part of the work area that the standard row leaves free; the
        // size checks read the layout through it.
        SetWorkAreaLayouter(content);
    }

    SizedComponent* content;
    TextButton* control;
    // A dialog made to go once it is closed, as a one-off dialog may.
    bool deleteWhenClosed = false;

protected:
    void OnDialogOpened() override { m_log.push_back("opened"); }
    // The entry is logged before the deletion because m_log is a member and must not be touched
    // afterwards. The delete has to stay the last statement for the same reason.
    void OnDialogClosed() override
    {
        m_log.push_back("closed");
        if (deleteWhenClosed)
            delete this;
    }
    void OnApplySettings() override { m_log.push_back("apply"); }

private:
    // A reference to a log owned outside the dialog, so the entries can still be read after the
    // dialog has deleted itself.
    std::vector<std::string>& m_log;
};

class DialogTest : public testing_support::ContainerTest
{
protected:
    // A dialog at (100, 50), shown, active and laid out.
    LoggingDialog& MakeDialog()
    {
        LoggingDialog& dialog = Make<LoggingDialog>(hooks);
        dialog.SetPosition(100, 50);
        ShowActive(dialog);
        return dialog;
    }

    // The standard row's parts, in the order the dialog makes them.
    static gui::Component& Part(Dialog& dialog, unsigned int index)
    {
        // Child 1 of the dialog holds the standard row. Hidden parts remain its children, so an
        // index means the same part whichever buttons show.
        return dialog.GetChild(1).GetChild(index);
    }
    static gui::Component& Separator(Dialog& dialog) { return Part(dialog, 0); }
    static gui::Component& Apply(Dialog& dialog) { return Part(dialog, 1); }
    static gui::Component& OK(Dialog& dialog) { return Part(dialog, 2); }
    static gui::Component& Cancel(Dialog& dialog) { return Part(dialog, 3); }
    // Child 0 of the dialog holds the frame's own buttons: the close button first, then the
    // maximize button, which a dialog keeps hidden.
    static gui::Component& CloseButton(Dialog& dialog) { return dialog.GetChild(0).GetChild(0); }
};

TEST_F(DialogTest, ANewDialogShowsWithApplyDisabledAndItsRowAtTheBottomRight)
{
    // Made without MakeDialog, since the checks up to the positioning need a dialog that has not
    // been shown yet.
    LoggingDialog& dialog = Make<LoggingDialog>(hooks);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(dialog.GetTitleText(), "Dialog");
    EXPECT_EQ(dialog.GetSize(), vec2(400, 300));
    // Construction alone calls no hook; "opened" comes only with the showing below.
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{});
    // The cast holds because the row's buttons are TextButtons; the accessor returns the plain
    // component type.
    const auto& ok = static_cast<TextButton&>(OK(dialog));
    EXPECT_EQ(ok.GetText(), "OK");
    EXPECT_EQ(ok.GetToolTipText(), "Apply settings and\nclose the dialog");
    EXPECT_EQ(ok.GetShaderName(), "cs0/TextButton.Push");
    EXPECT_EQ(Separator(dialog).GetShaderName(), "cs0/HorzSeparator");

    dialog.SetPosition(100, 50);
    ShowActive(dialog);
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"opened"});
    EXPECT_FALSE(Apply(dialog).IsEnabled());
    EXPECT_TRUE(CloseButton(dialog).IsVisible());
    EXPECT_FALSE(dialog.GetChild(0).GetChild(1).IsVisible()) << "no maximize";

    // The work area from (112, 86), 376 x 252: the buttons' row (24) at its
    // bottom, the separator's (8) above, the content in what is left.
    const float row = 86 + 220 + 8;
    // The row is filled from the right edge, 112 + 376 = 488, with gaps of 4. Cancel starts at
    // 412.375, OK at 412.375 - 4 - 70 = 338.375 and Apply at 338.375 - 4 - 70 = 264.375.
    EXPECT_EQ(Cancel(dialog).GetSize(), vec2(75.625f, 24));
    EXPECT_EQ(Cancel(dialog).GetAbsolutePosition(), vec2(488 - 75.625f, row));
    EXPECT_EQ(OK(dialog).GetAbsolutePosition(), vec2(488 - 75.625f - 4 - 70, row));
    EXPECT_EQ(Apply(dialog).GetAbsolutePosition(), vec2(488 - 75.625f - 8 - 140, row));
    EXPECT_EQ(Separator(dialog).GetAbsolutePosition(), vec2(112, 86 + 220));
    EXPECT_EQ(Separator(dialog).GetSize(), vec2(376, 8));
    EXPECT_EQ(dialog.content->GetAbsolutePosition(), vec2(112, 86));
    EXPECT_EQ(dialog.content->GetSize(), vec2(376, 220));
    // The calculated size must agree with what the layout gave the content: 252 - 24 - 8 = 220
    // high.
    EXPECT_EQ(dialog.CalcDialogWorkAreaSize(), vec2(376, 220));
}

TEST_F(DialogTest, ButtonsAndKeysCloseApplyAndEnableApplyInTheirOrder)
{
    struct Case
    {
        const char* what;
        std::function<void(LoggingDialog&)> act;
        // The hooks expected from the action alone, in order. OK and plain Enter close first and
        // apply second, and a held Enter still gives that pair just once.
        std::vector<std::string> hooks;
        bool visible;
        // Applying without closing disables Apply again. Closing leaves it as it was, so the rows
        // that close expect it still enabled, even where "apply" was logged.
        bool applyEnabled;
    };
    const Case cases[] = {
        {"a change",
         [this](auto& d)
         {
             // The loop has already enabled Apply, so it is disabled here first; otherwise the row
             // would pass even if the control's command never reached the dialog.
             d.DisableDialogApplyButton();
             Click(*d.control);
         },
         {},
         true,
         true},
        {"Apply", [this](auto& d) { Click(Apply(d)); }, {"apply"}, true, false},
        {"OK", [this](auto& d) { Click(OK(d)); }, {"closed", "apply"}, false, true},
        {"Cancel", [this](auto& d) { Click(Cancel(d)); }, {"closed"}, false, true},
        {"the close button", [this](auto& d) { Click(CloseButton(d)); }, {"closed"}, false, true},
        {"Escape", [this](auto&) { input.PressKey(Key_Escape); }, {"closed"}, false, true},
        {"Enter, held", [this](auto&) { HoldKey(Key_Enter); }, {"closed", "apply"}, false, true},
        {"Control+Enter",
         [this](auto&) { PressKeyWithControl(Key_Enter); },
         {"apply"},
         true,
         false},
        {"Enter of the number pad",
         [this](auto&) { input.PressKey(Key_NumEnter); },
         {},
         true,
         true},
        {"F12", [this](auto&) { input.PressKey(Key_F12); }, {}, true, true},
        {"Control+Enter without an apply modifier",
         [this](auto& d)
         {
             // With no modifier set for applying, a held Control makes no difference and the key
             // confirms like OK.
             d.SetConfirmSettingsOnKey(true, Key_Enter, KeyModifier_None);
             PressKeyWithControl(Key_Enter);
         },
         {"closed", "apply"},
         false,
         true},
        {"Enter when keys do not confirm",
         [this](auto& d)
         {
             // The first argument switches off both uses of the key: neither plain Enter nor
             // Control+Enter does anything, and the dialog stays open.
             d.SetConfirmSettingsOnKey(false, Key_Enter, KeyModifier_Control);
             input.PressKey(Key_Enter);
             PressKeyWithControl(Key_Enter);
         },
         {},
         true,
         true},
        {"Escape when keys do not confirm",
         [this](auto& d)
         {
             // Escape does not depend on that switch and still closes the dialog.
             d.SetConfirmSettingsOnKey(false, Key_Enter, KeyModifier_Control);
             input.PressKey(Key_Escape);
         },
         {"closed"},
         false,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoggingDialog& dialog = MakeDialog();
        // Sends the change straight to the dialog, so each row starts with Apply enabled and a
        // click on it can take effect.
        gui::Message_Command changed(e_fc_changed);
        EXPECT_TRUE(dialog.DispatchMessage(changed));
        EXPECT_TRUE(Apply(dialog).IsEnabled());
        // Drops the "opened" entry from the showing, leaving only what the action logs.
        TakeHooks();
        c.act(dialog);
        EXPECT_EQ(TakeHooks(), c.hooks);
        EXPECT_EQ(dialog.IsVisible(), c.visible);
        EXPECT_EQ(Apply(dialog).IsEnabled(), c.applyEnabled);
        // Each row gets a fresh dialog, so key settings and Apply's state do not carry over to the
        // next one.
        delete &dialog;
    }

    // Shown again, it opens again with Apply disabled; a disabled Apply sends nothing.
    LoggingDialog& dialog = MakeDialog();
    input.PressKey(Key_Escape);
    TakeHooks();
    ShowActive(dialog);
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"opened"});
    EXPECT_FALSE(Apply(dialog).IsEnabled());
    Click(Apply(dialog));
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{});
    // Updating the dependencies runs the opened hook again, although the dialog was already open.
    dialog.UpdateControlDependencies();
    EXPECT_EQ(TakeHooks(), std::vector<std::string>{"opened"});
}

// A dialog that deletes itself once closed is asked nothing more: OK
// closes it, and it is gone before it could apply.
TEST_F(DialogTest, ADialogThatDeletesItselfWhenClosedIsAskedNothingMore)
{
    const struct
    {
        const char* what;
        std::function<void(LoggingDialog&)> act;
    } rows[] = {
        {"OK",
         [this](auto& d)
         {
             Click(OK(d));
         }},
        {"Enter",
         [this](auto&)
         {
             input.PressKey(Key_Enter);
         }},
        {"Cancel",
         [this](auto& d)
         {
             Click(Cancel(d));
         }},
        {"the close button",
         [this](auto& d)
         {
             Click(CloseButton(d));
         }},
        {"Escape",
         [this](auto&)
         {
             input.PressKey(Key_Escape);
         }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        LoggingDialog& dialog = MakeDialog();
        dialog.deleteWhenClosed = true;
        // The link turns null when the dialog is destroyed. After the action the reference
        // dangles, so the checks use only the link and the log.
        const gui::ComponentLink<> watched(&dialog);
        TakeHooks();
        row.act(dialog);
        EXPECT_EQ(watched, nullptr);
        // OK and Enter would normally log "apply" after "closed"; its absence shows that the
        // dispatch stopped once the dialog was gone.
        EXPECT_EQ(TakeHooks(), std::vector<std::string>{"closed"});
    }
}

TEST_F(DialogTest, TheStandardRowHoldsWhatShowsAndTheContentTakesTheRest)
{
    struct Case
    {
        const char* what;
        std::function<void(Dialog&)> setup;
        // Absolute, or (-1, -1) when hidden.
        vec2 apply, ok, cancel;
        vec2 contentSize;
    };
    const vec2 hidden(-1, -1);
    // The layout flags stand for Apply, OK, Cancel and the separator, in that order. Hidden
    // buttons leave no gap: OK alone sits at 488 - 70 = 418, and Apply beside it at 418 - 4 - 70 =
    // 344.
    const Case cases[] = {
        {"OK and the separator, as the about box",
         [](Dialog& d) { d.SetDialogSubcomponentLayout(false, true, false, true); },
         hidden,
         {418, 314},
         hidden,
         {376, 220}},
        {"no separator: a gap of its height",
         [](Dialog& d) { d.SetDialogSubcomponentLayout(true, true, false, false); },
         {344, 314},
         {418, 314},
         hidden,
         {376, 220}},
        {"nothing: the content takes the frame's work area",
         [](Dialog& d) { d.SetDialogSubcomponentLayout(false, false, false, false); },
         hidden,
         hidden,
         hidden,
         {376, 252}},
        {"the separator alone does not count as the row",
         [](Dialog& d) { d.SetDialogSubcomponentLayout(false, false, false, true); },
         hidden,
         hidden,
         hidden,
         {376, 252}},
        {"a taller row, wider spacing and buttons",
         [](Dialog& d)
         {
             // The row becomes 24 + 6 = 30 high and the separator 12, so the content keeps 252 -
             // 42 = 210. The row starts at 86 + 210 + 12 = 308, and the buttons, still 24 high,
             // are centred in it at 311. OK is at 488 - 80 = 408 and Apply at 408 - 10 - 80 = 318.
             Dialog::GeomParams geometry;
             geometry.buttonSpacing = 10;
             geometry.buttonMinWidth = 80;
             geometry.buttonRowExtraHeight = 6;
             geometry.separatorHeight = 12;
             d.SetGeomParams(geometry);
             d.SetDialogSubcomponentLayout(true, true, false, true);
         },
         {318, 311},
         {408, 311},
         hidden,
         {376, 210}},
        {"a long text widens its button",
         [](Dialog& d) { d.SetDialogSubcomponentText("Apply all", "OK", "Cancel"); },
         {488 - 75.625f - 8 - 70 - 106, 314},
         {488 - 75.625f - 4 - 70, 314},
         {488 - 75.625f, 314},
         {376, 220}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoggingDialog& dialog = Make<LoggingDialog>(hooks);
        dialog.SetPosition(100, 50);
        // The setup comes before the showing, so the layout that is checked already uses the
        // changed settings.
        c.setup(dialog);
        ShowActive(dialog);
        const auto at = [](gui::Component& part)
        {
            return part.IsVisible() ? part.GetAbsolutePosition() : vec2(-1, -1);
        };
        EXPECT_EQ(at(Apply(dialog)), c.apply);
        EXPECT_EQ(at(OK(dialog)), c.ok);
        EXPECT_EQ(at(Cancel(dialog)), c.cancel);
        // The content's corner is the same in each case; only its height gives way to the row.
        EXPECT_EQ(dialog.content->GetAbsolutePosition(), vec2(112, 86));
        EXPECT_EQ(dialog.content->GetSize(), c.contentSize);
        delete &dialog;
    }
}

} // namespace
