/*
 * Creates managed-pool Direct3D 8 textures for the renderer-independent texture classes and copies
 * sample data into their levels. Each constructor settles the device format, then runs Allocate,
 * which checks the dimensions and the device's abilities, creates the texture, hands its reference
 * to TextureBase and applies the priority. The three classes share the checks, the error reports
 * and the row copy through the file-local helpers, and differ mainly in their Allocation constant
 * and in the lock they use. TextureBase must receive the device texture before a priority or base
 * level can be realised.
 */
#include "d3d8tools/textures.h"

#include "basetools/assertion.h"
#include "d3d8tools/d3d8exception.h"
#include "d3d8tools/errorhandling.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/volumebase.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace quillomard::d3d8_tools
{

namespace
{

// One row of the two-way table: the sample format and the device format whose texels have the same
// bytes, which is why loading can use plain memcpy.
struct FormatPair
{
    eSampleFormat sampleFormat;
    platform::D3DFORMAT d3dFormat;
};

// Each sample format and each device format occurs once, so the mapping gives the same pair from
// either side. A repeated entry would break that, because the search stops at the first match.
constexpr std::array<FormatPair, 7> kFormatPairs{{
    {e_sf_L8, platform::D3DFMT_L8},
    {e_sf_A8, platform::D3DFMT_A8},
    {e_sf_A8L8, platform::D3DFMT_A8L8},
    {e_sf_A4R4G4B4, platform::D3DFMT_A4R4G4B4},
    {e_sf_A1R5G5B5, platform::D3DFMT_A1R5G5B5},
    {e_sf_X8R8G8B8, platform::D3DFMT_X8R8G8B8},
    {e_sf_A8R8G8B8, platform::D3DFMT_A8R8G8B8},
}};

// Linear search shared by both mapping directions; the predicate chooses which half of the pair is
// compared. The result points into the constant table, so it stays valid for the whole run, and is
// null when nothing matches.
template <typename Match>
const FormatPair* FindPair(Match match)
{
    const auto pair = std::find_if(kFormatPairs.begin(), kFormatPairs.end(), match);
    return pair != kFormatPairs.end() ? &*pair : nullptr;
}

// What a texture class checks before creating its device texture.
struct Allocation
{
    const char* kind; // "1D", "2D", "3D"
    platform::D3DRESOURCETYPE resourceType;
    unsigned long mipmapCaps; // needed for more than one level
};

// Throws the message of the first check that fails; dimensions outermost first.
void CheckAllocation(platform::IDirect3DDevice8& device, const Allocation& allocation,
                     unsigned int levelCount, platform::D3DFORMAT format,
                     std::initializer_list<unsigned int> dimensions)
{
    // Dimensions come first because this check asks the device nothing. A single bad one is enough
    // to refuse: {64, 100} fails on 100, which is not a power of 2.
    for (const unsigned int dimension : dimensions)
        if (!video_renderer_objects::TextureBase::CheckDimension(dimension, true))
            QM_THROW(D3D8Exception, "Texture dimensions are 0 or not power-of-2.");
    const std::string kind = allocation.kind;
    // Only the volume type needs this capability bit; 1-D and 2-D textures skip the question.
    if (allocation.resourceType == platform::D3DRTYPE_VOLUMETEXTURE &&
        !TextureBase::AreTextureCapsSupported(device, platform::D3DPTEXTURECAPS_VOLUMEMAP))
        QM_THROW(D3D8Exception, "3D-textures not supported by active Direct3D device.");
    // A texture with one level passes even on a device without mipmap support, since the
    // capability matters only from the second level on.
    if (levelCount > 1 && !TextureBase::AreTextureCapsSupported(device, allocation.mipmapCaps))
        QM_THROW(D3D8Exception, kind + "-mipmaps not supported by active Direct3D device.");
    // Usage 0 matches the usage that the three Allocate methods pass to the device, so the
    // question is about the very kind of resource being created.
    if (!TextureBase::IsD3DInternalFormatSupported(format, device, allocation.resourceType, 0))
        QM_THROW(D3D8Exception, kind + "-texture-format not supported by active Direct3D device.");
}

// " (d=4 h=64 w=128)." for the dimensions, outermost first, of the last three.
std::string SizeSuffix(std::initializer_list<unsigned int> dimensions)
{
    static constexpr const char* kNames[] = {"d=", "h=", "w="};
    std::string text = " (";
    // Counts back from the end of the names so that the last dimension is always the width. Two
    // dimensions start at "h=", so {64, 128} becomes " (h=64 w=128)."; one starts at "w=". More
    // than three would start before the array.
    const char* const* name = std::end(kNames) - dimensions.size();
    for (const unsigned int dimension : dimensions)
    {
        // The opening " (" is two characters long, so a longer text means a dimension is already
        // there and needs a separating space.
        if (text.size() > 2)
            text += ' ';
        text += *name++;
        text += std::to_string(dimension);
    }
    return text + ").";
}

// Throws the failed creation's report with the size appended.
void CheckCreation(long result, const char* call, std::initializer_list<unsigned int> dimensions)
{
    std::string report;
    // The creation call is evaluated as an argument, so the device has already answered by the
    // time this runs; only its result code arrives here. D3DErrorCheck fills the report that the
    // size is appended to.
    if (D3DErrorCheck(result, call, "", &report))
        QM_THROW(D3D8Exception, report + SizeSuffix(dimensions));
}

// Copies rows of rowBytes from source (advancing by sourceStep, negative for
// rows taken upward) to destination (advancing by the lock's pitch).
void CopyRows(unsigned char* destination, std::ptrdiff_t destinationPitch,
              const unsigned char* source, std::ptrdiff_t sourceStep, std::size_t rowBytes,
              unsigned int rows)
{
    for (unsigned int row = 0; row < rows; ++row)
    {
        // Only rowBytes are written per row, so padding between the end of a row and the next
        // pitch step is left alone. The two steps are independent, which lets the source run
        // upward while the destination runs downward.
        std::memcpy(destination, source, rowBytes);
        destination += destinationPitch;
        source += sourceStep;
    }
}

// Device levels: 1, or 0 for the whole chain down to one texel.
unsigned int DeviceLevels(unsigned int levelCount)
{
    // Direct3D reads 0 as a request for the full chain. A 64 by 128 texture then gets 8 levels,
    // with widths 128, 64, 32, 16, 8, 4, 2 and 1; Allocate asserts that this equals the count kept
    // by the renderer-independent half.
    return levelCount == 1 ? 1 : 0;
}

} // namespace

TextureBase::~TextureBase()
{
    // The pointer is still null when a derived constructor throws before handing over a texture,
    // for example on a refused format. The derived classes' m_texture is a second pointer to the
    // same object without a reference of its own, so this is the single Release.
    if (m_baseTexture != nullptr)
        m_baseTexture->Release();
}

platform::D3DFORMAT TextureBase::MapSampleFormatToD3DInternalFormat(eSampleFormat format)
{
    const FormatPair* pair =
        FindPair([format](const FormatPair& p) { return p.sampleFormat == format; });
    return pair != nullptr ? pair->d3dFormat : platform::D3DFMT_UNKNOWN;
}

eSampleFormat TextureBase::MapD3DInternalFormatToSampleFormat(platform::D3DFORMAT format)
{
    const FormatPair* pair =
        FindPair([format](const FormatPair& p) { return p.d3dFormat == format; });
    return pair != nullptr ? pair->sampleFormat : e_sf_none;
}

bool TextureBase::AreTextureCapsSupported(platform::IDirect3DDevice8& device, unsigned long mask)
{
    platform::D3DCAPS8 caps;
    if (device.GetDeviceCaps(&caps) != platform::D3D_OK)
        return false;
    // Comparing with the mask demands all of its bits at once; a plain non-zero test would accept
    // a device that has just one of several.
    return (caps.TextureCaps & mask) == mask;
}

bool TextureBase::IsD3DInternalFormatSupported(platform::D3DFORMAT format,
                                               platform::IDirect3DDevice8& device,
                                               platform::D3DRESOURCETYPE resourceType,
                                               unsigned long usage)
{
    platform::IDirect3D8* direct3d = nullptr;
    if (device.GetDirect3D(&direct3d) != platform::D3D_OK || direct3d == nullptr)
        return false;
    platform::D3DDEVICE_CREATION_PARAMETERS creation;
    platform::D3DDISPLAYMODE mode;
    // The order matters: the && chain reaches CheckDeviceFormat only after both queries have
    // filled their structures, since it reads the adapter, the device type and the display format
    // from them.
    const bool supported =
        device.GetCreationParameters(&creation) == platform::D3D_OK &&
        device.GetDisplayMode(&mode) == platform::D3D_OK &&
        direct3d->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, mode.Format,
                                    static_cast<platform::DWORD>(usage), resourceType,
                                    format) == platform::D3D_OK;
    // GetDirect3D added a reference to the returned interface, so it is given back whether or not
    // the format is supported. The result is kept in a variable to make this the common exit.
    direct3d->Release();
    return supported;
}

bool TextureBase::IsSampleFormatSupported(eSampleFormat format, platform::IDirect3DDevice8& device,
                                          platform::D3DRESOURCETYPE resourceType,
                                          unsigned long usage)
{
    const platform::D3DFORMAT d3dFormat = MapSampleFormatToD3DInternalFormat(format);
    return d3dFormat != platform::D3DFMT_UNKNOWN &&
           IsD3DInternalFormatSupported(d3dFormat, device, resourceType, usage);
}

void TextureBase::ValidateInternalFormat() const
{
    // Needed only after a sample format was mapped, where D3DFMT_UNKNOWN means the table has no
    // entry. The sample-format constructors call it before Allocate, so the failure names the
    // mapping instead of surfacing as an unsupported texture format.
    if (m_format == platform::D3DFMT_UNKNOWN)
        QM_THROW(D3D8Exception, "Cannot map sample-format to D3D8-internal-format.");
}

void TextureBase::RealizePriority(unsigned int priority)
{
    ASSERT(m_baseTexture != nullptr, "Internal error, ID3DBaseTexture-pointer not available.");
    // Priorities and the level limit below take effect only on managed-pool resources, which is
    // the pool every Allocate here uses. SetPriority returns the old priority, which is not
    // needed.
    m_baseTexture->SetPriority(priority);
}

bool TextureBase::RealizeBaseLevel(unsigned int level)
{
    ASSERT(m_baseTexture != nullptr, "Internal error, ID3DBaseTexture-pointer not available.");
    // SetLOD returns the previous level and no error code, so there is no failure to report. Level
    // 0 is the largest; 2 keeps the two largest levels out of use.
    m_baseTexture->SetLOD(level);
    return true;
}

unsigned int TextureStage::GetNumTextureStages(platform::IDirect3DDevice8& device)
{
    platform::D3DCAPS8 caps;
    if (device.GetDeviceCaps(&caps) != platform::D3D_OK)
        return 1;
    return caps.MaxTextureBlendStages;
}

// ---- Texture1D ---------------------------------------------------------------

namespace
{

// Direct3D 8 has no 1-D resource type, so this is an ordinary texture and differs from the 2-D
// constant only in the name used in messages.
constexpr Allocation kAllocation1D{"1D", platform::D3DRTYPE_TEXTURE,
                                   platform::D3DPTEXTURECAPS_MIPMAP};
constexpr Allocation kAllocation2D{"2D", platform::D3DRTYPE_TEXTURE,
                                   platform::D3DPTEXTURECAPS_MIPMAP};
// Mipmapped volumes have a capability bit of their own; the bit for mipmapped 2-D textures says
// nothing about them.
constexpr Allocation kAllocation3D{"3D", platform::D3DRTYPE_VOLUMETEXTURE,
                                   platform::D3DPTEXTURECAPS_MIPVOLUMEMAP};

} // namespace

// The mapping can run in the initializer list because it is static. Both bases are complete before
// the body starts, so Allocate can rely on the level count and the device format, and a throw from
// the body still runs the base destructors.
Texture1D::Texture1D(platform::IDirect3DDevice8& device, eSampleFormat format, bool mipmapped,
                     unsigned int width)
    : video_renderer_objects::Texture1D(format, mipmapped, width),
      d3d8_tools::TextureBase(MapSampleFormatToD3DInternalFormat(format))
{
    ValidateInternalFormat();
    Allocate(device, width);
}

// The device format is stored as given and not validated against the table: a format without a
// sample format is still usable if the device accepts it.
Texture1D::Texture1D(platform::IDirect3DDevice8& device, platform::D3DFORMAT format, bool mipmapped,
                     unsigned int width)
    : video_renderer_objects::Texture1D(MapD3DInternalFormatToSampleFormat(format), mipmapped,
                                        width),
      d3d8_tools::TextureBase(format)
{
    Allocate(device, width);
}

Texture1D::~Texture1D() = default;

bool Texture1D::IsD3DInternalFormatSupported(platform::D3DFORMAT format,
                                             platform::IDirect3DDevice8& device)
{
    // The qualified name is needed to reach the four-argument check, which the two-argument
    // function declared in this class hides.
    return d3d8_tools::TextureBase::IsD3DInternalFormatSupported(format, device,
                                                                 kAllocation1D.resourceType, 0);
}

bool Texture1D::IsSampleFormatSupported(eSampleFormat format, platform::IDirect3DDevice8& device)
{
    return d3d8_tools::TextureBase::IsSampleFormatSupported(format, device,
                                                            kAllocation1D.resourceType, 0);
}

// The steps are ordered: check, create, hand over, then set the priority, which needs the base
// pointer. The constructors call this, so the virtual UpdatePriority resolves to this class's
// version even if a further class derives from it.
void Texture1D::Allocate(platform::IDirect3DDevice8& device, unsigned int width)
{
    CheckAllocation(device, kAllocation1D, GetNumLevels(), GetInternalFormat(), {width});
    CheckCreation(device.CreateTexture(width, 1, DeviceLevels(GetNumLevels()), 0,
                                       GetInternalFormat(), platform::D3DPOOL_MANAGED, &m_texture),
                  "IDirect3DDevice8::CreateTexture", {width});
    ASSERT(m_texture->GetLevelCount() == GetNumLevels(), "Internal error, level-count mismatch.");
    SetD3DBaseTexture(m_texture);
    UpdatePriority();
}

void Texture1D::UpdatePriority()
{
    RealizePriority(GetPriority());
}

bool Texture1D::UpdateBaseLevel()
{
    return RealizeBaseLevel(GetBaseLevel());
}

bool Texture1D::DoLoadLevel(unsigned int level, const SignalBase& source, unsigned int width,
                            unsigned int destinationX, unsigned int sourceX)
{
    // Right and bottom are exclusive, as Direct3D expects: 16 samples at destinationX 8 give left
    // 8 and right 24, and the single row is top 0, bottom 1.
    const platform::RECT rect{static_cast<std::int32_t>(destinationX), 0,
                              static_cast<std::int32_t>(destinationX + width), 1};
    platform::D3DLOCKED_RECT locked;
    // A null rectangle locks the entire level, which is the case when the width covers it.
    if (m_texture->LockRect(level, &locked, width == GetWidth(level) ? nullptr : &rect, 0) !=
        platform::D3D_OK)
        return false;
    // With a rectangle, pBits already points at its first texel, so destinationX is not added
    // again. One row is copied, so the pitch plays no part.
    std::memcpy(locked.pBits, source.SampleB(sourceX),
                std::size_t{width} * source.GetSampleByteSize());
    return m_texture->UnlockRect(level) == platform::D3D_OK;
}

// ---- Texture2D ---------------------------------------------------------------

Texture2D::Texture2D(platform::IDirect3DDevice8& device, eSampleFormat format, bool mipmapped,
                     unsigned int height, unsigned int width)
    : video_renderer_objects::Texture2D(format, mipmapped, height, width),
      d3d8_tools::TextureBase(MapSampleFormatToD3DInternalFormat(format))
{
    ValidateInternalFormat();
    Allocate(device, height, width);
}

Texture2D::Texture2D(platform::IDirect3DDevice8& device, platform::D3DFORMAT format, bool mipmapped,
                     unsigned int height, unsigned int width)
    : video_renderer_objects::Texture2D(MapD3DInternalFormatToSampleFormat(format), mipmapped,
                                        height, width),
      d3d8_tools::TextureBase(format)
{
    Allocate(device, height, width);
}

Texture2D::~Texture2D() = default;

bool Texture2D::IsD3DInternalFormatSupported(platform::D3DFORMAT format,
                                             platform::IDirect3DDevice8& device)
{
    return d3d8_tools::TextureBase::IsD3DInternalFormatSupported(format, device,
                                                                 kAllocation2D.resourceType, 0);
}

bool Texture2D::IsSampleFormatSupported(eSampleFormat format, platform::IDirect3DDevice8& device)
{
    return d3d8_tools::TextureBase::IsSampleFormatSupported(format, device,
                                                            kAllocation2D.resourceType, 0);
}

// Sizes arrive as height, width, while CreateTexture takes width first; the order is swapped in
// that call only, and the checks and the error text keep outermost first.
void Texture2D::Allocate(platform::IDirect3DDevice8& device, unsigned int height,
                         unsigned int width)
{
    CheckAllocation(device, kAllocation2D, GetNumLevels(), GetInternalFormat(), {height, width});
    CheckCreation(device.CreateTexture(width, height, DeviceLevels(GetNumLevels()), 0,
                                       GetInternalFormat(), platform::D3DPOOL_MANAGED, &m_texture),
                  "IDirect3DDevice8::CreateTexture", {height, width});
    ASSERT(m_texture->GetLevelCount() == GetNumLevels(), "Internal error, level-count mismatch.");
    SetD3DBaseTexture(m_texture);
    UpdatePriority();
}

void Texture2D::UpdatePriority()
{
    RealizePriority(GetPriority());
}

bool Texture2D::UpdateBaseLevel()
{
    return RealizeBaseLevel(GetBaseLevel());
}

bool Texture2D::DoLoadLevel(unsigned int level, const ImageBase& source, bool rowsBottomToTop,
                            unsigned int height, unsigned int width, unsigned int destinationY,
                            unsigned int destinationX, unsigned int sourceY, unsigned int sourceX)
{
    // Held in a signed type before any negation; negating the unsigned row size directly would
    // wrap to a large positive step.
    std::ptrdiff_t sourceStep = source.GetRowByteSize();
    if (rowsBottomToTop)
    {
        // Mirrors the start row, then walks upward. With 64 source rows, sourceY 10 becomes 53 and
        // the following rows are 52, 51 and so on. sourceY must be below the row count, or the
        // unsigned subtraction wraps.
        sourceY = source.GetNumRows() - 1 - sourceY;
        sourceStep = -sourceStep;
    }
    const platform::RECT rect{static_cast<std::int32_t>(destinationX),
                              static_cast<std::int32_t>(destinationY),
                              static_cast<std::int32_t>(destinationX + width),
                              static_cast<std::int32_t>(destinationY + height)};
    // Comparing sizes is enough: a region as large as the level fits only at offset 0, 0.
    const bool whole = height == GetHeight(level) && width == GetWidth(level);
    platform::D3DLOCKED_RECT locked;
    if (m_texture->LockRect(level, &locked, whole ? nullptr : &rect, 0) != platform::D3D_OK)
        return false;
    // The row length is the copied width and not the source's full row, while the step is the full
    // row, so a narrow region is cut out of a wider image. The destination starts at the locked
    // region's corner.
    CopyRows(static_cast<unsigned char*>(locked.pBits), locked.Pitch,
             source.SampleB(sourceY, sourceX), sourceStep,
             std::size_t{width} * source.GetSampleByteSize(), height);
    return m_texture->UnlockRect(level) == platform::D3D_OK;
}

// ---- Texture3D ---------------------------------------------------------------

Texture3D::Texture3D(platform::IDirect3DDevice8& device, eSampleFormat format, bool mipmapped,
                     unsigned int depth, unsigned int height, unsigned int width)
    : video_renderer_objects::Texture3D(format, mipmapped, depth, height, width),
      d3d8_tools::TextureBase(MapSampleFormatToD3DInternalFormat(format))
{
    ValidateInternalFormat();
    Allocate(device, depth, height, width);
}

Texture3D::Texture3D(platform::IDirect3DDevice8& device, platform::D3DFORMAT format, bool mipmapped,
                     unsigned int depth, unsigned int height, unsigned int width)
    : video_renderer_objects::Texture3D(MapD3DInternalFormatToSampleFormat(format), mipmapped,
                                        depth, height, width),
      d3d8_tools::TextureBase(format)
{
    Allocate(device, depth, height, width);
}

Texture3D::~Texture3D() = default;

bool Texture3D::IsD3DInternalFormatSupported(platform::D3DFORMAT format,
                                             platform::IDirect3DDevice8& device)
{
    return d3d8_tools::TextureBase::IsD3DInternalFormatSupported(format, device,
                                                                 kAllocation3D.resourceType, 0);
}

bool Texture3D::IsSampleFormatSupported(eSampleFormat format, platform::IDirect3DDevice8& device)
{
    return d3d8_tools::TextureBase::IsSampleFormatSupported(format, device,
                                                            kAllocation3D.resourceType, 0);
}

void Texture3D::Allocate(platform::IDirect3DDevice8& device, unsigned int depth,
                         unsigned int height, unsigned int width)
{
    // The one allocation that also asks for volume support, through the resource type in its
    // constant; that check precedes those for mipmaps and format.
    CheckAllocation(device, kAllocation3D, GetNumLevels(), GetInternalFormat(),
                    {depth, height, width});
    // CreateVolumeTexture takes width, height, depth, the reverse of the order used for the checks
    // and the error text.
    CheckCreation(device.CreateVolumeTexture(width, height, depth, DeviceLevels(GetNumLevels()), 0,
                                             GetInternalFormat(), platform::D3DPOOL_MANAGED,
                                             &m_texture),
                  "IDirect3DDevice8::CreateVolumeTexture", {depth, height, width});
    ASSERT(m_texture->GetLevelCount() == GetNumLevels(), "Internal error, level-count mismatch.");
    SetD3DBaseTexture(m_texture);
    UpdatePriority();
}

void Texture3D::UpdatePriority()
{
    RealizePriority(GetPriority());
}

bool Texture3D::UpdateBaseLevel()
{
    return RealizeBaseLevel(GetBaseLevel());
}

bool Texture3D::DoLoadLevel(unsigned int level, const VolumeBase& source, bool layersBackToFront,
                            bool rowsBottomToTop, unsigned int depth, unsigned int height,
                            unsigned int width, unsigned int destinationZ,
                            unsigned int destinationY, unsigned int destinationX,
                            unsigned int sourceZ, unsigned int sourceY, unsigned int sourceX)
{
    std::ptrdiff_t layerStep = source.GetLayerByteSize();
    std::ptrdiff_t rowStep = source.GetRowByteSize();
    if (layersBackToFront)
    {
        // Layers and rows are mirrored independently, so either flag works alone. With 8 layers,
        // sourceZ 2 becomes 5 and the copy goes on with 4, 3 and so on; as with rows, the start
        // must lie inside the source.
        sourceZ = source.GetNumLayers() - 1 - sourceZ;
        layerStep = -layerStep;
    }
    if (rowsBottomToTop)
    {
        sourceY = source.GetNumRows() - 1 - sourceY;
        rowStep = -rowStep;
    }
    // D3DBOX lists left, top, right, bottom and only then front and back, so the depth pair comes
    // last. The far edges are exclusive: depth 4 at destinationZ 2 gives front 2 and back 6.
    const platform::D3DBOX box{destinationX,          destinationY, destinationX + width,
                               destinationY + height, destinationZ, destinationZ + depth};
    const bool whole =
        depth == GetDepth(level) && height == GetHeight(level) && width == GetWidth(level);
    platform::D3DLOCKED_BOX locked;
    if (m_texture->LockBox(level, &locked, whole ? nullptr : &box, 0) != platform::D3D_OK)
        return false;
    auto* slice = static_cast<unsigned char*>(locked.pBits);
    // Taken after both mirrorings, so it points at the first sample to copy in the first layer to
    // copy.
    const unsigned char* layer = source.SampleB(sourceZ, sourceY, sourceX);
    const std::size_t rowBytes = std::size_t{width} * source.GetSampleByteSize();
    for (unsigned int z = 0; z < depth; ++z)
    {
        // CopyRows advances its own copies of the pointers, so slice and layer still mark the
        // first row of the current layer afterwards. Stepping by SlicePitch and layerStep then
        // lands on the same row of the next layer, even when rows run upward.
        CopyRows(slice, locked.RowPitch, layer, rowStep, rowBytes, height);
        slice += locked.SlicePitch;
        layer += layerStep;
    }
    // A failed unlock counts as a failed load even though the bytes were already written to the
    // locked memory.
    return m_texture->UnlockBox(level) == platform::D3D_OK;
}

} // namespace quillomard::d3d8_tools
