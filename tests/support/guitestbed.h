// A headless GUI for tests: a manager, trees built on the heap (top-level
// components left over are deleted with the manager), and mouse input
// delivered the way the manager's dispatch delivers it. Positions given to
// the helpers are window positions; receivers get them relative to
// themselves. Objects that register with the manager (cursors, shaders) are
// declared after the test bed, so they go before it.
#pragma once

#include "framework/mouse.h"
#include "gui/component.h"
#include "gui/manager.h"
#include "gui/messages.h"

#include <utility>

namespace quillomard::testing_support
{

class GUITestBed
{
public:
    gui::Manager manager;

    // A new component on the heap.
    template <typename T, typename... Args>
    T& Make(Args&&... args)
    {
        return *new T(std::forward<Args>(args)...);
    }

    // A button going down or up: while a capture is held the event only ends
    // the capture and reaches nobody, as in the manager's dispatch.
    void Press(gui::Component& receiver, eMouseButton button, const vec2& position = vec2::ZERO)
    {
        ButtonEvent(receiver, button, true, position);
    }
    void Release(gui::Component& receiver, eMouseButton button, const vec2& position = vec2::ZERO)
    {
        ButtonEvent(receiver, button, false, position);
    }
    // The manager's repeat of a held button (no capture is held then).
    void Repeat(gui::Component& receiver, eMouseButton button, unsigned int count,
                const vec2& position = vec2::ZERO)
    {
        gui::Message_MouseButton message(button, true, false, count,
                                         position - receiver.GetAbsolutePosition());
        receiver.DispatchMessage(message);
    }
    // To the capture target while one holds the capture, else to the receiver.
    void Move(gui::Component& receiver, const vec2& position)
    {
        gui::Component* const target =
            manager.IsMouseCaptured() ? manager.GetMouseCaptureTarget() : &receiver;
        gui::Message_MouseMove message(false, 0.0, position - target->GetAbsolutePosition());
        target->DispatchMessage(message);
    }

private:
    void ButtonEvent(gui::Component& receiver, eMouseButton button, bool down, const vec2& position)
    {
        if (manager.IsMouseCaptured())
        {
            manager.ReleaseMouseCapture(*manager.GetMouseCaptureTarget());
            return;
        }
        gui::Message_MouseButton message(button, down, false, 0,
                                         position - receiver.GetAbsolutePosition());
        receiver.DispatchMessage(message);
    }
};

} // namespace quillomard::testing_support
