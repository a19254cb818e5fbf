/*
 * Adds a fixed height to a menu pane's stack of entries and reacts to no mouse message, while the
 * pane that holds it sets its width.
 */
#include "gui_cs0/menuseparator.h"

#include "gui_cs0/menupane.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

MenuSeparator::Shader::~Shader() = default;

MenuSeparator::MenuSeparator(MenuPane* pane)
{
    SetShaderName(DefaultShaderName(e_shader_menu_separator));
    SetGeomParams(GeomParams());
    if (pane != nullptr)
        AttachToMenuPane(*pane);
}

MenuSeparator::~MenuSeparator() = default;

void MenuSeparator::AttachToMenuPane(MenuPane& pane)
{
    AttachTo(pane);
}

void MenuSeparator::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

// The pane gives the width.
void MenuSeparator::RecalcSize()
{
    // Zero never widens the pane; a default pane holding only separators is 100 wide and stretches
    // them to 96.
    SetSize(0.0f, m_geomParams.height);
}

bool MenuSeparator::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

} // namespace quillomard::gui_cs0
