// The example application with the example OpenGL video pair and with the
// Direct3D 8 pair, run by the real kernel headless: it exits 0 and leaves its
// screenshot in the folder it started in. Its script chose the video dialog
// from the menu and typed "help" into the console, all through the window's
// input, so the picture shows the cleared background, the lit cube in the
// middle, its upper half in sight, the GUI's cursor back where the
// application put it, the menu bar along the top, the video dialog along the
// bottom edge and over its left end the console showing the help's last
// lines. The two pairs' pictures differ
// only along edges (picturepair.h).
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

// Runs the example with the video plug-ins and returns its screenshot (null
// on failure); the window must have been made for the renderer named. With
// an earlier screenshot, a file of that name that is no picture lies in the
// folder before the run: the run must replace it.
std::unique_ptr<ImageBase> RunExample(const std::vector<std::string>& videoPlugins,
                                      const std::string& renderer,
                                      const std::string& arguments = std::string(),
                                      bool earlierScreenshot = false)
{
    KernelSandbox sandbox;
    // With the DirectInput proxy in the folder the headless script must
    // still reach the GUI.
    sandbox.AddExampleApplication(videoPlugins);
    if (earlierScreenshot)
        std::ofstream(sandbox.Plugins() / "quillomard-example.png") << "an earlier screenshot";

    const KernelRun run = sandbox.Run(arguments);
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    EXPECT_TRUE(
        Contains(run.log, "Example application: screenshot saved as quillomard-example.png"))
        << run.log;
    EXPECT_TRUE(Contains(run.log, "Requested configuration:\n\t" + renderer + "\n")) << run.log;
    // The line typed into the console was echoed and run; the script's
    // clicks and keys came through the DirectInput proxy, which reads the
    // window's own input.
    EXPECT_TRUE(Contains(run.log, ">help\n")) << run.log;
    EXPECT_TRUE(Contains(run.log, "SystemKeyboard reads the window's keys")) << run.log;
    EXPECT_TRUE(Contains(run.log, "SystemMouse reads the window's")) << run.log;

    DataCodecManager codecs;
    codecs.RegisterDataCategory(DataCategory_Image);
    codecs.SetDecoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
    codecs.RegisterDecoder(new ImageDecoderGdiplus);
    std::unique_ptr<ImageBase> picture(
        LoadImage((sandbox.Plugins() / "quillomard-example.png").string(), nullptr));
    EXPECT_NE(picture, nullptr);
    if (picture == nullptr)
        return picture;
    EXPECT_EQ(picture->GetSampleFormat(), e_sf_A8R8G8B8);
    EXPECT_EQ(picture->GetNumColumns(), 640u);
    EXPECT_EQ(picture->GetNumRows(), 480u);
    if (picture->GetSampleFormat() != e_sf_A8R8G8B8 || picture->GetNumColumns() != 640u ||
        picture->GetNumRows() != 480u)
        picture.reset();
    return picture;
}

// Where the GUI's windows lie in the 640 x 480 picture: the menu bar across
// the top, 28 high; the video dialog at (170, 250), 460 x 230; the console at
// (10, 282), 300 x 194.
struct Area
{
    unsigned int left, top, right, bottom;
    bool Holds(unsigned int x, unsigned int y) const
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
};
constexpr Area kMenuBar{0, 0, 640, 28};
constexpr Area kVideoDialog{170, 250, 630, 480};
constexpr Area kConsole{10, 282, 310, 476};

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

// The video dialog the menu opened: its frame from x 170 and y 250 on, its
// title bar, its light body with the controls' dark captions right of the
// console, and the background just outside.
void ExpectTheVideoDialog(const ImageBase& picture)
{
    EXPECT_TRUE(Near(At(picture, 168, 260), Colour{0, 0, 128}, 8));
    EXPECT_TRUE(Near(At(picture, 600, 248), Colour{0, 0, 128}, 8));
    EXPECT_TRUE(Near(At(picture, 631, 350), Colour{0, 0, 128}, 8));
    EXPECT_FALSE(Near(At(picture, 171, 260), Colour{0, 0, 128}, 8));
    EXPECT_TRUE(Near(At(picture, 300, 262), Colour{141, 169, 230}, 12));
    EXPECT_TRUE(Near(At(picture, 450, 360), Colour{202, 199, 182}, 12));
    EXPECT_GT(CountPixels(picture, Area{312, 280, 628, 470}, IsDark), 1000);
}

// The console at (10, 282), 300 x 194: its output area starts below the
// title bar (28) and the horizontal bar (20) at (14, 330) and is 120 high
// above the command line; the help's lines are green (info) on its gradient
// from teal to black.
void ExpectTheConsoleAndItsOutput(const ImageBase& picture)
{
    EXPECT_TRUE(Near(At(picture, 15, 331), Colour{64, 128, 128}, 10));
    EXPECT_TRUE(Near(At(picture, 15, 446), Colour{0, 0, 0}, 10));
    int green = 0;
    for (unsigned int y = 330; y < 450; ++y)
        for (unsigned int x = 18; x < 280; ++x)
        {
            const Colour colour = At(picture, x, y);
            green += colour.green > 200 && colour.red < 60 && colour.blue < 60 ? 1 : 0;
        }
    EXPECT_GT(green, 200);
}

void ExpectTheScriptedGUI(const ImageBase& picture)
{
    ExpectTheMenuBar(picture);
    ExpectTheVideoDialog(picture);
    ExpectTheConsoleAndItsOutput(picture);
}

TEST(ExampleApplication, AHeadlessRunSavesAScreenshotOfTheCubeTheCursorAndTheScriptedGUI)
{
    const std::unique_ptr<ImageBase> picture = RunExample(kOpenGLPair, kOpenGLRenderer);
    ASSERT_NE(picture, nullptr);
    ExpectTheCubeAndTheCursor(*picture);
    ExpectTheScriptedGUI(*picture);
}

TEST(ExampleApplication, TheDirect3D8PairRendersTheSameFrame)
{
    const std::unique_ptr<ImageBase> direct3D8 = RunExample(kDirect3D8Pair, kDirect3D8Renderer);
    ASSERT_NE(direct3D8, nullptr);
    ExpectTheCubeAndTheCursor(*direct3D8);
    ExpectTheScriptedGUI(*direct3D8);

    const std::unique_ptr<ImageBase> openGL = RunExample(kOpenGLPair, kOpenGLRenderer);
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
        RunExample(kDirect3D8Pair, kDirect3D8Renderer, std::string(), true);
    ASSERT_NE(picture, nullptr);
    ExpectTheCubeAndTheCursor(*picture);
}

// With both pairs in the folder the example asks for the OpenGL one;
// disabling its renderer leaves the Direct3D 8 pair.
TEST(ExampleApplication, DisablingTheOpenGLRendererSelectsTheDirect3D8Pair)
{
    std::vector<std::string> both = kOpenGLPair;
    both.insert(both.end(), kDirect3D8Pair.begin(), kDirect3D8Pair.end());
    EXPECT_NE(RunExample(both, kOpenGLRenderer), nullptr);
    EXPECT_NE(RunExample(both, kDirect3D8Renderer, "-qmk-dplugin=Example.VideoRenderer.OpenGL"),
              nullptr);
}

} // namespace
