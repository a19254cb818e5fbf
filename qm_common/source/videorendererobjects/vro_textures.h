// The renderer-independent half of textures: one-, two- and three-dimensional
// arrays of samples of one format, with mipmap levels down to a largest
// dimension of 1 when asked for. Every load is checked here and handed to the
// back end's DoLoadLevel, which copies a box of a source container into a
// level; the back end also applies priority and base level and owns the
// device object behind the texture.
//
// Sources are stored top row first and front layer first unless the
// class-wide order flags say otherwise; DoLoadLevel receives them and turns
// them into its API's order.
//
// Loads check their arguments (level, format, ranges) with debug assertions
// and refuse bad ones with false in every variant, so a back end never reads
// or writes outside a container or a level. A format conversion that has no
// handler, a sample format that no container can hold, and a mipmap chain
// that cannot be built all end a load with false. Kernel thread only.
#pragma once

#include "basetools/constructs.h"
#include "dataobjects/sampleformat.h"

#include <cstdint>

namespace quillomard
{

class SignalBase;
class ImageBase;
class VolumeBase;
class SignalMipmapChain;
class ImageMipmapChain;
class VolumeMipmapChain;

namespace video_renderer_objects
{

enum eResourceType : std::int32_t
{
    ResourceType_Texture1D = 0,
    ResourceType_Texture2D = 1,
    ResourceType_Texture3D = 2,
};

class Resource : public NoCopy
{
public:
    virtual ~Resource();

    eResourceType GetResourceType() const { return m_resourceType; }
    // 0x7FFFFFFF at first.
    unsigned int GetPriority() const { return m_priority; }
    // A new value is stored and applied (UpdatePriority); an equal one does nothing.
    void SetPriority(unsigned int priority);
    // Free for the owner's use; 0 at first.
    void SetUserData(unsigned int data) { m_userData = data; }
    unsigned int GetUserData() const { return m_userData; }

protected:
    explicit Resource(eResourceType type) : m_resourceType(type) {}

    // The back end applies the current priority.
    virtual void UpdatePriority() = 0;

private:
    eResourceType m_resourceType;
    unsigned int m_priority = 0x7FFFFFFF;
    unsigned int m_userData = 0;
};

class TextureBase : public Resource
{
public:
    ~TextureBase() override;

    // False for 0, and with powerOfTwo for anything but a power of two.
    static bool CheckDimension(unsigned int dimension, bool powerOfTwo);
    // dimension >> level, at least 1.
    static unsigned int ComputeDimensionAtLevel(unsigned int level, unsigned int dimension);

    eSampleFormat GetSampleFormat() const { return m_sampleFormat; }
    // 1 without mipmaps; else one more than the times the largest level-0
    // dimension can be halved before it reaches 1.
    unsigned int GetNumLevels() const { return m_numLevels; }
    // The most detailed level the back end uses; 0 at first.
    unsigned int GetBaseLevel() const { return m_baseLevel; }
    // The stored value again: true, nothing applied. Otherwise stores the
    // value, at most the last level, and returns UpdateBaseLevel's result.
    bool SetBaseLevel(unsigned int level);

protected:
    TextureBase(eResourceType type, eSampleFormat format, bool mipmapped,
                unsigned int largestDimension);

    // The back end applies the current base level and reports success.
    virtual bool UpdateBaseLevel() = 0;

private:
    eSampleFormat m_sampleFormat;
    unsigned int m_numLevels;
    unsigned int m_baseLevel = 0;
};

class Texture1D : public TextureBase
{
public:
    ~Texture1D() override;

    unsigned int GetWidth(unsigned int level) const
    {
        return ComputeDimensionAtLevel(level, m_width);
    }

    // width samples of source from sourceX into level from destinationX; a
    // width of 0 stands for the source's sample count. The debug variant
    // asserts "Level-index out of range.", "Sample-format mismatch.", "Source
    // empty.", "Data-range empty.", "Destination-offset-x / data-width out of
    // range.", "Source-offset-x / data-width out of range.".
    bool LoadLevel(unsigned int level, const SignalBase& source, unsigned int width,
                   unsigned int destinationX, unsigned int sourceX);
    // Every level of a chain of this format, level count and size, in order;
    // stops at the first level the back end refuses.
    bool LoadLevels(const SignalMipmapChain& chain);
    // A source of the level-0 size, converted into this format when it is in
    // another one; mipmapped textures receive the chain built from it.
    bool LoadLevels(const SignalBase& source);
    // Every byte of every level set to value.
    bool LoadLevels(unsigned char value);

protected:
    Texture1D(eSampleFormat format, bool mipmapped, unsigned int width);

    virtual bool DoLoadLevel(unsigned int level, const SignalBase& source, unsigned int width,
                             unsigned int destinationX, unsigned int sourceX) = 0;

private:
    unsigned int m_width;
};

class Texture2D : public TextureBase
{
public:
    ~Texture2D() override;

    unsigned int GetHeight(unsigned int level) const
    {
        return ComputeDimensionAtLevel(level, m_height);
    }
    unsigned int GetWidth(unsigned int level) const
    {
        return ComputeDimensionAtLevel(level, m_width);
    }

    // Whether sources store their bottom row first (false at start).
    static void SetSourceRowOrderBottomToTop(bool bottomToTop);
    static bool IsSourceRowOrderBottomToTop();

    // As Texture1D::LoadLevel, rows before columns; 0 stands for the image's
    // rows or columns. Assertions as there, with "Destination-offset-y /
    // data-height out of range." and "Source-offset-y / data-height out of
    // range." before the x ones.
    bool LoadLevel(unsigned int level, const ImageBase& source, unsigned int height,
                   unsigned int width, unsigned int destinationY, unsigned int destinationX,
                   unsigned int sourceY, unsigned int sourceX);
    bool LoadLevels(const ImageMipmapChain& chain);
    bool LoadLevels(const ImageBase& source);
    bool LoadLevels(unsigned char value);

protected:
    Texture2D(eSampleFormat format, bool mipmapped, unsigned int height, unsigned int width);

    virtual bool DoLoadLevel(unsigned int level, const ImageBase& source, bool rowsBottomToTop,
                             unsigned int height, unsigned int width, unsigned int destinationY,
                             unsigned int destinationX, unsigned int sourceY,
                             unsigned int sourceX) = 0;

private:
    static bool s_bSourceRowOrderBottomToTop;

    unsigned int m_height;
    unsigned int m_width;
};

class Texture3D : public TextureBase
{
public:
    ~Texture3D() override;

    unsigned int GetDepth(unsigned int level) const
    {
        return ComputeDimensionAtLevel(level, m_depth);
    }
    unsigned int GetHeight(unsigned int level) const
    {
        return ComputeDimensionAtLevel(level, m_height);
    }
    unsigned int GetWidth(unsigned int level) const
    {
        return ComputeDimensionAtLevel(level, m_width);
    }

    // Whether sources store their back layer first (false at start).
    static void SetSourceLayerOrderBackToFront(bool backToFront);
    static bool IsSourceLayerOrderBackToFront();
    // Whether sources store their bottom row first (false at start).
    static void SetSourceRowOrderBottomToTop(bool bottomToTop);
    static bool IsSourceRowOrderBottomToTop();

    // As Texture2D::LoadLevel, layers before rows; the z range checks
    // ("Destination-offset-z / data-depth out of range.", "Source-offset-z /
    // data-depth out of range.") come before the y and x ones.
    bool LoadLevel(unsigned int level, const VolumeBase& source, unsigned int depth,
                   unsigned int height, unsigned int width, unsigned int destinationZ,
                   unsigned int destinationY, unsigned int destinationX, unsigned int sourceZ,
                   unsigned int sourceY, unsigned int sourceX);
    bool LoadLevels(const VolumeMipmapChain& chain);
    bool LoadLevels(const VolumeBase& source);
    bool LoadLevels(unsigned char value);

protected:
    Texture3D(eSampleFormat format, bool mipmapped, unsigned int depth, unsigned int height,
              unsigned int width);

    virtual bool DoLoadLevel(unsigned int level, const VolumeBase& source, bool layersBackToFront,
                             bool rowsBottomToTop, unsigned int depth, unsigned int height,
                             unsigned int width, unsigned int destinationZ,
                             unsigned int destinationY, unsigned int destinationX,
                             unsigned int sourceZ, unsigned int sourceY, unsigned int sourceX) = 0;

private:
    static bool s_bSourceLayerOrderBackToFront;
    static bool s_bSourceRowOrderBottomToTop;

    unsigned int m_depth;
    unsigned int m_height;
    unsigned int m_width;
};

} // namespace video_renderer_objects
} // namespace quillomard
