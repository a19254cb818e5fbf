// What an application sets on the kernel's main window: icon and text, and,
// for a windowed main window, its geometry. The kernel applies the geometry
// after Application::PostCreateMainWindow: the minimum size is raised to at
// least 160 x 160; a maximized window is placed at 0, 0 and shown maximized,
// any other is moved to x, y; a fullscreen window ignores it.
#pragma once

#include "platform/messages.h"

#include <cstdint>
#include <string>

namespace quillomard
{

class MainWindowProperties
{
public:
    platform::HICON Icon = 0; // 0: none
    std::string Text;
};

class MainWindowGeometry
{
public:
    bool Maximized = false;
    std::int32_t PositionX = 0;
    std::int32_t PositionY = 0;
    std::uint32_t MinimumWidth = 160;
    std::uint32_t MinimumHeight = 160;
};

} // namespace quillomard
