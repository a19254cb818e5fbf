/*
 * Draws a scroll bar in one pass from two inputs: rectangles that the widget supplies, and colours
 * picked by the state of the bar and of each part. Row tables ordered by priority turn three state
 * flags into a parameter record, which keeps state logic out of the drawing code. The arrow tiles
 * take a separate path: setting parameters requests a recache, the two cache methods prepare the
 * tiles, and drawing waits until each tile has a texture.
 */
#include "qm_gui_ss0/scrollbarshader.h"

#include "gui/rectangle.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::ScrollBar;
using gui_cs0::ScrollBarButton;

namespace
{

using BarParams = CS0_ScrollBarShader::ShaderParams;
using BarArea = CS0_ScrollBarShader::ParamBlockArea;
using BarArrow = CS0_ScrollBarShader::ParamBlockTile;

// Each part's rows from the first state that applies: disabled first, normal last.
constexpr BarArea BarParams::*kBarRows[] = {&BarParams::barDisabled, &BarParams::barHot,
                                            &BarParams::barFocused, &BarParams::bar};
// Grabbed outranks hot here, so a thumb that is both uses thumbGrabbed. The thumb has no focused
// row, whereas the track ranks hot above focused.
constexpr BarArea BarParams::*kThumbRows[] = {&BarParams::thumbDisabled, &BarParams::thumbGrabbed,
                                              &BarParams::thumbHot, &BarParams::thumb};
// Pairs the area and the arrow of one state, so a single row index picks both and a button cannot
// show the arrow of another state.
struct BarButtonRow
{
    BarArea BarParams::*area;
    BarArrow BarParams::*arrow;
};
constexpr BarButtonRow kButtonRows[] = {
    {&BarParams::buttonDisabled, &BarParams::arrowDisabled},
    {&BarParams::buttonPressed, &BarParams::arrowPressed},
    {&BarParams::buttonHot, &BarParams::arrowHot},
    {&BarParams::button, &BarParams::arrow},
};

// The row of the first state that holds: not enabled, then second, then third.
unsigned int BarStateRow(bool enabled, bool second, bool third)
{
    // The result indexes the four-entry tables above, so each table must keep exactly four rows.
    // An enabled part with only the third state set gives 2; a disabled part gives 0 even if it is
    // also hot.
    return !enabled ? 0 : second ? 1 : third ? 2 : 3;
}

// The tile records in the order of the look's arrows.
constexpr gui::TileParams BarParams::*kArrowTiles[] = {
    &BarParams::tileVerticalBackward, &BarParams::tileVerticalForward,
    &BarParams::tileHorizontalBackward, &BarParams::tileHorizontalForward};

// The area's box with its gradient across the bar, and its frame.
void DrawBarArea(gui::Renderer& renderer, const gui::Rectangle& box, const BarArea& area,
                 bool vertical)
{
    if (vertical)
        DrawSideGradientBox(renderer, box, area.colorStart, area.colorEnd);
    else
        DrawGradientBox(renderer, box, area.colorStart, area.colorEnd);
    if (area.frameWidth != 0.0f)
        DrawFrame(renderer, box, area.frameColor, area.frameWidth);
}

// The box is taken by value because it is shrunk here; the caller's rectangle stays as it was.
void DrawBarArrow(gui::Renderer& renderer, const LookTile& tile, gui::Rectangle box,
                  const BarArrow& arrow)
{
    box.Shrink(arrow.inset);
    // The rectangle belongs to the tile and can be changed although the tile is const. It still
    // holds the values of the previous draw, so geometry and colour must both be set before each
    // Draw.
    gui::RectangleCT& rectangle = tile.GetRectangle();
    rectangle.CopyGeometryParamsFrom(box);
    rectangle.SetColor(arrow.color);
    tile.Draw(renderer);
}

} // namespace

CS0_ScrollBarShader::ShaderParams::ShaderParams() = default;

// Fills the caller's records with copies of the rows that fit. Each part is judged by its own
// state, so a thumb can be drawn as grabbed while the track is drawn as normal.
void CS0_ScrollBarShader::ShaderParams::ChooseParams(
    const ScrollBar& scrollBar, ParamBlockArea& barArea, ParamBlockArea& thumbArea,
    ParamBlockArea& backwardArea, ParamBlockTile& backwardArrow, ParamBlockArea& forwardArea,
    ParamBlockTile& forwardArrow) const
{
    barArea = this->*kBarRows[BarStateRow(scrollBar.IsEnabled(), scrollBar.IsHot(),
                                          scrollBar.IsFocused())];
    // A part the application deleted keeps what the records held.
    if (scrollBar.HasThumb())
    {
        const gui_cs0::ScrollBarThumb& thumb = scrollBar.GetThumb();
        thumbArea =
            this->*kThumbRows[BarStateRow(thumb.IsEnabled(), thumb.IsGrabbed(), thumb.IsHot())];
    }
    if (scrollBar.HasButtonBackward())
        ChooseParams(scrollBar.GetButtonBackward(), backwardArea, backwardArrow);
    if (scrollBar.HasButtonForward())
        ChooseParams(scrollBar.GetButtonForward(), forwardArea, forwardArrow);
}

void CS0_ScrollBarShader::ShaderParams::ChooseParams(const ScrollBarButton& button,
                                                     ParamBlockArea& area,
                                                     ParamBlockTile& arrow) const
{
    // A button that is both pressed and hot gets row 1: with the default records, a red frame 2
    // wide and an arrow inset by 3 instead of 2.
    const BarButtonRow& row =
        kButtonRows[BarStateRow(button.IsEnabled(), button.IsPressed(), button.IsHot())];
    area = this->*row.area;
    arrow = this->*row.arrow;
}

CS0_ScrollBarShader::CS0_ScrollBarShader(const std::string& name, const ShaderParams& params)
    : Shader(name)
{
    // Goes through the setter instead of the initialiser list, so that the first texture recache
    // is requested as well.
    SetShaderParams(params);
}

CS0_ScrollBarShader::~CS0_ScrollBarShader() = default;

void CS0_ScrollBarShader::SetShaderParams(const ShaderParams& params)
{
    m_params = params;
    // Requested after the copy, because the cache methods read the tile records from m_params.
    RequestTileTextureRecache();
}

bool CS0_ScrollBarShader::CacheTileTextureHandles(gui::Manager& manager)
{
    bool cached = true;
    // Cache stands to the left of && so that it runs for all four tiles even after one has failed;
    // with the operands swapped, the first failure would skip the rest.
    for (unsigned int i = 0; i < kNumArrows; ++i)
        cached = m_arrows[i].Cache(manager, m_params.*kArrowTiles[i]) && cached;
    return cached;
}

void CS0_ScrollBarShader::PostCacheTileTextureHandles()
{
    // Uses the same index-to-record table as the caching step, so each arrow is finished with the
    // record it was cached with.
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
    // Records of absent parts stay as constructed here; the Has tests below keep them from being
    // used.
    BarArea barArea, thumbArea, backwardArea, forwardArea;
    BarArrow backwardArrow, forwardArrow;
    m_params.ChooseParams(scrollBar, barArea, thumbArea, backwardArea, backwardArrow, forwardArea,
                          forwardArrow);
    const bool vertical = scrollBar.IsVertical();
    DrawBarArea(renderer, bar, barArea, vertical);
    // Parts the application deleted are not drawn.
    const bool hasBackward = scrollBar.HasButtonBackward();
    const bool hasForward = scrollBar.HasButtonForward();
    if (scrollBar.HasThumb())
        DrawBarArea(renderer, thumb, thumbArea, vertical);
    if (hasBackward)
        DrawBarArea(renderer, backward, backwardArea, vertical);
    if (hasForward)
        DrawBarArea(renderer, forward, forwardArea, vertical);
    // Entries 0 and 1 are the vertical pair, 2 and 3 the horizontal one, so from here arrows[0] is
    // backward and arrows[1] forward for either direction.
    const LookTile* const arrows = vertical ? &m_arrows[0] : &m_arrows[2];
    // The arrows come after the button boxes, which would otherwise cover them.
    if (hasBackward)
        DrawBarArrow(renderer, arrows[0], backward, backwardArrow);
    if (hasForward)
        DrawBarArrow(renderer, arrows[1], forward, forwardArrow);
}

} // namespace quillomard::gui_ss0
