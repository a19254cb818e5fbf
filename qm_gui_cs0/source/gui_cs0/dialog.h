// The base of the settings dialogs: a top-level frame with a standard row at
// the bottom of its work area (a separator line, then the Apply, OK and
// Cancel buttons at the right) and the conventions that go with it. A change
// in the dialog's controls (command 1) enables Apply; Apply (9) applies the
// settings and keeps the dialog open, with Apply disabled again; OK (10)
// closes the dialog and applies; Cancel (7, also the close button and
// Escape) closes it without applying. Enter is OK and Control+Enter Apply,
// on their first press. Each time the dialog shows, Apply starts disabled
// and the derived dialog reloads its controls.
//
// A derived dialog builds its controls in a work-area layouter, which the
// dialog places above the standard row, and implements the hooks. The
// dialog keeps the frame's look; its buttons look "cs0/TextButton.Push",
// its separator "cs0/HorzSeparator". Not resizable, no maximize or restore.
#pragma once

#include "gui/componentlink.h"
#include "gui_cs0/toplevelframe.h"

#include <array>
#include <cstdint>
#include <string>

namespace quillomard::gui::layouters
{
class RowLayouter;
} // namespace quillomard::gui::layouters

namespace quillomard
{
enum eKeyModifier : std::uint32_t;
} // namespace quillomard

namespace quillomard::gui_cs0
{

class HorzSeparator;
class TextButton;

class Dialog : public TopLevelFrame
{
public:
    struct GeomParams
    {
        // Between two neighbouring buttons of the standard row.
        float buttonSpacing = 4.0f;
        float buttonMinWidth = 70.0f;
        // Added to the buttons' height for the row's.
        float buttonRowExtraHeight = 0.0f;
        // Also the gap that replaces a hidden separator.
        float separatorHeight = 8.0f;
        // The separator's inset on each side.
        float separatorMarginX = 0.0f;
    };

    explicit Dialog(const std::string& title = "Dialog");
    ~Dialog() override;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    // Sizes the buttons and the separator and builds the standard row again.
    void SetGeomParams(const GeomParams& params);

    // The look of the three buttons, and the separator's.
    void SetDialogShaderNames(const std::string& buttons, const std::string& separator);
    // Shows or hides each; the standard row shows while any of the four does.
    void SetDialogSubcomponentLayout(bool apply, bool ok, bool cancel, bool separator);
    void SetDialogSubcomponentText(const std::string& apply, const std::string& ok,
                                   const std::string& cancel);
    void SetDialogSubcomponentToolTipText(const std::string& apply, const std::string& ok,
                                          const std::string& cancel);
    // With modifier (KeyModifier_None: none) held the key applies, else it confirms.
    void SetConfirmSettingsOnKey(bool onKey, eKey key, eKeyModifier applyModifier);
    void DisableDialogApplyButton();
    // OnDialogOpened again: derived dialogs refresh the controls that depend
    // on a changed one.
    void UpdateControlDependencies();

    // Where the work-area layouter goes: the work area above the standard
    // row's separator while a button shows, else the frame's whole work area.
    vec2 CalcDialogWorkAreaOffset() const;
    vec2 CalcDialogWorkAreaSize() const;
    void CalcDialogWorkArea(vec2& size, vec2& topLeft, vec2& topRight, vec2& bottomLeft,
                            vec2& bottomRight) const;

protected:
    // Placed and sized by the dialog; owned only as a child.
    void SetWorkAreaLayouter(gui::Component* layouter);
    gui::Component* GetWorkAreaLayouter() const { return m_workAreaLayouter; }
    // For dialogs that enable OK and Apply by what their controls hold.
    void EnableDialogOKButton(bool enable);
    void EnableDialogApplyButton(bool enable);
    // The standard row's layouter: rows for the content, the separator and
    // the buttons. OnStdDialogControlsLayouterUpdate runs only while it lives;
    // once the application deleted it, asking for it throws
    // InvalidUsageException.
    gui::layouters::RowLayouter& GetStdControlsLayouter();
    // Row 0 takes the height left (the content's place), row 1 the separator
    // (or its gap), row 2 the visible buttons at the right, while one shows.
    // Does not report dirty geometry. A part the application deleted counts
    // as hidden; without the layouter nothing is built.
    void BuildLayout();

    void RecalcLayout() override;
    bool OnCommand(unsigned int commandID) override;
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character) override;
    // Showing disables Apply and opens the dialog.
    void OnChangedVisible() override;

    // After every rebuild of the standard row's layouter.
    virtual void OnStdDialogControlsLayouterUpdate();
    // Each time the dialog shows, and on UpdateControlDependencies.
    virtual void OnDialogOpened();
    // After OK or Cancel closed the dialog.
    virtual void OnDialogClosed();
    // On Apply, and on OK after OnDialogClosed unless that deleted the dialog.
    virtual void OnApplySettings();

private:
    // Hides the dialog and calls OnDialogClosed; false when the dialog was
    // deleted meanwhile: every caller looks.
    [[nodiscard]] bool Close();
    // Apply, OK, Cancel; null for one deleted.
    std::array<TextButton*, 3> Buttons() const;

    // The parts; each is null once the application deleted it.
    gui::ComponentLink<> m_workAreaLayouter;
    gui::ComponentLink<gui::layouters::RowLayouter> m_stdControlsLayouter;
    gui::ComponentLink<HorzSeparator> m_stdSeparator;
    gui::ComponentLink<TextButton> m_applyButton;
    gui::ComponentLink<TextButton> m_okButton;
    gui::ComponentLink<TextButton> m_cancelButton;
    GeomParams m_geomParams;
    bool m_confirmOnKey = true;
    eKey m_confirmKey = eKey(0);
    eKeyModifier m_applyModifier = eKeyModifier(0);
    bool m_stdControlsShown = true;
};

} // namespace quillomard::gui_cs0
