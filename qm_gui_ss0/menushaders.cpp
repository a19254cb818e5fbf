/*
 * Draws the menu bar, titles, panes, separators and items from parameter records that each look
 * holds by value. A Shade call reads the widget's size or state, then paints back to front in the
 * widget's own coordinates. Where the state picks a colour, a chain of tests yields an index into
 * a table of member pointers, so the order of the tests and the order of the rows must change
 * together. The item look also owns mark tiles: setting its record requests a recache, the two
 * cache methods pair each tile with its record, and Shade skips a mark without a texture.
 */
#include "qm_gui_ss0/menushaders.h"

#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::MenuBar;
using gui_cs0::MenuItem;
using gui_cs0::MenuPane;
using gui_cs0::MenuSeparator;
using gui_cs0::MenuTitle;

namespace
{

using MenuBarParams = CS0_MenuBarShader::ShaderParams;
using MenuTitleParams = CS0_MenuTitleShader::ShaderParams;
using MenuItemParams = CS0_MenuItemShader::ShaderParams;

// Rows hold member pointers, not values, so one constexpr table serves every look and a record set
// later takes effect at the next draw.
struct MenuBarFrameRow
{
    color4b MenuBarParams::*color;
    float MenuBarParams::*width;
};

// Docking, moving, active, at rest.
constexpr MenuBarFrameRow kMenuBarFrameRows[] = {
    {&MenuBarParams::frameColorDocking, &MenuBarParams::frameWidthDocking},
    {&MenuBarParams::frameColorMoving, &MenuBarParams::frameWidthMoving},
    {&MenuBarParams::frameColorActive, &MenuBarParams::frameWidth},
    {&MenuBarParams::frameColor, &MenuBarParams::frameWidth},
};

// Disabled, hot, active, the rest.
constexpr color4b MenuTitleParams::*kMenuTitleTextRows[] = {
    &MenuTitleParams::textColorDisabled, &MenuTitleParams::textColorHot,
    &MenuTitleParams::textColorActive, &MenuTitleParams::textColor};

// Text and mark colours share a row, so one index keeps the two in step.
struct MenuItemColourRow
{
    color4b MenuItemParams::*text;
    color4b MenuItemParams::*mark;
};

// Disabled, hot, the rest.
constexpr MenuItemColourRow kMenuItemColourRows[] = {
    {&MenuItemParams::textColorDisabled, &MenuItemParams::markColorDisabled},
    {&MenuItemParams::textColorHot, &MenuItemParams::markColorHot},
    {&MenuItemParams::textColor, &MenuItemParams::markColor},
};

// The mark tiles in the order of the look's marks.
constexpr gui::TileParams MenuItemParams::*kMenuMarkTiles[] = {
    &MenuItemParams::checkTile, &MenuItemParams::radioTile, &MenuItemParams::submenuTile};

// The first three values index kMenuMarkTiles, m_marks and the wanted array in Shade. The last
// equals kNumMarks, 3, one past the end, so it must be ruled out before any indexing. A new mark
// goes before it, with kNumMarks and the table extended to match.
enum eMenuMark : unsigned int
{
    e_menu_mark_check,
    e_menu_mark_radio,
    e_menu_mark_submenu,
    e_menu_mark_none,
};

} // namespace

// ---- Bar ------------------------------------------------------------------------------------

CS0_MenuBarShader::ShaderParams::ShaderParams() = default;

CS0_MenuBarShader::CS0_MenuBarShader(const std::string& name, const ShaderParams& params)
    : Shader(name), m_params(params)
{
}

CS0_MenuBarShader::~CS0_MenuBarShader() = default;

void CS0_MenuBarShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& bar = static_cast<const MenuBar&>(component);
    const gui::Rectangle area(vec2::ZERO, bar.GetSize());
    const bool active = bar.IsActive();
    DrawGradientBox(renderer, area, active ? m_params.topColorActive : m_params.topColor,
                    active ? m_params.bottomColorActive : m_params.bottomColor);
    // Docking is tested before moving, because a dragged bar over the sensor area may satisfy both
    // and must show the docking frame. A bar that is active but not dragged gets row 2, which
    // differs from row 3 in colour only. The gradient above ignores dragging and follows the
    // active state alone.
    const MenuBarFrameRow& frame = kMenuBarFrameRows[bar.IsMovingInDockSensorArea() ? 0
                                                     : bar.IsMoving()               ? 1
                                                     : active                       ? 2
                                                                                    : 3];
    // The width comes from the chosen row, so a zero can hide the frame in one state and leave it
    // in the others.
    if (m_params.*frame.width != 0.0f)
        DrawFrame(renderer, area, m_params.*frame.color, m_params.*frame.width);
}

// ---- Title ----------------------------------------------------------------------------------

CS0_MenuTitleShader::ShaderParams::ShaderParams() = default;

CS0_MenuTitleShader::CS0_MenuTitleShader(const std::string& name, const ShaderParams& params,
                                         const gui::TextAttributes& attributes)
    : Shader(name), m_params(params)
{
    SetTextAttributes(attributes);
}

CS0_MenuTitleShader::~CS0_MenuTitleShader() = default;

void CS0_MenuTitleShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    const gui::Font* const font = GetFont();
    if (font == nullptr)
        return;
    const auto& title = static_cast<const MenuTitle&>(component);
    // Disabled wins over hot, and hot over active: a title whose pane shows still takes the hot
    // colour while it is hot.
    const color4b colour = m_params.*kMenuTitleTextRows[!title.IsEnabled()      ? 0
                                                        : title.IsHot()         ? 1
                                                        : title.IsTitleActive() ? 2
                                                                                : 3];
    // The text starts at the title's origin with no margin, and its height comes from the widget's
    // geometry, not from the look.
    renderer.DrawText(
        *font, title.GetGlyphs(),
        gui::DrawTextParams(colour, vec2::ZERO,
                            GetTextMetricsLCache(title.GetGeomParams().textHeight, 1.0f)));
}

// ---- Pane -----------------------------------------------------------------------------------

CS0_MenuPaneShader::ShaderParams::ShaderParams() = default;

CS0_MenuPaneShader::CS0_MenuPaneShader(const std::string& name, const ShaderParams& params)
    : Shader(name), m_params(params)
{
}

CS0_MenuPaneShader::~CS0_MenuPaneShader() = default;

void CS0_MenuPaneShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    const gui::Rectangle area(vec2::ZERO, static_cast<const MenuPane&>(component).GetSize());
    DrawSideGradientBox(renderer, area, m_params.leftColor, m_params.rightColor);
    // The frame comes after the gradient, which fills the same area and would otherwise cover it.
    if (m_params.frameWidth != 0.0f)
        DrawFrame(renderer, area, m_params.frameColor, m_params.frameWidth);
}

// ---- Separator ------------------------------------------------------------------------------

CS0_MenuSeparatorShader::ShaderParams::ShaderParams() = default;

CS0_MenuSeparatorShader::CS0_MenuSeparatorShader(const std::string& name,
                                                 const ShaderParams& params)
    : Shader(name), m_params(params)
{
}

CS0_MenuSeparatorShader::~CS0_MenuSeparatorShader() = default;

void CS0_MenuSeparatorShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    const vec2 size = static_cast<const MenuSeparator&>(component).GetSize();
    // With the default record and a separator of 100 by 9, the line starts at x 2 and y (9 - 1) *
    // 0.5 = 4, and is 96 long and 1 thick.
    const gui::Rectangle line(m_params.marginX, (size.y - m_params.lineWidth) * 0.5f,
                              size.x - 2.0f * m_params.marginX, m_params.lineWidth);
    DrawSideGradientBox(renderer, line, m_params.leftColor, m_params.rightColor);
}

// ---- Item -----------------------------------------------------------------------------------

CS0_MenuItemShader::ShaderParams::ShaderParams() = default;

CS0_MenuItemShader::CS0_MenuItemShader(const std::string& name, const ShaderParams& params,
                                       const gui::TextAttributes& attributes)
    : Shader(name)
{
    // Goes through the setter instead of an initialiser, since the marks need their texture
    // transforms and the recache request as well as the stored record.
    SetShaderParams(params);
    SetTextAttributes(attributes);
}

CS0_MenuItemShader::~CS0_MenuItemShader() = default;

void CS0_MenuItemShader::SetShaderParams(const ShaderParams& params)
{
    m_params = params;
    // Each mark's rectangle keeps its own copy of the transform, so assigning the record alone
    // would leave the marks showing the old part of the texture.
    for (unsigned int i = 0; i < kNumMarks; ++i)
        m_marks[i].GetRectangle().SetTexTransform((m_params.*kMenuMarkTiles[i]).texTransform);
    // The new record may name other textures than those the marks hold.
    RequestTileTextureRecache();
}

bool CS0_MenuItemShader::CacheTileTextureHandles(gui::Manager& manager)
{
    bool cached = true;
    // Cache stands left of the && so that it runs for every mark even after a failure; the other
    // way round, the first failure would skip the rest. If only the check tile fails, the radio
    // and submenu tiles are still tried and the result is false.
    for (unsigned int i = 0; i < kNumMarks; ++i)
        cached = m_marks[i].Cache(manager, m_params.*kMenuMarkTiles[i]) && cached;
    return cached;
}

// Uses the same pairing of mark and record as CacheTileTextureHandles.
void CS0_MenuItemShader::PostCacheTileTextureHandles()
{
    for (unsigned int i = 0; i < kNumMarks; ++i)
        m_marks[i].PostCache(m_params.*kMenuMarkTiles[i]);
}

void CS0_MenuItemShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    const auto& item = static_cast<const MenuItem&>(component);
    const vec2 size = item.GetSize();
    const bool hot = item.IsHot();
    // The highlight depends on hot alone and is drawn before the font test, so it shows even
    // without a font. The text and the mark both need the font.
    if (hot)
        DrawSideGradientBox(renderer, gui::Rectangle(vec2::ZERO, size), m_params.highlightLeftColor,
                            m_params.highlightRightColor);
    const gui::Font* const font = GetFont();
    if (font == nullptr)
        return;
    // Disabled is tested first, so an item both disabled and hot keeps the disabled text and mark
    // colours.
    const MenuItemColourRow& colours = kMenuItemColourRows[!item.IsEnabled() ? 0 : hot ? 1 : 2];
    const MenuItem::GeomParams& g = item.GetGeomParams();
    // The text clears the left mark column whether or not a mark is drawn, which keeps the items
    // aligned. With a margin of 4, a mark width of 16, a spacing of 4, a height of 24 and a text
    // height of 16, it starts at (24, 4).
    const vec2 at(g.marginX + g.markWidth + g.spacingX, (g.height - g.textHeight) * 0.5f);
    renderer.DrawText(
        *font, item.GetGlyphs(),
        gui::DrawTextParams(m_params.*colours.text, at, GetTextMetricsLCache(g.textHeight, 1.0f)));

    // One mark at most: the first whose state holds and whose texture is there.
    const bool wanted[kNumMarks] = {item.IsOn(), item.IsSelected(), item.GetNumChildren() != 0};
    unsigned int mark = e_menu_mark_none;
    // An item that is on and has children shows the check mark, not the arrow; the arrow gets its
    // turn only if the check texture is null.
    for (unsigned int i = 0; i < kNumMarks && mark == e_menu_mark_none; ++i)
        if (wanted[i] && m_marks[i].GetTexture() != nullptr)
            mark = i;
    if (mark == e_menu_mark_none)
        return;
    // In an item 200 wide, with margin 4 and mark width 16, the submenu column starts at 180 and
    // the column of the other marks at 4.
    const float column = mark == e_menu_mark_submenu ? size.x - g.marginX - g.markWidth : g.marginX;
    // A mark width of 16 and the default inset of 4 leave a square of side 8, placed 4 into its
    // column and centred in the item's height.
    const float side = g.markWidth - 2.0f * m_params.markInset;
    // This rectangle belongs to the look, not to the item, so position and colour are set again
    // before each Draw.
    gui::RectangleCT& rectangle = m_marks[mark].GetRectangle();
    rectangle.Set(column + (g.markWidth - side) * 0.5f, (size.y - side) * 0.5f, side, side);
    rectangle.SetColor(m_params.*colours.mark);
    m_marks[mark].Draw(renderer);
}

} // namespace quillomard::gui_ss0
