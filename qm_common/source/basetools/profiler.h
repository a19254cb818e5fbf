// A hierarchical block profiler for a loop that runs again and again (the
// frame loop). Each run is one iteration, opened and closed by the root block;
// named blocks nest freely inside it. Per iteration the profiler counts the
// entries into each block and the time spent in the block itself, and keeps
// the minimum, average and maximum of these figures over the iterations.
// Times are seconds on the profiler's own timer. One thread at a time; no lock.
#pragma once

#include "basetools/highresolutiontimer.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quillomard
{

class Profiler;

// The layout of a statistics dump. Whoever changes the switches, widths or
// separators calls ConstructHeaderLines before the next dump.
struct ProfilerDumpDesc
{
    ProfilerDumpDesc();

    // Titles over each printed column group, then Min/Avg/Max under them.
    void ConstructHeaderLines();

    std::vector<std::string> headerLines;
    std::string linePrefix = " ";
    std::string columnSeparator = " | ";
    std::string valueSeparator = "  ";
    unsigned int indentPerLevel = 2;
    // Lines per colour band (attention, then info, ...); 0 = no bands.
    unsigned int stripeHeight = 3;
    bool printEntryCounts = true;
    bool printNodeTimes = true;
    bool printBranchTimes = true;
    bool printNodePercentages = true;
    unsigned int entryCountWidth = 3;
    unsigned int timeWidth = 8;
    unsigned int timePrecision = 6;
    unsigned int percentageWidth = 7;
    unsigned int percentagePrecision = 3;
};

// One block, keyed by its name and its nesting path. Node time is the time
// spent in the block itself, nested blocks subtracted; branch time includes
// them. Node percentage is the node time's share of the iteration. Averages
// and branch times hold what the last Profiler::ProcessStatistics computed.
class ProfilerNode
{
public:
    ~ProfilerNode();

    ProfilerNode(const ProfilerNode&) = delete;
    ProfilerNode& operator=(const ProfilerNode&) = delete;

    const std::string& GetBlockName() const { return m_blockName; }
    ProfilerNode* GetParent() { return m_parent; }
    const ProfilerNode* GetParent() const { return m_parent; }
    unsigned int GetNumChildren() const { return static_cast<unsigned int>(m_children.size()); }
    // Children in creation order; i must be below GetNumChildren().
    ProfilerNode* GetChild(unsigned int i) { return m_children[i].get(); }
    const ProfilerNode* GetChild(unsigned int i) const { return m_children[i].get(); }

    // A direct child by name, or null. The search starts where the last hit
    // ended, since blocks come in the same order every iteration; only the
    // non-const form moves that start.
    ProfilerNode* FindChild(const std::string& name);
    const ProfilerNode* FindChild(const std::string& name) const;
    // Depth first in child order, or null.
    ProfilerNode* FindDescendant(const std::string& name);
    const ProfilerNode* FindDescendant(const std::string& name) const;

    // One table line, without line end.
    std::string FormatStatistics(const ProfilerDumpDesc& desc, unsigned int depth) const;
    // This node's line and its subtree's, banded by lineCounter.
    void DumpStatistics(std::ostream& os, unsigned int& lineCounter, const ProfilerDumpDesc& desc,
                        unsigned int depth) const;

    void GetStats(unsigned int& minEntries, unsigned int& maxEntries, unsigned int& avgEntries,
                  double& minNodeTime, double& maxNodeTime, double& avgNodeTime,
                  double& minBranchTime, double& maxBranchTime, double& avgBranchTime,
                  float& minNodePercentage, float& maxNodePercentage,
                  float& avgNodePercentage) const;

private:
    friend class Profiler;

    ProfilerNode(const std::string& blockName, ProfilerNode* parent);

    // The new last child.
    ProfilerNode* CreateChild(const std::string& blockName);
    void AddChild(std::unique_ptr<ProfilerNode>&& child);
    std::size_t FindChildIndex(const std::string& name) const;
    void ResetStatistics();
    void ResetIteration();
    void ProcessIteration(double percentageFactor);
    void ProcessStatistics(unsigned int iterationCount);

    std::string m_blockName;
    ProfilerNode* m_parent;
    std::vector<std::unique_ptr<ProfilerNode>> m_children;
    std::size_t m_nextChildHint = 0;

    unsigned int m_iterationEntries = 0;
    unsigned int m_entrySum = 0;
    unsigned int m_minEntries = 0;
    unsigned int m_maxEntries = 0;
    unsigned int m_avgEntries = 0;

    double m_iterationTime = 0;
    double m_timeSum = 0;
    double m_minNodeTime = 0;
    double m_maxNodeTime = 0;
    double m_avgNodeTime = 0;

    double m_minBranchTime = 0;
    double m_maxBranchTime = 0;
    double m_avgBranchTime = 0;

    double m_percentageSum = 0;
    double m_minNodePercentage = 0;
    double m_maxNodePercentage = 0;
    double m_avgNodePercentage = 0;
};

// The tree starts as the node "Root". Switching profiling on or off, clearing
// the nodes or resetting the statistics inside an iteration drops that
// iteration: its remaining block exits are ignored and it is not counted.
// After each reset the statistics reset once more, automatically, when the
// auto-reset threshold of iterations is reached, so start-up transients do not
// stay in them (threshold 0: never). Checks of the block nesting are
// assertions of the debug build.
class Profiler
{
public:
    class Observer
    {
    public:
        virtual ~Observer();
        virtual void OnProfilerEnabled(bool enabled) = 0;
    };

    struct ProfileStackEntry
    {
        ProfilerNode* node;
        double entryTime;
    };

    Profiler();
    ~Profiler();

    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    // Registers at most once; tells nothing.
    void RegisterObserver(Observer& observer);
    void UnregisterObserver(Observer& observer);

    // Tells every observer, also when the state stays.
    void Enable(bool enabled);
    bool IsEnabled() const { return m_enabled; }

    // With the handler on, a block entered inside itself (at any depth) folds
    // into the outer block's node. Clears the nodes.
    void EnableRecursionHandler(bool enabled);
    bool IsEnabledRecursionHandler() const { return m_recursionHandlerEnabled; }

    // At least 2, the root counted; deeper stacks draw a warning in the debug
    // build while the recursion handler is off.
    void SetMaxExpectedStackDepth(unsigned int depth);
    unsigned int GetMaxExpectedStackDepth() const { return m_maxExpectedStackDepth; }

    // Takes effect at the next reset of the statistics.
    void SetAutoResetThreshold(unsigned int iterations) { m_autoResetThreshold = iterations; }
    unsigned int GetAutoResetThreshold() const { return m_autoResetThreshold; }

    // A new tree with the root alone; the statistics reset.
    void ClearNodes();
    void ResetStatistics();
    // Computes averages and branch times; call it before reading them.
    void ProcessStatistics();
    // Summary lines, then (after at least one iteration) the table. Ends lines
    // with quillomard::newline and never flushes by itself.
    void DumpStatistics(std::ostream& os, const ProfilerDumpDesc& desc) const;

    unsigned int GetIterationCount() const;
    double GetElapsedSeconds() const { return m_elapsedSeconds; }
    // Iterations per second from the root's branch times: the slowest
    // iteration gives min; all 0 before the first iteration.
    void CalcIterationRate(double& min, double& avg, double& max) const;

    const ProfilerNode& GetRootNode() const { return *m_root; }

    // Normally called by the sentries below only.
    void EnterRootNode();
    void ExitRootNode();
    // name is copied; it must not be null or empty.
    void EnterNode(const char* name);
    void ExitNode();

private:
    static double CalcIterRate(double seconds);

    ProfilerNode& ActiveNode() { return *m_stack.back().node; }
    ProfileStackEntry& ActiveStackEntry() { return m_stack.back(); }
    ProfilerNode* TraceStackForRecursion(const std::string& name);
    void ResetStack();
    double ReadTimer() { return m_timer.GetElapsedSeconds(); }

    std::vector<Observer*> m_observers;
    bool m_enabled = false;
    bool m_recursionHandlerEnabled = false;
    unsigned int m_autoResetThreshold = 10;
    unsigned int m_maxExpectedStackDepth = 20;
    bool m_inRootBlock = false;
    bool m_ignoreDepthWarning = false;
    bool m_autoResetPending = false;
    bool m_stackInvalid = false;
    double m_elapsedSeconds = 0;
    std::unique_ptr<ProfilerNode> m_root;
    std::vector<ProfileStackEntry> m_stack;
    std::string m_blockName; // reserved, so entering a block does not allocate
    HighResolutionTimer m_timer;
};

// One iteration for the scope. Entry and exit each act only while the
// profiler is enabled, so switching it inside the scope never unbalances it.
class ProfileRootBlock
{
public:
    explicit ProfileRootBlock(Profiler& profiler) : m_profiler(profiler)
    {
        if (m_profiler.IsEnabled())
            m_profiler.EnterRootNode();
    }
    ~ProfileRootBlock()
    {
        if (m_profiler.IsEnabled())
            m_profiler.ExitRootNode();
    }

    ProfileRootBlock(const ProfileRootBlock&) = delete;
    ProfileRootBlock& operator=(const ProfileRootBlock&) = delete;

private:
    Profiler& m_profiler;
};

// One named block for the scope; the name is copied on entry.
class ProfileBlock
{
public:
    ProfileBlock(Profiler& profiler, const char* name) : m_profiler(profiler)
    {
        if (m_profiler.IsEnabled())
            m_profiler.EnterNode(name);
    }
    ~ProfileBlock()
    {
        if (m_profiler.IsEnabled())
            m_profiler.ExitNode();
    }

    ProfileBlock(const ProfileBlock&) = delete;
    ProfileBlock& operator=(const ProfileBlock&) = delete;

private:
    Profiler& m_profiler;
};

} // namespace quillomard
