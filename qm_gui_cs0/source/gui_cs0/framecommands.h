// The command ids that frames, panes and dialogs take, from their own parts
// (buttons, keys) and from the application: a control changed (which
// enables a dialog's Apply, and which every component passes up to its
// parent), maximize, restore, close (a dialog's Cancel), Apply and OK.
// Composite widgets number the commands of the parts they make from
// e_fc_first_part up and take them in their own OnCommand.
#pragma once

namespace quillomard::gui_cs0
{

enum eFrameCommand : unsigned int
{
    e_fc_changed = 1,
    e_fc_maximize = 5,
    e_fc_restore = 6,
    e_fc_close = 7,
    e_fc_apply = 9,
    e_fc_ok = 10,
    e_fc_first_part = 0x10000000,
};

} // namespace quillomard::gui_cs0
