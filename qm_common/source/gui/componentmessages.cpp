// Component: the translation of messages into calls of the virtual handlers,
// and the handlers' defaults.
#include "gui/component.h"

namespace quillomard::gui
{

namespace
{

// Every call below names the Kind that belongs to the id of its case label; the switch on the id
// is what ties the two together here. The reference is used after the MessageView temporary is
// gone, so it has to refer to the message and not to anything the view holds.
template <typename Kind>
Kind& View(Message& message)
{
    return MessageView<Kind>(message).Get();
}

} // namespace

// Unpacks the message by its id, calls the matching handler and returns that handler's answer.
// Where a handler takes parameters by reference, the case copies the message's values into locals,
// passes those, and stores them back before returning, so the sender can read the handler's
// decision from the message.
bool Component::HandleMessage(Message& message)
{
    // The component also sees messages aimed at other handlers when it serves as a hook. These
    // must leave before the switch, or a key press meant for another component would run this
    // one's own OnKeyboardKey.
    if (message.target != static_cast<MessageHandler*>(this))
        return HandleMessageAsHook(message);

    switch (message.id)
    {
    case e_mid_service_command:
    {
        const auto& m = View<Message_ServiceCommand_ToolTip>(message);
        // The service is checked before its command, because a command ID means something only
        // within its service. The null test comes last and guards the dereference in the return
        // below.
        if (m.GetServiceID() != ToolTipServiceID ||
            m.GetServiceCommandID() != e_ttsc_query_params || m.GetToolTipParams() == nullptr)
            return false;
        return OnQueryToolTipParams(*m.GetToolTipParams());
    }
    case e_mid_command:
        return OnCommand(View<Message_Command>(message).GetCommandID());
    case e_mid_geometry_update_by_manager:
    {
        auto& m = View<Message_GeometryUpdateByManager>(message);
        // The local starts from the value in the message, so a handler that does not touch it
        // leaves the message as it was.
        bool confirm = m.GetConfirmEvent();
        const bool result =
            OnGeometryUpdateByManager(confirm, m.GetUpdateEvent(), m.GetCommandArea(),
                                      m.GetButtonCode(), m.GetNewPosition(), m.GetNewSize());
        // Stored whatever the handler answered: a handler can return false and still have changed
        // the confirmation.
        m.SetConfirmEvent(confirm);
        return result;
    }
    case e_mid_activate:
    {
        auto& m = View<Message_Activate>(message);
        // Both flags go through locals because OnActivate takes them by reference; the other
        // arguments are input only.
        bool autoBringToFront = m.GetAutoBringToFront();
        bool autoActivate = m.GetAutoActivate();
        const bool result = OnActivate(m.GetActivateByMouse(), m.GetButtonCode(), m.GetPosition(),
                                       m.GetClickedDescendant(), autoBringToFront, autoActivate);
        m.SetAutoBringToFront(autoBringToFront);
        m.SetAutoActivate(autoActivate);
        return result;
    }
    case e_mid_deactivate:
        return OnDeactivate(View<Message_Deactivate>(message).GetDeactivateByMouse());
    case e_mid_mouse_capture:
        return OnMouseCapture(View<Message_MouseCapture>(message).GetCaptureBegin());
    case e_mid_mouse_enter_exit:
    {
        const auto& m = View<Message_MouseEnterExit>(message);
        return OnMouseEnterExit(m.GetMouseEnter(), m.GetMouseOverDirect(), m.GetPosition());
    }
    case e_mid_mouse_query_cursor:
    {
        auto& m = View<Message_MouseQueryCursor>(message);
        // Seeded with the cursor already in the message, so a handler that makes no choice passes
        // on the earlier one instead of clearing it.
        const Cursor* cursor = m.GetCursor();
        const bool result = OnMouseQueryCursor(cursor, m.GetCommandArea(), m.GetPosition());
        m.SetCursor(cursor);
        return result;
    }
    case e_mid_mouse_move:
    {
        const auto& m = View<Message_MouseMove>(message);
        return OnMouseMove(m.GetHover(), m.GetHoverTimeSeconds(), m.GetPosition());
    }
    case e_mid_mouse_wheel:
    {
        const auto& m = View<Message_MouseWheel>(message);
        return OnMouseWheel(m.GetWheelDelta(), m.GetPosition());
    }
    case e_mid_mouse_button:
    {
        const auto& m = View<Message_MouseButton>(message);
        return OnMouseButton(m.GetButtonDown(), m.GetButtonCode(), m.GetDoubleClick(),
                             m.GetRepeatCount(), m.GetPosition());
    }
    case e_mid_keyboard_query_focus:
    {
        auto& m = View<Message_KeyboardQueryFocus>(message);
        // The answer to a focus query has two parts besides the return value: whether focus is
        // wanted and whether character data is needed. Both start from what the message holds.
        bool wantFocus = m.GetWantFocus();
        bool needCharacterData = m.GetNeedCharacterData();
        const bool result = OnKeyboardQueryFocus(m.GetFocusByMouse(), m.GetButtonCode(), wantFocus,
                                                 needCharacterData);
        m.SetWantFocus(wantFocus);
        m.SetNeedCharacterData(needCharacterData);
        return result;
    }
    case e_mid_keyboard_focus:
        return OnKeyboardFocus(View<Message_KeyboardFocus>(message).GetGotFocus());
    case e_mid_keyboard_key:
    {
        const auto& m = View<Message_KeyboardKey>(message);
        return OnKeyboardKey(m.GetKeyDown(), m.GetKeyCode(), m.GetRepeatCount(), m.GetCharData());
    }
    case e_mid_show:
        return OnMsgShow(View<Message_Show>(message).GetShow());
    case e_mid_show_children:
        return OnMsgShowChildren(View<Message_ShowChildren>(message).GetShow());
    case e_mid_show_descendants:
        return OnMsgShowDescendants(View<Message_ShowDescendants>(message).GetShow());
    case e_mid_enable:
        return OnMsgEnable(View<Message_Enable>(message).GetEnable());
    case e_mid_flags:
        return OnMsgFlags(View<Message_Flags>(message).GetFlags());
    case e_mid_flags_on_off:
    {
        const auto& m = View<Message_FlagsOnOff>(message);
        return OnMsgFlagsOnOff(m.GetFlags(), m.GetOn());
    }
    case e_mid_on_off:
        return OnMsgOnOff(View<Message_OnOff>(message).GetOn());
    case e_mid_select:
    {
        const auto& m = View<Message_Select>(message);
        return OnMsgSelect(m.GetSelect(), m.GetGroupID());
    }
    case e_mid_scroll:
    {
        const auto& m = View<Message_Scroll>(message);
        return OnMsgScroll(m.GetForward(), m.GetDistance(), m.GetOffset());
    }
    case e_mid_pre_command_execute:
        return OnMsgPreCommandExecute(View<Message_PreCommandExecute>(message).GetCommandID());
    case e_mid_send_command:
        // The handler takes no arguments, so no typed view is needed.
        return OnMsgSendCommand();
    default:
        // The provider-changed notice is for service providers and the
        // application; unknown ids are nobody's.
        return false;
    }
}

// Handles messages whose target is another handler. The target goes in as an extra first argument,
// which selects the overloads meant for hooks. Just wheel, button, focus query, focus and key
// messages have such an overload; a hook answers false to the rest, so a new kind of hooked
// message needs a case here as well as a handler.
bool Component::HandleMessageAsHook(Message& message)
{
    MessageHandler* const source = message.target;
    switch (message.id)
    {
    case e_mid_mouse_wheel:
    {
        const auto& m = View<Message_MouseWheel>(message);
        return OnMouseWheel(source, m.GetWheelDelta(), m.GetPosition());
    }
    case e_mid_mouse_button:
    {
        const auto& m = View<Message_MouseButton>(message);
        return OnMouseButton(source, m.GetButtonDown(), m.GetButtonCode(), m.GetDoubleClick(),
                             m.GetRepeatCount(), m.GetPosition());
    }
    case e_mid_keyboard_query_focus:
    {
        auto& m = View<Message_KeyboardQueryFocus>(message);
        // A hook gets the same write-back as the target, so it can change the focus answer on the
        // target's behalf.
        bool wantFocus = m.GetWantFocus();
        bool needCharacterData = m.GetNeedCharacterData();
        const bool result = OnKeyboardQueryFocus(source, m.GetFocusByMouse(), m.GetButtonCode(),
                                                 wantFocus, needCharacterData);
        m.SetWantFocus(wantFocus);
        m.SetNeedCharacterData(needCharacterData);
        return result;
    }
    case e_mid_keyboard_focus:
        return OnKeyboardFocus(source, View<Message_KeyboardFocus>(message).GetGotFocus());
    case e_mid_keyboard_key:
    {
        const auto& m = View<Message_KeyboardKey>(message);
        return OnKeyboardKey(source, m.GetKeyDown(), m.GetKeyCode(), m.GetRepeatCount(),
                             m.GetCharData());
    }
    default:
        return false;
    }
}

// A ready-made focus policy: focus is wanted unless a mouse button other than button 0 caused the
// query. By mouse with button 0 gives true, by mouse with button 1 gives false, and a query not
// caused by the mouse gives true whatever the button value. The default OnKeyboardQueryFocus does
// not apply it, so a handler that wants this policy calls it.
void Component::DefaultProcessQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                                         bool& needCharacterData)
{
    wantFocus = !(byMouse && button != eMouseButton(0));
    needCharacterData = false;
}

// ---- Handlers with a default of their own --------------------------------------------------

bool Component::OnCommand(unsigned int commandID)
{
    // Command 1 alone climbs the tree. Any other command, or a component without a parent, ends
    // here with false.
    if (commandID != 1 || m_parent == nullptr)
        return false;
    // A fresh message is sent, and the parent's answer becomes this one's. Parents that keep this
    // default pass the command on in turn, until one overrides OnCommand or the top is reached.
    Message_Command command(1);
    return SendMessageToParent(command);
}

bool Component::OnGeometryUpdateByManager(bool& confirm, eGeometryUpdateEvent event, eCommandArea,
                                          eMouseButton button, const vec2&, const vec2&)
{
    // Events other than the query leave confirm alone, so HandleMessage stores back the value it
    // read.
    if (event != e_gue_query)
        return false;
    // Button 0 confirms the update and any other button refuses it. The answer is true in both
    // cases; the refusal is carried by confirm.
    confirm = button == eMouseButton(0);
    return true;
}

bool Component::OnActivate(bool byMouse, eMouseButton button, const vec2&, Component*,
                           bool& autoBringToFront, bool& autoActivate)
{
    // With the mouse, button 0 sets both flags and any other button clears both. Without the mouse
    // the flags keep the values the message brought.
    if (byMouse)
    {
        autoActivate = button == eMouseButton(0);
        autoBringToFront = autoActivate;
    }
    return true;
}

bool Component::OnMouseQueryCursor(const Cursor*& cursor, eCommandArea area, const vec2&)
{
    // Outside the client area the cursor from the message stands, yet the answer is still true.
    if (area == e_ca_client)
        cursor = m_clientAreaCursor;
    return true;
}

bool Component::OnQueryToolTipParams(ToolTipParams& params)
{
    // Without a text, params stays untouched and the query counts as unanswered.
    if (m_toolTipText.empty())
        return false;
    params.valid = true;
    params.text = m_toolTipText;
    // The tool tip's area is the component's whole rectangle, taken at the moment of the query.
    params.areaPosition = m_absolutePosition;
    params.areaSize = m_size;
    return true;
}

bool Component::OnMsgShow(bool show)
{
    // The message ends in the same setter a direct caller would use, so both routes have the same
    // effect.
    SetVisible(show);
    return true;
}

bool Component::OnMsgShowChildren(bool show)
{
    // The component's own SetVisible is not called here; this message is about the children.
    PropagateVisibleToChildren(show);
    return true;
}

bool Component::OnMsgShowDescendants(bool show)
{
    PropagateVisibleToDescendants(show);
    return true;
}

bool Component::OnMsgEnable(bool enable)
{
    SetEnabled(enable);
    return true;
}

bool Component::OnMsgFlags(unsigned int flags)
{
    SetFlags(flags);
    return true;
}

bool Component::OnMsgFlagsOnOff(unsigned int flags, bool on)
{
    SetFlagsOnOff(flags, on);
    return true;
}

bool Component::OnMsgPreCommandExecute(unsigned int commandID)
{
    // Unlike OnCommand, this passes on every command ID, not just 1, and returns the parent's
    // answer.
    Message_PreCommandExecute notice(commandID);
    return SendMessageToParent(notice);
}

// ---- Handlers that answer false ---------------------------------------------------------------

bool Component::OnDeactivate(bool)
{
    return false;
}

bool Component::OnMouseCapture(bool)
{
    return false;
}

bool Component::OnMouseEnterExit(bool, bool, const vec2&)
{
    return false;
}

bool Component::OnMouseMove(bool, double, const vec2&)
{
    return false;
}

// The hook overload and the component's own are independent: neither default calls the other. A
// derived class that declares just one of them hides the other from name lookup in its own scope,
// but HandleMessage and HandleMessageAsHook still reach both through virtual dispatch.
bool Component::OnMouseWheel(MessageHandler*, int, const vec2&)
{
    return false;
}

bool Component::OnMouseWheel(int, const vec2&)
{
    return false;
}

bool Component::OnMouseButton(MessageHandler*, bool, eMouseButton, bool, unsigned int, const vec2&)
{
    return false;
}

bool Component::OnMouseButton(bool, eMouseButton, bool, unsigned int, const vec2&)
{
    return false;
}

bool Component::OnKeyboardQueryFocus(MessageHandler*, bool, eMouseButton, bool&, bool&)
{
    return false;
}

// The two references stay untouched, so the message keeps the focus answers it arrived with.
bool Component::OnKeyboardQueryFocus(bool, eMouseButton, bool&, bool&)
{
    return false;
}

bool Component::OnKeyboardFocus(MessageHandler*, bool)
{
    return false;
}

bool Component::OnKeyboardFocus(bool)
{
    return false;
}

bool Component::OnKeyboardKey(MessageHandler*, bool, eKey, unsigned int, char)
{
    return false;
}

bool Component::OnKeyboardKey(bool, eKey, unsigned int, char)
{
    return false;
}

bool Component::OnMsgOnOff(bool)
{
    return false;
}

bool Component::OnMsgSelect(bool, unsigned int)
{
    return false;
}

bool Component::OnMsgScroll(bool, eScrollDistance, int)
{
    return false;
}

bool Component::OnMsgSendCommand()
{
    return false;
}

} // namespace quillomard::gui
