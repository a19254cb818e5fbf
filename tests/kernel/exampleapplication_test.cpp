// The example application with the example OpenGL video pair, run by the
// real kernel headless: it exits 0 and leaves its screenshot in the folder it
// started in, which shows the cleared background, the lit cube in the middle
// and the GUI's cursor where the application put it.
#include "kernelrun.h"

#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/imagebase.h"

#include <cstdlib>
#include <memory>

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

TEST(ExampleApplication, AHeadlessRunSavesAScreenshotOfTheCubeAndTheCursor)
{
    KernelSandbox sandbox;
    for (const char* plugin : {"example_application", "example_vs_opengl", "example_vr_opengl"})
        sandbox.AddPlugin(std::string(plugin) + QM_TEST_VARIANT_SUFFIX);
    // The video pair's library lies beside the plug-ins, as in the build folder.
    sandbox.AddPlugin(std::string("libqm_opengl") + QM_TEST_VARIANT_SUFFIX);
    fs::copy_file(BinaryDir() / "gui_std_tiletexture_set0.tif",
                  sandbox.Plugins() / "gui_std_tiletexture_set0.tif");

    const KernelRun run = sandbox.Run("");
    ASSERT_EQ(run.status, 0) << run.output << run.log;
    EXPECT_TRUE(
        Contains(run.log, "Example application: screenshot saved as quillomard-example.png"))
        << run.log;

    DataCodecManager codecs;
    codecs.RegisterDataCategory(DataCategory_Image);
    codecs.SetDecoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
    codecs.RegisterDecoder(new ImageDecoderGdiplus);
    const std::unique_ptr<ImageBase> picture(
        LoadImage((sandbox.Plugins() / "quillomard-example.png").string(), nullptr));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->GetSampleFormat(), e_sf_A8R8G8B8);
    ASSERT_EQ(picture->GetNumColumns(), 640u);
    ASSERT_EQ(picture->GetNumRows(), 480u);

    // The application's clear colour in the corners and beside the cursor.
    const Colour background{0, 0, 128};
    for (const auto& [x, y] : {std::pair{2u, 2u}, {637u, 2u}, {2u, 477u}, {637u, 477u}, {90u, 40u}})
        EXPECT_TRUE(Near(At(*picture, x, y), background, 8)) << x << ", " << y;

    // The cube's lit faces: orange, lighter or darker by the light's angle.
    for (const auto& [x, y] : {std::pair{260u, 240u}, {380u, 200u}})
    {
        const Colour colour = At(*picture, x, y);
        EXPECT_GT(colour.red, 150) << x << ", " << y;
        EXPECT_GT(colour.red, colour.green) << x << ", " << y;
        EXPECT_GT(colour.green, colour.blue + 60) << x << ", " << y;
    }
    // Its shaded underside is darker, in the same hue.
    const Colour shaded = At(*picture, 340u, 300u);
    EXPECT_LT(shaded.red, 150);
    EXPECT_GT(shaded.red, shaded.blue + 30);

    // The standard arrow with its tip at 40, 40: white texels just below
    // and right of the tip, none above it.
    const auto whiteTexels = [&](unsigned int top, unsigned int bottom)
    {
        int white = 0;
        for (unsigned int y = top; y < bottom; ++y)
            for (unsigned int x = 36; x < 56; ++x)
                white += Near(At(*picture, x, y), Colour{255, 255, 255}, 24) ? 1 : 0;
        return white;
    };
    EXPECT_GT(whiteTexels(40, 60), 10);
    EXPECT_EQ(whiteTexels(20, 38), 0);
}

} // namespace
