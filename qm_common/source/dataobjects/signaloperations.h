// Operations on one-dimensional sample containers: make and clone signals,
// copy runs of samples, transfer into another format and relabel through the
// signal-operations registry, resample, reverse, fill colour components and
// gradients, and threshold one byte of every sample. Those that take a
// SignalBase work on images and volumes too, over their whole block.
//
// Unsupported requests (no handler, an unsupported filter or format) return
// false and change nothing. Contract violations are the debug variant's
// assertions with the messages of each operation; an operation whose check
// fails does nothing (and answers false where it answers at all), in both
// variants, so no element outside a container is read or written. The
// registry must exist for TransferSamples1D, ConvertSamples and GradientFill;
// without it they throw InvalidUsageException.
//
// New containers start zeroed, except that the block a resizing transfer
// allocates for its destination is filled with 0xFF before the handler runs,
// so destination bytes the handler leaves alone read as opaque alpha.
#pragma once

#include "dataobjects/sampleoperations.h"
#include "dataobjects/signalbase.h"
#include "dataobjects/signaloperationsmanager.h"
#include "mathtools/color.h"

namespace quillomard
{

// Any other value is unsupported.
enum eResampleFilter : unsigned int
{
    e_rf_nearest = 0,
    e_rf_linear = 1,
};

// A new Signal<T> of the storage class of the format's byte size (1, 2, 3, 4,
// 6, 8, 12 or 16), owned by the caller; null for other sizes.
SignalBase* ManufactureSignal(eSampleFormat format, unsigned int numSamples);
// A plain Signal<T> with the source's format and samples, also for images and
// volumes; null when the byte size has no storage class.
SignalBase* CloneSignal(const SignalBase& source);

// count samples (0: the source's number) from source sample sourceOffset to
// destination sample destinationOffset; the formats must agree. Overlapping
// runs (a copy within one container) are moved as by memmove.
void CopySamples1D(SignalBase& destination, const SignalBase& source, unsigned int count,
                   unsigned int destinationOffset, unsigned int sourceOffset);

// Through the registry's handler for (destination format, source format);
// false when there is none (the destination is then untouched, also when
// resizing was asked) or when the sample counts differ.
bool TransferSamples1D(SignalBase& destination, const SignalBase& source, bool resizeDestination);
void TransferSamples1D(SignalBase& destination, const SignalBase& source,
                       SignalOperationsManager::TransferSamplesHandler& handler,
                       bool resizeDestination);

// True when the signal now has newFormat: the same format, or a format of the
// same byte size with a registered convert handler.
bool ConvertSamples(SignalBase& signal, eSampleFormat newFormat);

// True when the filter and the destination's format are supported.
bool Resample1D(SignalBase& destination, const SignalBase& source, eResampleFilter filter);
void Resample1D_Nearest(SignalBase& destination, const SignalBase& source);
// Blends numBytes bytes from byteOffset; the other bytes stay.
void Resample1D_Linear_NBytes(SignalBase& destination, const SignalBase& source,
                              unsigned int byteOffset, unsigned int numBytes);
void Resample1D_Linear_NFloats(SignalBase& destination, const SignalBase& source,
                               unsigned int componentOffset, unsigned int numComponents);
void Resample1D_Linear_PackedSample_UShort4444(SignalBase& destination, const SignalBase& source);
void Resample1D_Linear_PackedSample_UShort1555(SignalBase& destination, const SignalBase& source);

// Reverses the order of the samples (an image turns by 180 degrees).
void FlipSamples(SignalBase& signal);

// Colour fills: the value into the matching component of every sample of the
// formats L8, A8, A8L8, A4R4G4B4, A1R5G5B5, X8R8G8B8, A8R8G8B8 that have it
// (narrowed to the field's top bits); false, nothing written, for others.
bool Fill_Luminance(SignalBase& signal, unsigned char value);
bool Fill_Alpha(SignalBase& signal, unsigned char value);
bool Fill_Red(SignalBase& signal, unsigned char value);
bool Fill_Green(SignalBase& signal, unsigned char value);
bool Fill_Blue(SignalBase& signal, unsigned char value);
// A4R4G4B4, A1R5G5B5, X8R8G8B8, A8R8G8B8.
bool Fill_RGB(SignalBase& signal, color4b colour);
// A4R4G4B4, A1R5G5B5, A8R8G8B8.
bool Fill_ARGB(SignalBase& signal, color4b colour);

// Samples startIndex to endIndex get from + k x (to - from) / n, n the
// number of samples filled: the end colour itself is never written. False,
// signal unchanged, when the format cannot be reached from A8R8G8B8.
bool GradientFill(SignalBase& signal, const color4f& from, const color4f& to,
                  unsigned int startIndex, unsigned int endIndex);

// Thresholds on byte byteOffset of every sample, against threshold t.
// Below t: valueIfBelow; at t: valueIfEqual; above: kept.
void HighPassFilter(SignalBase& signal, unsigned int byteOffset, unsigned char threshold,
                    unsigned char valueIfEqual, unsigned char valueIfBelow);
// Below t: kept; at t: valueIfEqual; above: valueIfAbove.
void LowPassFilter(SignalBase& signal, unsigned int byteOffset, unsigned char threshold,
                   unsigned char valueIfEqual, unsigned char valueIfAbove);
void ThresholdSegmentation(SignalBase& signal, unsigned int byteOffset, unsigned char threshold,
                           unsigned char valueIfBelow, unsigned char valueIfEqual,
                           unsigned char valueIfAbove);
// ThresholdSegmentation of bytes byteOffset to byteOffset + numBytes - 1.
void ThresholdSegmentationNBytes(SignalBase& signal, unsigned int byteOffset, unsigned int numBytes,
                                 unsigned char threshold, unsigned char valueIfBelow,
                                 unsigned char valueIfEqual, unsigned char valueIfAbove);

// Samples of 4 bytes and more: alpha (byte 3) = luminance of bytes 0 to 2,
// then every non-zero blue, green and red byte becomes 255 - a white-on-black
// mask whose alpha carries the brightness. Smaller samples: nothing happens.
void ProcessSamples_BGRToA_ThresholdBGR(SignalBase& signal);

} // namespace quillomard
