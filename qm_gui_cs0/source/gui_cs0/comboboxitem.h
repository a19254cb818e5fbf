// One choice of a combo box: a text to show and an id for the application.
// A plain value; the combo box keeps items by address.
#pragma once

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

    const std::string& GetText() const { return m_text; }
    int GetID() const { return m_id; }

private:
    std::string m_text;
    int m_id;
};

} // namespace quillomard::gui_cs0
