// The OpenGL half of every OpenGL texture: one owned texture object with its
// target, binding query name and internal format, and the mapping between the
// system's sample formats and OpenGL formats. Priority and base level of the
// renderer-independent texture become OpenGL state here.
//
// Uploads never use an enumerant the driver lacks: without OpenGL 1.2 the
// samples go as bytes, and without GL_EXT_bgra as well they go as RGBA bytes,
// swizzled from the sample formats' blue-green-red-alpha order.
#pragma once

#include "basetools/constructs.h"
#include "dataobjects/sampleformat.h"

#include <cstddef>

namespace quillomard::gl_tools
{

class TextureBase : public NoCopy
{
public:
    virtual ~TextureBase();

    static unsigned int GetMaxTextureSize();
    // 0 for sample formats without an internal format, and back.
    static int MapSampleFormatToGLInternalFormat(eSampleFormat format);
    static eSampleFormat MapGLInternalFormatToSampleFormat(int internalFormat);
    // Pixel format, pixel type and whether the source must first be converted
    // to A8R8G8B8 (and, when the pixel format is GL_RGBA, swizzled with
    // SwizzleToRGBA). False, outputs untouched, for formats without upload.
    static bool MapSampleFormatToGLUploadParameters(eSampleFormat format, unsigned int& pixelFormat,
                                                    unsigned int& pixelType, bool& convert);
    // count A8R8G8B8 samples in place into red, green, blue, alpha byte order.
    static void SwizzleToRGBA(unsigned char* samples, std::size_t count);
    // OpenGL keeps rows bottom row first and 3-D layers front layer first.
    static bool IsNativeRowStorageOrderBottomToTop() { return true; }
    static bool IsNativeLayerStorageOrderBackToFront() { return false; }

    unsigned int GetTarget() const { return m_target; }
    unsigned int GetBindingPName() const { return m_bindingPName; }
    int GetInternalFormat() const { return m_internalFormat; }
    unsigned int GetName() const { return m_name; }
    // Binds the texture on the active unit and leaves it bound.
    void BindToActiveTextureUnit() const;

protected:
    // Throws OpenGLException "Cannot allocate GL-texture-name." when OpenGL
    // gives no name.
    TextureBase(unsigned int target, unsigned int bindingPName, int internalFormat);

    // Whether the level of target (a proxy target) reads back width wide.
    static bool CheckRealizedTextureWidth(unsigned int target, unsigned int level,
                                          unsigned int width);
    // Runs upload (OpenGL calls that hand samples over) and tells whether
    // OpenGL accepted it: errors pending before are taken first, so only the
    // upload's own errors count.
    template <typename Upload>
    static bool UploadAccepted(Upload&& upload)
    {
        DiscardPendingErrors();
        upload();
        return !HasPendingError();
    }

    // Throws OpenGLException "Cannot map texture sample-format to
    // GL-internal-format." when the internal format is 0.
    void ValidateInternalFormat() const;
    // 0 ... 0xFFFFFFFF as 0.0 ... 1.0.
    void RealizePriority(unsigned int priority);
    // False, and base level 0 kept, without OpenGL 1.2.
    bool RealizeBaseLevel(unsigned int level);

private:
    static void DiscardPendingErrors();
    static bool HasPendingError();

    unsigned int m_target;
    unsigned int m_bindingPName;
    int m_internalFormat;
    unsigned int m_name;
};

} // namespace quillomard::gl_tools
