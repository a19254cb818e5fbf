/*
 * Implements the node of the component tree with its state, geometry, hit testing and message
 * sending. Setters store a value first, then tell the virtual hooks or the Manager singleton.
 * Since hooks may delete or move components, the tree operations and ChangeVisible check
 * ComponentLinks before going on. UpdateGeometry runs the geometry as ordered passes: sizes from
 * the children up, then layout, absolute positions and caches from the parent down. Shaders and
 * cursors are set by name and become pointers when the Cache methods run, so drawing and hit
 * testing use the last resolved shader.
 */
#include "gui/component.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "gui/axiswise.h"
#include "gui/baseshader.h"
#include "gui/componentlink.h"
#include "gui/manager.h"
#include "platform/typename.h"

#include <ostream>
#include <typeinfo>

namespace quillomard::gui
{

namespace
{

std::string ObjectName(const Component& component)
{
    return FormatObjectName(platform::TypeName(typeid(component)), &component);
}

// One axis of the auto positioning on a window resize.
float AutoPosition(eAutoPosition rule, float position, float extent, float size, float offset)
{
    // With extent 800, size 200 and offset 10, from_start gives 10, from_end 590 and centered 300;
    // the offset does not count for centered or keep_inside.
    switch (rule)
    {
    case e_ap_from_start:
        return offset;
    case e_ap_from_end:
        return extent - size - offset;
    case e_ap_centered:
        return (extent - size) * 0.5f;
    case e_ap_keep_inside:
        // Acts only when the start lies at or past the far edge: with extent 800 and size 200,
        // position 700 stays although partly cut off, while 800 becomes 600. Max puts a component
        // larger than the window at 0.
        return extent <= position ? Max(extent - size, 0.0f) : position;
    default:
        return position;
    }
}

} // namespace

bool Component::s_bDefaultEnableShaderHitTest = false;

Component::Component() : m_shaderHitTest(s_bDefaultEnableShaderHitTest)
{
    Manager::Instance().NotifyObjectCreateDelete(*this, true);
}

Component::Component(const Component& other)
    : VideoResourceUser(other), MessageHandler(), m_shaderHitTest(s_bDefaultEnableShaderHitTest)
{
    // Registered before the settings are copied, because the setters called there already notify
    // the manager about this object.
    Manager::Instance().NotifyObjectCreateDelete(*this, true);
    CopySettingsFrom(other);
}

Component& Component::operator=(const Component& other)
{
    CopySettingsFrom(other);
    return *this;
}

// Copies settings, not identity: parent, children, focus and active state are not taken over.
// Setters are used where the manager or a hook must hear of the change. From the copy constructor
// the hooks reach Component's own versions, from an assignment the derived ones.
void Component::CopySettingsFrom(const Component& other)
{
    if (&other == this)
        return;
    SetLayer(other.m_layer);
    SetPosition(other.m_position);
    SetSize(other.m_size);
    // Written directly, since SetMinSize cuts to the current maximum: a copied minimum of 200
    // would shrink to 100 under an old maximum of 100.
    m_minSize = other.m_minSize;
    m_maxSize = other.m_maxSize;
    m_shaderHitTest = other.m_shaderHitTest;
    SetGhost(other.IsGhost());
    SetOverlay(other.m_overlay);
    // Has to come before SetEnabled, which turns a request to disable into enabled while
    // m_canDisable is false.
    m_canDisable = other.m_canDisable;
    m_canFocus = other.m_canFocus;
    SetVisible(other.m_visible);
    SetEnabled(other.m_enabled);
    SetFlags(other.m_flags);
    SetAutoPositionOnWindowResize(other.m_autoPositionH, other.m_autoPositionV, other.m_autoOffsetH,
                                  other.m_autoOffsetV);
    m_defaultCommandArea = other.m_defaultCommandArea;
    // Same names, same resolutions: the caches come along.
    m_clientAreaCursorName = other.m_clientAreaCursorName;
    m_clientAreaCursor = other.m_clientAreaCursor;
    m_shaderName = other.m_shaderName;
    m_shader = other.m_shader;
    m_toolTipText = other.m_toolTipText;
}

Component::~Component()
{
    // Leaves the parent's list while this is still a Component. Its own hooks now run as
    // Component's empty versions, because the derived part is already destroyed; the parent's
    // OnDetachedChild runs by the parent's own type.
    DetachFromParent();
    // A child's destructor may touch what its links name, and this is no
    // longer what their types say (a widget under a part of its own that the
    // application detached): they read null before the children go, and so
    // does any link made to it meanwhile once it has gone. A destructor must
    // not throw: without a manager there is nobody to tell.
    ComponentLinkBase::Forget(*this);
    DeleteAllChildren();
    if (Manager* const manager = Manager::InstancePeek())
        manager->NotifyObjectCreateDelete(*this, false);
    ComponentLinkBase::Forget(*this);
}

// ---- Walks over the children ------------------------------------------------------------

// The walk starts before the component's own action, so a component deleted by
// that action ends its part of the walk.
template <typename Action>
void Component::ApplyToBranch(const Action& action)
{
    WalkableList<Component>::Walk walk(m_children);
    // Visits a parent before its descendants. After the action only the local walk is used, not a
    // member, because this component may be gone.
    action(*this);
    while (Component* child = walk.Next())
        child->ApplyToBranch(action);
}

template <typename Action>
void Component::ApplyToChildren(const Action& action)
{
    WalkableList<Component>::Walk walk(m_children);
    while (Component* child = walk.Next())
        action(*child);
}

template <typename Action>
void Component::ApplyToDescendants(const Action& action)
{
    ApplyToChildren([&action](Component& child) { child.ApplyToBranch(action); });
}

// ---- Tree -------------------------------------------------------------------------------

void Component::Attach(Component& child)
{
    if (&child == this || child.m_parent == this)
        return;
    // An ancestor attached under its own descendant would close a loop, and the parent walks here
    // would not end. The check comes before the detach, so a refused call leaves the tree
    // unchanged.
    if (IsDescendantOf(child))
        QM_THROW(GUIException, "Attaching ancestor: " + ObjectName(child) +
                                   " to descendant: " + ObjectName(*this));
    // The old parent's detach notifications and from here on the attach
    // notifications may delete either side or move the child on; what they
    // leave behind is told no more. A child the old parent's hooks placed
    // anywhere (here too) stays where they put it.
    const ComponentLink<> self(this);
    const ComponentLink<> attached(&child);
    child.DetachFromParent();
    if (self == nullptr || attached == nullptr || child.m_parent != nullptr)
        return;
    m_children.PushBackUnique(&child);
    child.m_parent = this;
    Manager& manager = Manager::Instance();
    manager.NotifyComponentHierarchyChanged(child);
    manager.NotifyComponentHierarchyChanged(*this);
    const auto stillAttached = [&]
    {
        // The links are tested first, because child.m_parent may be read only while the child
        // exists.
        return self != nullptr && attached != nullptr && child.m_parent == this;
    };
    OnAttachedChild(child);
    if (!stillAttached())
        return;
    child.OnAttachedToParent();
    if (stillAttached())
        child.PropagateChangedBranchVisible(IsBranchVisible());
}

void Component::Detach(Component& child)
{
    if (child.m_parent != this)
        QM_THROW(GUIException,
                 "Detaching non-child: " + ObjectName(child) + " from: " + ObjectName(*this));
    // Unlinked on both sides before anyone is told, so OnDetachedFromParent finds the child
    // without a parent and may attach it elsewhere.
    m_children.Remove(&child);
    child.m_parent = nullptr;
    Manager& manager = Manager::Instance();
    manager.NotifyComponentHierarchyChanged(child);
    manager.NotifyComponentHierarchyChanged(*this);
    const ComponentLink<> self(this);
    const ComponentLink<> detached(&child);
    child.OnDetachedFromParent();
    if (self != nullptr && detached != nullptr)
        OnDetachedChild(child);
    // Read from the child's present chain, because a hook may have given it a new parent; without
    // one, its own m_visible decides.
    if (detached != nullptr)
        child.PropagateChangedBranchVisible(child.IsBranchVisible());
}

void Component::DetachFromParent()
{
    if (m_parent != nullptr)
        m_parent->Detach(*this);
}

void Component::DetachAllChildren()
{
    // A detach notification may delete this component.
    if (m_children.empty())
        return;
    const ComponentLink<> self(this);
    // Asks for the last child anew each time instead of walking, as the hooks may change the list
    // between two steps.
    while (self != nullptr && !m_children.empty())
        Detach(*m_children.back());
}

void Component::DeleteAllChildren()
{
    // The detach notifications may delete the child or attach it elsewhere
    // (then it is no longer this component's to delete), or delete this one.
    // A link needs a manager, which a childless component may have outlived.
    if (m_children.empty())
        return;
    const ComponentLink<> self(this);
    while (self != nullptr && !m_children.empty())
    {
        const ComponentLink<> child(m_children.front());
        // Detaching before the delete lets OnDetachedFromParent run on the complete child; its
        // destructor then finds no parent to leave.
        Detach(*child);
        if (child != nullptr && child->m_parent == nullptr)
            delete child.Get();
    }
}

Component& Component::GetTopLevelAncestor()
{
    Component* root = this;
    while (root->m_parent != nullptr)
        root = root->m_parent;
    return *root;
}

const Component& Component::GetTopLevelAncestor() const
{
    return const_cast<Component*>(this)->GetTopLevelAncestor();
}

Component& Component::GetChild(unsigned int index)
{
    ASSERT(index < m_children.size(), "Child index out of range.");
    return *m_children[index];
}

const Component& Component::GetChild(unsigned int index) const
{
    ASSERT(index < m_children.size(), "Child index out of range.");
    return *m_children[index];
}

// A component does not count as its own descendant, which is why Attach tests for itself
// separately.
bool Component::IsDescendantOf(const Component& other) const
{
    for (const Component* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent)
    {
        if (ancestor == &other)
            return true;
    }
    return false;
}

unsigned int Component::CalcDepth() const
{
    unsigned int depth = 0;
    for (const Component* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent)
        ++depth;
    return depth;
}

// ---- Layers and z-order ---------------------------------------------------------------------

void Component::SetLayer(unsigned int layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    Manager::Instance().NotifyComponentLayerChanged(*this);
}

void Component::BringToFront()
{
    if (IsTopLevel())
        Manager::Instance().BringToFront(*this);
}

void Component::SendToBack()
{
    if (IsTopLevel())
        Manager::Instance().SendToBack(*this);
}

void Component::BringInFront(Component& other)
{
    if (IsTopLevel())
        Manager::Instance().SetZOrder(*this, other);
}

void Component::SendBehind(Component& other)
{
    if (IsTopLevel())
        Manager::Instance().SetZOrder(other, *this);
}

// ---- State ------------------------------------------------------------------------------------

void Component::SetGhost(bool ghost)
{
    if (ghost == IsGhost())
        return;
    m_hitTestable = !ghost;
    // The component under a resting mouse may change with this, so the test cannot wait for the
    // next movement.
    Manager::Instance().ForceHitTestAtNextFrame();
}

void Component::SetOverlay(bool overlay)
{
    if (overlay == m_overlay)
        return;
    m_overlay = overlay;
    Manager::Instance().NotifyComponentOverlayChanged(*this);
}

void Component::SetVisible(bool visible)
{
    ChangeVisible(visible);
}

// Returns false when the component was deleted on the way or the manager's notification returned
// false; the caller must then not touch it. The flag is stored before OnChangedVisible, so the
// hook reads the new value.
bool Component::ChangeVisible(bool visible)
{
    if (visible != m_visible)
    {
        m_visible = visible;
        // The hooks may delete the component: false then, as below.
        const ComponentLink<> self(this);
        OnChangedVisible();
        if (self == nullptr)
            return false;
        if (IsTopLevel())
            PropagateChangedBranchVisible(visible);
        if (self == nullptr || !Manager::Instance().NotifyComponentVisibilityChanged(*this))
            return false;
        // PropagateResetRecalcLayoutFlag skips hidden components, so a flag set before hiding
        // could stay true and keep the component out of the next layout.
        m_layoutDone = false;
    }
    // Runs even if the visibility did not change, so hiding a hidden component again still
    // deactivates it and its branch.
    if (!m_visible)
    {
        SetActive(false);
        PropagateActiveToDescendants(false);
    }
    return true;
}

bool Component::IsBranchVisible() const
{
    for (const Component* c = this; c != nullptr; c = c->m_parent)
    {
        if (!c->m_visible)
            return false;
    }
    return true;
}

void Component::ShowTopLevel(bool show, bool bringToFront)
{
    if (!ChangeVisible(show))
        return;
    if (IsTopLevel() && m_visible && bringToFront)
        Manager::Instance().BringToFront(*this);
}

void Component::PropagateVisibleToChildren(bool visible)
{
    ApplyToChildren([visible](Component& child) { child.SetVisible(visible); });
}

void Component::PropagateVisibleToDescendants(bool visible)
{
    ApplyToDescendants([visible](Component& c) { c.SetVisible(visible); });
}

void Component::PropagateActiveToDescendants(bool active)
{
    ApplyToDescendants([active](Component& c) { c.SetActive(active); });
}

void Component::PropagateChangedBranchVisible(bool branchVisible)
{
    ApplyToBranch([branchVisible](Component& c) { c.OnChangedBranchVisible(branchVisible); });
}

void Component::SetEnabled(bool enabled)
{
    // While m_canDisable is false, SetEnabled(false) acts as SetEnabled(true): a disabled
    // component is enabled and an enabled one stays so.
    const bool value = m_canDisable ? enabled : true;
    if (value == m_enabled)
        return;
    m_enabled = value;
    OnChangedEnabled();
    if (!m_enabled)
    {
        SetActive(false);
        SetFocused(false);
    }
}

void Component::SetFocused(bool focused)
{
    // Focus needs an enabled component that accepts it; otherwise a request for true counts as
    // false and takes an existing focus away. This sets only the flag and does not itself move the
    // manager's keyboard focus target.
    const bool value = m_enabled && m_canFocus && focused;
    if (value == m_focused)
        return;
    m_focused = value;
    OnChangedFocused();
}

void Component::SetActive(bool active)
{
    // A disabled component is never left active, whatever comes next.
    if (!m_enabled)
        m_active = false;
    if (active == m_active)
        return;
    m_active = active;
    OnChangedActive();
}

void Component::SetFlags(unsigned int flags)
{
    if (flags == m_flags)
        return;
    m_flags = flags;
    OnChangedFlags();
}

// ---- Manager services -----------------------------------------------------------------------

bool Component::RequestMouseCapture()
{
    return Manager::Instance().RequestMouseCapture(*this);
}

void Component::ReleaseMouseCapture()
{
    Manager::Instance().ReleaseMouseCapture(*this);
}

bool Component::IsMouseCaptureTarget() const
{
    return Manager::Instance().GetMouseCaptureTarget() == this;
}

bool Component::RequestKeyboardFocus()
{
    return Manager::Instance().RequestKeyboardFocus(*this);
}

void Component::ReleaseKeyboardFocus()
{
    Manager::Instance().ReleaseKeyboardFocus(*this);
}

bool Component::IsKeyboardFocusTarget() const
{
    return Manager::Instance().GetKeyboardFocusTarget() == this;
}

bool Component::RequestKeyboardFocusToAncestor(bool releaseWhenTopLevel)
{
    // Hands the focus up one level, and only if this component holds it. A top-level component
    // either releases it and returns true, or keeps it and returns false, as releaseWhenTopLevel
    // says.
    if (!IsKeyboardFocusTarget())
        return false;
    Manager& manager = Manager::Instance();
    if (m_parent != nullptr)
        return manager.RequestKeyboardFocus(*m_parent);
    if (!releaseWhenTopLevel)
        return false;
    manager.ReleaseKeyboardFocus(*this);
    return true;
}

void Component::ActivateTopLevel(bool bringToFront)
{
    Manager::Instance().ActivateTopLevel(*this, bringToFront);
}

void Component::RunModal()
{
    Manager::Instance().RunModal(*this);
}

void Component::EndModal()
{
    Manager::Instance().EndModal(*this);
}

bool Component::IsRunningModal() const
{
    return Manager::Instance().GetModalTarget() == this;
}

// ---- Geometry ---------------------------------------------------------------------------------

void Component::SetPosition(const vec2& position)
{
    m_position = position;
    Manager::Instance().ForceHitTestAtNextFrame();
}

void Component::SetSize(const vec2& size)
{
    // Stored without clamping; a caller that wants the bounds kept passes the size through
    // CalcMinMaxClampedSize first.
    m_size = size;
    Manager::Instance().ForceHitTestAtNextFrame();
}

void Component::SetMinSize(const vec2& size)
{
    // Cut to the maximum, then raised to zero, so the minimum cannot pass the maximum. Under a
    // maximum of 100 a request for 200 gives 100; to raise both, set the maximum first.
    m_minSize = MaxPerAxis(MinPerAxis(size, m_maxSize), vec2::ZERO);
}

void Component::SetMaxSize(const vec2& size)
{
    // The minimum wins here: with a minimum of 50, asking for a maximum of 30 gives 50.
    m_maxSize = MaxPerAxis(MinPerAxis(size, vec2::INFINITY), m_minSize);
}

vec2 Component::CalcMinMaxClampedSize(const vec2& size) const
{
    return ClampPerAxis(size, m_minSize, m_maxSize);
}

vec2 Component::GetParentPosition() const
{
    return m_parent != nullptr ? m_parent->m_position : vec2::ZERO;
}

vec2 Component::GetParentSize() const
{
    return m_parent != nullptr ? m_parent->m_size : Manager::Instance().GetWindowSize();
}

vec2 Component::CalcRelativeMousePosition() const
{
    // Uses the cached absolute position, so a SetPosition counts only after the next geometry
    // update. With the cache at (100, 50) and the mouse at (130, 60) the result is (30, 10).
    return Manager::Instance().GetMousePosition() - m_absolutePosition;
}

void Component::SetAutoPositionOnWindowResize(eAutoPosition horizontal, eAutoPosition vertical,
                                              float horizontalOffset, float verticalOffset)
{
    m_autoPositionH = horizontal;
    m_autoPositionV = vertical;
    m_autoOffsetH = horizontalOffset;
    m_autoOffsetV = verticalOffset;
}

void Component::GetAutoPositionOnWindowResize(eAutoPosition& horizontal, eAutoPosition& vertical,
                                              float& horizontalOffset, float& verticalOffset) const
{
    horizontal = m_autoPositionH;
    vertical = m_autoPositionV;
    horizontalOffset = m_autoOffsetH;
    verticalOffset = m_autoOffsetV;
}

void Component::UpdateGeometry(bool fromTopLevelAncestor)
{
    // Starting below the root relies on the parent's m_absolutePosition being current, as the
    // position pass adds to it.
    Component& root = fromTopLevelAncestor ? GetTopLevelAncestor() : *this;
    // The order matters: layout needs the sizes, absolute positions need the places that layout
    // assigned, and the caches come last to see both. The layout flags are cleared right after the
    // layout so that the next update lays out again.
    root.PropagateRecalcSize();
    root.PropagateRecalcLayout();
    root.PropagateResetRecalcLayoutFlag(false);
    root.UpdateAbsolutePositionCache();
    root.PropagateUpdateGeometryCache();
}

// The geometry walks read the child count again at every step; the geometry
// operations they call place and size components but do not change trees.
void Component::PropagateRecalcSize()
{
    if (!m_visible)
        return;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->PropagateRecalcSize();
    // After the children, so a size can be derived from theirs.
    RecalcSize();
}

void Component::PropagateRecalcLayout()
{
    // m_layoutDone keeps a component from being laid out twice before the flag is reset. The
    // parent goes first, so children lay themselves out within the size and place it gave them.
    if (!m_visible || m_layoutDone)
        return;
    RecalcLayout();
    m_layoutDone = true;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->PropagateRecalcLayout();
}

void Component::PropagateResetRecalcLayoutFlag(bool done)
{
    if (!m_visible)
        return;
    m_layoutDone = done;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->PropagateResetRecalcLayoutFlag(done);
}

void Component::UpdateAbsolutePositionCache()
{
    if (!m_visible)
        return;
    // m_position is relative to the parent, whose cache is already updated in this walk: parent at
    // (100, 50) and child at (10, 5) give (110, 55).
    m_absolutePosition =
        m_parent != nullptr ? m_parent->m_absolutePosition + m_position : m_position;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->UpdateAbsolutePositionCache();
}

void Component::PropagateUpdateGeometryCache()
{
    if (!m_visible)
        return;
    UpdateGeometryCache();
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->PropagateUpdateGeometryCache();
}

void Component::ReportDirtyGeometry()
{
    Manager::Instance().ReportDirtyGeometry(*this);
}

void Component::ForceTopLevelComponentInsideWindow()
{
    Manager& manager = Manager::Instance();
    // A component that still intersects the window keeps its position, even if partly outside.
    if (!IsTopLevel() || manager.IntersectsWindow(*this))
        return;
    // Centred, but not above or left of the window: in 800 by 600, a size of 200 by 700 goes to
    // (300, 0), since the vertical -50 is raised to zero.
    SetPosition(MaxPerAxis((manager.GetWindowSize() - m_size) * 0.5f, vec2::ZERO));
}

// ---- Hit testing --------------------------------------------------------------------------------

bool Component::HitTest(const vec2& position) const
{
    if (IsGhost() || !HitTestSelf(position))
        return false;
    // The shader is asked only for positions that already passed, so it can reject a hit but not
    // add one.
    if (m_shaderHitTest && m_shader != nullptr)
        return m_shader->HitTest(*this, position);
    return true;
}

eCommandArea Component::HitTestCommandArea(const vec2& position)
{
    const eCommandArea area = HitTestCommandAreaSelf(position);
    if (m_shaderHitTest && m_shader != nullptr)
        return m_shader->HitTestCommandArea(area, position);
    return area;
}

// ---- Shader and cursor
// ----------------------------------------------------------------------------

void Component::SetShaderName(const std::string& name)
{
    m_shaderName = name;
    RequestShaderRecache();
}

void Component::SetClientAreaCursorName(const std::string& name)
{
    m_clientAreaCursorName = name;
    RequestCursorRecache();
}

void Component::RequestShaderRecache()
{
    Manager::Instance().RequestShaderRecache(*this);
}

void Component::RequestCursorRecache()
{
    Manager::Instance().RequestCursorRecache(*this);
}

// ---- Message sending
// ----------------------------------------------------------------------------------

bool Component::SendMessageToParent(Message& message)
{
    return m_parent != nullptr && SendMessageTo(*m_parent, message);
}

bool Component::SendMessageToSiblings(Message& message)
{
    if (m_parent == nullptr)
        return false;
    // A local copy of the address, so the comparison still works if a handler deletes this
    // component during the walk.
    const Component* const self = this;
    bool any = false;
    m_parent->ApplyToChildren(
        [&](Component& sibling)
        {
            // The dispatch stands left of the ||, so later siblings get the message even after one
            // has handled it.
            if (&sibling != self)
                any = sibling.DispatchMessage(message) || any;
        });
    return any;
}

bool Component::SendMessageToSelfAndSiblings(Message& message)
{
    if (m_parent == nullptr)
        return SendMessageToSelf(message);
    // The siblings are taken before this component's own handler runs, which
    // may delete it.
    const Component* const self = this;
    WalkableList<Component>::Walk siblings(m_parent->m_children);
    bool any = SendMessageToSelf(message);
    while (Component* sibling = siblings.Next())
    {
        if (sibling != self)
            any = sibling->DispatchMessage(message) || any;
    }
    return any;
}

bool Component::SendMessageToChildren(Message& message)
{
    bool any = false;
    ApplyToChildren([&](Component& child) { any = child.DispatchMessage(message) || any; });
    return any;
}

bool Component::SendMessageToFirstChild(Message& message)
{
    return !m_children.empty() && SendMessageTo(*m_children.front(), message);
}

bool Component::SendMessageToLastChild(Message& message)
{
    return !m_children.empty() && SendMessageTo(*m_children.back(), message);
}

bool Component::SendMessageToPreviousSibling(bool wrapToSelf, Message& message)
{
    return SendMessageToNeighbour(false, wrapToSelf, message);
}

bool Component::SendMessageToNextSibling(bool wrapToSelf, Message& message)
{
    return SendMessageToNeighbour(true, wrapToSelf, message);
}

bool Component::SendMessageToNeighbour(bool next, bool wrapToSelf, Message& message)
{
    Component* receiver = wrapToSelf ? this : nullptr;
    if (m_parent != nullptr && m_parent->m_children.size() >= 2)
    {
        const WalkableList<Component>& siblings = m_parent->m_children;
        const std::size_t count = siblings.size();
        const std::size_t index = siblings.IndexOf(this);
        // Wraps at both ends. With three siblings, the next of index 2 is 0 and the previous of
        // index 0 is (0 + 3 - 1) % 3 = 2; adding count first keeps the unsigned value from going
        // below zero.
        receiver = siblings[next ? (index + 1) % count : (index + count - 1) % count];
    }
    return receiver != nullptr && SendMessageTo(*receiver, message);
}

// ---- Diagnostics
// --------------------------------------------------------------------------------------

std::string Component::MakeHierarchyTrace(const std::string& separator) const
{
    std::string trace = ObjectName(*this);
    for (const Component* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent)
        trace = ObjectName(*ancestor) + separator + trace;
    return trace;
}

void Component::DumpHierarchy(std::ostream& out, unsigned int tabs, bool showDepth,
                              bool showDetails, unsigned int depth, bool limitDepth,
                              unsigned int maxDepth) const
{
    // Depth counts from the value passed in: starting at 0 with maxDepth 1 prints this component
    // and its children. maxDepth is ignored unless limitDepth is set.
    if (limitDepth && depth > maxDepth)
        return;
    out << TabEffector(tabs);
    if (showDepth)
        out << depth << ", ";
    // The stream writes the pointer with its 0x.
    out << FormatClassName(typeid(*this)) << ", " << static_cast<const void*>(this);
    if (showDetails)
    {
        out << ", Shader=" << m_shaderName << ", Flags=";
        if (!m_visible)
            out << 'H';
    }
    out << '\n';
    for (const Component* child : m_children)
        child->DumpHierarchy(out, tabs + 1, showDepth, showDetails, depth + 1, limitDepth,
                             maxDepth);
}

// ---- Virtual operations: tree, geometry, drawing, caches, changes ------------------------------

void Component::OnAttachedChild(Component&) {}

void Component::OnDetachedChild(Component&) {}

void Component::OnAttachedToParent() {}

void Component::OnDetachedFromParent() {}

// Called after the children's RecalcSize, whereas RecalcLayout and UpdateGeometryCache are called
// before the children's.
void Component::RecalcSize() {}

void Component::RecalcLayout() {}

void Component::UpdateGeometryCache() {}

void Component::OnWindowResize(unsigned int width, unsigned int height)
{
    if (!IsTopLevel())
        return;
    SetPosition(AutoPosition(m_autoPositionH, m_position.x, static_cast<float>(width), m_size.x,
                             m_autoOffsetH),
                AutoPosition(m_autoPositionV, m_position.y, static_cast<float>(height), m_size.y,
                             m_autoOffsetV));
}

bool Component::HitTestSelf(const vec2& position) const
{
    // The far edges are excluded: with width 100, x = 0 hits and x = 100 does not, so neighbours
    // sharing an edge do not both answer. A size of zero is hit nowhere.
    return 0.0f <= position.x && position.x < m_size.x && 0.0f <= position.y &&
           position.y < m_size.y;
}

eCommandArea Component::HitTestCommandAreaSelf(const vec2&)
{
    return m_defaultCommandArea;
}

bool Component::CheckShader(const BaseShader*) const
{
    // Accepts whatever it is given, null included; an override that refuses makes
    // CacheShaderHandles return false and drop the shader.
    return true;
}

void Component::DrawSelf(Renderer& renderer)
{
    if (m_shader != nullptr)
        m_shader->Shade(*this, renderer);
}

bool Component::CacheCursorHandles(Manager& manager)
{
    if (m_clientAreaCursorName.empty())
        return true;
    m_clientAreaCursor = manager.GetCursor(m_clientAreaCursorName);
    return m_clientAreaCursor != nullptr;
}

void Component::PostCacheCursorHandles() {}

void Component::OnCursorListChanged(Manager&) {}

bool Component::CacheShaderHandles(Manager& manager)
{
    const BaseShader* const found = manager.GetShader(m_shaderName);
    const bool accepted = CheckShader(found);
    m_shader = accepted ? found : nullptr;
    return accepted;
}

void Component::PostCacheShaderHandles()
{
    ReportDirtyGeometry();
}

void Component::OnShaderListChanged(Manager&) {}

void Component::OnTimeDelta(double) {}

void Component::OnSyncObjectStates() {}

void Component::OnChangedBranchVisible(bool) {}

// The setters store the new value before calling these hooks, so an override reads the changed
// state from the getters.
void Component::OnChangedVisible() {}

void Component::OnChangedEnabled() {}

void Component::OnChangedFocused() {}

void Component::OnChangedActive() {}

void Component::OnChangedFlags() {}

} // namespace quillomard::gui
