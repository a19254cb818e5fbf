// Animated widgets take the manager's time notification exactly while they
// and all their ancestors are visible: they follow their branch from every
// visibility notification they receive and once they are built. Hiding a
// component that is not top-level tells its descendants nothing, so they
// also let a time step pass unused while their branch is hidden.
#pragma once

namespace quillomard::gui
{
class Component;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

// Registered when the component's branch is visible, else not; registering
// twice keeps one entry.
void FollowBranchVisibility(gui::Component& component);

} // namespace quillomard::gui_cs0
