// A window inside the GUI: a top-level component with a title bar, a border
// and a work area for content, and in the title bar up to three control
// buttons (maximize or restore, and close) laid out from the right. The
// title bar moves the frame; the edges and corners resize it while it is
// resizable. Close (command 7, the close button or the close key, Escape)
// hides it; maximize and restore (commands 5 and 6, their buttons or the
// maximize key, F12) switch it between the whole application window and its
// earlier place, only while it is resizable and maximize/restore is enabled.
// Keys act on their first press only. The frame starts hidden; its look is
// "cs0/TopLevelFrame", its buttons' "cs0/TopLevelFrame/IconButton.FrameControl.Push".
//
// Derived frames place their content in the work area (CalcTLFWorkArea...)
// and hear of the frame's events through four hooks.
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui/rectangle.h"
#include "gui/tileparams.h"
#include "gui_cs0/glyphtext.h"
#include "mathtools/vector2.h"

#include <array>
#include <string>

namespace quillomard::gui::layouters
{
class RowLayouter;
} // namespace quillomard::gui::layouters

namespace quillomard::gui_cs0
{

class IconButton;

class TopLevelFrame : public gui::Component
{
public:
    // What draws top-level frames (and dialogs and tool bars); their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        // Edges and corners resize; maximize and restore are allowed.
        bool resizable = false;
        // Raised to the frame size; maxSize is raised to minSize.
        vec2 minSize = vec2(250.0f, 100.0f);
        // Not while maximized.
        vec2 maxSize = vec2(640.0f, 480.0f);
        float titleHeight = 28.0f;
        float titleTextHeight = 20.0f;
        float titleTextX = 4.0f;
        // Left, right and at the bottom; the title bar is the top edge.
        float borderWidth = 4.0f;
        // How deep the resize zone reaches in from each edge.
        float resizeBorder = 4.0f;
        // How far the corner zones reach along the edges: x along the top and
        // bottom, y along the left and right.
        vec2 resizeCorner = vec2(20.0f, 20.0f);
        // Around the work area, inside the border and below the title bar.
        float workMarginX = 8.0f;
        float workMarginTop = 8.0f;
        float workMarginBottom = 8.0f;
        // Right of the last control button.
        float controlsMarginRight = 4.0f;
        // Before the close button when maximize or restore shows too.
        float controlsSpacing = 2.0f;
        float controlSize = 18.0f;
        float controlIconSize = 16.0f;
    };

    explicit TopLevelFrame(const std::string& title = "TopLevelFrame");
    ~TopLevelFrame() override;
    TopLevelFrame(const TopLevelFrame&) = delete;
    TopLevelFrame& operator=(const TopLevelFrame&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    // Keeps the limits raised as GeomParams says (GetGeomParams returns them
    // so) and clamps the size into them: the frame's size, or while maximized
    // the size it returns to.
    void SetGeomParams(const GeomParams& params);
    // Default geometry with resizable as given: every other value is back
    // at its default.
    void SetResizable(bool resizable);

    // UTF-8; the look draws its glyphs, one per character (utf8glyphs.h).
    void SetTitleText(const std::string& text);
    const std::string& GetTitleText() const { return m_title.GetText(); }
    const std::string& GetTitleGlyphs() const { return m_title.GetGlyphs(); }
    bool IsTitleVisible() const { return m_titleVisible; }
    // Where the look draws the title, from the last geometry pass.
    const vec2& GetTitleOffset() const { return m_titleOffset; }

    bool IsMaximized() const { return m_maximized; }
    // Maximized: the manager's window size at (0, 0), without the size limits.
    // Restored: the place it had before, its size clamped to the limits. A
    // frame that is not resizable is only ever restored.
    void SetMaximized(bool maximized);
    // While maximized, the position to return to.
    void SetPositionTopLevelFrame(const vec2& position);
    void SetPositionTopLevelFrame(float x, float y) { SetPositionTopLevelFrame(vec2(x, y)); }

    // The frame's own look, and the look of all three control buttons.
    void SetTLFShaderNames(const std::string& frame, const std::string& controls);
    void SetTLFSubcomponentLayout(bool titleVisible, bool maximizeRestoreEnabled,
                                  bool closeButtonEnabled);
    void SetTLFSubcomponentToolTipText(const std::string& close, const std::string& maximize,
                                       const std::string& restore);
    void SetTLFSubcomponentTileParams(const gui::TileParams& close, const gui::TileParams& maximize,
                                      const gui::TileParams& restore);
    void SetCloseFrameOnKey(bool onKey, eKey key);
    void SetMaximizeRestoreFrameOnKey(bool onKey, eKey key);
    eKey GetCloseKey() const { return m_closeKey; }
    eKey GetMaximizeRestoreKey() const { return m_maximizeRestoreKey; }

    // From the geometry parameters and the current size: the border and title
    // bar (frame size), the inside of the border (main area), and the work
    // area within the margins.
    vec2 CalcTLFFrameSize() const;
    vec2 CalcTLFWorkAreaFrameSize() const;
    vec2 CalcTLFMainAreaOffset() const;
    vec2 CalcTLFMainAreaSize() const;
    vec2 CalcTLFWorkAreaOffset() const;
    vec2 CalcTLFWorkAreaSize() const;
    // The area's size and its four corners.
    void CalcTLFMainArea(vec2& size, vec2& topLeft, vec2& topRight, vec2& bottomLeft,
                         vec2& bottomRight) const;
    void CalcTLFWorkArea(vec2& size, vec2& topLeft, vec2& topRight, vec2& bottomLeft,
                         vec2& bottomRight) const;

protected:
    // The title bar's row: derived frames add cells to it in
    // OnTLFControlsLayouterUpdate, which runs only while the row lives; once
    // the application deleted it, asking for it throws InvalidUsageException.
    gui::layouters::RowLayouter& GetTLFControlsLayouter();
    // Maximize shows while restored, restore while maximized, both only while
    // the frame may maximize; then the title bar's row is built again.
    void UpdateMaximizeRestoreButtonVisibility();
    // The visible buttons right-aligned in the title bar: maximize or
    // restore, the spacing, close, the right margin. Nothing once the
    // application deleted the row; a button it deleted is left out.
    void BuildLayout();

    void RecalcLayout() override;
    void UpdateGeometryCache() override;
    // A maximized frame follows the window's size; another keeps its title
    // bar in the work area (workarea.h) after its automatic position rule.
    void OnWindowResize(unsigned int width, unsigned int height) override;
    // Client while maximized; the caption (title bar) or client while not
    // resizable; else the edges and corners first.
    gui::eCommandArea HitTestCommandAreaSelf(const vec2& position) override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    bool OnCommand(unsigned int commandID) override;
    // Moved by the caption with the left button; resized only while resizable.
    bool OnGeometryUpdateByManager(bool& confirm, gui::eGeometryUpdateEvent event,
                                   gui::eCommandArea area, eMouseButton button,
                                   const vec2& newPosition, const vec2& newSize) override;
    bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                              bool& needCharacterData) override;
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character) override;

    // After every rebuild of the title bar's row.
    virtual void OnTLFControlsLayouterUpdate();
    // After the frame hid itself on command 7.
    virtual void OnFrameClose();
    // After the frame maximized (restored) itself on command 5 (6).
    virtual void OnFrameMaximize();
    virtual void OnFrameRestore();

private:
    bool CanMaximizeRestore() const { return m_geomParams.resizable && m_maximizeRestoreEnabled; }
    // Close, maximize, restore; null for one deleted.
    std::array<IconButton*, 3> Controls() const;

    // The parts; each is null once the application deleted it.
    gui::ComponentLink<gui::layouters::RowLayouter> m_controlsLayouter;
    gui::ComponentLink<IconButton> m_closeButton;
    gui::ComponentLink<IconButton> m_maximizeButton;
    gui::ComponentLink<IconButton> m_restoreButton;
    GeomParams m_geomParams;
    GlyphText m_title;
    bool m_titleVisible = true;
    bool m_maximizeRestoreEnabled = true;
    bool m_closeButtonEnabled = true;
    bool m_closeOnKey = true;
    eKey m_closeKey = eKey(0);
    bool m_maximizeRestoreOnKey = true;
    eKey m_maximizeRestoreKey = eKey(0);
    bool m_maximized = false;
    gui::Rectangle m_captionArea{0.0f, 0.0f, 0.0f, 0.0f};
    vec2 m_titleOffset = vec2::ZERO;
    vec2 m_restoreSize;
    vec2 m_restorePosition;
};

} // namespace quillomard::gui_cs0
