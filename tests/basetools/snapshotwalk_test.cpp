/*
 * Checks a walk over a list of pointers that stays valid while the list is changed from within the
 * loop. SnapshotWalk hands out the items listed when it was built, skips those no longer in the
 * list when their turn comes, and passes over items added meanwhile. The helper Walk drives one
 * walk and records the names, so that a test can compare what was handed out with what the list
 * holds afterwards. The later tests cover nested walks, a flag that bars changes while a walk
 * runs, and memory use. Their walks end in the reverse order of their start, through nested
 * scopes.
 */
#include "basetools/snapshotwalk.h"

#include "support/failingallocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quillomard
{
namespace
{

// The walk deals in addresses. The name only makes the results readable, and many items may share
// one.
struct Item
{
    char name;
};

std::string Names(const std::vector<Item*>& list)
{
    std::string names;
    for (const Item* item : list)
        names += item->name;
    return names;
}

// Walks the list and calls change(list, item) for each item handed out;
// answers the names handed out.
std::string Walk(std::vector<Item*>& list,
                 const std::function<void(std::vector<Item*>&, Item&)>& change)
{
    // The name is noted before change runs, so an item that removes itself still counts as handed
    // out.
    std::string handedOut;
    SnapshotWalk<Item> walk(list);
    // A null pointer marks the end of the walk, so the lists hold no null entries.
    while (Item* const item = walk.Next())
    {
        handedOut += item->name;
        change(list, *item);
    }
    return handedOut;
}

TEST(SnapshotWalk, EachItemListedAtTheStartOnceUnlessGoneBeforeItsTurn)
{
    Item a{'a'}, b{'b'}, c{'c'}, d{'d'}, e{'e'};
    using List = std::vector<Item*>;
    const auto erase = [](List& list, Item* item)
    {
        std::erase(list, item);
    };
    struct Case
    {
        const char* what;
        // Runs while b is handed out.
        std::function<void(List&)> change;
        // Names in the order of the snapshot, which is that of the list at the start: d keeps its
        // last place in the walk even when it has moved to the front of the list.
        const char* handedOut;
        const char* listAfter;
    };
    // Being listed when the turn comes is what counts, not having stayed in throughout. c, erased
    // and added again, is handed out; after the replacement by d and e, c is gone, d was in the
    // snapshot and still comes, and e is new and does not, which gives "abd".
    const Case cases[] = {
        {"b removes itself", [&](List& l) { erase(l, &b); }, "abcd", "acd"},
        {"b removes an earlier item", [&](List& l) { erase(l, &a); }, "abcd", "bcd"},
        {"b removes a later item", [&](List& l) { erase(l, &c); }, "abd", "abd"},
        {"b adds an item", [&](List& l) { l.push_back(&e); }, "abcd", "abcde"},
        {"b inserts an item before the rest", [&](List& l) { l.insert(l.begin() + 2, &e); }, "abcd",
         "abecd"},
        {"b moves a later item to the front",
         [&](List& l)
         {
             erase(l, &d);
             l.insert(l.begin(), &d);
         },
         "abcd", "dabc"},
        {"b removes and adds again a later item",
         [&](List& l)
         {
             erase(l, &c);
             l.push_back(&c);
         },
         "abcd", "abdc"},
        {"b clears the list", [&](List& l) { l.clear(); }, "ab", ""},
        {"b replaces the list",
         [&](List& l) {
             l = {&d, &e};
         },
         "abd", "de"},
    };
    for (const Case& t : cases)
    {
        SCOPED_TRACE(t.what);
        // Each case changes the list and so needs a fresh one.
        List list{&a, &b, &c, &d};
        EXPECT_EQ(Walk(list,
                       [&](List& l, Item& item)
                       {
                           // The change is made only in b's turn, with a already handed out and c
                           // and d still to come.
                           if (&item == &b)
                               t.change(l);
                       }),
                  t.handedOut);
        EXPECT_EQ(Names(list), t.listAfter);
    }
}

// A fresh thread starts with an empty scratch stack, so the inner walk of a
// grown list moves the stack's storage under the outer walk.
TEST(SnapshotWalk, NestedWalksOfTheSameListKeepTheirOwnSnapshots)
{
    std::thread(
        []
        {
            // The list takes the addresses of these elements, so the vector must not grow while
            // they are listed.
            std::vector<Item> many(200, Item{'x'});
            Item a{'a'}, b{'b'}, c{'c'}, d{'d'};
            std::vector<Item*> list{&a, &b, &c};
            std::string inner;
            const std::string outer = Walk(list,
                                           [&](std::vector<Item*>& l, Item& item)
                                           {
                                               // Only b starts an inner walk, so there is one
                                               // nesting and inner is set once.
                                               if (&item != &b)
                                                   return;
                                               // b drops c and adds d and many more, then walks
                                               // again.
                                               std::erase(l, &c);
                                               l.push_back(&d);
                                               for (Item& x : many)
                                                   l.push_back(&x);
                                               inner = Walk(l, [](std::vector<Item*>&, Item&) {});
                                               // Cuts the 200 extra items off again and leaves a, b
                                               // and d.
                                               l.resize(3);
                                           });
            // The outer walk lost c and does not know d, which joined after it began. The inner
            // walk began after the change and sees d and the 200 others.
            EXPECT_EQ(outer, "ab");
            EXPECT_EQ(inner, "abd" + std::string(many.size(), 'x'));
            EXPECT_EQ(Names(list), "abd");
        })
        .join();
}

TEST(SnapshotWalk, ChangesAllowedFlagIsClearWhileAWalkRuns)
{
    Item a{'a'}, b{'b'};
    std::vector<Item*> list{&a, &b};
    bool changesAllowed = true;
    std::string seen;
    {
        SnapshotWalk<Item> outer(list, changesAllowed);
        while (outer.Next() != nullptr)
        {
            seen += changesAllowed ? 'y' : 'n';
            {
                // The inner walk gets the same flag, which is already false at this point.
                SnapshotWalk<Item> inner(list, changesAllowed);
                while (inner.Next() != nullptr)
                    seen += changesAllowed ? 'y' : 'n';
            }
            // The inner walk's end leaves the flag to the outer one.
            seen += changesAllowed ? 'y' : 'n';
        }
    }
    // Each of the two outer items adds four letters: one before the inner walk, two within it and
    // one after it.
    EXPECT_EQ(seen, "nnnnnnnn");
    EXPECT_TRUE(changesAllowed);

    // A call that throws ends the walk with the flag back.
    EXPECT_THROW(
        {
            SnapshotWalk<Item> walk(list, changesAllowed);
            while (walk.Next() != nullptr)
                throw std::runtime_error("call failed");
        },
        std::runtime_error);
    // The exception destroyed the walk before its end was reached, so it is the destructor that
    // restores the flag.
    EXPECT_TRUE(changesAllowed);
}

// Once the scratch stack has grown to a nesting, walking again allocates
// nothing: the first allocation made meanwhile would throw.
TEST(SnapshotWalk, WalksAllocateNothingOnceTheScratchStackGrew)
{
    Item items[]{{'a'}, {'b'}, {'c'}, {'d'}};
    std::vector<Item*> list{&items[0], &items[1], &items[2], &items[3]};
    unsigned int handedOut = 0;
    const auto nested = [&]
    {
        SnapshotWalk<Item> outer(list);
        while (Item* const item = outer.Next())
        {
            ++handedOut;
            if (item != &items[1])
                continue;
            // Erasing and later adding one entry stays within the capacity of the list, so the
            // list itself allocates nothing either.
            std::erase(list, &items[2]);
            SnapshotWalk<Item> inner(list);
            while (inner.Next() != nullptr)
                ++handedOut;
            list.push_back(&items[2]);
        }
    };
    // The first run brings the scratch stack to its size and is not measured, so its count is
    // dropped.
    nested();
    handedOut = 0;
    bool allocated = false;
    {
        failing_allocations::FailSentry fail(0);
        try
        {
            nested();
        }
        catch (const std::bad_alloc&)
        {
            allocated = true;
        }
    }
    // Checked only after the sentry's scope, so that reporting a failure may allocate again.
    EXPECT_FALSE(allocated);
    // The outer walk hands out all four, since c is back in the list by its turn. The inner one
    // runs without c and hands out three.
    EXPECT_EQ(handedOut, 4u + 3u);
}

} // namespace
} // namespace quillomard
