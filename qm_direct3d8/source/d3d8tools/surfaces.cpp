#include "d3d8tools/surfaces.h"

#include "basetools/assertion.h"
#include "platform/d3d8/pixelformats.h"

#include <cstddef>
#include <cstring>

namespace quillomard::d3d8_tools
{

bool CopySurfaceToImage(platform::IDirect3DSurface8& surface, ImageBase& image)
{
    platform::D3DSURFACE_DESC desc;
    if (surface.GetDesc(&desc) != platform::D3D_OK)
        return false;
    const platform::d3d8::PixelFormat* format = platform::d3d8::FindPixelFormat(desc.Format);
    const std::size_t surfaceRowBytes = format ? std::size_t{format->bytes} * desc.Width : 0;
    const std::size_t surfaceBytes = surfaceRowBytes * desc.Height;
    const std::size_t imageBytes = std::size_t{image.GetRowByteSize()} * image.GetNumRows();
    const bool sizesMatch = surfaceBytes == imageBytes;
    ASSERT(sizesMatch, "D3DSurface/ImageBase byte-size mismatch.");
    // The same bytes in another shape would read rows past the surface at its
    // pitch, or take the padding for pixels.
    const bool shapesMatch =
        image.GetRowByteSize() == surfaceRowBytes && image.GetNumRows() == desc.Height;
    ASSERT(!sizesMatch || shapesMatch, "D3DSurface/ImageBase shape mismatch.");
    // The release variant refuses too: copying would read past the surface
    // or write past the image.
    if (!sizesMatch || !shapesMatch || imageBytes == 0)
        return false;
    platform::D3DLOCKED_RECT locked;
    if (surface.LockRect(&locked, nullptr, platform::D3DLOCK_READONLY) != platform::D3D_OK)
        return false;
    const auto* bits = static_cast<const unsigned char*>(locked.pBits);
    for (unsigned int row = 0; row < image.GetNumRows(); ++row)
        std::memcpy(image.SampleB(row, 0), bits + std::size_t{row} * locked.Pitch,
                    image.GetRowByteSize());
    surface.UnlockRect();
    return true;
}

} // namespace quillomard::d3d8_tools
