// A drop-down selector, looked up as "cs0/ComboBox": a box showing the text
// of the selected item, an open button that toggles a popup pane listing the
// items, and, while the pane holds more items than it shows, scroll buttons
// at the pane's ends that scroll when pressed and, after a delay, while the
// mouse rests on them. The user selects in the pane (any button), or cycles
// through the items by pressing the box (left forwards, right backwards);
// each such press sends the command, also when the selection stays. Programs
// select without a command; the first item added is selected at once.
//
// The items are handed over by address: the box deletes those it still
// holds when it is destroyed, and those DeleteItem names; RemoveItem hands
// one back. Any change of the list closes the pane.
//
// The texts are measured with the look's font only when the selection or
// the geometry changes; the look reads the measures (how many characters
// fit, full widths) and never measures while drawing. A selected text too
// wide for the box is shown in full as a popup once the mouse has rested on
// the box for the popup delay. One look draws the box and its pane: it has
// a drawing operation for each.
#pragma once

#include "gui/baseshader.h"
#include "gui/commandsender.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui_cs0/comboboxitem.h"
#include "mathtools/vector2.h"

#include <string>
#include <vector>

namespace quillomard::gui_cs0
{

class ComboBoxButton;
class ComboBoxPane;

class ComboBox : public gui::Component, public gui::CommandSender
{
public:
    // What draws combo boxes and their panes; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        explicit Shader(const std::string& name) : BaseShader(name) {}
        ~Shader() override;

        // The box and its pane are drawn by the forms of their own kinds.
        void Shade(const gui::Component& component, gui::Renderer& renderer) const override;
        virtual void Shade(const ComboBoxPane& pane, gui::Renderer& renderer) const = 0;
        virtual void Shade(const ComboBox& comboBox, gui::Renderer& renderer) const = 0;
    };

    // Where the pane opens (GeomParams::panePlacement); another value leaves
    // it where it is.
    enum ePanePlacement : int
    {
        e_pp_above = 0,
        e_pp_below = 1,
        e_pp_centered = 2,
    };

    struct GeomParams
    {
        // The most items the pane shows at once; at least 1.
        unsigned int maxVisibleItems = 5;
        int panePlacement = e_pp_below;
        vec2 size = vec2(100.0f, 24.0f);
        // The open button is as high as the box.
        float buttonWidth = 24.0f;
        bool buttonAtRight = true;
        // The pane's scroll buttons are as wide as the box.
        float paneButtonHeight = 12.0f;
        // The selected text in the box.
        float textHeight = 18.0f;
        float textMarginX = 4.0f;
        // The items in the pane.
        float paneTextHeight = 18.0f;
        float paneTextMarginX = 4.0f;
        float paneItemHeight = 24.0f;
    };

    ComboBox(gui::Component* parent = nullptr, gui::MessageHandler* target = nullptr,
             unsigned int commandID = 0);
    // Deletes the items it holds.
    ~ComboBox() override;
    ComboBox(const ComboBox&) = delete;
    ComboBox& operator=(const ComboBox&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    // Raises a maxVisibleItems of 0 to 1.
    void SetGeomParams(const GeomParams& params);

    // Seconds the mouse rests on a pane scroll button before it scrolls (a
    // negative delay: never), then between the following steps.
    void SetAutoScrollDelay(double seconds) { m_autoScrollDelay = seconds; }
    double GetAutoScrollDelay() const { return m_autoScrollDelay; }
    void SetAutoScrollRepeat(double seconds) { m_autoScrollRepeat = seconds; }
    double GetAutoScrollRepeat() const { return m_autoScrollRepeat; }
    // Seconds the mouse rests on the box before a cut selected text shows whole.
    void SetPopupHoverDelay(double seconds) { m_popupHoverDelay = seconds; }
    double GetPopupHoverDelay() const { return m_popupHoverDelay; }

    void OpenPane(bool open);
    bool IsPaneOpened() const;

    // ---- Items (each list change closes the pane) ---------------------------
    // Nothing for an item in the list already, or null.
    void AddItem(ComboBoxItem& item);
    void AddItem(ComboBoxItem* item);
    // Nothing for an item not in the list. The selected item's removal
    // selects the first one left.
    void RemoveItem(ComboBoxItem& item);
    void RemoveAllItems();
    void DeleteItem(ComboBoxItem& item);
    void DeleteAllItems();
    bool OwnsItem(const ComboBoxItem& item) const;
    unsigned int GetNumItems() const { return static_cast<unsigned int>(m_items.size()); }
    // Indexes below GetNumItems; not checked.
    ComboBoxItem& GetItem(unsigned int index) { return *m_items[index]; }
    const ComboBoxItem& GetItem(unsigned int index) const { return *m_items[index]; }

    // ---- Selection by program: no command ----------------------------------
    // Nothing for an item not in the list, or an index beyond it.
    void SelectItem(ComboBoxItem& item);
    void SelectItem(unsigned int index);
    // Around the list; nothing without a selection.
    void SelectPreviousItem();
    void SelectNextItem();
    ComboBoxItem* GetSelectedItem() { return m_selected; }
    const ComboBoxItem* GetSelectedItem() const { return m_selected; }
    // -1 without a selection.
    int GetSelectedItemIndex() const { return m_selectedIndex; }
    bool IsSelected(const ComboBoxItem& item) const { return m_selected == &item; }

    // ---- For the look -----------------------------------------------------------
    // The parts; null once the application deleted one. Without the open
    // button the box still cycles; without the pane there is nothing to open.
    const ComboBoxButton* GetButtonOpen() const { return m_button; }
    const ComboBoxPane* GetPane() const { return m_pane; }
    const std::string& GetSelectedItemText() const { return m_selectedText; }
    // Its glyphs, one per character, what the look draws.
    const std::string& GetSelectedItemGlyphs() const { return m_selectedGlyphs; }
    // How many leading characters (glyphs) fit into the box's text area.
    unsigned int GetSelectedItemVisibleTextLength() const { return m_selectedVisibleLength; }
    float GetSelectedItemTextWidth() const { return m_selectedWidth; }
    // Indexes below GetNumItems; the measures of the last geometry update, of
    // the items' glyphs (the visible length counts characters).
    unsigned int GetItemVisibleTextLengthPane(unsigned int index) const
    {
        return m_paneVisibleLengths[index];
    }
    float GetItemFullTextWidthPane(unsigned int index) const { return m_paneFullWidths[index]; }
    bool GetShowSelectedItemPopup() const { return m_truncated && m_popupHover; }

protected:
    // The pane draws with the box's look.
    friend class ComboBoxPane;

    // The selected index and text, and the text's measures.
    void UpdateSelectedItemCache();
    // Each item's measures in the pane.
    void UpdatePaneItemCache();

    void RecalcSize() override;
    // The open button, the pane's width (the box's, whatever gave it) and
    // the pane's place.
    void RecalcLayout() override;
    void UpdateGeometryCache() override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    void DrawSelf(gui::Renderer& renderer) override;
    void PostCacheShaderHandles() override;
    bool OnDeactivate(bool byMouse) override;
    bool OnMouseEnterExit(bool enter, bool overDirect, const vec2& position) override;
    bool OnMouseMove(bool hover, double hoverTime, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    // The open button follows.
    void OnChangedEnabled() override;

private:
    // Without the selection's end: the selected item leaves (and is null).
    void EraseItem(ComboBoxItem& item, bool deleteIt);
    void ClearItems(bool deleteThem);

    gui::ComponentLink<ComboBoxButton> m_button;
    gui::ComponentLink<ComboBoxPane> m_pane;
    double m_autoScrollDelay = 0.75;
    double m_autoScrollRepeat = 0.2;
    double m_popupHoverDelay = 0.5;
    GeomParams m_geomParams;
    std::vector<ComboBoxItem*> m_items;
    ComboBoxItem* m_selected = nullptr;
    int m_selectedIndex = -1;
    std::vector<unsigned int> m_paneVisibleLengths;
    std::vector<float> m_paneFullWidths;
    const Shader* m_look = nullptr;
    bool m_popupHover = false;
    bool m_truncated = false;
    float m_textAreaWidth = 0.0f;
    std::string m_selectedText;
    std::string m_selectedGlyphs;
    unsigned int m_selectedVisibleLength = 0;
    float m_selectedWidth = 0.0f;
};

} // namespace quillomard::gui_cs0
