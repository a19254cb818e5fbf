/*
 * Paints a spinner's two-sided card. Shade picks four gradient colours by the hot state, writes
 * them into the spinner's own front and back rectangles, puts the spinner's transform on the
 * renderer and draws both faces, with the tile texture or without. The transform lasts only for
 * the scope of Shade.
 */
#include "qm_gui_ss0/logospinnershader.h"

#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "gui/tiletexture.h"

namespace quillomard::gui_ss0
{

using gui_cs0::LogoSpinner;

namespace
{

using Params = CS0_LogoSpinnerShader::ShaderParams;

// Front top, front bottom, back top, back bottom; by the hot state.
constexpr color4b Params::*kFaceColours[2][4] = {
    {&Params::frontColorTop, &Params::frontColorBottom, &Params::backColorTop,
     &Params::backColorBottom},
    {&Params::frontColorTopHot, &Params::frontColorBottomHot, &Params::backColorTopHot,
     &Params::backColorBottomHot},
};

} // namespace

CS0_LogoSpinnerShader::ShaderParams::ShaderParams() = default;

void CS0_LogoSpinnerShader::ShaderParams::ChooseParams(const LogoSpinner& spinner,
                                                       color4b& frontTop, color4b& frontBottom,
                                                       color4b& backTop, color4b& backBottom) const
{
    // The hot flag picks the row, and the fixed indices below rely on the column order of the
    // table. Reordering the table without these lines would swap faces or gradient ends. The
    // entries are member pointers, so the values come from this record and follow changes made
    // through SetShaderParams.
    const auto& colours = kFaceColours[spinner.IsHot() ? 1 : 0];
    frontTop = this->*colours[0];
    frontBottom = this->*colours[1];
    backTop = this->*colours[2];
    backBottom = this->*colours[3];
}

CS0_LogoSpinnerShader::CS0_LogoSpinnerShader(const std::string& name, const ShaderParams& params)
    : Shader(name), m_params(params)
{
}

CS0_LogoSpinnerShader::~CS0_LogoSpinnerShader() = default;

void CS0_LogoSpinnerShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& spinner = static_cast<const LogoSpinner&>(component);
    // References into the spinner, so the colour setters below change the rectangles it keeps.
    gui::RectangleCT& front = spinner.GetTileRectangleFront();
    gui::RectangleCT& back = spinner.GetTileRectangleBack();
    color4b frontTop, frontBottom, backTop, backBottom;
    m_params.ChooseParams(spinner, frontTop, frontBottom, backTop, backBottom);
    front.SetColorTop(frontTop);
    front.SetColorBottom(frontBottom);
    back.SetColorTop(backTop);
    back.SetColorBottom(backBottom);

    // Turned about the card's centre, then moved to the widget's centre.
    const gui::Renderer::TransformSentry turned(renderer, spinner.GetDrawTransform(), true);
    // Needs the named sentry above still alive: an unnamed temporary would end with its own
    // statement, before either face is drawn.
    if (const gui::TileTexture* texture = spinner.GetTileTexture())
    {
        renderer.DrawRectangle(*texture, front);
        renderer.DrawRectangle(*texture, back);
    }
    else
    {
        // The casts pass each face as its coloured base type, so the call without a texture is
        // chosen and the texture coordinates play no part.
        renderer.DrawRectangle(static_cast<const gui::RectangleC&>(front));
        renderer.DrawRectangle(static_cast<const gui::RectangleC&>(back));
    }
}

} // namespace quillomard::gui_ss0
