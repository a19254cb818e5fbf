/*
 * Turns mouse events on a menu entry into messages to itself, its siblings and its parent pane,
 * and at the end into a command for its target. The public setters and the on/off and select
 * messages all end in SetMarks, after a check of style and children, so a mark that does not fit
 * the item's style is cleared instead of set. A hook can delete the item during a message, so the
 * mouse handlers watch it through a ComponentLink and touch no member once that reads null.
 */
#include "gui_cs0/menuitem.h"

#include "gui/componentlink.h"
#include "gui/font.h"
#include "gui/messages.h"
#include "gui_cs0/menupane.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

MenuItem::Shader::~Shader() = default;

MenuItem::MenuItem(MenuPane* pane, gui::MessageHandler* target, unsigned int commandID,
                   const std::string& text, eStyle style, unsigned int groupID)
    : m_style(style), m_groupID(groupID)
{
    SetShaderName(DefaultShaderName(e_shader_menu_item));
    SetCanDisable(true);
    SetCommandTarget(target);
    SetCommandID(commandID);
    SetGeomParams(GeomParams());
    SetText(text);
    if (pane != nullptr)
        AttachTo(*pane);
}

MenuItem::~MenuItem() = default;

void MenuItem::AttachTo(MenuPane& pane)
{
    pane.Attach(*this);
}

void MenuItem::SetText(const std::string& text)
{
    m_text.Set(text);
    ReportDirtyGeometry();
}

void MenuItem::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void MenuItem::SetStyle(eStyle style)
{
    m_style = GetNumChildren() != 0 ? e_s_command : style;
    SetMarks(false, false);
}

void MenuItem::SetOn(bool on)
{
    // The selected mark is passed as false, so the two marks cannot end up set together; on a
    // radio item SetOn(true) therefore clears a selection.
    SetMarks(on && m_style == e_s_check && GetNumChildren() == 0, false);
}

void MenuItem::SetSelected(bool selected)
{
    SetMarks(false, selected && m_style == e_s_radio && GetNumChildren() == 0);
}

// Both bits in one change: the item hears of its marks once.
void MenuItem::SetMarks(bool on, bool selected)
{
    // Bits other than the two marks survive: a flag word of 5 with on false and selected true
    // becomes 4 after the mask and then 6.
    SetFlags((GetFlags() & ~(kOnFlag | kSelectedFlag)) | (on ? kOnFlag : 0u) |
             (selected ? kSelectedFlag : 0u));
}

void MenuItem::OnAttachedChild(gui::Component& child)
{
    Component::OnAttachedChild(child);
    // Also wipes a mark the item got before its submenu was attached.
    SetStyle(e_s_command);
}

void MenuItem::RecalcSize()
{
    const ShaderHandle<Shader> look(GetBaseShader());
    if (look == nullptr || look->GetFont() == nullptr)
        return;
    const GeomParams& g = m_geomParams;
    const float text = look->GetFont()->CalcTextWidth(look->GetTextMetricsL(g.textHeight, 1.0f),
                                                      m_text.GetGlyphs());
    // The columns are counted on both sides, so texts line up whether or not an item has a mark.
    // With the defaults they add 2 * (1 + 20 + 2) = 46, so a text 60 wide gives 106 x 24. The pane
    // later stretches the width.
    SetSize(text + 2.0f * (g.marginX + g.markWidth + g.spacingX), g.height);
}

void MenuItem::RecalcLayout()
{
    const auto* pane = dynamic_cast<const MenuPane*>(GetParent());
    if (GetNumChildren() == 0 || pane == nullptr)
        return;
    // Relative to the item, which itself starts at the pane's margin. In a pane 150 wide with
    // margin 2 the edge is 148, and the offset of -1 makes it 147, which is 149 in the pane: the
    // submenu overlaps its border by one.
    const vec2 edge(pane->GetSize().x - pane->GetGeomParams().margin.x, 0.0f);
    GetChild(0).SetPosition(edge + m_geomParams.subPaneOffset);
}

bool MenuItem::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

// Leaving the item, or crossing a separator, leaves its submenu open.
bool MenuItem::OnMouseEnterExit(bool enter, bool, const vec2&)
{
    if (!enter || !IsEnabled())
        return false;
    // Hooks hear each message and may delete the item.
    const gui::ComponentLink<> alive(this);
    gui::Message_ShowChildren open(true);
    SendMessageToSelf(open);
    if (alive == nullptr)
        return true;
    // Sent by items without a submenu as well, so moving from a submenu item to a plain one closes
    // the submenu left behind.
    gui::Message_ShowChildren close(false);
    SendMessageToSiblings(close);
    return true;
}

bool MenuItem::OnMouseButton(bool down, eMouseButton button, bool, unsigned int, const vec2&)
{
    if (down || button != eMouseButton(0) || GetNumChildren() != 0 || !IsEnabled())
        return false;
    // Hooks hear each message and may delete the item (the menu with it).
    const gui::ComponentLink<> alive(this);
    if (m_style == e_s_check)
        SetOn(!IsOn());
    else if (m_style == e_s_radio)
    {
        // Both messages carry the group id, and OnMsgSelect ignores a foreign one: choosing an
        // item of group 3 clears its siblings in group 3 and leaves a selected one in group 5
        // alone. Choosing the selected item again keeps it selected.
        gui::Message_Select select(true, m_groupID);
        SendMessageToSelf(select);
        if (alive == nullptr)
            return true;
        gui::Message_Select deselect(false, m_groupID);
        SendMessageToSiblings(deselect);
        if (alive == nullptr)
            return true;
    }
    // Closing the menu may delete the item (a context menu deleted when it
    // hides): what the command needs is taken first, and the command goes
    // unless its target itself went with the menu.
    gui::MessageHandler* const target = GetCommandTarget();
    const unsigned int commandID = GetCommandID();
    // Only a Component can be watched through a link. Any other target counts as alive below, so
    // it must outlive the closing of the menu.
    auto* const targetComponent = dynamic_cast<gui::Component*>(target);
    const gui::ComponentLink<> targetAlive(targetComponent);
    gui::Message_PreCommandExecute closeMenu(commandID);
    SendMessageToParent(closeMenu);
    // An item without a target still closes the menu; it just sends nothing.
    if (target == nullptr || (targetComponent != nullptr && targetAlive == nullptr))
        return true;
    gui::Message_Command command(commandID);
    target->DispatchMessage(command);
    return true;
}

bool MenuItem::OnMsgOnOff(bool on)
{
    if (m_style != e_s_check)
        return false;
    SetOn(on);
    return true;
}

bool MenuItem::OnMsgSelect(bool select, unsigned int groupID)
{
    if (m_style != e_s_radio || groupID != m_groupID)
        return false;
    SetSelected(select);
    return true;
}

} // namespace quillomard::gui_cs0
