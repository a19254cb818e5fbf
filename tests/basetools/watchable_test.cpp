// Watchable objects: their watchers hear of their end once, in the order
// they came; a watcher that left, or that leaves while told, is not told
// (again); a copy is watched by nobody.
#include "basetools/watchable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace quillomard;

namespace
{

class Watched : public Watchable
{
};

class Logger : public Watchable::Watcher
{
public:
    Logger(std::vector<std::string>& log, const std::string& name) : m_log(log), m_name(name) {}

    void OnWatchedGone(const Watchable& watched) override
    {
        m_log.push_back(m_name);
        gone = &watched;
        if (leaveAlso != nullptr)
            leaveAlso->RemoveWatcher(*this);
    }

    const Watchable* gone = nullptr;
    Watchable* leaveAlso = nullptr;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST(Watchable, WatchersHearOnceOfTheEndInTheOrderTheyCame)
{
    std::vector<std::string> log;
    Logger first(log, "first");
    Logger second(log, "second");
    Logger left(log, "left");
    auto watched = std::make_unique<Watched>();
    const Watchable* address = watched.get();
    watched->AddWatcher(second);
    watched->AddWatcher(first);
    watched->AddWatcher(second);
    watched->AddWatcher(left);
    watched->RemoveWatcher(left);
    watched->RemoveWatcher(left);
    EXPECT_TRUE(watched->IsWatchedBy(first));
    EXPECT_FALSE(watched->IsWatchedBy(left));
    // One that leaves while it is told changes nothing for the others.
    second.leaveAlso = watched.get();
    watched.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(first.gone, address);
    EXPECT_EQ(left.gone, nullptr);
}

TEST(Watchable, ACopyIsWatchedByNobody)
{
    std::vector<std::string> log;
    Logger watcher(log, "watcher");
    Watched original;
    original.AddWatcher(watcher);
    {
        Watched copy(original);
        EXPECT_FALSE(copy.IsWatchedBy(watcher));
        Watched assigned;
        assigned = original;
        EXPECT_FALSE(assigned.IsWatchedBy(watcher));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(original.IsWatchedBy(watcher));
    original.RemoveWatcher(watcher);
}

} // namespace
