/*
 * Turns user input into positions of a scroll model and draws the model's state as a thumb between
 * two buttons. Wheel, keys and presses on the track become scroll messages to the bar itself,
 * which OnMsgScroll resolves; a dragged thumb reports its offset directly. Both ways end in
 * MoveTo, and the command goes out only if the position changed. Setters called by the program
 * update the model and the thumb but send no command. UpdateBar brings track length, enabled state
 * and thumb into line, in that order, after a change of size or model.
 */
#include "gui_cs0/scrollbar.h"

#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "gui/messages.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/wholeunits.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quillomard::gui_cs0
{

namespace
{

// Saturates instead of wrapping: 2147483648 becomes 2147483647.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// One row of the key table: the key, the direction it scrolls in and how far.
struct KeyScroll
{
    eKey key;
    bool forward;
    gui::eScrollDistance distance;
};

// Arrows of both axes are listed, so a vertical bar also answers left and right, and a horizontal
// one up and down.
constexpr KeyScroll kKeyScrolls[] = {
    {Key_Home, false, gui::e_sd_all},      {Key_End, true, gui::e_sd_all},
    {Key_PageUp, false, gui::e_sd_page},   {Key_PageDown, true, gui::e_sd_page},
    {Key_ArrowUp, false, gui::e_sd_step},  {Key_ArrowLeft, false, gui::e_sd_step},
    {Key_ArrowDown, true, gui::e_sd_step}, {Key_ArrowRight, true, gui::e_sd_step},
};

} // namespace

ScrollBar::Shader::~Shader() = default;

ScrollBar::GeomParams::GeomParams(bool vertical)
    : size(vertical ? vec2(28.0f, 240.0f) : vec2(240.0f, 28.0f))
{
}

// The parts are created before the geometry is set, and the parent comes last, so that it receives
// a bar with its parts, its model values and its geometry in place.
ScrollBar::ScrollBar(gui::Component* parent, gui::MessageHandler* target, unsigned int commandID,
                     bool vertical)
    : CommandSender(target, commandID), m_vertical(vertical), m_geomParams(vertical)
{
    SetShaderName(DefaultShaderName(e_shader_scroll_bar));
    SetCanDisable(true);
    SetCanFocus(true);
    m_backward = new ScrollBarButton(*this, vertical ? ScrollBarButton::e_bid_vertical_backward
                                                     : ScrollBarButton::e_bid_horizontal_backward);
    m_forward = new ScrollBarButton(*this, vertical ? ScrollBarButton::e_bid_vertical_forward
                                                    : ScrollBarButton::e_bid_horizontal_forward);
    m_thumb = new ScrollBarThumb(*this, vertical);
    SetTotalSize(100);
    SetVisibleSize(40);
    // The component has a SetPosition of its own for its place on the screen; the qualifier picks
    // the one of the scroll model.
    ScrollGadget::SetPosition(0);
    SetGeomParams(GeomParams(vertical));
    if (parent != nullptr)
        AttachTo(*parent);
}

ScrollBar::~ScrollBar() = default;

// A new total can change the thumb's length and, with automatic enabling, the enabled state, so
// the whole bar is updated and not just the thumb.
void ScrollBar::SetTotalScrollSize(unsigned int size)
{
    SetTotalSize(size);
    UpdateBar();
}

void ScrollBar::SetVisibleScrollSize(unsigned int size)
{
    SetVisibleSize(size);
    UpdateBar();
}

void ScrollBar::ResetLogicalScrollParameters()
{
    ResetLogicalParameters();
    UpdateBar();
}

// Moves the thumb without sending the command, unlike a scroll by the user, so a target may call
// this from its handler without hearing of it again.
void ScrollBar::SetScrollPosition(int position)
{
    ScrollGadget::SetPosition(position);
    UpdateThumbGeometry();
}

void ScrollBar::SetScrollPositionToMax()
{
    SetPositionToMax();
    UpdateThumbGeometry();
}

void ScrollBar::OffsetScrollPosition(int delta)
{
    OffsetPosition(delta);
    UpdateThumbGeometry();
}

void ScrollBar::EnableMaxPixelsPerStep(bool enable)
{
    ScrollGadget::EnableMaxPixelsPerStep(enable);
    UpdateBar();
}

// Switching it on takes effect at once through UpdateBar; switching it off leaves the bar enabled
// or disabled as it was.
void ScrollBar::ActivateAutoEnableDisable(bool activate)
{
    m_autoEnable = activate;
    UpdateBar();
}

void ScrollBar::SetDeltaPerMouseWheelUnit(int delta)
{
    // Only the amount is kept; the direction comes from the wheel. The absolute value is taken in
    // 64 bits because that of the smallest int does not fit into an int.
    m_wheelStep = ClampToInt(std::abs(std::int64_t{delta}));
}

const ScrollBarButton& ScrollBar::GetButtonBackward() const
{
    return LivingPart<const ScrollBarButton>(m_backward, *this, "backward button");
}

const ScrollBarButton& ScrollBar::GetButtonForward() const
{
    return LivingPart<const ScrollBarButton>(m_forward, *this, "forward button");
}

const ScrollBarThumb& ScrollBar::GetThumb() const
{
    return LivingPart<const ScrollBarThumb>(m_thumb, *this, "thumb");
}

// The areas are relative to the bar's own corner. A part that is gone gives an empty area at the
// origin.
void ScrollBar::GetDrawRectangles(gui::Rectangle& bar, gui::Rectangle& thumb,
                                  gui::Rectangle& backward, gui::Rectangle& forward) const
{
    bar.Set(vec2::ZERO, GetSize());
    const auto place = [](const gui::Component* part, gui::Rectangle& area)
    {
        if (part != nullptr)
            area.Set(part->GetPosition(), part->GetSize());
        else
            area.Set(vec2::ZERO, vec2::ZERO);
    };
    place(m_thumb, thumb);
    place(m_backward, backward);
    place(m_forward, forward);
}

void ScrollBar::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    // Lengths below one pixel, zero and negative ones included, are raised to 1 before anything is
    // computed from them.
    m_geomParams.buttonLength = std::max(1.0f, m_geomParams.buttonLength);
    m_geomParams.minThumbLength = std::max(1.0f, m_geomParams.minThumbLength);
    SetMinThumbLength(std::min(WholeUnits(m_geomParams.minThumbLength, 1), GetBarLength()));
    ReportDirtyGeometry();
}

// The model needs a minimum thumb no longer than its track, or the thumb
// would poke out of it.
void ScrollBar::SetBarLength(float length)
{
    // The scroll model takes whole pixels, one at least.
    ScrollGadget::SetBarLength(WholeUnits(length, 1));
    SetMinThumbLength(std::min(WholeUnits(m_geomParams.minThumbLength, 1), GetBarLength()));
}

// Remembers how far the thumb was from the start of the track. Later offsets count from this point
// and are not added up, so rounding does not pile up during a drag.
void ScrollBar::ReportThumbGrabBegin()
{
    if (m_thumb != nullptr)
        m_dragStartOffset = WholeOffset(Along(m_thumb->GetPosition()) - m_geomParams.buttonLength);
}

// The thumb follows the mouse pixel by pixel; its travel maps linearly onto
// the positions in whole numbers, so that the travel's end is the maximum
// exactly, also for a travel of one pixel.
void ScrollBar::ReportThumbGrabOffset(float offset)
{
    const std::int64_t travel =
        std::max<std::int64_t>(0, std::int64_t{GetBarLength()} - std::int64_t{GetThumbLength()});
    const std::int64_t moved =
        std::clamp<std::int64_t>(std::int64_t{m_dragStartOffset} + WholeOffset(offset), 0, travel);
    // The thumb is placed at the pixel reached, not through UpdateThumbGeometry, which would make
    // it jump to the place of the nearest whole position.
    if (m_thumb != nullptr)
        PlaceThumb(m_geomParams.buttonLength + static_cast<float>(moved),
                   Along(m_thumb->GetSize()));
    UpdateAbsolutePositionCache();
    // With a track of 200, a thumb of 80 and a maximum of 60, the travel is 120, and 50 pixels
    // give 60 * 50 / 120 = 25. A thumb that fills the track has no travel, and the test keeps it
    // from dividing by zero.
    const std::int64_t position = travel == 0 ? 0 : std::int64_t{GetMaxPosition()} * moved / travel;
    if (MoveTo(position))
        SendCommandMessageToTarget();
}

void ScrollBar::DoEnable(bool enable)
{
    for (gui::Component* part :
         {static_cast<gui::Component*>(m_backward), static_cast<gui::Component*>(m_forward),
          static_cast<gui::Component*>(m_thumb)})
        if (part != nullptr)
            part->SetEnabled(enable);
    SetEnabled(enable);
}

// The track length comes first because the thumb is measured against it, and the enabled state
// comes before the thumb because it decides how the thumb is placed. A bar of 240 with buttons of
// 28 has a track of 184.
void ScrollBar::UpdateBar()
{
    SetBarLength(Along(GetSize()) - 2.0f * m_geomParams.buttonLength);
    if (m_autoEnable && IsEnabled() != IsVisibleLessThanTotal())
        DoEnable(IsVisibleLessThanTotal());
    UpdateThumbGeometry();
}

// The model's thumb values are recomputed first, since length and offset are read from them.
void ScrollBar::UpdateThumbGeometry()
{
    UpdateThumbParameters();
    const float button = m_geomParams.buttonLength;
    if (IsEnabled())
    {
        const auto length = static_cast<float>(GetThumbLength());
        // At the maximum the thumb touches the forward button exactly.
        const float start = IsPositionAtMaximum() ? Along(GetSize()) - button - length
                                                  : button + static_cast<float>(GetThumbOffset());
        PlaceThumb(start, length);
    }
    else
    {
        // A disabled bar shows a thumb that fills the track; the length stops at 0 when the
        // buttons alone are longer than the bar.
        PlaceThumb(button, std::max(0.0f, Along(GetSize()) - 2.0f * button));
    }
    // The thumb has just been moved, so the cached absolute positions have to follow.
    UpdateAbsolutePositionCache();
}

// Start and length run along the bar's axis; across it the thumb takes the full width.
void ScrollBar::PlaceThumb(float start, float length)
{
    if (m_thumb == nullptr)
        return;
    const float across = m_vertical ? GetSize().x : GetSize().y;
    m_thumb->SetPosition(AlongAcross(start, 0.0f));
    m_thumb->SetSize(AlongAcross(length, across));
}

// Clamps in 64 bits before narrowing, so a target far outside the range ends at 0 or the maximum.
// The result tells the caller whether a command is due.
bool ScrollBar::MoveTo(std::int64_t position)
{
    const unsigned int before = ScrollGadget::GetPosition();
    ScrollGadget::SetPosition(
        static_cast<int>(std::clamp<std::int64_t>(position, 0, GetMaxPosition())));
    return ScrollGadget::GetPosition() != before;
}

void ScrollBar::RecalcSize()
{
    SetSize(m_geomParams.size);
}

// Places just the buttons; the thumb depends on the scroll model as well and follows through
// UpdateGeometryCache.
void ScrollBar::RecalcLayout()
{
    const float button = m_geomParams.buttonLength;
    const float across = m_vertical ? GetSize().x : GetSize().y;
    if (m_backward != nullptr)
    {
        m_backward->SetSize(AlongAcross(button, across));
        m_backward->SetPosition(vec2::ZERO);
    }
    if (m_forward != nullptr)
    {
        m_forward->SetSize(AlongAcross(button, across));
        m_forward->SetPosition(AlongAcross(Along(GetSize()) - button, 0.0f));
    }
}

void ScrollBar::UpdateGeometryCache()
{
    UpdateBar();
}

bool ScrollBar::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

// A turn away from the user scrolls back.
bool ScrollBar::OnMouseWheel(int delta, const vec2&)
{
    // The direction is fixed as forward and the sign is carried by the offset: with a step of 3, a
    // delta of 1 gives -3, three positions back.
    gui::Message_Scroll scroll(true, gui::e_sd_offset,
                               ClampToInt(-std::int64_t{delta} * m_wheelStep));
    SendMessageToSelf(scroll);
    return true;
}

// Holding the button on the track pages on with the repeats.
bool ScrollBar::OnMouseButton(bool down, eMouseButton button, bool, unsigned int,
                              const vec2& position)
{
    if (!down || button != MouseButton_Left)
        return false;
    // Without a thumb the whole track pages, towards the press from the middle.
    const float at = Along(position);
    const float thumbStart =
        m_thumb != nullptr ? Along(m_thumb->GetPosition()) : Along(GetSize()) * 0.5f;
    const float thumbEnd = m_thumb != nullptr ? thumbStart + Along(m_thumb->GetSize()) : thumbStart;
    // A press on the thumb or exactly on its edge does not page. For a thumb from 50 to 90, a
    // press at 30 pages back and one at 120 pages forward.
    if (at < thumbStart || at > thumbEnd)
    {
        gui::Message_Scroll scroll(at > thumbEnd, gui::e_sd_page);
        SendMessageToSelf(scroll);
    }
    return true;
}

bool ScrollBar::OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                                     bool& needCharacterData)
{
    DefaultProcessQueryFocus(byMouse, button, wantFocus, needCharacterData);
    return true;
}

bool ScrollBar::OnKeyboardKey(bool down, eKey key, unsigned int, char)
{
    if (!down)
        return false;
    // Any key pressed during a drag ends it, also one that does not scroll. Otherwise the next
    // drag offset, still counted from the old start, would undo the key's scroll.
    if (m_thumb != nullptr && m_thumb->IsGrabbed())
    {
        // The end of the capture reaches hooks, which may delete the bar.
        const gui::ComponentLink<> alive(this);
        m_thumb->ReleaseGrab();
        if (alive == nullptr)
            return true;
    }
    const auto found = std::find_if(std::begin(kKeyScrolls), std::end(kKeyScrolls),
                                    [key](const KeyScroll& entry) { return entry.key == key; });
    if (found == std::end(kKeyScrolls))
        return false;
    gui::Message_Scroll scroll(found->forward, found->distance);
    SendMessageToSelf(scroll);
    return true;
}

// Computes an unclamped target and leaves the limits to MoveTo. From position 30 with 40 visible
// and a maximum of 60, a page forward aims at 70 and ends at 60; a further page changes nothing
// and sends no command.
bool ScrollBar::OnMsgScroll(bool forward, gui::eScrollDistance distance, int offset)
{
    const std::int64_t sign = forward ? 1 : -1;
    const std::int64_t position = ScrollGadget::GetPosition();
    std::int64_t target = position;
    switch (distance)
    {
    case gui::e_sd_step:
        target = position + sign;
        break;
    case gui::e_sd_page:
        target = position + sign * GetVisibleSize();
        break;
    case gui::e_sd_all:
        target = forward ? GetMaxPosition() : 0;
        break;
    case gui::e_sd_offset:
        target = position + sign * offset;
        break;
    }
    if (MoveTo(target))
    {
        // The thumb is updated before the command, so the target's handler finds the bar in its
        // new state, and no member is used after the command.
        UpdateThumbGeometry();
        SendCommandMessageToTarget();
    }
    return true;
}

// With automatic enabling, UpdateBar chooses the state and hands it to the parts, so nothing is
// done here. Otherwise the parts take on the bar's state and the thumb is placed anew for it.
void ScrollBar::OnChangedEnabled()
{
    if (m_autoEnable)
        return;
    DoEnable(IsEnabled());
    UpdateBar();
}

} // namespace quillomard::gui_cs0
