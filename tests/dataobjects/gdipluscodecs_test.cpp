// The picture-file image codecs: what they refuse without touching the disk,
// exact PNG, BMP and TIFF round trips, the formats loads give, row order,
// encoder parameters and quality remapping, files kept when saves fail, their
// place ahead of the data-package codecs, and the picture files' refusal of
// files cut short and of headers that promise more than their file holds.
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/qmdpcodecs.h"
#include "dataobjects/signaloperationsmanager.h"
#include "platform/paint/imagefiles.h"
#include "referencepictures.h"
#include "samplebytes.h"
#include "scratchdirectory.h"
#include "support/watchedpipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using namespace testing_support;

// Fixture that gives each test its own codec manager and empty scratch directory. The free
// functions SaveImage and LoadImage take no manager, yet m_manager reports why their loads failed,
// so they work through the one set up here. Tests that must pin down one codec call an
// ImageEncoderGdiplus or ImageDecoderGdiplus directly instead.
class ImageCodecs : public testing::Test
{
protected:
    // Registration order matters: the GDI+ pair goes in before the QMDP pair, and
    // OtherFilesPassOnToTheDataPackageCodecs expects the encoders to be listed in just that order.
    // The fixture keeps no pointer to the codecs it hands over.
    ImageCodecs()
    {
        m_manager.RegisterDataCategory(DataCategory_Image);
        m_manager.SetEncoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
        m_manager.SetDecoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
        m_manager.RegisterEncoder(new ImageEncoderGdiplus);
        m_manager.RegisterDecoder(new ImageDecoderGdiplus);
        m_manager.RegisterEncoder(new ImageEncoderQMDP);
        m_manager.RegisterDecoder(new ImageDecoderQMDP);
    }

    // rows x columns samples of the format, bytes counting up from seed.
    static std::unique_ptr<ImageBase> Pattern(eSampleFormat format, unsigned int rows,
                                              unsigned int columns, unsigned int seed = 1)
    {
        // Byte i holds (seed + 37 * i) mod 256, so seed 1 gives 1, 38, 75, 112 and so on. As 37 is
        // odd, no value comes back within 256 bytes, which lets a swapped channel, row or column
        // show up in a byte comparison. Tests rely on the first byte being 1 by default.
        std::unique_ptr<ImageBase> image(ManufactureImage(format, rows, columns));
        unsigned char* bytes = image->GetSamplesB();
        for (unsigned int i = 0; i < image->GetTotalByteSize(); ++i)
            bytes[i] = static_cast<unsigned char>(seed + i * 37);
        return image;
    }

    static NamedParameterList Params(std::initializer_list<NamedParameter> values)
    {
        NamedParameterList list;
        for (const NamedParameter& value : values)
            list.Insert(value, true);
        return list;
    }

    // Loads through the registered decoders rather than a chosen one, and hands the caller
    // ownership. A null result means that no decoder produced an image. OriginBottom is passed on
    // every call, also when false, while MaxPixels is left out, so the default pixel limit
    // applies.
    std::unique_ptr<ImageBase> Load(const std::string& file, bool originBottom = false)
    {
        const NamedParameterList params = Params({NamedParameter("OriginBottom", originBottom)});
        return std::unique_ptr<ImageBase>(LoadImage(file, &params));
    }

    // Members are built in the order declared and destroyed in reverse, so the registry exists
    // before the manager and outlives it. No test names it, but moving it below the manager would
    // change that order.
    SignalOperationsManager m_registry;
    DataCodecManager m_manager;
    ScratchDirectory m_scratch;
    // Separate from the encoder registered with the manager, for calls that must reach this codec
    // alone with no other to fall back on.
    ImageEncoderGdiplus m_encoder;
};

TEST_F(ImageCodecs, RefusalsLeaveTheFileSystemUntouched)
{
    const auto colour = Pattern(e_sf_A8R8G8B8, 2, 2);
    const auto floats = Pattern(e_sf_FP32NormL, 2, 2);
    std::unique_ptr<ImageBase> empty(ManufactureImage(e_sf_L8, 0, 0));
    const NamedParameterList none;
    const std::string file = m_scratch.Path("picture");
    // Each entry departs in one respect from a call that would be accepted: the format name, the
    // file name or the image. Format names are matched by case, so "jpeg" is refused where other
    // tests save with "JPEG". The bytes FF and FE occur in no valid UTF-8 text.
    struct
    {
        const ImageBase* image;
        std::string name;
        const char* format;
    } const refused[] = {
        {colour.get(), file, "QMDP"},
        {colour.get(), file, "jpeg"},
        {colour.get(), file, "GIF"},
        {colour.get(), "", "PNG"},
        {empty.get(), file, "PNG"},
        {floats.get(), file, "PNG"},
        {colour.get(), m_scratch.Path("\xFF\xFE"), "PNG"},
    };
    for (const auto& entry : refused)
        EXPECT_FALSE(m_encoder.SaveImage(*entry.image, entry.name, entry.format, none))
            << entry.format;
    // One check at the end serves for all entries, because every usable name lies in the same
    // scratch directory and even an empty or temporary file would be listed.
    EXPECT_TRUE(m_scratch.Names().empty());
}

TEST_F(ImageCodecs, PngBmpAndTiffRoundTripsArePixelExact)
{
    const auto withAlpha = Pattern(e_sf_A8R8G8B8, 5, 7);
    const auto opaque = Pattern(e_sf_X8R8G8B8, 6, 3);
    // The fourth byte of an X8R8G8B8 pixel carries no picture data, so its pattern value is not
    // expected back. Loads fill it with 0xFF, and bytes 3, 7, 11 and so on of the expectation are
    // set to match.
    Bytes expectedOpaque = BytesOf(*opaque);
    for (std::size_t i = 3; i < expectedOpaque.size(); i += 4)
        expectedOpaque[i] = 0xFF;
    for (const char* format : {"PNG", "BMP", "TIFF"})
    {
        const std::string alphaFile = m_scratch.Path(std::string("alpha.") + format);
        const std::string opaqueFile = m_scratch.Path(std::string("opaque.") + format);
        ASSERT_TRUE(SaveImage(*withAlpha, alphaFile, format, nullptr)) << format;
        ASSERT_TRUE(SaveImage(*opaque, opaqueFile, format, nullptr)) << format;
        const auto loadedAlpha = Load(alphaFile);
        const auto loadedOpaque = Load(opaqueFile);
        ASSERT_NE(loadedAlpha, nullptr) << format;
        ASSERT_NE(loadedOpaque, nullptr) << format;
        EXPECT_EQ(loadedAlpha->GetSampleFormat(), e_sf_A8R8G8B8) << format;
        EXPECT_EQ(BytesOf(*loadedAlpha), BytesOf(*withAlpha)) << format;
        EXPECT_EQ(loadedOpaque->GetSampleFormat(), e_sf_X8R8G8B8) << format;
        EXPECT_EQ(loadedOpaque->GetNumRows(), 6u);
        EXPECT_EQ(BytesOf(*loadedOpaque), expectedOpaque) << format;
    }

    // JPEG keeps the picture close, without alpha.
    std::unique_ptr<ImageBase> flat(ManufactureImage(e_sf_X8R8G8B8, 16, 16));
    // A single colour leaves JPEG little to lose, which allows the narrow tolerance of 2 below.
    // Only the three colour bytes of the first pixel are compared, since the fourth is not stored.
    Fill_ARGB(*flat, color4b(0x40, 0x80, 0xC0, 0xFF));
    ASSERT_TRUE(SaveImage(*flat, m_scratch.Path("flat.jpeg"), "JPEG", nullptr));
    const auto jpeg = Load(m_scratch.Path("flat.jpeg"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->GetSampleFormat(), e_sf_X8R8G8B8);
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_NEAR(jpeg->GetSamplesB()[i], flat->GetSamplesB()[i], 2);
}

TEST_F(ImageCodecs, AlphaImagesAreWrittenAsGreyWithTheirAlpha)
{
    const auto alpha = Pattern(e_sf_A8, 2, 3);
    ASSERT_TRUE(SaveImage(*alpha, m_scratch.Path("a.png"), "PNG", nullptr));
    const auto loaded = Load(m_scratch.Path("a.png"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetSampleFormat(), e_sf_A8R8G8B8);
    // The alpha value appears in all four bytes of the loaded pixel, as grey and as alpha. The
    // second sample is 38, for instance, and must come back as 38, 38, 38, 38.
    for (unsigned int i = 0; i < alpha->GetNumSamples(); ++i)
        EXPECT_EQ(Bytes(loaded->SampleB(i), loaded->SampleB(i) + 4), Bytes(4, *alpha->SampleB(i)))
            << i;
}

TEST_F(ImageCodecs, GreyAndAlphaInTheFileChooseTheLoadedFormat)
{
    const Bytes grey{10, 20, 30, 40};
    ASSERT_TRUE(WriteReferencePng(m_scratch.Path("g.png"), 2, 2, PNG_FORMAT_GRAY, grey));
    ASSERT_TRUE(WriteReferencePng(m_scratch.Path("ga.png"), 2, 1, PNG_FORMAT_GA, grey));
    ASSERT_TRUE(WriteReferencePng(m_scratch.Path("rgb.png"), 1, 1, PNG_FORMAT_RGB, {1, 2, 3}));
    ASSERT_TRUE(WriteGreyJpeg(m_scratch.Path("g.jpeg"), 8, 8));
    ASSERT_TRUE(WriteGreyTiff(m_scratch.Path("g.tiff"), 3, 2, 77));
    WriteFileBytes(m_scratch.Path("g.bmp"), GreyBmp(3, 2, 99));
    ASSERT_TRUE(
        SaveImage(*Pattern(e_sf_X8R8G8B8, 2, 2), m_scratch.Path("c.jpeg"), "JPEG", nullptr));
    ASSERT_TRUE(
        SaveImage(*Pattern(e_sf_A8R8G8B8, 2, 2), m_scratch.Path("a.tiff"), "TIFF", nullptr));
    // The field first is the expected first byte in memory, where blue comes first: the RGB pixel
    // 1, 2, 3 therefore starts with 3. The grey and alpha pair 10, 20 starts with its grey, 10.
    struct
    {
        const char* file;
        eSampleFormat format;
        unsigned char first;
    } const cases[] = {
        {"g.png", e_sf_L8, 10},       {"ga.png", e_sf_A8R8G8B8, 10}, {"rgb.png", e_sf_X8R8G8B8, 3},
        {"g.jpeg", e_sf_L8, 0x80},    {"c.jpeg", e_sf_X8R8G8B8, 0},  {"g.tiff", e_sf_L8, 77},
        {"a.tiff", e_sf_A8R8G8B8, 1}, {"g.bmp", e_sf_L8, 99},
    };
    for (const auto& entry : cases)
    {
        const auto image = Load(m_scratch.Path(entry.file));
        ASSERT_NE(image, nullptr) << entry.file;
        EXPECT_EQ(image->GetSampleFormat(), entry.format) << entry.file;
        // Skips the byte check for c.jpeg alone, whose 0 is a marker and not an expected value, as
        // JPEG does not keep a patterned picture exactly. The file rgb.png has the same format but
        // a first byte of 3, so it is still checked. A new X8R8G8B8 case expecting 0 would be
        // skipped without notice.
        if (entry.format != e_sf_X8R8G8B8 || entry.first != 0)
        {
            EXPECT_NEAR(image->GetSamplesB()[0], entry.first, 1) << entry.file;
        }
    }
}

TEST_F(ImageCodecs, GreyPicturesWithAlphaKeepTheirAlpha)
{
    // A mostly transparent logo: grey levels with alpha.
    const Bytes greyAlpha{200, 0, 90, 128, 30, 255};
    ASSERT_TRUE(WriteReferencePng(m_scratch.Path("ga.png"), 3, 1, PNG_FORMAT_GA, greyAlpha));
    const auto loaded = Load(m_scratch.Path("ga.png"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetSampleFormat(), e_sf_A8R8G8B8);
    // The colour must not be multiplied by the alpha on loading. Pixel 0 keeps its grey 200
    // although its alpha is 0, and pixel 1 must read 90, 90, 90, 128 rather than a grey near 45.
    for (unsigned int i = 0; i < 3; ++i)
    {
        const unsigned char grey = greyAlpha[2 * i];
        EXPECT_EQ(Bytes(loaded->SampleB(i), loaded->SampleB(i) + 4),
                  Bytes({grey, grey, grey, greyAlpha[2 * i + 1]}))
            << i;
    }
}

TEST_F(ImageCodecs, SixteenBitChannelsAreScaledToEightBitsWithRounding)
{
    // value x 255 / 65535 to the nearest: the high byte alone (truncation)
    // is off by one for some, and no gamma curve is applied.
    const struct
    {
        // Since 65535 is 255 times 257, the result is the value divided by 257, rounded. 0x7FFF
        // gives 127.498 and so 127, 0x8000 gives 127.502 and so 128. 0xFF00 gives 254.008 and so
        // 254, where its high byte alone would be 255.
        std::uint16_t value;
        unsigned char expected;
    } scaled[] = {{0x0000, 0},   {0x00FF, 1},   {0x01FF, 2},  {0x7FFF, 127},
                  {0x8000, 128}, {0xFF00, 254}, {0xFFFF, 255}};
    std::vector<std::uint16_t> grey, greyAlpha;
    for (const auto& entry : scaled)
    {
        grey.push_back(entry.value);
        // Grey and alpha get the same value, so one expected byte covers all four bytes of the
        // loaded pixel and shows that alpha is scaled by the same rule as grey.
        greyAlpha.insert(greyAlpha.end(), {entry.value, entry.value});
    }
    const unsigned int count = static_cast<unsigned int>(grey.size());
    ASSERT_TRUE(
        WriteReferencePng16(m_scratch.Path("g16.png"), count, 1, PNG_COLOR_TYPE_GRAY, grey));
    ASSERT_TRUE(WriteReferencePng16(m_scratch.Path("ga16.png"), count, 1, PNG_COLOR_TYPE_GRAY_ALPHA,
                                    greyAlpha));
    const auto opaque = Load(m_scratch.Path("g16.png"));
    const auto translucent = Load(m_scratch.Path("ga16.png"));
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(translucent, nullptr);
    ASSERT_EQ(opaque->GetSampleFormat(), e_sf_L8);
    ASSERT_EQ(translucent->GetSampleFormat(), e_sf_A8R8G8B8);
    for (unsigned int i = 0; i < count; ++i)
    {
        const unsigned char expected = scaled[i].expected;
        EXPECT_EQ(*opaque->SampleB(i), expected) << std::hex << scaled[i].value;
        EXPECT_EQ(Bytes(translucent->SampleB(i), translucent->SampleB(i) + 4), Bytes(4, expected))
            << std::hex << scaled[i].value;
    }
}

TEST_F(ImageCodecs, OriginBottomPutsTheBottomRowFirstAndTheEncoderIgnoresIt)
{
    const auto image = Pattern(e_sf_A8R8G8B8, 3, 2);
    const std::string file = m_scratch.Path("rows.png");
    const NamedParameterList bottom = Params({NamedParameter("OriginBottom", true)});
    // The encoder is given OriginBottom on purpose. If it turned the rows over as well, the
    // decoder's turn below would cancel it and the loaded image would equal the original instead
    // of the reversed copy.
    ASSERT_TRUE(SaveImage(*image, file, "PNG", &bottom));
    const auto flipped = Load(file, true);
    ASSERT_NE(flipped, nullptr);
    std::unique_ptr<ImageBase> expected(ManufactureImage(e_sf_A8R8G8B8, 3, 2));
    // The last argument reverses the rows, so row 0 of the expectation is row 2 of the image. Only
    // the order of rows changes, not the order of pixels within a row.
    CopySamples2D(*expected, *image, 3, 2, 0, 0, 0, 0, true);
    EXPECT_EQ(BytesOf(*flipped), BytesOf(*expected));

    // Saved again, the flipped image is written upside down.
    const std::string again = m_scratch.Path("again.png");
    ASSERT_TRUE(SaveImage(*flipped, again, "PNG", nullptr));
    // This load leaves OriginBottom false, so it shows the order in the file itself: rows are
    // stored as they lie in memory, whatever way up they were loaded.
    EXPECT_EQ(BytesOf(*Load(again)), BytesOf(*expected));
}

TEST_F(ImageCodecs, QualityIsClampedRemappedAndReadOnlyAsUnsigned)
{
    // Results are rounded to the nearest, with halves going up: 50 of 100 onto 0 to 255 is 127.5
    // and gives 128, and 1 gives 2.55 and so 3. With a low end other than 0 the offset is added:
    // 50 onto 1 to 10 is 1 + 4.5, which gives 6.
    struct
    {
        unsigned int quality, low, high, expected;
    } const remaps[] = {
        {50, 0, 255, 128}, {33, 0, 255, 84},   {1, 0, 255, 3},
        {99, 0, 255, 252}, {100, 0, 255, 255}, {0, 0, 100, 0},
        {37, 0, 100, 37},  {100, 0, 100, 100}, {50, 1, 10, 6},
    };
    for (const auto& remap : remaps)
        EXPECT_EQ(GdiplusRemapQuality(remap.quality, 0, 100, remap.low, remap.high), remap.expected)
            << remap.quality << " " << remap.high;
    // A source range of no width would mean dividing by zero. The result is then the low end of
    // the target range, even for a quality outside the source range.
    EXPECT_EQ(GdiplusRemapQuality(70, 5, 5, 9, 20), 9u);

    const auto image = Pattern(e_sf_X8R8G8B8, 32, 32);
    // Returns the whole file, so equal results mean that the encoder ran with the same settings
    // and not merely that the pictures look alike.
    auto saved = [&](const NamedParameterList& params, const char* name)
    {
        EXPECT_TRUE(SaveImage(*image, m_scratch.Path(name), "JPEG", &params));
        return ReadFileBytes(m_scratch.Path(name));
    };
    const std::string best = saved(Params({NamedParameter("Quality", 100u)}), "100");
    EXPECT_EQ(saved(Params({NamedParameter("Quality", 150u)}), "150"), best);
    // The 10 here is a signed int, which is not taken as a quality, and the file comes out as it
    // does for 100. A caller who leaves off the u suffix gets no error.
    EXPECT_EQ(saved(Params({NamedParameter("Quality", 10)}), "signed"), best);
    // Without this case the equalities above would also hold if the quality were ignored
    // altogether.
    EXPECT_LT(saved(Params({NamedParameter("Quality", 10u)}), "10").size(), best.size());
}

TEST_F(ImageCodecs, CompressionIsPassedOnlyToTheEncoderThatListsIt)
{
    const auto image = Pattern(e_sf_A8R8G8B8, 16, 16);
    const NamedParameterList raw = Params({NamedParameter("UseCompression", false)});
    // With no parameters TIFF files are LZW-compressed, so only an explicit false shows that the
    // flag reaches the encoder.
    ASSERT_TRUE(SaveImage(*image, m_scratch.Path("lzw.tiff"), "TIFF", nullptr));
    ASSERT_TRUE(SaveImage(*image, m_scratch.Path("raw.tiff"), "TIFF", &raw));
    EXPECT_EQ(TiffCompression(m_scratch.Path("lzw.tiff")), COMPRESSION_LZW);
    EXPECT_EQ(TiffCompression(m_scratch.Path("raw.tiff")), COMPRESSION_NONE);
    // PNG lists nothing, so the flag changes nothing there.
    ASSERT_TRUE(SaveImage(*image, m_scratch.Path("a.png"), "PNG", nullptr));
    ASSERT_TRUE(SaveImage(*image, m_scratch.Path("b.png"), "PNG", &raw));
    EXPECT_EQ(ReadFileBytes(m_scratch.Path("a.png")), ReadFileBytes(m_scratch.Path("b.png")));
}

TEST_F(ImageCodecs, AnExistingFileIsReplacedOnlyWhenAllowedAndOnlyBySuccess)
{
    const std::string file = m_scratch.Path("kept.jpeg");
    // These three bytes are no picture, so the checks below notice if the file was truncated or
    // partly written, not only if it was replaced.
    WriteFileBytes(file, "old");
    const auto image = Pattern(e_sf_X8R8G8B8, 4, 4);
    EXPECT_FALSE(SaveImage(*image, file, "JPEG", nullptr));
    EXPECT_EQ(ReadFileBytes(file), "old");

    // Too wide for JPEG: the library fails after the checks, the old file stays.
    const NamedParameterList overwrite = Params({NamedParameter("FileOverwrite", true)});
    // JPEG stores width and height in 16 bits, so 70000 columns cannot be expressed. The overwrite
    // flag is set, which leaves the failed encoding as the only thing that keeps the old file in
    // place.
    const auto tooWide = Pattern(e_sf_X8R8G8B8, 1, 70000);
    EXPECT_FALSE(SaveImage(*tooWide, file, "JPEG", &overwrite));
    EXPECT_EQ(ReadFileBytes(file), "old");
    // The directory must hold nothing else, so a failed save may leave no temporary file beside
    // the old one.
    EXPECT_EQ(m_scratch.Names(), std::vector<std::string>{"kept.jpeg"});

    EXPECT_TRUE(SaveImage(*image, file, "JPEG", &overwrite));
    // A JPEG file starts with the marker FF D8, followed by the FF that opens the next marker.
    // Finding them shows that the new picture took the place of the old text.
    EXPECT_EQ(ReadFileBytes(file).substr(0, 3), "\xFF\xD8\xFF");
}

TEST_F(ImageCodecs, OtherFilesPassOnToTheDataPackageCodecs)
{
    std::ostringstream dump;
    m_manager.DumpRegisteredEncoders(DataCategory_Image, dump, 0);
    EXPECT_EQ(dump.str(), "ImageEncoder/GDI+: tiff jpeg png bmp\nImageEncoder/QMDP: qmdp.image\n");

    const auto image = Pattern(e_sf_A8R8G8B8, 2, 2);
    const std::string package = m_scratch.Path("p.qmdp.image");
    ASSERT_TRUE(SaveImage(*image, package, "QMDP", nullptr));
    EXPECT_EQ(ReadFileBytes(package).substr(0, 24), "<QuilloMardDataPackage//");
    ImageDecoderGdiplus decoder;
    // Called directly, the GDI+ decoder must return null for a package. The load that follows can
    // then only have succeeded through the QMDP decoder, which shows that a refusal by one codec
    // passes the file on to another.
    EXPECT_EQ(decoder.LoadImage(package, NamedParameterList()), nullptr);
    const auto loaded = Load(package);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(BytesOf(*loaded), BytesOf(*image));

    WriteFileBytes(m_scratch.Path("text"), "just text");
    EXPECT_EQ(Load(m_scratch.Path("text")), nullptr);
    EXPECT_EQ(decoder.LoadImage(m_scratch.Path("missing"), NamedParameterList()), nullptr);
}

// Above a raised pixel limit, a picture whose coding has no useful bound
// (arithmetic coding) is still refused when its 32-bit pixels would not fit
// in 32-bit sizes.
TEST_F(ImageCodecs, PicturesTooLargeForMemoryAreRefusedBeforeAllocating)
{
    const std::string huge = m_scratch.Path("huge.jpeg");
    ASSERT_TRUE(WriteGreyJpeg(huge, 16, 16, JpegCoding::arithmetic));
    // The file is a real 16 x 16 picture with only the size in its header changed. 40000 x 30000
    // is 1.2 thousand million pixels, or 4.8 thousand million bytes at four a pixel, more than the
    // 4294967296 that 32 bits can count.
    WriteFileBytes(huge, PatchJpegSize(ReadFileBytes(huge), 40000, 30000));
    ImageDecoderGdiplus decoder;
    // The largest unsigned value lies above 1.2 thousand million, so the pixel limit lets the
    // picture through and the byte size has to refuse it.
    const NamedParameterList unlimited =
        Params({NamedParameter("MaxPixels", std::numeric_limits<unsigned int>::max())});
    EXPECT_EQ(decoder.LoadImage(huge, unlimited), nullptr);
    EXPECT_EQ(decoder.GetLoadFailure(),
              "picture of 40000 x 30000 pixels exceeds 4 GiB at four bytes a pixel");
}

// The pictures of a few hundred bytes whose headers ask for hundreds of
// millions of pixels are refused from their headers, by the pixel limit,
// which the reason names, or by their coding's rules. With the limit raised,
// the coding's own bound refuses them where it has one (the fax codings code
// a row in a bit at best), before any decoding; an arithmetic-coded picture,
// whose bound is no use, is then read as the user asked. A progressive
// picture that does not start with its DC values, as the standard has it,
// has no bound at all and is refused whatever the limit.
TEST_F(ImageCodecs, PicturesBeyondThePixelLimitAreRefusedFromTheirHeaders)
{
    const std::string arithmetic = m_scratch.Path("arithmetic.jpeg");
    ASSERT_TRUE(WriteGreyJpeg(arithmetic, 16, 16, JpegCoding::arithmetic));
    WriteFileBytes(arithmetic, PatchJpegSize(ReadFileBytes(arithmetic), 20000, 20000));
    WriteFileBytes(m_scratch.Path("acfirst.jpeg"), AcFirstJpeg(20000, 20000));
    ASSERT_TRUE(WriteBlankFaxTiff(m_scratch.Path("g4.tiff"), 16384, 16384, COMPRESSION_CCITTFAX4));
    using platform::paint::PictureRefusal;
    // The field refusal goes with the default pixel limit and failure is the matching text, while
    // raised is the outcome at a limit of 1 << 30. The sizes, 400000000 and 268435456 pixels, both
    // lie between the two limits.
    struct
    {
        const char* name;
        PictureRefusal refusal;
        const char* failure;
        PictureRefusal raised;
    } const cases[] = {
        {"arithmetic.jpeg", PictureRefusal::pixelLimit,
         "picture of 20000 x 20000 pixels exceeds the pixel limit of 178956970",
         PictureRefusal::none},
        {"acfirst.jpeg", PictureRefusal::header, "picture header unreadable or of a kind not read",
         PictureRefusal::header},
        {"g4.tiff", PictureRefusal::pixelLimit,
         "picture of 16384 x 16384 pixels exceeds the pixel limit of 178956970",
         PictureRefusal::fileSize},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        const std::string file = m_scratch.Path(entry.name);
        EXPECT_LT(ReadFileBytes(file).size(), 256u);
        EXPECT_EQ(Load(file), nullptr);
        // The manager reports on the latest load, so this must directly follow the Load above it.
        EXPECT_EQ(m_manager.GetLoadFailure(), entry.failure);
        platform::paint::PictureFile picture;
        EXPECT_FALSE(picture.Open(file, signal_codec_parameters::Value_MaxPixels_Default));
        EXPECT_EQ(picture.GetRefusal(), entry.refusal);
        // The same object is opened again after a refusal, so Open has to replace the earlier
        // reason: the arithmetic file must go from pixelLimit to none. For the fax file, 16384
        // rows at a bit each need at least 2048 bytes, and the file has fewer than 256, so it is
        // refused by size instead.
        EXPECT_EQ(picture.Open(file, 1u << 30), entry.raised == PictureRefusal::none);
        EXPECT_EQ(picture.GetRefusal(), entry.raised);
    }

    const NamedParameterList raised = Params({NamedParameter("MaxPixels", 1u << 30)});
    const std::string g4 = m_scratch.Path("g4.tiff");
    EXPECT_EQ(std::unique_ptr<ImageBase>(LoadImage(g4, &raised)), nullptr);
    EXPECT_EQ(m_manager.GetLoadFailure(), "picture of 16384 x 16384 pixels is more than its " +
                                              std::to_string(ReadFileBytes(g4).size()) +
                                              "-byte file can hold");
    // The limit counts pixels, whatever the file's size.
    const NamedParameterList tiny = Params({NamedParameter("MaxPixels", 63u)});
    ASSERT_TRUE(WriteGreyJpeg(m_scratch.Path("8x8.jpeg"), 8, 8));
    EXPECT_EQ(std::unique_ptr<ImageBase>(LoadImage(m_scratch.Path("8x8.jpeg"), &tiny)), nullptr);
    EXPECT_EQ(m_manager.GetLoadFailure(), "picture of 8 x 8 pixels exceeds the pixel limit of 63");
}

// A picture whose data ends early is not decoded on from nothing: the rows
// past the end are never written.
TEST_F(ImageCodecs, DecodingStopsWhereTheDataEnds)
{
    const std::string whole = m_scratch.Path("rows.jpeg");
    ASSERT_TRUE(SaveImage(*Pattern(e_sf_X8R8G8B8, 256, 64), whole, "JPEG", nullptr));
    const std::string cut = m_scratch.Path("cut.jpeg");
    const std::string bytes = ReadFileBytes(whole);
    WriteFileBytes(cut, bytes.substr(0, bytes.size() / 2));

    platform::paint::PictureFile picture;
    // Opening has to succeed: the first half of the file still holds the complete header, and the
    // loss only shows once the pixels are read.
    ASSERT_TRUE(picture.Open(cut, signal_codec_parameters::Value_MaxPixels_Default));
    constexpr std::uint32_t kUntouched = 0x5A5A5A5A;
    // Every pixel is preset to a marker value, so a row that was never written can be told from
    // one that was decoded to anything else.
    std::vector<std::uint32_t> pixels(64 * 256, kUntouched);
    platform::paint::BitmapData block;
    block.width = 64;
    block.height = 256;
    // The stride is in bytes, four for each pixel, while the vector above is sized in pixels.
    block.stride = 64 * 4;
    block.pixelFormat = platform::paint::PixelFormat32bppRGB;
    block.scan0 = pixels.data();
    EXPECT_FALSE(picture.ReadPixels(block));
    EXPECT_EQ(picture.GetRefusal(), platform::paint::PictureRefusal::data);
    EXPECT_EQ(picture.DescribeRefusal(), "picture data damaged or cut short");
    // The last 64 entries are the bottom row, which lies well beyond the half of the data that was
    // kept. All of them must still hold the marker.
    EXPECT_EQ(std::count(pixels.end() - 64, pixels.end(), kUntouched), 64);

    // The full load returns no image at all, rather than one with only its upper rows filled.
    EXPECT_EQ(Load(cut), nullptr);
    EXPECT_EQ(m_manager.GetLoadFailure(), "picture data damaged or cut short");
}

// A pipe or a device is neither read nor written as a picture, and nothing
// waits for its peer.
TEST_F(ImageCodecs, PicturesAreReadAndWrittenAsRegularFilesOnly)
{
    const WatchedPipe pipe(m_scratch.Path("pipe"));
    const auto image = Pattern(e_sf_X8R8G8B8, 2, 2);
    for (const std::string& path : {pipe.Path(), std::string("/dev/null")})
    {
        platform::paint::PictureFile picture;
        EXPECT_FALSE(picture.Open(path, signal_codec_parameters::Value_MaxPixels_Default));
        EXPECT_EQ(picture.DescribeRefusal(), "not a regular file");
        // Every encoder is tried, as each has to turn down the path for itself. A single one that
        // opened the pipe for writing could wait for a reader that never comes.
        for (const platform::paint::ImageCodecInfo& encoder : platform::paint::GetImageEncoders())
        {
            std::unique_ptr<ImageBase> opaque(ManufactureImage(e_sf_X8R8G8B8, 2, 2));
            platform::paint::BitmapData block;
            block.width = block.height = 2;
            block.stride = 8;
            block.pixelFormat = platform::paint::PixelFormat32bppRGB;
            // The block only points at the samples, so the image has to stay alive until the save
            // returns. Its stride of 8 is two pixels of four bytes.
            block.scan0 = opaque->GetSamplesB();
            EXPECT_FALSE(platform::paint::SaveImageToFile(block, path, encoder.clsid, {}))
                << encoder.mimeType << " " << path;
        }
    }
    EXPECT_FALSE(pipe.Waited());
    // The pipe must still be there under its name and alone: a save that wrote a temporary file
    // and renamed it over the path would have replaced it or left something behind.
    EXPECT_EQ(m_scratch.Names(), std::vector<std::string>{"pipe"});
}

// A file whose data ends before its picture does fails to load, in every
// format and whichever way it is read.
TEST_F(ImageCodecs, PicturesCutShortFailToLoad)
{
    const auto picture = Pattern(e_sf_X8R8G8B8, 48, 64);
    std::vector<std::string> files;
    for (const char* format : {"PNG", "JPEG", "BMP"})
    {
        files.push_back(m_scratch.Path(std::string("whole.") + format));
        ASSERT_TRUE(SaveImage(*picture, files.back(), format, nullptr)) << format;
    }
    files.push_back(m_scratch.Path("progressive.jpeg"));
    ASSERT_TRUE(WriteGreyJpeg(files.back(), 64, 48, JpegCoding::progressive));
    // The TIFF writer puts the directory last, where a cut would take it
    // away; these keep it first.
    for (const std::uint16_t bits : {std::uint16_t{8}, std::uint16_t{16}})
    {
        files.push_back(m_scratch.Path("grey" + std::to_string(bits) + ".tiff"));
        WriteFileBytes(files.back(), GreyTiffDataLast(64, 48, bits));
    }

    for (const std::string& file : files)
    {
        const std::string bytes = ReadFileBytes(file);
        // The whole file has to load first. Otherwise a null result for the cut copies could come
        // from a format that is not read at all, and would prove nothing about the cut.
        ASSERT_NE(Load(file), nullptr) << file;
        // The second length multiplies before it divides, since 4 / 5 on its own is 0 in integers.
        // A file of 1000 bytes is cut to 500 and to 800.
        for (const std::size_t length : {bytes.size() / 2, bytes.size() * 4 / 5})
        {
            // Every cut copy reuses this one name, which has no extension, so the decoder must
            // tell the format from the contents.
            const std::string cut = m_scratch.Path("cut");
            WriteFileBytes(cut, bytes.substr(0, length));
            EXPECT_EQ(Load(cut), nullptr) << file << " cut at " << length << " of " << bytes.size();
        }
    }
}

// Before anything the size of the picture is allocated, a header that
// promises more pixels than its file could hold at its format's best
// compression is refused; real files at that best still open.
TEST_F(ImageCodecs, HeadersPromisingMoreThanTheFileHoldsAreRefused)
{
    // With the pixel limit out of the way.
    const auto opens = [](const std::string& file)
    {
        platform::paint::PictureFile picture;
        const bool opened = picture.Open(file, std::numeric_limits<std::uint64_t>::max());
        EXPECT_EQ(picture.GetRefusal(), opened ? platform::paint::PictureRefusal::none
                                               : platform::paint::PictureRefusal::fileSize)
            << file;
        return opened;
    };
    const auto small = Pattern(e_sf_X8R8G8B8, 8, 8);
    const std::string png = m_scratch.Path("small.png");
    ASSERT_TRUE(SaveImage(*small, png, "PNG", nullptr));
    ASSERT_TRUE(WriteGreyJpeg(m_scratch.Path("small.jpeg"), 16, 16));
    const std::string jpeg = ReadFileBytes(m_scratch.Path("small.jpeg"));

    struct Refused
    {
        const char* name;
        std::string bytes;
    };
    // Both start as valid small files in which only the size is changed, to 400 million pixels.
    // Deflate shrinks data by about 1032 to 1 at best, so even at one byte a pixel the PNG would
    // need more than 380000 bytes.
    std::vector<Refused> refused = {
        {"huge.png", PatchPngSize(ReadFileBytes(png), 20000, 20000)},
        {"huge.jpeg", PatchJpegSize(jpeg, 20000, 20000)},
    };
    for (const Refused& r : refused)
    {
        WriteFileBytes(m_scratch.Path(r.name), r.bytes);
        EXPECT_FALSE(opens(m_scratch.Path(r.name))) << r.name;
    }
    // The bound depends on the coding, so each compression code gets a file of its own with the
    // same promised size.
    for (const std::uint16_t compression :
         {std::uint16_t{1}, std::uint16_t{5}, std::uint16_t{8}, std::uint16_t{32773}})
    {
        const std::string file = m_scratch.Path("huge" + std::to_string(compression) + ".tiff");
        ASSERT_TRUE(WriteGreyTiff(file, 20000, 20000, 0x80, compression, true)) << compression;
        EXPECT_FALSE(opens(file)) << "compression " << compression;
    }

    // A flat picture is each coder's best case.
    std::unique_ptr<ImageBase> flat(ManufactureImage(e_sf_X8R8G8B8, 1024, 1024));
    Fill_ARGB(*flat, color4b(0x80, 0x80, 0x80, 0xFF));
    for (const char* format : {"PNG", "TIFF"})
    {
        const std::string file = m_scratch.Path(std::string("flat.") + format);
        ASSERT_TRUE(SaveImage(*flat, file, format, nullptr)) << format;
        EXPECT_TRUE(opens(file)) << format;
    }
    for (const JpegCoding coding : {JpegCoding::baseline, JpegCoding::optimised,
                                    JpegCoding::progressive, JpegCoding::arithmetic})
    {
        const std::string file = m_scratch.Path("flat.jpeg");
        ASSERT_TRUE(WriteGreyJpeg(file, 1024, 1024, coding));
        EXPECT_TRUE(opens(file)) << static_cast<int>(coding);
    }
    // Each pass above overwrote flat.jpeg, so this loads the last one, the arithmetic-coded
    // picture. Its 1048576 pixels are within the default limit, and the load shows that such a
    // file can be decoded and not just opened. Reordering the list would change which coding is
    // tested here.
    EXPECT_NE(Load(m_scratch.Path("flat.jpeg")), nullptr);
}

} // namespace
} // namespace quillomard
