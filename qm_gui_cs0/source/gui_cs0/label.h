// A text of one or more lines that acts as a push button: a click forwards a
// send-command message to its buddy (the control it captions, so that a
// click on the caption acts as one on the control) when the buddy is
// enabled, and then sends the label's own command. Over the label, the
// buddy's tool tip shows when it has one. Its size is its text measured with
// its look's font, at least the minimum size. The look is chosen once, at
// construction: "cs0/Label.Active" with a buddy, "cs0/Label.Static" without;
// "cs0/Label.Link" only when a user names it. A ghost label never receives
// the mouse.
#pragma once

#include "gui/baseshader.h"
#include "gui/commandsender.h"
#include "gui/componentlink.h"
#include "gui/pushbutton.h"
#include "gui_cs0/widgettext.h"
#include "mathtools/vector2.h"

#include <string>
#include <vector>

namespace quillomard::gui_cs0
{

class Label : public gui::PushButton, public gui::CommandSender
{
public:
    // What draws labels (and clocks); their looks derive from it.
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
        vec2 minSize = vec2(0.0f, 24.0f);
    };

    Label(gui::Component* parent = nullptr, gui::MessageHandler* target = nullptr,
          unsigned int commandID = 0, const std::string& text = "Label",
          gui::Component* buddy = nullptr, bool ghost = false);
    ~Label() override;
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    // The label itself is no buddy: it leaves the label without one. The look
    // stays the one construction chose. A buddy that is deleted leaves the
    // label without one.
    void SetBuddy(gui::Component* buddy);
    gui::Component* GetBuddy() const { return m_buddy; }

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
    // The buddy's tool-tip text over the label's own area, when the buddy has
    // one; else the label's own tool tip.
    bool OnQueryToolTipParams(gui::ToolTipParams& params) override;
    void ProcessButtonRelease() override;

private:
    gui::ComponentLink<> m_buddy;
    GeomParams m_geomParams;
    WidgetText m_text;
};

} // namespace quillomard::gui_cs0
