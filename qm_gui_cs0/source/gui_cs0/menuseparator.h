// A line between groups of entries of a menu pane, looked up as
// "cs0/MenuSeparator": as high as its geometry says and as wide as the pane
// makes it. It takes no part in the menu's state: hovering it leaves an
// open submenu open.
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"

#include <string>

namespace quillomard::gui_cs0
{

class MenuPane;

class MenuSeparator : public gui::Component
{
public:
    // What draws menu separators; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        float height = 10.0f;
    };

    // Attached to the pane when one is given.
    explicit MenuSeparator(MenuPane* pane = nullptr);
    ~MenuSeparator() override;
    MenuSeparator(const MenuSeparator&) = delete;
    MenuSeparator& operator=(const MenuSeparator&) = delete;

    // As the pane's last entry.
    void AttachToMenuPane(MenuPane& pane);

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

protected:
    void RecalcSize() override;
    bool CheckShader(const gui::BaseShader* shader) const override;

private:
    GeomParams m_geomParams;
};

} // namespace quillomard::gui_cs0
