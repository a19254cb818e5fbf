// The kinds of GUI message: thin views of the Message record (message.h).
//
// Each kind's constructor sets its id and fills its slots through its setters,
// so the word storage rules of Message hold for every kind; the getters and
// setters give the slots names and types. Request kinds carry answer fields
// that the receiver sets before it returns (WantFocus, Cursor, ConfirmEvent,
// AutoActivate, the tool-tip parameters...).
#pragma once

#include "gui/message.h"
#include "mathtools/vector2.h"

#include <cstdint>
#include <string>

namespace quillomard
{
// Input codes of the input-device model; the GUI stores them as words and
// uses mouse button 5 and key 105 for "none".
enum eMouseButton : std::uint32_t;
enum eKey : std::uint32_t;
} // namespace quillomard

namespace quillomard::gui
{

class Component;
class Cursor;

// Where a command acts on a component: 2 moves it, 3 to 10 resize it.
enum eCommandArea : std::uint32_t
{
    e_ca_void = 0,
    e_ca_client = 1,
    e_ca_caption = 2,
    e_ca_edge_top = 3,
    e_ca_edge_bottom = 4,
    e_ca_edge_left = 5,
    e_ca_edge_right = 6,
    e_ca_corner_top_left = 7,
    e_ca_corner_top_right = 8,
    e_ca_corner_bottom_left = 9,
    e_ca_corner_bottom_right = 10,
};

// Steps of the manager's move and resize commands. The query is sent with
// ConfirmEvent false and the receiver sets it to agree; moving and resizing
// carry the proposed geometry and are applied only when ConfirmEvent stays
// true.
enum eGeometryUpdateEvent : std::uint32_t
{
    e_gue_query = 1,
    e_gue_move_begin = 2,
    e_gue_moving = 3,
    e_gue_move_end = 4,
    e_gue_resize_begin = 5,
    e_gue_resizing = 6,
    e_gue_resize_end = 7,
};

// How far a scroll message goes; Forward gives the sign of every step.
enum eScrollDistance : std::uint32_t
{
    e_sd_step = 0,
    e_sd_page = 1,
    // Forward to the end, backward to the start.
    e_sd_all = 2,
    e_sd_offset = 3,
};

// The tool-tip service and its commands.
inline constexpr std::uint32_t ToolTipServiceID = 1;
enum eToolTipServiceCommand : std::uint32_t
{
    // To the service, no parameters: forget the component asked last, so its
    // tip is asked for again.
    e_ttsc_tip_changed = 2,
    // From the service to the component under the mouse, with ToolTipParams.
    e_ttsc_query_params = 5,
};

// Request and answer of the tool-tip query. The asker clears valid, sets
// placeBelowCursor, presets position and areaPosition to the mouse position,
// areaSize to (1,1) and minimumSize to (0,0); a component that answers sets
// valid, the text and its own absolute position and size.
struct ToolTipParams
{
    bool valid = false;
    bool placeBelowCursor = false;
    std::string text;
    // Window coordinates.
    vec2 position = vec2::ZERO;
    vec2 areaPosition = vec2::ZERO;
    vec2 areaSize = vec2::ZERO;
    vec2 minimumSize = vec2::ZERO;
};

// The mouse position of the positional kinds, in float slots 0 and 1,
// relative to the receiving component. Holds no data of its own.
template <typename Kind>
class MessagePosition
{
public:
    vec2 GetPosition() const
    {
        const Message& m = static_cast<const Kind&>(*this);
        return vec2(m.floats[0], m.floats[1]);
    }
    void SetPosition(const vec2& position)
    {
        Message& m = static_cast<Kind&>(*this);
        m.floats[0] = position.x;
        m.floats[1] = position.y;
    }
};

class Message_ServiceBase : public Message
{
public:
    unsigned int GetServiceID() const { return GetWordUInt(0); }
    void SetServiceID(unsigned int serviceID) { SetWordUInt(0, serviceID); }

protected:
    Message_ServiceBase(std::uint32_t id_, unsigned int serviceID) : Message(id_)
    {
        SetServiceID(serviceID);
    }
};

// Broadcast by the manager after a service's provider changed.
class Message_ServiceProviderChanged : public Message_ServiceBase
{
public:
    explicit Message_ServiceProviderChanged(unsigned int serviceID = 0)
        : Message_ServiceBase(e_mid_service_provider_changed, serviceID)
    {
    }
};

class Message_ServiceCommand : public Message_ServiceBase
{
public:
    explicit Message_ServiceCommand(unsigned int serviceID = 0, unsigned int serviceCommandID = 0)
        : Message_ServiceBase(e_mid_service_command, serviceID)
    {
        SetServiceCommandID(serviceCommandID);
    }

    unsigned int GetServiceCommandID() const { return GetWordUInt(1); }
    void SetServiceCommandID(unsigned int commandID) { SetWordUInt(1, commandID); }
};

class Message_ServiceCommand_ToolTip : public Message_ServiceCommand
{
public:
    explicit Message_ServiceCommand_ToolTip(unsigned int serviceCommandID = 0,
                                            ToolTipParams* params = nullptr)
        : Message_ServiceCommand(ToolTipServiceID, serviceCommandID)
    {
        SetToolTipParams(params);
    }

    ToolTipParams* GetToolTipParams() const { return static_cast<ToolTipParams*>(pointers[0]); }
    void SetToolTipParams(ToolTipParams* params) { pointers[0] = params; }
};

class Message_Command : public Message
{
public:
    explicit Message_Command(unsigned int commandID) : Message(e_mid_command)
    {
        SetCommandID(commandID);
    }

    unsigned int GetCommandID() const { return GetWordUInt(0); }
    void SetCommandID(unsigned int commandID) { SetWordUInt(0, commandID); }
};

class Message_GeometryUpdateByManager : public Message
{
public:
    explicit Message_GeometryUpdateByManager(eGeometryUpdateEvent updateEvent = e_gue_query,
                                             eCommandArea commandArea = e_ca_caption,
                                             eMouseButton buttonCode = eMouseButton(0),
                                             const vec2& newPosition = vec2::ZERO,
                                             const vec2& newSize = vec2::ONE,
                                             bool confirmEvent = true)
        : Message(e_mid_geometry_update_by_manager)
    {
        SetUpdateEvent(updateEvent);
        SetCommandArea(commandArea);
        SetButtonCode(buttonCode);
        SetConfirmEvent(confirmEvent);
        SetNewPosition(newPosition);
        SetNewSize(newSize);
    }

    eGeometryUpdateEvent GetUpdateEvent() const { return GetWordEnum<eGeometryUpdateEvent>(0); }
    void SetUpdateEvent(eGeometryUpdateEvent updateEvent) { SetWordEnum(0, updateEvent); }
    eCommandArea GetCommandArea() const { return GetWordEnum<eCommandArea>(1); }
    void SetCommandArea(eCommandArea commandArea) { SetWordEnum(1, commandArea); }
    eMouseButton GetButtonCode() const { return GetWordEnum<eMouseButton>(2); }
    void SetButtonCode(eMouseButton buttonCode) { SetWordEnum(2, buttonCode); }
    // Answer: the receiver agrees to the query, or lets a proposed change happen.
    bool GetConfirmEvent() const { return GetWordBool(3); }
    void SetConfirmEvent(bool confirm) { SetWordBool(3, confirm); }
    vec2 GetNewPosition() const { return vec2(floats[0], floats[1]); }
    void SetNewPosition(const vec2& position)
    {
        floats[0] = position.x;
        floats[1] = position.y;
    }
    vec2 GetNewSize() const { return vec2(floats[2], floats[3]); }
    void SetNewSize(const vec2& size)
    {
        floats[2] = size.x;
        floats[3] = size.y;
    }
};

class Message_Activate : public Message, public MessagePosition<Message_Activate>
{
public:
    explicit Message_Activate(bool activateByMouse = false,
                              eMouseButton buttonCode = eMouseButton(0),
                              const vec2& position = vec2::ZERO,
                              Component* clickedDescendant = nullptr, bool autoBringToFront = true,
                              bool autoActivate = true)
        : Message(e_mid_activate)
    {
        SetActivateByMouse(activateByMouse);
        SetButtonCode(buttonCode);
        SetAutoBringToFront(autoBringToFront);
        SetAutoActivate(autoActivate);
        SetClickedDescendant(clickedDescendant);
        SetPosition(position);
    }

    bool GetActivateByMouse() const { return GetWordBool(0); }
    void SetActivateByMouse(bool byMouse) { SetWordBool(0, byMouse); }
    eMouseButton GetButtonCode() const { return GetWordEnum<eMouseButton>(1); }
    void SetButtonCode(eMouseButton buttonCode) { SetWordEnum(1, buttonCode); }
    // Answer: when left true, a top-level receiver is brought to the front.
    bool GetAutoBringToFront() const { return GetWordBool(2); }
    void SetAutoBringToFront(bool autoBringToFront) { SetWordBool(2, autoBringToFront); }
    // Answer: when left true, the manager activates the receiver.
    bool GetAutoActivate() const { return GetWordBool(3); }
    void SetAutoActivate(bool autoActivate) { SetWordBool(3, autoActivate); }
    // The component under the mouse, null when that is the receiver itself.
    Component* GetClickedDescendant() const { return static_cast<Component*>(pointers[0]); }
    void SetClickedDescendant(Component* descendant) { pointers[0] = descendant; }
};

class Message_Deactivate : public Message
{
public:
    explicit Message_Deactivate(bool deactivateByMouse = false) : Message(e_mid_deactivate)
    {
        SetDeactivateByMouse(deactivateByMouse);
    }

    bool GetDeactivateByMouse() const { return GetWordBool(0); }
    void SetDeactivateByMouse(bool byMouse) { SetWordBool(0, byMouse); }
};

class Message_MouseCapture : public Message
{
public:
    explicit Message_MouseCapture(bool captureBegin = true) : Message(e_mid_mouse_capture)
    {
        SetCaptureBegin(captureBegin);
    }

    bool GetCaptureBegin() const { return GetWordBool(0); }
    void SetCaptureBegin(bool begin) { SetWordBool(0, begin); }
};

class Message_MouseEnterExit : public Message, public MessagePosition<Message_MouseEnterExit>
{
public:
    explicit Message_MouseEnterExit(bool mouseEnter = true, bool mouseOverDirect = true,
                                    const vec2& position = vec2::ZERO)
        : Message(e_mid_mouse_enter_exit)
    {
        SetMouseEnter(mouseEnter);
        SetMouseOverDirect(mouseOverDirect);
        SetPosition(position);
    }

    bool GetMouseEnter() const { return GetWordBool(0); }
    void SetMouseEnter(bool enter) { SetWordBool(0, enter); }
    // False whenever MouseEnter is false.
    bool GetMouseOverDirect() const { return GetWordBool(1); }
    void SetMouseOverDirect(bool overDirect) { SetWordBool(1, overDirect); }
};

class Message_MouseQueryCursor : public Message, public MessagePosition<Message_MouseQueryCursor>
{
public:
    explicit Message_MouseQueryCursor(eCommandArea commandArea = e_ca_void,
                                      const vec2& position = vec2::ZERO,
                                      const Cursor* cursor = nullptr)
        : Message(e_mid_mouse_query_cursor)
    {
        SetCommandArea(commandArea);
        SetCursor(cursor);
        SetPosition(position);
    }

    eCommandArea GetCommandArea() const { return GetWordEnum<eCommandArea>(0); }
    void SetCommandArea(eCommandArea commandArea) { SetWordEnum(0, commandArea); }
    // Answer: the cursor to show over the receiver.
    const Cursor* GetCursor() const { return static_cast<const Cursor*>(pointers[0]); }
    void SetCursor(const Cursor* cursor) { pointers[0] = const_cast<Cursor*>(cursor); }
};

// Hover false for a move; true, with the time the mouse has rested, for a
// hover report.
class Message_MouseMove : public Message, public MessagePosition<Message_MouseMove>
{
public:
    explicit Message_MouseMove(bool hover = false, double hoverTimeSeconds = 0.0,
                               const vec2& position = vec2::ZERO)
        : Message(e_mid_mouse_move)
    {
        SetHover(hover);
        SetHoverTimeSeconds(hoverTimeSeconds);
        SetPosition(position);
    }

    bool GetHover() const { return GetWordBool(0); }
    void SetHover(bool hover) { SetWordBool(0, hover); }
    double GetHoverTimeSeconds() const { return doubles[0]; }
    void SetHoverTimeSeconds(double seconds) { doubles[0] = seconds; }
};

class Message_MouseWheel : public Message, public MessagePosition<Message_MouseWheel>
{
public:
    explicit Message_MouseWheel(int wheelDelta = 0, const vec2& position = vec2::ZERO)
        : Message(e_mid_mouse_wheel)
    {
        SetWheelDelta(wheelDelta);
        SetPosition(position);
    }

    int GetWheelDelta() const { return GetWordInt(0); }
    void SetWheelDelta(int delta) { SetWordInt(0, delta); }
};

// RepeatCount is 0 for the real press and counts the manager's repeats while
// the button is held.
class Message_MouseButton : public Message, public MessagePosition<Message_MouseButton>
{
public:
    explicit Message_MouseButton(eMouseButton buttonCode = eMouseButton(0), bool buttonDown = true,
                                 bool doubleClick = false, unsigned int repeatCount = 0,
                                 const vec2& position = vec2::ZERO)
        : Message(e_mid_mouse_button)
    {
        SetButtonCode(buttonCode);
        SetButtonDown(buttonDown);
        SetDoubleClick(doubleClick);
        SetRepeatCount(repeatCount);
        SetPosition(position);
    }

    eMouseButton GetButtonCode() const { return GetWordEnum<eMouseButton>(0); }
    void SetButtonCode(eMouseButton buttonCode) { SetWordEnum(0, buttonCode); }
    bool GetButtonDown() const { return GetWordBool(1); }
    void SetButtonDown(bool down) { SetWordBool(1, down); }
    bool GetDoubleClick() const { return GetWordBool(2); }
    void SetDoubleClick(bool doubleClick) { SetWordBool(2, doubleClick); }
    unsigned int GetRepeatCount() const { return GetWordUInt(3); }
    void SetRepeatCount(unsigned int count) { SetWordUInt(3, count); }
};

class Message_KeyboardQueryFocus : public Message
{
public:
    explicit Message_KeyboardQueryFocus(bool focusByMouse = true,
                                        eMouseButton buttonCode = eMouseButton(0),
                                        bool wantFocus = true, bool needCharacterData = false)
        : Message(e_mid_keyboard_query_focus)
    {
        SetFocusByMouse(focusByMouse);
        SetButtonCode(buttonCode);
        SetWantFocus(wantFocus);
        SetNeedCharacterData(needCharacterData);
    }

    bool GetFocusByMouse() const { return GetWordBool(0); }
    void SetFocusByMouse(bool byMouse) { SetWordBool(0, byMouse); }
    eMouseButton GetButtonCode() const { return GetWordEnum<eMouseButton>(1); }
    void SetButtonCode(eMouseButton buttonCode) { SetWordEnum(1, buttonCode); }
    // Answers.
    bool GetWantFocus() const { return GetWordBool(2); }
    void SetWantFocus(bool want) { SetWordBool(2, want); }
    bool GetNeedCharacterData() const { return GetWordBool(3); }
    void SetNeedCharacterData(bool need) { SetWordBool(3, need); }
};

class Message_KeyboardFocus : public Message
{
public:
    explicit Message_KeyboardFocus(bool gotFocus = true) : Message(e_mid_keyboard_focus)
    {
        SetGotFocus(gotFocus);
    }

    bool GetGotFocus() const { return GetWordBool(0); }
    void SetGotFocus(bool got) { SetWordBool(0, got); }
};

class Message_KeyboardKey : public Message
{
public:
    explicit Message_KeyboardKey(eKey keyCode = eKey(0), bool keyDown = true,
                                 unsigned int repeatCount = 0, char charData = 0)
        : Message(e_mid_keyboard_key)
    {
        SetKeyCode(keyCode);
        SetKeyDown(keyDown);
        SetRepeatCount(repeatCount);
        SetCharData(charData);
    }

    eKey GetKeyCode() const { return GetWordEnum<eKey>(0); }
    void SetKeyCode(eKey keyCode) { SetWordEnum(0, keyCode); }
    bool GetKeyDown() const { return GetWordBool(1); }
    void SetKeyDown(bool down) { SetWordBool(1, down); }
    unsigned int GetRepeatCount() const { return GetWordUInt(2); }
    void SetRepeatCount(unsigned int count) { SetWordUInt(2, count); }
    char GetCharData() const { return GetWordChar(3); }
    void SetCharData(char c) { SetWordChar(3, c); }
};

class Message_ShowBase : public Message
{
public:
    bool GetShow() const { return GetWordBool(0); }
    void SetShow(bool show) { SetWordBool(0, show); }

protected:
    Message_ShowBase(std::uint32_t id_, bool show) : Message(id_) { SetShow(show); }
};

class Message_Show : public Message_ShowBase
{
public:
    explicit Message_Show(bool show = true) : Message_ShowBase(e_mid_show, show) {}
};

class Message_ShowChildren : public Message_ShowBase
{
public:
    explicit Message_ShowChildren(bool show = true) : Message_ShowBase(e_mid_show_children, show) {}
};

class Message_ShowDescendants : public Message_ShowBase
{
public:
    explicit Message_ShowDescendants(bool show = true)
        : Message_ShowBase(e_mid_show_descendants, show)
    {
    }
};

class Message_Enable : public Message
{
public:
    explicit Message_Enable(bool enable = true) : Message(e_mid_enable) { SetEnable(enable); }

    bool GetEnable() const { return GetWordBool(0); }
    void SetEnable(bool enable) { SetWordBool(0, enable); }
};

class Message_Flags : public Message
{
public:
    explicit Message_Flags(unsigned int flags = 0) : Message(e_mid_flags) { SetFlags(flags); }

    unsigned int GetFlags() const { return GetWordUInt(0); }
    void SetFlags(unsigned int flags) { SetWordUInt(0, flags); }
};

class Message_FlagsOnOff : public Message
{
public:
    explicit Message_FlagsOnOff(unsigned int flags = 0, bool on = true)
        : Message(e_mid_flags_on_off)
    {
        SetFlags(flags);
        SetOn(on);
    }

    unsigned int GetFlags() const { return GetWordUInt(0); }
    void SetFlags(unsigned int flags) { SetWordUInt(0, flags); }
    bool GetOn() const { return GetWordBool(1); }
    void SetOn(bool on) { SetWordBool(1, on); }
};

class Message_OnOff : public Message
{
public:
    explicit Message_OnOff(bool on = false) : Message(e_mid_on_off) { SetOn(on); }

    bool GetOn() const { return GetWordBool(0); }
    void SetOn(bool on) { SetWordBool(0, on); }
};

class Message_Select : public Message
{
public:
    explicit Message_Select(bool select = false, unsigned int groupID = 0) : Message(e_mid_select)
    {
        SetSelect(select);
        SetGroupID(groupID);
    }

    bool GetSelect() const { return GetWordBool(0); }
    void SetSelect(bool select) { SetWordBool(0, select); }
    unsigned int GetGroupID() const { return GetWordUInt(1); }
    void SetGroupID(unsigned int groupID) { SetWordUInt(1, groupID); }
};

class Message_Scroll : public Message
{
public:
    explicit Message_Scroll(bool forward = true, eScrollDistance distance = e_sd_step,
                            int offset = 0)
        : Message(e_mid_scroll)
    {
        SetForward(forward);
        SetDistance(distance);
        SetOffset(offset);
    }

    bool GetForward() const { return GetWordBool(0); }
    void SetForward(bool forward) { SetWordBool(0, forward); }
    eScrollDistance GetDistance() const { return GetWordEnum<eScrollDistance>(1); }
    void SetDistance(eScrollDistance distance) { SetWordEnum(1, distance); }
    // The units of e_sd_offset.
    int GetOffset() const { return GetWordInt(2); }
    void SetOffset(int offset) { SetWordInt(2, offset); }
};

class Message_PreCommandExecute : public Message
{
public:
    explicit Message_PreCommandExecute(unsigned int commandID = 0)
        : Message(e_mid_pre_command_execute)
    {
        SetCommandID(commandID);
    }

    unsigned int GetCommandID() const { return GetWordUInt(0); }
    void SetCommandID(unsigned int commandID) { SetWordUInt(0, commandID); }
};

class Message_SendCommand : public Message
{
public:
    Message_SendCommand() : Message(e_mid_send_command) {}
};

} // namespace quillomard::gui
