// The geometry of a scroll bar without drawing or input: the logical view
// (total items, visible items, first visible item) and the bar's drawing
// parameters, from which UpdateThumbParameters computes the thumb's length
// and offset in pixels. Sizes and lengths are at least 1; the position stays
// between 0 and the maximum position (total - visible, or 0 when everything
// is visible). Setters never recompute the thumb; owners call
// UpdateThumbParameters before drawing.
#pragma once

#include <cstdint>

namespace quillomard
{

class ScrollGadget
{
public:
    ScrollGadget()
    {
        ResetLogicalParameters();
        ResetDrawingParameters();
    }
    ScrollGadget(const ScrollGadget&) = default;
    ScrollGadget& operator=(const ScrollGadget&) = default;
    virtual ~ScrollGadget();

    // Total 1, visible 1, position 0.
    void ResetLogicalParameters();
    // Bar length 1, minimum thumb 1, 1 pixel per step with the limit on,
    // thumb offset 0 and length 1, bar at (0, 0), bar width 1.
    void ResetDrawingParameters();

    unsigned int GetTotalSize() const { return m_totalSize; }
    unsigned int GetVisibleSize() const { return m_visibleSize; }
    unsigned int GetPosition() const { return m_position; }

    // Store at least 1, then clamp the position again.
    void SetTotalSize(unsigned int size);
    void SetVisibleSize(unsigned int size);

    unsigned int GetMaxPosition() const
    {
        return m_visibleSize < m_totalSize ? m_totalSize - m_visibleSize : 0;
    }
    // Scrolling is possible, and a thumb is drawn.
    bool IsVisibleLessThanTotal() const { return m_visibleSize < m_totalSize; }
    bool IsPositionAtMaximum() const { return m_position == GetMaxPosition(); }
    // min(position + visible - 1, total - 1).
    unsigned int GetLastVisiblePosition() const;

    // Clamped to [0, maximum position].
    void SetPosition(int position) { ClampPosition(position); }
    void SetPositionToMax() { m_position = GetMaxPosition(); }
    void OffsetPosition(int delta) { ClampPosition(std::int64_t{m_position} + delta); }

    unsigned int GetBarLength() const { return m_barLength; }
    void SetBarLength(unsigned int length) { m_barLength = AtLeastOne(length); }
    unsigned int GetMinThumbLength() const { return m_minThumbLength; }
    void SetMinThumbLength(unsigned int length) { m_minThumbLength = AtLeastOne(length); }
    unsigned int GetMaxPixelsPerStep() const { return m_maxPixelsPerStep; }
    void SetMaxPixelsPerStep(unsigned int pixels) { m_maxPixelsPerStep = AtLeastOne(pixels); }
    bool IsEnabledMaxPixelsPerStep() const { return m_limitPixelsPerStep; }
    void EnableMaxPixelsPerStep(bool enable) { m_limitPixelsPerStep = enable; }
    int GetBarPosX() const { return m_barX; }
    void SetBarPosX(int x) { m_barX = x; }
    int GetBarPosY() const { return m_barY; }
    void SetBarPosY(int y) { m_barY = y; }
    unsigned int GetBarWidth() const { return m_barWidth; }
    void SetBarWidth(unsigned int width) { m_barWidth = AtLeastOne(width); }

    // The thumb is proportional to the visible part, at least the minimum
    // length, and, with the limit on, long enough that one position step moves
    // it by no more than the maximum pixels per step. A thumb longer than the
    // bar is cut to the bar.
    void UpdateThumbParameters();
    unsigned int GetThumbLength() const { return m_thumbLength; }
    unsigned int GetThumbOffset() const { return m_thumbOffset; }

private:
    static unsigned int AtLeastOne(unsigned int value) { return value == 0 ? 1 : value; }
    void ClampPosition(std::int64_t position);

    unsigned int m_totalSize;
    unsigned int m_visibleSize;
    unsigned int m_position;
    unsigned int m_barLength;
    unsigned int m_minThumbLength;
    unsigned int m_maxPixelsPerStep;
    bool m_limitPixelsPerStep;
    unsigned int m_thumbOffset;
    unsigned int m_thumbLength;
    int m_barX;
    int m_barY;
    unsigned int m_barWidth;
};

} // namespace quillomard
