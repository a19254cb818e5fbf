// Operations on three-dimensional sample containers, the volume counterparts
// of the image operations: make and clone volumes, copy blocks, transfer into
// another format through the signal-operations registry, resample, mirror
// layers, rows or columns, and copy one layer to or from a signal. Layers
// come before rows and rows before columns, destinations before sources.
//
// The conventions of the image operations hold: unsupported requests return
// false and change nothing; a failed check (the debug variant's assertion)
// makes the operation do nothing in both variants; only ManufactureVolume,
// CloneVolume and a resizing TransferSamples3D allocate. New volumes start
// zeroed; the block a resizing transfer allocates is filled with 0xFF before
// the handler runs.
#pragma once

#include "dataobjects/signaloperations.h"
#include "dataobjects/volumebase.h"

namespace quillomard
{

// A new Volume<T> of the storage class of the format's byte size, owned by
// the caller; null for sizes without one.
VolumeBase* ManufactureVolume(eSampleFormat format, unsigned int layers, unsigned int rows,
                              unsigned int columns);
// Same format, size and samples; an empty volume clones to an empty volume.
VolumeBase* CloneVolume(const VolumeBase& volume);

// A block of layerCount x rowCount x columnCount samples (0: the source's
// extent) between positions given layer, row, column. Reversal makes the
// first destination layer (row) take the last source layer (row). A block
// copied within one volume reads as if the source had been read whole first.
void CopySamples3D(VolumeBase& destination, const VolumeBase& source, unsigned int layerCount,
                   unsigned int rowCount, unsigned int columnCount, unsigned int destinationLayer,
                   unsigned int destinationRow, unsigned int destinationColumn,
                   unsigned int sourceLayer, unsigned int sourceRow, unsigned int sourceColumn,
                   bool reverseLayers, bool reverseRows);

// As TransferSamples2D, over three dimensions.
bool TransferSamples3D(VolumeBase& destination, const VolumeBase& source, bool resizeDestination);

// As Resample2D and its workers (the same formats), blending eight samples.
bool Resample3D(VolumeBase& destination, const VolumeBase& source, eResampleFilter filter);
void Resample3D_Nearest(VolumeBase& destination, const VolumeBase& source);
void Resample3D_Linear_NBytes(VolumeBase& destination, const VolumeBase& source,
                              unsigned int byteOffset, unsigned int numBytes);
void Resample3D_Linear_NFloats(VolumeBase& destination, const VolumeBase& source,
                               unsigned int componentOffset, unsigned int numComponents);
void Resample3D_Linear_PackedSample_UShort4444(VolumeBase& destination, const VolumeBase& source);
void Resample3D_Linear_PackedSample_UShort1555(VolumeBase& destination, const VolumeBase& source);

// The signal's bytes into, or out of, one layer: only the byte sizes must
// agree (an image serves as well), formats are not compared.
void CopyToLayer(VolumeBase& volume, unsigned int layerIndex, const SignalBase& signal);
void CopyFromLayer(SignalBase& signal, const VolumeBase& volume, unsigned int layerIndex);

// In place, mirrored along one axis.
void FlipLayers(VolumeBase& volume);
void FlipRows(VolumeBase& volume);
void FlipColumns(VolumeBase& volume);

} // namespace quillomard
