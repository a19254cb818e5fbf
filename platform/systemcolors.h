// The system colours the framework asks for, as colour references 0x00BBGGRR.
// No window system here publishes them, so they are the platform's fixed
// choices: the desktop is black.
#pragma once

#include "platform/window/window.h"

namespace quillomard::platform
{

inline constexpr int COLOR_DESKTOP = 1;

// An index without a colour gives 0 (black).
COLORREF GetSysColor(int index);

} // namespace quillomard::platform
