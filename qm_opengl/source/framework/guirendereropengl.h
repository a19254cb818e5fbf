// The OpenGL back end of the GUI's drawing interface (OpenGL 1.1 calls only).
// An OpenGL video renderer creates one on itself and attaches it; connecting
// the video subsystem compiles the GUI render state into three display lists
// (Begin, End, texture parameters), disconnecting deletes them.
//
// Begin pushes the server attributes, the texture, projection and model-view
// matrices and the client vertex arrays and sets the GUI state; End pops them,
// leaving the matrix mode GL_MODELVIEW. GUI positions (origin top-left, y
// down) are offset by the pixel offset and flipped into OpenGL's bottom-left
// window space. Every draw copies its vertices once into a pool whose arrays
// OpenGL reads (colour bytes reordered to RGBA, v turned over) and draws them
// with one glDrawArrays; texture, filter, texturing and alpha-test changes
// are sent only when they differ from what was sent last.
//
// Calls against the Begin/End rules are debug-variant assertions and are then
// carried out; the release variant skips a draw with an unusable primitive
// type or a buffer too short for it. Only the thread whose context is current.
#pragma once

#include "basetools/constructs.h"
#include "gltools/adaptivevertexbuffer.h"
#include "gltools/displaylist.h"
#include "gui/renderer.h"

namespace quillomard
{

class VideoRendererOpenGL;

class GUIRendererOpenGL : public gui::Renderer
{
public:
    // Makes no OpenGL call.
    explicit GUIRendererOpenGL(VideoRendererOpenGL& owner);
    ~GUIRendererOpenGL() override;

    using gui::Renderer::DrawText;

    // (true, false): the device's origin is its bottom-left corner.
    void GetRendererParams(RendererParams& params) const override;
    // Always accepted, also outside the window.
    bool SetViewport(const ViewportParams& params) override;
    // Clears whatever buffers are asked for, whether the frame buffer has them
    // or not; a rectangle clear leaves the scissor test off and the viewport
    // as it was, a full clear sets the viewport to the window.
    void ClearBuffers(const ClearParams& params) override;
    // Starts as (-0.125, -0.125).
    void SetPixelParams(const PixelParams& params) override;
    void GetPixelParams(PixelParams& params) const override;
    void SetBaseDepthParams(const DepthParams& params) override;
    void GetBaseDepthParams(DepthParams& params) const override;
    bool QueryCreatesManagedResourcesOnly() override { return true; }
    // A gl_tools::Texture2D for X8R8G8B8 and A8R8G8B8, else null.
    video_renderer_objects::Texture2D* CreateResourceTexture2D(eSampleFormat format,
                                                               bool multiLevel, unsigned int height,
                                                               unsigned int width) override;
    bool IsInsideBeginEnd() override { return m_insideBeginEnd; }
    void Begin() override;
    void End() override;
    bool IsInsideBeginEndInterleaved() override { return m_insideInterleaved; }
    void BeginInterleaved() override;
    void EndInterleaved() override;
    void SetDepthParams(const DepthParams& params) override;
    void GetDepthParams(DepthParams& params) const override;
    // Sent at once; Begin sends the transform compiled into its list.
    void SetTransform(const mat4& m) override;
    void GetTransform(mat4& m) const override;
    void DrawPrimitive(const gui::Texture& texture, const gui::VertexBufferCT& vertices,
                       gui::ePrimitiveType type, unsigned int count, unsigned int first) override;
    void DrawPrimitive(const gui::VertexBufferC& vertices, gui::ePrimitiveType type,
                       unsigned int count, unsigned int first) override;
    void DrawText(const gui::FontTexture& font, unsigned int length, const char* chars,
                  const gui::DrawTextParams& params) override;

    // Compiles the Begin and texture-parameter lists again from the registry
    // as it is now; the owning video renderer calls it after every extension
    // set-up, so the lists use the wrap mode and texture units it allows.
    void CompileRegistryDependentLists();

    // The vertices every draw call copies into.
    class AppPoolVertexBuffer : public gl_tools::AdaptiveVertexBuffer<gui::VertexCT>
    {
    public:
        AppPoolVertexBuffer(unsigned int minSize, unsigned int minStableCycles)
            : AdaptiveVertexBuffer(minSize, minStableCycles)
        {
        }

    protected:
        void SetArrayPointers(const gui::VertexCT* data) override;
    };

protected:
    // Throws VideoRendererException "Wrong video-subsystem connected to: "
    // and this renderer's class name for a subsystem that is no
    // VideoSubsystemOpenGL.
    void ConnectVideoSubsystem(VideoSubsystem& subsystem) override;
    void DisconnectVideoSubsystem() override;
    // The lists live from connection to disconnection: nothing to do.
    void CreateVideoResources(bool) override {}
    void ReleaseVideoResources(bool) override {}
    void OnWindowResize(unsigned int width, unsigned int height) override;

private:
    void ConstructInternalTransform();
    void Compile_Begin();
    void Compile_End();
    void Compile_PrepareTextureParams();
    void Send_DepthParamsFlags(const DepthParams& params);
    void Send_DepthParamsRanges(const DepthParams& params);
    void Send_Transform();
    void Send_EnableAlphaTest(bool on);
    void Send_DisableTexturing();
    void Send_BindTextureAndEnableTexturing(const gui::Texture& texture);
    void InvalidateLastTextureParams();
    // The OpenGL mode and vertex count of the primitives, and the pool's first
    // element after making room for them; null when the draw must be skipped.
    gui::VertexCT* PreparePrimitive(gui::ePrimitiveType type, unsigned int count,
                                    unsigned int first, unsigned int bufferCount,
                                    unsigned int& mode, unsigned int& vertexCount);

    PixelParams m_pixelOffset;
    DepthParams m_baseDepthParams;
    DepthParams m_depthParams;
    mat4 m_internalTransform;
    mat4 m_transform;
    bool m_insideBeginEnd = false;
    bool m_insideInterleaved = false;
    bool m_texturingEnabled = false;
    bool m_alphaTestEnabled = false;
    const gui::Texture* m_lastTexture = nullptr;
    int m_lastMipFilter = -1;
    AppPoolVertexBuffer m_vertexPool;
    AutoPtr<gl_tools::DisplayList> m_displayListBegin;
    AutoPtr<gl_tools::DisplayList> m_displayListEnd;
    AutoPtr<gl_tools::DisplayList> m_displayListTextureParams;
};

} // namespace quillomard
