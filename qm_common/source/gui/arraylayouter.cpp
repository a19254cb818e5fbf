/*
 * Lays out children along one axis in two passes: the first finds the largest child extent, the
 * second places the children one after another and sums the length. Changing parameters or spacers
 * only reports dirty geometry; positions move when Process runs, directly or through RecalcLayout.
 */
#include "gui/arraylayouter.h"

#include "gui/axiswise.h"

#include <algorithm>

namespace quillomard::gui::layouters
{

namespace
{

// Along and across the line of the layouter.
struct LineAxes
{
    // Selects y as the line's axis when true, x otherwise. Make reverses Along and Across: for a
    // vertical line Make(30, 100) gives (100, 30).
    bool vertical;

    float Along(const vec2& v) const { return vertical ? v.y : v.x; }
    float Across(const vec2& v) const { return vertical ? v.x : v.y; }
    vec2 Make(float along, float across) const
    {
        return vertical ? vec2(across, along) : vec2(along, across);
    }
};

} // namespace

ArrayLayouter::ArrayLayouter(Component* parent)
{
    SetGhost(true);
    SetSize(200.0f, 300.0f);
    if (parent != nullptr)
        AttachTo(*parent);
}

void ArrayLayouter::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void ArrayLayouter::AddSpacer(const Spacer& spacer)
{
    // Equality ignores the space, so changing a component's space means removing its spacer first.
    if (std::find(m_spacers.begin(), m_spacers.end(), spacer) == m_spacers.end())
        m_spacers.push_back(spacer);
    ReportDirtyGeometry();
}

void ArrayLayouter::RemoveSpacer(const Component* component)
{
    // The temporary is only a search key; its default space plays no part.
    const auto found = std::find(m_spacers.begin(), m_spacers.end(), Spacer(component));
    if (found != m_spacers.end())
        m_spacers.erase(found);
    ReportDirtyGeometry();
}

void ArrayLayouter::ClearSpacers()
{
    m_spacers.clear();
    ReportDirtyGeometry();
}

const Spacer* ArrayLayouter::FindSpacer(const Component& component) const
{
    const auto found = std::find(m_spacers.begin(), m_spacers.end(), Spacer(&component));
    // Points into the vector, so it must not be kept across a change to the spacers.
    return found != m_spacers.end() ? &*found : nullptr;
}

void ArrayLayouter::Process()
{
    const LineAxes axes{m_geomParams.vertical};
    const unsigned int count = GetNumChildren();
    vec2 extent = vec2::ZERO;
    for (unsigned int i = 0; i < count; ++i)
        extent = MaxPerAxis(extent, GetChild(i).GetSize());
    const float crossExtent = axes.Across(extent);

    // With the default parameters, children of 100 x 20 and 60 x 30 and a spacer of 12 before the
    // second, the first lands at (0, 0), the second at (20, 34), and the layouter becomes 100 x
    // 64.
    float along = m_geomParams.beginMargin;
    for (unsigned int i = 0; i < count; ++i)
    {
        Component& child = GetChild(i);
        if (const Spacer* spacer = FindSpacer(child))
            along += spacer->space;
        float across = (crossExtent - axes.Across(child.GetSize())) * 0.5f;
        if (m_geomParams.stretch)
        {
            child.SetSize(axes.Make(axes.Along(child.GetSize()), crossExtent));
            across = 0.0f;
        }
        child.SetPosition(axes.Make(along, across));
        // Read again after a possible stretch, so a child whose length changed with its width
        // still pushes the next one correctly.
        along += axes.Along(child.GetSize());
        if (i + 1 < count)
            along += m_geomParams.spacing;
    }
    along += m_geomParams.endMargin;
    // Without children this leaves the two margins along the line and 0 across it.
    SetSize(axes.Make(along, crossExtent));
}

} // namespace quillomard::gui::layouters
