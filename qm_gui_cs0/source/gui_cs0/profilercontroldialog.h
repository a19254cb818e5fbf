// Control of a block profiler (the kernel's framework profiler unless another
// one is hooked): run and stop it, switch its recursion handler, set its
// auto-reset threshold and the profile-stack depth it expects, clear its
// nodes, reset its statistics and dump them to a log stream with the columns
// chosen. Every change acts at once; the dialog has no standard buttons.
// While the profiler runs and the dialog's branch is visible, the iteration
// count and the elapsed seconds are refreshed every interval. The dialog
// observes the profiler, so enabling or disabling it elsewhere (a console
// command) shows here. A number typed into a box that is no integer, or is
// negative, changes nothing and the box shows the value in force again.
// A control the application deleted leaves its setting as it is (a dump
// column whose box went keeps its switch); the dialog works on with the
// others.
#pragma once

#include "basetools/profiler.h"
#include "gui/componentlink.h"
#include "gui_cs0/dialog.h"

#include <ostream>
#include <string>

namespace quillomard::gui_cs0
{

class CheckBox;
class EditBox;
class Label;
class TextButton;

class ProfilerControlDialog : public Dialog, public Profiler::Observer
{
public:
    // Hooks the kernel's framework profiler; dumps go to the framework log.
    explicit ProfilerControlDialog(const std::string& title = "Profiler Control");
    // Leaves the hooked profiler's observers.
    ~ProfilerControlDialog() override;
    ProfilerControlDialog(const ProfilerControlDialog&) = delete;
    ProfilerControlDialog& operator=(const ProfilerControlDialog&) = delete;

    // Null: the kernel's framework profiler. The controls are not refreshed.
    void HookProfiler(Profiler* profiler);
    Profiler* GetHookedProfiler() const { return m_profiler; }
    // Null: the framework log stream.
    void SetLog(std::ostream* log);
    std::ostream* GetLog() const { return m_log; }
    // Seconds; a negative interval is stored as 0 (every frame).
    void SetVisibleStatsUpdateInterval(double seconds);
    double GetVisibleStatsUpdateInterval() const { return m_visibleStatsUpdateInterval; }
    // Separators, indent and widths of a dump; the four column switches come
    // from the dialog's boxes at each dump.
    void SetProfilerDumpDesc(const ProfilerDumpDesc& desc) { m_dumpDesc = desc; }
    const ProfilerDumpDesc& GetProfilerDumpDesc() const { return m_dumpDesc; }

    // The seven plain labels, the recursion box's caption, the five check
    // boxes, the two number boxes, the four buttons.
    void SetProfilerControlDialogShaderNames(const std::string& label,
                                             const std::string& recursionLabel,
                                             const std::string& checkBox,
                                             const std::string& editBox, const std::string& button);
    void SetProfilerControlDialogSubcomponentToolTipText(
        const std::string& recursion, const std::string& autoReset, const std::string& maxDepth,
        const std::string& clear, const std::string& reset, const std::string& dump,
        const std::string& entryCounts, const std::string& nodeTimes,
        const std::string& branchTimes, const std::string& nodePercentages,
        const std::string& runStop);

    void OnProfilerEnabled(bool enabled) override;

protected:
    // The controls from the profiler's settings, without their commands.
    void MatchActiveSettings();
    // The iteration count and the elapsed seconds, each in 10 characters.
    void UpdateVisibleStats();
    // Time notices exactly while the profiler runs and the branch is visible;
    // the interval starts anew.
    void TimeNotifyRegister();

    bool OnCommand(unsigned int commandID) override;
    void OnTimeDelta(double seconds) override;
    // These replace the dialog's opening on show: the settings are re-read
    // after every command and every notice of the profiler.
    void OnChangedBranchVisible(bool branchVisible) override;
    void OnChangedVisible() override;
    void OnDialogOpened() override;
    void OnDialogClosed() override;
    void OnApplySettings() override;
    // Writes the dump: a heading, then the profiler's statistics.
    virtual void OnDump(std::ostream& log, Profiler& profiler, ProfilerDumpDesc& desc);

private:
    // The parts; each is null once the application deleted it.
    gui::ComponentLink<gui::layouters::RowLayouter> m_layouter;
    gui::ComponentLink<Label> m_recursionLabel;
    gui::ComponentLink<Label> m_autoResetLabel;
    gui::ComponentLink<Label> m_maxDepthLabel;
    gui::ComponentLink<Label> m_iterationCountLabel;
    gui::ComponentLink<Label> m_iterationCountValue;
    gui::ComponentLink<Label> m_elapsedSecondsLabel;
    gui::ComponentLink<Label> m_elapsedSecondsValue;
    gui::ComponentLink<Label> m_dumpColumnsLabel;
    gui::ComponentLink<CheckBox> m_recursionBox;
    gui::ComponentLink<CheckBox> m_entryCountsBox;
    gui::ComponentLink<CheckBox> m_nodeTimesBox;
    gui::ComponentLink<CheckBox> m_branchTimesBox;
    gui::ComponentLink<CheckBox> m_nodePercentagesBox;
    gui::ComponentLink<EditBox> m_autoResetEdit;
    gui::ComponentLink<EditBox> m_maxDepthEdit;
    gui::ComponentLink<TextButton> m_clearButton;
    gui::ComponentLink<TextButton> m_resetButton;
    gui::ComponentLink<TextButton> m_dumpButton;
    gui::ComponentLink<TextButton> m_runStopButton;
    ProfilerDumpDesc m_dumpDesc;
    Profiler* m_profiler = nullptr;
    std::ostream* m_log = nullptr;
    double m_visibleStatsUpdateInterval = 1.0;
    double m_timeSinceUpdate = 0.0;
};

} // namespace quillomard::gui_cs0
