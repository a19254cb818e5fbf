// The GUI manager: the one manager of the process's components, shaders,
// cursors and drawing resources, its connections to the application, the
// input devices and the video renderer, and the per-frame dispatch and draw.
//
// Components, shaders and cursors announce themselves from their constructors
// and destructors; the manager owns only the tile textures and fonts handed
// to it. Notifications and setters record work; SyncObjectStates, which opens
// DispatchInputEvents and Draw, applies it. Kernel thread only; no locks.
//
// The operations marked QM_GUI_MANAGER_LINK are the ones the library's own
// components, cursors and shaders call. Until the manager's definitions are
// part of the library, the library refers to them weakly: programs that make
// no GUI objects link and run without them, and the GUI tests link a test
// manager (tests/support/testguimanager.h) that defines what they use.
#pragma once

#include "mathtools/vector2.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#define QM_GUI_MANAGER_LINK __attribute__((weak))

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
template <typename T>
class AutoPtr;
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
    // and the top-level component that stands for the application.
    class NullTarget;
    class ComponentToApplicationAdapter;

    // ---- Lifecycle -------------------------------------------------------------
    QM_GUI_MANAGER_LINK Manager();
    QM_GUI_MANAGER_LINK ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // The debug variant reports a missing manager with
    // "quillomard::gui::Manager singleton is not created."; Instance then
    // throws InvalidUsageException in every variant (a SingletonSlot), and
    // InstancePtr answers null.
    QM_GUI_MANAGER_LINK static Manager& Instance();
    QM_GUI_MANAGER_LINK static Manager* InstancePtr();

    // ---- Frame -----------------------------------------------------------------
    // Applies every change recorded since the last call, in a fixed order.
    QM_GUI_MANAGER_LINK void SyncObjectStates();
    // One input step: sync, time notifications, providers, mouse, keyboard.
    QM_GUI_MANAGER_LINK void DispatchInputEvents();
    // Draws the draw list and the GUI cursor through the GUI renderer.
    QM_GUI_MANAGER_LINK void Draw();

    // Every frame each registered object receives OnTimeDelta; registering
    // twice keeps one entry, unregistering removes it. The lists are walked
    // over snapshots (WalkableList), so notified objects may register,
    // unregister and delete others meanwhile.
    QM_GUI_MANAGER_LINK void TimeNotifyRegister(Component& component, bool enable);
    QM_GUI_MANAGER_LINK void TimeNotifyRegister(BaseShader& shader, bool enable);
    QM_GUI_MANAGER_LINK void TimeNotifyRegister(Cursor& cursor, bool enable);

    // ---- Window ----------------------------------------------------------------
    // Never below 1 x 1.
    void OnWindowResize(unsigned int width, unsigned int height);
    QM_GUI_MANAGER_LINK unsigned int GetWindowWidth() const;
    QM_GUI_MANAGER_LINK unsigned int GetWindowHeight() const;
    QM_GUI_MANAGER_LINK vec2 GetWindowSize() const;

    // ---- Cursors shown -----------------------------------------------------------
    void ShowGUICursor(bool show);
    bool IsShownGUICursor() const;
    void ShowSystemCursor(bool show);
    bool IsShownSystemCursor() const;

    // ---- Settings (negative times are stored as 0) --------------------------------
    void SetKeyboardRepeat(double delay, double interval);
    void GetKeyboardRepeat(double& delay, double& interval) const;
    void SetMouseRepeat(double delay, double interval);
    void GetMouseRepeat(double& delay, double& interval) const;
    void SetMouseDoubleClick(double time);
    void GetMouseDoubleClick(double& time) const;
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
    void EnableApplicationMessageDispatch(bool enable);
    void ResetMouseHoverTime(double seconds);
    // The next input step hit-tests even when the mouse did not move.
    QM_GUI_MANAGER_LINK void ForceHitTestAtNextFrame();

    // ---- Accessors ---------------------------------------------------------------
    VideoRenderer* GetVideoRenderer() const;
    Renderer* GetGUIRenderer() const;
    // Registry order; the index is not checked.
    unsigned int GetNumShaders() const;
    const BaseShader* GetShader(unsigned int index) const;
    unsigned int GetNumCursors() const;
    const Cursor* GetCursor(unsigned int index) const;
    // Back to front; the index is not checked.
    QM_GUI_MANAGER_LINK unsigned int GetNumTopLevelComponents() const;
    QM_GUI_MANAGER_LINK Component* GetTopLevelComponent(unsigned int index) const;
    const Cursor* GetActiveCursor() const;
    Keyboard* GetKeyboard() const;
    Mouse* GetMouse() const;
    // A keyboard must be connected.
    bool IsKeyDown(eKey key) const;
    bool IsKeyDown() const;
    bool IsKeyUp(eKey key) const;
    bool IsKeyUp() const;
    bool IsKeyPressed(eKey key) const;
    bool IsKeyPressed() const;
    bool IsKeyModifierPressed(eKeyModifier modifier) const;
    bool IsKeyModifierPressed() const;
    // A mouse must be connected.
    bool IsButtonDown(eMouseButton button) const;
    bool IsButtonDown() const;
    bool IsButtonUp(eMouseButton button) const;
    bool IsButtonUp() const;
    bool IsButtonPressed(eMouseButton button) const;
    bool IsButtonPressed() const;
    int GetMouseWheelDelta() const;
    // Window pixels.
    QM_GUI_MANAGER_LINK vec2 GetMousePosition() const;
    vec2 GetMousePositionDelta() const;
    double GetMouseHoverTime() const;
    Component* GetMouseOverTarget() const;
    bool IsMouseOverTargetApplication() const;
    QM_GUI_MANAGER_LINK Component* GetModalTarget() const;
    bool IsModalTargetApplication() const;
    bool IsRunningModal() const;
    QM_GUI_MANAGER_LINK Component* GetMouseCaptureTarget() const;
    bool IsMouseCapturedByApplication() const;
    QM_GUI_MANAGER_LINK bool IsMouseCaptured() const;
    QM_GUI_MANAGER_LINK Component* GetKeyboardFocusTarget() const;
    bool IsKeyboardFocusTargetApplication() const;
    Component* GetCommandTarget() const;
    eCommandArea GetCommandArea() const;
    bool IsCommandModeActive() const;

    // ---- Input routing: activation, modal runs, capture, focus ---------------------
    // The Application forms act on the application adapter.
    QM_GUI_MANAGER_LINK void ActivateTopLevel(Component& component, bool bringToFront);
    void ActivateApplication();
    Component* GetActiveTopLevel() const;
    bool IsApplicationActive() const;
    QM_GUI_MANAGER_LINK void RunModal(Component& component);
    QM_GUI_MANAGER_LINK void EndModal(Component& component);
    void RunModal(Application& application);
    void EndModal(Application& application);
    QM_GUI_MANAGER_LINK bool RequestMouseCapture(Component& component);
    QM_GUI_MANAGER_LINK void ReleaseMouseCapture(Component& component);
    bool RequestMouseCapture(Application& application);
    void ReleaseMouseCapture(Application& application);
    QM_GUI_MANAGER_LINK bool RequestKeyboardFocus(Component& component);
    QM_GUI_MANAGER_LINK void ReleaseKeyboardFocus(Component& component);
    bool RequestKeyboardFocus(Application& application);
    void BreakCommandMode();

    // ---- Tile textures and fonts: owned, found by name -----------------------------
    // Throws GUIException for an empty name, a null object or an object
    // registered under another name; a name in use gets the new object and the
    // old one is deleted. The AutoPtr forms give up their ownership only when
    // the registration succeeds.
    QM_GUI_MANAGER_LINK void RegisterTileTexture(const std::string& name, TileTexture* tileTexture);
    void RegisterTileTexture(const std::string& name, AutoPtr<TileTexture>& tileTexture);
    QM_GUI_MANAGER_LINK void UnregisterTileTexture(const std::string& name);
    void UnregisterAllTileTextures();
    void GetRegisteredTileTextureNames(std::vector<std::string>& names) const;
    bool IsRegisteredTileTexture(const TileTexture& tileTexture, std::string* name) const;
    // Null for an empty name; one alias level is resolved first.
    QM_GUI_MANAGER_LINK const TileTexture* GetTileTexture(const std::string& name) const;
    void AddTileTextureAlias(const std::string& alias, const std::string& target);
    void ClearTileTextureAlias(const std::string& alias);
    void ClearAllTileTextureAliases();
    void GetTileTextureAliases(std::vector<std::string>& aliases) const;
    bool ResolveTileTextureAlias(const std::string& name, std::string& resolved) const;
    void DumpRegisteredTileTextures(std::ostream& out, unsigned int indent) const;

    void RegisterFont(const std::string& name, Font* font);
    void RegisterFont(const std::string& name, AutoPtr<Font>& font);
    void RegisterFont(const std::string& name, AutoPtr<FontTexture>& font);
    void UnregisterFont(const std::string& name);
    void UnregisterAllFonts();
    void GetRegisteredFontNames(std::vector<std::string>& names) const;
    bool IsRegisteredFont(const Font& font, std::string* name) const;
    QM_GUI_MANAGER_LINK const Font* GetFont(const std::string& name) const;
    void AddFontAlias(const std::string& alias, const std::string& target);
    void ClearFontAlias(const std::string& alias);
    void ClearAllFontAliases();
    void GetFontAliases(std::vector<std::string>& aliases) const;
    bool ResolveFontAlias(const std::string& name, std::string& resolved) const;
    void DumpRegisteredFonts(std::ostream& out, unsigned int indent) const;

    // ---- Shaders and cursors: self-registered, sorted by name ----------------------
    QM_GUI_MANAGER_LINK void NotifyObjectCreateDelete(BaseShader& shader, bool created);
    QM_GUI_MANAGER_LINK void NotifyNameChanged(BaseShader& shader);
    void DeleteShader(const std::string& name);
    void DeleteAllShaders();
    // The first registered shader of that name (one alias level resolved).
    QM_GUI_MANAGER_LINK const BaseShader* GetShader(const std::string& name) const;
    void AddShaderAlias(const std::string& alias, const std::string& target);
    void ClearShaderAlias(const std::string& alias);
    void ClearAllShaderAliases();
    void GetShaderAliases(std::vector<std::string>& aliases) const;
    bool ResolveShaderAlias(const std::string& name, std::string& resolved) const;
    void DumpRegisteredShaders(std::ostream& out, unsigned int indent) const;

    QM_GUI_MANAGER_LINK void NotifyObjectCreateDelete(Cursor& cursor, bool created);
    QM_GUI_MANAGER_LINK void NotifyNameChanged(Cursor& cursor);
    void DeleteCursor(const std::string& name);
    void DeleteAllCursors();
    QM_GUI_MANAGER_LINK const Cursor* GetCursor(const std::string& name) const;
    void AddCursorAlias(const std::string& alias, const std::string& target);
    void ClearCursorAlias(const std::string& alias);
    void ClearAllCursorAliases();
    void GetCursorAliases(std::vector<std::string>& aliases) const;
    bool ResolveCursorAlias(const std::string& name, std::string& resolved) const;
    void DumpRegisteredCursors(std::ostream& out, unsigned int indent) const;
    // From the cursor class when the global cursor size or colour changed:
    // every cursor refreshes its caches at the next sync.
    QM_GUI_MANAGER_LINK void NotifyGlobalCursorParamsChanged();

    // ---- Service providers (id 0 is never a service) -------------------------------
    bool RegisterServiceProvider(unsigned int serviceID, MessageHandler& handler);
    bool UnregisterServiceProvider(unsigned int serviceID, MessageHandler& handler);
    bool UnregisterServiceProvider(unsigned int serviceID);
    void UnregisterAllServiceProviders();
    MessageHandler* GetServiceProvider(unsigned int serviceID) const;
    bool SendMessageToServiceProvider(unsigned int serviceID, Message& message);

    // ---- Connections (the kernel reaches them through its bridges) -----------------
    // The application becomes (true) or stops being (false) the handler of
    // the GUI events no component takes.
    void ConnectApplication(bool connect);
    void NotifyApplicationWindowActive(bool active);
    void NotifyApplicationWindowCreated();
    // The first system keyboard and the first system mouse offered become the
    // manager's keyboard and pointer.
    void BeginConnectHumanInterfaceDevices();
    void ConnectHumanInterfaceDevice(HumanInterfaceDevice& device);
    void EndConnectHumanInterfaceDevices();
    void DisconnectHumanInterfaceDevices();
    void SetTolerateMissingInputDevice(bool tolerate);
    // Attaches to the renderer's GUI renderer.
    void ConnectVideoRenderer(VideoRenderer& renderer);
    void DisconnectVideoRenderer();
    void CreateVideoResources(bool afterReset);
    void ReleaseVideoResources(bool beforeReset);

    // ---- Re-cache requests: carried out at the next sync ---------------------------
    QM_GUI_MANAGER_LINK void RequestTileTextureRecache(VideoResourceUser& user);
    QM_GUI_MANAGER_LINK void RequestFontRecache(VideoResourceUser& user);
    QM_GUI_MANAGER_LINK void RequestShaderRecache(Component& component);
    QM_GUI_MANAGER_LINK void RequestCursorRecache(Component& component);

    // ---- Components: notifications, lists, z-order, geometry -----------------------
    // From the component's constructor (true) and destructor (false).
    QM_GUI_MANAGER_LINK void NotifyObjectCreateDelete(Component& component, bool created);
    // After the component was attached to or detached from a parent.
    QM_GUI_MANAGER_LINK void NotifyComponentHierarchyChanged(Component& component);
    QM_GUI_MANAGER_LINK void NotifyComponentLayerChanged(Component& component);
    QM_GUI_MANAGER_LINK void NotifyComponentOverlayChanged(Component& component);
    QM_GUI_MANAGER_LINK void NotifyComponentVisibilityChanged(Component& component);
    // Deletes every top-level component with its tree.
    void DeleteAllComponents();
    // Top-level components only; anything else is left alone.
    QM_GUI_MANAGER_LINK void BringToFront(Component& component);
    QM_GUI_MANAGER_LINK void SendToBack(Component& component);
    QM_GUI_MANAGER_LINK void SetZOrder(Component& front, Component& behind);
    void UpdateComponentHierarchyChanges();
    void UpdateComponentLayers();
    void UpdateComponentQueues();
    // The component's top-level ancestor has its geometry updated at the next sync.
    QM_GUI_MANAGER_LINK void ReportDirtyGeometry(Component& component);
    QM_GUI_MANAGER_LINK void UpdateDirtyGeometry();
    void UpdateAllGeometry();
    // True while no video renderer is connected.
    QM_GUI_MANAGER_LINK bool IntersectsWindow(Component& component) const;
    // To every component of the all-components list, whatever they answer;
    // true when any answered true. Walked over a snapshot (WalkableList),
    // so handlers may create and delete components meanwhile.
    QM_GUI_MANAGER_LINK bool BroadcastMessage(Message& message);
    void DumpComponentHierarchy(std::ostream& out, unsigned int indent, bool topLevelOnly,
                                bool withDepth, bool withDetails) const;
    void DumpCycleQueue(std::ostream& out, unsigned int indent) const;

    // ---- Cycle queue ---------------------------------------------------------------
    void CycleQueueClear();
    void CycleQueueInsert(Component& component);
    void CycleQueueRemove(Component& component);
    void CycleQueueOrder(Component& first, Component& second);
    void CycleQueueOrderToEnd(Component& component);
    void CycleQueueOrderToStart(Component& component);
    void CycleQueueInsert(Application& application);
    void CycleQueueRemove(Application& application);
    void CycleQueueOrder(Component& first, Application& second);
    void CycleQueueOrder(Application& first, Component& second);
    void CycleQueueOrderToEnd(Application& application);
    void CycleQueueOrderToStart(Application& application);
    void CycleQueueActivate(bool forward);

private:
    // Passes of SyncObjectStates over the resource users and components.
    void PrepareVideoRendererResources(bool allTileTextures, bool allFonts);
    void DoCreateVRRTileTextures(bool all);
    void DoCreateVRRFonts(bool all);
    void NotifyVideoRendererChanged();
    void NotifyWindowResize();
    void NotifyTimeDelta();
    void DisplaySystemCursor(bool show);
    void CollectAllVRUsers(std::vector<VideoResourceUser*>& users);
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
};

} // namespace quillomard::gui
