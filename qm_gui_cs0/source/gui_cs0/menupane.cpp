/*
 * Stacks menu entries in a box and decides by its place in the tree who closes it: a top-level
 * pane hides itself, while an attached one leaves deactivation and command notices to Component's
 * handling. RecalcSize measures the entries and then stretches them to a common width, and
 * RecalcLayout places them one below the other by their heights. Every opening passes through
 * OnChangedVisible, which resets the submenus.
 */
#include "gui_cs0/menupane.h"

#include "basetools/exception.h"
#include "gui/componentlink.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menutitle.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

#include <algorithm>

namespace quillomard::gui_cs0
{

MenuPane::Shader::~Shader() = default;

MenuPane::MenuPane()
{
    Initialise();
}

MenuPane::MenuPane(MenuTitle& title)
{
    Initialise();
    AttachToMenuTitle(title);
}

MenuPane::MenuPane(MenuItem& item)
{
    Initialise();
    AttachToMenuItem(item);
}

MenuPane::~MenuPane() = default;

void MenuPane::Initialise()
{
    m_windowSize = gui::Manager::Instance().GetWindowSize();
    SetShaderName(DefaultShaderName(e_shader_menu_pane));
    SetGeomParams(GeomParams());
    SetVisible(false);
}

void MenuPane::AttachToMenuTitle(MenuTitle& title)
{
    AttachToOwner(title, "Attaching MenuPane to occupied MenuTitle.");
}

void MenuPane::AttachToMenuItem(MenuItem& item)
{
    AttachToOwner(item, "Attaching MenuPane to occupied MenuItem.");
}

void MenuPane::AttachToOwner(gui::Component& owner, const char* occupied)
{
    // Checked before attaching, so a refused pane keeps the place it had.
    if (owner.GetNumChildren() != 0)
        QM_THROW(GUIException, occupied);
    AttachTo(owner);
    // The pane may have been open as a context menu until now.
    SetVisible(false);
}

void MenuPane::ShowAsContextMenu(bool show, const vec2& position)
{
    if (!IsTopLevel())
        return;
    // Showing and activating call the application's handlers, which may
    // delete the pane.
    const gui::ComponentLink<> alive(this);
    SetVisible(show);
    // Ends the call for a hide, and also when a handler hid the pane again while it was being
    // shown.
    if (alive == nullptr || !IsVisible())
        return;
    ActivateTopLevel(true);
    if (alive == nullptr)
        return;
    SetPosition(position);
    ReportDirtyGeometry();
}

void MenuPane::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

// Hidden entries count too, with the size they had when last shown.
void MenuPane::RecalcSize()
{
    // Entries of 80 x 24, 130 x 24 and a separator of 0 x 10 with margin 2 give 134 x 62, and each
    // entry becomes 130 wide. The minimum width is applied after the margins and so includes them:
    // with entries 40 wide the pane is 100 and each entry 96.
    vec2 size = vec2::ZERO;
    for (const gui::Component* child : GetChildren())
    {
        size.x = std::max(size.x, child->GetSize().x);
        size.y += child->GetSize().y;
    }
    size += m_geomParams.margin * 2.0f;
    size.x = std::max(size.x, m_geomParams.minWidth);
    SetSize(size);
    for (gui::Component* child : GetChildren())
        child->SetSizeX(size.x - 2.0f * m_geomParams.margin.x);
}

void MenuPane::RecalcLayout()
{
    // With margin 2 and heights 24, 24 and 10 the entries start at y 2, 26 and 50.
    vec2 at = m_geomParams.margin;
    for (gui::Component* child : GetChildren())
    {
        child->SetPosition(at);
        at.y += child->GetSize().y;
    }
}

// Every new component hears of the window's size at its first sync: only a
// change of the size hides a context menu, or one shown at once would never
// show.
void MenuPane::OnWindowResize(unsigned int width, unsigned int height)
{
    const vec2 size(static_cast<float>(width), static_cast<float>(height));
    // Compared before the stored size is overwritten, or no change would ever show.
    const bool resized = size != m_windowSize;
    m_windowSize = size;
    if (resized && IsTopLevel())
        ShowTopLevel(false, true);
}

bool MenuPane::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

bool MenuPane::OnDeactivate(bool byMouse)
{
    if (!IsTopLevel())
        return Component::OnDeactivate(byMouse);
    ShowTopLevel(false, true);
    return true;
}

bool MenuPane::OnMsgPreCommandExecute(unsigned int commandID)
{
    if (!IsTopLevel())
        return Component::OnMsgPreCommandExecute(commandID);
    // Hiding may delete the pane, so nothing of it is touched afterwards. Returning true marks the
    // notice as handled.
    ShowTopLevel(false, true);
    return true;
}

void MenuPane::OnChangedVisible()
{
    if (!IsVisible())
        return;
    // Submenus are reset on opening, not on hiding, so one left open when the pane closed does not
    // reappear with it.
    gui::Message_ShowChildren closeSubmenus(false);
    SendMessageToChildren(closeSubmenus);
    ReportDirtyGeometry();
}

} // namespace quillomard::gui_cs0
