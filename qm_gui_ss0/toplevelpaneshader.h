// The look of top-level panes: a translucent box over the whole pane and the
// title, while the pane shows it and the font is resolved, at the pane's
// title offset. The colours are more opaque while the pane is active, and
// most while the mouse is over it. The close button is a widget of its own.
#pragma once

#include "gui/textmetrics.h"
#include "gui_cs0/toplevelpane.h"
#include "mathtools/color.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_TopLevelPaneShader : public gui_cs0::TopLevelPane::Shader
{
public:
    struct ShaderParams
    {
        color4b backgroundColor = color4b(0, 0, 128, 64);
        color4b backgroundColorActive = color4b(0, 0, 128, 128);
        color4b backgroundColorMouseOver = color4b(0, 0, 128, 192);
        color4b textColor = color4b(255, 255, 0, 160);
        color4b textColorActive = color4b(255, 255, 0, 255);
        color4b textColorMouseOver = color4b(255, 255, 0, 255);

        // The mouse over the pane wins over its activity.
        void ChooseParams(const gui_cs0::TopLevelPane& pane, color4b& background,
                          color4b& text) const;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    // The text height is the pane's; the attributes give the rest.
    explicit CS0_TopLevelPaneShader(const std::string& name = std::string(),
                                    const ShaderParams& params = ShaderParams(),
                                    gui::TextAttributes attributes = DefaultTextAttributes());
    ~CS0_TopLevelPaneShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

} // namespace quillomard::gui_ss0
