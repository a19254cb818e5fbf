// A layouter that stacks its own children in one line, vertically or
// horizontally, with a fixed spacing between them, extra space before chosen
// children (spacers) and margins at both ends, and sizes itself to fit them.
// Across the line the children are centred, or stretched to the widest.
// It is an invisible ghost component and lays out in RecalcLayout.
#pragma once

#include "gui/component.h"

#include <vector>

namespace quillomard::gui::layouters
{

// Extra space before a child. Spacers are equal when their components are;
// the space is not compared.
struct Spacer
{
    const Component* component;
    float space;

    Spacer(const Component* component_ = nullptr, float space_ = 12.0f)
        : component(component_), space(space_)
    {
    }
    bool operator==(const Spacer& other) const { return component == other.component; }
};

class ArrayLayouter : public Component
{
public:
    struct GeomParams
    {
        bool vertical = true;
        // Children take the line's cross extent instead of being centred.
        bool stretch = false;
        // Between children only.
        float spacing = 2.0f;
        float beginMargin = 0.0f;
        float endMargin = 0.0f;
    };

    // A ghost of 200 x 300, attached to the parent when one is given.
    explicit ArrayLayouter(Component* parent = nullptr);

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    // Each change below reports the geometry as dirty.
    void SetGeomParams(const GeomParams& params);
    // A component with a spacer already keeps its old one.
    void AddSpacer(const Spacer& spacer);
    void RemoveSpacer(const Component* component);
    void ClearSpacers();

    // Places the children and sizes the layouter to them.
    void Process();

protected:
    // The first spacer of the component, or null.
    const Spacer* FindSpacer(const Component& component) const;
    void RecalcLayout() override { Process(); }

private:
    GeomParams m_geomParams;
    std::vector<Spacer> m_spacers;
};

} // namespace quillomard::gui::layouters
