/*
 * Turns a button's state into the colours, offsets and frame widths its look draws with. The
 * opaque records pick a row from constant tables of member pointers and copy the colours it names
 * out of the record, so the tables hold no colours and serve records with changed values too. The
 * translucent records work out a text colour first and then share one helper for the box behind
 * it.
 */
#include "qm_gui_ss0/buttonshaderparams.h"

#include "gui/button.h"

namespace quillomard::gui_ss0
{

namespace
{

// One state's colours as pointers to members of Params; they give a colour only together with a
// record, in ApplyRow.
template <typename Params>
struct ColourRow
{
    color4b Params::*boxTop;
    color4b Params::*boxBottom;
    color4b Params::*text;
    color4b Params::*frame;
};

using PushOpaque = ShaderParams_Button_PushOpaque;
using ToggleOpaque = ShaderParams_Button_ToggleOpaque;

// Enabled and not pressed, enabled and pressed, disabled.
constexpr ColourRow<PushOpaque> kPushOpaqueRows[] = {
    {&PushOpaque::boxColorTop, &PushOpaque::boxColorBottom, &PushOpaque::textColor,
     &PushOpaque::frameColor},
    {&PushOpaque::boxColorTopPressed, &PushOpaque::boxColorBottomPressed, &PushOpaque::textColor,
     &PushOpaque::frameColorPressed},
    {&PushOpaque::boxColorDisabled, &PushOpaque::boxColorDisabled, &PushOpaque::textColorDisabled,
     &PushOpaque::frameColorDisabled},
};

// Enabled rows by [on][pressed], disabled rows by [on].
constexpr ColourRow<ToggleOpaque> kToggleOpaqueRows[2][2] = {
    {{&ToggleOpaque::boxColorTop, &ToggleOpaque::boxColorBottom, &ToggleOpaque::textColor,
      &ToggleOpaque::frameColor},
     {&ToggleOpaque::boxColorTopPressed, &ToggleOpaque::boxColorBottomPressed,
      &ToggleOpaque::textColorPressed, &ToggleOpaque::frameColor}},
    {{&ToggleOpaque::boxColorTopOn, &ToggleOpaque::boxColorBottomOn, &ToggleOpaque::textColorOn,
      &ToggleOpaque::frameColor},
     {&ToggleOpaque::boxColorTopOnPressed, &ToggleOpaque::boxColorBottomOnPressed,
      &ToggleOpaque::textColorOnPressed, &ToggleOpaque::frameColor}},
};
// Pressed has no index here, as it changes no colour while disabled. Box top and bottom name the
// same member, which makes the gradient a flat colour.
constexpr ColourRow<ToggleOpaque> kToggleOpaqueDisabledRows[2] = {
    {&ToggleOpaque::boxColorDisabled, &ToggleOpaque::boxColorDisabled,
     &ToggleOpaque::textColorDisabled, &ToggleOpaque::textColorDisabled},
    {&ToggleOpaque::boxColorDisabledOn, &ToggleOpaque::boxColorDisabledOn,
     &ToggleOpaque::textColorDisabledOn, &ToggleOpaque::textColorDisabledOn},
};
// By [on][pressed].
constexpr float ToggleOpaque::*kToggleOpaqueFrameWidths[2][2] = {
    {&ToggleOpaque::frameWidth, &ToggleOpaque::frameWidthPressed},
    {&ToggleOpaque::frameWidthOn, &ToggleOpaque::frameWidthOnPressed},
};

template <typename Params>
void ApplyRow(const Params& params, const ColourRow<Params>& row, color4b& boxTop,
              color4b& boxBottom, color4b& text, color4b& frame)
{
    boxTop = params.*row.boxTop;
    boxBottom = params.*row.boxBottom;
    text = params.*row.text;
    frame = params.*row.frame;
}

// The translucent box: the colour with the alpha of the state, drawn only
// while pressed or hot.
void ChooseTranslucentBox(const gui::Button& button, unsigned char alphaPressed,
                          unsigned char alphaHot, color4b& box, bool& drawBox)
{
    drawBox = button.IsPressed() || button.IsHot();
    if (button.IsPressed())
        box.alpha = alphaPressed;
    else if (button.IsHot())
        box.alpha = alphaHot;
}

} // namespace

void ShaderParams_Button_PushOpaque::ChooseParams(const gui::Button& button, color4b& boxTop,
                                                  color4b& boxBottom, color4b& text, color4b& frame,
                                                  vec2& offset) const
{
    const bool pressed = button.IsPressed();
    // Only the style that commands at release moves; the style that commands at press shows the
    // press by its text colour instead, set below.
    offset = pressed && button.GetStyle() == gui::Button::e_s_command_at_release ? pressedOffset
                                                                                 : vec2::ZERO;
    // The row numbers must match the order of kPushOpaqueRows: a disabled button takes row 2 even
    // while pressed.
    const unsigned int row = !button.IsEnabled() ? 2 : pressed ? 1 : 0;
    ApplyRow(*this, kPushOpaqueRows[row], boxTop, boxBottom, text, frame);
    // The pressed row names the plain textColor, so this must follow ApplyRow, which would
    // overwrite it.
    if (row == 1 && button.GetStyle() == gui::Button::e_s_command_at_press)
        text = textColorPressed;
}

void ShaderParams_Button_ToggleOpaque::ChooseParams(const gui::Button& button, color4b& boxTop,
                                                    color4b& boxBottom, color4b& text,
                                                    color4b& frame, float& frameWidth_) const
{
    const bool on = button.IsToggled();
    const bool pressed = button.IsPressed();
    // The flags index the tables as 0 or 1: on and pressed reads [1][1], which with the default
    // colours gives the same box greys as off and not pressed.
    ApplyRow(*this,
             button.IsEnabled() ? kToggleOpaqueRows[on][pressed] : kToggleOpaqueDisabledRows[on],
             boxTop, boxBottom, text, frame);
    // With the defaults, off and pressed gives 2, on and pressed gives 1. The parameter's trailing
    // underscore keeps it from hiding the member frameWidth.
    frameWidth_ = this->*kToggleOpaqueFrameWidths[on][pressed];
}

void ShaderParams_Button_PushTranslucent::ChooseParams(const gui::Button& button, color4b& text,
                                                       color4b& box, bool& drawBox) const
{
    // Pressed plays no part in the text colour here; it shows only in the box's alpha.
    text = !button.IsEnabled() ? colorDisabled : button.IsHot() ? colorHot : color;
    box = text;
    // Pressed is tested before hot, so a button that is both gets alphaPressed, 160 by default. In
    // neither state box keeps the text's alpha, and the caller must heed drawBox.
    ChooseTranslucentBox(button, alphaPressed, alphaHot, box, drawBox);
}

void ShaderParams_Button_ToggleTranslucent::ChooseParams(const gui::Button& button, color4b& text,
                                                         color4b& box, bool& drawBox) const
{
    const bool on = button.IsToggled();
    const bool pressed = button.IsPressed();
    // By [on][pressed].
    const color4b enabled[2][2] = {{color, colorPressed}, {colorOn, colorOnPressed}};
    text = !button.IsEnabled() ? (on ? colorDisabledOn : colorDisabled) : enabled[on][pressed];
    // The box has its own colour, unlike the push record's, so it stays the same while the text
    // changes with on and pressed.
    box = boxColor;
    ChooseTranslucentBox(button, alphaPressed, alphaHot, box, drawBox);
}

} // namespace quillomard::gui_ss0
