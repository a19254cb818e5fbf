// The GUI manager's lifecycle and frame: a new manager's state, the settings,
// the order in which a sync applies recorded work, drawing, the input step's
// frame order, window sizes, the system cursor's display counter, and the
// checked index and device readers.
#include "gui/manager.h"

#include "basetools/exception.h"
#include "gui/component.h"
#include "gui/cursor.h"
#include "gui/managertargets.h"
#include "gui/messagehandler.h"
#include "mathtools/matrix44.h"
#include "mathtools/transformgenerators.h"
#include "platform/window/window.h"
#include "support/guiinputdevices.h"
#include "support/guimanagertest.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui;
using testing_support::BareKeyboard;
using testing_support::BareMouse;
using testing_support::GUILog;
using testing_support::GUITestBed;
using testing_support::RecordingCursor;
using testing_support::RecordingGUIRenderer;
using testing_support::RecordingShader;
using testing_support::RecordingTileTexture;
using testing_support::ResourceComponent;
using testing_support::TestKernel;
using testing_support::TestVideoRenderer;

namespace
{

// Gives the matrix that a recorded SetTransform call is compared with. Positions in the GUI are
// two-dimensional here, so z stays 0.
mat4 TranslationTo(float x, float y)
{
    mat4 m;
    GenerateTranslateVM(m, x, y, 0.0f);
    return m;
}

// Splits a dump at its newlines. A newline at the very end adds no empty entry: "a\n" gives one
// line and an empty text gives none, so the size of the result is the number of dumped entries.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Adds nothing to the shared fixture but a suite name of its own; manager, log, Make and Only,
// used below, are inherited.
class ManagerTest : public testing_support::GUIManagerTest
{
};

// ---- A new manager ------------------------------------------------------------------------------

TEST_F(ManagerTest, ANewManagerHoldsOnlyItsOwnObjects)
{
    // The fixture's manager has to be the singleton itself, because helpers such as FrameProvider
    // reach it through Instance() and must see the same state.
    EXPECT_EQ(&Manager::Instance(), &manager);
    EXPECT_EQ(manager.GetNumTopLevelComponents(), 0u);
    EXPECT_EQ(manager.GetNumShaders(), 0u);
    EXPECT_EQ(manager.GetNumCursors(), 0u) << "the fallback cursor is not registered";
    // The size starts at 1x1, not 0x0. A resize to 0x0 is stored as the same smallest size, which
    // a later test checks.
    EXPECT_EQ(manager.GetWindowSize(), vec2(1, 1));

    const Cursor* fallback = manager.GetActiveCursor();
    // An ASSERT, because the lines after it dereference the pointer.
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetName(), "");
    EXPECT_EQ(fallback->GetHotSpot(), vec2::ZERO);
    EXPECT_EQ(fallback->GetPrivateSize(), vec2(16, 16));
    EXPECT_EQ(fallback->GetPrivateColor(), color4b::WHITE);

    // The cycle queue holds the application adapter alone.
    std::ostringstream queue;
    manager.DumpCycleQueue(queue, 1);
    const std::vector<std::string> lines = Lines(queue.str());
    ASSERT_EQ(lines.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // digits after 0x are left out because an address differs from run to run. The leading tab
    // belongs to the indent of 1 passed to the dump.
    EXPECT_EQ(lines[0].rfind("\tquillomard::gui::Manager::ComponentToApplicationAdapter, 0x", 0),
              0u);
    std::ostringstream hierarchy;
    manager.DumpComponentHierarchy(hierarchy, 0, false, true, true);
    EXPECT_EQ(hierarchy.str(), "");

    // With nothing focused the getter answers with a NullTarget object and not with a null
    // pointer. Code that asks whether something has the focus must therefore compare with this
    // object; the mouse-over target starts as the same one.
    Component* const nullTarget = manager.GetKeyboardFocusTarget();
    EXPECT_NE(dynamic_cast<Manager::NullTarget*>(nullTarget), nullptr);
    EXPECT_EQ(manager.GetMouseOverTarget(), nullTarget);
    EXPECT_FALSE(manager.IsKeyboardFocusTargetApplication());
    EXPECT_FALSE(manager.IsRunningModal());
    EXPECT_FALSE(manager.IsMouseCaptured());
    EXPECT_FALSE(manager.IsCommandModeActive());
    EXPECT_EQ(manager.GetCommandArea(), e_ca_void);
    EXPECT_EQ(manager.GetVideoRenderer(), nullptr);
    EXPECT_EQ(manager.GetGUIRenderer(), nullptr);
    EXPECT_EQ(manager.GetKeyboard(), nullptr);
    EXPECT_EQ(manager.GetMouse(), nullptr);
    EXPECT_FALSE(manager.IsShownGUICursor());
    EXPECT_TRUE(manager.IsShownSystemCursor());
    EXPECT_FALSE(manager.GetTolerateMissingInputDevice());
}

// A plain TEST without the fixture, since the fixture would bring a manager with it. The two
// accessors differ when there is none: one throws, the other returns null.
TEST(ManagerSingleton, WithoutAManagerInstanceThrowsAndInstancePtrIsNull)
{
    EXPECT_THROW(Manager::Instance(), InvalidUsageException);
    EXPECT_EQ(Manager::InstancePtr(), nullptr);
}

// A component, cursor or shader made while the ending manager deletes the
// others of its kind stays out of its list and outlives it; deleted then, it
// has nobody to tell and throws nothing.
TEST(ManagerSingleton, ObjectsThatOutliveTheManagerAreDeletedWithoutIt)
{
    // Creates its replacement from its own destructor, thus in the middle of the manager's
    // deletion of components. The pointer is held by reference so that the new object's address
    // lands in the test's local variable, which is still there when the maker is gone.
    struct ComponentMaker : Component
    {
        explicit ComponentMaker(Component*& made) : made(made) {}
        ~ComponentMaker() override { made = new testing_support::SizedComponent(nullptr, 1, 1); }
        Component*& made;
    };
    struct CursorMaker : Cursor
    {
        explicit CursorMaker(Cursor*& made) : made(made) {}
        ~CursorMaker() override { made = new Cursor; }
        Cursor*& made;
    };
    // The destructor reads log from the RecordingShader base, which is still alive while the
    // derived destructor runs; the constructor's parameter of that name is out of reach there.
    struct ShaderMaker : RecordingShader
    {
        ShaderMaker(BaseShader*& made, GUILog& log) : RecordingShader("maker", log), made(made) {}
        ~ShaderMaker() override { made = new RecordingShader("made", *log); }
        BaseShader*& made;
    };
    // Declared outside the inner block, because the shader made during the shutdown refers to this
    // log and lives on until the end of the test.
    GUILog log;
    Component* component = nullptr;
    Cursor* cursor = nullptr;
    BaseShader* shader = nullptr;
    {
        // The test bed brings the manager, and the closing brace ends both. The three makers are
        // created without keeping a pointer because the ending manager deletes them, and that is
        // what runs their destructors.
        GUITestBed gui;
        new ComponentMaker(component);
        new CursorMaker(cursor);
        new ShaderMaker(shader, log);
    }
    // Has to hold before the deletes below, or they would run with a manager present and the test
    // would not show what it claims.
    ASSERT_EQ(Manager::InstancePeek(), nullptr);
    ASSERT_NE(component, nullptr);
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(shader, nullptr);
    delete component;
    delete cursor;
    delete shader;
}

TEST_F(ManagerTest, SettingsStartWithTheirDefaultsAndStoreNegativeTimesAsZero)
{
    // The variables start with values that differ from the expected ones, here -1, so a getter
    // that leaves its arguments untouched fails the checks. The keys and flags further down are
    // prepared in the same way.
    double delay = -1, interval = -1, time = -1;
    manager.GetKeyboardRepeat(delay, interval);
    EXPECT_EQ(delay, 0.25);
    EXPECT_EQ(interval, 0.025);
    manager.GetMouseRepeat(delay, interval);
    EXPECT_EQ(delay, 0.25);
    EXPECT_EQ(interval, 0.025);
    manager.GetMouseDoubleClick(time);
    EXPECT_EQ(time, 0.25);
    eKey key = eKey(0);
    eKeyModifier modifier = eKeyModifier(0), reverse = eKeyModifier(3);
    manager.GetCycleQueueKeys(key, modifier, reverse);
    EXPECT_EQ(key, Key_GraveAccent);
    EXPECT_EQ(modifier, KeyModifier_None);
    EXPECT_EQ(reverse, KeyModifier_Shift);
    bool cycleKeys = false, queueNew = false, queueNewTopLevel = false;
    manager.GetCycleQueueProperties(cycleKeys, queueNew, queueNewTopLevel);
    EXPECT_TRUE(cycleKeys && queueNew && queueNewTopLevel);
    // Each flag starts as the opposite of its expected value.
    bool afterActivation = false, afterCreation = true;
    manager.GetBehaviorOnWindowActivate(afterActivation, afterCreation);
    EXPECT_TRUE(afterActivation);
    EXPECT_FALSE(afterCreation);

    // Each value of a pair is limited by itself: (-1, 0.5) is stored as (0, 0.5), and below,
    // (0.75, -0.1) becomes (0.75, 0).
    manager.SetKeyboardRepeat(-1, 0.5);
    manager.GetKeyboardRepeat(delay, interval);
    EXPECT_EQ(delay, 0.0);
    EXPECT_EQ(interval, 0.5);
    manager.SetMouseRepeat(0.75, -0.1);
    manager.GetMouseRepeat(delay, interval);
    EXPECT_EQ(delay, 0.75);
    EXPECT_EQ(interval, 0.0);
    manager.SetMouseDoubleClick(-3);
    manager.GetMouseDoubleClick(time);
    EXPECT_EQ(time, 0.0);
    // The hover time follows the same rule: -2 becomes 0, while 1.5 is kept.
    manager.ResetMouseHoverTime(-2);
    EXPECT_EQ(manager.GetMouseHoverTime(), 0.0);
    manager.ResetMouseHoverTime(1.5);
    EXPECT_EQ(manager.GetMouseHoverTime(), 1.5);
    manager.SetCycleQueueKeys(eKey(58), KeyModifier_Control, KeyModifier_None);
    manager.GetCycleQueueKeys(key, modifier, reverse);
    EXPECT_EQ(key, eKey(58));
    EXPECT_EQ(modifier, KeyModifier_Control);
    EXPECT_EQ(reverse, KeyModifier_None);
}

// ---- The sync
// ------------------------------------------------------------------------------------

TEST_F(ManagerTest, SyncAppliesRecordedWorkInItsFixedOrderAndThenHasNothingToDo)
{
    // The renderer is a local of the test, while the manager belongs to the fixture and outlives
    // it. It must therefore be disconnected before the test ends, or the manager would keep a
    // reference to a destroyed object.
    TestVideoRenderer renderer;
    manager.ConnectVideoRenderer(renderer);
    manager.CreateVideoResources(false);
    new RecordingShader("s", log);
    new RecordingCursor("k", log, "k");
    Make("c");
    // Uses up the work that connecting and creating have queued, so that after the clear the log
    // holds only what the calls below cause.
    manager.SyncObjectStates();
    log.clear();

    // One piece of work of every kind, recorded in no particular order.
    manager.NotifyGlobalCursorParamsChanged();
    manager.AddCursorAlias("a", "k");
    manager.AddShaderAlias("a", "s");
    manager.AddFontAlias("a", "f");
    manager.AddTileTextureAlias("a", "t");
    manager.OnWindowResize(300, 200);
    manager.RegisterTileTexture("t", new RecordingTileTexture("t", log));
    EXPECT_EQ(log, GUILog{}) << "recording work does nothing yet";

    manager.SyncObjectStates();
    // The order of the calls above plays no part: the texture is registered last, yet its creation
    // comes first, followed by the resize. Tile and font work then passes through the phases list,
    // cache and post, and in each of them the shader comes before the cursor and the cursor before
    // the component. Next the component takes the shader and cursor lists, the cursor rebuilds its
    // caches, and the component's size, layout and cache come last, when everything they may
    // depend on is up to date.
    const GUILog expected = {
        "t:create",        "c:resize 300x200", "s:tile list",    "k:tile list",
        "c:tile list",     "s:font list",      "k:font list",    "c:font list",
        "s:cache tiles",   "k:cache tiles",    "c:cache tiles",  "s:cache fonts",
        "k:cache fonts",   "c:cache fonts",    "s:post tiles",   "k:post tiles",
        "c:post tiles",    "s:post fonts",     "k:post fonts",   "c:post fonts",
        "c:shader list",   "c:cache shader",   "c:post shader",  "c:cursor list",
        "c:cache cursors", "c:post cursors",   "k:colour cache", "k:geometry cache",
        "c:size",          "c:layout",         "c:cache",
    };
    EXPECT_EQ(log, expected);

    // Two more syncs, to show that the first one left no work marked as pending.
    log.clear();
    manager.SyncObjectStates();
    manager.SyncObjectStates();
    EXPECT_EQ(log, GUILog{});
    // The recorder was not cleared in this test, so this covers the first syncs as well: applying
    // state issues no drawing calls.
    EXPECT_EQ(renderer.Recorder().calls.size(), 0u);
    manager.DisconnectVideoRenderer();
}

TEST_F(ManagerTest, WindowSizesReachEveryComponentOnceARendererIsConnected)
{
    Make("c");
    // A width or height of 0 is raised to 1, so the stored size never has an empty side here.
    manager.OnWindowResize(0, 0);
    EXPECT_EQ(manager.GetWindowWidth(), 1u);
    EXPECT_EQ(manager.GetWindowHeight(), 1u);
    manager.SyncObjectStates();
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:resize 1x1"), 0)
        << "no size notification without a renderer";

    TestVideoRenderer renderer;
    manager.ConnectVideoRenderer(renderer);
    // Cleared after the connection, so the resize entry checked next comes from the sync.
    // Connecting alone makes the size due, without a new OnWindowResize.
    log.clear();
    manager.SyncObjectStates();
    EXPECT_EQ(log.front(), "c:resize 1x1");
    Make("d");
    log.clear();
    manager.SyncObjectStates();
    EXPECT_EQ(std::count(log.begin(), log.end(), "d:resize 1x1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:resize 1x1"), 0)
        << "a new component learns the size; the others knew it";
    manager.DisconnectVideoRenderer();
}

// ---- Drawing
// -------------------------------------------------------------------------------------

TEST_F(ManagerTest, DrawTranslatesToEachComponentAndRestoresTheTransform)
{
    ResourceComponent& window = Make("w");
    window.SetPosition(10, 20);
    // The child's position is relative to its parent: (10, 20) plus (5, 5) gives the (15, 25)
    // expected for its transform below.
    ResourceComponent& child = Make("c", &window);
    child.SetPosition(5, 5);
    Make("hidden").SetVisible(false);
    manager.Draw();
    EXPECT_EQ(std::count(log.begin(), log.end(), "w:draw"), 0) << "no renderer, no drawing";

    TestVideoRenderer renderer;
    RecordingGUIRenderer& recorder = renderer.Recorder();
    manager.ConnectVideoRenderer(renderer);
    log.clear();
    manager.Draw();
    // One SetTransform for the window, one for its child and one to restore what was set before.
    // The hidden component adds none.
    EXPECT_EQ(
        recorder.CallNames(),
        (std::vector<std::string>{"Begin", "SetTransform", "SetTransform", "SetTransform", "End"}));
    EXPECT_EQ(recorder.calls[1].transform, TranslationTo(10, 20));
    EXPECT_EQ(recorder.calls[2].transform, TranslationTo(15, 25));
    // The transform in force before this Draw was the identity, so the last call must set it
    // again.
    mat4 identity;
    identity.SetIdentity();
    EXPECT_EQ(recorder.calls[3].transform, identity);
    EXPECT_EQ(Only({":draw"}), (GUILog{"w:draw", "c:draw"}));

    // Inside a pair the application opened: no Begin or End, its transform kept.
    recorder.calls.clear();
    // The recorded calls are now: 0 the test's Begin, 1 the application's transform, 2 the window,
    // 3 the child, 4 the restored transform, 5 the test's End. That is why index 4 is compared
    // with the application's matrix.
    recorder.Begin();
    const mat4 applications = TranslationTo(-3, 7);
    recorder.SetTransform(applications);
    manager.Draw();
    recorder.End();
    EXPECT_EQ(recorder.CallNames(),
              (std::vector<std::string>{"Begin", "SetTransform", "SetTransform", "SetTransform",
                                        "SetTransform", "End"}));
    EXPECT_EQ(recorder.calls[4].transform, applications);
    manager.DisconnectVideoRenderer();
}

TEST_F(ManagerTest, TheGUICursorIsDrawnAtTheMouseWhenTheSystemCursorCannotStandForIt)
{
    TestVideoRenderer renderer;
    RecordingGUIRenderer& recorder = renderer.Recorder();
    manager.ConnectVideoRenderer(renderer);
    BareMouse mouse;
    manager.ConnectHumanInterfaceDevice(mouse);

    // One row per situation. The expected result is inside && (guiCursor ||
    // !canDisplaySystemCursor): outside the window nothing is drawn, and inside it the GUI cursor
    // appears when it is asked for or when the mouse cannot show the system cursor.
    struct Case
    {
        bool guiCursor;
        bool canDisplaySystemCursor;
        bool inside;
        bool drawn;
    };
    const Case cases[] = {
        {false, true, true, false},  {true, true, true, true},     {false, false, true, true},
        {true, false, false, false}, {false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.guiCursor) + std::to_string(c.canDisplaySystemCursor) +
                     std::to_string(c.inside));
        manager.ShowGUICursor(c.guiCursor);
        mouse.SetCanDisplaySystemCursor(c.canDisplaySystemCursor);
        mouse.SetPosition(40, 30, c.inside);
        recorder.calls.clear();
        manager.Draw();
        // The test makes no components, so a DrawPrimitiveColored call can come only from the
        // cursor.
        bool drawn = false;
        for (const RecordingGUIRenderer::Call& call : recorder.calls)
        {
            if (call.name == "DrawPrimitiveColored")
            {
                drawn = true;
                // The fallback cursor's hot spot is its top-left corner.
                EXPECT_EQ(call.transform, TranslationTo(40, 30));
            }
        }
        EXPECT_EQ(drawn, c.drawn);
    }
    // Mouse and renderer are locals that die before the fixture's manager, so both are
    // disconnected first.
    manager.DisconnectHumanInterfaceDevices();
    manager.DisconnectVideoRenderer();
}

// ---- The input step
// ------------------------------------------------------------------------------

// Logs what each frame tells it and whether a modal run was on by then.
class FrameProvider : public MessageHandler
{
public:
    explicit FrameProvider(GUILog& log_) : log(&log_) {}
    GUILog* log;

protected:
    void ServiceProviderPreEventDispatch(double seconds) override
    {
        // std::to_string prints a double with six decimals, so 0.25 is logged as "0.250000". The
        // suffix is taken at the moment of the call, which lets the log show whether the modal run
        // had ended by then.
        log->push_back("pre " + std::to_string(seconds) +
                       (Manager::Instance().IsRunningModal() ? " modal" : ""));
    }
    void ServiceProviderPostEventDispatch(double seconds) override
    {
        log->push_back("post " + std::to_string(seconds));
    }
};

TEST_F(ManagerTest, TheInputStepEndsAHiddenModalRunBeforeAnyProviderSeesTheFrame)
{
    TestKernel kernel;
    FrameProvider provider(log);
    manager.RegisterServiceProvider(3, provider);
    ResourceComponent& dialog = Make("dialog");
    // Registered twice on purpose: the frame below must log a single time entry, and one
    // unregistration must be enough to stop it.
    manager.TimeNotifyRegister(dialog, true);
    manager.TimeNotifyRegister(dialog, true);
    dialog.RunModal();
    EXPECT_TRUE(dialog.IsRunningModal());
    // Hidden, the run goes on until the next input step.
    dialog.SetVisible(false);
    // An ASSERT, because if hiding ended the run at once, the rest would say nothing about the
    // input step.
    ASSERT_TRUE(manager.IsRunningModal());

    kernel.RunFrame(0.25);
    // Lets the work caused by hiding finish before the clear, so its entries do not mix with those
    // of the input step.
    manager.SyncObjectStates();
    log.clear();
    manager.DispatchInputEvents();
    // "pre" without the " modal" suffix proves that the run was over before the provider was
    // called. The component's time entry comes ahead of both provider calls.
    EXPECT_EQ(log, (GUILog{"dialog:time 0.250000", "pre 0.250000", "post 0.250000"}));
    EXPECT_FALSE(manager.IsRunningModal());
    manager.TimeNotifyRegister(dialog, false);
    log.clear();
    // No new frame has run, so the providers get the same 0.25 again; only the dialog's entry is
    // missing.
    manager.DispatchInputEvents();
    EXPECT_EQ(log, (GUILog{"pre 0.250000", "post 0.250000"}));
}

// Takes its width from a value another thread hands over, at the sync.
class HandedOverWidth : public Component
{
public:
    // Atomic because one thread stores it while the thread that syncs reads it.
    std::atomic<float> handedOver{0.0f};
    int syncs = 0;

protected:
    void OnSyncObjectStates() override
    {
        ++syncs;
        const float width = handedOver.load();
        // Acts only on a change. Reporting dirty geometry each time would cause new layout work at
        // every sync, even with the same width.
        if (width != GetSize().x)
        {
            SetSize(width, 10.0f);
            ReportDirtyGeometry();
        }
    }
};

// What a component applies at the start of a sync is laid out by the same
// sync; unregistered or deleted, it hears of no sync again.
TEST_F(ManagerTest, RegisteredComponentsApplyHandedOverStateAtEverySync)
{
    auto& component = *new HandedOverWidth;
    auto& child = Make("child");
    child.AttachTo(component);
    // A second registration adds no second call: syncs is 1 after the next sync.
    manager.SyncNotifyRegister(component, true);
    manager.SyncNotifyRegister(component, true);
    // The join makes sure that the value has been stored before the sync reads it.
    std::thread([&] { component.handedOver = 40.0f; }).join();
    manager.SyncObjectStates();
    EXPECT_EQ(component.syncs, 1);
    EXPECT_EQ(component.GetSize(), vec2(40, 10));
    // Draw runs a sync of its own, even with no renderer connected, so the count goes from 1 to 2.
    manager.Draw();
    EXPECT_EQ(component.syncs, 2);

    manager.SyncNotifyRegister(component, false);
    manager.SyncObjectStates();
    EXPECT_EQ(component.syncs, 2);
    // Registered again so that the delete hits a registered component. The last sync would call
    // into freed memory if the entry stayed behind.
    manager.SyncNotifyRegister(component, true);
    delete &component;
    manager.SyncObjectStates();
}

// ---- The system cursor
// ---------------------------------------------------------------------------

int CursorCount()
{
    // ShowCursor returns the counter after its change, so the value before it is one less; the
    // second call undoes the first. With a counter of 0, the first call returns 1, the result is
    // 0, and the counter is back at 0.
    const int count = platform::ShowCursor(true) - 1;
    platform::ShowCursor(false);
    return count;
}

// Does not use the fixture, because the counter has to be read before the manager exists and again
// after it is gone.
TEST(ManagerSystemCursor, TheDisplayCounterMovesOnlyInPairs)
{
    const int before = CursorCount();
    {
        GUITestBed gui;
        // The mouse is not inside the window: hiding waits for it.
        gui.manager.ShowSystemCursor(false);
        // The getter reports what was asked for, even though the counter has not moved yet.
        EXPECT_FALSE(gui.manager.IsShownSystemCursor());
        EXPECT_EQ(CursorCount(), before);
        gui.manager.ShowSystemCursor(true);
        gui.manager.ShowSystemCursor(true);
        EXPECT_EQ(CursorCount(), before) << "showing what is shown changes nothing";
        // Leaves the cursor hidden on purpose, so that the manager ends in that state and the
        // counter is checked after it.
        gui.manager.ShowSystemCursor(false);
    }
    EXPECT_EQ(CursorCount(), before) << "the manager leaves the counter as it found it";
    platform::CURSORINFO info;
    ASSERT_TRUE(platform::GetCursorInfo(info));
    EXPECT_NE(info.flags & platform::CURSOR_SHOWING, 0u);
}

// ---- Checked indexes and device readers
// -------------------------------------------------------------

TEST_F(ManagerTest, IndexesOutOfRangeAnswerNullOrFalse)
{
    Make("c");
    new RecordingShader("s", log);
    new RecordingCursor("k", log, "k");
    ASSERT_NE(manager.GetTopLevelComponent(0), nullptr);
    ASSERT_NE(manager.GetShader(0u), nullptr);
    ASSERT_NE(manager.GetCursor(0u), nullptr);
    // There is one object of each kind, so 1 is the first index past the end, and 0xFFFFFFFF is
    // what -1 becomes as an unsigned int.
    for (unsigned int index : {1u, 7u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(manager.GetTopLevelComponent(index), nullptr);
        EXPECT_EQ(manager.GetShader(index), nullptr);
        EXPECT_EQ(manager.GetCursor(index), nullptr);
    }

    BareKeyboard keyboard;
    BareMouse mouse;
    manager.ConnectHumanInterfaceDevice(keyboard);
    manager.ConnectHumanInterfaceDevice(mouse);
    keyboard.Press({Key_3, Key_LShift});
    EXPECT_TRUE(manager.IsKeyDown(Key_3));
    EXPECT_TRUE(manager.IsKeyPressed());
    EXPECT_TRUE(manager.IsKeyModifierPressed(KeyModifier_Shift));
    // The casts let any number through, so the readers have to check the range themselves. For
    // such a code down and up are both false; up is not simply the opposite of down.
    for (std::uint32_t code : {106u, 1000u, 0xFFFFFFFFu})
    {
        EXPECT_FALSE(manager.IsKeyDown(eKey(code)));
        EXPECT_FALSE(manager.IsKeyUp(eKey(code)));
        EXPECT_FALSE(manager.IsKeyPressed(eKey(code)));
        EXPECT_FALSE(manager.IsKeyModifierPressed(eKeyModifier(code)));
        EXPECT_FALSE(manager.IsButtonDown(eMouseButton(code)));
        EXPECT_FALSE(manager.IsButtonUp(eMouseButton(code)));
        EXPECT_FALSE(manager.IsButtonPressed(eMouseButton(code)));
    }
    // False although Shift is held: KeyModifier_None names no modifier that could be pressed.
    EXPECT_FALSE(manager.IsKeyModifierPressed(KeyModifier_None));
    mouse.SetPosition(12, 34, true);
    EXPECT_EQ(manager.GetMousePosition(), vec2(12, 34));
    // The last known position starts at (-1, -1), so the delta is 12 + 1 = 13 and 34 + 1 = 35.
    EXPECT_EQ(manager.GetMousePositionDelta(), vec2(13, 35)) << "from (-1, -1) before any dispatch";

    manager.DisconnectHumanInterfaceDevices();
    // The keyboard object still holds Key_3 down; the answer changes because the manager no longer
    // has a keyboard to ask. Likewise the mouse position falls back to (-1, -1).
    EXPECT_FALSE(manager.IsKeyDown(Key_3)) << "no keyboard: false";
    EXPECT_EQ(manager.GetMouseWheelDelta(), 0);
    EXPECT_EQ(manager.GetMousePosition(), vec2(-1, -1));
}

} // namespace
