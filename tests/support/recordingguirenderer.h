// A GUI renderer back end for tests: it draws nothing, keeps the state a back
// end keeps (blocks, transform, depth, pixel and base depth parameters,
// viewport), counts its operations as back ends do, makes the debug checks of
// the calling order, and records every call with the transform in force, so a
// test can read what the code under test asked of the renderer. When asked,
// it makes recording textures (recordingtextures.h), else none.
#pragma once

#include "gui/renderer.h"
#include "support/recordingtextures.h"

#include <string>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{

// Implements the GUI renderer interface so that each operation it records goes through Record,
// which appends a Call stamped with the current transform and hands it back for the method to fill
// with its own arguments. In the operations that check the calling order, the check comes first,
// so a call it rejects by throwing leaves no count, state or record behind. Two flags hold the
// position in that order: Begin and End switch one, the interleaved pair the other, and the checks
// can read them back through the IsInside methods. Depth, transform and draw calls belong between
// Begin and End; viewport, clearing, pixel and base depth parameters and texture creation belong
// outside. The public fields are both the test's controls and its results.
class RecordingGUIRenderer : public gui::Renderer
{
public:
    // One call: its operation name, the primitive type, count and first
    // vertex for DrawPrimitive, and copies of the vertices it drew.
    struct Call
    {
        // Mostly the method's own name, but the two DrawPrimitive overloads are told apart as
        // DrawPrimitiveTextured and DrawPrimitiveColored.
        std::string name;
        gui::ePrimitiveType type = gui::e_pt_triangle_list;
        unsigned int count = 0;
        unsigned int first = 0;
        // Kept as an untyped address, since it may come from a Texture or a FontTexture. It serves
        // to compare identity and doesn't keep the texture alive; it stays null for calls that
        // draw without one.
        const void* texture = nullptr;
        std::vector<gui::VertexC> colored;
        std::vector<gui::VertexCT> textured;
        std::string text;
        gui::DrawTextParams textParams;
        ClearParams clear;
        ViewportParams viewport;
        // The matrix in force when the call was recorded; for SetTransform it is already the new
        // one.
        mat4 transform;
    };

    explicit RecordingGUIRenderer(VideoRenderer& owner) : Renderer(owner)
    {
        // Calls recorded before the first SetTransform then carry the identity.
        m_transform.SetIdentity();
    }

    using Renderer::DrawText;

    std::vector<Call> calls;
    // What SetViewport answers.
    bool acceptViewport = true;
    // CreateResourceTexture2D makes a RecordingTexture2D; else it makes none.
    bool createTextures = false;
    // What QueryCreatesManagedResourcesOnly answers.
    bool managedResourcesOnly = true;
    // A texture changes from one textured draw to the next (counted).
    const void* lastTexture = nullptr;
    // The last accepted viewport. A refused one leaves this unchanged and is found only in its
    // Call.
    ViewportParams viewport;

    std::vector<std::string> CallNames() const
    {
        std::vector<std::string> names;
        for (const Call& c : calls)
            names.push_back(c.name);
        return names;
    }

    // The protected operations its video renderer would call.
    void Resize(unsigned int width, unsigned int height) { OnWindowResize(width, height); }

    void GetRendererParams(RendererParams& params) const override
    {
        params = RendererParams(true, false);
    }
    bool SetViewport(const ViewportParams& params) override
    {
        CheckOutsideBeginEnd();
        ++Stats().NumSetViewport;
        // Recorded and counted before the answer is chosen, so a test also sees the attempts that
        // were refused.
        Record("SetViewport").viewport = params;
        if (acceptViewport)
            viewport = params;
        return acceptViewport;
    }
    void ClearBuffers(const ClearParams& params) override
    {
        CheckOutsideBeginEnd();
        ++Stats().NumClearBuffers;
        Record("ClearBuffers").clear = params;
    }
    void SetPixelParams(const PixelParams& params) override
    {
        CheckOutsideBeginEnd();
        Record("SetPixelParams");
        m_pixel = params;
    }
    void GetPixelParams(PixelParams& params) const override { params = m_pixel; }
    void SetBaseDepthParams(const DepthParams& params) override
    {
        CheckOutsideBeginEnd();
        Record("SetBaseDepthParams");
        m_baseDepth = params;
    }
    void GetBaseDepthParams(DepthParams& params) const override { params = m_baseDepth; }
    bool QueryCreatesManagedResourcesOnly() override { return managedResourcesOnly; }
    video_renderer_objects::Texture2D* CreateResourceTexture2D(eSampleFormat format,
                                                               bool multiLevel, unsigned int height,
                                                               unsigned int width) override
    {
        CheckOutsideBeginEnd();
        // The request is recorded even when the answer is null. A texture that is made goes to the
        // caller, and the renderer keeps no pointer to it.
        Record("CreateResourceTexture2D");
        if (!createTextures)
            return nullptr;
        return new RecordingTexture2D(format, multiLevel, height, width);
    }
    bool IsInsideBeginEnd() override { return m_insideBeginEnd; }
    void Begin() override
    {
        CheckOutsideBeginEnd();
        CheckOutsideInterleaved();
        ++Stats().NumBegin;
        Record("Begin");
        m_insideBeginEnd = true;
        // Each Begin starts again from the base depth parameters, so what SetDepthParams set in an
        // earlier pair doesn't carry over.
        m_depth = m_baseDepth;
    }
    void End() override
    {
        CheckInsideBeginEnd();
        // An interleaved section must be closed before End, or its flag would still be set in the
        // next pair.
        CheckOutsideInterleaved();
        ++Stats().NumEnd;
        Record("End");
        m_insideBeginEnd = false;
    }
    bool IsInsideBeginEndInterleaved() override { return m_insideInterleaved; }
    void BeginInterleaved() override
    {
        CheckInsideBeginEnd();
        ++Stats().NumBeginInterleaved;
        Record("BeginInterleaved");
        m_insideInterleaved = true;
    }
    void EndInterleaved() override
    {
        CheckInsideInterleaved();
        ++Stats().NumEndInterleaved;
        Record("EndInterleaved");
        m_insideInterleaved = false;
    }
    void SetDepthParams(const DepthParams& params) override
    {
        CheckInsideBeginEnd();
        ++Stats().NumSetDepthParams;
        Record("SetDepthParams");
        m_depth = params;
    }
    void GetDepthParams(DepthParams& params) const override { params = m_depth; }
    void SetTransform(const mat4& m) override
    {
        CheckInsideBeginEnd();
        ++Stats().NumSetTransform;
        // Stored before Record, which copies m_transform into the call; the other way round, the
        // call would show the previous matrix. Begin and End don't reset it, so it lasts into the
        // next pair.
        m_transform = m;
        Record("SetTransform");
    }
    void GetTransform(mat4& m) const override { m = m_transform; }
    void DrawPrimitive(const gui::Texture& texture, const gui::VertexBufferCT& vertices,
                       gui::ePrimitiveType type, unsigned int count, unsigned int first) override
    {
        CheckInsideBeginEnd();
        CheckPrimitiveParams(type, count, first, vertices.GetCount());
        ++Stats().NumDrawPrimitiveTextured;
        Stats().NumPrimitivesTextured += count;
        ChangeTexture(&texture);
        Call& call = Record("DrawPrimitiveTextured");
        call.type = type;
        call.count = count;
        call.first = first;
        call.texture = &texture;
        // Copies the whole buffer, not just the part drawn, so first still indexes into it. With
        // 12 vertices, a triangle list of count 2 and first 6 stores all 12, and the drawn ones
        // are 6 to 11.
        call.textured.assign(vertices.GetPointer(), vertices.GetPointer() + vertices.GetCount());
    }
    void DrawPrimitive(const gui::VertexBufferC& vertices, gui::ePrimitiveType type,
                       unsigned int count, unsigned int first) override
    {
        CheckInsideBeginEnd();
        CheckPrimitiveParams(type, count, first, vertices.GetCount());
        ++Stats().NumDrawPrimitiveColored;
        Stats().NumPrimitivesColored += count;
        Call& call = Record("DrawPrimitiveColored");
        call.type = type;
        call.count = count;
        call.first = first;
        call.colored.assign(vertices.GetPointer(), vertices.GetPointer() + vertices.GetCount());
    }
    void DrawText(const gui::FontTexture& font, unsigned int length, const char* chars,
                  const gui::DrawTextParams& params) override
    {
        CheckInsideBeginEnd();
        ++Stats().NumDrawText;
        // Each character counts as a quad of two triangles: a text of 5 adds 10 primitives and 5
        // glyphs, spaces included.
        Stats().NumPrimitivesTextured += 2 * length;
        Stats().NumTextGlyphs += length;
        ChangeTexture(&font);
        Call& call = Record("DrawText");
        call.texture = &font;
        // The length bounds the copy, so chars needs no terminating null.
        call.text.assign(chars, length);
        call.textParams = params;
    }

protected:
    void ConnectVideoSubsystem(VideoSubsystem&) override { Record("ConnectVideoSubsystem"); }
    void DisconnectVideoSubsystem() override { Record("DisconnectVideoSubsystem"); }
    // The flag passed to this and to ReleaseVideoResources isn't kept in the call.
    void CreateVideoResources(bool) override { Record("CreateVideoResources"); }
    void ReleaseVideoResources(bool) override { Record("ReleaseVideoResources"); }

private:
    // Returns a reference into calls, valid only until the next Record, since growing the vector
    // may move its elements. Callers finish filling the call before they record another.
    Call& Record(std::string name)
    {
        calls.emplace_back();
        calls.back().name = std::move(name);
        calls.back().transform = m_transform;
        return calls.back();
    }
    void ChangeTexture(const void* texture)
    {
        // Starting from null, textured draws with A, A, B, A count three changes. Begin doesn't
        // reset lastTexture, so the comparison runs across pairs, and text takes part through its
        // font texture.
        if (texture != lastTexture)
            ++Stats().NumTextureChanges;
        lastTexture = texture;
    }

    bool m_insideBeginEnd = false;
    bool m_insideInterleaved = false;
    mat4 m_transform;
    DepthParams m_depth;
    // Can change only outside Begin and End, and reaches m_depth at the next Begin.
    DepthParams m_baseDepth;
    PixelParams m_pixel;
};

} // namespace quillomard::testing_support
