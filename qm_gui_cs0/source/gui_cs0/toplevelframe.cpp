/*
 * Runs a window with a title bar: its metrics, its close, maximize and restore buttons, its hit
 * areas and its commands. The buttons and the frame's keys both send commands that OnCommand
 * carries out, calling a hook for derived frames afterwards. SetGeomParams, SetMaximized and
 * SetTLFSubcomponentLayout all end up rebuilding the button row, which is made from scratch from
 * the buttons then visible. The area metrics derive from m_geomParams, so that record is stored
 * before they are calculated. The row and the buttons may be deleted from outside, so code here
 * allows for their absence.
 */
#include "gui_cs0/toplevelframe.h"

#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "gui/axiswise.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/rowlayouter.h"
#include "gui/stdtiletextures.h"
#include "gui_cs0/framecommands.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/workarea.h"

namespace quillomard::gui_cs0
{

using namespace gui::layouters;

namespace
{

// The tiles of "std/set0" on the close, maximize and restore buttons.
constexpr unsigned int kCloseTile = 0;
constexpr unsigned int kMaximizeTile = 14;
constexpr unsigned int kRestoreTile = 15;

} // namespace

TopLevelFrame::Shader::~Shader() = default;

TopLevelFrame::TopLevelFrame(const std::string& title)
    : m_restoreSize(GetSize()), m_restorePosition(GetPosition())
{
    SetVisible(false);
    SetCanFocus(true);
    // The row comes before the buttons, which are made as its children and send their commands to
    // this frame.
    m_controlsLayouter = new RowLayouter(this);
    const auto button = [this](unsigned int command)
    {
        return new IconButton(m_controlsLayouter, this, command,
                              gui::Button::e_s_command_at_release, 0, gui::TileParams());
    };
    m_closeButton = button(e_fc_close);
    m_maximizeButton = button(e_fc_maximize);
    m_restoreButton = button(e_fc_restore);
    SetSize(400.0f, 300.0f);
    // Only now, since it clamps the size just set and gives the buttons, which must exist by then,
    // their size.
    SetGeomParams(GeomParams());
    SetTitleText(title);
    SetTLFSubcomponentLayout(true, true, true);
    SetTLFSubcomponentToolTipText("Close", "Maximize", "Restore");
    SetTLFSubcomponentTileParams(gui::std_tile_textures::MakeTileParams(kCloseTile),
                                 gui::std_tile_textures::MakeTileParams(kMaximizeTile),
                                 gui::std_tile_textures::MakeTileParams(kRestoreTile));
    SetTLFShaderNames(DefaultShaderName(e_shader_top_level_frame),
                      DefaultShaderName(e_shader_top_level_frame_icon_button_push));
    SetCloseFrameOnKey(true, Key_Escape);
    SetMaximizeRestoreFrameOnKey(true, Key_F12);
}

TopLevelFrame::~TopLevelFrame()
{
    // The buttons were given this frame as their command target, so that tie is cut while the
    // frame still exists.
    ForgetCommandTarget(*this, {m_closeButton, m_maximizeButton, m_restoreButton});
}

// Close, maximize, restore: the tool-tip and tile setters pass their values in this same order, so
// a change here alone would give a button another one's text or tile.
std::array<IconButton*, 3> TopLevelFrame::Controls() const
{
    return {m_closeButton, m_maximizeButton, m_restoreButton};
}

RowLayouter& TopLevelFrame::GetTLFControlsLayouter()
{
    return LivingPart<RowLayouter>(m_controlsLayouter, *this, "title bar's row");
}

void TopLevelFrame::SetTitleText(const std::string& text)
{
    m_title.Set(text);
}

void TopLevelFrame::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    // The minimum has room for at least the borders and the title bar, so that the main area's
    // size does not turn negative. The calculation reads m_geomParams, which is why the record is
    // stored first.
    m_geomParams.minSize = gui::MaxPerAxis(m_geomParams.minSize, CalcTLFFrameSize());
    // A maximum below the minimum gives way to it: 100 against a minimum of 200 becomes 200.
    m_geomParams.maxSize = gui::MaxPerAxis(m_geomParams.maxSize, m_geomParams.minSize);
    // The component keeps its minimum within its maximum and the other way
    // round: with the old limits out of the way the new ones hold whatever
    // the old ones were.
    SetMinSize(vec2::ZERO);
    SetMaxSize(m_geomParams.maxSize);
    SetMinSize(m_geomParams.minSize);
    // While maximized the window's size is no size of the frame's own: the
    // size it returns to is the one kept within the limits.
    if (m_maximized)
        m_restoreSize = CalcMinMaxClampedSize(m_restoreSize);
    else
        SetSize(CalcMinMaxClampedSize(GetSize()));

    IconButton::GeomParams controls;
    controls.size = vec2(m_geomParams.controlSize, m_geomParams.controlSize);
    controls.iconSize = vec2(m_geomParams.controlIconSize, m_geomParams.controlIconSize);
    ForEachLivingPart(Controls(),
                      [&controls](IconButton& control) { control.SetGeomParams(controls); });
    // Also rebuilds the row, which holds the old title height, spacing and margin until then.
    UpdateMaximizeRestoreButtonVisibility();
    // BuildLayout reports this as well, but not when the layouter was deleted.
    ReportDirtyGeometry();
}

void TopLevelFrame::SetResizable(bool resizable)
{
    GeomParams params;
    params.resizable = resizable;
    SetGeomParams(params);
}

void TopLevelFrame::SetMaximized(bool maximized)
{
    // A frame that is not resizable is put in its normal state, even when asked to maximize.
    if (!m_geomParams.resizable)
        maximized = false;
    // Recorded only from the normal state, so that maximizing twice does not overwrite the restore
    // values with the window's size and position 0.
    if (!m_maximized)
    {
        m_restoreSize = GetSize();
        m_restorePosition = GetPosition();
    }
    m_maximized = maximized;
    if (m_maximized)
    {
        SetSize(gui::Manager::Instance().GetWindowSize());
        SetPosition(vec2::ZERO);
    }
    else
    {
        SetSize(CalcMinMaxClampedSize(m_restoreSize));
        SetPosition(m_restorePosition);
    }
    UpdateMaximizeRestoreButtonVisibility();
    UpdateGeometry(true);
}

// While maximized the frame stays where it is and the position waits for the restore.
void TopLevelFrame::SetPositionTopLevelFrame(const vec2& position)
{
    if (m_maximized)
        m_restorePosition = position;
    else
        SetPosition(position);
}

void TopLevelFrame::SetTLFShaderNames(const std::string& frame, const std::string& controls)
{
    SetShaderName(frame);
    ForEachLivingPart(Controls(),
                      [&controls](IconButton& control) { control.SetShaderName(controls); });
}

void TopLevelFrame::SetTLFSubcomponentLayout(bool titleVisible, bool maximizeRestoreEnabled,
                                             bool closeButtonEnabled)
{
    m_titleVisible = titleVisible;
    m_maximizeRestoreEnabled = maximizeRestoreEnabled;
    m_closeButtonEnabled = closeButtonEnabled;
    // Before the update below, which rebuilds the row and gives a place only to visible buttons.
    SetPartVisible(*this, m_closeButton, closeButtonEnabled);
    UpdateMaximizeRestoreButtonVisibility();
}

void TopLevelFrame::SetTLFSubcomponentToolTipText(const std::string& close,
                                                  const std::string& maximize,
                                                  const std::string& restore)
{
    ForEachLivingPart(Controls(), {&close, &maximize, &restore},
                      [](IconButton& control, const std::string* text)
                      { control.SetToolTipText(*text); });
}

void TopLevelFrame::SetTLFSubcomponentTileParams(const gui::TileParams& close,
                                                 const gui::TileParams& maximize,
                                                 const gui::TileParams& restore)
{
    ForEachLivingPart(Controls(), {&close, &maximize, &restore},
                      [](IconButton& control, const gui::TileParams* tile)
                      { control.SetTileParams(*tile); });
}

void TopLevelFrame::SetCloseFrameOnKey(bool onKey, eKey key)
{
    m_closeOnKey = onKey;
    m_closeKey = key;
}

void TopLevelFrame::SetMaximizeRestoreFrameOnKey(bool onKey, eKey key)
{
    m_maximizeRestoreOnKey = onKey;
    m_maximizeRestoreKey = key;
}

// ---- Metrics ----------------------------------------------------------------------------------

vec2 TopLevelFrame::CalcTLFFrameSize() const
{
    const GeomParams& g = m_geomParams;
    // The title bar takes the place of a top border, so the height counts one border and the width
    // two: border 2 and title 16 give 4 by 18.
    return vec2(2.0f * g.borderWidth, g.titleHeight + g.borderWidth);
}

vec2 TopLevelFrame::CalcTLFWorkAreaFrameSize() const
{
    const GeomParams& g = m_geomParams;
    return CalcTLFFrameSize() + vec2(2.0f * g.workMarginX, g.workMarginTop + g.workMarginBottom);
}

vec2 TopLevelFrame::CalcTLFMainAreaOffset() const
{
    return vec2(m_geomParams.borderWidth, m_geomParams.titleHeight);
}

vec2 TopLevelFrame::CalcTLFMainAreaSize() const
{
    return GetSize() - CalcTLFFrameSize();
}

vec2 TopLevelFrame::CalcTLFWorkAreaOffset() const
{
    const GeomParams& g = m_geomParams;
    return CalcTLFMainAreaOffset() + vec2(g.workMarginX, g.workMarginTop);
}

vec2 TopLevelFrame::CalcTLFWorkAreaSize() const
{
    // The lower bound in SetGeomParams covers the borders and title but not the margins, so a very
    // small frame can give a negative size here.
    return GetSize() - CalcTLFWorkAreaFrameSize();
}

void TopLevelFrame::CalcTLFMainArea(vec2& size, vec2& topLeft, vec2& topRight, vec2& bottomLeft,
                                    vec2& bottomRight) const
{
    size = CalcTLFMainAreaSize();
    topLeft = CalcTLFMainAreaOffset();
    // The other three corners are derived from size and topLeft, so both are filled in before this
    // call.
    gui::CalcPointsFromSizeAndTopLeft(size, topLeft, topRight, bottomLeft, bottomRight);
}

void TopLevelFrame::CalcTLFWorkArea(vec2& size, vec2& topLeft, vec2& topRight, vec2& bottomLeft,
                                    vec2& bottomRight) const
{
    size = CalcTLFWorkAreaSize();
    topLeft = CalcTLFWorkAreaOffset();
    gui::CalcPointsFromSizeAndTopLeft(size, topLeft, topRight, bottomLeft, bottomRight);
}

// ---- Title bar --------------------------------------------------------------------------------

void TopLevelFrame::UpdateMaximizeRestoreButtonVisibility()
{
    const bool possible = CanMaximizeRestore();
    // At most one of the two buttons shows, and neither while the change is not possible.
    SetPartVisible(*this, m_maximizeButton, possible && !m_maximized);
    SetPartVisible(*this, m_restoreButton, possible && m_maximized);
    BuildLayout();
}

void TopLevelFrame::BuildLayout()
{
    if (m_controlsLayouter == nullptr)
        return;
    RowLayouter& layouter = *m_controlsLayouter;
    layouter.Clear();
    // The automatic spacer takes the width left over and so pushes the buttons to the right end.
    Row& row = layouter.FixedHeightRow(m_geomParams.titleHeight).AutoSpacer();
    const auto append = [&row](IconButton& button)
    {
        row.Target(&button, e_size_target, 1.0f, e_align_start, nullptr, e_align_center, nullptr);
    };
    bool before = false;
    ForEachLivingPart<IconButton>({m_maximizeButton, m_restoreButton},
                                  [&append, &before](IconButton& button)
                                  {
                                      if (!button.IsVisible())
                                          return;
                                      append(button);
                                      before = true;
                                  });
    if (m_closeButton != nullptr && m_closeButton->IsVisible())
    {
        // Spacing goes only between buttons, so a lone close button has none before it.
        if (before)
            row.Spacer(m_geomParams.controlsSpacing, e_size_fixed);
        append(*m_closeButton);
    }
    row.Spacer(m_geomParams.controlsMarginRight, e_size_fixed);
    // Whatever a derived frame adds to the row is lost at the next Clear, so this hook, run once
    // the row is complete, is the place to add it again. During construction the call reaches only
    // the empty version here.
    OnTLFControlsLayouterUpdate();
    ReportDirtyGeometry();
}

// ---- Geometry and hit test --------------------------------------------------------------------

void TopLevelFrame::RecalcLayout()
{
    if (m_controlsLayouter == nullptr)
        return;
    // The row covers the title bar's full width, so it has to be fitted again when the frame's
    // size changes.
    m_controlsLayouter->SetPosition(vec2::ZERO);
    m_controlsLayouter->SetSize(GetSize().x, m_geomParams.titleHeight);
}

void TopLevelFrame::UpdateGeometryCache()
{
    m_captionArea.Set(0.0f, 0.0f, GetSize().x, m_geomParams.titleHeight);
    // Centres the title text vertically: a title height of 24 with text of 16 starts it at 4.
    m_titleOffset = vec2(m_geomParams.titleTextX,
                         (m_geomParams.titleHeight - m_geomParams.titleTextHeight) * 0.5f);
}

// After the automatic position rule, the title bar stays reachable: a
// shrinking window would otherwise leave it under a docked menu bar or
// beyond the window's edge, where it stays when the window grows again.
void TopLevelFrame::OnWindowResize(unsigned int width, unsigned int height)
{
    if (!m_maximized)
    {
        Component::OnWindowResize(width, height);
        KeepInWorkArea(*this, m_geomParams.titleHeight);
        return;
    }
    // A maximized frame follows the window; its restore size and position are left alone.
    SetSize(static_cast<float>(width), static_cast<float>(height));
    SetPosition(vec2::ZERO);
}

gui::eCommandArea TopLevelFrame::HitTestCommandAreaSelf(const vec2& p)
{
    // No caption and no edges, so a maximized frame offers the manager nothing to move or resize
    // it by.
    if (m_maximized)
        return gui::e_ca_client;
    const gui::eCommandArea inside =
        m_captionArea.HitTest(p) ? gui::e_ca_caption : gui::e_ca_client;
    if (!m_geomParams.resizable)
        return inside;

    // The resize strips win over the caption where they overlap. A border of 0 leaves no strip for
    // a point inside the frame.
    const float r = m_geomParams.resizeBorder;
    const vec2& c = m_geomParams.resizeCorner;
    const vec2& size = GetSize();
    // Along an edge strip: the corner at its start, the corner at its end, or the edge.
    const auto strip = [](float along, float cornerReach, float length, gui::eCommandArea start,
                          gui::eCommandArea end, gui::eCommandArea edge)
    {
        // With a length of 300 and a reach of 10, 5 is the start corner, 290 the end corner and
        // 150 the edge. The start wins where the two reaches overlap.
        return along < cornerReach ? start : along >= length - cornerReach ? end : edge;
    };
    using namespace gui;
    // Left and right come before top and bottom, so they decide where strips cross. A corner
    // reaches along both of its edges: with a border of 4 and a corner of 16 by 16, point (2, 10)
    // matches here and point (10, 2) in the top strip, and both give the top left corner.
    if (p.x < r)
        return strip(p.y, c.y, size.y, e_ca_corner_top_left, e_ca_corner_bottom_left,
                     e_ca_edge_left);
    if (p.x >= size.x - r)
        return strip(p.y, c.y, size.y, e_ca_corner_top_right, e_ca_corner_bottom_right,
                     e_ca_edge_right);
    if (p.y < r)
        return strip(p.x, c.x, size.x, e_ca_corner_top_left, e_ca_corner_top_right, e_ca_edge_top);
    if (p.y >= size.y - r)
        return strip(p.x, c.x, size.x, e_ca_corner_bottom_left, e_ca_corner_bottom_right,
                     e_ca_edge_bottom);
    return inside;
}

bool TopLevelFrame::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

// ---- Commands, manager's moves, keys ----------------------------------------------------------

bool TopLevelFrame::OnCommand(unsigned int commandID)
{
    switch (commandID)
    {
    case e_fc_maximize:
    case e_fc_restore:
    {
        // Refused rather than swallowed, so an override that calls this one first, as the tool bar
        // does, can still handle the command.
        if (!CanMaximizeRestore())
            return false;
        const bool maximize = commandID == e_fc_maximize;
        // The hook that follows sees the new size and state. It runs even when the frame was
        // already in the state asked for.
        SetMaximized(maximize);
        if (maximize)
            OnFrameMaximize();
        else
            OnFrameRestore();
        return true;
    }
    case e_fc_close:
    {
        // Hiding activates another window, whose handlers may delete this one.
        const gui::ComponentLink<> alive(this);
        ShowTopLevel(false, true);
        if (alive != nullptr)
            OnFrameClose();
        // True in either case, and without touching a member, since the frame may be gone.
        return true;
    }
    default:
        return false;
    }
}

bool TopLevelFrame::OnGeometryUpdateByManager(bool& confirm, gui::eGeometryUpdateEvent event,
                                              gui::eCommandArea area, eMouseButton button,
                                              const vec2&, const vec2&)
{
    // Only the question whether a move or resize may start is answered here; other events are left
    // unhandled.
    if (event != gui::e_gue_query)
        return false;
    // Only the left button starts one. A frame that is not resizable can still be dragged by its
    // caption.
    confirm = (m_geomParams.resizable || area == gui::e_ca_caption) && button == MouseButton_Left;
    return true;
}

bool TopLevelFrame::OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                                         bool& needCharacterData)
{
    DefaultProcessQueryFocus(byMouse, button, wantFocus, needCharacterData);
    return true;
}

bool TopLevelFrame::OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char)
{
    // Only the first press counts: with repeats, holding the maximize key would switch the frame
    // back and forth.
    if (!down || repeatCount != 0)
        return false;
    unsigned int command = 0;
    // Close is tested first, so it wins when both actions share a key.
    if (m_closeOnKey && key == m_closeKey)
        command = e_fc_close;
    else if (m_maximizeRestoreOnKey && key == m_maximizeRestoreKey && m_maximizeRestoreEnabled)
        command = m_maximized ? e_fc_restore : e_fc_maximize;
    else
        return false;
    // Sent as a message instead of calling OnCommand directly, so that a key takes the path of any
    // other command to the frame.
    gui::Message_Command message(command);
    SendMessageToSelf(message);
    // The key counts as used whatever became of the command, and no member is read, since closing
    // may have deleted the frame.
    return true;
}

// Empty like the three hooks below, so an override need not call the version here.
void TopLevelFrame::OnTLFControlsLayouterUpdate() {}

void TopLevelFrame::OnFrameClose() {}

void TopLevelFrame::OnFrameMaximize() {}

void TopLevelFrame::OnFrameRestore() {}

} // namespace quillomard::gui_cs0
