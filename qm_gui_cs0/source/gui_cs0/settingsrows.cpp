/*
 * Builds the three kinds of cell through the same Row::Target call, varying just the size mode and
 * its number, so controls in mixed rows keep the same alignment.
 */
#include "gui_cs0/settingsrows.h"

#include "gui/rowlayouter.h"

namespace quillomard::gui_cs0
{

using namespace gui::layouters;

Row& OwnWidthCell(Row& row, gui::Component* control)
{
    return row.Target(control, e_size_target, 1.0f, e_align_start, nullptr, e_align_center,
                      nullptr);
}

Row& SharedWidthCell(Row& row, gui::Component* control, float fraction)
{
    // The fraction is passed on unchecked.
    return row.Target(control, e_size_fraction, fraction, e_align_start, nullptr, e_align_center,
                      nullptr);
}

Row& FixedWidthCell(Row& row, gui::Component* control, float width)
{
    return row.Target(control, e_size_fixed, width, e_align_start, nullptr, e_align_center,
                      nullptr);
}

} // namespace quillomard::gui_cs0
