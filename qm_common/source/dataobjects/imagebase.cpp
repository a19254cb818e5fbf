/*
 * Keeps an image's rows, columns and row byte size in step with the one storage block of its
 * signal base. Dimensions are set before storage is reserved and zeroed again if that throws. The
 * adapter uses the same bookkeeping over a caller's block, so it refuses to reserve and ignores
 * release.
 */
#include "dataobjects/imagebase.h"

#include "basetools/exception.h"

namespace quillomard
{

template class Image<Sample8>;
template class Image<Sample16>;
template class Image<Sample24>;
template class Image<Sample32>;
template class Image<Sample48>;
template class Image<Sample64>;
template class Image<Sample96>;
template class Image<Sample128>;

ImageBase::ImageBase(unsigned int sampleByteSize) : SignalBase(sampleByteSize) {}

ImageBase::~ImageBase() = default;

void ImageBase::SetupInternalImageProperties(unsigned int rows, unsigned int columns)
{
    // One zero dimension clears both: 0 x 5 is stored as 0 x 0, so no image has columns without
    // rows.
    if (rows == 0 || columns == 0)
        rows = columns = 0;
    m_numRows = rows;
    m_numColumns = columns;
    m_rowByteSize = GetSampleByteSize() * columns;
}

void ImageBase::ReserveSampleStorage(unsigned int rows, unsigned int columns)
{
    // Checked before the dimensions change, so an exception here leaves them as they were; the
    // 32-bit product below relies on this check.
    CheckedByteSize({rows, columns});
    SetupInternalImageProperties(rows, columns);
    try
    {
        SignalBase::ReserveSampleStorage(m_numRows * m_numColumns);
    }
    catch (...)
    {
        SetupInternalImageProperties(0, 0);
        throw;
    }
}

void ImageBase::ReserveSampleStorage(unsigned int numSamples)
{
    // The qualified name bypasses virtual dispatch, so an override of the two-argument form in a
    // derived class is not called.
    ImageBase::ReserveSampleStorage(1, numSamples);
}

void ImageBase::ReleaseSampleStorage()
{
    SetupInternalImageProperties(0, 0);
    SignalBase::ReleaseSampleStorage();
}

// SignalBase is a virtual base and so is constructed by the most derived class, which is why it is
// named here; the size ImageBase would pass to it is then ignored.
ImageBaseFromExternalStorageAdapter::ImageBaseFromExternalStorageAdapter(eSampleFormat format)
    : SignalBase(sample_formats::ExtractByteSize(format)),
      ImageBase(sample_formats::ExtractByteSize(format))
{
    SetSampleFormat(format);
}

ImageBaseFromExternalStorageAdapter::~ImageBaseFromExternalStorageAdapter() = default;

void ImageBaseFromExternalStorageAdapter::SetExternalStorage(unsigned char* block,
                                                             unsigned int rows,
                                                             unsigned int columns)
{
    if (block != nullptr)
    {
        ASSERT(rows != 0 && columns != 0,
               "Invalid argument combination passed to ImageBase adapter.");
        CheckedByteSize({rows, columns});
        SetupInternalImageProperties(rows, columns);
        AllocateStorage(GetNumRows() * GetNumColumns(), block);
    }
    else
    {
        SetupInternalImageProperties(0, 0);
        DeallocateStorage();
    }
}

void ImageBaseFromExternalStorageAdapter::ReserveSampleStorage(unsigned int, unsigned int)
{
    QM_THROW(InvalidUsageException, "Cannot manage external storage through ImageBase adapter.");
}

void ImageBaseFromExternalStorageAdapter::ReserveSampleStorage(unsigned int)
{
    QM_THROW(InvalidUsageException, "Cannot manage external storage through ImageBase adapter.");
}

void ImageBaseFromExternalStorageAdapter::ReleaseSampleStorage() {}

} // namespace quillomard
