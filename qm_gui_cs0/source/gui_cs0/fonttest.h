// A viewer of the GUI fonts registered with the manager: the glyphs of one
// font in a grid of 16 x 16 square cells over a background. A font texture
// shows its glyph tiles and, on request, the glyph boundaries it holds for
// monospaced or for proportional text; any other font draws each glyph as a
// text centred in its cell. Space steps to the next registered font (around
// the list), the number pad's minus and plus shrink and grow the cells
// (8 to 48 pixels), G switches the grid, the right button cycles the
// boundaries shown, Escape closes a top-level viewer; a drag anywhere moves
// it. It follows the font list: a font that leaves it makes the viewer step
// on. It draws itself and names no look; it starts hidden. Glyph codes stop
// at the 256 a cell grid holds, whatever a font reports.
#pragma once

#include "gui/component.h"
#include "gui/rectangle.h"
#include "mathtools/color.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui
{
class Font;
class FontTexture;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

class FontTest : public gui::Component
{
public:
    struct GeomParams
    {
        // Within 8 to 48.
        float cellSize = 32.0f;
    };

    struct DrawParams
    {
        color4b backgroundColor = color4b(0, 0, 128, 255);
        color4b gridColor = color4b(128, 128, 128, 255);
        color4b monoBoxColor = color4b::RED;
        color4b varPitchBoxColor = color4b::GREEN;
        // The tint of the glyph tiles and the colour of glyphs drawn as text.
        color4b glyphColor = color4b::WHITE;
    };

    // The glyph boundaries shown over a font texture.
    enum eBoxDisplayMode : unsigned int
    {
        BoxHide = 0,
        BoxMonospace = 1,
        BoxVarPitch = 2,
    };

    // Hidden, showing the first registered font.
    FontTest();
    ~FontTest() override;
    FontTest(const FontTest&) = delete;
    FontTest& operator=(const FontTest&) = delete;

    // Sizes the viewer to 16 cells each way.
    void SetGeomParams(const GeomParams& params);
    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetDrawParams(const DrawParams& params);
    const DrawParams& GetDrawParams() const { return m_drawParams; }
    // A value that names no mode gives BoxHide.
    void SetBoxDisplayMode(eBoxDisplayMode mode);
    eBoxDisplayMode GetBoxDisplayMode() const { return m_boxDisplayMode; }
    void SetDrawGrid(bool draw) { m_drawGrid = draw; }
    bool GetDrawGrid() const { return m_drawGrid; }
    // The next registered font, resolved at the manager's next sync.
    void ShowNextFont();
    const std::string& GetFontName() const { return m_fontName; }
    // Null while the name is empty or not resolved yet.
    const gui::Font* GetFont() const { return m_font; }

protected:
    // In the manager's order, after the current one and around the list; the
    // first when the current one is not in it; the current one for an empty list.
    std::string GetNextRegisteredFontName() const;
    void SetupToolTip();
    // Asks the tool tip again while the mouse is on the viewer.
    void ResetToolTip();

    void OnFontListChanged(gui::Manager& manager) override;
    bool CacheFontHandles(gui::Manager& manager) override;
    void UpdateGeometryCache() override;
    void DrawSelf(gui::Renderer& renderer) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                              bool& needCharacterData) override;
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character) override;
    // The tip belongs to a cell-sized square around the mouse.
    bool OnQueryToolTipParams(gui::ToolTipParams& params) override;

private:
    // The glyph codes the grid shows.
    unsigned int NumGlyphsShown() const;

    GeomParams m_geomParams;
    DrawParams m_drawParams;
    eBoxDisplayMode m_boxDisplayMode = BoxHide;
    bool m_drawGrid = true;
    std::string m_fontName;
    const gui::Font* m_font = nullptr;
    const gui::FontTexture* m_fontTexture = nullptr;
    vec2 m_cell = vec2::ZERO;
    gui::RectangleC m_background{0.0f, 0.0f, 0.0f, 0.0f};
    gui::RectangleC m_cellRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    gui::RectangleC m_monoBox{0.0f, 0.0f, 0.0f, 0.0f};
    gui::RectangleC m_varPitchBox{0.0f, 0.0f, 0.0f, 0.0f};
    gui::RectangleCT m_glyph{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace quillomard::gui_cs0
