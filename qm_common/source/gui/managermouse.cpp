// The manager's mouse dispatch: entering and leaving the window, moves and
// hover time, the wheel, buttons with double clicks and repeats, the
// activation of a clicked branch, the keyboard focus on a click and the cursor
// over the component under the mouse. Hit tests are in managerhittest.cpp,
// moving and resizing in managercommandmode.cpp.
//
// Handlers called on the way may delete any component: the manager then puts
// the null target in its place in the hit lists and targets, so every step
// reads the top hit and the targets again instead of keeping them.
#include "gui/manager.h"

#include "framework/mouse.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui/cursor.h"
#include "gui/managertargets.h"
#include "gui/messages.h"

namespace quillomard::gui
{

namespace
{

constexpr std::uint32_t kNumButtons = MouseButton_None;

// Turns a flag off for a scope and on again at its end, also when a handler
// throws.
class FlagOffSentry
{
public:
    explicit FlagOffSentry(bool& flag) : m_flag(flag) { m_flag = false; }
    ~FlagOffSentry() { m_flag = true; }
    FlagOffSentry(const FlagOffSentry&) = delete;
    FlagOffSentry& operator=(const FlagOffSentry&) = delete;

private:
    bool& m_flag;
};

} // namespace

void Manager::DispatchMouseEvents()
{
    Mouse& mouse = *m_mouse;

    // Outside the window (or moving only relatively) nothing is routed: the
    // components under the mouse are left, capture and command mode end.
    if (mouse.IsActiveRelativeMode() || !mouse.IsPositionInsideAppWindowClientArea())
    {
        for (std::uint32_t button = 0; button < kNumButtons; ++button)
            m_buttonsPressed[button] = mouse.ButtonPressed(eMouseButton(button)) != 0;
        if (m_commandTarget != nullptr)
            EndCommandMode();
        if (m_mouseCaptureTarget != nullptr)
            EndMouseCapture();
        if (m_mouseInside)
        {
            m_mouseInside = false;
            if (!mouse.IsActiveRelativeMode())
                DisplaySystemCursor(true);
            NotifyMouseExit(GetMousePosition());
        }
        return;
    }

    // Entering hit-tests at once and reports everything under the mouse as
    // entered.
    if (!m_mouseInside)
    {
        m_mouseInside = true;
        DisplaySystemCursor(m_showSystemCursor);
        InvalidateHitTestCache();
    }
    const vec2 position = GetMousePosition();
    bool moved = position != m_lastMousePosition;
    m_lastMousePosition = position;
    ProcessMouseButtons();
    const bool buttonWentDown = m_buttonEvents.downs > 0;

    // A capture takes the moves; any button event ends it and reaches nobody.
    if (m_mouseCaptureTarget != nullptr)
    {
        if (m_buttonEvents.transitions > 0)
            EndMouseCapture();
        else if (moved)
            NotifyMouseMove(*m_mouseCaptureTarget, position);
        return;
    }

    if (moved || buttonWentDown)
        m_hoverTime = 0.0;
    else
        m_hoverTime += m_frameTimeDelta;
    m_focusRequestMarker = nullptr;

    // Command mode takes the moves while its button is held; its release
    // ends it, and this frame goes on as an ordinary one.
    if (m_commandTarget != nullptr)
    {
        if (m_doubleClick.pending)
        {
            m_mouseButtonTarget = m_commandTarget;
            NotifyMouseButtons(position);
        }
        if (m_commandTarget != nullptr && mouse.ButtonPressed(m_commandButton) != 0)
        {
            if (moved)
                StepCommandMode(position);
            return;
        }
        EndCommandMode();
    }

    if (moved || m_forceHitTest)
    {
        m_forceHitTest = false;
        moved = true;
        HitTestCollect(position, m_currentHits, m_topHit);
        if (m_topHit.component != m_previousTopHit.component)
        {
            ResetMouseRepeat();
            ResetMouseDoubleClick();
        }
    }

    if (moved)
    {
        ExtractHitRecordDifferences();
        NotifyMouseOver(position);
        NotifyMouseMove(*GetMouseOverTarget(), position);
    }
    else if (m_hoverTime != 0.0)
    {
        NotifyMouseHover(*GetMouseOverTarget(), position);
    }

    // A click activates the clicked branch; activation from anywhere else
    // waits until it is done.
    if (buttonWentDown)
    {
        ExtractMouseClickedBranch();
        ExtractMouseClickedBranchDifferences();
        FlagOffSentry activation(m_activationEnabled);
        DispatchMouseClickToBranches(position);
    }

    const eCommandArea area = GetMouseOverTarget()->HitTestCommandArea(
        position - GetMouseOverTarget()->GetAbsolutePosition());
    SetupActiveCursor(*GetMouseOverTarget(), area, position);
    if (area != e_ca_client && m_buttonEvents.clickedButton != MouseButton_None)
        BeginCommandMode(GetMouseOverTarget()->GetTopLevelAncestor(), area, position);

    if (m_commandTarget == nullptr)
    {
        NotifyMouseWheel(*GetMouseOverTarget(), position);
        m_mouseButtonTarget = GetMouseOverTarget();
        NotifyMouseButtons(position);
        if (m_doubleClick.pending)
        {
            m_doubleClick.lastClickButton = MouseButton_None;
            m_doubleClick.pending = false;
        }
    }

    if (buttonWentDown && m_focusRequestMarker == nullptr &&
        GetMouseOverTarget() != m_keyboardFocusTarget)
        ChangeKeyboardFocusTarget(*GetMouseOverTarget(), true, m_buttonEvents.clickedButton);

    if (moved)
    {
        m_previousHits = m_currentHits;
        m_previousTopHit = m_topHit;
    }
    if (buttonWentDown)
    {
        m_previousClickedBranch.Assign(m_currentClickedBranch);
        m_lastClickedButton = m_buttonEvents.clickedButton;
    }
}

// ---- Buttons --------------------------------------------------------------------------------

void Manager::ProcessMouseButtons()
{
    MouseButtonEvents& events = m_buttonEvents;
    events.transitions = 0;
    events.downs = 0;
    events.clickedButton = MouseButton_None;
    for (std::uint32_t index = 0; index < kNumButtons; ++index)
    {
        const eMouseButton button = eMouseButton(index);
        const bool pressed = m_mouse->ButtonPressed(button) != 0;
        const bool down = m_mouse->ButtonDown(button) != 0;
        const bool up =
            !down && (m_mouse->ButtonUp(button) != 0 || (m_buttonsPressed[index] && !pressed));
        m_buttonsPressed[index] = pressed;
        events.down[index] = down;
        events.up[index] = up;
        if (down)
        {
            ++events.downs;
            if (events.clickedButton == MouseButton_None)
                events.clickedButton = button;
        }
        events.transitions += (down ? 1 : 0) + (up ? 1 : 0);
    }

    DoubleClickState& doubleClick = m_doubleClick;
    doubleClick.timer = static_cast<float>(doubleClick.timer + m_frameTimeDelta);
    MouseRepeatState& repeat = m_mouseRepeat;
    if (events.downs > 0)
    {
        repeat = MouseRepeatState{events.clickedButton, 0, 0.0f, 0.0f};
        // A second click of the same button in time is a double click; the
        // timer then stands at its end, so a third click is an ordinary one.
        const float doubleClickTime = static_cast<float>(m_doubleClickTime);
        if (events.downs == 1 && events.clickedButton == doubleClick.lastClickButton &&
            doubleClick.timer <= doubleClickTime)
        {
            doubleClick.pending = true;
            doubleClick.timer = doubleClickTime;
        }
        else if (events.downs == 1)
        {
            doubleClick.lastClickButton = events.clickedButton;
            doubleClick.pending = false;
            doubleClick.timer = 0.0f;
        }
        else
        {
            doubleClick.lastClickButton = MouseButton_None;
            doubleClick.pending = false;
        }
    }
    else if (repeat.button != MouseButton_None)
    {
        repeat.heldTime = static_cast<float>(repeat.heldTime + m_frameTimeDelta);
        if (m_mouse->ButtonPressed(repeat.button) != 0)
        {
            const float interval =
                static_cast<float>(repeat.count == 0 ? m_mouseRepeatDelay : m_mouseRepeatInterval);
            if (interval + repeat.lastRepeatTime <= repeat.heldTime)
            {
                repeat.lastRepeatTime = repeat.heldTime;
                ++repeat.count;
            }
        }
        else
        {
            repeat.button = MouseButton_None;
            repeat.count = 0;
        }
    }

    // After the window was activated or created, the first click (down to
    // the release) is dropped.
    if (m_swallowNextClick)
    {
        for (bool up : events.up)
            m_swallowNextClick = m_swallowNextClick && !up;
        ResetMouseButtonEvents();
    }
}

void Manager::ResetMouseButtonEvents()
{
    m_buttonEvents = MouseButtonEvents{0, 0, MouseButton_None, {}, {}};
    ResetMouseRepeat();
    ResetMouseDoubleClick();
}

void Manager::ResetMouseRepeat()
{
    m_mouseRepeat = MouseRepeatState{MouseButton_None, 0, 0.0f, 0.0f};
}

void Manager::ResetMouseDoubleClick()
{
    m_doubleClick = DoubleClickState{MouseButton_None, false, 0.0f};
}

// A repeat, a double click, or the downs and then the ups of the sample. The
// target is read again for every message: a handler may delete it.
void Manager::NotifyMouseButtons(const vec2& position)
{
    if (!m_mouseButtonTarget->IsEnabled())
        return;
    const auto send = [this, &position](eMouseButton button, bool down, bool doubleClick,
                                        unsigned int repeatCount)
    {
        Component& target = *m_mouseButtonTarget;
        Message_MouseButton message(button, down, doubleClick, repeatCount,
                                    position - target.GetAbsolutePosition());
        target.DispatchMessage(message);
    };
    if (m_mouseRepeat.count != 0)
    {
        send(m_mouseRepeat.button, true, false, m_mouseRepeat.count);
        return;
    }
    if (m_doubleClick.pending)
    {
        m_doubleClick.pending = false;
        send(m_doubleClick.lastClickButton, true, true, 0);
        return;
    }
    for (std::uint32_t button = 0; button < kNumButtons; ++button)
    {
        if (m_buttonEvents.down[button])
            send(eMouseButton(button), true, false, 0);
    }
    for (std::uint32_t button = 0; button < kNumButtons; ++button)
    {
        if (m_buttonEvents.up[button])
            send(eMouseButton(button), false, false, 0);
    }
}

// ---- Moves, hover, enter and exit, wheel -------------------------------------------------------

void Manager::NotifyMouseExit(const vec2& position)
{
    WalkableList<Component>::Walk walk(m_allComponents);
    while (Component* component = walk.Next())
        ReportMouseOver(*component, false, false, position);
    ReportMouseOver(*m_applicationAdapter, false, false, position);
}

// The records are read by index each time: a handler that deletes a listed
// component has the null target put in its place.
void Manager::NotifyMouseOver(const vec2& position)
{
    for (std::size_t i = 0; i < m_leftHits.size(); ++i)
        ReportMouseOver(*m_leftHits[i].component, false, false, position);
    for (std::size_t i = 0; i < m_enteredHits.size(); ++i)
    {
        const HitRecord entered = m_enteredHits[i];
        ReportMouseOver(*entered.component, true, !entered.hasHitDescendant, position);
    }
}

void Manager::ReportMouseOver(Component& component, bool over, bool direct, const vec2& position)
{
    direct = over && direct;
    if (over == component.IsMouseOver() && (!over || direct == component.IsMouseOverDirect()))
        return;
    component.SetMouseOver(over, direct);
    Message_MouseEnterExit message(over, direct, position - component.GetAbsolutePosition());
    component.DispatchMessage(message);
}

void Manager::NotifyMouseMove(Component& component, const vec2& position)
{
    Message_MouseMove message(false, 0.0, position - component.GetAbsolutePosition());
    component.DispatchMessage(message);
}

void Manager::NotifyMouseHover(Component& component, const vec2& position)
{
    Message_MouseMove message(true, m_hoverTime, position - component.GetAbsolutePosition());
    component.DispatchMessage(message);
}

// The delta goes out as the mouse reports it, whatever its size or sign. A
// receiver deleted by its own handler ends the chain.
void Manager::NotifyMouseWheel(Component& component, const vec2& position)
{
    const int delta = m_mouse->GetDeltaWheel();
    if (delta == 0)
        return;
    Message_MouseWheel message(delta);
    for (Component* receiver = &component; receiver != nullptr; receiver = receiver->GetParent())
    {
        if (!receiver->IsEnabled())
            continue;
        message.SetPosition(position - receiver->GetAbsolutePosition());
        const ComponentLink<> guard(receiver);
        if (receiver->DispatchMessage(message) || guard == nullptr)
            return;
    }
}

// ---- Clicked branches
// ----------------------------------------------------------------------------

void Manager::InvalidateMouseClickedBranchCache()
{
    m_previousClickedBranch.Clear();
    m_currentClickedBranch.Clear();
    m_deactivateList.Clear();
    m_activateList.Clear();
    m_lastClickedButton = MouseButton_None;
}

void Manager::SetupMouseClickedBranchCache(const WalkableList<Component>& branch,
                                           eMouseButton button)
{
    // Copied before the cache is cleared, in case the branch is one of its lists.
    const WalkableList<Component> clicked(branch);
    InvalidateMouseClickedBranchCache();
    m_previousClickedBranch.Assign(clicked);
    m_currentClickedBranch.Assign(clicked);
    m_lastClickedButton = button;
}

void Manager::ExtractMouseClickedBranch()
{
    m_currentClickedBranch.Clear();
    for (Component* c = GetMouseOverTarget(); c != nullptr; c = c->GetParent())
        m_currentClickedBranch.PushBack(c);
}

// A click with the button of the previous click activates only what that
// click did not; a click with another button activates the whole branch.
void Manager::ExtractMouseClickedBranchDifferences()
{
    m_activateList.Clear();
    m_deactivateList.Clear();
    const bool sameButton = m_buttonEvents.clickedButton == m_lastClickedButton;
    for (Component* component : m_currentClickedBranch)
    {
        if (!sameButton || !m_previousClickedBranch.Contains(component))
            m_activateList.PushBack(component);
    }
    for (Component* component : m_previousClickedBranch)
    {
        if (!m_currentClickedBranch.Contains(component))
            m_deactivateList.PushBack(component);
    }
}

void Manager::DispatchMouseClickToBranches(const vec2& position)
{
    NotifyDeactivate(m_deactivateList, nullptr, true);
    NotifyActivate(m_activateList, true, position);
}

void Manager::EraseFromMouseClickedBranchCache(Component& component)
{
    m_previousClickedBranch.Remove(&component);
    m_currentClickedBranch.Remove(&component);
    m_deactivateList.Remove(&component);
    m_activateList.Remove(&component);
}

// ---- Cursor
// ----------------------------------------------------------------------------------------

// An area beyond the ten known ones (a shader's own) shows the void cursor.
void Manager::SetupActiveCursor(Component& component, eCommandArea area, const vec2& position)
{
    Message_MouseQueryCursor query(area, position - component.GetAbsolutePosition(), nullptr);
    component.DispatchMessage(query);
    const Cursor* const answered = query.GetCursor();
    const std::size_t slot = area < kNumInternalCursors ? static_cast<std::size_t>(area) : 0;
    m_activeCursor = answered != nullptr ? answered : m_internalCursors[slot];
}

} // namespace quillomard::gui
