// The GUI manager: the one manager of the process's components, shaders,
// cursors and drawing resources, its connections to the application, the
// input devices and the video renderer, and the per-frame dispatch and draw.
//
// Components, shaders and cursors announce themselves from their constructors
// and destructors; the manager owns only the tile textures and fonts handed
// to it, its null target, its application adapter and its fallback cursor.
// Notifications and setters record work; SyncObjectStates, which opens
// DispatchInputEvents and Draw, applies it in a fixed order. Every walk over a
// list of components, shaders, cursors or service providers tolerates
// handlers that create, delete or unregister objects meanwhile. Kernel thread
// only; no locks.
//
// The sources: manager.cpp (lifecycle, frame, settings, accessors),
// managerregistries.cpp (named resources, aliases, service providers),
// managerconnections.cpp (application, devices, renderer, re-cache passes),
// managercomponents.cpp (component lists, z-order, cycle queue),
// managertargets.cpp (activation, modal runs, capture, keyboard focus),
// managerkeyboard.cpp (keyboard dispatch), managermouse.cpp (mouse dispatch),
// managerhittest.cpp (hit tests and their caches) and managercommandmode.cpp
// (moving and resizing top-level components with the mouse).
#pragma once

#include "basetools/constructs.h"
#include "gui/walkablelist.h"
#include "mathtools/vector2.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace quillomard
{
class Application;
class HumanInterfaceDevice;
class Keyboard;
class Mouse;
class VideoRenderer;
enum eKey : std::uint32_t;
enum eKeyModifier : std::uint32_t;
enum eMouseButton : std::uint32_t;
} // namespace quillomard

namespace quillomard::gui
{

class BaseShader;
class Component;
class Cursor;
class Font;
class FontTexture;
class Message;
class MessageHandler;
class Renderer;
class TileTexture;
class VideoResourceUser;
enum eCommandArea : std::uint32_t;

class Manager
{
public:
    // The component every target that must not receive anything points to,
    // and the top-level component that stands for the application
    // (managertargets.h).
    class NullTarget;
    class ComponentToApplicationAdapter;

    // One hit of a hit test: the component, its depth along the visible path
    // from its root (root 0), and whether a descendant was hit too.
    struct HitRecord
    {
        Component* component = nullptr;
        std::int32_t depth = 0;
        bool hasHitDescendant = false;
    };
    // One entry of a hit test's walk stack; hitIndex is the record of the
    // component once hit, before that of its nearest hit ancestor (-1: none).
    struct DepthFirstPathMarkerHitTest
    {
        Component* component = nullptr;
        std::uint32_t nextChildIndex = 0;
        bool firstVisit = true;
        std::int32_t hitIndex = -1;
    };

    // ---- Lifecycle -------------------------------------------------------------
    Manager();
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // The debug variant reports a missing manager with
    // "quillomard::gui::Manager singleton is not created."; Instance then
    // throws InvalidUsageException in every variant, and InstancePtr answers
    // null.
    static Manager& Instance();
    static Manager* InstancePtr();
    // The manager or null, without the check of InstancePtr: for code that
    // may run after the manager has gone, such as destructors.
    static Manager* InstancePeek();

    // ---- Frame -----------------------------------------------------------------
    // Applies every change recorded since the last call, in a fixed order; a
    // call with nothing recorded rebuilds and allocates nothing. A failed
    // re-cache pass throws GUIException and keeps its work for the next call.
    void SyncObjectStates();
    // One input step: sync, time notifications, the end of a hidden modal
    // run, service providers, mouse, keyboard, service providers.
    void DispatchInputEvents();
    // Draws the draw list and the GUI cursor through the GUI renderer;
    // nothing but the sync without one.
    void Draw();

    // Every frame each registered object receives OnTimeDelta; registering
    // twice keeps one entry, unregistering removes it.
    void TimeNotifyRegister(Component& component, bool enable);
    void TimeNotifyRegister(BaseShader& shader, bool enable);
    void TimeNotifyRegister(Cursor& cursor, bool enable);
    // At the start of every sync (after the hierarchy changes and the window
    // size are applied, before the re-cache passes and the geometry pass) each
    // registered component receives OnSyncObjectStates: the place to apply
    // what other threads handed over, since nothing lays out or draws then.
    // Registering twice keeps one entry, unregistering removes it.
    void SyncNotifyRegister(Component& component, bool enable);

    // ---- Window ----------------------------------------------------------------
    // Never below 1 x 1; the application adapter covers the window.
    void OnWindowResize(unsigned int width, unsigned int height);
    unsigned int GetWindowWidth() const { return m_windowWidth; }
    unsigned int GetWindowHeight() const { return m_windowHeight; }
    vec2 GetWindowSize() const;

    // ---- Cursors shown -----------------------------------------------------------
    // The manager draws the active cursor itself.
    void ShowGUICursor(bool show) { m_showGUICursor = show; }
    bool IsShownGUICursor() const { return m_showGUICursor; }
    // The platform cursor over the window; hiding takes effect once the mouse
    // is (or comes) inside the window.
    void ShowSystemCursor(bool show);
    bool IsShownSystemCursor() const { return m_showSystemCursor; }

    // ---- Settings (negative times are stored as 0) --------------------------------
    void SetKeyboardRepeat(double delay, double interval);
    void GetKeyboardRepeat(double& delay, double& interval) const;
    void SetMouseRepeat(double delay, double interval);
    void GetMouseRepeat(double& delay, double& interval) const;
    void SetMouseDoubleClick(double time);
    void GetMouseDoubleClick(double& time) const;
    // KeyModifier_None asks for no modifier.
    void SetCycleQueueKeys(eKey key, eKeyModifier modifier, eKeyModifier reverseModifier);
    void GetCycleQueueKeys(eKey& key, eKeyModifier& modifier, eKeyModifier& reverseModifier) const;
    void SetCycleQueueProperties(bool cycleKeysEnabled, bool queueNewComponents,
                                 bool queueNewTopLevelComponents);
    void GetCycleQueueProperties(bool& cycleKeysEnabled, bool& queueNewComponents,
                                 bool& queueNewTopLevelComponents) const;
    void SetBehaviorOnWindowActivate(bool swallowClickAfterActivation,
                                     bool swallowClickAfterCreation);
    void GetBehaviorOnWindowActivate(bool& swallowClickAfterActivation,
                                     bool& swallowClickAfterCreation) const;
    // Whether the application adapter forwards messages to the application.
    void EnableApplicationMessageDispatch(bool enable);
    void ResetMouseHoverTime(double seconds);
    // The next input step hit-tests even when the mouse did not move.
    void ForceHitTestAtNextFrame() { m_forceHitTest = true; }

    // ---- Accessors ---------------------------------------------------------------
    VideoRenderer* GetVideoRenderer() const { return m_videoRenderer; }
    Renderer* GetGUIRenderer() const { return m_guiRenderer; }
    // Registry (name) order; null for an index out of range.
    unsigned int GetNumShaders() const { return static_cast<unsigned int>(m_shaders.size()); }
    const BaseShader* GetShader(unsigned int index) const;
    unsigned int GetNumCursors() const { return static_cast<unsigned int>(m_cursors.size()); }
    const Cursor* GetCursor(unsigned int index) const;
    // Back to front; null for an index out of range.
    unsigned int GetNumTopLevelComponents() const
    {
        return static_cast<unsigned int>(m_topLevel.size());
    }
    Component* GetTopLevelComponent(unsigned int index) const;
    // Never null.
    const Cursor* GetActiveCursor() const { return m_activeCursor; }
    Keyboard* GetKeyboard() const { return m_keyboard; }
    Mouse* GetMouse() const { return m_mouse; }
    // The keyboard's answers; a keyboard must be connected (without one the
    // debug variant reports it and the answer is false).
    bool IsKeyDown(eKey key) const;
    bool IsKeyDown() const;
    bool IsKeyUp(eKey key) const;
    bool IsKeyUp() const;
    bool IsKeyPressed(eKey key) const;
    bool IsKeyPressed() const;
    bool IsKeyModifierPressed(eKeyModifier modifier) const;
    bool IsKeyModifierPressed() const;
    // The mouse's answers; a mouse must be connected (without one the debug
    // variant reports it and the answer is false or 0).
    bool IsButtonDown(eMouseButton button) const;
    bool IsButtonDown() const;
    bool IsButtonUp(eMouseButton button) const;
    bool IsButtonUp() const;
    bool IsButtonPressed(eMouseButton button) const;
    bool IsButtonPressed() const;
    int GetMouseWheelDelta() const;
    // Window pixels; without a mouse, the position of the last dispatch.
    vec2 GetMousePosition() const;
    vec2 GetMousePositionDelta() const;
    double GetMouseHoverTime() const { return m_hoverTime; }
    // The component under the mouse at the last hit test, else the null target.
    Component* GetMouseOverTarget() const;
    bool IsMouseOverTargetApplication() const;
    Component* GetModalTarget() const { return m_modalTarget; }
    bool IsModalTargetApplication() const;
    bool IsRunningModal() const { return m_modalTarget != nullptr; }
    Component* GetMouseCaptureTarget() const { return m_mouseCaptureTarget; }
    bool IsMouseCapturedByApplication() const;
    bool IsMouseCaptured() const { return m_mouseCaptureTarget != nullptr; }
    Component* GetKeyboardFocusTarget() const { return m_keyboardFocusTarget; }
    bool IsKeyboardFocusTargetApplication() const;
    Component* GetCommandTarget() const { return m_commandTarget; }
    eCommandArea GetCommandArea() const { return m_commandArea; }
    bool IsCommandModeActive() const { return m_commandTarget != nullptr; }

    // ---- Input routing: activation, modal runs, capture, focus ---------------------
    // The Application forms act on the application adapter.
    // Top-level components only, and only while activation is enabled: ends
    // capture and command mode, deactivates every other component, activates
    // this one, shows it and offers it the keyboard focus.
    void ActivateTopLevel(Component& component, bool bringToFront);
    void ActivateApplication();
    // The first visible and active top-level component, back to front.
    Component* GetActiveTopLevel() const;
    bool IsApplicationActive() const;
    // Top-level components only; runs stack, each component once: running
    // one that is on the stack already moves it to the top.
    void RunModal(Component& component);
    // Only for the modal target; the previous run, if any, is activated again.
    void EndModal(Component& component);
    void RunModal(Application& application);
    void EndModal(Application& application);
    // Refused during command mode, outside the modal tree and while another
    // component holds the capture.
    bool RequestMouseCapture(Component& component);
    void ReleaseMouseCapture(Component& component);
    bool RequestMouseCapture(Application& application);
    void ReleaseMouseCapture(Application& application);
    // Refused outside the command-mode target's and the modal tree; true
    // otherwise, wherever the focus query then puts the focus.
    bool RequestKeyboardFocus(Component& component);
    void ReleaseKeyboardFocus(Component& component);
    bool RequestKeyboardFocus(Application& application);
    void BreakCommandMode();

    // ---- Tile textures and fonts: owned, found by name -----------------------------
    // Throws GUIException for an empty name, a null object or an object
    // registered under another name; a name in use gets the new object and the
    // old one is deleted. The AutoPtr forms give up their ownership only when
    // the registration succeeds.
    void RegisterTileTexture(const std::string& name, TileTexture* tileTexture);
    void RegisterTileTexture(const std::string& name, AutoPtr<TileTexture>& tileTexture);
    // Exactly that name (aliases are not resolved); nothing when absent.
    void UnregisterTileTexture(const std::string& name);
    void UnregisterAllTileTextures();
    // Ascending name order.
    void GetRegisteredTileTextureNames(std::vector<std::string>& names) const;
    // The first name (in name order) the object is registered under.
    bool IsRegisteredTileTexture(const TileTexture& tileTexture, std::string* name) const;
    // Null for an empty name; one alias level is resolved first.
    const TileTexture* GetTileTexture(const std::string& name) const;
    // An empty target changes nothing.
    void AddTileTextureAlias(const std::string& alias, const std::string& target);
    void ClearTileTextureAlias(const std::string& alias);
    void ClearAllTileTextureAliases();
    void GetTileTextureAliases(std::vector<std::string>& aliases) const;
    // True (and the target) when name is an alias, else false and name.
    bool ResolveTileTextureAlias(const std::string& name, std::string& resolved) const;
    // One line per name.
    void DumpRegisteredTileTextures(std::ostream& out, unsigned int indent) const;

    void RegisterFont(const std::string& name, Font* font);
    void RegisterFont(const std::string& name, AutoPtr<Font>& font);
    void RegisterFont(const std::string& name, AutoPtr<FontTexture>& font);
    void UnregisterFont(const std::string& name);
    void UnregisterAllFonts();
    void GetRegisteredFontNames(std::vector<std::string>& names) const;
    bool IsRegisteredFont(const Font& font, std::string* name) const;
    const Font* GetFont(const std::string& name) const;
    void AddFontAlias(const std::string& alias, const std::string& target);
    void ClearFontAlias(const std::string& alias);
    void ClearAllFontAliases();
    void GetFontAliases(std::vector<std::string>& aliases) const;
    bool ResolveFontAlias(const std::string& name, std::string& resolved) const;
    void DumpRegisteredFonts(std::ostream& out, unsigned int indent) const;

    // ---- Shaders and cursors: self-registered, sorted by name ----------------------
    void NotifyObjectCreateDelete(BaseShader& shader, bool created);
    void NotifyNameChanged(BaseShader& shader);
    // The first shader of exactly that name (aliases are not resolved).
    void DeleteShader(const std::string& name);
    void DeleteAllShaders();
    // The first registered shader of that name (one alias level resolved).
    const BaseShader* GetShader(const std::string& name) const;
    void AddShaderAlias(const std::string& alias, const std::string& target);
    void ClearShaderAlias(const std::string& alias);
    void ClearAllShaderAliases();
    void GetShaderAliases(std::vector<std::string>& aliases) const;
    bool ResolveShaderAlias(const std::string& name, std::string& resolved) const;
    // One line per shader: its name, or "[unnamed] @ " and its address.
    void DumpRegisteredShaders(std::ostream& out, unsigned int indent) const;

    void NotifyObjectCreateDelete(Cursor& cursor, bool created);
    void NotifyNameChanged(Cursor& cursor);
    void DeleteCursor(const std::string& name);
    void DeleteAllCursors();
    const Cursor* GetCursor(const std::string& name) const;
    void AddCursorAlias(const std::string& alias, const std::string& target);
    void ClearCursorAlias(const std::string& alias);
    void ClearAllCursorAliases();
    void GetCursorAliases(std::vector<std::string>& aliases) const;
    bool ResolveCursorAlias(const std::string& name, std::string& resolved) const;
    void DumpRegisteredCursors(std::ostream& out, unsigned int indent) const;
    // From the cursor class when the global cursor size or colour changed:
    // every cursor refreshes its caches at the next sync.
    void NotifyGlobalCursorParamsChanged() { m_cursorParamsChanged = true; }

    // ---- Service providers (id 0 is never a service) -------------------------------
    // A replaced provider is told first; every change is broadcast to the
    // components as Message_ServiceProviderChanged.
    bool RegisterServiceProvider(unsigned int serviceID, MessageHandler& handler);
    bool UnregisterServiceProvider(unsigned int serviceID, MessageHandler& handler);
    bool UnregisterServiceProvider(unsigned int serviceID);
    // Nobody is told, nothing is broadcast.
    void UnregisterAllServiceProviders() { m_serviceProviders.clear(); }
    MessageHandler* GetServiceProvider(unsigned int serviceID) const;
    bool SendMessageToServiceProvider(unsigned int serviceID, Message& message);

    // ---- Connections (the kernel reaches them through its bridges) -----------------
    // The application adapter forwards to the kernel's application (true) or
    // to nothing (false).
    void ConnectApplication(bool connect);
    // Active: the repeats start over, and the application takes the keyboard
    // focus when no component holds it.
    void NotifyApplicationWindowActive(bool active);
    void NotifyApplicationWindowCreated();
    // The first system keyboard and the first system mouse offered become the
    // manager's keyboard and mouse. Ending without one throws GUIException,
    // or warns while missing devices are tolerated.
    void BeginConnectHumanInterfaceDevices() {}
    void ConnectHumanInterfaceDevice(HumanInterfaceDevice& device);
    void EndConnectHumanInterfaceDevices();
    void DisconnectHumanInterfaceDevices();
    void SetTolerateMissingInputDevice(bool tolerate);
    bool GetTolerateMissingInputDevice() const { return m_tolerateMissingInputDevice; }
    // Attaches to the renderer's GUI renderer; every resource user is told.
    void ConnectVideoRenderer(VideoRenderer& renderer);
    void DisconnectVideoRenderer();
    // The kernel passes true around a reset of the video device; a renderer
    // whose resources are all managed keeps them across it.
    void CreateVideoResources(bool afterReset);
    void ReleaseVideoResources(bool beforeReset);

    // ---- Re-cache requests: carried out at the next sync ---------------------------
    // Each request counts: two requests re-cache twice.
    void RequestTileTextureRecache(VideoResourceUser& user);
    void RequestFontRecache(VideoResourceUser& user);
    void RequestShaderRecache(Component& component);
    void RequestCursorRecache(Component& component);

    // ---- Components: notifications, lists, z-order, geometry -----------------------
    // From the component's constructor (true) and destructor (false).
    void NotifyObjectCreateDelete(Component& component, bool created);
    // After the component was attached to or detached from a parent.
    void NotifyComponentHierarchyChanged(Component& component);
    void NotifyComponentLayerChanged(Component& component);
    void NotifyComponentOverlayChanged(Component& component);
    // False when the component was deleted meanwhile: hiding the active
    // top-level component activates the next one, whose handlers may delete it.
    [[nodiscard]] bool NotifyComponentVisibilityChanged(Component& component);
    // Deletes every top-level component with its tree.
    void DeleteAllComponents();
    // Top-level components only; anything else is left alone.
    void BringToFront(Component& component);
    void SendToBack(Component& component);
    // Swaps the two when front lies behind and both share a layer.
    void SetZOrder(Component& front, Component& behind);
    // The lazy rebuild: layer sort, then the all-components and draw lists.
    void UpdateComponentHierarchyChanges();
    void UpdateComponentLayers();
    void UpdateComponentQueues();
    // The component's top-level ancestor has its geometry updated at the next sync.
    void ReportDirtyGeometry(Component& component);
    void UpdateDirtyGeometry();
    void UpdateAllGeometry();
    // True while no video renderer is connected.
    bool IntersectsWindow(Component& component) const;
    // To every component of the all-components list, whatever they answer;
    // true when any answered true.
    bool BroadcastMessage(Message& message);
    void DumpComponentHierarchy(std::ostream& out, unsigned int indent, bool topLevelOnly,
                                bool withDepth, bool withDetails) const;
    void DumpCycleQueue(std::ostream& out, unsigned int indent) const;

    // ---- Cycle queue ---------------------------------------------------------------
    void CycleQueueClear();
    void CycleQueueInsert(Component& component);
    void CycleQueueRemove(Component& component);
    // Afterwards first precedes second, when both are queued.
    void CycleQueueOrder(Component& first, Component& second);
    void CycleQueueOrderToEnd(Component& component);
    void CycleQueueOrderToStart(Component& component);
    void CycleQueueInsert(Application& application);
    void CycleQueueRemove(Application& application);
    void CycleQueueOrder(Component& first, Application& second);
    void CycleQueueOrder(Application& first, Component& second);
    void CycleQueueOrderToEnd(Application& application);
    void CycleQueueOrderToStart(Application& application);
    // Activates the next (or previous) visible member after the active one.
    void CycleQueueActivate(bool forward);

private:
    friend class MessageHandler;

    struct BranchWalkMarker
    {
        Component* component;
        std::uint32_t nextChildIndex;
        bool firstVisit;
    };
    struct KeyEvent
    {
        eKey key;
        char character;
    };
    struct KeyRepeatState
    {
        eKey key;
        char character;
        std::uint32_t count;
        float lastRepeatTime;
        float heldTime;
    };
    struct MouseButtonEvents
    {
        std::uint32_t transitions;
        std::uint32_t downs;
        eMouseButton clickedButton;
        std::array<bool, 5> down;
        std::array<bool, 5> up;
    };
    struct MouseRepeatState
    {
        eMouseButton button;
        std::uint32_t count;
        float lastRepeatTime;
        float heldTime;
    };
    struct DoubleClickState
    {
        eMouseButton lastClickButton;
        bool pending;
        float timer;
    };
    static constexpr std::size_t kNumInternalCursors = 11;
    static constexpr std::size_t kNumKeys = 105;

    // ---- Frame (manager.cpp) --------------------------------------------------------
    void NotifyWindowResize();
    void NotifyTimeDelta();
    void NotifyServiceProvidersPreEventDispatch();
    void NotifyServiceProvidersPostEventDispatch();
    // Passes the state to the platform's cursor display counter only when it
    // changes, so the counter moves in pairs.
    void DisplaySystemCursor(bool show);

    // ---- Registries (managerregistries.cpp) -----------------------------------------
    // A handler being destroyed stops providing its services; nobody is told.
    static void ForgetServiceProvider(MessageHandler& handler);

    // ---- Component lists (managercomponents.cpp) -------------------------------------
    // To the front (the list's end) or the back of the top-level list.
    void MoveToEnd(Component& component, bool front);

    // ---- Connections, resources, re-cache passes (managerconnections.cpp) -------------
    void PrepareVideoRendererResources(bool allTileTextures, bool allFonts);
    void DoCreateVRRTileTextures(bool all);
    void DoCreateVRRFonts(bool all);
    void NotifyVideoRendererChanged();
    // A destroyed resource user leaves the lists of resource users.
    void ForgetResourceUser(VideoResourceUser& user);
    // Moves the pending entries (every user of the kind when all is set, which
    // it clears) to the list the pass walks; answers all as it was.
    template <typename T>
    bool TakePending(bool& all, WalkableList<T>& pending, WalkableList<T>& taken);
    // Every shader, every cursor (registry order), every component of the
    // all-components list.
    void CollectAllVRUsers(WalkableList<VideoResourceUser>& users);
    void VRUser_TileTextureListChanged();
    void VRUser_FontListChanged();
    void VRUser_CacheTileTextureHandles();
    void VRUser_CacheFontHandles();
    void VRUser_PostCacheTileTextureHandles();
    void VRUser_PostCacheFontHandles();
    void Component_ShaderListChanged();
    void Component_CacheShaderHandles();
    void Component_PostCacheShaderHandles();
    void Component_CursorListChanged();
    void Component_CacheCursorHandles();
    void Component_PostCacheCursorHandles();
    void Internal_InvalidateCursorHandles();
    void Internal_CacheCursorHandles();
    void DispatchGlobalCursorParams();

    // ---- Targets (managertargets.cpp) -----------------------------------------------
    void NotifyActivate(const WalkableList<Component>& components, bool byMouse,
                        const vec2& position);
    void NotifyDeactivate(const WalkableList<Component>& components, Component* except,
                          bool byMouse);
    void NotifyDeactivate(Component& component, bool byMouse);
    bool IsModalTargetDescendant(Component& component) const;
    void PushModalTarget(Component& component);
    void EndMouseCapture();
    void ChangeKeyboardFocusTarget(Component& candidate, bool byMouse, eMouseButton button);
    void SetupKeyboardForFocusTarget();

    // ---- Keyboard dispatch (managerkeyboard.cpp) ---------------------------------------
    void DispatchKeyboardEvents();
    // To the focus target, then up through its ancestors until one answers true.
    void NotifyKeyboardKey(eKey key, bool down, unsigned int repeatCount, char character);
    void ResetKeyboardRepeat();

    // ---- Mouse dispatch (managermouse.cpp) -----------------------------------------------
    void DispatchMouseEvents();
    // The button events of the sample. A button seen pressed at the last
    // dispatch that is no longer pressed counts as going up, also when the
    // device reports no release (a failed read clears a device's states).
    void ProcessMouseButtons();
    void ResetMouseButtonEvents();
    void ResetMouseRepeat();
    void ResetMouseDoubleClick();
    void NotifyMouseExit(const vec2& position);
    void NotifyMouseOver(const vec2& position);
    void ReportMouseOver(Component& component, bool over, bool direct, const vec2& position);
    void NotifyMouseMove(Component& component, const vec2& position);
    void NotifyMouseHover(Component& component, const vec2& position);
    // To the component, then up through its enabled ancestors until one
    // answers true.
    void NotifyMouseWheel(Component& component, const vec2& position);
    // To the mouse-button target only.
    void NotifyMouseButtons(const vec2& position);
    void InvalidateMouseClickedBranchCache();
    // Both clicked branches become the given one, as if it had been clicked
    // with the button (an activation's: its one top-level component).
    void SetupMouseClickedBranchCache(const WalkableList<Component>& branch, eMouseButton button);
    void ExtractMouseClickedBranch();
    void ExtractMouseClickedBranchDifferences();
    void DispatchMouseClickToBranches(const vec2& position);
    void EraseFromMouseClickedBranchCache(Component& component);
    // The answered cursor, else the standard cursor of the area.
    void SetupActiveCursor(Component& component, eCommandArea area, const vec2& position);

    // ---- Hit tests (managerhittest.cpp) ------------------------------------------------
    // The modal tree, or the front-most top-level tree with a hit; the null
    // target or the application adapter where nothing is hit.
    void HitTestCollect(const vec2& position, std::vector<HitRecord>& hits, HitRecord& top);
    void HitTestCollect(const vec2& position, std::vector<HitRecord>& hits, HitRecord& top,
                        Component& root, std::vector<HitRecord>& scratch,
                        std::vector<DepthFirstPathMarkerHitTest>& markers);
    void InvalidateHitTestCache();
    void ExtractHitRecordDifferences();
    void EraseFromHitTestCache(Component& component);
    void NullifyHitTestCache(HitRecord& record, Component& component);
    void NullifyHitTestCache(std::vector<HitRecord>& records, Component& component);

    // ---- Command mode (managercommandmode.cpp) ----------------------------------------
    // Asks the top-level component whether the press at the area moves or
    // resizes it, and starts when it agrees.
    void BeginCommandMode(Component& topLevel, eCommandArea area, const vec2& position);
    // One moving or resizing step towards the mouse position.
    void StepCommandMode(const vec2& position);
    void EndCommandMode();

    // ---- Members, in the order of their meaning ----------------------------------------
    // Tracking: constructed objects enter the manager's own lists.
    bool m_trackTopLevel = true;
    bool m_trackShaders = true;
    bool m_trackCursors = true;
    // Work for the next sync.
    bool m_layersChanged = false;
    bool m_hierarchyChanged = false;
    bool m_tileTexturesNeedResources = false;
    bool m_fontsNeedResources = false;
    bool m_tileTextureListChanged = false;
    bool m_fontListChanged = false;
    bool m_recacheAllTileTextures = false;
    bool m_recacheAllFonts = false;
    bool m_shaderListChanged = false;
    bool m_cursorListChanged = false;
    bool m_internalCursorsStale = true;
    bool m_cursorParamsChanged = false;
    bool m_allGeometryDirty = true;
    bool m_windowResized = true;
    WalkableList<VideoResourceUser> m_pendingTileTextures;
    WalkableList<VideoResourceUser> m_pendingFonts;
    WalkableList<Component> m_pendingShaders;
    WalkableList<Component> m_pendingCursors;
    // What the running passes took from the pending lists; requests made
    // meanwhile wait in the pending lists for the next sync.
    WalkableList<VideoResourceUser> m_cachingTileTextures;
    WalkableList<VideoResourceUser> m_cachingFonts;
    WalkableList<Component> m_cachingShaders;
    WalkableList<Component> m_cachingCursors;

    std::map<unsigned int, MessageHandler*> m_serviceProviders;
    AutoPtr<NullTarget> m_nullTarget;
    AutoPtr<ComponentToApplicationAdapter> m_applicationAdapter;

    // Component lists (managercomponents.cpp).
    WalkableList<Component> m_topLevel;
    WalkableList<Component> m_allComponents;
    WalkableList<Component> m_drawList;
    WalkableList<Component> m_dirtyGeometry;
    WalkableList<Component> m_updatingGeometry;
    WalkableList<Component> m_resizeNotification;
    WalkableList<Component> m_resizing;
    WalkableList<Component> m_cycleQueue;
    std::vector<Component*> m_overlayRoots;
    std::vector<BranchWalkMarker> m_walkStack;
    // Scratch of the hit test.
    std::vector<HitRecord> m_hitTestScratch;
    std::vector<DepthFirstPathMarkerHitTest> m_hitTestMarkers;
    // Scratch of the passes over every resource user.
    WalkableList<VideoResourceUser> m_allVRUsers;

    VideoRenderer* m_videoRenderer = nullptr;
    Renderer* m_guiRenderer = nullptr;
    bool m_videoResourcesCreated = false;
    bool m_managedResourcesOnly = false;
    std::uint32_t m_windowWidth = 1;
    std::uint32_t m_windowHeight = 1;

    // Registries (managerregistries.cpp).
    std::map<std::string, AutoPtr<TileTexture>> m_tileTextures;
    std::map<std::string, std::string> m_tileTextureAliases;
    std::map<std::string, AutoPtr<Font>> m_fonts;
    std::map<std::string, std::string> m_fontAliases;
    WalkableList<BaseShader> m_shaders;
    std::map<std::string, std::string> m_shaderAliases;
    WalkableList<Cursor> m_cursors;
    std::map<std::string, std::string> m_cursorAliases;
    std::vector<std::string> m_tileTexturesAwaitingResources;
    std::vector<std::string> m_fontsAwaitingResources;

    bool m_showGUICursor = false;
    bool m_showSystemCursor = true;
    bool m_systemCursorDisplayed = true;
    AutoPtr<Cursor> m_fallbackCursor;
    std::array<const Cursor*, kNumInternalCursors> m_internalCursors{};
    const Cursor* m_activeCursor = nullptr;

    bool m_tolerateMissingInputDevice = false;
    Keyboard* m_keyboard = nullptr;
    Mouse* m_mouse = nullptr;
    bool m_swallowClickAfterActivation = true;
    bool m_swallowClickAfterCreation = false;
    double m_keyboardRepeatDelay = 0.25;
    double m_keyboardRepeatInterval = 0.025;
    double m_mouseRepeatDelay = 0.25;
    double m_mouseRepeatInterval = 0.025;
    double m_doubleClickTime = 0.25;
    bool m_cycleKeysEnabled = true;
    bool m_queueNewComponents = true;
    bool m_queueNewTopLevelComponents = true;
    eKey m_cycleKey;
    eKeyModifier m_cycleModifier;
    eKeyModifier m_reverseModifier;

    WalkableList<Component> m_timeComponents;
    WalkableList<BaseShader> m_timeShaders;
    WalkableList<Cursor> m_timeCursors;
    WalkableList<Component> m_syncComponents;
    double m_frameTimeDelta = 0.0;
    double m_hoverTime = 0.0;

    // Input routing.
    Component* m_commandTarget = nullptr;
    eCommandArea m_commandArea;
    eMouseButton m_commandButton;
    vec2 m_commandStartMousePosition;
    vec2 m_commandStartPosition;
    vec2 m_commandStartSize;
    WalkableList<Component> m_modalStack;
    Component* m_modalTarget = nullptr;
    Component* m_mouseCaptureTarget = nullptr;
    Component* m_keyboardFocusTarget = nullptr;
    Component* m_mouseButtonTarget = nullptr;
    Component* m_focusRequestMarker = nullptr;
    vec2 m_lastMousePosition{-1.0f, -1.0f};
    bool m_mouseInside = false;
    bool m_swallowNextClick = false;
    bool m_forceHitTest = true;
    bool m_activationEnabled = true;
    bool m_characterData = false;
    KeyRepeatState m_keyRepeat{};
    std::array<KeyEvent, kNumKeys> m_keysDown{};
    std::uint32_t m_numKeysDown = 0;
    std::array<KeyEvent, kNumKeys> m_keysUp{};
    std::uint32_t m_numKeysUp = 0;
    MouseButtonEvents m_buttonEvents{};
    // The buttons and keys pressed when the dispatches last looked.
    std::array<bool, 5> m_buttonsPressed{};
    std::array<bool, kNumKeys> m_keysPressed{};
    MouseRepeatState m_mouseRepeat{};
    DoubleClickState m_doubleClick{};
    std::vector<HitRecord> m_currentHits;
    std::vector<HitRecord> m_previousHits;
    std::vector<HitRecord> m_leftHits;
    std::vector<HitRecord> m_enteredHits;
    HitRecord m_previousTopHit;
    HitRecord m_topHit;
    WalkableList<Component> m_previousClickedBranch;
    WalkableList<Component> m_currentClickedBranch;
    WalkableList<Component> m_deactivateList;
    WalkableList<Component> m_activateList;
    eMouseButton m_lastClickedButton;
};

// A font name as looks and widgets hold it: an empty name means no font
// (true), any other the font registered under it (false when none is).
inline bool FindFontByName(const Manager& manager, const std::string& name, const Font*& font)
{
    font = name.empty() ? nullptr : manager.GetFont(name);
    return name.empty() || font != nullptr;
}

} // namespace quillomard::gui
