/*
 * Builds the standard button row of a settings dialog and turns its buttons and keys into calls of
 * the virtual hooks. Setters pass looks, texts and sizes on to the parts; a change of visibility
 * or geometry also runs BuildLayout, which refills the row layouter from what the parts report.
 * RecalcLayout later places that layouter first and the content second, because the content's
 * height is read from the finished rows. Button commands and the confirm key meet in OnCommand,
 * where OK and Cancel go through Close. The parts are held by links that turn null on deletion,
 * and hooks may delete the dialog, so the order of steps matters throughout.
 */
#include "gui_cs0/dialog.h"

#include "framework/keyboard.h"
#include "gui/componentlink.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/rowlayouter.h"
#include "gui_cs0/framecommands.h"
#include "gui_cs0/horzseparator.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/textbutton.h"

namespace quillomard::gui_cs0
{

using namespace gui::layouters;

Dialog::Dialog(const std::string& title) : TopLevelFrame(title)
{
    // The layouter comes first because the separator and the buttons are created as its children.
    // All parts must exist before the setters below, which skip null parts and would leave later
    // ones without their settings.
    m_stdControlsLayouter = new RowLayouter(this);
    m_stdSeparator = new HorzSeparator(m_stdControlsLayouter);
    const auto button = [this](unsigned int command)
    {
        return new TextButton(m_stdControlsLayouter, this, command,
                              gui::Button::e_s_command_at_release, 0, "Button");
    };
    m_applyButton = button(e_fc_apply);
    m_okButton = button(e_fc_ok);
    m_cancelButton = button(e_fc_close);
    SetSize(400.0f, 300.0f);
    // This already runs BuildLayout and so the layouter hook. During construction a virtual call
    // reaches Dialog's own empty version, so a derived dialog that adds to the row needs another
    // rebuild once it is constructed.
    SetGeomParams(GeomParams());
    SetDialogSubcomponentLayout(true, true, true, true);
    SetDialogSubcomponentText("Apply", "OK", "Cancel");
    SetDialogSubcomponentToolTipText("Apply settings but\nleave the dialog opened",
                                     "Apply settings and\nclose the dialog",
                                     "Close the dialog without\napplying the settings");
    SetConfirmSettingsOnKey(true, Key_Enter, KeyModifier_Control);
    SetTLFSubcomponentLayout(true, false, true);
    SetDialogShaderNames(DefaultShaderName(e_shader_text_button_push),
                         DefaultShaderName(e_shader_horz_separator));
}

Dialog::~Dialog()
{
    // The links are members and are destroyed only after this body, so the buttons can still be
    // reached through them here.
    ForgetCommandTarget(*this, {m_applyButton, m_okButton, m_cancelButton});
}

std::array<TextButton*, 3> Dialog::Buttons() const
{
    // The order is fixed: the setters pair this array by position with their own apply, ok, cancel
    // lists.
    return {m_applyButton, m_okButton, m_cancelButton};
}

RowLayouter& Dialog::GetStdControlsLayouter()
{
    return LivingPart<RowLayouter>(m_stdControlsLayouter, *this, "standard row's layouter");
}

void Dialog::SetGeomParams(const GeomParams& params)
{
    // Stored before BuildLayout runs, which reads the spacing, the extra row height and the
    // separator's gap from here.
    m_geomParams = params;
    // Starts from the button's defaults and changes only the minimum width, so other geometry set
    // on a button directly is replaced.
    TextButton::GeomParams buttons;
    buttons.minSize.x = m_geomParams.buttonMinWidth;
    ForEachLivingPart(Buttons(), [&buttons](TextButton& button) { button.SetGeomParams(buttons); });
    HorzSeparator::GeomParams separator;
    separator.size.y = m_geomParams.separatorHeight;
    separator.marginX = m_geomParams.separatorMarginX;
    if (m_stdSeparator != nullptr)
        m_stdSeparator->SetGeomParams(separator);
    BuildLayout();
    ReportDirtyGeometry();
}

void Dialog::SetDialogShaderNames(const std::string& buttons, const std::string& separator)
{
    ForEachLivingPart(Buttons(), [&buttons](TextButton& button) { button.SetShaderName(buttons); });
    if (m_stdSeparator != nullptr)
        m_stdSeparator->SetShaderName(separator);
}

void Dialog::SetDialogSubcomponentLayout(bool apply, bool ok, bool cancel, bool separator)
{
    ForEachLivingPart(Buttons(), {apply, ok, cancel},
                      [this](TextButton& button, bool visible)
                      { SetPartVisible(*this, &button, visible); });
    SetPartVisible(*this, m_stdSeparator, separator);
    SetPartVisible(*this, m_stdControlsLayouter, apply || ok || cancel || separator);
    // Must follow the visibility changes, since BuildLayout asks the parts themselves whether they
    // show.
    BuildLayout();
}

void Dialog::SetDialogSubcomponentText(const std::string& apply, const std::string& ok,
                                       const std::string& cancel)
{
    ForEachLivingPart(Buttons(), {&apply, &ok, &cancel},
                      [](TextButton& button, const std::string* text) { button.SetText(*text); });
}

void Dialog::SetDialogSubcomponentToolTipText(const std::string& apply, const std::string& ok,
                                              const std::string& cancel)
{
    ForEachLivingPart(Buttons(), {&apply, &ok, &cancel},
                      [](TextButton& button, const std::string* text)
                      { button.SetToolTipText(*text); });
}

void Dialog::SetConfirmSettingsOnKey(bool onKey, eKey key, eKeyModifier applyModifier)
{
    m_confirmOnKey = onKey;
    m_confirmKey = key;
    m_applyModifier = applyModifier;
}

void Dialog::DisableDialogApplyButton()
{
    EnableDialogApplyButton(false);
}

void Dialog::EnableDialogOKButton(bool enable)
{
    if (m_okButton != nullptr)
        m_okButton->SetEnabled(enable);
}

void Dialog::EnableDialogApplyButton(bool enable)
{
    if (m_applyButton != nullptr)
        m_applyButton->SetEnabled(enable);
}

void Dialog::UpdateControlDependencies()
{
    // Unlike showing the dialog, this leaves the Apply button's state alone, so a pending change
    // stays applicable.
    OnDialogOpened();
}

vec2 Dialog::CalcDialogWorkAreaOffset() const
{
    // The same with or without the standard row: the content's row is the first one, so it starts
    // at the top of the work area.
    return CalcTLFWorkAreaOffset();
}

vec2 Dialog::CalcDialogWorkAreaSize() const
{
    if (!m_stdControlsShown || m_stdControlsLayouter == nullptr)
        return CalcTLFWorkAreaSize();
    const TopLevelFrame::GeomParams& frame = TopLevelFrame::GetGeomParams();
    // The content's row ends where the separator's begins, as the last layout pass found.
    const RowLayouter& rows = *m_stdControlsLayouter;
    // The second row's y equals the first row's height. For a dialog 400 wide with a border of 4
    // and a margin of 6, the width is 400 - 2 * (4 + 6) = 380.
    return vec2(GetSize().x - 2.0f * (frame.borderWidth + frame.workMarginX),
                rows.NumRows() > 1 ? rows[1].y : 0.0f);
}

void Dialog::CalcDialogWorkArea(vec2& size, vec2& topLeft, vec2& topRight, vec2& bottomLeft,
                                vec2& bottomRight) const
{
    // Size and top left corner come first, as the other three corners are derived from them.
    size = CalcDialogWorkAreaSize();
    topLeft = CalcDialogWorkAreaOffset();
    gui::CalcPointsFromSizeAndTopLeft(size, topLeft, topRight, bottomLeft, bottomRight);
}

void Dialog::SetWorkAreaLayouter(gui::Component* layouter)
{
    // A layouter replaced here keeps its last position and size, because RecalcLayout places only
    // the current one.
    m_workAreaLayouter = layouter;
    ReportDirtyGeometry();
}

void Dialog::BuildLayout()
{
    const bool separator = m_stdSeparator != nullptr && m_stdSeparator->IsVisible();
    const std::array<TextButton*, 3> buttons = Buttons();
    // Reset first, because the loop only ever turns it on. A visible separator without buttons
    // leaves it false, and the content then gets the whole work area.
    m_stdControlsShown = false;
    ForEachLivingPart(buttons, [this](const TextButton& button)
                      { m_stdControlsShown = m_stdControlsShown || button.IsVisible(); });
    if (m_stdControlsLayouter == nullptr)
    {
        m_stdControlsShown = false;
        return;
    }

    RowLayouter& layouter = *m_stdControlsLayouter;
    // Without this each rebuild would append its rows to the old ones. It also drops what a hook
    // override added, which is why the hook runs again at the end.
    layouter.Clear();
    layouter.AutoHeightRow();
    // Either branch adds exactly one row, so the content's height can be read from row 1 whether
    // the separator shows or not.
    if (separator)
        layouter.TargetHeightRow(m_stdSeparator, e_size_target, 1.0f)
            .Target(m_stdSeparator, e_size_fraction, 1.0f, e_align_start, nullptr, e_align_center,
                    nullptr);
    else
        layouter.FixedHeightRow(m_geomParams.separatorHeight);
    if (m_stdControlsShown)
    {
        Row& row =
            layouter.TargetHeightRow(nullptr, e_size_target_plus, m_geomParams.buttonRowExtraHeight)
                .AutoSpacer();
        for (TextButton* button : buttons)
        {
            if (button == nullptr || !button->IsVisible())
                continue;
            // The row is as high as the last button it holds.
            if (row.target != nullptr)
                row.Spacer(m_geomParams.buttonSpacing, e_size_fixed);
            row.Target(button, e_size_target, 1.0f, e_align_start, nullptr, e_align_center,
                       nullptr);
            row.target = button;
        }
    }
    OnStdDialogControlsLayouterUpdate();
}

void Dialog::RecalcLayout()
{
    TopLevelFrame::RecalcLayout();
    if (m_stdControlsShown && m_stdControlsLayouter != nullptr)
    {
        // The layouter covers the frame's whole work area, including the first row, over which the
        // content is placed below.
        m_stdControlsLayouter->SetPosition(CalcTLFWorkAreaOffset());
        m_stdControlsLayouter->SetSize(CalcTLFWorkAreaSize());
        // Now, so that the content's height is known below.
        m_stdControlsLayouter->PropagateRecalcLayout();
    }
    if (m_workAreaLayouter == nullptr)
        return;
    m_workAreaLayouter->SetPosition(CalcDialogWorkAreaOffset());
    m_workAreaLayouter->SetSize(CalcDialogWorkAreaSize());
}

bool Dialog::OnCommand(unsigned int commandID)
{
    switch (commandID)
    {
    case e_fc_changed:
        EnableDialogApplyButton(true);
        return true;
    case e_fc_close:
        // Nothing follows the close, whether the dialog lives on or not.
        static_cast<void>(Close());
        return true;
    case e_fc_apply:
        // Disabled before the hook, so an override can enable Apply again, for instance when
        // applying failed. Nothing of the dialog is touched after the hook.
        DisableDialogApplyButton();
        OnApplySettings();
        return true;
    case e_fc_ok:
        if (Close())
            OnApplySettings();
        return true;
    default:
        return TopLevelFrame::OnCommand(commandID);
    }
}

// Hiding calls into other windows' handlers, and a dialog may delete itself
// once closed: what follows a step is left to a dialog that lives.
bool Dialog::Close()
{
    // A local link, so it can still be tested after the dialog and its members are gone.
    const gui::ComponentLink<> alive(this);
    ShowTopLevel(false, true);
    if (alive == nullptr)
        return false;
    OnDialogClosed();
    return alive != nullptr;
}

bool Dialog::OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character)
{
    // Releases, repeats and other keys go on to the frame. A held confirm key therefore confirms
    // once.
    if (!down || repeatCount != 0 || !m_confirmOnKey || key != m_confirmKey)
        return TopLevelFrame::OnKeyboardKey(down, key, repeatCount, character);
    const bool apply = m_applyModifier != KeyModifier_None &&
                       gui::Manager::Instance().IsKeyModifierPressed(m_applyModifier);
    gui::Message_Command command(apply ? e_fc_apply : e_fc_ok);
    // Sent as a command, like a button's, so an override of OnCommand sees both. The command may
    // delete the dialog, so only a constant is returned afterwards.
    SendMessageToSelf(command);
    return true;
}

void Dialog::OnChangedVisible()
{
    if (!IsVisible())
        return;
    // Before the hook, so that an override of OnDialogOpened can enable Apply and have it stay
    // enabled.
    DisableDialogApplyButton();
    OnDialogOpened();
}

void Dialog::OnStdDialogControlsLayouterUpdate() {}

// An override must bear being called repeatedly while the dialog is open, as
// UpdateControlDependencies calls it too.
void Dialog::OnDialogOpened() {}

// On OK this runs before OnApplySettings, so an override must not discard control values that
// applying still needs.
void Dialog::OnDialogClosed() {}

// On OK the dialog has already been hidden when this runs; on Apply it has not been closed.
void Dialog::OnApplySettings() {}

} // namespace quillomard::gui_cs0
