// Mipmap chains: the successively halved versions (levels) of one signal,
// image or volume, all in the sample format the chain was made with. Level 0
// has the source's size; every further level half the size of the one before
// on each axis (never below 1), down to a single sample. Each level is
// resampled linearly from the level before in the source's format and then
// transferred on its own into the chain's format.
//
// A chain is either completely built or empty: Build returns false (and
// leaves the chain empty) when no transfer handler leads from the source's
// format to the chain's, when a container cannot be made, or when the
// source's format has no linear resampling; an exception passing through
// Build leaves it empty too. Chains are not copied.
#pragma once

#include "basetools/constructs.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signalbase.h"
#include "dataobjects/volumebase.h"

#include <vector>

namespace quillomard
{

class MipmapChain : public NoCopy
{
public:
    virtual ~MipmapChain();

    eSampleFormat GetSampleFormat() const { return m_sampleFormat; }
    unsigned int GetNumLevels() const { return m_numLevels; }

    // dimension >> level, but at least 1.
    static unsigned int ComputeDimensionAtLevel(unsigned int level, unsigned int dimension);

protected:
    explicit MipmapChain(eSampleFormat format);

    // floor(log2 d) + 1 levels for the largest dimension d; none for 0.
    void SetMaxDimension(unsigned int maxDimension);
    void ClearNumLevels() { m_numLevels = 0; }

private:
    eSampleFormat m_sampleFormat;
    unsigned int m_numLevels = 0;
};

// The chain of one container kind (SignalBase, ImageBase or VolumeBase).
template <typename C>
class MipmapChainOf : public MipmapChain
{
public:
    using Container = C;

    explicit MipmapChainOf(eSampleFormat format) : MipmapChain(format) {}
    ~MipmapChainOf() override;

    // Every level removed, owned ones deleted.
    void Clear();

    // Every dimension of the source must be a power of two (a debug check;
    // other sizes follow the same rules). Level 0 is a converted copy when
    // the formats differ, a copy when copyLevel0 is set, and otherwise the
    // source itself, held without ownership: the caller then keeps the
    // source alive and unchanged while the chain is used. An empty source
    // gives an empty chain and false.
    bool Build(const C& source, bool copyLevel0);

    // The index must be below GetNumLevels(); a debug check, and an
    // InvalidUsageException in every variant, since no level exists there.
    const C& GetLevel(unsigned int index) const;

private:
    std::vector<AutoPtr<const C>> m_levels;
};

class SignalMipmapChain final : public MipmapChainOf<SignalBase>
{
public:
    using MipmapChainOf::MipmapChainOf;
};

class ImageMipmapChain final : public MipmapChainOf<ImageBase>
{
public:
    using MipmapChainOf::MipmapChainOf;
};

class VolumeMipmapChain final : public MipmapChainOf<VolumeBase>
{
public:
    using MipmapChainOf::MipmapChainOf;
};

extern template class MipmapChainOf<SignalBase>;
extern template class MipmapChainOf<ImageBase>;
extern template class MipmapChainOf<VolumeBase>;

} // namespace quillomard
