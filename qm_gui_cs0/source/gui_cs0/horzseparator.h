// A horizontal line across its row, for structuring dialogs and panes. It
// is a ghost, so the mouse reaches what lies under it. Its size is the one
// of its geometry; after the layout gave it its width, it is inset by the
// horizontal margin on each side (once per geometry pass). Its look is
// "cs0/HorzSeparator".
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_cs0
{

class HorzSeparator : public gui::Component
{
public:
    // What draws separators; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        // Before the layout.
        vec2 size = vec2(100.0f, 8.0f);
        // On each side.
        float marginX = 0.0f;
    };

    explicit HorzSeparator(gui::Component* parent = nullptr);
    ~HorzSeparator() override;
    HorzSeparator(const HorzSeparator&) = delete;
    HorzSeparator& operator=(const HorzSeparator&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);
    // For parents that place it themselves: at the margin, at height y.
    void SetHorzSeparatorPosition(float y);

protected:
    void RecalcSize() override;
    // Insets the width the separator has now (its own, or its parent's layout's).
    void RecalcLayout() override;
    bool CheckShader(const gui::BaseShader* shader) const override;

private:
    GeomParams m_geomParams;
};

} // namespace quillomard::gui_cs0
