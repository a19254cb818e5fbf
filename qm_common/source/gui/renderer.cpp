/*
 * Implements the part of the renderer that does not depend on a back end: counter arithmetic,
 * scoped state changes, and rectangles turned into vertices. The statistics methods all walk one
 * table of member pointers, so a counter takes part in them only through its row there. The
 * rectangle methods count themselves, fill a scratch buffer the renderer keeps and pass it to the
 * virtual DrawPrimitive, so the next coloured rectangle or frame overwrites the vertices of the
 * one before.
 */
#include "gui/renderer.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace quillomard::gui
{

namespace
{

using Counter = std::uint64_t Renderer::Statistics::*;

struct CounterLabel
{
    Counter counter;
    const char* label;
};

constexpr CounterLabel c_counters[] = {
    {&Renderer::Statistics::NumClearBuffers, "NumClearBuffers.............: "},
    {&Renderer::Statistics::NumSetViewport, "NumSetViewport..............: "},
    {&Renderer::Statistics::NumBegin, "NumBegin....................: "},
    {&Renderer::Statistics::NumEnd, "NumEnd......................: "},
    {&Renderer::Statistics::NumBeginInterleaved, "NumBeginInterleaved.........: "},
    {&Renderer::Statistics::NumEndInterleaved, "NumEndInterleaved...........: "},
    {&Renderer::Statistics::NumSetDepthParams, "NumSetDepthParams...........: "},
    {&Renderer::Statistics::NumSetTransform, "NumSetTransform.............: "},
    {&Renderer::Statistics::NumDrawPrimitiveColored, "NumDrawPrimitiveColored.....: "},
    {&Renderer::Statistics::NumDrawPrimitiveTextured, "NumDrawPrimitiveTextured....: "},
    {&Renderer::Statistics::NumDrawText, "NumDrawText.................: "},
    {&Renderer::Statistics::NumDrawRectangleColored, "NumDrawRectangleColored.....: "},
    {&Renderer::Statistics::NumDrawRectangleTextured, "NumDrawRectangleTextured....: "},
    {&Renderer::Statistics::NumDrawRectangleFrameColored, "NumDrawRectangleFrameColored: "},
    {&Renderer::Statistics::NumTextureChanges, "NumTextureChanges...........: "},
    {&Renderer::Statistics::NumPrimitivesColored, "NumPrimitivesColored........: "},
    {&Renderer::Statistics::NumPrimitivesTextured, "NumPrimitivesTextured.......: "},
    {&Renderer::Statistics::NumTextGlyphs, "NumTextGlyphs...............: "},
};

// Compares the number of rows with the number of 64-bit counters in the struct, so adding a
// counter without a row stops the build.
static_assert(std::size(c_counters) * sizeof(std::uint64_t) == sizeof(Renderer::Statistics),
              "every counter has its line");

} // namespace

void Renderer::Statistics::Clear(unsigned int value)
{
    for (const CounterLabel& c : c_counters)
        this->*c.counter = value;
}

void Renderer::Statistics::Accum(const Statistics& s)
{
    for (const CounterLabel& c : c_counters)
        this->*c.counter += s.*c.counter;
}

void Renderer::Statistics::Average(const Statistics& s, unsigned int n)
{
    // A total of 10 over 4 frames gives 2.5 and is stored as 2.
    const double factor = n != 0 ? 1.0 / n : 0.0;
    for (const CounterLabel& c : c_counters)
        this->*c.counter = static_cast<std::uint64_t>(static_cast<double>(s.*c.counter) * factor);
}

void Renderer::Statistics::Min(const Statistics& a, const Statistics& b)
{
    // Each counter is read before it is written, so the target may also be one of the arguments,
    // as when keeping a running minimum.
    for (const CounterLabel& c : c_counters)
        this->*c.counter = std::min(a.*c.counter, b.*c.counter);
}

void Renderer::Statistics::Max(const Statistics& a, const Statistics& b)
{
    for (const CounterLabel& c : c_counters)
        this->*c.counter = std::max(a.*c.counter, b.*c.counter);
}

void Renderer::Statistics::Dump(std::ostream& out, unsigned int indent) const
{
    const std::string tabs(indent, '\t');
    for (const CounterLabel& c : c_counters)
        out << tabs << c.label << this->*c.counter << '\n';
}

Renderer::TransformSentry::TransformSentry(Renderer& renderer, const mat4& m, bool concatenate)
    : m_renderer(renderer)
{
    // Saved before the set below replaces it; the concatenated product needs it too.
    renderer.GetTransform(m_previous);
    renderer.SetTransform(concatenate ? m * m_previous : m);
}

Renderer::TransformSentry::~TransformSentry()
{
    // Nested sentries must end in reverse order of creation, as block scope ensures, or an outer
    // transform is restored too early.
    m_renderer.SetTransform(m_previous);
}

Renderer::DepthParamsSentry::DepthParamsSentry(Renderer& renderer, const DepthParams& params)
    : m_renderer(renderer)
{
    renderer.GetDepthParams(m_previous);
    renderer.SetDepthParams(params);
}

Renderer::DepthParamsSentry::~DepthParamsSentry()
{
    m_renderer.SetDepthParams(m_previous);
}

Renderer::Renderer(VideoRenderer& owner)
    : m_owner(owner), m_scratchColored(10), m_scratchTextured(4)
{
}

Renderer::~Renderer() = default;

std::uint64_t Renderer::GetNumPrimitiveVertices(ePrimitiveType type, unsigned int count)
{
    switch (type)
    {
    case e_pt_triangle_list:
        // Widened before the arithmetic, so a huge count cannot wrap: in 32 bits, 4294967295 + 2
        // in the case below would come out as 1.
        return 3 * std::uint64_t(count);
    case e_pt_triangle_strip:
    case e_pt_triangle_fan:
        return std::uint64_t(count) + 2;
    }
    // CheckPrimitiveParams relies on this 0 to recognise an unsupported type.
    return 0;
}

void Renderer::DrawRectangle(const RectangleC& r)
{
    ++m_stats.NumDrawRectangleColored;
    VertexBufferC& v = m_scratchColored;
    const float right = r.x + r.width;
    const float bottom = r.y + r.height;
    // The corners run around the outline from the top left, down the left side first, so the fan
    // yields triangles 0-1-2 and 0-2-3, which share the diagonal to the bottom right.
    v[0] = VertexC(vec3(r.x, r.y, 0.0f), r.colorTopLeft);
    v[1] = VertexC(vec3(r.x, bottom, 0.0f), r.colorBottomLeft);
    v[2] = VertexC(vec3(right, bottom, 0.0f), r.colorBottomRight);
    v[3] = VertexC(vec3(right, r.y, 0.0f), r.colorTopRight);
    DrawPrimitive(v, e_pt_triangle_fan, 2, 0);
}

void Renderer::DrawRectangle(const Texture& texture, const RectangleCT& r)
{
    ++m_stats.NumDrawRectangleTextured;
    VertexBufferCT& v = m_scratchTextured;
    const float right = r.x + r.width;
    const float bottom = r.y + r.height;
    v[0].position = vec3(r.x, r.y, 0.0f);
    v[0].color = r.colorTopLeft;
    v[1].position = vec3(r.x, bottom, 0.0f);
    v[1].color = r.colorBottomLeft;
    v[2].position = vec3(right, bottom, 0.0f);
    v[2].color = r.colorBottomRight;
    v[3].position = vec3(right, r.y, 0.0f);
    v[3].color = r.colorTopRight;
    // The callee takes top-left, top-right, bottom-left, bottom-right, while the fan stores its
    // corners around the outline; hence the order 0, 3, 1, 2.
    r.FillTransformedTexCoords(v[0], v[3], v[1], v[2]);
    DrawPrimitive(texture, v, e_pt_triangle_fan, 2, 0);
}

void Renderer::DrawRectangleFrame(const RectangleC& r, float width)
{
    ++m_stats.NumDrawRectangleFrameColored;
    // Keeps the inner edges from crossing: a 100 by 20 rectangle with width 15 gets min(15, 50,
    // 10) = 10, and its top and bottom bands meet in the middle.
    width = std::min({width, 0.5f * r.width, 0.5f * r.height});
    const float left = r.x;
    const float right = r.x + r.width;
    const float top = r.y;
    const float bottom = r.y + r.height;
    VertexBufferC& v = m_scratchColored;
    // Outer and inner vertices alternate around the ring, so each side becomes two triangles of
    // the strip; both vertices of a corner share its colour, which leaves blending to run along
    // the sides only.
    v[0] = VertexC(vec3(left, top, 0.0f), r.colorTopLeft);
    v[1] = VertexC(vec3(left + width, top + width, 0.0f), r.colorTopLeft);
    v[2] = VertexC(vec3(right, top, 0.0f), r.colorTopRight);
    v[3] = VertexC(vec3(right - width, top + width, 0.0f), r.colorTopRight);
    v[4] = VertexC(vec3(right, bottom, 0.0f), r.colorBottomRight);
    v[5] = VertexC(vec3(right - width, bottom - width, 0.0f), r.colorBottomRight);
    v[6] = VertexC(vec3(left, bottom, 0.0f), r.colorBottomLeft);
    v[7] = VertexC(vec3(left + width, bottom - width, 0.0f), r.colorBottomLeft);
    // Repeating the first pair closes the ring with the left side.
    v[8] = v[0];
    v[9] = v[1];
    DrawPrimitive(v, e_pt_triangle_strip, 8, 0);
}

void Renderer::OnWindowResize(unsigned int width, unsigned int height)
{
    // A reported size of 0 by 600 is stored as 1 by 600, so dividing by the window size never
    // meets a zero.
    m_windowWidth = std::max(width, 1u);
    m_windowHeight = std::max(height, 1u);
}

} // namespace quillomard::gui
