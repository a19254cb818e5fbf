/*
 * Builds the successively halved levels of a signal, image or volume. Build is one template for
 * all three kinds; LevelOps supplies what differs by dimension: reading extents, making and
 * reserving containers, copying, transferring and halving. Build empties the chain, fixes the
 * number of levels from the largest extent, stores level 0, then halves repeatedly in the source's
 * format, transferring each result when the chain's format differs. A ClearGuard keeps the level
 * count and the stored levels consistent: unless Build reaches its end, both go back to empty.
 */
#include "dataobjects/mipmapchains.h"

#include "basetools/exception.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/mipmaplevel.h"
#include "dataobjects/signaloperations.h"
#include "dataobjects/volumeoperations.h"
#include "mathtools/scalar.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quillomard
{
namespace
{

// Linear resampling may leave bytes alone (the fourth byte of X8R8G8B8): they
// read as opaque alpha, never as old heap contents. (Images write them as
// they resample, in one pass.)
void FillOpaque(SignalBase& level)
{
    // Covers the whole storage, so the level must have its final size by now, and the fill has to
    // precede resampling, which then overwrites the bytes it blends.
    std::memset(level.GetSamplesB(), 0xFF, level.GetTotalByteSize());
}

// What Build needs of each container kind: its extents (outermost first) and
// the operations of its dimension. Halve makes a fresh level from the level
// before.
template <typename C>
struct LevelOps;

template <>
struct LevelOps<SignalBase>
{
    using Extents = std::array<unsigned int, 1>;
    static Extents ExtentsOf(const SignalBase& s) { return {s.GetNumSamples()}; }
    static SignalBase* Make(eSampleFormat format, const Extents& e)
    {
        return ManufactureSignal(format, e[0]);
    }
    static void Reserve(SignalBase& s, const Extents& e) { s.ReserveSampleStorage(e[0]); }
    static void Copy(SignalBase& d, const SignalBase& s) { CopySamples1D(d, s, 0, 0, 0); }
    static bool Transfer(SignalBase& d, const SignalBase& s, bool resize)
    {
        return TransferSamples1D(d, s, resize);
    }
    static bool Halve(SignalBase& d, const SignalBase& s)
    {
        // For X8R8G8B8 the blend writes bytes 0 to 2 of each sample and byte 3 keeps this 0xFF.
        // Filling after Resample1D would wipe the result.
        FillOpaque(d);
        return Resample1D(d, s, e_rf_linear);
    }
};

template <>
struct LevelOps<ImageBase>
{
    using Extents = std::array<unsigned int, 2>;
    static Extents ExtentsOf(const ImageBase& i) { return {i.GetNumRows(), i.GetNumColumns()}; }
    static ImageBase* Make(eSampleFormat format, const Extents& e)
    {
        return ManufactureImage(format, e[0], e[1]);
    }
    static void Reserve(ImageBase& i, const Extents& e) { i.ReserveSampleStorage(e[0], e[1]); }
    static void Copy(ImageBase& d, const ImageBase& s)
    {
        CopySamples2D(d, s, 0, 0, 0, 0, 0, 0, false);
    }
    static bool Transfer(ImageBase& d, const ImageBase& s, bool resize)
    {
        return TransferSamples2D(d, s, resize);
    }
    static bool Halve(ImageBase& d, const ImageBase& s) { return ResampleLevel2D(d, s); }
};

template <>
struct LevelOps<VolumeBase>
{
    using Extents = std::array<unsigned int, 3>;
    static Extents ExtentsOf(const VolumeBase& v)
    {
        return {v.GetNumLayers(), v.GetNumRows(), v.GetNumColumns()};
    }
    static VolumeBase* Make(eSampleFormat format, const Extents& e)
    {
        return ManufactureVolume(format, e[0], e[1], e[2]);
    }
    static void Reserve(VolumeBase& v, const Extents& e)
    {
        v.ReserveSampleStorage(e[0], e[1], e[2]);
    }
    static void Copy(VolumeBase& d, const VolumeBase& s)
    {
        CopySamples3D(d, s, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false);
    }
    static bool Transfer(VolumeBase& d, const VolumeBase& s, bool resize)
    {
        return TransferSamples3D(d, s, resize);
    }
    static bool Halve(VolumeBase& d, const VolumeBase& s)
    {
        FillOpaque(d);
        return Resample3D(d, s, e_rf_linear);
    }
};

// Clears the chain on every way out until disarmed.
template <typename Chain>
class ClearGuard
{
public:
    // The chain must outlive the guard. Copying is deleted because a copy would still clear the
    // chain after the original was disarmed.
    explicit ClearGuard(Chain& chain) : m_chain(&chain) {}
    ClearGuard(const ClearGuard&) = delete;
    ClearGuard& operator=(const ClearGuard&) = delete;
    ~ClearGuard()
    {
        if (m_chain != nullptr)
            m_chain->Clear();
    }
    void Disarm() { m_chain = nullptr; }

private:
    Chain* m_chain;
};

} // namespace

MipmapChain::MipmapChain(eSampleFormat format) : m_sampleFormat(format) {}

MipmapChain::~MipmapChain() = default;

unsigned int MipmapChain::ComputeDimensionAtLevel(unsigned int level, unsigned int dimension)
{
    // Shifting a 32-bit value by 32 or more is undefined, hence the separate case. A dimension of
    // 8 gives 8, 4, 2, 1 for levels 0 to 3 and stays 1 from there on.
    return level >= 32 ? 1 : Max(dimension >> level, 1u);
}

void MipmapChain::SetMaxDimension(unsigned int maxDimension)
{
    // Counts the significant bits: 8 passes through 8, 4, 2, 1 and gives 4 levels; 0 skips the
    // loop and gives none.
    unsigned int levels = 0;
    for (; maxDimension != 0; maxDimension >>= 1)
        ++levels;
    m_numLevels = levels;
}

template <typename C>
MipmapChainOf<C>::~MipmapChainOf() = default;

template <typename C>
void MipmapChainOf<C>::Clear()
{
    ClearNumLevels();
    m_levels.clear();
}

template <typename C>
bool MipmapChainOf<C>::Build(const C& source, bool copyLevel0)
{
    using Ops = LevelOps<C>;
    using Extents = typename Ops::Extents;

    // Deletes the levels owned so far before the source is read, so the source must not be an
    // owned level of this same chain.
    Clear();
    ClearGuard<MipmapChainOf> guard(*this);

    const Extents extents = Ops::ExtentsOf(source);
    ASSERT(
        std::all_of(extents.begin(), extents.end(), [](unsigned int d) { return IsPowerOf2(d); }),
        "Dimension is not power-of-2.");
    // Nothing to halve: an empty source builds no chain.
    if (source.GetNumSamples() == 0)
        return false;
    // The largest extent decides, so shorter axes stay at 1 while the longest goes on halving: an
    // image of 8 by 2 gives 8x2, 4x1, 2x1 and 1x1.
    SetMaxDimension(*std::max_element(extents.begin(), extents.end()));
    // Room for all levels up front means that emplace_back never has to grow the vector, which
    // could throw after Release has given up a level's ownership.
    m_levels.reserve(GetNumLevels());

    const eSampleFormat chainFormat = GetSampleFormat();
    const eSampleFormat sourceFormat = source.GetSampleFormat();
    const bool converting = chainFormat != sourceFormat;
    if (converting || copyLevel0)
    {
        AutoPtr<C> level0;
        if (!converting)
        {
            // The copy writes every byte.
            const UnclearedStorageSentry uncleared;
            level0.Reset(Ops::Make(chainFormat, extents));
            if (level0.Get() != nullptr)
                Ops::Copy(*level0, source);
        }
        else
        {
            level0.Reset(Ops::Make(chainFormat, extents));
            if (level0.Get() != nullptr && !Ops::Transfer(*level0, source, false))
                return false;
        }
        if (!level0)
            return false;
        m_levels.emplace_back(level0.Release(), true);
    }
    else
    {
        m_levels.emplace_back(&source, false);
    }

    // Level 1 is halved from the source itself, even when level 0 is a converted copy, so
    // conversion losses do not add up from level to level.
    const C* previous = &source;
    AutoPtr<C> previousWork; // the work container of the last level, when converted
    for (unsigned int i = 1; i < GetNumLevels(); ++i)
    {
        Extents size;
        for (std::size_t axis = 0; axis < size.size(); ++axis)
            size[axis] = ComputeDimensionAtLevel(i, extents[axis]);

        // Made with zero extents and sized below, so that a null result is caught first and the
        // sentry spans just the reservation.
        AutoPtr<C> work(Ops::Make(sourceFormat, Extents{}));
        if (!work)
            return false;
        {
            // Halve writes every byte of the level.
            const UnclearedStorageSentry uncleared;
            Ops::Reserve(*work, size);
        }
        if (!Ops::Halve(*work, *previous))
            return false;

        if (converting)
        {
            // Starts with zero extents too; passing true for resize lets the transfer give it the
            // size of work.
            AutoPtr<C> level(Ops::Make(chainFormat, Extents{}));
            if (!level || !Ops::Transfer(*level, *work, true))
                return false;
            m_levels.emplace_back(level.Release(), true);
            // The unconverted container has to survive this iteration as the next one's input. The
            // one before it is replaced only now, after Halve has finished reading it.
            previousWork = work;
            previous = previousWork.Get();
        }
        else
        {
            // Taken before Release, after which work no longer gives the pointer; the chain then
            // owns the container and keeps it alive for the next halving.
            previous = work.Get();
            m_levels.emplace_back(work.Release(), true);
        }
    }

    guard.Disarm();
    return true;
}

// The reference holds until Clear or the next Build drops the levels. Level 0 may be the caller's
// own source.
template <typename C>
const C& MipmapChainOf<C>::GetLevel(unsigned int index) const
{
    ASSERT(index < m_levels.size(), "Level-index out of range.");
    if (index >= m_levels.size())
        QM_THROW(InvalidUsageException, "Level-index out of range.");
    return *m_levels[index];
}

// The member bodies and LevelOps are visible only here, and the header declares these
// instantiations extern. A further container kind needs its own LevelOps specialization and a line
// in both places.
template class MipmapChainOf<SignalBase>;
template class MipmapChainOf<ImageBase>;
template class MipmapChainOf<VolumeBase>;

} // namespace quillomard
