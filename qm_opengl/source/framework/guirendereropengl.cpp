/*
 * Switches OpenGL between the application's state and the state the GUI is drawn with. Display
 * lists carry most of this: Begin replays one that saves and replaces the state, End replays its
 * counterpart, and a third holds texture parameters. A list keeps the values it was compiled with,
 * so a new window size, pixel offset or base depth setting means compiling the begin list again.
 * ConnectVideoSubsystem has to create the lists before the first Begin. Inside a Begin/End pair an
 * interleaved section hands the application its own state back for a while.
 */
#include "framework/guirendereropengl.h"

#include "basetools/exception.h"
#include "framework/frameworkexceptions.h"
#include "framework/videorendereropengl.h"
#include "framework/videosubsystemopengl.h"
#include "gltools/glstate.h"
#include "gltools/textures.h"
#include "gltools/textureunit.h"
#include "mathtools/transformgenerators.h"
#include "platform/saturating.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace quillomard
{

namespace
{

// Every attribute group the GUI state changes, pushed by Begin.
constexpr GLbitfield kGUIAttribBits =
    GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT |
    GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_HINT_BIT | GL_TEXTURE_BIT | GL_SCISSOR_BIT;
// Adding or dropping an attribute group stops the build until this number is changed too.
static_assert(kGUIAttribBits == 0xCF948);

constexpr GLenum kPolygonCapabilitiesOff[] = {GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH,
                                              GL_POLYGON_OFFSET_FILL, GL_DITHER, GL_SCISSOR_TEST};
constexpr GLenum kTextureGenOff[] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                     GL_TEXTURE_GEN_Q};

using platform::TruncateToInt32;

// The edges [start, start + length) of a box, each truncated as the box's
// numbers always were, then cut to [0, limit] in floating point, where any
// value fits; false when an edge is not a number.
bool CutToWindow(float start, float length, float limit, GLint& cutStart, GLsizei& cutLength)
{
    // With start -10.5, length 30.9 and limit 100 the edges become -10 and 20, and the cut leaves
    // start 0 and length 20.
    const float first = std::trunc(start);
    const float last = first + std::trunc(length);
    if (std::isnan(first) || std::isnan(last))
        return false;
    const float from = std::clamp(first, 0.0f, limit);
    cutStart = TruncateToInt32(from);
    // Using from as the lower bound turns a negative length, or a box wholly outside the window,
    // into length 0.
    cutLength = TruncateToInt32(std::clamp(last, from, limit) - from);
    return true;
}

} // namespace

GUIRendererOpenGL::GUIRendererOpenGL(VideoRendererOpenGL& owner)
    : gui::Renderer(owner), m_pixelOffset(-0.125f, -0.125f), m_vertexPool(100, 100)
{
    // Both matrices need values before the first compile, because Compile_Begin sends their
    // product.
    m_transform.SetIdentity();
    ConstructInternalTransform();
}

GUIRendererOpenGL::~GUIRendererOpenGL()
{
    m_displayListTextureParams.Delete();
    m_displayListEnd.Delete();
    m_displayListBegin.Delete();
}

void GUIRendererOpenGL::GetRendererParams(RendererParams& params) const
{
    params = RendererParams(true, false);
}

bool GUIRendererOpenGL::SetViewport(const ViewportParams& params)
{
    CheckOutsideBeginEnd();
    ++Stats().NumSetViewport;
    const float windowHeight = static_cast<float>(GetWindowHeight());
    const float x = params.position.x;
    // Parameters count y downwards from the top, OpenGL upwards from the bottom. In a window 600
    // high, y 50 with height 100 gives 450.
    const float y = windowHeight - (params.position.y + params.size.y);
    // A viewport that is not a number has no place: nothing is set. Values
    // beyond the integers are taken as the nearest one; OpenGL limits them
    // further itself.
    for (const float value : {x, y, params.size.x, params.size.y, params.minZ, params.maxZ})
        if (std::isnan(value))
            return false;
    glViewport(TruncateToInt32(x), TruncateToInt32(y), TruncateToInt32(params.size.x),
               TruncateToInt32(params.size.y));
    glDepthRange(params.minZ, params.maxZ);
    return true;
}

void GUIRendererOpenGL::ClearBuffers(const ClearParams& params)
{
    CheckOutsideBeginEnd();
    ++Stats().NumClearBuffers;
    // The scissor box in window pixels from the bottom left, cut to the
    // window so that it converts and OpenGL takes it; a rectangle that is not
    // a number clears nothing.
    GLint left = 0, bottom = 0;
    GLsizei width = 0, height = 0;
    if (params.useRectangle)
    {
        const gui::Rectangle& r = params.rectangle;
        const float windowHeight = static_cast<float>(GetWindowHeight());
        // Both axes are checked before any OpenGL state is touched, so a refused rectangle leaves
        // no trace but the counted call.
        if (!CutToWindow(r.x, r.width, static_cast<float>(GetWindowWidth()), left, width) ||
            !CutToWindow(windowHeight - (r.height + r.y), r.height, windowHeight, bottom, height))
            return;
    }
    GLbitfield mask = 0;
    if (params.clearColor)
    {
        mask |= GL_COLOR_BUFFER_BIT;
        // Colour channels run from 0 to 255, OpenGL's from 0 to 1.
        glClearColor(params.color.red / 255.0f, params.color.green / 255.0f,
                     params.color.blue / 255.0f, params.color.alpha / 255.0f);
    }
    if (params.clearDepth)
    {
        mask |= GL_DEPTH_BUFFER_BIT;
        glClearDepth(std::clamp(params.depth, 0.0f, 1.0f));
    }
    if (params.clearStencil)
    {
        mask |= GL_STENCIL_BUFFER_BIT;
        glClearStencil(static_cast<GLint>(params.stencil));
    }
    // With no buffer chosen, the scissor box and viewport stay as they were.
    if (mask == 0)
        return;
    if (params.useRectangle)
    {
        glScissor(left, bottom, width, height);
        glEnable(GL_SCISSOR_TEST);
    }
    else
    {
        // A clear without a rectangle also leaves the viewport covering the whole window,
        // replacing one set by SetViewport.
        glViewport(0, 0, static_cast<GLsizei>(GetWindowWidth()),
                   static_cast<GLsizei>(GetWindowHeight()));
    }
    glClear(mask);
    // The test ends switched off whatever it was before, as its earlier state is not saved.
    if (params.useRectangle)
        glDisable(GL_SCISSOR_TEST);
}

void GUIRendererOpenGL::SetPixelParams(const PixelParams& params)
{
    CheckOutsideBeginEnd();
    // The order matters: the offset goes into the internal transform, and the transform into the
    // begin list.
    m_pixelOffset = params;
    ConstructInternalTransform();
    Compile_Begin();
}

void GUIRendererOpenGL::GetPixelParams(PixelParams& params) const
{
    params = m_pixelOffset;
}

void GUIRendererOpenGL::SetBaseDepthParams(const DepthParams& params)
{
    CheckOutsideBeginEnd();
    // Takes effect at the next Begin, which replays the new list and copies these values into
    // m_depthParams.
    m_baseDepthParams = params;
    Compile_Begin();
}

void GUIRendererOpenGL::GetBaseDepthParams(DepthParams& params) const
{
    params = m_baseDepthParams;
}

video_renderer_objects::Texture2D* GUIRendererOpenGL::CreateResourceTexture2D(eSampleFormat format,
                                                                              bool multiLevel,
                                                                              unsigned int height,
                                                                              unsigned int width)
{
    CheckOutsideBeginEnd();
    if (format != e_sf_X8R8G8B8 && format != e_sf_A8R8G8B8)
        return nullptr;
    // The renderer keeps no pointer to the new texture. Formats other than the two accepted give
    // null.
    return new gl_tools::Texture2D(format, multiLevel, height, width);
}

void GUIRendererOpenGL::Begin()
{
    CheckOutsideBeginEnd();
    CheckOutsideInterleaved();
    ++Stats().NumBegin;
    // Pushes the attributes and three matrices that End pops again, so each Begin needs exactly
    // one End.
    m_displayListBegin->Execute();
    // OpenGL does not record client-side array state in display lists, so these calls are made
    // directly each time.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    gl_tools::TextureCoordArray::DisableAllArraysAndActivateArray0();
    // Texture coordinates start disabled, in step with m_texturingEnabled being false below.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    m_insideBeginEnd = true;
    m_texturingEnabled = false;
    m_alphaTestEnabled = false;
    // The list has just sent the base depth parameters, so the stored copy must match them.
    m_depthParams = m_baseDepthParams;
    InvalidateLastTextureParams();
    m_vertexPool.BeginReserveCycle();
    m_vertexPool.SetUpdatePointersOnAllocate(true);
    m_vertexPool.UpdateArrayPointers();
}

void GUIRendererOpenGL::End()
{
    // An interleaved section has to be closed by EndInterleaved before End is allowed.
    CheckOutsideInterleaved();
    CheckInsideBeginEnd();
    ++Stats().NumEnd;
    m_displayListEnd->Execute();
    glPopClientAttrib();
    m_insideBeginEnd = false;
    m_texturingEnabled = false;
    m_alphaTestEnabled = false;
    InvalidateLastTextureParams();
    m_vertexPool.SetUpdatePointersOnAllocate(false);
    m_vertexPool.EndReserveCycle();
}

void GUIRendererOpenGL::BeginInterleaved()
{
    CheckInsideBeginEnd();
    ++Stats().NumBeginInterleaved;
    // A complete End, which restores the application's state and is counted in NumEnd too. The
    // flag is set afterwards because End refuses to run inside an interleaved section.
    End();
    m_insideInterleaved = true;
}

void GUIRendererOpenGL::EndInterleaved()
{
    CheckInsideInterleaved();
    ++Stats().NumEndInterleaved;
    // Cleared before Begin, which makes the same check. Begin starts from the base values again,
    // so depth parameters set before the section are not carried over.
    m_insideInterleaved = false;
    Begin();
}

void GUIRendererOpenGL::SetDepthParams(const DepthParams& params)
{
    CheckInsideBeginEnd();
    ++Stats().NumSetDepthParams;
    m_depthParams = params;
    Send_DepthParamsFlags(m_depthParams);
    // Back to the projection saved at Begin, saved again for the next change.
    glMatrixMode(GL_PROJECTION);
    // One pop and one push keep the stack depth unchanged, so the single projection pop in the end
    // list still fits.
    glPopMatrix();
    glPushMatrix();
    Send_DepthParamsRanges(m_depthParams);
    // Send_Transform loads into whichever matrix is current, so model-view has to be selected
    // again.
    glMatrixMode(GL_MODELVIEW);
}

void GUIRendererOpenGL::GetDepthParams(DepthParams& params) const
{
    params = m_depthParams;
}

void GUIRendererOpenGL::SetTransform(const mat4& m)
{
    CheckInsideBeginEnd();
    ++Stats().NumSetTransform;
    m_transform = m;
    Send_Transform();
}

void GUIRendererOpenGL::GetTransform(mat4& m) const
{
    m = m_transform;
}

void GUIRendererOpenGL::CompileRegistryDependentLists()
{
    // Compile_PrepareTextureParams asks the registry while compiling, so a list built before the
    // registry was filled keeps the older choice. Without a connected subsystem both calls do
    // nothing.
    Compile_Begin();
    Compile_PrepareTextureParams();
}

void GUIRendererOpenGL::ConnectVideoSubsystem(VideoSubsystem& subsystem)
{
    // Checked before any list is created, so a wrong subsystem leaves this object unchanged.
    if (dynamic_cast<VideoSubsystemOpenGL*>(&subsystem) == nullptr)
        QM_THROW(VideoRendererException,
                 "Wrong video-subsystem connected to: " + FormatClassName(typeid(*this)));
    m_displayListBegin.Reset(new gl_tools::DisplayList);
    m_displayListEnd.Reset(new gl_tools::DisplayList);
    m_displayListTextureParams.Reset(new gl_tools::DisplayList);
    // The compile methods return without effect while their list is missing, so the three lists
    // must be created first.
    Compile_Begin();
    Compile_End();
    Compile_PrepareTextureParams();
}

void GUIRendererOpenGL::DisconnectVideoSubsystem()
{
    m_displayListBegin.Delete();
    m_displayListEnd.Delete();
    m_displayListTextureParams.Delete();
}

void GUIRendererOpenGL::OnWindowResize(unsigned int width, unsigned int height)
{
    // The base class is told first, since the transform and the list read the size back through
    // GetWindowWidth and GetWindowHeight.
    gui::Renderer::OnWindowResize(width, height);
    ConstructInternalTransform();
    Compile_Begin();
}

// Builds the step from GUI coordinates, with y down from the top, to OpenGL's, with y up from the
// bottom. With height 600 and offset -0.125, the point (10, 20) moves to (9.875, 19.875), is
// flipped to (9.875, -19.875) and raised to (9.875, 580.125).
void GUIRendererOpenGL::ConstructInternalTransform()
{
    mat4 step;
    m_internalTransform.SetIdentity();
    GenerateTranslateVM(step, m_pixelOffset.x, m_pixelOffset.y, 0.0f);
    m_internalTransform *= step;
    // z is negated as well because glOrtho looks along negative z; a GUI depth equal to nearZ thus
    // lands on the near plane.
    GenerateNonUniformScale(step, 1.0f, -1.0f, -1.0f);
    m_internalTransform *= step;
    GenerateTranslateVM(step, 0.0f, static_cast<float>(GetWindowHeight()), 0.0f);
    m_internalTransform *= step;
}

void GUIRendererOpenGL::Compile_Begin()
{
    // Setters and resizes may come before a subsystem is connected; their values are picked up
    // when ConnectVideoSubsystem compiles the list.
    if (m_displayListBegin.Get() == nullptr)
        return;
    gl_tools::DisplayListCompileSentry compile(*m_displayListBegin);
    // Must stay first: a state changed before this push would be saved in its GUI form and never
    // restored.
    glPushAttrib(kGUIAttribBits);
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (GLenum capability : kPolygonCapabilitiesOff)
        glDisable(capability);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    // The comparison is prepared while the test is off, so enabling the test is enough to drop
    // fully transparent pixels.
    glAlphaFunc(GL_GREATER, 0.0f);
    Send_DepthParamsFlags(m_baseDepthParams);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Unit 0 has to be active before the lines below, as texture generation, environment and
    // matrix belong to the active unit.
    gl_tools::TextureUnit::DisableAllUnitsAndActivateUnit0();
    for (GLenum generator : kTextureGenOff)
        glDisable(generator);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_TEXTURE);
    // Attribute groups do not include matrix contents, so each of the three stacks gets its own
    // push.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    Send_DepthParamsRanges(m_baseDepthParams);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Model-view was selected just above and stays selected, which later SetTransform calls depend
    // on.
    Send_Transform();
    glViewport(0, 0, static_cast<GLsizei>(GetWindowWidth()),
               static_cast<GLsizei>(GetWindowHeight()));
}

void GUIRendererOpenGL::Compile_End()
{
    if (m_displayListEnd.Get() == nullptr)
        return;
    // Undoes the begin list: one attribute pop and three matrix pops for as many pushes. A push
    // added there needs its pop here, or repeated Begin calls overflow the stack.
    gl_tools::DisplayListCompileSentry compile(*m_displayListEnd);
    glPopAttrib();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void GUIRendererOpenGL::Compile_PrepareTextureParams()
{
    if (m_displayListTextureParams.Get() == nullptr)
        return;
    gl_tools::DisplayListCompileSentry compile(*m_displayListTextureParams);
    // With linear filtering, GL_CLAMP can mix the border colour into the edges; GL_CLAMP_TO_EDGE
    // avoids that but needs OpenGL 1.2. The parameters apply to the texture bound when the list is
    // replayed.
    const GLint wrap = gl_ext::IsSupported(gl_ext::e_GL_CORE_12) ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void GUIRendererOpenGL::Send_DepthParamsFlags(const DepthParams& params)
{
    // OpenGL writes depth only while the depth test is enabled. Writing without testing therefore
    // enables it with GL_ALWAYS, which lets every fragment pass.
    gl_tools::Enable(GL_DEPTH_TEST, params.depthTest || params.depthWrite);
    glDepthFunc(params.depthTest ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(params.depthWrite ? GL_TRUE : GL_FALSE);
}

void GUIRendererOpenGL::Send_DepthParamsRanges(const DepthParams& params)
{
    // The projection matrix must be current and already saved, because it is overwritten here. One
    // unit equals one window pixel, with the origin at the bottom left.
    glLoadIdentity();
    glOrtho(0.0, static_cast<double>(GetWindowWidth()), 0.0, static_cast<double>(GetWindowHeight()),
            params.nearZ, params.farZ);
    glDepthRange(params.rangeMin, params.rangeMax);
}

void GUIRendererOpenGL::Send_Transform()
{
    // Row-major row-vector storage reads as OpenGL's column-major matrix.
    const mat4 combined = m_transform * m_internalTransform;
    glLoadMatrixf(combined.ToPtr());
}

} // namespace quillomard
