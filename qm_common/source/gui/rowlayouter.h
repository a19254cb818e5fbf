// A layouter that arranges components in horizontal rows stacked from top to
// bottom. Each row has a height rule; each cell of a row has a width rule and
// an alignment in x and y, and spacer cells take room without a component.
// The layouter is an invisible ghost component; the components of its cells
// are its children, so cell and row offsets start at its top-left corner.
// It sizes itself in RecalcSize and sizes and places its cells' components in
// RecalcLayout, after they sized themselves and before they lay out.
// Changing rows or cells does not mark the geometry dirty by itself. A child
// that is detached, and any component that is deleted, leaves the cells, row
// targets and alignment targets that named it empty, as if they had none.
#pragma once

#include "gui/component.h"
#include "gui/componentlink.h"

#include <cstdint>
#include <vector>

namespace quillomard::gui::layouters
{

// The size rule of a cell's width or a row's height. The target is the cell's
// component or the row's target; sizes are taken along the rule's axis.
enum eSizeFlag : std::uint32_t
{
    // The target's size; 0 without a target or for a hidden one.
    e_size_target = 0,
    e_size_target_times = 1,
    e_size_target_plus = 2,
    e_size_fixed = 3,
    // A share of the length left after the rules 0 to 3.
    e_size_fraction = 4,
    // An equal share of what the fractions leave.
    e_size_auto = 5,
};

// Placement of a component within its cell (x) or its row (y).
enum eAlignFlag : std::uint32_t
{
    e_align_start = 0,
    e_align_end = 1,
    e_align_center = 2,
    // The alignment target's own position, or the start without one.
    e_align_target = 3,
};

// How cells and rows name a component: a link, null once the component is
// destroyed wherever it was (a cell may name a component that is not the
// layouter's child), that copies as the pointer it holds.
class TargetLink : public ComponentLink<>
{
public:
    TargetLink(Component* component = nullptr) : ComponentLink(component) {}
    TargetLink(const TargetLink& other) : ComponentLink(other.Get()) {}
    TargetLink& operator=(const TargetLink& other) { return *this = other.Get(); }
    TargetLink& operator=(Component* component)
    {
        ComponentLink::operator=(component);
        return *this;
    }
};

struct Cell
{
    TargetLink component;
    eSizeFlag xSizeFlag;
    eSizeFlag ySizeFlag;
    float xValue;
    float yValue;
    eAlignFlag xAlignFlag;
    eAlignFlag yAlignFlag;
    TargetLink xAlignTarget;
    TargetLink yAlignTarget;
    // Computed: offset from the row's left end, and width.
    float x = 0.0f;
    float width = 0.0f;

    Cell(Component* component_ = nullptr, eSizeFlag xSizeFlag_ = e_size_target,
         float xValue_ = 1.0f, eAlignFlag xAlignFlag_ = e_align_start,
         Component* xAlignTarget_ = nullptr, eSizeFlag ySizeFlag_ = e_size_target,
         float yValue_ = 1.0f, eAlignFlag yAlignFlag_ = e_align_center,
         Component* yAlignTarget_ = nullptr)
        : component(component_), xSizeFlag(xSizeFlag_), ySizeFlag(ySizeFlag_), xValue(xValue_),
          yValue(yValue_), xAlignFlag(xAlignFlag_), yAlignFlag(yAlignFlag_),
          xAlignTarget(xAlignTarget_), yAlignTarget(yAlignTarget_)
    {
    }
};

// Operations that change the row return it, so calls chain. Reference cells
// are found by identity: they must be cells of this row as operator[],
// FindCell, GetCell or LastCell returned them.
class Row
{
public:
    // The component whose height the rule uses, may be null.
    TargetLink target;
    eSizeFlag sizeFlag;
    float value;
    // Computed: offset from the layouter's top, and height.
    float y = 0.0f;
    float height = 0.0f;

    Row(Component* target_ = nullptr, eSizeFlag sizeFlag_ = e_size_auto, float value_ = 1.0f)
        : target(target_), sizeFlag(sizeFlag_), value(value_)
    {
    }

    unsigned int NumCells() const { return static_cast<unsigned int>(m_cells.size()); }
    Cell& operator[](unsigned int index) { return m_cells[index]; }
    const Cell& operator[](unsigned int index) const { return m_cells[index]; }
    // The first cell of that component, or null.
    Cell* FindCell(const Component& component);
    const Cell* FindCell(const Component& component) const;

    Row& Append(const Cell& cell);
    Row& Prepend(const Cell& cell);
    // Copies of the other row's cells, in their order.
    Row& Append(const Row& row);
    Row& Prepend(const Row& row);
    // Not found: before goes to the front, after to the end.
    Row& InsertBefore(const Cell& cell, const Cell& reference);
    Row& InsertAfter(const Cell& cell, const Cell& reference);
    // Nothing for an index not below NumCells.
    Row& InsertBefore(const Cell& cell, unsigned int index);
    Row& InsertAfter(const Cell& cell, unsigned int index);
    Row& Remove(const Cell& cell);
    Row& Remove(unsigned int index);
    Row& Clear();

    Row& Target(Component* component, eSizeFlag sizeFlag, float value, eAlignFlag xAlignFlag,
                Component* xAlignTarget, eAlignFlag yAlignFlag, Component* yAlignTarget);
    Row& Spacer(float value, eSizeFlag sizeFlag);
    Row& AutoSpacer();
    // Beyond the last cell an automatic spacer is appended and returned.
    Cell& GetCell(unsigned int index);
    // An empty row gets an automatic spacer first.
    Cell& LastCell();

    // The x and width of every cell for the available width.
    void ProcessX(float width);

private:
    std::vector<Cell> m_cells;
};

class RowLayouter : public Component
{
public:
    struct GeomParams
    {
        vec2 size = vec2(200.0f, 200.0f);
        // Fill the parent within the margins, placed at the top-left margin.
        bool fitToParent = false;
        vec2 topLeftMargin = vec2(20.0f, 20.0f);
        vec2 bottomRightMargin = vec2(20.0f, 20.0f);
    };

    // A ghost of 200 x 200 with the default parameters, attached to the
    // parent when one is given.
    explicit RowLayouter(Component* parent = nullptr);

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    // Reports the geometry as dirty, so the layouter is laid out again.
    void SetGeomParams(const GeomParams& params);

    // The row operations follow the rules of the cell operations of Row.
    unsigned int NumRows() const { return static_cast<unsigned int>(m_rows.size()); }
    Row& operator[](unsigned int index) { return m_rows[index]; }
    const Row& operator[](unsigned int index) const { return m_rows[index]; }
    // The first row with that target, or null.
    Row* FindRow(const Component& target);
    const Row* FindRow(const Component& target) const;
    RowLayouter& Append(const Row& row);
    RowLayouter& Prepend(const Row& row);
    RowLayouter& InsertBefore(const Row& row, const Row& reference);
    RowLayouter& InsertAfter(const Row& row, const Row& reference);
    RowLayouter& InsertBefore(const Row& row, unsigned int index);
    RowLayouter& InsertAfter(const Row& row, unsigned int index);
    RowLayouter& Remove(const Row& row);
    RowLayouter& Remove(unsigned int index);
    RowLayouter& Clear();

    // Each appends the row and returns it.
    Row& TargetHeightRow(Component* target, eSizeFlag sizeFlag, float value);
    Row& FixedHeightRow(float height) { return TargetHeightRow(nullptr, e_size_fixed, height); }
    Row& VariableHeightRow(float fraction)
    {
        return TargetHeightRow(nullptr, e_size_fraction, fraction);
    }
    Row& AutoHeightRow() { return TargetHeightRow(nullptr, e_size_auto, 1.0f); }
    // Beyond the last row an automatic row is appended and returned.
    Row& GetRow(unsigned int index);
    // With no rows an automatic row is appended first.
    Row& LastRow();

    // ProcessY, then ProcessX of every row.
    void Process(float width, float height);
    // The y and height of every row for the available height.
    void ProcessY(float height);

protected:
    void OnDetachedChild(Component& child) override;
    // The size of the geometry parameters.
    void RecalcSize() override;
    // Fits to the parent when asked, processes the rows and sizes and places
    // the visible components of the cells.
    void RecalcLayout() override;

private:
    GeomParams m_geomParams;
    std::vector<Row> m_rows;
};

} // namespace quillomard::gui::layouters
