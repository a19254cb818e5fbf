// A GUI texture: a picture in main memory (an owned copy, or a file read on
// demand) and the renderer texture made from it while a video renderer is
// connected. Only the two 4-byte colour formats and power-of-two sizes are
// accepted. Subclasses may produce their picture another way
// (GenerateSourceImage, ReleaseSourceImage).
#pragma once

#include "basetools/constructs.h"
#include "gui/videoresource.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quillomard
{
class ImageBase;
enum eSampleFormat : std::uint32_t;
namespace video_renderer_objects
{
class Texture2D;
} // namespace video_renderer_objects
} // namespace quillomard

namespace quillomard::gui
{

class Texture : public virtual VideoResource
{
public:
    // How a multi-level texture is sampled between its levels.
    enum eFilter : std::uint32_t
    {
        e_f_none = 0,
        e_f_nearest = 1,
        e_f_linear = 2,
    };

    // Both throw GUIException "Texture dimensions are not power-of-2." or
    // "Texture sample-format not supported by gui.". The first takes the
    // format and size of the image and a copy of it.
    Texture(const ImageBase& image, bool multiLevel);
    Texture(eSampleFormat format, bool multiLevel, unsigned int height, unsigned int width);
    ~Texture() override;

    eSampleFormat GetSampleFormat() const { return m_format; }
    bool IsMultiLevel() const { return m_multiLevel; }
    unsigned int GetHeight() const { return m_height; }
    unsigned int GetWidth() const { return m_width; }
    eFilter GetMipFilter() const { return m_mipFilter; }
    void SetMipFilter(eFilter filter) { m_mipFilter = filter; }

    // An own copy in the texture's format (none when the image is null or
    // cannot be converted); originBottom: the picture's first row is its
    // bottom row.
    void SetSourceImage(const ImageBase* image, bool originBottom);
    // The file is read when the renderer texture is loaded; the owned copy is
    // dropped.
    void SetSourceImage(const std::string& fileName, bool originBottom);

    // Null while there is none.
    video_renderer_objects::Texture2D* GetVideoRendererResource() const { return m_resource.Get(); }
    // Replaces the renderer texture by a new one loaded from the source;
    // GUIException "Failed to create gui-texture resource." when the renderer
    // makes none.
    void CreateVideoRendererResource(VideoRenderer& renderer) override;
    void ReleaseVideoRendererResource() override;
    // Loads the renderer texture from the source again, or fills it with
    // opaque white when there is no picture, when the picture's size is not the
    // texture's, or when its format cannot be converted (the last two logged):
    // the upload never reads or writes more than the texture holds.
    void UpdateVideoRendererResource();

protected:
    // The picture to load and its row order.
    virtual ImageBase* GenerateSourceImage(bool& originBottom);
    // Takes back what GenerateSourceImage handed out.
    virtual void ReleaseSourceImage(ImageBase* image);

private:
    // The picture itself, a copy converted into converted, or null.
    const ImageBase* UploadablePicture(const ImageBase* picture,
                                       std::unique_ptr<ImageBase>& converted) const;

    eSampleFormat m_format;
    bool m_multiLevel;
    std::uint32_t m_height;
    std::uint32_t m_width;
    eFilter m_mipFilter = e_f_linear;
    bool m_sourceOriginBottom = false;
    std::string m_sourceImageFile;
    AutoPtr<ImageBase> m_sourceImage;
    AutoPtr<video_renderer_objects::Texture2D> m_resource;
};

} // namespace quillomard::gui
