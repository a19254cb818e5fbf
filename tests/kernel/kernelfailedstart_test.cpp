// Starts that fail after the application's Initialize: a standard tile
// texture the GUI cannot use, and a folder without a usable video pair. The
// run ends with the kernel's own report and exit status 1, never with an
// exception out of a destructor; the application's hooks ran in their order
// up to the failure, no Cleanup follows, and the application object goes
// with its plug-in after the GUI manager (which took the application's GUI
// components with it). A tile texture of another size is no such failure.
#include "kernelrun.h"

#include "dataobjects/referencepictures.h"
#include "support/sanitizedallocator.h"

#include <sys/stat.h>

namespace
{

using namespace kernel_test;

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
    ASSERT_TRUE(quillomard::testing_support::WriteBlankFaxTiff(file.string(), 16384, 16384,
                                                               COMPRESSION_CCITTFAX4));
}

struct HostileStart
{
    const char* name;
    // Puts what stands in the tile texture's place; null: the standard tile
    // texture, and no video pair.
    void (*make)(const fs::path& tileTexture);
    // Why the tile texture did not load, as its error line says.
    const char* reason;
};

const HostileStart kStarts[] = {
    {"a missing tile texture", MakeNothing, "no such file"},
    {"a directory", MakeDirectory, "a directory"},
    {"a link to /dev/zero", MakeLinkToDevZero, "not a regular file"},
    {"an empty file", MakeEmptyFile, "no decoder reads it"},
    {"a picture cut short", MakeCutShortPicture, "picture of 128 x 128 pixels is more than its"},
    {"a PNG at the deflate bound", MakePngAtTheBound, "exceeds the pixel limit of 16384"},
    {"no video pair", nullptr, ""},
    {"a pipe", MakePipe, "not a regular file"},
    {"a G4 TIFF of 16384 x 16384", MakeG4Picture,
     "picture of 16384 x 16384 pixels exceeds the pixel limit of 16384"},
};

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
// tile texture and why, the kept log named last and still there.
void ExpectAReportedFailure(const KernelRun& run, const HostileStart& start, bool tileTexture)
{
    const std::string context = start.name;
    EXPECT_EQ(run.status, 1) << context << "\n" << run.output;
    EXPECT_FALSE(Contains(run.errors, "terminate called")) << context << "\n" << run.errors;
    if (tileTexture)
        ExpectInOrder(
            run.errors,
            {std::string("Failed to load tile-texure: std/set0 from file: ") + kTileTexture + " (",
             start.reason, ")\n", "! Application failed to initialize.\n"},
            context);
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
        KernelSandbox sandbox;
        sandbox.AddPlugin("kplug_app_alpha");
        const bool tileTexture = PlaceTileTexture(sandbox, start);
        if (tileTexture)
            sandbox.AddVideoPlugins(false);
        const KernelRun run = sandbox.Run("report-end");
        ExpectAReportedFailure(run, start, tileTexture);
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

// A tile texture file of another size than the texture's, within the pixel
// limit, is no failure: the texture is registered, warns of the size and
// shows opaque white, and the run ends cleanly.
TEST(KernelFailedStart, ATileTextureOfAnotherSizeStartsWithAWarning)
{
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins(false);
    const std::vector<unsigned char> black(64 * 64, 0);
    ASSERT_TRUE(quillomard::testing_support::WriteReferencePng(
        (sandbox.Plugins() / kTileTexture).string(), 64, 64, PNG_FORMAT_GRAY, black));
    const KernelRun run = sandbox.Run("");
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectInOrder(run.log,
                  {"Registering standard tile-textures\n", "Fixture application: EndStartup",
                   "GUI-texture / source-image dimension mismatch: 64 x 64 image for a 128 x 128 "
                   "texture; it is filled with opaque white.\n",
                   "Clean exit.\n"},
                  "64 x 64");
    EXPECT_FALSE(Contains(run.log, "Failed to load tile-texure")) << run.log;
}

// The example makes its GUI in Initialize and deletes it in Cleanup; after
// a failed start it is deleted with the application, the GUI manager gone.
TEST(KernelFailedStart, TheExampleApplicationEndsAFailedStartWithTheKernelsReport)
{
    for (const HostileStart& start : kStarts)
    {
        KernelSandbox sandbox;
        const bool tileTexture = start.make != nullptr;
        sandbox.AddExampleApplication(tileTexture ? kExampleOpenGLPair : std::vector<std::string>(),
                                      false);
        PlaceTileTexture(sandbox, start);
        ExpectAReportedFailure(sandbox.Run(""), start, tileTexture);
    }
}

// A picture inside the pixel limit that the application loads at start-up
// can still be beyond the memory the process may take: the failed allocation
// is a failed start like any other, reported and with its log whole.
TEST(KernelFailedStart, APictureBeyondTheMemoryAllowedFailsTheStart)
{
    if (quillomard::testing_support::kSanitizedAllocator)
        GTEST_SKIP() << "a sanitizer's allocator never calls the new-handler and needs more "
                        "address space than the limit leaves";
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    const fs::path picture = sandbox.Plugins() / "picture.jpg";
    ASSERT_TRUE(quillomard::testing_support::WriteGreyJpeg(
        picture.string(), 16, 16, quillomard::testing_support::JpegCoding::arithmetic));
    const std::string large =
        quillomard::testing_support::PatchJpegSize(ReadFile(picture), 13376, 13376);
    std::ofstream(picture, std::ios::binary) << large;
    // 13376 x 13376 pixels at four bytes: 715669504 bytes, more than the
    // whole address space the run is given.
    sandbox.LimitAddressSpace(600000);
    const KernelRun run = sandbox.Run("load-picture");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_FALSE(Contains(run.errors, "terminate called")) << run.errors;
    ExpectInOrder(run.errors,
                  {"quillomard::NoMemoryException\n", "! Failed to allocate 715669504 bytes\n",
                   "! Application failed to initialize.\n", kKeptLogLine});
    EXPECT_FALSE(Contains(run.log, "Fixture application: picture")) << run.log;
    ExpectInOrder(run.log, {"Error occured.\n", "qm_kernel log closed @"});
}

} // namespace
