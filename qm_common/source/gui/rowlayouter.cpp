/*
 * Turns the size rules of rows and cells into offsets and lengths, then moves the components into
 * the resulting boxes. SizeLine does the arithmetic for both axes: ProcessY runs it over the rows,
 * ProcessX over the cells of one row. RecalcLayout fixes the layouter's own size first, calls
 * Process, and only then reads the computed values to size and align each visible component. Edits
 * of rows and cells share the vector helpers below and leave the computed values alone until the
 * next Process. Edits can also move elements, so references to rows or cells obtained earlier may
 * dangle.
 */
#include "gui/rowlayouter.h"

#include "mathtools/scalar.h"

#include <algorithm>

namespace quillomard::gui::layouters
{

namespace
{

// One entry of a line to size: its rule and where its result goes.
struct LineEntry
{
    eSizeFlag flag;
    float value;
    float targetSize;
    // References into the cell or row itself, so writing through a const LineEntry still stores
    // the result there.
    float& offset;
    float& size;
};

// The target's extent along the axis; 0 without a target or for a hidden one.
float TargetSize(const Component* target, bool alongY)
{
    // A hidden target counts as 0 before the rule is applied, so e_size_target_plus with a value
    // of 10 still takes 10.
    if (target == nullptr || !target->IsVisible())
        return 0.0f;
    return alongY ? target->GetSize().y : target->GetSize().x;
}

// Sizes one line of entries (the cells of a row, the rows of a layouter):
// fixed and target-based entries first, fractions of what they leave, and the
// automatic entries share what the fractions leave. An entry of an unknown
// rule keeps its size and still advances the offset.
template <typename Entries, typename MakeEntry>
void SizeLine(Entries& entries, float available, const MakeEntry& makeEntry)
{
    // The length still free; only the entries sized in the first pass reduce it, so the order of
    // entries does not affect their sizes.
    float left = available;
    float fractions = 0.0f;
    unsigned int autoCount = 0;
    for (auto& item : entries)
    {
        const LineEntry e = makeEntry(item);
        switch (e.flag)
        {
        case e_size_target:
            e.size = e.targetSize;
            break;
        case e_size_target_times:
            e.size = e.targetSize * e.value;
            break;
        case e_size_target_plus:
            e.size = e.targetSize + e.value;
            break;
        case e_size_fixed:
            e.size = e.value;
            break;
        case e_size_fraction:
            fractions += e.value;
            // Continues the loop, not the switch, which skips the subtraction below: the size is
            // unknown until the whole line has been seen.
            continue;
        case e_size_auto:
            ++autoCount;
            continue;
        default:
            continue;
        }
        left -= e.size;
    }
    // With 200 available, a fixed 50, a fraction of 0.5 and two automatic entries, 150 is left:
    // the fraction gets 75 and each automatic entry 37.5. When the fractions of a positive rest
    // sum to more than 1, the clamp gives automatic entries 0 instead of a negative size.
    const float autoSpace = Max((1.0f - fractions) * left, 0.0f);
    const float autoSize = autoCount > 0 ? autoSpace / static_cast<float>(autoCount) : 0.0f;
    float offset = 0.0f;
    for (auto& item : entries)
    {
        const LineEntry e = makeEntry(item);
        // Offsets need this second pass, because an entry's place depends on the final sizes of
        // those before it, fractions included.
        e.offset = offset;
        if (e.flag == e_size_fraction)
            e.size = left * e.value;
        else if (e.flag == e_size_auto)
            e.size = autoSize;
        offset += e.size;
    }
}

// The list rules that rows apply to cells and layouters to rows; reference
// items are found by identity.
template <typename T>
std::size_t IndexOf(const std::vector<T>& items, const T& reference)
{
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        // Compares addresses, so an equal copy of an item does not match. The list's size stands
        // for "not found", and callers test for it.
        if (&items[i] == &reference)
            return i;
    }
    return items.size();
}

template <typename T>
void InsertAt(std::vector<T>& items, std::size_t index, const T& item)
{
    // A copy first: the item may live in the list that grows.
    const T copy = item;
    // The index may equal the size, which appends; anything larger is invalid, so callers check it
    // beforehand.
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), copy);
}

template <typename T>
void InsertBeforeReference(std::vector<T>& items, const T& item, const T& reference)
{
    // Looked up before the insertion, which shifts or reallocates the items and would leave the
    // reference naming something else.
    const std::size_t index = IndexOf(items, reference);
    InsertAt(items, index == items.size() ? 0 : index, item);
}

template <typename T>
void InsertAfterReference(std::vector<T>& items, const T& item, const T& reference)
{
    const std::size_t index = IndexOf(items, reference);
    // A reference at index 2 puts the new item at 3; the test keeps a missing reference from
    // yielding an index past the end.
    InsertAt(items, index == items.size() ? items.size() : index + 1, item);
}

template <typename T>
void InsertBeforeIndex(std::vector<T>& items, const T& item, unsigned int index)
{
    // An empty list has no valid index, so even index 0 inserts nothing here.
    if (index < items.size())
        InsertAt(items, index, item);
}

template <typename T>
void InsertAfterIndex(std::vector<T>& items, const T& item, unsigned int index)
{
    // For the last item, index + 1 equals the size, which is still a valid place to insert.
    if (index < items.size())
        InsertAt(items, index + 1, item);
}

template <typename T>
void RemoveAt(std::vector<T>& items, std::size_t index)
{
    // Also absorbs the "not found" result of IndexOf, so removing an item that is not in the list
    // changes nothing.
    if (index < items.size())
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}

template <typename T>
void InsertAll(std::vector<T>& items, std::size_t index, const std::vector<T>& others)
{
    // A row may be appended to itself, and a vector must not insert a range of its own elements.
    const std::vector<T> copies = others;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), copies.begin(), copies.end());
}

// The coordinate of a component of the given extent placed by the rule within
// [start, start + length); a rule beyond the table places it at the start.
float Align(eAlignFlag flag, float start, float length, float extent, const Component* target,
            bool alongY)
{
    switch (flag)
    {
    case e_align_end:
        // With start 10, length 100 and extent 30 this gives 80, and centering gives 45. An extent
        // larger than the length starts before the start.
        return start + length - extent;
    case e_align_center:
        return start + (length - extent) * 0.5f;
    case e_align_target:
        if (target == nullptr)
            return start;
        // Start and length play no part here. A target that an earlier cell placed in the same
        // RecalcLayout already has its new position; one placed by a later cell still has its
        // previous one.
        return alongY ? target->GetPosition().y : target->GetPosition().x;
    default:
        return start;
    }
}

} // namespace

// ---- Row ------------------------------------------------------------------------------------

Cell* Row::FindCell(const Component& component)
{
    for (Cell& cell : m_cells)
    {
        if (cell.component == &component)
            return &cell;
    }
    return nullptr;
}

const Cell* Row::FindCell(const Component& component) const
{
    // Casting const away shares the search; the non-const overload modifies nothing.
    return const_cast<Row*>(this)->FindCell(component);
}

Row& Row::Append(const Cell& cell)
{
    InsertAt(m_cells, m_cells.size(), cell);
    return *this;
}

Row& Row::Prepend(const Cell& cell)
{
    InsertAt(m_cells, 0, cell);
    return *this;
}

Row& Row::Append(const Row& row)
{
    InsertAll(m_cells, m_cells.size(), row.m_cells);
    return *this;
}

Row& Row::Prepend(const Row& row)
{
    InsertAll(m_cells, 0, row.m_cells);
    return *this;
}

Row& Row::InsertBefore(const Cell& cell, const Cell& reference)
{
    InsertBeforeReference(m_cells, cell, reference);
    return *this;
}

Row& Row::InsertAfter(const Cell& cell, const Cell& reference)
{
    InsertAfterReference(m_cells, cell, reference);
    return *this;
}

Row& Row::InsertBefore(const Cell& cell, unsigned int index)
{
    InsertBeforeIndex(m_cells, cell, index);
    return *this;
}

Row& Row::InsertAfter(const Cell& cell, unsigned int index)
{
    InsertAfterIndex(m_cells, cell, index);
    return *this;
}

Row& Row::Remove(const Cell& cell)
{
    RemoveAt(m_cells, IndexOf(m_cells, cell));
    return *this;
}

Row& Row::Remove(unsigned int index)
{
    RemoveAt(m_cells, index);
    return *this;
}

Row& Row::Clear()
{
    m_cells.clear();
    return *this;
}

Row& Row::Target(Component* component, eSizeFlag sizeFlag, float value, eAlignFlag xAlignFlag,
                 Component* xAlignTarget, eAlignFlag yAlignFlag, Component* yAlignTarget)
{
    // The height rule is fixed to e_size_target, which makes RecalcLayout keep the component's own
    // height; only the width follows the given rule.
    return Append(Cell(component, sizeFlag, value, xAlignFlag, xAlignTarget, e_size_target, 1.0f,
                       yAlignFlag, yAlignTarget));
}

Row& Row::Spacer(float value, eSizeFlag sizeFlag)
{
    return Append(Cell(nullptr, sizeFlag, value));
}

Row& Row::AutoSpacer()
{
    // The 1.0 has no effect, since SizeLine ignores the value of automatic entries.
    return Spacer(1.0f, e_size_auto);
}

Cell& Row::GetCell(unsigned int index)
{
    if (index < m_cells.size())
        return m_cells[index];
    // Appends one spacer however far the index lies beyond the end: asking a row of two cells for
    // index 5 returns the new cell at index 2.
    AutoSpacer();
    return m_cells.back();
}

Cell& Row::LastCell()
{
    if (m_cells.empty())
        AutoSpacer();
    return m_cells.back();
}

void Row::ProcessX(float width)
{
    SizeLine(m_cells, width,
             [](Cell& cell)
             {
                 return LineEntry{cell.xSizeFlag, cell.xValue, TargetSize(cell.component, false),
                                  cell.x, cell.width};
             });
}

// ---- RowLayouter ----------------------------------------------------------------------------

RowLayouter::RowLayouter(Component* parent)
{
    SetGhost(true);
    SetSize(200.0f, 200.0f);
    SetGeomParams(GeomParams());
    if (parent != nullptr)
        AttachTo(*parent);
}

void RowLayouter::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

Row* RowLayouter::FindRow(const Component& target)
{
    for (Row& row : m_rows)
    {
        if (row.target == &target)
            return &row;
    }
    return nullptr;
}

const Row* RowLayouter::FindRow(const Component& target) const
{
    return const_cast<RowLayouter*>(this)->FindRow(target);
}

RowLayouter& RowLayouter::Append(const Row& row)
{
    InsertAt(m_rows, m_rows.size(), row);
    return *this;
}

RowLayouter& RowLayouter::Prepend(const Row& row)
{
    InsertAt(m_rows, 0, row);
    return *this;
}

RowLayouter& RowLayouter::InsertBefore(const Row& row, const Row& reference)
{
    InsertBeforeReference(m_rows, row, reference);
    return *this;
}

RowLayouter& RowLayouter::InsertAfter(const Row& row, const Row& reference)
{
    InsertAfterReference(m_rows, row, reference);
    return *this;
}

RowLayouter& RowLayouter::InsertBefore(const Row& row, unsigned int index)
{
    InsertBeforeIndex(m_rows, row, index);
    return *this;
}

RowLayouter& RowLayouter::InsertAfter(const Row& row, unsigned int index)
{
    InsertAfterIndex(m_rows, row, index);
    return *this;
}

RowLayouter& RowLayouter::Remove(const Row& row)
{
    RemoveAt(m_rows, IndexOf(m_rows, row));
    return *this;
}

RowLayouter& RowLayouter::Remove(unsigned int index)
{
    RemoveAt(m_rows, index);
    return *this;
}

RowLayouter& RowLayouter::Clear()
{
    m_rows.clear();
    return *this;
}

Row& RowLayouter::TargetHeightRow(Component* target, eSizeFlag sizeFlag, float value)
{
    // Append stores a copy, so cells must be added through the returned reference. It holds until
    // the list of rows changes.
    Append(Row(target, sizeFlag, value));
    return m_rows.back();
}

Row& RowLayouter::GetRow(unsigned int index)
{
    if (index < m_rows.size())
        return m_rows[index];
    // Adds a single row even for an index far past the end, so the returned row's index can be
    // lower than the one requested.
    return AutoHeightRow();
}

Row& RowLayouter::LastRow()
{
    if (m_rows.empty())
        return AutoHeightRow();
    return m_rows.back();
}

void RowLayouter::Process(float width, float height)
{
    // The axes are independent: heights come from target heights, widths from target widths.
    ProcessY(height);
    for (Row& row : m_rows)
        row.ProcessX(width);
}

void RowLayouter::ProcessY(float height)
{
    SizeLine(m_rows, height,
             [](Row& row) {
                 return LineEntry{row.sizeFlag, row.value, TargetSize(row.target, true), row.y,
                                  row.height};
             });
}

void RowLayouter::OnDetachedChild(Component& child)
{
    // Empties a link to the child but keeps its cell or row, so indices stay valid. A cell of
    // fixed width still takes its room, while one sized by its target shrinks to 0.
    const auto forget = [&child](TargetLink& reference)
    {
        if (reference == &child)
            reference = nullptr;
    };
    for (Row& row : m_rows)
    {
        forget(row.target);
        for (unsigned int i = 0; i < row.NumCells(); ++i)
        {
            Cell& cell = row[i];
            forget(cell.component);
            forget(cell.xAlignTarget);
            forget(cell.yAlignTarget);
        }
    }
    Component::OnDetachedChild(child);
}

void RowLayouter::RecalcSize()
{
    SetSize(m_geomParams.size);
}

void RowLayouter::RecalcLayout()
{
    if (m_geomParams.fitToParent && GetParent() != nullptr)
    {
        // Must precede Process, which reads the new size. A parent of 300 x 200 with margins of 20
        // gives 260 x 160 at (20, 20).
        SetSize(GetParent()->GetSize() - m_geomParams.topLeftMargin -
                m_geomParams.bottomRightMargin);
        SetPosition(m_geomParams.topLeftMargin);
    }
    Process(GetSize().x, GetSize().y);
    for (const Row& row : m_rows)
    {
        // Under these rules the height is computed from the target's own height. Writing it back
        // could feed on itself: a target of 40 plus 10 gives a row of 50, then 60 on the next
        // pass.
        const bool heightFromTarget = row.sizeFlag == e_size_target ||
                                      row.sizeFlag == e_size_target_times ||
                                      row.sizeFlag == e_size_target_plus;
        for (unsigned int i = 0; i < row.NumCells(); ++i)
        {
            const Cell& cell = row[i];
            Component* const component = cell.component;
            // Hidden components are left untouched, though their cells were sized with the others
            // and may still take room.
            if (component == nullptr || !component->IsVisible())
                continue;
            // The width comes from the cell; the height stays the component's own unless the cell
            // asks for a fraction of the row.
            vec2 size(cell.width, component->GetSize().y);
            // A row never resizes the component that sets its height.
            if (cell.ySizeFlag == e_size_fraction && !(heightFromTarget && component == row.target))
                size.y = row.height * cell.yValue;
            component->SetSize(size);
            // Uses the size just set. In a row at y 30 with height 40, a centered component 16
            // high lands at 42.
            component->SetPosition(
                Align(cell.xAlignFlag, cell.x, cell.width, size.x, cell.xAlignTarget, false),
                Align(cell.yAlignFlag, row.y, row.height, size.y, cell.yAlignTarget, true));
        }
    }
}

} // namespace quillomard::gui::layouters
