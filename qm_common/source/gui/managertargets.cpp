// The manager's placeholder components and its input targets: activation,
// modal runs, mouse capture and keyboard focus.
#include "gui/managertargets.h"

#include "framework/application.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "gui/componentlink.h"
#include "gui/messages.h"

namespace quillomard::gui
{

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
    // False here means unhandled, the same answer the placeholder for no target gives.
    if (!m_applicationDispatch || m_application == nullptr)
        return false;
    return m_application->DispatchMessage(message);
}

// ---- Activation -------------------------------------------------------------------------------

void Manager::NotifyActivate(const WalkableList<Component>& components, bool byMouse,
                             const vec2& position)
{
    // Handlers run inside this loop and may delete components, so the list is walked with a Walk
    // and each receiver is watched by a link that turns null when it dies.
    WalkableList<Component>::Walk walk(components);
    while (Component* receiver = walk.Next())
    {
        const ComponentLink<> guard(receiver);
        // The component that was hit, if it is another than the receiver; null tells the receiver
        // that it was hit itself or that nothing was.
        Component* const clicked = m_topHit.component != receiver ? m_topHit.component : nullptr;
        // The position becomes relative to the receiver: (50, 40) on screen with the receiver at
        // (30, 10) arrives as (20, 30).
        Message_Activate message(byMouse, m_buttonEvents.clickedButton,
                                 position - receiver->GetAbsolutePosition(), clicked, true, true);
        receiver->DispatchMessage(message);
        // A receiver deleted by its own handler is skipped, and the rest of the branch is still
        // served.
        if (guard == nullptr)
            continue;
        // Read after the dispatch, so the handler has had its chance to decline the automatic
        // activation or the raising.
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
    const ComponentLink<> guard(&component);
    Message_Deactivate message(byMouse);
    // The message goes out while the component still counts as active; the state changes
    // afterwards, if the component has survived.
    component.DispatchMessage(message);
    if (guard != nullptr)
        component.SetActive(false);
}

void Manager::ActivateTopLevel(Component& component, bool bringToFront)
{
    if (!m_activationEnabled || !component.IsTopLevel())
        return;
    const ComponentLink<> guard(&component);
    // Capture and command mode belong to the old situation and end before any component is
    // deactivated.
    EndMouseCapture();
    EndCommandMode();
    NotifyDeactivate(m_allComponents, &component, false);
    // The adapter is handled apart from the component list, and is spared when it is itself the
    // one being activated.
    if (&component != m_applicationAdapter.Get())
        NotifyDeactivate(*m_applicationAdapter, false);
    if (guard == nullptr)
        return;
    // A branch of this one component goes through the click cache, so activation by code takes the
    // same path as activation by mouse.
    WalkableList<Component> branch;
    branch.PushBack(&component);
    SetupMouseClickedBranchCache(branch, eMouseButton(0));
    m_forceHitTest = true;
    NotifyActivate(m_currentClickedBranch, false, vec2::ZERO);
    if (guard == nullptr)
        return;
    component.ShowTopLevel(true, bringToFront);
    // The focus moves last, once the component is active and shown. The guard is asked again
    // because the calls before can run handlers that delete it.
    if (guard != nullptr)
        ChangeKeyboardFocusTarget(component, false, MouseButton_None);
}

void Manager::ActivateApplication()
{
    ActivateTopLevel(*m_applicationAdapter, false);
}

Component* Manager::GetActiveTopLevel() const
{
    // The first match in list order. The adapter is not in this list, so an active application
    // gives null here and has IsApplicationActive instead.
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
    // The target must be set before the activation. ChangeKeyboardFocusTarget sends the focus to
    // the null target when the choice lies outside the modal target, so with an older target still
    // in place the new component would not get it.
    PushModalTarget(component);
    ActivateTopLevel(component, true);
}

void Manager::RunModal(Application&)
{
    PushModalTarget(*m_applicationAdapter);
    ActivateApplication();
}

// One entry per component: a run of a component already on the stack moves
// its entry to the top, so a deleted component cannot leave a copy of itself
// behind as the next modal target.
void Manager::PushModalTarget(Component& component)
{
    // Running A while the stack is [A, B] gives [B, A], and ending A then returns to B.
    m_modalStack.RemoveAll(&component);
    m_modalStack.PushBack(&component);
    m_modalTarget = &component;
}

void Manager::EndModal(Component& component)
{
    // Only the current target can end its run. For a component further down the stack the call
    // does nothing, and its entry stays.
    if (&component != m_modalTarget)
        return;
    if (!m_modalStack.empty())
        m_modalStack.EraseAt(m_modalStack.size() - 1);
    // After the last run nothing is activated; the modal restriction is simply lifted.
    if (m_modalStack.empty())
    {
        m_modalTarget = nullptr;
        return;
    }
    // The earlier target is in force again before it is activated, for the same reason as in
    // RunModal.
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
    // False for every component while no run is on, so callers test m_modalTarget for null first.
    return &component.GetTopLevelAncestor() == m_modalTarget;
}

// ---- Mouse capture
// --------------------------------------------------------------------------------

bool Manager::RequestMouseCapture(Component& component)
{
    // A capture is never taken from its holder: another component gets false, and the holder gets
    // true without a second message.
    if (m_mouseCaptureTarget != nullptr)
        return m_mouseCaptureTarget == &component;
    if (m_commandTarget != nullptr)
        return false;
    if (m_modalTarget != nullptr && !IsModalTargetDescendant(component))
        return false;
    // Set before the message, so the handler already finds itself as the capture target.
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
    // Done even if nothing was captured: what lies under the mouse has to be found again, and the
    // hover time starts from zero.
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
    // Recorded for each permitted request, even if the call below leaves the focus where it is.
    m_focusRequestMarker = &component;
    ChangeKeyboardFocusTarget(component, false, MouseButton_None);
    // True means that the request was allowed. The focus may still have gone to an ancestor or
    // stayed where it was.
    return true;
}

void Manager::ReleaseKeyboardFocus(Component& component)
{
    // A component that has lost the focus meanwhile cannot take it from the new holder.
    if (m_keyboardFocusTarget == &component)
        ChangeKeyboardFocusTarget(*m_applicationAdapter, false, MouseButton_None);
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
    const ComponentLink<> candidateGuard(&candidate);

    // The candidate and every ancestor are asked; the first that wants the
    // focus takes it, and any that wants it with character data asks for them.
    Message_KeyboardQueryFocus query(byMouse, button, false, false);
    Component* choice = nullptr;
    bool characterData = false;
    for (Component* asked = &candidate; asked != nullptr; asked = asked->GetParent())
    {
        // A disabled component is passed over, but its ancestors are still asked.
        if (!asked->IsEnabled())
            continue;
        // One query object serves the whole chain, so both answers are reset for each component.
        // The adapter starts out wanting the focus, the others have to say so.
        query.SetWantFocus(asked == m_applicationAdapter.Get());
        query.SetNeedCharacterData(false);
        const ComponentLink<> askedGuard(asked);
        asked->DispatchMessage(query);
        // Without the component there is no way on to its parent.
        if (askedGuard == nullptr)
            break;
        if (!query.GetWantFocus())
            continue;
        // The walk goes on after the choice is made. If a panel wants the focus and its window
        // wants it with character data, the panel gets the focus and character mapping is switched
        // on.
        if (choice == nullptr)
            choice = asked;
        if (query.GetNeedCharacterData())
            characterData = true;
    }
    // A handler that took the chain apart leaves nothing to focus.
    if (candidateGuard == nullptr)
        return;
    if (!IsSelfOrAncestor(choice, candidate))
        choice = nullptr;

    if (choice == nullptr)
    {
        // Nobody wants the focus. Within the same top-level component it stays where it is, and
        // the comparison further down then ends the call; a move to another top-level component
        // leaves it with the null target.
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
    // Checked again here because a change can come from a click or an activation and not just from
    // RequestKeyboardFocus.
    if (m_modalTarget != nullptr && !IsModalTargetDescendant(*choice))
    {
        choice = m_nullTarget.Get();
        characterData = false;
    }
    if (choice == m_keyboardFocusTarget)
        return;

    // The handler for the lost focus may delete the component that is about to receive it; the
    // null target then steps in.
    const ComponentLink<> choiceGuard(&*choice);
    Component* const old = m_keyboardFocusTarget;
    old->SetFocused(false);
    Message_KeyboardFocus lost(false);
    old->DispatchMessage(lost);
    if (choiceGuard == nullptr)
        choice = m_nullTarget.Get();
    // Stored before the message, so the new holder already finds itself as the focus target in its
    // handler.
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
    // Also done without a keyboard. A key held down for the old target must not go on repeating
    // into the new one.
    ResetKeyboardRepeat();
}

} // namespace quillomard::gui
