// The manager's connections to the application, the input devices and the
// video renderer; the renderer resources of tile textures and fonts; and the
// re-cache passes that the sync runs over the resource users.
#include "gui/manager.h"

#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "framework/application.h"
#include "framework/humaninterfacedevice.h"
#include "framework/kernel.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "framework/videorenderer.h"
#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui/cursor.h"
#include "gui/font.h"
#include "gui/managertargets.h"
#include "gui/renderer.h"
#include "gui/stdcursors.h"
#include "gui/tiletexture.h"
#include "platform/typename.h"

#include <ostream>
#include <typeinfo>

namespace quillomard::gui
{

namespace
{

// A component names its place in its tree; any other user its class and address.
std::string Describe(const VideoResourceUser& user)
{
    // The cast finds out at run time whether the user is a component, since the lists of tile
    // texture and font users also hold shaders and cursors.
    if (const auto* component = dynamic_cast<const Component*>(&user))
        return component->MakeHierarchyTrace("/");
    // Casting to const void* gives the address of the complete object, not of the
    // VideoResourceUser part inside it, and typeid likewise names the object's real class.
    return FormatObjectName(platform::TypeName(typeid(user)), dynamic_cast<const void*>(&user));
}

void LogWarning(const char* text)
{
    // The trailing e_info sets the stream back, so that later output is not logged as a warning.
    GetLogOut() << e_warning << text << std::endl << e_info;
}

// Caches the handles of every user of the list, in order, after the pass's
// debug line; the first user that cannot find its resource ends the pass with
// the missing-resource exception.
template <typename T, typename Cache>
void CachePass(const WalkableList<T>& users, const char* logLine, const char* missing, Cache cache)
{
    GetLogOut() << e_debug << logLine << std::endl << e_info;
    typename WalkableList<T>::Walk walk(users);
    while (T* user = walk.Next())
    {
        // A false result means that the resource is missing. The exception leaves the users after
        // this one without their handles, and the message names the one that failed.
        if (!cache(*user))
            QM_THROW(GUIException, missing + Describe(*user));
    }
}

template <typename T, typename Call>
void EachOf(const WalkableList<T>& users, Call call)
{
    // A Walk is used instead of a range-for because the call runs code of the users, which may
    // destroy some of them and so shorten the list in the middle of the pass.
    typename WalkableList<T>::Walk walk(users);
    while (T* user = walk.Next())
        call(*user);
}

// The renderer resources of the registered objects whose names await them.
template <typename T>
void CreateResources(const std::map<std::string, AutoPtr<T>>& registry,
                     std::vector<std::string>& awaiting, bool all, VideoRenderer& renderer)
{
    // For a full pass the names are collected afresh from the registry, so whatever was waiting
    // before is covered and no name comes twice.
    if (all)
    {
        awaiting.clear();
        for (const auto& entry : registry)
            awaiting.push_back(entry.first);
    }
    for (const std::string& name : awaiting)
    {
        // An object may have left the registry after its name was queued. Such a name is passed
        // over, and the clear below drops it.
        const auto found = registry.find(name);
        if (found != registry.end())
            found->second->CreateVideoRendererResource(renderer);
    }
    awaiting.clear();
}

template <typename T>
void ReleaseResources(const std::map<std::string, AutoPtr<T>>& registry)
{
    // The objects stay registered and lose only their renderer resource, so a later full
    // CreateResources can make it again.
    for (const auto& entry : registry)
        entry.second->ReleaseVideoRendererResource();
}

// The standard cursors of the command areas, in slot order.
constexpr const char* kInternalCursorNames[] = {
    std_cursors::CursorName_Void,     std_cursors::CursorName_Client,
    std_cursors::CursorName_Move,     std_cursors::CursorName_ResizeN,
    std_cursors::CursorName_ResizeS,  std_cursors::CursorName_ResizeW,
    std_cursors::CursorName_ResizeE,  std_cursors::CursorName_ResizeNW,
    std_cursors::CursorName_ResizeNE, std_cursors::CursorName_ResizeSW,
    std_cursors::CursorName_ResizeSE,
};

} // namespace

// ---- Application
// ----------------------------------------------------------------------------------

void Manager::ConnectApplication(bool connect)
{
    // The adapter itself stays and only the application behind it changes, so a focus or cycle
    // queue entry that points to the adapter remains valid.
    m_applicationAdapter->SetApplication(connect ? Kernel::Instance().GetApplicationPtr()
                                                 : nullptr);
}

void Manager::NotifyApplicationWindowActive(bool active)
{
    // Assigned before the early return, so the setting is applied when the window becomes inactive
    // as well as when it becomes active.
    m_swallowNextClick = m_swallowClickAfterActivation;
    if (!active)
        return;
    // Presses and key strokes from before the window was activated must neither go on repeating
    // nor count as the first half of a double click.
    ResetMouseRepeat();
    ResetMouseDoubleClick();
    ResetKeyboardRepeat();
    // The keys of a window that becomes active go to the application while
    // no component holds the focus: it needs no click first to be typed to.
    if (m_keyboardFocusTarget == m_nullTarget.Get() && m_modalTarget == nullptr)
        ChangeKeyboardFocusTarget(*m_applicationAdapter, false, MouseButton_None);
}

void Manager::NotifyApplicationWindowCreated()
{
    m_swallowNextClick = m_swallowClickAfterCreation;
}

// ---- Input devices
// --------------------------------------------------------------------------------

void Manager::ConnectHumanInterfaceDevice(HumanInterfaceDevice& device)
{
    // The first system keyboard is kept and later devices are not asked for one. A null
    // controller, or one of another class, comes out of the cast as null and is skipped.
    if (m_keyboard == nullptr)
    {
        auto* keyboard = dynamic_cast<Keyboard*>(device.FindController("Keyboard"));
        if (keyboard != nullptr && keyboard->IsSystemKeyboard())
            m_keyboard = keyboard;
    }
    // Looked for independently of the keyboard, so a single device may supply both.
    if (m_mouse == nullptr)
    {
        auto* mouse = dynamic_cast<Mouse*>(device.FindController("Mouse"));
        if (mouse != nullptr && mouse->IsSystemMouse())
            m_mouse = mouse;
    }
}

void Manager::EndConnectHumanInterfaceDevices()
{
    // To be called once the devices have been offered to ConnectHumanInterfaceDevice. If both are
    // missing and not tolerated, the exception names the keyboard, as it is checked first.
    if (m_keyboard == nullptr)
    {
        // Tolerating the lack only turns the exception into a warning; m_keyboard remains null,
        // and code that uses it has to allow for that.
        if (!m_tolerateMissingInputDevice)
            QM_THROW(GUIException, "gui-manager cannot continue without keyboard-device.");
        LogWarning("gui-manager: missing keyboard-device.");
    }
    if (m_mouse == nullptr)
    {
        if (!m_tolerateMissingInputDevice)
            QM_THROW(GUIException, "gui-manager cannot continue without mouse-device.");
        LogWarning("gui-manager: missing mouse-device.");
    }
    // Reached only when both devices are present or their absence is tolerated, so the input state
    // starts fresh with the final pair of pointers.
    ResetMouseRepeat();
    ResetMouseDoubleClick();
    SetupKeyboardForFocusTarget();
}

void Manager::DisconnectHumanInterfaceDevices()
{
    ResetKeyboardRepeat();
    ResetMouseRepeat();
    ResetMouseDoubleClick();
    // Null also means that the place is free: ConnectHumanInterfaceDevice fills only empty
    // pointers, so without this a reconnect would keep the old devices.
    m_keyboard = nullptr;
    m_mouse = nullptr;
}

void Manager::SetTolerateMissingInputDevice(bool tolerate)
{
    // EndConnectHumanInterfaceDevices reads the flag, so it has to be set before that call to have
    // an effect on it.
    m_tolerateMissingInputDevice = tolerate;
    GetLogOut() << e_warning
                << "Changed gui-manager variable: TolerateMissingInputDevice = " << tolerate
                << std::endl
                << e_info;
}

// ---- Video renderer and its resources
// ---------------------------------------------------------------

void Manager::ConnectVideoRenderer(VideoRenderer& renderer)
{
    // To change the renderer, DisconnectVideoRenderer has to come first.
    ASSERT(m_videoRenderer == nullptr, "Video-renderer already connected to GUI-manager.");
    m_videoRenderer = &renderer;
    m_guiRenderer = &renderer.GetGUIRenderer();
    // Asked once and kept, because CreateVideoResources and ReleaseVideoResources decide by it
    // what a device reset requires.
    m_managedResourcesOnly = m_guiRenderer->QueryCreatesManagedResourcesOnly();
    GetLogOut() << "gui-renderer-interface creates managed resources only: "
                << (m_managedResourcesOnly ? "true" : "false") << std::endl;
    NotifyVideoRendererChanged();
}

void Manager::DisconnectVideoRenderer()
{
    // Cleared before the notification, so the users receive a null renderer and know that theirs
    // is gone. ReleaseVideoResources asserts a connected renderer and therefore has to run before
    // this.
    m_videoRenderer = nullptr;
    m_guiRenderer = nullptr;
    m_managedResourcesOnly = false;
    NotifyVideoRendererChanged();
}

void Manager::NotifyVideoRendererChanged()
{
    // CollectAllVRUsers reads m_allComponents, which is rebuilt lazily. Without this update,
    // components created since the last rebuild would not hear of the change.
    UpdateComponentHierarchyChanges();
    CollectAllVRUsers(m_allVRUsers);
    EachOf(m_allVRUsers,
           [this](VideoResourceUser& user) { user.OnVideoRendererChanged(m_videoRenderer); });
}

void Manager::CreateVideoResources(bool afterReset)
{
    ASSERT(m_videoRenderer != nullptr, "Video-renderer is not connected to GUI-manager.");
    // Must be set before the preparation, since DoCreateVRRTileTextures and DoCreateVRRFonts
    // return at once while it is false.
    m_videoResourcesCreated = true;
    // Managed resources outlive a device reset, so only the pair of a reset and a managed-only
    // renderer skips the work. A first creation, or a reset with other resources, creates
    // everything.
    if (!(afterReset && m_managedResourcesOnly))
        PrepareVideoRendererResources(true, true);
}

void Manager::ReleaseVideoResources(bool beforeReset)
{
    ASSERT(m_videoRenderer != nullptr, "Video-renderer is not connected to GUI-manager.");
    // Cleared even if the resources are kept below, so names that arrive during the reset wait
    // until CreateVideoResources sets the flag again.
    m_videoResourcesCreated = false;
    if (beforeReset && m_managedResourcesOnly)
        return;
    ReleaseResources(m_tileTextures);
    ReleaseResources(m_fonts);
}

void Manager::PrepareVideoRendererResources(bool allTileTextures, bool allFonts)
{
    if (m_tileTexturesNeedResources || allTileTextures)
    {
        // Creation comes before the re-cache mark, since new resources make the handles that users
        // hold out of date.
        DoCreateVRRTileTextures(allTileTextures);
        m_recacheAllTileTextures = true;
    }
    if (m_fontsNeedResources || allFonts)
    {
        DoCreateVRRFonts(allFonts);
        m_recacheAllFonts = true;
    }
}

// Without video resources (or a renderer to make them with) the names keep
// waiting.
void Manager::DoCreateVRRTileTextures(bool all)
{
    if (!m_videoResourcesCreated || m_videoRenderer == nullptr)
        return;
    CreateResources(m_tileTextures, m_tileTexturesAwaitingResources, all, *m_videoRenderer);
    // Reached only after the creation has run. The early return above leaves the flag set, so a
    // later PrepareVideoRendererResources tries again.
    m_tileTexturesNeedResources = false;
}

void Manager::DoCreateVRRFonts(bool all)
{
    if (!m_videoResourcesCreated || m_videoRenderer == nullptr)
        return;
    CreateResources(m_fonts, m_fontsAwaitingResources, all, *m_videoRenderer);
    m_fontsNeedResources = false;
}

// ---- Re-cache requests and passes
// ---------------------------------------------------------------------

void Manager::RequestTileTextureRecache(VideoResourceUser& user)
{
    // Appends without a check for duplicates, which keeps a request cheap; a user listed twice is
    // cached twice.
    m_pendingTileTextures.PushBack(&user);
}

void Manager::RequestFontRecache(VideoResourceUser& user)
{
    m_pendingFonts.PushBack(&user);
}

void Manager::RequestShaderRecache(Component& component)
{
    m_pendingShaders.PushBack(&component);
}

void Manager::RequestCursorRecache(Component& component)
{
    m_pendingCursors.PushBack(&component);
}

// Requests may list a user twice; none of its entries may outlive it.
void Manager::ForgetResourceUser(VideoResourceUser& user)
{
    m_pendingTileTextures.RemoveAll(&user);
    m_pendingFonts.RemoveAll(&user);
    m_cachingTileTextures.RemoveAll(&user);
    m_cachingFonts.RemoveAll(&user);
    // One Remove is enough here, because this list is filled from the registries and the component
    // list and not by requests.
    m_allVRUsers.Remove(&user);
}

void Manager::CollectAllVRUsers(WalkableList<VideoResourceUser>& users)
{
    // Shaders come first, then cursors, then components, and the notifications follow that order.
    // The components are those of the last rebuild.
    users.Clear();
    for (BaseShader* shader : m_shaders)
        users.PushBack(shader);
    for (Cursor* cursor : m_cursors)
        users.PushBack(cursor);
    for (Component* component : m_allComponents)
        users.PushBack(component);
}

void Manager::VRUser_TileTextureListChanged()
{
    // The users are gathered in a member and not in a local list, so that ForgetResourceUser can
    // strike out one that is destroyed while the notifications run.
    CollectAllVRUsers(m_allVRUsers);
    EachOf(m_allVRUsers, [this](VideoResourceUser& user) { user.OnTileTextureListChanged(*this); });
}

void Manager::VRUser_FontListChanged()
{
    CollectAllVRUsers(m_allVRUsers);
    EachOf(m_allVRUsers, [this](VideoResourceUser& user) { user.OnFontListChanged(*this); });
}

void Manager::VRUser_CacheTileTextureHandles()
{
    // Walks the caching list, while RequestTileTextureRecache appends to the pending one, so a
    // request made during the pass does not lengthen it.
    CachePass(m_cachingTileTextures, "Caching tile-texture handles", "Missing tile-texture for: ",
              [this](VideoResourceUser& user) { return user.CacheTileTextureHandles(*this); });
}

void Manager::VRUser_CacheFontHandles()
{
    CachePass(m_cachingFonts, "Caching font handles", "Missing font for: ",
              [this](VideoResourceUser& user) { return user.CacheFontHandles(*this); });
}

void Manager::VRUser_PostCacheTileTextureHandles()
{
    // Goes over the same list as the cache pass, so the list must keep its entries between the
    // two. Being separate, this pass starts only when all users listed have their handles.
    EachOf(m_cachingTileTextures,
           [](VideoResourceUser& user) { user.PostCacheTileTextureHandles(); });
}

void Manager::VRUser_PostCacheFontHandles()
{
    EachOf(m_cachingFonts, [](VideoResourceUser& user) { user.PostCacheFontHandles(); });
}

void Manager::Component_ShaderListChanged()
{
    // Shader changes concern components alone, so the component list is walked directly and no
    // list of all users is collected.
    EachOf(m_allComponents, [this](Component& component) { component.OnShaderListChanged(*this); });
}

void Manager::Component_CacheShaderHandles()
{
    // A component whose shader is missing ends the pass with an exception, whereas a missing
    // internal cursor is replaced by the fallback.
    CachePass(m_cachingShaders, "Caching shader handles", "Missing shader for: ",
              [this](Component& component) { return component.CacheShaderHandles(*this); });
}

void Manager::Component_PostCacheShaderHandles()
{
    EachOf(m_cachingShaders, [](Component& component) { component.PostCacheShaderHandles(); });
}

void Manager::Component_CursorListChanged()
{
    EachOf(m_allComponents, [this](Component& component) { component.OnCursorListChanged(*this); });
}

void Manager::Component_CacheCursorHandles()
{
    CachePass(m_cachingCursors, "Caching cursor handles", "Missing cursor for: ",
              [this](Component& component) { return component.CacheCursorHandles(*this); });
}

void Manager::Component_PostCacheCursorHandles()
{
    EachOf(m_cachingCursors, [](Component& component) { component.PostCacheCursorHandles(); });
}

void Manager::Internal_InvalidateCursorHandles()
{
    // Each slot gets the fallback cursor instead of null, so none keeps pointing to a cursor that
    // may be removed from the registry.
    m_internalCursors.fill(m_fallbackCursor.Get());
}

void Manager::Internal_CacheCursorHandles()
{
    // The slot is also the index into the name table, so the count must not exceed its eleven
    // entries, and their order must match the command areas. Slot 3, for example, is the top edge
    // and takes CursorName_ResizeN.
    for (std::size_t slot = 0; slot < kNumInternalCursors; ++slot)
    {
        const Cursor* const found = GetCursor(kInternalCursorNames[slot]);
        // Standard cursors are optional: one that is not registered leaves its area with the
        // fallback cursor.
        m_internalCursors[slot] = found != nullptr ? found : m_fallbackCursor.Get();
    }
}

void Manager::DispatchGlobalCursorParams()
{
    // Renews the cached colour and geometry of every registered cursor, whether or not it is in
    // use, so a changed global value reaches them all.
    EachOf(m_cursors,
           [](Cursor& cursor)
           {
               cursor.UpdateColorCache();
               cursor.UpdateGeometryCache();
           });
}

} // namespace quillomard::gui
