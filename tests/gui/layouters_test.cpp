/*
 * Checks how rows of cells and stacked arrays turn size and alignment rules into component
 * geometry. Fixed and target lengths are taken off the total first, fractions take their part of
 * what is left, and automatic entries split the remainder. UpdateGeometry then writes sizes and
 * positions to the visible components. Rows and cells are edited through chained list calls, and
 * pointers to components that are deleted are cleared. The array layouter works without cells: it
 * stacks its children in order, with spacing, spacers and margins.
 */
#include "gui/arraylayouter.h"
#include "gui/rowlayouter.h"

#include "support/guitestbed.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quillomard;
using namespace quillomard::gui;
using namespace quillomard::gui::layouters;
using testing_support::GUITestBed;

namespace
{

using Box = testing_support::SizedComponent;

std::vector<float> Xs(const Row& row)
{
    std::vector<float> xs;
    for (unsigned int i = 0; i < row.NumCells(); ++i)
        xs.push_back(row[i].x);
    return xs;
}

std::vector<float> Widths(const Row& row)
{
    std::vector<float> widths;
    for (unsigned int i = 0; i < row.NumCells(); ++i)
        widths.push_back(row[i].width);
    return widths;
}

class LayoutersTest : public ::testing::Test
{
protected:
    GUITestBed gui;
};

} // namespace

TEST_F(LayoutersTest, ALineSharesItsLengthByTheRulesOfItsEntries)
{
    Box& target = gui.Make<Box>(nullptr, 20, 40);
    Box& hidden = gui.Make<Box>(nullptr, 20, 40);
    hidden.SetVisible(false);
    struct Case
    {
        const char* what;
        float width;
        std::vector<Cell> cells;
        std::vector<float> xs;
        std::vector<float> widths;
    };
    // In the first case 100 - 30 leaves 70; the fraction takes half of that, 35, and the two
    // automatic cells split the other 35. A fraction is thus a part of the rest, not of the whole
    // length. In the fourth, 50 - 80 leaves -30, half of it is -15, and the next cell starts at 80
    // - 15 = 65.
    const std::vector<Case> cases = {
        {"fixed, fraction, auto, auto",
         100,
         {Cell(nullptr, e_size_fixed, 30), Cell(nullptr, e_size_fraction, 0.5f),
          Cell(nullptr, e_size_auto), Cell(nullptr, e_size_auto)},
         {0, 30, 65, 82.5f},
         {30, 35, 17.5f, 17.5f}},
        {"target rules; hidden and missing targets are 0 long",
         100,
         {Cell(&target, e_size_target), Cell(&target, e_size_target_times, 2),
          Cell(&target, e_size_target_plus, 5), Cell(&hidden, e_size_target),
          Cell(nullptr, e_size_target), Cell(nullptr, e_size_auto)},
         {0, 20, 60, 85, 85, 85},
         {20, 40, 25, 0, 0, 15}},
        {"fractions of 1 or more leave nothing for automatic entries",
         100,
         {Cell(nullptr, e_size_fraction, 0.75f), Cell(nullptr, e_size_fraction, 0.5f),
          Cell(nullptr, e_size_auto)},
         {0, 75, 125},
         {75, 50, 0}},
        {"fixed entries beyond the length: negative fractions, empty automatics",
         50,
         {Cell(nullptr, e_size_fixed, 80), Cell(nullptr, e_size_fraction, 0.5f),
          Cell(nullptr, e_size_auto)},
         {0, 80, 65},
         {80, -15, 0}},
        {"an unknown rule keeps its size and still advances",
         10,
         {Cell(nullptr, eSizeFlag(9), 3), Cell(nullptr, e_size_fixed, 4)},
         {0, 0},
         {0, 4}},
        {"no cells", 10, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Row row;
        for (const Cell& cell : c.cells)
            row.Append(cell);
        row.ProcessX(c.width);
        EXPECT_EQ(Xs(row), c.xs);
        EXPECT_EQ(Widths(row), c.widths);
    }

    // The same rules down the rows, from the rows' targets' heights.
    RowLayouter& layouter = gui.Make<RowLayouter>(nullptr);
    // The fixed 30 and the target's height of 40 leave 30 of the 100; the variable row takes half
    // of it, 15, and the automatic row the other 15.
    layouter.FixedHeightRow(30);
    layouter.TargetHeightRow(&target, e_size_target, 1);
    layouter.VariableHeightRow(0.5f);
    layouter.AutoHeightRow();
    layouter.ProcessY(100);
    const float ys[] = {0, 30, 70, 85};
    const float heights[] = {30, 40, 15, 15};
    for (unsigned int i = 0; i < layouter.NumRows(); ++i)
    {
        EXPECT_EQ(layouter[i].y, ys[i]) << i;
        EXPECT_EQ(layouter[i].height, heights[i]) << i;
    }
}

TEST_F(LayoutersTest, RowsKeepTheirCellsByTheListRules)
{
    Box& a = gui.Make<Box>(nullptr, 1, 1);
    Box& b = gui.Make<Box>(nullptr, 1, 1);
    const auto values = [](const Row& row)
    {
        std::vector<float> v;
        for (unsigned int i = 0; i < row.NumCells(); ++i)
            v.push_back(row[i].xValue);
        return v;
    };
    Row row;
    row.Spacer(1, e_size_fixed).Spacer(2, e_size_fixed);
    const Cell detached(nullptr, e_size_fixed, 99);
    // With a reference cell that is not in the row, InsertBefore puts the new cell in front and
    // InsertAfter at the end. InsertBefore with an index past the end inserts nothing, so 50 is
    // missing below, while 60 goes after index 5, the cell 40.
    row.InsertBefore(Cell(nullptr, e_size_fixed, 10), row[1])
        .InsertAfter(Cell(nullptr, e_size_fixed, 20), row[0])
        .InsertBefore(Cell(nullptr, e_size_fixed, 30), detached)
        .InsertAfter(Cell(nullptr, e_size_fixed, 40), detached)
        .InsertBefore(Cell(nullptr, e_size_fixed, 50), 9u)
        .InsertAfter(Cell(nullptr, e_size_fixed, 60), 5u)
        .Prepend(Cell(nullptr, e_size_fixed, 70));
    EXPECT_EQ(values(row), (std::vector<float>{70, 30, 1, 20, 10, 2, 40, 60}));
    // Cell 70 goes first, which moves cell 60 to index 6, where it is removed too. A cell that is
    // not in the row and an index past the end remove nothing.
    row.Remove(row[0]).Remove(detached).Remove(6u).Remove(42u);
    EXPECT_EQ(values(row), (std::vector<float>{30, 1, 20, 10, 2, 40}));
    // Appending a row to itself must double it and not chase its own growing end: 6 + 6 cells, and
    // the spacer in front makes 13.
    row.Append(row).Prepend(Row().AutoSpacer());
    EXPECT_EQ(row.NumCells(), 13u);
    EXPECT_EQ(row[0].xSizeFlag, e_size_auto);
    EXPECT_EQ(row[0].yAlignFlag, e_align_center);
    row.Clear();
    // On an empty row LastCell adds an automatic cell, so that it has something to return.
    const Cell& last = row.LastCell();
    EXPECT_EQ(&last, &row[0]);
    EXPECT_EQ(row[0].xSizeFlag, e_size_auto);

    row.Clear().Target(&a, e_size_fixed, 5, e_align_end, &b, e_align_target, nullptr);
    row.Target(&b, e_size_target, 1, e_align_start, nullptr, e_align_start, nullptr);
    // b is also the alignment target of cell 0, but the search looks at a cell's own component, so
    // cell 1 is found.
    const Cell& found = *row.FindCell(b);
    EXPECT_EQ(&found, &row[1]);
    EXPECT_EQ(row[0].xAlignTarget, &b);
    EXPECT_EQ(row[0].ySizeFlag, e_size_target);
    EXPECT_EQ(row[0].yValue, 1.0f);
    EXPECT_EQ(row[0].yAlignFlag, e_align_target);
    EXPECT_EQ(row.FindCell(*static_cast<Component*>(&gui.Make<Box>(nullptr, 1, 1))), nullptr);

    // GetCell beyond the end appends an automatic spacer.
    Cell& added = row.GetCell(5);
    // One cell is added however far out the index lies; the gap up to index 5 is not filled.
    EXPECT_EQ(row.NumCells(), 3u);
    EXPECT_EQ(&added, &row[2]);
    EXPECT_EQ(added.component, nullptr);
    EXPECT_EQ(&row.GetCell(0), &row[0]);

    // The layouter's rows follow the same rules.
    RowLayouter& layouter = gui.Make<RowLayouter>(nullptr);
    // The row values develop as 1, then 1 2, then 3 1 2, then 3 4 1 2; the 5 lands in front
    // because its reference row is not in the layouter.
    layouter.FixedHeightRow(1);
    layouter.Append(Row(&a, e_size_target, 2)).Prepend(Row(nullptr, e_size_fixed, 3));
    layouter.InsertAfter(Row(nullptr, e_size_fixed, 4), layouter[0]);
    layouter.InsertBefore(Row(nullptr, e_size_fixed, 5), Row());
    EXPECT_EQ(layouter.NumRows(), 5u);
    EXPECT_EQ(layouter[0].value, 5.0f);
    EXPECT_EQ(layouter.FindRow(a), &layouter[4]);
    layouter.Remove(layouter[4]).Remove(0u);
    EXPECT_EQ(layouter.FindRow(a), nullptr);
    EXPECT_EQ(layouter[0].value, 3.0f);
    const Row& appended = layouter.GetRow(10);
    EXPECT_EQ(&appended, &layouter.LastRow());
    EXPECT_EQ(layouter.LastRow().sizeFlag, e_size_auto);
    layouter.Clear();
    EXPECT_EQ(layouter.LastRow().sizeFlag, e_size_auto);
    EXPECT_EQ(layouter.NumRows(), 1u);
}

TEST_F(LayoutersTest, RowLayouterSizesAndPlacesTheVisibleComponentsOfItsCells)
{
    Box& dialog = gui.Make<Box>(nullptr, 300, 200);
    RowLayouter& layouter = gui.Make<RowLayouter>(&dialog);
    EXPECT_TRUE(layouter.IsGhost());
    EXPECT_EQ(layouter.GetSize(), vec2(200, 200));
    RowLayouter::GeomParams params;
    params.fitToParent = true;
    // The margins come off the parent's size: 300 - 10 - 10 by 200 - 20 - 0 leaves 280 x 180,
    // placed at 10, 20.
    params.topLeftMargin = vec2(10, 20);
    params.bottomRightMargin = vec2(10, 0);
    layouter.SetGeomParams(params);

    Box& label = gui.Make<Box>(&layouter, 50, 10);
    Box& field = gui.Make<Box>(&layouter, 5, 30);
    Box& tall = gui.Make<Box>(&layouter, 20, 60);
    Box& filler = gui.Make<Box>(&layouter, 10, 10);
    Box& hidden = gui.Make<Box>(&layouter, 10, 10);
    Box& right = gui.Make<Box>(&layouter, 30, 10);
    Box& anchored = gui.Make<Box>(&layouter, 30, 10);
    hidden.SetVisible(false);
    right.SetPosition(0, 0);
    // Row 1: 40 high; label on the left, field filling the rest, centred.
    layouter.FixedHeightRow(40)
        .Target(&label, e_size_target, 1, e_align_start, nullptr, e_align_start, nullptr)
        .Target(&field, e_size_auto, 1, e_align_start, nullptr, e_align_center, nullptr);
    // Row 2: as high as "tall", with a filler of half the row's height.
    Row& second = layouter.TargetHeightRow(&tall, e_size_target, 1);
    second.Target(&tall, e_size_fixed, 20, e_align_start, nullptr, e_align_start, nullptr);
    second.Append(Cell(&filler, e_size_fixed, 10, e_align_center, nullptr, e_size_fraction, 0.5f,
                       e_align_end, nullptr));
    // A hidden component keeps its cell: the fixed 50 still pushes the next cell to 20 + 10 + 50 =
    // 80, but the component itself is not moved.
    second.Append(Cell(&hidden, e_size_fixed, 50));
    second.Target(&right, e_size_fixed, 100, e_align_end, nullptr, e_align_end, nullptr);
    // Row 3: what is left, aligned with the label.
    layouter.AutoHeightRow().Target(&anchored, e_size_target, 1, e_align_target, &label,
                                    e_align_target, nullptr);

    dialog.UpdateGeometry(false);
    EXPECT_EQ(layouter.GetPosition(), vec2(10, 20));
    EXPECT_EQ(layouter.GetSize(), vec2(280, 180));
    EXPECT_EQ(label.GetPosition(), vec2(0, 0));
    EXPECT_EQ(label.GetSize(), vec2(50, 10));
    // Centred in the 40 high row, (40 - 30) / 2 = 5. The width is the layouter's 280 less the
    // label's 50.
    EXPECT_EQ(field.GetPosition(), vec2(50, 5));
    EXPECT_EQ(field.GetSize(), vec2(230, 30));
    EXPECT_EQ(tall.GetPosition(), vec2(0, 40));
    EXPECT_EQ(tall.GetSize(), vec2(20, 60));
    // Half of the row's 60, set against the row's end: 40 + 60 - 30 = 70.
    EXPECT_EQ(filler.GetSize(), vec2(10, 30));
    EXPECT_EQ(filler.GetPosition(), vec2(20, 70));
    EXPECT_EQ(hidden.GetPosition(), vec2::ZERO);
    // A cell's component always takes the cell's width.
    EXPECT_EQ(right.GetSize(), vec2(100, 10));
    EXPECT_EQ(right.GetPosition(), vec2(80, 90));
    EXPECT_EQ(anchored.GetPosition(), vec2(0, 100));
    EXPECT_EQ(field.GetAbsolutePosition(), vec2(60, 25));

    // A rule on the component's own width applies again at every pass.
    layouter[0][0].xSizeFlag = e_size_target_plus;
    // The result is written to the label's own width, which the next pass reads again as the
    // target: 50, 55, 60.
    layouter[0][0].xValue = 5;
    dialog.UpdateGeometry(false);
    dialog.UpdateGeometry(false);
    EXPECT_EQ(label.GetSize().x, 60.0f);

    // Without fitting to the parent the layouter takes the parameters' size.
    params.fitToParent = false;
    params.size = vec2(120, 90);
    layouter.SetGeomParams(params);
    dialog.UpdateGeometry(false);
    EXPECT_EQ(layouter.GetSize(), vec2(120, 90));
}

// A cell may name a component that is not the layouter's child (an owner
// widget puts back a part the application moved elsewhere): deleted, it
// leaves the cells and targets as a detached child does.
TEST_F(LayoutersTest, RowLayouterForgetsAChildThatLeavesAndAnyComponentThatIsDeleted)
{
    RowLayouter& layouter = gui.Make<RowLayouter>(nullptr);
    Box& kept = gui.Make<Box>(&layouter, 20, 10);
    Box& leaving = gui.Make<Box>(&layouter, 20, 10);
    Box* const elsewhere = &gui.Make<Box>(nullptr, 30, 40);
    // Between them the two components fill each kind of pointer: elsewhere is the row's height
    // target, a horizontal alignment target and a cell's component, leaving a vertical alignment
    // target and a cell's component.
    layouter.TargetHeightRow(elsewhere, e_size_target, 1)
        .Target(&kept, e_size_target, 1, e_align_target, elsewhere, e_align_target, &leaving)
        .Target(&leaving, e_size_target, 1, e_align_start, nullptr, e_align_start, nullptr)
        .Target(elsewhere, e_size_target, 1, e_align_start, nullptr, e_align_start, nullptr);
    const Row copy = layouter[0];

    leaving.DetachFromParent();
    delete elsewhere;
    const Row& row = layouter[0];
    EXPECT_EQ(row.target, nullptr);
    EXPECT_EQ(row[0].component, &kept);
    EXPECT_EQ(row[0].xAlignTarget, nullptr);
    EXPECT_EQ(row[0].yAlignTarget, nullptr);
    EXPECT_EQ(row[1].component, nullptr);
    EXPECT_EQ(row[2].component, nullptr);
    // A copy of a row is no layouter's: only the deletion reaches it.
    EXPECT_EQ(copy.target, nullptr);
    EXPECT_EQ(copy[1].component, &leaving);
    EXPECT_EQ(copy[2].component, nullptr);

    // The row is as high as a missing target; the cells act as if empty.
    layouter.UpdateGeometry(false);
    EXPECT_EQ(row.height, 0.0f);
    EXPECT_EQ(Widths(row), (std::vector<float>{20, 0, 0}));
    // With its alignment targets gone, the component falls back to the start of its cell.
    EXPECT_EQ(kept.GetPosition(), vec2(0, 0));
    delete &leaving;
}

TEST_F(LayoutersTest, ArrayLayouterStacksItsChildrenWithSpacingSpacersAndMargins)
{
    ArrayLayouter& empty = gui.Make<ArrayLayouter>(nullptr);
    EXPECT_TRUE(empty.IsGhost());
    EXPECT_EQ(empty.GetSize(), vec2(200, 300));
    ArrayLayouter::GeomParams params;
    params.beginMargin = 4;
    params.endMargin = 6;
    empty.SetGeomParams(params);
    empty.UpdateGeometry(false);
    // Without children the size is the two margins along the stack, 4 + 6, and 0 across it.
    EXPECT_EQ(empty.GetSize(), vec2(0, 10));

    ArrayLayouter& column = gui.Make<ArrayLayouter>(nullptr);
    Box& a = gui.Make<Box>(&column, 40, 10);
    Box& b = gui.Make<Box>(&column, 20, 20);
    Box& c = gui.Make<Box>(&column, 30, 5);
    // A spacer adds its length in front of its component, on top of the default spacing of 2: b
    // starts at 10 + 2 + 7 = 19. The second spacer for b has no effect. One made without a length
    // adds 12, so c starts at 39 + 2 + 12 = 53.
    column.AddSpacer(Spacer(&b, 7));
    column.AddSpacer(Spacer(&b, 100));
    column.AddSpacer(Spacer(&c));
    column.UpdateGeometry(false);
    EXPECT_EQ(a.GetPosition(), vec2(0, 0));
    // Across the stack a child is centred in the widest one: (40 - 20) / 2 = 10.
    EXPECT_EQ(b.GetPosition(), vec2(10, 19));
    EXPECT_EQ(c.GetPosition(), vec2(5, 53));
    EXPECT_EQ(column.GetSize(), vec2(40, 58));

    column.RemoveSpacer(&c);
    params = ArrayLayouter::GeomParams();
    params.stretch = true;
    params.spacing = 0;
    params.endMargin = 1;
    column.SetGeomParams(params);
    column.UpdateGeometry(false);
    EXPECT_EQ(b.GetSize(), vec2(40, 20));
    // With no spacing b starts at 10 + 7 = 17 and c at 17 + 20 = 37; the end margin makes the
    // length 37 + 5 + 1 = 43.
    EXPECT_EQ(c.GetPosition(), vec2(0, 37));
    EXPECT_EQ(column.GetSize(), vec2(40, 43));

    column.ClearSpacers();
    params.vertical = false;
    params.stretch = false;
    params.spacing = 1;
    params.endMargin = 0;
    column.SetGeomParams(params);
    column.UpdateGeometry(false);
    EXPECT_EQ(a.GetPosition(), vec2(0, 5));
    // Stretching wrote the width 40 to b and c, and it stays after stretch is turned off. They
    // therefore start at 41 and 82, and the row ends at 82 + 40 = 122.
    EXPECT_EQ(b.GetPosition(), vec2(41, 0));
    EXPECT_EQ(c.GetPosition(), vec2(82, 7.5f));
    EXPECT_EQ(column.GetSize(), vec2(122, 20));
}
