/*
 * Turns a toggle button into a box of fixed size with its own kind of look, and makes a
 * send-command message act as a click does.
 */
#include "gui_cs0/checkbox.h"

#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

CheckBox::Shader::~Shader() = default;

CheckBox::CheckBox(gui::Component* parent, gui::MessageHandler* target, unsigned int commandID)
    : Button(parent, target, commandID, e_s_toggle, 0)
{
    SetShaderName(DefaultShaderName(e_shader_check_box));
    SetGeomParams(GeomParams());
}

CheckBox::~CheckBox() = default;

void CheckBox::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void CheckBox::RecalcSize()
{
    SetSize(m_geomParams.size);
}

bool CheckBox::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

bool CheckBox::OnMsgSendCommand()
{
    // The state flips before the command goes out, so the target reads the new one; false keeps
    // SetOn from sending a command of its own as well.
    SetOn(!IsOn(), false);
    SendCommandMessageToTarget();
    return true;
}

} // namespace quillomard::gui_cs0
