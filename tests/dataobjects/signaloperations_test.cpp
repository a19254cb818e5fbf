/*
 * Exercises the free functions that work on signals: making, cloning, copying, converting,
 * resampling, reversing, filling and thresholding samples. Signals are built from literal bytes,
 * the operation runs, and the raw bytes are compared afterwards, so byte order and untouched bytes
 * matter as much as the changed ones. Many tests are tables of cases run by one loop, with a trace
 * that names the failing case. Calls that can trip a check run inside CheckMessages, and the
 * reported messages are compared with those expected; rejected input must also leave the
 * destination as it was. Conversions, resampling and gradients run on a fixture that holds a
 * SignalOperationsManager, while the other groups use plain tests.
 */
#include "basetools/exception.h"
#include "checkmessages.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/signaloperations.h"
#include "samplebytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using testing_support::Asserted;
using testing_support::Bytes;
using testing_support::BytesOf;
using testing_support::CheckMessages;
using testing_support::MakeSignal;
using testing_support::Raw;
using testing_support::Repeated;

using Messages = std::vector<std::string>;

Bytes FloatBytes(std::initializer_list<float> values)
{
    Bytes bytes;
    for (const float value : values)
    {
        // The bit pattern is taken unchanged; a numeric cast would turn 0.25f into 0 and lose the
        // value.
        const auto word = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(word >> shift));
    }
    return bytes;
}

// Same low-byte-first order for 16-bit packed samples: 0xF123 becomes 23 F1. This lets the tables
// below show packed colours as readable words while the comparison stays on bytes.
Bytes WordBytes(std::initializer_list<unsigned short> words)
{
    Bytes bytes;
    for (const unsigned short word : words)
    {
        // The narrowing cast keeps the low 8 bits, so no mask is needed.
        bytes.push_back(static_cast<unsigned char>(word));
        bytes.push_back(static_cast<unsigned char>(word >> 8));
    }
    return bytes;
}

// Fixture for the tests that go through TransferSamples1D, Resample1D or GradientFill. A plain
// TEST would run those calls without the manager that is set up here.
class SignalOperations : public testing::Test
{
protected:
    // The test bodies never name this member; it counts by existing. GoogleTest builds a new
    // fixture object for each test, so one test's manager is gone before the next test makes its
    // own.
    SignalOperationsManager m_registry;
};

// ---- Making and cloning ------------------------------------------------------------

template <typename T>
void ExpectManufactured(unsigned int byteSize)
{
    // The helper runs once per size from one test, so the trace is what tells a reader which size
    // failed.
    SCOPED_TRACE(byteSize);
    // The caller owns what ManufactureSignal returns, hence the unique_ptr at once.
    const std::unique_ptr<SignalBase> signal(ManufactureSignal(Raw(byteSize), 7));
    // A fatal assertion leaves only this helper, so the calling test still goes on to the next
    // size. It has to come before the lines that dereference the pointer.
    ASSERT_NE(signal, nullptr);
    // The format is chosen at run time, so the cast checks that the factory picked the storage
    // class whose sample type matches the byte size.
    EXPECT_NE(dynamic_cast<Signal<T>*>(signal.get()), nullptr);
    EXPECT_EQ(signal->GetSampleFormat(), Raw(byteSize));
    EXPECT_EQ(signal->GetNumSamples(), 7u);
    // Seven samples of byteSize bytes, for example 21 zero bytes for the 3-byte format.
    EXPECT_EQ(BytesOf(*signal), Bytes(7 * byteSize, 0));
}

TEST(SignalOperationsMaking, ManufacturedSignalsFitTheFormatAndStartZeroed)
{
    ExpectManufactured<Sample8>(1);
    ExpectManufactured<Sample16>(2);
    ExpectManufactured<Sample24>(3);
    ExpectManufactured<Sample32>(4);
    ExpectManufactured<Sample48>(6);
    ExpectManufactured<Sample64>(8);
    ExpectManufactured<Sample96>(12);
    ExpectManufactured<Sample128>(16);

    // A named format must pick its storage by sample size just as a raw one does: 16 samples of 4
    // bytes give 64 zero bytes.
    const std::unique_ptr<SignalBase> argb(ManufactureSignal(e_sf_A8R8G8B8, 16));
    EXPECT_NE(dynamic_cast<Signal<Sample32>*>(argb.get()), nullptr);
    EXPECT_EQ(argb->GetNumSamples(), 16u);
    EXPECT_EQ(BytesOf(*argb), Bytes(64, 0));

    // Sizes in the gaps between the supported ones and beyond 16 bytes. The factory answers null
    // for them, so callers that take a format from outside must test the result.
    for (const unsigned int size : {5u, 7u, 9u, 32u, 255u})
        EXPECT_EQ(ManufactureSignal(Raw(size), 3), nullptr) << size;
    // Zero samples is a valid request and differs from an unsupported format: the object exists,
    // but its sample pointer is null.
    const std::unique_ptr<SignalBase> empty(ManufactureSignal(e_sf_L8, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetNumSamples(), 0u);
    EXPECT_EQ(empty->GetSamplesB(), nullptr);
}

TEST(SignalOperationsMaking, ClonesArePlainSignalsWithTheSameSamples)
{
    const auto source = MakeSignal(e_sf_A8R8G8B8, {1, 2, 3, 4, 5, 6, 7, 8});
    const std::unique_ptr<SignalBase> clone(CloneSignal(*source));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSampleFormat(), e_sf_A8R8G8B8);
    EXPECT_EQ(BytesOf(*clone), BytesOf(*source));
    // Different addresses prove that the clone has its own memory. Equal bytes alone would also
    // pass if both shared one block.
    EXPECT_NE(clone->GetSamplesB(), source->GetSamplesB());

    // Two rows of three 2-byte samples, 12 bytes in all.
    Image<Sample16> image(e_sf_A4R4G4B4, 2, 3);
    // Multiples of 7 from 0 to 77 give each byte its own value, so a shifted or shortened copy
    // cannot pass by chance.
    for (unsigned int i = 0; i < image.GetTotalByteSize(); ++i)
        image.GetSamplesB()[i] = static_cast<unsigned char>(i * 7);
    const std::unique_ptr<SignalBase> flat(CloneSignal(image));
    ASSERT_NE(flat, nullptr);
    // Cloning keeps format and samples but drops the image's rows and columns: the result is a
    // Signal<Sample16>, not an image.
    EXPECT_EQ(dynamic_cast<ImageBase*>(flat.get()), nullptr);
    EXPECT_NE(dynamic_cast<Signal<Sample16>*>(flat.get()), nullptr);
    EXPECT_EQ(flat->GetSampleFormat(), e_sf_A4R4G4B4);
    EXPECT_EQ(BytesOf(*flat), BytesOf(image));

    // An empty source gives an empty clone, without any check firing.
    const auto empty = MakeSignal(e_sf_A8L8, {});
    // Declared outside the lambda so that the clone outlives the CheckMessages call and can be
    // examined below.
    std::unique_ptr<SignalBase> emptyClone;
    EXPECT_TRUE(CheckMessages([&] { emptyClone.reset(CloneSignal(*empty)); }).empty());
    ASSERT_NE(emptyClone, nullptr);
    EXPECT_EQ(emptyClone->GetNumSamples(), 0u);
    EXPECT_EQ(emptyClone->GetSampleFormat(), e_sf_A8L8);

    // A view of samples no storage class holds.
    unsigned char memory[10] = {};
    // Ten bytes seen as two samples of 5 bytes. The view can describe such a format, but the
    // factory has no class for it, so the clone is null.
    SignalBaseFromExternalStorageAdapter view(Raw(5));
    view.SetExternalStorage(memory, 2);
    EXPECT_EQ(CloneSignal(view), nullptr);
}

// ---- Copying runs ------------------------------------------------------------------

TEST(SignalOperationsCopying, RunsOfSamples)
{
    // Samples are 2 bytes wide, and counts and offsets are in samples, not bytes. The arguments
    // after the two signals are count, destination offset and source offset.
    const auto source = MakeSignal(e_sf_A8L8, {1, 2, 3, 4, 5, 6});
    const auto destination = MakeSignal(e_sf_A8L8, Bytes(10, 0));
    // A count of 0 stands for the whole source, here 3 samples. They start at destination sample
    // 1, which is byte 2, and leave the first and last samples at zero.
    CopySamples1D(*destination, *source, 0, 1, 0); // the whole source
    EXPECT_EQ(BytesOf(*destination), (Bytes{0, 0, 1, 2, 3, 4, 5, 6, 0, 0}));
    // One sample from source index 2, the bytes 5 and 6, goes to destination index 4, the last two
    // bytes.
    CopySamples1D(*destination, *source, 1, 4, 2);
    EXPECT_EQ(BytesOf(*destination), (Bytes{0, 0, 1, 2, 3, 4, 5, 6, 5, 6}));
}

TEST(SignalOperationsCopying, RunsWithinOneSignalMoveLikeMemmove)
{
    const Bytes start{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto up = MakeSignal(e_sf_L8, start);
    // Samples 0 to 4 move to 2 to 6, so the ranges overlap. A simple forward loop would read
    // samples it had already overwritten and give 0, 1, 0, 1, 0, 1, 0 at the start.
    CopySamples1D(*up, *up, 5, 2, 0);
    EXPECT_EQ(BytesOf(*up), (Bytes{0, 1, 0, 1, 2, 3, 4, 7, 8, 9}));
    const auto down = MakeSignal(e_sf_L8, start);
    // The overlap in the other direction, where a loop running backwards would spoil samples 2 to
    // 4 before reading them. Both directions are needed to pin down memmove behaviour.
    CopySamples1D(*down, *down, 5, 0, 2);
    EXPECT_EQ(BytesOf(*down), (Bytes{2, 3, 4, 5, 6, 5, 6, 7, 8, 9}));
    const auto same = MakeSignal(e_sf_A8L8, start);
    // Count 0 again means everything, here copied onto itself, and the bytes must survive.
    CopySamples1D(*same, *same, 0, 0, 0);
    EXPECT_EQ(BytesOf(*same), start);
}

TEST(SignalOperationsCopying, CheckedRuns)
{
    // Several checks may fire for one call, as a failed check does not end the checking: an empty
    // destination is reported as empty and also as too small for the 3 source samples. The last
    // case guards the range test against 32-bit wrap-around: 0xFFFFFFFF + 2 wraps to 1 and
    // 0xFFFFFFFE + 2 to 0, which a plain sum would accept.
    const struct
    {
        std::string name;
        eSampleFormat destinationFormat;
        unsigned int destinationSamples;
        eSampleFormat sourceFormat;
        unsigned int sourceSamples;
        unsigned int count, destinationOffset, sourceOffset;
        Messages messages;
        // Tells whether the bytes are expected to change. A reported check does not by itself mean
        // that nothing was copied.
        bool copied;
    } cases[] = {
        // Samples of one size are still copied after the format check.
        {"format", e_sf_L8, 4, e_sf_A8, 3, 0, 0, 0, {"Sample-format mismatch."}, true},
        {"format and size", e_sf_L8, 4, e_sf_A8L8, 3, 0, 0, 0, {"Sample-format mismatch."}, false},
        {"destination empty",
         e_sf_L8,
         0,
         e_sf_L8,
         3,
         0,
         0,
         0,
         {"Destination is empty.", "Destination-offset/count out of range."},
         false},
        {"source empty", e_sf_L8, 4, e_sf_L8, 0, 0, 0, 0, {"Source is empty."}, false},
        {"destination run",
         e_sf_L8,
         4,
         e_sf_L8,
         3,
         0,
         2,
         0,
         {"Destination-offset/count out of range."},
         false},
        {"source run",
         e_sf_L8,
         4,
         e_sf_L8,
         3,
         3,
         0,
         1,
         {"Source-offset/count out of range."},
         false},
        {"offsets that wrap",
         e_sf_L8,
         4,
         e_sf_L8,
         3,
         2,
         0xFFFFFFFF,
         0xFFFFFFFE,
         {"Destination-offset/count out of range.", "Source-offset/count out of range."},
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Source and destination hold different filler values, 0x11 and 0x5C, so even one copied
        // byte shows up as a change.
        const Bytes sourceBytes(c.sourceSamples * sample_formats::ExtractByteSize(c.sourceFormat),
                                0x11);
        const Bytes before(
            c.destinationSamples * sample_formats::ExtractByteSize(c.destinationFormat), 0x5C);
        const auto source = MakeSignal(c.sourceFormat, sourceBytes);
        const auto destination = MakeSignal(c.destinationFormat, before);
        EXPECT_EQ(CheckMessages(
                      [&] {
                          CopySamples1D(*destination, *source, c.count, c.destinationOffset,
                                        c.sourceOffset);
                      }),
                  Asserted(c.messages));
        // For the empty destination both sides are empty, so the comparison gives false, which is
        // what its case expects.
        EXPECT_EQ(BytesOf(*destination) != before, c.copied);
    }
}

// ---- Transfers ---------------------------------------------------------------------

TEST_F(SignalOperations, ResizingTransfersFillNewBlocksWithOpaqueBytes)
{
    // The conversion from L8 writes blue, green and red but not alpha. The 0xFF in each fourth
    // byte is what the newly allocated block was filled with.
    const auto luminance = MakeSignal(e_sf_L8, {0, 1, 2, 3, 4, 5, 6, 7});
    const auto argb = MakeSignal(e_sf_A8R8G8B8, {});
    EXPECT_TRUE(TransferSamples1D(*argb, *luminance, true));
    Bytes expected;
    for (unsigned char l = 0; l < 8; ++l)
        expected.insert(expected.end(), {l, l, l, 0xFF});
    EXPECT_EQ(BytesOf(*argb), expected);

    // Shrinking allocates anew too.
    const auto big = MakeSignal(e_sf_A8R8G8B8, Bytes(40, 0x33));
    const auto four = MakeSignal(e_sf_L8, {9, 8, 7, 6});
    EXPECT_TRUE(TransferSamples1D(*big, *four, true));
    EXPECT_EQ(BytesOf(*big), (Bytes{9, 9, 9, 255, 8, 8, 8, 255, 7, 7, 7, 255, 6, 6, 6, 255}));

    // An unchanged count keeps the block and the bytes the handler leaves.
    const auto kept = MakeSignal(e_sf_A8R8G8B8, Bytes(16, 0x33));
    // Remembered before the call, as only the address can show that the block was kept and not
    // replaced by one of equal size.
    const unsigned char* const block = kept->GetSamplesB();
    EXPECT_TRUE(TransferSamples1D(*kept, *four, true));
    EXPECT_EQ(kept->GetSamplesB(), block);
    EXPECT_EQ(BytesOf(*kept), (Bytes{9, 9, 9, 0x33, 8, 8, 8, 0x33, 7, 7, 7, 0x33, 6, 6, 6, 0x33}));

    // An image destination becomes one row.
    Image<Sample16> image(e_sf_A8L8, 0, 0);
    EXPECT_TRUE(TransferSamples1D(image, *four, true));
    EXPECT_EQ(image.GetNumRows(), 1u);
    EXPECT_EQ(image.GetNumColumns(), 4u);
    EXPECT_EQ(BytesOf(image), (Bytes{9, 255, 8, 255, 7, 255, 6, 255}));
}

TEST_F(SignalOperations, TransfersNeedEqualCounts)
{
    const auto luminance = MakeSignal(e_sf_L8, {1, 2, 3});
    const auto argb = MakeSignal(e_sf_A8R8G8B8, Bytes(8, 0x44));
    // Three source samples against two in the destination. With resizing off this is reported and
    // refused before a byte is written.
    EXPECT_EQ(CheckMessages([&] { EXPECT_FALSE(TransferSamples1D(*argb, *luminance, false)); }),
              Asserted({"Sample-count mismatch."}));
    EXPECT_EQ(BytesOf(*argb), Bytes(8, 0x44));

    // A handler that converts nothing. It shows when the transfer calls it, and it leaves the
    // bytes exactly as the resize made them.
    struct Counting : SignalOperationsManager::TransferSamplesHandler
    {
        void Handle(SignalBase&, const SignalBase&) override { ++calls; }
        int calls = 0;
    } handler;
    EXPECT_EQ(CheckMessages([&] { TransferSamples1D(*argb, *luminance, handler, false); }),
              Asserted({"Sample-count mismatch."}));
    // The count check comes before the handler, so a handler may rely on both signals having equal
    // counts.
    EXPECT_EQ(handler.calls, 0);
    // Resizing takes argb from 2 to 3 samples, and the handler then runs once for the whole
    // signal, not once per sample. As it writes nothing, the 12 bytes show the bare 0xFF fill.
    TransferSamples1D(*argb, *luminance, handler, true);
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(argb->GetNumSamples(), 3u);
    EXPECT_EQ(BytesOf(*argb), Bytes(12, 0xFF));
}

TEST_F(SignalOperations, ResizingAViewThrows)
{
    // The view borrows this array, so the array must outlive it.
    unsigned char memory[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SignalBaseFromExternalStorageAdapter view(e_sf_A8R8G8B8);
    view.SetExternalStorage(memory, 2);
    const auto luminance = MakeSignal(e_sf_L8, {1, 2, 3});
    // The view does not own its memory and cannot be given a new block. The exception must come
    // before any change: count and bytes are as they were.
    EXPECT_THROW(TransferSamples1D(view, *luminance, true), InvalidUsageException);
    EXPECT_EQ(view.GetNumSamples(), 2u);
    EXPECT_EQ(BytesOf(view), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // A view refuses every resize; without one it is written in place.
    const auto two = MakeSignal(e_sf_L8, {9, 10});
    // The counts already agree at two, yet asking for a resize still throws. Code that may be
    // handed a view has to pass false.
    EXPECT_THROW(TransferSamples1D(view, *two, true), InvalidUsageException);
    // Written straight into the borrowed array. Alpha bytes 4 and 8 stay, because no new block was
    // made and the handler does not touch them.
    EXPECT_TRUE(TransferSamples1D(view, *two, false));
    EXPECT_EQ(BytesOf(view), (Bytes{9, 9, 9, 4, 10, 10, 10, 8}));
}

// ---- Resampling --------------------------------------------------------------------

TEST_F(SignalOperations, ResamplingThroughTheOperations)
{
    // The expected values fit source positions of (i + 0.5) * sourceCount / (destinationCount +
    // 1), held at the last sample. Two samples to three gives 0.25, 0.75 and 1.25, so 0 and 100
    // blend to 25, 75 and 100. Four to eight in nearest mode gives 0.22, 0.67, 1.11, 1.56, 2,
    // 2.44, 2.89 and 3.33, which round to indices 0, 1, 1, 2, 2, 2, 3, 3.
    const struct
    {
        std::string name;
        eSampleFormat format;
        Bytes source;
        Bytes destination; // its size and the bytes a filter leaves
        eResampleFilter filter;
        // Blends are rounded to nearest per component. Alpha 0x11 to 0x22 at 0.25 is 21.25, giving
        // 21, and at 0.75 is 29.75, giving 30. In packed formats each field blends on its own: a
        // 5-bit field from 0 to 31 gives 8 and 23, and the 1-bit alpha gives 0 and 1. The float
        // results 0.25 and 0.75 are exact in binary, so comparing bytes is sound.
        Bytes expected;
    } cases[] = {
        {"nearest L8 up",
         e_sf_L8,
         {10, 20, 30, 40},
         Bytes(8, 0),
         e_rf_nearest,
         {10, 20, 20, 30, 30, 30, 40, 40}},
        {"nearest same size",
         Raw(3),
         {1, 2, 3, 4, 5, 6},
         Bytes(6, 0),
         e_rf_nearest,
         {1, 2, 3, 4, 5, 6}},
        {"nearest A8L8 down",
         e_sf_A8L8,
         {1, 2, 3, 4, 5, 6, 7, 8},
         Bytes(2, 0),
         e_rf_nearest,
         {3, 4}},
        {"nearest 4 bytes",
         e_sf_FP32NormA,
         {1, 2, 3, 4, 5, 6, 7, 8},
         Bytes(4, 0),
         e_rf_nearest,
         {5, 6, 7, 8}},
        {"linear L8", e_sf_L8, {0, 100}, Bytes(3, 0), e_rf_linear, {25, 75, 100}},
        {"linear A8", e_sf_A8, {0, 100}, Bytes(3, 0), e_rf_linear, {25, 75, 100}},
        {"linear A8L8",
         e_sf_A8L8,
         {0, 100, 100, 0},
         Bytes(6, 0),
         e_rf_linear,
         {25, 75, 75, 25, 100, 0}},
        {"linear A8R8G8B8",
         e_sf_A8R8G8B8,
         {0, 0, 0, 0x11, 100, 200, 40, 0x22},
         Bytes(12, 0),
         e_rf_linear,
         {25, 50, 10, 21, 75, 150, 30, 30, 100, 200, 40, 0x22}},
        // Byte 3 of X8R8G8B8 stays as it was.
        {"linear X8R8G8B8",
         e_sf_X8R8G8B8,
         {0, 0, 0, 0x11, 100, 200, 40, 0x22},
         Bytes(12, 0xEE),
         e_rf_linear,
         {25, 50, 10, 0xEE, 75, 150, 30, 0xEE, 100, 200, 40, 0xEE}},
        {"linear A4R4G4B4", e_sf_A4R4G4B4, WordBytes({0x0000, 0xFFFF}), Bytes(6, 0), e_rf_linear,
         WordBytes({0x4444, 0xBBBB, 0xFFFF})},
        {"linear A1R5G5B5", e_sf_A1R5G5B5, WordBytes({0x0000, 0xFFFF}), Bytes(6, 0), e_rf_linear,
         WordBytes({0x2108, 0xDEF7, 0xFFFF})},
        {"linear FP32NormL", e_sf_FP32NormL, FloatBytes({0.0f, 1.0f}), Bytes(12, 0), e_rf_linear,
         FloatBytes({0.25f, 0.75f, 1.0f})},
        {"linear FP32NormA", e_sf_FP32NormA, FloatBytes({1.0f, 0.0f}), Bytes(12, 0), e_rf_linear,
         FloatBytes({0.75f, 0.25f, 0.0f})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto source = MakeSignal(c.format, c.source);
        // The sample count follows from the number of bytes: 12 bytes of a 4-byte format ask for 3
        // output samples.
        const auto destination = MakeSignal(c.format, c.destination);
        // Two conditions at once: the call returns true, and no check fires while it runs.
        EXPECT_TRUE(CheckMessages([&] { EXPECT_TRUE(Resample1D(*destination, *source, c.filter)); })
                        .empty());
        EXPECT_EQ(BytesOf(*destination), c.expected);
    }
}

TEST_F(SignalOperations, UnsupportedResamplingChangesNothing)
{
    // Two kinds of refusal. An unknown format or filter just returns false with no message, so the
    // return value is the only sign. Empty signals and differing sample sizes are reported as
    // well.
    const struct
    {
        std::string name;
        eSampleFormat destinationFormat;
        unsigned int destinationSamples;
        eSampleFormat sourceFormat;
        unsigned int sourceSamples;
        // Kept as a plain number so that a case can hold 2, a value the operation has no filter
        // for.
        unsigned int filter;
        Messages messages;
    } cases[] = {
        {"raw format", Raw(4), 3, Raw(4), 2, e_rf_linear, {}},
        {"unnamed layout",
         static_cast<eSampleFormat>(0x02000077),
         3,
         static_cast<eSampleFormat>(0x02000077),
         2,
         e_rf_linear,
         {}},
        {"float layout after the named ones",
         static_cast<eSampleFormat>(0x04001003),
         3,
         static_cast<eSampleFormat>(0x04001003),
         2,
         e_rf_linear,
         {}},
        {"filter 2", e_sf_L8, 3, e_sf_L8, 2, 2, {}},
        {"filter 2 nearest-able format", Raw(3), 3, Raw(3), 2, 2, {}},
        {"empty destination", e_sf_L8, 0, e_sf_L8, 2, e_rf_nearest, {"Destination is empty."}},
        {"empty source", e_sf_L8, 3, e_sf_L8, 0, e_rf_linear, {"Source is empty."}},
        {"sizes differ", e_sf_L8, 3, e_sf_A8L8, 2, e_rf_nearest, {"Sample-format mismatch."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto source = MakeSignal(
            c.sourceFormat,
            Bytes(c.sourceSamples * sample_formats::ExtractByteSize(c.sourceFormat), 0x11));
        // The 0x5C filler differs from the 0x11 of the source, so partial output cannot go
        // unnoticed.
        const Bytes before(
            c.destinationSamples * sample_formats::ExtractByteSize(c.destinationFormat), 0x5C);
        const auto destination = MakeSignal(c.destinationFormat, before);
        EXPECT_EQ(CheckMessages(
                      [&] {
                          EXPECT_FALSE(Resample1D(*destination, *source,
                                                  static_cast<eResampleFilter>(c.filter)));
                      }),
                  Asserted(c.messages));
        EXPECT_EQ(BytesOf(*destination), before);
    }

    // Formats of one size that differ are only reported.
    const auto l8 = MakeSignal(e_sf_L8, {0, 100});
    const auto a8 = MakeSignal(e_sf_A8, {0, 0, 0});
    EXPECT_EQ(CheckMessages([&] { EXPECT_TRUE(Resample1D(*a8, *l8, e_rf_linear)); }),
              Asserted({"Sample-format mismatch."}));
    EXPECT_EQ(BytesOf(*a8), (Bytes{25, 75, 100}));
}

TEST_F(SignalOperations, ResamplingFormsCheckTheirRanges)
{
    // Both signals must be made before the table, which keeps references to them.
    const auto argb = MakeSignal(e_sf_A8R8G8B8, Bytes(8, 0x11));
    const auto floats = MakeSignal(e_sf_FP32NormL, Bytes(8, 0x11));
    const Bytes before(12, 0x5C);
    // The last two arguments are the offset and the number of bytes or floats. The sum is tested
    // too: offset 2 with 3 bytes ends at 5 in a 4-byte sample and is blamed on the offset. A count
    // that is too large by itself gives both messages. The packed form wants 2-byte samples, so
    // the 4-byte format is refused.
    const struct
    {
        std::string name;
        const SignalBase& source;
        std::function<void(SignalBase&, const SignalBase&)> operation;
        Messages messages;
    } cases[] = {
        {"too many bytes",
         *argb,
         [](SignalBase& d, const SignalBase& s) { Resample1D_Linear_NBytes(d, s, 0, 5); },
         {"Num-bytes-per-sample out of range.", "Byte-offset out of range."}},
        {"bytes past the sample",
         *argb,
         [](SignalBase& d, const SignalBase& s) { Resample1D_Linear_NBytes(d, s, 2, 3); },
         {"Byte-offset out of range."}},
        {"too many floats",
         *floats,
         [](SignalBase& d, const SignalBase& s) { Resample1D_Linear_NFloats(d, s, 0, 2); },
         {"Num-components-per-sample out of range.", "Component-offset out of range."}},
        {"float past the sample",
         *floats,
         [](SignalBase& d, const SignalBase& s) { Resample1D_Linear_NFloats(d, s, 1, 1); },
         {"Component-offset out of range."}},
        {"packed of 4 bytes",
         *argb,
         [](SignalBase& d, const SignalBase& s)
         { Resample1D_Linear_PackedSample_UShort4444(d, s); },
         {"Invalid sample-format size."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Uses the source's own format, so the format check stays quiet and just the range
        // messages appear.
        const auto destination = MakeSignal(c.source.GetSampleFormat(), before);
        EXPECT_EQ(CheckMessages([&] { c.operation(*destination, c.source); }),
                  Asserted(c.messages));
        EXPECT_EQ(BytesOf(*destination), before);
    }

    // A run of bytes within the sample blends only those bytes.
    const auto source = MakeSignal(e_sf_A8R8G8B8, {0, 0, 0, 0, 40, 80, 120, 160});
    const auto destination = MakeSignal(e_sf_A8R8G8B8, Bytes(4, 0xEE));
    // Two samples to one puts the position at 0.5, halfway. Bytes 1 and 2 become half of 80 and
    // 120, while bytes 0 and 3 keep the 0xEE filler.
    Resample1D_Linear_NBytes(*destination, *source, 1, 2);
    EXPECT_EQ(BytesOf(*destination), (Bytes{0xEE, 40, 60, 0xEE}));
}

// ---- Flips -------------------------------------------------------------------------

TEST(SignalOperationsFlips, SamplesInReverseOrder)
{
    // Whole samples change places and the bytes inside each keep their order, so A8R8G8B8 bytes 17
    // to 20 move to the front as a group. The odd count of five leaves the middle sample in place.
    // One sample or none is valid and changes nothing.
    const struct
    {
        eSampleFormat format;
        Bytes before;
        Bytes after;
    } cases[] = {
        {e_sf_A8R8G8B8,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         {17, 18, 19, 20, 13, 14, 15, 16, 9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}},
        {e_sf_L8, {1, 2, 3, 4}, {4, 3, 2, 1}},
        {Raw(3), {1, 2, 3, 4, 5, 6}, {4, 5, 6, 1, 2, 3}},
        {e_sf_A8L8, {1, 2}, {1, 2}},
        {e_sf_L8, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.before.size());
        const auto signal = MakeSignal(c.format, c.before);
        // The empty case goes through here too, so it must pass without a report.
        EXPECT_TRUE(CheckMessages([&] { FlipSamples(*signal); }).empty());
        EXPECT_EQ(BytesOf(*signal), c.after);
    }

    // An image turns by 180 degrees.
    Image<Sample8> image(e_sf_L8, 2, 3);
    const Bytes rows{1, 2, 3, 4, 5, 6};
    std::memcpy(image.GetSamplesB(), rows.data(), rows.size());
    FlipSamples(image);
    EXPECT_EQ(BytesOf(image), (Bytes{6, 5, 4, 3, 2, 1}));
    // The rows 1 2 3 and 4 5 6 become 6 5 4 and 3 2 1. The sample in row 0, column 2 is therefore
    // 4; swapping just the rows would leave 6 there.
    EXPECT_EQ(*image.SampleB(0, 2), 4);
}

// ---- Colour fills ------------------------------------------------------------------

TEST(SignalOperationsFills, ComponentsOfEveryNamedFormat)
{
    using Fill = bool (*)(SignalBase&, unsigned char);
    // The 8-bit value is cut down to the width of the field, not rounded. Green 0x80 in A1R5G5B5
    // becomes 0x80 >> 3 = 16, placed in bits 5 to 9, so 0xFFFF turns into 0xFE1F. The other bits
    // of the word must survive, which is why many starting words are not zero.
    const struct
    {
        std::string name;
        eSampleFormat format;
        Bytes before;
        Fill fill;
        unsigned char value;
        Bytes after; // empty: not handled, nothing written
    } cases[] = {
        {"L8 luminance", e_sf_L8, {1, 2}, Fill_Luminance, 0x42, {0x42, 0x42}},
        {"A8L8 luminance", e_sf_A8L8, {1, 2}, Fill_Luminance, 0x42, {0x42, 2}},
        {"A8 alpha", e_sf_A8, {1, 2}, Fill_Alpha, 0x42, {0x42, 0x42}},
        {"A8L8 alpha", e_sf_A8L8, {1, 2}, Fill_Alpha, 0x42, {1, 0x42}},
        {"A8R8G8B8 alpha", e_sf_A8R8G8B8, {1, 2, 3, 4}, Fill_Alpha, 0x42, {1, 2, 3, 0x42}},
        {"A8R8G8B8 red", e_sf_A8R8G8B8, {1, 2, 3, 4}, Fill_Red, 0x42, {1, 2, 0x42, 4}},
        {"X8R8G8B8 green", e_sf_X8R8G8B8, {1, 2, 3, 4}, Fill_Green, 0x42, {1, 0x42, 3, 4}},
        {"X8R8G8B8 blue", e_sf_X8R8G8B8, {1, 2, 3, 4}, Fill_Blue, 0x42, {0x42, 2, 3, 4}},
        // A4R4G4B4: the top 4 bits of the value into the nibble.
        {"A4R4G4B4 alpha", e_sf_A4R4G4B4, WordBytes({0x0000}), Fill_Alpha, 0xF0,
         WordBytes({0xF000})},
        {"A4R4G4B4 red", e_sf_A4R4G4B4, WordBytes({0xF123}), Fill_Red, 0xAB, WordBytes({0xFA23})},
        {"A4R4G4B4 green", e_sf_A4R4G4B4, WordBytes({0xF123}), Fill_Green, 0x5C,
         WordBytes({0xF153})},
        {"A4R4G4B4 blue", e_sf_A4R4G4B4, WordBytes({0xF123}), Fill_Blue, 0x9F, WordBytes({0xF129})},
        // A1R5G5B5: the top bit for alpha, the top 5 bits for the colours.
        {"A1R5G5B5 alpha set", e_sf_A1R5G5B5, WordBytes({0x0000}), Fill_Alpha, 0x80,
         WordBytes({0x8000})},
        {"A1R5G5B5 alpha cleared", e_sf_A1R5G5B5, WordBytes({0xFFFF}), Fill_Alpha, 0x7F,
         WordBytes({0x7FFF})},
        {"A1R5G5B5 red", e_sf_A1R5G5B5, WordBytes({0x8000}), Fill_Red, 0xFF, WordBytes({0xFC00})},
        {"A1R5G5B5 green", e_sf_A1R5G5B5, WordBytes({0xFFFF}), Fill_Green, 0x80,
         WordBytes({0xFE1F})},
        {"A1R5G5B5 blue", e_sf_A1R5G5B5, WordBytes({0x0000}), Fill_Blue, 0x0F, WordBytes({0x0001})},
        {"L8 alpha", e_sf_L8, {1, 2}, Fill_Alpha, 0x42, {}},
        {"L8 red", e_sf_L8, {1, 2}, Fill_Red, 0x42, {}},
        {"A8 luminance", e_sf_A8, {1, 2}, Fill_Luminance, 0x42, {}},
        {"A8L8 blue", e_sf_A8L8, {1, 2}, Fill_Blue, 0x42, {}},
        {"X8R8G8B8 alpha", e_sf_X8R8G8B8, {1, 2, 3, 4}, Fill_Alpha, 0x42, {}},
        {"A8R8G8B8 luminance", e_sf_A8R8G8B8, {1, 2, 3, 4}, Fill_Luminance, 0x42, {}},
        {"raw red", Raw(4), {1, 2, 3, 4}, Fill_Red, 0x42, {}},
        {"float luminance", e_sf_FP32NormL, {1, 2, 3, 4}, Fill_Luminance, 0x42, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Two samples, so that every sample is seen to change.
        const auto signal = MakeSignal(c.format, Repeated(c.before, 2));
        // An empty expectation does two jobs: the fill must return false, and the signal must
        // still hold the starting bytes.
        const bool handled = !c.after.empty();
        EXPECT_EQ(c.fill(*signal, c.value), handled);
        EXPECT_EQ(BytesOf(*signal), Repeated(handled ? c.after : c.before, 2));
    }
}

TEST(SignalOperationsFills, ColoursOfThreeAndFourComponents)
{
    // Each component differs, so swapped channels would be caught. In memory A8R8G8B8 runs blue,
    // green, red, alpha and therefore reads 30 20 10 F0. In 5 bits, red, green and blue become 2,
    // 4 and 6, and alpha 0xF0 sets the single alpha bit.
    const color4b colour(0x10, 0x20, 0x30, 0xF0); // red, green, blue, alpha
    // Fill_RGB leaves alpha, or the spare fourth byte, as it was: 0x5ABC becomes 0x5123. Fill_ARGB
    // writes alpha as well and refuses formats without a full set of four components, X8R8G8B8
    // among them.
    const struct
    {
        std::string name;
        eSampleFormat format;
        Bytes before;
        bool (*fill)(SignalBase&, color4b);
        Bytes after; // empty: not handled
    } cases[] = {
        {"RGB into X8R8G8B8", e_sf_X8R8G8B8, {1, 2, 3, 4}, Fill_RGB, {0x30, 0x20, 0x10, 4}},
        {"RGB into A8R8G8B8", e_sf_A8R8G8B8, {1, 2, 3, 4}, Fill_RGB, {0x30, 0x20, 0x10, 4}},
        {"RGB into A4R4G4B4", e_sf_A4R4G4B4, WordBytes({0x5ABC}), Fill_RGB, WordBytes({0x5123})},
        {"RGB into A1R5G5B5", e_sf_A1R5G5B5, WordBytes({0x8000}), Fill_RGB,
         WordBytes({0x8000 | 2 << 10 | 4 << 5 | 6})},
        {"RGB into L8", e_sf_L8, {1}, Fill_RGB, {}},
        {"ARGB into A8R8G8B8", e_sf_A8R8G8B8, {1, 2, 3, 4}, Fill_ARGB, {0x30, 0x20, 0x10, 0xF0}},
        {"ARGB into A4R4G4B4", e_sf_A4R4G4B4, WordBytes({0x0ABC}), Fill_ARGB, WordBytes({0xF123})},
        {"ARGB into A1R5G5B5", e_sf_A1R5G5B5, WordBytes({0x7FFF}), Fill_ARGB,
         WordBytes({0x8000 | 2 << 10 | 4 << 5 | 6})},
        {"ARGB into X8R8G8B8", e_sf_X8R8G8B8, {1, 2, 3, 4}, Fill_ARGB, {}},
        {"ARGB into A8L8", e_sf_A8L8, {1, 2}, Fill_ARGB, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Three samples, so a fill that stops early or handles just the first one fails.
        const auto signal = MakeSignal(c.format, Repeated(c.before, 3));
        const bool handled = !c.after.empty();
        EXPECT_EQ(c.fill(*signal, colour), handled);
        EXPECT_EQ(BytesOf(*signal), Repeated(handled ? c.after : c.before, 3));
    }
}

// ---- Gradients ---------------------------------------------------------------------

TEST_F(SignalOperations, GradientsStopOneStepShortOfTheEndColour)
{
    // The colour at index i is from + (to - from) * (i - start) / (end - start + 1), cut down to a
    // byte. Over samples 0 to 3 the fractions are 0, 1/4, 1/2 and 3/4, giving 0, 63, 127 and 191;
    // 255 is not reached. The packed format keeps the top 4 bits of those bytes: 0, 3, 7 and B.
    const struct
    {
        std::string name;
        eSampleFormat format;
        unsigned int numSamples;
        color4f from, to;
        // Both ends are inclusive, so equal indices mean one sample, which gets the start colour.
        unsigned int start, end;
        // Samples outside the range must still read 0xEE. In X8R8G8B8 the fourth byte is written
        // along with the colours, unlike in the fills above.
        Bytes expected; // over a signal filled with 0xEE
    } cases[] = {
        {"A8R8G8B8",
         e_sf_A8R8G8B8,
         4,
         color4f::ZERO,
         color4f::ONE,
         0,
         3,
         {0, 0, 0, 0, 63, 63, 63, 63, 127, 127, 127, 127, 191, 191, 191, 191}},
        {"part of A8R8G8B8",
         e_sf_A8R8G8B8,
         4,
         color4f(1, 0, 0, 1),
         color4f(0, 0, 1, 1),
         1,
         2,
         {0xEE, 0xEE, 0xEE, 0xEE, 0, 0, 255, 255, 127, 0, 127, 255, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"one sample",
         e_sf_A8R8G8B8,
         3,
         color4f(0.5f, 0.25f, 1, 0),
         color4f::ZERO,
         2,
         2,
         {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 255, 63, 127, 0}},
        {"L8 through a transfer",
         e_sf_L8,
         5,
         color4f::ZERO,
         color4f::ONE,
         1,
         4,
         {0xEE, 0, 63, 127, 191}},
        {"A4R4G4B4 through a transfer", e_sf_A4R4G4B4, 4, color4f::ZERO, color4f::ONE, 0, 3,
         WordBytes({0x0000, 0x3333, 0x7777, 0xBBBB})},
        {"X8R8G8B8 through a copy",
         e_sf_X8R8G8B8,
         2,
         color4f::ZERO,
         color4f::ONE,
         0,
         1,
         {0, 0, 0, 0, 127, 127, 127, 127}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto signal = MakeSignal(
            c.format, Bytes(c.numSamples * sample_formats::ExtractByteSize(c.format), 0xEE));
        EXPECT_TRUE(
            CheckMessages([&] { EXPECT_TRUE(GradientFill(*signal, c.from, c.to, c.start, c.end)); })
                .empty());
        EXPECT_EQ(BytesOf(*signal), c.expected);
    }
}

TEST_F(SignalOperations, GradientsThatCannotBeWritten)
{
    // Formats the gradient cannot be converted to are refused with a plain false and no message;
    // bad indices are reported. As the end is inclusive, 3 is the last valid index for four
    // samples. An empty signal has no valid index, so even 0 fails for both ends.
    const struct
    {
        std::string name;
        eSampleFormat format;
        unsigned int numSamples;
        unsigned int start, end;
        Messages messages;
    } cases[] = {
        {"no transfer from A8R8G8B8", Raw(4), 4, 0, 3, {}},
        {"float format", e_sf_FP32NormL, 4, 0, 3, {}},
        {"raw 2-byte format", Raw(2), 4, 0, 3, {}},
        {"empty",
         e_sf_A8R8G8B8,
         0,
         0,
         0,
         {"Signal is empty.", "Start-index out of range.", "End-index out of range."}},
        {"start", e_sf_A8R8G8B8, 4, 4, 4, {"Start-index out of range.", "End-index out of range."}},
        {"end", e_sf_A8R8G8B8, 4, 0, 4, {"End-index out of range."}},
        {"order", e_sf_A8R8G8B8, 4, 2, 1, {"End-index preceds start-index."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes before(c.numSamples * sample_formats::ExtractByteSize(c.format), 0xEE);
        const auto signal = MakeSignal(c.format, before);
        EXPECT_EQ(CheckMessages(
                      [&] {
                          EXPECT_FALSE(
                              GradientFill(*signal, color4f::ZERO, color4f::ONE, c.start, c.end));
                      }),
                  Asserted(c.messages));
        // A refused gradient must leave no partly written range behind.
        EXPECT_EQ(BytesOf(*signal), before);
    }
}

// ---- Thresholds --------------------------------------------------------------------

TEST(SignalOperationsThresholds, FiltersOnOneByteOfEverySample)
{
    // A8L8 samples with luminance 9, 10, 11, 0, 255 and alpha 10 each.
    const Bytes before{9, 10, 10, 10, 11, 10, 0, 10, 255, 10};
    // A byte is compared with the threshold 10 and may be below, equal or above. The high pass
    // replaces equal with 5 and below with 0 and keeps the rest; the low pass replaces equal with
    // 5 and above with 7. Segmentation replaces all three outcomes, its last arguments being the
    // values for below, equal and above. Luminance 9, 10 and 11 sit on either side of the limit to
    // catch a wrong comparison.
    const struct
    {
        std::string name;
        std::function<void(SignalBase&)> filter;
        Bytes after;
    } cases[] = {
        {"high pass",
         [](SignalBase& s) { HighPassFilter(s, 0, 10, 5, 0); },
         {0, 10, 5, 10, 11, 10, 0, 10, 255, 10}},
        {"low pass",
         [](SignalBase& s) { LowPassFilter(s, 0, 10, 5, 7); },
         {9, 10, 5, 10, 7, 10, 0, 10, 7, 10}},
        {"segmentation",
         [](SignalBase& s) { ThresholdSegmentation(s, 0, 10, 1, 2, 3); },
         {1, 10, 2, 10, 3, 10, 1, 10, 3, 10}},
        {"segmentation of the alpha",
         [](SignalBase& s) { ThresholdSegmentation(s, 1, 10, 1, 2, 3); },
         {9, 2, 10, 2, 11, 2, 0, 2, 255, 2}},
        {"segmentation of both bytes",
         [](SignalBase& s) { ThresholdSegmentationNBytes(s, 0, 2, 10, 1, 2, 3); },
         {1, 2, 2, 2, 3, 2, 1, 2, 3, 2}},
        {"no bytes", [](SignalBase& s) { ThresholdSegmentationNBytes(s, 1, 0, 10, 1, 2, 3); },
         before},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto signal = MakeSignal(e_sf_A8L8, before);
        EXPECT_TRUE(CheckMessages([&] { c.filter(*signal); }).empty());
        EXPECT_EQ(BytesOf(*signal), c.after);
    }

    const auto argb = MakeSignal(e_sf_A8R8G8B8, {0, 5, 255, 7, 1, 0, 0, 0});
    // Threshold 0 with 0, 0 and 255 turns each nonzero byte among the first three into 255. The
    // fourth byte, 7, is outside the count and stays.
    ThresholdSegmentationNBytes(*argb, 0, 3, 0, 0, 0, 255);
    EXPECT_EQ(BytesOf(*argb), (Bytes{0, 255, 255, 7, 255, 0, 0, 0}));
}

TEST(SignalOperationsThresholds, CheckedOffsets)
{
    // Samples have 2 bytes, so offset 2 is already out of range. When offset 1 and count 2 overrun
    // the sample together, the count is blamed here, whereas the resampling forms blame the
    // offset.
    const struct
    {
        std::string name;
        std::function<void(SignalBase&)> filter;
        Messages messages;
    } cases[] = {
        {"high pass",
         [](SignalBase& s) { HighPassFilter(s, 2, 10, 5, 0); },
         {"Byte-offset out of range."}},
        {"low pass",
         [](SignalBase& s) { LowPassFilter(s, 2, 10, 5, 0); },
         {"Byte-offset out of range."}},
        {"segmentation",
         [](SignalBase& s) { ThresholdSegmentation(s, 9, 10, 5, 0, 1); },
         {"Byte-offset out of range."}},
        {"n bytes offset",
         [](SignalBase& s) { ThresholdSegmentationNBytes(s, 2, 1, 0, 0, 0, 1); },
         {"Byte-offset out of range.", "Num-bytes-per-sample out of range."}},
        {"n bytes count",
         [](SignalBase& s) { ThresholdSegmentationNBytes(s, 1, 2, 0, 0, 0, 1); },
         {"Num-bytes-per-sample out of range."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes before{1, 2, 3, 4};
        const auto signal = MakeSignal(e_sf_A8L8, before);
        EXPECT_EQ(CheckMessages([&] { c.filter(*signal); }), Asserted(c.messages));
        // A bad offset must stop the filter altogether, since writing past a sample would land in
        // the next one.
        EXPECT_EQ(BytesOf(*signal), before);
    }
}

TEST(SignalOperationsThresholds, BrightnessIntoAlphaAndAWhiteMask)
{
    const auto argb = MakeSignal(e_sf_A8R8G8B8, {0, 255, 0, 7, 0, 0, 0, 200, 10, 20, 30, 1});
    // Alpha becomes the brightness of the colour, and then each nonzero colour byte becomes 255.
    // The results fit the usual weights of 0.299 red, 0.587 green and 0.114 blue, rounded: pure
    // green gives 150, and 10, 20, 30 gives 21.85, so 22. Brightness has to be taken first; after
    // the mask step the last sample would give 255. The old alpha plays no part: the black sample
    // goes from 200 to 0.
    ProcessSamples_BGRToA_ThresholdBGR(*argb);
    EXPECT_EQ(BytesOf(*argb), (Bytes{0, 255, 0, 150, 0, 0, 0, 0, 255, 255, 255, 22}));

    // Bytes after the fourth are left alone.
    const auto wide = MakeSignal(Raw(6), {0, 0, 255, 9, 0, 3});
    // Red alone at 255 gives 76.2, stored as 76 in the fourth byte, which confirms that the third
    // byte is the one weighted as red.
    ProcessSamples_BGRToA_ThresholdBGR(*wide);
    EXPECT_EQ(BytesOf(*wide), (Bytes{0, 0, 255, 76, 0, 3}));

    // Three bytes leave no room for alpha. The call then does nothing and reports nothing, so a
    // caller gets no sign that the samples were skipped.
    const auto small = MakeSignal(Raw(3), {0, 255, 7});
    EXPECT_TRUE(CheckMessages([&] { ProcessSamples_BGRToA_ThresholdBGR(*small); }).empty());
    EXPECT_EQ(BytesOf(*small), (Bytes{0, 255, 7}));
}

} // namespace
} // namespace quillomard
