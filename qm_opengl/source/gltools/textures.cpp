/*
 * Gives 1-D, 2-D and 3-D textures their OpenGL storage and feeds samples into it. A constructor
 * sets up both bases and then runs Allocate, which checks the sizes, binds the texture and, level
 * by level, asks the proxy target before it defines the real level. A load goes through
 * UploadSource for samples OpenGL can read, puts rows and layers into OpenGL's order where needed,
 * sets the unpack state and uploads inside UploadAccepted. Construction reports failure by
 * exception, while a load returns false when it has no samples to hand over or OpenGL reports an
 * error.
 */
#include "gltools/textures.h"

#include "basetools/constructs.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/signaloperations.h"
#include "dataobjects/volumeoperations.h"
#include "framework/glentrypoints.h"
#include "gltools/glstate.h"
#include "gltools/openglexception.h"
#include "gltools/textureunit.h"

#include <GL/gl.h>

#include <memory>
#include <string>

namespace quillomard::gl_tools
{

namespace
{

// Runs before Allocate binds anything. A throw from here leaves a constructor body, so the
// finished bases, TextureBase included, are destroyed.
void CheckPowerOfTwo(unsigned int dimension)
{
    if (!video_renderer_objects::TextureBase::CheckDimension(dimension, true))
        QM_THROW(OpenGLException, "Texture dimensions are 0 or not power-of-2.");
}

// Containers of 4-byte samples of the source's size, per dimension.
std::unique_ptr<SignalBase> MakeConversionTarget(const SignalBase& source)
{
    // The factory's raw pointer becomes owned here. A null result stays null, and UploadSource
    // tests for it.
    return std::unique_ptr<SignalBase>(ManufactureSignal(e_sf_A8R8G8B8, source.GetNumSamples()));
}
std::unique_ptr<ImageBase> MakeConversionTarget(const ImageBase& source)
{
    return std::unique_ptr<ImageBase>(
        ManufactureImage(e_sf_A8R8G8B8, source.GetNumRows(), source.GetNumColumns()));
}
std::unique_ptr<VolumeBase> MakeConversionTarget(const VolumeBase& source)
{
    return std::unique_ptr<VolumeBase>(ManufactureVolume(
        e_sf_A8R8G8B8, source.GetNumLayers(), source.GetNumRows(), source.GetNumColumns()));
}
// One name for the three dimension-specific functions, so that UploadSource can pick the right one
// by container type.
bool Transfer(SignalBase& destination, const SignalBase& source)
{
    return TransferSamples1D(destination, source, false);
}
bool Transfer(ImageBase& destination, const ImageBase& source)
{
    return TransferSamples2D(destination, source, false);
}
bool Transfer(VolumeBase& destination, const VolumeBase& source)
{
    return TransferSamples3D(destination, source, false);
}

// The samples an upload reads: the source itself, or its whole conversion to
// A8R8G8B8 (swizzled to RGBA when the pixel format asks for bytes in that
// order). Null when the format has no upload or the conversion failed.
template <typename Container>
class UploadSource : public NoCopy
{
public:
    // An early return leaves m_samples null, which is how failure reaches the caller. The whole
    // container is converted even for a small region, so the caller's source offsets fit the
    // result unchanged.
    explicit UploadSource(const Container& source)
    {
        bool convert = false;
        if (!TextureBase::MapSampleFormatToGLUploadParameters(source.GetSampleFormat(), pixelFormat,
                                                              pixelType, convert))
            return;
        if (!convert)
        {
            // No copy is made: the caller's container must outlive this object.
            m_samples = &source;
            return;
        }
        m_converted = MakeConversionTarget(source);
        if (m_converted == nullptr || !Transfer(*m_converted, source))
            return;
        // The swizzle works in place, which is allowed here because the samples are the private
        // conversion and not the caller's const source.
        if (pixelFormat == GL_RGBA)
            TextureBase::SwizzleToRGBA(m_converted->GetSamplesB(), m_converted->GetNumSamples());
        // Set last, so a non-null pointer means that conversion and swizzling are both done.
        m_samples = m_converted.get();
    }

    const Container* Get() const { return m_samples; }

    // Describe the samples behind Get, after any conversion, and mean nothing while Get returns
    // null.
    unsigned int pixelFormat = 0;
    unsigned int pixelType = 0;

private:
    // Owns the converted samples; empty when the source is read directly.
    std::unique_ptr<Container> m_converted;
    // Not owned: points to the caller's container or into m_converted.
    const Container* m_samples = nullptr;
};

// OpenGL takes sizes as signed integers, so n must fit the positive range of GLsizei.
GLsizei Size(unsigned int n)
{
    return static_cast<GLsizei>(n);
}

} // namespace

// ---- Texture1D -----------------------------------------------------------------

Texture1D::Texture1D(eSampleFormat format, bool mipmapped, unsigned int width)
    : video_renderer_objects::Texture1D(format, mipmapped, width),
      gl_tools::TextureBase(GL_TEXTURE_1D, GL_TEXTURE_BINDING_1D,
                            MapSampleFormatToGLInternalFormat(format))
{
    // Must come before Allocate, which would otherwise pass the 0 of an unmapped format to OpenGL
    // as internal format.
    ValidateInternalFormat();
    Allocate(width);
}

// Here the internal format is the given value and the sample format is derived from it, the
// reverse of the constructor above.
Texture1D::Texture1D(int internalFormat, bool mipmapped, unsigned int width)
    : video_renderer_objects::Texture1D(MapGLInternalFormatToSampleFormat(internalFormat),
                                        mipmapped, width),
      gl_tools::TextureBase(GL_TEXTURE_1D, GL_TEXTURE_BINDING_1D, internalFormat)
{
    Allocate(width);
}

Texture1D::~Texture1D() = default;

void Texture1D::Allocate(unsigned int width)
{
    CheckPowerOfTwo(width);
    // Stays bound for the whole loop; a throw below also restores the previous binding.
    TextureBindingSentry1D binding(GetName());
    for (unsigned int level = 0; level < GetNumLevels(); ++level)
    {
        const GLint l = static_cast<GLint>(level);
        // The proxy call allocates nothing and only asks whether the level would fit. With a null
        // pointer no samples are read, so GL_RGBA and GL_UNSIGNED_BYTE merely have to be a valid
        // pair.
        glTexImage1D(GL_PROXY_TEXTURE_1D, l, GetInternalFormat(), Size(GetWidth(level)), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        // OpenGL raises no error for a proxy level it cannot hold but sets its width to 0, so the
        // width read back gives the answer. The message names the level-0 size, whichever level
        // failed.
        if (!CheckRealizedTextureWidth(GL_PROXY_TEXTURE_1D, level, GetWidth(level)))
            QM_THROW(OpenGLException, "Cannot allocate GL-texture-resources (w=" +
                                          std::to_string(GetWidth(0)) + ").");
        glTexImage1D(GL_TEXTURE_1D, l, GetInternalFormat(), Size(GetWidth(level)), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    // The base constructor could not reach this class's override, so the stored priority is handed
    // to OpenGL here.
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
    // Must outlive the upload below, which reads from its memory. A null result returns before any
    // binding or unpack state changes.
    const UploadSource<SignalBase> upload(source);
    if (upload.Get() == nullptr)
        return false;
    TextureBindingSentry1D binding(GetName());
    SetupPixelUnpack(0, 1, 0, 0);
    return UploadAccepted(
        [&]
        {
            // UploadAccepted runs the lambda before it returns, so capturing locals by reference
            // is sound.
            glTexSubImage1D(GL_TEXTURE_1D, static_cast<GLint>(level),
                            static_cast<GLint>(destinationX), Size(width), upload.pixelFormat,
                            upload.pixelType, upload.Get()->SampleB(sourceX));
        });
}

// ---- Texture2D -----------------------------------------------------------------

Texture2D::Texture2D(eSampleFormat format, bool mipmapped, unsigned int height, unsigned int width)
    : video_renderer_objects::Texture2D(format, mipmapped, height, width),
      gl_tools::TextureBase(GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D,
                            MapSampleFormatToGLInternalFormat(format))
{
    ValidateInternalFormat();
    Allocate(height, width);
}

Texture2D::Texture2D(int internalFormat, bool mipmapped, unsigned int height, unsigned int width)
    : video_renderer_objects::Texture2D(MapGLInternalFormatToSampleFormat(internalFormat),
                                        mipmapped, height, width),
      gl_tools::TextureBase(GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D, internalFormat)
{
    Allocate(height, width);
}

Texture2D::~Texture2D() = default;

void Texture2D::Allocate(unsigned int height, unsigned int width)
{
    // The arguments are tested rather than GetHeight(0) and GetWidth(0), which would show a
    // requested 0 as 1.
    CheckPowerOfTwo(height);
    CheckPowerOfTwo(width);
    TextureBindingSentry2D binding(GetName());
    for (unsigned int level = 0; level < GetNumLevels(); ++level)
    {
        const GLint l = static_cast<GLint>(level);
        glTexImage2D(GL_PROXY_TEXTURE_2D, l, GetInternalFormat(), Size(GetWidth(level)),
                     Size(GetHeight(level)), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!CheckRealizedTextureWidth(GL_PROXY_TEXTURE_2D, level, GetWidth(level)))
            QM_THROW(OpenGLException,
                     "Cannot allocate GL-texture-resources (h=" + std::to_string(GetHeight(0)) +
                         " w=" + std::to_string(GetWidth(0)) + ").");
        glTexImage2D(GL_TEXTURE_2D, l, GetInternalFormat(), Size(GetWidth(level)),
                     Size(GetHeight(level)), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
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

// The y offsets count from the top of the picture, while OpenGL counts from the bottom, so both
// the source row and the destination offset are mirrored. Regions must lie within the source and
// the level, or the unsigned subtractions wrap.
bool Texture2D::DoLoadLevel(unsigned int level, const ImageBase& source, bool rowsBottomToTop,
                            unsigned int height, unsigned int width, unsigned int destinationY,
                            unsigned int destinationX, unsigned int sourceY, unsigned int sourceX)
{
    const UploadSource<ImageBase> upload(source);
    if (upload.Get() == nullptr)
        return false;
    const ImageBase* image = upload.Get();
    // Declared at this level because first points into it until the upload is done.
    std::unique_ptr<ImageBase> reversed;
    if (!rowsBottomToTop)
    {
        // The region's bottom row first, as OpenGL reads it.
        reversed.reset(ManufactureImage(image->GetSampleFormat(), height, width));
        if (reversed == nullptr)
            return false;
        // Copies just the region, in the format of the converted samples, so the pixel format and
        // type of the upload still describe it. The last argument reverses the rows.
        CopySamples2D(*reversed, *image, height, width, 0, 0, sourceY, sourceX, true);
        image = reversed.get();
        // The copy holds the region alone, so its offsets start at 0; the old ones would push the
        // row computed below past its start.
        sourceY = 0;
        sourceX = 0;
    }
    // 0 tells OpenGL that rows follow each other at the upload's width. For 4 columns out of 16 it
    // is 16, so OpenGL steps over the other 12 after each row.
    const unsigned int rowLength = width == image->GetNumColumns() ? 0 : image->GetNumColumns();
    // Rows lie bottom first by now. With 8 rows, sourceY 1 and height 3 the region's bottom row is
    // row 3 from the top, stored at 8 - (1 + 3) = 4. For the reversed copy the result is row 0.
    const unsigned char* first = image->SampleB(image->GetNumRows() - (sourceY + height), sourceX);
    TextureBindingSentry2D binding(GetName());
    SetupPixelUnpack(0, 1, rowLength, 0);
    // Same mirroring for the target: in a level 8 high, destinationY 1 and height 3 give offset 4
    // from the bottom.
    const GLint offsetY = static_cast<GLint>(GetHeight(level) - (destinationY + height));
    return UploadAccepted(
        [&]
        {
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level),
                            static_cast<GLint>(destinationX), offsetY, Size(width), Size(height),
                            upload.pixelFormat, upload.pixelType, first);
        });
}

// ---- Texture3D -----------------------------------------------------------------

Texture3D::Texture3D(eSampleFormat format, bool mipmapped, unsigned int depth, unsigned int height,
                     unsigned int width)
    : video_renderer_objects::Texture3D(format, mipmapped, depth, height, width),
      gl_tools::TextureBase(GL_TEXTURE_3D, GL_TEXTURE_BINDING_3D,
                            MapSampleFormatToGLInternalFormat(format))
{
    ValidateInternalFormat();
    Allocate(depth, height, width);
}

Texture3D::Texture3D(int internalFormat, bool mipmapped, unsigned int depth, unsigned int height,
                     unsigned int width)
    : video_renderer_objects::Texture3D(MapGLInternalFormatToSampleFormat(internalFormat),
                                        mipmapped, depth, height, width),
      gl_tools::TextureBase(GL_TEXTURE_3D, GL_TEXTURE_BINDING_3D, internalFormat)
{
    Allocate(depth, height, width);
}

Texture3D::~Texture3D() = default;

void Texture3D::Allocate(unsigned int depth, unsigned int height, unsigned int width)
{
    CheckPowerOfTwo(depth);
    CheckPowerOfTwo(height);
    CheckPowerOfTwo(width);
    // Must precede the first glTexImage3D call: this sentry throws when OpenGL 1.2, which brings
    // that entry point, is not supported.
    TextureBindingSentry3D binding(GetName());
    for (unsigned int level = 0; level < GetNumLevels(); ++level)
    {
        const GLint l = static_cast<GLint>(level);
        gl_ext::glTexImage3D(GL_PROXY_TEXTURE_3D, l, GetInternalFormat(), Size(GetWidth(level)),
                             Size(GetHeight(level)), Size(GetDepth(level)), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
        if (!CheckRealizedTextureWidth(GL_PROXY_TEXTURE_3D, level, GetWidth(level)))
            QM_THROW(OpenGLException,
                     "Cannot allocate GL-texture-resources (d=" + std::to_string(GetDepth(0)) +
                         " h=" + std::to_string(GetHeight(0)) +
                         " w=" + std::to_string(GetWidth(0)) + ").");
        gl_ext::glTexImage3D(GL_TEXTURE_3D, l, GetInternalFormat(), Size(GetWidth(level)),
                             Size(GetHeight(level)), Size(GetDepth(level)), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
    }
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

// Works like the 2-D load with layers added. Layers need mirroring only when the source stores
// them back first, since sourceZ and destinationZ count from the front as OpenGL does.
bool Texture3D::DoLoadLevel(unsigned int level, const VolumeBase& source, bool layersBackToFront,
                            bool rowsBottomToTop, unsigned int depth, unsigned int height,
                            unsigned int width, unsigned int destinationZ,
                            unsigned int destinationY, unsigned int destinationX,
                            unsigned int sourceZ, unsigned int sourceY, unsigned int sourceX)
{
    const UploadSource<VolumeBase> upload(source);
    if (upload.Get() == nullptr)
        return false;
    const VolumeBase* volume = upload.Get();
    std::unique_ptr<VolumeBase> reordered;
    // One copy settles both orders, so a source that is wrong in just one of them is copied once
    // as well.
    if (layersBackToFront || !rowsBottomToTop)
    {
        // OpenGL keeps layers front first and rows bottom first.
        reordered.reset(ManufactureVolume(volume->GetSampleFormat(), depth, height, width));
        if (reordered == nullptr)
            return false;
        // Storage index where the region begins. With 8 layers stored back first, sourceZ 2 and
        // depth 3, it is 8 - (2 + 3) = 3; the copy then reverses layers 3 to 5 to get the front
        // one first.
        const unsigned int firstLayer =
            layersBackToFront ? volume->GetNumLayers() - (sourceZ + depth) : sourceZ;
        // Rows already stored bottom first are copied in their order from the mirrored index;
        // others start at sourceY and are reversed by the copy.
        const unsigned int firstRow =
            rowsBottomToTop ? volume->GetNumRows() - (sourceY + height) : sourceY;
        CopySamples3D(*reordered, *volume, depth, height, width, 0, 0, 0, firstLayer, firstRow,
                      sourceX, layersBackToFront, !rowsBottomToTop);
        volume = reordered.get();
        sourceZ = 0;
        sourceY = 0;
        sourceX = 0;
    }
    // Rows from one layer to the next, with 0 for layers exactly as high as the region. OpenGL
    // needs it to skip the rows outside a partial region.
    const unsigned int imageHeight = height == volume->GetNumRows() ? 0 : volume->GetNumRows();
    const unsigned int rowLength = width == volume->GetNumColumns() ? 0 : volume->GetNumColumns();
    const unsigned char* first =
        volume->SampleB(sourceZ, volume->GetNumRows() - (sourceY + height), sourceX);
    TextureBindingSentry3D binding(GetName());
    SetupPixelUnpack(0, 1, rowLength, imageHeight);
    // Only y is mirrored; destinationZ goes to OpenGL as it is.
    const GLint offsetY = static_cast<GLint>(GetHeight(level) - (destinationY + height));
    return UploadAccepted(
        [&]
        {
            gl_ext::glTexSubImage3D(GL_TEXTURE_3D, static_cast<GLint>(level),
                                    static_cast<GLint>(destinationX), offsetY,
                                    static_cast<GLint>(destinationZ), Size(width), Size(height),
                                    Size(depth), upload.pixelFormat, upload.pixelType, first);
        });
}

} // namespace quillomard::gl_tools
