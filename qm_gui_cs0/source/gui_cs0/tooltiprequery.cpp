/*
 * Sends the change through the manager to whichever provider serves tool tips, so a widget needs
 * no pointer to the tip itself.
 */
#include "gui_cs0/tooltiprequery.h"

#include "gui/component.h"
#include "gui/manager.h"
#include "gui/messages.h"

namespace quillomard::gui_cs0
{

void RequeryToolTip(const gui::Component& component)
{
    if (!component.IsMouseOverDirect())
        return;
    gui::Message_ServiceCommand_ToolTip changed(gui::e_ttsc_tip_changed);
    gui::Manager::Instance().SendMessageToServiceProvider(gui::ToolTipServiceID, changed);
}

} // namespace quillomard::gui_cs0
