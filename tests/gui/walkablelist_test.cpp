/*
 * Checks a list that may be changed while it is being walked. A Walk takes a snapshot of the items
 * when it starts; Next hands them out one by one, leaves out those no longer in the list and
 * returns null at the end. An item counts as the same only if its address and its life serial both
 * match. The tests change, nest, copy and destroy lists in mid-walk and compare the ids handed out
 * with those expected.
 */
#include "gui/walkablelist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using namespace quillomard::gui;

namespace
{

struct Item
{
    int id;
    std::uint64_t life = 0;

    std::uint64_t GetLifeSerial() const { return life; }
};

using List = WalkableList<Item>;

// Walks the list and runs the step for each item handed out, after noting it.
std::vector<int> WalkWith(List& list, const std::function<void(Item&)>& step)
{
    std::vector<int> seen;
    List::Walk walk(list);
    while (Item* item = walk.Next())
    {
        seen.push_back(item->id);
        step(*item);
    }
    return seen;
}

} // namespace

TEST(WalkableList, HandsOutTheSnapshotItemsStillListedOnce)
{
    Item a{1}, b{2}, c{3}, d{4}, added{5};
    struct Case
    {
        const char* what;
        std::function<void(List&, Item&)> step;
        std::vector<int> seen;
        std::vector<int> after;
    };
    const std::vector<Case> cases = {
        {"nothing changes", [](List&, Item&) {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"the first removes the third",
         [&](List& l, Item& i)
         {
             if (i.id == 1)
                 l.Remove(&c);
         },
         {1, 2, 4},
         {1, 2, 4}},
        {"each removes itself", [](List& l, Item& i) { l.Remove(&i); }, {1, 2, 3, 4}, {}},
        {"the second adds one in front and one at the end",
         [&](List& l, Item& i)
         {
             if (i.id == 2)
             {
                 l.Insert(0, &added);
                 l.PushBack(&added);
             }
         },
         {1, 2, 3, 4},
         {5, 1, 2, 3, 4, 5}},
        {"the first moves the last to the front",
         [&](List& l, Item& i)
         {
             if (i.id == 1)
             {
                 l.Remove(&d);
                 l.Insert(0, &d);
             }
         },
         {1, 2, 3, 4},
         {4, 1, 2, 3}},
        {"the first removes the second and adds it again",
         [&](List& l, Item& i)
         {
             // Its life serial is unchanged, so the second item is still handed out, once and in
             // its old place, although it now stands last in the list.
             if (i.id == 1)
             {
                 l.Remove(&b);
                 l.PushBack(&b);
             }
         },
         {1, 2, 3, 4},
         {1, 3, 4, 2}},
        {"the first replaces the third by another life at its address",
         [&](List& l, Item& i)
         {
             // The address stays but life goes from 3 to 30, so the walk treats the item as a
             // newcomer and leaves it out.
             if (i.id == 1)
             {
                 l.Remove(&c);
                 c.life = 30;
                 l.PushBack(&c);
             }
         },
         {1, 2, 4},
         {1, 2, 4, 3}},
        {"the third clears the list",
         [](List& l, Item& i)
         {
             if (i.id == 3)
                 l.Clear();
         },
         {1, 2, 3},
         {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // Undoes the change to 30 made by one case, since the cases share the items.
        c.life = 3;
        List list;
        for (Item* item : {&a, &b, &c, &d})
            list.PushBack(item);
        EXPECT_EQ(WalkWith(list, [&](Item& i) { test.step(list, i); }), test.seen);
        std::vector<int> after;
        for (Item* item : list)
            after.push_back(item->id);
        EXPECT_EQ(after, test.after);
    }
}

// A walk keeps what the list held when it started, however many changes
// follow and whichever walk saw them first.
TEST(WalkableList, WalksStartedBeforeAndAfterAChangeKeepTheirOwnSnapshots)
{
    Item a{1}, b{2}, c{3}, d{4}, e{5};
    List list;
    for (Item* item : {&a, &b, &c, &d})
        list.PushBack(item);
    std::vector<int> outer, inner;
    List::Walk walk(list);
    while (Item* item = walk.Next())
    {
        outer.push_back(item->id);
        if (item->id == 1)
        {
            list.Remove(&d);
            list.PushBack(&e);
        }
        if (item->id != 2)
            continue;
        // The outer walk holds 1 2 3 4, this one 1 2 3 5, as 4 was replaced by 5 before it began.
        // It removes 3 at its first step, so 3 is missing from both results, and the outer walk
        // never sees 5.
        List::Walk nested(list);
        while (Item* other = nested.Next())
        {
            inner.push_back(other->id);
            if (other->id == 1)
                list.Remove(&c);
        }
    }
    EXPECT_EQ(outer, (std::vector<int>{1, 2}));
    EXPECT_EQ(inner, (std::vector<int>{1, 2, 5}));
}

TEST(WalkableList, EndsWhenTheListGoesAndNestsWithOtherWalks)
{
    Item a{1}, b{2}, c{3};
    auto owned = std::make_unique<List>();
    for (Item* item : {&a, &b, &c})
        owned->PushBack(item);
    std::vector<int> seen;
    {
        List::Walk walk(*owned);
        while (Item* item = walk.Next())
        {
            seen.push_back(item->id);
            // A walk over the same list inside, which sees the first removal.
            std::vector<int> inner;
            List::Walk nested(*owned);
            while (Item* other = nested.Next())
            {
                inner.push_back(other->id);
                // Runs for 1 and again for 3; the second call finds nothing to remove and must
                // change nothing.
                owned->Remove(&b);
            }
            EXPECT_EQ(inner, (std::vector<int>{1, 3}));
            // Both walks are still in scope when the list goes. The outer one must then end at its
            // next step, having handed out only 1.
            owned.reset();
        }
        EXPECT_FALSE(walk.IsListAlive());
    }
    EXPECT_EQ(seen, (std::vector<int>{1}));

    // A copy takes the items, not the walks.
    List list;
    list.PushBack(&a);
    List::Walk walk(list);
    List copy(list);
    copy.PushBack(&b);
    EXPECT_EQ(walk.Next(), &a);
    EXPECT_EQ(walk.Next(), nullptr);
    EXPECT_EQ(copy.size(), 2u);
}
