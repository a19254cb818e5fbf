/*
 * Keeps a list of items with one selected among them, and holds their text measures ready for the
 * look. Presses on the box and calls by programs select through SelectItem, which refreshes the
 * cached index, text and widths. RecalcLayout sizes the button and the pane, and
 * UpdateGeometryCache then measures the texts against those sizes. The look stored by
 * PostCacheShaderHandles serves both drawing and measuring. Whatever changes the list must leave
 * m_selected null or pointing to an item in it.
 */
#include "gui_cs0/combobox.h"

#include "gui/font.h"
#include "gui_cs0/comboboxparts.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

#include <algorithm>

namespace quillomard::gui_cs0
{

ComboBox::Shader::~Shader() = default;

void ComboBox::Shader::Shade(const gui::Component&, gui::Renderer&) const {}

ComboBox::ComboBox(gui::Component* parent, gui::MessageHandler* target, unsigned int commandID)
{
    SetCanDisable(true);
    SetCommandTarget(target);
    SetCommandID(commandID);
    m_button = new ComboBoxButton(*this);
    m_pane = new ComboBoxPane(*this);
    // Hidden from the start, because the pane's visibility is the only record of whether it is
    // open.
    m_pane->SetVisible(false);
    SetGeomParams(GeomParams());
    SetShaderName(DefaultShaderName(e_shader_combo_box));
    // Attached last, so the parent receives a box that already has its parts, sizes and look name.
    if (parent != nullptr)
        AttachTo(*parent);
}

ComboBox::~ComboBox()
{
    m_selected = nullptr;
    for (ComboBoxItem* item : m_items)
        delete item;
}

void ComboBox::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    m_geomParams.maxVisibleItems = std::max(1u, m_geomParams.maxVisibleItems);
    ReportDirtyGeometry();
}

void ComboBox::OpenPane(bool open)
{
    if (open != IsPaneOpened())
        SetPartVisible(*this, m_pane, open);
}

bool ComboBox::IsPaneOpened() const
{
    return m_pane != nullptr && m_pane->IsVisible();
}

void ComboBox::AddItem(ComboBoxItem& item)
{
    OpenPane(false);
    // A second entry of the same address would make the destructor delete the item twice.
    if (OwnsItem(item))
        return;
    m_items.push_back(&item);
    // Holds for any addition to an empty list, also after all earlier items were removed.
    if (m_items.size() == 1)
        SelectItem(item);
}

void ComboBox::AddItem(ComboBoxItem* item)
{
    if (item != nullptr)
        AddItem(*item);
}

void ComboBox::RemoveItem(ComboBoxItem& item)
{
    EraseItem(item, false);
}

void ComboBox::DeleteItem(ComboBoxItem& item)
{
    EraseItem(item, true);
}

void ComboBox::EraseItem(ComboBoxItem& item, bool deleteIt)
{
    OpenPane(false);
    // The search goes by address; an item not in the list is neither deleted nor deselected.
    const auto found = std::find(m_items.begin(), m_items.end(), &item);
    if (found != m_items.end())
    {
        m_items.erase(found);
        // Noted before the deletion, so that no address of a freed item is compared afterwards.
        const bool wasSelected = m_selected == &item;
        if (deleteIt)
            delete &item;
        if (wasSelected)
        {
            // Nulled first, because SelectItem does nothing on an empty list and the old pointer
            // would remain.
            m_selected = nullptr;
            SelectItem(0u);
        }
    }
    // Needed even when another item left: with the third of three items selected, removing the
    // first moves the index from 2 to 1.
    UpdateSelectedItemCache();
}

void ComboBox::RemoveAllItems()
{
    ClearItems(false);
}

void ComboBox::DeleteAllItems()
{
    ClearItems(true);
}

void ComboBox::ClearItems(bool deleteThem)
{
    OpenPane(false);
    m_selected = nullptr;
    if (deleteThem)
        for (ComboBoxItem* item : m_items)
            delete item;
    m_items.clear();
    UpdateSelectedItemCache();
}

bool ComboBox::OwnsItem(const ComboBoxItem& item) const
{
    return std::find(m_items.begin(), m_items.end(), &item) != m_items.end();
}

void ComboBox::SelectItem(ComboBoxItem& item)
{
    if (!OwnsItem(item))
        return;
    m_selected = &item;
    UpdateSelectedItemCache();
}

void ComboBox::SelectItem(unsigned int index)
{
    if (index < m_items.size())
        SelectItem(*m_items[index]);
}

void ComboBox::SelectPreviousItem()
{
    if (m_selected == nullptr)
        return;
    // Wraps at the front: of three items, index 0 leads to 2. A single item leads to itself, and
    // the selection is left alone.
    const int previous =
        m_selectedIndex > 0 ? m_selectedIndex - 1 : static_cast<int>(m_items.size()) - 1;
    if (previous != m_selectedIndex)
        SelectItem(static_cast<unsigned int>(previous));
}

void ComboBox::SelectNextItem()
{
    if (m_selected == nullptr)
        return;
    // A selected item is in the list, so the size is at least 1 and the modulo is defined; of
    // three items, index 2 leads to 0.
    const int next = (m_selectedIndex + 1) % static_cast<int>(m_items.size());
    if (next != m_selectedIndex)
        SelectItem(static_cast<unsigned int>(next));
}

void ComboBox::UpdateSelectedItemCache()
{
    const auto found = std::find(m_items.begin(), m_items.end(), m_selected);
    m_selectedIndex = m_selected != nullptr && found != m_items.end()
                          ? static_cast<int>(found - m_items.begin())
                          : -1;
    // Everything is reset before the early returns, so no measure of an earlier selection
    // survives. Without a font the text and glyphs are still filled in, while the widths and the
    // visible length stay 0.
    m_selectedText.clear();
    m_selectedGlyphs.clear();
    m_selectedVisibleLength = 0;
    m_selectedWidth = 0.0f;
    m_truncated = false;
    if (m_selected == nullptr)
        return;
    m_selectedText = m_selected->GetText();
    m_selectedGlyphs = m_selected->GetGlyphs();
    if (m_look == nullptr || m_look->GetFont() == nullptr)
        return;
    const gui::Font& font = *m_look->GetFont();
    const gui::TextMetricsL metrics = m_look->GetTextMetricsL(m_geomParams.textHeight, 1.0f);
    m_selectedWidth = font.CalcTextWidth(metrics, m_selectedGlyphs);
    float visibleWidth = 0.0f;
    font.CalcMaxVisibleText(m_selectedVisibleLength, visibleWidth, m_textAreaWidth, metrics,
                            m_selectedGlyphs);
    // Cut as soon as one glyph is left out, for example 12 glyphs of which 9 fit; the popup
    // depends on this flag.
    m_truncated = m_selectedGlyphs.size() > m_selectedVisibleLength;
}

// Without a font every measure is 0, also the ones an earlier font gave.
void ComboBox::UpdatePaneItemCache()
{
    // One entry for each item at the item's own index, which the getters use unchecked.
    m_paneVisibleLengths.assign(m_items.size(), 0);
    m_paneFullWidths.assign(m_items.size(), 0.0f);
    if (m_look == nullptr || m_look->GetFont() == nullptr)
        return;
    const gui::Font& font = *m_look->GetFont();
    const gui::TextMetricsL metrics = m_look->GetTextMetricsL(m_geomParams.paneTextHeight, 1.0f);
    // Without the pane the items measure against the width it would have.
    const float paneWidth = m_pane != nullptr ? m_pane->GetSize().x : GetSize().x;
    // The margin counts on both sides: a pane 100 wide with margins of 4 leaves 92 for the text.
    const float available = paneWidth - 2.0f * m_geomParams.paneTextMarginX;
    for (std::size_t i = 0; i < m_items.size(); ++i)
    {
        const std::string& glyphs = m_items[i]->GetGlyphs();
        float visibleWidth = 0.0f;
        font.CalcMaxVisibleText(m_paneVisibleLengths[i], visibleWidth, available, metrics, glyphs);
        m_paneFullWidths[i] = font.CalcTextWidth(metrics, glyphs);
    }
}

void ComboBox::RecalcSize()
{
    SetSize(m_geomParams.size);
}

void ComboBox::RecalcLayout()
{
    const vec2 size = GetSize();
    if (m_button != nullptr)
    {
        m_button->SetSize(m_geomParams.buttonWidth, size.y);
        m_button->SetPosition(m_geomParams.buttonAtRight ? size.x - m_geomParams.buttonWidth : 0.0f,
                              0.0f);
    }
    if (m_pane == nullptr)
        return;
    // The width the box has now, which its parent may have given it after
    // the pane's sizing: the pane is as wide as the box whenever it shows.
    m_pane->SetSizeX(size.x);
    const float paneHeight = m_pane->GetSize().y;
    // Positions are relative to the box's top left corner. For a box 24 high and a pane 120 high,
    // the pane's top lies at -120 above, 24 below and -48 centered.
    switch (m_geomParams.panePlacement)
    {
    case e_pp_above:
        m_pane->SetPosition(0.0f, -paneHeight);
        break;
    case e_pp_below:
        m_pane->SetPosition(0.0f, size.y);
        break;
    case e_pp_centered:
        m_pane->SetPosition(0.0f, -(paneHeight - size.y) * 0.5f);
        break;
    default:
        break;
    }
}

void ComboBox::UpdateGeometryCache()
{
    const float button = m_button != nullptr ? m_button->GetSize().x : 0.0f;
    // Has to be set before the selected text is measured against it. The default sizes give 100 -
    // 24 - 2 * 4 = 68; a deleted button leaves its width to the text.
    m_textAreaWidth = GetSize().x - button - 2.0f * m_geomParams.textMarginX;
    UpdateSelectedItemCache();
    UpdatePaneItemCache();
}

bool ComboBox::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

void ComboBox::DrawSelf(gui::Renderer& renderer)
{
    if (m_look != nullptr)
        m_look->Shade(*this, renderer);
}

void ComboBox::PostCacheShaderHandles()
{
    // The cast result is kept, so drawing and measuring need only a test for null.
    m_look = ShaderHandle<Shader>(GetBaseShader());
    Component::PostCacheShaderHandles();
}

bool ComboBox::OnDeactivate(bool)
{
    m_popupHover = false;
    OpenPane(false);
    return true;
}

bool ComboBox::OnMouseEnterExit(bool, bool, const vec2&)
{
    // Entering and leaving both end the popup, so the next one waits for the full delay again.
    m_popupHover = false;
    return true;
}

bool ComboBox::OnMouseMove(bool hover, double hoverTime, const vec2&)
{
    // Only sets the flag; once shown, the popup stays through further moves until the mouse enters
    // or leaves, or the box is deactivated.
    if (hover && hoverTime >= m_popupHoverDelay)
        m_popupHover = true;
    return true;
}

// A held button does not go on cycling.
bool ComboBox::OnMouseButton(bool down, eMouseButton button, bool, unsigned int repeatCount,
                             const vec2&)
{
    if (!down || repeatCount != 0)
        return false;
    // Any first press closes the pane, also with a button that does not cycle. On an empty list
    // the press is consumed without a command.
    OpenPane(false);
    if (m_items.empty())
        return true;
    if (button == eMouseButton(0))
    {
        SelectNextItem();
        SendCommandMessageToTarget();
    }
    else if (button == eMouseButton(1))
    {
        SelectPreviousItem();
        SendCommandMessageToTarget();
    }
    return true;
}

void ComboBox::OnChangedEnabled()
{
    if (m_button != nullptr)
        m_button->SetEnabled(IsEnabled());
}

} // namespace quillomard::gui_cs0
