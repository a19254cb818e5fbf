// The GUI manager's registries: owned tile textures and fonts with their
// errors, self-registered shaders and cursors in name order, the alias
// tables resolved one level deep, the dumps, and the service providers.
#include "gui/manager.h"

#include "basetools/constructs.h"
#include "basetools/exception.h"
#include "gui/component.h"
#include "gui/messages.h"
#include "support/guimanagertest.h"
#include "support/testkernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;
using testing_support::GUILog;
using testing_support::GUITestBed;
using testing_support::RecordingCursor;
using testing_support::RecordingFont;
using testing_support::RecordingShader;
using testing_support::RecordingTileTexture;
using testing_support::ResourceComponent;
using testing_support::TestKernel;

namespace
{

using Names = std::vector<std::string>;

// The text of a pointer depends on the implementation, so expected dumps are built with stream
// output instead of a fixed format.
std::string Pointer(const void* p)
{
    std::ostringstream out;
    out << p;
    return out.str();
}

class ManagerRegistriesTest : public testing_support::GUIManagerTest
{
};

// ---- Tile textures and fonts
// ----------------------------------------------------------------------

// The two owned kinds, driven through the same steps.
struct OwnedKind
{
    const char* kind;
    std::function<VideoResource*(const std::string&, GUILog&)> make;
    // The casts used here turn null into null, so a null object reaches the manager's own check.
    std::function<void(Manager&, const std::string&, VideoResource*)> enter;
    std::function<const VideoResource*(Manager&, const std::string&)> find;
    std::function<void(Manager&, const std::string&)> unregister;
    std::function<void(Manager&, Names&)> names;
    const char* emptyName;
    const char* nullObject;
    const char* registeredAlready;
};

// The entries differ in calls and texts while the test's steps are shared, so a rule kept for one
// kind alone would fail for the other.
std::vector<OwnedKind> OwnedKinds()
{
    return {
        {"tile texture",
         [](const std::string& name, GUILog& log) { return new RecordingTileTexture(name, log); },
         [](Manager& m, const std::string& name, VideoResource* object)
         { m.RegisterTileTexture(name, dynamic_cast<TileTexture*>(object)); },
         [](Manager& m, const std::string& name) { return m.GetTileTexture(name); },
         [](Manager& m, const std::string& name) { m.UnregisterTileTexture(name); },
         [](Manager& m, Names& names) { m.GetRegisteredTileTextureNames(names); },
         "Invalid argument: passed empty string for texture-name.",
         "Invalid argument: passed null for texture-object.",
         "B: texture-object already registered under name: A"},
        {"font", [](const std::string& name, GUILog& log) { return new RecordingFont(name, log); },
         [](Manager& m, const std::string& name, VideoResource* object)
         { m.RegisterFont(name, dynamic_cast<Font*>(object)); },
         [](Manager& m, const std::string& name) { return m.GetFont(name); },
         [](Manager& m, const std::string& name) { m.UnregisterFont(name); },
         [](Manager& m, Names& names) { m.GetRegisteredFontNames(names); },
         "Invalid argument: passed empty string for font-name.",
         "Invalid argument: passed null for font-object.",
         "B: font-object already registered under name: A"},
    };
}

// Turns an expected error into its text. The fallback differs from the texts compared with it, so
// a call that does not throw fails the comparison; exceptions of other types pass through.
std::string MessageOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const GUIException& e)
    {
        return e.GetMessage();
    }
    return "no exception";
}

TEST_F(ManagerRegistriesTest, OwnedResourcesAreRegisteredOnceUnderOneNameAndReplacedByName)
{
    for (const OwnedKind& kind : OwnedKinds())
    {
        SCOPED_TRACE(kind.kind);
        log.clear();
        VideoResource* const a = kind.make("a", log);
        kind.enter(manager, "A", a);
        VideoResource* const refused = kind.make("x", log);
        EXPECT_EQ(MessageOf([&] { kind.enter(manager, "", refused); }), kind.emptyName);
        // A refused registration leaves the object with the caller, so it is deleted here.
        // Clearing the log afterwards keeps that deletion out of the later checks.
        delete refused;
        log.clear();
        EXPECT_EQ(MessageOf([&] { kind.enter(manager, "C", nullptr); }), kind.nullObject);
        // The manager deletes what it owns, so an object entered under two names would be deleted
        // twice.
        EXPECT_EQ(MessageOf([&] { kind.enter(manager, "B", a); }), kind.registeredAlready);
        EXPECT_EQ(kind.find(manager, "A"), a) << "the first registration stays";
        EXPECT_EQ(kind.find(manager, "B"), nullptr);

        // A second object under a name in use replaces and deletes the first.
        VideoResource* const b = kind.make("b", log);
        kind.enter(manager, "A", b);
        EXPECT_EQ(Only({":delete"}), GUILog{"a:delete"});
        EXPECT_EQ(kind.find(manager, "A"), b);
        // Added last but listed first: "0" sorts before "A", so the names come out sorted and not
        // by time of registration.
        kind.enter(manager, "0", kind.make("c", log));
        Names names;
        kind.names(manager, names);
        EXPECT_EQ(names, (Names{"0", "A"}));
        kind.unregister(manager, "Z");
        kind.unregister(manager, "A");
        EXPECT_EQ(Only({":delete"}), (GUILog{"a:delete", "b:delete"}));
        // The vector still holds both names from the first call, so this also shows that its
        // content is replaced and not added to.
        kind.names(manager, names);
        EXPECT_EQ(names, Names{"0"});
        EXPECT_EQ(kind.find(manager, ""), nullptr);
    }
}

TEST_F(ManagerRegistriesTest, AnAutoPtrGivesUpItsObjectOnlyWhenTheRegistrationSucceeds)
{
    // The AutoPtr goes on pointing to the texture after giving up ownership, which is why *tiles
    // can be used below.
    AutoPtr<TileTexture> tiles(new RecordingTileTexture("t", log));
    manager.RegisterTileTexture("A", tiles);
    EXPECT_FALSE(tiles.Owns());
    std::string name;
    EXPECT_TRUE(manager.IsRegisteredTileTexture(*tiles, &name));
    EXPECT_EQ(name, "A");
    AutoPtr<TileTexture> owner(new RecordingTileTexture("u", log));
    // The exception must leave ownership where it was; an object given up before the failure would
    // belong to nobody.
    EXPECT_THROW(manager.RegisterTileTexture("", owner), GUIException);
    EXPECT_TRUE(owner.Owns());

    AutoPtr<Font> font(new RecordingFont("f", log));
    EXPECT_THROW(manager.RegisterFont("", font), GUIException);
    EXPECT_TRUE(font.Owns());
    const Font* const held = font.Get();
    manager.RegisterFont("F", font);
    EXPECT_FALSE(font.Owns());
    EXPECT_TRUE(manager.IsRegisteredFont(*held, nullptr));
    EXPECT_FALSE(manager.IsRegisteredTileTexture(*owner, &name));
    EXPECT_EQ(name, "A") << "left alone when not registered";
}

TEST_F(ManagerRegistriesTest, AliasesResolveOneLevelAndNeverUnregister)
{
    auto* const b = new RecordingFont("b", log);
    auto* const c = new RecordingFont("c", log);
    manager.RegisterFont("B", b);
    manager.RegisterFont("C", c);
    // The aliases form a chain from A to B to C, and B is a registered name as well. A is replaced
    // by B once, and B is then looked up among the fonts, which gives b. Following the chain
    // further would give c.
    manager.AddFontAlias("A", "B");
    manager.AddFontAlias("B", "C");
    EXPECT_EQ(manager.GetFont("A"), b) << "A names B, and B is looked up as a name";
    EXPECT_EQ(manager.GetFont("B"), c) << "an alias hides a registered name";
    std::string resolved;
    EXPECT_TRUE(manager.ResolveFontAlias("A", resolved));
    EXPECT_EQ(resolved, "B");
    // Without an alias the result is false, yet the name itself is written to resolved, so the
    // string can be used either way.
    EXPECT_FALSE(manager.ResolveFontAlias("C", resolved));
    EXPECT_EQ(resolved, "C");
    Names aliases;
    manager.GetFontAliases(aliases);
    EXPECT_EQ(aliases, (Names{"A", "B"}));

    auto* const tiles = new RecordingTileTexture("t", log);
    manager.RegisterTileTexture("T", tiles);
    manager.AddTileTextureAlias("alias", "T");
    EXPECT_EQ(manager.GetTileTexture("alias"), tiles);
    manager.AddTileTextureAlias("", "T");
    EXPECT_EQ(manager.GetTileTexture(""), nullptr) << "an empty name is never looked up";
    manager.UnregisterTileTexture("alias");
    EXPECT_EQ(manager.GetTileTexture("T"), tiles) << "unregistering takes names, not aliases";
    manager.ClearTileTextureAlias("alias");
    EXPECT_EQ(manager.GetTileTexture("alias"), nullptr);

    // An empty target changes nothing; clearing one or all removes them.
    new RecordingCursor("k", log, "k");
    manager.AddCursorAlias("x", "k");
    // An empty target does not remove an alias: x goes on naming k, and the next call adds no y.
    manager.AddCursorAlias("x", "");
    manager.AddCursorAlias("y", "");
    manager.GetCursorAliases(aliases);
    EXPECT_EQ(aliases, Names{"x"});
    EXPECT_EQ(manager.GetCursor("x"), manager.GetCursor("k"));
    manager.ClearAllCursorAliases();
    manager.GetCursorAliases(aliases);
    EXPECT_EQ(aliases, Names{});
    manager.AddShaderAlias("s", "t");
    manager.ClearShaderAlias("s");
    manager.GetShaderAliases(aliases);
    EXPECT_EQ(aliases, Names{});
}

TEST_F(ManagerRegistriesTest, AliasChangesMakeTheUsersResolveTheirNamesAgain)
{
    new RecordingShader("s", log);
    gui.Make<ResourceComponent>("c", log);
    // This first sync works off what creating the shader and the component left to do, so that
    // each later log holds the effect of one change.
    manager.SyncObjectStates();
    struct Case
    {
        std::function<void()> change;
        GUILog passes;
    };
    // A change reaches the users of that kind of resource: tile and font aliases concern the
    // shader and the component, shader and cursor aliases the component alone. In the first two
    // cases both users build their lists before either caches. Clearing an alias that does not
    // exist causes no work.
    const Case cases[] = {
        {[&] { manager.AddTileTextureAlias("a", "t"); },
         {"s:tile list", "c:tile list", "s:cache tiles", "c:cache tiles"}},
        {[&] { manager.ClearAllFontAliases(); },
         {"s:font list", "c:font list", "s:cache fonts", "c:cache fonts"}},
        {[&] { manager.AddShaderAlias("a", "s"); }, {"c:shader list", "c:cache shader"}},
        {[&] { manager.AddCursorAlias("a", "k"); }, {"c:cursor list", "c:cache cursors"}},
        {[&] { manager.ClearCursorAlias("absent"); }, {}},
    };
    for (const Case& c : cases)
    {
        log.clear();
        c.change();
        manager.SyncObjectStates();
        GUILog passes;
        std::copy_if(log.begin(), log.end(), std::back_inserter(passes),
                     [](const std::string& e)
                     { return e.ends_with("list") || e.find(":cache ") != std::string::npos; });
        EXPECT_EQ(passes, c.passes);
    }
}

// ---- Shaders and cursors
// ----------------------------------------------------------------------------

TEST_F(ManagerRegistriesTest, ShadersAreKeptInNameOrderAndTheFirstOfANameWins)
{
    auto* const b = new RecordingShader("b", log);
    // The first argument labels the object in the log and the last is its registered name; without
    // the last, the label serves as both. The two shaders named x can thus be told apart.
    auto* const first = new RecordingShader("x1", log, "x");
    auto* const a = new RecordingShader("a", log);
    auto* const second = new RecordingShader("x2", log, "x");
    auto* const unnamed = new RecordingShader("u", log, "");
    ASSERT_EQ(manager.GetNumShaders(), 5u);
    // The empty name sorts first, and the two shaders named x stay in the order of their creation.
    const std::vector<const BaseShader*> order = {unnamed, a, b, first, second};
    for (unsigned int i = 0; i < order.size(); ++i)
        EXPECT_EQ(manager.GetShader(i), order[i]);
    EXPECT_EQ(manager.GetShader("x"), first);
    EXPECT_EQ(manager.GetShader(""), nullptr);

    std::ostringstream dump;
    manager.DumpRegisteredShaders(dump, 2);
    EXPECT_EQ(dump.str(), "\t\t[unnamed] @ " + Pointer(unnamed) + "\n\t\ta\n\t\tb\n\t\tx\n\t\tx\n");

    // One call deletes one shader, the first with that name, and the other x is then found in its
    // place.
    manager.DeleteShader("x");
    EXPECT_EQ(Only({":delete"}), GUILog{"x1:delete"});
    EXPECT_EQ(manager.GetShader("x"), second);
    manager.DeleteShader("absent");
    // Unlike the lookup, which finds nothing for an empty name, this does reach the unnamed
    // shader, as the log shows.
    manager.DeleteShader("");
    EXPECT_EQ(Only({":delete"}), (GUILog{"x1:delete", "u:delete"}));

    // A renamed shader keeps its place until the next registration sorts again.
    b->SetName("z");
    EXPECT_EQ(manager.GetShader("z"), b);
    EXPECT_EQ(manager.GetShader(1u), b);
    new RecordingShader("n", log);
    // The list held a, b under its new name z, and x. Registering n sorts it to a, n, x, z, which
    // moves the renamed shader from index 1 to index 3.
    EXPECT_EQ(manager.GetShader(0u), a);
    EXPECT_EQ(manager.GetShader(3u), b);
}

// A shader that makes another while it is deleted.
class SpawningShader : public RecordingShader
{
public:
    // Keeps the address of the caller's pointer, which has to outlive the shader because the
    // destructor writes through it.
    SpawningShader(GUILog& log_, RecordingShader*& spawned_)
        : RecordingShader("spawner", log_), spawned(&spawned_)
    {
    }
    // The base part still exists while this body runs, so the inherited log can be used for the
    // new shader.
    ~SpawningShader() override { *spawned = new RecordingShader("late", *log); }
    RecordingShader** spawned;
};

TEST_F(ManagerRegistriesTest, DeletingAllShadersLeavesOutTheOnesMadeMeanwhile)
{
    RecordingShader* late = nullptr;
    new SpawningShader(log, late);
    new RecordingShader("plain", log);
    // The late shader is made by a destructor in the middle of this call and is not tracked.
    // Entering it would change the list of shaders while that list is being emptied.
    manager.DeleteAllShaders();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(manager.GetNumShaders(), 0u);
    EXPECT_EQ(manager.GetShader("late"), nullptr);
    // The manager does not know this shader, so the test has to delete it.
    delete late;
    new RecordingShader("after", log);
    EXPECT_EQ(manager.GetNumShaders(), 1u) << "tracking is on again";
}

TEST_F(ManagerRegistriesTest, CursorsAreKeptInNameOrderAndDumped)
{
    auto* const z = new RecordingCursor("z", log, "z");
    auto* const unnamed = new RecordingCursor("u", log, "");
    auto* const m = new RecordingCursor("m", log, "m");
    EXPECT_EQ(manager.GetNumCursors(), 3u);
    EXPECT_EQ(manager.GetCursor(0u), unnamed);
    EXPECT_EQ(manager.GetCursor(1u), m);
    EXPECT_EQ(manager.GetCursor(2u), z);
    std::ostringstream dump;
    manager.DumpRegisteredCursors(dump, 0);
    // An unnamed cursor is shown by its address, and an indent of 0 puts no tabs before the names.
    EXPECT_EQ(dump.str(), "[unnamed] @ " + Pointer(unnamed) + "\nm\nz\n");
    manager.DeleteCursor("m");
    EXPECT_EQ(manager.GetCursor("m"), nullptr);
    manager.DeleteAllCursors();
    EXPECT_EQ(manager.GetNumCursors(), 0u);
    EXPECT_EQ(Only({":delete"}), (GUILog{"m:delete", "u:delete", "z:delete"}));
    EXPECT_NE(manager.GetActiveCursor(), nullptr);
}

TEST_F(ManagerRegistriesTest, OwnedResourcesAreDumpedByName)
{
    manager.RegisterTileTexture("b", new RecordingTileTexture("b", log));
    manager.RegisterTileTexture("a", new RecordingTileTexture("a", log));
    manager.RegisterFont("f", new RecordingFont("f", log));
    manager.AddFontAlias("g", "f");
    std::ostringstream tiles, fonts;
    manager.DumpRegisteredTileTextures(tiles, 1);
    manager.DumpRegisteredFonts(fonts, 0);
    EXPECT_EQ(tiles.str(), "\ta\n\tb\n");
    EXPECT_EQ(fonts.str(), "f\n") << "aliases are not dumped";
}

// ---- Service providers
// --------------------------------------------------------------------------------

// Logs what the manager tells it as a provider, and each message it gets.
class Provider : public MessageHandler
{
public:
    Provider(std::string name_, GUILog& log_) : name(std::move(name_)), log(&log_) {}

    std::string name;
    GUILog* log;
    // Returned from HandleMessage and passed on as the result of sending a message to the service.
    bool answer = true;
    // Run at the pre-dispatch notification and when the provider is told it
    // no longer provides a service.
    std::function<void()> onPreDispatch;
    std::function<void()> onUnregistered;

protected:
    bool HandleMessage(Message& message) override
    {
        Write("msg" + std::to_string(message.id));
        return answer;
    }
    void OnRegisteredAsServiceProvider(unsigned int id) override
    {
        Write("registered " + std::to_string(id));
    }
    void OnUnregisteredAsServiceProvider(unsigned int id) override
    {
        // Written before the hook runs, because a hook may delete this provider, and its name with
        // it.
        Write("unregistered " + std::to_string(id));
        if (onUnregistered)
            onUnregistered();
    }
    void ServiceProviderPreEventDispatch(double) override
    {
        Write("pre");
        if (onPreDispatch)
            onPreDispatch();
    }
    void ServiceProviderPostEventDispatch(double) override { Write("post"); }

private:
    void Write(const std::string& event) { log->push_back(name + ":" + event); }
};

TEST_F(ManagerRegistriesTest, ProvidersAreToldOfTheirChangesAndEveryChangeIsBroadcast)
{
    gui.Make<ResourceComponent>("c", log);
    manager.SyncObjectStates();
    Provider one("one", log), two("two", log);
    // Keeps what the providers log and the component's msg1, which is the broadcast of a change;
    // the component's other entries are dropped.
    const auto changes = [this]
    {
        GUILog kept;
        std::copy_if(log.begin(), log.end(), std::back_inserter(kept),
                     [](const std::string& e) { return !e.starts_with("c:") || e == "c:msg1"; });
        return kept;
    };

    log.clear();
    // Id 0 is refused as a service. Registering the current provider again succeeds without a
    // second notice or broadcast.
    EXPECT_FALSE(manager.RegisterServiceProvider(0, one));
    EXPECT_TRUE(manager.RegisterServiceProvider(5, one));
    EXPECT_TRUE(manager.RegisterServiceProvider(5, one));
    EXPECT_EQ(changes(), (GUILog{"one:registered 5", "c:msg1"})) << "once";
    EXPECT_TRUE(one.IsRegisteredAsServiceProvider(5));

    log.clear();
    MessageHandler* providerWhileTold = nullptr;
    one.onUnregistered = [&]
    {
        providerWhileTold = manager.GetServiceProvider(5);
    };
    two.RegisterAsServiceProvider(5);
    one.onUnregistered = nullptr;
    // Replacing a provider is one change: the old one is told first, then the new one, and a
    // single broadcast follows.
    EXPECT_EQ(changes(), (GUILog{"one:unregistered 5", "two:registered 5", "c:msg1"}));
    EXPECT_EQ(providerWhileTold, &one) << "told before the new provider takes over";
    EXPECT_FALSE(one.IsRegisteredAsServiceProvider(5));
    EXPECT_EQ(manager.GetServiceProvider(5), &two);

    log.clear();
    // With a provider given, the call succeeds only if it is the one registered. Here two has
    // taken the place of one, so nothing changes.
    EXPECT_FALSE(manager.UnregisterServiceProvider(5, one));
    EXPECT_FALSE(manager.UnregisterServiceProvider(0));
    EXPECT_EQ(manager.GetServiceProvider(5), &two);
    Message command(e_mid_command);
    // The result is the provider's own answer, or false if the service has none, as for id 6. The
    // log shows that two got both messages, although it answered the second with false.
    EXPECT_TRUE(one.SendMessageToServiceProvider(5, command));
    two.answer = false;
    EXPECT_FALSE(manager.SendMessageToServiceProvider(5, command));
    EXPECT_FALSE(manager.SendMessageToServiceProvider(6, command));
    EXPECT_TRUE(manager.UnregisterServiceProvider(5));
    EXPECT_FALSE(manager.UnregisterServiceProvider(5));
    EXPECT_EQ(changes(), (GUILog{"two:msg3", "two:msg3", "two:unregistered 5", "c:msg1"}));

    // A provider deleted while it is told of its successor leaves the successor in place.
    auto* const replaced = new Provider("replaced", log);
    manager.RegisterServiceProvider(7, *replaced);
    replaced->onUnregistered = [replaced]
    {
        delete replaced;
    };
    // The old provider is destroyed inside this call. Forgetting it must not take away the entry
    // made for its successor.
    manager.RegisterServiceProvider(7, one);
    EXPECT_EQ(manager.GetServiceProvider(7), &one);

    log.clear();
    manager.RegisterServiceProvider(1, one);
    manager.RegisterServiceProvider(2, two);
    log.clear();
    manager.UnregisterAllServiceProviders();
    EXPECT_EQ(log, GUILog{}) << "nobody is told, nothing is broadcast";
    EXPECT_EQ(manager.GetServiceProvider(1), nullptr);
}

TEST_F(ManagerRegistriesTest, ProvidersHearOfEachFrameInIdOrderWhateverTheyChangeMeanwhile)
{
    TestKernel kernel;
    Provider first("first", log), second("second", log), fourth("fourth", log);
    auto* const third = new Provider("third", log);
    // Registered in the order 9, 4, 1, 2, so the order 1, 2, 4, 9 in the log can come from the ids
    // alone.
    manager.RegisterServiceProvider(9, fourth);
    manager.RegisterServiceProvider(4, *third);
    manager.RegisterServiceProvider(1, first);
    manager.RegisterServiceProvider(2, second);
    log.clear();
    manager.DispatchInputEvents();
    EXPECT_EQ(log, (GUILog{"first:pre", "second:pre", "third:pre", "fourth:pre", "first:post",
                           "second:post", "third:post", "fourth:post"}));

    // The first provider unregisters the second and deletes the third.
    first.onPreDispatch = [&]
    {
        // Both removals happen while the manager is going through its providers. The two removed
        // ones come later in that pass, so each has to be found still registered before it is
        // called; the deleted one would otherwise be a dangling pointer.
        manager.UnregisterServiceProvider(2);
        delete third;
    };
    log.clear();
    manager.DispatchInputEvents();
    // The second provider hears that it was unregistered but gets neither notice of the frame, and
    // the deleted third logs nothing. The fourth, behind both gaps, is still reached.
    EXPECT_EQ(log, (GUILog{"first:pre", "second:unregistered 2", "fourth:pre", "first:post",
                           "fourth:post"}));
    EXPECT_EQ(manager.GetServiceProvider(4), nullptr) << "a deleted provider is forgotten";
    // The hook holds a pointer to the deleted provider, so it must not run again.
    first.onPreDispatch = nullptr;
}

} // namespace
