// The OpenGL 1-D, 2-D and 3-D textures: renderer-independent textures whose
// storage is one OpenGL texture object. The constructor allocates every mip
// level (undefined contents) and refuses sizes that are not powers of two or
// that the driver cannot hold; loads hand whole levels or regions of the
// system's sample containers to OpenGL, converting formats OpenGL cannot read
// and turning the system's top-row-first order into OpenGL's bottom row first.
// The unpack state a load sets is left set. The context current at
// construction must be current for every use and for the destruction.
#pragma once

#include "gltools/texturebase.h"
#include "videorendererobjects/vro_textures.h"

namespace quillomard::gl_tools
{

// Each throws OpenGLException "Texture dimensions are 0 or not power-of-2."
// or "Cannot allocate GL-texture-resources (...)." from the constructor; the
// sample-format forms also "Cannot map texture sample-format to
// GL-internal-format.". The internal-format forms take any OpenGL internal
// format, and report the matching sample format or none.
class Texture1D : public video_renderer_objects::Texture1D, public TextureBase
{
public:
    Texture1D(eSampleFormat format, bool mipmapped, unsigned int width);
    Texture1D(int internalFormat, bool mipmapped, unsigned int width);
    ~Texture1D() override;

protected:
    void UpdatePriority() override;
    bool UpdateBaseLevel() override;
    bool DoLoadLevel(unsigned int level, const SignalBase& source, unsigned int width,
                     unsigned int destinationX, unsigned int sourceX) override;

private:
    // Takes the level-0 size as given: the stored one never reads below 1.
    void Allocate(unsigned int width);
};

class Texture2D : public video_renderer_objects::Texture2D, public TextureBase
{
public:
    Texture2D(eSampleFormat format, bool mipmapped, unsigned int height, unsigned int width);
    Texture2D(int internalFormat, bool mipmapped, unsigned int height, unsigned int width);
    ~Texture2D() override;

protected:
    void UpdatePriority() override;
    bool UpdateBaseLevel() override;
    bool DoLoadLevel(unsigned int level, const ImageBase& source, bool rowsBottomToTop,
                     unsigned int height, unsigned int width, unsigned int destinationY,
                     unsigned int destinationX, unsigned int sourceY,
                     unsigned int sourceX) override;

private:
    void Allocate(unsigned int height, unsigned int width);
};

// Needs OpenGL 1.2: OpenGLException "3D textures are not supported by active
// GL-driver." otherwise.
class Texture3D : public video_renderer_objects::Texture3D, public TextureBase
{
public:
    Texture3D(eSampleFormat format, bool mipmapped, unsigned int depth, unsigned int height,
              unsigned int width);
    Texture3D(int internalFormat, bool mipmapped, unsigned int depth, unsigned int height,
              unsigned int width);
    ~Texture3D() override;

protected:
    void UpdatePriority() override;
    bool UpdateBaseLevel() override;
    bool DoLoadLevel(unsigned int level, const VolumeBase& source, bool layersBackToFront,
                     bool rowsBottomToTop, unsigned int depth, unsigned int height,
                     unsigned int width, unsigned int destinationZ, unsigned int destinationY,
                     unsigned int destinationX, unsigned int sourceZ, unsigned int sourceY,
                     unsigned int sourceX) override;

private:
    void Allocate(unsigned int depth, unsigned int height, unsigned int width);
};

} // namespace quillomard::gl_tools
