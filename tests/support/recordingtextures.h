// Texture back ends for tests: each records every DoLoadLevel call with its
// arguments and a copy of the first sample byte it was handed, counts the
// priority and base-level updates, and refuses a chosen level, so a test can
// read what the texture base handed to its back end.
#pragma once

#include "dataobjects/imagebase.h"
#include "dataobjects/signalbase.h"
#include "dataobjects/volumebase.h"
#include "videorendererobjects/vro_textures.h"

#include <algorithm>
#include <vector>

namespace quillomard::testing_support
{

// One DoLoadLevel call; unused axes stay 0, flags false.
struct TextureLoad
{
    unsigned int level = 0;
    eSampleFormat format = e_sf_none;
    bool layersBackToFront = false;
    bool rowsBottomToTop = false;
    unsigned int depth = 0, height = 0, width = 0;
    unsigned int destinationZ = 0, destinationY = 0, destinationX = 0;
    unsigned int sourceZ = 0, sourceY = 0, sourceX = 0;
    // The sample count of the whole source, not of the region being loaded.
    unsigned int sourceSamples = 0;
    unsigned char firstByte = 0; // of the source's samples
};

// What every recording texture keeps.
struct TextureRecord
{
    // In call order, refused loads included.
    std::vector<TextureLoad> loads;
    unsigned int priorityUpdates = 0;
    unsigned int baseLevelUpdates = 0;
    // What UpdateBaseLevel answers; the call is counted either way.
    bool baseLevelResult = true;
    // DoLoadLevel answers false for this level (none by default).
    unsigned int refusedLevel = 0xFFFFFFFF;

    // Completes a load with what can be read from the source, stores it and gives the answer for
    // DoLoadLevel. The load is taken by value, so the caller's copy keeps its defaults for these
    // fields.
    bool Record(TextureLoad load, const SignalBase& source)
    {
        load.format = source.GetSampleFormat();
        load.sourceSamples = source.GetNumSamples();
        // A source without samples has no first byte to read, so it is recorded as 0.
        load.firstByte = source.GetNumSamples() != 0 ? source.GetSamplesB()[0] : 0;
        loads.push_back(load);
        // Decided after the push, so a refused load is still in the log. With refusedLevel 2,
        // levels 0 and 1 answer true and level 2 false, and all three are recorded.
        return load.level != refusedLevel;
    }
};

// Joins the two bases: Texture1D calls the protected hooks, and TextureRecord stores what they
// were given and supplies their answers. The 2D and 3D textures below are built the same way.
class RecordingTexture1D : public video_renderer_objects::Texture1D, public TextureRecord
{
public:
    RecordingTexture1D(eSampleFormat format, bool mipmapped, unsigned int width)
        : Texture1D(format, mipmapped, width)
    {
    }

protected:
    void UpdatePriority() override { ++priorityUpdates; }
    bool UpdateBaseLevel() override
    {
        ++baseLevelUpdates;
        return baseLevelResult;
    }
    bool DoLoadLevel(unsigned int level, const SignalBase& source, unsigned int width,
                     unsigned int destinationX, unsigned int sourceX) override
    {
        TextureLoad load;
        load.level = level;
        load.width = width;
        load.destinationX = destinationX;
        load.sourceX = sourceX;
        return Record(load, source);
    }
};

// Besides the log, keeps the texels of level 0, which the 1D and 3D textures don't.
class RecordingTexture2D : public video_renderer_objects::Texture2D, public TextureRecord
{
public:
    RecordingTexture2D(eSampleFormat format, bool mipmapped, unsigned int height,
                       unsigned int width)
        : Texture2D(format, mipmapped, height, width)
    {
    }

    // A copy of the last whole picture loaded into level 0, rows top-down
    // whatever the source's row order, so a test can read the texels a back
    // end would sample.
    std::vector<unsigned char> level0;
    // Both are 0 until a whole picture has been loaded. Row r of level0 starts at byte r *
    // level0RowBytes, with row 0 at the top.
    unsigned int level0Rows = 0, level0RowBytes = 0;

protected:
    void UpdatePriority() override { ++priorityUpdates; }
    bool UpdateBaseLevel() override
    {
        ++baseLevelUpdates;
        return baseLevelResult;
    }
    bool DoLoadLevel(unsigned int level, const ImageBase& source, bool rowsBottomToTop,
                     unsigned int height, unsigned int width, unsigned int destinationY,
                     unsigned int destinationX, unsigned int sourceY, unsigned int sourceX) override
    {
        TextureLoad load;
        load.level = level;
        load.rowsBottomToTop = rowsBottomToTop;
        load.height = height;
        load.width = width;
        load.destinationY = destinationY;
        load.destinationX = destinationX;
        load.sourceY = sourceY;
        load.sourceX = sourceX;
        // Only a load that takes the full source from its origin is kept. From a source of 64 rows
        // and 64 columns, a load of 64 x 64 replaces level0, while one of 32 x 64 leaves the
        // earlier copy alone. The copy is made before Record answers, so it is kept even when
        // level 0 is the refused level.
        if (level == 0 && sourceY == 0 && sourceX == 0 && height == source.GetNumRows() &&
            width == source.GetNumColumns())
            KeepLevel0(source, rowsBottomToTop);
        return Record(load, source);
    }

private:
    // Copies the picture row by row and turns it over when the source stores its bottom row first.
    // Samples are read as packed rows, each GetRowByteSize bytes after the one before.
    void KeepLevel0(const ImageBase& source, bool rowsBottomToTop)
    {
        level0Rows = source.GetNumRows();
        level0RowBytes = source.GetRowByteSize();
        // Widened before multiplying, so the product isn't computed in 32 bits, where a large
        // picture could wrap. The resize also drops what is left of a larger earlier picture.
        level0.resize(std::size_t{level0Rows} * level0RowBytes);
        for (unsigned int row = 0; row < level0Rows; ++row)
        {
            // With 4 rows stored bottom to top, row 0 is read from source row 3 and row 3 from
            // source row 0; otherwise the indices are equal.
            const unsigned int from = rowsBottomToTop ? level0Rows - 1 - row : row;
            const unsigned char* bytes = source.GetSamplesB() + std::size_t{from} * level0RowBytes;
            std::copy(bytes, bytes + level0RowBytes,
                      level0.begin() + std::size_t{row} * level0RowBytes);
        }
    }
};

// Records the third axis and the order of the layers as well, and keeps no texels beyond the first
// byte.
class RecordingTexture3D : public video_renderer_objects::Texture3D, public TextureRecord
{
public:
    RecordingTexture3D(eSampleFormat format, bool mipmapped, unsigned int depth,
                       unsigned int height, unsigned int width)
        : Texture3D(format, mipmapped, depth, height, width)
    {
    }

protected:
    void UpdatePriority() override { ++priorityUpdates; }
    bool UpdateBaseLevel() override
    {
        ++baseLevelUpdates;
        return baseLevelResult;
    }
    bool DoLoadLevel(unsigned int level, const VolumeBase& source, bool layersBackToFront,
                     bool rowsBottomToTop, unsigned int depth, unsigned int height,
                     unsigned int width, unsigned int destinationZ, unsigned int destinationY,
                     unsigned int destinationX, unsigned int sourceZ, unsigned int sourceY,
                     unsigned int sourceX) override
    {
        // The arguments come as extents, destination and source, each in the order depth or Z,
        // height or Y, width or X. All are unsigned int, so the compiler wouldn't notice two of
        // them swapped.
        TextureLoad load;
        load.level = level;
        load.layersBackToFront = layersBackToFront;
        load.rowsBottomToTop = rowsBottomToTop;
        load.depth = depth;
        load.height = height;
        load.width = width;
        load.destinationZ = destinationZ;
        load.destinationY = destinationY;
        load.destinationX = destinationX;
        load.sourceZ = sourceZ;
        load.sourceY = sourceY;
        load.sourceX = sourceX;
        return Record(load, source);
    }
};

} // namespace quillomard::testing_support
