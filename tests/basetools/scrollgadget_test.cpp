/*
 * Drives a ScrollGadget through its setters and compares what its getters report. The logical
 * side, made of total size, visible size and position, is clamped as soon as a setter runs. The
 * thumb's length and offset are derived from those values and the bar settings, and change only
 * when UpdateThumbParameters is called. Tables of cases cover ordinary values and the ends of the
 * number ranges, and the last test checks copying and resetting.
 */
#include "basetools/scrollgadget.h"

#include <gtest/gtest.h>

namespace quillomard
{
namespace
{

// With total and visible both 1 the maximum position is 1 - 1 = 0, so a new gadget is at its start
// and its maximum at once.
TEST(ScrollGadget, StartsWithEverythingVisible)
{
    ScrollGadget gadget;
    EXPECT_EQ(gadget.GetTotalSize(), 1u);
    EXPECT_EQ(gadget.GetVisibleSize(), 1u);
    EXPECT_EQ(gadget.GetPosition(), 0u);
    EXPECT_EQ(gadget.GetMaxPosition(), 0u);
    EXPECT_FALSE(gadget.IsVisibleLessThanTotal());
    EXPECT_TRUE(gadget.IsPositionAtMaximum());
    EXPECT_EQ(gadget.GetBarLength(), 1u);
    EXPECT_EQ(gadget.GetMinThumbLength(), 1u);
    EXPECT_EQ(gadget.GetMaxPixelsPerStep(), 1u);
    EXPECT_TRUE(gadget.IsEnabledMaxPixelsPerStep());
    EXPECT_EQ(gadget.GetThumbOffset(), 0u);
    EXPECT_EQ(gadget.GetThumbLength(), 1u);
    EXPECT_EQ(gadget.GetBarPosX(), 0);
    EXPECT_EQ(gadget.GetBarPosY(), 0);
    EXPECT_EQ(gadget.GetBarWidth(), 1u);
}

// Zero is raised to 1 for sizes and lengths, while the bar's coordinates are signed and kept as
// given, so -7 stays -7.
TEST(ScrollGadget, SizesAndLengthsAreAtLeastOne)
{
    ScrollGadget gadget;
    gadget.SetTotalSize(0);
    gadget.SetVisibleSize(0);
    gadget.SetBarLength(0);
    gadget.SetMinThumbLength(0);
    gadget.SetMaxPixelsPerStep(0);
    gadget.SetBarWidth(0);
    EXPECT_EQ(gadget.GetTotalSize(), 1u);
    EXPECT_EQ(gadget.GetVisibleSize(), 1u);
    EXPECT_EQ(gadget.GetBarLength(), 1u);
    EXPECT_EQ(gadget.GetMinThumbLength(), 1u);
    EXPECT_EQ(gadget.GetMaxPixelsPerStep(), 1u);
    EXPECT_EQ(gadget.GetBarWidth(), 1u);
    gadget.SetBarPosX(-7);
    gadget.SetBarPosY(12);
    EXPECT_EQ(gadget.GetBarPosX(), -7);
    EXPECT_EQ(gadget.GetBarPosY(), 12);
}

// Total 100 and visible 10 (maximum position 90) in every row.
TEST(ScrollGadget, PositionsClampToTheRange)
{
    struct Case
    {
        const char* what;
        void (*move)(ScrollGadget&);
        // Expected position after the move, which starts from 50. Lowering the total to 40 leaves
        // a maximum of 40 - 10 = 30, so 50 is pulled back to 30. A total of 5 under 10 visible
        // gives 0, not a wrapped difference. Offsetting by 2147483647 passes what an int holds and
        // must still end at 90.
        unsigned int position;
    } cases[] = {
        {"set inside", [](ScrollGadget& g) { g.SetPosition(45); }, 45},
        {"set below 0", [](ScrollGadget& g) { g.SetPosition(-5); }, 0},
        {"set beyond", [](ScrollGadget& g) { g.SetPosition(91); }, 90},
        {"set far beyond", [](ScrollGadget& g) { g.SetPosition(2147483647); }, 90},
        {"to max", [](ScrollGadget& g) { g.SetPositionToMax(); }, 90},
        {"offset up", [](ScrollGadget& g) { g.OffsetPosition(-30); }, 20},
        {"offset below 0", [](ScrollGadget& g) { g.OffsetPosition(-51); }, 0},
        {"offset down", [](ScrollGadget& g) { g.OffsetPosition(40); }, 90},
        {"offset far down", [](ScrollGadget& g) { g.OffsetPosition(2147483647); }, 90},
        {"total lowered", [](ScrollGadget& g) { g.SetTotalSize(40); }, 30},
        {"total below visible", [](ScrollGadget& g) { g.SetTotalSize(5); }, 0},
        {"visible raised", [](ScrollGadget& g) { g.SetVisibleSize(80); }, 20},
        {"reset", [](ScrollGadget& g) { g.ResetLogicalParameters(); }, 0},
    };
    for (const Case& c : cases)
    {
        ScrollGadget gadget;
        // The sizes come before the position: at the default maximum of 0, SetPosition(50) would
        // be clamped to 0.
        gadget.SetTotalSize(100);
        gadget.SetVisibleSize(10);
        gadget.SetPosition(50);
        c.move(gadget);
        EXPECT_EQ(gadget.GetPosition(), c.position) << c.what;
        // The maximum is read after the move, since some rows change the sizes. After the total
        // drops to 40, position 30 counts as the maximum.
        EXPECT_EQ(gadget.IsPositionAtMaximum(), c.position == gadget.GetMaxPosition()) << c.what;
    }
}

TEST(ScrollGadget, LastVisiblePositionStaysInsideTheContent)
{
    // The last visible position is position + visible - 1, held to total - 1: 45 + 10 - 1 = 54,
    // but 3 items in a view of 10 end at 2. The largest sizes must give 4294967294 without
    // wrapping.
    struct Case
    {
        unsigned int total, visible;
        int position;
        unsigned int last;
    } cases[] = {
        {3, 10, 0, 2},     {100, 10, 0, 9}, {100, 10, 45, 54},
        {100, 10, 90, 99}, {1, 1, 0, 0},    {4294967295u, 4294967295u, 0, 4294967294u},
    };
    for (const Case& c : cases)
    {
        ScrollGadget gadget;
        gadget.SetTotalSize(c.total);
        gadget.SetVisibleSize(c.visible);
        gadget.SetPosition(c.position);
        EXPECT_EQ(gadget.GetLastVisiblePosition(), c.last) << c.total << "/" << c.visible;
    }
}

TEST(ScrollGadget, ThumbFollowsSizesLimitsAndPosition)
{
    // The offset is the position's share of the thumb's travel, which is bar length less thumb
    // length. At 45 of 90 with a thumb of 20 on a bar of 200, that is 45 * 180 / 90 = 90. In the
    // minimum length row the proportion gives 100 * 10 / 1000 = 1, raised to 30, and the offset is
    // 495 * 70 / 990 = 35.
    struct Case
    {
        unsigned int total, visible, barLength, minThumb;
        bool limit;
        unsigned int pixelsPerStep;
        int position;
        unsigned int thumbLength, thumbOffset;
    } cases[] = {
        // Proportional thumb: 200 * 10 / 100.
        {100, 10, 200, 4, false, 1, 0, 20, 0},
        {100, 10, 200, 4, false, 1, 45, 20, 90},
        {100, 10, 200, 4, false, 1, 90, 20, 180},
        // One step would move the thumb 2 pixels; at most 1 makes it 200 - 90 long.
        {100, 10, 200, 4, true, 1, 0, 110, 0},
        {100, 10, 200, 4, true, 1, 90, 110, 90},
        // A limit the proportional thumb already keeps changes nothing.
        {100, 10, 200, 4, true, 2, 45, 20, 90},
        // The minimum length wins over the proportion.
        {1000, 10, 100, 30, false, 1, 495, 30, 35},
        // Everything visible: the thumb fills the bar, wherever the position was.
        {10, 10, 200, 4, false, 1, 5, 200, 0},
        {5, 10, 200, 4, true, 1, 5, 200, 0},
        // A minimum thumb longer than the bar is cut to the bar.
        {100, 10, 20, 50, false, 1, 90, 20, 0},
    };
    for (const Case& c : cases)
    {
        // A new gadget for each row keeps the thumb at its default length of 1 until the update,
        // which the check after the setters relies on.
        ScrollGadget gadget;
        gadget.SetTotalSize(c.total);
        gadget.SetVisibleSize(c.visible);
        gadget.SetPosition(c.position);
        gadget.SetBarLength(c.barLength);
        gadget.SetMinThumbLength(c.minThumb);
        gadget.EnableMaxPixelsPerStep(c.limit);
        gadget.SetMaxPixelsPerStep(c.pixelsPerStep);
        EXPECT_EQ(gadget.GetThumbLength(), 1u) << "setters do not recompute";
        gadget.UpdateThumbParameters();
        EXPECT_EQ(gadget.GetThumbLength(), c.thumbLength)
            << c.total << "/" << c.visible << " at " << c.position;
        EXPECT_EQ(gadget.GetThumbOffset(), c.thumbOffset)
            << c.total << "/" << c.visible << " at " << c.position;
    }
}

// Lengths near what an unsigned int holds keep the thumb within the bar.
TEST(ScrollGadget, ThumbStaysWithinTheBarAtTheEndsOfItsNumbers)
{
    ScrollGadget gadget;
    // The limit on pixels per step is on by default and could lengthen the thumb, so it is
    // switched off to leave only the minimum and the proportion at work.
    gadget.EnableMaxPixelsPerStep(false);
    gadget.SetTotalSize(100);
    gadget.SetVisibleSize(10);
    gadget.SetBarLength(100);
    gadget.SetMinThumbLength(4294967295u);
    gadget.UpdateThumbParameters();
    EXPECT_EQ(gadget.GetThumbLength(), 100u);
    EXPECT_EQ(gadget.GetThumbOffset(), 0u);

    // The travel, 2^32 - 2, is 2^32 as a float.
    gadget.SetMinThumbLength(1);
    // The sizes must be set before SetPositionToMax, which depends on them. The maximum becomes
    // 4294967295 - 1 = 4294967294, beyond what an int position could ask for.
    gadget.SetTotalSize(4294967295u);
    gadget.SetVisibleSize(1);
    gadget.SetBarLength(4294967295u);
    gadget.SetPositionToMax();
    gadget.UpdateThumbParameters();
    EXPECT_EQ(gadget.GetThumbLength(), 1u);
    // Offset plus length is exactly the bar length, 4294967295. A travel rounded up to 2^32 would
    // not fit an unsigned int, so the result has to be held to the true travel.
    EXPECT_EQ(gadget.GetThumbOffset(), 4294967294u);
}

TEST(ScrollGadget, CopiesCarryEveryField)
{
    ScrollGadget gadget;
    gadget.SetTotalSize(50);
    gadget.SetVisibleSize(5);
    gadget.SetPosition(7);
    gadget.SetBarLength(100);
    gadget.SetBarPosX(3);
    gadget.SetBarPosY(4);
    gadget.SetBarWidth(6);
    gadget.EnableMaxPixelsPerStep(false);
    // Updating before the copies are made gives the thumb values that differ from the defaults:
    // length 100 * 5 / 50 = 10 and offset 7 * 90 / 45 = 14. Otherwise a copy that lost them would
    // still match.
    gadget.UpdateThumbParameters();
    const ScrollGadget copy(gadget);
    ScrollGadget assigned;
    assigned = gadget;
    // The cast gives both pointers the same const type, which the braced list needs to deduce its
    // element type.
    for (const ScrollGadget* g : {&copy, static_cast<const ScrollGadget*>(&assigned)})
    {
        EXPECT_EQ(g->GetTotalSize(), 50u);
        EXPECT_EQ(g->GetVisibleSize(), 5u);
        EXPECT_EQ(g->GetPosition(), 7u);
        EXPECT_EQ(g->GetBarLength(), 100u);
        EXPECT_EQ(g->GetBarPosX(), 3);
        EXPECT_EQ(g->GetBarPosY(), 4);
        EXPECT_EQ(g->GetBarWidth(), 6u);
        EXPECT_FALSE(g->IsEnabledMaxPixelsPerStep());
        EXPECT_EQ(g->GetThumbLength(), gadget.GetThumbLength());
        EXPECT_EQ(g->GetThumbOffset(), gadget.GetThumbOffset());
    }
    // Resetting the drawing side must leave the sizes alone too: at the default sizes position 7
    // would be out of range.
    assigned.ResetDrawingParameters();
    EXPECT_EQ(assigned.GetBarLength(), 1u);
    EXPECT_TRUE(assigned.IsEnabledMaxPixelsPerStep());
    EXPECT_EQ(assigned.GetPosition(), 7u) << "the logical view stays";
}

} // namespace
} // namespace quillomard
