// Two-dimensional sample container: rows of columns of samples, row after row
// without gaps in the one block of its (virtual) SignalBase, so an image is
// also a signal of rows x columns samples. Dimensions are given rows (height)
// before columns (width) and are zeroed together. Row 0 is the first row in
// memory; which picture edge it shows is the codecs' business.
#pragma once

#include "dataobjects/signalbase.h"

namespace quillomard
{

class ImageBase : public virtual SignalBase
{
public:
    ~ImageBase() override;

    unsigned int GetNumRows() const { return m_numRows; }
    unsigned int GetNumColumns() const { return m_numColumns; }
    unsigned int GetRowByteSize() const { return m_rowByteSize; }

    using SignalBase::SampleB;
    unsigned char* SampleB(unsigned int row, unsigned int column)
    {
        CheckAccess2D(row, column);
        return GetSamplesB() + Offset(row, column);
    }
    const unsigned char* SampleB(unsigned int row, unsigned int column) const
    {
        CheckAccess2D(row, column);
        return GetSamplesB() + Offset(row, column);
    }

    // Keeps block and contents when rows x columns equals the current number
    // of samples (a re-shape); otherwise a fresh block of undefined contents.
    virtual void ReserveSampleStorage(unsigned int rows, unsigned int columns);
    // One row of numSamples columns.
    void ReserveSampleStorage(unsigned int numSamples) override;
    void ReleaseSampleStorage() override;

    // Rows and columns; formats are not compared.
    bool CheckDimensionMatch(const ImageBase& other) const
    {
        return m_numRows == other.m_numRows && m_numColumns == other.m_numColumns;
    }

protected:
    explicit ImageBase(unsigned int sampleByteSize);

    // Stores the dimensions (both 0 when either is) and the row byte size;
    // touches no storage.
    void SetupInternalImageProperties(unsigned int rows, unsigned int columns);

    void CheckAccess2D([[maybe_unused]] unsigned int row,
                       [[maybe_unused]] unsigned int column) const
    {
        ASSERT(GetNumSamples() != 0, "Accessing 0x0 image.");
        ASSERT(row < m_numRows, "Row-index out of range.");
        ASSERT(column < m_numColumns, "Column-index out of range.");
    }

    std::size_t Offset(unsigned int row, unsigned int column) const
    {
        return std::size_t{row} * m_rowByteSize + std::size_t{column} * GetSampleByteSize();
    }

private:
    std::uint32_t m_numRows = 0;
    std::uint32_t m_numColumns = 0;
    std::uint32_t m_rowByteSize = 0;
};

// Storage class: owns a block of samples of sizeof(T) bytes.
template <typename T>
class Image : public ImageBase, public Signal<T>
{
public:
    Image(eSampleFormat format, unsigned int rows, unsigned int columns)
        : SignalBase(sizeof(T)),
          ImageBase(sizeof(T)), Signal<T>(static_cast<eSampleFormat>(
                                              sample_formats::UnknownSampleFormat(sizeof(T))),
                                          0)
    {
        SetSampleFormat(format);
        if (rows != 0 && columns != 0)
            ReserveSampleStorage(rows, columns);
    }

    using ImageBase::ReserveSampleStorage;

    T& Sample(unsigned int row, unsigned int column)
    {
        CheckAccess2D(row, column);
        return this->GetSamples()[std::size_t{row} * GetNumColumns() + column];
    }
    const T& Sample(unsigned int row, unsigned int column) const
    {
        CheckAccess2D(row, column);
        return this->GetSamples()[std::size_t{row} * GetNumColumns() + column];
    }
};

// An image view of caller memory: rows packed without gaps. The caller keeps
// the memory alive and large enough; nothing here frees it.
class ImageBaseFromExternalStorageAdapter : public ImageBase
{
public:
    explicit ImageBaseFromExternalStorageAdapter(eSampleFormat format);
    ~ImageBaseFromExternalStorageAdapter() override;

    // A null block empties the view whatever the dimensions.
    void SetExternalStorage(unsigned char* block, unsigned int rows, unsigned int columns);

    // Both always throw InvalidUsageException; the view stays.
    void ReserveSampleStorage(unsigned int rows, unsigned int columns) override;
    void ReserveSampleStorage(unsigned int numSamples) override;
    // Keeps the view.
    void ReleaseSampleStorage() override;
};

extern template class Image<Sample8>;
extern template class Image<Sample16>;
extern template class Image<Sample24>;
extern template class Image<Sample32>;
extern template class Image<Sample48>;
extern template class Image<Sample64>;
extern template class Image<Sample96>;
extern template class Image<Sample128>;

} // namespace quillomard
