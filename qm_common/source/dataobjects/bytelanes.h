// Single bytes of packed samples moved and computed a vector at a time: the
// kernels under the per-sample copies and colour conversions that read or
// write one byte of each sample (CopySamples_NBytes of one byte,
// CopySamples_1ByteLTo3BytesBGR, CopySamples_3BytesBGRTo1ByteL). Each gives
// exactly the results of the element processor it replaces and touches no
// byte outside the samples it is given.
#pragma once

#include <cstddef>

namespace quillomard::sample_bytes
{

// The byte at src, src + srcStride, ... copied to dst, dst + dstStride, ...
// for count samples. dst and src may lie in one block when the bytes read and
// the bytes written are different bytes of the samples.
void CopyByte(unsigned char* dst, std::size_t dstStride, const unsigned char* src,
              std::size_t srcStride, std::size_t count);

// The byte at src, src + srcStride, ... into bytes 0, 1 and 2 of count
// 4-byte samples from dst (CopyConverter_L8_To_B8G8R8); their byte 3 stays.
void SpreadByte(unsigned char* dst, const unsigned char* src, std::size_t srcStride,
                std::size_t count);

// The luminance of bytes 0, 1, 2 (blue, green, red) of count 4-byte samples
// from src (CopyConverter_B8G8R8_To_L8) into the byte at dst, dst +
// dstStride, ... dst may be a byte of the same samples outside 0 to 2.
void Luminance(unsigned char* dst, std::size_t dstStride, const unsigned char* src,
               std::size_t count);

// A8L8 from A8R8G8B8: count 2-byte samples at dst, byte 0 the luminance of
// bytes 0, 1, 2 of the 4-byte sample at src, byte 1 its byte 3.
void LuminanceAndAlpha(unsigned char* dst, const unsigned char* src, std::size_t count);

// Byte 3 of each of count 4-byte samples becomes the luminance of its bytes 0,
// 1, 2, which become 0 where they are 0 and 255 elsewhere: the luminance into
// the alpha (CopySamples_3BytesBGRTo1ByteL) and then the threshold of the
// colour bytes (ThresholdSegmentationNBytes(0, 3, 0, 0, 0, 255)).
void LuminanceIntoAlphaColourMask(unsigned char* samples, std::size_t count);

// A8R8G8B8 from A8L8: count 4-byte samples at dst, bytes 0, 1, 2 byte 0 of
// the 2-byte sample at src, byte 3 its byte 1.
void SpreadLuminanceAndAlpha(unsigned char* dst, const unsigned char* src, std::size_t count);

// Byte j of each of count 4-byte words at dst becomes byte from[j] (j = 0 to
// 3) of the word at src, or keeps its own value where from[j] is negative.
// dst may be src (in place).
void MapWordBytes(unsigned char* dst, const unsigned char* src, std::size_t count,
                  const signed char* from);

// Byte 3 of each of count 4-byte samples becomes alphaIfKey where bytes 0, 1,
// 2 equal key's (blue, green, red), else alphaOtherwise.
void AlphaFromColourKey(unsigned char* samples, std::size_t count, const unsigned char (&key)[3],
                        unsigned char alphaIfKey, unsigned char alphaOtherwise);

} // namespace quillomard::sample_bytes
