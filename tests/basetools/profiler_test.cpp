/*
 * Drives a profiler with short scripts of nested block names and checks the resulting tree,
 * counts, times, resets and printed table. RunIteration opens a root block and RunBlocks opens one
 * sentry per name, so the nesting of scopes becomes the nesting of profiler nodes. Node figures
 * are read through StatsOf or EntriesOf after ProcessStatistics has brought them up to date.
 * MakeSteady switches the automatic reset off, because it would otherwise discard iterations that
 * a test wants to count. The remaining tests use the sentries or the raw enter and exit calls to
 * interrupt or unbalance an iteration.
 */
#include "basetools/profiler.h"

#include "basetools/consolebuffers.h"
#include "basetools/stringutils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

// Runs the blocks of a script such as "A(B B) C": A holds two B blocks, then C
// follows A. Times come from the real clock, so tests check them by relations.
void RunBlocks(Profiler& profiler, const std::string& script, std::size_t& pos)
{
    // The position is shared by reference between all levels. In "A(B B) C" the call for A finds
    // "(" at 1 and starts a nested call at 2; that one returns at 6, just past the ")", and the
    // outer loop goes on to C.
    while (pos < script.size())
    {
        if (script[pos] == ' ')
        {
            ++pos;
            continue;
        }
        // Returning ends the nested level. The block that opened it is a local of the calling loop
        // and closes at the end of that pass.
        if (script[pos] == ')')
        {
            ++pos;
            return;
        }
        // The search yields npos for the last name of a script, so the end is clamped to the
        // script's size.
        const std::size_t end = std::min(script.find_first_of(" ()", pos), script.size());
        const std::string name = script.substr(pos, end - pos);
        pos = end;
        // Stays open until the end of the loop body, so the blocks of a following bracket run
        // inside it.
        ProfileBlock block(profiler, name.c_str());
        if (pos < script.size() && script[pos] == '(')
            RunBlocks(profiler, script, ++pos);
    }
}

void RunIteration(Profiler& profiler, const std::string& script)
{
    // Destroyed when the function ends, after the blocks have closed, which completes the
    // iteration.
    ProfileRootBlock root(profiler);
    std::size_t pos = 0;
    RunBlocks(profiler, script, pos);
}

void RunIterations(Profiler& profiler, const std::string& script, int count)
{
    for (int i = 0; i < count; ++i)
        RunIteration(profiler, script);
}

// Enabled, and never reset automatically.
void MakeSteady(Profiler& profiler)
{
    profiler.Enable(true);
    // With the default threshold of 10 the statistics would be wiped at the tenth iteration. The
    // reset follows the new threshold so that counting starts afresh under it.
    profiler.SetAutoResetThreshold(0);
    profiler.ResetStatistics();
}

struct Stats
{
    unsigned int minEntries, maxEntries, avgEntries;
    double minNode, maxNode, avgNode, minBranch, maxBranch, avgBranch;
    float minPercentage, maxPercentage, avgPercentage;
};

Stats StatsOf(const ProfilerNode& node)
{
    // GetStats delivers minimum, maximum, average for each group, while Entries and the printed
    // table use minimum, average, maximum. Mixing up the two orders compiles without complaint.
    Stats s{};
    node.GetStats(s.minEntries, s.maxEntries, s.avgEntries, s.minNode, s.maxNode, s.avgNode,
                  s.minBranch, s.maxBranch, s.avgBranch, s.minPercentage, s.maxPercentage,
                  s.avgPercentage);
    return s;
}

struct Entries
{
    unsigned int min, avg, max;
    bool operator==(const Entries&) const = default;
};

Entries EntriesOf(const ProfilerNode* node)
{
    // A missing node turns into figures that no case expects, so the comparison fails instead of
    // the test crashing on a null pointer.
    if (node == nullptr)
        return {999, 999, 999};
    const Stats s = StatsOf(*node);
    return {s.minEntries, s.avgEntries, s.maxEntries};
}

// GoogleTest finds this by argument-dependent lookup and shows a failing value as "1/2/3" rather
// than as raw bytes.
void PrintTo(const Entries& e, std::ostream* os)
{
    *os << e.min << "/" << e.avg << "/" << e.max;
}

// The text after the last line feed is kept even when it is empty: "a\nb\n" gives three lines, the
// third one empty. The dump test counts on that.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Each group is three figures and two separators of two characters wide: 3*3+4 = 13, 3*8+4 = 28
// and 3*7+4 = 25. Titles are filled up with blanks to these widths so that the column separators
// line up with the table below.
const std::string kDefaultTitles = " EntryCounts   | NodeTimes                    | "
                                   "BranchTimes                  | NodePercentages           | "
                                   "BlockNames";
// Ends with a column separator because the block names have no label of their own.
const std::string kDefaultLabels = " Min  Avg  Max | Min       Avg       Max      | "
                                   "Min       Avg       Max      | Min      Avg      Max     | ";

TEST(Profiler, FreshProfilerAndItsSettings)
{
    Profiler profiler;
    EXPECT_FALSE(profiler.IsEnabled());
    EXPECT_FALSE(profiler.IsEnabledRecursionHandler());
    EXPECT_EQ(profiler.GetRootNode().GetBlockName(), "Root");
    EXPECT_EQ(profiler.GetRootNode().GetParent(), nullptr);
    EXPECT_EQ(profiler.GetRootNode().GetNumChildren(), 0u);
    EXPECT_EQ(profiler.GetIterationCount(), 0u);
    EXPECT_EQ(profiler.GetElapsedSeconds(), 0.0);
    EXPECT_EQ(profiler.GetMaxExpectedStackDepth(), 20u);
    EXPECT_EQ(profiler.GetAutoResetThreshold(), 10u);
    // The -1 values show that the rates are written as 0 when there are no iterations to divide
    // by.
    double min = -1, avg = -1, max = -1;
    profiler.CalcIterationRate(min, avg, max);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(avg, 0.0);
    EXPECT_EQ(max, 0.0);

    const Stats root = StatsOf(profiler.GetRootNode());
    // Minimums start at the top of their range so that the first sample replaces them: the largest
    // unsigned value for entries, the largest float for times and 100 for percentages. Maximums
    // start at 0.
    EXPECT_EQ(root.minEntries, std::numeric_limits<unsigned int>::max());
    EXPECT_EQ(root.minNode, static_cast<double>(std::numeric_limits<float>::max()));
    EXPECT_EQ(root.minPercentage, 100.0f);
    EXPECT_EQ(root.maxNode, 0.0);

    // Depths below 2 are raised to 2; larger ones are stored as given.
    for (const auto& [given, stored] : {std::pair{0u, 2u}, {1u, 2u}, {2u, 2u}, {7u, 7u}})
    {
        profiler.SetMaxExpectedStackDepth(given);
        EXPECT_EQ(profiler.GetMaxExpectedStackDepth(), stored) << given;
    }
    profiler.SetAutoResetThreshold(0);
    EXPECT_EQ(profiler.GetAutoResetThreshold(), 0u);

    // Disabled, the sentries do nothing.
    RunIterations(profiler, "A(B)", 3);
    EXPECT_EQ(profiler.GetIterationCount(), 0u);
    EXPECT_EQ(profiler.GetRootNode().GetNumChildren(), 0u);
}

TEST(Profiler, DumpWithoutIterationsHoldsTheSummaryOnly)
{
    Profiler profiler;
    std::ostringstream os;
    // The elapsed time is printed in the stream's own format, hence a bare 0, while the rates have
    // three decimals whatever the stream's settings. Without an iteration the header lines and the
    // table are left out.
    profiler.DumpStatistics(os, ProfilerDumpDesc());
    EXPECT_EQ(os.str(), "RecursionHandlerEnabled.........: false\n"
                        "AutoResetThreshold..............: 10\n"
                        "IterationCount..................: 0\n"
                        "ElapsedSeconds..................: 0\n"
                        "IterationsPerSecond(Min/Avg/Max): 0.000 / 0.000 / 0.000\n"
                        "\n");
}

TEST(ProfilerDumpDesc, HeaderLinesFollowSwitchesWidthsAndSeparators)
{
    ProfilerDumpDesc desc;
    // The constructor has already built the header lines from these defaults.
    EXPECT_EQ(desc.linePrefix, " ");
    EXPECT_EQ(desc.columnSeparator, " | ");
    EXPECT_EQ(desc.valueSeparator, "  ");
    EXPECT_EQ(desc.indentPerLevel, 2u);
    EXPECT_EQ(desc.stripeHeight, 3u);
    EXPECT_EQ(desc.headerLines, (std::vector<std::string>{kDefaultTitles, kDefaultLabels}));

    // "times only" has three widths of 4 and no separators, so its groups are 12 wide and
    // "NodeTimes" gets three blanks. "narrow entries" has 3*2+2 = 8, less than the 11 letters of
    // its title. The title line starts with as many blanks as the prefix has characters; the label
    // line starts with the prefix itself.
    const struct
    {
        const char* name;
        bool entries, nodeTimes, branchTimes, percentages;
        unsigned int entryWidth, timeWidth, percentageWidth;
        const char *prefix, *columnSeparator, *valueSeparator;
        const char *titles, *labels;
    } cases[] = {
        // Line 2 puts blanks, not the value separator, between its labels; a
        // title wider than its group gets no blanks.
        {"narrow entries", true, false, false, false, 2, 8, 7, ">>", "|", "/",
         "  EntryCounts|BlockNames", ">>Min Avg Max|"},
        {"times only", false, true, true, false, 3, 4, 7, "", ";", "",
         "NodeTimes   ;BranchTimes ;BlockNames", "Min Avg Max ;Min Avg Max ;"},
        {"percentages only", false, false, false, true, 3, 8, 5, " ", " | ", "  ",
         " NodePercentages     | BlockNames", " Min    Avg    Max   | "},
        {"nothing printed", false, false, false, false, 3, 8, 7, ">>", "|", "  ", "  BlockNames",
         ">>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProfilerDumpDesc changed;
        changed.printEntryCounts = c.entries;
        changed.printNodeTimes = c.nodeTimes;
        changed.printBranchTimes = c.branchTimes;
        changed.printNodePercentages = c.percentages;
        changed.entryCountWidth = c.entryWidth;
        changed.timeWidth = c.timeWidth;
        changed.percentageWidth = c.percentageWidth;
        changed.linePrefix = c.prefix;
        changed.columnSeparator = c.columnSeparator;
        changed.valueSeparator = c.valueSeparator;
        // The header lines are a stored result, so they have to be built again after the switches,
        // widths and separators have been set.
        changed.ConstructHeaderLines();
        EXPECT_EQ(changed.headerLines, (std::vector<std::string>{c.titles, c.labels}));

        // A copy is independent of its source.
        ProfilerDumpDesc copy = changed;
        copy.linePrefix = "#";
        copy.ConstructHeaderLines();
        // The label line is the one that shows the prefix, so a change made through the copy would
        // be visible here.
        EXPECT_EQ(changed.headerLines[1].substr(0, std::strlen(c.prefix)), c.prefix);
    }
}

TEST(Profiler, EntryCountsAndTreeStructure)
{
    Profiler profiler;
    MakeSteady(profiler);
    RunIteration(profiler, "A(B B) C");
    RunIteration(profiler, "A(B)");
    RunIteration(profiler, "A(B B B) C D");
    // Brings the node figures up to date; it has to run after the last iteration and before they
    // are read.
    profiler.ProcessStatistics();
    EXPECT_EQ(profiler.GetIterationCount(), 3u);

    const ProfilerNode& root = profiler.GetRootNode();
    // Children stand in the order of their first entry, so D, first seen in the third iteration,
    // comes last.
    ASSERT_EQ(root.GetNumChildren(), 3u);
    EXPECT_EQ(root.GetChild(0)->GetBlockName(), "A");
    EXPECT_EQ(root.GetChild(1)->GetBlockName(), "C");
    EXPECT_EQ(root.GetChild(2)->GetBlockName(), "D");
    const ProfilerNode* a = root.FindChild("A");
    ASSERT_NE(a, nullptr);
    // FindChild looks at direct children only. B lies below A, so it takes FindDescendant to reach
    // it from the root.
    EXPECT_EQ(root.FindChild("B"), nullptr);
    const ProfilerNode* b = root.FindDescendant("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(a->FindChild("B"), b);
    EXPECT_EQ(root.FindDescendant("missing"), nullptr);

    // B is entered 2, 1 and 3 times, which gives minimum 1, average 6 / 3 = 2 and maximum 3. For D
    // the average 1 / 3 truncates to 0 and so lies below its minimum of 1.
    const struct
    {
        const ProfilerNode* node;
        Entries expected;
    } cases[] = {
        {&root, {1, 1, 1}},
        {a, {1, 1, 1}},
        {b, {1, 2, 3}},
        // Skipped once: minimum 0; 2 entries over 3 iterations average 0.
        {root.FindChild("C"), {0, 0, 1}},
        // Created in the last iteration: counted from there on.
        {root.FindChild("D"), {1, 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntriesOf(c.node), c.expected) << c.node->GetBlockName();
}

TEST(Profiler, AverageEntriesAreExactIntegerQuotients)
{
    // Multiplying by a rounded reciprocal and truncating would report 0 for a block entered once
    // in each of 49 iterations. The sum of entries has to be divided by the count as integers.
    const struct
    {
        int iterations;
        const char* script;
        const char* extraScript; // one more iteration with this script
        unsigned int expectedAverage;
    } cases[] = {
        // 49 * (1.0 / 49) lands just below 1 in floating point.
        {49, "X", nullptr, 1}, {49, "X X", nullptr, 2},
        {97, "X", nullptr, 1}, {48, "X", "X X", 1}, // 50 / 49
        {48, "X X", "X", 1},                        // 97 / 49
        {2, "X", "Y", 0},                           // 2 / 3 truncates
        {5, "X X X", "Y", 2},                       // 15 / 6
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.iterations) + " x " + c.script);
        Profiler profiler;
        MakeSteady(profiler);
        RunIterations(profiler, c.script, c.iterations);
        if (c.extraScript != nullptr)
            RunIteration(profiler, c.extraScript);
        profiler.ProcessStatistics();
        EXPECT_EQ(EntriesOf(profiler.GetRootNode().FindChild("X")).avg, c.expectedAverage);
        // The root is entered once per iteration whatever the script, so its average stays 1.
        EXPECT_EQ(EntriesOf(&profiler.GetRootNode()).avg, 1u);
    }
}

void ExpectOrdered(double min, double avg, double max, const std::string& what)
{
    // Averages come from sums and divisions and can pass a bound by a rounding error when the
    // samples are nearly equal. The allowance grows with the maximum but does not fall below
    // 1e-12.
    const double slack = 1e-12 * std::max(1.0, std::abs(max));
    EXPECT_LE(min, avg + slack) << what;
    EXPECT_LE(avg, max + slack) << what;
}

// Walks the tree: each node's figures are ordered and its branch times are
// its node times plus its children's branch times.
void ExpectTimeRelations(const ProfilerNode& node, double& percentageSum)
{
    const Stats s = StatsOf(node);
    const std::string& name = node.GetBlockName();
    EXPECT_GE(s.minNode, 0.0) << name;
    ExpectOrdered(s.minNode, s.avgNode, s.maxNode, name + " node");
    ExpectOrdered(s.minBranch, s.avgBranch, s.maxBranch, name + " branch");
    ExpectOrdered(s.minPercentage, s.avgPercentage, s.maxPercentage, name + " percentage");
    EXPECT_GE(s.minPercentage, 0.0f) << name;
    // Percentages are floats, so rounding may carry one slightly above 100.
    EXPECT_LE(s.maxPercentage, 100.0f + 1e-4f) << name;
    // The sum runs through the whole recursion, so the first caller has to start it at 0.
    percentageSum += s.avgPercentage;

    // A branch minimum is the sum of minimums that may come from different iterations, so it can
    // be less than the branch took in any single one. The same holds for maximums the other way
    // round.
    double minBranch = s.minNode, avgBranch = s.avgNode, maxBranch = s.maxNode;
    for (unsigned int i = 0; i < node.GetNumChildren(); ++i)
    {
        const ProfilerNode& child = *node.GetChild(i);
        const Stats c = StatsOf(child);
        minBranch += c.minBranch;
        avgBranch += c.avgBranch;
        maxBranch += c.maxBranch;
        ExpectTimeRelations(child, percentageSum);
    }
    // Allows a few units in the last place, since the order of the additions can change the final
    // bits.
    EXPECT_DOUBLE_EQ(s.minBranch, minBranch) << name;
    EXPECT_DOUBLE_EQ(s.avgBranch, avgBranch) << name;
    EXPECT_DOUBLE_EQ(s.maxBranch, maxBranch) << name;
    EXPECT_GE(s.avgBranch, s.avgNode) << name;
}

TEST(Profiler, TimesKeepTheirRelations)
{
    Profiler profiler;
    MakeSteady(profiler);
    RunIterations(profiler, "A(B(C) B) D(E E)", 30);
    // C and E are missing from these five iterations and B runs once instead of twice, so the
    // relations are also checked for blocks that were skipped.
    RunIterations(profiler, "A(B) D", 5);
    profiler.ProcessStatistics();
    ASSERT_EQ(profiler.GetIterationCount(), 35u);

    double percentageSum = 0;
    ExpectTimeRelations(profiler.GetRootNode(), percentageSum);
    // Every iteration's node percentages add up to 100, so their averages do.
    EXPECT_NEAR(percentageSum, 100.0, 1e-3);

    // The root's branch is the whole iteration: its average is the elapsed
    // time per iteration, and the rates are its inverses.
    const Stats root = StatsOf(profiler.GetRootNode());
    EXPECT_GT(profiler.GetElapsedSeconds(), 0.0);
    // The tolerance is relative, because the measured times depend on the machine and may be very
    // small.
    EXPECT_NEAR(root.avgBranch, profiler.GetElapsedSeconds() / 35, 1e-9 * root.avgBranch);
    double min = 0, avg = 0, max = 0;
    profiler.CalcIterationRate(min, avg, max);
    EXPECT_DOUBLE_EQ(avg, 1.0 / root.avgBranch);
    // The slowest iteration gives the lowest rate, so minimum and maximum change places when times
    // are inverted.
    EXPECT_DOUBLE_EQ(min, 1.0 / root.maxBranch);
    EXPECT_DOUBLE_EQ(max, 1.0 / root.minBranch);
    ExpectOrdered(min, avg, max, "rates");

    // A block around the nested ones takes at least their time.
    const ProfilerNode* a = profiler.GetRootNode().FindChild("A");
    const ProfilerNode* b = a->FindChild("B");
    EXPECT_GE(StatsOf(*a).avgBranch, StatsOf(*b).avgBranch);
    EXPECT_GE(StatsOf(*b).avgBranch, StatsOf(*b->FindChild("C")).avgBranch);
}

TEST(Profiler, StatisticsResetAutomaticallyOnceAfterEachReset)
{
    // With a threshold of 10 the tenth iteration resets the count to 0, and the next 15 then add
    // up to 15 because the reset does not repeat. After 9 iterations the count is still 9, and one
    // more brings the reset. A threshold of 0 turns it off, so 25 and 5 make 30.
    const struct
    {
        const char* name;
        unsigned int threshold; // set, then ResetStatistics
        int firstRun;
        unsigned int countAfterFirst;
        int secondRun;
        unsigned int countAfterSecond;
    } cases[] = {
        {"default threshold", 10, 10, 0, 15, 15},
        {"just below", 10, 9, 9, 1, 0},
        {"small threshold", 4, 4, 0, 10, 10},
        {"never", 0, 25, 25, 5, 30},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Profiler profiler;
        profiler.Enable(true);
        profiler.SetAutoResetThreshold(c.threshold);
        // Arms the automatic reset again, now with the threshold set on the line before.
        profiler.ResetStatistics();
        RunIterations(profiler, "A", c.firstRun);
        EXPECT_EQ(profiler.GetIterationCount(), c.countAfterFirst);
        RunIterations(profiler, "A", c.secondRun);
        EXPECT_EQ(profiler.GetIterationCount(), c.countAfterSecond);
    }

    // The constructor arms it, and clearing the nodes re-arms it.
    Profiler profiler;
    profiler.Enable(true);
    RunIterations(profiler, "A", 10);
    EXPECT_EQ(profiler.GetIterationCount(), 0u);
    EXPECT_EQ(profiler.GetElapsedSeconds(), 0.0);
    RunIterations(profiler, "A", 12);
    // Twelve iterations pass the threshold of 10 without a second reset, since nothing has armed
    // it again.
    EXPECT_EQ(profiler.GetIterationCount(), 12u);
    EXPECT_GT(profiler.GetElapsedSeconds(), 0.0);
    profiler.ClearNodes();
    // Had ClearNodes not armed the reset, the count would be 10 after this run.
    RunIterations(profiler, "A", 10);
    EXPECT_EQ(profiler.GetIterationCount(), 0u);
}

// With the handler on, entering a block that is already open counts as another entry of its
// existing node: "A(A(A))" gives one node with 3 entries, and "A(B(A(B)))" gives A and B with 2
// each. With it off, the inner A becomes a child of the outer one and each has a single entry.
TEST(Profiler, RecursionHandlerFoldsRecursiveBlocks)
{
    const struct
    {
        bool handler;
        const char* script;
        const char* path; // names from the root down to the deepest node
        Entries outer;
    } cases[] = {
        {true, "A(A(A))", "A", {3, 3, 3}},
        {true, "A(B(A(B)))", "A B", {2, 2, 2}},
        {false, "A(A)", "A A", {1, 1, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        Profiler profiler;
        MakeSteady(profiler);
        profiler.EnableRecursionHandler(c.handler);
        EXPECT_EQ(profiler.IsEnabledRecursionHandler(), c.handler);
        RunIterations(profiler, c.script, 4);
        profiler.ProcessStatistics();
        EXPECT_EQ(profiler.GetIterationCount(), 4u);

        const ProfilerNode* node = &profiler.GetRootNode();
        std::istringstream path(c.path);
        // Follows the path from the root and demands exactly one child at each step, so a node
        // that was not folded would show up as an extra child or an extra level.
        for (std::string name; path >> name;)
        {
            ASSERT_EQ(node->GetNumChildren(), 1u) << node->GetBlockName();
            node = node->FindChild(name);
            ASSERT_NE(node, nullptr) << name;
        }
        EXPECT_EQ(node->GetNumChildren(), 0u);
        EXPECT_EQ(EntriesOf(profiler.GetRootNode().GetChild(0)), c.outer);
        double sum = 0;
        // Folded blocks overlap in time. The relations would break if the inner time were counted
        // once for itself and again for the outer entry.
        ExpectTimeRelations(profiler.GetRootNode(), sum);
    }

    // Switching the handler throws the tree away.
    Profiler profiler;
    MakeSteady(profiler);
    RunIterations(profiler, "A", 2);
    profiler.EnableRecursionHandler(true);
    EXPECT_EQ(profiler.GetRootNode().GetNumChildren(), 0u);
    EXPECT_EQ(profiler.GetIterationCount(), 0u);
}

class RecordingObserver : public Profiler::Observer
{
public:
    // Observers share one list, so the order of calls between them is recorded as well. The list
    // is held by reference and must outlive them.
    RecordingObserver(std::vector<std::string>& told, const char* name) : m_told(told), m_name(name)
    {
    }
    void OnProfilerEnabled(bool enabled) override
    {
        m_told.push_back(m_name + (enabled ? " on" : " off"));
    }

private:
    std::vector<std::string>& m_told;
    std::string m_name;
};

TEST(Profiler, EnableTellsObserversEveryTime)
{
    Profiler profiler;
    std::vector<std::string> told;
    RecordingObserver first(told, "first"), second(told, "second");
    profiler.RegisterObserver(first);
    profiler.RegisterObserver(second);
    // Registering twice has no further effect; otherwise "first on" would appear twice for each
    // call of Enable.
    profiler.RegisterObserver(first);
    EXPECT_TRUE(told.empty());

    profiler.Enable(true);
    // Observers are told again although the state does not change.
    profiler.Enable(true);
    profiler.UnregisterObserver(first);
    // Removing an observer that is no longer registered does nothing.
    profiler.UnregisterObserver(first);
    profiler.Enable(false);
    EXPECT_EQ(told, (std::vector<std::string>{"first on", "second on", "first on", "second on",
                                              "second off"}));
    EXPECT_FALSE(profiler.IsEnabled());
}

TEST(Profiler, SwitchingInsideAnIterationDropsIt)
{
    Profiler profiler;
    MakeSteady(profiler);

    // Re-enabled inside: not counted, and what its blocks recorded goes too.
    {
        ProfileRootBlock root(profiler);
        {
            ProfileBlock a(profiler, "A");
        }
        // Enabling an enabled profiler still drops the open iteration, including the A that has
        // already closed.
        profiler.Enable(true);
        ProfileBlock a(profiler, "A");
    }
    EXPECT_EQ(profiler.GetIterationCount(), 0u);
    RunIteration(profiler, "A");
    profiler.ProcessStatistics();
    EXPECT_EQ(profiler.GetIterationCount(), 1u);
    // Entries left over from the dropped iteration would raise this above 1, since A ran twice in
    // it.
    EXPECT_EQ(EntriesOf(profiler.GetRootNode().FindChild("A")), (Entries{1, 1, 1}));
    EXPECT_EQ(EntriesOf(&profiler.GetRootNode()), (Entries{1, 1, 1}));

    // Switched off inside, with blocks open: the sentries stay balanced, and
    // the abandoned iteration leaves nothing behind for the next one.
    {
        ProfileRootBlock root(profiler);
        ProfileBlock a(profiler, "A");
        profiler.Enable(false);
        // Entered while the profiler is off and closed first, before the sentry of A, which was
        // entered while it was on. Neither exit may upset the profiler's stack.
        ProfileBlock b(profiler, "B");
    }
    profiler.Enable(true);
    RunIteration(profiler, "A");
    profiler.ProcessStatistics();
    // One iteration from the block above and one from the run just made; the abandoned one adds
    // nothing.
    EXPECT_EQ(profiler.GetIterationCount(), 2u);
    EXPECT_EQ(EntriesOf(&profiler.GetRootNode()), (Entries{1, 1, 1}));
    EXPECT_EQ(EntriesOf(profiler.GetRootNode().FindChild("A")), (Entries{1, 1, 1}));

    // Switched on inside: the root exit only closes the dropped iteration.
    profiler.Enable(false);
    {
        ProfileRootBlock root(profiler);
        profiler.Enable(true);
        ProfileBlock b(profiler, "B");
    }
    EXPECT_EQ(profiler.GetIterationCount(), 2u);
    RunIteration(profiler, "A");
    EXPECT_EQ(profiler.GetIterationCount(), 3u);
    // B ran only in iterations that were dropped, so it has no node in the tree.
    EXPECT_EQ(profiler.GetRootNode().FindChild("B"), nullptr);

    // Resetting or clearing inside: the rest of the iteration is not counted.
    {
        ProfileRootBlock root(profiler);
        ProfileBlock a(profiler, "A");
        // The reset happens with A open. Its exit and the whole of B must then be ignored, so B
        // does not even get a node.
        profiler.ResetStatistics();
        ProfileBlock b(profiler, "B");
    }
    EXPECT_EQ(profiler.GetIterationCount(), 0u);
    EXPECT_EQ(profiler.GetRootNode().FindDescendant("B"), nullptr);
    RunIteration(profiler, "A");
    profiler.ProcessStatistics();
    EXPECT_EQ(EntriesOf(profiler.GetRootNode().FindChild("A")), (Entries{1, 1, 1}));
    {
        ProfileRootBlock root(profiler);
        ProfileBlock a(profiler, "A");
        // Removes the node of A while its sentry is still open, so the coming exit must not reach
        // for that node.
        profiler.ClearNodes();
        ProfileBlock b(profiler, "B");
    }
    EXPECT_EQ(profiler.GetIterationCount(), 0u);
    EXPECT_EQ(profiler.GetRootNode().GetNumChildren(), 0u);
    profiler.SetAutoResetThreshold(0);
    profiler.ResetStatistics();
    RunIteration(profiler, "B");
    EXPECT_EQ(profiler.GetIterationCount(), 1u);
    EXPECT_EQ(profiler.GetRootNode().GetNumChildren(), 1u);
}

TEST(Profiler, UnbalancedCallsAreReportedAndDropTheIteration)
{
    Profiler profiler;
    MakeSteady(profiler);
    // Collects the messages so that they can be checked at the end; which ones appear depends on
    // the build variant.
    testing::internal::CaptureStderr();

    // An exit at the root level is ignored.
    profiler.EnterRootNode();
    // There is no block to leave, so the root stays open and the iteration is still counted.
    profiler.ExitNode();
    profiler.EnterNode("A");
    profiler.ExitNode();
    profiler.ExitRootNode();
    EXPECT_EQ(profiler.GetIterationCount(), 1u);

    // A root exit with a block still open.
    profiler.EnterRootNode();
    profiler.EnterNode("A");
    // A was never left, so the iteration is dropped and the count stays at 1.
    profiler.ExitRootNode();
    EXPECT_EQ(profiler.GetIterationCount(), 1u);

    // A root entry inside an open root block.
    profiler.EnterRootNode();
    // The second root entry starts the iteration anew, so a single root exit completes it and
    // counts one.
    profiler.EnterRootNode();
    profiler.EnterNode("A");
    profiler.ExitNode();
    profiler.ExitRootNode();
    EXPECT_EQ(profiler.GetIterationCount(), 2u);

    // A null name is refused in the debug build and harmless in any build.
    profiler.EnterRootNode();
    // The exit that follows stays paired with this call, and so does the one after the empty name,
    // so the iteration is counted in spite of both.
    profiler.EnterNode(nullptr);
    profiler.ExitNode();
    profiler.EnterNode("");
    profiler.ExitNode();
    profiler.ExitRootNode();
    EXPECT_EQ(profiler.GetIterationCount(), 3u);

    const std::string shown = testing::internal::GetCapturedStderr();
    profiler.ProcessStatistics();
    // Of the three counted iterations the first two entered A once and the third did not: minimum
    // 0, average 2 / 3 truncated to 0, maximum 1.
    EXPECT_EQ(EntriesOf(profiler.GetRootNode().FindChild("A")), (Entries{0, 0, 1}));
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Profile-stack push/pop mismatch."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Profile-stack recursive root-entry."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Passing empty block-name to profiler."), std::string::npos) << shown;
#else
    // Other builds handle the same calls without a message.
    EXPECT_EQ(shown, "");
#endif
}

TEST(Profiler, DeepStacksDrawOneWarningUntilCleared)
{
#if !defined(QM_DEBUG)
    GTEST_SKIP() << "the stack-depth warning exists in the debug build only";
#else
    // Goes on one character after the start of each match, until the search fails.
    const auto CountOf = [](const std::string& text, const std::string& part)
    {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++count;
        return count;
    };
    const std::string warning =
        "Possible recursion in profile-stack.\nEnable recursion-handler, then clear and "
        "restart profiler.";
    Profiler profiler;
    MakeSteady(profiler);
    // The root counts as a level, so a depth of 3 is used up by root, A and B, and C is the first
    // to exceed it.
    profiler.SetMaxExpectedStackDepth(3);

    // This answer lets the warning come back, so both entries of C in the second script report it.
    setenv("QM_DIALOG_ANSWER", "retry", 1);
    testing::internal::CaptureStderr();
    RunIteration(profiler, "A(B)");         // root, A, B: within the depth
    RunIteration(profiler, "A(B(C) B(C))"); // four entries deep, twice
    EXPECT_EQ(CountOf(testing::internal::GetCapturedStderr(), warning), 2);

    // Ignore-always silences it until the nodes are cleared.
    setenv("QM_DIALOG_ANSWER", "ignore", 1);
    testing::internal::CaptureStderr();
    // Three iterations go too deep, but the answer to the first warning silences the others.
    RunIterations(profiler, "A(B(C))", 3);
    EXPECT_EQ(CountOf(testing::internal::GetCapturedStderr(), warning), 1);
    profiler.ClearNodes();
    testing::internal::CaptureStderr();
    RunIterations(profiler, "A(B(C))", 2);
    EXPECT_EQ(CountOf(testing::internal::GetCapturedStderr(), warning), 1);

    // The recursion handler expects deep stacks.
    setenv("QM_DIALOG_ANSWER", "retry", 1);
    // The script below is five levels deep with a limit of 3, yet no warning may appear.
    profiler.EnableRecursionHandler(true);
    testing::internal::CaptureStderr();
    RunIterations(profiler, "A(B(C(D)))", 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
#endif
}

TEST(Profiler, BlockNamesAreCopiedOnEntry)
{
    Profiler profiler;
    MakeSteady(profiler);
    {
        ProfileRootBlock root(profiler);
        char name[] = "First";
        ProfileBlock block(profiler, name);
        // The block is still open when its buffer is overwritten, so a node that kept the pointer
        // would be called "Other". The new name has the same length and fits the array.
        std::strcpy(name, "Other");
    }
    ASSERT_EQ(profiler.GetRootNode().GetNumChildren(), 1u);
    EXPECT_EQ(profiler.GetRootNode().GetChild(0)->GetBlockName(), "First");
}

// Parses the twelve figures of a default table line, in column order.
std::vector<double> FiguresOf(const std::string& line)
{
    std::vector<double> figures;
    std::istringstream in(line);
    // Stops after twelve figures, so the block name at the end of the line is never parsed; a name
    // would otherwise come out as 0.
    for (std::string word; figures.size() < 12 && in >> word;)
        if (word != "|")
            figures.push_back(std::strtod(word.c_str(), nullptr));
    return figures;
}

TEST(Profiler, DumpWritesSummaryHeaderAndTree)
{
    Profiler profiler;
    MakeSteady(profiler);
    RunIterations(profiler, "Update(Physics Physics) Render", 3);
    profiler.ProcessStatistics();

    std::ostringstream os;
    os.precision(3);
    // Unusual settings on purpose: the elapsed time has to follow them, while rates and table
    // figures keep their fixed notation.
    os << std::scientific;
    profiler.DumpStatistics(os, ProfilerDumpDesc());
    const std::vector<std::string> lines = SplitLines(os.str());

    std::ostringstream elapsed;
    elapsed.precision(3);
    // Repeats the stream's settings to get the same text, since the measured time cannot be known
    // in advance.
    elapsed << std::scientific << profiler.GetElapsedSeconds();
    double min = 0, avg = 0, max = 0;
    profiler.CalcIterationRate(min, avg, max);
    const auto fixed3 = [](double v)
    {
        return ToStringFix(v, 0, 3, false, false);
    };

    const std::vector<std::string> head = {
        "RecursionHandlerEnabled.........: false",
        "AutoResetThreshold..............: 0",
        "IterationCount..................: 3",
        "ElapsedSeconds..................: " + elapsed.str(),
        "IterationsPerSecond(Min/Avg/Max): " + fixed3(min) + " / " + fixed3(avg) + " / " +
            fixed3(max),
        "",
        kDefaultTitles,
        kDefaultLabels,
    };
    // Rows follow the tree with each node ahead of its children, and names are indented by two
    // blanks per level.
    const struct
    {
        const char* indentedName;
        const char* entries;
        const ProfilerNode* node;
    } rows[] = {
        {"Root", "   1    1    1 | ", &profiler.GetRootNode()},
        {"  Update", "   1    1    1 | ", profiler.GetRootNode().FindChild("Update")},
        {"    Physics", "   2    2    2 | ", profiler.GetRootNode().FindDescendant("Physics")},
        {"  Render", "   1    1    1 | ", profiler.GetRootNode().FindChild("Render")},
    };
    // Table lines end with a blank line; the text ends with a line feed.
    ASSERT_EQ(lines.size(), head.size() + std::size(rows) + 2) << os.str();
    for (std::size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(lines[i], head[i]);
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "");

    // Fixed columns: prefix, 13 + 28 + 28 + 25 characters of figures, each
    // group closed by the separator, then the indented name.
    const std::regex shape(R"( [ \d]{3}  [ \d]{3}  [ \d]{3} \| )"
                           R"(( *\d+\.\d{6}  ){2} *\d+\.\d{6} \| )"
                           R"(( *\d+\.\d{6}  ){2} *\d+\.\d{6} \| )"
                           R"(( *\d+\.\d{3}  ){2} *\d+\.\d{3} \| )");
    // Adds up to 107 characters, after which the indented name begins.
    constexpr std::size_t kFigures = 1 + 13 + 3 + 28 + 3 + 28 + 3 + 25 + 3;
    for (std::size_t r = 0; r < std::size(rows); ++r)
    {
        const std::string& line = lines[head.size() + r];
        SCOPED_TRACE(line);
        // Asserted so that the parts cut from the line below are known to exist.
        ASSERT_EQ(line.size(), kFigures + std::strlen(rows[r].indentedName));
        EXPECT_TRUE(std::regex_match(line.substr(0, kFigures), shape));
        EXPECT_EQ(line.substr(kFigures), rows[r].indentedName);
        // The prefix, 13 characters of entry counts and the separator make 17.
        EXPECT_EQ(line.substr(0, 17), rows[r].entries);

        // The figures stand in their columns: min, avg, max of each group.
        const Stats s = StatsOf(*rows[r].node);
        const std::vector<double> f = FiguresOf(line);
        ASSERT_EQ(f.size(), 12u);
        const double times[] = {s.minNode,   s.avgNode,   s.maxNode,
                                s.minBranch, s.avgBranch, s.maxBranch};
        // Figures 3 to 8 hold the times. Six decimals round by at most 0.5e-6, and the slightly
        // larger tolerance leaves room for the conversion back from text.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(f[3 + i], times[i], 0.51e-6) << i;
        const double percentages[] = {s.minPercentage, s.avgPercentage, s.maxPercentage};
        // Percentages have three decimals, so the tolerance is a thousand times wider than for
        // times.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(f[9 + i], percentages[i], 0.51e-3) << i;
    }
}

TEST(Profiler, DumpStripesLinesByOutputType)
{
    constexpr unsigned int A = OutputStream::e_ot_attention;
    constexpr unsigned int I = OutputStream::e_ot_info;
    const struct
    {
        unsigned int stripeHeight;
        std::vector<unsigned int> tableTypes; // Root and six blocks
    } cases[] = {
        {3, {A, A, A, I, I, I, A}},
        {1, {A, I, A, I, A, I, A}},
        {0, {I, I, I, I, I, I, I}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stripeHeight);
        Profiler profiler;
        MakeSteady(profiler);
        RunIteration(profiler, "A B C D E F");
        profiler.ProcessStatistics();

        // Declared outside the inner scope because it is read after the stream has been destroyed.
        ConsoleOutputBuffer buffer;
        {
            ConsoleOutputStream stream(buffer, I);
            ProfilerDumpDesc desc;
            desc.stripeHeight = c.stripeHeight;
            profiler.DumpStatistics(stream, desc);
            // The dump switches the type from row to row and has to leave the stream with the one
            // it started with.
            EXPECT_EQ(stream.GetCurrentOutputType(), I);
            stream.flush();
        }
        // Five summary lines, the blank one and two header lines come before the table, and they
        // all keep the type info.
        constexpr unsigned int kHead = 8; // summary, blank line, two header lines
        // The buffer may hold more lines than these, such as the blank one after the table, so
        // only a lower limit is checked.
        ASSERT_GE(buffer.GetNumLines(), kHead + 7);
        for (unsigned int i = 0; i < kHead + 7; ++i)
        {
            // GetLine has to overwrite this value, since no expected type equals 99.
            unsigned int type = 99;
            const std::string& text = buffer.GetLine(i, type);
            EXPECT_EQ(type, i < kHead ? I : c.tableTypes[i - kHead]) << text;
        }
    }
}

} // namespace
} // namespace quillomard
