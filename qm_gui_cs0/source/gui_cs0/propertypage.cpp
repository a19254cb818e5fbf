/*
 * Gives a page its default look name and attaches it to a tab when one is given.
 */
#include "gui_cs0/propertypage.h"

#include "gui_cs0/propertytab.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

PropertyPage::Shader::~Shader() = default;

PropertyPage::PropertyPage(PropertyTab* tab)
{
    SetShaderName(DefaultShaderName(e_shader_property_page));
    if (tab != nullptr)
        AttachToPropertyTab(*tab);
}

PropertyPage::~PropertyPage() = default;

void PropertyPage::AttachToPropertyTab(PropertyTab& tab)
{
    AttachTo(tab);
}

bool PropertyPage::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

// Empty rather than pure, so a page overrides just the operations it needs and the tab can call
// both.
void PropertyPage::UpdateControlDependencies() {}

void PropertyPage::ApplyControlValues() {}

} // namespace quillomard::gui_cs0
