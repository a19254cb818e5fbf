/*
 * Steps the GUI renderer's pixel offset from buttons and keys, and measures the overlay drawn
 * around it. A key is looked up in a table and sent to the pane as a command, so keys and buttons
 * meet in OnCommand. From there SetupRendererPixelOffset reads, steps and writes back the
 * renderer's value, and UpdatePixelOffsetText reads it again for the labels. The parts are held by
 * links that can turn null, so the code reaches them through ForEachLivingPart or a null test.
 * RecalcLayout sets the panel position that UpdateGeometryCache needs for the rectangles used in
 * drawing and hit testing.
 */
#include "gui_cs0/pixeloffsetcontrolpane.h"

#include "basetools/stringutils.h"
#include "framework/keyboard.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/renderer.h"
#include "gui/rowlayouter.h"
#include "gui/stdtiletextures.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/label.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/settingsrows.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace quillomard::gui_cs0
{

using namespace gui::layouters;

namespace
{

// With the largest step the way from 0 to kMaxOffset takes two presses; with the constructor's
// 0.125 it takes eight.
constexpr float kMaxGranularity = 0.5f;
constexpr float kMaxOffset = 1.0f;

// The tiles of "std/set0": the close mark and the arrows left, right, up, down.
constexpr unsigned int kOffsetCloseTile = 0;
constexpr unsigned int kArrowLeftTile = 3;
constexpr unsigned int kArrowRightTile = 4;
constexpr unsigned int kArrowUpTile = 5;
constexpr unsigned int kArrowDownTile = 6;

// The keys and the commands they send.
struct KeyCommand
{
    eKey key;
    unsigned int command;
};
// Searched from the top by OnKeyboardKey; a key that is not listed stays unhandled. Up is y minus
// because y grows downwards here: the top edge line lies at y 0.
constexpr KeyCommand kKeyCommands[] = {
    {Key_Escape, PixelOffsetControlPane::e_poc_close},
    {Key_ArrowUp, PixelOffsetControlPane::e_poc_y_minus},
    {Key_ArrowDown, PixelOffsetControlPane::e_poc_y_plus},
    {Key_ArrowLeft, PixelOffsetControlPane::e_poc_x_minus},
    {Key_ArrowRight, PixelOffsetControlPane::e_poc_x_plus},
};

// Within [low, high]; a NaN gives 0 (it would pass std::clamp unchanged).
float Clamp(float value, float low, float high)
{
    if (std::isnan(value))
        return 0.0f;
    // std::clamp needs low not to exceed high; the callers pass constant bounds, 0 to 0.5 and -1
    // to 1.
    return std::clamp(value, low, high);
}

} // namespace

PixelOffsetControlPane::Shader::~Shader() = default;

// Creates the layouter first, as the parent of the other parts, and runs the setters last, because
// they reach the parts through the member links and would find them null before.
PixelOffsetControlPane::PixelOffsetControlPane()
{
    SetVisible(false);
    SetCanFocus(true);
    m_layouter = new RowLayouter(this);
    // The pane is the command target of the five buttons, which the destructor has to undo. The
    // tile given here is a blank one, replaced further down by SetPOCPSubcomponentTileParams.
    const auto button = [this](unsigned int command, gui::Button::eStyle style)
    {
        return new IconButton(m_layouter, this, command, style, 0, gui::TileParams());
    };
    m_closeButton = button(e_poc_close, gui::Button::e_s_command_at_release);
    m_xMinusButton = button(e_poc_x_minus, gui::Button::e_s_command_at_press);
    m_xPlusButton = button(e_poc_x_plus, gui::Button::e_s_command_at_press);
    m_yMinusButton = button(e_poc_y_minus, gui::Button::e_s_command_at_press);
    m_yPlusButton = button(e_poc_y_plus, gui::Button::e_s_command_at_press);
    m_xLabel = new Label(m_layouter, nullptr, 0, "", nullptr, false);
    m_yLabel = new Label(m_layouter, nullptr, 0, "", nullptr, false);
    // Also fills the layouter's rows, so the buttons and labels must exist by now; the rows would
    // otherwise be built from null links.
    SetGeomParams(GeomParams());
    // 0.125 is an exact binary fraction, so steps from 0 add up without rounding and the eighth
    // lands on 1.0 exactly.
    SetPixelOffsetGranularity(0.125f);
    UpdatePixelOffsetText();
    SetPOCPSubcomponentToolTipText("Close", "Adjust pixel-offset", "Pixel-offset-x",
                                   "Pixel-offset-y");
    using gui::std_tile_textures::MakeTileParams;
    SetPOCPSubcomponentTileParams(MakeTileParams(kOffsetCloseTile), MakeTileParams(kArrowLeftTile),
                                  MakeTileParams(kArrowRightTile), MakeTileParams(kArrowUpTile),
                                  MakeTileParams(kArrowDownTile));
    SetPOCPShaderNames(DefaultShaderName(e_shader_pixel_offset_control_pane),
                       DefaultShaderName(e_shader_pixel_offset_control_pane_icon_button),
                       DefaultShaderName(e_shader_pixel_offset_control_pane_label));
}

PixelOffsetControlPane::~PixelOffsetControlPane()
{
    // The buttons refer to this pane as their target and can outlast this body, so the tie is cut
    // while the pane is still whole.
    ForgetCommandTarget(
        *this, {m_closeButton, m_xMinusButton, m_xPlusButton, m_yMinusButton, m_yPlusButton});
}

// The order is relied on: the tool tip and tile setters match their own lists to this array by
// position.
std::array<IconButton*, 5> PixelOffsetControlPane::Buttons() const
{
    return {m_closeButton, m_xMinusButton, m_xPlusButton, m_yMinusButton, m_yPlusButton};
}

// Hands the new sizes to the living parts, then builds the rows afresh, since their heights are
// fixed from buttonSize when they are made.
void PixelOffsetControlPane::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    IconButton::GeomParams buttons;
    buttons.size = vec2(m_geomParams.buttonSize, m_geomParams.buttonSize);
    buttons.iconSize = vec2(m_geomParams.buttonIconSize, m_geomParams.buttonIconSize);
    ForEachLivingPart(Buttons(), [&buttons](IconButton& button) { button.SetGeomParams(buttons); });
    Label::GeomParams labels;
    labels.textHeight = m_geomParams.labelTextHeight;
    labels.minSize = vec2::ZERO;
    ForEachLivingPart<Label>({m_xLabel, m_yLabel},
                             [&labels](Label& label) { label.SetGeomParams(labels); });
    // Comes before the test for the layouter, because the panel and the edge lines depend on the
    // parameters even when the layouter is gone.
    ReportDirtyGeometry();
    if (m_layouter == nullptr)
        return;

    // Each row's controls centred between two automatic spacers (a deleted
    // one leaves an empty cell).
    RowLayouter& rows = m_layouter->Clear();
    const auto row = [](Row& cells, std::initializer_list<gui::Component*> controls)
    {
        cells.AutoSpacer();
        for (gui::Component* control : controls)
            OwnWidthCell(cells, control);
        cells.AutoSpacer();
    };
    // The buttons form a cross: up, then left, close and right, then down. With the default sizes
    // these rows take 3 * 20 = 60 of the pane's height of 120, which leaves 60 for the two label
    // rows.
    row(rows.FixedHeightRow(m_geomParams.buttonSize), {m_yMinusButton});
    row(rows.FixedHeightRow(m_geomParams.buttonSize),
        {m_xMinusButton, m_closeButton, m_xPlusButton});
    row(rows.FixedHeightRow(m_geomParams.buttonSize), {m_yPlusButton});
    row(rows.AutoHeightRow(), {m_xLabel});
    row(rows.AutoHeightRow(), {m_yLabel});
}

void PixelOffsetControlPane::SetPixelOffsetGranularity(float granularity)
{
    // 0.7 becomes 0.5, and -0.1 becomes 0, so a negative step cannot swap the arrows' directions.
    // With 0 the arrows add nothing to the offset.
    m_granularity = Clamp(granularity, 0.0f, kMaxGranularity);
}

void PixelOffsetControlPane::SetPOCPShaderNames(const std::string& pane, const std::string& buttons,
                                                const std::string& labels)
{
    SetShaderName(pane);
    ForEachLivingPart(Buttons(), [&buttons](IconButton& button) { button.SetShaderName(buttons); });
    ForEachLivingPart<Label>({m_xLabel, m_yLabel},
                             [&labels](Label& label) { label.SetShaderName(labels); });
}

void PixelOffsetControlPane::SetPOCPSubcomponentToolTipText(const std::string& close,
                                                            const std::string& arrows,
                                                            const std::string& xLabel,
                                                            const std::string& yLabel)
{
    // Matched by position with Buttons(): the close text first, then the same text for the four
    // arrows. The pointers refer to the caller's strings, which last for the whole call.
    ForEachLivingPart(Buttons(), {&close, &arrows, &arrows, &arrows, &arrows},
                      [](IconButton& button, const std::string* text)
                      { button.SetToolTipText(*text); });
    ForEachLivingPart(std::array<Label*, 2>{m_xLabel, m_yLabel}, {&xLabel, &yLabel},
                      [](Label& label, const std::string* text) { label.SetToolTipText(*text); });
}

void PixelOffsetControlPane::SetPOCPSubcomponentTileParams(const gui::TileParams& close,
                                                           const gui::TileParams& xMinus,
                                                           const gui::TileParams& xPlus,
                                                           const gui::TileParams& yMinus,
                                                           const gui::TileParams& yPlus)
{
    ForEachLivingPart(Buttons(), {&close, &xMinus, &xPlus, &yMinus, &yPlus},
                      [](IconButton& button, const gui::TileParams* tile)
                      { button.SetTileParams(*tile); });
}

void PixelOffsetControlPane::GetDrawRectangles(gui::Rectangle& panel, gui::Rectangle& left,
                                               gui::Rectangle& right, gui::Rectangle& top,
                                               gui::Rectangle& bottom) const
{
    panel = m_panel;
    left = m_leftLine;
    right = m_rightLine;
    top = m_topLine;
    bottom = m_bottomLine;
}

// Reads the renderer's current parameters before changing x and y, so the step starts from the
// offset in force, even if other code has set it meanwhile.
void PixelOffsetControlPane::SetupRendererPixelOffset(float dx, float dy)
{
    gui::Renderer* const renderer = gui::Manager::Instance().GetGUIRenderer();
    if (renderer == nullptr)
        return;
    gui::Renderer::PixelParams offset;
    renderer->GetPixelParams(offset);
    // At 0.75 a step of 0.5 gives 1.25, which is cut to 1. Both axes are clamped even when one
    // step is 0, so an offset set out of range elsewhere is pulled back by a press on either axis.
    offset.x = Clamp(offset.x + dx, -kMaxOffset, kMaxOffset);
    offset.y = Clamp(offset.y + dy, -kMaxOffset, kMaxOffset);
    renderer->SetPixelParams(offset);
    // Reads the offset back from the renderer, so the labels show what it holds and not what was
    // sent.
    UpdatePixelOffsetText();
}

void PixelOffsetControlPane::UpdatePixelOffsetText()
{
    const gui::Renderer* const renderer = gui::Manager::Instance().GetGUIRenderer();
    std::string x = "?";
    std::string y = "?";
    if (renderer != nullptr)
    {
        gui::Renderer::PixelParams offset;
        renderer->GetPixelParams(offset);
        // A sign, one digit, the point and three decimals fill the six characters exactly, so
        // values in [-1, 1] keep one width: "+0.000", "-1.000".
        x = ToStringFix(offset.x, 6, 3, true, false);
        y = ToStringFix(offset.y, 6, 3, true, false);
    }
    ForEachLivingPart(std::array<Label*, 2>{m_xLabel, m_yLabel}, {&x, &y},
                      [](Label& label, const std::string* text) { label.SetText(*text); });
    ReportDirtyGeometry();
}

// The argument is not used: the text is read through the manager, whose GUI renderer may have
// changed or gone.
void PixelOffsetControlPane::OnVideoRendererChanged(VideoRenderer*)
{
    UpdatePixelOffsetText();
}

void PixelOffsetControlPane::RecalcSize()
{
    SetSize(gui::Manager::Instance().GetWindowSize());
}

void PixelOffsetControlPane::RecalcLayout()
{
    // A window of 800 by 600 with the default pane gives (340, 240); a window smaller than the
    // pane gives a negative position. Set before the layouter test because UpdateGeometryCache
    // needs it either way.
    m_panelPosition = (gui::Manager::Instance().GetWindowSize() - m_geomParams.paneSize) * 0.5f;
    if (m_layouter == nullptr)
        return;
    m_layouter->SetPosition(m_panelPosition);
    m_layouter->SetSize(m_geomParams.paneSize);
}

// Uses m_panelPosition, so the layout has to be up to date before this runs.
void PixelOffsetControlPane::UpdateGeometryCache()
{
    const vec2 window = gui::Manager::Instance().GetWindowSize();
    const float t = m_geomParams.lineWidth;
    m_panel.Set(m_panelPosition, m_geomParams.paneSize);
    m_leftLine.Set(0.0f, 0.0f, t, window.y);
    // Set back by its own thickness to stay inside the window: at a width of 800 and a thickness
    // of 1 it starts at 799, the last pixel column. The bottom line does the same, and the lines
    // overlap in the corners.
    m_rightLine.Set(window.x - t, 0.0f, t, window.y);
    m_topLine.Set(0.0f, 0.0f, window.x, t);
    m_bottomLine.Set(0.0f, window.y - t, window.x, t);
}

// The new size is not taken from the arguments; RecalcSize, RecalcLayout and UpdateGeometryCache
// ask the manager for it.
void PixelOffsetControlPane::OnWindowResize(unsigned int, unsigned int)
{
    SetPosition(vec2::ZERO);
    ReportDirtyGeometry();
}

bool PixelOffsetControlPane::HitTestSelf(const vec2& position) const
{
    // Uses the cached panel, so a new paneSize counts here from the next geometry pass on. Before
    // the first pass the panel has no area.
    return m_panel.HitTest(position);
}

bool PixelOffsetControlPane::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

bool PixelOffsetControlPane::OnCommand(unsigned int commandID)
{
    switch (commandID)
    {
    case e_poc_close:
        ShowTopLevel(false, true);
        return true;
    case e_poc_x_minus:
        SetupRendererPixelOffset(-m_granularity, 0.0f);
        return true;
    case e_poc_x_plus:
        SetupRendererPixelOffset(m_granularity, 0.0f);
        return true;
    case e_poc_y_minus:
        SetupRendererPixelOffset(0.0f, -m_granularity);
        return true;
    case e_poc_y_plus:
        SetupRendererPixelOffset(0.0f, m_granularity);
        return true;
    default:
        return false;
    }
}

bool PixelOffsetControlPane::OnKeyboardQueryFocus(bool byMouse, eMouseButton button,
                                                  bool& wantFocus, bool& needCharacterData)
{
    DefaultProcessQueryFocus(byMouse, button, wantFocus, needCharacterData);
    return true;
}

// Leaves releases unhandled, so one stroke does not step twice, and ignores the repeat count, so a
// held key goes on stepping.
bool PixelOffsetControlPane::OnKeyboardKey(bool down, eKey key, unsigned int, char)
{
    if (!down)
        return false;
    for (const KeyCommand& entry : kKeyCommands)
    {
        if (entry.key == key)
        {
            gui::Message_Command command(entry.command);
            // Takes the message route, so that a key ends in the same OnCommand cases as a button.
            // No member is touched after the send.
            SendMessageToSelf(command);
            return true;
        }
    }
    return false;
}

} // namespace quillomard::gui_cs0
