/*
 * Creates the default looks for the widget slots from a set of parameter records. A table pairs
 * each slot with a maker function, which is bound at compile time to a look class, to the factory
 * member with its record and, for looks with text, to a source of text attributes. The constructor
 * switches all slots on and adjusts the records whose defaults do not suit their slot. Records and
 * flags are read only when CreateShaders walks the table, so an application must make its changes
 * between construction and that call.
 */
#include "qm_gui_ss0/shaderfactory.h"

#include "gui/baseshader.h"
#include "gui/stdfonts.h"
#include "qm_gui_ss0/iconbuttonshaders.h"
#include "qm_gui_ss0/textbuttonshaders.h"

#include <cstddef>
#include <string>

namespace quillomard::gui_ss0
{

namespace
{

using namespace gui_cs0;

// Makes one slot's look under the name given; the look registers itself.
using LookMaker = void (*)(const ShaderFactory& factory, const std::string& name);

// Record is a pointer to a factory member, fixed at compile time. Each instance is therefore a
// plain function that fits LookMaker, and a record of the wrong type for the look's constructor
// fails to compile.
template <class Look, auto Record>
void MakeLook(const ShaderFactory& factory, const std::string& name)
{
    // The pointer is not kept, so after this call the factory has no handle with which to change
    // or delete the look.
    new Look(name, factory.*Record);
}

// Text is a function and not a member pointer, because the attributes can come from the base look,
// from the look's own class or from the factory. It is called when the look is made, not when the
// table is built.
template <class Look, auto Record, auto Text>
void MakeTextLook(const ShaderFactory& factory, const std::string& name)
{
    new Look(name, factory.*Record, Text(factory));
}

// The unused parameter gives this source the same signature as the other two, so MakeTextLook can
// call each of them alike.
gui::TextAttributes BaseText(const ShaderFactory&)
{
    return gui::BaseShader::DefaultTextAttributes();
}

// Picks the DefaultTextAttributes that the look's class declares itself, or the one it inherits if
// it declares none.
template <class Look>
gui::TextAttributes LooksOwnText(const ShaderFactory&)
{
    return Look::DefaultTextAttributes();
}

// Takes the attributes from the factory, so an application can change them before the looks are
// made, as it can with the records.
template <auto Member>
gui::TextAttributes FactoryText(const ShaderFactory& factory)
{
    return factory.*Member;
}

// One row of the table. Two rows may name the same record: the press and the push text button both
// read textButtonPush, so a change to it affects both slots, though each gets a look object of its
// own.
struct SlotLook
{
    // Stored although the row's position implies it: it selects the create flag and the look's
    // name, and InSlotOrder compares it with the position.
    eShader slot;
    LookMaker make;
};

// Every slot but the dummy, in slot order.
constexpr SlotLook kSlotLooks[] = {
    {e_shader_label_static,
     MakeTextLook<CS0_LabelShader_Static, &ShaderFactory::labelStatic, BaseText>},
    {e_shader_label_active,
     MakeTextLook<CS0_LabelShader_Active, &ShaderFactory::labelActive, BaseText>},
    {e_shader_label_link, MakeTextLook<CS0_LabelShader_Link, &ShaderFactory::labelLink, BaseText>},
    {e_shader_text_button_press,
     MakeTextLook<CS0_TextButtonShader_PushOpaque, &ShaderFactory::textButtonPush, BaseText>},
    {e_shader_text_button_push,
     MakeTextLook<CS0_TextButtonShader_PushOpaque, &ShaderFactory::textButtonPush, BaseText>},
    {e_shader_text_button_toggle,
     MakeTextLook<CS0_TextButtonShader_ToggleOpaque, &ShaderFactory::textButtonToggle, BaseText>},
    {e_shader_icon_button_press,
     MakeLook<CS0_IconButtonShader_PushOpaque, &ShaderFactory::iconButtonPush>},
    {e_shader_icon_button_push,
     MakeLook<CS0_IconButtonShader_PushOpaque, &ShaderFactory::iconButtonPush>},
    {e_shader_icon_button_toggle,
     MakeLook<CS0_IconButtonShader_ToggleOpaque, &ShaderFactory::iconButtonToggle>},
    {e_shader_check_box, MakeLook<CS0_CheckBoxShader_Opaque, &ShaderFactory::checkBox>},
    {e_shader_radio_button, MakeLook<CS0_RadioButtonShader, &ShaderFactory::radioButton>},
    {e_shader_edit_box,
     MakeTextLook<CS0_EditBoxShader, &ShaderFactory::editBox, LooksOwnText<CS0_EditBoxShader>>},
    {e_shader_combo_box, MakeTextLook<CS0_ComboBoxShader, &ShaderFactory::comboBox, BaseText>},
    {e_shader_scroll_bar, MakeLook<CS0_ScrollBarShader, &ShaderFactory::scrollBar>},
    {e_shader_horz_separator, MakeLook<CS0_HorzSeparatorShader, &ShaderFactory::horzSeparator>},
    {e_shader_horz_text_separator,
     MakeTextLook<CS0_HorzTextSeparatorShader, &ShaderFactory::horzTextSeparator, BaseText>},
    {e_shader_control_group_frame,
     MakeTextLook<CS0_ControlGroupFrameShader, &ShaderFactory::controlGroupFrame, BaseText>},
    {e_shader_logo_spinner, MakeLook<CS0_LogoSpinnerShader, &ShaderFactory::logoSpinner>},
    {e_shader_tool_tip,
     MakeTextLook<CS0_ToolTipShader, &ShaderFactory::toolTip, LooksOwnText<CS0_ToolTipShader>>},
    {e_shader_rubber_band, MakeLook<CS0_RubberbandShader, &ShaderFactory::rubberband>},
    {e_shader_menu_bar, MakeLook<CS0_MenuBarShader, &ShaderFactory::menuBar>},
    {e_shader_menu_bar_icon_button_bar_control,
     MakeLook<CS0_IconButtonShader_PushTranslucent, &ShaderFactory::menuBarControl>},
    {e_shader_menu_title, MakeTextLook<CS0_MenuTitleShader, &ShaderFactory::menuTitle, BaseText>},
    {e_shader_menu_pane, MakeLook<CS0_MenuPaneShader, &ShaderFactory::menuPane>},
    {e_shader_menu_separator, MakeLook<CS0_MenuSeparatorShader, &ShaderFactory::menuSeparator>},
    {e_shader_menu_item, MakeTextLook<CS0_MenuItemShader, &ShaderFactory::menuItem, BaseText>},
    {e_shader_pixel_offset_control_pane,
     MakeLook<CS0_PixelOffsetControlPaneShader, &ShaderFactory::pixelOffsetControlPane>},
    {e_shader_pixel_offset_control_pane_icon_button,
     MakeLook<CS0_IconButtonShader_PushTranslucent, &ShaderFactory::pixelOffsetControlPaneButton>},
    {e_shader_pixel_offset_control_pane_label,
     MakeTextLook<CS0_LabelShader_Static, &ShaderFactory::pixelOffsetControlPaneLabel,
                  FactoryText<&ShaderFactory::pixelOffsetControlPaneLabelText>>},
    {e_shader_property_tab,
     MakeTextLook<CS0_PropertyTabShader, &ShaderFactory::propertyTab, BaseText>},
    {e_shader_property_page, MakeLook<CS0_PropertyPageShader, &ShaderFactory::propertyPage>},
    {e_shader_console_output_bgr,
     MakeLook<CS0_ConsoleOutputBgrShader, &ShaderFactory::consoleOutputBgr>},
    {e_shader_console_edit_box, MakeTextLook<CS0_EditBoxShader, &ShaderFactory::consoleEditBox,
                                             FactoryText<&ShaderFactory::consoleText>>},
    {e_shader_console_scroll_bar, MakeLook<CS0_ScrollBarShader, &ShaderFactory::consoleScrollBar>},
    {e_shader_top_level_frame,
     MakeTextLook<CS0_TopLevelFrameShader, &ShaderFactory::topLevelFrame, BaseText>},
    {e_shader_top_level_frame_icon_button_push,
     MakeLook<CS0_IconButtonShader_PushTranslucent, &ShaderFactory::frameControlIconPush>},
    {e_shader_top_level_frame_icon_button_toggle,
     MakeLook<CS0_IconButtonShader_ToggleTranslucent, &ShaderFactory::frameControlIconToggle>},
    {e_shader_top_level_frame_text_button_push,
     MakeTextLook<CS0_TextButtonShader_PushTranslucent, &ShaderFactory::frameControlTextPush,
                  BaseText>},
    {e_shader_top_level_frame_text_button_toggle,
     MakeTextLook<CS0_TextButtonShader_ToggleTranslucent, &ShaderFactory::frameControlTextToggle,
                  BaseText>},
    {e_shader_top_level_pane,
     MakeTextLook<CS0_TopLevelPaneShader, &ShaderFactory::topLevelPane, BaseText>},
    {e_shader_top_level_pane_icon_button,
     MakeLook<CS0_IconButtonShader_PushTranslucent, &ShaderFactory::paneControlIcon>},
    {e_shader_overlay_label_static,
     MakeTextLook<CS0_LabelShader_Static, &ShaderFactory::overlayLabelStatic, BaseText>},
    {e_shader_overlay_text_button_press,
     MakeTextLook<CS0_TextButtonShader_PushTranslucent, &ShaderFactory::overlayTextButtonPush,
                  BaseText>},
    {e_shader_overlay_text_button_push,
     MakeTextLook<CS0_TextButtonShader_PushTranslucent, &ShaderFactory::overlayTextButtonPush,
                  BaseText>},
    {e_shader_overlay_text_button_toggle,
     MakeTextLook<CS0_TextButtonShader_ToggleTranslucent, &ShaderFactory::overlayTextButtonToggle,
                  BaseText>},
    {e_shader_overlay_icon_button_press,
     MakeLook<CS0_IconButtonShader_PushTranslucent, &ShaderFactory::overlayIconButtonPush>},
    {e_shader_overlay_icon_button_push,
     MakeLook<CS0_IconButtonShader_PushTranslucent, &ShaderFactory::overlayIconButtonPush>},
    {e_shader_overlay_icon_button_toggle,
     MakeLook<CS0_IconButtonShader_ToggleTranslucent, &ShaderFactory::overlayIconButtonToggle>},
    {e_shader_overlay_check_box,
     MakeLook<CS0_CheckBoxShader_Translucent, &ShaderFactory::overlayCheckBox>},
};

// The counter starts one past the dummy and moves on after each comparison, so a swapped, repeated
// or skipped slot fails inside the loop. The last test catches rows missing at the end. If the
// dummy were 0 and the count 4, rows 1, 2 and 3 would leave the counter at 4 and pass, while rows
// 1 and 2 would leave it at 3 and fail.
constexpr bool InSlotOrder()
{
    std::size_t slot = e_shader_dummy + 1;
    for (const SlotLook& look : kSlotLooks)
        if (look.slot != slot++)
            return false;
    return slot == e_shader_count;
}
// A slot added to the enumeration before e_shader_count stops the build until the table has a row
// for it in the right place.
static_assert(InSlotOrder(), "one look per slot after the dummy, in slot order");

} // namespace

// Starts from the records' own defaults and sets only what differs for particular slots. Values
// copied here from one record to another do not follow later changes to the source.
ShaderFactory::ShaderFactory()
{
    // A slot's look is made unless the caller switches it off, so callers opt out and not in.
    SetAllCreateFlags(true);

    // Gives the menu bar's control buttons the menu titles' colours as they are now. An
    // application that recolours menuTitle afterwards must set this record too.
    menuBarControl.color = menuTitle.textColor;
    menuBarControl.colorHot = menuTitle.textColorHot;
    // These are the same zero alphas that the title-bar buttons get below, where they go with
    // having no box.
    menuBarControl.alphaPressed = menuBarControl.alphaHot = 0;

    pixelOffsetControlPaneButton.colorDisabled = color4b::BLACK;
    pixelOffsetControlPaneButton.color = color4b::BLACK;
    // Only the icon changes when hot, from black to white; the label beside it in this block keeps
    // one colour.
    pixelOffsetControlPaneButton.colorHot = color4b::WHITE;
    pixelOffsetControlPaneButton.alphaPressed = pixelOffsetControlPaneButton.alphaHot = 0;
    // All three states get the same colour, so the label looks the same whether it is disabled,
    // normal or hot.
    pixelOffsetControlPaneLabel.textColorDisabled = color4b::BLACK;
    pixelOffsetControlPaneLabel.textColor = color4b::BLACK;
    pixelOffsetControlPaneLabel.textColorHot = color4b::BLACK;
    // The console font, monospaced, 20 high: the console's text as well.
    const gui::TextAttributes consoleFont(
        gui::std_fonts::FontName_Console,
        gui::TextMetricsL(gui::TextMetrics(20.0f, true, true, 0.0f, 1.0f, 1.0f), 1.0f));
    // The same attributes go to the console's text further down. They are two separate members, so
    // changing one later leaves the other alone.
    pixelOffsetControlPaneLabelText = consoleFont;

    // The console: an output area without a frame, a dark command line in the
    // console font, bars framed only while grabbed or pressed.
    consoleOutputBgr.frameWidth = 0.0f;
    // The unfocused fill is the darker one: focus doubles each colour channel, from 32, 64, 64 to
    // 64, 128, 128, which marks the active line without a frame.
    consoleEditBox.boxColor = color4b(32, 64, 64, 255);
    consoleEditBox.boxColorFocused = color4b(64, 128, 128, 255);
    consoleEditBox.frameColorFocused = color4b::BLACK;
    consoleEditBox.textColorFocused = color4b::WHITE;
    consoleEditBox.frameWidth = 0.0f;
    consoleEditBox.caretWidth = 2.0f;
    // Covers ten of the twelve area records through pointers, since a loop over copies would leave
    // the records unchanged. The two left out are thumbGrabbed and buttonPressed.
    for (CS0_ScrollBarShader::ParamBlockArea* area :
         {&consoleScrollBar.barDisabled, &consoleScrollBar.bar, &consoleScrollBar.barFocused,
          &consoleScrollBar.barHot, &consoleScrollBar.thumbDisabled, &consoleScrollBar.thumb,
          &consoleScrollBar.thumbHot, &consoleScrollBar.buttonDisabled, &consoleScrollBar.button,
          &consoleScrollBar.buttonHot})
        area->frameWidth = 0.0f;
    // Narrows the frame from the record's default of 2 to 1. It keeps the default red, so it still
    // marks the thumb being dragged on a bar that otherwise has no frames.
    consoleScrollBar.thumbGrabbed.frameWidth = 1.0f;
    consoleScrollBar.buttonPressed.frameWidth = 1.0f;
    consoleText = consoleFont;

    // Title-bar buttons: translucent, no box.
    const color4b frameIcon(216, 228, 248, 255);
    // Disabled and normal icons share one colour here, so colour alone does not tell them apart.
    // The hot colour keeps the record's default.
    frameControlIconPush.colorDisabled = frameControlIconPush.color = frameIcon;
    frameControlIconPush.alphaPressed = frameControlIconPush.alphaHot = 0;
    frameControlIconToggle.colorDisabled = frameControlIconToggle.color = frameIcon;
    frameControlIconToggle.alphaPressed = frameControlIconToggle.alphaHot = 0;
    // The text buttons keep their default colours; only the two alphas change.
    frameControlTextPush.alphaPressed = frameControlTextPush.alphaHot = 0;
    frameControlTextToggle.alphaPressed = frameControlTextToggle.alphaHot = 0;
    const color4b paneIcon(255, 255, 0, 160);
    // As with the frame icons, disabled and normal look alike, but an alpha of 160 out of 255
    // makes these icons about 63 percent opaque.
    paneControlIcon.colorDisabled = paneControlIcon.color = paneIcon;
    paneControlIcon.alphaPressed = paneControlIcon.alphaHot = 0;

    const color4b overlayText(255, 255, 255, 192);
    // One colour for all three states, about 75 percent opaque at an alpha of 192. The overlay's
    // button and check box records keep their defaults.
    overlayLabelStatic.textColorDisabled = overlayText;
    overlayLabelStatic.textColor = overlayText;
    overlayLabelStatic.textColorHot = overlayText;
}

// Overwrites each flag, so it belongs before any SetCreateFlag call. To make just a few looks,
// pass false here and then switch on the slots wanted.
void ShaderFactory::SetAllCreateFlags(bool create)
{
    createFlags.fill(create);
}

void ShaderFactory::SetCreateFlag(gui_cs0::eShader slot, bool create)
{
    // A slot outside the array is ignored without notice. Setting the dummy's flag has no effect
    // on CreateShaders, because the table has no row for it.
    if (slot < createFlags.size())
        createFlags[slot] = create;
}

bool ShaderFactory::IsCreateFlagSet(gui_cs0::eShader slot) const
{
    // The range test comes first, so a slot outside the array reads as false and is never used as
    // an index.
    return slot < createFlags.size() && createFlags[slot];
}

// Makes the flagged looks in slot order and keeps no note of having done so. A second call would
// construct them all again under the same names.
void ShaderFactory::CreateShaders() const
{
    // The flags are indexed without a range test: the static_assert keeps each row's slot below
    // e_shader_count, so createFlags must have an entry for each slot up to there.
    for (const SlotLook& look : kSlotLooks)
        if (createFlags[look.slot])
            look.make(*this, gui_cs0::DefaultShaderName(look.slot));
}

} // namespace quillomard::gui_ss0
