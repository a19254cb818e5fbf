/*
 * Checks texture loads and breaks them down into per-level copies that the back end's DoLoadLevel
 * carries out. The LoadLevels overloads feed one another: a byte value becomes a filled container,
 * a container becomes a mipmap chain or, for a single level, a converted copy when formats differ.
 * The one-, two- and three-dimensional classes follow the same steps with more axes. The
 * source-order flags are class-wide and read during the load, so they must be set beforehand. A
 * failed step ends the load with false, and nothing here undoes levels already handed over.
 */
#include "videorendererobjects/vro_textures.h"

#include "basetools/assertion.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/mipmapchains.h"
#include "dataobjects/sampleoperations.h"
#include "dataobjects/signalbase.h"
#include "dataobjects/signaloperations.h"
#include "dataobjects/volumebase.h"
#include "dataobjects/volumeoperations.h"
#include "mathtools/scalar.h"

#include <algorithm>
#include <cstdint>

// Every check of a load is its own assertion site, shown in order in the
// debug variant; a failed one makes the load refuse in every variant.
#define QM_VRO_CHECK(ok, condition, message)                                                       \
    do                                                                                             \
    {                                                                                              \
        const bool qmVroPassed_ = (condition);                                                     \
        ASSERT(qmVroPassed_, message);                                                             \
        (ok) = (ok) && qmVroPassed_;                                                               \
    } while (false)

namespace quillomard::video_renderer_objects
{

namespace
{

// offset + extent <= size, without wrapping.
bool Fits(unsigned int offset, unsigned int extent, unsigned int size)
{
    // Widening offset makes the sum 64-bit. With offset 0xFFFFFFFF and extent 2, a 32-bit sum
    // would wrap to 1 and pass; here it is 4294967297 and fails.
    return std::uint64_t{offset} + extent <= size;
}

// The result is at least 1, which SetBaseLevel and the chain checks rely on.
unsigned int CountLevels(bool mipmapped, unsigned int largestDimension)
{
    unsigned int levels = 1;
    if (mipmapped)
    {
        // Halving rounds down, as ComputeDimensionAtLevel does: 20 goes 10, 5, 2, 1, so 4 halvings
        // and 5 levels. A dimension of 0 counts as 1 and gives one level.
        for (unsigned int d = std::max(largestDimension, 1u); d > 1; d >>= 1)
            ++levels;
    }
    return levels;
}

} // namespace

// ---- Resource ------------------------------------------------------------------------------

Resource::~Resource() = default;

void Resource::SetPriority(unsigned int priority)
{
    // Because of this test, setting the initial priority on a fresh resource never reaches the
    // back end.
    if (priority == m_priority)
        return;
    // Stored before the hook runs, since UpdatePriority takes no argument and has to read the new
    // value from the object.
    m_priority = priority;
    UpdatePriority();
}

// ---- TextureBase ---------------------------------------------------------------------------

TextureBase::TextureBase(eResourceType type, eSampleFormat format, bool mipmapped,
                         unsigned int largestDimension)
    : Resource(type), m_sampleFormat(format), m_numLevels(CountLevels(mipmapped, largestDimension))
{
}

TextureBase::~TextureBase() = default;

bool TextureBase::CheckDimension(unsigned int dimension, bool powerOfTwo)
{
    // Zero is turned away first, so the answer does not depend on how IsPowerOf2 treats it.
    if (dimension == 0)
        return false;
    return !powerOfTwo || IsPowerOf2(dimension);
}

unsigned int TextureBase::ComputeDimensionAtLevel(unsigned int level, unsigned int dimension)
{
    // A shift by the width of the type or more is no level of anything: 1.
    if (level >= 32)
        return 1;
    // The shorter axes stay at 1 while the longest keeps shrinking: a 16 by 4 texture is 2 by 1 at
    // level 3, where 4 >> 3 alone would give 0.
    return std::max(dimension >> level, 1u);
}

bool TextureBase::SetBaseLevel(unsigned int level)
{
    // Compares the request before it is limited. With 5 levels and base level 4, a request for 9
    // is stored as 4 and still calls UpdateBaseLevel.
    if (level == m_baseLevel)
        return true;
    // The subtraction cannot wrap because there is at least one level. The store comes first, as
    // UpdateBaseLevel takes no argument.
    m_baseLevel = std::min(level, m_numLevels - 1);
    return UpdateBaseLevel();
}

// ---- Texture1D -----------------------------------------------------------------------------

Texture1D::Texture1D(eSampleFormat format, bool mipmapped, unsigned int width)
    : TextureBase(ResourceType_Texture1D, format, mipmapped, width), m_width(width)
{
}

Texture1D::~Texture1D() = default;

bool Texture1D::LoadLevel(unsigned int level, const SignalBase& source, unsigned int width,
                          unsigned int destinationX, unsigned int sourceX)
{
    // The default is the full sample count, not what remains after sourceX: for a source of 8
    // samples, width 0 with sourceX 2 asks for 2 + 8 and is refused.
    if (width == 0)
        width = source.GetNumSamples();
    bool ok = true;
    // A failed check does not skip the later ones, so GetWidth below may be asked for a level that
    // does not exist; ComputeDimensionAtLevel gives a defined answer for that.
    QM_VRO_CHECK(ok, level < GetNumLevels(), "Level-index out of range.");
    QM_VRO_CHECK(ok, source.GetSampleFormat() == GetSampleFormat(), "Sample-format mismatch.");
    QM_VRO_CHECK(ok, source.GetNumSamples() != 0, "Source empty.");
    QM_VRO_CHECK(ok, width != 0, "Data-range empty.");
    // The limit is the size of the target level, not of level 0: a texture of width 16 has 4
    // samples at level 2, so offset 1 with width 3 fits and offset 2 does not.
    QM_VRO_CHECK(ok, Fits(destinationX, width, GetWidth(level)),
                 "Destination-offset-x / data-width out of range.");
    QM_VRO_CHECK(ok, Fits(sourceX, width, source.GetNumSamples()),
                 "Source-offset-x / data-width out of range.");
    // The short circuit keeps the back end from seeing a request that failed a check.
    return ok && DoLoadLevel(level, source, width, destinationX, sourceX);
}

bool Texture1D::LoadLevels(const SignalMipmapChain& chain)
{
    bool ok = true;
    QM_VRO_CHECK(ok, chain.GetSampleFormat() == GetSampleFormat(), "Sample-format mismatch.");
    QM_VRO_CHECK(ok, chain.GetNumLevels() == GetNumLevels(), "Level-count mismatch.");
    // The test for 0 keeps GetLevel(0) from being called on an empty chain. Such a chain has
    // already failed the level count, yet this condition is still evaluated.
    QM_VRO_CHECK(ok, chain.GetNumLevels() == 0 || chain.GetLevel(0).GetNumSamples() == GetWidth(0),
                 "Level-0 dimension mismatch.");
    if (!ok)
        return false;
    // Goes straight to DoLoadLevel with whole levels at offset 0. Only level 0's size was
    // compared; the smaller levels are passed with the sizes the chain reports.
    for (unsigned int i = 0; i < chain.GetNumLevels(); ++i)
    {
        const SignalBase& level = chain.GetLevel(i);
        if (!DoLoadLevel(i, level, level.GetNumSamples(), 0, 0))
            return false;
    }
    return true;
}

bool Texture1D::LoadLevels(const SignalBase& source)
{
    bool ok = true;
    // The format is not checked here, because a differing one is converted further down.
    QM_VRO_CHECK(ok, source.GetNumSamples() == GetWidth(0), "Level-0 dimension mismatch.");
    if (!ok)
        return false;
    if (GetNumLevels() > 1)
    {
        // The chain is created in the texture's format, so it passes the format check of the chain
        // overload, which then compares level count and level-0 size. It is loaded only if Build
        // succeeds.
        SignalMipmapChain chain(GetSampleFormat());
        return chain.Build(source, false) && LoadLevels(chain);
    }
    if (source.GetSampleFormat() == GetSampleFormat())
        return LoadLevel(0, source, 0, 0, 0);
    // Starts with no samples, so the transfer has to give it its size; LoadLevel refuses an empty
    // source.
    AutoPtr<SignalBase> converted(ManufactureSignal(GetSampleFormat(), 0), true);
    // The null test must come first, since the transfer dereferences the container.
    if (!converted || !TransferSamples1D(*converted, source, true))
        return false;
    return LoadLevel(0, *converted, 0, 0, 0);
}

// Fills one container of level-0 size in the texture's own format. The container overload then
// needs no conversion for a single level, and derives the smaller levels from it otherwise.
bool Texture1D::LoadLevels(unsigned char value)
{
    // A format without a storage class has no container to fill.
    AutoPtr<SignalBase> fill(ManufactureSignal(GetSampleFormat(), GetWidth(0)), true);
    if (!fill)
        return false;
    ProcessSamples_FillNBytes(*fill, value);
    return LoadLevels(*fill);
}

// ---- Texture2D -----------------------------------------------------------------------------

bool Texture2D::s_bSourceRowOrderBottomToTop = false;

// The larger side sets the level count, so the chain runs until both sides are 1: 8 by 2 gives
// 8x2, 4x1, 2x1 and 1x1, four levels.
Texture2D::Texture2D(eSampleFormat format, bool mipmapped, unsigned int height, unsigned int width)
    : TextureBase(ResourceType_Texture2D, format, mipmapped, std::max(height, width)),
      m_height(height), m_width(width)
{
}

Texture2D::~Texture2D() = default;

// Affects later loads of every Texture2D; levels already loaded are not touched. Texture3D keeps a
// row flag of its own.
void Texture2D::SetSourceRowOrderBottomToTop(bool bottomToTop)
{
    s_bSourceRowOrderBottomToTop = bottomToTop;
}

bool Texture2D::IsSourceRowOrderBottomToTop()
{
    return s_bSourceRowOrderBottomToTop;
}

bool Texture2D::LoadLevel(unsigned int level, const ImageBase& source, unsigned int height,
                          unsigned int width, unsigned int destinationY, unsigned int destinationX,
                          unsigned int sourceY, unsigned int sourceX)
{
    // Each axis gets its default separately: height 0 with width 4 takes a strip 4 columns wide
    // over all rows.
    if (height == 0)
        height = source.GetNumRows();
    if (width == 0)
        width = source.GetNumColumns();
    bool ok = true;
    QM_VRO_CHECK(ok, level < GetNumLevels(), "Level-index out of range.");
    QM_VRO_CHECK(ok, source.GetSampleFormat() == GetSampleFormat(), "Sample-format mismatch.");
    QM_VRO_CHECK(ok, source.GetNumSamples() != 0, "Source empty.");
    QM_VRO_CHECK(ok, height != 0 && width != 0, "Data-range empty.");
    QM_VRO_CHECK(ok, Fits(destinationY, height, GetHeight(level)),
                 "Destination-offset-y / data-height out of range.");
    QM_VRO_CHECK(ok, Fits(destinationX, width, GetWidth(level)),
                 "Destination-offset-x / data-width out of range.");
    QM_VRO_CHECK(ok, Fits(sourceY, height, source.GetNumRows()),
                 "Source-offset-y / data-height out of range.");
    QM_VRO_CHECK(ok, Fits(sourceX, width, source.GetNumColumns()),
                 "Source-offset-x / data-width out of range.");
    // The offsets are passed as given, not mirrored for the row order; the back end receives the
    // flag beside them.
    return ok && DoLoadLevel(level, source, IsSourceRowOrderBottomToTop(), height, width,
                             destinationY, destinationX, sourceY, sourceX);
}

bool Texture2D::LoadLevels(const ImageMipmapChain& chain)
{
    bool ok = true;
    QM_VRO_CHECK(ok, chain.GetSampleFormat() == GetSampleFormat(), "Sample-format mismatch.");
    QM_VRO_CHECK(ok, chain.GetNumLevels() == GetNumLevels(), "Level-count mismatch.");
    QM_VRO_CHECK(ok,
                 chain.GetNumLevels() == 0 || (chain.GetLevel(0).GetNumRows() == GetHeight(0) &&
                                               chain.GetLevel(0).GetNumColumns() == GetWidth(0)),
                 "Level-0 dimension mismatch.");
    if (!ok)
        return false;
    for (unsigned int i = 0; i < chain.GetNumLevels(); ++i)
    {
        const ImageBase& level = chain.GetLevel(i);
        if (!DoLoadLevel(i, level, IsSourceRowOrderBottomToTop(), level.GetNumRows(),
                         level.GetNumColumns(), 0, 0, 0, 0))
            return false;
    }
    return true;
}

bool Texture2D::LoadLevels(const ImageBase& source)
{
    bool ok = true;
    // Rows and columns are compared separately, so an image of 4 rows and 8 columns does not fit a
    // texture of height 8 and width 4, though the sample counts agree.
    QM_VRO_CHECK(ok, source.GetNumRows() == GetHeight(0) && source.GetNumColumns() == GetWidth(0),
                 "Level-0 dimension mismatch.");
    if (!ok)
        return false;
    if (GetNumLevels() > 1)
    {
        ImageMipmapChain chain(GetSampleFormat());
        return chain.Build(source, false) && LoadLevels(chain);
    }
    if (source.GetSampleFormat() == GetSampleFormat())
        return LoadLevel(0, source, 0, 0, 0, 0, 0, 0);
    AutoPtr<ImageBase> converted(ManufactureImage(GetSampleFormat(), 0, 0), true);
    if (!converted || !TransferSamples2D(*converted, source, true))
        return false;
    return LoadLevel(0, *converted, 0, 0, 0, 0, 0, 0);
}

bool Texture2D::LoadLevels(unsigned char value)
{
    AutoPtr<ImageBase> fill(ManufactureImage(GetSampleFormat(), GetHeight(0), GetWidth(0)), true);
    if (!fill)
        return false;
    ProcessSamples_FillNBytes(*fill, value);
    return LoadLevels(*fill);
}

// ---- Texture3D -----------------------------------------------------------------------------

bool Texture3D::s_bSourceLayerOrderBackToFront = false;
bool Texture3D::s_bSourceRowOrderBottomToTop = false;

// Depth counts towards the levels too: depth 16 with height and width 4 gives 5 levels, the last
// two differing only in depth.
Texture3D::Texture3D(eSampleFormat format, bool mipmapped, unsigned int depth, unsigned int height,
                     unsigned int width)
    : TextureBase(ResourceType_Texture3D, format, mipmapped, std::max({depth, height, width})),
      m_depth(depth), m_height(height), m_width(width)
{
}

Texture3D::~Texture3D() = default;

// Independent of the row flag; either order can be reversed without the other.
void Texture3D::SetSourceLayerOrderBackToFront(bool backToFront)
{
    s_bSourceLayerOrderBackToFront = backToFront;
}

bool Texture3D::IsSourceLayerOrderBackToFront()
{
    return s_bSourceLayerOrderBackToFront;
}

void Texture3D::SetSourceRowOrderBottomToTop(bool bottomToTop)
{
    s_bSourceRowOrderBottomToTop = bottomToTop;
}

bool Texture3D::IsSourceRowOrderBottomToTop()
{
    return s_bSourceRowOrderBottomToTop;
}

bool Texture3D::LoadLevel(unsigned int level, const VolumeBase& source, unsigned int depth,
                          unsigned int height, unsigned int width, unsigned int destinationZ,
                          unsigned int destinationY, unsigned int destinationX,
                          unsigned int sourceZ, unsigned int sourceY, unsigned int sourceX)
{
    if (depth == 0)
        depth = source.GetNumLayers();
    if (height == 0)
        height = source.GetNumRows();
    if (width == 0)
        width = source.GetNumColumns();
    bool ok = true;
    QM_VRO_CHECK(ok, level < GetNumLevels(), "Level-index out of range.");
    QM_VRO_CHECK(ok, source.GetSampleFormat() == GetSampleFormat(), "Sample-format mismatch.");
    QM_VRO_CHECK(ok, source.GetNumSamples() != 0, "Source empty.");
    // A zero left after the defaults means the source itself has no extent on that axis.
    QM_VRO_CHECK(ok, depth != 0 && height != 0 && width != 0, "Data-range empty.");
    QM_VRO_CHECK(ok, Fits(destinationZ, depth, GetDepth(level)),
                 "Destination-offset-z / data-depth out of range.");
    QM_VRO_CHECK(ok, Fits(sourceZ, depth, source.GetNumLayers()),
                 "Source-offset-z / data-depth out of range.");
    QM_VRO_CHECK(ok, Fits(destinationY, height, GetHeight(level)),
                 "Destination-offset-y / data-height out of range.");
    QM_VRO_CHECK(ok, Fits(destinationX, width, GetWidth(level)),
                 "Destination-offset-x / data-width out of range.");
    QM_VRO_CHECK(ok, Fits(sourceY, height, source.GetNumRows()),
                 "Source-offset-y / data-height out of range.");
    QM_VRO_CHECK(ok, Fits(sourceX, width, source.GetNumColumns()),
                 "Source-offset-x / data-width out of range.");
    return ok && DoLoadLevel(level, source, IsSourceLayerOrderBackToFront(),
                             IsSourceRowOrderBottomToTop(), depth, height, width, destinationZ,
                             destinationY, destinationX, sourceZ, sourceY, sourceX);
}

bool Texture3D::LoadLevels(const VolumeMipmapChain& chain)
{
    bool ok = true;
    QM_VRO_CHECK(ok, chain.GetSampleFormat() == GetSampleFormat(), "Sample-format mismatch.");
    QM_VRO_CHECK(ok, chain.GetNumLevels() == GetNumLevels(), "Level-count mismatch.");
    QM_VRO_CHECK(ok,
                 chain.GetNumLevels() == 0 || (chain.GetLevel(0).GetNumLayers() == GetDepth(0) &&
                                               chain.GetLevel(0).GetNumRows() == GetHeight(0) &&
                                               chain.GetLevel(0).GetNumColumns() == GetWidth(0)),
                 "Level-0 dimension mismatch.");
    if (!ok)
        return false;
    // Both order flags apply to every level of the chain alike.
    for (unsigned int i = 0; i < chain.GetNumLevels(); ++i)
    {
        const VolumeBase& level = chain.GetLevel(i);
        if (!DoLoadLevel(i, level, IsSourceLayerOrderBackToFront(), IsSourceRowOrderBottomToTop(),
                         level.GetNumLayers(), level.GetNumRows(), level.GetNumColumns(), 0, 0, 0,
                         0, 0, 0))
            return false;
    }
    return true;
}

bool Texture3D::LoadLevels(const VolumeBase& source)
{
    bool ok = true;
    QM_VRO_CHECK(ok,
                 source.GetNumLayers() == GetDepth(0) && source.GetNumRows() == GetHeight(0) &&
                     source.GetNumColumns() == GetWidth(0),
                 "Level-0 dimension mismatch.");
    if (!ok)
        return false;
    if (GetNumLevels() > 1)
    {
        VolumeMipmapChain chain(GetSampleFormat());
        return chain.Build(source, false) && LoadLevels(chain);
    }
    if (source.GetSampleFormat() == GetSampleFormat())
        return LoadLevel(0, source, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Reached only with a single level, as mipmapped textures leave the conversion to the chain.
    AutoPtr<VolumeBase> converted(ManufactureVolume(GetSampleFormat(), 0, 0, 0), true);
    if (!converted || !TransferSamples3D(*converted, source, true))
        return false;
    return LoadLevel(0, *converted, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

bool Texture3D::LoadLevels(unsigned char value)
{
    AutoPtr<VolumeBase> fill(
        ManufactureVolume(GetSampleFormat(), GetDepth(0), GetHeight(0), GetWidth(0)), true);
    if (!fill)
        return false;
    ProcessSamples_FillNBytes(*fill, value);
    return LoadLevels(*fill);
}

} // namespace quillomard::video_renderer_objects
