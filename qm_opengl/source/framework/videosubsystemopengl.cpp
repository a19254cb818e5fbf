/*
 * Defines the virtual destructor out of line; there is nothing else.
 */
#include "framework/videosubsystemopengl.h"

namespace quillomard
{

VideoSubsystemOpenGL::~VideoSubsystemOpenGL() = default;

} // namespace quillomard
