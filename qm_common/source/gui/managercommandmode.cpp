// Command mode: a press on the caption or an edge of a top-level component
// moves or resizes it while the button is held. The mouse dispatch starts it
// and steps it (managermouse.cpp); it ends on the release, when the mouse
// leaves the window, on an activation or on request.
#include "gui/manager.h"

#include "framework/mouse.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui/managertargets.h"
#include "gui/messages.h"

#include <cstdint>
#include <iterator>

namespace quillomard::gui
{

namespace
{

// Where a step puts the component along one axis: where it is (Keep), where
// it started (Start), so that the opposite edge stays where it started
// (Opposite), or dragged by the mouse from where it started (Drag).
enum class Place : std::uint8_t
{
    Keep,
    Start,
    Opposite,
    Drag,
};

// What an area does. begin is its begin event (the step and end events
// follow it), 0 for an area that neither moves nor resizes. A resize adds
// the mouse's movement times the sign to the start size, per axis.
struct AreaRule
{
    eGeometryUpdateEvent begin;
    vec2 sizeSign;
    Place x;
    Place y;
};

constexpr AreaRule kAreaRules[] = {
    /* void */ {eGeometryUpdateEvent(0), vec2(0, 0), Place::Keep, Place::Keep},
    /* client */ {eGeometryUpdateEvent(0), vec2(0, 0), Place::Keep, Place::Keep},
    /* caption */ {e_gue_move_begin, vec2(0, 0), Place::Drag, Place::Drag},
    /* top */ {e_gue_resize_begin, vec2(0, -1), Place::Opposite, Place::Opposite},
    /* bottom */ {e_gue_resize_begin, vec2(0, 1), Place::Keep, Place::Keep},
    /* left */ {e_gue_resize_begin, vec2(-1, 0), Place::Opposite, Place::Opposite},
    /* right */ {e_gue_resize_begin, vec2(1, 0), Place::Keep, Place::Keep},
    /* top-left */
    {e_gue_resize_begin, vec2(-1, -1), Place::Opposite, Place::Opposite},
    /* top-right */ {e_gue_resize_begin, vec2(1, -1), Place::Start, Place::Opposite},
    /* bottom-left */ {e_gue_resize_begin, vec2(-1, 1), Place::Opposite, Place::Start},
    /* bottom-right */ {e_gue_resize_begin, vec2(1, 1), Place::Keep, Place::Keep},
};

// Areas beyond the ten known ones (a shader's own) do what the void area does.
const AreaRule& RuleOf(eCommandArea area)
{
    return kAreaRules[area < std::size(kAreaRules) ? static_cast<std::size_t>(area) : 0];
}

eGeometryUpdateEvent Following(eGeometryUpdateEvent event, std::uint32_t steps)
{
    return eGeometryUpdateEvent(event + steps);
}

float PlaceAlong(Place place, float current, float start, float startSize, float size, float moved)
{
    switch (place)
    {
    case Place::Start:
        return start;
    case Place::Opposite:
        return start + (startSize - size);
    case Place::Drag:
        return start + moved;
    case Place::Keep:
        break;
    }
    return current;
}

} // namespace

void Manager::BeginCommandMode(Component& topLevel, eCommandArea area, const vec2& position)
{
    m_commandButton = m_buttonEvents.clickedButton;
    const ComponentLink<> guard(&topLevel);
    Message_GeometryUpdateByManager query(e_gue_query, area, m_commandButton,
                                          topLevel.GetPosition(), topLevel.GetSize(), false);
    topLevel.DispatchMessage(query);
    if (guard == nullptr || !query.GetConfirmEvent())
        return;
    m_commandStartMousePosition = position;
    m_commandArea = area;
    m_commandTarget = &topLevel;
    ResetKeyboardRepeat();
    ResetMouseRepeat();
    m_commandStartPosition = topLevel.GetPosition();
    m_commandStartSize = topLevel.GetSize();
    const AreaRule& rule = RuleOf(area);
    if (rule.begin != 0)
    {
        Message_GeometryUpdateByManager begin(rule.begin, area, eMouseButton(0), vec2::ZERO,
                                              vec2::ONE, true);
        topLevel.DispatchMessage(begin);
        if (guard != nullptr)
            topLevel.SetActiveGeomUpdateEvent(Following(rule.begin, 1), area);
    }
    if (m_focusRequestMarker == nullptr)
        ChangeKeyboardFocusTarget(*GetMouseOverTarget(), true, m_commandButton);
}

// The proposal goes to the component, which may change or refuse it.
void Manager::StepCommandMode(const vec2& position)
{
    Component& target = *m_commandTarget;
    const AreaRule& rule = RuleOf(m_commandArea);
    if (rule.begin == 0)
        return;
    const bool move = rule.begin == e_gue_move_begin;
    const vec2 moved = position - m_commandStartMousePosition;
    const vec2& start = m_commandStartPosition;
    const vec2& startSize = m_commandStartSize;
    const vec2 size =
        move ? target.GetSize() : target.CalcMinMaxClampedSize(startSize + rule.sizeSign * moved);
    const vec2& current = target.GetPosition();
    const vec2 newPosition(PlaceAlong(rule.x, current.x, start.x, startSize.x, size.x, moved.x),
                           PlaceAlong(rule.y, current.y, start.y, startSize.y, size.y, moved.y));

    const ComponentLink<> guard(&target);
    Message_GeometryUpdateByManager step(Following(rule.begin, 1), m_commandArea, m_commandButton,
                                         newPosition, size, true);
    target.DispatchMessage(step);
    if (guard == nullptr || !step.GetConfirmEvent())
        return;
    target.SetSize(step.GetNewSize());
    target.SetPosition(step.GetNewPosition());
    if (move)
        target.UpdateAbsolutePositionCache();
    else
        target.UpdateGeometry(true);
}

// Every call resets the command area and the repeats, also without a
// command-mode target.
void Manager::EndCommandMode()
{
    if (Component* const target = m_commandTarget)
    {
        target->SetActiveGeomUpdateEvent(eGeometryUpdateEvent(0), e_ca_client);
        const AreaRule& rule = RuleOf(m_commandArea);
        if (rule.begin != 0)
        {
            Message_GeometryUpdateByManager end(Following(rule.begin, 2), m_commandArea,
                                                eMouseButton(0), vec2::ZERO, vec2::ONE, true);
            target->DispatchMessage(end);
        }
    }
    m_commandTarget = nullptr;
    m_commandArea = e_ca_client;
    m_forceHitTest = true;
    m_hoverTime = 0.0;
    ResetKeyboardRepeat();
    ResetMouseRepeat();
}

void Manager::BreakCommandMode()
{
    if (m_commandTarget != nullptr)
        EndCommandMode();
}

} // namespace quillomard::gui
