// The manager's placeholder components and its input targets: activation,
// modal runs, mouse capture, keyboard focus and the end of command mode.
#include "gui/managertargets.h"

#include "framework/application.h"
#include "framework/keyboard.h"
#include "gui/managerlifeguard.h"
#include "gui/messages.h"

namespace quillomard::gui
{

namespace
{

constexpr eMouseButton kNoButton = eMouseButton(5);
constexpr eKey kNoKey = eKey(105);

} // namespace

// ---- Placeholders ---------------------------------------------------------------------------

Manager::NullTarget::NullTarget()
{
    SetDefaultCommandArea(e_ca_void);
}

bool Manager::NullTarget::HandleMessage(Message&)
{
    return false;
}

Manager::ComponentToApplicationAdapter::ComponentToApplicationAdapter()
{
    SetDefaultCommandArea(e_ca_void);
}

bool Manager::ComponentToApplicationAdapter::HandleMessage(Message& message)
{
    if (!m_applicationDispatch || m_application == nullptr)
        return false;
    return m_application->DispatchMessage(message);
}

// ---- Activation -------------------------------------------------------------------------------

void Manager::NotifyActivate(const WalkableList<Component>& components, bool byMouse,
                             const vec2& position)
{
    WalkableList<Component>::Walk walk(components);
    while (Component* receiver = walk.Next())
    {
        LifeGuard guard(*this, *receiver);
        Component* const clicked = m_topHit.component != receiver ? m_topHit.component : nullptr;
        Message_Activate message(byMouse, m_buttonEvents.clickedButton,
                                 position - receiver->GetAbsolutePosition(), clicked, true, true);
        receiver->DispatchMessage(message);
        if (!guard.Alive())
            continue;
        if (message.GetAutoActivate())
            receiver->SetActive(true);
        if (receiver->IsTopLevel() && message.GetAutoBringToFront())
            BringToFront(*receiver);
    }
}

void Manager::NotifyDeactivate(const WalkableList<Component>& components, Component* except,
                               bool byMouse)
{
    WalkableList<Component>::Walk walk(components);
    while (Component* receiver = walk.Next())
    {
        if (receiver != except)
            NotifyDeactivate(*receiver, byMouse);
    }
}

void Manager::NotifyDeactivate(Component& component, bool byMouse)
{
    LifeGuard guard(*this, component);
    Message_Deactivate message(byMouse);
    component.DispatchMessage(message);
    if (guard.Alive())
        component.SetActive(false);
}

void Manager::ActivateTopLevel(Component& component, bool bringToFront)
{
    if (!m_activationEnabled || !component.IsTopLevel())
        return;
    LifeGuard guard(*this, component);
    EndMouseCapture();
    EndCommandMode();
    NotifyDeactivate(m_allComponents, &component, false);
    if (&component != m_applicationAdapter.Get())
        NotifyDeactivate(*m_applicationAdapter, false);
    if (!guard.Alive())
        return;
    SetupMouseClickedBranchCache(component, eMouseButton(0));
    m_forceHitTest = true;
    NotifyActivate(m_currentClickedBranch, false, vec2::ZERO);
    if (!guard.Alive())
        return;
    component.ShowTopLevel(true, bringToFront);
    if (guard.Alive())
        ChangeKeyboardFocusTarget(component, false, kNoButton);
}

void Manager::ActivateApplication()
{
    ActivateTopLevel(*m_applicationAdapter, false);
}

Component* Manager::GetActiveTopLevel() const
{
    for (Component* component : m_topLevel)
    {
        if (component->IsVisible() && component->IsActive())
            return component;
    }
    return nullptr;
}

bool Manager::IsApplicationActive() const
{
    return m_applicationAdapter->IsActive();
}

// ---- Modal runs ---------------------------------------------------------------------------------

void Manager::RunModal(Component& component)
{
    if (!component.IsTopLevel())
        return;
    m_modalTarget = &component;
    m_modalStack.PushBack(&component);
    ActivateTopLevel(component, true);
}

void Manager::RunModal(Application&)
{
    m_modalTarget = m_applicationAdapter.Get();
    m_modalStack.PushBack(m_modalTarget);
    ActivateApplication();
}

void Manager::EndModal(Component& component)
{
    if (&component != m_modalTarget)
        return;
    if (!m_modalStack.empty())
        m_modalStack.EraseAt(m_modalStack.size() - 1);
    if (m_modalStack.empty())
    {
        m_modalTarget = nullptr;
        return;
    }
    m_modalTarget = m_modalStack.back();
    if (m_modalTarget == m_applicationAdapter.Get())
        ActivateApplication();
    else
        ActivateTopLevel(*m_modalTarget, true);
}

void Manager::EndModal(Application&)
{
    EndModal(*m_applicationAdapter);
}

bool Manager::IsModalTargetDescendant(Component& component) const
{
    return &component.GetTopLevelAncestor() == m_modalTarget;
}

// ---- Mouse capture
// --------------------------------------------------------------------------------

bool Manager::RequestMouseCapture(Component& component)
{
    if (m_mouseCaptureTarget != nullptr)
        return m_mouseCaptureTarget == &component;
    if (m_commandTarget != nullptr)
        return false;
    if (m_modalTarget != nullptr && !IsModalTargetDescendant(component))
        return false;
    m_mouseCaptureTarget = &component;
    Message_MouseCapture begin(true);
    component.DispatchMessage(begin);
    return true;
}

void Manager::ReleaseMouseCapture(Component& component)
{
    if (m_mouseCaptureTarget == &component)
        EndMouseCapture();
}

bool Manager::RequestMouseCapture(Application&)
{
    return RequestMouseCapture(*m_applicationAdapter);
}

void Manager::ReleaseMouseCapture(Application&)
{
    ReleaseMouseCapture(*m_applicationAdapter);
}

void Manager::EndMouseCapture()
{
    if (Component* const target = m_mouseCaptureTarget)
    {
        Message_MouseCapture end(false);
        target->DispatchMessage(end);
        m_mouseCaptureTarget = nullptr;
    }
    m_forceHitTest = true;
    m_hoverTime = 0.0;
}

// ---- Keyboard focus
// ---------------------------------------------------------------------------------

bool Manager::RequestKeyboardFocus(Component& component)
{
    if (m_commandTarget != nullptr && !m_commandTarget->IsAncestorOf(component))
        return false;
    if (m_modalTarget != nullptr && !IsModalTargetDescendant(component))
        return false;
    m_focusRequestMarker = &component;
    ChangeKeyboardFocusTarget(component, false, kNoButton);
    return true;
}

void Manager::ReleaseKeyboardFocus(Component& component)
{
    if (m_keyboardFocusTarget == &component)
        ChangeKeyboardFocusTarget(*m_applicationAdapter, false, kNoButton);
}

bool Manager::RequestKeyboardFocus(Application&)
{
    return RequestKeyboardFocus(*m_applicationAdapter);
}

namespace
{

bool IsSelfOrAncestor(const Component* candidate, const Component& of)
{
    return candidate == &of || (candidate != nullptr && candidate->IsAncestorOf(of));
}

} // namespace

void Manager::ChangeKeyboardFocusTarget(Component& candidate, bool byMouse, eMouseButton button)
{
    if (&candidate == m_keyboardFocusTarget)
        return;
    LifeGuard candidateGuard(*this, candidate);

    // The candidate and every ancestor are asked; the first that wants the
    // focus takes it, and any that wants it with character data asks for them.
    Message_KeyboardQueryFocus query(byMouse, button, false, false);
    Component* choice = nullptr;
    bool characterData = false;
    for (Component* asked = &candidate; asked != nullptr; asked = asked->GetParent())
    {
        if (!asked->IsEnabled())
            continue;
        query.SetWantFocus(asked == m_applicationAdapter.Get());
        query.SetNeedCharacterData(false);
        LifeGuard askedGuard(*this, *asked);
        asked->DispatchMessage(query);
        if (!askedGuard.Alive())
            break;
        if (!query.GetWantFocus())
            continue;
        if (choice == nullptr)
            choice = asked;
        if (query.GetNeedCharacterData())
            characterData = true;
    }
    // A handler that took the chain apart leaves nothing to focus.
    if (!candidateGuard.Alive())
        return;
    if (!IsSelfOrAncestor(choice, candidate))
        choice = nullptr;

    if (choice == nullptr)
    {
        if (&candidate.GetTopLevelAncestor() == &m_keyboardFocusTarget->GetTopLevelAncestor())
        {
            choice = m_keyboardFocusTarget;
        }
        else
        {
            choice = m_nullTarget.Get();
            characterData = false;
        }
    }
    if (m_modalTarget != nullptr && !IsModalTargetDescendant(*choice))
    {
        choice = m_nullTarget.Get();
        characterData = false;
    }
    if (choice == m_keyboardFocusTarget)
        return;

    LifeGuard choiceGuard(*this, *choice);
    Component* const old = m_keyboardFocusTarget;
    old->SetFocused(false);
    Message_KeyboardFocus lost(false);
    old->DispatchMessage(lost);
    if (!choiceGuard.Alive())
        choice = m_nullTarget.Get();
    m_keyboardFocusTarget = choice;
    m_characterData = characterData;
    choice->SetFocused(true);
    Message_KeyboardFocus got(true);
    choice->DispatchMessage(got);
    SetupKeyboardForFocusTarget();
}

void Manager::SetupKeyboardForFocusTarget()
{
    if (m_keyboard != nullptr)
        m_keyboard->EnableCharacterMapping(m_characterData);
    ResetKeyboardRepeat();
}

// ---- Command mode and repeats
// --------------------------------------------------------------------------

void Manager::EndCommandMode()
{
    if (Component* const target = m_commandTarget)
    {
        target->SetActiveGeomUpdateEvent(eGeometryUpdateEvent(0), e_ca_client);
        const eCommandArea area = m_commandArea;
        if (area == e_ca_caption || (area >= e_ca_edge_top && area <= e_ca_corner_bottom_right))
        {
            Message_GeometryUpdateByManager end(area == e_ca_caption ? e_gue_move_end
                                                                     : e_gue_resize_end,
                                                area, eMouseButton(0), vec2::ZERO, vec2::ONE, true);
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

void Manager::ResetKeyboardRepeat()
{
    m_keyRepeat = KeyRepeatState{kNoKey, 0, 0, 0.0f, 0.0f};
}

void Manager::ResetMouseRepeat()
{
    m_mouseRepeat = MouseRepeatState{kNoButton, 0, 0.0f, 0.0f};
}

void Manager::ResetMouseDoubleClick()
{
    m_doubleClick = DoubleClickState{kNoButton, false, 0.0f};
}

// ---- Caches of the mouse dispatch
// -----------------------------------------------------------------------

void Manager::InvalidateMouseClickedBranchCache()
{
    m_previousClickedBranch.Clear();
    m_currentClickedBranch.Clear();
    m_deactivateList.Clear();
    m_activateList.Clear();
    m_lastClickedButton = kNoButton;
}

void Manager::SetupMouseClickedBranchCache(Component& component, eMouseButton button)
{
    InvalidateMouseClickedBranchCache();
    m_previousClickedBranch.PushBack(&component);
    m_currentClickedBranch.PushBack(&component);
    m_lastClickedButton = button;
}

void Manager::NullifyHitTestCache(HitRecord& record, Component& component)
{
    if (record.component == &component)
        record.component = m_nullTarget.Get();
}

void Manager::NullifyHitTestCache(std::vector<HitRecord>& records, Component& component)
{
    for (HitRecord& record : records)
        NullifyHitTestCache(record, component);
}

void Manager::EraseFromHitTestCache(Component& component)
{
    NullifyHitTestCache(m_currentHits, component);
    NullifyHitTestCache(m_previousHits, component);
    NullifyHitTestCache(m_leftHits, component);
    NullifyHitTestCache(m_enteredHits, component);
    NullifyHitTestCache(m_topHit, component);
    NullifyHitTestCache(m_previousTopHit, component);
}

void Manager::EraseFromMouseClickedBranchCache(Component& component)
{
    m_previousClickedBranch.Remove(&component);
    m_currentClickedBranch.Remove(&component);
    m_deactivateList.Remove(&component);
    m_activateList.Remove(&component);
}

} // namespace quillomard::gui
