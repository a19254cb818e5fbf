/*
 * Defines the virtual destructor through which derived resources can be deleted.
 */
#include "gui/videoresource.h"

namespace quillomard::gui
{

VideoResource::~VideoResource() = default;

} // namespace quillomard::gui
