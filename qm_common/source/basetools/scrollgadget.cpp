/*
 * Turns a list's total, visible and first visible item into the pixel length and offset of a
 * scroll bar's thumb. Every change of the logical view ends in the same clamp, so the position
 * never passes the last full page. UpdateThumbParameters then reads the clamped view and the bar
 * settings; its results go stale when either changes, until it is called again.
 */
#include "basetools/scrollgadget.h"

#include <algorithm>

namespace quillomard
{

namespace
{

// A length or offset of 0 or more in whole pixels, truncated and at most
// most: a float at or beyond it (a minimum thumb near 2^32, or a product
// rounded up to 2^32, which no unsigned int holds) gives most.
unsigned int WholePixelsAtMost(float value, unsigned int most)
{
    return value < static_cast<float>(most) ? static_cast<unsigned int>(value) : most;
}

} // namespace

ScrollGadget::~ScrollGadget() = default;

void ScrollGadget::ResetLogicalParameters()
{
    m_totalSize = 1;
    m_visibleSize = 1;
    m_position = 0;
}

void ScrollGadget::ResetDrawingParameters()
{
    m_barLength = 1;
    m_minThumbLength = 1;
    m_maxPixelsPerStep = 1;
    m_limitPixelsPerStep = true;
    m_thumbOffset = 0;
    m_thumbLength = 1;
    m_barX = 0;
    m_barY = 0;
    m_barWidth = 1;
}

void ScrollGadget::SetTotalSize(unsigned int size)
{
    m_totalSize = AtLeastOne(size);
    // Shrinking the total from 100 to 20 with 10 visible pulls position 50 back to 10.
    ClampPosition(m_position);
}

void ScrollGadget::SetVisibleSize(unsigned int size)
{
    m_visibleSize = AtLeastOne(size);
    ClampPosition(m_position);
}

unsigned int ScrollGadget::GetLastVisiblePosition() const
{
    // Added in 64 bits so the sum cannot wrap. The minimum matters when everything fits: 10
    // visible of 4 gives 3, not 9.
    const std::uint64_t last = std::uint64_t{m_position} + m_visibleSize - 1;
    return static_cast<unsigned int>(std::min<std::uint64_t>(last, m_totalSize - 1));
}

// The signed 64-bit parameter holds any unsigned position plus a negative int delta, so
// OffsetPosition can step below 0 and be caught here.
void ScrollGadget::ClampPosition(std::int64_t position)
{
    if (position < 0)
        position = 0;
    else if (position > GetMaxPosition())
        position = GetMaxPosition();
    m_position = static_cast<unsigned int>(position);
}

void ScrollGadget::UpdateThumbParameters()
{
    const float hidden = static_cast<float>(m_totalSize) - static_cast<float>(m_visibleSize);
    const float barLength = static_cast<float>(m_barLength);
    // Float rounding can make close huge sizes equal, so a total only slightly above the visible
    // size may also end here. Past this test the maximum position is at least 1, which keeps both
    // later divisions from dividing by zero.
    if (!(hidden > 0.0f))
    {
        m_thumbLength = m_barLength;
        m_thumbOffset = 0;
        return;
    }
    const float ratio = static_cast<float>(m_visibleSize) / static_cast<float>(m_totalSize);
    float thumb = std::max(barLength * ratio, static_cast<float>(m_minThumbLength));
    const float maxStep = static_cast<float>(m_maxPixelsPerStep);
    // With bar 100, 10 of 20 visible and 1 pixel per step, the proportional thumb of 50 would move
    // 5 pixels per step; it grows to 100 - 1 * 10 = 90, leaving 10 pixels for 10 steps.
    if (m_limitPixelsPerStep && maxStep < (barLength - thumb) / hidden)
        thumb = std::max(thumb, barLength - maxStep * hidden);
    m_thumbLength = WholePixelsAtMost(thumb, m_barLength);
    const float share = static_cast<float>(m_position) / static_cast<float>(GetMaxPosition());
    const unsigned int travel = m_barLength - m_thumbLength;
    m_thumbOffset = WholePixelsAtMost(static_cast<float>(travel) * share, travel);
}

} // namespace quillomard
