// A button with a caption of one or more lines (the text cut at each line
// feed). It presses, toggles and sends its command as gui::Button does; its
// size follows the text measured with its look's font, padded by the
// horizontal margin and kept at least the minimum size. The look is chosen
// by the style given at construction: "cs0/TextButton.Press" for style 0,
// ".Push" for style 1 and ".Toggle" for the others; a later style change
// keeps it.
#pragma once

#include "gui/baseshader.h"
#include "gui/button.h"
#include "gui_cs0/widgettext.h"
#include "mathtools/vector2.h"

#include <string>
#include <vector>

namespace quillomard::gui_cs0
{

class TextButton : public gui::Button
{
public:
    // What draws text buttons; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        // The text height and line spacing the text is measured and drawn with.
        float textHeight = 18.0f;
        float lineSpacing = 1.0f;
        // Beside the text on each side.
        float marginX = 8.0f;
        vec2 minSize = vec2(0.0f, 24.0f);
    };

    TextButton(gui::Component* parent = nullptr, gui::MessageHandler* target = nullptr,
               unsigned int commandID = 0, eStyle style = e_s_command_at_release,
               unsigned int groupID = 0, const std::string& text = "Button");
    ~TextButton() override;
    TextButton(const TextButton&) = delete;
    TextButton& operator=(const TextButton&) = delete;

    // Cut into lines as WidgetText says.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text.GetText(); }
    const std::vector<std::string>& GetTextLines() const { return m_text.GetLines(); }
    // The glyphs of each line, one per character, what the look draws.
    const std::vector<std::string>& GetTextGlyphLines() const { return m_text.GetGlyphLines(); }
    unsigned int GetNumTextLines() const { return m_text.GetNumLines(); }
    // Indexes below GetNumTextLines; not checked.
    const std::string& GetTextLine(unsigned int index) const { return m_text.GetLine(index); }
    // 0 until the line was measured.
    float GetTextLineWidth(unsigned int index) const { return m_text.GetLineWidth(index); }
    // (0, 0) until the text was first measured.
    const vec2& GetTextSize() const { return m_text.GetSize(); }

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

protected:
    // Without a look or its font, the size and the measures stay as they were.
    void RecalcSize() override;
    bool CheckShader(const gui::BaseShader* shader) const override;

private:
    GeomParams m_geomParams;
    WidgetText m_text;
};

} // namespace quillomard::gui_cs0
