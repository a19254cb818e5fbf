// The manager's hit tests: which components lie under the mouse, front tree
// first, overlays above the rest of their tree; and the hit lists kept from
// one hit test to the next.
#include "gui/manager.h"

#include "gui/component.h"
#include "gui/managertargets.h"

#include <algorithm>

namespace quillomard::gui
{

void Manager::HitTestCollect(const vec2& position, std::vector<HitRecord>& hits, HitRecord& top)
{
    hits.clear();
    top = HitRecord{};
    if (m_modalTarget != nullptr)
    {
        HitTestCollect(position, hits, top, *m_modalTarget, m_hitTestScratch, m_hitTestMarkers);
        if (hits.empty())
        {
            top = HitRecord{m_nullTarget.Get(), 0, false};
            hits.push_back(top);
        }
        return;
    }
    for (std::size_t i = m_topLevel.size(); i-- > 0;)
    {
        HitTestCollect(position, hits, top, *m_topLevel[i], m_hitTestScratch, m_hitTestMarkers);
        if (!hits.empty())
            return;
    }
    top = HitRecord{m_applicationAdapter.Get(), 0, false};
    hits.push_back(top);
}

// Depth first over the visible components with an explicit stack. Children
// are visited whether or not their parent was hit, so a child outside its
// parent can be hit. Once an overlay is hit, the walk goes no further outside
// the overlays at its level, and the hits end up as the overlay, what was hit
// inside it and its hit ancestors.
void Manager::HitTestCollect(const vec2& position, std::vector<HitRecord>& hits, HitRecord& top,
                             Component& root, std::vector<HitRecord>& scratch,
                             std::vector<DepthFirstPathMarkerHitTest>& markers)
{
    std::int32_t depth = -1;
    int overlayLevel = 0;
    int bestOverlayLevel = 0;
    std::int32_t bestOverlayIndex = -1;
    markers.clear();
    markers.push_back(DepthFirstPathMarkerHitTest{&root, 0, true, -1});
    while (!markers.empty())
    {
        DepthFirstPathMarkerHitTest& marker = markers.back();
        Component& component = *marker.component;
        if (marker.firstVisit)
        {
            if (!component.IsVisible())
            {
                markers.pop_back();
                continue;
            }
            marker.firstVisit = false;
            ++depth;
            if (component.IsOverlay())
                ++overlayLevel;
            if (component.HitTest(position - component.GetAbsolutePosition()))
            {
                if (marker.hitIndex >= 0)
                    hits[static_cast<std::size_t>(marker.hitIndex)].hasHitDescendant = true;
                marker.hitIndex = static_cast<std::int32_t>(hits.size());
                hits.push_back(HitRecord{&component, depth, false});
                if (component.IsOverlay() && overlayLevel > bestOverlayLevel)
                {
                    bestOverlayLevel = overlayLevel;
                    bestOverlayIndex = marker.hitIndex;
                }
            }
        }
        if (overlayLevel < bestOverlayLevel || marker.nextChildIndex >= component.GetNumChildren())
        {
            if (component.IsOverlay())
                --overlayLevel;
            --depth;
            markers.pop_back();
            continue;
        }
        // The push may move the stack: the marker is not used after it.
        const DepthFirstPathMarkerHitTest child{&component.GetChild(marker.nextChildIndex), 0, true,
                                                marker.hitIndex};
        ++marker.nextChildIndex;
        markers.push_back(child);
    }

    if (bestOverlayIndex >= 0)
    {
        const auto overlayIndex = static_cast<std::size_t>(bestOverlayIndex);
        const Component& overlay = *hits[overlayIndex].component;
        scratch.assign(hits.begin() + bestOverlayIndex, hits.end());
        for (std::size_t i = overlayIndex; i-- > 0;)
        {
            if (hits[i].component->IsAncestorOf(overlay))
                scratch.push_back(hits[i]);
        }
        hits.assign(scratch.begin(), scratch.end());
    }

    for (const HitRecord& hit : hits)
    {
        if (top.component == nullptr || hit.depth > top.depth)
            top = hit;
    }
}

void Manager::InvalidateHitTestCache()
{
    m_forceHitTest = true;
    m_currentHits.clear();
    m_previousHits.clear();
    m_topHit = HitRecord{};
    m_previousTopHit = HitRecord{};
    m_enteredHits.clear();
    m_leftHits.clear();
}

// Entered: new under the mouse, or now over it directly or no longer so.
void Manager::ExtractHitRecordDifferences()
{
    const auto find = [](const std::vector<HitRecord>& records, const Component* component)
    {
        return std::find_if(records.begin(), records.end(),
                            [component](const HitRecord& record)
                            { return record.component == component; });
    };
    m_enteredHits.clear();
    m_leftHits.clear();
    for (const HitRecord& current : m_currentHits)
    {
        const auto previous = find(m_previousHits, current.component);
        if (previous == m_previousHits.end() ||
            previous->hasHitDescendant != current.hasHitDescendant)
            m_enteredHits.push_back(current);
    }
    for (const HitRecord& previous : m_previousHits)
    {
        if (find(m_currentHits, previous.component) == m_currentHits.end())
            m_leftHits.push_back(previous);
    }
}

void Manager::NullifyHitTestCache(HitRecord& record, Component& component)
{
    if (record.component == &component)
        record.component = m_nullTarget.Get();
}

void Manager::NullifyHitTestCache(std::vector<HitRecord>& records, Component& component)
{
    for (HitRecord& record : records)
        NullifyHitTestCache(record, component);
}

void Manager::EraseFromHitTestCache(Component& component)
{
    NullifyHitTestCache(m_currentHits, component);
    NullifyHitTestCache(m_previousHits, component);
    NullifyHitTestCache(m_leftHits, component);
    NullifyHitTestCache(m_enteredHits, component);
    NullifyHitTestCache(m_topHit, component);
    NullifyHitTestCache(m_previousTopHit, component);
}

} // namespace quillomard::gui
