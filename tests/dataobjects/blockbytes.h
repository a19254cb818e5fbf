// Images and volumes built from plain byte lists, and byte patterns that tell
// every byte apart, so tests state samples exactly as they lie in memory.
#pragma once

#include "dataobjects/imageoperations.h"
#include "dataobjects/volumeoperations.h"
#include "samplebytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace quillomard::testing_support
{

// 1, 2, 3, ... (wrapping after 255).
inline Bytes Counting(std::size_t count, unsigned char first = 1)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(first + i);
    return bytes;
}

// An image of the format holding these bytes (zeroed when none are given).
inline std::unique_ptr<ImageBase> MakeImage(eSampleFormat format, unsigned int rows,
                                            unsigned int columns, const Bytes& bytes = {})
{
    std::unique_ptr<ImageBase> image(ManufactureImage(format, rows, columns));
    if (!bytes.empty())
    {
        EXPECT_EQ(bytes.size(), image->GetTotalByteSize());
        std::memcpy(image->GetSamplesB(), bytes.data(), image->GetTotalByteSize());
    }
    return image;
}

inline std::unique_ptr<VolumeBase> MakeVolume(eSampleFormat format, unsigned int layers,
                                              unsigned int rows, unsigned int columns,
                                              const Bytes& bytes = {})
{
    std::unique_ptr<VolumeBase> volume(ManufactureVolume(format, layers, rows, columns));
    if (!bytes.empty())
    {
        EXPECT_EQ(bytes.size(), volume->GetTotalByteSize());
        std::memcpy(volume->GetSamplesB(), bytes.data(), volume->GetTotalByteSize());
    }
    return volume;
}

// The bytes of row r of an image.
inline Bytes RowOf(const ImageBase& image, unsigned int row)
{
    const unsigned char* const first = image.SampleB(row, 0);
    return Bytes(first, first + image.GetRowByteSize());
}

inline Bytes LayerOf(const VolumeBase& volume, unsigned int layer)
{
    const unsigned char* const first = volume.SampleB(layer, 0, 0);
    return Bytes(first, first + volume.GetLayerByteSize());
}

} // namespace quillomard::testing_support
