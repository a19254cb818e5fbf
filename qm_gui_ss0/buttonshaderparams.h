// The parameter records of the button looks, shared by the text-button and
// the icon-button looks of one variant: opaque push (press and push styles),
// opaque toggle, translucent push and translucent toggle. Each chooses the
// drawing values for a button's present state, read through the button's
// public getters only; disabled wins over pressed and on, which win over hot
// (a disabled button is never hot). Colours are red, green, blue, alpha.
#pragma once

#include "mathtools/color.h"
#include "mathtools/vector2.h"

namespace quillomard::gui
{
class Button;
} // namespace quillomard::gui

namespace quillomard::gui_ss0
{

struct ShaderParams_Button_PushOpaque
{
    color4b frameColorDisabled = color4b::LIGHT_GRAY;
    color4b textColorDisabled = color4b::LIGHT_GRAY;
    color4b boxColorDisabled = color4b::GRAY;
    color4b frameColor = color4b::BLACK;
    color4b textColor = color4b::BLACK;
    color4b boxColorTop = color4b(128, 128, 128, 255);
    color4b boxColorBottom = color4b(192, 192, 192, 255);
    color4b frameColorPressed = color4b::BLACK;
    color4b boxColorTopPressed = color4b(64, 64, 64, 255);
    color4b boxColorBottomPressed = color4b(128, 128, 128, 255);
    // Style 0 only.
    color4b textColorPressed = color4b::YELLOW;
    color4b frameColorHot = color4b::YELLOW;
    // Box and content move by it while pressed, style 1 only.
    vec2 pressedOffset = vec2(1.0f, 1.0f);
    float frameWidth = 1.0f;
    float frameWidthHot = 2.0f;

    // text is also an icon's tint.
    void ChooseParams(const gui::Button& button, color4b& boxTop, color4b& boxBottom, color4b& text,
                      color4b& frame, vec2& offset) const;
};

// The frame width follows on and pressed alone, also while disabled; toggle
// looks never move.
struct ShaderParams_Button_ToggleOpaque
{
    // Also the frame's colour while disabled.
    color4b textColorDisabled = color4b(192, 192, 192, 255);
    color4b textColorDisabledOn = color4b(160, 160, 160, 255);
    color4b boxColorDisabled = color4b(128, 128, 128, 255);
    color4b boxColorDisabledOn = color4b(96, 96, 96, 255);
    color4b frameColor = color4b::BLACK;
    color4b textColor = color4b::BLACK;
    color4b textColorPressed = color4b::YELLOW;
    color4b textColorOn = color4b::YELLOW;
    color4b textColorOnPressed = color4b::BLACK;
    color4b boxColorTop = color4b(128, 128, 128, 255);
    color4b boxColorBottom = color4b(192, 192, 192, 255);
    color4b boxColorTopPressed = color4b(64, 64, 64, 255);
    color4b boxColorBottomPressed = color4b(128, 128, 128, 255);
    color4b boxColorTopOn = color4b(64, 64, 64, 255);
    color4b boxColorBottomOn = color4b(128, 128, 128, 255);
    color4b boxColorTopOnPressed = color4b(128, 128, 128, 255);
    color4b boxColorBottomOnPressed = color4b(192, 192, 192, 255);
    color4b frameColorHot = color4b::YELLOW;
    float frameWidth = 1.0f;
    float frameWidthPressed = 2.0f;
    float frameWidthOn = 2.0f;
    float frameWidthOnPressed = 1.0f;
    float frameWidthHot = 2.0f;

    void ChooseParams(const gui::Button& button, color4b& boxTop, color4b& boxBottom, color4b& text,
                      color4b& frame, float& frameWidth_) const;
};

// No box unless pressed or hot; the box takes the text colour with the
// alpha of the state.
struct ShaderParams_Button_PushTranslucent
{
    color4b colorDisabled = color4b::GRAY;
    color4b color = color4b::WHITE;
    color4b colorHot = color4b::YELLOW;
    unsigned char alphaPressed = 160;
    unsigned char alphaHot = 80;

    void ChooseParams(const gui::Button& button, color4b& text, color4b& box, bool& drawBox) const;
};

// Hot changes only the box; the text colour follows on and pressed.
struct ShaderParams_Button_ToggleTranslucent
{
    color4b colorDisabled = color4b::GRAY;
    color4b colorDisabledOn = color4b::LIGHT_GRAY;
    color4b color = color4b::WHITE;
    color4b colorPressed = color4b::YELLOW;
    color4b colorOn = color4b::YELLOW;
    color4b colorOnPressed = color4b::WHITE;
    color4b boxColor = color4b::YELLOW;
    unsigned char alphaPressed = 160;
    unsigned char alphaHot = 80;

    void ChooseParams(const gui::Button& button, color4b& text, color4b& box, bool& drawBox) const;
};

} // namespace quillomard::gui_ss0
