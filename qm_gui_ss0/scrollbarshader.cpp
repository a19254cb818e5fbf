#include "qm_gui_ss0/scrollbarshader.h"

#include "gui/rectangle.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::ScrollBar;
using gui_cs0::ScrollBarButton;

namespace
{

using Params = CS0_ScrollBarShader::ShaderParams;
using Area = CS0_ScrollBarShader::ParamBlockArea;
using Arrow = CS0_ScrollBarShader::ParamBlockTile;

// Each part's rows from the first state that applies: disabled first, normal last.
constexpr Area Params::*kBarRows[] = {&Params::barDisabled, &Params::barHot, &Params::barFocused,
                                      &Params::bar};
constexpr Area Params::*kThumbRows[] = {&Params::thumbDisabled, &Params::thumbGrabbed,
                                        &Params::thumbHot, &Params::thumb};
struct ButtonRow
{
    Area Params::*area;
    Arrow Params::*arrow;
};
constexpr ButtonRow kButtonRows[] = {
    {&Params::buttonDisabled, &Params::arrowDisabled},
    {&Params::buttonPressed, &Params::arrowPressed},
    {&Params::buttonHot, &Params::arrowHot},
    {&Params::button, &Params::arrow},
};

// The row of the first state that holds: not enabled, then second, then third.
unsigned int StateRow(bool enabled, bool second, bool third)
{
    return !enabled ? 0 : second ? 1 : third ? 2 : 3;
}

// The tile records in the order of the look's arrows.
constexpr gui::TileParams Params::*kArrowTiles[] = {
    &Params::tileVerticalBackward, &Params::tileVerticalForward, &Params::tileHorizontalBackward,
    &Params::tileHorizontalForward};

// The area's box with its gradient across the bar, and its frame.
void DrawArea(gui::Renderer& renderer, const gui::Rectangle& box, const Area& area, bool vertical)
{
    if (vertical)
        DrawSideGradientBox(renderer, box, area.colorStart, area.colorEnd);
    else
        DrawGradientBox(renderer, box, area.colorStart, area.colorEnd);
    if (area.frameWidth != 0.0f)
        DrawFrame(renderer, box, area.frameColor, area.frameWidth);
}

void DrawArrow(gui::Renderer& renderer, const LookTile& tile, gui::Rectangle box,
               const Arrow& arrow)
{
    box.Shrink(arrow.inset);
    gui::RectangleCT& rectangle = tile.GetRectangle();
    rectangle.CopyGeometryParamsFrom(box);
    rectangle.SetColor(arrow.color);
    tile.Draw(renderer);
}

} // namespace

CS0_ScrollBarShader::ShaderParams::ShaderParams() = default;

void CS0_ScrollBarShader::ShaderParams::ChooseParams(
    const ScrollBar& scrollBar, ParamBlockArea& barArea, ParamBlockArea& thumbArea,
    ParamBlockArea& backwardArea, ParamBlockTile& backwardArrow, ParamBlockArea& forwardArea,
    ParamBlockTile& forwardArrow) const
{
    barArea =
        this->*kBarRows[StateRow(scrollBar.IsEnabled(), scrollBar.IsHot(), scrollBar.IsFocused())];
    const auto& thumb = scrollBar.GetThumb();
    thumbArea = this->*kThumbRows[StateRow(thumb.IsEnabled(), thumb.IsGrabbed(), thumb.IsHot())];
    ChooseParams(scrollBar.GetButtonBackward(), backwardArea, backwardArrow);
    ChooseParams(scrollBar.GetButtonForward(), forwardArea, forwardArrow);
}

void CS0_ScrollBarShader::ShaderParams::ChooseParams(const ScrollBarButton& button,
                                                     ParamBlockArea& area,
                                                     ParamBlockTile& arrow) const
{
    const ButtonRow& row =
        kButtonRows[StateRow(button.IsEnabled(), button.IsPressed(), button.IsHot())];
    area = this->*row.area;
    arrow = this->*row.arrow;
}

CS0_ScrollBarShader::CS0_ScrollBarShader(const std::string& name, const ShaderParams& params)
    : Shader(name)
{
    SetShaderParams(params);
}

CS0_ScrollBarShader::~CS0_ScrollBarShader() = default;

void CS0_ScrollBarShader::SetShaderParams(const ShaderParams& params)
{
    m_params = params;
    RequestTileTextureRecache();
}

bool CS0_ScrollBarShader::CacheTileTextureHandles(gui::Manager& manager)
{
    bool cached = true;
    for (unsigned int i = 0; i < kNumArrows; ++i)
        cached = m_arrows[i].Cache(manager, m_params.*kArrowTiles[i]) && cached;
    return cached;
}

void CS0_ScrollBarShader::PostCacheTileTextureHandles()
{
    for (unsigned int i = 0; i < kNumArrows; ++i)
        m_arrows[i].PostCache(m_params.*kArrowTiles[i]);
}

void CS0_ScrollBarShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    for (const LookTile& arrow : m_arrows)
        if (arrow.GetTexture() == nullptr)
            return;
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& scrollBar = static_cast<const ScrollBar&>(component);
    gui::Rectangle bar, thumb, backward, forward;
    scrollBar.GetDrawRectangles(bar, thumb, backward, forward);
    Area barArea, thumbArea, backwardArea, forwardArea;
    Arrow backwardArrow, forwardArrow;
    m_params.ChooseParams(scrollBar, barArea, thumbArea, backwardArea, backwardArrow, forwardArea,
                          forwardArrow);
    const bool vertical = scrollBar.IsVertical();
    DrawArea(renderer, bar, barArea, vertical);
    DrawArea(renderer, thumb, thumbArea, vertical);
    DrawArea(renderer, backward, backwardArea, vertical);
    DrawArea(renderer, forward, forwardArea, vertical);
    const LookTile* const arrows = vertical ? &m_arrows[0] : &m_arrows[2];
    DrawArrow(renderer, arrows[0], backward, backwardArrow);
    DrawArrow(renderer, arrows[1], forward, forwardArrow);
}

} // namespace quillomard::gui_ss0
