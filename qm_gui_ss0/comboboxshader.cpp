/*
 * Draws combo boxes and their panes from one parameter record. The state of a component picks a
 * row in a constant table, the row names entries of the record's arrays, and the two public
 * drawing methods paint with what comes back. Setting a record also gives the arrow tiles their
 * texture transforms and asks for their textures to be resolved, which the two caching methods
 * then do; until that has happened the arrows are left out. The five tiles belong to the look and
 * are shared by the widgets drawn with it, so their geometry and tint are written anew for each
 * draw.
 */
#include "qm_gui_ss0/comboboxshader.h"

#include "gui/font.h"
#include "gui/renderer.h"
#include "gui/stdtiletextures.h"
#include "qm_gui_ss0/lookdrawing.h"

#include <algorithm>

namespace quillomard::gui_ss0
{

using gui_cs0::ComboBox;
using gui_cs0::ComboBoxButton;
using gui_cs0::ComboBoxPane;
using gui_cs0::ComboBoxPaneButton;

namespace
{

using ComboLook = CS0_ComboBoxShader;

// The hot bottom colour is also the frame colour of the hot box, scroll strip and open button in
// the standard record.
constexpr color4b kComboTop = color4b(157, 185, 235, 255);
constexpr color4b kComboBottom = color4b(122, 150, 223, 255);
constexpr color4b kComboHotTop = color4b(0, 0, 255, 255);
constexpr color4b kComboHotBottom = color4b(0, 0, 128, 255);

// Disabled, hot, the rest.
unsigned int ComboHotRow(bool enabled, bool hot)
{
    // Disabled wins over hot, so a disabled component under the pointer still gives 0. The result
    // indexes kComboBoxRows and kComboButtonRows, whose rows must keep this order.
    return !enabled ? 0 : hot ? 1 : 2;
}

struct ComboBoxRow
{
    ComboLook::eArea area;
    ComboLook::eColor text;
};
// The rows follow ComboHotRow, not the enumerations, which list normal before hot: state 1 finds
// e_a_box_hot, whose own value is 2. Going through the table keeps the two orders independent.
constexpr ComboBoxRow kComboBoxRows[] = {
    {ComboLook::e_a_box_disabled, ComboLook::e_c_text_disabled},
    {ComboLook::e_a_box_hot, ComboLook::e_c_text_hot},
    {ComboLook::e_a_box, ComboLook::e_c_text}};

// Area and arrow tile sit in one row so that both come from the same state.
struct ComboPartRow
{
    ComboLook::eArea area;
    ComboLook::eTile tile;
};
constexpr ComboPartRow kComboButtonRows[] = {
    {ComboLook::e_a_button_disabled, ComboLook::e_t_button_disabled},
    {ComboLook::e_a_button_hot, ComboLook::e_t_button_hot},
    {ComboLook::e_a_button, ComboLook::e_t_button}};
// Disabled, pressed, hot, the rest.
constexpr ComboPartRow kComboScrollRows[] = {
    {ComboLook::e_a_scroll_disabled, ComboLook::e_t_scroll_disabled},
    {ComboLook::e_a_scroll_pressed, ComboLook::e_t_scroll_pressed},
    {ComboLook::e_a_scroll_hot, ComboLook::e_t_scroll_hot},
    {ComboLook::e_a_scroll, ComboLook::e_t_scroll}};

// The open button's arrow by the pane's placement; other values point down.
ComboLook::eTileParams ComboButtonArrow(int placement)
{
    // The placement arrives as a plain int, and the default branch serves the downward placement
    // as well as unexpected values, so an arrow is chosen in every case.
    switch (placement)
    {
    case ComboBox::e_pp_above:
        return ComboLook::e_tp_above;
    case ComboBox::e_pp_centered:
        return ComboLook::e_tp_centered;
    default:
        return ComboLook::e_tp_below;
    }
}

} // namespace

// The lists are positional and must follow eColor, eArea, eTile and eTileParams entry by entry:
// the third colour, yellow, is e_c_text_hot because that enumerator is 2. An enumerator inserted
// in the middle without its value here shifts the later ones, and a list that is too short still
// compiles. The disabled scroll strip has the same area values as the normal one and differs only
// in its arrow, black at alpha 64.
CS0_ComboBoxShader::ShaderParams::ShaderParams()
    : colors{color4b::DARK_GRAY,      color4b::BLACK,
             color4b::YELLOW,         color4b(255, 255, 255, 192),
             color4b(0, 0, 255, 96),  color4b(0, 0, 128, 192),
             color4b::BLACK,          color4b(0, 0, 255, 192),
             color4b(0, 0, 128, 192), color4b::YELLOW,
             color4b::YELLOW},
      areas{{color4b::LIGHT_GRAY, color4b::LIGHT_GRAY, color4b::DARK_GRAY, 1.0f},
            {kComboTop, kComboBottom, color4b::BLACK, 1.0f},
            {kComboHotTop, kComboHotBottom, kComboHotBottom, 1.0f},
            {kComboTop, kComboBottom, color4b::BLACK, 1.0f},
            {kComboTop, kComboBottom, color4b::BLACK, 1.0f},
            {kComboTop, kComboBottom, color4b::BLACK, 1.0f},
            {kComboHotTop, kComboHotBottom, kComboHotBottom, 1.0f},
            {kComboHotTop, kComboHotBottom, color4b::YELLOW, 1.0f},
            {color4b::LIGHT_GRAY, color4b::LIGHT_GRAY, color4b::DARK_GRAY, 1.0f},
            {kComboTop, kComboBottom, color4b::BLACK, 1.0f},
            {kComboHotTop, kComboHotBottom, kComboHotBottom, 1.0f}},
      tiles{{color4b::DARK_GRAY, 4.0f},   {color4b::BLACK, 4.0f}, {color4b::YELLOW, 4.0f},
            {color4b(0, 0, 0, 64), 1.0f}, {color4b::BLACK, 1.0f}, {color4b::YELLOW, 1.0f},
            {color4b::YELLOW, 2.0f}},
      tileParams{
          gui::std_tile_textures::MakeTileParams(5), gui::std_tile_textures::MakeTileParams(6),
          gui::std_tile_textures::MakeTileParams(7), gui::std_tile_textures::MakeTileParams(5),
          gui::std_tile_textures::MakeTileParams(6)}
{
}

void CS0_ComboBoxShader::ShaderParams::ChooseParams(const ComboBox& comboBox,
                                                    const ComboBoxButton* button,
                                                    color4b& textColor, ParamBlockArea& boxArea,
                                                    ParamBlockArea& buttonArea,
                                                    ParamBlockTile& buttonTile) const
{
    // Box and button are looked up separately, so the box can be hot while its button shows the
    // normal or disabled colours.
    const ComboBoxRow& box = kComboBoxRows[ComboHotRow(comboBox.IsEnabled(), comboBox.IsHot())];
    textColor = colors[box.text];
    boxArea = areas[box.area];
    // The two button records stay unwritten here, so a caller that passes no button must not read
    // them.
    if (button == nullptr)
        return;
    const ComboPartRow& part = kComboButtonRows[ComboHotRow(button->IsEnabled(), button->IsHot())];
    buttonArea = areas[part.area];
    buttonTile = tiles[part.tile];
}

void CS0_ComboBoxShader::ShaderParams::ChooseParams(const ComboBoxPaneButton& button,
                                                    ParamBlockArea& area,
                                                    ParamBlockTile& tile) const
{
    // Pressed is tested before hot, since a strip held down under the pointer can be both. With
    // the standard record such a strip gets a yellow frame and an arrow inset of 2 instead of 1.
    const unsigned int state = !button.IsEnabled()  ? 0
                               : button.IsPressed() ? 1
                               : button.IsHot()     ? 2
                                                    : 3;
    const ComboPartRow& row = kComboScrollRows[state];
    area = areas[row.area];
    tile = tiles[row.tile];
}

void CS0_ComboBoxShader::ShaderParams::CalcPaneTileRectangle(gui::Rectangle& out,
                                                             const gui::Rectangle& in,
                                                             const ParamBlockTile& tile) const
{
    // The inset is the total taken off the height, half of it on each side. A strip 100 wide and
    // 20 high at the origin with inset 1 gives side 19, placed at x 40.5 and y 0.5. The strip's
    // width only centres the square and does not limit it, and the height must exceed the inset
    // for the side to stay positive.
    const float side = in.height - tile.inset;
    out.Set(in.x + (in.width - side) * 0.5f, in.y + (in.height - side) * 0.5f, side, side);
}

CS0_ComboBoxShader::CS0_ComboBoxShader(const std::string& name, const ShaderParams& params,
                                       const gui::TextAttributes& attributes)
    : Shader(name)
{
    SetTextAttributes(attributes);
    // Going through the setter, instead of initialising the member, also gives the tiles their
    // transforms and requests their textures.
    SetShaderParams(params);
}

CS0_ComboBoxShader::~CS0_ComboBoxShader() = default;

void CS0_ComboBoxShader::SetShaderParams(const ShaderParams& params)
{
    m_params = params;
    // The texture transforms depend on the record alone and are set at once; the textures need the
    // manager and wait for the requested recache.
    for (unsigned int i = 0; i < e_tp_count; ++i)
        m_tiles[i].GetRectangle().SetTexTransform(m_params.tileParams[i].texTransform);
    RequestTileTextureRecache();
}

bool CS0_ComboBoxShader::CacheTileTextureHandles(gui::Manager& manager)
{
    bool cached = true;
    // The call to Cache stands left of the && so that each tile is tried even after one has
    // failed. With the operands swapped, the first failure would skip the remaining tiles. One
    // failure is enough to make the result false.
    for (unsigned int i = 0; i < e_tp_count; ++i)
        cached = m_tiles[i].Cache(manager, m_params.tileParams[i]) && cached;
    return cached;
}

void CS0_ComboBoxShader::PostCacheTileTextureHandles()
{
    for (unsigned int i = 0; i < e_tp_count; ++i)
        m_tiles[i].PostCache(m_params.tileParams[i]);
}

void CS0_ComboBoxShader::DrawArea(gui::Renderer& renderer, const gui::Rectangle& box,
                                  const ParamBlockArea& area, bool mirrored) const
{
    // Mirroring swaps only the two gradient colours; the frame is the same either way and goes on
    // last, over the gradient's edges.
    DrawGradientBox(renderer, box, mirrored ? area.colorBottom : area.colorTop,
                    mirrored ? area.colorTop : area.colorBottom);
    if (area.frameWidth != 0.0f)
        DrawFrame(renderer, box, area.colorFrame, area.frameWidth);
}

void CS0_ComboBoxShader::DrawTile(gui::Renderer& renderer, eTileParams which,
                                  const gui::Rectangle& area, color4b colour) const
{
    const LookTile& tile = m_tiles[which];
    if (tile.GetTexture() == nullptr)
        return;
    // The tile has a single rectangle, which still holds the place and tint of the previous draw,
    // so both must be set before drawing.
    tile.GetRectangle().CopyGeometryParamsFrom(area);
    tile.GetRectangle().SetColor(colour);
    tile.Draw(renderer);
}

void CS0_ComboBoxShader::Shade(const ComboBox& comboBox, gui::Renderer& renderer) const
{
    // An open button the application deleted is not drawn and takes no room.
    const ComboBoxButton* const button = comboBox.GetButtonOpen();
    const ComboBox::GeomParams& g = comboBox.GetGeomParams();
    color4b textColor;
    ParamBlockArea boxArea, buttonArea;
    ParamBlockTile buttonTile;
    m_params.ChooseParams(comboBox, button, textColor, boxArea, buttonArea, buttonTile);
    // Coordinates are local to the widget: the box starts at zero and the button's position is
    // used unchanged.
    const gui::Rectangle box(vec2::ZERO, comboBox.GetSize());
    DrawArea(renderer, box, boxArea, false);
    // Starts with no size so that, without a button, its width adds nothing to the text position
    // below.
    gui::Rectangle buttonBox(0.0f, 0.0f, 0.0f, 0.0f);
    if (button != nullptr)
    {
        buttonBox.Set(button->GetPosition(), button->GetSize());
        DrawArea(renderer, buttonBox, buttonArea, false);
        gui::Rectangle arrow = buttonBox;
        arrow.Shrink(buttonTile.inset);
        DrawTile(renderer, ComboButtonArrow(g.panePlacement), arrow, buttonTile.color);
    }

    const gui::Font* const font = GetFont();
    // Box, button and arrow are already drawn at this point; only the text and the popup depend on
    // the font.
    if (font == nullptr)
        return;
    const float textY = (box.height - g.textHeight) * 0.5f;
    // A button at the left pushes the text along by its width. With a margin of 4 and a button 20
    // wide, the text starts at 24, or at 4 when the button is at the right.
    const vec2 at(g.textMarginX + (g.buttonAtRight ? 0.0f : buttonBox.width), textY);
    const std::string& glyphs = comboBox.GetSelectedItemGlyphs();
    const gui::TextMetricsL& metrics = GetTextMetricsLCache(g.textHeight, 1.0f);
    if (comboBox.GetSelectedItemVisibleTextLength() != 0)
        renderer.DrawText(*font, comboBox.GetSelectedItemVisibleTextLength(), glyphs.data(),
                          gui::DrawTextParams(textColor, at, metrics));
    if (!comboBox.GetShowSelectedItemPopup())
        return;
    const float frame = boxArea.frameWidth;
    // The popup is never narrower than the box and grows with the text: a box 100 wide, text of
    // 120 and margin 4 give 128. Vertically it stays between the frame's edges, so a height of 24
    // with a frame of 1 leaves 22.
    const gui::Rectangle popup(
        frame, frame,
        std::max(box.width, comboBox.GetSelectedItemTextWidth() + 2.0f * g.textMarginX),
        box.height - 2.0f * frame);
    DrawGradientBox(renderer, popup, m_params.colors[e_c_popup_top],
                    m_params.colors[e_c_popup_bottom]);
    // Draws the whole string, without the visible length used above. The text starts at the bare
    // margin even with the button at the left, because the popup is painted over the button.
    renderer.DrawText(
        *font, glyphs,
        gui::DrawTextParams(m_params.colors[e_c_popup_text], vec2(g.textMarginX, textY), metrics));
}

void CS0_ComboBoxShader::DrawScrollStrip(gui::Renderer& renderer, const ComboBoxPaneButton& button,
                                         float width, eTileParams arrowTile, bool mirrored) const
{
    ParamBlockArea area;
    ParamBlockTile tile;
    m_params.ChooseParams(button, area, tile);
    // Only y and height come from the button; the strip always starts at x 0 and takes the width
    // passed in.
    const gui::Rectangle strip(0.0f, button.GetPosition().y, width, button.GetSize().y);
    DrawGradientBox(renderer, strip, mirrored ? area.colorBottom : area.colorTop,
                    mirrored ? area.colorTop : area.colorBottom);
    gui::Rectangle arrow;
    m_params.CalcPaneTileRectangle(arrow, strip, tile);
    DrawTile(renderer, arrowTile, arrow, tile.color);
    // The frame comes after the arrow here, so DrawArea, which would draw it before, is not used.
    if (area.frameWidth != 0.0f)
        DrawFrame(renderer, strip, area.colorFrame, area.frameWidth);
}

void CS0_ComboBoxShader::Shade(const ComboBoxPane& pane, gui::Renderer& renderer) const
{
    // The pane draws itself only while it has its box.
    if (pane.GetComboBox() == nullptr)
        return;
    const ComboBox& comboBox = *pane.GetComboBox();
    const ComboBox::GeomParams& g = comboBox.GetGeomParams();
    const ParamBlockArea& background = m_params.areas[e_a_pane];
    const vec2 size = pane.GetSize();
    const gui::Rectangle area(vec2::ZERO, size);
    DrawSideGradientBox(renderer, area, background.colorTop, background.colorBottom);
    if (background.frameWidth != 0.0f)
        DrawFrame(renderer, area, background.colorFrame, background.frameWidth);
    // The strips show with the backward button; one the application deleted is not drawn.
    const bool buttons = pane.GetButtonsVisible();
    if (buttons)
        DrawScrollStrip(renderer, *pane.GetButtonBackward(), size.x, e_tp_backward, false);
    if (buttons && pane.GetButtonForward() != nullptr)
        DrawScrollStrip(renderer, *pane.GetButtonForward(), size.x, e_tp_forward, true);

    const gui::Font* const font = GetFont();
    int first = 0;
    // With first 0 and last -1 the range starts out empty.
    int last = -1;
    if (font == nullptr || !pane.GetVisibleItemRange(first, last))
        return;
    const int selected = comboBox.GetSelectedItemIndex();
    const int hot = pane.GetHotItem();
    const float frame = background.frameWidth;
    // Items begin below the backward strip when the strips show, otherwise at the pane's top edge.
    const float top = buttons ? pane.GetButtonBackward()->GetSize().y : 0.0f;
    // Centres the text in its row. With rows of 20, text of 16 and a strip of 12, the first item's
    // text is at y 14 and the second's at 34.
    vec2 at(g.paneTextMarginX, (g.paneItemHeight - g.paneTextHeight) * 0.5f + top);
    const gui::TextMetricsL& metrics = GetTextMetricsLCache(g.paneTextHeight, 1.0f);
    for (int i = first; i <= last; ++i)
    {
        const auto index = static_cast<unsigned int>(i);
        const std::string& glyphs = comboBox.GetItem(index).GetGlyphs();
        // Hot is tested before selected, so an item that is both gets the hot colours. A hot index
        // outside the visible range matches no row and draws no highlight.
        if (i == hot)
        {
            // Inside the pane's frame where no strip covers it.
            gui::Rectangle highlight(frame,
                                     static_cast<float>(hot - first) * g.paneItemHeight + top, 0.0f,
                                     g.paneItemHeight);
            // Without strips the first row touches the pane's frame, so the highlight moves inside
            // it: with a frame of 1 and rows of 20 it starts at y 1 and is 19 high. With strips,
            // the rows lie away from the top edge and keep their full height.
            if (!buttons && i == first)
            {
                highlight.y += frame;
                highlight.height -= frame;
            }
            else if (!buttons && i == last)
                highlight.height -= frame;
            const float full = comboBox.GetItemFullTextWidthPane(index);
            // In a pane 100 wide with margin 4 and frame 1, text has room for 92. A text of 120
            // gives a highlight of 128 that runs past the pane, while one of 80 gives 98, which
            // ends inside the frame on both sides.
            highlight.width = full > size.x - 2.0f * g.paneTextMarginX
                                  ? full + 2.0f * g.paneTextMarginX
                                  : size.x - 2.0f * frame;
            DrawSideGradientBox(renderer, highlight, m_params.colors[e_c_hot_item_left],
                                m_params.colors[e_c_hot_item_right]);
            renderer.DrawText(*font, glyphs,
                              gui::DrawTextParams(m_params.colors[e_c_hot_item_text], at, metrics));
        }
        else
        {
            const color4b colour =
                m_params.colors[i == selected ? e_c_selected_item_text : e_c_pane_item_text];
            const unsigned int visible = comboBox.GetItemVisibleTextLengthPane(index);
            if (visible != 0)
                renderer.DrawText(*font, visible, glyphs.data(),
                                  gui::DrawTextParams(colour, at, metrics));
        }
        // Advances outside the branches, so an item with no visible characters still takes up its
        // row.
        at.y += g.paneItemHeight;
    }
}

} // namespace quillomard::gui_ss0
