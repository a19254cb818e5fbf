// For widgets whose tool-tip text changes while the tip may show: the tool
// tip (the provider of the tool-tip service) forgets the component it asked
// last, so it asks the widget again.
#pragma once

namespace quillomard::gui
{
class Component;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

// Only while the mouse is directly over the component, the one the tip asks.
void RequeryToolTip(const gui::Component& component);

} // namespace quillomard::gui_cs0
