// The work area: the part of the application window that top-level frames
// and panes keep to, the window below the menu bars docked at its top (a bar
// comes to the front when clicked and would hide a title bar under it). A
// frame stays reachable there by its title bar after every resize of the
// window, and a pane opens wholly inside it where it fits.
#pragma once

#include "gui/component.h"
#include "gui/rectangle.h"
#include "mathtools/vector2.h"

namespace quillomard::gui_cs0
{

// In a window of that size: below the shown menu bars docked at its top.
gui::Rectangle CalcWorkArea(const vec2& windowSize);

// Moves a top-level component as little as it must for its whole width and
// its top band of that height to lie in the manager's work area; along an
// axis where they do not fit, it starts at the area's start. Nothing happens
// to a component that is not top-level, nor before a video renderer is
// connected (the window's size is not known then).
void KeepInWorkArea(gui::Component& component, float bandHeight);

} // namespace quillomard::gui_cs0
