// One tab of a property sheet, looked up as "cs0/PropertyTab": a caption
// that shows its page (its child) when the user presses it, and hides the
// pages of the other tabs. Its size is its caption measured with its look's
// font at the frame's text height, plus the frame's margins, at least the
// frame's minimum size, and larger while selected; it lays its page out
// below the tab row across the whole frame. A tab outside a frame neither
// sizes nor lays out its page.
//
// "Selected" is a bit of the tab's flag word that the tabs of a frame set
// and clear among themselves by select messages. A user's selection of a
// tab that was not selected sends its command (tabs attached to a frame are
// selected as they arrive, so each sends once then); with the frame's
// automatic updates on, every selection, also of the selected tab, updates
// the page's dependent controls. Presses on a tab go on to whatever else
// handles them.
#pragma once

#include "gui/baseshader.h"
#include "gui/commandsender.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui_cs0/glyphtext.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_cs0
{

class PropertyFrame;
class PropertyPage;

class PropertyTab : public gui::Component, public gui::CommandSender
{
public:
    // What draws property tabs; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    // The bit of the flag word the tabs of a frame share.
    static constexpr unsigned int kSelectedFlag = 1;

    // Attached to the frame, and so selected, when one is given: the command
    // goes to the target already during construction.
    PropertyTab(PropertyFrame* frame = nullptr, gui::MessageHandler* target = nullptr,
                unsigned int commandID = 0, const std::string& caption = "Tab");
    ~PropertyTab() override;
    PropertyTab(const PropertyTab&) = delete;
    PropertyTab& operator=(const PropertyTab&) = delete;

    // As the frame's last tab.
    void AttachToPropertyFrame(PropertyFrame& frame);

    // UTF-8; the look draws its glyphs, one per character (utf8glyphs.h).
    const std::string& GetText() const { return m_text.GetText(); }
    void SetText(const std::string& text);
    const std::string& GetGlyphs() const { return m_text.GetGlyphs(); }

    // The flag alone: the other tabs and the page hear nothing.
    void SetSelected(bool selected) { SetFlagsOnOff(kSelectedFlag, selected); }
    bool IsSelected() const { return IsFlagOn(kSelectedFlag) != 0; }
    // The user's choice: the only selected tab of its frame, its page shown.
    void Select();

    // The page's operations: apply also updates the dependencies after.
    void UpdateControlDependencies();
    void ApplyControlValues();

    // The frame's text height, or 1 outside a frame.
    float GetTextHeight() const;
    // The caption as last measured; (0, 0) before.
    const vec2& GetTextSize() const { return m_textSize; }

protected:
    // A page child becomes the page, shown exactly while the tab is selected.
    void OnAttachedChild(gui::Component& child) override;
    void OnDetachedChild(gui::Component& child) override;
    void OnAttachedToParent() override;
    void OnDetachedFromParent() override;
    // In a frame, with a look that has its font; else the size stays.
    void RecalcSize() override;
    void RecalcLayout() override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    // 2 sends the tab's command again.
    bool OnCommand(unsigned int commandID) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    // The group is not looked at.
    bool OnMsgSelect(bool select, unsigned int groupID) override;

private:
    GlyphText m_text;
    // The parent while it is a frame, and the last page attached; each is
    // null once it went.
    gui::ComponentLink<PropertyFrame> m_frame;
    gui::ComponentLink<PropertyPage> m_page;
    vec2 m_textSize = vec2::ZERO;
    // The size while not selected.
    vec2 m_baseSize = vec2::ZERO;
};

} // namespace quillomard::gui_cs0
