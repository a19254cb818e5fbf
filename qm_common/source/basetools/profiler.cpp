/*
 * Counts and times named blocks inside a repeated iteration and keeps the figures in a tree of
 * nodes, with a stack of the blocks now open. Entering the root starts the timer; each block entry
 * pushes a node and its entry time, and each exit pops it and books the time. Leaving the root
 * merges the iteration into running sums, minima and maxima, or discards it when the stack was
 * marked invalid. Averages and branch times are a separate later pass, so ProcessStatistics has to
 * run before a dump or a read of them.
 */
#include "basetools/profiler.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/stringutils.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quillomard
{

namespace
{

// Pads on the left only: with width 3, "7" becomes "  7", while "1234" goes out uncut and pushes
// the rest of its line to the right.
void AppendRightAligned(std::string& out, const std::string& value, unsigned int width)
{
    if (value.size() < width)
        out.append(width - value.size(), ' ');
    out += value;
}

// One column group: minimum, average and maximum, then the column separator.
void AppendGroup(std::string& out, const std::string (&values)[3], unsigned int width,
                 const ProfilerDumpDesc& desc)
{
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            out += desc.valueSeparator;
        AppendRightAligned(out, values[i], width);
    }
    out += desc.columnSeparator;
}

void AppendFixedGroup(std::string& out, double min, double avg, double max, unsigned int width,
                      unsigned int precision, const ProfilerDumpDesc& desc)
{
    const std::string values[3] = {ToStringFix(min, width, precision, false, false),
                                   ToStringFix(avg, width, precision, false, false),
                                   ToStringFix(max, width, precision, false, false)};
    AppendGroup(out, values, width, desc);
}

} // namespace

// ---- ProfilerDumpDesc ---------------------------------------------------------

ProfilerDumpDesc::ProfilerDumpDesc()
{
    // The member initialisers have run by now, so the header lines match the default switches and
    // widths.
    ConstructHeaderLines();
}

void ProfilerDumpDesc::ConstructHeaderLines()
{
    // The order of these groups has to match the order in which FormatStatistics appends its
    // columns, or titles stand over the wrong figures.
    const struct
    {
        bool printed;
        const char* title;
        unsigned int width;
    } groups[] = {
        {printEntryCounts, "EntryCounts", entryCountWidth},
        {printNodeTimes, "NodeTimes", timeWidth},
        {printBranchTimes, "BranchTimes", timeWidth},
        {printNodePercentages, "NodePercentages", percentageWidth},
    };

    // Blanks as long as the prefix keep the titles in step with the label line and the data lines,
    // which start with the prefix itself.
    std::string titles(linePrefix.size(), ' ');
    std::string labels = linePrefix;
    const std::size_t gap = valueSeparator.size();
    for (const auto& group : groups)
    {
        if (!group.printed)
            continue;
        // Three values and the two gaps between them: a time group of width 8 with a two-character
        // separator takes 3 * 8 + 2 * 2 = 28 characters, so "NodeTimes" gets 19 blanks after it.
        const std::size_t groupWidth = 3 * std::size_t{group.width} + 2 * gap;
        const std::string title = group.title;
        titles += title;
        if (title.size() < groupWidth)
            titles.append(groupWidth - title.size(), ' ');
        titles += columnSeparator;

        // Each label is three characters long. The test keeps the unsigned subtraction from
        // wrapping when a width is below 3.
        const std::size_t pad = group.width > 3 ? group.width - 3 : 0;
        const char* const names[3] = {"Min", "Avg", "Max"};
        for (int i = 0; i < 3; ++i)
        {
            if (i > 0)
                labels.append(gap, ' ');
            labels += names[i];
            labels.append(pad, ' ');
        }
        labels += columnSeparator;
    }
    titles += "BlockNames";
    headerLines = {titles, labels};
}

// ---- ProfilerNode -------------------------------------------------------------

ProfilerNode::ProfilerNode(const std::string& blockName, ProfilerNode* parent)
    : m_blockName(blockName), m_parent(parent)
{
    // The minima are declared as 0, and std::min would hold them there; this call raises them to
    // their starting values before the first iteration is merged.
    ResetStatistics();
    ResetIteration();
}

ProfilerNode::~ProfilerNode() = default;

ProfilerNode* ProfilerNode::CreateChild(const std::string& blockName)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<ProfilerNode> child(new ProfilerNode(blockName, this));
    AddChild(std::move(child));
    return m_children.back().get();
}

void ProfilerNode::AddChild(std::unique_ptr<ProfilerNode>&& child)
{
    // Nodes live on the heap, so growing this vector moves the pointers but not the nodes; the
    // profile stack and the children's parent pointers stay valid.
    m_children.push_back(std::move(child));
    // The new child is the last one, so the search for the block after it wraps round to the
    // first.
    m_nextChildHint = 0;
}

// Tries each child once, in a circle from the hint: with children A, B, C and hint 1 the order is
// B, C, A. The child count as result means not found, which also covers a node without children.
std::size_t ProfilerNode::FindChildIndex(const std::string& name) const
{
    const std::size_t count = m_children.size();
    std::size_t i = m_nextChildHint < count ? m_nextChildHint : 0;
    for (std::size_t tried = 0; tried < count; ++tried)
    {
        if (m_children[i]->m_blockName == name)
            return i;
        if (++i == count)
            i = 0;
    }
    return count;
}

ProfilerNode* ProfilerNode::FindChild(const std::string& name)
{
    const std::size_t i = FindChildIndex(name);
    if (i == m_children.size())
        return nullptr;
    // The next search starts behind this hit, wrapping to 0 after the last child. A miss returns
    // earlier and leaves the hint alone.
    m_nextChildHint = i + 1 < m_children.size() ? i + 1 : 0;
    return m_children[i].get();
}

const ProfilerNode* ProfilerNode::FindChild(const std::string& name) const
{
    const std::size_t i = FindChildIndex(name);
    return i == m_children.size() ? nullptr : m_children[i].get();
}

ProfilerNode* ProfilerNode::FindDescendant(const std::string& name)
{
    // Going through the const form avoids calling this overload again; casting the const away is
    // valid because this object is not const here.
    return const_cast<ProfilerNode*>(std::as_const(*this).FindDescendant(name));
}

const ProfilerNode* ProfilerNode::FindDescendant(const std::string& name) const
{
    for (const auto& child : m_children)
    {
        if (child->m_blockName == name)
            return child.get();
        // A child's whole subtree is searched before its next sibling, so a match deep under the
        // first child wins over a direct child further on. The starting node itself is not
        // compared.
        if (const ProfilerNode* found = child->FindDescendant(name))
            return found;
    }
    return nullptr;
}

std::string ProfilerNode::FormatStatistics(const ProfilerDumpDesc& desc, unsigned int depth) const
{
    std::string line = desc.linePrefix;
    if (desc.printEntryCounts)
    {
        const std::string values[3] = {ToString(m_minEntries), ToString(m_avgEntries),
                                       ToString(m_maxEntries)};
        AppendGroup(line, values, desc.entryCountWidth, desc);
    }
    if (desc.printNodeTimes)
        AppendFixedGroup(line, m_minNodeTime, m_avgNodeTime, m_maxNodeTime, desc.timeWidth,
                         desc.timePrecision, desc);
    if (desc.printBranchTimes)
        AppendFixedGroup(line, m_minBranchTime, m_avgBranchTime, m_maxBranchTime, desc.timeWidth,
                         desc.timePrecision, desc);
    if (desc.printNodePercentages)
        AppendFixedGroup(line, m_minNodePercentage, m_avgNodePercentage, m_maxNodePercentage,
                         desc.percentageWidth, desc.percentagePrecision, desc);
    // The indent comes after the figures, so nesting shifts only the block name and the columns
    // stay aligned.
    line.append(std::size_t{depth} * desc.indentPerLevel, ' ');
    line += m_blockName;
    return line;
}

void ProfilerNode::DumpStatistics(std::ostream& os, unsigned int& lineCounter,
                                  const ProfilerDumpDesc& desc, unsigned int depth) const
{
    const unsigned long long stripe = desc.stripeHeight;
    if (stripe != 0)
        os << (lineCounter % (2 * stripe) < stripe ? e_attention : e_info);
    os << FormatStatistics(desc, depth) << newline;
    ++lineCounter;
    for (const auto& child : m_children)
        child->DumpStatistics(os, lineCounter, desc, depth + 1);
}

// The order is minimum, maximum, average, unlike the minimum, average, maximum of the dump.
// Swapped arguments of the same type would still compile.
void ProfilerNode::GetStats(unsigned int& minEntries, unsigned int& maxEntries,
                            unsigned int& avgEntries, double& minNodeTime, double& maxNodeTime,
                            double& avgNodeTime, double& minBranchTime, double& maxBranchTime,
                            double& avgBranchTime, float& minNodePercentage,
                            float& maxNodePercentage, float& avgNodePercentage) const
{
    minEntries = m_minEntries;
    maxEntries = m_maxEntries;
    avgEntries = m_avgEntries;
    minNodeTime = m_minNodeTime;
    maxNodeTime = m_maxNodeTime;
    avgNodeTime = m_avgNodeTime;
    minBranchTime = m_minBranchTime;
    maxBranchTime = m_maxBranchTime;
    avgBranchTime = m_avgBranchTime;
    minNodePercentage = static_cast<float>(m_minNodePercentage);
    maxNodePercentage = static_cast<float>(m_maxNodePercentage);
    avgNodePercentage = static_cast<float>(m_avgNodePercentage);
}

void ProfilerNode::ResetStatistics()
{
    m_entrySum = 0;
    // Starts at the largest value so that the first merged iteration replaces it; the node time
    // and percentage minima below start high for the same reason.
    m_minEntries = std::numeric_limits<unsigned int>::max();
    m_maxEntries = 0;
    m_avgEntries = 0;
    m_timeSum = 0;
    m_minNodeTime = std::numeric_limits<float>::max();
    m_maxNodeTime = 0;
    m_avgNodeTime = 0;
    m_minBranchTime = 0;
    m_maxBranchTime = 0;
    m_avgBranchTime = 0;
    m_percentageSum = 0;
    m_minNodePercentage = 100;
    m_maxNodePercentage = 0;
    m_avgNodePercentage = 0;
    for (const auto& child : m_children)
        child->ResetStatistics();
}

void ProfilerNode::ResetIteration()
{
    m_iterationEntries = 0;
    m_iterationTime = 0;
    for (const auto& child : m_children)
        child->ResetIteration();
}

// Runs over the whole tree, so a block that was not entered this time counts as 0: two entries in
// one iteration and none in the next give minimum 0, maximum 2 and average 1. The iteration
// figures are cleared on the way, ready for the next one.
void ProfilerNode::ProcessIteration(double percentageFactor)
{
    m_minEntries = std::min(m_minEntries, m_iterationEntries);
    m_maxEntries = std::max(m_maxEntries, m_iterationEntries);
    m_entrySum += m_iterationEntries;
    m_iterationEntries = 0;

    const double percentage = percentageFactor * m_iterationTime;
    m_percentageSum += percentage;
    m_minNodePercentage = std::min(m_minNodePercentage, percentage);
    m_maxNodePercentage = std::max(m_maxNodePercentage, percentage);

    m_timeSum += m_iterationTime;
    m_minNodeTime = std::min(m_minNodeTime, m_iterationTime);
    m_maxNodeTime = std::max(m_maxNodeTime, m_iterationTime);
    m_iterationTime = 0;

    for (const auto& child : m_children)
        child->ProcessIteration(percentageFactor);
}

// The count must not be 0, since the entry average is an integer division. The sums stay untouched
// and the results are assigned afresh, so repeated calls do not accumulate.
void ProfilerNode::ProcessStatistics(unsigned int iterationCount)
{
    // Integer division: a block entered once in each of 49 iterations averages
    // exactly 1, where multiplying by 1/49 in floating point lands just below.
    m_avgEntries = m_entrySum / iterationCount;
    m_avgNodeTime = m_timeSum / iterationCount;
    m_avgNodePercentage = m_percentageSum / iterationCount;

    m_minBranchTime = m_minNodeTime;
    m_maxBranchTime = m_maxNodeTime;
    m_avgBranchTime = m_avgNodeTime;
    for (const auto& child : m_children)
    {
        // The child must be finished first, because its branch times already have to include its
        // own children. A node with minimum 2 and children with branch minima 1 and 3 gets 6.
        child->ProcessStatistics(iterationCount);
        m_minBranchTime += child->m_minBranchTime;
        m_maxBranchTime += child->m_maxBranchTime;
        m_avgBranchTime += child->m_avgBranchTime;
    }
}

// ---- Profiler -----------------------------------------------------------------

Profiler::Observer::~Observer() = default;

Profiler::Profiler()
{
    m_blockName.reserve(128);
    m_stack.reserve(m_maxExpectedStackDepth + 1);
    // Creates the root and the bottom stack entry, which the other methods use without checking.
    ClearNodes();
}

Profiler::~Profiler() = default;

void Profiler::RegisterObserver(Observer& observer)
{
    // Only the address is kept, so an observer has to unregister before it is destroyed.
    if (std::find(m_observers.begin(), m_observers.end(), &observer) == m_observers.end())
        m_observers.push_back(&observer);
}

void Profiler::UnregisterObserver(Observer& observer)
{
    const auto found = std::find(m_observers.begin(), m_observers.end(), &observer);
    if (found != m_observers.end())
        m_observers.erase(found);
}

void Profiler::Enable(bool enabled)
{
    m_enabled = enabled;
    // An iteration in progress is dropped with what it recorded; switched off,
    // its root exit never comes to discard it.
    ResetStack();
    // Needed besides the stack reset: blocks already closed have left entries and times in the
    // nodes.
    m_root->ResetIteration();
    m_stackInvalid = true;
    // By index: an observer may unregister itself while it is told.
    for (std::size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->OnProfilerEnabled(enabled);
}

void Profiler::EnableRecursionHandler(bool enabled)
{
    m_recursionHandlerEnabled = enabled;
    // The shape of the tree depends on this switch, so nodes gathered under the other setting are
    // not kept.
    ClearNodes();
}

void Profiler::SetMaxExpectedStackDepth(unsigned int depth)
{
    m_maxExpectedStackDepth = std::max(depth, 2u);
}

void Profiler::ClearNodes()
{
    // Allocated before any state changes, so a failed allocation leaves the old tree in use.
    std::unique_ptr<ProfilerNode> root(new ProfilerNode("Root", nullptr));
    m_stackInvalid = true;
    m_ignoreDepthWarning = false;
    m_root = std::move(root);
    // Has to follow the change of root, because the stack entries still point into the tree just
    // destroyed.
    ResetStack();
    ResetStatistics();
}

void Profiler::ResetStatistics()
{
    // Every reset arms the automatic one again; ExitRootNode disarms it after its own reset.
    m_autoResetPending = m_autoResetThreshold != 0;
    m_elapsedSeconds = 0;
    m_root->ResetStatistics();
    m_root->ResetIteration();
    // The running iteration lost what it had recorded: it must not count.
    if (m_inRootBlock)
        m_stackInvalid = true;
}

void Profiler::ProcessStatistics()
{
    // Without a finished iteration there is nothing to average, and the division by the count
    // would fail.
    const unsigned int count = GetIterationCount();
    if (count != 0)
        m_root->ProcessStatistics(count);
}

void Profiler::DumpStatistics(std::ostream& os, const ProfilerDumpDesc& desc) const
{
    double minRate = 0, avgRate = 0, maxRate = 0;
    CalcIterationRate(minRate, avgRate, maxRate);
    os << "RecursionHandlerEnabled.........: " << ToString(m_recursionHandlerEnabled) << newline;
    os << "AutoResetThreshold..............: " << ToString(m_autoResetThreshold) << newline;
    os << "IterationCount..................: " << ToString(GetIterationCount()) << newline;
    os << "ElapsedSeconds..................: " << m_elapsedSeconds << newline;
    os << "IterationsPerSecond(Min/Avg/Max): " << ToStringFix(minRate, 0, 3, false, false) << " / "
       << ToStringFix(avgRate, 0, 3, false, false) << " / "
       << ToStringFix(maxRate, 0, 3, false, false) << newline << newline;
    // Before the first iteration the minima still hold their large starting values, so the table
    // is left out.
    if (GetIterationCount() == 0)
        return;
    for (const std::string& line : desc.headerLines)
        os << line << newline;
    unsigned int lineCounter = 0;
    m_root->DumpStatistics(os, lineCounter, desc, 0);
    os << newline << e_info;
}

unsigned int Profiler::GetIterationCount() const
{
    // The root is entered once per iteration and its entries are merged only when the iteration is
    // accepted, so its entry sum is the number of counted iterations.
    return m_root->m_entrySum;
}

void Profiler::CalcIterationRate(double& min, double& avg, double& max) const
{
    if (GetIterationCount() == 0)
    {
        min = avg = max = 0;
        return;
    }
    // Rate is the inverse of time, so the ends swap: a longest time of 0.025 s gives the minimum,
    // 40 per second.
    min = CalcIterRate(m_root->m_maxBranchTime);
    avg = CalcIterRate(m_root->m_avgBranchTime);
    max = CalcIterRate(m_root->m_minBranchTime);
}

double Profiler::CalcIterRate(double seconds)
{
    // Zero stands for no rate, which also covers branch times not yet computed.
    return seconds > 0 ? 1.0 / seconds : 0.0;
}

void Profiler::EnterRootNode()
{
    // A new iteration ends the invalid state, so blocks are recorded again from here on.
    m_stackInvalid = false;
    ASSERT(!m_inRootBlock, "Profile-stack recursive root-entry.");
    ASSERT(m_stack.size() <= 1, "Profile-stack push/pop mismatch.");
    // An unfinished iteration or blocks left open would skew this iteration:
    // they are dropped, and this one starts afresh.
    if (m_inRootBlock || m_stack.size() > 1)
    {
        ResetStack();
        m_root->ResetIteration();
    }
    m_inRootBlock = true;
    if (GetIterationCount() == 0)
        m_elapsedSeconds = 0;
    ++m_root->m_iterationEntries;
    m_timer.Start();
    m_stack.front().entryTime = ReadTimer();
}

void Profiler::ExitRootNode()
{
    const bool wasOpen = m_inRootBlock;
    // Cleared before the automatic reset below, which would otherwise take this iteration as still
    // running and mark the stack invalid.
    m_inRootBlock = false;
    if (m_stackInvalid || !wasOpen)
    {
        // Dropped: what its blocks recorded goes too, or the next iteration
        // would count it as its own.
        ResetStack();
        m_root->ResetIteration();
        m_stackInvalid = false;
        return;
    }
    ASSERT(m_stack.size() == 1, "Profile-stack push/pop mismatch.");
    if (m_stack.size() != 1)
    {
        ResetStack();
        m_root->ResetIteration();
        return;
    }

    const double iterationTime = ReadTimer() - ActiveStackEntry().entryTime;
    m_elapsedSeconds += iterationTime;
    const double percentageFactor = iterationTime > 0 ? 100.0 / iterationTime : 0.0;
    // Top-level blocks have already subtracted their times from the root, so adding the full time
    // leaves the root's own share. In an iteration of 10 ms, block A takes 6 ms with B inside it
    // for 2 ms: B gets 2, A 6 - 2 = 4, the root 10 - 6 = 4, together 10 again.
    m_root->m_iterationTime += iterationTime;
    m_root->ProcessIteration(percentageFactor);

    if (m_autoResetPending && GetIterationCount() >= m_autoResetThreshold)
    {
        ResetStatistics();
        // Must come after the reset, which has just armed the flag again; otherwise the statistics
        // would restart at every threshold.
        m_autoResetPending = false;
    }
}

void Profiler::EnterNode(const char* name)
{
    ASSERT(name != nullptr && name[0] != '\0', "Passing empty block-name to profiler.");
    m_blockName.assign(name != nullptr ? name : "");
    if (m_stackInvalid)
        return;

    ProfilerNode* node = m_recursionHandlerEnabled ? TraceStackForRecursion(m_blockName) : nullptr;
    if (node == nullptr)
    {
        ProfilerNode& parent = ActiveNode();
        node = parent.FindChild(m_blockName);
        if (node == nullptr)
            node = parent.CreateChild(m_blockName);
    }
    // The timer is read after the node is found or created, so that work is charged to the
    // enclosing block.
    m_stack.push_back(ProfileStackEntry{node, ReadTimer()});
    ++node->m_iterationEntries;

#if defined(QM_DEBUG)
    if (!m_recursionHandlerEnabled && m_stack.size() > m_maxExpectedStackDepth &&
        ShowDialogAbortRetryIgnore(m_ignoreDepthWarning, 1, "Assert Failed",
                                   "Possible recursion in profile-stack.\nEnable "
                                   "recursion-handler, then clear and restart profiler.",
                                   __FILE__, __LINE__))
        platform::DebugBreak();
#endif
}

void Profiler::ExitNode()
{
    // The bottom entry belongs to the root and is not popped here, so a surplus exit changes
    // nothing.
    if (m_stackInvalid || m_stack.size() <= 1)
        return;
    const double nodeTime = ReadTimer() - ActiveStackEntry().entryTime;
    ActiveNode().m_iterationTime += nodeTime;
    m_stack.pop_back();
    // The enclosing block will add its full time on its own exit, so the nested part is taken off
    // now. When recursion folds a block directly into itself, both lines hit the same node and
    // cancel out, and the time is not counted twice.
    ActiveNode().m_iterationTime -= nodeTime;
}

ProfilerNode* Profiler::TraceStackForRecursion(const std::string& name)
{
    // Stops short of the root, so a block that happens to be named "Root" gets its own node and
    // does not raise the iteration count.
    for (ProfilerNode* node = &ActiveNode(); node != nullptr && node != m_root.get();
         node = node->GetParent())
        if (node->GetBlockName() == name)
            return node;
    return nullptr;
}

void Profiler::ResetStack()
{
    m_inRootBlock = false;
    m_stack.clear();
    // The root entry keeps ActiveNode valid even outside an iteration; its entry time is a
    // placeholder until EnterRootNode sets it.
    m_stack.push_back(ProfileStackEntry{m_root.get(), 0.0});
}

} // namespace quillomard
