// The box of menu entries (items and separators, its children, top to
// bottom), looked up as "cs0/MenuPane". Its kind follows from its place in
// the tree: the only child of a title drops down below the bar; the only
// child of an item is that item's submenu, opening at the pane's right edge;
// a top-level pane is a context menu that the application shows at a window
// position. Every pane starts hidden; it opens with all its submenus closed.
//
// The pane is as wide as its widest entry (at least its minimum width) plus
// its margins, and every entry spans it. A chosen item's pre-command notice
// climbs from pane to item to pane up to the title, which closes the menu; a
// context menu takes it instead and hides, as it does when it is deactivated
// or the window's size changes.
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_cs0
{

class MenuItem;
class MenuTitle;

class MenuPane : public gui::Component
{
public:
    // What draws menu panes; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        // Between the border and the entries, on each side.
        vec2 margin = vec2(2.0f, 2.0f);
        float minWidth = 100.0f;
    };

    // A context menu.
    MenuPane();
    // The title's or the item's pane; GUIException as AttachToMenuTitle
    // (AttachToMenuItem) says.
    explicit MenuPane(MenuTitle& title);
    explicit MenuPane(MenuItem& item);
    ~MenuPane() override;
    MenuPane(const MenuPane&) = delete;
    MenuPane& operator=(const MenuPane&) = delete;

    // As the only child of the title (item), hidden. Throws GUIException, in
    // every build, and attaches nothing when the title (item) has a child.
    void AttachToMenuTitle(MenuTitle& title);
    void AttachToMenuItem(MenuItem& item);

    // A context menu only: shown, activated and placed at the window
    // position, or hidden. Nothing for the pane of a title or an item.
    void ShowAsContextMenu(bool show, const vec2& position);

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

protected:
    void RecalcSize() override;
    void RecalcLayout() override;
    // A context menu hides when the window's size changed.
    void OnWindowResize(unsigned int width, unsigned int height) override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    bool OnDeactivate(bool byMouse) override;
    bool OnMsgPreCommandExecute(unsigned int commandID) override;
    // Opening closes the submenus of the entries.
    void OnChangedVisible() override;

private:
    // The standard look and geometry, hidden.
    void Initialise();
    void AttachToOwner(gui::Component& owner, const char* occupied);

    GeomParams m_geomParams;
    // The window's size when the pane last heard of it.
    vec2 m_windowSize = vec2::ZERO;
};

} // namespace quillomard::gui_cs0
