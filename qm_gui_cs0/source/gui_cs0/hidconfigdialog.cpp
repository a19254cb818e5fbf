/*
 * Builds a dialog that edits the kernel's DirectInput settings and turns Apply into a
 * reconfiguration request. Settings flow from the kernel into the controls through
 * MatchActiveConfig and back out through ReadEditedConfig, which starts from the settings in force
 * and overwrites those that living controls show. A control's command only refreshes which
 * controls are enabled and enables the Apply button; no request reaches the kernel before
 * OnApplySettings. The controls themselves hold the edited state, so no separate copy is kept
 * between calls.
 */
#include "gui_cs0/hidconfigdialog.h"

#include "framework/directinputconfig.h"
#include "framework/kernel.h"
#include "gui/rowlayouter.h"
#include "gui_cs0/checkbox.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/comboboxitem.h"
#include "gui_cs0/framecommands.h"
#include "gui_cs0/horztextseparator.h"
#include "gui_cs0/label.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/settingsrows.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

using namespace gui::layouters;

namespace
{

// The commands of the parts: each setting that changed.
enum eHIDCommand : unsigned int
{
    // OnCommand accepts these values as one unbroken range from the first to the last, so a new
    // command must stay contiguous, and the upper bound there must move if it comes last.
    e_hc_enable = e_fc_first_part,
    e_hc_use_last_version = e_fc_first_part + 1,
    e_hc_version = e_fc_first_part + 2,
    e_hc_exclusive_mode = e_fc_first_part + 3,
    e_hc_use_at_init = e_fc_first_part + 4,
};

// The one DirectInput version on offer.
constexpr int kVersion8 = 8;

} // namespace

HIDConfigDialog::HIDConfigDialog(const std::string& title, unsigned int hidReconfigCode)
    : Dialog(title)
{
    SetHIDReconfigCode(hidReconfigCode);
    m_layouter = new RowLayouter(this);
    m_separator = new HorzTextSeparator(m_layouter, "DirectInput");
    // Makes a switch and its caption together. The box gets this dialog as its command target; the
    // caption gets none, but is handed the box. The caption goes out through the reference, the
    // box as the result.
    const auto box =
        [this](unsigned int command, gui::ComponentLink<Label>& caption, const char* text)
    {
        auto* const created = new CheckBox(m_layouter, this, command);
        caption = new Label(m_layouter, nullptr, 0, text, created);
        return created;
    };
    m_enableBox = box(e_hc_enable, m_enableLabel, "Enable DirectInput");
    m_useLastVersionBox = box(e_hc_use_last_version, m_useLastVersionLabel, "Use last version");
    m_exclusiveModeBox = box(e_hc_exclusive_mode, m_exclusiveModeLabel, "Exclusive mode");
    m_useAtInitBox = box(e_hc_use_at_init, m_useAtInitLabel, "Use at device init");
    m_versionLabel = new Label(m_layouter, nullptr, 0, "Version:");
    m_versionBox = new ComboBox(m_layouter, this, e_hc_version);
    // The item's ID is the version number itself; MatchActiveConfig and ReadEditedConfig rely on
    // that.
    m_versionBox->AddItem(new ComboBoxItem("8", kVersion8));
    SetHIDConfigDialogShaderNames(
        DefaultShaderName(e_shader_label_static), DefaultShaderName(e_shader_label_active),
        DefaultShaderName(e_shader_check_box), DefaultShaderName(e_shader_combo_box),
        DefaultShaderName(e_shader_horz_text_separator));
    SetHIDConfigDialogSubcomponentToolTipText(
        "Allow input subsystem\nto use DirectInput", "Use latest supported\nversion of DirectInput",
        "Allow devices to use DirectInput\nexclusive mode (fullscreen only)",
        "Allow devices to use DirectInput\nimmediately after initialization",
        "Select DirectInput version");
    SetSize(250.0f, 280.0f);
    // Runs after the version item was added, since MatchActiveConfig can only select an item
    // already in the list. Called from the constructor, it is this class's function that runs, not
    // a derived dialog's override.
    OnDialogOpened();
    Kernel::Instance().RegisterReconfigObserver(this);
    SetWorkAreaLayouter(m_layouter);

    RowLayouter& rows = m_layouter->Clear();
    SharedWidthCell(rows.TargetHeightRow(m_separator, e_size_target, 1.0f), m_separator, 1.0f);
    const std::pair<gui::Component*, gui::Component*> lines[] = {
        {m_enableBox, m_enableLabel},       {m_useLastVersionBox, m_useLastVersionLabel},
        {m_versionLabel, m_versionBox},     {m_exclusiveModeBox, m_exclusiveModeLabel},
        {m_useAtInitBox, m_useAtInitLabel},
    };
    // Each pair is one row from left to right: the version row starts with its caption, the others
    // with their box.
    for (const auto& [first, second] : lines)
    {
        Row& row = rows.FixedHeightRow(kSettingsRowHeight);
        OwnWidthCell(row, first).Spacer(kCaptionSpacing, e_size_fixed);
        OwnWidthCell(row, second);
    }
}

HIDConfigDialog::~HIDConfigDialog()
{
    // These are the controls constructed with this dialog as command target; a further one must be
    // added here too.
    ForgetCommandTarget(*this, {m_enableBox, m_useLastVersionBox, m_exclusiveModeBox,
                                m_useAtInitBox, m_versionBox});
}

void HIDConfigDialog::SetHIDConfigDialogShaderNames(const std::string& versionLabel,
                                                    const std::string& boxLabel,
                                                    const std::string& box,
                                                    const std::string& versionBox,
                                                    const std::string& separator)
{
    // Parts and names pair up by position, so both lists must keep the same order.
    ForEachLivingPart<gui::Component>(
        {m_versionLabel, m_versionBox, m_separator}, {&versionLabel, &versionBox, &separator},
        [](gui::Component& part, const std::string* name) { part.SetShaderName(*name); });
    ForEachLivingPart(BoxLabels(), [&boxLabel](Label& label) { label.SetShaderName(boxLabel); });
    ForEachLivingPart(Boxes(), [&box](CheckBox& check) { check.SetShaderName(box); });
}

void HIDConfigDialog::SetHIDConfigDialogSubcomponentToolTipText(const std::string& enable,
                                                                const std::string& useLastVersion,
                                                                const std::string& exclusiveMode,
                                                                const std::string& useAtInit,
                                                                const std::string& version)
{
    ForEachLivingPart<gui::Component>(
        {m_enableBox, m_useLastVersionBox, m_exclusiveModeBox, m_useAtInitBox, m_versionBox},
        {&enable, &useLastVersion, &exclusiveMode, &useAtInit, &version},
        [](gui::Component& part, const std::string* text) { part.SetToolTipText(*text); });
}

void HIDConfigDialog::OnHIDReconfig()
{
    OnDialogOpened();
}

// The order is a contract: MatchActiveConfig and ReadEditedConfig pair their settings with it by
// position, so a swap here alone would tie a box to the wrong setting.
std::array<CheckBox*, 4> HIDConfigDialog::Boxes() const
{
    return {m_enableBox, m_useLastVersionBox, m_exclusiveModeBox, m_useAtInitBox};
}

std::array<Label*, 4> HIDConfigDialog::BoxLabels() const
{
    return {m_enableLabel, m_useLastVersionLabel, m_exclusiveModeLabel, m_useAtInitLabel};
}

void HIDConfigDialog::MatchActiveConfig()
{
    DirectInputConfig config;
    Kernel::Instance().GetDirectInputConfig(config);
    // The false keeps the boxes from sending their commands, which would come back to OnCommand as
    // if the user had edited something.
    ForEachLivingPart(Boxes(),
                      {config.EnableDirectInput, config.UseLastVersion,
                       config.EnableFullscreenExclusiveMode, config.UseAtDeviceInit},
                      [](CheckBox& box, bool on) { box.SetOn(on, false); });
    if (m_versionBox == nullptr)
        return;
    for (unsigned int item = 0; item < m_versionBox->GetNumItems(); ++item)
    {
        const int id = m_versionBox->GetItem(item).GetID();
        // The sign is tested before the cast, as an ID of -1 would turn into 4294967295. With
        // version 8 in force, the item with ID 8 is selected; with 7, the loop ends without a
        // selection.
        if (id >= 0 && static_cast<std::uint32_t>(id) == config.DirectInputVersion)
        {
            m_versionBox->SelectItem(item);
            return;
        }
    }
}

void HIDConfigDialog::ReadEditedConfig(DirectInputConfig& config) const
{
    // Filled from the settings in force first, so a setting whose control was deleted keeps its
    // value.
    Kernel::Instance().GetDirectInputConfig(config);
    ForEachLivingPart(Boxes(),
                      {&config.EnableDirectInput, &config.UseLastVersion,
                       &config.EnableFullscreenExclusiveMode, &config.UseAtDeviceInit},
                      [](const CheckBox& box, bool* on) { *on = box.IsOn(); });
    if (m_versionBox == nullptr)
        return;
    const ComboBoxItem* const version = m_versionBox->GetSelectedItem();
    // A living selector with nothing selected gives 0, unlike a deleted one, which leaves the
    // version in force.
    config.DirectInputVersion = version != nullptr && version->GetID() >= 0
                                    ? static_cast<std::uint32_t>(version->GetID())
                                    : 0;
}

// Works from the edited state, so the controls follow each click before Apply. The enable box is
// not among those disabled, or DirectInput could not be switched on again.
void HIDConfigDialog::UpdateControlDependencies()
{
    DirectInputConfig edited;
    ReadEditedConfig(edited);
    const bool on = edited.EnableDirectInput;
    ForEachLivingPart<gui::Component>({m_useLastVersionBox, m_exclusiveModeBox, m_useAtInitBox,
                                       m_useLastVersionLabel, m_exclusiveModeLabel,
                                       m_useAtInitLabel},
                                      [on](gui::Component& part) { part.SetEnabled(on); });
    // On with the last version in use gives false, on without it gives true, and off gives false
    // either way.
    const bool version = on && !edited.UseLastVersion;
    ForEachLivingPart<gui::Component>({m_versionBox, m_versionLabel},
                                      [version](gui::Component& part)
                                      { part.SetEnabled(version); });
}

bool HIDConfigDialog::OnCommand(unsigned int commandID)
{
    if (commandID < e_hc_enable || commandID > e_hc_use_at_init)
        return Dialog::OnCommand(commandID);
    UpdateControlDependencies();
    EnableDialogApplyButton(true);
    return true;
}

void HIDConfigDialog::OnDialogOpened()
{
    // The controls must show the settings in force first, because the dependencies are read back
    // from them.
    MatchActiveConfig();
    UpdateControlDependencies();
    DisableDialogApplyButton();
}

void HIDConfigDialog::OnDialogClosed() {}

// The settings in force are fetched after the hook ran, so its changes count: if it turns the
// edits back into what is in force, no request is made.
void HIDConfigDialog::OnApplySettings()
{
    DirectInputConfig edited;
    ReadEditedConfig(edited);
    // The derived dialog's hook may delete the dialog: the request needs it no more.
    const unsigned int reconfigCode = m_hidReconfigCode;
    OnPreApplySettings(edited);
    Kernel& kernel = Kernel::Instance();
    DirectInputConfig inForce;
    kernel.GetDirectInputConfig(inForce);
    if (!edited.IsLogicallyEqual(inForce))
        kernel.RequestHIDReconfig(edited, reconfigCode);
}

void HIDConfigDialog::OnPreApplySettings(DirectInputConfig&) {}

} // namespace quillomard::gui_cs0
