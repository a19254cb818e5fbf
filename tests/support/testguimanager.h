// A stand-in for the GUI manager while the library has none: it defines the
// manager operations that components, cursors, shaders and the GUI tests use,
// with the manager's own rules for what they cover (the top-level and
// all-components lists, z-order, dirty geometry, the caching passes of the
// sync, mouse capture, keyboard focus without modal runs, shader, cursor and
// tile-texture look-ups without aliases, broadcasts and time notifications).
// No null target or application adapter: where the manager would name one of
// them, the stand-in names no component.
//
// It defines functions, so exactly one source file of a program includes it.
// Once the library defines the manager, the stand-in goes and the tests run
// against the real one.
#pragma once

#include "basetools/exception.h"
#include "basetools/singletonslot.h"
#include "framework/kernel.h"
#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui/cursor.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/rectangle.h"
#include "gui/tiletexture.h"
#include "gui/walkablelist.h"
#include "platform/typename.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

namespace quillomard::gui
{

namespace
{

// Holds the state behind the Manager methods defined below: one object, made by the manager's
// constructor, that they reach through TM(). Objects report their creation, deletion and changes
// to the Notify and Request methods, which mostly just set flags and queue pointers.
// SyncObjectStates then settles it all in a fixed order: component lists, tile textures, fonts,
// shaders, cursors, cursor caches and last the dirty geometry. DispatchInputEvents runs that sync
// and then passes on the frame time. Capture and focus act at once instead, sending their messages
// within the call. The lists hold plain pointers, so an object being deleted has to be taken out
// of each list it may be in.
struct TestManagerState
{
    // The three tracking flags are turned off while the manager itself deletes the objects of a
    // list, so that their deletion notices don't change the list being worked through.
    bool topLevelTracking = true;
    bool shaderTracking = true;
    bool cursorTracking = true;
    // Asks for a new sort by layer, which also rebuilds the list of all components;
    // hierarchyChanged asks for the rebuild alone.
    bool layersChanged = false;
    bool hierarchyChanged = false;
    bool shaderListChanged = false;
    bool cursorListChanged = false;
    bool cursorParamsChanged = false;

    // The pending lists hold those waiting for a handle look-up in the next sync. Each is emptied
    // once its whole pass has succeeded.
    WalkableList<VideoResourceUser> pendingTileTextures;
    WalkableList<VideoResourceUser> pendingFonts;
    WalkableList<Component> pendingShaders;
    WalkableList<Component> pendingCursors;

    // In z-order from back to front: the last element is the frontmost.
    WalkableList<Component> topLevel;
    // Each top-level component followed by its descendants, as of the last rebuild. A component
    // created since then isn't in it, and gets no broadcast, until the next sync.
    WalkableList<Component> all;
    // Holds top-level components only; see ReportDirtyGeometry.
    WalkableList<Component> dirtyGeometry;

    WalkableList<Component> timeComponents;
    WalkableList<BaseShader> timeShaders;
    WalkableList<Cursor> timeCursors;

    // Plain pointers, though the manager's destructor deletes the shaders and cursors still
    // listed. One deleted earlier leaves its list through NotifyObjectCreateDelete.
    std::vector<BaseShader*> shaders;
    std::vector<Cursor*> cursors;
    // Owns its textures: replacing or erasing an entry deletes the texture.
    std::map<std::string, std::unique_ptr<TileTexture>> tileTextures;

    VideoRenderer* videoRenderer = nullptr;
    unsigned int windowWidth = 1;
    unsigned int windowHeight = 1;
    // Neither target is owned. Deleting the component clears the pointer.
    Component* captureTarget = nullptr;
    Component* focusTarget = nullptr;
};

SingletonSlot<Manager> g_slot;
// Made by the manager's constructor, dropped by its destructor.
std::unique_ptr<TestManagerState> g_state;

// Valid only between the manager's constructor and the end of its destructor's deletions, as
// g_state is null otherwise and isn't checked.
TestManagerState& TM()
{
    return *g_state;
}

// A stable sort, so objects with equal names keep their order and FindByName keeps finding the
// same one of them.
template <typename T>
void SortByName(std::vector<T*>& objects)
{
    std::stable_sort(objects.begin(), objects.end(),
                     [](const T* a, const T* b) { return a->GetName() < b->GetName(); });
}

// Takes the pointer out of the list without deleting the object; one that isn't listed is ignored.
template <typename T>
void Forget(std::vector<T*>& objects, const T* object)
{
    const auto found = std::find(objects.begin(), objects.end(), object);
    if (found != objects.end())
        objects.erase(found);
}

// Returns the first match, or null. An empty name finds nothing, even if an object has an empty
// name. The linear search doesn't rely on the sorting, so it still works after an object was
// renamed in place.
template <typename T>
const T* FindByName(const std::vector<T*>& objects, const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (const T* object : objects)
    {
        if (object->GetName() == name)
            return object;
    }
    return nullptr;
}

// Names a user in error texts: a component by its path in the hierarchy, any other user by its
// type and address.
std::string Describe(VideoResourceUser& user)
{
    if (const auto* component = dynamic_cast<const Component*>(&user))
        return component->MakeHierarchyTrace("/");
    return FormatObjectName(platform::TypeName(typeid(user)), &user);
}

// Lists a parent before its children, depth first. If A has children B and C, and B has a child D,
// the order is A, B, D, C.
void AppendBranch(WalkableList<Component>& list, Component& root)
{
    list.PushBack(&root);
    for (unsigned int i = 0; i < root.GetNumChildren(); ++i)
        AppendBranch(list, root.GetChild(i));
}

} // namespace

// ---- Lifecycle ----------------------------------------------------------------------------

Manager::Manager()
{
    g_slot.Register(this);
    g_state = std::make_unique<TestManagerState>();
}

// Deletes what is left: components, then shaders, then cursors. The state is dropped only
// afterwards, because deletion notices arriving meanwhile still read it through TM().
Manager::~Manager()
{
    DeleteAllComponents();
    TM().shaderTracking = false;
    // Runs over a copy, so the loop doesn't depend on the member list staying unchanged while
    // destructors run.
    for (BaseShader* shader : std::vector<BaseShader*>(TM().shaders))
        delete shader;
    TM().shaders.clear();
    TM().cursorTracking = false;
    for (Cursor* cursor : std::vector<Cursor*>(TM().cursors))
        delete cursor;
    TM().cursors.clear();
    g_state.reset();
    g_slot.Unregister(this);
}

Manager& Manager::Instance()
{
    return g_slot.Get();
}

Manager* Manager::InstancePtr()
{
    return g_slot.GetPtr();
}

// ---- Frame ----------------------------------------------------------------------------------

void Manager::SyncObjectStates()
{
    TestManagerState& s = TM();
    // Must come first: the shader and cursor passes below may take their work from s.all, which
    // this brings up to date.
    UpdateComponentHierarchyChanges();
    // Runs one kind of look-up in two rounds: every pending user caches its handles, and only then
    // does each get its post call. A failed look-up throws before any post call and before the
    // list is cleared, so the next sync tries the same users again.
    const auto cachePass = [this](auto& pending, auto cache, auto post, const char* missing)
    {
        for (std::size_t i = 0; i < pending.size(); ++i)
        {
            if (!cache(*pending[i], *this))
                QM_THROW(GUIException, missing + Describe(*pending[i]));
        }
        for (std::size_t i = 0; i < pending.size(); ++i)
            post(*pending[i]);
        pending.Clear();
    };
    cachePass(
        s.pendingTileTextures,
        [](VideoResourceUser& u, Manager& m) { return u.CacheTileTextureHandles(m); },
        [](VideoResourceUser& u) { u.PostCacheTileTextureHandles(); },
        "Missing tile-texture for: ");
    cachePass(
        s.pendingFonts, [](VideoResourceUser& u, Manager& m) { return u.CacheFontHandles(m); },
        [](VideoResourceUser& u) { u.PostCacheFontHandles(); }, "Missing font for: ");
    // A shader made, deleted or renamed may change what any name resolves to, so every component
    // looks again. Otherwise only those that asked through RequestShaderRecache do.
    if (s.shaderListChanged)
        s.pendingShaders.Assign(s.all);
    cachePass(
        s.pendingShaders, [](Component& c, Manager& m) { return c.CacheShaderHandles(m); },
        [](Component& c) { c.PostCacheShaderHandles(); }, "Missing shader for: ");
    // Reset after the pass, so that when a missing shader throws, the next sync still goes through
    // all components. The cursor flag works likewise.
    s.shaderListChanged = false;
    if (s.cursorListChanged)
        s.pendingCursors.Assign(s.all);
    cachePass(
        s.pendingCursors, [](Component& c, Manager& m) { return c.CacheCursorHandles(m); },
        [](Component& c) { c.PostCacheCursorHandles(); }, "Missing cursor for: ");
    s.cursorListChanged = false;
    if (s.cursorParamsChanged)
    {
        // Reset before the loop, so a change reported during the updates is kept for the next
        // sync.
        s.cursorParamsChanged = false;
        for (Cursor* cursor : s.cursors)
        {
            cursor->UpdateColorCache();
            cursor->UpdateGeometryCache();
        }
    }
    UpdateDirtyGeometry();
}

void Manager::DispatchInputEvents()
{
    // If a look-up fails here, the exception leaves before any object is told of the time.
    SyncObjectStates();
    NotifyTimeDelta();
}

void Manager::NotifyTimeDelta()
{
    // Read once, so shaders, cursors and components, notified in that order, all get the same
    // step.
    const double delta = Kernel::Instance().GetFrameTimeDelta();
    WalkableList<BaseShader>::Walk shaders(TM().timeShaders);
    while (BaseShader* shader = shaders.Next())
        shader->OnTimeDelta(delta);
    WalkableList<Cursor>::Walk cursors(TM().timeCursors);
    while (Cursor* cursor = cursors.Next())
        cursor->OnTimeDelta(delta);
    WalkableList<Component>::Walk components(TM().timeComponents);
    while (Component* component = components.Next())
        component->OnTimeDelta(delta);
}

void Manager::TimeNotifyRegister(Component& component, bool enable)
{
    // Enabling twice leaves one entry, so the component is notified once per frame and a single
    // disable ends it.
    if (enable)
        TM().timeComponents.PushBackUnique(&component);
    else
        TM().timeComponents.Remove(&component);
}

void Manager::TimeNotifyRegister(BaseShader& shader, bool enable)
{
    if (enable)
        TM().timeShaders.PushBackUnique(&shader);
    else
        TM().timeShaders.Remove(&shader);
}

void Manager::TimeNotifyRegister(Cursor& cursor, bool enable)
{
    if (enable)
        TM().timeCursors.PushBackUnique(&cursor);
    else
        TM().timeCursors.Remove(&cursor);
}

// ---- Window, renderer -------------------------------------------------------------------------

void Manager::OnWindowResize(unsigned int width, unsigned int height)
{
    // Neither side gets below 1: a window reported as 0 x 600 is kept as 1 x 600.
    TM().windowWidth = std::max(width, 1u);
    TM().windowHeight = std::max(height, 1u);
}

unsigned int Manager::GetWindowWidth() const
{
    return TM().windowWidth;
}

unsigned int Manager::GetWindowHeight() const
{
    return TM().windowHeight;
}

vec2 Manager::GetWindowSize() const
{
    return vec2(static_cast<float>(TM().windowWidth), static_cast<float>(TM().windowHeight));
}

void Manager::ConnectVideoRenderer(VideoRenderer& renderer)
{
    // Only the address is kept, and its one use is in IntersectsWindow, which asks whether there
    // is a renderer at all.
    TM().videoRenderer = &renderer;
}

void Manager::DisconnectVideoRenderer()
{
    TM().videoRenderer = nullptr;
}

void Manager::ForceHitTestAtNextFrame() {}

// ---- Capture and focus
// ---------------------------------------------------------------------------

Component* Manager::GetModalTarget() const
{
    return nullptr;
}

Component* Manager::GetMouseCaptureTarget() const
{
    return TM().captureTarget;
}

bool Manager::IsMouseCaptured() const
{
    return TM().captureTarget != nullptr;
}

bool Manager::RequestMouseCapture(Component& component)
{
    // The first to ask keeps the capture. The holder asking again gets true without a second
    // message; any other component gets false until the capture is released.
    if (TM().captureTarget != nullptr)
        return TM().captureTarget == &component;
    // Set before the message goes out, so a handler that asks for the capture target already finds
    // this component.
    TM().captureTarget = &component;
    Message_MouseCapture begin(true);
    component.DispatchMessage(begin);
    return true;
}

void Manager::ReleaseMouseCapture(Component& component)
{
    if (TM().captureTarget != &component)
        return;
    // Sent while captureTarget still names the component; the capture counts as ended only after
    // the handler returns.
    Message_MouseCapture end(false);
    component.DispatchMessage(end);
    TM().captureTarget = nullptr;
}

Component* Manager::GetKeyboardFocusTarget() const
{
    return TM().focusTarget;
}

bool Manager::RequestKeyboardFocus(Component& candidate)
{
    TestManagerState& s = TM();
    if (&candidate == s.focusTarget)
        return true;
    Component* choice = nullptr;
    // Climbs from the candidate to the nearest enabled component that answers it wants the focus.
    // If a disabled button sits in a panel that wants it, the button is passed over without being
    // asked and the panel is chosen.
    for (Component* c = &candidate; c != nullptr && choice == nullptr; c = c->GetParent())
    {
        if (!c->IsEnabled())
            continue;
        Message_KeyboardQueryFocus query(false, eMouseButton(5), false, false);
        c->DispatchMessage(query);
        if (query.GetWantFocus())
            choice = c;
    }
    // When nobody wants the focus, it stays where it is if the candidate shares a top-level
    // ancestor with the current holder. Otherwise choice stays null and the holder loses the
    // focus.
    if (choice == nullptr && s.focusTarget != nullptr &&
        &candidate.GetTopLevelAncestor() == &s.focusTarget->GetTopLevelAncestor())
        choice = s.focusTarget;
    // Also covers the case where nobody had the focus and nobody wants it; no messages are sent.
    if (choice == s.focusTarget)
        return true;
    // The old holder is told first, while focusTarget still names it; the new one is told after
    // the pointer has moved.
    if (Component* old = s.focusTarget)
    {
        old->SetFocused(false);
        Message_KeyboardFocus lost(false);
        old->DispatchMessage(lost);
    }
    s.focusTarget = choice;
    if (choice != nullptr)
    {
        choice->SetFocused(true);
        Message_KeyboardFocus got(true);
        choice->DispatchMessage(got);
    }
    // Each path returns true, so the result doesn't tell whether the candidate itself got the
    // focus.
    return true;
}

void Manager::ReleaseKeyboardFocus(Component& component)
{
    // Only the holder can give the focus up. Afterwards no component has it; no parent or sibling
    // is chosen instead.
    if (TM().focusTarget != &component)
        return;
    component.SetFocused(false);
    Message_KeyboardFocus lost(false);
    component.DispatchMessage(lost);
    TM().focusTarget = nullptr;
}

// ---- Tile textures, fonts, shaders, cursors -----------------------------------------------------

void Manager::RegisterTileTexture(const std::string& name, TileTexture* tileTexture)
{
    // The manager takes ownership only in the last statement, so when a check throws, the texture
    // still belongs to the caller.
    if (name.empty())
        QM_THROW(GUIException, "Invalid argument: passed empty string for texture-name.");
    if (tileTexture == nullptr)
        QM_THROW(GUIException, "Invalid argument: passed null for texture-object.");
    // A texture held under two names would be deleted twice. Registering it again under its
    // present name is refused as well.
    for (const auto& [registeredName, registered] : TM().tileTextures)
    {
        if (registered.get() == tileTexture)
            QM_THROW(GUIException,
                     name + ": texture-object already registered under name: " + registeredName);
    }
    // Adds the entry, or deletes the texture registered under this name before and puts the new
    // one in its place.
    TM().tileTextures[name].reset(tileTexture);
}

void Manager::UnregisterTileTexture(const std::string& name)
{
    TM().tileTextures.erase(name);
}

const TileTexture* Manager::GetTileTexture(const std::string& name) const
{
    const auto found = TM().tileTextures.find(name);
    // Searching with find leaves the map unchanged for an unknown name, where operator[] would add
    // an empty entry.
    return found != TM().tileTextures.end() ? found->second.get() : nullptr;
}

const Font* Manager::GetFont(const std::string&) const
{
    return nullptr;
}

void Manager::NotifyObjectCreateDelete(BaseShader& shader, bool created)
{
    TestManagerState& s = TM();
    if (created)
    {
        if (s.shaderTracking)
        {
            s.shaders.push_back(&shader);
            SortByName(s.shaders);
        }
        // Queues the new shader for its first look-ups at the next sync, even if it never asks for
        // them.
        s.pendingTileTextures.PushBackUnique(&shader);
        s.pendingFonts.PushBackUnique(&shader);
    }
    else
    {
        if (s.shaderTracking)
            Forget(s.shaders, &shader);
        // A pointer left in one of these lists would be used after the shader is gone, at the next
        // sync or time notification.
        s.pendingTileTextures.Remove(&shader);
        s.pendingFonts.Remove(&shader);
        s.timeShaders.Remove(&shader);
    }
    // Set for creation and deletion alike: a new shader may satisfy a name, and a deleted one may
    // still be referred to by components.
    s.shaderListChanged = true;
}

void Manager::NotifyNameChanged(BaseShader&)
{
    TM().shaderListChanged = true;
}

const BaseShader* Manager::GetShader(const std::string& name) const
{
    return FindByName(TM().shaders, name);
}

void Manager::NotifyObjectCreateDelete(Cursor& cursor, bool created)
{
    TestManagerState& s = TM();
    if (created)
    {
        if (s.cursorTracking)
        {
            s.cursors.push_back(&cursor);
            SortByName(s.cursors);
        }
        s.pendingTileTextures.PushBackUnique(&cursor);
        s.pendingFonts.PushBackUnique(&cursor);
    }
    else
    {
        // Off while the manager's destructor deletes the cursors, which clears the list itself
        // afterwards.
        if (s.cursorTracking)
            Forget(s.cursors, &cursor);
        s.pendingTileTextures.Remove(&cursor);
        s.pendingFonts.Remove(&cursor);
        s.timeCursors.Remove(&cursor);
    }
    s.cursorListChanged = true;
}

void Manager::NotifyNameChanged(Cursor&)
{
    TM().cursorListChanged = true;
}

const Cursor* Manager::GetCursor(const std::string& name) const
{
    return FindByName(TM().cursors, name);
}

void Manager::NotifyGlobalCursorParamsChanged()
{
    TM().cursorParamsChanged = true;
}

void Manager::RequestTileTextureRecache(VideoResourceUser& user)
{
    // Only queues the user; the look-up, and any exception for a missing texture, comes in the
    // next sync.
    TM().pendingTileTextures.PushBack(&user);
}

void Manager::RequestFontRecache(VideoResourceUser& user)
{
    TM().pendingFonts.PushBack(&user);
}

void Manager::RequestShaderRecache(Component& component)
{
    TM().pendingShaders.PushBack(&component);
}

void Manager::RequestCursorRecache(Component& component)
{
    TM().pendingCursors.PushBack(&component);
}

// ---- Components
// --------------------------------------------------------------------------------------

void Manager::NotifyObjectCreateDelete(Component& component, bool created)
{
    TestManagerState& s = TM();
    s.layersChanged = true;
    s.hierarchyChanged = true;
    if (created)
    {
        // A new component counts as top-level at first. NotifyComponentHierarchyChanged takes it
        // off the list again if it is reported with a parent.
        if (s.topLevelTracking)
            s.topLevel.PushBackUnique(&component);
        s.pendingTileTextures.PushBackUnique(&component);
        s.pendingFonts.PushBackUnique(&component);
        ReportDirtyGeometry(component);
        return;
    }
    // From here on the component is being deleted, so it is removed from each list that may hold
    // it.
    if (s.topLevelTracking)
        s.topLevel.Remove(&component);
    s.timeComponents.Remove(&component);
    s.pendingTileTextures.Remove(&component);
    s.pendingFonts.Remove(&component);
    s.pendingShaders.Remove(&component);
    s.pendingCursors.Remove(&component);
    s.all.Remove(&component);
    s.dirtyGeometry.Remove(&component);
    // Capture and focus are dropped without the usual messages, as the component is on its way
    // out.
    if (s.captureTarget == &component)
        s.captureTarget = nullptr;
    if (s.focusTarget == &component)
        s.focusTarget = nullptr;
}

void Manager::NotifyComponentHierarchyChanged(Component& component)
{
    TestManagerState& s = TM();
    s.hierarchyChanged = true;
    if (s.topLevelTracking)
    {
        // Keeps the list in step with parenting: a component that lost its parent joins at the
        // front of the z-order, and one that gained a parent leaves.
        if (component.IsTopLevel())
            s.topLevel.PushBackUnique(&component);
        else
            s.topLevel.Remove(&component);
    }
    ReportDirtyGeometry(component);
}

void Manager::NotifyComponentLayerChanged(Component&)
{
    TM().layersChanged = true;
}

void Manager::NotifyComponentOverlayChanged(Component& component)
{
    TM().hierarchyChanged = true;
    ReportDirtyGeometry(component);
}

void Manager::NotifyComponentVisibilityChanged(Component& component)
{
    TM().hierarchyChanged = true;
    ReportDirtyGeometry(component);
}

void Manager::DeleteAllComponents()
{
    TestManagerState& s = TM();
    // With tracking on, each deletion notice would remove an element and shift the rest, and the
    // index would skip every second component. Off, the indices hold, and the list is cleared
    // after the loop.
    s.topLevelTracking = false;
    for (std::size_t i = 0; i < s.topLevel.size(); ++i)
        delete s.topLevel[i];
    s.topLevel.Clear();
    s.topLevelTracking = true;
}

unsigned int Manager::GetNumTopLevelComponents() const
{
    return static_cast<unsigned int>(TM().topLevel.size());
}

Component* Manager::GetTopLevelComponent(unsigned int index) const
{
    // The index must be below GetNumTopLevelComponents; it isn't checked here.
    return TM().topLevel[index];
}

void Manager::BringToFront(Component& component)
{
    WalkableList<Component>& list = TM().topLevel;
    if (!list.Contains(&component) || list.back() == &component)
        return;
    // Moving past a component of another layer breaks the order by layer, so a sort is requested.
    // With A and B in layer 0 and C in layer 1, bringing A to the front gives B, C, A, and the
    // next sync makes it B, A, C: A ends up frontmost within its own layer.
    if (list.back()->GetLayer() != component.GetLayer())
        TM().layersChanged = true;
    list.Remove(&component);
    list.PushBack(&component);
    TM().hierarchyChanged = true;
}

void Manager::SendToBack(Component& component)
{
    WalkableList<Component>& list = TM().topLevel;
    if (!list.Contains(&component) || list.front() == &component)
        return;
    // The mirror case: the next sort leaves the component rearmost within its own layer.
    if (list.front()->GetLayer() != component.GetLayer())
        TM().layersChanged = true;
    list.Remove(&component);
    list.Insert(0, &component);
    TM().hierarchyChanged = true;
}

void Manager::SetZOrder(Component& front, Component& behind)
{
    WalkableList<Component>& list = TM().topLevel;
    // Between layers the layer decides, and a swap would break the sorted order.
    if (front.GetLayer() != behind.GetLayer())
        return;
    const std::size_t frontIndex = list.IndexOf(&front);
    const std::size_t behindIndex = list.IndexOf(&behind);
    // An index not below the list's size means the component isn't top-level. A smaller index lies
    // further back, so the swap happens only when front is currently behind: front, X, behind
    // becomes behind, X, front, and X keeps its place.
    if (frontIndex < list.size() && behindIndex < list.size() && frontIndex < behindIndex)
    {
        list.Swap(frontIndex, behindIndex);
        TM().hierarchyChanged = true;
    }
}

void Manager::UpdateComponentHierarchyChanges()
{
    TestManagerState& s = TM();
    if (s.layersChanged)
    {
        s.layersChanged = false;
        // The sort changes the order of the roots, so the full list has to be rebuilt in this same
        // call.
        s.hierarchyChanged = true;
        // Stable, so components of one layer keep the z-order that BringToFront, SendToBack and
        // SetZOrder gave them.
        s.topLevel.StableSort([](const Component* a, const Component* b)
                              { return a->GetLayer() < b->GetLayer(); });
    }
    if (s.hierarchyChanged)
    {
        s.hierarchyChanged = false;
        s.all.Clear();
        for (Component* root : s.topLevel)
            AppendBranch(s.all, *root);
    }
}

void Manager::ReportDirtyGeometry(Component& component)
{
    // Records the top-level ancestor, once, so many changes within one window cost a single update
    // from its root.
    TM().dirtyGeometry.PushBackUnique(&component.GetTopLevelAncestor());
}

void Manager::UpdateDirtyGeometry()
{
    WalkableList<Component>::Walk walk(TM().dirtyGeometry);
    while (Component* component = walk.Next())
        component->UpdateGeometry(true);
    TM().dirtyGeometry.Clear();
}

bool Manager::IntersectsWindow(Component& component) const
{
    // Without a renderer, every component counts as visible, whatever its position.
    if (TM().videoRenderer == nullptr)
        return true;
    return Rectangle(vec2::ZERO, GetWindowSize())
        .Intersects(Rectangle(component.GetAbsolutePosition(), component.GetSize()));
}

bool Manager::BroadcastMessage(Message& message)
{
    bool any = false;
    WalkableList<Component>::Walk walk(TM().all);
    // DispatchMessage stands to the left of the ||, so each component in the list gets the message
    // even after another has handled it. With the operands swapped, the broadcast would stop at
    // the first that answers true.
    while (Component* component = walk.Next())
        any = component->DispatchMessage(message) || any;
    return any;
}

} // namespace quillomard::gui
