// The look of scroll bars: the whole bar in one draw, from the bar's draw
// rectangles and the states of the bar and its parts. Track, thumb and the
// two buttons are boxes with a gradient across the bar (top to bottom on a
// horizontal bar, left to right on a vertical one), each framed unless its
// frame width is 0, and each button shows its arrow tile inset from its
// edges. Nothing is drawn until all four tiles' textures are resolved; a
// tile whose texture is not registered makes the manager's sync fail.
#pragma once

#include "gui/stdtiletextures.h"
#include "gui/tileparams.h"
#include "gui_cs0/scrollbar.h"
#include "mathtools/color.h"
#include "qm_gui_ss0/looktile.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_ScrollBarShader : public gui_cs0::ScrollBar::Shader
{
public:
    // One area (track, thumb or button) in one state.
    struct ParamBlockArea
    {
        // The top of a horizontal bar's areas, the left of a vertical one's.
        color4b colorStart;
        color4b colorEnd;
        color4b frameColor;
        // 0 draws no frame.
        float frameWidth = 0.0f;
    };

    // A button's arrow in one state.
    struct ParamBlockTile
    {
        color4b color;
        // From each edge of the button to the arrow.
        float inset = 0.0f;
    };

    struct ShaderParams
    {
        ParamBlockArea barDisabled = {color4b::LIGHT_GRAY, color4b::LIGHT_GRAY, color4b::DARK_GRAY,
                                      1.0f};
        ParamBlockArea bar = {kGreenLight, kGreenDark, color4b::BLACK, 1.0f};
        ParamBlockArea barFocused = {kGreenLight, kGreenDark, color4b::BLACK, 1.0f};
        ParamBlockArea barHot = {kGreenLight, kGreenDark, color4b::BLACK, 1.0f};
        ParamBlockArea thumbDisabled = {color4b::LIGHT_GRAY, color4b::LIGHT_GRAY,
                                        color4b::DARK_GRAY, 1.0f};
        ParamBlockArea thumb = {kBlueLight, kBlueDark, color4b::BLACK, 1.0f};
        ParamBlockArea thumbHot = {kBlueHotLight, kBlueHotDark, color4b::BLUE, 1.0f};
        ParamBlockArea thumbGrabbed = {kBlueHotLight, kBlueHotDark, color4b::RED, 2.0f};
        ParamBlockArea buttonDisabled = {color4b::LIGHT_GRAY, color4b::LIGHT_GRAY,
                                         color4b::DARK_GRAY, 1.0f};
        ParamBlockArea button = {kBlueLight, kBlueDark, color4b::BLACK, 1.0f};
        ParamBlockArea buttonHot = {kBlueHotLight, kBlueHotDark, color4b::BLUE, 1.0f};
        ParamBlockArea buttonPressed = {kBlueHotLight, kBlueHotDark, color4b::RED, 2.0f};
        ParamBlockTile arrowDisabled = {color4b::DARK_GRAY, 2.0f};
        ParamBlockTile arrow = {color4b::WHITE, 2.0f};
        ParamBlockTile arrowHot = {color4b::WHITE, 2.0f};
        ParamBlockTile arrowPressed = {color4b::WHITE, 3.0f};
        // The standard arrow tile, turned to point up, down, left and right.
        gui::TileParams tileVerticalBackward = gui::std_tile_textures::MakeTileParams(5);
        gui::TileParams tileVerticalForward = gui::std_tile_textures::MakeTileParams(6);
        gui::TileParams tileHorizontalBackward = gui::std_tile_textures::MakeTileParams(3);
        gui::TileParams tileHorizontalForward = gui::std_tile_textures::MakeTileParams(4);

        void ChooseParams(const gui_cs0::ScrollBar& scrollBar, ParamBlockArea& barArea,
                          ParamBlockArea& thumbArea, ParamBlockArea& backwardArea,
                          ParamBlockTile& backwardArrow, ParamBlockArea& forwardArea,
                          ParamBlockTile& forwardArrow) const;
        void ChooseParams(const gui_cs0::ScrollBarButton& button, ParamBlockArea& area,
                          ParamBlockTile& arrow) const;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();

    private:
        static constexpr color4b kGreenLight = color4b(0, 192, 0, 255);
        static constexpr color4b kGreenDark = color4b(0, 128, 0, 255);
        static constexpr color4b kBlueLight = color4b(157, 185, 235, 255);
        static constexpr color4b kBlueDark = color4b(122, 150, 223, 255);
        static constexpr color4b kBlueHotLight = color4b(61, 149, 255, 255);
        static constexpr color4b kBlueHotDark = color4b(0, 84, 227, 255);
    };

    explicit CS0_ScrollBarShader(const std::string& name = std::string(),
                                 const ShaderParams& params = ShaderParams());
    ~CS0_ScrollBarShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    // The tiles' textures are resolved again at the manager's next sync.
    void SetShaderParams(const ShaderParams& params);

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

protected:
    bool CacheTileTextureHandles(gui::Manager& manager) override;
    void PostCacheTileTextureHandles() override;

private:
    // The arrows by the tile records' order: vertical backward and forward,
    // horizontal backward and forward.
    static constexpr unsigned int kNumArrows = 4;

    ShaderParams m_params;
    LookTile m_arrows[kNumArrows];
};

} // namespace quillomard::gui_ss0
