// PNG files of pixel buffers and bitmaps, 8 bits per channel with straight
// alpha (opaque buffers are written with alpha 255). Paths are UTF-8. A file
// that cannot be written or read is reported by the result.
#pragma once

#include "platform/paint/bitmap.h"
#include "platform/paint/pixelbuffer.h"

#include <string>

namespace quillomard::platform::paint
{

bool WritePng(const PixelBuffer& buffer, const std::string& path);
bool WritePng(const Bitmap& bitmap, const std::string& path);
// Replaces the bitmap's content; on failure the bitmap is left as it was.
bool ReadPng(const std::string& path, Bitmap& bitmap);

} // namespace quillomard::platform::paint
