/*
 * Owns one OpenGL texture name and gathers what does not depend on the kind of texture: format
 * mapping, error probing, priority and base level. Two tables drive the mapping, and the upload
 * parameters are then adjusted to what the running OpenGL supports. To probe a call,
 * DiscardPendingErrors must come before it and HasPendingError after it, or an older flag would be
 * taken for the call's own.
 */
#include "gltools/texturebase.h"

#include "dataobjects/bytelanes.h"
#include "framework/glregistry.h"
#include "gltools/glerrors.h"
#include "gltools/glstate.h"
#include "gltools/openglexception.h"
#include "gltools/textureunit.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

namespace quillomard::gl_tools
{

namespace
{

struct InternalFormatRow
{
    eSampleFormat format;
    int internalFormat;
};

// Searched in both directions, so a sample format or internal format should appear in one row
// only; the first match wins.
constexpr std::array<InternalFormatRow, 7> kInternalFormats{{
    {e_sf_L8, GL_LUMINANCE8},
    {e_sf_A8, GL_ALPHA8},
    {e_sf_A8L8, GL_LUMINANCE8_ALPHA8},
    {e_sf_A4R4G4B4, GL_RGBA4},
    {e_sf_A1R5G5B5, GL_RGB5_A1},
    {e_sf_X8R8G8B8, GL_RGB8},
    {e_sf_A8R8G8B8, GL_RGBA8},
}};

// Without OpenGL 1.2 the colour formats go as bytes in blue, green, red, alpha
// order, the 16-bit ones widened to A8R8G8B8 first.
struct UploadRow
{
    eSampleFormat format;
    unsigned int pixelFormat;
    unsigned int packedType; // with OpenGL 1.2
    bool widenWithoutPacked;
};

// The _REV types read a sample as one machine word with blue in the lowest bits and alpha in the
// highest, as in A4R4G4B4. X8R8G8B8 sends its unused byte as alpha, which GL_RGB8 does not store.
constexpr std::array<UploadRow, 7> kUploads{{
    {e_sf_L8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false},
    {e_sf_A8, GL_ALPHA, GL_UNSIGNED_BYTE, false},
    {e_sf_A8L8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false},
    {e_sf_A4R4G4B4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true},
    {e_sf_A1R5G5B5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true},
    {e_sf_X8R8G8B8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false},
    {e_sf_A8R8G8B8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false},
}};

template <typename Table, typename Match>
auto FindRow(const Table& table, Match match)
{
    const auto row = std::find_if(table.begin(), table.end(), match);
    return row != table.end() ? &*row : nullptr;
}

} // namespace

TextureBase::TextureBase(unsigned int target, unsigned int bindingPName, int internalFormat)
    : m_target(target), m_bindingPName(bindingPName), m_internalFormat(internalFormat), m_name(0)
{
    glGenTextures(1, &m_name);
    // The initializer's 0 is still there if OpenGL wrote no name.
    if (m_name == 0)
        QM_THROW(OpenGLException, "Cannot allocate GL-texture-name.");
}

TextureBase::~TextureBase()
{
    glDeleteTextures(1, &m_name);
}

unsigned int TextureBase::GetMaxTextureSize()
{
    return static_cast<unsigned int>(GetInteger(GL_MAX_TEXTURE_SIZE));
}

int TextureBase::MapSampleFormatToGLInternalFormat(eSampleFormat format)
{
    const auto* row = FindRow(kInternalFormats,
                              [format](const InternalFormatRow& r) { return r.format == format; });
    return row != nullptr ? row->internalFormat : 0;
}

eSampleFormat TextureBase::MapGLInternalFormatToSampleFormat(int internalFormat)
{
    const auto* row = FindRow(kInternalFormats, [internalFormat](const InternalFormatRow& r)
                              { return r.internalFormat == internalFormat; });
    // Only the sized formats of the table match: plain GL_RGBA gives e_sf_none.
    return row != nullptr ? row->format : e_sf_none;
}

bool TextureBase::MapSampleFormatToGLUploadParameters(eSampleFormat format,
                                                      unsigned int& pixelFormat,
                                                      unsigned int& pixelType, bool& convert)
{
    const auto* row =
        FindRow(kUploads, [format](const UploadRow& r) { return r.format == format; });
    // On false the three outputs are left as they were.
    if (row == nullptr)
        return false;
    pixelFormat = row->pixelFormat;
    pixelType = row->packedType;
    convert = false;
    // Luminance and alpha rows work on every version, and OpenGL 1.2 has GL_BGRA and the packed
    // types in its core.
    if (row->pixelFormat != GL_BGRA || gl_ext::IsSupported(gl_ext::e_GL_CORE_12))
        return true;
    // With the BGRA extension alone, A8R8G8B8 goes as GL_BGRA bytes unconverted, while A4R4G4B4
    // must be converted. Without it, both go as GL_RGBA and both must be converted.
    pixelType = GL_UNSIGNED_BYTE;
    convert = row->widenWithoutPacked;
    if (!gl_ext::IsSupported(gl_ext::e_GL_EXT_bgra))
    {
        // OpenGL 1.1 alone knows no GL_BGRA: A8R8G8B8 swizzled to RGBA.
        pixelFormat = GL_RGBA;
        convert = true;
    }
    return true;
}

void TextureBase::SwizzleToRGBA(unsigned char* samples, std::size_t count)
{
    // Exchanges entries 0 and 2 and keeps 1 and 3, turning blue, green, red, alpha into red,
    // green, blue, alpha.
    static constexpr signed char kRedGreenBlueAlpha[4] = {2, 1, 0, 3};
    sample_bytes::MapWordBytes(samples, samples, count, kRedGreenBlueAlpha);
}

void TextureBase::BindToActiveTextureUnit() const
{
    glBindTexture(m_target, m_name);
}

bool TextureBase::CheckRealizedTextureWidth(unsigned int target, unsigned int level,
                                            unsigned int width)
{
    // Stays 0 if the query fails. A proxy target also reports width 0 for an image OpenGL cannot
    // take, so neither case matches a nonzero width.
    GLint realized = 0;
    glGetTexLevelParameteriv(target, static_cast<GLint>(level), GL_TEXTURE_WIDTH, &realized);
    return static_cast<unsigned int>(realized) == width;
}

// The limit of 16 ends the loop even if glGetError keeps reporting an error, as it may with no
// context current.
void TextureBase::DiscardPendingErrors()
{
    // OpenGL holds at most one flag per error kind.
    for (int i = 0; i < 16 && GLErrorCheck(""); ++i)
    {
    }
}

bool TextureBase::HasPendingError()
{
    return GLErrorCheck("");
}

void TextureBase::ValidateInternalFormat() const
{
    // 0 is what MapSampleFormatToGLInternalFormat returns for a format outside its table.
    if (m_internalFormat == 0)
        QM_THROW(OpenGLException, "Cannot map texture sample-format to GL-internal-format.");
}

void TextureBase::RealizePriority(unsigned int priority)
{
    // Scales the full 32-bit range to OpenGL's 0 to 1: 0 gives 0.0, 2147483648 about 0.5 and
    // 4294967295 gives 1.0. The division is done in double because float cannot hold every 32-bit
    // integer.
    const GLclampf value = static_cast<GLclampf>(static_cast<double>(priority) / 4294967295.0);
    glPrioritizeTextures(1, &m_name, &value);
}

bool TextureBase::RealizeBaseLevel(unsigned int level)
{
    // The base level parameter came with OpenGL 1.2; false tells the caller that nothing was set.
    if (!gl_ext::IsSupported(gl_ext::e_GL_CORE_12))
        return false;
    // glTexParameteri changes whichever texture is bound to the target, so the binding must be in
    // place before it.
    TextureBindingSentry binding(m_target, m_bindingPName, m_name);
    glTexParameteri(m_target, GL_TEXTURE_BASE_LEVEL, static_cast<GLint>(level));
    return true;
}

} // namespace quillomard::gl_tools
