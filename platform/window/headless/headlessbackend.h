// The headless back end: windows in memory. Input comes from posted messages
// and synthetic input; the desktop is 1024 x 768 x 32 at 60 Hz, or the size
// QM_HEADLESS_DESKTOP gives as WIDTHxHEIGHT (each 1 to 65535; any other text
// makes the desktop queries fail). The work area is the whole desktop.
#pragma once

#include "platform/window/backend.h"

namespace quillomard::platform::window
{

const WindowBackend& HeadlessBackend();

} // namespace quillomard::platform::window
