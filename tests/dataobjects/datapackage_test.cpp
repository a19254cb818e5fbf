// The data-package file: byte layouts in both byte orders, row and layer
// order, the format's refusals with their texts, and the file forms.
#include "basetools/exception.h"
#include "dataobjects/datapackage.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/signalio.h"
#include "dataobjects/volumeoperations.h"
#include "samplebytes.h"
#include "scratchdirectory.h"
#include "support/watchedpipe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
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
using testing_support::WatchedPipe;
using testing_support::WriteFileBytes;

// Both markers are 24 characters long. The four header words therefore lie at offsets 24 (byte
// order), 28 (id), 32 (payload size) and 36 (payload type), the header end at 40 and the payload
// at 44. The tests below patch and cut at these fixed offsets, so a change of marker length breaks
// them.
const std::string kOpening = "<QuilloMardDataPackage//";
const std::string kClosing = "//QuilloMardDataPackage>";

// Lays out a 32-bit word by shifts, so the result does not depend on the host's byte order. For
// 0x01020304 the little-endian form is 04 03 02 01 and the big-endian form 01 02 03 04.
std::string Word(std::uint32_t value, bool bigEndian)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[bigEndian ? 3 - i : i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Builds the string from iterators, so a zero byte among the samples does not end it early.
std::string Chars(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Assembles the expected bytes independently of the writer under test. The size word is taken from
// the payload string itself, so a payload whose counts disagree with its samples still gets a
// header that matches its real length. The trailer id is a separate argument so that a mismatch
// can be built.
std::string Package(bool big, std::uint32_t id, std::uint32_t type, const std::string& payload,
                    std::uint32_t trailerId)
{
    // The byte-order word is all ones for big-endian and zero for little-endian, so it reads the
    // same in either order; the words after it depend on it.
    return kOpening + Word(big ? 0xFFFFFFFF : 0, big) + Word(id, big) +
           Word(static_cast<std::uint32_t>(payload.size()), big) + Word(type, big) + "///>" +
           payload + "<///" + Word(trailerId, big) + kClosing;
}

// Five words, 20 bytes, come before the samples: rows at 0, columns at 4, format at 8, flags at 12
// and reserved at 16. They are little-endian here, so this helper suits only packages built with
// big set to false.
std::string ImagePayload(std::uint32_t rows, std::uint32_t columns, std::uint32_t format,
                         std::uint32_t flags, std::uint32_t reserved, const std::string& samples)
{
    return Word(rows, false) + Word(columns, false) + Word(format, false) + Word(flags, false) +
           Word(reserved, false) + samples;
}

// A 2 x 2 image of 1-byte samples 1 2 / 3 4 as a little-endian package, id 7.
std::string SmallImagePackage(std::uint32_t flags = 0)
{
    // The payload is 20 + 4 = 24 bytes, which puts the trailer at 44 + 24 = 68 and makes the whole
    // package 100 bytes long. In the format word 0x01000001 the top byte is the sample size, here
    // 1.
    return Package(false, 7, 2, ImagePayload(2, 2, 0x01000001, flags, 0, "\x01\x02\x03\x04"), 7);
}

// The template parameter hides the function of the same name inside this body, so Package means
// the class being written here.
template <typename Package>
std::string Written(const Package& package)
{
    std::ostringstream out;
    package.Serialize(out);
    return out.str();
}

// Copies the bytes straight into the sample buffer without checking their number: the caller must
// pass at most rows x columns x sample size. The unique_ptr owns the image, which the packages
// below merely borrow through SetPayload.
std::unique_ptr<ImageBase> ImageOf(unsigned int rows, unsigned int columns, eSampleFormat format,
                                   const Bytes& bytes)
{
    std::unique_ptr<ImageBase> image(ManufactureImage(format, rows, columns));
    std::copy(bytes.begin(), bytes.end(), image->GetSamplesB());
    return image;
}

// Compares the written bytes with a hand-built package, then reads them back with a reader that is
// not told the byte order and must take it from the header.
TEST(DataPackage, SignalLayoutInBothByteOrdersReadsBackTheSamples)
{
    const auto signal = MakeSignal(Raw(2), {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
    for (const bool big : {false, true})
    {
        DataPackageSignal package;
        package.SetPackageByteOrderOnWrite(big);
        package.SetPackageID(0x01020304);
        package.SetPayload(signal.get());
        // Little-endian packages hold the sample bytes as they lie in memory. Big-endian ones swap
        // within each 2-byte sample, so 11 22 becomes 22 11, while the order of the samples stays.
        const std::string samples =
            big ? Chars({0x22, 0x11, 0x44, 0x33, 0x66, 0x55}) : Chars(BytesOf(*signal));
        // A signal has four words before its samples: the sample count, 3, the format, and two
        // that are zero here.
        const std::string payload =
            Word(3, big) + Word(Raw(2), big) + Word(0, big) + Word(0, big) + samples;
        const std::string bytes = Written(package);
        EXPECT_EQ(bytes, Package(big, 0x01020304, 1, payload, 0x01020304)) << big;
        // 44 bytes of header, 16 of signal fields, 3 x 2 of samples and 32 of trailer (4 + 4 + 24)
        // make 98.
        EXPECT_EQ(bytes.size(), 98u);

        DataPackageSignal reader;
        std::istringstream in(bytes);
        reader.Deserialize(in);
        EXPECT_EQ(reader.GetPackageID(), 0x01020304u);
        // An assertion rather than an expectation, because the next lines dereference the payload.
        ASSERT_NE(reader.GetPayload(false), nullptr);
        EXPECT_EQ(BytesOf(*reader.GetPayload(false)), BytesOf(*signal)) << big;
        EXPECT_EQ(reader.GetPayload(false)->GetSampleFormat(), Raw(2));
    }
}

// A four-channel pixel is one 4-byte unit for the byte swap, not four separate bytes: 1 2 3 4 is
// stored as 4 3 2 1, and reading turns it back.
TEST(DataPackage, FourByteSamplesAreReversedWholeInABigEndianPackage)
{
    const auto image = ImageOf(1, 2, e_sf_A8R8G8B8, {1, 2, 3, 4, 5, 6, 7, 8});
    DataPackageImage package;
    package.SetPackageByteOrderOnWrite(true);
    package.SetPayload(image.get());
    const std::string bytes = Written(package);
    EXPECT_EQ(bytes.substr(24, 4), std::string(4, '\xFF'));
    // The samples start 20 bytes into the payload, after the five image fields.
    EXPECT_EQ(bytes.substr(44 + 20, 8), Chars({4, 3, 2, 1, 8, 7, 6, 5}));

    DataPackageImage reader;
    std::istringstream in(bytes);
    reader.Deserialize(in);
    EXPECT_EQ(BytesOf(*reader.GetPayload(false)), BytesOf(*image));
}

// The write flags choose the order in the file and are recorded there; the read flags choose the
// order in memory. A reader therefore has to combine its own flags with the stored ones, and
// reading with default flags restores the original order whatever the file holds.
TEST(DataPackage, RowAndLayerOrderFollowTheWriteAndReadFlags)
{
    const auto image = ImageOf(2, 1, e_sf_L8, {10, 20});
    DataPackageImage writer;
    writer.SetRowOrderOnWrite(true);
    writer.SetPayload(image.get());
    const std::string bytes = Written(writer);
    // Offset 12 is the image's flags word. Reversed rows are recorded as 2, and the rows 10, 20
    // are then stored as 20, 10.
    EXPECT_EQ(bytes.substr(44 + 12, 4), Word(2, false));
    EXPECT_EQ(bytes.substr(44 + 20, 2), Chars({20, 10}));
    for (const bool reverse : {false, true})
    {
        DataPackageImage reader;
        reader.SetRowOrderOnRead(reverse);
        std::istringstream in(bytes);
        reader.Deserialize(in);
        // With the read flag off the stored reversal is undone; with it on the bottom row comes
        // first in memory too, which is the order in the file.
        EXPECT_EQ(BytesOf(*reader.GetPayload(false)), reverse ? Bytes({20, 10}) : Bytes({10, 20}));
    }

    // Two layers of two rows, stored with flags 6: layer 1 first, each bottom row first.
    std::unique_ptr<VolumeBase> volume(ManufactureVolume(e_sf_L8, 2, 2, 1));
    // Layer 0 holds the rows 1 and 2, layer 1 the rows 3 and 4, so each byte identifies one row of
    // one layer.
    const Bytes planes{1, 2, 3, 4};
    std::copy(planes.begin(), planes.end(), volume->GetSamplesB());
    DataPackageVolume volumeWriter;
    volumeWriter.SetLayerOrderOnWrite(true);
    volumeWriter.SetRowOrderOnWrite(true);
    volumeWriter.SetPayload(volume.get());
    const std::string volumeBytes = Written(volumeWriter);
    // A volume has six words before its samples, with the flags at 16 and the samples at 24. Both
    // reversals give 6, the row bit 2 plus 4 for the layers.
    EXPECT_EQ(volumeBytes.substr(44 + 16, 4), Word(6, false));
    EXPECT_EQ(volumeBytes.substr(44 + 24, 4), Chars({4, 3, 2, 1}));
    // The two flags act independently: reversing layers alone swaps the pairs (3 4 1 2), and
    // reversing rows alone swaps within each pair (2 1 4 3).
    struct
    {
        bool layers;
        bool rows;
        Bytes expected;
    } const reads[] = {
        {false, false, {1, 2, 3, 4}},
        {true, false, {3, 4, 1, 2}},
        {false, true, {2, 1, 4, 3}},
        {true, true, {4, 3, 2, 1}},
    };
    for (const auto& read : reads)
    {
        DataPackageVolume reader;
        reader.SetLayerOrderOnRead(read.layers);
        reader.SetRowOrderOnRead(read.rows);
        std::istringstream in(volumeBytes);
        reader.Deserialize(in);
        EXPECT_EQ(BytesOf(*reader.GetPayload(false)), read.expected) << read.layers << read.rows;
    }
}

// Overwrites as many bytes as the replacement has, so the length and the offsets of what follows
// stay as they were, provided the patch ends within the string.
std::string Patched(std::string bytes, std::size_t offset, const std::string& replacement)
{
    return bytes.replace(offset, replacement.size(), replacement);
}

// Reads bytes with a fresh package of the kind and returns the exception's message.
template <typename Package>
std::string ReadFailure(const std::string& bytes)
{
    Package package;
    std::istringstream in(bytes);
    try
    {
        package.Deserialize(in);
    }
    catch (const DeserializationException& e)
    {
        return e.GetMessage();
    }
    // Stands for a read without an exception, so a package accepted by mistake shows up as a text
    // mismatch. Other exception types, such as std::ios_base::failure, are not caught here and
    // fail the test.
    return "read";
}

// Each case spoils one thing in an otherwise readable package, and the expected prefix tells which
// part must notice it: the header, the trailer or the image payload.
TEST(DataPackage, MalformedPackagesAreRefusedWithTheirTexts)
{
    const std::string image = SmallImagePackage();
    const std::string header = "quillomard::DataPackageHeader: ";
    const std::string trailer = "quillomard::DataPackageTrailer: ";
    const std::string package = "quillomard::DataPackageImage: ";
    const std::size_t payload = 44;
    const std::size_t trailerAt = payload + 24;
    // The size argument is the number of sample bytes really present, independent of the counts,
    // so fields and content can be made to disagree.
    auto imageWith = [](std::uint32_t rows, std::uint32_t columns, std::uint32_t format,
                        std::uint32_t flags, std::uint32_t reserved, std::uint32_t size)
    {
        std::string bytes = Package(
            false, 7, 2,
            ImagePayload(rows, columns, format, flags, reserved, std::string(size, 'x')), 7);
        return bytes;
    };
    // Flags 3 contains the valid row bit 2 and is still refused for its bit 1. In the header case,
    // 0x10000 x 2 samples far exceed the 24 payload bytes. In the stream case, the header is
    // raised to match 1000 x 1000 x 4 bytes, so only the missing sample data can reveal the error.
    // A header size of 25 against 20 + 4 shows that surplus bytes are refused as well.
    struct
    {
        const char* what;
        std::string bytes;
        std::string message;
    } const cases[] = {
        {"opening marker", Patched(image, 0, "!"), header + "Invalid opening magic-sequence."},
        {"byte-order word", Patched(image, 24, Word(1, false)),
         header + "Invalid byte-order specifier."},
        {"header end", Patched(image, 40, "///!"), header + "Invalid closing magic-sequence."},
        {"trailer start", Patched(image, trailerAt, "<//!"),
         trailer + "Invalid opening magic-sequence."},
        {"closing marker", Patched(image, trailerAt + 8, "?"),
         trailer + "Invalid closing magic-sequence."},
        {"trailer id", Package(false, 7, 2, ImagePayload(2, 2, 0x01000001, 0, 0, "abcd"), 8),
         package + "Package-id mismatch."},
        {"flags 1", SmallImagePackage(1), package + "Corrupted field."},
        {"flags 3", SmallImagePackage(3), package + "Corrupted field."},
        {"reserved", Patched(image, payload + 16, Word(1, false)), package + "Corrupted field."},
        {"no rows", imageWith(0, 2, 0x01000001, 0, 0, 0), package + "Corrupted field."},
        {"format size 0", imageWith(2, 2, 0x00000001, 0, 0, 0), package + "Corrupted field."},
        {"format size 5", imageWith(1, 1, 0x05000000, 0, 0, 5),
         package + "Unsupported sample-byte-size."},
        // Counts are checked against the header and the stream before anything is made.
        {"counts beyond the header", Patched(image, payload, Word(0x10000, false)),
         package + "Corrupted field."},
        {"counts beyond the stream",
         Patched(imageWith(1000, 1000, 0x04000001, 0, 0, 0), 32, Word(20 + 4000000, false)),
         package + "Corrupted field."},
        {"header size beyond the counts", Patched(image, 32, Word(25, false)),
         package + "Corrupted field."},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(ReadFailure<DataPackageImage>(entry.bytes), entry.message) << entry.what;

    // A read that fails inside the payload drops the old payload; one that
    // fails in the trailer keeps the payload it read.
    DataPackageImage reader;
    std::istringstream good(image);
    reader.Deserialize(good);
    // The reader still holds the payload of the good read, so the null pointer afterwards proves
    // that the failed read dropped it.
    std::istringstream corrupted(SmallImagePackage(1));
    EXPECT_THROW(reader.Deserialize(corrupted), DeserializationException);
    EXPECT_EQ(reader.GetPayload(false), nullptr);
    std::istringstream badTrailer(Patched(image, trailerAt, "<//!"));
    EXPECT_THROW(reader.Deserialize(badTrailer), DeserializationException);
    EXPECT_NE(reader.GetPayload(false), nullptr);

    // The third word of a signal payload must be zero; the 2 in it is enough for the refusal,
    // since count, format and the one sample agree.
    const std::string signal = Package(
        false, 1, 1,
        Word(1, false) + Word(0x01000001, false) + Word(2, false) + Word(0, false) + "s", 1);
    EXPECT_EQ(ReadFailure<DataPackageSignal>(signal),
              "quillomard::DataPackageSignal: Corrupted field.");
    // Flags value 8 lies outside the volume's row and layer bits, 2 and 4, and is refused although
    // the counts fit the single sample.
    const std::string volume =
        Package(false, 1, 3,
                Word(1, false) + Word(1, false) + Word(1, false) + Word(0x01000001, false) +
                    Word(8, false) + Word(0, false) + "v",
                1);
    EXPECT_EQ(ReadFailure<DataPackageVolume>(volume),
              "quillomard::DataPackageVolume: Corrupted field.");
}

// Two kinds of failure are kept apart: a complete package of another type raises
// DeserializationException, a stream that ends early raises std::ios_base::failure.
TEST(DataPackage, AnotherPayloadTypeKeepsThePackageIDAndAShortStreamFails)
{
    DataPackageSignal signal;
    signal.SetPackageID(3);
    EXPECT_EQ(ReadFailure<DataPackageSignal>(SmallImagePackage()),
              "quillomard::DataPackageSignal: Payload-type mismatch.");
    std::istringstream in(SmallImagePackage());
    EXPECT_THROW(signal.Deserialize(in), DeserializationException);
    // The refused package carries id 7; the reader keeps its own 3, so the header's id must not be
    // taken over before the type has been checked.
    EXPECT_EQ(signal.GetPackageID(), 3u);

    const std::string whole = SmallImagePackage();
    // The cuts fall inside the opening marker (10), inside the image fields (50, six bytes into
    // the payload) and just before the last byte of the closing marker (99).
    for (const std::size_t cut : {std::size_t{10}, std::size_t{50}, whole.size() - 1})
    {
        DataPackageImage package;
        std::istringstream shortStream(whole.substr(0, cut));
        EXPECT_THROW(package.Deserialize(shortStream), std::ios_base::failure) << cut;
    }
}

// The three refusals come at different moments, and the output sizes pin this down: an image
// without pixels fails after the header has gone out, while a missing payload and an oversized one
// fail before the first byte.
TEST(DataPackage, WritingRefusesWhatItCannotWriteWhole)
{
    std::unique_ptr<ImageBase> empty(ManufactureImage(e_sf_L8, 0, 0));
    DataPackageImage image;
    image.SetPayload(empty.get());
    std::ostringstream imageOut;
    try
    {
        image.Serialize(imageOut);
        ADD_FAILURE();
    }
    catch (const SerializationException& e)
    {
        EXPECT_EQ(e.GetMessage(), "quillomard::DataPackageImage: Payload not ready.");
    }
    // Just the header was written, so a caller that serializes to a stream of its own must expect
    // a partial package after this failure.
    EXPECT_EQ(imageOut.str().size(), 44u);

    DataPackageVolume volume;
    std::ostringstream volumeOut;
    try
    {
        volume.Serialize(volumeOut);
        ADD_FAILURE();
    }
    catch (const SerializationException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Payload not ready.");
    }
    EXPECT_EQ(volumeOut.str(), "");

    // A payload whose size does not fit the 32-bit field is refused before
    // anything is written (the samples are never read).
    unsigned char oneByte = 0;
    SignalBaseFromExternalStorageAdapter huge(Raw(1));
    // The storage claims 0xFFFFFFFF samples of one byte but really has one. With the 16 bytes of
    // signal fields the payload size passes the 32-bit limit, so the refusal has to come from the
    // count alone.
    huge.SetExternalStorage(&oneByte, 0xFFFFFFFF);
    DataPackageSignal signal;
    signal.SetPayload(&huge);
    std::ostringstream signalOut;
    try
    {
        signal.Serialize(signalOut);
        ADD_FAILURE();
    }
    catch (const SerializationException& e)
    {
        EXPECT_EQ(e.GetMessage(), "quillomard::DataPackageSignal: Payload too large.");
    }
    EXPECT_EQ(signalOut.str(), "");
}

// A caller can read the header first to learn the payload type and then choose the package class.
// The stream then stands at the payload, so the package must skip its own header read and take id,
// size and byte order from the given one.
TEST(DataPackage, AHeaderReadAheadIsHandedOverToThePackage)
{
    std::istringstream in(SmallImagePackage());
    DataPackageHeader header;
    header.Deserialize(in);
    EXPECT_EQ(header.GetPayloadType(), 2u);
    EXPECT_EQ(header.GetPayloadByteSize(), 24u);
    EXPECT_FALSE(header.IsPackageByteOrderBigEndian());
    DataPackageImage package;
    package.SetSkipHeaderOnRead(true, &header);
    package.Deserialize(in);
    EXPECT_EQ(package.GetPackageID(), 7u);
    EXPECT_EQ(BytesOf(*package.GetPayload(false)), Bytes({1, 2, 3, 4}));
}

TEST(DataPackage, PayloadOwnershipTravelsWithReleaseAndCopies)
{
    std::unique_ptr<ImageBase> kept;
    {
        DataPackageImage package;
        std::istringstream in(SmallImagePackage());
        package.Deserialize(in);
        // Passing true hands the payload to the caller, yet the package goes on pointing to it.
        // The image must outlive the package's scope, which the check after the block confirms.
        kept.reset(package.GetPayload(true));
        EXPECT_EQ(package.GetPayload(false), kept.get());
    }
    EXPECT_EQ(BytesOf(*kept), Bytes({1, 2, 3, 4}));

    // A copy takes the payload over; destroying both deletes it once.
    DataPackageImage source;
    std::istringstream in(SmallImagePackage());
    source.Deserialize(in);
    DataPackageImage copy(source);
    DataPackageImage assigned;
    assigned = copy;
    // The payload passed from source to copy to assigned, and the first still returns the same
    // pointer. It is one shared image, not a duplicate, so it must not be used once its last owner
    // is gone.
    EXPECT_EQ(assigned.GetPayload(false), source.GetPayload(false));
}

// The second argument of save and load picks how failure is told: false returns false, true
// throws.
TEST(DataPackage, FilesAreReplacedOnlyByACompleteSave)
{
    ScratchDirectory scratch;
    const auto image = ImageOf(2, 2, e_sf_L8, {1, 2, 3, 4});
    DataPackageImage package;
    package.SetPackageID(7);
    package.SetPayload(image.get());

    const std::string target = scratch.Path("image.qmdp");
    WriteFileBytes(target, "old content");
    EXPECT_TRUE(package.SaveToFile(target, false));
    // Equality with the whole package also shows that nothing of the old content is left in the
    // file.
    EXPECT_EQ(ReadFileBytes(target), SmallImagePackage());

    DataPackageImage reader;
    EXPECT_TRUE(reader.LoadFromFile(target, false));
    EXPECT_EQ(BytesOf(*reader.GetPayload(false)), Bytes({1, 2, 3, 4}));

    // Without payload the save fails, and the file that was there stays.
    DataPackageImage empty;
    EXPECT_FALSE(empty.SaveToFile(target, false));
    EXPECT_EQ(ReadFileBytes(target), SmallImagePackage());
    EXPECT_FALSE(empty.SaveToFile(scratch.Path("new.qmdp"), false));
    // The directory listing catches leftovers: a failed save may leave neither the new name nor a
    // temporary file behind.
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"image.qmdp"});

    const std::string nowhere = scratch.Path("missing/image.qmdp");
    EXPECT_FALSE(package.SaveToFile(nowhere, false));
    try
    {
        package.SaveToFile(nowhere, true);
        ADD_FAILURE();
    }
    catch (const SerializationException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Cannot open file: " + nowhere + " (no such file)");
    }
    EXPECT_FALSE(reader.LoadFromFile(nowhere, false));
    try
    {
        reader.LoadFromFile(nowhere, true);
        ADD_FAILURE();
    }
    catch (const DeserializationException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Cannot open file: " + nowhere + " (no such file)");
    }

    // 60 bytes end after the fourth image field, so the file opens and the header is valid, but
    // the fields are cut short. With true, the caller gets the stream's own exception type, not
    // DeserializationException.
    WriteFileBytes(target, SmallImagePackage().substr(0, 60));
    EXPECT_FALSE(reader.LoadFromFile(target, false));
    EXPECT_THROW(reader.LoadFromFile(target, true), std::ios_base::failure);
}

// A pipe would keep the read waiting for a writer: only a regular file is
// read, anything else is refused at once, and the refusal says why.
TEST(DataPackage, OnlyRegularFilesAreReadAndEachRefusalSaysWhy)
{
    ScratchDirectory scratch;
    const WatchedPipe pipe(scratch.Path("pipe"));
    // The empty name gives the scratch directory itself. /dev/zero would deliver bytes without
    // end, so it has to be refused by its kind before reading.
    struct
    {
        std::string path;
        const char* reason;
    } const cases[] = {
        {scratch.Path("missing"), "no such file"},
        {scratch.Path(""), "a directory"},
        {pipe.Path(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
    };
    for (const auto& entry : cases)
    {
        DataPackageImage reader;
        try
        {
            reader.LoadFromFile(entry.path, true);
            ADD_FAILURE() << entry.path;
        }
        catch (const DeserializationException& e)
        {
            EXPECT_EQ(e.GetMessage(),
                      "Cannot open file: " + entry.path + " (" + entry.reason + ")");
        }
    }
    EXPECT_FALSE(pipe.Waited());
}

// An image, or a volume in all its layers, of more pixels than the package's
// limit is refused before it is made, with the limit named; the counts are
// checked first, and their product never wraps round to a size that passes.
TEST(DataPackage, PicturesBeyondThePixelLimitAreRefusedBeforeTheyAreMade)
{
    // Takes the package by value, so one lambda serves images and volumes and each call works on
    // its own object.
    const auto read = [](auto package, const std::string& bytes, std::uint64_t limit)
    {
        package.SetMaxPixels(limit);
        std::istringstream in(bytes);
        try
        {
            package.Deserialize(in);
        }
        catch (const DeserializationException& e)
        {
            return e.GetMessage();
        }
        // Written as std::string because the lambda's return statements must agree on one deduced
        // type.
        return std::string("read");
    };
    EXPECT_EQ(read(DataPackageImage(), SmallImagePackage(), 3),
              "quillomard::DataPackageImage: Image of 2 x 2 pixels exceeds the pixel limit of 3.");
    // The limit is inclusive: 4 pixels pass a limit of 4.
    EXPECT_EQ(read(DataPackageImage(), SmallImagePackage(), 4), "read");

    // The header size follows the samples passed in, not the counts. With no samples it is 24,
    // exactly what a product wrapped to 0 would call for, so the last check below fails if the
    // multiplication overflows unnoticed.
    const auto volume = [](std::uint32_t layers, std::uint32_t rows, std::uint32_t columns,
                           const std::string& samples)
    {
        return Package(false, 1, 3,
                       Word(layers, false) + Word(rows, false) + Word(columns, false) +
                           Word(0x01000001, false) + Word(0, false) + Word(0, false) + samples,
                       1);
    };
    // 3 layers of 1 row and 2 columns make 6 pixels. The message names columns before rows, hence
    // 2 x 1.
    const std::string threeLayers = volume(3, 1, 2, "abcdef");
    EXPECT_EQ(read(DataPackageVolume(), threeLayers, 5),
              "quillomard::DataPackageVolume: Volume of 3 layers of 2 x 1 pixels exceeds the pixel "
              "limit of 5.");
    EXPECT_EQ(read(DataPackageVolume(), threeLayers, 6), "read");
    // 2^22 x 2^21 x 2^21 samples: 2^64, which is 0 in 64 bits.
    EXPECT_EQ(read(DataPackageVolume(), volume(1u << 22, 1u << 21, 1u << 21, ""), 1u << 30),
              "quillomard::DataPackageVolume: Corrupted field.");
}

} // namespace
} // namespace quillomard
