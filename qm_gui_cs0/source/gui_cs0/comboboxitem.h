// One choice of a combo box: a text to show (UTF-8, with its glyphs, one per
// character, as utf8glyphs.h gives them) and an id for the application. A
// plain value; the combo box keeps items by address.
#pragma once

#include "gui_cs0/glyphtext.h"

#include <string>

namespace quillomard::gui_cs0
{

class ComboBoxItem
{
public:
    explicit ComboBoxItem(const std::string& text = "ComboBoxItem", int id = 0)
        : m_text(text), m_id(id)
    {
    }

    const std::string& GetText() const { return m_text.GetText(); }
    const std::string& GetGlyphs() const { return m_text.GetGlyphs(); }
    int GetID() const { return m_id; }

private:
    GlyphText m_text;
    int m_id;
};

} // namespace quillomard::gui_cs0
