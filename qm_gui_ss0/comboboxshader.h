// The look of combo boxes and their panes. The box, the open button and the
// pane's scroll strips are framed boxes with a top-to-bottom gradient (the
// forward strip's mirrored), the pane a framed box with a left-to-right
// gradient; the open button shows an arrow pointing where the pane opens,
// the strips arrows pointing up and down. The box shows as much of the
// selected text as fits, and the whole of it in a popup while the widget
// asks for one; the pane shows its range of items, the selected one in its
// own colour and the hot one highlighted and whole, even beyond the pane.
// Every part takes its colours from the state of its own component. The
// texts come with their measures from the widget: nothing is measured here.
// Text is drawn only once the font is resolved, an arrow only once its
// tile's texture is; an unregistered tile texture makes the sync fail.
#pragma once

#include "gui/rectangle.h"
#include "gui/textmetrics.h"
#include "gui/tileparams.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/comboboxparts.h"
#include "mathtools/color.h"
#include "qm_gui_ss0/looktile.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_ComboBoxShader : public gui_cs0::ComboBox::Shader
{
public:
    // One area in one state: a box with a gradient and a frame.
    struct ParamBlockArea
    {
        // Left and right on the pane's background.
        color4b colorTop;
        color4b colorBottom;
        color4b colorFrame;
        // 0 draws no frame.
        float frameWidth;
    };

    // An arrow tile in one state: its tint, and the inset from its button.
    struct ParamBlockTile
    {
        color4b color;
        float inset;
    };

    // The entries of the record's arrays.
    enum eColor : unsigned int
    {
        e_c_text_disabled,
        e_c_text,
        e_c_text_hot,
        e_c_popup_text,
        e_c_popup_top,
        e_c_popup_bottom,
        e_c_pane_item_text,
        e_c_hot_item_left,
        e_c_hot_item_right,
        e_c_hot_item_text,
        // The selected item when it is not hot.
        e_c_selected_item_text,
        e_c_count
    };
    enum eArea : unsigned int
    {
        e_a_box_disabled,
        e_a_box,
        e_a_box_hot,
        e_a_pane,
        e_a_scroll_disabled,
        e_a_scroll,
        e_a_scroll_hot,
        e_a_scroll_pressed,
        e_a_button_disabled,
        e_a_button,
        e_a_button_hot,
        e_a_count
    };
    enum eTile : unsigned int
    {
        e_t_button_disabled,
        e_t_button,
        e_t_button_hot,
        e_t_scroll_disabled,
        e_t_scroll,
        e_t_scroll_hot,
        e_t_scroll_pressed,
        e_t_count
    };
    // The open button's arrow by where the pane opens, and the strips' arrows.
    enum eTileParams : unsigned int
    {
        e_tp_above,
        e_tp_below,
        e_tp_centered,
        e_tp_backward,
        e_tp_forward,
        e_tp_count
    };

    struct ShaderParams
    {
        color4b colors[e_c_count];
        ParamBlockArea areas[e_a_count];
        ParamBlockTile tiles[e_t_count];
        gui::TileParams tileParams[e_tp_count];

        // The box's text and area, and the open button's area and arrow, each
        // by its own component's state: disabled, else hot, else normal.
        // Without a button (deleted) its records are left as they are.
        void ChooseParams(const gui_cs0::ComboBox& comboBox, const gui_cs0::ComboBoxButton* button,
                          color4b& textColor, ParamBlockArea& boxArea, ParamBlockArea& buttonArea,
                          ParamBlockTile& buttonTile) const;
        // A scroll strip: disabled, else pressed, else hot, else normal.
        void ChooseParams(const gui_cs0::ComboBoxPaneButton& button, ParamBlockArea& area,
                          ParamBlockTile& tile) const;
        // A square as high as the strip less the tile's inset, centred in it.
        void CalcPaneTileRectangle(gui::Rectangle& out, const gui::Rectangle& in,
                                   const ParamBlockTile& tile) const;

        // The standard values, set in the source.
        ShaderParams();
    };

    explicit CS0_ComboBoxShader(const std::string& name = std::string(),
                                const ShaderParams& params = ShaderParams(),
                                const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_ComboBoxShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    // The tiles' textures are resolved again at the manager's next sync.
    void SetShaderParams(const ShaderParams& params);

    using gui_cs0::ComboBox::Shader::Shade;
    void Shade(const gui_cs0::ComboBoxPane& pane, gui::Renderer& renderer) const override;
    void Shade(const gui_cs0::ComboBox& comboBox, gui::Renderer& renderer) const override;

protected:
    bool CacheTileTextureHandles(gui::Manager& manager) override;
    void PostCacheTileTextureHandles() override;

private:
    // A framed box with a vertical gradient, top to bottom or mirrored.
    void DrawArea(gui::Renderer& renderer, const gui::Rectangle& box, const ParamBlockArea& area,
                  bool mirrored) const;
    // Nothing while the tile's texture is not resolved.
    void DrawTile(gui::Renderer& renderer, eTileParams which, const gui::Rectangle& area,
                  color4b colour) const;
    // The scroll strip of the button, at its height and y across the pane.
    void DrawScrollStrip(gui::Renderer& renderer, const gui_cs0::ComboBoxPaneButton& button,
                         float width, eTileParams arrow, bool mirrored) const;

    ShaderParams m_params;
    LookTile m_tiles[e_tp_count];
};

} // namespace quillomard::gui_ss0
