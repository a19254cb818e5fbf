// The manager's lifecycle, its frame operations, window size, time
// notifications, settings and accessors.
#include "gui/manager.h"

#include "basetools/exception.h"
#include "basetools/singletonslot.h"
#include "framework/kernel.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "framework/samplereadsentry.h"
#include "gui/baseshader.h"
#include "gui/cursor.h"
#include "gui/font.h"
#include "gui/managertargets.h"
#include "gui/messagehandler.h"
#include "gui/renderer.h"
#include "gui/tiletexture.h"
#include "mathtools/matrix44.h"
#include "mathtools/transformgenerators.h"
#include "platform/window/window.h"

#include <algorithm>
#include <type_traits>

namespace quillomard::gui
{

namespace
{

// Filled first in the constructor and emptied last in the destructor, so the manager can be found
// through it during both.
SingletonSlot<Manager> g_slot;

// Raises a negative time to zero: -0.5 becomes 0.0, while 0.25 stays as it is.
double NotNegative(double value)
{
    return std::max(value, 0.0);
}

// Undoes TakePending after a failed pass: the taken entries come first again,
// and the all flag is set when it was.
template <typename T>
void GiveBack(bool& all, bool wasAll, WalkableList<T>& pending, WalkableList<T>& taken)
{
    // The flag may have been set again while the pass ran, so the old value is merged in and does
    // not overwrite it.
    all = all || wasAll;
    // Requests made during the failed pass go behind the taken ones: with A and B taken and C
    // pending, the next sync finds A, B, C.
    for (T* entry : pending)
        taken.PushBack(entry);
    pending.Assign(taken);
    taken.Clear();
}

} // namespace

// ---- Lifecycle ------------------------------------------------------------------------------

Manager::Manager()
{
    g_slot.Register(this);

    // The manager's own objects stay out of its lists; their announcements
    // still queue them, and the recorded flags are reset below.
    m_trackTopLevel = false;
    m_trackShaders = false;
    m_trackCursors = false;
    m_nullTarget.Reset(new NullTarget);
    m_applicationAdapter.Reset(new ComponentToApplicationAdapter);
    m_fallbackCursor.Reset(
        new Cursor(std::string(), vec2::ZERO, vec2(16.0f, 16.0f), color4b::WHITE));
    // From here on, objects made by the application enter the lists; the three made above stay
    // reachable only through their own members.
    m_trackTopLevel = true;
    m_trackShaders = true;
    m_trackCursors = true;
    m_layersChanged = false;
    m_hierarchyChanged = false;
    m_tileTexturesNeedResources = false;
    m_fontsNeedResources = false;
    m_tileTextureListChanged = false;
    m_fontListChanged = false;
    m_recacheAllTileTextures = false;
    m_recacheAllFonts = false;
    m_shaderListChanged = false;
    m_cursorListChanged = false;
    // Unlike the flags reset above, this one starts set: the first sync then looks up the internal
    // cursor handles even when no cursor is pending.
    m_internalCursorsStale = true;
    m_cursorParamsChanged = false;
    // The first sync therefore updates the geometry of every top-level component. The resize flag
    // below makes the first sync that has a renderer tell all components the window size.
    m_allGeometryDirty = true;
    m_windowResized = true;

    // The active cursor and the two targets start at the manager's own objects and not at null, so
    // Draw can dereference the active cursor without a check.
    m_activeCursor = m_fallbackCursor.Get();
    m_keyboardFocusTarget = m_nullTarget.Get();
    m_mouseButtonTarget = m_nullTarget.Get();
    m_commandArea = e_ca_void;
    m_commandButton = eMouseButton(5);
    m_buttonEvents.clickedButton = eMouseButton(5);
    m_lastClickedButton = eMouseButton(5);

    SetKeyboardRepeat(0.25, 0.025);
    ResetKeyboardRepeat();
    SetMouseRepeat(0.25, 0.025);
    ResetMouseRepeat();
    SetMouseDoubleClick(0.25);
    ResetMouseDoubleClick();
    SetBehaviorOnWindowActivate(true, false);
    SetCycleQueueKeys(Key_GraveAccent, KeyModifier_None, KeyModifier_Shift);
    SetCycleQueueProperties(true, true, true);
    CycleQueueRemove(*m_nullTarget);
    Internal_InvalidateCursorHandles();
}

Manager::~Manager()
{
    // Gives the system cursor back when it was switched off. If it was never really hidden,
    // because the mouse stayed outside, DisplaySystemCursor sees no change and the platform is not
    // called.
    if (!m_showSystemCursor)
        ShowSystemCursor(true);
    DeleteAllComponents();
    DeleteAllShaders();
    DeleteAllCursors();
    // The manager's own objects are in none of the lists, so tracking goes off before they are
    // deleted, just as it was off while they were made.
    m_trackTopLevel = false;
    m_trackShaders = false;
    m_trackCursors = false;
    m_fallbackCursor.Delete();
    m_applicationAdapter.Delete();
    m_nullTarget.Delete();
    UnregisterAllFonts();
    UnregisterAllTileTextures();
    // Unregistering comes last, so that destructors run by the deletions above can still reach the
    // manager through the slot.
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

Manager* Manager::InstancePeek()
{
    return g_slot.Peek();
}

// ---- Frame ----------------------------------------------------------------------------------

// With the all flag set, every user of the kind is due (the resource users
// for tile textures and fonts, the components for shaders and cursors) and
// every top-level component's geometry. Answers the flag as it was.
template <typename T>
bool Manager::TakePending(bool& all, WalkableList<T>& pending, WalkableList<T>& taken)
{
    const bool wasAll = all;
    if (all)
    {
        // Shaders and cursors are cached by components, so those passes take the list of all
        // components; tile textures and fonts have other users too, which are collected
        // separately.
        if constexpr (std::is_same_v<T, Component>)
            pending.Assign(m_allComponents);
        else
            CollectAllVRUsers(pending);
        // A full recache may change what the layout was measured with, so the geometry step at the
        // end of the same sync covers every top-level component.
        m_allGeometryDirty = true;
        // Cleared before the pass runs, so that a list change during the pass sets it again and is
        // handled by the next sync.
        all = false;
    }
    taken.Assign(pending);
    pending.Clear();
    // The caller keeps this answer for GiveBack, which needs it to restore the flag after an
    // exception.
    return wasAll;
}

// Brings everything that was only flagged or queued since the last sync up to date, in order of
// dependence: resources, hierarchy and window size first, then textures and fonts, shaders,
// cursors, and geometry last, because the earlier steps may mark geometry dirty. Both
// DispatchInputEvents and Draw begin with it, and with nothing pending most steps are skipped.
void Manager::SyncObjectStates()
{
    PrepareVideoRendererResources(false, false);
    UpdateComponentHierarchyChanges();
    NotifyWindowResize();
    {
        // OnSyncObjectStates may register or remove components, which a Walk is made for and a
        // plain loop over the list would not survive.
        WalkableList<Component>::Walk walk(m_syncComponents);
        while (Component* component = walk.Next())
            component->OnSyncObjectStates();
    }

    if (m_tileTextureListChanged)
    {
        // Reset before the notification, so that a texture registered by one of the users told
        // here raises the flag again for the next sync. The font list below is treated the same
        // way.
        m_tileTextureListChanged = false;
        VRUser_TileTextureListChanged();
    }
    if (m_fontListChanged)
    {
        m_fontListChanged = false;
        VRUser_FontListChanged();
    }

    // Each pass walks the entries it took from its pending list, so requests
    // made while it runs wait for the next sync. Both cache passes run before
    // either post pass. A failed cache pass gives back what was taken (the
    // post passes did not run), so the next sync tries again.
    const bool tileTexturesDue = m_recacheAllTileTextures || !m_pendingTileTextures.empty();
    const bool fontsDue = m_recacheAllFonts || !m_pendingFonts.empty();
    bool allTileTextures = false;
    bool allFonts = false;
    try
    {
        if (tileTexturesDue)
        {
            allTileTextures =
                TakePending(m_recacheAllTileTextures, m_pendingTileTextures, m_cachingTileTextures);
            VRUser_CacheTileTextureHandles();
        }
        if (fontsDue)
        {
            allFonts = TakePending(m_recacheAllFonts, m_pendingFonts, m_cachingFonts);
            VRUser_CacheFontHandles();
        }
    }
    catch (...)
    {
        GiveBack(m_recacheAllTileTextures, allTileTextures, m_pendingTileTextures,
                 m_cachingTileTextures);
        // When the tile-texture pass threw, no fonts were taken yet: allFonts is still false and
        // the taken list, emptied after each finished pass, adds nothing, so the pending fonts
        // stay as they were.
        GiveBack(m_recacheAllFonts, allFonts, m_pendingFonts, m_cachingFonts);
        throw;
    }
    if (tileTexturesDue)
    {
        VRUser_PostCacheTileTextureHandles();
        m_cachingTileTextures.Clear();
    }
    if (fontsDue)
    {
        VRUser_PostCacheFontHandles();
        m_cachingFonts.Clear();
    }

    // One flag serves two purposes here: it triggers the list notification and then acts as the
    // all flag of TakePending, which clears it. After a failed cache pass GiveBack sets it again,
    // so the next sync repeats the notification as well.
    if (m_shaderListChanged)
        Component_ShaderListChanged();
    if (m_shaderListChanged || !m_pendingShaders.empty())
    {
        const bool all = TakePending(m_shaderListChanged, m_pendingShaders, m_cachingShaders);
        try
        {
            Component_CacheShaderHandles();
        }
        catch (...)
        {
            GiveBack(m_shaderListChanged, all, m_pendingShaders, m_cachingShaders);
            throw;
        }
        Component_PostCacheShaderHandles();
        m_cachingShaders.Clear();
    }

    if (m_cursorListChanged)
        Component_CursorListChanged();
    if (m_cursorListChanged || !m_pendingCursors.empty())
    {
        // The manager's own cursor handles are looked up again after any cursor pass. Setting the
        // flag before the pass keeps that request alive if the pass throws.
        m_internalCursorsStale = true;
        const bool all = TakePending(m_cursorListChanged, m_pendingCursors, m_cachingCursors);
        try
        {
            Component_CacheCursorHandles();
        }
        catch (...)
        {
            GiveBack(m_cursorListChanged, all, m_pendingCursors, m_cachingCursors);
            throw;
        }
        Component_PostCacheCursorHandles();
        m_cachingCursors.Clear();
    }
    if (m_internalCursorsStale)
    {
        m_internalCursorsStale = false;
        Internal_CacheCursorHandles();
    }
    if (m_cursorParamsChanged)
    {
        // A change of the global cursor parameters also marks all geometry dirty, which has to
        // happen before the geometry step below reads that flag.
        m_cursorParamsChanged = false;
        m_allGeometryDirty = true;
        DispatchGlobalCursorParams();
    }

    if (m_allGeometryDirty)
    {
        m_allGeometryDirty = false;
        // Replaces the components queued one by one with the full top-level list.
        m_dirtyGeometry.Assign(m_topLevel);
    }
    UpdateDirtyGeometry();
}

void Manager::DispatchInputEvents()
{
    // Events must be dispatched against the current hierarchy and geometry, so the sync comes
    // before any input is read. Time notifications follow it and precede the events, so handlers
    // already see this frame's time delta.
    SyncObjectStates();
    m_frameTimeDelta = Kernel::Instance().GetFrameTimeDelta();
    NotifyTimeDelta();
    // A component hidden while modal would otherwise keep the input to itself, so its modal state
    // ends before the events go out.
    if (m_modalTarget != nullptr && !m_modalTarget->IsVisible())
        EndModal(*m_modalTarget);
    NotifyServiceProvidersPreEventDispatch();
    if (m_mouse != nullptr)
    {
        // The sentry lives until the end of the block and so spans the whole mouse dispatch; the
        // keyboard gets its own afterwards.
        AsyncSampleReadSentry sentry(*m_mouse, true);
        DispatchMouseEvents();
    }
    if (m_keyboard != nullptr)
    {
        AsyncSampleReadSentry sentry(*m_keyboard, true);
        DispatchKeyboardEvents();
    }
    NotifyServiceProvidersPostEventDispatch();
}

void Manager::Draw()
{
    SyncObjectStates();
    if (m_guiRenderer == nullptr)
        return;
    Renderer& renderer = *m_guiRenderer;
    // Draw may be called inside a Begin/End pair that the caller opened. Only a pair opened here
    // is closed here, so the caller's pair stays open.
    const bool opened = !renderer.IsInsideBeginEnd();
    if (opened)
        renderer.Begin();
    mat4 saved;
    renderer.GetTransform(saved);
    // Each component's transform is a translation in the plane: from one to
    // the next only the offset (x and y of the VM matrix's last row) changes.
    mat4 translation;
    GenerateTranslateVM(translation, 0.0f, 0.0f, 0.0f);
    // A component's drawing may reach the application (interleaved areas),
    // which may change the trees: the walk keeps to the living.
    WalkableList<Component>::Walk walk(m_drawList);
    while (Component* component = walk.Next())
    {
        const vec2& at = component->GetAbsolutePosition();
        translation[3u][0] = at.x;
        translation[3u][1] = at.y;
        renderer.SetTransform(translation);
        component->DrawSelf(renderer);
    }
    // The GUI cursor is drawn after all components and so lies on top of them. It also appears
    // with m_showGUICursor off when the mouse cannot display the system cursor, since the user
    // would have no pointer otherwise.
    if (m_mouse != nullptr && m_mouse->IsPositionInsideAppWindowClientArea() &&
        (m_showGUICursor || !m_mouse->CanDisplaySystemCursor()))
    {
        // Cursors are handed out read-only; drawing may refresh a cursor's own
        // caches, and every cursor is a modifiable object.
        Cursor& cursor = const_cast<Cursor&>(*m_activeCursor);
        // The hot spot is a fraction of the cursor's size, not a pixel offset: hot spot (0.5, 0.5)
        // at size 16 x 16 gives (8, 8), so with the mouse at (100, 50) the cursor's corner is
        // drawn at (92, 42).
        const vec2 offset = cursor.GetHotSpot() * cursor.GetActiveSize();
        const vec2 at = GetMousePosition() - offset;
        GenerateTranslateVM(translation, at.x, at.y, 0.0f);
        renderer.SetTransform(translation);
        cursor.DrawSelf(renderer);
    }
    // The caller's transform was replaced for every component and for the cursor, so it is put
    // back before End.
    renderer.SetTransform(saved);
    if (opened)
        renderer.End();
}

// Components made or a resize made while the walk runs wait for the next sync.
void Manager::NotifyWindowResize()
{
    // Without a renderer nothing is cleared, so the notification stays due until a sync finds one.
    if (m_guiRenderer == nullptr)
        return;
    if (m_windowResized)
    {
        m_windowResized = false;
        // After a real resize everyone is told; otherwise the list holds just the components
        // queued on their own, such as new ones that have not heard the size yet.
        m_resizeNotification.Assign(m_allComponents);
    }
    // Most syncs have nobody to tell; an empty list being walked by an
    // earlier pass has nothing left for it either.
    if (m_resizeNotification.empty() && m_resizing.empty())
        return;
    m_resizing.Assign(m_resizeNotification);
    // Emptied before the walk, so that components queued by an OnWindowResize call are kept for
    // the next sync and not wiped afterwards.
    m_resizeNotification.Clear();
    WalkableList<Component>::Walk walk(m_resizing);
    while (Component* component = walk.Next())
        component->OnWindowResize(m_windowWidth, m_windowHeight);
    m_resizing.Clear();
}

// ---- Time notifications -------------------------------------------------------------------------

namespace
{

template <typename T>
void Register(WalkableList<T>& list, T& object, bool enable)
{
    // Enabling an object twice leaves a single entry, so it is notified once per pass and a single
    // disable removes it.
    if (enable)
        list.PushBackUnique(&object);
    else
        list.Remove(&object);
}

} // namespace

void Manager::TimeNotifyRegister(Component& component, bool enable)
{
    Register(m_timeComponents, component, enable);
}

void Manager::TimeNotifyRegister(BaseShader& shader, bool enable)
{
    Register(m_timeShaders, shader, enable);
}

void Manager::TimeNotifyRegister(Cursor& cursor, bool enable)
{
    Register(m_timeCursors, cursor, enable);
}

void Manager::SyncNotifyRegister(Component& component, bool enable)
{
    Register(m_syncComponents, component, enable);
}

void Manager::NotifyTimeDelta()
{
    // The three lists hold different types, so the generic lambda takes the Walk type from the
    // list it is given. Shaders and cursors are told before the components that use them.
    const auto tell = [this](const auto& list)
    {
        if (list.empty())
            return;
        typename std::remove_cvref_t<decltype(list)>::Walk walk(list);
        while (auto* object = walk.Next())
            object->OnTimeDelta(m_frameTimeDelta);
    };
    tell(m_timeShaders);
    tell(m_timeCursors);
    tell(m_timeComponents);
}

// ---- Window and cursors shown -------------------------------------------------------------------

void Manager::OnWindowResize(unsigned int width, unsigned int height)
{
    // A window of 0 x 0 is recorded as 1 x 1, so the size handed to components is never zero and
    // they can divide by it.
    m_windowWidth = std::max(width, 1u);
    m_windowHeight = std::max(height, 1u);
    // The application adapter always covers the whole window, so it is resized at once, while the
    // other components hear of the new size at the next sync.
    m_applicationAdapter->SetPosition(vec2::ZERO);
    m_applicationAdapter->SetSize(GetWindowSize());
    m_applicationAdapter->UpdateGeometry(true);
    m_windowResized = true;
    m_allGeometryDirty = true;
}

vec2 Manager::GetWindowSize() const
{
    return vec2(static_cast<float>(m_windowWidth), static_cast<float>(m_windowHeight));
}

void Manager::ShowSystemCursor(bool show)
{
    m_showSystemCursor = show;
    // Showing takes effect at once, but hiding waits unless the mouse is inside: outside the
    // window only the setting is recorded and the system cursor stays visible.
    if (show || m_mouseInside)
        DisplaySystemCursor(show);
}

void Manager::DisplaySystemCursor(bool show)
{
    // Passes on changes only, so hiding twice in a row reaches the platform once and a single show
    // undoes it.
    if (show == m_systemCursorDisplayed)
        return;
    m_systemCursorDisplayed = show;
    platform::ShowCursor(show);
}

// ---- Settings
// -------------------------------------------------------------------------------------

void Manager::SetKeyboardRepeat(double delay, double interval)
{
    // Negative times are accepted and stored as zero, so the getter may answer a different value
    // than was set. The mouse repeat, double-click and hover times follow the same rule.
    m_keyboardRepeatDelay = NotNegative(delay);
    m_keyboardRepeatInterval = NotNegative(interval);
}

void Manager::GetKeyboardRepeat(double& delay, double& interval) const
{
    delay = m_keyboardRepeatDelay;
    interval = m_keyboardRepeatInterval;
}

void Manager::SetMouseRepeat(double delay, double interval)
{
    m_mouseRepeatDelay = NotNegative(delay);
    m_mouseRepeatInterval = NotNegative(interval);
}

void Manager::GetMouseRepeat(double& delay, double& interval) const
{
    delay = m_mouseRepeatDelay;
    interval = m_mouseRepeatInterval;
}

void Manager::SetMouseDoubleClick(double time)
{
    m_doubleClickTime = NotNegative(time);
}

void Manager::GetMouseDoubleClick(double& time) const
{
    time = m_doubleClickTime;
}

void Manager::SetCycleQueueKeys(eKey key, eKeyModifier modifier, eKeyModifier reverseModifier)
{
    m_cycleKey = key;
    m_cycleModifier = modifier;
    m_reverseModifier = reverseModifier;
}

void Manager::GetCycleQueueKeys(eKey& key, eKeyModifier& modifier,
                                eKeyModifier& reverseModifier) const
{
    key = m_cycleKey;
    modifier = m_cycleModifier;
    reverseModifier = m_reverseModifier;
}

void Manager::SetCycleQueueProperties(bool cycleKeysEnabled, bool queueNewComponents,
                                      bool queueNewTopLevelComponents)
{
    m_cycleKeysEnabled = cycleKeysEnabled;
    m_queueNewComponents = queueNewComponents;
    m_queueNewTopLevelComponents = queueNewTopLevelComponents;
}

void Manager::GetCycleQueueProperties(bool& cycleKeysEnabled, bool& queueNewComponents,
                                      bool& queueNewTopLevelComponents) const
{
    cycleKeysEnabled = m_cycleKeysEnabled;
    queueNewComponents = m_queueNewComponents;
    queueNewTopLevelComponents = m_queueNewTopLevelComponents;
}

void Manager::SetBehaviorOnWindowActivate(bool swallowClickAfterActivation,
                                          bool swallowClickAfterCreation)
{
    m_swallowClickAfterActivation = swallowClickAfterActivation;
    m_swallowClickAfterCreation = swallowClickAfterCreation;
}

void Manager::GetBehaviorOnWindowActivate(bool& swallowClickAfterActivation,
                                          bool& swallowClickAfterCreation) const
{
    swallowClickAfterActivation = m_swallowClickAfterActivation;
    swallowClickAfterCreation = m_swallowClickAfterCreation;
}

void Manager::EnableApplicationMessageDispatch(bool enable)
{
    m_applicationAdapter->EnableApplicationDispatch(enable);
}

void Manager::ResetMouseHoverTime(double seconds)
{
    // The hover time restarts from the given value, which need not be zero.
    m_hoverTime = NotNegative(seconds);
}

// ---- Accessors
// ------------------------------------------------------------------------------------

namespace
{

// Indexes come from callers that cannot know the list (console commands): one
// out of range answers null.
template <typename T>
T* EntryOrNull(const WalkableList<T>& list, unsigned int index)
{
    // The index is unsigned, so a caller's -1 arrives as a huge number and answers null like any
    // other index past the end.
    return index < list.size() ? list[index] : nullptr;
}

} // namespace

const BaseShader* Manager::GetShader(unsigned int index) const
{
    return EntryOrNull(m_shaders, index);
}

const Cursor* Manager::GetCursor(unsigned int index) const
{
    return EntryOrNull(m_cursors, index);
}

Component* Manager::GetTopLevelComponent(unsigned int index) const
{
    return EntryOrNull(m_topLevel, index);
}

namespace
{

// The device's answer for a code it has, else false (the debug variant
// reports a missing device).
template <typename Device, typename Code, typename Read>
auto AskDevice(const Device* device, Code code, unsigned int numCodes, Read read)
    -> decltype(read(*device, code))
{
    ASSERT(device != nullptr, "gui-manager: no input device connected.");
    // The cast turns a negative code into a large one, so one comparison rejects both ends of the
    // range. The empty braces give the zero value of the answer's type, which is false for a bool.
    if (device == nullptr || static_cast<unsigned int>(code) >= numCodes)
        return {};
    return read(*device, code);
}

// The variant for questions without a code. Its answer type follows the callable, so without a
// device a bool query gives false and the wheel delta gives 0.
template <typename Device, typename Read>
auto AskDevice(const Device* device, Read read) -> decltype(read(*device))
{
    ASSERT(device != nullptr, "gui-manager: no input device connected.");
    if (device == nullptr)
        return {};
    return read(*device);
}

} // namespace

bool Manager::IsKeyDown(eKey key) const
{
    // The keyboard answers a number for a single key; the comparison reduces it to a bool, which
    // also makes the no-device answer false.
    return AskDevice(m_keyboard, key, kNumKeyCodes,
                     [](const Keyboard& k, eKey c) { return k.KeyDown(c) != 0; });
}

bool Manager::IsKeyDown() const
{
    return AskDevice(m_keyboard, [](const Keyboard& k) { return k.KeyDown(); });
}

bool Manager::IsKeyUp(eKey key) const
{
    return AskDevice(m_keyboard, key, kNumKeyCodes,
                     [](const Keyboard& k, eKey c) { return k.KeyUp(c) != 0; });
}

bool Manager::IsKeyUp() const
{
    return AskDevice(m_keyboard, [](const Keyboard& k) { return k.KeyUp(); });
}

bool Manager::IsKeyPressed(eKey key) const
{
    return AskDevice(m_keyboard, key, kNumKeyCodes,
                     [](const Keyboard& k, eKey c) { return k.KeyPressed(c) != 0; });
}

bool Manager::IsKeyPressed() const
{
    return AskDevice(m_keyboard, [](const Keyboard& k) { return k.KeyPressed(); });
}

bool Manager::IsKeyModifierPressed(eKeyModifier modifier) const
{
    // KeyModifier_None serves as the limit here, so asking for it, or for a code above it, answers
    // false without reaching the keyboard.
    return AskDevice(m_keyboard, modifier, KeyModifier_None,
                     [](const Keyboard& k, eKeyModifier c)
                     { return k.KeyModifierPressed(c) != 0; });
}

bool Manager::IsKeyModifierPressed() const
{
    return AskDevice(m_keyboard, [](const Keyboard& k) { return k.KeyModifierPressed(); });
}

bool Manager::IsButtonDown(eMouseButton button) const
{
    return AskDevice(m_mouse, button, kNumMouseButtonCodes,
                     [](const Mouse& m, eMouseButton c) { return m.ButtonDown(c) != 0; });
}

bool Manager::IsButtonDown() const
{
    return AskDevice(m_mouse, [](const Mouse& m) { return m.ButtonDown(); });
}

bool Manager::IsButtonUp(eMouseButton button) const
{
    return AskDevice(m_mouse, button, kNumMouseButtonCodes,
                     [](const Mouse& m, eMouseButton c) { return m.ButtonUp(c) != 0; });
}

bool Manager::IsButtonUp() const
{
    return AskDevice(m_mouse, [](const Mouse& m) { return m.ButtonUp(); });
}

bool Manager::IsButtonPressed(eMouseButton button) const
{
    return AskDevice(m_mouse, button, kNumMouseButtonCodes,
                     [](const Mouse& m, eMouseButton c) { return m.ButtonPressed(c) != 0; });
}

bool Manager::IsButtonPressed() const
{
    return AskDevice(m_mouse, [](const Mouse& m) { return m.ButtonPressed(); });
}

int Manager::GetMouseWheelDelta() const
{
    return AskDevice(m_mouse, [](const Mouse& m) { return m.GetDeltaWheel(); });
}

vec2 Manager::GetMousePosition() const
{
    // Without a mouse the last recorded position stands in, which also makes GetMousePositionDelta
    // answer zero in that case.
    if (m_mouse == nullptr)
        return m_lastMousePosition;
    return vec2(static_cast<float>(m_mouse->GetPositionX()),
                static_cast<float>(m_mouse->GetPositionY()));
}

vec2 Manager::GetMousePositionDelta() const
{
    return GetMousePosition() - m_lastMousePosition;
}

Component* Manager::GetMouseOverTarget() const
{
    // With nothing under the mouse the null target is returned, so callers get an object they can
    // use and need no null check.
    return m_topHit.component != nullptr ? m_topHit.component : m_nullTarget.Get();
}

bool Manager::IsMouseOverTargetApplication() const
{
    return GetMouseOverTarget() == m_applicationAdapter.Get();
}

bool Manager::IsModalTargetApplication() const
{
    // With no modal target the pointer is null and never equals the adapter, so the answer is
    // false. The capture query below works the same way.
    return m_modalTarget == m_applicationAdapter.Get();
}

bool Manager::IsMouseCapturedByApplication() const
{
    return m_mouseCaptureTarget == m_applicationAdapter.Get();
}

bool Manager::IsKeyboardFocusTargetApplication() const
{
    return m_keyboardFocusTarget == m_applicationAdapter.Get();
}

} // namespace quillomard::gui
