// The DirectInput settings of the input subsystem: whether DirectInput is
// used, the latest version or a chosen one, exclusive mode in fullscreen,
// and use right after a device's initialisation. The controls show the
// settings in force (from the kernel) each time the dialog shows and after
// every input-device reconfiguration; Apply and OK ask the kernel for an
// input-device reconfiguration with the dialog's reconfiguration code when
// the edited settings differ in effect from those in force. The controls
// that have no effect while DirectInput is off (and the version while the
// latest is used) are disabled. A control the application deleted leaves
// its setting as it is in force; the dialog works on with the others.
#pragma once

#include "framework/kernelobservers.h"
#include "gui/componentlink.h"
#include "gui_cs0/dialog.h"

#include <array>
#include <string>

namespace quillomard
{
class DirectInputConfig;
} // namespace quillomard

namespace quillomard::gui_cs0
{

class CheckBox;
class ComboBox;
class HorzTextSeparator;
class Label;

class HIDConfigDialog : public Dialog, public ReconfigObserver
{
public:
    // Registers with the kernel as reconfiguration observer.
    explicit HIDConfigDialog(const std::string& title = "Input Configuration",
                             unsigned int hidReconfigCode = 0);
    ~HIDConfigDialog() override;
    HIDConfigDialog(const HIDConfigDialog&) = delete;
    HIDConfigDialog& operator=(const HIDConfigDialog&) = delete;

    // Handed unchanged with every reconfiguration request.
    void SetHIDReconfigCode(unsigned int code) { m_hidReconfigCode = code; }

    // The version's caption, the boxes' captions, the boxes, the version
    // selector, the separator.
    void SetHIDConfigDialogShaderNames(const std::string& versionLabel, const std::string& boxLabel,
                                       const std::string& box, const std::string& versionBox,
                                       const std::string& separator);
    void SetHIDConfigDialogSubcomponentToolTipText(const std::string& enable,
                                                   const std::string& useLastVersion,
                                                   const std::string& exclusiveMode,
                                                   const std::string& useAtInit,
                                                   const std::string& version);

    // The controls show the settings now in force.
    void OnHIDReconfig() override;

protected:
    // The controls from the settings in force, without their commands; a
    // version no item has leaves the selection.
    void MatchActiveConfig();
    void UpdateControlDependencies();

    bool OnCommand(unsigned int commandID) override;
    void OnDialogOpened() override;
    void OnDialogClosed() override;
    void OnApplySettings() override;
    // Before the edited settings are compared and requested: derived dialogs
    // may change them.
    virtual void OnPreApplySettings(DirectInputConfig& config);

private:
    // The four switches and their captions, in the order of the settings;
    // null for one deleted.
    std::array<CheckBox*, 4> Boxes() const;
    std::array<Label*, 4> BoxLabels() const;
    // The settings in force, each that a control shows as the control holds it.
    void ReadEditedConfig(DirectInputConfig& config) const;

    unsigned int m_hidReconfigCode = 0;
    // The parts; each is null once the application deleted it.
    gui::ComponentLink<gui::layouters::RowLayouter> m_layouter;
    gui::ComponentLink<HorzTextSeparator> m_separator;
    gui::ComponentLink<Label> m_enableLabel;
    gui::ComponentLink<Label> m_useLastVersionLabel;
    gui::ComponentLink<Label> m_exclusiveModeLabel;
    gui::ComponentLink<Label> m_useAtInitLabel;
    gui::ComponentLink<Label> m_versionLabel;
    gui::ComponentLink<CheckBox> m_enableBox;
    gui::ComponentLink<CheckBox> m_useLastVersionBox;
    gui::ComponentLink<CheckBox> m_exclusiveModeBox;
    gui::ComponentLink<CheckBox> m_useAtInitBox;
    gui::ComponentLink<ComboBox> m_versionBox;
};

} // namespace quillomard::gui_cs0
