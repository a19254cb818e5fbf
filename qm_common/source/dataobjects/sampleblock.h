// A container's samples as the fast sample loops see them: the first sample,
// the byte distances between layers, rows and samples, and the extents (an
// image is one layer, a signal one row of one layer).
#pragma once

#include "dataobjects/imagebase.h"
#include "dataobjects/signalbase.h"
#include "dataobjects/volumebase.h"

#include <cstddef>

namespace quillomard
{

struct SampleBlock
{
    unsigned char* samples;
    std::size_t layerByteSize;
    std::size_t rowByteSize;
    std::size_t sampleByteSize;
    unsigned int layers;
    unsigned int rows;
    unsigned int columns;
};

inline SampleBlock SampleBlockOf(const SignalBase& signal)
{
    return {const_cast<unsigned char*>(signal.GetSamplesB()),
            signal.GetTotalByteSize(),
            signal.GetTotalByteSize(),
            signal.GetSampleByteSize(),
            1,
            1,
            signal.GetNumSamples()};
}

inline SampleBlock SampleBlockOf(const ImageBase& image)
{
    return {const_cast<unsigned char*>(image.GetSamplesB()),
            image.GetTotalByteSize(),
            image.GetRowByteSize(),
            image.GetSampleByteSize(),
            1,
            image.GetNumRows(),
            image.GetNumColumns()};
}

inline SampleBlock SampleBlockOf(const VolumeBase& volume)
{
    return {const_cast<unsigned char*>(volume.GetSamplesB()),
            volume.GetLayerByteSize(),
            volume.GetRowByteSize(),
            volume.GetSampleByteSize(),
            volume.GetNumLayers(),
            volume.GetNumRows(),
            volume.GetNumColumns()};
}

} // namespace quillomard
