/*
 * Switches between the pages of a sheet and keeps each page sized to its frame. Select sends
 * select messages to the siblings and to the tab itself, and OnMsgSelect turns them into the flag
 * and the visibility. The changed size then goes through RecalcSize, whose m_baseSize RecalcLayout
 * needs to place the page. The links to the frame and the page are set and cleared by the attach
 * and detach notices, so the methods test them before use.
 */
#include "gui_cs0/propertytab.h"

#include "gui/componentlink.h"
#include "gui/font.h"
#include "gui/messages.h"
#include "gui_cs0/propertyframe.h"
#include "gui_cs0/propertypage.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

#include <algorithm>

namespace quillomard::gui_cs0
{

namespace
{

// The command that sends the tab's own command once more.
constexpr unsigned int kResendCommand = 2;

} // namespace

PropertyTab::Shader::~Shader() = default;

// Caption, target and command are set before attaching, because attaching selects the tab and
// sends the command at once. Overrides in a derived class are not reached by that selection, since
// its part is not yet constructed.
PropertyTab::PropertyTab(PropertyFrame* frame, gui::MessageHandler* target, unsigned int commandID,
                         const std::string& caption)
{
    SetShaderName(DefaultShaderName(e_shader_property_tab));
    SetText(caption);
    SetCommandTarget(target);
    SetCommandID(commandID);
    if (frame != nullptr)
        AttachToPropertyFrame(*frame);
}

PropertyTab::~PropertyTab() = default;

void PropertyTab::AttachToPropertyFrame(PropertyFrame& frame)
{
    frame.Attach(*this);
}

void PropertyTab::SetText(const std::string& text)
{
    m_text.Set(text);
    ReportDirtyGeometry();
}

// The messages reach hooks, and the command its target: any of them may
// delete the sheet, and with it the tab.
void PropertyTab::Select()
{
    const gui::ComponentLink<> alive(this);
    if (!IsSelected())
    {
        // The siblings are cleared before this tab is set, so two tabs of the row are not selected
        // at the same time.
        gui::Message_Select deselect(false, 0);
        SendMessageToSiblings(deselect);
        if (alive == nullptr)
            return;
        gui::Message_Select select(true, 0);
        SendMessageToSelf(select);
        if (alive == nullptr)
            return;
        ReportDirtyGeometry();
        SendCommandMessageToTarget();
        if (alive == nullptr)
            return;
    }
    // Outside the block above, so that choosing the tab already selected also refreshes its page,
    // though it sends no command.
    if (m_frame != nullptr && m_frame->IsEnabledAutoUpdateControlsOnSelect())
        UpdateControlDependencies();
}

void PropertyTab::UpdateControlDependencies()
{
    if (m_page != nullptr)
        m_page->UpdateControlDependencies();
}

// The page's code may delete the page or the whole sheet; a page that goes is
// forgotten (OnDetachedChild).
void PropertyTab::ApplyControlValues()
{
    if (m_page == nullptr)
        return;
    const gui::ComponentLink<> alive(this);
    m_page->ApplyControlValues();
    // The tab is tested first: m_page is its member and cannot be read once the tab is gone.
    if (alive != nullptr && m_page != nullptr)
        m_page->UpdateControlDependencies();
}

float PropertyTab::GetTextHeight() const
{
    return m_frame != nullptr ? m_frame->GetGeomParams().textHeight : 1.0f;
}

// Another child leaves the page as it is: the page is the last page attached.
void PropertyTab::OnAttachedChild(gui::Component& child)
{
    Component::OnAttachedChild(child);
    if (auto* page = dynamic_cast<PropertyPage*>(&child))
    {
        m_page = page;
        page->SetVisible(IsSelected());
    }
}

void PropertyTab::OnDetachedChild(gui::Component& child)
{
    if (&child == m_page)
        m_page = nullptr;
    Component::OnDetachedChild(child);
}

void PropertyTab::OnAttachedToParent()
{
    Component::OnAttachedToParent();
    m_frame = dynamic_cast<PropertyFrame*>(GetParent());
}

void PropertyTab::OnDetachedFromParent()
{
    // Without a frame, RecalcSize and RecalcLayout return early and the last size stays.
    m_frame = nullptr;
    Component::OnDetachedFromParent();
}

void PropertyTab::RecalcSize()
{
    const ShaderHandle<Shader> look(GetBaseShader());
    if (m_frame == nullptr || look == nullptr || look->GetFont() == nullptr)
        return;
    const PropertyFrame::GeomParams& g = m_frame->GetGeomParams();
    m_textSize = vec2(look->GetFont()->CalcTextWidth(look->GetTextMetricsL(g.textHeight, 1.0f),
                                                     m_text.GetGlyphs()),
                      g.textHeight);
    // The margin counts on both sides, and the minimum applies before the growth. With the default
    // geometry, a caption 50 wide gives 66 x 18 with margins, a base size of 66 x 24, and 70 x 26
    // while selected.
    const vec2 padded = m_textSize + vec2(2.0f * g.marginX, 0.0f);
    m_baseSize = vec2(std::max(padded.x, g.minSize.x), std::max(padded.y, g.minSize.y));
    SetSize(IsSelected() ? m_baseSize + g.selectedGrowth : m_baseSize);
}

// Every page lies at the frame's left edge, just below the tab row.
void PropertyTab::RecalcLayout()
{
    if (m_page == nullptr || m_frame == nullptr)
        return;
    const PropertyFrame::GeomParams& g = m_frame->GetGeomParams();
    const vec2 frame = m_frame->GetSize();
    // The height is taken from the base size plus the growth, not from the present size, so it is
    // the same whether the tab is selected or not: 200 - (24 + 2) = 174 by default. The negative x
    // cancels the tab's own place in the row.
    m_page->SetSize(frame.x, frame.y - (m_baseSize.y + g.selectedGrowth.y));
    m_page->SetPosition(-GetPosition().x, GetSize().y);
    m_page->SetTabPosition(GetPosition().x, GetSize().x);
}

bool PropertyTab::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

bool PropertyTab::OnCommand(unsigned int commandID)
{
    if (commandID != kResendCommand)
        return Component::OnCommand(commandID);
    SendCommandMessageToTarget();
    return true;
}

bool PropertyTab::OnMouseButton(bool down, eMouseButton button, bool, unsigned int repeatCount,
                                const vec2&)
{
    // Repeats of a held button are ignored. Select may end in the tab's deletion, so no member is
    // used after it.
    if (down && button == eMouseButton(0) && repeatCount == 0)
        Select();
    return false;
}

bool PropertyTab::OnMsgSelect(bool select, unsigned int)
{
    SetSelected(select);
    if (GetNumChildren() != 0)
        GetChild(0).SetVisible(IsSelected());
    return true;
}

} // namespace quillomard::gui_cs0
