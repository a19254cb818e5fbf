// The base of every GUI element: a node of a tree (one parent, ordered
// children that it owns and deletes), a position relative to its parent, a
// size and a cached window position, state flags, a word of user flags, the
// names of the shader that draws it and of the cursor over its client area,
// and a tool-tip text.
//
// A component neither draws nor routes input by itself: the shader it names
// draws it and may refine its hit test, and the GUI manager keeps the lists
// of all components, updates their geometry, resolves their names and sends
// them everything as messages, which HandleMessage turns into calls of the
// virtual handlers below (their defaults are in componentmessages.cpp).
// Components live on the heap; deleting one deletes its subtree. Every
// constructed component announces itself to the manager, which must exist,
// and every destroyed one announces its end to the manager if there still is
// one (the manager deletes every component it knows when it goes, so only
// one it never knew can outlive it). Kernel thread only; no locks.
//
// Walks over the children (sends, propagations) take a snapshot, so handlers
// may attach, detach and delete components meanwhile (WalkableList).
#pragma once

#include "gui/messagehandler.h"
#include "gui/messages.h"
#include "gui/videoresourceuser.h"
#include "gui/walkablelist.h"
#include "mathtools/vector2.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace quillomard
{
enum eKey : std::uint32_t;
enum eMouseButton : std::uint32_t;
} // namespace quillomard

namespace quillomard::gui
{

class BaseShader;
class ComponentLinkBase;
class Cursor;
class Manager;
class Renderer;

// Where a top-level component goes when the window is resized, per axis.
enum eAutoPosition : std::uint32_t
{
    e_ap_keep = 0,
    // At the offset from the left (top) window edge.
    e_ap_from_start = 1,
    // At the offset from the right (bottom) window edge.
    e_ap_from_end = 2,
    e_ap_centered = 3,
    // Kept, but pulled back inside when it starts at or beyond the right
    // (bottom) window edge.
    e_ap_keep_inside = 4,
};

class Component : public VideoResourceUser, public MessageHandler
{
public:
    // Slot 0: detaches from the parent, deletes the children first to last,
    // then tells the manager.
    ~Component() override;

    // ---- Tree --------------------------------------------------------------------
    // Moves a child of another parent here (its detach notifications come
    // first; a child they delete or place elsewhere is left to them); nothing
    // for the component itself or a child of this one already. Throws
    // GUIException when the child is an ancestor of this component.
    void Attach(Component& child);
    void AttachTo(Component& parent) { parent.Attach(*this); }
    // Throws GUIException when the component is not a child of this one.
    void Detach(Component& child);
    void DetachFromParent();
    // The children survive, detached from the last one on.
    void DetachAllChildren();
    // The first child is detached and deleted until none is left; one its
    // detach notifications deleted or placed elsewhere is left to them.
    void DeleteAllChildren();

    Component* GetParent() { return m_parent; }
    const Component* GetParent() const { return m_parent; }
    Component& GetTopLevelAncestor();
    const Component& GetTopLevelAncestor() const;
    unsigned int GetNumChildren() const { return static_cast<unsigned int>(m_children.size()); }
    // index below GetNumChildren.
    Component& GetChild(unsigned int index);
    const Component& GetChild(unsigned int index) const;

    bool IsTopLevel() const { return m_parent == nullptr; }
    bool IsLeaf() const { return m_children.empty(); }
    bool IsChildOf(const Component& other) const { return m_parent == &other; }
    bool IsParentOf(const Component& other) const { return other.m_parent == this; }
    // False for the component itself.
    bool IsDescendantOf(const Component& other) const;
    bool IsAncestorOf(const Component& other) const { return other.IsDescendantOf(*this); }
    // Number of ancestors.
    unsigned int CalcDepth() const;

    // ---- Layers and z-order (the z-order acts on top-level components only) ------
    void SetLayer(unsigned int layer);
    unsigned int GetLayer() const { return m_layer; }
    void BringToFront();
    void SendToBack();
    void BringInFront(Component& other);
    void SendBehind(Component& other);

    // ---- State -------------------------------------------------------------------
    // A ghost is skipped by hit testing.
    void SetGhost(bool ghost);
    bool IsGhost() const { return !m_hitTestable; }
    // Overlays are drawn and hit-tested above the rest of their tree.
    void SetOverlay(bool overlay);
    bool IsOverlay() const { return m_overlay; }
    // Hiding also deactivates the component and its descendants.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    // This component and every ancestor are visible.
    bool IsBranchVisible() const;
    // SetVisible, then a visible top-level component comes to the front when asked.
    void ShowTopLevel(bool show, bool bringToFront);
    void PropagateVisibleToChildren(bool visible);
    void PropagateVisibleToDescendants(bool visible);
    void PropagateActiveToDescendants(bool active);

    // Only a component that can disable is disabled; disabling also
    // deactivates and unfocuses it.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    bool CanDisable() const { return m_canDisable; }
    bool CanFocus() const { return m_canFocus; }
    // Focused only while enabled and able to focus.
    void SetFocused(bool focused);
    bool IsFocused() const { return m_focused; }
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    // Stored without notification; the manager sends the enter and exit messages.
    void SetMouseOver(bool over, bool overDirect)
    {
        m_mouseOver = over;
        m_mouseOverDirect = overDirect;
    }
    bool IsMouseOver() const { return m_mouseOver; }
    bool IsMouseOverDirect() const { return m_mouseOverDirect; }
    bool IsHot() const { return m_enabled && m_mouseOverDirect; }

    // The user flag word means what derived classes and shaders make it mean.
    void SetFlags(unsigned int flags);
    void SetFlagsOn(unsigned int mask) { SetFlags(m_flags | mask); }
    void SetFlagsOff(unsigned int mask) { SetFlags(m_flags & ~mask); }
    void SetFlagsOnOff(unsigned int mask, bool on)
    {
        if (on)
            SetFlagsOn(mask);
        else
            SetFlagsOff(mask);
    }
    unsigned int GetFlags() const { return m_flags; }
    unsigned int IsFlagOn(unsigned int mask) const { return m_flags & mask; }
    bool IsFlagOff(unsigned int mask) const { return (m_flags & mask) == 0; }

    // The manager's move (3) or resize (6) in progress, else 0.
    eGeometryUpdateEvent GetActiveGeomUpdateEvent() const { return m_activeGeomUpdateEvent; }
    eCommandArea GetActiveGeomUpdateEventCommandArea() const { return m_activeGeomUpdateArea; }
    bool IsMoving() const { return m_activeGeomUpdateEvent == e_gue_moving; }
    bool IsResizing() const { return m_activeGeomUpdateEvent == e_gue_resizing; }

    // ---- Manager services for this component -------------------------------------
    bool RequestMouseCapture();
    void ReleaseMouseCapture();
    bool IsMouseCaptureTarget() const;
    bool RequestKeyboardFocus();
    void ReleaseKeyboardFocus();
    bool IsKeyboardFocusTarget() const;
    // For the focus target only: the parent asks for the focus, or a
    // top-level component releases it when asked to.
    bool RequestKeyboardFocusToAncestor(bool releaseWhenTopLevel);
    void ActivateTopLevel(bool bringToFront);
    void RunModal();
    void EndModal();
    bool IsRunningModal() const;

    // ---- Geometry ------------------------------------------------------------------
    // Stored as given (no clamping to the size bounds).
    void SetPosition(const vec2& position);
    void SetPosition(float x, float y) { SetPosition(vec2(x, y)); }
    void SetPositionX(float x) { SetPosition(vec2(x, m_position.y)); }
    void SetPositionY(float y) { SetPosition(vec2(m_position.x, y)); }
    void SetSize(const vec2& size);
    void SetSize(float width, float height) { SetSize(vec2(width, height)); }
    void SetSizeX(float width) { SetSize(vec2(width, m_size.y)); }
    void SetSizeY(float height) { SetSize(vec2(m_size.x, height)); }
    const vec2& GetPosition() const { return m_position; }
    const vec2& GetSize() const { return m_size; }
    // Valid after the last geometry update.
    const vec2& GetAbsolutePosition() const { return m_absolutePosition; }
    const vec2& GetMinSize() const { return m_minSize; }
    const vec2& GetMaxSize() const { return m_maxSize; }
    // Kept within (0, 0) and the maximum size.
    void SetMinSize(const vec2& size);
    // Kept within the minimum size and infinity.
    void SetMaxSize(const vec2& size);
    vec2 CalcMinMaxClampedSize(const vec2& size) const;
    vec2 CalcEndPosition() const { return m_position + m_size; }
    float CalcEndPositionX() const { return m_position.x + m_size.x; }
    float CalcEndPositionY() const { return m_position.y + m_size.y; }
    // (0, 0) for a top-level component.
    vec2 GetParentPosition() const;
    // The window size for a top-level component.
    vec2 GetParentSize() const;
    vec2 CalcRelativeMousePosition() const;
    vec2 CalcParentRelativeMousePosition(const vec2& position) const
    {
        return position + m_position;
    }
    void SetAutoPositionOnWindowResize(eAutoPosition horizontal, eAutoPosition vertical,
                                       float horizontalOffset, float verticalOffset);
    void GetAutoPositionOnWindowResize(eAutoPosition& horizontal, eAutoPosition& vertical,
                                       float& horizontalOffset, float& verticalOffset) const;

    // The geometry pass over the branch rooted here, or at the top-level
    // ancestor: sizes children first, layouts parents first, then absolute
    // positions and geometry caches; invisible subtrees are skipped.
    void UpdateGeometry(bool fromTopLevelAncestor);
    void UpdateAbsolutePositionCache();
    void PropagateRecalcSize();
    void PropagateRecalcLayout();
    void PropagateResetRecalcLayoutFlag(bool done);
    void PropagateUpdateGeometryCache();
    void ResetRecalcLayoutFlag(bool done) { m_layoutDone = done; }
    // The top-level ancestor's geometry is updated at the manager's next sync.
    void ReportDirtyGeometry();
    // A top-level component outside the window is centred in it.
    void ForceTopLevelComponentInsideWindow();

    // ---- Hit testing and command areas (positions relative to the component) -------
    bool HitTest(const vec2& position) const;
    eCommandArea HitTestCommandArea(const vec2& position);
    void SetDefaultCommandArea(eCommandArea area) { m_defaultCommandArea = area; }
    eCommandArea GetDefaultCommandArea() const { return m_defaultCommandArea; }
    void EnableShaderHitTest(bool enable) { m_shaderHitTest = enable; }
    bool IsEnabledShaderHitTest() const { return m_shaderHitTest; }
    // Copied by every component constructed afterwards.
    static void SetDefaultEnableShaderHitTest(bool enable)
    {
        s_bDefaultEnableShaderHitTest = enable;
    }
    static bool GetDefaultEnableShaderHitTest() { return s_bDefaultEnableShaderHitTest; }

    // ---- Shader, cursor, tool tip --------------------------------------------------
    // The names are resolved at the manager's next sync.
    void SetShaderName(const std::string& name);
    const std::string& GetShaderName() const { return m_shaderName; }
    void SetClientAreaCursorName(const std::string& name);
    const std::string& GetClientAreaCursorName() const { return m_clientAreaCursorName; }
    // The resolved cursor, null while none is.
    const Cursor* GetClientAreaCursor() const { return m_clientAreaCursor; }
    // Empty means no tool tip.
    void SetToolTipText(const std::string& text) { m_toolTipText = text; }
    const std::string& GetToolTipText() const { return m_toolTipText; }

    // ---- Diagnostics -----------------------------------------------------------------
    // The object names from the root down to this component, joined by separator.
    std::string MakeHierarchyTrace(const std::string& separator) const;
    // One line per component of the branch, each child one TAB deeper: the
    // depth when asked, the class name and the address, and with details the
    // shader name and the flags (H when hidden). Nothing below maxDepth when
    // limitDepth.
    void DumpHierarchy(std::ostream& out, unsigned int tabs, bool showDepth, bool showDetails,
                       unsigned int depth, bool limitDepth, unsigned int maxDepth) const;

protected:
    friend class Manager;

    Component();
    // A copy takes the other's settings (geometry, size bounds, layer, state
    // and user flags, auto positioning, command area, names, tool tip) but
    // neither its place in a tree, nor its hooks, nor the states the manager
    // sets; it is a new top-level component. Assignment applies the settings
    // through the setters.
    Component(const Component& other);
    Component& operator=(const Component& other);

    const WalkableList<Component>& GetChildren() const { return m_children; }

    void SetCanDisable(bool canDisable) { m_canDisable = canDisable; }
    void SetCanFocus(bool canFocus) { m_canFocus = canFocus; }
    void PropagateChangedBranchVisible(bool branchVisible);
    void SetActiveGeomUpdateEvent(eGeometryUpdateEvent event, eCommandArea area)
    {
        m_activeGeomUpdateEvent = event;
        m_activeGeomUpdateArea = area;
    }

    void SetBaseShader(const BaseShader* shader) { m_shader = shader; }
    const BaseShader* GetBaseShader() const { return m_shader; }
    void RequestShaderRecache();
    void RequestCursorRecache();

    // Each dispatches (MessageHandler::DispatchMessage) and answers whether a
    // receiver answered true; false when there is no receiver.
    bool SendMessageToParent(Message& message);
    // Every other child of the parent receives it.
    bool SendMessageToSiblings(Message& message);
    bool SendMessageToSelfAndSiblings(Message& message);
    bool SendMessageToChildren(Message& message);
    bool SendMessageToFirstChild(Message& message);
    bool SendMessageToLastChild(Message& message);
    // The sibling before (after) this one, wrapping around; this component
    // itself when it has none and wrapToSelf is set.
    bool SendMessageToPreviousSibling(bool wrapToSelf, Message& message);
    bool SendMessageToNextSibling(bool wrapToSelf, Message& message);

    // A focusable component's answer to the focus query: it wants the focus
    // unless a button other than the left one clicked it; no character data.
    void DefaultProcessQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                                  bool& needCharacterData);

    // Turns each message kind into a call of its handler and writes the
    // answer fields back; messages dispatched to another handler, on which
    // this component is a hook, go to HandleMessageAsHook.
    bool HandleMessage(Message& message) override;

    // ---- Virtual operations, slots 8 to 63 ---------------------------------------------
    virtual void OnAttachedChild(Component& child);
    virtual void OnDetachedChild(Component& child);
    virtual void OnAttachedToParent();
    virtual void OnDetachedFromParent();
    virtual void RecalcSize();
    virtual void RecalcLayout();
    virtual void UpdateGeometryCache();
    // Auto positioning of a top-level component.
    virtual void OnWindowResize(unsigned int width, unsigned int height);
    // Inside the half-open rectangle (0, 0) to the size.
    virtual bool HitTestSelf(const vec2& position) const;
    virtual eCommandArea HitTestCommandAreaSelf(const vec2& position);
    // Whether the shader found for the shader name will do; any, null included.
    virtual bool CheckShader(const BaseShader* shader) const;
    // Lets the cached shader draw the component.
    virtual void DrawSelf(Renderer& renderer);
    virtual bool CacheCursorHandles(Manager& manager);
    virtual void PostCacheCursorHandles();
    virtual void OnCursorListChanged(Manager& manager);
    virtual bool CacheShaderHandles(Manager& manager);
    virtual void PostCacheShaderHandles();
    virtual void OnShaderListChanged(Manager& manager);
    virtual bool HandleMessageAsHook(Message& message);
    virtual bool OnCommand(unsigned int commandID);
    virtual bool OnGeometryUpdateByManager(bool& confirm, eGeometryUpdateEvent event,
                                           eCommandArea area, eMouseButton button,
                                           const vec2& newPosition, const vec2& newSize);
    virtual bool OnActivate(bool byMouse, eMouseButton button, const vec2& position,
                            Component* clickedDescendant, bool& autoBringToFront,
                            bool& autoActivate);
    virtual bool OnDeactivate(bool byMouse);
    virtual bool OnMouseCapture(bool begin);
    virtual bool OnMouseEnterExit(bool enter, bool overDirect, const vec2& position);
    virtual bool OnMouseQueryCursor(const Cursor*& cursor, eCommandArea area, const vec2& position);
    virtual bool OnMouseMove(bool hover, double hoverTime, const vec2& position);
    virtual bool OnMouseWheel(MessageHandler* source, int delta, const vec2& position);
    virtual bool OnMouseWheel(int delta, const vec2& position);
    virtual bool OnMouseButton(MessageHandler* source, bool down, eMouseButton button,
                               bool doubleClick, unsigned int repeatCount, const vec2& position);
    virtual bool OnMouseButton(bool down, eMouseButton button, bool doubleClick,
                               unsigned int repeatCount, const vec2& position);
    virtual bool OnKeyboardQueryFocus(MessageHandler* source, bool byMouse, eMouseButton button,
                                      bool& wantFocus, bool& needCharacterData);
    virtual bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                                      bool& needCharacterData);
    virtual bool OnKeyboardFocus(MessageHandler* source, bool gotFocus);
    virtual bool OnKeyboardFocus(bool gotFocus);
    virtual bool OnKeyboardKey(MessageHandler* source, bool down, eKey key,
                               unsigned int repeatCount, char character);
    virtual bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character);
    virtual bool OnQueryToolTipParams(ToolTipParams& params);
    virtual bool OnMsgShow(bool show);
    virtual bool OnMsgShowChildren(bool show);
    virtual bool OnMsgShowDescendants(bool show);
    virtual bool OnMsgEnable(bool enable);
    virtual bool OnMsgFlags(unsigned int flags);
    virtual bool OnMsgFlagsOnOff(unsigned int flags, bool on);
    virtual bool OnMsgOnOff(bool on);
    virtual bool OnMsgSelect(bool select, unsigned int groupID);
    virtual bool OnMsgScroll(bool forward, eScrollDistance distance, int offset);
    virtual bool OnMsgPreCommandExecute(unsigned int commandID);
    virtual bool OnMsgSendCommand();
    // Each frame for components registered for time notification.
    virtual void OnTimeDelta(double seconds);
    // Only for components registered with Manager::SyncNotifyRegister.
    virtual void OnSyncObjectStates();
    virtual void OnChangedBranchVisible(bool branchVisible);
    virtual void OnChangedVisible();
    virtual void OnChangedEnabled();
    virtual void OnChangedFocused();
    virtual void OnChangedActive();
    virtual void OnChangedFlags();

private:
    void CopySettingsFrom(const Component& other);
    // SetVisible; false when a handler deleted this component meanwhile.
    bool ChangeVisible(bool visible);
    // The next or the previous sibling, wrapping around.
    bool SendMessageToNeighbour(bool next, bool wrapToSelf, Message& message);
    // The action on this component, then on its descendants in pre-order.
    template <typename Action>
    void ApplyToBranch(const Action& action);
    template <typename Action>
    void ApplyToChildren(const Action& action);
    template <typename Action>
    void ApplyToDescendants(const Action& action);

    static bool s_bDefaultEnableShaderHitTest;

    std::uint32_t m_layer = 0;
    Component* m_parent = nullptr;
    WalkableList<Component> m_children;
    // Beside the geometry and the flags, which every draw also reads of every
    // component shown: the fewer cache lines a frame touches, the faster.
    const BaseShader* m_shader = nullptr;
    vec2 m_absolutePosition = vec2::ZERO;
    vec2 m_position = vec2::ZERO;
    vec2 m_size = vec2::ONE;
    vec2 m_minSize = vec2::ZERO;
    vec2 m_maxSize = vec2::INFINITY;
    bool m_shaderHitTest;
    bool m_hitTestable = true;
    bool m_layoutDone = false;
    bool m_canDisable = false;
    bool m_canFocus = false;
    bool m_overlay = false;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_focused = false;
    bool m_active = false;
    bool m_mouseOver = false;
    bool m_mouseOverDirect = false;
    std::uint32_t m_flags = 0;
    eGeometryUpdateEvent m_activeGeomUpdateEvent = eGeometryUpdateEvent(0);
    eCommandArea m_activeGeomUpdateArea = e_ca_client;
    eAutoPosition m_autoPositionH = e_ap_keep_inside;
    eAutoPosition m_autoPositionV = e_ap_keep_inside;
    float m_autoOffsetH = 0.0f;
    float m_autoOffsetV = 0.0f;
    eCommandArea m_defaultCommandArea = e_ca_client;
    std::string m_clientAreaCursorName;
    const Cursor* m_clientAreaCursor = nullptr;
    std::string m_shaderName;
    std::string m_toolTipText;
    // The links that point to this component (componentlink.h); changing
    // them changes nothing of the component.
    friend class ComponentLinkBase;
    mutable ComponentLinkBase* m_links = nullptr;
};

} // namespace quillomard::gui
