// The standard look slots of the component set and their look names. A
// widget names the look of its slot unless it is told another name; a shader
// set registers its looks under the same names, so the names are all that
// binds widgets and looks.
#pragma once

#include <string>

namespace quillomard::gui_cs0
{

enum eShader : unsigned int
{
    e_shader_dummy = 0,
    e_shader_label_static,
    e_shader_label_active,
    e_shader_label_link,
    e_shader_text_button_press,
    e_shader_text_button_push,
    e_shader_text_button_toggle,
    e_shader_icon_button_press,
    e_shader_icon_button_push,
    e_shader_icon_button_toggle,
    e_shader_check_box,
    e_shader_radio_button,
    e_shader_edit_box,
    e_shader_combo_box,
    e_shader_scroll_bar,
    e_shader_horz_separator,
    e_shader_horz_text_separator,
    e_shader_control_group_frame,
    e_shader_logo_spinner,
    e_shader_tool_tip,
    e_shader_rubber_band,
    e_shader_menu_bar,
    e_shader_menu_bar_icon_button_bar_control,
    e_shader_menu_title,
    e_shader_menu_pane,
    e_shader_menu_separator,
    e_shader_menu_item,
    e_shader_pixel_offset_control_pane,
    e_shader_pixel_offset_control_pane_icon_button,
    e_shader_pixel_offset_control_pane_label,
    e_shader_property_tab,
    e_shader_property_page,
    e_shader_console_output_bgr,
    e_shader_console_edit_box,
    e_shader_console_scroll_bar,
    e_shader_top_level_frame,
    e_shader_top_level_frame_icon_button_push,
    e_shader_top_level_frame_icon_button_toggle,
    e_shader_top_level_frame_text_button_push,
    e_shader_top_level_frame_text_button_toggle,
    e_shader_top_level_pane,
    e_shader_top_level_pane_icon_button,
    e_shader_overlay_label_static,
    e_shader_overlay_text_button_press,
    e_shader_overlay_text_button_push,
    e_shader_overlay_text_button_toggle,
    e_shader_overlay_icon_button_press,
    e_shader_overlay_icon_button_push,
    e_shader_overlay_icon_button_toggle,
    e_shader_overlay_check_box,
    // The number of slots.
    e_shader_count
};

// The slot's look name, all beginning "cs0/"; empty for a value that is no slot.
std::string DefaultShaderName(eShader slot);

} // namespace quillomard::gui_cs0
