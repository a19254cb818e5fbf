// The example application with the example OpenGL video pair and with the
// Direct3D 8 pair, run by the real kernel headless: it exits 0 and leaves its
// screenshot in the folder it started in. Its script opened a menu and closed
// it with Escape (the run went on), chose the video dialog from the menu and
// typed "help", then "screenshot" into the console, all through the window's
// input, so the picture shows the cleared background, the lit cube in the
// middle, its upper half in sight, the GUI's cursor back where the
// application put it, the menu bar along the top and across the bottom the
// console showing the help's last lines and the screenshot command's line,
// over the video dialog. The command's own picture, in the same folder, shows
// the video dialog without the console. The two pairs' pictures differ only
// along edges (picturepair.h).
#include "kernelrun.h"

#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/imagebase.h"
#include "support/picturepair.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace kernel_test;
using namespace quillomard;

namespace
{

struct Colour
{
    int red, green, blue;
};

Colour At(const ImageBase& image, unsigned int x, unsigned int y)
{
    const unsigned char* sample = image.SampleB(y, x); // blue, green, red, alpha
    return Colour{sample[2], sample[1], sample[0]};
}

bool Near(const Colour& colour, const Colour& expected, int tolerance)
{
    return std::abs(colour.red - expected.red) <= tolerance &&
           std::abs(colour.green - expected.green) <= tolerance &&
           std::abs(colour.blue - expected.blue) <= tolerance;
}

// The plug-ins of the two video pairs; each run also has the application
// and both libraries it links.
const std::vector<std::string>& kOpenGLPair = kExampleOpenGLPair;
const std::vector<std::string> kDirect3D8Pair = {"d3d8_subsystem", "d3d8_renderer"};

constexpr char kOpenGLRenderer[] = "Example.VideoRenderer.OpenGL";
constexpr char kDirect3D8Renderer[] = "Std.VideoRenderer.Direct3D8";

// A 640 x 480 picture of the format the run left in the folder (null, with a
// failure, when there is none of that form): A8R8G8B8 from a PNG file,
// X8R8G8B8 from a JPEG file, blue, green, red in the same bytes.
std::unique_ptr<ImageBase> LoadPicture(const fs::path& file, eSampleFormat format)
{
    DataCodecManager codecs;
    codecs.RegisterDataCategory(DataCategory_Image);
    codecs.SetDecoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
    codecs.RegisterDecoder(new ImageDecoderGdiplus);
    std::unique_ptr<ImageBase> picture(LoadImage(file.string(), nullptr));
    EXPECT_NE(picture, nullptr) << file;
    if (picture == nullptr)
        return picture;
    EXPECT_EQ(picture->GetSampleFormat(), format);
    EXPECT_EQ(picture->GetNumColumns(), 640u);
    EXPECT_EQ(picture->GetNumRows(), 480u);
    if (picture->GetSampleFormat() != format || picture->GetNumColumns() != 640u ||
        picture->GetNumRows() != 480u)
        picture.reset();
    return picture;
}

// What a run leaves: the example's picture of its last frame and the one
// the screenshot command typed into the console saved.
struct Pictures
{
    std::unique_ptr<ImageBase> last;
    std::unique_ptr<ImageBase> command;
};

// Runs the example with the video plug-ins and returns its pictures (null
// on failure); the window must have been made for the renderer named. With
// an earlier screenshot, a file of that name that is no picture lies in the
// folder before the run: the run must replace it.
Pictures RunExample(const std::vector<std::string>& videoPlugins, const std::string& renderer,
                    const std::string& arguments = std::string(), bool earlierScreenshot = false)
{
    KernelSandbox sandbox;
    // With the DirectInput proxy in the folder the headless script must
    // still reach the GUI.
    sandbox.AddExampleApplication(videoPlugins);
    if (earlierScreenshot)
        std::ofstream(sandbox.Plugins() / "quillomard-example.png") << "an earlier screenshot";

    const KernelRun run = sandbox.Run(arguments);
    // Escape closed the menu instead of ending the run, which got as far as
    // its picture.
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    EXPECT_TRUE(
        Contains(run.log, "Example application: screenshot saved as quillomard-example.png"))
        << run.log;
    EXPECT_TRUE(Contains(run.log, "Requested configuration:\n\t" + renderer + "\n")) << run.log;
    // The line typed into the console was echoed and run; the script's
    // clicks and keys came through the DirectInput proxy, which reads the
    // window's own input.
    EXPECT_TRUE(Contains(run.log, ">help\n")) << run.log;
    // The screenshot command's line names the run folder it wrote to.
    const fs::path commandPicture = fs::canonical(sandbox.Plugins()) / "screenshot.0000.color.jpeg";
    EXPECT_TRUE(
        Contains(run.log, ">screenshot\nSaved color-buffer to: " + commandPicture.string() + "\n"))
        << run.log;
    EXPECT_TRUE(Contains(run.log, "SystemKeyboard reads the window's keys")) << run.log;
    EXPECT_TRUE(Contains(run.log, "SystemMouse reads the window's")) << run.log;

    return Pictures{LoadPicture(sandbox.Plugins() / "quillomard-example.png", e_sf_A8R8G8B8),
                    LoadPicture(commandPicture, e_sf_X8R8G8B8)};
}

// Where the GUI's windows lie in the 640 x 480 picture: the menu bar across
// the top, 28 high; the video dialog at (30, 250), 580 x 230; the console at
// (10, 236), 620 x 240.
struct Area
{
    unsigned int left, top, right, bottom;
    bool Holds(unsigned int x, unsigned int y) const
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
};
constexpr Area kMenuBar{0, 0, 640, 28};
constexpr Area kVideoDialog{30, 250, 610, 480};
constexpr Area kConsole{10, 236, 630, 476};

int CountPixels(const ImageBase& picture, const Area& area, bool (*counts)(const Colour&))
{
    int count = 0;
    for (unsigned int y = area.top; y < area.bottom; ++y)
        for (unsigned int x = area.left; x < area.right; ++x)
            count += counts(At(picture, x, y)) ? 1 : 0;
    return count;
}

bool IsDark(const Colour& colour)
{
    return colour.red + colour.green + colour.blue < 200;
}

// Orange, lit or shaded: the cube's faces.
bool IsCubeFace(const Colour& colour)
{
    return colour.red > 80 && colour.red > colour.green && colour.green > colour.blue &&
           colour.red - colour.blue > 60;
}

void ExpectTheCubeAndTheCursor(const ImageBase& picture)
{
    // The application's clear colour in the corners the GUI leaves free and
    // beside the cursor.
    const Colour background{0, 0, 128};
    for (const auto& [x, y] :
         {std::pair{2u, 35u}, {637u, 300u}, {2u, 240u}, {2u, 477u}, {637u, 477u}, {90u, 40u}})
        EXPECT_TRUE(Near(At(picture, x, y), background, 8)) << x << ", " << y;

    // The cube's lit faces above the dialog: orange, lighter or darker by
    // the light's angle.
    for (const auto& [x, y] : {std::pair{300u, 150u}, {250u, 200u}, {320u, 230u}})
    {
        const Colour colour = At(picture, x, y);
        EXPECT_GT(colour.red, 150) << x << ", " << y;
        EXPECT_GT(colour.red, colour.green) << x << ", " << y;
        EXPECT_GT(colour.green, colour.blue + 60) << x << ", " << y;
    }
    // Its shaded side is darker, in the same hue.
    const Colour shaded = At(picture, 390u, 200u);
    EXPECT_LT(shaded.red, 150);
    EXPECT_GT(shaded.red, shaded.blue + 30);
    // The script's windows leave a large part of it in sight.
    EXPECT_GT(CountPixels(picture, Area{0, 0, 640, 480}, IsCubeFace), 15000);

    // The standard arrow with its tip at 40, 40: white texels just below
    // and right of the tip, none above it.
    const auto whiteTexels = [&](unsigned int top, unsigned int bottom)
    {
        int white = 0;
        for (unsigned int y = top; y < bottom; ++y)
            for (unsigned int x = 36; x < 56; ++x)
                white += Near(At(picture, x, y), Colour{255, 255, 255}, 24) ? 1 : 0;
        return white;
    };
    EXPECT_GT(whiteTexels(40, 60), 10);
    EXPECT_EQ(whiteTexels(20, 38), 0);
}

// The docked menu bar: its light blue across the whole width, the dark
// titles ("Settings View Help") at its left, the background below it.
void ExpectTheMenuBar(const ImageBase& picture)
{
    for (unsigned int x : {1u, 320u, 638u})
        EXPECT_TRUE(Near(At(picture, x, 14), Colour{139, 167, 229}, 12)) << x;
    EXPECT_TRUE(Near(At(picture, 320, 30), Colour{0, 0, 128}, 8));
    EXPECT_GT(CountPixels(picture, Area{0, 0, 220, 28}, IsDark), 300);
    EXPECT_EQ(CountPixels(picture, Area{240, 0, 640, 28}, IsDark), 0);
}

// The help's lines and the screenshot command's: green (info) text.
bool IsOutputText(const Colour& colour)
{
    return colour.green > 200 && colour.red < 60 && colour.blue < 60;
}

// The console at (10, 236), 620 x 240, in front of the video dialog: its
// output area starts below the title bar (28) and the horizontal bar (20) at
// (14, 284) and is 166 high above the command line; the lines are green on
// its gradient from teal to black. Only the dialog's foot shows below it.
void ExpectTheConsoleAndItsOutput(const ImageBase& picture)
{
    EXPECT_TRUE(Near(At(picture, 15, 285), Colour{64, 128, 128}, 10));
    EXPECT_TRUE(Near(At(picture, 15, 446), Colour{0, 0, 0}, 10));
    EXPECT_TRUE(Near(At(picture, 9, 300), Colour{0, 0, 128}, 8));
    EXPECT_TRUE(Near(At(picture, 631, 300), Colour{0, 0, 128}, 8));
    EXPECT_GT(CountPixels(picture, Area{18, 284, 600, 450}, IsOutputText), 400);
    // The help's longest line, 51 columns, whole: its end shows.
    EXPECT_GT(CountPixels(picture, Area{400, 284, 600, 450}, IsOutputText), 50);
}

void ExpectTheScriptedGUI(const ImageBase& picture)
{
    ExpectTheMenuBar(picture);
    ExpectTheConsoleAndItsOutput(picture);
}

// The screenshot command's picture (a JPEG, so colours are near): the video
// dialog the menu opened, from x 30 to 610 and y 250 on, active now that the
// console is hidden: its light title bar, its light body with the controls'
// dark captions; and where the console shows in the last frame, the
// background, the dialog and no line of the console.
void ExpectTheVideoDialogWithoutTheConsole(const ImageBase& picture)
{
    ExpectTheMenuBar(picture);
    EXPECT_TRUE(Near(At(picture, 26, 260), Colour{0, 0, 128}, 12));
    EXPECT_TRUE(Near(At(picture, 600, 246), Colour{0, 0, 128}, 12));
    EXPECT_TRUE(Near(At(picture, 634, 350), Colour{0, 0, 128}, 12));
    EXPECT_FALSE(Near(At(picture, 31, 260), Colour{0, 0, 128}, 12));
    EXPECT_TRUE(Near(At(picture, 160, 262), Colour{188, 214, 255}, 16));
    EXPECT_TRUE(Near(At(picture, 450, 360), Colour{202, 199, 182}, 16));
    EXPECT_GT(CountPixels(picture, Area{312, 280, 628, 470}, IsDark), 1000);
    for (const auto& [x, y] : {std::pair{15u, 300u}, {15u, 331u}, {620u, 400u}, {15u, 245u}})
        EXPECT_TRUE(Near(At(picture, x, y), Colour{0, 0, 128}, 12)) << x << ", " << y;
    EXPECT_EQ(CountPixels(picture, kConsole, IsOutputText), 0);
}

TEST(ExampleApplication, AHeadlessRunSavesAScreenshotOfTheCubeTheCursorAndTheScriptedGUI)
{
    const Pictures pictures = RunExample(kOpenGLPair, kOpenGLRenderer);
    ASSERT_NE(pictures.last, nullptr);
    ExpectTheCubeAndTheCursor(*pictures.last);
    ExpectTheScriptedGUI(*pictures.last);
    ASSERT_NE(pictures.command, nullptr);
    ExpectTheVideoDialogWithoutTheConsole(*pictures.command);
}

TEST(ExampleApplication, TheDirect3D8PairRendersTheSameFrame)
{
    const Pictures direct3D8Pictures = RunExample(kDirect3D8Pair, kDirect3D8Renderer);
    const std::unique_ptr<ImageBase>& direct3D8 = direct3D8Pictures.last;
    ASSERT_NE(direct3D8, nullptr);
    ExpectTheCubeAndTheCursor(*direct3D8);
    ExpectTheScriptedGUI(*direct3D8);
    ASSERT_NE(direct3D8Pictures.command, nullptr);
    ExpectTheVideoDialogWithoutTheConsole(*direct3D8Pictures.command);

    const std::unique_ptr<ImageBase> openGL = RunExample(kOpenGLPair, kOpenGLRenderer).last;
    ASSERT_NE(openGL, nullptr);
    // The two GUI renderers place GUI pixels an eighth of a pixel apart,
    // which moves every edge of the GUI's text, and the dialog names each
    // pair's own renderer: the GUI's windows are checked in each picture
    // above, the rest of the frame is compared here (the GUI scenes compare
    // the renderers at one placement).
    const auto word = [](const ImageBase& picture)
    {
        return [&picture](unsigned int x, unsigned int y)
        {
            for (const Area& gui : {kMenuBar, kVideoDialog, kConsole})
                if (gui.Holds(x, y))
                    return std::uint32_t(0);
            const Colour colour = At(picture, x, y);
            return std::uint32_t(colour.red << 16 | colour.green << 8 | colour.blue);
        };
    };
    const unsigned int differing =
        testing_support::CountDifferingPixels(640, 480, word(*direct3D8), word(*openGL));
    EXPECT_TRUE(testing_support::IsMatchingPair(differing, 640, 480)) << differing;
    ::testing::Test::RecordProperty("DifferingPixels", static_cast<int>(differing));
}

// A user who runs the example twice sees the second run's picture.
TEST(ExampleApplication, ASecondRunReplacesTheScreenshot)
{
    const std::unique_ptr<ImageBase> picture =
        RunExample(kDirect3D8Pair, kDirect3D8Renderer, std::string(), true).last;
    ASSERT_NE(picture, nullptr);
    ExpectTheCubeAndTheCursor(*picture);
}

// With both pairs in the folder the example asks for the OpenGL one;
// disabling its renderer leaves the Direct3D 8 pair.
TEST(ExampleApplication, DisablingTheOpenGLRendererSelectsTheDirect3D8Pair)
{
    std::vector<std::string> both = kOpenGLPair;
    both.insert(both.end(), kDirect3D8Pair.begin(), kDirect3D8Pair.end());
    EXPECT_NE(RunExample(both, kOpenGLRenderer).last, nullptr);
    EXPECT_NE(
        RunExample(both, kDirect3D8Renderer, "-qmk-dplugin=Example.VideoRenderer.OpenGL").last,
        nullptr);
}

} // namespace
