/*
 * Sets up a button in the radio style with a fixed size, which RecalcSize takes from m_geomParams
 * whenever the geometry is dirty.
 */
#include "gui_cs0/radiobutton.h"

#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

RadioButton::Shader::~Shader() = default;

RadioButton::RadioButton(gui::Component* parent, gui::MessageHandler* target,
                         unsigned int commandID, unsigned int groupID)
    : Button(parent, target, commandID, e_s_radio, groupID)
{
    SetShaderName(DefaultShaderName(e_shader_radio_button));
    SetGeomParams(GeomParams());
}

RadioButton::~RadioButton() = default;

void RadioButton::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void RadioButton::RecalcSize()
{
    SetSize(m_geomParams.size);
}

bool RadioButton::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

// The argument asks Select to send the command as well as to select; the message is reported as
// handled in either state of the button.
bool RadioButton::OnMsgSendCommand()
{
    Select(true);
    return true;
}

} // namespace quillomard::gui_cs0
