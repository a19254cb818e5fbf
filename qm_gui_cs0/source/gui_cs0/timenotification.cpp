/*
 * Hands the branch's current visibility to the manager as the register flag, so one call covers
 * both directions.
 */
#include "gui_cs0/timenotification.h"

#include "gui/component.h"
#include "gui/manager.h"

namespace quillomard::gui_cs0
{

void FollowBranchVisibility(gui::Component& component)
{
    gui::Manager::Instance().TimeNotifyRegister(component, component.IsBranchVisible());
}

} // namespace quillomard::gui_cs0
