#include "gui_cs0/comboboxparts.h"

#include "gui/manager.h"
#include "gui_cs0/combobox.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillomard::gui_cs0
{

ComboBoxButton::ComboBoxButton(ComboBox& comboBox) : PushButton(&comboBox), m_comboBox(comboBox) {}

ComboBoxButton::~ComboBoxButton() = default;

void ComboBoxButton::ProcessButtonRelease()
{
    m_comboBox.OpenPane(!m_comboBox.IsPaneOpened());
}

ComboBoxPane::ComboBoxPane(ComboBox& comboBox) : m_comboBox(comboBox)
{
    SetOverlay(true);
    m_forward = new ComboBoxPaneButton(*this);
    m_forward->SetVisible(false);
    m_backward = new ComboBoxPaneButton(*this);
    m_backward->SetVisible(false);
    AttachTo(comboBox);
}

ComboBoxPane::~ComboBoxPane() = default;

bool ComboBoxPane::GetButtonsVisible() const
{
    return m_backward->IsVisible();
}

// No item is hot while the mouse is elsewhere, also when the range does not
// start at the first item.
int ComboBoxPane::GetHotItem() const
{
    return m_hotOffset < 0 ? -1 : m_first + m_hotOffset;
}

void ComboBoxPane::CalcVisibleItemRange()
{
    const unsigned int most = m_comboBox.GetGeomParams().maxVisibleItems;
    m_first = 0;
    if (m_comboBox.GetNumItems() > most)
        m_first = std::max(m_comboBox.GetSelectedItemIndex() - static_cast<int>(most / 2), 0);
    UpdateVisibleItemRange(0);
}

void ComboBoxPane::UpdateVisibleItemRange(int delta)
{
    const auto count = static_cast<std::int64_t>(m_comboBox.GetNumItems());
    const std::int64_t shown =
        std::min<std::int64_t>(m_comboBox.GetGeomParams().maxVisibleItems, count);
    std::int64_t first = std::int64_t{m_first} + delta;
    if (first < 0)
        first = 0;
    else if (first > count - shown)
        first = count - shown;
    m_first = static_cast<int>(first);
    m_last = static_cast<int>(first + shown - 1);
    m_backward->SetEnabled(m_first > 0);
    // Unsigned: an empty list has nothing further on.
    m_forward->SetEnabled(static_cast<unsigned int>(m_last) <
                          static_cast<unsigned int>(count) - 1u);
}

void ComboBoxPane::ScrollItems(const ComboBoxPaneButton& button)
{
    UpdateVisibleItemRange(&button == m_backward ? -1 : 1);
}

int ComboBoxPane::CalcHotItem(const vec2& position) const
{
    const unsigned int count = m_comboBox.GetNumItems();
    if (count == 0)
        return -1;
    const float top = m_backward->IsVisible() ? m_backward->GetSize().y : 0.0f;
    const float row = (position.y - top) / m_comboBox.GetGeomParams().paneItemHeight;
    // Truncated towards 0, within the list.
    if (!(row > 0.0f))
        return 0;
    if (row >= static_cast<float>(count))
        return static_cast<int>(count - 1);
    return static_cast<int>(row);
}

// The box's width is the one its geometry gives it: the box sizes itself
// after its children do.
void ComboBoxPane::RecalcSize()
{
    const ComboBox::GeomParams& g = m_comboBox.GetGeomParams();
    const vec2 buttonSize(g.size.x, g.paneButtonHeight);
    m_backward->SetSize(buttonSize);
    m_forward->SetSize(buttonSize);
    const unsigned int count = m_comboBox.GetNumItems();
    const float items = static_cast<float>(std::min(count, g.maxVisibleItems)) * g.paneItemHeight;
    const bool overflow = count > g.maxVisibleItems;
    float height = items;
    if (count == 0)
        height = (g.panePlacement == ComboBox::e_pp_centered ? 1.5f : 0.5f) * g.paneItemHeight;
    else if (overflow)
        height = 2.0f * g.paneButtonHeight + items;
    m_backward->SetVisible(overflow);
    m_forward->SetVisible(overflow);
    SetSize(g.size.x, height);
    UpdateVisibleItemRange(0);
}

void ComboBoxPane::RecalcLayout()
{
    m_backward->SetPosition(vec2::ZERO);
    m_forward->SetPosition(0.0f, GetSize().y - m_forward->GetSize().y);
}

void ComboBoxPane::UpdateGeometryCache()
{
    CalcVisibleItemRange();
}

void ComboBoxPane::DrawSelf(gui::Renderer& renderer)
{
    if (m_comboBox.m_look != nullptr)
        m_comboBox.m_look->Shade(*this, renderer);
}

bool ComboBoxPane::OnMouseEnterExit(bool enter, bool overDirect, const vec2& position)
{
    m_hotOffset = enter && overDirect ? CalcHotItem(position) : -1;
    return true;
}

bool ComboBoxPane::OnMouseMove(bool, double, const vec2& position)
{
    m_hotOffset = CalcHotItem(position);
    return true;
}

// A turn away from the user shows later items.
bool ComboBoxPane::OnMouseWheel(int delta, const vec2&)
{
    UpdateVisibleItemRange(
        delta == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -delta);
    return true;
}

bool ComboBoxPane::OnMouseButton(bool down, eMouseButton, bool, unsigned int repeatCount,
                                 const vec2&)
{
    if (!down || repeatCount != 0)
        return false;
    m_comboBox.OpenPane(false);
    const int hot = GetHotItem();
    if (m_comboBox.GetNumItems() != 0 && hot >= 0)
    {
        m_comboBox.SelectItem(static_cast<unsigned int>(hot));
        m_comboBox.SendCommandMessageToTarget();
    }
    return true;
}

void ComboBoxPane::OnChangedVisible()
{
    gui::Manager& manager = gui::Manager::Instance();
    manager.TimeNotifyRegister(*m_backward, IsVisible());
    manager.TimeNotifyRegister(*m_forward, IsVisible());
}

ComboBoxPaneButton::ComboBoxPaneButton(ComboBoxPane& pane) : PressButton(&pane), m_pane(pane) {}

ComboBoxPaneButton::~ComboBoxPaneButton() = default;

bool ComboBoxPaneButton::OnMouseEnterExit(bool enter, bool overDirect, const vec2& position)
{
    PressButton::OnMouseEnterExit(enter, overDirect, position);
    m_suppress = false;
    m_firstDelay = true;
    m_hoverTime = 0.0;
    return true;
}

void ComboBoxPaneButton::OnTimeDelta(double seconds)
{
    if (!IsHot() || m_suppress)
        return;
    const ComboBox& comboBox = m_pane.GetComboBox();
    double delay = comboBox.GetAutoScrollDelay();
    if (delay < 0.0)
        return;
    if (!m_firstDelay)
        delay = comboBox.GetAutoScrollRepeat();
    m_hoverTime += seconds;
    if (m_hoverTime < delay)
        return;
    m_firstDelay = false;
    m_hoverTime = 0.0;
    m_pane.ScrollItems(*this);
}

void ComboBoxPaneButton::ProcessButtonPress()
{
    if (m_firstDelay)
        m_suppress = true;
    m_firstDelay = true;
    m_hoverTime = 0.0;
    m_pane.ScrollItems(*this);
}

} // namespace quillomard::gui_cs0
