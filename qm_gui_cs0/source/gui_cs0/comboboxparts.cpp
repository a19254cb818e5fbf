/*
 * Turns mouse and time events on the popup pane and its scroll buttons into a shown range, a hot
 * item and, on a press, a selection with its command. The range is m_first to m_last; opening,
 * wheel, scroll buttons and sizing all lead to UpdateVisibleItemRange, which clamps it against the
 * present item count. The hot item is kept as an offset from m_first, so it names another item
 * once the range moves. The parts look up their owner at each use, and a null owner ends the
 * action.
 */
#include "gui_cs0/comboboxparts.h"

#include "gui/manager.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/livingparts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace quillomard::gui_cs0
{

ComboBoxButton::ComboBoxButton(ComboBox& comboBox) : PushButton(&comboBox) {}

ComboBoxButton::~ComboBoxButton() = default;

void ComboBoxButton::ProcessButtonRelease()
{
    // The state is read at the release itself, so one button serves for both directions.
    if (ComboBox* const comboBox = OwnerOf<ComboBox>(*this))
        comboBox->OpenPane(!comboBox->IsPaneOpened());
}

ComboBoxPane::ComboBoxPane(ComboBox& comboBox)
{
    SetOverlay(true);
    m_forward = new ComboBoxPaneButton(*this);
    // Hidden until RecalcSize finds more items than the pane can show.
    m_forward->SetVisible(false);
    m_backward = new ComboBoxPaneButton(*this);
    m_backward->SetVisible(false);
    AttachTo(comboBox);
}

ComboBoxPane::~ComboBoxPane() = default;

bool ComboBoxPane::GetButtonsVisible() const
{
    // The backward button answers for both, since RecalcSize gives them the same visibility. The
    // null test also lets CalcHotItem use m_backward after a true result.
    return m_backward != nullptr && m_backward->IsVisible();
}

const ComboBox* ComboBoxPane::GetComboBox() const
{
    return OwnerOf<const ComboBox>(*this);
}

ComboBox* ComboBoxPane::Box()
{
    return OwnerOf<ComboBox>(*this);
}

// No item is hot while the mouse is elsewhere, also when the range does not
// start at the first item.
int ComboBoxPane::GetHotItem() const
{
    return m_hotOffset < 0 ? -1 : m_first + m_hotOffset;
}

void ComboBoxPane::CalcVisibleItemRange()
{
    m_first = 0;
    const ComboBox* const comboBox = GetComboBox();
    if (comboBox == nullptr)
        return;
    const unsigned int most = comboBox->GetGeomParams().maxVisibleItems;
    // With 5 of 12 items shown and item 10 selected, 10 - 2 gives 8, which the update below lowers
    // to 12 - 5 = 7. With item 1 selected the difference is -1 and the range starts at 0.
    if (comboBox->GetNumItems() > most)
        m_first = std::max(comboBox->GetSelectedItemIndex() - static_cast<int>(most / 2), 0);
    UpdateVisibleItemRange(0);
}

// Without a box the pane shows nothing.
void ComboBoxPane::UpdateVisibleItemRange(int delta)
{
    const ComboBox* const comboBox = GetComboBox();
    const auto count = comboBox != nullptr ? static_cast<std::int64_t>(comboBox->GetNumItems()) : 0;
    const std::int64_t shown =
        comboBox != nullptr
            ? std::min<std::int64_t>(comboBox->GetGeomParams().maxVisibleItems, count)
            : 0;
    // Added in 64 bits, because the wheel can pass a delta as large as the int maximum, which
    // would overflow when added to m_first.
    std::int64_t first = std::int64_t{m_first} + delta;
    if (first < 0)
        first = 0;
    else if (first > count - shown)
        first = count - shown;
    m_first = static_cast<int>(first);
    // An empty list gives first 0 and last -1, the state in which GetVisibleItemRange returns
    // false.
    m_last = static_cast<int>(first + shown - 1);
    if (m_backward != nullptr)
        m_backward->SetEnabled(m_first > 0);
    // Unsigned: an empty list has nothing further on.
    if (m_forward != nullptr)
        m_forward->SetEnabled(static_cast<unsigned int>(m_last) <
                              static_cast<unsigned int>(count) - 1u);
}

void ComboBoxPane::ScrollItems(const ComboBoxPaneButton& button)
{
    UpdateVisibleItemRange(&button == m_backward.Get() ? -1 : 1);
}

int ComboBoxPane::CalcHotItem(const vec2& position) const
{
    const ComboBox* const comboBox = GetComboBox();
    const unsigned int count = comboBox != nullptr ? comboBox->GetNumItems() : 0;
    if (count == 0)
        return -1;
    const float top = GetButtonsVisible() ? m_backward->GetSize().y : 0.0f;
    // With rows 20 high below a button 10 high, y = 55 gives 45 / 20 = 2.25, so offset 2. The test
    // that follows is written as a negation so that a NaN, as from 0 / 0, also yields 0 and never
    // reaches the cast.
    const float row = (position.y - top) / comboBox->GetGeomParams().paneItemHeight;
    // Truncated towards 0, within the list.
    if (!(row > 0.0f))
        return 0;
    // Compared as floats before the cast, since converting a float beyond the int range is
    // undefined.
    if (row >= static_cast<float>(count))
        return static_cast<int>(count - 1);
    return static_cast<int>(row);
}

// The height only: the box is sized after its children, and its parent
// (a dialog's layouter) may give it another width after that, so the box
// gives the pane its width in its own layout (ComboBox::RecalcLayout).
void ComboBoxPane::RecalcSize()
{
    const ComboBox* const comboBox = GetComboBox();
    if (comboBox == nullptr)
        return;
    const ComboBox::GeomParams& g = comboBox->GetGeomParams();
    const std::array<ComboBoxPaneButton*, 2> buttons = {m_backward, m_forward};
    const unsigned int count = comboBox->GetNumItems();
    const float items = static_cast<float>(std::min(count, g.maxVisibleItems)) * g.paneItemHeight;
    const bool overflow = count > g.maxVisibleItems;
    float height = items;
    // An empty list still gets a visible strip: with rows 20 high, 30 when centred and 10
    // otherwise. With 8 items, 5 shown and buttons 10 high, the height is 2 * 10 + 100 = 120.
    if (count == 0)
        height = (g.panePlacement == ComboBox::e_pp_centered ? 1.5f : 0.5f) * g.paneItemHeight;
    else if (overflow)
        height = 2.0f * g.paneButtonHeight + items;
    for (ComboBoxPaneButton* button : buttons)
        SetPartVisible(*this, button, overflow);
    SetSizeY(height);
    // A delta of 0 moves nothing but clamps again, which matters when the list has become shorter.
    UpdateVisibleItemRange(0);
}

// The box has given the pane its width by now.
void ComboBoxPane::RecalcLayout()
{
    const ComboBox* const comboBox = GetComboBox();
    const vec2 buttonSize(GetSize().x,
                          comboBox != nullptr ? comboBox->GetGeomParams().paneButtonHeight : 0.0f);
    if (m_backward != nullptr)
    {
        m_backward->SetSize(buttonSize);
        m_backward->SetPosition(vec2::ZERO);
    }
    if (m_forward != nullptr)
    {
        m_forward->SetSize(buttonSize);
        m_forward->SetPosition(0.0f, GetSize().y - buttonSize.y);
    }
}

void ComboBoxPane::UpdateGeometryCache()
{
    // Centres the range on the selected item anew, so a range reached by scrolling does not
    // outlast this call.
    CalcVisibleItemRange();
}

void ComboBoxPane::DrawSelf(gui::Renderer& renderer)
{
    const ComboBox* const comboBox = GetComboBox();
    if (comboBox != nullptr && comboBox->m_look != nullptr)
        comboBox->m_look->Shade(*this, renderer);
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
    // The int minimum has no negative counterpart, so it is replaced by the maximum; the clamp
    // then stops the range at the end of the list.
    UpdateVisibleItemRange(
        delta == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -delta);
    return true;
}

bool ComboBoxPane::OnMouseButton(bool down, eMouseButton, bool, unsigned int repeatCount,
                                 const vec2&)
{
    ComboBox* const owner = Box();
    // Releases and repeated presses are left unhandled; one first press closes the pane and
    // chooses at most one item.
    if (!down || repeatCount != 0 || owner == nullptr)
        return false;
    ComboBox& comboBox = *owner;
    comboBox.OpenPane(false);
    const int hot = GetHotItem();
    if (comboBox.GetNumItems() != 0 && hot >= 0)
    {
        // Selected before the command is sent, so that a target reading the box in its handler
        // finds the new item.
        comboBox.SelectItem(static_cast<unsigned int>(hot));
        comboBox.SendCommandMessageToTarget();
    }
    return true;
}

void ComboBoxPane::OnChangedVisible()
{
    gui::Manager& manager = gui::Manager::Instance();
    ForEachLivingPart<ComboBoxPaneButton>({m_backward, m_forward},
                                          [&manager, this](ComboBoxPaneButton& button)
                                          { manager.TimeNotifyRegister(button, IsVisible()); });
}

ComboBoxPaneButton::ComboBoxPaneButton(ComboBoxPane& pane) : PressButton(&pane) {}

ComboBoxPaneButton::~ComboBoxPaneButton() = default;

bool ComboBoxPaneButton::OnMouseEnterExit(bool enter, bool overDirect, const vec2& position)
{
    PressButton::OnMouseEnterExit(enter, overDirect, position);
    // Entering and leaving both reset the state, so each stay on the button begins with the full
    // first delay.
    m_suppress = false;
    m_firstDelay = true;
    m_hoverTime = 0.0;
    return true;
}

void ComboBoxPaneButton::OnTimeDelta(double seconds)
{
    ComboBoxPane* const pane = OwnerOf<ComboBoxPane>(*this);
    if (!IsHot() || m_suppress || pane == nullptr || pane->GetComboBox() == nullptr)
        return;
    const ComboBox& comboBox = *pane->GetComboBox();
    // The first delay is tested before the repeat interval is chosen, so a negative one turns off
    // the repeats too.
    double delay = comboBox.GetAutoScrollDelay();
    if (delay < 0.0)
        return;
    if (!m_firstDelay)
        delay = comboBox.GetAutoScrollRepeat();
    m_hoverTime += seconds;
    if (m_hoverTime < delay)
        return;
    m_firstDelay = false;
    // Set to 0 rather than reduced by the delay: a long time step scrolls once and its surplus is
    // dropped.
    m_hoverTime = 0.0;
    pane->ScrollItems(*this);
}

void ComboBoxPaneButton::ProcessButtonPress()
{
    // m_firstDelay is still true when no resting step has happened since the mouse came or since
    // the last press. Two presses without a resting step between them therefore also suppress.
    if (m_firstDelay)
        m_suppress = true;
    m_firstDelay = true;
    m_hoverTime = 0.0;
    if (ComboBoxPane* const pane = OwnerOf<ComboBoxPane>(*this))
        pane->ScrollItems(*this);
}

} // namespace quillomard::gui_cs0
