// One title of a menu bar, looked up as "cs0/MenuTitle": its text, as wide
// as the text measures with its look's font, and its pane (its only child),
// which drops down below the bar, left-aligned with the title.
//
// The titles of one bar share the menu state in two bits of their flag
// words, changed only by messages among them: "opened" (menu mode: all
// titles of a bar hold the same value) and "active" (the title whose pane
// shows; one at most). A title's pane shows exactly while it is opened and
// active. A left press on a title opens the menu with it active, or closes
// the open menu; in menu mode the pane follows the mouse to every enabled
// title it enters; an item chosen below a title closes the menu.
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui_cs0/glyphtext.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_cs0
{

class MenuBar;

class MenuTitle : public gui::Component
{
public:
    // What draws menu titles; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    // The bits of the flag word the titles of a bar share.
    static constexpr unsigned int kOpenedFlag = 1;
    static constexpr unsigned int kActiveFlag = 2;

    struct GeomParams
    {
        // Measured and drawn with.
        float textHeight = 20.0f;
        // Added to the pane's place below the bar.
        vec2 paneOffset = vec2(0.0f, -1.0f);
    };

    // Attached to the bar when one is given.
    MenuTitle(MenuBar* bar, const std::string& text);
    ~MenuTitle() override;
    MenuTitle(const MenuTitle&) = delete;
    MenuTitle& operator=(const MenuTitle&) = delete;

    // As the bar's last title.
    void AttachToMenuBar(MenuBar& bar);

    // UTF-8; the look draws its glyphs, one per character (utf8glyphs.h).
    const std::string& GetText() const { return m_text.GetText(); }
    void SetText(const std::string& text);
    const std::string& GetGlyphs() const { return m_text.GetGlyphs(); }

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

    // The flags of this title alone; the siblings hear nothing.
    void SetTitleOpened(bool opened) { SetFlagsOnOff(kOpenedFlag, opened); }
    bool IsTitleOpened() const { return IsFlagOn(kOpenedFlag) != 0; }
    void SetTitleActive(bool active) { SetFlagsOnOff(kActiveFlag, active); }
    bool IsTitleActive() const { return IsFlagOn(kActiveFlag) != 0; }

protected:
    // Without a look or its font the size stays as it was.
    void RecalcSize() override;
    void RecalcLayout() override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    bool OnMouseEnterExit(bool enter, bool overDirect, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    // Leaving menu mode always makes the title inactive as well.
    bool OnMsgFlagsOnOff(unsigned int flags, bool on) override;
    // An item was chosen below the title: the whole menu closes.
    bool OnMsgPreCommandExecute(unsigned int commandID) override;
    // The pane shows while the title is opened and active.
    void OnChangedFlags() override;

private:
    // This title becomes the only active one.
    void MakeActive();

    GeomParams m_geomParams;
    GlyphText m_text;
};

} // namespace quillomard::gui_cs0
