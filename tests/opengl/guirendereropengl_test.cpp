/*
 * Drives the GUI renderer through its public calls and checks what arrives in OpenGL: state read
 * back with the glGet functions, pixels of the 64 x 64 buffer, the vertex arrays, and the
 * renderer's own counters. All tests but the first call Connect, which attaches the video
 * subsystem and sizes the window; tests that depend on the window height then resize it. Vertices
 * are inspected between Begin and End, right after the draw, through the client array pointers
 * into the renderer's pool. The counters run on within a test, so an expected count includes the
 * calls before it.
 */
#include "dataobjects/signaloperationsmanager.h"
#include "gltools/glstacks.h"
#include "gltools/glstate.h"
#include "gltools/textures.h"
#include "gui/texture.h"
#include "openglrenderer.h"
#include "support/contractfont.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace quillomard::testing_support
{
namespace
{

// The base class builds m_renderer before this class's own members, so the reference below can be
// bound in its initializer. The helpers are static, as they ask the current context and not the
// renderer.
class GUIRendererOpenGLTest : public OpenGLRendererTest
{
protected:
    GUIRendererOpenGL& gui = m_renderer.GUI();

    static std::array<GLint, 4> Integers4(GLenum name)
    {
        std::array<GLint, 4> v{};
        glGetIntegerv(name, v.data());
        return v;
    }
    static std::array<GLfloat, 16> Matrix(GLenum name)
    {
        std::array<GLfloat, 16> m{};
        glGetFloatv(name, m.data());
        return m;
    }
    // The pool as the colour and texture-coordinate arrays read it.
    static const unsigned char* ColorArray()
    {
        return static_cast<const unsigned char*>(gl_tools::GetPointer(GL_COLOR_ARRAY_POINTER));
    }
    static const float* TexCoordArray()
    {
        return static_cast<const float*>(gl_tools::GetPointer(GL_TEXTURE_COORD_ARRAY_POINTER));
    }
};

// Runs without Connect, so the values are those the renderer has before a video subsystem is
// attached.
TEST_F(GUIRendererOpenGLTest, StartsWithTheDocumentedState)
{
    gui::Renderer::PixelParams pixel;
    gui.GetPixelParams(pixel);
    EXPECT_EQ(pixel.x, -0.125f);
    EXPECT_EQ(pixel.y, -0.125f);
    for (bool base : {true, false})
    {
        // Each field starts with a value other than the expected one, so a getter that writes
        // nothing fails the checks.
        gui::Renderer::DepthParams d(1, 2, 3, 4, true, true, true);
        base ? gui.GetBaseDepthParams(d) : gui.GetDepthParams(d);
        EXPECT_EQ(d.nearZ, -100.0f);
        EXPECT_EQ(d.farZ, 100.0f);
        EXPECT_EQ(d.rangeMin, 0.0f);
        EXPECT_EQ(d.rangeMax, 1.0f);
        EXPECT_FALSE(d.depthTest || d.depthWrite || d.wBuffer);
    }
    mat4 transform;
    gui.GetTransform(transform);
    EXPECT_EQ(transform, mat4::IDENTITY);
    EXPECT_FALSE(gui.IsInsideBeginEnd());
    EXPECT_FALSE(gui.IsInsideBeginEndInterleaved());
    gui::Renderer::RendererParams params;
    gui.GetRendererParams(params);
    EXPECT_TRUE(params.originBottomLeft);
    EXPECT_FALSE(params.reserved);
    EXPECT_TRUE(gui.QueryCreatesManagedResourcesOnly());
}

TEST_F(GUIRendererOpenGLTest, ViewportAndClearRectangleAreFlippedToTheBottomLeftOrigin)
{
    Connect();
    m_renderer.OnWindowResize(640, 480);
    EXPECT_TRUE(
        gui.SetViewport(gui::Renderer::ViewportParams(vec2(10, 20), vec2(100, 50), 0.25f, 0.75f)));
    // The y is the window height less the rectangle's lower edge: 480 - (20 + 50) = 410. The x and
    // the size go through unchanged.
    EXPECT_EQ(Integers4(GL_VIEWPORT), (std::array<GLint, 4>{10, 410, 100, 50}));
    std::array<GLfloat, 2> range{};
    glGetFloatv(GL_DEPTH_RANGE, range.data());
    EXPECT_EQ(range, (std::array<GLfloat, 2>{0.25f, 0.75f}));
    // Outside the window it is passed on as well.
    EXPECT_TRUE(gui.SetViewport(gui::Renderer::ViewportParams(vec2(600, 500), vec2(100, 50))));
    EXPECT_EQ(Integers4(GL_VIEWPORT), (std::array<GLint, 4>{600, -70, 100, 50}));
    EXPECT_EQ(gui.Stats().NumSetViewport, 2u);

    m_renderer.OnWindowResize(400, 300);
    gui::Renderer::ClearParams clear(true, color4b::RED, false);
    clear.useRectangle = true;
    clear.rectangle = gui::Rectangle(0, 0, 10, 10);
    gui.ClearBuffers(clear);
    // 300 - (0 + 10) = 290. The box stays behind after the clear, but the scissor test is off, so
    // later draws are not cut to it.
    EXPECT_EQ(Integers4(GL_SCISSOR_BOX), (std::array<GLint, 4>{0, 290, 10, 10}));
    EXPECT_FALSE(gl_tools::GetBoolean(GL_SCISSOR_TEST));
    // The viewport stays; a full clear sets it to the window.
    EXPECT_EQ(Integers4(GL_VIEWPORT), (std::array<GLint, 4>{600, -70, 100, 50}));
    gui.ClearBuffers(gui::Renderer::ClearParams());
    EXPECT_EQ(Integers4(GL_VIEWPORT), (std::array<GLint, 4>{0, 0, 400, 300}));
    EXPECT_EQ(gui.Stats().NumClearBuffers, 2u);
}

// Values beyond the integers reach OpenGL as the nearest integer, which it
// limits further; a viewport with a part that is not a number is not set.
TEST_F(GUIRendererOpenGLTest, ViewportsBeyondTheIntegersAreClampedAndNaNIsNotSet)
{
    Connect();
    m_renderer.OnWindowResize(400, 300);
    using V = gui::Renderer::ViewportParams;
    std::array<GLint, 2> most{};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, most.data());
    // The lower edge is -1e20 + 1e20 = 0, so y comes out as 300 - 0 = 300, though both terms are
    // far beyond the integers. The sizes end at the largest viewport OpenGL allows.
    EXPECT_TRUE(gui.SetViewport(V(vec2(1e20f, -1e20f), vec2(1e20f, 1e20f))));
    std::array<GLint, 4> viewport = Integers4(GL_VIEWPORT);
    // How far OpenGL limits a position is up to the implementation, so just the sign is checked; a
    // conversion that wrapped round could turn it over.
    EXPECT_GT(viewport[0], 0);
    EXPECT_EQ(viewport[1], 300);
    EXPECT_EQ(viewport[2], most[0]);
    EXPECT_EQ(viewport[3], most[1]);
    EXPECT_TRUE(gui.SetViewport(V(vec2(-1e20f, 1e20f), vec2(10, 10))));
    viewport = Integers4(GL_VIEWPORT);
    EXPECT_LT(viewport[0], 0);
    EXPECT_LT(viewport[1], 0);
    EXPECT_EQ(viewport[2], 10);

    // A plain viewport to hold on to: the refused calls below must leave it and its depth range in
    // place.
    ASSERT_TRUE(gui.SetViewport(V(vec2(10, 20), vec2(100, 50), 0.25f, 0.75f)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const V& v :
         {V(vec2(nan, 0), vec2(10, 10)), V(vec2(0, nan), vec2(10, 10)),
          V(vec2(0, 0), vec2(nan, 10)), V(vec2(0, 0), vec2(10, nan)),
          V(vec2(0, 0), vec2(10, 10), nan, 1.0f), V(vec2(0, 0), vec2(10, 10), 0.0f, nan)})
        EXPECT_FALSE(gui.SetViewport(v));
    // Still the viewport set before the loop: 300 - (20 + 50) = 230.
    EXPECT_EQ(Integers4(GL_VIEWPORT), (std::array<GLint, 4>{10, 230, 100, 50}));
    std::array<GLfloat, 2> range{};
    glGetFloatv(GL_DEPTH_RANGE, range.data());
    EXPECT_EQ(range, (std::array<GLfloat, 2>{0.25f, 0.75f}));
    // Two huge viewports, one plain and six refused make 9, so a refused call counts too.
    EXPECT_EQ(gui.Stats().NumSetViewport, 9u);

    // A clear rectangle that is not a number clears nothing.
    gui.ClearBuffers(gui::Renderer::ClearParams(true, color4b(0, 0, 255, 255), false));
    gui::Renderer::ClearParams clear(true, color4b::RED, false);
    clear.useRectangle = true;
    clear.rectangle = gui::Rectangle(0, 0, nan, 300);
    gui.ClearBuffers(clear);
    glFinish();
    // Pixel gives 0xAABBGGRR, so this is the opaque blue of the first clear; red would read
    // 0xFF0000FF.
    EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(gui.Stats().NumClearBuffers, 2u);
}

TEST_F(GUIRendererOpenGLTest, ClearsEachAskedBufferWithClampedDepth)
{
    Connect();
    gui.ClearBuffers(gui::Renderer::ClearParams(true, color4b(0, 255, 0, 255), false));
    // Asks for depth and stencil alone, so the red must not reach the buffer. The depth of 7 is
    // beyond the range 0 to 1 and is expected as 1.
    gui.ClearBuffers(gui::Renderer::ClearParams(false, color4b::RED, true, 7.0f, true, 5));
    EXPECT_EQ(gl_tools::GetFloat(GL_DEPTH_CLEAR_VALUE), 1.0f);
    EXPECT_EQ(gl_tools::GetInteger(GL_STENCIL_CLEAR_VALUE), 5);
    // Pixel reads the buffer's memory directly and not through OpenGL, so pending commands have to
    // be finished first.
    glFinish();
    EXPECT_EQ(Pixel(5, 5), 0xFF00FF00u);
    float depth = 0.0f;
    gui.ClearBuffers(gui::Renderer::ClearParams(false, color4b::RED, true, 0.25f));
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // The context has 24 depth bits, steps of about 6e-8, so 0.25 comes back well within the
    // tolerance.
    EXPECT_NEAR(depth, 0.25f, 1e-6);
    glFinish();
    EXPECT_EQ(Pixel(5, 5), 0xFF00FF00u);
}

TEST_F(GUIRendererOpenGLTest, TheBracketRestoresTheApplicationsState)
{
    Connect();
    // Two matrices that are neither identity nor alike, so that a lost or swapped one shows after
    // End.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(2, 3, 4);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    const auto projection = Matrix(GL_PROJECTION_MATRIX);
    const auto textureMatrix = Matrix(GL_TEXTURE_MATRIX);
    const unsigned int projectionDepth = gl_tools::MatrixStack::GetStackDepth(GL_PROJECTION);
    glEnable(GL_LIGHTING);

    gui.Begin();
    EXPECT_TRUE(gui.IsInsideBeginEnd());
    EXPECT_FALSE(gl_tools::GetBoolean(GL_LIGHTING));
    EXPECT_TRUE(gl_tools::GetBoolean(GL_BLEND));
    const unsigned int insideDepth = gl_tools::MatrixStack::GetStackDepth(GL_PROJECTION);
    gui::Renderer::DepthParams depth(-10, 10, 0, 1, true, false);
    gui.SetDepthParams(depth);
    // Setting the depth parameters again must replace the projection and not push another one, or
    // the stack would grow with each call.
    gui.SetDepthParams(depth);
    EXPECT_EQ(gl_tools::MatrixStack::GetStackDepth(GL_PROJECTION), insideDepth);
    EXPECT_TRUE(gl_tools::GetBoolean(GL_DEPTH_TEST));
    EXPECT_EQ(gl_tools::GetInteger(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_FALSE(gl_tools::GetBoolean(GL_DEPTH_WRITEMASK));
    EXPECT_EQ(gl_tools::GetInteger(GL_MATRIX_MODE), GL_MODELVIEW);
    gui.End();

    EXPECT_FALSE(gui.IsInsideBeginEnd());
    EXPECT_EQ(gl_tools::GetInteger(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(Matrix(GL_TEXTURE_MATRIX), textureMatrix);
    EXPECT_EQ(gl_tools::MatrixStack::GetStackDepth(GL_PROJECTION), projectionDepth);
    EXPECT_TRUE(gl_tools::GetBoolean(GL_LIGHTING));
    EXPECT_FALSE(gl_tools::GetBoolean(GL_DEPTH_TEST));
    EXPECT_EQ(gl_tools::ClientAttribStack::GetStackDepth(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    gui.Begin();
    gui.BeginInterleaved();
    gui.EndInterleaved();
    EXPECT_TRUE(gui.IsInsideBeginEnd());
    gui.End();
    // Two pairs are written out above and the interleaved pair adds one more Begin and End, which
    // makes 3 of each.
    EXPECT_EQ(gui.Stats().NumBegin, 3u);
    EXPECT_EQ(gui.Stats().NumEnd, 3u);
    EXPECT_EQ(gui.Stats().NumBeginInterleaved, 1u);
    EXPECT_EQ(gui.Stats().NumEndInterleaved, 1u);
    EXPECT_EQ(gui.Stats().NumSetDepthParams, 2u);
}

TEST_F(GUIRendererOpenGLTest, ResourceTexturesForTheTwoColourFormatsOnly)
{
    Connect();
    for (eSampleFormat format : {e_sf_X8R8G8B8, e_sf_A8R8G8B8})
    {
        std::unique_ptr<video_renderer_objects::Texture2D> texture(
            gui.CreateResourceTexture2D(format, true, 16, 32));
        ASSERT_NE(dynamic_cast<gl_tools::Texture2D*>(texture.get()), nullptr);
        EXPECT_EQ(texture->GetSampleFormat(), format);
        // A full mip chain counts down from the longer side: 32, 16, 8, 4, 2, 1 is 6 levels.
        EXPECT_EQ(texture->GetNumLevels(), 6u);
    }
    EXPECT_EQ(gui.CreateResourceTexture2D(e_sf_A8L8, false, 16, 16), nullptr);
}

TEST_F(GUIRendererOpenGLTest, PoolVerticesCarryRGBAColourAndTurnedOverV)
{
    Connect();
    gui::Texture texture(e_sf_A8R8G8B8, false, 4, 4);
    texture.CreateVideoRendererResource(m_renderer);
    // The draw below takes one triangle from vertex 1 on, that is vertices 1 to 3, so vertex 1
    // comes first in the pool.
    gui::VertexBufferCT textured(4);
    // Stored blue, green, red, alpha.
    textured[1] = gui::VertexCT(vec3(1, 2, 3), color4b(255, 0, 0, 128), vec2(0.25f, 0.25f));
    gui::VertexBufferC colored(3);
    colored[0] = gui::VertexC(vec3(1, 2, 3), color4b(10, 20, 30, 40));

    gui.Begin();
    gui.DrawPrimitive(texture, textured, gui::e_pt_triangle_list, 1, 1);
    const unsigned char* color = ColorArray();
    EXPECT_EQ(std::vector<unsigned char>(color, color + 4),
              (std::vector<unsigned char>{255, 0, 0, 128}));
    EXPECT_EQ(TexCoordArray()[0], 0.25f);
    // The v is turned over to count from the bottom, 1 - 0.25 = 0.75, while u stays.
    EXPECT_EQ(TexCoordArray()[1], 0.75f);
    gui.DrawPrimitive(colored, gui::e_pt_triangle_list, 1, 0);
    // After the coloured draw the array's first entry is the colour of colored[0], in place of the
    // textured vertex seen above.
    EXPECT_EQ(std::vector<unsigned char>(ColorArray(), ColorArray() + 4),
              (std::vector<unsigned char>{10, 20, 30, 40}));
    gui.End();
    EXPECT_EQ(gui.Stats().NumDrawPrimitiveTextured, 1u);
    EXPECT_EQ(gui.Stats().NumDrawPrimitiveColored, 1u);
    EXPECT_EQ(gui.Stats().NumPrimitivesTextured, 1u);
    EXPECT_EQ(gui.Stats().NumPrimitivesColored, 1u);
}

TEST_F(GUIRendererOpenGLTest, GrowingThePoolInsideTheBracketRepointsTheArrays)
{
    Connect();
    gui.ClearBuffers(gui::Renderer::ClearParams(true, color4b(0, 0, 0, 255), false));
    // 200 triangles, 600 vertices: more than the pool's first 100. Two
    // triangles cover the window, the rest are degenerate.
    gui::VertexBufferC many(600);
    const float s = static_cast<float>(kSize);
    const vec3 corners[6] = {vec3(0, 0, 0), vec3(0, s, 0), vec3(s, s, 0),
                             vec3(0, 0, 0), vec3(s, s, 0), vec3(s, 0, 0)};
    // The two real triangles take the last six places, 594 to 599, so they appear only if the draw
    // reaches the end of the buffer.
    for (unsigned int i = 0; i < 6; ++i)
        many[594 + i] = gui::VertexC(corners[i], color4b(0, 0, 255, 255));
    gui.Begin();
    const void* before = gl_tools::GetPointer(GL_VERTEX_ARRAY_POINTER);
    gui.DrawPrimitive(many, gui::e_pt_triangle_list, 200, 0);
    // Growing moves the pool, so the array pointers in force since Begin would lead to the old
    // memory unless they are set again.
    EXPECT_NE(gl_tools::GetPointer(GL_VERTEX_ARRAY_POINTER), before);
    gui.End();
    glFinish();
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2), 0xFFFF0000u);
}

TEST_F(GUIRendererOpenGLTest, TextureSwitchesAreCountedAndCached)
{
    Connect();
    gui::Texture multi(e_sf_A8R8G8B8, true, 4, 4);
    multi.CreateVideoRendererResource(m_renderer);
    gui::Texture single(e_sf_A8R8G8B8, false, 4, 4);
    single.CreateVideoRendererResource(m_renderer);
    gui::VertexBufferCT quad(3);
    gui::VertexBufferC colored(3);
    const auto minFilter = []
    {
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        return filter;
    };

    gui.Begin();
    gui.DrawPrimitive(multi, quad, gui::e_pt_triangle_list, 1, 0);
    EXPECT_EQ(minFilter(), GL_LINEAR_MIPMAP_LINEAR);
    gui.DrawPrimitive(multi, quad, gui::e_pt_triangle_list, 1, 0);
    EXPECT_EQ(gui.Stats().NumTextureChanges, 1u);
    // A changed filter has to reach OpenGL even when the texture is not switched, or the cached
    // texture would keep the old one. Only the choice between levels becomes nearest; within a
    // level it stays linear.
    multi.SetMipFilter(gui::Texture::e_f_nearest);
    gui.DrawPrimitive(multi, quad, gui::e_pt_triangle_list, 1, 0);
    EXPECT_EQ(minFilter(), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(gui.Stats().NumTextureChanges, 1u);
    // A coloured draw switches texturing off and so forgets the texture.
    gui.DrawPrimitive(colored, gui::e_pt_triangle_list, 1, 0);
    EXPECT_FALSE(gl_tools::GetBoolean(GL_TEXTURE_2D));
    gui.DrawPrimitive(multi, quad, gui::e_pt_triangle_list, 1, 0);
    EXPECT_EQ(gui.Stats().NumTextureChanges, 2u);
    // One level: linear minification whatever the mip filter.
    gui.DrawPrimitive(single, quad, gui::e_pt_triangle_list, 1, 0);
    EXPECT_EQ(minFilter(), GL_LINEAR);
    // Counted are multi, multi again after the coloured draw, and single.
    EXPECT_EQ(gui.Stats().NumTextureChanges, 3u);
    GLint magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(magFilter, GL_LINEAR);
    gui.End();
}

TEST_F(GUIRendererOpenGLTest, TextIsOneQuadPerCharacter)
{
    SignalOperationsManager signalOperations;
    Connect();
    ContractFont font;
    font.CreateVideoRendererResource(m_renderer);
    gui::DrawTextParams params(color4b(1, 2, 3, 4), vec2(10, 20), gui::TextMetrics(16.0f));
    gui.Begin();
    // Empty text is counted as a call but binds no texture and does not switch on the alpha test.
    gui.DrawText(font, 0, "", params);
    EXPECT_EQ(gui.Stats().NumDrawText, 1u);
    EXPECT_EQ(gui.Stats().NumTextureChanges, 0u);
    EXPECT_FALSE(gl_tools::GetBoolean(GL_ALPHA_TEST));

    // The second character has the top bit set: glyph 0 of an ASCII font.
    const char text[] = {'A', static_cast<char>(0xC1)};
    // The length is passed separately, and the array has no terminating zero.
    gui.DrawText(font, 2, text, params);
    EXPECT_TRUE(gl_tools::GetBoolean(GL_ALPHA_TEST));
    const auto* v =
        static_cast<const gui::VertexCT*>(gl_tools::GetPointer(GL_VERTEX_ARRAY_POINTER));
    // Top-left, bottom-left, bottom-right, top-right; 8 pixels wide, then a
    // gap of 1; texture rows counted from the bottom.
    const float x[2] = {10, 19};
    // The glyph expected for 0xC1 is 0, not the 'A' (0x41) that masking off the top bit would
    // give.
    const unsigned char codes[2] = {'A', 0};
    for (int glyph = 0; glyph < 2; ++glyph)
    {
        float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        font.GetGlyphCoords(codes[glyph], u0, u1, v0, v1);
        // Worked from position (10, 20) and text height 16: the lower edge is 20 + 16 = 36, and
        // the second glyph starts at 10 + 8 + 1 = 19.
        const float expected[4][4] = {{x[glyph], 20, u0, 1 - v0},
                                      {x[glyph], 36, u0, 1 - v1},
                                      {x[glyph] + 8, 36, u1, 1 - v1},
                                      {x[glyph] + 8, 20, u1, 1 - v0}};
        for (int corner = 0; corner < 4; ++corner)
        {
            const gui::VertexCT& vertex = v[4 * glyph + corner];
            const float* e = expected[corner];
            EXPECT_EQ(vertex.position, vec3(e[0], e[1], 0)) << glyph << corner;
            EXPECT_EQ(vertex.texCoord, vec2(e[2], e[3])) << glyph << corner;
            // In memory red 1, green 2, blue 3, alpha 4, as OpenGL reads it.
            EXPECT_EQ(vertex.color, color4b(3, 2, 1, 4)) << glyph << corner;
        }
    }
    gui.End();
    EXPECT_EQ(gui.Stats().NumDrawText, 2u);
    EXPECT_EQ(gui.Stats().NumTextGlyphs, 2u);
    // Two glyphs, each a quad counted as two triangles, make 4.
    EXPECT_EQ(gui.Stats().NumPrimitivesTextured, 4u);
    EXPECT_EQ(gui.Stats().NumTextureChanges, 1u);
}

} // namespace
} // namespace quillomard::testing_support
