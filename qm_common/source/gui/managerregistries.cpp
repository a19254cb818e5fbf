// The manager's registries of named drawing resources with their alias
// tables, and the service providers. Changes only record work; the resource
// users resolve their names again at the next sync.
#include "gui/manager.h"

#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/singletonslot.h"
#include "gui/baseshader.h"
#include "gui/component.h"
#include "gui/cursor.h"
#include "gui/font.h"
#include "gui/fonttexture.h"
#include "gui/messagehandler.h"
#include "gui/messages.h"
#include "gui/tiletexture.h"

#include <ostream>

namespace quillomard::gui
{

namespace
{

// ---- Owned registries: tile textures and fonts ----------------------------------------------

template <typename T>
using Owned = std::map<std::string, AutoPtr<T>>;

// The error texts of one kind of owned resource.
struct OwnedTexts
{
    // Thrown as it stands, like nullObject. registeredAlready instead goes between two names, so
    // entering "b" for a texture that is held as "a" reads "b: texture-object already registered
    // under name: a".
    const char* emptyName;
    const char* nullObject;
    const char* registeredAlready;
};

constexpr OwnedTexts kTileTextureTexts{
    "Invalid argument: passed empty string for texture-name.",
    "Invalid argument: passed null for texture-object.",
    ": texture-object already registered under name: ",
};

constexpr OwnedTexts kFontTexts{
    "Invalid argument: passed empty string for font-name.",
    "Invalid argument: passed null for font-object.",
    ": font-object already registered under name: ",
};

// The first name (in name order) the object is registered under, or null.
template <typename T>
const std::string* FindName(const Owned<T>& registry, const T& object)
{
    // The scan compares addresses, not contents, and takes time linear in the registry. The
    // pointer returned leads to the map's own key, so it holds until that entry is erased.
    for (const auto& [name, entry] : registry)
    {
        if (entry.Get() == &object)
            return &name;
    }
    return nullptr;
}

// Stores nothing when it throws; an object already under the name is deleted.
template <typename T>
void Enter(Owned<T>& registry, const std::string& name, T* object, const OwnedTexts& texts)
{
    // The three checks come before the map is touched, which is what keeps a failed call from
    // leaving an empty entry behind.
    if (name.empty())
        QM_THROW(GUIException, texts.emptyName);
    if (object == nullptr)
        QM_THROW(GUIException, texts.nullObject);
    // One object may have one name: two entries would be two owners and would delete it twice.
    // Entering an object again under the name it already has throws as well, so Reset is not
    // reached with the pointer the entry already holds.
    if (const std::string* existing = FindName(registry, *object))
        QM_THROW(GUIException, name + texts.registeredAlready + *existing);
    // For a new name operator[] first makes an empty owner, which Reset then fills. From here on
    // the registry owns the object.
    registry[name].Reset(object);
}

template <typename T>
void Names(const Owned<T>& registry, std::vector<std::string>& names)
{
    // Whatever the caller had in the vector is dropped. The names come out sorted, since the map
    // is walked in key order.
    names.clear();
    for (const auto& entry : registry)
        names.push_back(entry.first);
}

template <typename T>
bool IsIn(const Owned<T>& registry, const T& object, std::string* name)
{
    const std::string* found = FindName(registry, object);
    // The caller's string is written only on success and keeps its old value otherwise. A null
    // pointer means that the caller just wants the yes or no.
    if (found != nullptr && name != nullptr)
        *name = *found;
    return found != nullptr;
}

template <typename T>
void DumpNames(const Owned<T>& registry, std::ostream& out, unsigned int indent)
{
    for (const auto& entry : registry)
        out << TabEffector(indent) << entry.first << '\n';
}

// ---- Alias tables -----------------------------------------------------------------------------

using Aliases = std::map<std::string, std::string>;

// One level: a target that is an alias itself is not followed.
bool Resolve(const Aliases& aliases, const std::string& name, std::string& resolved)
{
    const auto found = aliases.find(name);
    // Without an alias the name stands for itself, so callers can use the result for a lookup
    // either way. With a->b and b->c in the table, "a" gives "b" and true, while "c" gives "c" and
    // false.
    resolved = found != aliases.end() ? found->second : name;
    return found != aliases.end();
}

// The registry entry under the resolved name; null for an empty name.
template <typename T>
const T* Find(const Owned<T>& registry, const Aliases& aliases, const std::string& name)
{
    if (name.empty())
        return nullptr;
    std::string resolved;
    // The alias table is asked before the registry, so an alias hides an entry of the same name.
    // If "x" is registered but also an alias of "y", the answer is y's entry, and null if there is
    // no "y"; "x" is not tried again.
    Resolve(aliases, name, resolved);
    const auto found = registry.find(resolved);
    return found != registry.end() ? found->second.Get() : nullptr;
}

// False (and no change) for an empty target.
bool AddAlias(Aliases& aliases, const std::string& alias, const std::string& target)
{
    if (target.empty())
        return false;
    // An existing alias is redirected. The target is not looked up in any registry, so an alias
    // may be set before the resource it names is registered.
    aliases[alias] = target;
    return true;
}

void AliasNames(const Aliases& aliases, std::vector<std::string>& names)
{
    names.clear();
    for (const auto& entry : aliases)
        names.push_back(entry.first);
}

// ---- Self-registered objects: shaders and cursors -----------------------------------------------

template <typename T>
void EnterSorted(WalkableList<T>& registry, T& object)
{
    registry.PushBackUnique(&object);
    // Stable, so that objects of equal name keep their order in the list and the lookup by name
    // goes on finding the same one of them. The whole list is sorted again on each entry, which
    // also puts objects renamed since the last entry in their place.
    registry.StableSort([](const T* a, const T* b) { return a->GetName() < b->GetName(); });
}

// The first object of the resolved name, in registry order; null for an empty name.
template <typename T>
const T* Find(const WalkableList<T>& registry, const Aliases& aliases, const std::string& name)
{
    if (name.empty())
        return nullptr;
    std::string resolved;
    Resolve(aliases, name, resolved);
    // A plain scan rather than a binary search: a rename does not sort the list again, so between
    // entries the name order cannot be relied on.
    for (const T* object : registry)
    {
        if (object->GetName() == resolved)
            return object;
    }
    return nullptr;
}

template <typename T>
void DeleteFirstNamed(const WalkableList<T>& registry, const std::string& name)
{
    for (T* object : registry)
    {
        // Compared with the object's own name, without the alias table. An empty name is not
        // refused here and matches the first unnamed object.
        if (object->GetName() == name)
        {
            // The return right after the delete matters. The object's deletion notice takes it out
            // of the list being walked, and the name passed in may be a string that belonged to
            // the object.
            delete object;
            return;
        }
    }
}

// Objects made meanwhile do not enter the registry.
template <typename T>
void DeleteAll(WalkableList<T>& registry, bool& tracking)
{
    // NotifyObjectCreateDelete reads this flag before it enters a new object, so the list does not
    // grow while it is being emptied. Removal ignores the flag and goes on working. Afterwards the
    // flag is set to true, whatever it was before the call.
    tracking = false;
    DeleteEach(registry);
    tracking = true;
}

template <typename T>
void DumpObjects(const WalkableList<T>& registry, std::ostream& out, unsigned int indent)
{
    for (const T* object : registry)
    {
        out << TabEffector(indent);
        // The address tells several unnamed objects apart in the dump.
        if (object->GetName().empty())
            out << "[unnamed] @ " << static_cast<const void*>(object);
        else
            out << object->GetName();
        out << '\n';
    }
}

} // namespace

// ---- Tile textures
// --------------------------------------------------------------------------------

void Manager::RegisterTileTexture(const std::string& name, TileTexture* tileTexture)
{
    // First, because it throws on bad arguments: a refused registration then leaves the flags and
    // the waiting list as they were.
    Enter(m_tileTextures, name, tileTexture, kTileTextureTexts);
    m_tileTexturesNeedResources = true;
    m_tileTextureListChanged = true;
    // The name is kept and not the pointer, so a texture that is unregistered or replaced before
    // its turn leaves no dangling pointer in this list.
    m_tileTexturesAwaitingResources.push_back(name);
}

void Manager::RegisterTileTexture(const std::string& name, AutoPtr<TileTexture>& tileTexture)
{
    // Release comes after the registration has succeeded. If it throws, for a null pointer or a
    // taken object for instance, the caller's AutoPtr still owns the texture and nothing leaks.
    RegisterTileTexture(name, tileTexture.Get());
    tileTexture.Release();
}

void Manager::UnregisterTileTexture(const std::string& name)
{
    // Erasing the entry deletes the texture. The name is taken literally, so an alias does not
    // work here, and aliases that point to the name stay in their table; they lead to null until
    // something is registered under it again.
    if (m_tileTextures.erase(name) == 0)
        return;
    m_tileTexturesNeedResources = true;
    m_tileTextureListChanged = true;
}

void Manager::UnregisterAllTileTextures()
{
    // Deletes the textures but keeps the aliases. The flags are raised even if the registry was
    // empty.
    m_tileTextures.clear();
    m_tileTexturesNeedResources = true;
    m_tileTextureListChanged = true;
}

void Manager::GetRegisteredTileTextureNames(std::vector<std::string>& names) const
{
    Names(m_tileTextures, names);
}

bool Manager::IsRegisteredTileTexture(const TileTexture& tileTexture, std::string* name) const
{
    return IsIn(m_tileTextures, tileTexture, name);
}

const TileTexture* Manager::GetTileTexture(const std::string& name) const
{
    // The pointer stays owned by the registry and is good until the entry is unregistered or its
    // name is given to another texture.
    return Find(m_tileTextures, m_tileTextureAliases, name);
}

void Manager::AddTileTextureAlias(const std::string& alias, const std::string& target)
{
    if (!AddAlias(m_tileTextureAliases, alias, target))
        return;
    // An alias changes what a name leads to without any texture coming or going, so this asks for
    // recaching and does not raise the flag that registration uses. A refused empty target raises
    // neither flag.
    m_recacheAllTileTextures = true;
    m_tileTextureListChanged = true;
}

void Manager::ClearTileTextureAlias(const std::string& alias)
{
    // An unknown alias changes nothing, which spares the recaching.
    if (m_tileTextureAliases.erase(alias) == 0)
        return;
    m_recacheAllTileTextures = true;
    m_tileTextureListChanged = true;
}

void Manager::ClearAllTileTextureAliases()
{
    m_tileTextureAliases.clear();
    m_recacheAllTileTextures = true;
    m_tileTextureListChanged = true;
}

void Manager::GetTileTextureAliases(std::vector<std::string>& aliases) const
{
    AliasNames(m_tileTextureAliases, aliases);
}

bool Manager::ResolveTileTextureAlias(const std::string& name, std::string& resolved) const
{
    return Resolve(m_tileTextureAliases, name, resolved);
}

void Manager::DumpRegisteredTileTextures(std::ostream& out, unsigned int indent) const
{
    DumpNames(m_tileTextures, out, indent);
}

// ---- Fonts
// ----------------------------------------------------------------------------------------

void Manager::RegisterFont(const std::string& name, Font* font)
{
    // The same order as for tile textures: the call that can throw comes first, and the changes
    // are recorded once the font is in the registry.
    Enter(m_fonts, name, font, kFontTexts);
    m_fontsNeedResources = true;
    m_fontListChanged = true;
    m_fontsAwaitingResources.push_back(name);
}

void Manager::RegisterFont(const std::string& name, AutoPtr<Font>& font)
{
    RegisterFont(name, font.Get());
    font.Release();
}

void Manager::RegisterFont(const std::string& name, AutoPtr<FontTexture>& font)
{
    // AutoPtr<FontTexture> cannot bind to a reference to AutoPtr<Font>, hence this overload. The
    // object enters the registry as a Font, and the caller's pointer lets go only after that has
    // succeeded.
    RegisterFont(name, static_cast<Font*>(font.Get()));
    font.Release();
}

void Manager::UnregisterFont(const std::string& name)
{
    // Takes a registered name, not an alias, and deletes the font. Aliases to it remain.
    if (m_fonts.erase(name) == 0)
        return;
    m_fontsNeedResources = true;
    m_fontListChanged = true;
}

void Manager::UnregisterAllFonts()
{
    m_fonts.clear();
    m_fontsNeedResources = true;
    m_fontListChanged = true;
}

void Manager::GetRegisteredFontNames(std::vector<std::string>& names) const
{
    Names(m_fonts, names);
}

bool Manager::IsRegisteredFont(const Font& font, std::string* name) const
{
    return IsIn(m_fonts, font, name);
}

const Font* Manager::GetFont(const std::string& name) const
{
    return Find(m_fonts, m_fontAliases, name);
}

void Manager::AddFontAlias(const std::string& alias, const std::string& target)
{
    // As with tile textures, the redirected name may already be in use by resource users, so a
    // successful change asks for recaching of the fonts.
    if (!AddAlias(m_fontAliases, alias, target))
        return;
    m_recacheAllFonts = true;
    m_fontListChanged = true;
}

void Manager::ClearFontAlias(const std::string& alias)
{
    if (m_fontAliases.erase(alias) == 0)
        return;
    m_recacheAllFonts = true;
    m_fontListChanged = true;
}

void Manager::ClearAllFontAliases()
{
    m_fontAliases.clear();
    m_recacheAllFonts = true;
    m_fontListChanged = true;
}

void Manager::GetFontAliases(std::vector<std::string>& aliases) const
{
    AliasNames(m_fontAliases, aliases);
}

bool Manager::ResolveFontAlias(const std::string& name, std::string& resolved) const
{
    return Resolve(m_fontAliases, name, resolved);
}

void Manager::DumpRegisteredFonts(std::ostream& out, unsigned int indent) const
{
    DumpNames(m_fonts, out, indent);
}

// ---- Shaders
// --------------------------------------------------------------------------------------

void Manager::NotifyObjectCreateDelete(BaseShader& shader, bool created)
{
    if (created)
    {
        // The flag governs the sorted list alone. A shader made during DeleteAllShaders is still
        // queued for its textures and fonts below, but GetShader will not find it.
        if (m_trackShaders)
            EnterSorted(m_shaders, shader);
        // Queued for the next sync, when its resource names are resolved. The unique push keeps a
        // shader that is announced twice from being queued twice.
        m_pendingTileTextures.PushBackUnique(&shader);
        m_pendingFonts.PushBackUnique(&shader);
    }
    else
    {
        // Whatever the tracking, a destroyed shader is not left behind.
        m_shaders.Remove(&shader);
        // The shader is going away, so its address must also leave the manager's other records:
        // those of resource users and those of objects that want time notices.
        ForgetResourceUser(shader);
        TimeNotifyRegister(shader, false);
    }
    m_shaderListChanged = true;
}

void Manager::NotifyNameChanged(BaseShader&)
{
    // The list is not sorted here; the new name takes effect on the order when the next shader is
    // entered.
    m_shaderListChanged = true;
}

void Manager::DeleteShader(const std::string& name)
{
    // Unlike GetShader this does not follow aliases. With the alias "a" for "b", GetShader("a")
    // returns the shader "b", while DeleteShader("a") deletes nothing unless a shader is itself
    // called "a".
    DeleteFirstNamed(m_shaders, name);
}

void Manager::DeleteAllShaders()
{
    DeleteAll(m_shaders, m_trackShaders);
}

const BaseShader* Manager::GetShader(const std::string& name) const
{
    return Find(m_shaders, m_shaderAliases, name);
}

void Manager::AddShaderAlias(const std::string& alias, const std::string& target)
{
    // Just the list is marked as changed. Shader aliases need no recaching flag of the kind that
    // texture and font aliases raise.
    if (AddAlias(m_shaderAliases, alias, target))
        m_shaderListChanged = true;
}

void Manager::ClearShaderAlias(const std::string& alias)
{
    if (m_shaderAliases.erase(alias) != 0)
        m_shaderListChanged = true;
}

void Manager::ClearAllShaderAliases()
{
    m_shaderAliases.clear();
    m_shaderListChanged = true;
}

void Manager::GetShaderAliases(std::vector<std::string>& aliases) const
{
    AliasNames(m_shaderAliases, aliases);
}

bool Manager::ResolveShaderAlias(const std::string& name, std::string& resolved) const
{
    return Resolve(m_shaderAliases, name, resolved);
}

void Manager::DumpRegisteredShaders(std::ostream& out, unsigned int indent) const
{
    DumpObjects(m_shaders, out, indent);
}

// ---- Cursors
// --------------------------------------------------------------------------------------

void Manager::NotifyObjectCreateDelete(Cursor& cursor, bool created)
{
    if (created)
    {
        // Cursors follow the same rule as shaders: tracking decides on the sorted list, and the
        // queueing for resources happens regardless.
        if (m_trackCursors)
            EnterSorted(m_cursors, cursor);
        m_pendingTileTextures.PushBackUnique(&cursor);
        m_pendingFonts.PushBackUnique(&cursor);
    }
    else
    {
        m_cursors.Remove(&cursor);
        ForgetResourceUser(cursor);
        TimeNotifyRegister(cursor, false);
        // The shown and the internal cursors never point at a deleted cursor.
        Cursor* const fallback = m_fallbackCursor.Get();
        if (m_activeCursor == &cursor)
            m_activeCursor = fallback;
        // The slots are taken by reference so that the replacement is written into the table
        // itself. The loop does not stop at a match, since one cursor may fill several slots.
        for (const Cursor*& slot : m_internalCursors)
        {
            if (slot == &cursor)
                slot = fallback;
        }
    }
    m_cursorListChanged = true;
}

void Manager::NotifyNameChanged(Cursor&)
{
    m_cursorListChanged = true;
}

void Manager::DeleteCursor(const std::string& name)
{
    // Goes by the cursor's own name, without the aliases that GetCursor follows.
    DeleteFirstNamed(m_cursors, name);
}

void Manager::DeleteAllCursors()
{
    DeleteAll(m_cursors, m_trackCursors);
}

const Cursor* Manager::GetCursor(const std::string& name) const
{
    return Find(m_cursors, m_cursorAliases, name);
}

void Manager::AddCursorAlias(const std::string& alias, const std::string& target)
{
    if (AddAlias(m_cursorAliases, alias, target))
        m_cursorListChanged = true;
}

void Manager::ClearCursorAlias(const std::string& alias)
{
    if (m_cursorAliases.erase(alias) != 0)
        m_cursorListChanged = true;
}

void Manager::ClearAllCursorAliases()
{
    m_cursorAliases.clear();
    m_cursorListChanged = true;
}

void Manager::GetCursorAliases(std::vector<std::string>& aliases) const
{
    AliasNames(m_cursorAliases, aliases);
}

bool Manager::ResolveCursorAlias(const std::string& name, std::string& resolved) const
{
    return Resolve(m_cursorAliases, name, resolved);
}

void Manager::DumpRegisteredCursors(std::ostream& out, unsigned int indent) const
{
    DumpObjects(m_cursors, out, indent);
}

// ---- Service providers
// ------------------------------------------------------------------------------

bool Manager::RegisterServiceProvider(unsigned int serviceID, MessageHandler& handler)
{
    // Zero is no valid id. As it is refused here, the table never gets an entry for it through
    // this call.
    if (serviceID == 0)
        return false;
    const auto found = m_serviceProviders.find(serviceID);
    if (found != m_serviceProviders.end())
    {
        // Registering the current provider again succeeds without notices and without a broadcast.
        if (found->second == &handler)
            return true;
        // The old provider hears of it while it still is the provider; what it
        // does meanwhile may change the table, so the entry is looked up anew.
        found->second->OnUnregisteredAsServiceProvider(serviceID);
    }
    // The entry is set before anyone is told. When B replaces A, A is told while the table still
    // gives A, then the table gives B, then B is told, and the broadcast comes last, so listeners
    // that look up the id are led to the new provider.
    m_serviceProviders[serviceID] = &handler;
    handler.OnRegisteredAsServiceProvider(serviceID);
    Message_ServiceProviderChanged changed(serviceID);
    BroadcastMessage(changed);
    return true;
}

bool Manager::UnregisterServiceProvider(unsigned int serviceID, MessageHandler& handler)
{
    if (serviceID == 0)
        return false;
    const auto found = m_serviceProviders.find(serviceID);
    // A handler can take back only an id it holds at this moment. One that has been replaced gets
    // false and does not disturb its successor.
    if (found == m_serviceProviders.end() || found->second != &handler)
        return false;
    // Erased before the callback, because the handler may change the table and make the iterator
    // invalid. A lookup from inside the callback therefore finds no provider.
    m_serviceProviders.erase(found);
    handler.OnUnregisteredAsServiceProvider(serviceID);
    Message_ServiceProviderChanged changed(serviceID);
    BroadcastMessage(changed);
    return true;
}

bool Manager::UnregisterServiceProvider(unsigned int serviceID)
{
    MessageHandler* const provider = GetServiceProvider(serviceID);
    // False if nobody provides the service, which includes id 0.
    return provider != nullptr && UnregisterServiceProvider(serviceID, *provider);
}

MessageHandler* Manager::GetServiceProvider(unsigned int serviceID) const
{
    const auto found = m_serviceProviders.find(serviceID);
    return found != m_serviceProviders.end() ? found->second : nullptr;
}

bool Manager::SendMessageToServiceProvider(unsigned int serviceID, Message& message)
{
    MessageHandler* const provider = GetServiceProvider(serviceID);
    // False can mean that there is no provider or that the provider's dispatch returned false; the
    // result does not tell which.
    return provider != nullptr && provider->DispatchMessage(message);
}

// Each id's provider at the moment its turn comes: providers that register,
// unregister or delete providers meanwhile never leave a stale entry behind.
void Manager::NotifyServiceProvidersPreEventDispatch()
{
    // The loop has no increment: the iterator is looked up anew after each call, since the
    // provider may have erased the entry it points to.
    for (auto next = m_serviceProviders.begin(); next != m_serviceProviders.end();)
    {
        // Copied, because the entry may be gone when the call returns. With ids 2, 5 and 9, if
        // provider 5 unregisters itself and adds 7 during its turn, upper_bound(5) goes on to 7
        // and then 9. An id 3 added at that point has to wait for the next round.
        const unsigned int serviceID = next->first;
        next->second->ServiceProviderPreEventDispatch(m_frameTimeDelta);
        next = m_serviceProviders.upper_bound(serviceID);
    }
}

void Manager::NotifyServiceProvidersPostEventDispatch()
{
    for (auto next = m_serviceProviders.begin(); next != m_serviceProviders.end();)
    {
        // The same walk as before the dispatch, with the id saved ahead of the call for the same
        // reason.
        const unsigned int serviceID = next->first;
        next->second->ServiceProviderPostEventDispatch(m_frameTimeDelta);
        next = m_serviceProviders.upper_bound(serviceID);
    }
}

void Manager::ForgetServiceProvider(MessageHandler& handler)
{
    // Peeks rather than asking for the instance, because a handler may outlive the manager or
    // exist without one; then there is no table to tidy.
    Manager* const manager = InstancePeek();
    if (manager == nullptr)
        return;
    // One handler may provide several services, so the table is searched by handler and not by id.
    // The entries vanish silently: no callback to the handler and no broadcast.
    std::erase_if(manager->m_serviceProviders,
                  [&handler](const auto& entry) { return entry.second == &handler; });
}

// ---- The MessageHandler conveniences, through the manager
// ---------------------------------------------

bool MessageHandler::SendMessageToServiceProvider(unsigned int serviceID, Message& message)
{
    return Manager::Instance().SendMessageToServiceProvider(serviceID, message);
}

bool MessageHandler::BroadcastMessage(Message& message)
{
    return Manager::Instance().BroadcastMessage(message);
}

bool MessageHandler::IsRegisteredAsServiceProvider(unsigned int serviceID) const
{
    // An id without a provider gives null, which is never equal to this.
    return Manager::Instance().GetServiceProvider(serviceID) == this;
}

void MessageHandler::RegisterAsServiceProvider(unsigned int serviceID)
{
    // The result is dropped, so an id of 0 passes without a sign.
    Manager::Instance().RegisterServiceProvider(serviceID, *this);
}

void MessageHandler::UnregisterAsServiceProvider(unsigned int serviceID)
{
    // Has no effect if another handler has taken over the id in the meantime, since the handler is
    // passed along and compared.
    Manager::Instance().UnregisterServiceProvider(serviceID, *this);
}

} // namespace quillomard::gui
