// The shader factory: which looks it registers under which names, for which
// widgets, with which records and text attributes, and its create flags.
#include "qm_gui_ss0/shaderfactory.h"

#include "gui_cs0/checkbox.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/console.h"
#include "gui_cs0/controlgroupframe.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/horzseparator.h"
#include "gui_cs0/horztextseparator.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/label.h"
#include "gui_cs0/logospinner.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menupane.h"
#include "gui_cs0/menuseparator.h"
#include "gui_cs0/menutitle.h"
#include "gui_cs0/pixeloffsetcontrolpane.h"
#include "gui_cs0/propertypage.h"
#include "gui_cs0/propertytab.h"
#include "gui_cs0/radiobutton.h"
#include "gui_cs0/rubberband.h"
#include "gui_cs0/scrollbar.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/textbutton.h"
#include "gui_cs0/tooltip.h"
#include "gui_cs0/toplevelframe.h"
#include "gui_cs0/toplevelpane.h"

#include "gui/stdfonts.h"
#include "qm_gui_ss0/textbuttonshaders.h"
#include "support/guisettest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using quillomard::gui_ss0::ShaderFactory;

namespace
{

// These tests run the shader factory against the GUI manager and then question the manager, not
// the factory, about what was created. A factory is set up through its create flags and its public
// records, CreateShaders registers one look per set flag, and the looks are then found by the
// default name of their slot. The flags are therefore set and the records changed before
// CreateShaders. The slot enum ties the tests together: it indexes the flags, gives the names and
// picks the widget whose look interface is expected.
class ShaderFactoryTest : public testing_support::GUISetTest
{
protected:
    // Names come in the manager's index order and repeats are kept, so a look registered twice
    // shows up twice.
    std::vector<std::string> RegisteredNames() const
    {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < manager.GetNumShaders(); ++i)
            names.push_back(manager.GetShader(i)->GetName());
        return names;
    }
};

// The cast gives null for a look of another type and for a null pointer alike, so a slot with
// nothing registered fails the same check as one with the wrong look.
template <class Widget>
bool IsLookOf(const gui::BaseShader* look)
{
    return dynamic_cast<const typename Widget::Shader*>(look) != nullptr;
}

// Which widget's look interface each slot's look must have: the widget side
// of the contract, written from the component set.
struct SlotWidget
{
    eShader slot;
    // A plain function pointer: it takes an instance of IsLookOf as well as a lambda without
    // captures.
    bool (*isLookOfIt)(const gui::BaseShader*);
};
// One row per slot except the dummy. Rows are looked up by slot, so their order is free, but a
// slot added to the enum needs a row here or the size check in the first test fails.
const SlotWidget kFactorySlotWidgets[] = {
    {e_shader_label_static, IsLookOf<Label>},
    {e_shader_label_active, IsLookOf<Label>},
    {e_shader_label_link, IsLookOf<Label>},
    {e_shader_text_button_press, IsLookOf<TextButton>},
    {e_shader_text_button_push, IsLookOf<TextButton>},
    {e_shader_text_button_toggle, IsLookOf<TextButton>},
    {e_shader_icon_button_press, IsLookOf<IconButton>},
    {e_shader_icon_button_push, IsLookOf<IconButton>},
    {e_shader_icon_button_toggle, IsLookOf<IconButton>},
    {e_shader_check_box, IsLookOf<CheckBox>},
    {e_shader_radio_button, IsLookOf<RadioButton>},
    {e_shader_edit_box, IsLookOf<EditBox>},
    {e_shader_combo_box, IsLookOf<ComboBox>},
    {e_shader_scroll_bar, IsLookOf<ScrollBar>},
    {e_shader_horz_separator, IsLookOf<HorzSeparator>},
    {e_shader_horz_text_separator, IsLookOf<HorzTextSeparator>},
    {e_shader_control_group_frame, IsLookOf<ControlGroupFrame>},
    {e_shader_logo_spinner, IsLookOf<LogoSpinner>},
    {e_shader_tool_tip, IsLookOf<ToolTip>},
    {e_shader_rubber_band, IsLookOf<Rubberband>},
    {e_shader_menu_bar, IsLookOf<MenuBar>},
    {e_shader_menu_bar_icon_button_bar_control, IsLookOf<IconButton>},
    {e_shader_menu_title, IsLookOf<MenuTitle>},
    {e_shader_menu_pane, IsLookOf<MenuPane>},
    {e_shader_menu_separator, IsLookOf<MenuSeparator>},
    {e_shader_menu_item, IsLookOf<MenuItem>},
    {e_shader_pixel_offset_control_pane, IsLookOf<PixelOffsetControlPane>},
    {e_shader_pixel_offset_control_pane_icon_button, IsLookOf<IconButton>},
    {e_shader_pixel_offset_control_pane_label, IsLookOf<Label>},
    {e_shader_property_tab, IsLookOf<PropertyTab>},
    {e_shader_property_page, IsLookOf<PropertyPage>},
    {e_shader_console_output_bgr,
     [](const gui::BaseShader* look)
     {
         // IsLookOf only asks for a nested type called Shader; this interface has a name of its
         // own, so the cast is written out.
         return dynamic_cast<const Console::OutputBgrShader*>(look) != nullptr;
     }},
    {e_shader_console_edit_box, IsLookOf<EditBox>},
    {e_shader_console_scroll_bar, IsLookOf<ScrollBar>},
    {e_shader_top_level_frame, IsLookOf<TopLevelFrame>},
    {e_shader_top_level_frame_icon_button_push, IsLookOf<IconButton>},
    {e_shader_top_level_frame_icon_button_toggle, IsLookOf<IconButton>},
    {e_shader_top_level_frame_text_button_push, IsLookOf<TextButton>},
    {e_shader_top_level_frame_text_button_toggle, IsLookOf<TextButton>},
    {e_shader_top_level_pane, IsLookOf<TopLevelPane>},
    {e_shader_top_level_pane_icon_button, IsLookOf<IconButton>},
    {e_shader_overlay_label_static, IsLookOf<Label>},
    {e_shader_overlay_text_button_press, IsLookOf<TextButton>},
    {e_shader_overlay_text_button_push, IsLookOf<TextButton>},
    {e_shader_overlay_text_button_toggle, IsLookOf<TextButton>},
    {e_shader_overlay_icon_button_press, IsLookOf<IconButton>},
    {e_shader_overlay_icon_button_push, IsLookOf<IconButton>},
    {e_shader_overlay_icon_button_toggle, IsLookOf<IconButton>},
    {e_shader_overlay_check_box, IsLookOf<CheckBox>},
};

TEST_F(ShaderFactoryTest, TheFullSetRegistersEveryStandardNameButTheDummyOnce)
{
    // The names are compared as a whole below, so looks left from elsewhere would spoil the
    // result.
    ASSERT_EQ(manager.GetNumShaders(), 0u);
    ShaderFactory().CreateShaders();

    // A multiset ignores the order of registration but still counts: with a plain set, a name
    // registered twice would go unnoticed.
    std::multiset<std::string> expected;
    for (unsigned int slot = e_shader_dummy + 1; slot < e_shader_count; ++slot)
        expected.insert(DefaultShaderName(eShader(slot)));
    const std::vector<std::string> names = RegisteredNames();
    EXPECT_EQ(std::multiset<std::string>(names.begin(), names.end()), expected);
    EXPECT_EQ(manager.GetShader(DefaultShaderName(e_shader_dummy)), nullptr);

    // Slots run from 0 for the dummy to e_shader_count - 1, which leaves e_shader_count - 1 real
    // ones.
    ASSERT_EQ(std::size(kFactorySlotWidgets), std::size_t(e_shader_count - 1));
    for (const SlotWidget& entry : kFactorySlotWidgets)
        EXPECT_TRUE(entry.isLookOfIt(manager.GetShader(DefaultShaderName(entry.slot))))
            << DefaultShaderName(entry.slot);
}

TEST_F(ShaderFactoryTest, EachFlagAloneCreatesExactlyItsLook)
{
    // The dummy is included on purpose: its flag can be set and read like the others, yet it
    // creates nothing.
    for (unsigned int slot = e_shader_dummy; slot < e_shader_count; ++slot)
    {
        ShaderFactory factory;
        // A new factory creates the full set, so everything is switched off before the one flag is
        // switched on.
        factory.SetAllCreateFlags(false);
        factory.SetCreateFlag(eShader(slot), true);
        // Reads back the whole range, so a write that also touched another slot's flag is caught:
        // for slot 3, only flag 3 may answer true.
        for (unsigned int other = 0; other < e_shader_count; ++other)
            ASSERT_EQ(factory.IsCreateFlagSet(eShader(other)), other == slot) << slot;
        factory.CreateShaders();
        const std::vector<std::string> expected =
            slot == e_shader_dummy ? std::vector<std::string>()
                                   : std::vector<std::string>{DefaultShaderName(eShader(slot))};
        EXPECT_EQ(RegisteredNames(), expected) << slot;
        // Without this the next round would also find this round's look, two names where one is
        // expected.
        manager.DeleteAllShaders();
    }

    // With no flag set at all nothing is registered. The count of 0 relies on the loop having
    // emptied the manager after its last round.
    ShaderFactory none;
    none.SetAllCreateFlags(false);
    none.CreateShaders();
    EXPECT_EQ(manager.GetNumShaders(), 0u);
}

// A slot number past the last names no flag: setting it writes nothing (the
// flags and the members after them stay), reading it answers false.
TEST_F(ShaderFactoryTest, AFlagIndexOutOfRangeIsRefused)
{
    // The first slot past the end, its neighbour, a distant one and the largest unsigned value.
    for (unsigned int outside :
         {unsigned(e_shader_count), unsigned(e_shader_count) + 1, 1000u, ~0u})
    {
        ShaderFactory factory;
        // The copy is the reference for the comparison after the write.
        const ShaderFactory before = factory;
        factory.SetCreateFlag(eShader(outside), false);
        EXPECT_EQ(factory.createFlags, before.createFlags) << outside;
        EXPECT_FALSE(factory.IsCreateFlagSet(eShader(outside))) << outside;

        // The reverse case: with all flags off, a stray write of true would show, as a stray false
        // would among the set flags above.
        factory.SetAllCreateFlags(false);
        factory.SetCreateFlag(eShader(outside), true);
        for (unsigned int slot = 0; slot < e_shader_count; ++slot)
            EXPECT_FALSE(factory.IsCreateFlagSet(eShader(slot))) << outside << ", " << slot;
        EXPECT_FALSE(factory.IsCreateFlagSet(eShader(outside))) << outside;
    }
}

TEST_F(ShaderFactoryTest, RecordsChangedBeforeCreatingReachTheLooksAndLaterChangesDoNot)
{
    using gui_ss0::CS0_TextButtonShader_PushOpaque;
    ShaderFactory factory;
    factory.textButtonPush.frameColor = color4b(1, 2, 3, 4);
    factory.textButtonPush.frameWidth = 5.0f;
    factory.consoleText.metrics.height = 24.0f;
    factory.CreateShaders();
    // Values unlike the first ones, so a look that still read the factory's records would show 9s
    // and a height of 30.
    factory.textButtonPush.frameColor = color4b(9, 9, 9, 9);
    factory.consoleText.metrics.height = 30.0f;

    // Both slots that share the record have the values set before.
    for (eShader slot : {e_shader_text_button_press, e_shader_text_button_push})
    {
        // GetShaderParams is called on the concrete look, so the cast comes first; null means a
        // missing look or one of another class.
        const auto* look = dynamic_cast<const CS0_TextButtonShader_PushOpaque*>(
            manager.GetShader(DefaultShaderName(slot)));
        ASSERT_NE(look, nullptr) << slot;
        EXPECT_EQ(look->GetShaderParams().frameColor, color4b(1, 2, 3, 4)) << slot;
        EXPECT_EQ(look->GetShaderParams().frameWidth, 5.0f) << slot;
    }
    // The base pointer is enough here, as text attributes are read through BaseShader.
    const gui::BaseShader* console =
        manager.GetShader(DefaultShaderName(e_shader_console_edit_box));
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetTextAttributes().metrics.height, 24.0f);
}

// The text attributes come from the factory where it holds them, else from
// the look's or the base's default.
TEST_F(ShaderFactoryTest, TextLooksGetTheirOwnAttributes)
{
    // The factory is a temporary, gone after this statement, so the attributes are read from looks
    // that have outlived it.
    ShaderFactory().CreateShaders();
    struct Case
    {
        eShader slot;
        std::string font;
        float height;
        bool mono;
    };
    // The console edit box and the plain edit box serve the same widget type but differ in font
    // and mono, so attributes follow the slot, not the widget. The tool tip is the one case with a
    // height other than 20.
    const Case cases[] = {
        {e_shader_console_edit_box, gui::std_fonts::FontName_Console, 20.0f, true},
        {e_shader_pixel_offset_control_pane_label, gui::std_fonts::FontName_Console, 20.0f, true},
        {e_shader_edit_box, gui::std_fonts::FontName_Default, 20.0f, false},
        {e_shader_tool_tip, gui::std_fonts::FontName_Default, 14.0f, false},
        {e_shader_menu_item, gui::std_fonts::FontName_Default, 20.0f, false},
    };
    for (const Case& c : cases)
    {
        const gui::BaseShader* look = manager.GetShader(DefaultShaderName(c.slot));
        // Stops the test here, because the checks below dereference the look.
        ASSERT_NE(look, nullptr) << c.slot;
        EXPECT_EQ(look->GetTextAttributes().fontName, c.font) << c.slot;
        EXPECT_EQ(look->GetTextAttributes().metrics.height, c.height) << c.slot;
        EXPECT_EQ(look->GetTextAttributes().metrics.mono, c.mono) << c.slot;
    }
}

} // namespace
