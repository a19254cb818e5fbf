/*
 * Defines the virtual destructor out of line, in one place.
 */
#include "d3d8tools/d3d8exception.h"

namespace quillomard::d3d8_tools
{

D3D8Exception::~D3D8Exception() = default;

} // namespace quillomard::d3d8_tools
