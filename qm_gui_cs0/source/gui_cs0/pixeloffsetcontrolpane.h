// A full-window overlay for calibrating the GUI renderer's pixel offset (the
// sub-pixel shift its back end gives every GUI vertex): a thin line along
// each window edge, and a small panel in the middle of the window with four
// arrow buttons, a close button and two labels showing the offset. Each
// arrow (button or arrow key, repeats included) moves the x or y offset of
// the manager's GUI renderer by the granularity, within [-1, 1]; the edge
// lines show when they are crisp. The pane keeps no offset of its own:
// without a GUI renderer the arrows do nothing and the labels read "?", and
// a new renderer refreshes them. Only the panel takes the mouse; the rest
// of the window lets it through. Close, the close button and Escape hide
// the pane; it starts hidden. Its look draws the panel and the lines from
// GetDrawRectangles; the buttons and labels draw with their own looks.
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui/rectangle.h"
#include "gui/tileparams.h"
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
class Label;

class PixelOffsetControlPane : public gui::Component
{
public:
    // What draws the pane; its looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        // The edge lines' thickness.
        float lineWidth = 1.0f;
        vec2 paneSize = vec2(120.0f, 120.0f);
        // The buttons' width and height, and the height of their rows.
        float buttonSize = 20.0f;
        float buttonIconSize = 16.0f;
        float labelTextHeight = 20.0f;
    };

    // The commands of the close and arrow buttons, and of their keys.
    enum eCommand : unsigned int
    {
        e_poc_close = 7,
        e_poc_x_minus = 14,
        e_poc_x_plus = 15,
        e_poc_y_minus = 16,
        e_poc_y_plus = 17,
    };

    // Hidden, with a granularity of 1/8 pixel.
    PixelOffsetControlPane();
    ~PixelOffsetControlPane() override;
    PixelOffsetControlPane(const PixelOffsetControlPane&) = delete;
    PixelOffsetControlPane& operator=(const PixelOffsetControlPane&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);
    // Within [0, 0.5]; a NaN gives 0.
    void SetPixelOffsetGranularity(float granularity);
    float GetPixelOffsetGranularity() const { return m_granularity; }

    // The pane's own look, the five buttons', the two labels'.
    void SetPOCPShaderNames(const std::string& pane, const std::string& buttons,
                            const std::string& labels);
    void SetPOCPSubcomponentToolTipText(const std::string& close, const std::string& arrows,
                                        const std::string& xLabel, const std::string& yLabel);
    void SetPOCPSubcomponentTileParams(const gui::TileParams& close, const gui::TileParams& xMinus,
                                       const gui::TileParams& xPlus, const gui::TileParams& yMinus,
                                       const gui::TileParams& yPlus);

    // In the pane's coordinates, from the last geometry pass: the panel, the
    // left, right, top and bottom edge lines.
    void GetDrawRectangles(gui::Rectangle& panel, gui::Rectangle& left, gui::Rectangle& right,
                           gui::Rectangle& top, gui::Rectangle& bottom) const;

protected:
    // Adds the steps to the GUI renderer's offset, each axis kept in [-1, 1].
    void SetupRendererPixelOffset(float dx, float dy);
    // The labels from the GUI renderer's offset ("+0.125"), "?" without one.
    void UpdatePixelOffsetText();

    void OnVideoRendererChanged(VideoRenderer* renderer) override;
    // As large as the window.
    void RecalcSize() override;
    // The panel in the middle of the window.
    void RecalcLayout() override;
    void UpdateGeometryCache() override;
    void OnWindowResize(unsigned int width, unsigned int height) override;
    bool HitTestSelf(const vec2& position) const override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    bool OnCommand(unsigned int commandID) override;
    bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                              bool& needCharacterData) override;
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character) override;

private:
    // Close, x minus, x plus, y minus, y plus; null for one deleted.
    std::array<IconButton*, 5> Buttons() const;

    // The parts; each is null once the application deleted it.
    gui::ComponentLink<gui::layouters::RowLayouter> m_layouter;
    gui::ComponentLink<IconButton> m_closeButton;
    gui::ComponentLink<IconButton> m_xMinusButton;
    gui::ComponentLink<IconButton> m_xPlusButton;
    gui::ComponentLink<IconButton> m_yMinusButton;
    gui::ComponentLink<IconButton> m_yPlusButton;
    gui::ComponentLink<Label> m_xLabel;
    gui::ComponentLink<Label> m_yLabel;
    GeomParams m_geomParams;
    float m_granularity = 0.125f;
    vec2 m_panelPosition = vec2::ZERO;
    gui::Rectangle m_panel{0.0f, 0.0f, 0.0f, 0.0f};
    gui::Rectangle m_leftLine{0.0f, 0.0f, 0.0f, 0.0f};
    gui::Rectangle m_rightLine{0.0f, 0.0f, 0.0f, 0.0f};
    gui::Rectangle m_topLine{0.0f, 0.0f, 0.0f, 0.0f};
    gui::Rectangle m_bottomLine{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace quillomard::gui_cs0
