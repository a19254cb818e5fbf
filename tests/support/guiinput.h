// Input for a headless GUI, frame by frame, through the manager's real
// dispatch. GUIInput connects a virtual mouse and keyboard, read through the
// DirectInput layer by the test devices, to a manager as its system mouse and
// keyboard, and owns the test kernel whose frame clock each frame sets: a
// frame samples both devices and runs the manager's input step, as the
// kernel's frame loop does. Positions are window positions in whole pixels;
// the mouse starts at (0, 0), inside the 640 x 480 window.
//
// InputLog, hooked on handlers, writes the input messages they receive as
// "name:what" (see Describe). GUIInputTest puts both around a test bed with
// an application connected to the manager, watches the application ("app")
// and the null target ("null"), and plays tables of frames (Run): each row
// changes the devices, runs one frame and compares what the watched handlers
// received in it.
#pragma once

#include "framework/application.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "gui/component.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "platform/dinput/virtual/virtualinputdevice.h"

#include "support/guitestbed.h"
#include "support/inputtestdevices.h"
#include "support/recordingcomponent.h"
#include "support/testkernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{

inline std::string ButtonName(eMouseButton button)
{
    static const char* const names[] = {"L", "R", "M", "X1", "X2", "none"};
    return button <= MouseButton_None ? names[button] : "?";
}

// A message as the input log writes it: the kind, its fields and, for the
// positional kinds, "@x,y" relative to the receiver.
inline std::string Describe(const gui::Message& message)
{
    using namespace gui;
    std::ostringstream out;
    out.precision(10);
    const auto at = [&out](const vec2& position)
    {
        out << " @" << position.x << ',' << position.y;
    };
    switch (message.id)
    {
    case e_mid_mouse_move:
    {
        const auto& m = MessageView<const Message_MouseMove>(message).Get();
        if (m.GetHover())
            out << "hover " << m.GetHoverTimeSeconds();
        else
            out << "move";
        at(m.GetPosition());
        break;
    }
    case e_mid_mouse_enter_exit:
    {
        const auto& m = MessageView<const Message_MouseEnterExit>(message).Get();
        out << (!m.GetMouseEnter() ? "exit" : m.GetMouseOverDirect() ? "enter" : "enter under");
        at(m.GetPosition());
        break;
    }
    case e_mid_mouse_wheel:
    {
        const auto& m = MessageView<const Message_MouseWheel>(message).Get();
        out << "wheel " << m.GetWheelDelta();
        at(m.GetPosition());
        break;
    }
    case e_mid_mouse_button:
    {
        const auto& m = MessageView<const Message_MouseButton>(message).Get();
        out << (m.GetButtonDown() ? "down " : "up ") << ButtonName(m.GetButtonCode());
        if (m.GetDoubleClick())
            out << " double";
        if (m.GetRepeatCount() != 0)
            out << " repeat " << m.GetRepeatCount();
        at(m.GetPosition());
        break;
    }
    case e_mid_mouse_capture:
        out << "capture "
            << (MessageView<const Message_MouseCapture>(message)->GetCaptureBegin() ? "begin"
                                                                                    : "end");
        break;
    case e_mid_mouse_query_cursor:
        out << "cursor? " << MessageView<const Message_MouseQueryCursor>(message)->GetCommandArea();
        break;
    case e_mid_activate:
    {
        const auto& m = MessageView<const Message_Activate>(message).Get();
        out << "activate";
        if (m.GetActivateByMouse())
            out << " by " << ButtonName(m.GetButtonCode());
        break;
    }
    case e_mid_deactivate:
        out << "deactivate";
        if (MessageView<const Message_Deactivate>(message)->GetDeactivateByMouse())
            out << " by mouse";
        break;
    case e_mid_keyboard_query_focus:
        out << "focus?";
        break;
    case e_mid_keyboard_focus:
        out << "focus "
            << (MessageView<const Message_KeyboardFocus>(message)->GetGotFocus() ? "got" : "lost");
        break;
    case e_mid_keyboard_key:
    {
        const auto& m = MessageView<const Message_KeyboardKey>(message).Get();
        out << "key " << (m.GetKeyDown() ? "down " : "up ") << GetKeyName(m.GetKeyCode());
        if (m.GetRepeatCount() != 0)
            out << " repeat " << m.GetRepeatCount();
        if (m.GetCharData() != 0)
            out << " '" << m.GetCharData() << "'";
        break;
    }
    case e_mid_geometry_update_by_manager:
    {
        static const char* const events[] = {"?",        "query",     "move begin",
                                             "moving",   "move end",  "resize begin",
                                             "resizing", "resize end"};
        const auto& m = MessageView<const Message_GeometryUpdateByManager>(message).Get();
        const eGeometryUpdateEvent event = m.GetUpdateEvent();
        out << (event <= e_gue_resize_end ? events[event] : "?") << " area " << m.GetCommandArea();
        if (event == e_gue_moving || event == e_gue_resizing)
            out << " to " << m.GetNewPosition().x << ',' << m.GetNewPosition().y << " size "
                << m.GetNewSize().x << 'x' << m.GetNewSize().y;
        break;
    }
    default:
        out << "msg" << message.id;
        break;
    }
    return out.str();
}

// A hook that logs the messages of the handlers it watches and lets them
// pass. It must outlive them, or they must stop being watched first.
class InputLog : public gui::MessageHandler
{
public:
    using Log = std::vector<std::string>;

    // Hooked first, so it sees what the handler's own hooks swallow.
    void Watch(gui::MessageHandler& handler, const std::string& name)
    {
        m_names[&handler] = name;
        handler.InstallMessageHook(*this, true);
    }
    void Unwatch(gui::MessageHandler& handler)
    {
        handler.UninstallMessageHook(*this);
        m_names.erase(&handler);
    }
    // The kinds logged; at first every kind but the cursor and focus queries
    // that go out with nearly every frame or click.
    void LogOnly(std::set<std::uint32_t> kinds) { m_kinds = std::move(kinds); }
    void LogAlso(std::uint32_t kind) { m_kinds.insert(kind); }

    // The entries since the last call.
    Log Take() { return std::exchange(log, Log{}); }

    Log log;

protected:
    bool HandleMessage(gui::Message& message) override
    {
        const auto name = m_names.find(message.target);
        if (name != m_names.end() && m_kinds.contains(message.id))
            log.push_back(name->second + ":" + Describe(message));
        return false;
    }

private:
    std::map<const gui::MessageHandler*, std::string> m_names;
    std::set<std::uint32_t> m_kinds = {
        gui::e_mid_geometry_update_by_manager,
        gui::e_mid_activate,
        gui::e_mid_deactivate,
        gui::e_mid_mouse_capture,
        gui::e_mid_mouse_enter_exit,
        gui::e_mid_mouse_move,
        gui::e_mid_mouse_wheel,
        gui::e_mid_mouse_button,
        gui::e_mid_keyboard_focus,
        gui::e_mid_keyboard_key,
    };
};

class GUIInput
{
public:
    static constexpr int kWidth = DirectInputMouseDevice::kClientWidth;
    static constexpr int kHeight = DirectInputMouseDevice::kClientHeight;
    // The length of a frame unless a test says otherwise.
    static constexpr double kFrame = 0.01;

    explicit GUIInput(gui::Manager& manager_) : manager(manager_)
    {
        manager.OnWindowResize(kWidth, kHeight);
        manager.BeginConnectHumanInterfaceDevices();
        manager.ConnectHumanInterfaceDevice(mouse);
        manager.ConnectHumanInterfaceDevice(keyboard);
        manager.EndConnectHumanInterfaceDevices();
    }
    ~GUIInput() { manager.DisconnectHumanInterfaceDevices(); }
    GUIInput(const GUIInput&) = delete;
    GUIInput& operator=(const GUIInput&) = delete;

    // ---- What the devices report from the next frame on --------------------------
    // The way there must fit one read's count.
    void MoveTo(int x, int y)
    {
        const std::int64_t dx = x - m_x;
        const std::int64_t dy = y - m_y;
        ASSERT_TRUE(dx == static_cast<std::int32_t>(dx) && dy == static_cast<std::int32_t>(dy));
        MoveBy(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy));
    }
    void MoveTo(const vec2& position)
    {
        MoveTo(static_cast<int>(position.x), static_cast<int>(position.y));
    }
    // Counts beyond the window are fine; the device keeps the sum.
    void MoveBy(std::int32_t dx, std::int32_t dy)
    {
        m_x += dx;
        m_y += dy;
        m_mouseHardware.Move(dx, dy);
    }
    void Wheel(std::int32_t delta) { m_mouseHardware.Move(0, 0, delta); }
    void Button(eMouseButton button, bool down) { m_mouseHardware.SetButton(button, down); }
    void Key(eKey key, bool down)
    {
        for (const auto& [scanCode, code] : ScanCodeKeys())
        {
            if (code == key)
                m_keyboardHardware.SetKey(scanCode, down);
        }
    }
    // While set, reads of both devices fail (no data is there yet).
    void FailReads(bool fail)
    {
        m_mouseHardware.SetPending(fail);
        m_keyboardHardware.SetPending(fail);
    }
    // The keyboard loses its input for good: its reads fail from now on.
    void UnplugKeyboard() { m_keyboardHardware.Unplug(); }
    vec2 Position() const { return vec2(static_cast<float>(m_x), static_cast<float>(m_y)); }

    // ---- Frames ------------------------------------------------------------------
    // One frame seconds after the previous one: the kernel's frame clock,
    // sampling, the manager's input step.
    void Frame(double seconds = kFrame)
    {
        kernel.RunFrame(seconds);
        mouse.Sample();
        keyboard.Sample();
        manager.DispatchInputEvents();
    }
    // A frame with the mouse at the position.
    void Move(const vec2& position)
    {
        MoveTo(position);
        Frame();
    }
    // A frame with the button going down, after a frame with the mouse at
    // the position: a press in the frame that first finds a component under
    // the mouse does not repeat and makes no double click.
    void Press(eMouseButton button, const vec2& position)
    {
        Move(position);
        Button(button, true);
        Frame();
    }
    // A frame with the button going up, after a frame moving the mouse there
    // when it is elsewhere.
    void Release(eMouseButton button, const vec2& position)
    {
        if (position != Position())
            Move(position);
        Button(button, false);
        Frame();
    }
    // The key down in one frame, with Control held when asked, and up in the
    // next.
    void PressKey(eKey key, bool control = false)
    {
        if (control)
            Key(Key_LControl, true);
        Key(key, true);
        Frame();
        Key(key, false);
        if (control)
            Key(Key_LControl, false);
        Frame();
    }
    // Types the character on the US layout of the test keyboard
    // (kUSLayoutKeys): with Shift held when the layout needs it, the key goes
    // down in one frame and up in the next. Lower and upper case, digits,
    // blanks, punctuation and the control characters Backspace, Tab, Enter
    // ('\r') and Escape make; the other control codes 1 to 26 are typed as
    // Control with a letter, and the Latin-1 letters of kAltGrKeys (given as
    // their code points) with Right Alt.
    void Type(char character)
    {
        const KeyCharacters* found = nullptr;
        for (const KeyCharacters& entry : kUSLayoutKeys)
            if (found == nullptr && (entry.plain == character || entry.shifted == character))
                found = &entry;
        const bool control = found == nullptr && character >= 1 && character <= 26;
        for (const KeyCharacters& entry : kUSLayoutKeys)
            if (control && found == nullptr && ControlCharacter(entry.plain) == character)
                found = &entry;
        const bool altGr = found == nullptr;
        for (const KeyCharacters& entry : kAltGrKeys)
            if (altGr && found == nullptr &&
                (entry.plain == character || entry.shifted == character))
                found = &entry;
        ASSERT_NE(found, nullptr) << "no key types character " << int(character);
        const bool shift = !control && found->plain != character;
        std::vector<eKey> modifiers;
        if (control)
            modifiers.push_back(Key_LControl);
        if (altGr)
            modifiers.push_back(Key_RAlt);
        if (shift)
            modifiers.push_back(Key_LShift);
        for (eKey modifier : modifiers)
            Key(modifier, true);
        Key(found->key, true);
        Frame();
        Key(found->key, false);
        for (eKey modifier : modifiers)
            Key(modifier, false);
        Frame();
    }
    void Type(const std::string& text)
    {
        for (char character : text)
            Type(character);
    }

    TestKernel kernel;
    gui::Manager& manager;

private:
    VirtualInputOnly m_virtualInput;
    platform::VirtualInputDevice m_mouseHardware = platform::VirtualInputDevice::Mouse("GUI mouse");
    platform::VirtualInputDevice m_keyboardHardware =
        platform::VirtualInputDevice::Keyboard("GUI keyboard");
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;

public:
    // Each reads its own virtual device, so a failed read of it shows, and
    // stands for the system device.
    DirectInputMouseDevice mouse{m_virtualInput.proxy, m_mouseHardware.GetInstanceGuid(), true};
    DirectInputKeyboardDevice keyboard{m_virtualInput.proxy, m_keyboardHardware.GetInstanceGuid(),
                                       true};
};

// What the devices do before a frame of a table.
struct FrameInput
{
    std::optional<vec2> at;
    std::vector<std::pair<eMouseButton, bool>> buttons;
    std::vector<std::int32_t> wheel;
    std::vector<std::pair<eKey, bool>> keys;
    // Reads fail from this frame on (true) or work again (false).
    std::optional<bool> failReads;

    FrameInput& At(float x, float y)
    {
        at = vec2(x, y);
        return *this;
    }
    FrameInput& Down(eMouseButton button)
    {
        buttons.emplace_back(button, true);
        return *this;
    }
    FrameInput& Up(eMouseButton button)
    {
        buttons.emplace_back(button, false);
        return *this;
    }
    // Turns add up in the device until it is read.
    FrameInput& Wheel(std::int32_t delta)
    {
        wheel.push_back(delta);
        return *this;
    }
    FrameInput& KeyDown(eKey key)
    {
        keys.emplace_back(key, true);
        return *this;
    }
    FrameInput& KeyUp(eKey key)
    {
        keys.emplace_back(key, false);
        return *this;
    }
    FrameInput& FailReads(bool fail)
    {
        failReads = fail;
        return *this;
    }
};

// Starting points of a row's input.
inline FrameInput Still()
{
    return FrameInput();
}
inline FrameInput At(float x, float y)
{
    return FrameInput().At(x, y);
}
inline FrameInput Down(eMouseButton button)
{
    return FrameInput().Down(button);
}
inline FrameInput Up(eMouseButton button)
{
    return FrameInput().Up(button);
}
inline FrameInput Wheel(std::int32_t delta)
{
    return FrameInput().Wheel(delta);
}
inline FrameInput KeyDown(eKey key)
{
    return FrameInput().KeyDown(key);
}
inline FrameInput KeyUp(eKey key)
{
    return FrameInput().KeyUp(key);
}

// One row of a table: the input, the frame's length, what the watched
// handlers received in the frame.
struct FrameRow
{
    FrameInput input;
    double seconds;
    InputLog::Log received;
};

// A connected application that answers every message with the defaults.
class InputTestApplication : public Application
{
};

// A recording component with the default answers, except for what a test
// switches on: it wants the focus (and character data), takes the wheel or
// takes keys.
class InputComponent : public RecordingComponent
{
public:
    using RecordingComponent::RecordingComponent;

    bool wantsFocus = false;
    bool needsCharacters = false;
    bool takesWheel = false;
    bool takesKeys = false;

protected:
    // As a focusable component: clicks of buttons other than the left one
    // do not ask for the focus.
    bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                              bool& needCharacterData) override
    {
        if (!wantsFocus)
            return false;
        DefaultProcessQueryFocus(byMouse, button, wantFocus, needCharacterData);
        needCharacterData = wantFocus && needsCharacters;
        return true;
    }
    bool OnMouseWheel(int, const vec2&) override { return takesWheel; }
    bool OnKeyboardKey(bool, eKey, unsigned int, char) override { return takesKeys; }
};

class GUIInputTest : public ::testing::Test
{
protected:
    GUIInputTest()
    {
        spy.Watch(*nullTarget, "null");
        input.kernel.SetApplication(&application);
        manager.ConnectApplication(true);
        spy.Watch(application, "app");
    }

    // A component on the heap (the manager deletes what is left), watched
    // under its name.
    InputComponent& Make(const std::string& name, gui::Component* parent = nullptr,
                         const vec2& position = vec2::ZERO, const vec2& size = vec2::ONE)
    {
        auto& component = *new InputComponent(name, events, parent);
        component.SetPosition(position);
        component.SetSize(size);
        spy.Watch(component, name);
        return component;
    }

    // Plays the rows; each row's messages are compared on their own.
    void Run(const std::vector<FrameRow>& rows)
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            SCOPED_TRACE("frame " + std::to_string(i));
            const FrameRow& row = rows[i];
            if (row.input.at)
                input.MoveTo(*row.input.at);
            for (const auto& [button, down] : row.input.buttons)
                input.Button(button, down);
            for (std::int32_t delta : row.input.wheel)
                input.Wheel(delta);
            for (const auto& [key, down] : row.input.keys)
                input.Key(key, down);
            if (row.input.failReads)
                input.FailReads(*row.input.failReads);
            input.Frame(row.seconds);
            EXPECT_EQ(spy.Take(), row.received);
        }
    }

    // Declared first: the log outlives the manager and every handler it watches.
    InputLog spy;
    RecordingComponent::Log events;
    InputTestApplication application;
    GUITestBed gui;
    gui::Manager& manager = gui.manager;
    // A new manager's focus target.
    gui::Component* const nullTarget = manager.GetKeyboardFocusTarget();
    GUIInput input{manager};
};

} // namespace quillomard::testing_support
