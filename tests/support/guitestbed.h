// A headless GUI for tests: a manager writing to a log the test can read,
// trees built on the heap (top-level
// components left over are deleted with the manager), and mouse input
// delivered the way the manager's dispatch delivers it. Positions given to
// the helpers are window positions; receivers get them relative to
// themselves. Objects that register with the manager (cursors, shaders) are
// declared after the test bed, so they go before it. Beside it: a component
// of a given size, and the hit test of a tree.
#pragma once

#include "framework/mouse.h"
#include "gui/component.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "support/testkernel.h"

#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{

// Attached to the parent when one is given.
class SizedComponent : public gui::Component
{
public:
    using Component::SetCanDisable;

    SizedComponent(gui::Component* parent, float width, float height)
    {
        SetSize(width, height);
        if (parent != nullptr)
            AttachTo(*parent);
    }
};

// The component of a tree at a window position as the manager's hit test
// picks it (overlays aside): the deepest hit among the visible components,
// the first in child order among equally deep ones; children are tested
// whether or not their parent was hit. Its walk stack is kept from call to
// call, so a test allocates nothing once the stack is large enough.
class TreeHitTest
{
public:
    const gui::Component* Find(const gui::Component& root, const vec2& position)
    {
        const gui::Component* top = nullptr;
        int topDepth = -1;
        m_stack.clear();
        m_stack.push_back({&root, 0});
        while (!m_stack.empty())
        {
            const Marker m = m_stack.back();
            m_stack.pop_back();
            if (!m.component->IsVisible())
                continue;
            if (m.depth > topDepth &&
                m.component->HitTest(position - m.component->GetAbsolutePosition()))
            {
                top = m.component;
                topDepth = m.depth;
            }
            // Reversed, so the children come off the stack in their order.
            for (unsigned int i = m.component->GetNumChildren(); i-- > 0;)
                m_stack.push_back({&m.component->GetChild(i), m.depth + 1});
        }
        return top;
    }

private:
    struct Marker
    {
        const gui::Component* component;
        int depth;
    };
    std::vector<Marker> m_stack;
};

// The kernel's console and log streams for the manager's lifetime; later
// writes go nowhere.
class GUILogStreams
{
public:
    GUILogStreams() { TestKernel::SetOutputStreams(text, text); }
    ~GUILogStreams()
    {
        static std::ostream nowhere(nullptr);
        TestKernel::SetOutputStreams(nowhere, nowhere);
    }
    GUILogStreams(const GUILogStreams&) = delete;
    GUILogStreams& operator=(const GUILogStreams&) = delete;

    std::ostringstream text;
};

class GUITestBed
{
public:
    GUILogStreams log;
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
