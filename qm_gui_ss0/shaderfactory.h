// The standard looks of the component set in one call. The factory holds a
// parameter record per look (two slots that share a member get the same
// values) and a create flag per slot; an application adjusts records and
// flags, then calls CreateShaders once the GUI manager exists: every slot
// whose flag is set, the dummy excepted, gets a new look registered under the
// slot's standard name. The manager owns the looks; the factory keeps no
// pointer to them, and each look copies its record, so later changes to the
// factory reach only looks created later. A flag index that names no slot is
// refused: setting it changes nothing, reading it answers false.
#pragma once

#include "gui/textmetrics.h"
#include "gui_cs0/shadernames.h"
#include "qm_gui_ss0/buttonshaderparams.h"
#include "qm_gui_ss0/checkboxshaders.h"
#include "qm_gui_ss0/comboboxshader.h"
#include "qm_gui_ss0/consoleoutputbgrshader.h"
#include "qm_gui_ss0/editboxshader.h"
#include "qm_gui_ss0/labelshaders.h"
#include "qm_gui_ss0/logospinnershader.h"
#include "qm_gui_ss0/menushaders.h"
#include "qm_gui_ss0/pixeloffsetcontrolpaneshader.h"
#include "qm_gui_ss0/propertysheetshaders.h"
#include "qm_gui_ss0/radiobuttonshader.h"
#include "qm_gui_ss0/rubberbandshader.h"
#include "qm_gui_ss0/scrollbarshader.h"
#include "qm_gui_ss0/separatorshaders.h"
#include "qm_gui_ss0/tooltipshader.h"
#include "qm_gui_ss0/toplevelframeshader.h"
#include "qm_gui_ss0/toplevelpaneshader.h"

#include <array>

namespace quillomard::gui_ss0
{

struct ShaderFactory
{
    CS0_LabelShader_Static::ShaderParams labelStatic;
    CS0_LabelShader_Active::ShaderParams labelActive;
    CS0_LabelShader_Link::ShaderParams labelLink;
    // The press and the push slot.
    ShaderParams_Button_PushOpaque textButtonPush;
    ShaderParams_Button_ToggleOpaque textButtonToggle;
    ShaderParams_Button_PushOpaque iconButtonPush;
    ShaderParams_Button_ToggleOpaque iconButtonToggle;
    CS0_CheckBoxShader_Opaque::ShaderParams checkBox;
    CS0_RadioButtonShader::ShaderParams radioButton;
    CS0_EditBoxShader::ShaderParams editBox;
    CS0_ComboBoxShader::ShaderParams comboBox;
    CS0_ScrollBarShader::ShaderParams scrollBar;
    CS0_HorzSeparatorShader::ShaderParams horzSeparator;
    CS0_HorzTextSeparatorShader::ShaderParams horzTextSeparator;
    CS0_ControlGroupFrameShader::ShaderParams controlGroupFrame;
    CS0_LogoSpinnerShader::ShaderParams logoSpinner;
    CS0_ToolTipShader::ShaderParams toolTip;
    CS0_RubberbandShader::ShaderParams rubberband;
    CS0_MenuBarShader::ShaderParams menuBar;
    // The menu bar's close icon: the title's colours, never a box.
    ShaderParams_Button_PushTranslucent menuBarControl;
    CS0_MenuTitleShader::ShaderParams menuTitle;
    CS0_MenuPaneShader::ShaderParams menuPane;
    CS0_MenuSeparatorShader::ShaderParams menuSeparator;
    CS0_MenuItemShader::ShaderParams menuItem;
    CS0_PixelOffsetControlPaneShader::ShaderParams pixelOffsetControlPane;
    ShaderParams_Button_PushTranslucent pixelOffsetControlPaneButton;
    CS0_LabelShader_Static::ShaderParams pixelOffsetControlPaneLabel;
    gui::TextAttributes pixelOffsetControlPaneLabelText;
    CS0_PropertyTabShader::ShaderParams propertyTab;
    CS0_PropertyPageShader::ShaderParams propertyPage;
    CS0_ConsoleOutputBgrShader::ShaderParams consoleOutputBgr;
    CS0_EditBoxShader::ShaderParams consoleEditBox;
    CS0_ScrollBarShader::ShaderParams consoleScrollBar;
    // The console's command line.
    gui::TextAttributes consoleText;
    CS0_TopLevelFrameShader::ShaderParams topLevelFrame;
    ShaderParams_Button_PushTranslucent frameControlIconPush;
    ShaderParams_Button_ToggleTranslucent frameControlIconToggle;
    ShaderParams_Button_PushTranslucent frameControlTextPush;
    ShaderParams_Button_ToggleTranslucent frameControlTextToggle;
    CS0_TopLevelPaneShader::ShaderParams topLevelPane;
    ShaderParams_Button_PushTranslucent paneControlIcon;
    CS0_LabelShader_Static::ShaderParams overlayLabelStatic;
    // The press and the push slot.
    ShaderParams_Button_PushTranslucent overlayTextButtonPush;
    ShaderParams_Button_ToggleTranslucent overlayTextButtonToggle;
    // The press and the push slot.
    ShaderParams_Button_PushTranslucent overlayIconButtonPush;
    ShaderParams_Button_ToggleTranslucent overlayIconButtonToggle;
    CS0_CheckBoxShader_Translucent::ShaderParams overlayCheckBox;
    // Indexed by slot.
    std::array<bool, gui_cs0::e_shader_count> createFlags;

    // The looks' defaults with the standard set's own changes; every flag set.
    ShaderFactory();

    void SetAllCreateFlags(bool create);
    void SetCreateFlag(gui_cs0::eShader slot, bool create);
    bool IsCreateFlagSet(gui_cs0::eShader slot) const;

    // Slots 1 to 49 in order, each whose flag is set. The GUI manager must exist.
    void CreateShaders() const;
};

} // namespace quillomard::gui_ss0
