// The Direct3D 8 back end of the GUI's drawing interface. A Direct3D 8 video
// renderer creates one on itself and attaches it; connecting reads the device
// and its capabilities, creating the video resources records the GUI render
// state into a state block (and a second block of the same states that keeps
// the application's values), releasing them deletes both.
//
// Begin captures the application's state, applies the GUI block and opens
// the scene; End closes the scene and gives the captured state back. GUI
// positions (origin top-left, y down) are offset by the pixel offset and
// flipped into the device's world space, which an orthographic projection
// over the window maps onto the viewport. Vertices go to the device straight
// from the caller's buffer (their colour layout is the device's); text is
// built in a vertex pool, six vertices a character, and drawn with one call.
// Texture, sample-format, mip-filter, texturing and alpha-test changes are
// sent only when they differ from what was sent last.
//
// Begin and End need the resources created. Calls against the Begin/End rules
// are debug-variant assertions and are then carried out; the release variant
// skips a draw with an unusable primitive type or a buffer too short for it.
// Kernel thread only.
#pragma once

#include "basetools/adaptivebuffer.h"
#include "basetools/constructs.h"
#include "d3d8tools/stateblocks.h"
#include "gui/renderer.h"
#include "platform/d3d8/d3d8.h"

namespace quillomard
{

class VideoRendererDirect3D8;
class VideoSubsystemDirect3D8;

class GUIRendererDirect3D8 : public gui::Renderer
{
public:
    // Makes no device call.
    explicit GUIRendererDirect3D8(VideoRendererDirect3D8& owner);
    ~GUIRendererDirect3D8() override;

    using gui::Renderer::DrawText;

    // (false, false).
    void GetRendererParams(RendererParams& params) const override;
    // False, with nothing changed, for a rectangle that leaves the window;
    // else the device's answer. Position and size are truncated.
    bool SetViewport(const ViewportParams& params) override;
    // Clears only the buffers the frame buffer has (no device call when none
    // is left); a rectangle is cut at the window's right and bottom edges, a
    // full clear sets the viewport to the window.
    void ClearBuffers(const ClearParams& params) override;
    // Starts as (-0.5, -0.5).
    void SetPixelParams(const PixelParams& params) override;
    void GetPixelParams(PixelParams& params) const override;
    void SetBaseDepthParams(const DepthParams& params) override;
    void GetBaseDepthParams(DepthParams& params) const override;
    // The textures live in the device's managed pool.
    bool QueryCreatesManagedResourcesOnly() override { return true; }
    // A d3d8_tools::Texture2D for X8R8G8B8 and A8R8G8B8, else null.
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
    // Sent at once; Begin leaves the transform recorded in the GUI block.
    void SetTransform(const mat4& m) override;
    void GetTransform(mat4& m) const override;
    void DrawPrimitive(const gui::Texture& texture, const gui::VertexBufferCT& vertices,
                       gui::ePrimitiveType type, unsigned int count, unsigned int first) override;
    void DrawPrimitive(const gui::VertexBufferC& vertices, gui::ePrimitiveType type,
                       unsigned int count, unsigned int first) override;
    void DrawText(const gui::FontTexture& font, unsigned int length, const char* chars,
                  const gui::DrawTextParams& params) override;

    // The vertices of text.
    class AppPoolVertexBuffer : public AdaptiveBuffer<gui::VertexCT>
    {
    public:
        AppPoolVertexBuffer(unsigned int minSize, unsigned int minStableCycles)
            : AdaptiveBuffer(minSize, minStableCycles)
        {
        }
    };

protected:
    // Throws VideoRendererException "Wrong video-subsystem connected to: "
    // and this renderer's class name for a subsystem that is no
    // VideoSubsystemDirect3D8. Capabilities that cannot be read count as
    // absent (one texture stage).
    void ConnectVideoSubsystem(VideoSubsystem& subsystem) override;
    void DisconnectVideoSubsystem() override;
    // Both state blocks are made and recorded again; the flag is not read.
    void CreateVideoResources(bool afterReset) override;
    void ReleaseVideoResources(bool beforeReset) override;
    void OnWindowResize(unsigned int width, unsigned int height) override;

private:
    void ConstructInternalTransform();
    // Nothing for a null block; throws d3d8_tools::D3D8Exception when the
    // device refuses the recording.
    void CompileStateBlock_BeginEnd(AutoPtr<d3d8_tools::StateBlock>& block);
    void Send_DepthParams(const DepthParams& params);
    void Send_Transform();
    void Send_EnableAlphaTest(bool on);
    void Send_DisableTexturing();
    void Send_BindTextureAndEnableTexturing(const gui::Texture& texture);
    void InvalidateLastTextureParams();
    // Draws count primitives of the type from vertex first of a buffer of
    // bufferCount vertices, unless they do not fit.
    void DrawFromBuffer(gui::ePrimitiveType type, unsigned int count, unsigned int first,
                        unsigned int bufferCount, const void* vertices, unsigned int stride);

    VideoSubsystemDirect3D8* m_videoSubsystem = nullptr;
    platform::IDirect3DDevice8* m_device = nullptr;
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
    eSampleFormat m_lastSampleFormat{};
    int m_lastMipFilter = -1;
    AppPoolVertexBuffer m_vertexPool;
    AutoPtr<d3d8_tools::StateBlock> m_stateBlockGUI;
    AutoPtr<d3d8_tools::StateBlock> m_stateBlockSaved;
    unsigned int m_maxTextureBlendStages = 1;
    bool m_wBufferSupported = false;
    bool m_mipFilterSupported = false;
};

} // namespace quillomard
