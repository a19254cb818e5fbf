/*
 * Makes six console looks and no others, by narrowing a local factory's create flags to their
 * slots before it runs.
 */
#include "qm_gui_ss0/consolelooks.h"

#include "gui_cs0/shadernames.h"
#include "qm_gui_ss0/shaderfactory.h"

namespace quillomard::gui_ss0
{

void CreateConsoleLooks()
{
    using namespace gui_cs0;
    ShaderFactory factory;
    // Must come before the loop, since clearing afterwards would undo the flags set there.
    factory.SetAllCreateFlags(false);
    for (eShader slot : {e_shader_top_level_frame, e_shader_top_level_frame_icon_button_push,
                         e_shader_top_level_frame_text_button_push, e_shader_console_output_bgr,
                         e_shader_console_edit_box, e_shader_console_scroll_bar})
        factory.SetCreateFlag(slot, true);
    factory.CreateShaders();
}

} // namespace quillomard::gui_ss0
