/*
 * Anchors the abstract prototype's virtual destructor in one translation unit.
 */
#include "basetools/constructs.h"

namespace quillomard
{

Prototype::~Prototype() = default;

} // namespace quillomard
