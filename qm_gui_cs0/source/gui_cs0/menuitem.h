// One entry of a menu pane that sends a command when chosen, looked up as
// "cs0/MenuItem": a plain command item, a check item whose check mark
// toggles when chosen, or a radio item selected within its group id among
// the items of its pane. An item whose child is a pane is a submenu item:
// always plain, without marks; hovering it opens its submenu and closes the
// submenus of its siblings.
//
// The marks are two bits of the item's flag word, "on" and "selected", set
// by messages among the items. Choosing an item (releasing the left button
// on an enabled item without a submenu) first sets its mark, then closes the
// whole menu (a pre-command notice to its pane), then sends the command, so
// that the target sees the new mark and a closed menu. The item is as wide
// as its text plus a mark column, margin and spacing on each side.
#pragma once

#include "gui/baseshader.h"
#include "gui/commandsender.h"
#include "gui/component.h"
#include "gui_cs0/glyphtext.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_cs0
{

class MenuPane;

class MenuItem : public gui::Component, public gui::CommandSender
{
public:
    // What draws menu items; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    enum eStyle : unsigned int
    {
        e_s_command = 0,
        e_s_check = 1,
        e_s_radio = 2,
    };

    // The bits of the flag word that carry the marks.
    static constexpr unsigned int kOnFlag = 1;
    static constexpr unsigned int kSelectedFlag = 2;

    struct GeomParams
    {
        // Measured and drawn with.
        float textHeight = 20.0f;
        float height = 24.0f;
        // Between each side of the item and its mark column.
        float marginX = 1.0f;
        // Between a mark column and the text.
        float spacingX = 2.0f;
        // The left column holds the check or radio mark, the right one the
        // submenu mark.
        float markWidth = 20.0f;
        // Added to the submenu's place at the pane's right edge.
        vec2 subPaneOffset = vec2(-1.0f, 0.0f);
    };

    // Attached to the pane when one is given; both marks off.
    MenuItem(MenuPane* pane = nullptr, gui::MessageHandler* target = nullptr,
             unsigned int commandID = 0, const std::string& text = "MenuItem",
             eStyle style = e_s_command, unsigned int groupID = 0);
    ~MenuItem() override;
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // As the pane's last entry.
    void AttachTo(MenuPane& pane);

    // UTF-8; the look draws its glyphs, one per character (utf8glyphs.h).
    const std::string& GetText() const { return m_text.GetText(); }
    void SetText(const std::string& text);
    const std::string& GetGlyphs() const { return m_text.GetGlyphs(); }

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

    // A submenu item stays plain; either way both marks go off.
    void SetStyle(eStyle style);
    eStyle GetStyle() const { return m_style; }
    void SetGroupID(unsigned int groupID) { m_groupID = groupID; }
    unsigned int GetGroupID() const { return m_groupID; }

    bool IsOn() const { return IsFlagOn(kOnFlag) != 0; }
    bool IsSelected() const { return IsFlagOn(kSelectedFlag) != 0; }
    // The item's own mark: a check item without a submenu takes it, any
    // other item clears both marks. The other items hear nothing.
    void SetOn(bool on);
    void SetSelected(bool selected);
    void Select() { SetSelected(true); }

protected:
    // A submenu makes the item plain.
    void OnAttachedChild(gui::Component& child) override;
    // Without a look or its font the size stays as it was.
    void RecalcSize() override;
    // The submenu at the pane's right edge, level with the item.
    void RecalcLayout() override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    bool OnMouseEnterExit(bool enter, bool overDirect, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    bool OnMsgOnOff(bool on) override;
    bool OnMsgSelect(bool select, unsigned int groupID) override;

private:
    void SetMarks(bool on, bool selected);

    GeomParams m_geomParams;
    GlyphText m_text;
    eStyle m_style;
    unsigned int m_groupID;
};

} // namespace quillomard::gui_cs0
