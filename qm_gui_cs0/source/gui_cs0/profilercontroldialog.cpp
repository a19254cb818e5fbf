/*
 * Shows a profiler's settings and two running figures, and lets the user change, clear, reset,
 * dump, start and stop it. The parts send commands to OnCommand, which acts on the profiler and
 * then has MatchActiveSettings copy the profiler's state back into the controls. The dialog also
 * observes the profiler: OnProfilerEnabled refreshes the controls and turns the manager's time
 * steps on or off, and OnTimeDelta uses those steps to pace the figures. The code reads m_profiler
 * without a null test outside hooking and destruction, so a profiler must be hooked before
 * anything else runs.
 */
#include "gui_cs0/profilercontroldialog.h"

#include "basetools/effectors.h"
#include "basetools/stringutils.h"
#include "framework/kernel.h"
#include "gui/manager.h"
#include "gui/rowlayouter.h"
#include "gui_cs0/checkbox.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/framecommands.h"
#include "gui_cs0/label.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/settingsrows.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/textbutton.h"

#include <cmath>
#include <utility>

namespace quillomard::gui_cs0
{

using namespace gui::layouters;

namespace
{

// Counted up from e_fc_first_part; commands that OnCommand has no case for go on to
// Dialog::OnCommand.
enum eProfilerCommand : unsigned int
{
    e_pc_recursion = e_fc_first_part,
    e_pc_auto_reset = e_fc_first_part + 1,
    e_pc_max_depth = e_fc_first_part + 2,
    // The four column boxes, from here to the node percentages, have no case of their own in
    // OnCommand; their states are read when a dump is made.
    e_pc_entry_counts = e_fc_first_part + 3,
    e_pc_node_times = e_fc_first_part + 4,
    e_pc_branch_times = e_fc_first_part + 5,
    e_pc_node_percentages = e_fc_first_part + 6,
    e_pc_clear = e_fc_first_part + 7,
    e_pc_reset = e_fc_first_part + 8,
    e_pc_dump = e_fc_first_part + 9,
    e_pc_run_stop = e_fc_first_part + 10,
};

// The shown figures are right-aligned in this many characters.
constexpr unsigned int kFigureWidth = 10;
// The two edit boxes, at the right end of their rows, so that they line up
// whatever their captions measure.
constexpr float kEditWidth = 120.0f;

// The box's text as a count of 0 or more; false for anything else.
bool ReadCount(const EditBox& box, unsigned int& count)
{
    // Parsed as a signed number so that "-5" is seen as negative and refused instead of turning
    // into a huge unsigned count. On failure count is left as it was.
    int value = 0;
    if (!ToValue(box.GetText(), value) || value < 0)
        return false;
    count = static_cast<unsigned int>(value);
    return true;
}

} // namespace

// Hooks the profiler and the log, creates the parts, gives them looks, tool tips and contents, and
// finally fills the rows. The parts must exist before the setters and the rows, which reach them
// through the member links.
ProfilerControlDialog::ProfilerControlDialog(const std::string& title) : Dialog(title)
{
    // Null selects the kernel's profiler. This has to come before OnDialogOpened below, which
    // reads the profiler's settings.
    HookProfiler(nullptr);
    SetLog(nullptr);
    SetVisibleStatsUpdateInterval(1.0);
    m_layouter = new RowLayouter(this);
    const auto label = [this](const char* text, gui::Component* buddy = nullptr)
    {
        return new Label(m_layouter, nullptr, 0, text, buddy);
    };
    const auto box = [this](unsigned int command)
    {
        return new CheckBox(m_layouter, this, command);
    };
    const auto button = [this](unsigned int command, const char* text)
    {
        return new TextButton(m_layouter, this, command, gui::Button::e_s_command_at_release, 0,
                              text);
    };
    m_recursionBox = box(e_pc_recursion);
    // The box is created first because the label takes it as its buddy; the other labels have
    // none.
    m_recursionLabel = label("Enable recursion-handler", m_recursionBox);
    m_autoResetLabel = label("Auto reset:");
    m_maxDepthLabel = label("Max depth:");
    m_autoResetEdit = new EditBox(m_layouter, this, e_pc_auto_reset);
    m_maxDepthEdit = new EditBox(m_layouter, this, e_pc_max_depth);
    m_iterationCountLabel = label("Iteration count:");
    m_iterationCountValue = label("");
    m_elapsedSecondsLabel = label("Elapsed seconds:");
    m_elapsedSecondsValue = label("");
    m_dumpColumnsLabel = label("EC/NT/BT/NP:");
    m_entryCountsBox = box(e_pc_entry_counts);
    m_nodeTimesBox = box(e_pc_node_times);
    m_branchTimesBox = box(e_pc_branch_times);
    m_nodePercentagesBox = box(e_pc_node_percentages);
    m_nodePercentagesBox->SetOn(true, false);
    m_clearButton = button(e_pc_clear, "Clear");
    m_resetButton = button(e_pc_reset, "Reset");
    m_dumpButton = button(e_pc_dump, "Dump");
    m_runStopButton = button(e_pc_run_stop, "Run/Stop");
    SetSize(310.0f, 300.0f);
    SetDialogSubcomponentLayout(false, false, false, false);
    SetProfilerControlDialogShaderNames(
        DefaultShaderName(e_shader_label_static), DefaultShaderName(e_shader_label_active),
        DefaultShaderName(e_shader_check_box), DefaultShaderName(e_shader_edit_box),
        DefaultShaderName(e_shader_text_button_push));
    SetProfilerControlDialogSubcomponentToolTipText(
        "Enable recursion handler\n(larger overhead)",
        "Auto reset statistics after N iterations\n(reduces profiler-internal "
        "memory-allocation noise)",
        "Maximum expected profile-stack depth\nafter which warning is displayed\n(debug-only, "
        "used if recursion-handler is disabled)",
        "Delete all nodes and statistics", "Reset accumulated statistics", "Dump statistics to log",
        "Print entry-counts", "Print node-times", "Print branch-times", "Print node-percentages",
        "Run / stop profiler");
    // Fills the edit boxes, the figures and the run button's text for the first time. Called from
    // a constructor, this runs the version of this class, even if a derived dialog overrides it.
    OnDialogOpened();
    SetWorkAreaLayouter(m_layouter);

    RowLayouter& rows = m_layouter->Clear();
    Row& recursion = rows.FixedHeightRow(kSettingsRowHeight);
    OwnWidthCell(recursion, m_recursionBox).Spacer(kCaptionSpacing, e_size_fixed);
    OwnWidthCell(recursion, m_recursionLabel);
    // Both rows have the same shape: the caption on the left, a spacer that takes up the free
    // width, and the edit box with its fixed width on the right.
    for (const auto& [caption, edit] : {std::pair{m_autoResetLabel.Get(), m_autoResetEdit.Get()},
                                        std::pair{m_maxDepthLabel.Get(), m_maxDepthEdit.Get()}})
    {
        Row& row = rows.FixedHeightRow(kSettingsRowHeight);
        OwnWidthCell(row, caption).AutoSpacer();
        FixedWidthCell(row, edit, kEditWidth);
    }
    for (const auto& [caption, value] :
         {std::pair{m_iterationCountLabel.Get(), m_iterationCountValue.Get()},
          std::pair{m_elapsedSecondsLabel.Get(), m_elapsedSecondsValue.Get()}})
    {
        Row& row = rows.FixedHeightRow(kSettingsRowHeight);
        OwnWidthCell(row, caption).AutoSpacer();
        OwnWidthCell(row, value);
    }
    // The boxes follow the order of the letters in the caption, "EC/NT/BT/NP:": entry counts, node
    // times, branch times, node percentages. Moving a box means changing the caption too.
    Row& columns = rows.FixedHeightRow(kSettingsRowHeight);
    OwnWidthCell(columns, m_dumpColumnsLabel).AutoSpacer();
    OwnWidthCell(columns, m_entryCountsBox).Spacer(kCaptionSpacing, e_size_fixed);
    OwnWidthCell(columns, m_nodeTimesBox).Spacer(kCaptionSpacing, e_size_fixed);
    OwnWidthCell(columns, m_branchTimesBox).Spacer(kCaptionSpacing, e_size_fixed);
    OwnWidthCell(columns, m_nodePercentagesBox);
    Row& actions = rows.FixedHeightRow(kSettingsRowHeight);
    // The three shares add up to 0.9, which leaves a tenth of the row for the two spacers between
    // the buttons.
    SharedWidthCell(actions, m_clearButton, 0.3f).AutoSpacer();
    SharedWidthCell(actions, m_resetButton, 0.3f).AutoSpacer();
    SharedWidthCell(actions, m_dumpButton, 0.3f);
    SharedWidthCell(rows.FixedHeightRow(kSettingsRowHeight), m_runStopButton, 1.0f);
}

ProfilerControlDialog::~ProfilerControlDialog()
{
    // The parts that send commands hold this dialog as their target and can outlast this body, so
    // they are made to forget it first.
    ForgetCommandTarget(*this, {m_recursionBox, m_entryCountsBox, m_nodeTimesBox, m_branchTimesBox,
                                m_nodePercentagesBox, m_autoResetEdit, m_maxDepthEdit,
                                m_clearButton, m_resetButton, m_dumpButton, m_runStopButton});
    // The profiler would otherwise go on notifying a dialog that no longer exists.
    if (m_profiler != nullptr)
        m_profiler->UnregisterObserver(*this);
}

// Leaves the old profiler before joining the new one, so hooking the same one again does not
// register the dialog twice. Since null falls back to the kernel's profiler, m_profiler is set
// after the first call. The profiler is not owned and must outlive the dialog or be replaced here
// before it goes.
void ProfilerControlDialog::HookProfiler(Profiler* profiler)
{
    if (m_profiler != nullptr)
        m_profiler->UnregisterObserver(*this);
    m_profiler = profiler != nullptr ? profiler : &Kernel::Instance().GetProfiler();
    m_profiler->RegisterObserver(*this);
}

void ProfilerControlDialog::SetLog(std::ostream* log)
{
    // The stream is kept by address and not owned, so it has to last until another is set or the
    // dialog is gone.
    m_log = log != nullptr ? log : &GetLogOut();
}

void ProfilerControlDialog::SetVisibleStatsUpdateInterval(double seconds)
{
    // Written so that a NaN, which no comparison holds for, counts as 0 too.
    m_visibleStatsUpdateInterval = seconds > 0.0 ? seconds : 0.0;
}

void ProfilerControlDialog::SetProfilerControlDialogShaderNames(const std::string& label,
                                                                const std::string& recursionLabel,
                                                                const std::string& checkBox,
                                                                const std::string& editBox,
                                                                const std::string& button)
{
    ForEachLivingPart<Label>({m_autoResetLabel, m_maxDepthLabel, m_iterationCountLabel,
                              m_iterationCountValue, m_elapsedSecondsLabel, m_elapsedSecondsValue,
                              m_dumpColumnsLabel},
                             [&label](Label& plain) { plain.SetShaderName(label); });
    // Set apart from the other labels because it has a look of its own: the constructor passes the
    // active label's shader for it and the static one for the rest.
    if (m_recursionLabel != nullptr)
        m_recursionLabel->SetShaderName(recursionLabel);
    ForEachLivingPart<CheckBox>(
        {m_recursionBox, m_entryCountsBox, m_nodeTimesBox, m_branchTimesBox, m_nodePercentagesBox},
        [&checkBox](CheckBox& box) { box.SetShaderName(checkBox); });
    ForEachLivingPart<EditBox>({m_autoResetEdit, m_maxDepthEdit},
                               [&editBox](EditBox& edit) { edit.SetShaderName(editBox); });
    ForEachLivingPart<TextButton>({m_clearButton, m_resetButton, m_dumpButton, m_runStopButton},
                                  [&button](TextButton& action) { action.SetShaderName(button); });
}

void ProfilerControlDialog::SetProfilerControlDialogSubcomponentToolTipText(
    const std::string& recursion, const std::string& autoReset, const std::string& maxDepth,
    const std::string& clear, const std::string& reset, const std::string& dump,
    const std::string& entryCounts, const std::string& nodeTimes, const std::string& branchTimes,
    const std::string& nodePercentages, const std::string& runStop)
{
    // Parts and texts are matched by position, so a part added to one list needs its text at the
    // same place in the other.
    ForEachLivingPart<gui::Component>(
        {m_recursionBox, m_autoResetEdit, m_maxDepthEdit, m_clearButton, m_resetButton,
         m_dumpButton, m_entryCountsBox, m_nodeTimesBox, m_branchTimesBox, m_nodePercentagesBox,
         m_runStopButton},
        {&recursion, &autoReset, &maxDepth, &clear, &reset, &dump, &entryCounts, &nodeTimes,
         &branchTimes, &nodePercentages, &runStop},
        [](gui::Component& part, const std::string* text) { part.SetToolTipText(*text); });
}

// The argument is not used; the three calls ask the profiler itself. They also run when something
// other than this dialog starts or stops it.
void ProfilerControlDialog::OnProfilerEnabled(bool)
{
    TimeNotifyRegister();
    MatchActiveSettings();
    UpdateVisibleStats();
}

// Overwrites the edit boxes with the profiler's own values, so an entry that was refused, such as
// "-5", is replaced by the setting still in force.
void ProfilerControlDialog::MatchActiveSettings()
{
    const bool recursion = m_profiler->IsEnabledRecursionHandler();
    if (m_recursionBox != nullptr)
        m_recursionBox->SetOn(recursion, false);
    ForEachLivingPart<EditBox>(
        {m_autoResetEdit, m_maxDepthEdit},
        {m_profiler->GetAutoResetThreshold(), m_profiler->GetMaxExpectedStackDepth()},
        [](EditBox& edit, unsigned int value) { edit.SetText(ToString(value)); });
    if (m_runStopButton != nullptr)
        m_runStopButton->SetText(m_profiler->IsEnabled() ? "Stop" : "Run");
    if (m_maxDepthEdit != nullptr)
        m_maxDepthEdit->SetEnabled(!recursion);
}

void ProfilerControlDialog::UpdateVisibleStats()
{
    ForEachLivingPart<Label>(
        {m_iterationCountValue, m_elapsedSecondsValue},
        {ToStringFix(static_cast<double>(m_profiler->GetIterationCount()), kFigureWidth, 0, false,
                     false),
         ToStringFix(m_profiler->GetElapsedSeconds(), kFigureWidth, 2, false, false)},
        [](Label& figure, const std::string& text) { figure.SetText(text); });
}

// Asks for time steps while the profiler runs and the dialog can be seen, and drops them
// otherwise. It has to be called again whenever either condition changes. The waiting time
// restarts at 0, so the next timed refresh comes a full interval later.
void ProfilerControlDialog::TimeNotifyRegister()
{
    m_timeSinceUpdate = 0.0;
    gui::Manager::Instance().TimeNotifyRegister(*this,
                                                m_profiler->IsEnabled() && IsBranchVisible());
}

// The profiler tells its observers of a start or stop, and a derived
// dialog's dump may do anything: either may delete the dialog.
// A command comes from its part, which may have gone since: one whose part
// went changes nothing but refreshes the controls left.
bool ProfilerControlDialog::OnCommand(unsigned int commandID)
{
    // Lives on the stack, so it can still be tested after a call below has deleted the dialog; it
    // is null then.
    const gui::ComponentLink<> alive(this);
    unsigned int count = 0;
    switch (commandID)
    {
    case e_pc_recursion:
        if (m_recursionBox != nullptr)
            m_profiler->EnableRecursionHandler(m_recursionBox->IsOn());
        break;
    case e_pc_auto_reset:
        // A text that is no count leaves the profiler unchanged, and MatchActiveSettings below
        // then puts the old value back into the box.
        if (m_autoResetEdit != nullptr && ReadCount(*m_autoResetEdit, count))
            m_profiler->SetAutoResetThreshold(count);
        break;
    case e_pc_max_depth:
        if (m_maxDepthEdit != nullptr && ReadCount(*m_maxDepthEdit, count))
            m_profiler->SetMaxExpectedStackDepth(count);
        break;
    case e_pc_clear:
        m_profiler->ClearNodes();
        // Refreshed at once here and after a reset, because no time steps are requested while the
        // profiler is stopped and the old figures would stay on view.
        UpdateVisibleStats();
        break;
    case e_pc_reset:
        m_profiler->ResetStatistics();
        UpdateVisibleStats();
        break;
    case e_pc_dump:
        // A column whose box went keeps its switch as it was.
        ForEachLivingPart<CheckBox>(
            {m_entryCountsBox, m_nodeTimesBox, m_branchTimesBox, m_nodePercentagesBox},
            {&ProfilerDumpDesc::printEntryCounts, &ProfilerDumpDesc::printNodeTimes,
             &ProfilerDumpDesc::printBranchTimes, &ProfilerDumpDesc::printNodePercentages},
            [this](const CheckBox& box, bool ProfilerDumpDesc::*column)
            { m_dumpDesc.*column = box.IsOn(); });
        // Follows the copying of the switches, so that the header is built for the columns just
        // chosen.
        m_dumpDesc.ConstructHeaderLines();
        m_profiler->ProcessStatistics();
        // May delete the dialog, so after this the code reads no member until the link has been
        // tested.
        OnDump(*m_log, *m_profiler, m_dumpDesc);
        break;
    case e_pc_run_stop:
        // The profiler's notice to its observers leads to OnProfilerEnabled, which turns the time
        // steps on or off to match.
        m_profiler->Enable(!m_profiler->IsEnabled());
        break;
    default:
        // Returns directly: a command of the base dialog changes no profiler setting here, and the
        // controls need no refresh.
        return Dialog::OnCommand(commandID);
    }
    if (alive != nullptr)
        MatchActiveSettings();
    return true;
}

void ProfilerControlDialog::OnTimeDelta(double seconds)
{
    // A step that is no number would stop the refresh for good.
    if (std::isfinite(seconds))
        m_timeSinceUpdate += seconds;
    // With an interval of 0 an ordinary step passes this test at once, so the figures follow every
    // frame's step; an infinite interval holds them still.
    if (m_timeSinceUpdate < m_visibleStatsUpdateInterval)
        return;
    // The rest is carried over to keep the average pace: with an interval of 1 second, 1.25
    // seconds leave 0.25 for the next round. After one long step the following calls refresh too,
    // until the surplus is used up.
    m_timeSinceUpdate -= m_visibleStatsUpdateInterval;
    UpdateVisibleStats();
}

// The argument is not used, since TimeNotifyRegister asks for the visibility itself. A hidden
// dialog thus costs no refreshes, and showing it again restarts the interval.
void ProfilerControlDialog::OnChangedBranchVisible(bool)
{
    TimeNotifyRegister();
}

void ProfilerControlDialog::OnChangedVisible()
{
    TimeNotifyRegister();
}

// The profiler can have changed while the dialog was closed, so settings and figures are read anew
// before the time steps are requested.
void ProfilerControlDialog::OnDialogOpened()
{
    MatchActiveSettings();
    UpdateVisibleStats();
    TimeNotifyRegister();
}

void ProfilerControlDialog::OnDialogClosed() {}

// Has nothing to do, because OnCommand passes the settings to the profiler as they are changed.
void ProfilerControlDialog::OnApplySettings() {}

// Expects the statistics processed and the header lines built, as OnCommand does before calling
// it. A derived dialog can override this to send the dump elsewhere.
void ProfilerControlDialog::OnDump(std::ostream& log, Profiler& profiler, ProfilerDumpDesc& desc)
{
    // The heading is written at the attention level and the figures after it at the info level;
    // std::endl at the end also flushes the log.
    log << e_attention << "\nProfile statistics:\n" << e_info;
    profiler.DumpStatistics(log, desc);
    log << std::endl;
}

} // namespace quillomard::gui_cs0
