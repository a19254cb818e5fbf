// The drawing half of GUIRendererOpenGL: texture and alpha-test switching,
// the vertex pool and the primitive and text draws.
#include "framework/guirendereropengl.h"

#include "gltools/glstate.h"
#include "gltools/texturebase.h"
#include "gltools/textures.h"
#include "gui/fonttexture.h"
#include "gui/textmetrics.h"
#include "gui/texture.h"

#include <GL/gl.h>

#include <cstdint>
#include <limits>

namespace quillomard
{

namespace
{

// The distance in bytes from one pool vertex to the next, shared by the three arrays below, which
// all read the same interleaved gui::VertexCT.
constexpr GLsizei kPoolStride = sizeof(gui::VertexCT);

// By gui::ePrimitiveType.
constexpr GLenum kPrimitiveModes[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

} // namespace

// Points the three client arrays into one block of vertices. The byte offsets fix the layout
// gui::VertexCT must keep: position in bytes 0 to 11 (three floats), colour in 12 to 15 (four
// bytes), texture coordinates in 16 to 23 (two floats). A member added or moved there needs new
// offsets here. OpenGL keeps the addresses and reads through them at glDrawArrays, so they must be
// set again whenever the vertices move.
void GUIRendererOpenGL::AppPoolVertexBuffer::SetArrayPointers(const gui::VertexCT* data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    glVertexPointer(3, GL_FLOAT, kPoolStride, bytes);
    glColorPointer(4, GL_UNSIGNED_BYTE, kPoolStride, bytes + 12);
    glTexCoordPointer(2, GL_FLOAT, kPoolStride, bytes + 16);
}

// Puts both caches into a state no real texture matches: the address of a texture is never null,
// and -1 stands for no filter sent. The next textured draw therefore binds its texture and sends
// its filter again.
void GUIRendererOpenGL::InvalidateLastTextureParams()
{
    m_lastTexture = nullptr;
    m_lastMipFilter = -1;
}

gui::VertexCT* GUIRendererOpenGL::PreparePrimitive(gui::ePrimitiveType type, unsigned int count,
                                                   unsigned int first, unsigned int bufferCount,
                                                   unsigned int& mode, unsigned int& vertexCount)
{
    CheckPrimitiveParams(type, count, first, bufferCount);
    // Counted in 64 bits so that the sum in the check below cannot wrap: first = 4294967295 with 3
    // vertices gives 4294967298, which is over every possible bufferCount, where 32 bits would
    // give 2 and pass.
    const std::uint64_t needed = GetNumPrimitiveVertices(type, count);
    // Nothing to draw, or more than the buffer holds: skipped in every variant.
    if (needed == 0 || first + needed > bufferCount)
        return nullptr;
    // The table is indexed by the enumerator itself, so its order must follow gui::ePrimitiveType.
    // The look-up stays behind the check above.
    mode = kPrimitiveModes[type];
    vertexCount = static_cast<unsigned int>(needed);
    // Space first, pointer second: the caller gets the elements as they lie after the reservation.
    // Callers fill them from element 0, so each draw overwrites the vertices of the one before.
    m_vertexPool.ReserveSpace(vertexCount);
    return m_vertexPool.GetElements();
}

// The flag mirrors the server's alpha-test state. Code that switches GL_ALPHA_TEST during GUI
// drawing without going through here would leave the flag stale, and a needed change would be
// dropped.
void GUIRendererOpenGL::Send_EnableAlphaTest(bool on)
{
    if (on == m_alphaTestEnabled)
        return;
    m_alphaTestEnabled = on;
    gl_tools::Enable(GL_ALPHA_TEST, on);
}

// Turns off the texture coordinate array as well as texturing, since coloured draws leave the
// pool's texCoord unwritten. The last texture is forgotten too, so going back to that same texture
// costs a new bind.
void GUIRendererOpenGL::Send_DisableTexturing()
{
    if (!m_texturingEnabled)
        return;
    m_texturingEnabled = false;
    InvalidateLastTextureParams();
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Works from the outside in: texturing on, then the texture, then its filter. The order matters
// because the parameter list and the filter act on whichever texture object is bound at that
// moment.
void GUIRendererOpenGL::Send_BindTextureAndEnableTexturing(const gui::Texture& texture)
{
    if (!m_texturingEnabled)
    {
        m_texturingEnabled = true;
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (&texture != m_lastTexture)
    {
        m_lastTexture = &texture;
        const auto* resource = texture.GetVideoRendererResource();
        ASSERT(resource != nullptr, "Using gui::Texture without created video-renderer-resource.");
        // CreateResourceTexture2D makes every resource of this renderer.
        if (resource != nullptr)
            static_cast<const gl_tools::Texture2D*>(resource)->BindToActiveTextureUnit();
        m_displayListTextureParams->Execute();
        // The filter belongs to the texture object, so what was sent for the previous texture says
        // nothing about this one; -1 makes the comparison below send it.
        m_lastMipFilter = -1;
        ++Stats().NumTextureChanges;
    }
    if (static_cast<int>(texture.GetMipFilter()) != m_lastMipFilter)
    {
        // A texture without further levels has its own mip filter setting ignored, because a
        // mipmap filter on a texture that lacks its levels makes it incomplete and OpenGL would
        // draw as if texturing were off.
        const int filter = texture.IsMultiLevel() ? static_cast<int>(texture.GetMipFilter()) : 0;
        m_lastMipFilter = filter;
        const GLint minFilter = filter == gui::Texture::e_f_nearest  ? GL_LINEAR_MIPMAP_NEAREST
                                : filter == gui::Texture::e_f_linear ? GL_LINEAR_MIPMAP_LINEAR
                                                                     : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    }
}

// The state is switched and the statistics are counted before the primitives are checked, so a
// skipped draw still counts and still leaves texturing and the alpha test off. The caches record
// that, and the next draw starts from the true state.
void GUIRendererOpenGL::DrawPrimitive(const gui::VertexBufferC& vertices, gui::ePrimitiveType type,
                                      unsigned int count, unsigned int first)
{
    ++Stats().NumDrawPrimitiveColored;
    Stats().NumPrimitivesColored += count;
    CheckInsideBeginEnd();
    Send_EnableAlphaTest(false);
    Send_DisableTexturing();
    unsigned int mode = 0, vertexCount = 0;
    gui::VertexCT* pool =
        PreparePrimitive(type, count, first, vertices.GetCount(), mode, vertexCount);
    if (pool == nullptr)
        return;
    // Only the source is offset by first; the pool is filled from 0, which is why glDrawArrays
    // starts at 0. Two separate triangles with first = 6 read source vertices 6 to 11 into pool
    // elements 0 to 5.
    const gui::VertexC* source = vertices.GetPointer() + first;
    for (unsigned int i = 0; i < vertexCount; ++i)
    {
        pool[i].position = source[i].position;
        pool[i].color = source[i].color.FlippedRGBOrder();
    }
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertexCount));
}

void GUIRendererOpenGL::DrawPrimitive(const gui::Texture& texture,
                                      const gui::VertexBufferCT& vertices, gui::ePrimitiveType type,
                                      unsigned int count, unsigned int first)
{
    ++Stats().NumDrawPrimitiveTextured;
    Stats().NumPrimitivesTextured += count;
    CheckInsideBeginEnd();
    Send_EnableAlphaTest(false);
    Send_BindTextureAndEnableTexturing(texture);
    unsigned int mode = 0, vertexCount = 0;
    gui::VertexCT* pool =
        PreparePrimitive(type, count, first, vertices.GetCount(), mode, vertexCount);
    if (pool == nullptr)
        return;
    const gui::VertexCT* source = vertices.GetPointer() + first;
    for (unsigned int i = 0; i < vertexCount; ++i)
    {
        pool[i].position = source[i].position;
        pool[i].color = source[i].color.FlippedRGBOrder();
        // Turns v over for OpenGL's bottom-up texture rows: v = 0.25 from the top becomes 0.75
        // from the bottom.
        pool[i].texCoord = vec2(source[i].texCoord.x, 1.0f - source[i].texCoord.y);
    }
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertexCount));
}

// Builds the whole run in the pool and draws it with one call. The statistics count two triangles
// per glyph, also for a run that is then not drawn.
void GUIRendererOpenGL::DrawText(const gui::FontTexture& font, unsigned int length,
                                 const char* chars, const gui::DrawTextParams& params)
{
    ++Stats().NumDrawText;
    Stats().NumPrimitivesTextured += 2 * length;
    Stats().NumTextGlyphs += length;
    CheckInsideBeginEnd();
    // A quad of four vertices per glyph; the count is worked out in 64 bits,
    // and a run whose vertices one draw cannot count (GLsizei) is not drawn
    // (4 x length would wrap round to a small reservation).
    const std::uint64_t vertices = 4 * std::uint64_t{length};
    // With a 32-bit GLsizei the longest run is 536870911 glyphs (2147483644 vertices); one more
    // gives 2147483648 and is skipped. This returns before any state is sent, and it keeps both
    // narrowing casts below within range.
    if (length == 0 || vertices > static_cast<std::uint64_t>(std::numeric_limits<GLsizei>::max()))
        return;
    Send_EnableAlphaTest(true);
    Send_BindTextureAndEnableTexturing(font);
    m_vertexPool.ReserveSpace(static_cast<unsigned int>(vertices));
    gui::VertexCT* v = m_vertexPool.GetElements();

    // One colour serves the whole run, so its bytes are reordered once here and not per vertex.
    const color4b color = params.color.FlippedRGBOrder();
    font.ForEachGlyphQuad(
        length, chars, params,
        [&](const gui::RectangleCT& quad)
        {
            const float right = quad.x + quad.width;
            const float bottom = quad.y + quad.height;
            // Top-left, bottom-left, bottom-right, top-right: counter-clockwise
            // on the screen, a front face under the GUI state; texture rows
            // counted from the bottom.
            v[0] = gui::VertexCT(vec3(quad.x, quad.y, 0.0f), color, vec2(quad.u0, 1.0f - quad.v0));
            v[1] = gui::VertexCT(vec3(quad.x, bottom, 0.0f), color, vec2(quad.u0, 1.0f - quad.v1));
            v[2] = gui::VertexCT(vec3(right, bottom, 0.0f), color, vec2(quad.u1, 1.0f - quad.v1));
            v[3] = gui::VertexCT(vec3(right, quad.y, 0.0f), color, vec2(quad.u1, 1.0f - quad.v0));
            // Moves on to the next quad: glyph n fills elements 4n to 4n + 3, so a run of 3 fills
            // 0 to 11. The draw below counts four vertices for each of the length characters, so
            // it relies on one quad per character.
            v += 4;
        });
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices));
}

} // namespace quillomard
