// Inside the X11 back end: the characters keys make through the server's key
// map, and synthetic input through XTest (the wheel as one button click per
// notch). Without XTest synthetic input does nothing.
#pragma once

#include "platform/window/backend.h"

namespace quillomard::platform::window::x11
{

unsigned int Translate(unsigned int virtualKey, unsigned int scanCode, bool extended,
                       const unsigned char state[256]);
void KeyInput(unsigned int virtualKey, unsigned int scanCode, unsigned int flags);
void MouseInput(unsigned int flags, int dx, int dy, int data);

} // namespace quillomard::platform::window::x11
