// The input-device configuration dialog against the test kernel's DirectInput
// configuration in force: its controls, what it shows and enables for the
// settings in force, what Apply asks of the kernel (a reconfiguration only
// for settings that differ in effect), and its refresh at the kernel's
// notice of an input-device reconfiguration.
#include "gui_cs0/framecommands.h"
#include "gui_cs0/hidconfigdialog.h"

#include "framework/directinputconfig.h"
#include "kernelwidgettest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;

namespace
{

// The parts of the work area, in the order the dialog makes them.
enum eHIDPart : unsigned int
{
    e_hd_separator,
    e_hd_enable,
    e_hd_enable_label,
    e_hd_last_version,
    e_hd_last_version_label,
    e_hd_exclusive,
    e_hd_exclusive_label,
    e_hd_at_init,
    e_hd_at_init_label,
    e_hd_version_label,
    e_hd_version,
};

DirectInputConfig Config(bool enable, bool lastVersion, std::uint32_t version, bool exclusive,
                         bool atInit)
{
    DirectInputConfig config;
    config.EnableDirectInput = enable;
    config.UseLastVersion = lastVersion;
    config.DirectInputVersion = version;
    config.EnableFullscreenExclusiveMode = exclusive;
    config.UseAtDeviceInit = atInit;
    return config;
}

class HIDConfigDialogTest : public testing_support::KernelWidgetTest
{
protected:
    // With that configuration in force, shown at (20, 20), active and laid out.
    HIDConfigDialog& Open(const DirectInputConfig& inForce)
    {
        kernel.SetDirectInputConfig(inForce);
        auto& dialog = Make<HIDConfigDialog>("Input Configuration", 3);
        dialog.SetPosition(20, 20);
        ShowActive(dialog);
        return dialog;
    }
    static gui::Component& Part(HIDConfigDialog& dialog, eHIDPart part)
    {
        return dialog.GetChild(2).GetChild(part);
    }
    static CheckBox& Box(HIDConfigDialog& dialog, eHIDPart part)
    {
        return static_cast<CheckBox&>(Part(dialog, part));
    }
    static gui::Component& Apply(HIDConfigDialog& dialog) { return dialog.GetChild(1).GetChild(1); }
    // On, or off, of each box; enabled ('e') or not ('-') of each part from
    // the first box on.
    static std::string States(HIDConfigDialog& dialog)
    {
        std::string states;
        for (eHIDPart box : {e_hd_enable, e_hd_last_version, e_hd_exclusive, e_hd_at_init})
            states += Box(dialog, box).IsOn() ? '1' : '0';
        states += ' ';
        for (unsigned int part = e_hd_enable; part <= e_hd_version; ++part)
            states += Part(dialog, eHIDPart(part)).IsEnabled() ? 'e' : '-';
        return states;
    }
};

TEST_F(HIDConfigDialogTest, TheControlsShowTheSettingsInForceWithTheirCaptionsLooksAndTips)
{
    HIDConfigDialog& dialog = Open(DirectInputConfig());
    EXPECT_EQ(dialog.GetTitleText(), "Input Configuration");
    EXPECT_EQ(dialog.GetSize(), vec2(250, 280));
    EXPECT_EQ(static_cast<HorzTextSeparator&>(Part(dialog, e_hd_separator)).GetText(),
              "DirectInput");
    const std::pair<eHIDPart, const char*> captions[] = {
        {e_hd_enable_label, "Enable DirectInput"},
        {e_hd_last_version_label, "Use last version"},
        {e_hd_exclusive_label, "Exclusive mode"},
        {e_hd_at_init_label, "Use at device init"},
        {e_hd_version_label, "Version:"}};
    for (const auto& [part, text] : captions)
    {
        const auto& label = static_cast<Label&>(Part(dialog, part));
        EXPECT_EQ(label.GetText(), text);
        const bool boxCaption = part != e_hd_version_label;
        EXPECT_EQ(label.GetBuddy(), boxCaption ? &Part(dialog, eHIDPart(part - 1)) : nullptr);
        EXPECT_EQ(label.GetShaderName(), boxCaption ? "cs0/Label.Active" : "cs0/Label.Static");
    }
    const std::pair<eHIDPart, const char*> tips[] = {
        {e_hd_enable, "Allow input subsystem\nto use DirectInput"},
        {e_hd_last_version, "Use latest supported\nversion of DirectInput"},
        {e_hd_exclusive, "Allow devices to use DirectInput\nexclusive mode (fullscreen only)"},
        {e_hd_at_init, "Allow devices to use DirectInput\nimmediately after initialization"},
        {e_hd_version, "Select DirectInput version"}};
    for (const auto& [part, tip] : tips)
        EXPECT_EQ(Part(dialog, part).GetToolTipText(), tip);
    const auto& version = static_cast<ComboBox&>(Part(dialog, e_hd_version));
    ASSERT_EQ(version.GetNumItems(), 1u);
    EXPECT_EQ(version.GetItem(0).GetText(), "8");
    EXPECT_EQ(version.GetItem(0).GetID(), 8);
    // The version 0 in force is no item: the one item stays selected.
    EXPECT_EQ(version.GetSelectedItemIndex(), 0);
    EXPECT_EQ(version.GetShaderName(), "cs0/ComboBox");
    EXPECT_EQ(States(dialog), "1111 eeeeeeee--");
    EXPECT_FALSE(Apply(dialog).IsEnabled());
    // One row under the separator per setting, top to bottom.
    float y = Part(dialog, e_hd_separator).GetAbsolutePosition().y;
    for (eHIDPart part :
         {e_hd_enable, e_hd_last_version, e_hd_version_label, e_hd_exclusive, e_hd_at_init})
    {
        EXPECT_GT(Part(dialog, part).GetAbsolutePosition().y, y) << part;
        y = Part(dialog, part).GetAbsolutePosition().y;
    }
}

TEST_F(HIDConfigDialogTest, ControlsWithoutEffectAreDisabledAndAnyChangeEnablesApply)
{
    HIDConfigDialog& dialog = Open(Config(false, true, 0, true, true));
    EXPECT_EQ(States(dialog), "0111 ee--------");
    Click(Box(dialog, e_hd_enable));
    EXPECT_EQ(States(dialog), "1111 eeeeeeee--");
    EXPECT_TRUE(Apply(dialog).IsEnabled());
    // Its caption acts on the box.
    Click(Part(dialog, e_hd_last_version_label));
    EXPECT_EQ(States(dialog), "1011 eeeeeeeeee");
    Click(Box(dialog, e_hd_enable));
    EXPECT_EQ(States(dialog), "0011 ee--------");
}

TEST_F(HIDConfigDialogTest, ApplyAsksForAReconfigurationOnlyWhenTheSettingsDifferInEffect)
{
    struct Case
    {
        const char* what;
        DirectInputConfig inForce;
        std::vector<eHIDPart> clicks;
        bool requested;
        DirectInputConfig requestedConfig;
    };
    const Case cases[] = {
        {"nothing changed: the version counts not while the latest is used",
         DirectInputConfig(),
         {},
         false,
         {}},
        {"the use at device init",
         DirectInputConfig(),
         {e_hd_at_init},
         true,
         Config(true, true, 8, true, false)},
        {"off in both: nothing else counts",
         Config(false, false, 0, false, false),
         {e_hd_enable, e_hd_exclusive, e_hd_enable},
         false,
         {}},
        {"a version no item has, used: the one item's is asked for",
         Config(true, false, 0, true, true),
         {},
         true,
         Config(true, false, 8, true, true)},
        {"the exclusive mode, switched there and back",
         Config(true, true, 8, true, true),
         {e_hd_exclusive, e_hd_exclusive},
         false,
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const unsigned int before = kernel.HIDReconfigRequests();
        HIDConfigDialog& dialog = Open(c.inForce);
        for (eHIDPart part : c.clicks)
            Click(Part(dialog, part));
        gui::Message_Command apply(e_fc_apply);
        dialog.SendMessageToSelf(apply);
        EXPECT_FALSE(Apply(dialog).IsEnabled());
        EXPECT_EQ(kernel.HIDReconfigRequests(), before + (c.requested ? 1 : 0));
        if (c.requested)
        {
            EXPECT_TRUE(kernel.HIDReconfigConfig() == c.requestedConfig);
            EXPECT_EQ(kernel.HIDReconfigFlags(), 3u);
        }
        delete &dialog;
    }
}

TEST_F(HIDConfigDialogTest, TheKernelsNoticeShowsTheSettingsNowInForceAndDropsEdits)
{
    HIDConfigDialog& dialog = Open(DirectInputConfig());
    Click(Box(dialog, e_hd_exclusive));
    EXPECT_TRUE(Apply(dialog).IsEnabled());
    kernel.SetDirectInputConfig(Config(true, false, 8, false, true));
    kernel.NotifyHIDReconfig();
    EXPECT_EQ(States(dialog), "1001 eeeeeeeeee");
    EXPECT_FALSE(Apply(dialog).IsEnabled());

    // Shown again, it shows what is in force too.
    Click(Box(dialog, e_hd_at_init));
    input.PressKey(Key_Escape);
    ShowActive(dialog);
    EXPECT_EQ(States(dialog), "1001 eeeeeeeeee");
}

// A control the application deleted leaves its setting as it is in force:
// the others still show, enable and apply, and Apply asks for the settings
// in force with the changes of the controls left.
TEST_F(HIDConfigDialogTest, AControlTheApplicationDeletedKeepsItsSettingInForce)
{
    HIDConfigDialog& dialog = Open(Config(true, true, 8, true, true));
    CheckBox& enable = Box(dialog, e_hd_enable);
    CheckBox& atInit = Box(dialog, e_hd_at_init);
    gui::Component& version = Part(dialog, e_hd_version);
    delete &Part(dialog, e_hd_exclusive);
    delete &Part(dialog, e_hd_last_version);
    Sync();
    Click(atInit);
    EXPECT_FALSE(atInit.IsOn());
    EXPECT_TRUE(Apply(dialog).IsEnabled());
    gui::Message_Command apply(e_fc_apply);
    dialog.SendMessageToSelf(apply);
    ASSERT_EQ(kernel.HIDReconfigRequests(), 1u);
    EXPECT_TRUE(kernel.HIDReconfigConfig() == Config(true, true, 8, true, false));

    // The enabling follows the settings: the version only while the latest is
    // not used, as it is in force.
    EXPECT_FALSE(version.IsEnabled());
    Click(enable);
    EXPECT_FALSE(atInit.IsEnabled());
    delete &enable;
    kernel.SetDirectInputConfig(Config(false, false, 8, true, true));
    kernel.NotifyHIDReconfig();
    EXPECT_FALSE(atInit.IsEnabled());
    EXPECT_TRUE(atInit.IsOn());
    kernel.SetDirectInputConfig(Config(true, false, 8, true, false));
    kernel.NotifyHIDReconfig();
    EXPECT_TRUE(atInit.IsEnabled());
    EXPECT_TRUE(version.IsEnabled());
    EXPECT_FALSE(atInit.IsOn());
}

} // namespace
