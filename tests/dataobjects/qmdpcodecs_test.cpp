// The data-package codecs through the codec manager and the free functions:
// what they refuse without touching the disk, byte order and row and layer
// order through the codec parameters, and loads that fail.
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/qmdpcodecs.h"
#include "dataobjects/signaloperationsmanager.h"
#include "dataobjects/volumeoperations.h"
#include "samplebytes.h"
#include "scratchdirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quillomard
{
namespace
{

using testing_support::Bytes;
using testing_support::BytesOf;
using testing_support::MakeSignal;
using testing_support::Raw;
using testing_support::ReadFileBytes;
using testing_support::ScratchDirectory;
using testing_support::WriteFileBytes;

// Registers an encoder and a decoder for each of the three data categories. The free save and load
// functions take no manager, yet the reason for a failed load is read from m_manager afterwards.
class QMDPCodecs : public testing::Test
{
protected:
    QMDPCodecs()
    {
        for (const unsigned int category :
             {DataCategory_Signal, DataCategory_Image, DataCategory_Volume})
        {
            m_manager.RegisterDataCategory(category);
            m_manager.SetEncoderDefaultParamList(category, SignalCodecParamFactory());
            m_manager.SetDecoderDefaultParamList(category, SignalCodecParamFactory());
        }
        // The fixture keeps no pointer to the codecs and does not delete them; they are left to
        // the manager.
        m_manager.RegisterEncoder(new SignalEncoderQMDP);
        m_manager.RegisterDecoder(new SignalDecoderQMDP);
        m_manager.RegisterEncoder(new ImageEncoderQMDP);
        m_manager.RegisterDecoder(new ImageDecoderQMDP);
        m_manager.RegisterEncoder(new VolumeEncoderQMDP);
        m_manager.RegisterDecoder(new VolumeDecoderQMDP);
        m_image.reset(ManufactureImage(e_sf_X8R8G8B8, 2, 1));
        // Two rows of one four-byte pixel each, so turning the row order swaps the two halves and
        // leaves the bytes within a pixel alone.
        const Bytes samples{1, 2, 3, 0, 5, 6, 7, 0};
        std::copy(samples.begin(), samples.end(), m_image->GetSamplesB());
    }

    // Takes switches only; the pixel limit test fills its lists itself because its values are
    // numbers.
    static NamedParameterList Params(std::initializer_list<std::pair<const char*, bool>> values)
    {
        NamedParameterList list;
        for (const auto& [name, value] : values)
            list.Insert(NamedParameter(name, value), true);
        return list;
    }

    // Declared first, so it is constructed before the codec manager and the image and destroyed
    // after them.
    SignalOperationsManager m_registry;
    DataCodecManager m_manager;
    ScratchDirectory m_scratch;
    std::unique_ptr<ImageBase> m_image;
};

TEST_F(QMDPCodecs, RefusalsLeaveTheFileSystemAsItWas)
{
    const std::string target = m_scratch.Path("image.qmdp.image");
    // Format names are matched by case: "QMDP" is accepted further down, "qmdp" is not. The other
    // two have no encoder registered here.
    for (const char* format : {"qmdp", "JPEG", "GIF"})
        EXPECT_FALSE(SaveImage(*m_image, target, format, nullptr)) << format;
    std::unique_ptr<ImageBase> empty(ManufactureImage(e_sf_L8, 0, 0));
    EXPECT_FALSE(SaveImage(*empty, target, "QMDP", nullptr));
    // Checks the whole directory rather than the target alone, so a stray partial file would be
    // noticed too.
    EXPECT_TRUE(m_scratch.Names().empty());

    WriteFileBytes(target, "old");
    // An existing file is kept unless FileOverwrite is given as true; passing no list, or a list
    // that lacks it, is not enough.
    EXPECT_FALSE(SaveImage(*m_image, target, "QMDP", nullptr));
    const NamedParameterList withoutOverwrite = Params({{"OriginBottom", false}});
    EXPECT_FALSE(SaveImage(*m_image, target, "QMDP", &withoutOverwrite));
    EXPECT_EQ(ReadFileBytes(target), "old");
    const NamedParameterList overwrite = Params({{"FileOverwrite", true}});
    EXPECT_TRUE(SaveImage(*m_image, target, "QMDP", &overwrite));
    // The last term is the samples, two pixels of four bytes, which makes 104 bytes in all.
    EXPECT_EQ(ReadFileBytes(target).size(), 76u + 20u + 8u);
    EXPECT_EQ(m_scratch.Names(), std::vector<std::string>{"image.qmdp.image"});
}

TEST_F(QMDPCodecs, ByteOrderAndRowOrderComeFromTheParameters)
{
    const std::string big = m_scratch.Path("big");
    const NamedParameterList bigEndian = Params({{"ByteOrderBigEndian", true}});
    ASSERT_TRUE(SaveImage(*m_image, big, "QMDP", &bigEndian));
    EXPECT_EQ(ReadFileBytes(big).substr(24, 4), std::string(4, '\xFF'));
    // No parameters are passed, so the decoder has to learn the byte order from the file itself.
    std::unique_ptr<ImageBase> loaded(LoadImage(big, nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(BytesOf(*loaded), BytesOf(*m_image));
    EXPECT_EQ(loaded->GetSampleFormat(), e_sf_X8R8G8B8);

    const Bytes same = BytesOf(*m_image);
    const Bytes reversed{5, 6, 7, 0, 1, 2, 3, 0};
    struct
    {
        bool saveBottom;
        bool loadBottom;
        Bytes expected;
    } const cases[] = {
        {true, true, reversed},
        {true, false, same},
        {false, true, reversed},
        {false, false, same},
    };
    for (const auto& entry : cases)
    {
        // Gives the names 11, 10, 01 and 00. Each case needs its own file, since saving over an
        // existing one is refused without FileOverwrite.
        const std::string file =
            m_scratch.Path(std::to_string(entry.saveBottom) + std::to_string(entry.loadBottom));
        const NamedParameterList save = Params({{"OriginBottom", entry.saveBottom}});
        const NamedParameterList load = Params({{"OriginBottom", entry.loadBottom}});
        ASSERT_TRUE(SaveImage(*m_image, file, "QMDP", &save));
        std::unique_ptr<ImageBase> image(LoadImage(file, &load));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(BytesOf(*image), entry.expected) << entry.saveBottom << entry.loadBottom;
    }
}

TEST_F(QMDPCodecs, VolumesAndSignalsRoundTripWithTheirOrders)
{
    std::unique_ptr<VolumeBase> volume(ManufactureVolume(e_sf_L8, 2, 2, 1));
    // Layer 0 holds 1, 2 and layer 1 holds 3, 4, one value per row.
    const Bytes samples{1, 2, 3, 4};
    std::copy(samples.begin(), samples.end(), volume->GetSamplesB());
    const std::string file = m_scratch.Path("volume");
    const NamedParameterList save = Params({{"OriginBack", true}, {"OriginBottom", true}});
    ASSERT_TRUE(SaveVolume(*volume, file, "QMDP", &save));
    // Both orders are turned in the file: swapping the layers gives 3, 4, 1, 2, and swapping the
    // rows within each layer then gives 4, 3, 2, 1.
    EXPECT_EQ(ReadFileBytes(file).substr(44 + 24, 4), "\x04\x03\x02\x01");
    const NamedParameterList back = Params({{"OriginBack", true}});
    std::unique_ptr<VolumeBase> loaded(LoadVolume(file, &back));
    ASSERT_NE(loaded, nullptr);
    // Only the layer order was asked for on loading, so the rows are back in their usual order
    // while the layers stay swapped.
    EXPECT_EQ(BytesOf(*loaded), Bytes({3, 4, 1, 2}));

    // Two samples of three bytes; the sample size of a raw format has to survive the round trip as
    // well.
    const auto signal = MakeSignal(Raw(3), {1, 2, 3, 4, 5, 6});
    const std::string signalFile = m_scratch.Path("signal");
    ASSERT_TRUE(SaveSignal(*signal, signalFile, "QMDP", nullptr));
    std::unique_ptr<SignalBase> loadedSignal(LoadSignal(signalFile, nullptr));
    ASSERT_NE(loadedSignal, nullptr);
    EXPECT_EQ(BytesOf(*loadedSignal), BytesOf(*signal));
    EXPECT_EQ(loadedSignal->GetSampleFormat(), Raw(3));
}

TEST_F(QMDPCodecs, LoadsOfOtherFilesFailAndLoadAsConvertsIntoTheTarget)
{
    const std::string text = m_scratch.Path("text");
    WriteFileBytes(text, "not a package at all, just some text that is long enough");
    const std::string signalFile = m_scratch.Path("signal");
    ASSERT_TRUE(SaveSignal(*MakeSignal(e_sf_L8, {1}), signalFile, "QMDP", nullptr));
    const std::string cut = m_scratch.Path("cut");
    ASSERT_TRUE(SaveImage(*m_image, cut, "QMDP", nullptr));
    // Rewrites the file directly, past the encoder's refusal to overwrite, and keeps the first 50
    // bytes of a valid package.
    WriteFileBytes(cut, ReadFileBytes(cut).substr(0, 50));
    // A file of another format is not the decoder's to speak of; a package
    // it cannot read is.
    const struct
    {
        std::string file;
        const char* failure;
    } failed[] = {
        {text, ""},
        {signalFile, "quillomard::DataPackageImage: Payload-type mismatch."},
        {cut, "data package cut short"},
        {m_scratch.Path("missing"), "no such file"},
    };
    for (const auto& entry : failed)
    {
        EXPECT_EQ(LoadImage(entry.file, nullptr), nullptr) << entry.file;
        // Read straight after the load it belongs to, because the next failing load replaces the
        // text.
        EXPECT_EQ(m_manager.GetLoadFailure(), entry.failure) << entry.file;
    }

    const std::string file = m_scratch.Path("colour");
    ASSERT_TRUE(SaveImage(*m_image, file, "QMDP", nullptr));
    std::unique_ptr<ImageBase> grey(ManufactureImage(e_sf_L8, 5, 5));
    // A failed load leaves the target untouched, here still with its 5 rows.
    EXPECT_FALSE(LoadImageAs(*grey, m_scratch.Path("missing"), nullptr));
    EXPECT_EQ(grey->GetNumRows(), 5u);
    ASSERT_TRUE(LoadImageAs(*grey, file, nullptr));
    // The target keeps its own sample format but takes its size from the file: 5 x 5 becomes 2 x
    // 1.
    EXPECT_EQ(grey->GetSampleFormat(), e_sf_L8);
    EXPECT_EQ(grey->GetNumRows(), 2u);
    EXPECT_EQ(grey->GetNumColumns(), 1u);
}

// "MaxPixels" holds images, and volumes in all their layers, to a pixel
// limit, which the refusal names.
TEST_F(QMDPCodecs, ImagesAndVolumesAreHeldToThePixelLimit)
{
    // The index is the limit: limits[3] allows three pixels.
    NamedParameterList limits[5];
    for (unsigned int i = 0; i < 5; ++i)
        limits[i].Insert(NamedParameter(signal_codec_parameters::Param_MaxPixels, i), true);
    const std::string image = m_scratch.Path("image");
    ASSERT_TRUE(SaveImage(*m_image, image, "QMDP", nullptr));
    // The image has 2 pixels, so a limit of 1 refuses it and a limit of 2 lets it through: the
    // limit itself is still allowed. The message gives columns before rows.
    EXPECT_EQ(LoadImage(image, &limits[1]), nullptr);
    EXPECT_EQ(m_manager.GetLoadFailure(),
              "quillomard::DataPackageImage: Image of 1 x 2 pixels exceeds the pixel limit of 1.");
    EXPECT_NE(std::unique_ptr<ImageBase>(LoadImage(image, &limits[2])), nullptr);

    std::unique_ptr<VolumeBase> volume(ManufactureVolume(e_sf_L8, 2, 2, 1));
    const std::string file = m_scratch.Path("volume");
    ASSERT_TRUE(SaveVolume(*volume, file, "QMDP", nullptr));
    // The layers count together: 2 layers of 2 pixels make 4, over the limit of 3, although a
    // single layer would fit.
    EXPECT_EQ(LoadVolume(file, &limits[3]), nullptr);
    EXPECT_EQ(m_manager.GetLoadFailure(), "quillomard::DataPackageVolume: Volume of 2 layers of 1 "
                                          "x 2 pixels exceeds the pixel limit of 3.");
    EXPECT_NE(std::unique_ptr<VolumeBase>(LoadVolume(file, &limits[4])), nullptr);
}

TEST_F(QMDPCodecs, ARelativeNameIsSavedRelativeToTheProcessDirectory)
{
    // Expresses the scratch path from the current directory, so the save succeeds in the scratch
    // directory only if the name is resolved from there.
    const std::string relative = std::filesystem::relative(m_scratch.Path("relative")).string();
    ASSERT_TRUE(SaveImage(*m_image, relative, "QMDP", nullptr));
    EXPECT_EQ(m_scratch.Names(), std::vector<std::string>{"relative"});
    // Index 0 is the one encoder the fixture registered for images.
    EXPECT_EQ(m_manager.GetEncoder(DataCategory_Image, 0).GetCodecName(), "ImageEncoder/QMDP");
    EXPECT_EQ(m_manager.GetDecoder(DataCategory_Volume, 0).GetFormatList(), "qmdp.volume");
}

} // namespace
} // namespace quillomard
