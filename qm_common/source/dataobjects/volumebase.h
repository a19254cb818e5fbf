// Three-dimensional sample container: layers of rows of columns of samples,
// layer after layer and row after row without gaps in the one block of its
// (virtual) SignalBase, so a volume is also a signal of layers x rows x
// columns samples. Dimensions are given layers (depth), rows (height), columns
// (width) and are zeroed together.
#pragma once

#include "dataobjects/signalbase.h"

namespace quillomard
{

class VolumeBase : public virtual SignalBase
{
public:
    ~VolumeBase() override;

    unsigned int GetNumLayers() const { return m_numLayers; }
    unsigned int GetNumRows() const { return m_numRows; }
    unsigned int GetNumColumns() const { return m_numColumns; }
    unsigned int GetNumSamplesPerLayer() const { return m_numSamplesPerLayer; }
    unsigned int GetRowByteSize() const { return m_rowByteSize; }
    unsigned int GetLayerByteSize() const { return m_layerByteSize; }

    using SignalBase::SampleB;
    unsigned char* SampleB(unsigned int layer, unsigned int row, unsigned int column)
    {
        CheckAccess3D(layer, row, column);
        return GetSamplesB() + Offset(layer, row, column);
    }
    const unsigned char* SampleB(unsigned int layer, unsigned int row, unsigned int column) const
    {
        CheckAccess3D(layer, row, column);
        return GetSamplesB() + Offset(layer, row, column);
    }

    // Keeps block and contents when layers x rows x columns equals the current
    // number of samples; otherwise a fresh block of undefined contents.
    virtual void ReserveSampleStorage(unsigned int layers, unsigned int rows, unsigned int columns);
    // One layer of one row of numSamples columns.
    void ReserveSampleStorage(unsigned int numSamples) override;
    void ReleaseSampleStorage() override;

    // Layers, rows and columns; formats are not compared.
    bool CheckDimensionMatch(const VolumeBase& other) const
    {
        return m_numLayers == other.m_numLayers && m_numRows == other.m_numRows &&
               m_numColumns == other.m_numColumns;
    }

protected:
    explicit VolumeBase(unsigned int sampleByteSize);

    // Stores the dimensions (all 0 when any is) and the derived sizes;
    // touches no storage.
    void SetupInternalVolumeProperties(unsigned int layers, unsigned int rows,
                                       unsigned int columns);

    void CheckAccess3D([[maybe_unused]] unsigned int layer, [[maybe_unused]] unsigned int row,
                       [[maybe_unused]] unsigned int column) const
    {
        ASSERT(GetNumSamples() != 0, "Accessing 0x0x0 volume.");
        ASSERT(layer < m_numLayers, "Layer-index out of range.");
        ASSERT(row < m_numRows, "Row-index out of range.");
        ASSERT(column < m_numColumns, "Column-index out of range.");
    }

    std::size_t Offset(unsigned int layer, unsigned int row, unsigned int column) const
    {
        return std::size_t{layer} * m_layerByteSize + std::size_t{row} * m_rowByteSize +
               std::size_t{column} * GetSampleByteSize();
    }

private:
    std::uint32_t m_numLayers = 0;
    std::uint32_t m_numRows = 0;
    std::uint32_t m_numColumns = 0;
    std::uint32_t m_numSamplesPerLayer = 0;
    std::uint32_t m_rowByteSize = 0;
    std::uint32_t m_layerByteSize = 0;
};

// Storage class: owns a block of samples of sizeof(T) bytes.
template <typename T>
class Volume : public VolumeBase, public Signal<T>
{
public:
    Volume(eSampleFormat format, unsigned int layers, unsigned int rows, unsigned int columns)
        : SignalBase(sizeof(T)),
          VolumeBase(sizeof(T)), Signal<T>(static_cast<eSampleFormat>(
                                               sample_formats::UnknownSampleFormat(sizeof(T))),
                                           0)
    {
        SetSampleFormat(format);
        if (layers != 0 && rows != 0 && columns != 0)
            ReserveSampleStorage(layers, rows, columns);
    }

    using VolumeBase::ReserveSampleStorage;
};

// A volume view of caller memory, packed without gaps. The caller keeps the
// memory alive and large enough; nothing here frees it.
class VolumeBaseFromExternalStorageAdapter : public VolumeBase
{
public:
    explicit VolumeBaseFromExternalStorageAdapter(eSampleFormat format);
    ~VolumeBaseFromExternalStorageAdapter() override;

    // A null block empties the view whatever the dimensions.
    void SetExternalStorage(unsigned char* block, unsigned int layers, unsigned int rows,
                            unsigned int columns);

    // Both always throw InvalidUsageException; the view stays.
    void ReserveSampleStorage(unsigned int layers, unsigned int rows,
                              unsigned int columns) override;
    void ReserveSampleStorage(unsigned int numSamples) override;
    // Keeps the view.
    void ReleaseSampleStorage() override;
};

extern template class Volume<Sample8>;
extern template class Volume<Sample16>;
extern template class Volume<Sample24>;
extern template class Volume<Sample32>;
extern template class Volume<Sample48>;
extern template class Volume<Sample64>;
extern template class Volume<Sample96>;
extern template class Volume<Sample128>;

} // namespace quillomard
