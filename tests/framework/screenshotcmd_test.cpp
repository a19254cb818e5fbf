/*
 * Exercises the "screenshot" console command against the fixture's video subsystem, which counts
 * captures and records the last one, while real image files are written to a scratch directory. A
 * plain request notifies the callback, registers a frame observer and captures some frames later;
 * an immediate one captures inside the command line and skips both. The tests therefore step
 * frames by hand and check the output, the files, the callback counts and the serial number
 * together. The serial number advances from one saved screenshot to the next within a test, so
 * expected file names depend on the commands already run.
 */
#include "framework/screenshotcmd.h"

#include "basetools/filesystem.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodec.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/scratchdirectory.h"
#include "dataobjects/signaloperationsmanager.h"
#include "support/frameworkcommandfixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::ScreenShotCmd;

// Counts the callback's calls.
class CountingCallback : public ScreenShotCmd::ScreenShotCallback
{
public:
    explicit CountingCallback(int& deletions) : m_deletions(deletions) {}
    ~CountingCallback() override { ++m_deletions; }
    void PreScreenShot() override { ++pre; }
    void PostScreenShot() override { ++post; }

    int pre = 0;
    int post = 0;

private:
    // Held by reference so that the count can still be read once the callback has been deleted.
    int& m_deletions;
};

// Keeps raw pointers to the registered command and its callback so that the tests can inspect them
// after each line. The command deletes its callback when it is itself deleted.
class ScreenShotCmdTest : public FrameworkCommandTest
{
protected:
    ScreenShotCmdTest()
    {
        // The image category is registered before the file extensions, default parameters and
        // encoder that belong to it. Saving a capture goes through these codecs.
        codecs.RegisterDataCategory(DataCategory_Image);
        RegisterDefaultImageFileExtensions();
        codecs.SetEncoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
        codecs.RegisterEncoder(new ImageEncoderGdiplus);
        command = new ScreenShotCmd(callback = new CountingCallback(callbackDeletions));
        // The base name carries the scratch directory's path, so screenshots land there and not in
        // the working directory.
        command->SetBaseFilename(scratch.Path("screenshot"));
        interpreter.RegisterExternalCommand(command);
        VideoConfig config;
        config.DisplayMode.Width = 8;
        config.DisplayMode.Height = 4;
        ConnectVideo(config);
    }

    // The file's name in the scratch directory.
    std::string File(const std::string& name) const { return scratch.Path(name); }
    // Builds the line the command prints after a successful save, with the full path of the file.
    std::string Saved(const char* buffer, const std::string& name) const
    {
        return std::string("Saved ") + buffer + "-buffer to: " + File(name) + "\n";
    }

    SignalOperationsManager operations;
    DataCodecManager codecs;
    ScratchDirectory scratch;
    int callbackDeletions = 0;
    CountingCallback* callback = nullptr;
    ScreenShotCmd* command = nullptr;
};

TEST_F(ScreenShotCmdTest, NameSettingsAndHelp)
{
    EXPECT_EQ(command->GetName(), "screenshot");
    EXPECT_EQ(command->GetShortDesc(), "Capture current state of frame-buffer");
    EXPECT_FALSE(command->IsDeveloperModeOnly());
    // A command built without arguments shows the defaults, which the fixture's command no longer
    // has: that one has a callback and another base name.
    ScreenShotCmd fresh;
    EXPECT_EQ(fresh.GetCallback(), nullptr);
    EXPECT_FALSE(fresh.GetAllowFileOverwrite());
    EXPECT_EQ(fresh.GetSerialNumber(), 0u);
    EXPECT_EQ(fresh.GetSerialNumberWidth(), 4u);
    EXPECT_EQ(fresh.GetFileFormat(), "JPEG");
    EXPECT_EQ(fresh.GetBaseFilename(), "screenshot");
    EXPECT_EQ(fresh.GetFileExtension(), "image");
    std::string color, depth, stencil;
    fresh.GetBufferTypeSuffixes(color, depth, stencil);
    EXPECT_EQ(color + depth + stencil, "colordepthstencil");
    // Widths are capped at 8 digits, so 12 is stored as 8.
    fresh.SetSerialNumberWidth(12);
    EXPECT_EQ(fresh.GetSerialNumberWidth(), 8u);

    std::ostringstream help;
    fresh.DumpHelp(help, CommandLineParser());
    EXPECT_EQ(help.str(), "Options:\n"
                          "\t-imm, immediate-mode\n"
                          "\t-ow, allow file-overwrite\n"
                          "\t-color, capture color buffer\n"
                          "\t-depth, capture depth buffer\n"
                          "\t-stencil, capture stencil buffer\n"
                          "\t-all, capture all buffers\n"
                          "\t-front, get front buffer instead of back (applies to color only)\n"
                          "Default behavior:\n\tscreenshot of color back-buffer\n"
                          "Notes:\n"
                          "\tStandard (delayed) screenshot captures the next frame.\n"
                          "\tIn the process of capturing the frame it calls registered\n"
                          "\tcallbacks which should by default hide the console while\n"
                          "\tthe capture is in progress. This procedure enables the user\n"
                          "\tto open the console, type the screenshot command, and obtain\n"
                          "\tthe clean screenshot without the console in front.\n"
                          "\tImmediate-mode screenshot captures the current frame and\n"
                          "\tbypasses the callbacks. This can be used if the console itself\n"
                          "\tshould be visible.\n");
}

TEST_F(ScreenShotCmdTest, DelayedCaptureRunsAfterTheFramesInFlight)
{
    kernel.SetFrameCount(5);
    // Nothing is printed yet, but PreScreenShot has already been called, so that whatever it hides
    // is gone before the target frame is drawn.
    EXPECT_EQ(Run("screenshot"), "");
    EXPECT_TRUE(LastResult());
    EXPECT_EQ(callback->pre, 1);
    EXPECT_TRUE(command->IsCapturePending());
    ASSERT_EQ(kernel.FrameObservers().size(), 1u);

    RunFrames(2); // frames 5 and 6: the one of the command and one more
    EXPECT_EQ(TakeOutput(), "");
    EXPECT_EQ(subsystem.captures, 0u);
    RunFrames(1); // frame 7 = 5 + one back buffer + 1
    EXPECT_EQ(TakeOutput(), Saved("color", "screenshot.0000.color.jpeg"));
    // Selector 1 is the colour buffer, the default when no buffer option is given.
    EXPECT_EQ(subsystem.lastCaptureBuffer, 1u);
    EXPECT_TRUE(subsystem.lastCaptureFlag);
    EXPECT_EQ(callback->post, 1);
    // After the capture the command takes itself off the kernel's observers, and the next request
    // has to register again.
    EXPECT_TRUE(kernel.FrameObservers().empty());
    EXPECT_EQ(command->GetSerialNumber(), 1u);
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"screenshot.0000.color.jpeg"});

    // The same frame number again captures nothing: the observer has left.
    kernel.SetFrameCount(7);
    RunFrames(1);
    EXPECT_EQ(subsystem.captures, 1u);
}

TEST_F(ScreenShotCmdTest, ImmediateCaptureBypassesTheCallback)
{
    EXPECT_EQ(Run("screenshot -imm"), Saved("color", "screenshot.0000.color.jpeg"));
    // An unknown option is ignored. The serial number has moved on after the first save, hence
    // 0001.
    EXPECT_EQ(Run("screenshot -imm -x"), Saved("color", "screenshot.0001.color.jpeg"));
    EXPECT_EQ(callback->pre + callback->post, 0);
    EXPECT_TRUE(kernel.FrameObservers().empty());
}

TEST_F(ScreenShotCmdTest, BufferChoiceAndFrontFlag)
{
    // A mask of the buffers that can be captured: 1 for colour, 2 for depth and 4 for stencil, so
    // 7 allows all three.
    subsystem.capturableBuffers = 7;
    const struct
    {
        const char* options;
        // The order is fixed as colour, depth, stencil whatever the order of the options. -front
        // adds 0x100 to the colour selector, giving 0x101, and leaves depth and stencil as they
        // are.
        std::vector<unsigned int> selectors; // in capture order
    } cases[] = {
        {"", {1}},
        {"-depth", {2}},
        {"-depth -color", {1, 2}},
        {"-front", {0x101}},
        {"-front -depth", {2}},
        {"-stencil", {4}},
        {"-all", {1, 2, 4}},
        {"-all -front", {0x101, 2, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.options);
        // The subsystem's count runs on over all cases, so each case looks at the difference.
        const unsigned int before = subsystem.captures;
        const std::string text = Run(std::string("screenshot -imm -ow ") + c.options);
        EXPECT_EQ(subsystem.captures - before, c.selectors.size());
        EXPECT_EQ(subsystem.lastCaptureBuffer, c.selectors.back());
        std::string expected;
        // The serial number has already advanced when Run returns, so the files carry the value
        // before it. All buffers of one request share that number.
        const std::string serial = std::to_string(command->GetSerialNumber() - 1);
        for (unsigned int selector : c.selectors)
        {
            // Testing the low bit matches colour from the back buffer (1) as well as from the
            // front buffer (0x101).
            const char* name = (selector & 1) ? "color" : selector == 2 ? "depth" : "stencil";
            // Pads to the default width of four: serial 7 becomes "0007".
            expected += Saved(name, "screenshot." + std::string(4 - serial.size(), '0') + serial +
                                        "." + name + ".jpeg");
        }
        EXPECT_EQ(text, expected);
    }
}

TEST_F(ScreenShotCmdTest, FileNamesFollowTheSettings)
{
    // Each case changes a fresh command, so settings do not leak into the next. Width 0 drops the
    // number together with its dot, as an empty suffix does; 12345 is longer than the width of
    // four and is written in full.
    const struct
    {
        void (*set)(ScreenShotCmd&);
        const char* name;
    } cases[] = {
        {[](ScreenShotCmd& c) { c.SetSerialNumberWidth(0); }, "screenshot.color.jpeg"},
        {[](ScreenShotCmd& c) { c.SetSerialNumber(12345); }, "screenshot.12345.color.jpeg"},
        {[](ScreenShotCmd& c) { c.SetSerialNumberWidth(8); }, "screenshot.00000000.color.jpeg"},
        {[](ScreenShotCmd& c) { c.SetBufferTypeSuffixes("", "d", "s"); }, "screenshot.0000.jpeg"},
        {[](ScreenShotCmd& c) { c.SetFileFormat("PNG"); }, "screenshot.0000.color.png"},
        // A format without a default extension takes the command's own.
        {[](ScreenShotCmd& c) { c.SetFileFormat("BMP"); }, "screenshot.0000.color.image"},
        {[](ScreenShotCmd& c)
         {
             c.SetFileFormat("BMP");
             // With neither a default extension for the format nor one of the command's own, the
             // name ends at the suffix, without a trailing dot.
             c.SetFileExtension("");
         },
         "screenshot.0000.color"},
    };
    // Takes away the default extension for BMP, so the last two cases reach the fallback to the
    // command's own.
    codecs.SetDefaultFileFormatExtension(DataCategory_Image, "BMP", "");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScreenShotCmd local;
        local.SetBaseFilename(scratch.Path("screenshot"));
        c.set(local);
        // Both commands answer to the name "screenshot", so one has to leave before the other is
        // registered. Unregistering does not delete: the fixture's command is put back below.
        interpreter.UnregisterExternalCommand(*command);
        interpreter.RegisterExternalCommand(&local);
        EXPECT_EQ(Run("screenshot -imm"), Saved("color", c.name));
        EXPECT_TRUE(file_system::FileExists(File(c.name)));
        // The local command must leave the interpreter before it goes out of scope, or the
        // interpreter would keep a dangling pointer.
        interpreter.UnregisterExternalCommand(local);
        interpreter.RegisterExternalCommand(command);
    }
}

TEST_F(ScreenShotCmdTest, ExistingFilesAreKeptUnlessOverwriteIsAsked)
{
    WriteFileBytes(File("screenshot.0000.color.jpeg"), "keep");
    WriteFileBytes(File("screenshot.0001.depth.jpeg"), "keep");
    subsystem.capturableBuffers = 7;

    // Serial 0 is taken by the colour file, 1 by the depth file.
    EXPECT_EQ(Run("screenshot -imm -color -depth"),
              Saved("color", "screenshot.0002.color.jpeg") +
                  Saved("depth", "screenshot.0002.depth.jpeg"));
    // Number 2 is the first that is free for both requested buffers, so the pair stays together
    // under one number and the next request starts at 3.
    EXPECT_EQ(command->GetSerialNumber(), 3u);
    EXPECT_EQ(ReadFileBytes(File("screenshot.0000.color.jpeg")), "keep");

    // Going back to 0 makes the name collide with the existing colour file again; with -ow it is
    // replaced instead of skipped.
    command->SetSerialNumber(0);
    EXPECT_EQ(Run("screenshot -imm -ow"), Saved("color", "screenshot.0000.color.jpeg"));
    EXPECT_NE(ReadFileBytes(File("screenshot.0000.color.jpeg")), "keep");
    EXPECT_EQ(command->GetSerialNumber(), 1u);

    // Without a serial in the name there is no other name to take.
    command->SetSerialNumberWidth(0);
    WriteFileBytes(File("screenshot.color.jpeg"), "keep");
    EXPECT_EQ(Run("screenshot -imm"), "Failed to save color-buffer.\n");
    EXPECT_EQ(ErrorText(), "Failed to save color-buffer.\n");
    EXPECT_EQ(ReadFileBytes(File("screenshot.color.jpeg")), "keep");
    // A request that saves nothing leaves the serial number where it was.
    EXPECT_EQ(command->GetSerialNumber(), 1u);
}

TEST_F(ScreenShotCmdTest, FailuresAreErrorLinesAndAdvanceNoSerialAlone)
{
    // Colour only can be captured, as with the Direct3D 8 subsystem.
    EXPECT_EQ(Run("screenshot -imm -all"), Saved("color", "screenshot.0000.color.jpeg") +
                                               "Failed to save depth-buffer.\n"
                                               "Failed to save stencil-buffer.\n");
    EXPECT_EQ(ErrorText(), "Failed to save depth-buffer.\nFailed to save stencil-buffer.\n");
    // One failed buffer does not stop the others, and the single saved colour file is enough to
    // advance the number.
    EXPECT_EQ(command->GetSerialNumber(), 1u);

    // A save that fails (no such directory) reports as a failed capture does.
    command->SetBaseFilename(File("missing/screenshot"));
    EXPECT_EQ(Run("screenshot -imm"), "Failed to save color-buffer.\n");
    EXPECT_EQ(ErrorText(), "Failed to save color-buffer.\n");
    // The error type applies to the failure line alone; the stream is back at info level
    // afterwards.
    EXPECT_EQ(out.CurrentType(), OutputStream::e_ot_info);
    EXPECT_EQ(command->GetSerialNumber(), 1u);
}

TEST_F(ScreenShotCmdTest, WithoutAnActiveRendererNothingHappens)
{
    DisconnectVideo();
    EXPECT_EQ(Run("screenshot"), "");
    EXPECT_EQ(Run("screenshot -imm"), "");
    // Having no renderer does not count as a failed command: the line succeeds, prints nothing and
    // leaves the callback alone.
    EXPECT_TRUE(LastResult());
    EXPECT_TRUE(kernel.FrameObservers().empty());
    EXPECT_EQ(callback->pre, 0);
    EXPECT_EQ(command->GetSerialNumber(), 0u);

    // Gone by the target frame: nothing is captured and the callback is not told.
    ConnectVideo();
    Run("screenshot");
    DisconnectVideo();
    // Three frames are enough to reach the target frame, where the observer leaves although it
    // could not capture.
    RunFrames(3);
    EXPECT_EQ(TakeOutput(), "");
    EXPECT_TRUE(kernel.FrameObservers().empty());
    EXPECT_EQ(callback->post, 0);
}

TEST_F(ScreenShotCmdTest, ASecondRequestMovesThePendingCapture)
{
    Run("screenshot");
    RunFrames(1);
    // If the first request came at frame n, its target was n + 2. This one comes at n + 1 and
    // moves the target to n + 3, still with a single observer.
    Run("screenshot -depth");
    EXPECT_EQ(callback->pre, 2);
    EXPECT_EQ(kernel.FrameObservers().size(), 1u);
    RunFrames(2); // the first request's target frame
    EXPECT_EQ(TakeOutput(), "");
    RunFrames(1);
    // Depth cannot be captured here, so this error shows that the later request's buffer choice
    // replaced the first one's. PostScreenShot is called even though the capture failed, and once
    // for the two PreScreenShot calls.
    EXPECT_EQ(TakeOutput(), "Failed to save depth-buffer.\n");
    EXPECT_EQ(callback->post, 1);
}

TEST_F(ScreenShotCmdTest, DeletingAPendingCommandLeavesTheKernelAndDeletesTheCallback)
{
    Run("screenshot");
    ASSERT_EQ(kernel.FrameObservers().size(), 1u);
    // Deleting the command removes its frame observer and deletes its callback. The fixture's
    // command and callback pointers dangle from here on, so the checks below read only the kernel,
    // the deletion count and the subsystem.
    EXPECT_TRUE(interpreter.DeleteExternalCommand(*command));
    EXPECT_TRUE(kernel.FrameObservers().empty());
    EXPECT_EQ(callbackDeletions, 1);
    // These frames pass the point at which the capture would have run.
    RunFrames(3);
    EXPECT_EQ(subsystem.captures, 0u);
}

TEST_F(ScreenShotCmdTest, AutoHideCallbackHidesAVisibleComponentForTheCapture)
{
    auto* console = new SizedComponent(nullptr, 10, 10);
    console->ShowTopLevel(true, true);
    ScreenShotCmd::ScreenShotCallback_AutoHideComponent hide(console);
    EXPECT_EQ(hide.GetAutoHideTarget(), console);
    hide.PreScreenShot();
    EXPECT_FALSE(console->IsVisible());
    // Hidden already by the first request: it stays hidden after the capture.
    hide.PreScreenShot();
    // PostScreenShot shows the component again only if the latest PreScreenShot found it visible;
    // the second call above found it hidden.
    hide.PostScreenShot();
    EXPECT_FALSE(console->IsVisible());

    hide.SetAutoHideTarget(console);
    console->ShowTopLevel(true, true);
    // A single call on a visible component is the normal case: hidden for the capture, then shown
    // again.
    hide.PreScreenShot();
    hide.PostScreenShot();
    EXPECT_TRUE(console->IsVisible());

    // Without a target both calls do nothing, so the callback can be used before a component is
    // set.
    ScreenShotCmd::ScreenShotCallback_AutoHideComponent none;
    none.PreScreenShot();
    none.PostScreenShot();
    EXPECT_EQ(none.GetAutoHideTarget(), nullptr);
}

} // namespace
} // namespace quillomard::testing_support
