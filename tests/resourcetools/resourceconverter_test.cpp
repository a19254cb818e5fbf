// The resource converter as a process: its fixed texts and echo, the refusals
// and errors with their exit statuses (the pixel limit among them), and
// images written as data packages that read back equal, converted or not.
#include "toolrun.h"

#include "dataobjects/referencepictures.h"
#include "support/sanitizedallocator.h"

#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/qmdpcodecs.h"
#include "dataobjects/signaloperationsmanager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <sys/stat.h>

namespace quillomard
{
namespace
{

using namespace resource_tools_test;

// The start of the output that the tests expect; they compare whole lists of lines, so a changed
// usage line shows up in many of them.
const std::vector<std::string> kBanner = BannerLines(
    "resource-converter v1.0",
    {"arguments: -src='source file'", "           -dst='destination file'", "           -overwrite",
     "           -format='destination sample format'", "           -origin-bottom",
     "           -big-endian", "           -max-pixels='largest source picture in pixels'"});

// Runs the tool in a sandbox folder and keeps codecs in the test process as well, to write source
// pictures and to read back the packages the tool made.
class ResourceConverter : public testing::Test
{
protected:
    // The category is registered before its default parameters and codecs are added. The tests
    // need PNG both ways, for the sources and the expected images, but data packages just for
    // reading, as the tool is what writes them.
    ResourceConverter()
    {
        m_codecs.RegisterDataCategory(DataCategory_Image);
        m_codecs.SetEncoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
        m_codecs.SetDecoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
        m_codecs.RegisterEncoder(new ImageEncoderGdiplus);
        m_codecs.RegisterDecoder(new ImageDecoderGdiplus);
        m_codecs.RegisterDecoder(new ImageDecoderQMDP);
    }

    // File names in the arguments are relative to the sandbox folder.
    ToolRun Run(const std::vector<std::string>& arguments) const
    {
        return m_sandbox.Run("resource_converter", arguments);
    }

    // The full path of a name in the sandbox, for the test's own file access and for the echo,
    // where the tool prints full paths for the relative names it was given.
    std::string Path(const std::string& name) const { return (m_sandbox.Root() / name).string(); }

    // A 3 x 5 picture with alpha, written as PNG; the image as it loads back.
    std::unique_ptr<ImageBase> WritePicture(const std::string& name)
    {
        // Three rows of five columns, so 15 pixels; the tool's messages give the width first and
        // call it 5 x 3.
        std::unique_ptr<ImageBase> image(ManufactureImage(e_sf_A8R8G8B8, 3, 5));
        unsigned char* bytes = image->GetSamplesB();
        // The step of 29 makes neighbouring bytes differ, so swapped channels or shifted rows
        // would show. Values wrap at 256: byte 8 is 239 and byte 9 is 12.
        for (unsigned int i = 0; i < image->GetTotalByteSize(); ++i)
            bytes[i] = static_cast<unsigned char>(7 + i * 29);
        EXPECT_TRUE(SaveImage(*image, Path(name), "PNG", nullptr));
        // Returns the picture as decoded from the file rather than the one built above, so that
        // comparisons start from what a reader of the PNG gets. Callers check the result for null.
        return std::unique_ptr<ImageBase>(LoadImage(Path(name), nullptr));
    }

    // The lines come in this fixed order whatever the order of the arguments. The format is
    // "unknown" when none was given, and a rule of 70 dashes ends the block.
    std::vector<std::string> Echo(const std::string& source, const std::string& destination,
                                  const char* format, bool overwrite = false,
                                  bool originBottom = false, bool bigEndian = false) const
    {
        const auto text = [](bool value)
        {
            return std::string(value ? "true" : "false");
        };
        return {"echoing arguments...",
                "source file: " + Path(source),
                "destination file: " + Path(destination),
                "overwrite: " + text(overwrite),
                "format: " + std::string(format),
                "origin-bottom: " + text(originBottom),
                "big-endian: " + text(bigEndian),
                std::string(70, '-')};
    }

    // The formats and sizes are compared first, and the && chain stops at a difference, so memcmp
    // runs only over buffers of equal length.
    static bool SameSamples(const ImageBase& a, const ImageBase& b)
    {
        return a.GetSampleFormat() == b.GetSampleFormat() && a.GetNumRows() == b.GetNumRows() &&
               a.GetNumColumns() == b.GetNumColumns() &&
               a.GetTotalByteSize() == b.GetTotalByteSize() &&
               std::memcmp(a.GetSamplesB(), b.GetSamplesB(), a.GetTotalByteSize()) == 0;
    }

    // Members are built in this order and destroyed in reverse, so the registry exists for as long
    // as the codec manager does.
    ToolSandbox m_sandbox;
    SignalOperationsManager m_registry;
    DataCodecManager m_codecs;
};

TEST_F(ResourceConverter, ArgumentErrorsFollowTheBannerAndFail)
{
    // Each case gives one error before any echo. Most cases leave out the source as well, so an
    // error about the format or the limit shows that these are checked first. The limit 4294967296
    // is 2 to the power of 32, one more than 32 unsigned bits can hold.
    struct
    {
        std::vector<std::string> arguments;
        const char* error;
    } const cases[] = {
        {{}, "ERROR: missing argument <src>."},
        // The format is looked at before the source.
        {{"-format=bogus"}, "ERROR: invalid sample format specified."},
        {{"-format="}, "ERROR: invalid sample format specified."},
        {{"-src=a.png"}, "ERROR: missing argument <dst>."},
        // So is the pixel limit, a whole number from 1.
        {{"-max-pixels=0"}, "ERROR: invalid pixel limit specified."},
        {{"-max-pixels=-5"}, "ERROR: invalid pixel limit specified."},
        {{"-max-pixels=many"}, "ERROR: invalid pixel limit specified."},
        {{"-max-pixels=4294967296"}, "ERROR: invalid pixel limit specified."},
        // Given bare or twice, which limit was meant cannot be told.
        {{"-max-pixels"}, "ERROR: invalid pixel limit specified."},
        {{"-max-pixels=5", "-max-pixels=7"}, "ERROR: invalid pixel limit specified."},
        {{"-max-pixels=5", "-max-pixels"}, "ERROR: invalid pixel limit specified."},
    };
    for (const auto& entry : cases)
    {
        const ToolRun run = Run(entry.arguments);
        // The whole output is compared, so an echo or a second error would fail the case.
        EXPECT_EQ(run.lines, Concat(kBanner, {entry.error})) << entry.error;
        EXPECT_EQ(run.status, 1) << entry.error;
    }
}

TEST_F(ResourceConverter, EchoesInItsOrderThenReportsAMissingSource)
{
    // The arguments are deliberately in another order than the echo prints them.
    const ToolRun run = Run({"-big-endian", "-dst=out.qmdp", "-src=none.png", "-origin-bottom"});
    EXPECT_EQ(run.lines,
              Concat(Concat(kBanner, Echo("none.png", "out.qmdp", "unknown", false, true, true)),
                     {"ERROR: source file does not exist."}));
    EXPECT_EQ(run.status, 1);
}

TEST_F(ResourceConverter, PicturesBecomeDataPackagesThatReadBackEqual)
{
    const std::unique_ptr<ImageBase> picture = WritePicture("in.png");
    ASSERT_TRUE(picture);
    // Starts empty, so the transfer has to give it the picture's size as well as the converted
    // samples.
    std::unique_ptr<ImageBase> grey(ManufactureImage(e_sf_L8, 0, 0));
    ASSERT_TRUE(TransferSamples2D(*grey, *picture, true));

    struct
    {
        std::vector<std::string> formatArgument;
        const char* echoed;
        // Points to one of the two images above, which outlive the loop.
        const ImageBase* expected;
    } const cases[] = {
        {{}, "unknown", picture.get()},
        // Names match whatever their case.
        {{"-format=l8"}, "L8", grey.get()},
    };
    for (const auto& entry : cases)
    {
        // Both cases write the same destination, so the second run would be refused without the
        // overwrite flag.
        std::vector<std::string> arguments{"-src=in.png", "-dst=out.qmdp", "-overwrite"};
        arguments.insert(arguments.end(), entry.formatArgument.begin(), entry.formatArgument.end());
        const ToolRun run = Run(arguments);
        // The echo gives the format's own spelling: "l8" comes back as "L8".
        EXPECT_EQ(run.lines,
                  Concat(Concat(kBanner, Echo("in.png", "out.qmdp", entry.echoed, true)),
                         {"recognized source-file as image.", "writing destination-file."}));
        EXPECT_EQ(run.status, 0);
        const std::unique_ptr<ImageBase> written(LoadImage(Path("out.qmdp"), nullptr));
        ASSERT_TRUE(written) << entry.echoed;
        EXPECT_TRUE(SameSamples(*written, *entry.expected)) << entry.echoed;
    }
}

TEST_F(ResourceConverter, AnExistingDestinationIsKeptWithoutOverwrite)
{
    // A readable source leaves the existing destination as the one reason to stop.
    ASSERT_TRUE(WritePicture("in.png"));
    WriteFile(Path("out.qmdp"), "keep");
    const ToolRun run = Run({"-src=in.png", "-dst=out.qmdp"});
    // No line about a recognized source comes before the refusal, so the destination is checked
    // ahead of that report.
    EXPECT_EQ(run.lines,
              Concat(Concat(kBanner, Echo("in.png", "out.qmdp", "unknown")),
                     {"Destination file exists. Overwrite flag is not specified. Exiting."}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFile(Path("out.qmdp")), "keep");
}

TEST_F(ResourceConverter, UnreadableSourcesAndFailedSavesEndWithAnError)
{
    WriteFile(Path("junk.png"), "not a picture");
    const ToolRun junk = Run({"-src=junk.png", "-dst=out.qmdp"});
    // The echo is followed directly by the error: the tool does not announce a recognized image or
    // a write.
    EXPECT_EQ(junk.lines, Concat(Concat(kBanner, Echo("junk.png", "out.qmdp", "unknown")),
                                 {"ERROR: no decoder reads the source file."}));
    EXPECT_EQ(junk.status, 1);
    EXPECT_FALSE(fs::exists(Path("out.qmdp")));

    // The destination's folder does not exist: the save writes nothing.
    ASSERT_TRUE(WritePicture("in.png"));
    const ToolRun unsaved = Run({"-src=in.png", "-dst=missing/out.qmdp"});
    // Keeps the index below from wrapping around when the output is shorter than two lines.
    ASSERT_GE(unsaved.lines.size(), 2u);
    // This line shows that the source was read and that the failure came from the save.
    EXPECT_EQ(unsaved.lines[unsaved.lines.size() - 2], "writing destination-file.");
    // With a start position of 0, rfind can match only at the beginning, so this tests for a
    // prefix.
    EXPECT_EQ(unsaved.lines.back().rfind("ERROR: ", 0), 0u) << unsaved.lines.back();
    EXPECT_EQ(unsaved.status, 1);
    // The tool must not create the missing folder either.
    EXPECT_FALSE(fs::exists(Path("missing")));
}

// A picture of more pixels than the limit is refused from its header, which
// the error names, however few bytes claim it; -max-pixels sets the limit.
TEST_F(ResourceConverter, PicturesBeyondThePixelLimitAreRefusedWithTheLimitNamed)
{
    // A real 16 x 16 picture whose header is then changed to claim 20000 x 20000, which is
    // 400000000 pixels and above the default limit of 178956970. The file itself stays tiny.
    ASSERT_TRUE(testing_support::WriteGreyJpeg(Path("bomb.jpg"), 16, 16,
                                               testing_support::JpegCoding::arithmetic));
    // The old bytes are read in full before WriteFile is entered, so the file can be rewritten in
    // place.
    WriteFile(Path("bomb.jpg"),
              testing_support::PatchJpegSize(ReadFile(Path("bomb.jpg")), 20000, 20000));
    const ToolRun bomb = Run({"-src=bomb.jpg", "-dst=out.qmdp"});
    EXPECT_EQ(bomb.lines, Concat(Concat(kBanner, Echo("bomb.jpg", "out.qmdp", "unknown")),
                                 {"ERROR: no decoder reads the source file: picture of 20000 x "
                                  "20000 pixels exceeds the pixel limit of 178956970."}));
    EXPECT_EQ(bomb.status, 1);

    ASSERT_TRUE(WritePicture("in.png"));
    // The picture has 15 pixels, so 14 is the largest limit that refuses it and 15 the smallest
    // that lets it through: the limit itself is still allowed.
    const ToolRun low = Run({"-src=in.png", "-dst=out.qmdp", "-max-pixels=14"});
    EXPECT_EQ(low.lines,
              Concat(Concat(kBanner, Echo("in.png", "out.qmdp", "unknown")),
                     {"ERROR: no decoder reads the source file: picture of 5 x 3 pixels exceeds "
                      "the pixel limit of 14."}));
    EXPECT_EQ(low.status, 1);
    // Has to come before the next run, which does write this file.
    EXPECT_FALSE(fs::exists(Path("out.qmdp")));
    const ToolRun enough = Run({"-src=in.png", "-dst=out.qmdp", "-max-pixels=15"});
    EXPECT_EQ(enough.status, 0) << enough.output;
    EXPECT_TRUE(fs::exists(Path("out.qmdp")));
}

// A picture inside the pixel limit can still be beyond the memory the process
// may take: the run ends with an error line that names the allocation, not
// with an abort, and writes nothing.
TEST_F(ResourceConverter, APictureBeyondTheMemoryAllowedIsAnError)
{
    if (quillomard::testing_support::kSanitizedAllocator)
        GTEST_SKIP() << "a sanitizer's allocator never calls the new-handler and needs more "
                        "address space than the limit leaves";
    // The claimed 13376 x 13376 is 178917376 pixels, just under the default limit of 178956970, so
    // the pixel check lets it pass and the allocation is what fails. This is the only file the
    // test puts in the sandbox, which is why one entry is expected at the end.
    ASSERT_TRUE(testing_support::WriteGreyJpeg(Path("large.jpg"), 16, 16,
                                               testing_support::JpegCoding::arithmetic));
    WriteFile(Path("large.jpg"),
              testing_support::PatchJpegSize(ReadFile(Path("large.jpg")), 13376, 13376));
    // 13376 x 13376 pixels at four bytes: 715669504 bytes, more than the
    // whole address space the run is given.
    m_sandbox.LimitAddressSpace(600000 * 1024);
    // The limit of 600000 KiB is 614400000 bytes, about 100 million short of the picture's
    // samples, but it leaves the tool room to start and to report the error.
    const ToolRun run = Run({"-src=large.jpg", "-dst=out.qmdp"});
    EXPECT_EQ(run.status, 1) << run.output;
    // The exception's description: its class, where it was thrown, its message.
    ASSERT_GE(run.lines.size(), 3u) << run.output;
    // Counted from the end, because the banner and the echo come before it. The line between this
    // one and the message, with the place of the throw, is not compared.
    EXPECT_EQ(run.lines[run.lines.size() - 3], "ERROR: quillomard::NoMemoryException");
    EXPECT_EQ(run.lines.back(), "! Failed to allocate 715669504 bytes");
    // Nothing was written, not even a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_sandbox.Root()), fs::directory_iterator()), 1);
}

// A pipe would keep the decoders waiting for a writer: only regular files
// are sources.
TEST_F(ResourceConverter, ASourceThatIsNoRegularFileIsAnError)
{
    // The name ends in .png like a real picture, so just the kind of node can be the reason for
    // the refusal. Nothing ever opens the pipe for writing, so a tool that opened it and waited
    // would not come back.
    ASSERT_EQ(mkfifo(Path("in.png").c_str(), 0600), 0);
    const ToolRun run = Run({"-src=in.png", "-dst=out.qmdp"});
    // The refusal comes after the echo, at the point where a missing source is reported too.
    EXPECT_EQ(run.lines, Concat(Concat(kBanner, Echo("in.png", "out.qmdp", "unknown")),
                                {"ERROR: source file is not a regular file."}));
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(Path("out.qmdp")));
}

} // namespace
} // namespace quillomard
