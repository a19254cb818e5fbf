// Per-sample operations: each treats every sample of a container alike, in one
// pass over the whole block (so images and volumes too). ProcessSamples_
// change one container in place; CopySamples_ write every destination sample
// from the source sample of the same index. None looks at sample formats:
// only byte sizes and offsets count, and destination and source may be the
// same container.
//
// Offsets and sizes are checked by the debug variant's assertions with fixed
// messages. An operation whose check fails writes nothing (in both variants),
// so no byte outside a sample is read or written; an empty container is
// reported by the loops' "Invalid argument." and is left as it is.
#pragma once

#include "dataobjects/signalbase.h"
#include "mathtools/color.h"

namespace quillomard
{

// ---- In place ----------------------------------------------------------------------

// All bytes of each sample in reverse order.
void ProcessSamples_FlipByteOrder(Signal<Sample16>& signal);
void ProcessSamples_FlipByteOrder(Signal<Sample32>& signal);
void ProcessSamples_FlipByteOrder(SignalBase& signal);
// Bytes tripletOffset and tripletOffset + 2 exchanged.
void ProcessSamples_3BytesFlipByteOrder(SignalBase& signal, unsigned int tripletOffset);
void ProcessSamples_SwapBytes(SignalBase& signal, unsigned int byteOffset1,
                              unsigned int byteOffset2);
void ProcessSamples_Clear(SignalBase& signal);
void ProcessSamples_Fill1Byte(SignalBase& signal, unsigned int byteOffset, unsigned char value);
void ProcessSamples_FillNBytes(SignalBase& signal, unsigned char value);
void ProcessSamples_Fill3Bytes(SignalBase& signal, unsigned int tripletOffset, unsigned char b0,
                               unsigned char b1, unsigned char b2);
// The chosen nibble of the byte becomes the low 4 bits of value.
void ProcessSamples_Fill1Nibble(SignalBase& signal, unsigned int byteOffset, bool highNibble,
                                unsigned char value);
// The chosen nibble becomes the top 4 bits of value (0-255 mapped to 0-15).
void ProcessSamples_Fill1Nibble_MapValueRange(SignalBase& signal, unsigned int byteOffset,
                                              bool highNibble, unsigned char value);
// 2-byte samples: the field mask << shift of the word = value & mask.
void ProcessSamples_FillBits_UShort(SignalBase& signal, unsigned short value, unsigned short mask,
                                    unsigned short shift);
// 4-byte samples (A8R8G8B8 layout): alpha = alphaIfKey where blue, green and
// red equal the key's (its alpha is not compared), else alphaOtherwise.
// Other sample sizes: nothing happens.
void ProcessSamples_AlphaFromColorKey(SignalBase& signal, color4b key, unsigned char alphaIfKey,
                                      unsigned char alphaOtherwise);

// ---- Destination from source -------------------------------------------------------

void CopySamples(SignalBase& destination, const SignalBase& source);
void CopySamples_NBytes(SignalBase& destination, unsigned int destinationByteOffset,
                        const SignalBase& source, unsigned int sourceByteOffset,
                        unsigned int numBytes);
void CopySamples_FlippedByteOrder(Signal<Sample16>& destination, const Signal<Sample16>& source);
void CopySamples_FlippedByteOrder(Signal<Sample32>& destination, const Signal<Sample32>& source);
void CopySamples_3BytesFlippedByteOrder(SignalBase& destination,
                                        unsigned int destinationTripletOffset,
                                        const SignalBase& source, unsigned int sourceTripletOffset);
// Luminance of blue, green, red (bytes 0, 1, 2 from the source offset).
void CopySamples_3BytesBGRTo1ByteL(SignalBase& destination, unsigned int destinationLOffset,
                                   const SignalBase& source, unsigned int sourceBGROffset);
// The source byte into the three destination bytes.
void CopySamples_1ByteLTo3BytesBGR(SignalBase& destination, unsigned int destinationBGROffset,
                                   const SignalBase& source, unsigned int sourceLOffset);
void CopySamples_UInt8888_To_UShort4444(SignalBase& destination, const SignalBase& source);
void CopySamples_UShort4444_To_UInt8888(SignalBase& destination, const SignalBase& source);
void CopySamples_UInt8888_To_UShort1555(SignalBase& destination, const SignalBase& source);
void CopySamples_UShort1555_To_UInt8888(SignalBase& destination, const SignalBase& source);
void CopySamples_FP32Norm_To_UInt8(SignalBase& destination, const SignalBase& source);
void CopySamples_UInt8_To_FP32Norm(SignalBase& destination, const SignalBase& source);

} // namespace quillomard
