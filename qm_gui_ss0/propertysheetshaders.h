// The looks of the property sheet, which draw tab and page as one folder:
// the selected tab (and the one under the mouse) takes the light body colour
// of the page's top, with an accent strip along its top edge; a tab has no
// bottom line, and the page's top border is open under the tab it belongs
// to. The tab look draws nothing while its font is not resolved; the page
// look always draws.
#pragma once

#include "gui/textmetrics.h"
#include "gui_cs0/propertypage.h"
#include "gui_cs0/propertytab.h"
#include "mathtools/color.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_PropertyTabShader : public gui_cs0::PropertyTab::Shader
{
public:
    struct ShaderParams
    {
        // The body of a tab neither selected nor hot.
        color4b topColor = color4b(192, 192, 192, 255);
        color4b bottomColor = color4b(160, 160, 160, 255);
        // The body of a selected or hot tab.
        color4b topColorSelected = color4b(224, 224, 224, 255);
        color4b bottomColorSelected = color4b(224, 224, 224, 255);
        color4b frameColor = color4b::BLACK;
        float frameWidth = 1.0f;
        // The strip along a selected or hot tab's top edge.
        color4b accentTopColor = color4b(160, 160, 0, 255);
        color4b accentBottomColor = color4b(192, 192, 0, 255);
        float accentHeight = 4.0f;
        color4b textColor = color4b::BLACK;
        color4b textColorSelected = color4b::BLACK;
        // Under the mouse, selected or not.
        color4b textColorHot = color4b::BLUE;

        // The body's gradient.
        void ChooseParams(const gui_cs0::PropertyTab& tab, color4b& top, color4b& bottom) const;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_PropertyTabShader(const std::string& name = std::string(),
                                   const ShaderParams& params = ShaderParams(),
                                   const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_PropertyTabShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

class CS0_PropertyPageShader : public gui_cs0::PropertyPage::Shader
{
public:
    struct ShaderParams
    {
        color4b topColor = color4b(224, 224, 224, 255);
        color4b bottomColor = color4b(192, 192, 192, 255);
        color4b frameColor = color4b::BLACK;
        float frameWidth = 1.0f;

        ShaderParams();
    };

    explicit CS0_PropertyPageShader(const std::string& name = std::string(),
                                    const ShaderParams& params = ShaderParams());
    ~CS0_PropertyPageShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

} // namespace quillomard::gui_ss0
