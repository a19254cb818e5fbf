// Copies a surface's bytes into an image, row by row, without converting the
// format: the image's rows are packed, the surface's follow its pitch.
#pragma once

#include "dataobjects/imagebase.h"
#include "platform/d3d8/d3d8.h"

namespace quillomard::d3d8_tools
{

// The image's byte size must equal the surface's (the debug variant checks:
// "D3DSurface/ImageBase byte-size mismatch."), and so must its shape: rows
// and row bytes ("D3DSurface/ImageBase shape mismatch."); a mismatch, or a
// surface that does not lock, gives false with nothing copied.
bool CopySurfaceToImage(platform::IDirect3DSurface8& surface, ImageBase& image);

} // namespace quillomard::d3d8_tools
