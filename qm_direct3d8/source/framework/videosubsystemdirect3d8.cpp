/*
 * Gives the abstract Direct3D 8 subsystem base its destructor.
 */
#include "framework/videosubsystemdirect3d8.h"

namespace quillomard
{

VideoSubsystemDirect3D8::~VideoSubsystemDirect3D8() = default;

} // namespace quillomard
