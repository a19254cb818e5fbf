// The GUI manager's connections: the application behind the adapter, the
// system keyboard and mouse with the missing-device rules, the video
// renderer, the renderer resources of tile textures and fonts around device
// resets, and the re-cache passes with their missing-resource errors.
#include "gui/manager.h"

#include "basetools/exception.h"
#include "framework/application.h"
#include "gui/component.h"
#include "platform/typename.h"
#include "support/guiinputdevices.h"
#include "support/guimanagertest.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;
using testing_support::BareKeyboard;
using testing_support::BareMouse;
using testing_support::GUILog;
using testing_support::GUITestBed;
using testing_support::RecordingCursor;
using testing_support::RecordingFont;
using testing_support::RecordingShader;
using testing_support::RecordingTileTexture;
using testing_support::ResourceComponent;
using testing_support::TestKernel;
using testing_support::TestVideoRenderer;

namespace
{

// These tests drive the manager through its public calls and judge it by three records: the event
// log that the test resources and components write, the text of the GUI log, and the pointers the
// manager hands back. A typical test connects something, clears the logs to drop setup noise,
// triggers one step and compares what was recorded, including its order. Much of the manager's
// work is deferred, so SyncObjectStates is the point where pending creations and re-caches run and
// where their errors surface. The two helpers before the re-cache tests build the expected error
// texts and turn a thrown error into a comparable string.
class ManagerConnectionsTest : public testing_support::GUIManagerTest
{
};

// ---- Application
// ------------------------------------------------------------------------------------

class CommandApplication : public Application
{
public:
    // Ids in order of arrival, so a test can tell both that a message got through and how often.
    std::vector<unsigned int> commands;

protected:
    bool GUIOnCommand(unsigned int id) override
    {
        commands.push_back(id);
        // Reporting the command as handled is what makes the adapter's DispatchMessage return
        // true, so a false result means the message never got here.
        return true;
    }
};

// Command 7 is dispatched four times: before connecting, connected, with dispatch off, and after
// disconnecting. Just the second attempt arrives, so the application ends up with a single 7.
TEST_F(ManagerConnectionsTest, TheAdapterForwardsToTheConnectedApplicationWhileDispatchIsOn)
{
    TestKernel kernel;
    CommandApplication application;
    // ConnectApplication is given a flag and no application, so the kernel must hold the
    // application before that call.
    kernel.SetApplication(&application);
    manager.ActivateApplication();
    ASSERT_TRUE(manager.IsApplicationActive());
    ASSERT_TRUE(manager.IsKeyboardFocusTargetApplication());
    // The adapter is already the focus target before any application is connected, so the same
    // reference serves all four attempts.
    Component& adapter = *manager.GetKeyboardFocusTarget();

    Message_Command command(7);
    EXPECT_FALSE(adapter.DispatchMessage(command)) << "no application connected yet";
    manager.ConnectApplication(true);
    EXPECT_TRUE(adapter.DispatchMessage(command));
    manager.EnableApplicationMessageDispatch(false);
    EXPECT_FALSE(adapter.DispatchMessage(command));
    // Dispatch goes back on before the disconnection, so the last refusal can come from the
    // missing connection alone.
    manager.EnableApplicationMessageDispatch(true);
    manager.ConnectApplication(false);
    EXPECT_FALSE(adapter.DispatchMessage(command));
    EXPECT_EQ(application.commands, std::vector<unsigned int>{7});
}

// ---- Input devices
// ----------------------------------------------------------------------------------

TEST_F(ManagerConnectionsTest, TheFirstSystemKeyboardAndMouseOfferedAreTaken)
{
    // The false argument makes a keyboard that is not the system one. It is offered first to show
    // that being first is not enough.
    BareKeyboard other(false), first, second;
    BareMouse mouse;
    manager.BeginConnectHumanInterfaceDevices();
    manager.ConnectHumanInterfaceDevice(other);
    EXPECT_EQ(manager.GetKeyboard(), nullptr) << "not the system keyboard";
    manager.ConnectHumanInterfaceDevice(first);
    // A second system keyboard must not replace the one already held, which the check against
    // first confirms.
    manager.ConnectHumanInterfaceDevice(second);
    manager.ConnectHumanInterfaceDevice(mouse);
    manager.EndConnectHumanInterfaceDevices();
    EXPECT_EQ(manager.GetKeyboard(), &first);
    EXPECT_EQ(manager.GetMouse(), &mouse);
    manager.DisconnectHumanInterfaceDevices();
    EXPECT_EQ(manager.GetKeyboard(), nullptr);
    EXPECT_EQ(manager.GetMouse(), nullptr);
}

// The keyboard is checked before the mouse: with both missing, the error names the keyboard, and
// the mouse error appears only once a keyboard is there.
TEST_F(ManagerConnectionsTest, MissingDevicesStopTheManagerUnlessTheyAreTolerated)
{
    struct Case
    {
        bool keyboard;
        bool mouse;
        const char* error;
    };
    const Case cases[] = {
        {false, false, "gui-manager cannot continue without keyboard-device."},
        {false, true, "gui-manager cannot continue without keyboard-device."},
        {true, false, "gui-manager cannot continue without mouse-device."},
    };
    BareKeyboard nonSystem(false), keyboard;
    BareMouse mouse;
    for (const Case& c : cases)
    {
        // Devices stay connected from one case to the next, so each case starts by dropping them.
        // Otherwise the keyboard or mouse of an earlier case could hide the expected error.
        manager.DisconnectHumanInterfaceDevices();
        // Offered in every case to show that a keyboard other than the system one still counts as
        // missing.
        manager.ConnectHumanInterfaceDevice(nonSystem);
        if (c.keyboard)
            manager.ConnectHumanInterfaceDevice(keyboard);
        if (c.mouse)
            manager.ConnectHumanInterfaceDevice(mouse);
        try
        {
            manager.EndConnectHumanInterfaceDevices();
            ADD_FAILURE() << "no exception";
        }
        catch (const GUIException& e)
        {
            EXPECT_EQ(e.GetMessage(), c.error);
        }
    }

    manager.DisconnectHumanInterfaceDevices();
    // Emptied so that the comparison covers only the switch to tolerance and what follows. When
    // tolerated, both missing devices are reported, whereas the strict mode stops at the first.
    gui.log.text.str("");
    manager.SetTolerateMissingInputDevice(true);
    manager.EndConnectHumanInterfaceDevices();
    EXPECT_EQ(gui.log.text.str(), "Changed gui-manager variable: TolerateMissingInputDevice = 1\n"
                                  "gui-manager: missing keyboard-device.\n"
                                  "gui-manager: missing mouse-device.\n");
}

// ---- Video renderer
// ---------------------------------------------------------------------------------

TEST_F(ManagerConnectionsTest, EveryResourceUserHearsOfTheRendererAndDrawingNeedsOne)
{
    new RecordingShader("s", log);
    new RecordingCursor("k", log, "k");
    gui.Make<ResourceComponent>("c", log);
    TestVideoRenderer renderer;
    // Must be set before connecting, because the manager reads and logs the value while it
    // connects the renderer.
    renderer.Recorder().managedResourcesOnly = false;
    gui.log.text.str("");
    log.clear();
    manager.ConnectVideoRenderer(renderer);
    EXPECT_EQ(gui.log.text.str(), "gui-renderer-interface creates managed resources only: false\n");
    EXPECT_EQ(Only({"renderer"}), (GUILog{"s:renderer", "k:renderer", "c:renderer"}))
        << "shaders, cursors, then components";
    EXPECT_EQ(manager.GetGUIRenderer(), &renderer.GetGUIRenderer());

    log.clear();
    manager.DisconnectVideoRenderer();
    // The whole log is compared here, without a filter, so disconnecting may cause no other event.
    EXPECT_EQ(log, (GUILog{"s:no renderer", "k:no renderer", "c:no renderer"}));
    EXPECT_EQ(manager.GetGUIRenderer(), nullptr);
    // Drawing without a renderer must be harmless: the old renderer gets no calls and no component
    // is asked to draw.
    manager.Draw();
    EXPECT_EQ(renderer.Recorder().calls.size(), 0u);
    EXPECT_EQ(Only({":draw"}), GUILog{});
}

// Registration runs t2, f1, t1, yet creation and release run t1, t2, f1: tile textures come before
// fonts, and each kind goes by name.
TEST_F(ManagerConnectionsTest, AResetReleasesAndRecreatesTheResourcesInNameOrder)
{
    TestVideoRenderer renderer;
    renderer.Recorder().managedResourcesOnly = false;
    manager.ConnectVideoRenderer(renderer);
    gui.Make<ResourceComponent>("c", log);
    manager.RegisterTileTexture("t2", new RecordingTileTexture("t2", log));
    manager.RegisterFont("f1", new RecordingFont("f1", log));
    manager.RegisterTileTexture("t1", new RecordingTileTexture("t1", log));
    manager.SyncObjectStates();
    const GUILog created = {"t1:create", "t2:create", "f1:create"};
    const GUILog released = {"t1:release", "t2:release", "f1:release"};
    EXPECT_EQ(Only({"create"}), GUILog{}) << "no video resources yet: they wait";

    log.clear();
    // Creation happens inside this call, not at the next sync. The sync that follows only makes
    // the users cache again.
    manager.CreateVideoResources(false);
    EXPECT_EQ(log, created);
    log.clear();
    manager.SyncObjectStates();
    EXPECT_EQ(Only({"cache tiles", "cache fonts"}), (GUILog{"c:cache tiles", "c:cache fonts"}))
        << "every user re-caches";

    // Resources that are not managed are lost either way, so a reset and a full release must
    // behave alike.
    for (bool reset : {true, false})
    {
        SCOPED_TRACE(reset);
        log.clear();
        manager.ReleaseVideoResources(reset);
        EXPECT_EQ(log, released);
        // Registered meanwhile: it waits for the resources.
        manager.RegisterTileTexture("t0", new RecordingTileTexture("t0", log));
        manager.SyncObjectStates();
        EXPECT_EQ(Only({"create"}), GUILog{});
        log.clear();
        manager.CreateVideoResources(reset);
        EXPECT_EQ(log, (GUILog{"t0:create", "t1:create", "t2:create", "f1:create"}));
        // Removed so that the second round can register the name again and its release log again
        // holds just the three original resources.
        manager.UnregisterTileTexture("t0");
    }
    manager.DisconnectVideoRenderer();
}

// The test renderer creates managed resources by default. Release and create with the reset flag
// then leave them alone, and a font registered in between is made by the sync instead of by
// CreateVideoResources.
TEST_F(ManagerConnectionsTest, ManagedResourcesSurviveADeviceReset)
{
    TestVideoRenderer renderer;
    manager.ConnectVideoRenderer(renderer);
    EXPECT_EQ(gui.log.text.str(), "gui-renderer-interface creates managed resources only: true\n");
    manager.RegisterTileTexture("t", new RecordingTileTexture("t", log));
    manager.CreateVideoResources(false);
    log.clear();

    manager.ReleaseVideoResources(true);
    manager.RegisterFont("f", new RecordingFont("f", log));
    manager.CreateVideoResources(true);
    EXPECT_EQ(log, GUILog{}) << "kept across the reset; the new font waits for the sync";
    manager.SyncObjectStates();
    EXPECT_EQ(Only({"create"}), GUILog{"f:create"});

    log.clear();
    // Without the reset flag even managed resources are released, including the font made late.
    manager.ReleaseVideoResources(false);
    EXPECT_EQ(log, (GUILog{"t:release", "f:release"}));
    manager.DisconnectVideoRenderer();
}

TEST_F(ManagerConnectionsTest, AFailedResourceCreationIsTriedAgainAtTheNextSync)
{
    TestVideoRenderer renderer;
    manager.ConnectVideoRenderer(renderer);
    manager.CreateVideoResources(false);
    // The pointer is kept so the failure can be switched off after registration.
    auto* const tiles = new RecordingTileTexture("t", log);
    tiles->failCreate = true;
    manager.RegisterTileTexture("t", tiles);
    EXPECT_THROW(manager.SyncObjectStates(), GUIException);
    tiles->failCreate = false;
    manager.SyncObjectStates();
    // The log is not cleared between the syncs, so it holds the failed attempt and the successful
    // one. The later empty sync shows that success ends the retries.
    EXPECT_EQ(Only({"create"}), (GUILog{"t:create", "t:create"}));
    log.clear();
    manager.SyncObjectStates();
    EXPECT_EQ(Only({"create"}), GUILog{});
    manager.DisconnectVideoRenderer();
}

// ---- Re-cache passes
// ----------------------------------------------------------------------------------

// Class name, "@0x", the object's address in upper-case hexadecimal digits.
std::string ObjectName(const VideoResourceUser& user)
{
    std::ostringstream address;
    // The cast to void pointer yields the address of the complete object, which can differ from
    // that of its VideoResourceUser base. The width is two digits per byte: with 8-byte pointers,
    // 0x1A2B becomes 0000000000001A2B.
    address << std::hex << std::uppercase << std::setfill('0') << std::setw(2 * sizeof(void*))
            << reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(&user));
    return platform::TypeName(typeid(user)) + "@0x" + address.str();
}

// Returns a fixed text when nothing is thrown, so success and failure can be checked by the same
// comparison. Exceptions of other types pass through.
std::string SyncError(Manager& manager)
{
    try
    {
        manager.SyncObjectStates();
    }
    catch (const GUIException& e)
    {
        return e.GetMessage();
    }
    return "no exception";
}

TEST_F(ManagerConnectionsTest, AMissingResourceFailsEverySyncUntilItIsFound)
{
    ResourceComponent& window = gui.Make<ResourceComponent>("w", log);
    ResourceComponent& child = gui.Make<ResourceComponent>("c", log, &window);
    auto* const shader = new RecordingShader("s", log);
    auto* const cursor = new RecordingCursor("k", log, "k");
    // Finishes the work left by creating the objects, so that later errors come from the case
    // being tried.
    manager.SyncObjectStates();
    // Errors about a component's own shader or cursor name the path from its parent down, while
    // those about a shader or cursor object name just that object.
    const std::string trace = ObjectName(window) + "/" + ObjectName(child);

    struct Case
    {
        // Called with true to break the lookup and with false to repair it. Both calls also ask
        // for a new caching pass, since changing a flag in the test object tells the manager
        // nothing.
        std::function<void(bool)> miss;
        std::string error;
    };
    const Case cases[] = {
        {[&](bool missing)
         {
             shader->fontsFound = !missing;
             manager.RequestFontRecache(*shader);
         },
         "Missing font for: " + ObjectName(*shader)},
        {[&](bool missing)
         {
             cursor->tilesFound = !missing;
             manager.RequestTileTextureRecache(*cursor);
         },
         "Missing tile-texture for: " + ObjectName(*cursor)},
        {[&](bool missing)
         {
             child.shaderFound = !missing;
             child.SetShaderName("s");
         },
         "Missing shader for: " + trace},
        {[&](bool missing) { child.SetClientAreaCursorName(missing ? "absent" : "k"); },
         "Missing cursor for: " + trace},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        // Each case must be repaired before the next, as all of them share the same objects and
        // manager. The fourth sync shows that a success leaves no work behind.
        c.miss(true);
        EXPECT_EQ(SyncError(manager), c.error);
        EXPECT_EQ(SyncError(manager), c.error) << "the work is kept for the next sync";
        c.miss(false);
        EXPECT_EQ(SyncError(manager), "no exception");
        EXPECT_EQ(SyncError(manager), "no exception");
    }
}

TEST_F(ManagerConnectionsTest, WorkRecordedWhileAPassRunsIsDoneAtTheNextSync)
{
    TestVideoRenderer renderer;
    manager.ConnectVideoRenderer(renderer);
    ResourceComponent& component = Make("c");
    manager.SyncObjectStates();
    // Runs inside the manager's pass, so it adds new work while the pending work is being
    // processed.
    component.action = [this](const std::string& event)
    {
        // A component made during the shader pass names its shader; one made
        // during the size notification needs the size.
        if (event == "cache shader")
            Make("named").SetShaderName("s");
        else if (event.starts_with("resize"))
            Make("sized");
    };
    manager.RequestShaderRecache(component);
    // Requested after the shader re-cache but delivered before it: the order of the passes
    // decides, not the order of the requests.
    manager.OnWindowResize(5, 5);
    log.clear();
    manager.SyncObjectStates();
    // Cleared so that further events of this component cannot create more components during the
    // second sync.
    component.action = nullptr;
    EXPECT_EQ(Only({"cache shader", "resize 5x5"}), (GUILog{"c:resize 5x5", "c:cache shader"}));

    log.clear();
    manager.SyncObjectStates();
    EXPECT_EQ(Only({"named:cache shader", "sized:resize 5x5"}),
              (GUILog{"sized:resize 5x5", "named:cache shader"}));
    manager.DisconnectVideoRenderer();
}

// Requests are not merged: two shader requests for one component give two caching calls, followed
// by the one for cursors.
TEST_F(ManagerConnectionsTest, EachRecacheRequestCounts)
{
    ResourceComponent& component = gui.Make<ResourceComponent>("c", log);
    manager.SyncObjectStates();
    log.clear();
    manager.RequestShaderRecache(component);
    manager.RequestShaderRecache(component);
    manager.RequestCursorRecache(component);
    manager.SyncObjectStates();
    EXPECT_EQ(Only({"cache shader", "cache cursors"}),
              (GUILog{"c:cache shader", "c:cache shader", "c:cache cursors"}));
}

} // namespace
