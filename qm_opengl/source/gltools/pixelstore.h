// The pixel-store parameters that the pack and unpack set-ups and sentries
// touch, by state name, and their values. The image height counts only where
// OpenGL 1.2 is supported: it is neither read nor written otherwise.
#pragma once

namespace quillomard::gl_tools
{

struct PixelStoreNames
{
    unsigned int swapBytes;
    unsigned int alignment;
    unsigned int rowLength;
    unsigned int imageHeight;
};

struct PixelStoreValues
{
    unsigned char swapBytes;
    unsigned int alignment;
    unsigned int rowLength;
    unsigned int imageHeight;
};

// GL_PACK_SWAP_BYTES, GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_IMAGE_HEIGHT.
inline constexpr PixelStoreNames kPixelPackNames{0x0D00, 0x0D05, 0x0D02, 0x806C};
// GL_UNPACK_SWAP_BYTES, GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_IMAGE_HEIGHT.
inline constexpr PixelStoreNames kPixelUnpackNames{0x0CF0, 0x0CF5, 0x0CF2, 0x806E};

void SetupPixelStore(const PixelStoreNames& names, const PixelStoreValues& values);
PixelStoreValues ReadPixelStore(const PixelStoreNames& names);

} // namespace quillomard::gl_tools
