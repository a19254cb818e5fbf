// The look of logo spinners: both faces of the card, front first, under the
// spinner's transform, each a top-to-bottom gradient that tints the tile, so
// the card looks lit from above; over an enabled spinner the front turns
// yellow and the back blue. Which face shows is left to the renderer's face
// culling. Without a resolved tile texture the faces are plain gradients.
// The colours stay in the spinner's rectangles until the next draw.
#pragma once

#include "gui_cs0/logospinner.h"
#include "mathtools/color.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_LogoSpinnerShader : public gui_cs0::LogoSpinner::Shader
{
public:
    struct ShaderParams
    {
        color4b frontColorTop = color4b(255, 255, 255, 255);
        color4b frontColorBottom = color4b(64, 64, 64, 255);
        color4b backColorTop = color4b(192, 192, 192, 255);
        color4b backColorBottom = color4b(0, 0, 0, 255);
        color4b frontColorTopHot = color4b(255, 255, 0, 255);
        color4b frontColorBottomHot = color4b(64, 64, 0, 255);
        color4b backColorTopHot = color4b(0, 0, 255, 255);
        color4b backColorBottomHot = color4b(0, 0, 64, 255);

        // The Hot colours while the spinner is hot, else the others.
        void ChooseParams(const gui_cs0::LogoSpinner& spinner, color4b& frontTop,
                          color4b& frontBottom, color4b& backTop, color4b& backBottom) const;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_LogoSpinnerShader(const std::string& name = std::string(),
                                   const ShaderParams& params = ShaderParams());
    ~CS0_LogoSpinnerShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    // Leaves the renderer's transform as it found it.
    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

} // namespace quillomard::gui_ss0
