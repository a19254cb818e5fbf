// The one drawing interface of the GUI. Every video renderer plug-in attaches
// a back end of it to its VideoRenderer; shaders, fonts, cursors, the GUI
// manager and the kernel's frame draw only through it.
//
// A back end implements the primitive, text, state and resource operations;
// the base draws rectangles and frames through DrawPrimitive with two scratch
// buffers, so they allocate nothing. Within a frame a renderer is outside any
// block, inside Begin/End, or inside BeginInterleaved/EndInterleaved nested in
// Begin/End; back ends check the calling order in the debug variant with the
// Check* helpers below. Only the kernel thread draws; nothing is locked.
#pragma once

#include "basetools/assertion.h"
#include "gui/rectangle.h"
#include "gui/textmetrics.h"
#include "gui/vertex.h"
#include "mathtools/color.h"
#include "mathtools/matrix44.h"
#include "mathtools/vector2.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace quillomard
{
class VideoRenderer;
class VideoSubsystem;
enum eSampleFormat : std::uint32_t;
namespace video_renderer_objects
{
class Texture2D;
} // namespace video_renderer_objects
} // namespace quillomard

namespace quillomard::gui
{

class Font;
class FontTexture;
class Texture;

// How DrawPrimitive reads its vertices.
enum ePrimitiveType : std::uint32_t
{
    // 3n vertices for n primitives.
    e_pt_triangle_list = 0,
    // n + 2 vertices for n primitives.
    e_pt_triangle_strip = 1,
    // n + 2 vertices for n primitives.
    e_pt_triangle_fan = 2,
};

class Renderer
{
public:
    // Per-frame call counters; back ends count their operations, the base its
    // rectangle operations. Unsigned 64-bit, so that a sum over a long run
    // (the "gui-stats" collector's) does not wrap.
    struct Statistics
    {
        std::uint64_t NumClearBuffers;
        std::uint64_t NumSetViewport;
        std::uint64_t NumBegin;
        std::uint64_t NumEnd;
        std::uint64_t NumBeginInterleaved;
        std::uint64_t NumEndInterleaved;
        std::uint64_t NumSetDepthParams;
        std::uint64_t NumSetTransform;
        std::uint64_t NumDrawPrimitiveColored;
        std::uint64_t NumDrawPrimitiveTextured;
        std::uint64_t NumDrawText;
        std::uint64_t NumDrawRectangleColored;
        std::uint64_t NumDrawRectangleTextured;
        std::uint64_t NumDrawRectangleFrameColored;
        // Each time the back end switches the texture it draws with.
        std::uint64_t NumTextureChanges;
        // Plus the primitive count of each coloured DrawPrimitive.
        std::uint64_t NumPrimitivesColored;
        // Plus the primitive count of each textured DrawPrimitive and 2 per
        // character of each DrawText.
        std::uint64_t NumPrimitivesTextured;
        // Plus the character count of each DrawText.
        std::uint64_t NumTextGlyphs;

        Statistics() { Clear(0); }

        // Every counter set to value.
        void Clear(unsigned int value);
        void Accum(const Statistics& s);
        // Each counter of s times 1/n (in double precision; 0 when n is 0),
        // truncated toward zero.
        void Average(const Statistics& s, unsigned int n);
        void Min(const Statistics& a, const Statistics& b);
        void Max(const Statistics& a, const Statistics& b);
        // One labelled line per counter, each after indent TABs.
        void Dump(std::ostream& out, unsigned int indent) const;
    };

    // Reported by a back end; nothing in the GUI reads them.
    struct RendererParams
    {
        // The device's origin is its bottom-left corner (OpenGL).
        bool originBottomLeft;
        // No back end sets it.
        bool reserved;

        RendererParams(bool originBottomLeft_ = false, bool reserved_ = false)
            : originBottomLeft(originBottomLeft_), reserved(reserved_)
        {
        }
    };

    // The default clears the colour buffer to dark blue and the depth buffer
    // to 1, the whole window.
    struct ClearParams
    {
        bool clearColor;
        bool clearDepth;
        bool clearStencil;
        // Clear within rectangle only, else the whole window.
        bool useRectangle;
        color4b color;
        // Clamped to [0, 1] by the back end.
        float depth;
        std::uint32_t stencil;
        Rectangle rectangle;

        ClearParams(bool clearColor_ = true, color4b color_ = color4b(0, 0, 128, 255),
                    bool clearDepth_ = true, float depth_ = 1.0f, bool clearStencil_ = false,
                    unsigned int stencil_ = 0, bool useRectangle_ = false,
                    const Rectangle& rectangle_ = Rectangle(0.0f, 0.0f, 0.0f, 0.0f))
            : clearColor(clearColor_), clearDepth(clearDepth_), clearStencil(clearStencil_),
              useRectangle(useRectangle_), color(color_), depth(depth_), stencil(stencil_),
              rectangle(rectangle_)
        {
        }
    };

    // nearZ/farZ bound the z range of the orthographic GUI projection over the
    // window; rangeMin/rangeMax are the depth range of the viewport mapping.
    // The depth test is on when depthTest or depthWrite is set; a fragment
    // passes when its depth is less than or equal to the stored one with
    // depthTest, always otherwise; depthWrite writes depth values; wBuffer
    // asks for a w-buffer where the device has one.
    struct DepthParams
    {
        float nearZ;
        float farZ;
        float rangeMin;
        float rangeMax;
        bool depthTest;
        bool depthWrite;
        bool wBuffer;

        DepthParams(float nearZ_ = -100.0f, float farZ_ = 100.0f, float rangeMin_ = 0.0f,
                    float rangeMax_ = 1.0f, bool depthTest_ = false, bool depthWrite_ = false,
                    bool wBuffer_ = false)
            : nearZ(nearZ_), farZ(farZ_), rangeMin(rangeMin_), rangeMax(rangeMax_),
              depthTest(depthTest_), depthWrite(depthWrite_), wBuffer(wBuffer_)
        {
        }
    };

    // A pixel offset the back end adds to GUI geometry when it maps it to the
    // window.
    struct PixelParams
    {
        float x;
        float y;

        PixelParams(float x_ = 0.0f, float y_ = 0.0f) : x(x_), y(y_) {}
    };

    // Window pixels, origin top-left.
    struct ViewportParams
    {
        vec2 position;
        vec2 size;
        float minZ;
        float maxZ;

        ViewportParams(const vec2& position_ = vec2::ZERO, const vec2& size_ = vec2(200.0f, 200.0f),
                       float minZ_ = 0.0f, float maxZ_ = 1.0f)
            : position(position_), size(size_), minZ(minZ_), maxZ(maxZ_)
        {
        }
    };

    // Sets a transform for its lifetime and restores the one it replaced.
    // Lives inside a Begin/End block. With concatenate, m acts first, inside
    // the current transform (m x current, row-vector form).
    class TransformSentry
    {
    public:
        TransformSentry(Renderer& renderer, const mat4& m, bool concatenate);
        ~TransformSentry();

        TransformSentry(const TransformSentry&) = delete;
        TransformSentry& operator=(const TransformSentry&) = delete;

    private:
        Renderer& m_renderer;
        mat4 m_previous;
    };

    // Sets depth parameters for its lifetime and restores the ones it
    // replaced. Lives inside a Begin/End block.
    class DepthParamsSentry
    {
    public:
        DepthParamsSentry(Renderer& renderer, const DepthParams& params);
        ~DepthParamsSentry();

        DepthParamsSentry(const DepthParamsSentry&) = delete;
        DepthParamsSentry& operator=(const DepthParamsSentry&) = delete;

    private:
        Renderer& m_renderer;
        DepthParams m_previous;
    };

    explicit Renderer(VideoRenderer& owner);
    virtual ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual void GetRendererParams(RendererParams& params) const = 0;
    // False, and the viewport unchanged, when the back end cannot apply it.
    virtual bool SetViewport(const ViewportParams& params) = 0;
    virtual void ClearBuffers(const ClearParams& params) = 0;
    virtual void SetPixelParams(const PixelParams& params) = 0;
    virtual void GetPixelParams(PixelParams& params) const = 0;
    // The depth parameters every Begin starts with.
    virtual void SetBaseDepthParams(const DepthParams& params) = 0;
    virtual void GetBaseDepthParams(DepthParams& params) const = 0;
    // True when every resource the renderer creates survives a device reset.
    virtual bool QueryCreatesManagedResourcesOnly() = 0;
    // A new texture owned by the caller; null for a format the back end does
    // not support.
    virtual video_renderer_objects::Texture2D* CreateResourceTexture2D(eSampleFormat format,
                                                                       bool multiLevel,
                                                                       unsigned int height,
                                                                       unsigned int width) = 0;
    virtual bool IsInsideBeginEnd() = 0;
    // Bracket all drawing of one GUI pass.
    virtual void Begin() = 0;
    virtual void End() = 0;
    virtual bool IsInsideBeginEndInterleaved() = 0;
    // Inside Begin/End, bracket drawing an application does with its own 3-D
    // state in the middle of the GUI's draw order.
    virtual void BeginInterleaved() = 0;
    virtual void EndInterleaved() = 0;
    // Changes the depth parameters inside the current Begin/End block.
    virtual void SetDepthParams(const DepthParams& params) = 0;
    virtual void GetDepthParams(DepthParams& params) const = 0;
    // Row-vector form (Transform::GenerateVM).
    virtual void SetTransform(const mat4& m) = 0;
    virtual void GetTransform(mat4& m) const = 0;
    // count primitives (at least 1) from vertex first on; the buffer holds at
    // least first + GetNumPrimitiveVertices (type, count) vertices.
    virtual void DrawPrimitive(const Texture& texture, const VertexBufferCT& vertices,
                               ePrimitiveType type, unsigned int count, unsigned int first) = 0;
    virtual void DrawPrimitive(const VertexBufferC& vertices, ePrimitiveType type,
                               unsigned int count, unsigned int first) = 0;
    // length characters with the font texture's glyph table. A run of more
    // vertices than one draw of the back end can count is not drawn.
    virtual void DrawText(const FontTexture& font, unsigned int length, const char* chars,
                          const DrawTextParams& params) = 0;
    virtual void DrawRectangle(const Texture& texture, const RectangleCT& rectangle);
    virtual void DrawRectangle(const RectangleC& rectangle);
    // A ring of the given width inside the rectangle's edges; the width is
    // limited to half the rectangle's smaller extent.
    virtual void DrawRectangleFrame(const RectangleC& rectangle, float width);

    VideoRenderer& GetParentVideoRenderer() const { return m_owner; }

    void ClearStats() { m_stats.Clear(0); }
    Statistics& Stats() { return m_stats; }
    const Statistics& Stats() const { return m_stats; }

    // The last size reported through OnWindowResize, never below 1.
    unsigned int GetWindowWidth() const { return m_windowWidth; }
    unsigned int GetWindowHeight() const { return m_windowHeight; }
    vec2 GetWindowSize() const
    {
        return vec2(static_cast<float>(m_windowWidth), static_cast<float>(m_windowHeight));
    }

    // A back end that overrides the virtual DrawText brings these into its
    // scope with a using-declaration.
    void DrawText(const FontTexture& font, const std::string& text, const DrawTextParams& params)
    {
        DrawText(font, static_cast<unsigned int>(text.size()), text.data(), params);
    }
    // Through the font's own DrawText, which for a font texture comes back to
    // the virtual DrawText; defined with the font.
    void DrawText(const Font& font, unsigned int length, const char* chars,
                  const DrawTextParams& params);
    void DrawText(const Font& font, const std::string& text, const DrawTextParams& params);

    // The vertices count primitives of the type use; 0 for a type outside
    // ePrimitiveType.
    static std::uint64_t GetNumPrimitiveVertices(ePrimitiveType type, unsigned int count);

protected:
    friend class quillomard::VideoRenderer;

    // Called only by the owning video renderer, which forwards its own
    // operations of the same names.
    virtual void ConnectVideoSubsystem(VideoSubsystem& subsystem) = 0;
    virtual void DisconnectVideoSubsystem() = 0;
    virtual void CreateVideoResources(bool afterReset) = 0;
    virtual void ReleaseVideoResources(bool beforeReset) = 0;
    // Back ends that override it call the base.
    virtual void OnWindowResize(unsigned int width, unsigned int height);

    // The debug-variant checks of the calling order that every back end
    // makes; they vanish from the release variant.
    void CheckOutsideBeginEnd()
    {
        ASSERT(!IsInsideBeginEnd(), "Invalid call inside gui::Renderer::Begin/End.");
    }
    void CheckInsideBeginEnd()
    {
        ASSERT(IsInsideBeginEnd(), "Invalid call outside gui::Renderer::Begin/End.");
    }
    void CheckOutsideInterleaved()
    {
        ASSERT(!IsInsideBeginEndInterleaved(),
               "Invalid call inside gui::Renderer::BeginInterleaved/EndInterleaved.");
    }
    void CheckInsideInterleaved()
    {
        ASSERT(IsInsideBeginEndInterleaved(),
               "Invalid call outside gui::Renderer::BeginInterleaved/EndInterleaved.");
    }
    // Count at least 1, a type of the table, a buffer holding first and the
    // vertices of count primitives.
    static void CheckPrimitiveParams([[maybe_unused]] ePrimitiveType type,
                                     [[maybe_unused]] unsigned int count,
                                     [[maybe_unused]] unsigned int first,
                                     [[maybe_unused]] unsigned int bufferCount)
    {
        ASSERT(count > 0, "Primitive-count must be > 0.");
        ASSERT(GetNumPrimitiveVertices(type, 1) != 0, "Unsupported gui-primitive-type.");
        ASSERT(first + GetNumPrimitiveVertices(type, count) <= bufferCount,
               "Insufficient gui-vertex-buffer size.");
    }

private:
    VideoRenderer& m_owner;
    Statistics m_stats;
    std::uint32_t m_windowWidth = 1;
    std::uint32_t m_windowHeight = 1;
    VertexBufferC m_scratchColored;
    VertexBufferCT m_scratchTextured;
};

} // namespace quillomard::gui
