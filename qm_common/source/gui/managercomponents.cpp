// The manager's component lists: what components report, the lazy rebuild of
// the all-components and draw lists, layers and z-order, dirty geometry,
// broadcasts, dumps and the cycle queue.
#include "gui/manager.h"

#include "framework/application.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui/managertargets.h"
#include "gui/rectangle.h"

namespace quillomard::gui
{

// ---- What components report -----------------------------------------------------------------

void Manager::NotifyObjectCreateDelete(Component& component, bool created)
{
    m_layersChanged = true;
    m_hierarchyChanged = true;
    if (created)
    {
        // The tracking flag alone decides here, without asking IsTopLevel.
        // NotifyComponentHierarchyChanged takes the component out again when it reports that it
        // has a place below another one.
        if (m_trackTopLevel)
            m_topLevel.PushBackUnique(&component);
        if (m_queueNewComponents)
            m_cycleQueue.PushBackUnique(&component);
        // A new component has no handles yet, so it queues for tile textures and fonts at once.
        // Shader and cursor requests come in through RequestShaderRecache and
        // RequestCursorRecache.
        m_pendingTileTextures.PushBackUnique(&component);
        m_pendingFonts.PushBackUnique(&component);
        m_resizeNotification.PushBackUnique(&component);
        ReportDirtyGeometry(component);
        return;
    }

    // A destroyed component leaves the top-level list whatever the tracking:
    // the deletion of every component takes each out before deleting it, so
    // one that a destructor deletes is not deleted again.
    m_topLevel.Remove(&component);
    TimeNotifyRegister(component, false);
    SyncNotifyRegister(component, false);
    EraseFromHitTestCache(component);
    EraseFromMouseClickedBranchCache(component);
    ForgetResourceUser(component);
    // These four lists are cleared with RemoveAll because the request methods append without
    // looking for an earlier entry, so one component can be listed several times.
    m_pendingShaders.RemoveAll(&component);
    m_pendingCursors.RemoveAll(&component);
    m_cachingShaders.RemoveAll(&component);
    m_cachingCursors.RemoveAll(&component);
    m_allComponents.Remove(&component);
    m_drawList.Remove(&component);
    m_dirtyGeometry.Remove(&component);
    // UpdateDirtyGeometry may be walking this list while a component dies. Taking the entry out
    // here keeps the walk from handing out a dead pointer.
    m_updatingGeometry.Remove(&component);
    m_resizeNotification.Remove(&component);
    m_resizing.Remove(&component);
    m_cycleQueue.Remove(&component);
    m_modalStack.RemoveAll(&component);

    // The stack has been purged just above, so back() cannot be the dying component. With A and B
    // stacked and B destroyed, A becomes the modal target; with B alone there is none.
    if (m_modalTarget == &component)
        m_modalTarget = m_modalStack.empty() ? nullptr : m_modalStack.back();
    // The target is dropped without EndCommandMode, which would dispatch an end message to a
    // component that is being destroyed.
    if (m_commandTarget == &component)
        m_commandTarget = nullptr;
    if (m_mouseCaptureTarget == &component)
        m_mouseCaptureTarget = nullptr;
    // Keyboard focus and mouse button fall back to the null target, not to nullptr as the mouse
    // capture does. NotifyApplicationWindowActive compares with that target to find out that no
    // component holds the focus.
    if (m_keyboardFocusTarget == &component)
        m_keyboardFocusTarget = m_nullTarget.Get();
    if (m_mouseButtonTarget == &component)
        m_mouseButtonTarget = m_nullTarget.Get();
}

void Manager::NotifyComponentHierarchyChanged(Component& component)
{
    m_hierarchyChanged = true;
    const bool topLevel = component.IsTopLevel();
    // While DeleteAllComponents has the tracking off, a component that becomes top-level does not
    // join the list being emptied.
    if (m_trackTopLevel)
    {
        if (topLevel)
            m_topLevel.PushBackUnique(&component);
        else
            m_topLevel.Remove(&component);
    }
    // Leaving the top level removes a component from the cycle queue whatever the settings; only
    // the way in depends on the flag.
    if (!topLevel)
        m_cycleQueue.Remove(&component);
    else if (m_queueNewTopLevelComponents)
        m_cycleQueue.PushBackUnique(&component);
    ReportDirtyGeometry(component);
}

void Manager::NotifyComponentLayerChanged(Component&)
{
    // Only a mark: the sort waits for UpdateComponentHierarchyChanges, so many layer changes cost
    // one sort.
    m_layersChanged = true;
}

void Manager::NotifyComponentOverlayChanged(Component& component)
{
    // The draw list puts overlay branches after the rest of their tree, so a changed overlay state
    // needs a rebuild although no parent or child changed.
    m_hierarchyChanged = true;
    ReportDirtyGeometry(component);
}

// Returns false when the component was destroyed by the activation that its hiding set off; the
// caller must not touch it then.
bool Manager::NotifyComponentVisibilityChanged(Component& component)
{
    m_hierarchyChanged = true;
    ReportDirtyGeometry(component);
    // Only an active top-level component that has just been hidden passes the activation on.
    // Becoming visible, or hiding a child or an inactive component, ends here.
    if (!m_activationEnabled || !component.IsTopLevel() || !component.IsActive() ||
        component.IsVisible())
        return true;
    // Activating another component can run code that deletes this one. The link turns null in that
    // case, which the plain reference could not show.
    const ComponentLink<> alive(&component);
    CycleQueueActivate(true);
    return alive != nullptr;
}

// Components made meanwhile do not enter the top-level list.
void Manager::DeleteAllComponents()
{
    m_trackTopLevel = false;
    DeleteEach(m_topLevel);
    m_trackTopLevel = true;
}

// ---- Z-order and layers
// ---------------------------------------------------------------------------

void Manager::BringToFront(Component& component)
{
    MoveToEnd(component, true);
}

void Manager::SendToBack(Component& component)
{
    MoveToEnd(component, false);
}

// A component that leaves its layer's end has the layers sorted again, so it
// ends at the front (back) of its own layer.
void Manager::MoveToEnd(Component& component, bool front)
{
    // An unlisted component is left alone. The check also guarantees at least one entry, so size()
    // - 1 below cannot wrap around.
    if (!m_topLevel.Contains(&component))
        return;
    // The list runs from back to front: index 0 is drawn first, the last index on top.
    const std::size_t end = front ? m_topLevel.size() - 1 : 0;
    if (m_topLevel[end] == &component)
        return;
    // With layers 0, 0, 1, bringing the first component to the front gives 0, 1, 0. The stable
    // sort then makes it 0, 0, 1, with the moved one last among the zeros. If the end has the same
    // layer, no sort is needed.
    if (m_topLevel[end]->GetLayer() != component.GetLayer())
        m_layersChanged = true;
    m_topLevel.Remove(&component);
    // The size is read again after the removal, so it is the append position of the shortened
    // list.
    m_topLevel.Insert(front ? m_topLevel.size() : 0, &component);
    m_hierarchyChanged = true;
}

namespace
{

// The index of the last occurrence, or the list's size when absent.
std::size_t LastIndexOf(const WalkableList<Component>& list, const Component* component)
{
    // The test runs before the decrement takes effect, so the unsigned index goes from size - 1
    // down to 0 and an empty list skips the loop.
    for (std::size_t i = list.size(); i-- > 0;)
    {
        if (list[i] == component)
            return i;
    }
    return list.size();
}

// Swaps the two when both are listed and second comes first.
bool Order(WalkableList<Component>& list, const Component& first, const Component& second)
{
    // Afterwards first stands before second. In A, B, C, ordering C before A swaps the ends to C,
    // B, A, and B keeps its place. Two equal arguments give equal indexes and change nothing.
    const std::size_t firstIndex = LastIndexOf(list, &first);
    const std::size_t secondIndex = LastIndexOf(list, &second);
    if (firstIndex == list.size() || secondIndex == list.size() || secondIndex >= firstIndex)
        return false;
    list.Swap(firstIndex, secondIndex);
    return true;
}

} // namespace

void Manager::SetZOrder(Component& front, Component& behind)
{
    // Swapping across layers would break the layer order of the list, and the next sort would undo
    // it anyway.
    if (front.GetLayer() != behind.GetLayer())
        return;
    // Front goes after behind in the back-to-front list.
    if (Order(m_topLevel, behind, front))
        m_hierarchyChanged = true;
}

void Manager::UpdateComponentHierarchyChanges()
{
    // Layers come first: the sort sets m_hierarchyChanged, so the lists below are rebuilt from the
    // sorted order in the same call.
    if (m_layersChanged)
        UpdateComponentLayers();
    if (m_hierarchyChanged)
        UpdateComponentQueues();
}

void Manager::UpdateComponentLayers()
{
    m_layersChanged = false;
    m_hierarchyChanged = true;
    // Lower layers go to the back. The sort must be stable, since the order within a layer is the
    // z-order set by BringToFront, SendToBack and SetZOrder.
    m_topLevel.StableSort([](const Component* a, const Component* b)
                          { return a->GetLayer() < b->GetLayer(); });
}

// The rebuild walks the trees with an explicit stack and calls nothing that
// could change them.
void Manager::UpdateComponentQueues()
{
    m_hierarchyChanged = false;
    m_forceHitTest = true;

    m_allComponents.Clear();
    for (Component* root : m_topLevel)
    {
        m_walkStack.clear();
        m_walkStack.push_back({root, 0, true});
        while (!m_walkStack.empty())
        {
            BranchWalkMarker& top = m_walkStack.back();
            if (top.firstVisit)
            {
                top.firstVisit = false;
                // Entered on the first visit, so a parent precedes its children. Hidden components
                // are listed too, unlike in the draw list.
                m_allComponents.PushBack(top.component);
            }
            if (top.nextChildIndex < top.component->GetNumChildren())
            {
                // The child index advances before the push, because push_back may reallocate the
                // stack and leave the reference top dangling. The loop fetches it anew on each
                // round.
                Component* const child = &top.component->GetChild(top.nextChildIndex++);
                m_walkStack.push_back({child, 0, true});
            }
            else
            {
                m_walkStack.pop_back();
            }
        }
    }

    // Per top-level tree: the tree without its overlay branches, then each
    // overlay branch in the order the walk met it (an overlay inside an
    // overlay after its parent's branch).
    m_drawList.Clear();
    for (Component* root : m_topLevel)
    {
        m_overlayRoots.clear();
        m_overlayRoots.push_back(root);
        // Walked by index because the list grows inside the loop; an iterator would not survive
        // the push_back.
        for (std::size_t r = 0; r < m_overlayRoots.size(); ++r)
        {
            Component* const overlayRoot = m_overlayRoots[r];
            m_walkStack.clear();
            m_walkStack.push_back({overlayRoot, 0, true});
            while (!m_walkStack.empty())
            {
                BranchWalkMarker& top = m_walkStack.back();
                if (top.firstVisit)
                {
                    top.firstVisit = false;
                    Component* const component = top.component;
                    // A hidden component drops out with its whole branch, overlays inside it
                    // included, since the walk never reaches them.
                    if (!component->IsVisible())
                    {
                        m_walkStack.pop_back();
                        continue;
                    }
                    // The second test lets the branch's own root through; without it an overlay
                    // would put itself off again and again and never be drawn. For a root R with
                    // children A (an overlay) and B, the draw list is R, B, A.
                    if (component->IsOverlay() && component != overlayRoot)
                    {
                        m_overlayRoots.push_back(component);
                        m_walkStack.pop_back();
                        continue;
                    }
                    m_drawList.PushBack(component);
                }
                if (top.nextChildIndex < top.component->GetNumChildren())
                {
                    Component* const child = &top.component->GetChild(top.nextChildIndex++);
                    m_walkStack.push_back({child, 0, true});
                }
                else
                {
                    m_walkStack.pop_back();
                }
            }
        }
    }
}

// ---- Geometry
// -------------------------------------------------------------------------------------

void Manager::ReportDirtyGeometry(Component& component)
{
    // The whole tree is laid out from its top, so several reports from one tree shrink to a single
    // entry.
    m_dirtyGeometry.PushBackUnique(&component.GetTopLevelAncestor());
}

// Components reported while the pass runs wait for the next one.
void Manager::UpdateDirtyGeometry()
{
    // Most syncs have nothing to lay out; an empty list being walked by an
    // earlier pass has nothing left for it either.
    if (m_dirtyGeometry.empty() && m_updatingGeometry.empty())
        return;
    // The pass works on a copy and empties the dirty list first, so a component that reports
    // itself during its own update is kept for the next pass and cannot prolong this one.
    m_updatingGeometry.Assign(m_dirtyGeometry);
    m_dirtyGeometry.Clear();
    WalkableList<Component>::Walk walk(m_updatingGeometry);
    while (Component* component = walk.Next())
        component->UpdateGeometry(true);
    m_updatingGeometry.Clear();
}

void Manager::UpdateAllGeometry()
{
    UpdateComponentHierarchyChanges();
    // Replaces what was pending with the full top-level list, in the order just brought up to
    // date.
    m_dirtyGeometry.Assign(m_topLevel);
    UpdateDirtyGeometry();
}

bool Manager::IntersectsWindow(Component& component) const
{
    // Without a renderer every component counts as intersecting, and the window size is not asked
    // for.
    if (m_videoRenderer == nullptr)
        return true;
    return Rectangle(vec2::ZERO, GetWindowSize())
        .Intersects(Rectangle(component.GetAbsolutePosition(), component.GetSize()));
}

// ---- Broadcast and dumps
// ----------------------------------------------------------------------------

bool Manager::BroadcastMessage(Message& message)
{
    // In the loop the dispatch stands before the ||, so every component gets the message even
    // after one has returned true. The other way round the first true would stop the delivery.
    bool any = false;
    WalkableList<Component>::Walk walk(m_allComponents);
    while (Component* component = walk.Next())
        any = component->DispatchMessage(message) || any;
    return any;
}

void Manager::DumpComponentHierarchy(std::ostream& out, unsigned int indent, bool topLevelOnly,
                                     bool withDepth, bool withDetails) const
{
    for (const Component* component : m_topLevel)
        component->DumpHierarchy(out, indent, withDepth, withDetails, 0, topLevelOnly, 0);
}

void Manager::DumpCycleQueue(std::ostream& out, unsigned int indent) const
{
    for (const Component* component : m_cycleQueue)
        component->DumpHierarchy(out, indent, false, false, 0, true, 0);
}

// ---- Cycle queue
// ------------------------------------------------------------------------------------

void Manager::CycleQueueClear()
{
    m_cycleQueue.Clear();
}

void Manager::CycleQueueInsert(Component& component)
{
    m_cycleQueue.PushBackUnique(&component);
}

void Manager::CycleQueueRemove(Component& component)
{
    m_cycleQueue.Remove(&component);
}

void Manager::CycleQueueOrder(Component& first, Component& second)
{
    if (&first != &second)
        Order(m_cycleQueue, first, second);
}

void Manager::CycleQueueOrderToEnd(Component& component)
{
    // The result of Remove is the condition: a component that is not queued stays out and is not
    // added by the reordering.
    if (m_cycleQueue.Remove(&component))
        m_cycleQueue.PushBack(&component);
}

void Manager::CycleQueueOrderToStart(Component& component)
{
    if (m_cycleQueue.Remove(&component))
        m_cycleQueue.Insert(0, &component);
}

void Manager::CycleQueueInsert(Application&)
{
    // The application takes part in the queue through its adapter, which is a component, so these
    // overloads share the rules of the component versions.
    CycleQueueInsert(*m_applicationAdapter);
}

void Manager::CycleQueueRemove(Application&)
{
    CycleQueueRemove(*m_applicationAdapter);
}

void Manager::CycleQueueOrder(Component& first, Application&)
{
    CycleQueueOrder(first, *m_applicationAdapter);
}

void Manager::CycleQueueOrder(Application&, Component& second)
{
    CycleQueueOrder(*m_applicationAdapter, second);
}

void Manager::CycleQueueOrderToEnd(Application&)
{
    CycleQueueOrderToEnd(*m_applicationAdapter);
}

void Manager::CycleQueueOrderToStart(Application&)
{
    CycleQueueOrderToStart(*m_applicationAdapter);
}

void Manager::CycleQueueActivate(bool forward)
{
    // Signed on purpose: current and start can be negative below.
    const int size = static_cast<int>(m_cycleQueue.size());
    if (size == 0)
        return;
    // Stays -1 when no queued component is both visible and active, as when the active one has
    // just been hidden and no other is active.
    int current = -1;
    for (int i = 0; i < size; ++i)
    {
        if (m_cycleQueue[i]->IsVisible() && m_cycleQueue[i]->IsActive())
        {
            current = i;
            break;
        }
    }
    // With three entries, forward from 2 gives 3 and wraps to 0, and backward from 0 gives -1 and
    // wraps to 2. With no current entry, forward starts at 0, and backward gets -2 and starts at
    // 2.
    int start = forward ? current + 1 : current - 1;
    if (start < 0 || start >= size)
        start = forward ? 0 : size - 1;
    int i = start;
    do
    {
        // Returns right after the activation, which may change the queue and make size and i
        // stale.
        if (m_cycleQueue[i]->IsVisible())
        {
            ActivateTopLevel(*m_cycleQueue[i], true);
            return;
        }
        // Adding size before the modulo keeps the backward step from going negative: (0 + 3 - 1) %
        // 3 is 2. Once round, the current entry is tried last, so a lone visible component is
        // activated again.
        i = forward ? (i + 1) % size : (i + size - 1) % size;
    } while (i != start);
}

} // namespace quillomard::gui
