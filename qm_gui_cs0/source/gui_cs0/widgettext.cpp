/*
 * Splits a text into lines, glyph lines and widths that share one index, so all three vectors must
 * keep the same length.
 */
#include "gui_cs0/widgettext.h"

#include "basetools/stringutils.h"
#include "gui_cs0/textmeasuring.h"
#include "gui_cs0/utf8glyphs.h"

namespace quillomard::gui_cs0
{

void WidgetText::Set(const std::string& text)
{
    m_text = text;
    BreakIntoLines(m_text, m_lines, '\n');
    m_glyphLines.resize(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        MakeGlyphs(m_lines[i], m_glyphLines[i]);
    // Widths stay by index, not by content: going from two lines to three keeps both old widths
    // and appends 0.
    m_lineWidths.resize(m_lines.size(), 0.0f);
}

void WidgetText::SetUnmeasured(const std::string& text)
{
    Set(text);
    m_lineWidths.assign(m_lines.size(), 0.0f);
}

bool WidgetText::Measure(const gui::BaseShader* look, float textHeight, float lineSpacing)
{
    return MeasureTextLines(look, textHeight, lineSpacing, m_glyphLines, m_size, m_lineWidths);
}

} // namespace quillomard::gui_cs0
