// The look of rubber bands: the band's last area, in window coordinates (the
// band sits at the window's origin while shown), filled in a translucent
// colour and framed inside its edges; a frame width of 0 draws no frame.
#pragma once

#include "gui_cs0/rubberband.h"
#include "mathtools/color.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_RubberbandShader : public gui_cs0::Rubberband::Shader
{
public:
    struct ShaderParams
    {
        color4b fillColor = color4b(0, 128, 160, 128);
        color4b frameColor = color4b(0, 0, 128, 192);
        float frameWidth = 2.0f;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_RubberbandShader(const std::string& name = std::string(),
                                  const ShaderParams& params = ShaderParams());
    ~CS0_RubberbandShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

} // namespace quillomard::gui_ss0
