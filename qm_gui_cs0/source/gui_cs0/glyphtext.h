// A one-line widget text: the UTF-8 text a program set and its glyphs, one
// per character (utf8glyphs.h), made whenever the text is set, so the two
// never part. The widget measures the glyphs and its look draws them.
#pragma once

#include "gui_cs0/utf8glyphs.h"

#include <string>

namespace quillomard::gui_cs0
{

class GlyphText
{
public:
    GlyphText() = default;
    explicit GlyphText(const std::string& text) { Set(text); }

    void Set(const std::string& text)
    {
        m_text = text;
        MakeGlyphs(m_text, m_glyphs);
    }

    const std::string& GetText() const { return m_text; }
    const std::string& GetGlyphs() const { return m_glyphs; }

private:
    std::string m_text;
    std::string m_glyphs;
};

} // namespace quillomard::gui_cs0
