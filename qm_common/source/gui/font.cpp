#include "gui/font.h"

namespace quillomard::gui
{

Font::~Font() = default;

} // namespace quillomard::gui
