// The looks of the menu widgets. The bar is a box with a gradient (brighter
// while active) and a frame that turns red while the dragged bar would dock
// if dropped. A title draws only its text, coloured by its state, on the bar
// behind it. A pane is a box with a left-to-right gradient and a frame; a
// separator a thin left-to-right gradient line. An item draws a highlight
// while it is hot, its text after the left mark column, and at most one mark
// tile: the check mark or the radio mark in the left column, or the submenu
// arrow in the right one. The text looks (title and item) draw nothing but
// the item's highlight while their font is not resolved; an item look whose
// mark tile textures are not all registered makes the manager's sync fail.
#pragma once

#include "gui/stdtiletextures.h"
#include "gui/textmetrics.h"
#include "gui/tileparams.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menupane.h"
#include "gui_cs0/menuseparator.h"
#include "gui_cs0/menutitle.h"
#include "mathtools/color.h"
#include "qm_gui_ss0/looktile.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_MenuBarShader : public gui_cs0::MenuBar::Shader
{
public:
    struct ShaderParams
    {
        color4b topColor = color4b(157, 185, 235, 255);
        color4b bottomColor = color4b(122, 150, 223, 255);
        color4b frameColor = color4b(157, 185, 235, 255);
        color4b topColorActive = color4b(61, 149, 255, 255);
        color4b bottomColorActive = color4b(0, 84, 227, 255);
        color4b frameColorActive = color4b(61, 149, 255, 255);
        // At rest, active or not; 0 draws no frame.
        float frameWidth = 1.0f;
        // While the bar is dragged.
        color4b frameColorMoving = color4b(0, 84, 227, 255);
        float frameWidthMoving = 1.0f;
        // While the dragged bar's corner lies in the dock sensor area.
        color4b frameColorDocking = color4b::RED;
        float frameWidthDocking = 1.0f;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_MenuBarShader(const std::string& name = std::string(),
                               const ShaderParams& params = ShaderParams());
    ~CS0_MenuBarShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

class CS0_MenuTitleShader : public gui_cs0::MenuTitle::Shader
{
public:
    struct ShaderParams
    {
        color4b textColorDisabled = color4b::DARK_GRAY;
        color4b textColor = color4b::BLACK;
        // The title whose pane shows.
        color4b textColorActive = color4b::WHITE;
        color4b textColorHot = color4b::RED;

        ShaderParams();
    };

    explicit CS0_MenuTitleShader(const std::string& name = std::string(),
                                 const ShaderParams& params = ShaderParams(),
                                 const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_MenuTitleShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

class CS0_MenuPaneShader : public gui_cs0::MenuPane::Shader
{
public:
    struct ShaderParams
    {
        color4b leftColor = color4b(61, 149, 255, 255);
        color4b rightColor = color4b(0, 84, 227, 255);
        color4b frameColor = color4b(61, 149, 255, 255);
        // 0 draws no frame.
        float frameWidth = 1.0f;

        ShaderParams();
    };

    explicit CS0_MenuPaneShader(const std::string& name = std::string(),
                                const ShaderParams& params = ShaderParams());
    ~CS0_MenuPaneShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

class CS0_MenuSeparatorShader : public gui_cs0::MenuSeparator::Shader
{
public:
    struct ShaderParams
    {
        color4b leftColor = color4b(61, 149, 255, 255);
        color4b rightColor = color4b::BLACK;
        // Left free at each end of the line.
        float marginX = 2.0f;
        // The line's thickness, centred in the separator's height.
        float lineWidth = 1.0f;

        ShaderParams();
    };

    explicit CS0_MenuSeparatorShader(const std::string& name = std::string(),
                                     const ShaderParams& params = ShaderParams());
    ~CS0_MenuSeparatorShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

class CS0_MenuItemShader : public gui_cs0::MenuItem::Shader
{
public:
    struct ShaderParams
    {
        color4b textColorDisabled = color4b::LIGHT_GRAY;
        color4b textColor = color4b::BLACK;
        color4b textColorHot = color4b::WHITE;
        // The highlight of the item under the mouse.
        color4b highlightLeftColor = color4b(0, 0, 255, 255);
        color4b highlightRightColor = color4b(0, 0, 128, 255);
        color4b markColorDisabled = color4b::LIGHT_GRAY;
        color4b markColor = color4b::BLACK;
        color4b markColorHot = color4b::WHITE;
        // Between a mark and its column, on every side.
        float markInset = 4.0f;
        gui::TileParams checkTile = gui::std_tile_textures::MakeTileParams(1);
        gui::TileParams radioTile = gui::std_tile_textures::MakeTileParams(2);
        gui::TileParams submenuTile = gui::std_tile_textures::MakeTileParams(4);

        ShaderParams();
    };

    explicit CS0_MenuItemShader(const std::string& name = std::string(),
                                const ShaderParams& params = ShaderParams(),
                                const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_MenuItemShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    // The mark tiles' textures are resolved again at the manager's next sync.
    void SetShaderParams(const ShaderParams& params);

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

protected:
    bool CacheTileTextureHandles(gui::Manager& manager) override;
    void PostCacheTileTextureHandles() override;

private:
    // By the tile records' order: check, radio, submenu.
    static constexpr unsigned int kNumMarks = 3;

    ShaderParams m_params;
    LookTile m_marks[kNumMarks];
};

} // namespace quillomard::gui_ss0
