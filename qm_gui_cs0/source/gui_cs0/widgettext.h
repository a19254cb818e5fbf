// The text of a text widget: the whole text, its lines, their glyphs and
// their measures. The text is UTF-8, cut at each line feed (no line for an
// empty text, none after a final line feed, an empty one between two line
// feeds; carriage returns stay in the lines). Each line's glyphs, one per
// character (utf8glyphs.h), are made when the text is set; the widget
// measures them with its look's font at its own text height and line spacing
// (MeasureTextLines), the two its look draws them with.
#pragma once

#include "mathtools/vector2.h"

#include <string>
#include <vector>

namespace quillomard::gui
{
class BaseShader;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

class WidgetText
{
public:
    // New lines measure 0 until they are measured; the lines that stay keep
    // their measures.
    void Set(const std::string& text);
    // Every line measures 0 until they are measured.
    void SetUnmeasured(const std::string& text);
    // False, and the measures as they were, without a look or its font.
    bool Measure(const gui::BaseShader* look, float textHeight, float lineSpacing);

    const std::string& GetText() const { return m_text; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    unsigned int GetNumLines() const { return static_cast<unsigned int>(m_lines.size()); }
    // Indexes below GetNumLines; not checked.
    const std::string& GetLine(unsigned int index) const { return m_lines[index]; }
    // The glyphs of each line, what the look draws.
    const std::vector<std::string>& GetGlyphLines() const { return m_glyphLines; }
    const std::string& GetGlyphLine(unsigned int index) const { return m_glyphLines[index]; }
    float GetLineWidth(unsigned int index) const { return m_lineWidths[index]; }
    // (0, 0) until the text was first measured.
    const vec2& GetSize() const { return m_size; }

private:
    std::string m_text;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_glyphLines;
    std::vector<float> m_lineWidths;
    vec2 m_size = vec2::ZERO;
};

} // namespace quillomard::gui_cs0
