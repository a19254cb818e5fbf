// A small floating information panel: a top-level, translucent box with a
// title and a close button in its top-right corner. By default the title
// always shows and the close button only while the mouse is over the pane.
// The whole pane is its caption: a left drag anywhere moves it, and a left
// double click docks it (puts it back where its automatic position rule
// places it, as a window resize does). Close (command 7, the close button or
// the close key, Escape, on its first press) hides it. The pane starts
// hidden; its look is "cs0/TopLevelPane", its close button's
// "cs0/TopLevelPane/IconButton.PaneControl".
//
// Derived panes draw their content themselves below CalcTLPMainArea's top,
// with the pane's own text attributes and the font the pane resolves from
// them (none while their font name is empty, as after construction).
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui/textmetrics.h"
#include "gui/tileparams.h"
#include "gui_cs0/glyphtext.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui
{
class Font;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

class IconButton;

class TopLevelPane : public gui::Component
{
public:
    // What draws top-level panes; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        float titleTextHeight = 16.0f;
        vec2 titleOffset = vec2::ZERO;
        // From the pane's top-right corner, x leftwards and y downwards.
        vec2 closeOffset = vec2::ZERO;
        float closeSize = 14.0f;
        float closeIconSize = 12.0f;
    };

    explicit TopLevelPane(const std::string& title = "TopLevelPane");
    ~TopLevelPane() override;
    TopLevelPane(const TopLevelPane&) = delete;
    TopLevelPane& operator=(const TopLevelPane&) = delete;

    // What derived panes draw their content with: the standard font,
    // monospaced, 16 high.
    static gui::TextAttributes DefaultTextAttributes();
    // The font is resolved again at the manager's next sync.
    void SetTextAttributes(const gui::TextAttributes& attributes);
    const gui::TextAttributes& GetTextAttributes() const { return m_textAttributes; }

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

    // UTF-8; the look draws its glyphs, one per character (utf8glyphs.h).
    void SetTitleText(const std::string& text);
    const std::string& GetTitleText() const { return m_title.GetText(); }
    const std::string& GetTitleGlyphs() const { return m_title.GetGlyphs(); }
    // Whether the look draws the title now.
    bool IsTitleVisible() const { return m_titleVisible; }

    // The pane's own look and its close button's.
    void SetTLPShaderNames(const std::string& pane, const std::string& closeButton);
    // Applied at once: the title shows when enabled and (the mouse is over the
    // pane or it need not be); so does the close button.
    void SetTLPSubcomponentLayout(bool titleEnabled, bool titleOnlyWhenMouseOver,
                                  bool closeButtonEnabled, bool closeOnlyWhenMouseOver);
    void SetTLPSubcomponentToolTipText(const std::string& close);
    void SetTLPSubcomponentTileParams(const gui::TileParams& close);
    void SetClosePaneOnKey(bool onKey, eKey key);

    // Below the title and the close button: the top and the height left.
    void CalcTLPMainArea(float& top, float& height) const;

protected:
    // Null while the font name is empty or not resolved.
    const gui::Font* GetFont() const { return m_font; }

    bool CacheFontHandles(gui::Manager& manager) override;
    // The close button in the top-right corner, moved in by closeOffset.
    void RecalcLayout() override;
    // Everywhere the caption: the pane moves, and is never resized by the mouse.
    gui::eCommandArea HitTestCommandAreaSelf(const vec2& position) override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    bool OnCommand(unsigned int commandID) override;
    // As the mouse leaving.
    bool OnDeactivate(bool byMouse) override;
    bool OnMouseEnterExit(bool enter, bool overDirect, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                              bool& needCharacterData) override;
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character) override;
    // Opening, the pane comes wholly into the work area (workarea.h) where
    // it fits.
    void OnChangedVisible() override;
    // The automatic position rule, then wholly into the work area where the
    // pane fits.
    void OnWindowResize(unsigned int width, unsigned int height) override;

    // Where the automatic position rule puts the pane in the window as it is
    // now (OnWindowResize); on a left double click.
    virtual void OnPaneDock();
    // When the pane became visible.
    virtual void OnPaneOpened();
    // After command 7 hid the pane.
    virtual void OnPaneClosed();

private:
    // What shows only while the mouse is over the pane hides.
    void HideMouseOverParts();

    // Null once the application deleted it.
    gui::ComponentLink<IconButton> m_closeButton;
    GeomParams m_geomParams;
    gui::TextAttributes m_textAttributes;
    GlyphText m_title;
    bool m_titleEnabled = true;
    bool m_titleOnlyWhenMouseOver = false;
    bool m_closeButtonEnabled = true;
    bool m_closeOnlyWhenMouseOver = true;
    bool m_closeOnKey = true;
    eKey m_closeKey = eKey(0);
    bool m_titleVisible = true;
    const gui::Font* m_font = nullptr;
};

} // namespace quillomard::gui_cs0
