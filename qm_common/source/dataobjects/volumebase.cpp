/*
 * Keeps a volume's three dimensions and the sizes derived from them in step with the one sample
 * block of its SignalBase. Reserving checks the byte size, stores the dimensions and then asks the
 * base for the block; releasing zeroes the dimensions first. The external-storage adapter shares
 * this bookkeeping but hands the base a block from the caller, and it refuses reservations.
 */
#include "dataobjects/volumebase.h"

#include "basetools/exception.h"

namespace quillomard
{

// The header declares these instantiations extern, so their members are generated here. A type
// declared there without a line here could leave its members undefined at link time.
template class Volume<Sample8>;
template class Volume<Sample16>;
template class Volume<Sample24>;
template class Volume<Sample32>;
template class Volume<Sample48>;
template class Volume<Sample64>;
template class Volume<Sample96>;
template class Volume<Sample128>;

VolumeBase::VolumeBase(unsigned int sampleByteSize) : SignalBase(sampleByteSize) {}

VolumeBase::~VolumeBase() = default;

void VolumeBase::SetupInternalVolumeProperties(unsigned int layers, unsigned int rows,
                                               unsigned int columns)
{
    if (layers == 0 || rows == 0 || columns == 0)
        layers = rows = columns = 0;
    m_numLayers = layers;
    m_numRows = rows;
    m_numColumns = columns;
    // With 2 layers, 3 rows and 5 columns of 4-byte samples this gives 15 samples per layer, 20
    // bytes per row and 60 bytes per layer.
    m_numSamplesPerLayer = rows * columns;
    m_rowByteSize = GetSampleByteSize() * columns;
    m_layerByteSize = rows * m_rowByteSize;
}

void VolumeBase::ReserveSampleStorage(unsigned int layers, unsigned int rows, unsigned int columns)
{
    // Comes before any member changes, so that an exception from the check leaves the current
    // dimensions and block as they were.
    CheckedByteSize({layers, rows, columns});
    SetupInternalVolumeProperties(layers, rows, columns);
    try
    {
        SignalBase::ReserveSampleStorage(m_numLayers * m_numSamplesPerLayer);
    }
    catch (...)
    {
        // The dimensions were stored before the block was obtained; after a failure they must not
        // describe samples that do not exist.
        SetupInternalVolumeProperties(0, 0, 0);
        throw;
    }
}

void VolumeBase::ReserveSampleStorage(unsigned int numSamples)
{
    // The qualified name bypasses virtual dispatch, so an override of the three-argument form in a
    // derived class is not called from here.
    VolumeBase::ReserveSampleStorage(1, 1, numSamples);
}

void VolumeBase::ReleaseSampleStorage()
{
    SetupInternalVolumeProperties(0, 0, 0);
    SignalBase::ReleaseSampleStorage();
}

// SignalBase is a virtual base, so the most derived class constructs it and has to pass the sample
// size itself; the size given to VolumeBase does not reach it.
VolumeBaseFromExternalStorageAdapter::VolumeBaseFromExternalStorageAdapter(eSampleFormat format)
    : SignalBase(sample_formats::ExtractByteSize(format)),
      VolumeBase(sample_formats::ExtractByteSize(format))
{
    SetSampleFormat(format);
}

VolumeBaseFromExternalStorageAdapter::~VolumeBaseFromExternalStorageAdapter() = default;

void VolumeBaseFromExternalStorageAdapter::SetExternalStorage(unsigned char* block,
                                                              unsigned int layers,
                                                              unsigned int rows,
                                                              unsigned int columns)
{
    if (block != nullptr)
    {
        ASSERT(layers != 0 && rows != 0 && columns != 0,
               "Invalid argument combination passed to VolumeBase adapter.");
        CheckedByteSize({layers, rows, columns});
        SetupInternalVolumeProperties(layers, rows, columns);
        AllocateStorage(GetNumLayers() * GetNumSamplesPerLayer(), block);
    }
    else
    {
        SetupInternalVolumeProperties(0, 0, 0);
        DeallocateStorage();
    }
}

void VolumeBaseFromExternalStorageAdapter::ReserveSampleStorage(unsigned int, unsigned int,
                                                                unsigned int)
{
    QM_THROW(InvalidUsageException, "Cannot manage external storage through VolumeBase adapter.");
}

void VolumeBaseFromExternalStorageAdapter::ReserveSampleStorage(unsigned int)
{
    QM_THROW(InvalidUsageException, "Cannot manage external storage through VolumeBase adapter.");
}

// Does nothing because the block is the caller's; a view is dropped by passing a null block to
// SetExternalStorage.
void VolumeBaseFromExternalStorageAdapter::ReleaseSampleStorage() {}

} // namespace quillomard
