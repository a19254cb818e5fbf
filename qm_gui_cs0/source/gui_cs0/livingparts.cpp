/*
 * Builds the deleted-part error, with typeid giving the widget's run-time class rather than
 * gui::Component.
 */
#include "gui_cs0/livingparts.h"

#include "basetools/exception.h"

#include <typeinfo>

namespace quillomard::gui_cs0
{

void ThrowPartDeleted(const gui::Component& widget, const char* what)
{
    QM_THROW(InvalidUsageException,
             FormatClassName(typeid(widget)) + ": the " + what + " was deleted.");
}

} // namespace quillomard::gui_cs0
