/*
 * Shows one registered font at a time as a square grid of its glyphs, with keys and a mouse button
 * to change what is seen. The font is held first as a name: ShowNextFont picks it and asks for a
 * recache, and CacheFontHandles turns it into m_font and, when the same object is a texture font,
 * m_fontTexture. DrawSelf chooses its drawing path by those two pointers, so they have to be set
 * together. Cell size takes a second path: SetGeomParams clamps it and reports the geometry dirty,
 * UpdateGeometryCache sizes the shared rectangles, and DrawSelf then only moves them from cell to
 * cell.
 */
#include "gui_cs0/fonttest.h"

#include "basetools/exception.h"
#include "basetools/stringutils.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "gui/font.h"
#include "gui/fonttexture.h"
#include "gui/manager.h"
#include "gui/renderer.h"
#include "gui/textmetrics.h"
#include "gui_cs0/tooltiprequery.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace quillomard::gui_cs0
{

namespace
{

constexpr unsigned int kGridCells = 16;
constexpr unsigned int kMaxGlyphs = kGridCells * kGridCells;
constexpr float kMinCellSize = 8.0f;
constexpr float kMaxCellSize = 48.0f;
constexpr unsigned int kNumBoxDisplayModes = 3;

// Written so that a NaN, which no comparison holds for, becomes the least size.
float ClampCellSize(float size)
{
    // The negated test sends NaN here; a plain size < kMinCellSize would be false for NaN and let
    // it through to the size and every position.
    if (!(size >= kMinCellSize))
        return kMinCellSize;
    return std::min(size, kMaxCellSize);
}

} // namespace

FontTest::FontTest()
{
    SetVisible(false);
    SetCanFocus(true);
    SetDefaultCommandArea(gui::e_ca_caption);
    SetGeomParams(GeomParams());
    SetDrawParams(DrawParams());
    SetBoxDisplayMode(BoxHide);
    SetDrawGrid(true);
    // The name is still empty here, so the search finds no match and the first registered font is
    // taken.
    ShowNextFont();
}

FontTest::~FontTest() = default;

// The cell size is clamped before the side is worked out, so the viewer and its cells agree: 32
// gives a side of 512, while 100 is cut to 48 and gives 768.
void FontTest::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    m_geomParams.cellSize = ClampCellSize(params.cellSize);
    const float side = static_cast<float>(kGridCells) * m_geomParams.cellSize;
    SetSize(side, side);
    ReportDirtyGeometry();
}

// The rectangles keep their own copies of the colours, so a change has to be passed on to each.
// Glyphs drawn as text take glyphColor straight from m_drawParams.
void FontTest::SetDrawParams(const DrawParams& params)
{
    m_drawParams = params;
    m_background.SetColor(m_drawParams.backgroundColor);
    m_cellRectangle.SetColor(m_drawParams.gridColor);
    m_monoBox.SetColor(m_drawParams.monoBoxColor);
    m_varPitchBox.SetColor(m_drawParams.varPitchBoxColor);
    m_glyph.SetColor(m_drawParams.glyphColor);
}

void FontTest::SetBoxDisplayMode(eBoxDisplayMode mode)
{
    // Falling back to BoxHide also closes the cycle for the right button: BoxVarPitch + 1 is 3,
    // which is not below 3.
    m_boxDisplayMode = mode < kNumBoxDisplayModes ? mode : BoxHide;
}

// Only the name changes at once. m_font still holds the earlier font, or null, until
// CacheFontHandles runs, which is why that method writes the tip text again.
void FontTest::ShowNextFont()
{
    m_fontName = GetNextRegisteredFontName();
    SetupToolTip();
    ResetToolTip();
    RequestFontRecache();
}

// With A, B and C registered, B gives C and C gives A; a name no longer listed also gives A, and a
// lone font gives itself.
std::string FontTest::GetNextRegisteredFontName() const
{
    std::vector<std::string> names;
    gui::Manager::Instance().GetRegisteredFontNames(names);
    if (names.empty())
        return m_fontName;
    const auto current = std::find(names.begin(), names.end(), m_fontName);
    if (current == names.end() || current + 1 == names.end())
        return names.front();
    return *(current + 1);
}

void FontTest::SetupToolTip()
{
    std::string className;
    std::string fontInfo;
    if (m_font != nullptr)
    {
        // typeid on the dereferenced pointer gives the class of the actual font object, not the
        // base class. It needs the null test above, since typeid throws for a dereferenced null
        // pointer.
        className = FormatClassName(typeid(*m_font));
        fontInfo = m_font->GetFamilyName() + ", " + ToString(m_font->GetNumGlyphs()) + " glyphs";
    }
    SetToolTipText(
        "FontName: " + m_fontName + "\nClassName: " + className + "\nFontInfo: " + fontInfo +
        "\nCellSize: " + ToString(m_geomParams.cellSize) +
        "\nCommands:\n Space - next font\n Esc - close\n NumPad-/+ - adjust "
        "cell-size\n G - toggle grid\n" +
        (m_fontTexture != nullptr ? " RMB - glyph boundaries [hide/monospace/varpitch]" : ""));
}

void FontTest::ResetToolTip()
{
    RequeryToolTip(*this);
}

void FontTest::OnFontListChanged(gui::Manager& manager)
{
    // The font held may have gone with the change (or have been replaced
    // under its name): what the name finds now, until the next caching.
    gui::FindFontByName(manager, m_fontName, m_font);
    m_fontTexture = dynamic_cast<const gui::FontTexture*>(m_font);
    // Stepping on happens only when the name finds nothing; a font replaced under the same name
    // stays the one shown.
    if (m_font == nullptr)
        ShowNextFont();
}

bool FontTest::CacheFontHandles(gui::Manager& manager)
{
    const bool found = gui::FindFontByName(manager, m_fontName, m_font);
    // The cast gives null both for a missing font and for one of another class. It has to follow
    // each lookup, or m_fontTexture would go on pointing at the previous font.
    m_fontTexture = dynamic_cast<const gui::FontTexture*>(m_font);
    SetupToolTip();
    return found;
}

void FontTest::UpdateGeometryCache()
{
    m_cell = vec2(m_geomParams.cellSize, m_geomParams.cellSize);
    m_background.Set(vec2::ZERO, GetSize());
    m_cellRectangle.Set(vec2::ZERO, m_cell);
    // The glyph rectangle takes its geometry from the cell rectangle, so that one must be set
    // first.
    m_glyph.CopyGeometryParamsFrom(m_cellRectangle);
}

// Reads m_font without a test, so callers must have ruled out null, as DrawSelf does at its start.
// The limit of 256 also keeps each code within an unsigned char.
unsigned int FontTest::NumGlyphsShown() const
{
    return std::min(m_font->GetNumGlyphs(), kMaxGlyphs);
}

void FontTest::DrawSelf(gui::Renderer& renderer)
{
    renderer.DrawRectangle(m_background);
    if (m_font == nullptr)
        return;
    const float cell = m_geomParams.cellSize;
    if (m_drawGrid)
    {
        for (unsigned int row = 0; row < kGridCells; ++row)
            for (unsigned int column = 0; column < kGridCells; ++column)
            {
                m_cellRectangle.SetPosition(static_cast<float>(column) * cell,
                                            static_cast<float>(row) * cell);
                renderer.DrawRectangleFrame(m_cellRectangle, 1.0f);
            }
    }
    if (m_fontTexture != nullptr)
    {
        const gui::FontTexture& texture = *m_fontTexture;
        // A texture with more tiles than the grid has cells is cut at 16 each way, so no tile is
        // drawn outside the viewer.
        const unsigned int rows = std::min(texture.GetNumTileRows(), kGridCells);
        const unsigned int columns = std::min(texture.GetNumTileColumns(), kGridCells);
        for (unsigned int row = 0; row < rows; ++row)
            for (unsigned int column = 0; column < columns; ++column)
            {
                // Tiles are asked for by row and then column, while positions take x, from the
                // column, before y.
                texture.GetTileCoords(static_cast<float>(row), static_cast<float>(column), m_glyph);
                m_glyph.SetPosition(static_cast<float>(column) * cell,
                                    static_cast<float>(row) * cell);
                renderer.DrawRectangle(texture, m_glyph);
            }
        if (m_boxDisplayMode == BoxHide)
            return;
        const float sx = GetSize().x;
        // Glyph boundaries come as fractions of the texture and are scaled to the area its tiles
        // cover. With 32-pixel cells, 16 tile rows cover 512 pixels and 8 rows cover 256, the half
        // height used here.
        const float sy = texture.GetNumTileRows() >= kGridCells ? GetSize().y : GetSize().y * 0.5f;
        const bool mono = m_boxDisplayMode == BoxMonospace;
        gui::RectangleC& box = mono ? m_monoBox : m_varPitchBox;
        for (unsigned int code = 0; code < NumGlyphsShown(); ++code)
        {
            float u0 = 0.0f, u1 = 0.0f, v0 = 0.0f, v1 = 0.0f;
            if (mono)
                texture.GetGlyphCoordsMono(static_cast<unsigned char>(code), u0, u1, v0, v1);
            else
                texture.GetGlyphCoords(static_cast<unsigned char>(code), u0, u1, v0, v1);
            // Set takes a position and a size, hence the differences: with sx at 512, u0 = 0.25
            // and u1 = 0.28125 give x = 128 and a width of 16.
            box.Set(sx * u0, sy * v0, sx * (u1 - u0), sy * (v1 - v0));
            renderer.DrawRectangleFrame(box, 1.0f);
        }
        return;
    }
    const gui::TextMetrics metrics(cell, false, false, 0.0f, 1.0f, 1.0f);
    gui::DrawTextParams params(m_drawParams.glyphColor, vec2::ZERO, metrics);
    const unsigned int rows = NumGlyphsShown() / kGridCells;
    for (unsigned int row = 0; row < rows; ++row)
        for (unsigned int column = 0; column < kGridCells; ++column)
        {
            // The code follows from the cell: row 4, column 1 gives 4 * 16 + 1 = 65, the letter A
            // in ASCII. A length of 1 is passed with it because a single char has no terminator.
            const char glyph = static_cast<char>(row * kGridCells + column);
            // Half of the width left over goes before the glyph: a 12-pixel glyph in a 32-pixel
            // cell starts 10 pixels in. The y position stays at the top of the row.
            params.position = vec2(static_cast<float>(column) * cell +
                                       (cell - m_font->CalcGlyphWidth(metrics, glyph)) * 0.5f,
                                   static_cast<float>(row) * cell);
            renderer.DrawText(*m_font, 1, &glyph, params);
        }
}

bool FontTest::OnMouseButton(bool down, eMouseButton button, bool, unsigned int repeatCount,
                             const vec2&)
{
    if (!down || button != MouseButton_Right || repeatCount != 0)
        return false;
    SetBoxDisplayMode(eBoxDisplayMode(m_boxDisplayMode + 1));
    ResetToolTip();
    return true;
}

bool FontTest::OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                                    bool& needCharacterData)
{
    DefaultProcessQueryFocus(byMouse, button, wantFocus, needCharacterData);
    // The default handling fills in both answers; returning true reports the query as handled
    // whatever they are.
    return true;
}

bool FontTest::OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char)
{
    if (!down)
        return false;
    const bool first = repeatCount == 0;
    switch (key)
    {
    case Key_Escape:
        // A viewer inside another component leaves Escape unhandled rather than hiding itself.
        if (!first || !IsTopLevel())
            return false;
        ShowTopLevel(false, true);
        return true;
    case Key_G:
        if (!first)
            return false;
        m_drawGrid = !m_drawGrid;
        return true;
    case Key_Space:
        if (!first)
            return false;
        ShowNextFont();
        return true;
    // Repeats are accepted here, unlike for the other keys, so holding the key keeps resizing. At
    // a limit the clamp in SetGeomParams undoes the step: 48 + 1 stays 48.
    case Key_NumSubtract:
    case Key_NumAdd:
    {
        GeomParams params = m_geomParams;
        params.cellSize += key == Key_NumAdd ? 1.0f : -1.0f;
        SetGeomParams(params);
        UpdateGeometry(true);
        SetupToolTip();
        ResetToolTip();
        return true;
    }
    default:
        return false;
    }
}

bool FontTest::OnQueryToolTipParams(gui::ToolTipParams& params)
{
    // The base class runs first so that the area set below is the one that stands. With the
    // position at 100, 100 and 32-pixel cells, the area starts at 84, 84.
    gui::Component::OnQueryToolTipParams(params);
    params.areaSize = vec2(m_geomParams.cellSize, m_geomParams.cellSize);
    params.areaPosition = params.position - params.areaSize * 0.5f;
    return true;
}

} // namespace quillomard::gui_cs0
