/*
 * Manages a menu bar that is either docked at the window's origin across its full width or
 * floating at its own position. RealizeDock settles which: setters, window resizes and the end of
 * a drag all go through it, and RecalcSize reads the resulting m_docked for the width. The close
 * button is a child that can go away, so its users check for null. Closing the open menu can
 * delete the bar, so code that goes on after CloseMenu must check its result before touching a
 * member.
 */
#include "gui_cs0/menubar.h"

#include "gui/componentlink.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/stdtiletextures.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/menutitle.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

namespace
{

// The close button's command: the one frames close with.
constexpr unsigned int kCloseCommand = 7;

} // namespace

MenuBar::Shader::~Shader() = default;

MenuBar::MenuBar()
{
    m_closeButton = new IconButton(this, this, kCloseCommand, gui::Button::e_s_command_at_release,
                                   0, gui::TileParams());
    m_closeButton->SetGeomParams(DefaultGeomParams_IconButton());
    m_closeButton->SetTileParams(gui::std_tile_textures::MakeTileParams(0));
    SetMenuBarShaderNames(DefaultShaderName(e_shader_menu_bar),
                          DefaultShaderName(e_shader_menu_bar_icon_button_bar_control));
    SetMenuBarSubcomponentToolTipText("Close");
    // The close button starts out hidden; a user asks for it through this same method.
    SetMenuBarSubcomponentLayout(false);
    SetGeomParams(GeomParams());
    SetMenuBarPosition(true, vec2::ZERO);
    // The hook brings the button's presses to the OnMouseButton overload that takes a source. The
    // destructor and OnDetachedChild remove it, so that a button outliving the bar does not call
    // into it.
    m_closeButton->InstallMessageHook(*this, true);
}

MenuBar::~MenuBar()
{
    if (m_closeButton != nullptr)
        m_closeButton->UninstallMessageHook(*this);
}

void MenuBar::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    UpdateGeometryCache();
    ReportDirtyGeometry();
}

void MenuBar::SetMenuBarShaderNames(const std::string& bar, const std::string& closeButton)
{
    SetShaderName(bar);
    if (m_closeButton != nullptr)
        m_closeButton->SetShaderName(closeButton);
}

void MenuBar::SetMenuBarSubcomponentLayout(bool showCloseButton)
{
    SetPartVisible(*this, m_closeButton, showCloseButton);
    ReportDirtyGeometry();
}

void MenuBar::SetMenuBarSubcomponentToolTipText(const std::string& closeButton)
{
    if (m_closeButton != nullptr)
        m_closeButton->SetToolTipText(closeButton);
}

void MenuBar::EnableUndock(bool enable)
{
    m_undockEnabled = enable;
    // Passing the current state means that enabling leaves a docked bar docked, while disabling
    // docks a floating bar at once.
    RealizeDock(m_docked, GetPosition());
}

void MenuBar::SetMenuBarPosition(bool dock, const vec2& position)
{
    RealizeDock(dock, position);
}

IconButton::GeomParams MenuBar::DefaultGeomParams_IconButton()
{
    IconButton::GeomParams params;
    params.size = vec2(18.0f, 18.0f);
    params.iconSize = vec2(16.0f, 16.0f);
    return params;
}

// The titles' hooks hear the message and may delete the bar.
bool MenuBar::CloseMenu()
{
    // The link is null after the message if the bar was deleted; the result is then false, and a
    // caller must return without using the bar.
    const gui::ComponentLink<> alive(this);
    gui::Message_FlagsOnOff close(MenuTitle::kOpenedFlag, false);
    SendMessageToChildren(close);
    return alive != nullptr;
}

void MenuBar::RealizeDock(bool dock, const vec2& position)
{
    // While undocking is disabled, a request to float is overruled here.
    m_docked = dock || !m_undockEnabled;
    if (!m_docked)
        SetPosition(position);
    // Checked after the new position is set, so a bar asked to float within the sensor area docks
    // all the same.
    if (InDockSensorArea())
        m_docked = true;
    if (!m_docked)
    {
        // The size must be that of the floating bar before the window test, since the docked width
        // may still be in place. A bar that would lie wholly outside the window is docked instead,
        // where it can be reached.
        UpdateGeometry(true);
        if (!gui::Manager::Instance().IntersectsWindow(*this))
            m_docked = true;
    }
    if (m_docked)
        SetPosition(vec2::ZERO);
    // Docking after the update above changes both position and width, so the geometry is brought
    // up to date again.
    UpdateGeometry(true);
}

void MenuBar::RecalcSize()
{
    const bool button = m_closeButton != nullptr && m_closeButton->IsVisible();
    const GeomParams& g = m_geomParams;
    // Without a visible close button, the left margin is used on both sides.
    float width = button ? g.marginLeft + g.buttonSpacing + g.marginRight : 2.0f * g.marginLeft;
    if (m_docked)
        width = static_cast<float>(gui::Manager::Instance().GetWindowWidth());
    else
    {
        // Hidden titles take no room but a spacing.
        for (const gui::Component* child : GetChildren())
            if (child->IsVisible())
                width += child->GetSize().x;
        // One child is the close button and n titles have n - 1 gaps, hence the 2: three titles
        // and the button make 4 children and 2 spacings. The guard also keeps the unsigned
        // subtraction from wrapping below 2 children.
        if (GetNumChildren() >= 3)
            width += static_cast<float>(GetNumChildren() - 2) * g.titleSpacing;
    }
    SetSize(width, g.height);
}

void MenuBar::RecalcLayout()
{
    float x = m_geomParams.marginLeft;
    for (gui::Component* child : GetChildren())
    {
        const vec2 size = child->GetSize();
        // The close button is placed from the right edge and does not advance x, so its place
        // among the children does not shift the titles. In a bar 200 wide, a button 18 wide with a
        // right margin of 4 goes to x = 178.
        if (child == m_closeButton)
        {
            child->SetPosition(GetSize().x - size.x - m_geomParams.marginRight,
                               (GetSize().y - size.y) * 0.5f);
            continue;
        }
        child->SetPosition(x, (GetSize().y - size.y) * 0.5f);
        x += size.x + m_geomParams.titleSpacing;
    }
}

// The square is fixed in window coordinates; it is kept up to date with the
// geometry record too, so a placement before the next sync sees its range.
void MenuBar::UpdateGeometryCache()
{
    const float range = m_geomParams.dockRange;
    // The square is centred on the window's origin, where a docked bar sits: a range of 10 spans
    // -10 to 10 on both axes.
    m_dockSensorArea.Set(-range, -range, 2.0f * range, 2.0f * range);
}

// A bar whose close button is taken away works on without one. A button
// only detached lives on and sends the bar nothing more; one being deleted
// is no icon button any more (its destructor has run), and is left alone.
void MenuBar::OnDetachedChild(gui::Component& child)
{
    if (&child == m_closeButton)
    {
        // The hook is removed while the pointer still names the button; after it is cleared, the
        // destructor has nothing left to undo.
        m_closeButton->UninstallMessageHook(*this);
        m_closeButton = nullptr;
        if (auto* detached = dynamic_cast<IconButton*>(&child))
            ForgetCommandTarget(*this, {detached});
    }
    Component::OnDetachedChild(child);
}

void MenuBar::OnWindowResize(unsigned int, unsigned int)
{
    // A docked bar takes the new window width, and a floating one that the smaller window no
    // longer reaches is docked.
    RealizeDock(m_docked, GetPosition());
}

gui::eCommandArea MenuBar::HitTestCommandAreaSelf(const vec2&)
{
    // Only with undocking enabled does the bar pass itself off as a caption, the area a window is
    // dragged by.
    return m_undockEnabled ? gui::e_ca_caption : gui::e_ca_client;
}

bool MenuBar::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

bool MenuBar::OnCommand(unsigned int commandID)
{
    if (commandID != kCloseCommand)
        return false;
    ShowTopLevel(false, true);
    return true;
}

bool MenuBar::OnGeometryUpdateByManager(bool& confirm, gui::eGeometryUpdateEvent event,
                                        gui::eCommandArea area, eMouseButton button,
                                        const vec2& newPosition, const vec2& newSize)
{
    switch (event)
    {
    case gui::e_gue_move_begin:
        // Menus close before the drag starts. If that deletes the bar, the event counts as handled
        // and the base class is not called on a dead object.
        if (!CloseMenu())
            return true;
        m_movingInDockSensorArea = InDockSensorArea();
        return Component::OnGeometryUpdateByManager(confirm, event, area, button, newPosition,
                                                    newSize);
    case gui::e_gue_moving:
        // The position before this step: the manager applies the new one after.
        m_movingInDockSensorArea = InDockSensorArea();
        return true;
    case gui::e_gue_move_end:
        m_movingInDockSensorArea = false;
        // The drop point decides, not the earlier state: this is how a drag turns a docked bar
        // into a floating one. RealizeDock may still dock it for its other reasons.
        RealizeDock(InDockSensorArea(), GetPosition());
        return true;
    default:
        return Component::OnGeometryUpdateByManager(confirm, event, area, button, newPosition,
                                                    newSize);
    }
}

bool MenuBar::OnActivate(bool byMouse, eMouseButton button, const vec2& position,
                         gui::Component* clickedDescendant, bool& autoBringToFront,
                         bool& autoActivate)
{
    // Returning here keeps the base class from running on a bar that its own menu's closing
    // deleted.
    if (!CloseMenu())
        return true;
    return Component::OnActivate(byMouse, button, position, clickedDescendant, autoBringToFront,
                                 autoActivate);
}

// Handled whether the bar lives on or not: nothing follows the close.
bool MenuBar::OnDeactivate(bool)
{
    static_cast<void>(CloseMenu());
    return true;
}

// A press that went with the bar (and the button) is handled: nothing that
// is gone is asked.
bool MenuBar::OnMouseButton(gui::MessageHandler* source, bool down, eMouseButton, bool,
                            unsigned int, const vec2&)
{
    // The tests run left to right, so the menu closes only for a press that came from the close
    // button. If the bar survives, the press is reported as unhandled.
    if (down && source != nullptr && source == m_closeButton && !CloseMenu())
        return true;
    return false;
}

bool MenuBar::OnMouseButton(bool down, eMouseButton button, bool, unsigned int repeatCount,
                            const vec2&)
{
    if (!down || button != eMouseButton(0) || repeatCount != 0)
        return false;
    // The result can be dropped, since no member is used afterwards.
    static_cast<void>(CloseMenu());
    return true;
}

void MenuBar::OnChangedVisible()
{
    // Hiding the bar closes its menu too, which would otherwise stay open without its bar.
    if (!IsVisible())
        static_cast<void>(CloseMenu());
}

} // namespace quillomard::gui_cs0
