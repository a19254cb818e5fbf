/*
 * Keeps a row of tabs and passes page operations on to them. ForEachTab walks the children and
 * calls the tabs, and each tab forwards the call to its page. RecalcLayout places the children
 * from left to right by the gaps in m_geomParams, so a change of those gaps or a newly attached
 * child marks the geometry dirty.
 */
#include "gui_cs0/propertyframe.h"

#include "gui_cs0/propertytab.h"

namespace quillomard::gui_cs0
{

PropertyFrame::PropertyFrame(gui::Component* parent)
{
    SetGhost(true);
    SetGeomParams(GeomParams());
    SetSize(300.0f, 200.0f);
    if (parent != nullptr)
        AttachTo(*parent);
}

PropertyFrame::~PropertyFrame() = default;

void PropertyFrame::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

// The pages' code may add, remove and delete tabs, and delete the sheet:
// the walk hands out the tabs of its start that are still there.
template <typename Action>
void PropertyFrame::ForEachTab(bool onlySelected, const Action& action)
{
    gui::WalkableList<gui::Component>::Walk walk(GetChildren());
    while (gui::Component* const child = walk.Next())
        if (auto* tab = dynamic_cast<PropertyTab*>(child);
            tab != nullptr && (!onlySelected || tab->IsSelected()))
            action(*tab);
}

void PropertyFrame::UpdateControlDependencies(bool onlySelected)
{
    ForEachTab(onlySelected, [](PropertyTab& tab) { tab.UpdateControlDependencies(); });
}

void PropertyFrame::ApplyControlValues(bool onlySelected)
{
    ForEachTab(onlySelected, [](PropertyTab& tab) { tab.ApplyControlValues(); });
}

// The tab learns of its frame only afterwards, so this selection updates no
// page.
void PropertyFrame::OnAttachedChild(gui::Component& child)
{
    Component::OnAttachedChild(child);
    if (auto* tab = dynamic_cast<PropertyTab*>(&child))
        tab->Select();
    ReportDirtyGeometry();
}

// Each child starts one gap after the end of the one before it; a child that is no tab is placed
// like an unselected tab. With the default gaps, widths of 50, 64 (selected) and 50 give x = 2, 52
// and 116, and y = 2, 0 and 2.
void PropertyFrame::RecalcLayout()
{
    const GeomParams& g = m_geomParams;
    float x = 0.0f;
    bool afterSelected = false;
    bool first = true;
    for (gui::Component* child : GetChildren())
    {
        const auto* tab = dynamic_cast<const PropertyTab*>(child);
        const bool selected = tab != nullptr && tab->IsSelected();
        float gap = g.tabSpacing;
        if (selected)
        {
            gap = g.tabSpacingSelected;
            afterSelected = true;
        }
        else if (afterSelected)
        {
            gap = g.tabSpacingSelected;
            afterSelected = false;
        }
        // The first child has offsets of its own, but afterSelected stays set, so the second child
        // still closes up to a selected first tab.
        if (first)
            gap = selected ? g.firstTabOffsetSelected : g.firstTabOffset;
        first = false;
        x += gap;
        child->SetPosition(x, selected ? 0.0f : g.selectedGrowth.y);
        x += child->GetSize().x;
    }
}

} // namespace quillomard::gui_cs0
