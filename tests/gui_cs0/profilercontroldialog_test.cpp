// The profiler control dialog against the test kernel's framework profiler
// (or one of the test's own): its controls and the settings it shows, the
// numbers typed into its boxes (refused ones put the value in force back),
// the actions of its buttons, the dump with the columns chosen, and the
// refresh of the iteration count and elapsed seconds while the profiler runs
// and the dialog shows, every interval with the remainder carried over.
#include "gui_cs0/profilercontroldialog.h"

#include "basetools/effectors.h"
#include "basetools/profiler.h"
#include "basetools/stringutils.h"
#include "framework/keyboard.h"
#include "gui_cs0/textbutton.h"
#include "kernelwidgettest.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;

namespace
{

// The parts of the work area, in the order the dialog makes them.
enum eProfilerPart : unsigned int
{
    e_pd_recursion,
    e_pd_recursion_label,
    e_pd_auto_reset_label,
    e_pd_max_depth_label,
    e_pd_auto_reset,
    e_pd_max_depth,
    e_pd_count_label,
    e_pd_count,
    e_pd_seconds_label,
    e_pd_seconds,
    e_pd_columns_label,
    e_pd_entry_counts,
    e_pd_node_times,
    e_pd_branch_times,
    e_pd_node_percentages,
    e_pd_clear,
    e_pd_reset,
    e_pd_dump,
    e_pd_run_stop,
};

class ProfilerControlDialogTest : public testing_support::KernelWidgetTest
{
protected:
    ~ProfilerControlDialogTest() override
    {
        manager.DeleteAllComponents();
        profiler.Enable(false);
    }

    // Shown at (20, 20), active and laid out.
    ProfilerControlDialog& Open()
    {
        auto& dialog = Make<ProfilerControlDialog>();
        dialog.SetPosition(20, 20);
        ShowActive(dialog);
        return dialog;
    }
    static gui::Component& Part(ProfilerControlDialog& dialog, eProfilerPart part)
    {
        return dialog.GetChild(2).GetChild(part);
    }
    static std::string Text(ProfilerControlDialog& dialog, eProfilerPart part)
    {
        if (part == e_pd_auto_reset || part == e_pd_max_depth)
            return static_cast<EditBox&>(Part(dialog, part)).GetText();
        if (part >= e_pd_clear)
            return static_cast<TextButton&>(Part(dialog, part)).GetText();
        return static_cast<Label&>(Part(dialog, part)).GetText();
    }
    static bool On(ProfilerControlDialog& dialog, eProfilerPart part)
    {
        return static_cast<CheckBox&>(Part(dialog, part)).IsOn();
    }
    // Typed into the box after emptying it, and confirmed with Enter.
    void Enter(ProfilerControlDialog& dialog, eProfilerPart box, const std::string& text)
    {
        Click(Part(dialog, box));
        PressKeyWithControl(Key_Delete);
        input.Type(text + '\r');
    }
    // The iteration count as the dialog shows it.
    std::string Count()
    {
        return ToStringFix(static_cast<double>(profiler.GetIterationCount()), 10, 0, false, false);
    }
    // Iterations of the profiler, each one root block.
    void Iterate(unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i)
            ProfileRootBlock iteration(profiler);
    }

    Profiler& profiler = kernel.GetProfiler();
};

TEST_F(ProfilerControlDialogTest, ANewDialogHooksTheFrameworkProfilerAndShowsItsSettings)
{
    profiler.SetAutoResetThreshold(12);
    profiler.SetMaxExpectedStackDepth(7);
    ProfilerControlDialog& dialog = Open();
    EXPECT_EQ(dialog.GetHookedProfiler(), &profiler);
    EXPECT_EQ(dialog.GetLog(), &GetLogOut());
    EXPECT_EQ(dialog.GetVisibleStatsUpdateInterval(), 1.0);
    EXPECT_EQ(dialog.GetTitleText(), "Profiler Control");
    EXPECT_EQ(dialog.GetSize(), vec2(310, 300));
    EXPECT_FALSE(dialog.GetChild(1).IsVisible()) << "no standard row";

    const std::pair<eProfilerPart, const char*> texts[] = {
        {e_pd_recursion_label, "Enable recursion-handler"},
        {e_pd_auto_reset_label, "Auto reset:"},
        {e_pd_max_depth_label, "Max depth:"},
        {e_pd_count_label, "Iteration count:"},
        {e_pd_count, "         0"},
        {e_pd_seconds_label, "Elapsed seconds:"},
        {e_pd_seconds, "      0.00"},
        {e_pd_columns_label, "EC/NT/BT/NP:"},
        {e_pd_auto_reset, "12"},
        {e_pd_max_depth, "7"},
        {e_pd_clear, "Clear"},
        {e_pd_reset, "Reset"},
        {e_pd_dump, "Dump"},
        {e_pd_run_stop, "Run"},
    };
    for (const auto& [part, text] : texts)
        EXPECT_EQ(Text(dialog, part), text) << part;
    EXPECT_FALSE(On(dialog, e_pd_recursion));
    EXPECT_TRUE(Part(dialog, e_pd_max_depth).IsEnabled());
    const bool columns[] = {false, false, false, true};
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(On(dialog, eProfilerPart(e_pd_entry_counts + i)), columns[i]);

    const std::pair<eProfilerPart, const char*> tips[] = {
        {e_pd_recursion, "Enable recursion handler\n(larger overhead)"},
        {e_pd_auto_reset, "Auto reset statistics after N iterations\n(reduces profiler-internal "
                          "memory-allocation noise)"},
        {e_pd_max_depth, "Maximum expected profile-stack depth\nafter which warning is "
                         "displayed\n(debug-only, used if recursion-handler is disabled)"},
        {e_pd_clear, "Delete all nodes and statistics"},
        {e_pd_reset, "Reset accumulated statistics"},
        {e_pd_dump, "Dump statistics to log"},
        {e_pd_entry_counts, "Print entry-counts"},
        {e_pd_node_times, "Print node-times"},
        {e_pd_branch_times, "Print branch-times"},
        {e_pd_node_percentages, "Print node-percentages"},
        {e_pd_run_stop, "Run / stop profiler"},
    };
    for (const auto& [part, tip] : tips)
        EXPECT_EQ(Part(dialog, part).GetToolTipText(), tip) << part;
    const std::pair<eProfilerPart, const char*> looks[] = {
        {e_pd_count, "cs0/Label.Static"},       {e_pd_recursion_label, "cs0/Label.Active"},
        {e_pd_recursion, "cs0/CheckBox"},       {e_pd_auto_reset, "cs0/EditBox"},
        {e_pd_run_stop, "cs0/TextButton.Push"},
    };
    for (const auto& [part, look] : looks)
        EXPECT_EQ(Part(dialog, part).GetShaderName(), look) << part;

    // A running profiler reads "Stop".
    profiler.Enable(true);
    ProfilerControlDialog& second = Open();
    EXPECT_EQ(Text(second, e_pd_run_stop), "Stop");
}

TEST_F(ProfilerControlDialogTest, NumbersTypedIntoTheBoxesAreTakenOnlyWhenTheyAreCounts)
{
    profiler.SetAutoResetThreshold(12);
    profiler.SetMaxExpectedStackDepth(7);
    ProfilerControlDialog& dialog = Open();
    const struct
    {
        eProfilerPart box;
        const char* typed;
        unsigned int threshold;
        unsigned int depth;
    } cases[] = {
        {e_pd_auto_reset, "-5", 12, 7},  {e_pd_auto_reset, "abc", 12, 7},
        {e_pd_auto_reset, "0", 0, 7},    {e_pd_auto_reset, "250", 250, 7},
        {e_pd_max_depth, "9x", 250, 7},  {e_pd_max_depth, "", 250, 7},
        {e_pd_max_depth, "40", 250, 40},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Enter(dialog, c.box, c.typed);
        EXPECT_EQ(profiler.GetAutoResetThreshold(), c.threshold);
        EXPECT_EQ(profiler.GetMaxExpectedStackDepth(), c.depth);
        EXPECT_EQ(Text(dialog, e_pd_auto_reset), std::to_string(c.threshold));
        EXPECT_EQ(Text(dialog, e_pd_max_depth), std::to_string(c.depth));
    }

    // The recursion handler disables the depth, which it makes moot.
    Click(Part(dialog, e_pd_recursion_label));
    EXPECT_TRUE(profiler.IsEnabledRecursionHandler());
    EXPECT_FALSE(Part(dialog, e_pd_max_depth).IsEnabled());
    Click(Part(dialog, e_pd_recursion));
    EXPECT_FALSE(profiler.IsEnabledRecursionHandler());
    EXPECT_TRUE(Part(dialog, e_pd_max_depth).IsEnabled());
}

TEST_F(ProfilerControlDialogTest, TheButtonsRunClearResetAndDumpWithTheColumnsChosen)
{
    ProfilerControlDialog& dialog = Open();
    std::ostringstream log;
    dialog.SetLog(&log);
    Click(Part(dialog, e_pd_run_stop));
    EXPECT_TRUE(profiler.IsEnabled());
    EXPECT_EQ(Text(dialog, e_pd_run_stop), "Stop");
    {
        ProfileRootBlock iteration(profiler);
        ProfileBlock block(profiler, "Block");
    }
    Iterate(2);

    // The dump's columns come from the boxes, whatever the dump record set.
    ProfilerDumpDesc desc;
    desc.columnSeparator = " # ";
    dialog.SetProfilerDumpDesc(desc);
    Click(Part(dialog, e_pd_dump));
    ProfilerDumpDesc expected = desc;
    expected.printEntryCounts = false;
    expected.printNodeTimes = false;
    expected.printBranchTimes = false;
    expected.ConstructHeaderLines();
    std::ostringstream dump;
    profiler.DumpStatistics(dump, expected);
    EXPECT_EQ(log.str(), "\nProfile statistics:\n" + dump.str() + "\n");
    EXPECT_FALSE(dialog.GetProfilerDumpDesc().printEntryCounts);
    EXPECT_EQ(dialog.GetProfilerDumpDesc().columnSeparator, " # ");
    // The boxes hold their state until the next dump.
    Click(Part(dialog, e_pd_entry_counts));
    EXPECT_FALSE(dialog.GetProfilerDumpDesc().printEntryCounts);

    Click(Part(dialog, e_pd_reset));
    EXPECT_EQ(profiler.GetIterationCount(), 0u);
    EXPECT_EQ(Text(dialog, e_pd_count), "         0");
    EXPECT_NE(profiler.GetRootNode().FindChild("Block"), nullptr);
    Click(Part(dialog, e_pd_clear));
    EXPECT_EQ(profiler.GetRootNode().FindChild("Block"), nullptr);

    // Stopped from elsewhere (a console command), the dialog follows.
    profiler.Enable(false);
    EXPECT_EQ(Text(dialog, e_pd_run_stop), "Run");
    Click(Part(dialog, e_pd_run_stop));
    EXPECT_TRUE(profiler.IsEnabled());
}

// A control the application deleted leaves its setting as it is: a dump
// column whose box went keeps its switch, and the controls left still act
// and show what is in force.
TEST_F(ProfilerControlDialogTest, AControlTheApplicationDeletedLeavesItsSettingAsItIs)
{
    ProfilerControlDialog& dialog = Open();
    std::ostringstream log;
    dialog.SetLog(&log);
    gui::Component& nodeTimes = Part(dialog, e_pd_node_times);
    gui::Component& runStop = Part(dialog, e_pd_run_stop);
    gui::Component& dump = Part(dialog, e_pd_dump);
    auto& maxDepth = static_cast<EditBox&>(Part(dialog, e_pd_max_depth));
    gui::Component& recursion = Part(dialog, e_pd_recursion);
    delete &Part(dialog, e_pd_entry_counts);
    delete &recursion;
    Sync();
    ProfilerDumpDesc desc;
    desc.printEntryCounts = true;
    desc.printNodeTimes = false;
    dialog.SetProfilerDumpDesc(desc);
    Click(nodeTimes);
    Click(dump);
    EXPECT_TRUE(dialog.GetProfilerDumpDesc().printEntryCounts);
    EXPECT_TRUE(dialog.GetProfilerDumpDesc().printNodeTimes);
    EXPECT_NE(log.str(), "");

    Click(runStop);
    EXPECT_TRUE(profiler.IsEnabled());
    profiler.EnableRecursionHandler(false);
    profiler.Enable(false);
    EXPECT_EQ(static_cast<TextButton&>(runStop).GetText(), "Run");
    EXPECT_TRUE(maxDepth.IsEnabled()) << "the recursion handler in force is off";
}

TEST_F(ProfilerControlDialogTest,
       WhileTheProfilerRunsAndTheDialogShowsTheFiguresRefreshEveryInterval)
{
    ProfilerControlDialog& dialog = Open();
    profiler.Enable(true);
    // Frames of 0.4 seconds with an interval of 1: the third, fifth and eighth refresh.
    std::vector<unsigned int> refreshed;
    for (unsigned int frame = 1; frame <= 8; ++frame)
    {
        Iterate(1);
        input.Frame(0.4);
        const std::string count = Text(dialog, e_pd_count);
        if (count == "         " + std::to_string(frame))
            refreshed.push_back(frame);
    }
    EXPECT_EQ(refreshed, (std::vector<unsigned int>{3, 5, 8}));
    EXPECT_EQ(Text(dialog, e_pd_seconds).size(), 10u);

    // Hidden, or with the profiler stopped, nothing refreshes; shown again it does.
    input.PressKey(Key_Escape);
    Iterate(1);
    input.Frame(1.0);
    EXPECT_EQ(Text(dialog, e_pd_count), "         8");
    ShowActive(dialog);
    profiler.Enable(false);
    EXPECT_EQ(Text(dialog, e_pd_count), "         9") << "the notice refreshes at once";
    profiler.Enable(true);
    Iterate(3);
    const std::string before = Text(dialog, e_pd_count);
    ASSERT_NE(before, Count());
    input.Frame(1.0);
    EXPECT_EQ(Text(dialog, e_pd_count), Count());

    // An interval below 0, or no number, is 0: every frame.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double interval : {-1.0, nan})
    {
        dialog.SetVisibleStatsUpdateInterval(interval);
        EXPECT_EQ(dialog.GetVisibleStatsUpdateInterval(), 0.0);
    }
    Iterate(1);
    input.Frame(0.01);
    EXPECT_EQ(Text(dialog, e_pd_count), Count());
}

TEST_F(ProfilerControlDialogTest, AnotherProfilerCanBeHookedAndIsLeftWhenTheDialogGoes)
{
    Profiler own;
    ProfilerControlDialog& dialog = Open();
    own.SetAutoResetThreshold(3);
    dialog.HookProfiler(&own);
    EXPECT_EQ(dialog.GetHookedProfiler(), &own);
    // Only the hooked profiler is heard.
    profiler.Enable(true);
    EXPECT_EQ(Text(dialog, e_pd_run_stop), "Run");
    own.Enable(true);
    EXPECT_EQ(Text(dialog, e_pd_run_stop), "Stop");
    EXPECT_EQ(Text(dialog, e_pd_auto_reset), "3");
    delete &dialog;
    own.Enable(false);
}

} // namespace
