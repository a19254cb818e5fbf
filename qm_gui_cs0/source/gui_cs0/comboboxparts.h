// The parts a combo box makes for itself: its open button, its popup pane
// (an overlay, so that it lies above the box's neighbours) and the pane's
// two scroll buttons. They have no looks of their own: the combo box's look
// draws the button with the box and the pane with its buttons and items.
//
// The pane shows a range of at most maxVisibleItems items, centred on the
// selected item when it opens; the wheel and the scroll buttons move the
// range, which always stays within the list. The hot item is the one under
// the mouse. A scroll button scrolls one step when pressed (and at each
// repeat of the held button); resting on it scrolls after the combo box's
// auto-scroll delay and then every repeat interval. A press before the
// first resting step stops resting steps until the mouse leaves the button
// and comes back; a press after it starts the first delay again.
//
// A part detached from its box (or pane) forgets it, since it might outlive
// it, and acts on nothing; the box and the pane work on without a part the
// application deleted.
#pragma once

#include "gui/componentlink.h"
#include "gui/pressbutton.h"
#include "gui/pushbutton.h"
#include "mathtools/vector2.h"

namespace quillomard::gui_cs0
{

class ComboBox;
class ComboBoxPaneButton;

class ComboBoxButton : public gui::PushButton
{
public:
    ~ComboBoxButton() override;
    ComboBoxButton(const ComboBoxButton&) = delete;
    ComboBoxButton& operator=(const ComboBoxButton&) = delete;

protected:
    friend class ComboBox;

    // Attached to the box.
    explicit ComboBoxButton(ComboBox& comboBox);

    // Opens the closed pane, closes the open one.
    void ProcessButtonRelease() override;
};

class ComboBoxPane : public gui::Component
{
public:
    ~ComboBoxPane() override;
    ComboBoxPane(const ComboBoxPane&) = delete;
    ComboBoxPane& operator=(const ComboBoxPane&) = delete;

    // Null while the pane is detached from its box.
    const ComboBox* GetComboBox() const;
    // Null once the application deleted one.
    const ComboBoxPaneButton* GetButtonBackward() const { return m_backward; }
    const ComboBoxPaneButton* GetButtonForward() const { return m_forward; }
    // Shown while the pane holds more items than it shows.
    bool GetButtonsVisible() const;
    // The index of the item under the mouse, -1 when none is.
    int GetHotItem() const;
    // From the first shown item; -1 when none is hot.
    int GetHotItemOffset() const { return m_hotOffset; }
    // The shown indexes; false when none is shown.
    bool GetVisibleItemRange(int& first, int& last) const
    {
        first = m_first;
        last = m_last;
        return m_last >= m_first;
    }

protected:
    friend class ComboBox;
    friend class ComboBoxPaneButton;

    // An overlay attached to the box; its scroll buttons hidden.
    explicit ComboBoxPane(ComboBox& comboBox);

    // The selected item in the middle, as far as the list allows.
    void CalcVisibleItemRange();
    // The range moved by delta, kept within the list; the scroll buttons
    // enabled while there is more in their direction.
    void UpdateVisibleItemRange(int delta);
    void ScrollItems(const ComboBoxPaneButton& button);
    // The offset from the first shown item of the row at the point (within
    // the list); -1 without items.
    int CalcHotItem(const vec2& position) const;

    // As high as the shown items and the scroll buttons; the box gives the
    // pane its own width when it lays out.
    void RecalcSize() override;
    // The scroll buttons as wide as the pane, at its ends.
    void RecalcLayout() override;
    void UpdateGeometryCache() override;
    // With the combo box's look.
    void DrawSelf(gui::Renderer& renderer) override;
    bool OnMouseEnterExit(bool enter, bool overDirect, const vec2& position) override;
    bool OnMouseMove(bool hover, double hoverTime, const vec2& position) override;
    bool OnMouseWheel(int delta, const vec2& position) override;
    // Any button closes the pane and selects the hot item, with the command.
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    // The scroll buttons take the time while the pane is shown.
    void OnChangedVisible() override;

private:
    ComboBox* Box();

    gui::ComponentLink<ComboBoxPaneButton> m_forward;
    gui::ComponentLink<ComboBoxPaneButton> m_backward;
    int m_first = 0;
    int m_last = -1;
    int m_hotOffset = -1;
};

class ComboBoxPaneButton : public gui::PressButton
{
public:
    ~ComboBoxPaneButton() override;
    ComboBoxPaneButton(const ComboBoxPaneButton&) = delete;
    ComboBoxPaneButton& operator=(const ComboBoxPaneButton&) = delete;

protected:
    friend class ComboBoxPane;

    // Attached to the pane.
    explicit ComboBoxPaneButton(ComboBoxPane& pane);

    bool OnMouseEnterExit(bool enter, bool overDirect, const vec2& position) override;
    // Resting steps while hot.
    void OnTimeDelta(double seconds) override;
    void ProcessButtonPress() override;

private:
    // No resting steps until the mouse comes back.
    bool m_suppress = false;
    // The next resting step waits for the delay, not the repeat interval.
    bool m_firstDelay = true;
    double m_hoverTime = 0.0;
};

} // namespace quillomard::gui_cs0
