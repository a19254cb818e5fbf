// A horizontal line interrupted near its left end by a caption, for
// structuring dialogs and panes. It is a ghost, so the mouse reaches what
// lies under it. Its size is the one of its geometry; once its look's font
// measured the caption, the layout's width is inset by the horizontal margin
// on each side (without the font, neither happens). After each geometry pass
// it keeps where the caption and the two line segments go, which its look,
// "cs0/HorzTextSeparator", draws.
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui_cs0/captionsegments.h"
#include "gui_cs0/glyphtext.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_cs0
{

class HorzTextSeparator : public gui::Component
{
public:
    // What draws text separators; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        // Before the layout.
        vec2 size = vec2(100.0f, 24.0f);
        // On each side.
        float marginX = 0.0f;
        // The caption is measured and drawn at this height, line spacing 1.
        float textHeight = 18.0f;
        // The caption's left edge.
        float textX = 12.0f;
        // Between the caption and each line segment.
        float textGap = 2.0f;
    };

    explicit HorzTextSeparator(gui::Component* parent = nullptr,
                               const std::string& text = "HorzTextSeparator");
    ~HorzTextSeparator() override;
    HorzTextSeparator(const HorzTextSeparator&) = delete;
    HorzTextSeparator& operator=(const HorzTextSeparator&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);
    // UTF-8; the look draws its glyphs, one per character (utf8glyphs.h).
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text.GetText(); }
    const std::string& GetGlyphs() const { return m_text.GetGlyphs(); }
    // For parents that place it themselves: at the margin, at height y.
    void SetHorzTextSeparatorPosition(float y);

    // The caption's left edge (from the geometry, at any time) and its width
    // as last measured (0 before).
    void GetTextInfo(float& textX, float& textWidth) const;
    // As of the last geometry pass (0 before).
    void GetLineSegmentInfo(float& leftLineEnd, float& rightLineStart,
                            float& rightLineLength) const;

protected:
    void RecalcSize() override;
    // Measures the caption, then insets the width the separator has now.
    void RecalcLayout() override;
    void UpdateGeometryCache() override;
    bool CheckShader(const gui::BaseShader* shader) const override;

private:
    GeomParams m_geomParams;
    GlyphText m_text;
    CaptionSegments m_caption;
};

} // namespace quillomard::gui_cs0
