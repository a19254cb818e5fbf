/*
 * Gives the core's rubber band its default look name and a check for looks of its own type.
 */
#include "gui_cs0/rubberband.h"

#include "gui/manager.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

Rubberband::Shader::~Shader() = default;

Rubberband::Rubberband(gui::MessageHandler* target, unsigned int commandID)
    : RubberBand(target, commandID)
{
    SetShaderName(DefaultShaderName(e_shader_rubber_band));
    // The constructor calls on the GUI manager, so the manager must be available by then.
    gui::Manager::Instance().CycleQueueRemove(*this);
}

Rubberband::~Rubberband() = default;

bool Rubberband::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

} // namespace quillomard::gui_cs0
