// The press of a push-style button, shared by PushButton and the release
// styles of Button: a press of the action button asks for the mouse capture,
// the granted capture shows the button pressed, moves while captured keep it
// pressed only over the button, and the end of the capture while pressed is
// the release that acts. The owner passes its pressed flag, its own hit test
// and its release handling.
#pragma once

#include "gui/component.h"
#include "gui/componentlink.h"

namespace quillomard::gui::push_press
{

// For the owner's action button only.
template <typename Release>
bool OnMouseButton(Component& owner, bool& pressed, bool down, unsigned int repeatCount,
                   const Release& release)
{
    if (repeatCount != 0)
        return false;
    if (down)
    {
        owner.RequestMouseCapture();
        return true;
    }
    if (!pressed)
        return false;
    // An up while pressed and captured is a release that some component or
    // hook sent, not the manager: ending the capture already acts (and what
    // that calls may delete the owner), and the release acts only when that
    // did not happen.
    const ComponentLink<> alive(&owner);
    owner.ReleaseMouseCapture();
    if (alive != nullptr && pressed)
        release();
    return true;
}

template <typename Release>
bool OnMouseCapture(bool& pressed, bool begin, const Release& release)
{
    if (begin)
    {
        pressed = true;
        return true;
    }
    if (!pressed)
        return false;
    release();
    return true;
}

template <typename HitTestSelf>
bool OnMouseMove(const Component& owner, bool& pressed, bool hover, const vec2& position,
                 const HitTestSelf& hitTestSelf)
{
    if (hover || !owner.IsMouseCaptureTarget())
        return false;
    pressed = hitTestSelf(position);
    return true;
}

} // namespace quillomard::gui::push_press
