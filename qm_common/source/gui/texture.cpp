/*
 * Holds the source of a GUI texture, either a converted copy or a file name, and loads the
 * renderer texture from it. Setting a source changes main memory only; the picture reaches the
 * renderer at the next CreateVideoRendererResource or UpdateVideoRendererResource. An update gets
 * the picture from GenerateSourceImage, passes it through UploadablePicture, loads it and then
 * hands it back to ReleaseSourceImage. Any picture that cannot be used ends as a white fill, not
 * as an exception.
 */
#include "gui/texture.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/namedparameter.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/sampleformat.h"
#include "framework/kernel.h"
#include "framework/videorenderer.h"
#include "gui/renderer.h"
#include "mathtools/scalar.h"
#include "videorendererobjects/vro_textures.h"

#include <memory>

namespace quillomard::gui
{

namespace
{

void CheckTextureParams(eSampleFormat format, unsigned int height, unsigned int width)
{
    if (!IsPowerOf2(height) || !IsPowerOf2(width))
        QM_THROW(GUIException, "Texture dimensions are not power-of-2.");
    if (format != e_sf_X8R8G8B8 && format != e_sf_A8R8G8B8)
        QM_THROW(GUIException, "Texture sample-format not supported by gui.");
}

// Sets the renderer textures' source row order for its lifetime.
class SourceRowOrderSentry
{
public:
    // The row order is a static setting shared by all renderer textures, so the previous value is
    // kept and put back, even when the upload throws.
    explicit SourceRowOrderSentry(bool bottomToTop)
        : m_previous(video_renderer_objects::Texture2D::IsSourceRowOrderBottomToTop())
    {
        video_renderer_objects::Texture2D::SetSourceRowOrderBottomToTop(bottomToTop);
    }
    ~SourceRowOrderSentry()
    {
        video_renderer_objects::Texture2D::SetSourceRowOrderBottomToTop(m_previous);
    }

    // A copy would restore the setting a second time, possibly after someone else had changed it.
    SourceRowOrderSentry(const SourceRowOrderSentry&) = delete;
    SourceRowOrderSentry& operator=(const SourceRowOrderSentry&) = delete;

private:
    bool m_previous;
};

} // namespace

Texture::Texture(const ImageBase& image, bool multiLevel)
    : m_format(image.GetSampleFormat()), m_multiLevel(multiLevel), m_height(image.GetNumRows()),
      m_width(image.GetNumColumns())
{
    // Must come before the copy is made, because SetSourceImage converts into m_format.
    CheckTextureParams(m_format, m_height, m_width);
    SetSourceImage(&image, false);
}

Texture::Texture(eSampleFormat format, bool multiLevel, unsigned int height, unsigned int width)
    : m_format(format), m_multiLevel(multiLevel), m_height(height), m_width(width)
{
    CheckTextureParams(m_format, m_height, m_width);
}

Texture::~Texture() = default;

void Texture::SetSourceImage(const ImageBase* image, bool originBottom)
{
    ASSERT(image == nullptr ||
               (image->GetNumRows() == m_height && image->GetNumColumns() == m_width),
           "GUI-texture / source-image dimension mismatch.");
    m_sourceOriginBottom = originBottom;
    // The old copy goes before the new one is read, so image must not be the copy held here.
    m_sourceImage.Delete();
    if (image != nullptr)
    {
        // When no image can be made or the transfer fails, the texture is left without a copy and
        // the next load fills it white.
        m_sourceImage.Reset(ManufactureImage(m_format, 0, 0));
        if (m_sourceImage.Get() != nullptr && !TransferSamples2D(*m_sourceImage, *image, true))
            m_sourceImage.Delete();
    }
    // Cleared even when there is no new copy; otherwise GenerateSourceImage would fall back to the
    // earlier file.
    m_sourceImageFile.clear();
}

void Texture::SetSourceImage(const std::string& fileName, bool originBottom)
{
    m_sourceOriginBottom = originBottom;
    m_sourceImageFile = fileName;
    // GenerateSourceImage prefers an owned copy to the file, so a copy left here would hide the
    // new file.
    m_sourceImage.Delete();
}

void Texture::CreateVideoRendererResource(VideoRenderer& renderer)
{
    // The old resource goes first, so a failed creation leaves the texture with none.
    ReleaseVideoRendererResource();
    m_resource.Reset(renderer.GetGUIRenderer().CreateResourceTexture2D(m_format, m_multiLevel,
                                                                       m_height, m_width));
    if (m_resource.Get() == nullptr)
        QM_THROW(GUIException, "Failed to create gui-texture resource.");
    UpdateVideoRendererResource();
}

void Texture::ReleaseVideoRendererResource()
{
    m_resource.Delete();
}

void Texture::UpdateVideoRendererResource()
{
    // Sources may be set while no renderer is connected; creating the resource later loads them.
    if (m_resource.Get() == nullptr)
        return;
    bool originBottom = false;
    ImageBase* const picture = GenerateSourceImage(originBottom);
    // Built only after GenerateSourceImage has filled in originBottom, and kept alive across the
    // load that depends on it.
    const SourceRowOrderSentry rowOrder(originBottom);
    // Owns the converted copy that upload may point to, so it has to outlive LoadLevels.
    std::unique_ptr<ImageBase> converted;
    const ImageBase* const upload = UploadablePicture(picture, converted);
    // A byte value of 255 in every channel is opaque white in both accepted formats.
    if (upload != nullptr)
        m_resource->LoadLevels(*upload);
    else
        m_resource->LoadLevels(static_cast<unsigned char>(255));
    // Released only after the load, since upload may be this very picture.
    if (picture != nullptr)
        ReleaseSourceImage(picture);
}

const ImageBase* Texture::UploadablePicture(const ImageBase* picture,
                                            std::unique_ptr<ImageBase>& converted) const
{
    if (picture == nullptr)
        return nullptr;
    // Files and subclass pictures reach this point with no earlier size check: a 64 x 64 file for
    // a 128 x 128 texture is refused here.
    if (picture->GetNumRows() != m_height || picture->GetNumColumns() != m_width)
    {
        GetLogOut() << e_warning
                    << "GUI-texture / source-image dimension mismatch: " << picture->GetNumColumns()
                    << " x " << picture->GetNumRows() << " image for a " << m_width << " x "
                    << m_height << " texture; it is filled with opaque white." << std::endl
                    << e_info;
        return nullptr;
    }
    // A picture already in the right format is used directly, and converted stays empty.
    if (picture->GetSampleFormat() == m_format)
        return picture;
    converted.reset(ManufactureImage(m_format, 0, 0));
    if (converted != nullptr && TransferSamples2D(*converted, *picture, true))
        return converted.get();
    GetLogOut() << e_warning << "GUI-texture source image of sample format "
                << picture->GetSampleFormat()
                << " cannot be converted; the texture is filled with opaque white." << std::endl
                << e_info;
    return nullptr;
}

ImageBase* Texture::GenerateSourceImage(bool& originBottom)
{
    originBottom = m_sourceOriginBottom;
    // The owned copy comes first; with neither copy nor file the result is null.
    if (m_sourceImage.Get() != nullptr || m_sourceImageFile.empty())
        return m_sourceImage.Get();
    // Without a codec manager nothing can be read: as an unreadable file.
    if (DataCodecManager::InstancePtr() == nullptr)
        return nullptr;
    NamedParameterList params;
    params.Insert(NamedParameter("OriginBottom", m_sourceOriginBottom), true);
    // The loaded image belongs to the caller until ReleaseSourceImage deletes it.
    return LoadImage(m_sourceImageFile, &params);
}

void Texture::ReleaseSourceImage(ImageBase* image)
{
    // The owned copy is recognised by its address and kept, so the source must not be replaced
    // between the two calls. A subclass that hands out a picture it keeps must override this as
    // well.
    if (image != m_sourceImage.Get())
        delete image;
}

} // namespace quillomard::gui
