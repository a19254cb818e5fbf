#include "qm_gui_ss0/consolelooks.h"

#include "gui/stdfonts.h"
#include "gui/textmetrics.h"
#include "gui_cs0/shadernames.h"
#include "qm_gui_ss0/buttonshaderparams.h"
#include "qm_gui_ss0/consoleoutputbgrshader.h"
#include "qm_gui_ss0/editboxshader.h"
#include "qm_gui_ss0/iconbuttonshaders.h"
#include "qm_gui_ss0/scrollbarshader.h"
#include "qm_gui_ss0/textbuttonshaders.h"
#include "qm_gui_ss0/toplevelframeshader.h"

namespace quillomard::gui_ss0
{

void CreateConsoleLooks()
{
    using namespace gui_cs0;
    new CS0_TopLevelFrameShader(DefaultShaderName(e_shader_top_level_frame));

    ShaderParams_Button_PushTranslucent icons;
    icons.colorDisabled = icons.color = color4b(216, 228, 248, 255);
    icons.alphaPressed = icons.alphaHot = 0;
    new CS0_IconButtonShader_PushTranslucent(
        DefaultShaderName(e_shader_top_level_frame_icon_button_push), icons);
    ShaderParams_Button_PushTranslucent texts;
    texts.alphaPressed = texts.alphaHot = 0;
    new CS0_TextButtonShader_PushTranslucent(
        DefaultShaderName(e_shader_top_level_frame_text_button_push), texts);

    CS0_ConsoleOutputBgrShader::ShaderParams output;
    output.frameWidth = 0.0f;
    new CS0_ConsoleOutputBgrShader(DefaultShaderName(e_shader_console_output_bgr), output);

    CS0_EditBoxShader::ShaderParams line;
    line.boxColor = color4b(32, 64, 64, 255);
    line.boxColorFocused = color4b(64, 128, 128, 255);
    line.frameColorFocused = color4b::BLACK;
    line.textColorFocused = color4b::WHITE;
    line.frameWidth = 0.0f;
    line.caretWidth = 2.0f;
    const gui::TextAttributes consoleText(
        gui::std_fonts::FontName_Console,
        gui::TextMetricsL(gui::TextMetrics(20.0f, true, true, 0.0f, 1.0f, 1.0f), 1.0f));
    new CS0_EditBoxShader(DefaultShaderName(e_shader_console_edit_box), line, consoleText);

    CS0_ScrollBarShader::ShaderParams bars;
    for (CS0_ScrollBarShader::ParamBlockArea* area :
         {&bars.barDisabled, &bars.bar, &bars.barFocused, &bars.barHot, &bars.thumbDisabled,
          &bars.thumb, &bars.thumbHot, &bars.buttonDisabled, &bars.button, &bars.buttonHot})
        area->frameWidth = 0.0f;
    bars.thumbGrabbed.frameWidth = 1.0f;
    bars.buttonPressed.frameWidth = 1.0f;
    new CS0_ScrollBarShader(DefaultShaderName(e_shader_console_scroll_bar), bars);
}

} // namespace quillomard::gui_ss0
