/*
 * Paints a top-level frame in layers: the background over the full size, then the title bar and
 * the three border strips, and the title text last. Sizes are read from the frame at each draw, so
 * the look itself stores only colours and text attributes. A frame whose title is hidden keeps its
 * title bar and loses just the text.
 */
#include "qm_gui_ss0/toplevelframeshader.h"

#include "gui/font.h"
#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::TopLevelFrame;

CS0_TopLevelFrameShader::ShaderParams::ShaderParams() = default;

CS0_TopLevelFrameShader::CS0_TopLevelFrameShader(const std::string& name,
                                                 const ShaderParams& params,
                                                 gui::TextAttributes attributes)
    : Shader(name), m_params(params)
{
    SetTextAttributes(attributes);
}

CS0_TopLevelFrameShader::~CS0_TopLevelFrameShader() = default;

void CS0_TopLevelFrameShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& frame = static_cast<const TopLevelFrame&>(component);
    const TopLevelFrame::GeomParams& geometry = frame.GetGeomParams();
    const float w = frame.GetSize().x;
    const float h = frame.GetSize().y;
    const float b = geometry.borderWidth;
    const float t = geometry.titleHeight;
    const bool active = frame.IsActive();

    DrawSideGradientBox(renderer, gui::Rectangle(0.0f, 0.0f, w, h), m_params.backgroundColorLeft,
                        m_params.backgroundColorRight);
    const color4b border = active ? m_params.titleColorBottomActive : m_params.titleColorBottom;
    DrawGradientBox(renderer, gui::Rectangle(0.0f, 0.0f, w, t),
                    active ? m_params.titleColorTopActive : m_params.titleColorTop, border);
    // The bottom strip takes the full width, and the side strips fit between it and the title bar,
    // so no strip overlaps another. With w 200, h 100, b 4 and t 20, the bottom strip starts at y
    // 96 and the sides run from y 20 for 76, the right one at x 196.
    DrawBox(renderer, gui::Rectangle(0.0f, h - b, w, b), border);
    DrawBox(renderer, gui::Rectangle(0.0f, t, b, h - b - t), border);
    DrawBox(renderer, gui::Rectangle(w - b, t, b, h - b - t), border);

    if (!frame.IsTitleVisible() || GetFont() == nullptr)
        return;
    renderer.DrawText(
        *GetFont(), frame.GetTitleGlyphs(),
        gui::DrawTextParams(active ? m_params.titleTextColorActive : m_params.titleTextColor,
                            frame.GetTitleOffset(),
                            GetTextMetricsLCache(geometry.titleTextHeight, 1.0f)));
}

} // namespace quillomard::gui_ss0
