// A rectangular frame with a title set into its top line, around controls
// that it lays out in rows: it is a row layouter, whose rows, cells and
// geometry (RowLayouter::SetGeomParams) size it and place its controls. It
// is a ghost, so the mouse reaches the controls and what lies under it.
// After each geometry pass it keeps where the title and the two segments of
// the top line go, once its look's font measured the title (until then they
// stay as they were); its look, "cs0/ControlGroupFrame", draws them.
#pragma once

#include "gui/baseshader.h"
#include "gui/rowlayouter.h"
#include "gui_cs0/captionsegments.h"
#include "gui_cs0/glyphtext.h"

#include <string>

namespace quillomard::gui_cs0
{

class ControlGroupFrame : public gui::layouters::RowLayouter
{
public:
    // What draws group frames; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    // The title's; the frame's size and its rows are the row layouter's.
    struct GeomParams
    {
        // The title is measured and drawn at this height, line spacing 1.
        float textHeight = 18.0f;
        // The title's left edge.
        float textX = 12.0f;
        // Between the title and each segment of the top line.
        float textGap = 2.0f;
    };

    explicit ControlGroupFrame(gui::Component* parent = nullptr,
                               const std::string& text = "ControlGroupFrame");
    ~ControlGroupFrame() override;
    ControlGroupFrame(const ControlGroupFrame&) = delete;
    ControlGroupFrame& operator=(const ControlGroupFrame&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);
    // UTF-8; the look draws its glyphs, one per character (utf8glyphs.h).
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text.GetText(); }
    const std::string& GetGlyphs() const { return m_text.GetGlyphs(); }

    // The title's left edge (from the geometry, at any time) and its width
    // as last measured (0 before).
    void GetTextInfo(float& textX, float& textWidth) const;
    // As of the last geometry pass that measured the title (0 before).
    void GetTopLineSegmentInfo(float& leftLineEnd, float& rightLineStart,
                               float& rightLineLength) const;

protected:
    void UpdateGeometryCache() override;
    bool CheckShader(const gui::BaseShader* shader) const override;

private:
    GeomParams m_geomParams;
    GlyphText m_text;
    CaptionSegments m_caption;
};

} // namespace quillomard::gui_cs0
