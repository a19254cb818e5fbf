// A property sheet: a box of pages with a row of tabs along its top edge.
// The frame's children are its tabs, left to right; each tab's child is its
// page. The frame draws nothing and is a ghost, so only its tabs and pages
// are seen and clicked; the application gives it its size (300 x 200 at
// first), which it never changes. Its geometry is the tab row's, which the
// tabs read: the selected tab is larger and swallows the gaps beside it.
//
// Every tab attached to a frame is selected then, so the tab attached last
// is selected once the sheet is built. The frame asks every page, or only
// the shown one, to apply its controls' values or to bring controls that
// depend on each other up to date; with automatic updates on, selecting a
// tab updates its page.
#pragma once

#include "gui/component.h"
#include "mathtools/vector2.h"

namespace quillomard::gui_cs0
{

class PropertyFrame : public gui::Component
{
public:
    struct GeomParams
    {
        // Before the first tab while it is not selected, and while it is.
        float firstTabOffset = 2.0f;
        float firstTabOffsetSelected = 0.0f;
        // Before any other tab; before the selected tab and the one after it.
        float tabSpacing = 2.0f;
        float tabSpacingSelected = 0.0f;
        // Added to the selected tab's size; y is also how far the other tabs
        // sit below it.
        vec2 selectedGrowth = vec2(4.0f, 2.0f);
        // The captions' text height.
        float textHeight = 18.0f;
        // On each side of a caption.
        float marginX = 8.0f;
        // The smallest size of a tab that is not selected.
        vec2 minSize = vec2(0.0f, 24.0f);
    };

    explicit PropertyFrame(gui::Component* parent = nullptr);
    ~PropertyFrame() override;
    PropertyFrame(const PropertyFrame&) = delete;
    PropertyFrame& operator=(const PropertyFrame&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

    void EnableAutoUpdateControlsOnSelect(bool enable) { m_autoUpdate = enable; }
    bool IsEnabledAutoUpdateControlsOnSelect() const { return m_autoUpdate; }

    // Every tab's page, in order, or only the selected tab's.
    void UpdateControlDependencies(bool onlySelected);
    void ApplyControlValues(bool onlySelected);

protected:
    // A tab is selected as it arrives.
    void OnAttachedChild(gui::Component& child) override;
    // The tab row.
    void RecalcLayout() override;

private:
    template <typename Action>
    void ForEachTab(bool onlySelected, const Action& action);

    GeomParams m_geomParams;
    bool m_autoUpdate = true;
};

} // namespace quillomard::gui_cs0
