/*
 * Pins down the application base class: what its hooks do when nothing is overridden, how GUI
 * messages reach the hooks, and the defaults of its startup records. An application without
 * overrides covers the neutral behaviour, and a recording one writes each GUI call into a log that
 * is compared as text. A message goes in through DispatchMessage, one hook is called, and its
 * result and any changed arguments travel back to the sender. The frame tests depend on a kernel
 * being alive and on the renderer set in it, since neither is passed to the application.
 */
#include "framework/application.h"

#include "framework/kernelexecutionparams.h"
#include "framework/mainwindowproperties.h"
#include "framework/videoproperties.h"
#include "gui/interleavedrenderarea.h"
#include "gui/manager.h"
#include "gui/messages.h"

#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using testing_support::TestKernel;
using testing_support::TestVideoRenderer;

// Overrides no hook, so whatever a test sees comes from the base class. The using declaration
// makes HandleMessage public.
class EmptyApplication : public Application
{
public:
    using Application::HandleMessage;
};

TEST(Application, DefaultHooksAreNeutral)
{
    EmptyApplication app;
    EXPECT_EQ(app.GetApplicationUID(), UID());
    // Extensions are refused unless an application confirms them, while HID drivers and video
    // renderers below are accepted by default.
    EXPECT_FALSE(app.ConfirmGenericExtension("Std.GenericExtension.X", "LibWrapperDXErr8"));
    EXPECT_TRUE(app.ConfirmDirectInputVersion(0x800));
    unsigned int priority = 7;
    EXPECT_TRUE(app.ConfirmHIDDriver("Std.HIDDriver.X", 3, priority));
    // The priority is passed by reference; the default hook must leave the caller's 7 alone.
    EXPECT_EQ(priority, 7u);
    EXPECT_FALSE(app.QueryIgnoreHIDDriver("Std.HIDDriver.X"));
    EXPECT_TRUE(app.ConfirmVideoRenderer("Std.VideoRenderer.X", "VideoRendererTest"));
    EXPECT_TRUE(app.CheckSubsystems());

    // The result records and window records come back as they went in.
    Application::StartupResult result;
    // Set before the call, so an unchanged value shows that the default hook doesn't overwrite the
    // caller's proposal.
    result.ProcessDirectory = "/proc/dir";
    app.BeginStartup(Application::StartupInfo(), result);
    EXPECT_EQ(result.ProcessDirectory, "/proc/dir");
    EXPECT_TRUE(result.UseAppProfileDirectory);
    Application::AutoInitInfo autoInit;
    app.QueryAutoInit(autoInit);
    EXPECT_TRUE(autoInit.ShowGUICursor);
    MainWindowProperties properties;
    MainWindowGeometry geometry;
    std::string rendererName = "kept";
    app.PostCreateMainWindow(properties, geometry, rendererName, VideoConfig(), 0);
    EXPECT_EQ(properties.Text, "");
    // This is the geometry's own default, so the hook left it alone.
    EXPECT_EQ(geometry.MinimumWidth, 160u);

    // Every void hook runs without a kernel.
    app.Initialize();
    app.EndStartup();
    app.Cleanup(true, FailureDesc());
    app.ConnectGenericExtensions();
    app.BeginConfirmHumanInterfaceDevices();
    app.EndConfirmHumanInterfaceDevices();
    app.EndConnectHumanInterfaceDevices();
    app.SetupAsyncHIDSampling();
    app.DisconnectHumanInterfaceDevices();
    app.OnVSyncUpdate(true);
    app.DisconnectVideoRenderer();
    app.InitVideoRendererStates(false);
    app.CreateVideoResources(false);
    app.ReleaseVideoResources(false);
    app.GenericReconfig(0, 1);
    app.InitializeSubsystems(0, 0);
    app.CleanupSubsystems(0, 0);
    app.ConnectSubsystemsToAppWindow(1, false);
    app.DisconnectSubsystemsFromAppWindow();
    app.FixSubsystems();
    app.OnKernelLevelChanged(KernelLevel_Frame);
    app.OnWindowActive(true);
    app.OnWindowResize(640, 480);
    app.FrameBegin(0.016);
    app.FrameSampleInput();
    app.FrameUpdateStates(0.016);
    app.FramePreRenderVideo();
    {
        // A render area is a component, which needs a GUI manager.
        gui::Manager manager;
        app.FrameRenderArea(gui::InterleavedRenderArea());
    }
    app.FramePostRenderVideo();
    app.FrameEnd();
}

TEST(Application, DefaultFrameRenderClearsToDarkBlue)
{
    const gui::Renderer::ClearParams params = Application::MakeDefaultFrameClearParams();
    // The packed form is alpha, red, green, blue from the top byte down: 0xFF is alpha 255 and
    // 0x80 is blue 128.
    EXPECT_EQ(static_cast<unsigned int>(params.color), 0xFF000080u);
    EXPECT_EQ(params.color.red, 0);
    EXPECT_EQ(params.color.green, 0);
    EXPECT_EQ(params.color.blue, 128);
    EXPECT_EQ(params.color.alpha, 255);

    TestKernel kernel;
    TestVideoRenderer renderer;
    // The renderer has to be registered before the frame is rendered; the application looks it up
    // through the kernel.
    kernel.SetActiveVideoRenderer(&renderer);
    EmptyApplication app;
    app.FrameRenderVideo();
    // Exactly one recorded call, so the default neither clears twice nor draws anything.
    ASSERT_EQ(renderer.Recorder().calls.size(), 1u);
    const auto& call = renderer.Recorder().calls[0];
    EXPECT_EQ(call.name, "ClearBuffers");
    EXPECT_TRUE(call.clear.clearColor);
    EXPECT_EQ(static_cast<unsigned int>(call.clear.color), 0xFF000080u);
    EXPECT_TRUE(call.clear.clearDepth);
    EXPECT_EQ(call.clear.depth, 1.0f);
    EXPECT_FALSE(call.clear.clearStencil);
    EXPECT_EQ(call.clear.stencil, 0u);
    // Without a rectangle the clear is not limited to a part of the target; the zero fields below
    // are then just the unset defaults.
    EXPECT_FALSE(call.clear.useRectangle);
    EXPECT_EQ(call.clear.rectangle.x, 0.0f);
    EXPECT_EQ(call.clear.rectangle.y, 0.0f);
    EXPECT_EQ(call.clear.rectangle.width, 0.0f);
    EXPECT_EQ(call.clear.rectangle.height, 0.0f);
    EXPECT_EQ(renderer.Recorder().Stats().NumClearBuffers, 1u);
}

TEST(Application, DefaultFrameRenderWithoutARendererFailsClearly)
{
    EmptyApplication app;
    // Keeps what the failing calls print out of the test output. A capture has to be ended by
    // GetCapturedStderr before another can start, and since the checks between are non-fatal, that
    // line is reached.
    testing::internal::CaptureStderr();
    EXPECT_THROW(app.FrameRenderVideo(), InvalidUsageException); // no kernel
    {
        TestKernel kernel;
        EXPECT_THROW(app.FrameRenderVideo(), InvalidUsageException); // no renderer
    }
    testing::internal::GetCapturedStderr();
}

// Logs every GUI hook with its arguments; answers with the configured result
// and sets the answer fields of the requests.
class RecordingApplication : public Application
{
public:
    std::vector<std::string> log;
    // The result of each hook. Tests change it to see whether it comes back from the dispatch
    // unaltered.
    bool answer = true;
    // Written into the cursor request by the hook; null unless a test sets it.
    const gui::Cursor* cursorToSet = nullptr;

    bool GUIOnCommand(unsigned int id) override { return Log("Command " + std::to_string(id)); }
    bool GUIOnActivate(bool activate, bool byMouse) override
    {
        return Log("Activate " + F(activate) + " " + F(byMouse));
    }
    bool GUIOnMouseCapture(bool begin) override { return Log("Capture " + F(begin)); }
    bool GUIOnMouseEnterExit(bool enter, const vec2& p) override
    {
        return Log("EnterExit " + F(enter) + P(p));
    }
    bool GUIOnMouseQueryCursor(const gui::Cursor*& cursor, const vec2& p) override
    {
        // Logs the incoming cursor before it is overwritten, so the entry shows what the message
        // carried. The result of Log is dropped because the cursor still has to be set.
        Log(std::string("QueryCursor ") + (cursor == nullptr ? "null" : "set") + P(p));
        cursor = cursorToSet;
        return answer;
    }
    bool GUIOnMouseMove(bool hover, double seconds, const vec2& p) override
    {
        // std::to_string writes six decimals, so 0.5 is logged as 0.500000.
        return Log("Move " + F(hover) + " " + std::to_string(seconds) + P(p));
    }
    bool GUIOnMouseWheel(int delta, const vec2& p) override
    {
        return Log("Wheel " + std::to_string(delta) + P(p));
    }
    bool GUIOnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeat,
                          const vec2& p) override
    {
        return Log("Button " + F(down) + " " + std::to_string(button) + " " + F(doubleClick) + " " +
                   std::to_string(repeat) + P(p));
    }
    bool GUIOnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                                 bool& needCharacterData) override
    {
        Log("QueryFocus " + F(byMouse) + " " + std::to_string(button) + " " + F(wantFocus) + " " +
            F(needCharacterData));
        // Both flags are inverted, not set to fixed values, so the change can be seen whatever the
        // request came with.
        wantFocus = !wantFocus;
        needCharacterData = !needCharacterData;
        return answer;
    }
    bool GUIOnKeyboardFocus(bool got) override { return Log("Focus " + F(got)); }
    bool GUIOnKeyboardKey(bool down, eKey key, unsigned int repeat, char c) override
    {
        return Log("Key " + F(down) + " " + std::to_string(key) + " " + std::to_string(repeat) +
                   " " + std::string(1, c));
    }

private:
    // Records the entry and returns the configured answer, which lets most hooks consist of a
    // single return.
    bool Log(const std::string& entry)
    {
        log.push_back(entry);
        return answer;
    }
    static std::string F(bool b) { return b ? "true" : "false"; }
    static std::string P(const vec2& p)
    {
        // Begins with a space, so it can be appended to an entry directly. Coordinates are cut to
        // whole numbers: 3.7 would be logged as 3.
        return " (" + std::to_string(static_cast<int>(p.x)) + "," +
               std::to_string(static_cast<int>(p.y)) + ")";
    }
};

TEST(Application, HandleMessageCallsTheHookOfEachKind)
{
    using namespace gui;
    const vec2 at(3, 4);
    RecordingApplication app;
    // Each message stands next to the one entry it should cause. The values differ within a
    // message where they can, so swapped arguments show: the button message takes the button
    // before the pressed state, while its hook takes them the other way round.
    const struct
    {
        Message message;
        const char* entry;
    } cases[] = {
        {Message_Command(42), "Command 42"},
        {Message_Activate(true, eMouseButton(1), at), "Activate true true"},
        {Message_Deactivate(true), "Activate false true"},
        {Message_MouseCapture(false), "Capture false"},
        {Message_MouseEnterExit(true, false, at), "EnterExit true (3,4)"},
        {Message_MouseMove(true, 0.5, at), "Move true 0.500000 (3,4)"},
        {Message_MouseWheel(-120, at), "Wheel -120 (3,4)"},
        {Message_MouseButton(eMouseButton(2), false, true, 3, at), "Button false 2 true 3 (3,4)"},
        {Message_KeyboardFocus(false), "Focus false"},
        {Message_KeyboardKey(eKey(65), true, 2, 'a'), "Key true 65 2 a"},
    };
    // Both answers are tried, so a dispatch that returned a constant would fail in one of the
    // rounds.
    for (bool answer : {true, false})
    {
        app.answer = answer;
        for (const auto& c : cases)
        {
            app.log.clear();
            // The table is const and a dispatch may write into its message, so a copy is sent.
            Message message = c.message;
            EXPECT_EQ(app.DispatchMessage(message), answer) << c.entry;
            // Compares the whole log, so a second hook called for the same message would fail too.
            EXPECT_EQ(app.log, std::vector<std::string>{c.entry});
        }
    }
}

TEST(Application, OtherKindsCallNoHookAndAnswerFalse)
{
    // Its answer stays true here, so a false result can't have come from a hook.
    RecordingApplication app;
    for (std::uint32_t id : {0u, 1u, 2u, 4u, 16u, 17u, 20u, 27u, 28u, 1000u})
    {
        gui::Message message(id);
        EXPECT_FALSE(app.DispatchMessage(message)) << id;
    }
    EXPECT_TRUE(app.log.empty());
}

TEST(Application, RequestAnswersGoBackIntoTheMessage)
{
    using namespace gui;
    RecordingApplication app;
    const auto* cursor = reinterpret_cast<const Cursor*>(&app);
    app.cursorToSet = cursor;
    Message_MouseQueryCursor query(e_ca_client, vec2(1, 2));
    EXPECT_TRUE(app.DispatchMessage(query));
    EXPECT_EQ(query.GetCursor(), cursor);
    // The hook saw null, because the request was built without a cursor; the one read back above
    // is what the hook wrote.
    EXPECT_EQ(app.log.back(), "QueryCursor null (1,2)");

    Message_KeyboardQueryFocus focus(false, eMouseButton(5), true, false);
    EXPECT_TRUE(app.DispatchMessage(focus));
    EXPECT_EQ(app.log.back(), "QueryFocus false 5 true false");
    // The request started with true and false; the hook inverted both, and both changes reached
    // the message.
    EXPECT_FALSE(focus.GetWantFocus());
    EXPECT_TRUE(focus.GetNeedCharacterData());

    // The defaults leave the preset answers alone.
    EmptyApplication empty;
    // Both flags start as true, so a default hook that cleared them would be noticed.
    Message_KeyboardQueryFocus preset(true, eMouseButton(0), true, true);
    Message_MouseQueryCursor withCursor(e_ca_void, vec2(), cursor);
    EXPECT_FALSE(empty.DispatchMessage(preset));
    // A false result doesn't erase the cursor that the request already carried.
    EXPECT_FALSE(empty.DispatchMessage(withCursor));
    EXPECT_TRUE(preset.GetWantFocus());
    EXPECT_TRUE(preset.GetNeedCharacterData());
    EXPECT_EQ(withCursor.GetCursor(), cursor);
}

TEST(ApplicationRecords, DefaultsAndDumps)
{
    Application::StartupInfo info;
    // The two command lines are set but don't belong in the dump below, which lists paths.
    info.FilteredCommandLine = "-x";
    info.CommandLine = "qm_kernel -x";
    info.ProcessDirectory = "/opt/app/";
    info.UserHomeDirectory = "/home/u/";
    info.UserProfileDirectory = "/home/u/.config/";
    info.AppProfileDirectory = "/home/u/.config/app/";
    info.AppLogFilename = "/home/u/.config/app/app.log";
    std::ostringstream out;
    // The second argument is the indent, one tab a line here. The names are padded with dots to
    // the longest one, so the colons line up.
    info.DumpPaths(out, 1);
    EXPECT_EQ(out.str(), "\tProcessDirectory....: /opt/app/\n"
                         "\tUserHomeDirectory...: /home/u/\n"
                         "\tUserProfileDirectory: /home/u/.config/\n"
                         "\tAppProfileDirectory.: /home/u/.config/app/\n"
                         "\tAppLogFilename......: /home/u/.config/app/app.log\n");

    Application::StartupResult result;
    EXPECT_TRUE(result.UseAppProfileDirectory);
    EXPECT_TRUE(result.CreateAppProfileDirectory);
    EXPECT_FALSE(result.ExitAfterStartup);
    result.AppWindowText = "Window";
    // Empties the stream; otherwise the first dump would precede the second.
    out.str("");
    result.DumpPaths(out, 0);
    EXPECT_EQ(out.str(), "ProcessDirectory...: \n"
                         "AppProfileDirectory: \n"
                         "AppLogFilename.....: \n"
                         "AppWindowText......: Window\n");

    // Each flag takes one byte, so adding or removing one stops the build here until both arrays
    // below are brought up to date.
    static_assert(sizeof(Application::AutoInitInfo) == 19, "19 one-byte flags");
    const Application::AutoInitInfo autoInit;
    // Same order as the array of actual values. False are indexes 0, 2, 9, 17 and 18: developer
    // mode, the system cursor, and the dumps of system fonts, component hierarchy and cycle queue.
    const bool expected[19] = {false, true, false, true, true, true, true, true,  true, false,
                               true,  true, true,  true, true, true, true, false, false};
    const bool actual[19] = {
        autoInit.DeveloperMode,
        autoInit.ShowGUICursor,
        autoInit.ShowSystemCursor,
        autoInit.RegisterSignalCodecs,
        autoInit.RegisterImageCodecs,
        autoInit.RegisterVolumeCodecs,
        autoInit.RegisterStdTileTextures,
        autoInit.RegisterStdFonts,
        autoInit.RegisterStdCursors,
        autoInit.DumpSystemFonts,
        autoInit.DumpSignalCodecs,
        autoInit.DumpImageCodecs,
        autoInit.DumpVolumeCodecs,
        autoInit.DumpTileTextures,
        autoInit.DumpFonts,
        autoInit.DumpCursors,
        autoInit.DumpShaders,
        autoInit.DumpComponentHierarchy,
        autoInit.DumpCycleQueue,
    };
    // The index is printed on failure, since a bare true or false would not tell which flag is
    // wrong.
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(actual[i], expected[i]) << i;
}

} // namespace
} // namespace quillomard
