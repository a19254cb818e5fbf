// Starts that fail after the application's Initialize: a standard tile
// texture the GUI cannot use, and a folder without a usable video pair. The
// run ends with the kernel's own report and exit status 1, never with an
// exception out of a destructor; the application's hooks ran in their order
// up to the failure, no Cleanup follows, and the application object goes
// with its plug-in after the GUI manager (which took the application's GUI
// components with it).
#include "kernelrun.h"

#include "dataobjects/referencepictures.h"

#include <sys/stat.h>

namespace
{

using namespace kernel_test;

// Set once the picture readers refuse pipes without blocking and pictures
// above their pixel limit: until then a pipe named like the tile texture
// blocks the start for good, and the G4 picture loads, after seconds and a
// gigabyte, as a tile texture the start goes on with.
constexpr bool kReadersRefusePipesAndPixelBombs = false;

constexpr char kTileTexture[] = "gui_std_tiletexture_set0.tif";

void MakeNothing(const fs::path&) {}

void MakeDirectory(const fs::path& file)
{
    fs::create_directory(file);
}

void MakeLinkToDevZero(const fs::path& file)
{
    fs::create_symlink("/dev/zero", file);
}

void MakeEmptyFile(const fs::path& file)
{
    std::ofstream{file};
}

void MakeCutShortPicture(const fs::path& file)
{
    const std::string whole = ReadFile(BuiltFile(kTileTexture));
    std::ofstream(file, std::ios::binary) << whole.substr(0, whole.size() / 2);
}

// A PNG whose header promises as many rows as its size can hold at the
// deflate bound (a filter byte and a bit per pixel), with the data of one
// pixel: it passes the bound and fails as cut short.
void MakePngAtTheBound(const fs::path& file)
{
    ASSERT_TRUE(
        quillomard::testing_support::WriteReferencePng(file.string(), 1, 1, PNG_FORMAT_GRAY, {0}));
    const std::string png = ReadFile(file);
    const auto height = static_cast<std::uint32_t>(png.size());
    std::ofstream(file, std::ios::binary)
        << quillomard::testing_support::PatchPngSize(png, 8 * 1032 - 8, height);
}

void MakePipe(const fs::path& file)
{
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
}

// A bilevel G4 TIFF of 16384 x 16384 that holds its first row only.
void MakeG4Picture(const fs::path& file)
{
    TIFF* tiff = TIFFOpen(file.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    const std::uint32_t size = 16384;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, size);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, size);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, size);
    std::vector<unsigned char> row(size / 8, 0);
    EXPECT_GE(TIFFWriteScanline(tiff, row.data(), 0, 0), 0);
    TIFFClose(tiff);
}

struct HostileStart
{
    const char* name;
    // Puts what stands in the tile texture's place; null: the standard tile
    // texture, and no video pair.
    void (*make)(const fs::path& tileTexture);
    bool waitsForReaderLimits;
};

const HostileStart kStarts[] = {
    {"a missing tile texture", MakeNothing, false},
    {"a directory", MakeDirectory, false},
    {"a link to /dev/zero", MakeLinkToDevZero, false},
    {"an empty file", MakeEmptyFile, false},
    {"a picture cut short", MakeCutShortPicture, false},
    {"a PNG at the deflate bound", MakePngAtTheBound, false},
    {"no video pair", nullptr, false},
    {"a pipe", MakePipe, true},
    {"a G4 TIFF of 16384 x 16384", MakeG4Picture, true},
};

bool Runs(const HostileStart& start)
{
    return !start.waitsForReaderLimits || kReadersRefusePipesAndPixelBombs;
}

// Puts the hostile start's tile texture into the folder; false when the case
// has the standard one.
bool PlaceTileTexture(KernelSandbox& sandbox, const HostileStart& start)
{
    if (start.make == nullptr)
    {
        sandbox.AddStandardTileTexture();
        return false;
    }
    start.make(sandbox.Plugins() / kTileTexture);
    return true;
}

// A failed start as the terminal tells it: exit status 1 after the kernel's
// report, no exception out of a destructor, the line that names the failed
// tile texture, the kept log named last and still there.
void ExpectAReportedFailure(const KernelRun& run, bool tileTexture, const std::string& context)
{
    EXPECT_EQ(run.status, 1) << context << "\n" << run.output;
    EXPECT_FALSE(Contains(run.errors, "terminate called")) << context << "\n" << run.errors;
    if (tileTexture)
        ExpectInOrder(run.errors, {kTileTexture, "! Application failed to initialize.\n"}, context);
    else
        ExpectInOrder(run.errors, {"! No video-subsystem found that application can use.\n"},
                      context);
    const std::string named = NamedKeptLog(run.errors);
    ASSERT_FALSE(named.empty()) << context << "\n" << run.errors;
    EXPECT_TRUE(Contains(ReadFile(named), "Error occured.")) << context;
}

TEST(KernelFailedStart, TheApplicationsHooksRunInOrderUpToTheFailureAndNoCleanupFollows)
{
    for (const HostileStart& start : kStarts)
    {
        if (!Runs(start))
            continue;
        KernelSandbox sandbox;
        sandbox.AddPlugin("kplug_app_alpha");
        const bool tileTexture = PlaceTileTexture(sandbox, start);
        if (tileTexture)
            sandbox.AddVideoPlugins(false);
        const KernelRun run = sandbox.Run("report-end");
        ExpectAReportedFailure(run, tileTexture, start.name);
        if (tileTexture)
            ExpectInOrder(run.log,
                          {"Fixture application: QueryAutoInit",
                           "Registering standard tile-textures\n", kTileTexture,
                           "----- application init -----\nFixture application: Initialize\n",
                           "\nForcing initial gui sync\n",
                           "----- Exception caught -----\nquillomard::GUIException\n",
                           "! Application failed to initialize.\n", "Error occured.\n"},
                          start.name);
        else
            ExpectInOrder(run.log,
                          {"Fixture application: Initialize\n",
                           "Fixture application: ConnectGenericExtensions\n",
                           "----- scanning video-subsystems -----",
                           "! No video-subsystem found that application can use.\n",
                           "Error occured.\n"},
                          start.name);
        EXPECT_FALSE(Contains(run.log, "Fixture application: EndStartup")) << start.name;
        EXPECT_FALSE(Contains(run.log, "Fixture application cleanup")) << start.name;
        // The application goes with its plug-in, after the run's end was told.
        ExpectInOrder(run.errors,
                      {kKeptLogLine, "Fixture application destroyed, the GUI manager gone\n"},
                      start.name);
    }
}

// The example makes its GUI in Initialize and deletes it in Cleanup; after
// a failed start it is deleted with the application, the GUI manager gone.
TEST(KernelFailedStart, TheExampleApplicationEndsAFailedStartWithTheKernelsReport)
{
    for (const HostileStart& start : kStarts)
    {
        if (!Runs(start))
            continue;
        KernelSandbox sandbox;
        const bool tileTexture = start.make != nullptr;
        sandbox.AddExampleApplication(tileTexture ? kExampleOpenGLPair : std::vector<std::string>(),
                                      false);
        PlaceTileTexture(sandbox, start);
        ExpectAReportedFailure(sandbox.Run(""), tileTexture, start.name);
    }
}

} // namespace
