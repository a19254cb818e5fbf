// Making a mipmap level from the level before in one pass: the linear
// resampling of Resample2D, with every byte that the blend leaves alone (the
// fourth byte of X8R8G8B8) written as 0xFF, so that it reads as opaque alpha
// and a fresh level needs no fill beforehand. False as Resample2D.
#pragma once

#include "dataobjects/imagebase.h"

namespace quillomard
{

bool ResampleLevel2D(ImageBase& level, const ImageBase& previous);

} // namespace quillomard
