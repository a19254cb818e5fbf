/*
 * Tests the sample container Signal<T>, the adapter that puts the same SignalBase interface over a
 * caller's memory, and a few Image cases where they share that base. Byte size ties the tests
 * together: a format is accepted by its size, and block lengths and sample addresses are multiples
 * of it. Expected diagnostics are collected by running a callable through CheckMessages and
 * comparing the texts, while refused requests are caught as exceptions. After either kind of
 * failure the tests also look at the state the container is left in.
 */
#include "basetools/constructs.h"
#include "basetools/exception.h"
#include "basetools/memory.h"
#include "checkmessages.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/signalbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace quillomard
{
namespace
{

using testing_support::Asserted;
using testing_support::CheckMessages;

// Makes a format that carries just a byte size, for sizes such as 6 or 12 where the tests use no
// named format. The cast is needed because the result need not be a named enumerator.
eSampleFormat Raw(unsigned int byteSize)
{
    return static_cast<eSampleFormat>(sample_formats::UnknownSampleFormat(byteSize));
}

// T must be exactly byteSize bytes with no padding. For Sample24 five samples take 15 bytes and
// sample 4 starts at offset 12; a T padded to 4 bytes would put it at 16.
template <typename T>
void ExpectStorageClass(unsigned int byteSize)
{
    // The calls share these lines, so the trace is what tells a reader which size failed.
    SCOPED_TRACE(byteSize);
    Signal<T> signal(Raw(byteSize), 5);
    EXPECT_EQ(signal.GetSampleByteSize(), byteSize);
    EXPECT_EQ(signal.GetSampleFormat(), Raw(byteSize));
    EXPECT_EQ(signal.GetNumSamples(), 5u);
    EXPECT_EQ(signal.GetTotalByteSize(), 5 * byteSize);
    // Stops this helper before the pointer arithmetic and memset below touch a null block. The
    // calling test still goes on to the next size.
    ASSERT_NE(signal.GetSamplesB(), nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&signal.Sample(4)),
              signal.GetSamplesB() + 4 * byteSize);
    EXPECT_EQ(signal.SampleB(3), signal.GetSamplesB() + 3 * byteSize);
    std::memset(signal.GetSamplesB(), 0xA5, signal.GetTotalByteSize()); // all of it is ours
}

TEST(Signal, EveryStorageClassHoldsPackedSamplesOfItsSize)
{
    ExpectStorageClass<Sample8>(1);
    ExpectStorageClass<Sample16>(2);
    ExpectStorageClass<Sample24>(3);
    ExpectStorageClass<Sample32>(4);
    ExpectStorageClass<Sample48>(6);
    ExpectStorageClass<Sample64>(8);
    ExpectStorageClass<Sample96>(12);
    ExpectStorageClass<Sample128>(16);

    // Zero samples means no block at all, so callers can expect null from both accessors.
    const Signal<Sample32> empty(e_sf_A8R8G8B8, 0);
    EXPECT_EQ(empty.GetNumSamples(), 0u);
    EXPECT_EQ(empty.GetTotalByteSize(), 0u);
    EXPECT_EQ(empty.GetSamplesB(), nullptr);
    EXPECT_EQ(empty.GetSamples(), nullptr);
}

TEST(Signal, FormatsAreValidByByteSizeOnly)
{
    // Validity depends on the 4-byte sample size, not on stored samples, so an empty signal is
    // enough.
    const Signal<Sample32> signal(e_sf_A8R8G8B8, 0);
    const struct
    {
        // Kept as a plain integer because the table mixes enumerators with raw values. 0x04000000
        // and 0x04ABCDEF are both accepted, so the low 24 bits play no part, while 0x03000000 is
        // rejected.
        unsigned int format;
        bool valid;
    } cases[] = {
        {e_sf_X8R8G8B8, true},
        {e_sf_A8R8G8B8, true},
        {e_sf_FP32NormL, true},
        {e_sf_FP32NormA, true},
        {0x04000000, true},
        {0x04ABCDEF, true},
        {e_sf_L8, false},
        {e_sf_A8, false},
        {e_sf_A8L8, false},
        {e_sf_A4R4G4B4, false},
        {e_sf_A1R5G5B5, false},
        {0x03000000, false},
        {0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(signal.IsValidSampleFormat(static_cast<eSampleFormat>(c.format)), c.valid);
    }
}

TEST(Signal, SettingAFormatOfAnotherSizeIsAsserted)
{
    EXPECT_EQ(CheckMessages(
                  []
                  {
                      // A 4-byte format on 3-byte samples gives one message, and construction
                      // still completes.
                      Signal<Sample24> signal(e_sf_A8R8G8B8, 0);
                      EXPECT_EQ(signal.GetSampleFormat(), e_sf_A8R8G8B8); // stored after the check
                  }),
              Asserted({"Setting invalid sample-format."}));
    EXPECT_EQ(CheckMessages(
                  []
                  {
                      Signal<Sample24> signal(Raw(3), 2);
                      signal.SetSampleFormat(Raw(3));
                  }),
              std::vector<std::string>{});

    // Relabelling within the size changes nothing but the format.
    Signal<Sample32> signal(e_sf_A8R8G8B8, 2);
    // Holding the old address shows that relabelling neither reallocates nor moves the samples.
    unsigned char* const block = signal.GetSamplesB();
    std::memcpy(block, "abcdefgh", 8);
    signal.SetSampleFormat(e_sf_FP32NormL);
    EXPECT_EQ(signal.GetSampleFormat(), e_sf_FP32NormL);
    EXPECT_EQ(signal.GetSamplesB(), block);
    EXPECT_EQ(std::memcmp(block, "abcdefgh", 8), 0);
}

TEST(Signal, ReservationKeepsAnUnchangedCountAndReplacesAnyOther)
{
    Signal<Sample8> signal(e_sf_L8, 10);
    unsigned char* const block = signal.GetSamplesB();
    std::memcpy(block, "0123456789", 10);

    signal.ReserveSampleStorage(10);
    EXPECT_EQ(signal.GetSamplesB(), block);
    EXPECT_EQ(std::memcmp(signal.GetSamplesB(), "0123456789", 10), 0);

    // One sample more discards the old contents instead of copying them. The address is not
    // compared, since an allocator may hand the same one back; the eleven zero bytes prove the
    // replacement.
    signal.ReserveSampleStorage(11);
    EXPECT_EQ(signal.GetNumSamples(), 11u);
    EXPECT_EQ(signal.GetTotalByteSize(), 11u);
    ASSERT_NE(signal.GetSamplesB(), nullptr);
    // New storage starts zeroed, never with old heap contents.
    EXPECT_EQ(std::count(signal.GetSamplesB(), signal.GetSamplesB() + 11, 0), 11);

    signal.ReserveSampleStorage(0);
    EXPECT_EQ(signal.GetNumSamples(), 0u);
    EXPECT_EQ(signal.GetTotalByteSize(), 0u);
    EXPECT_EQ(signal.GetSamplesB(), nullptr);

    // Releasing drops block and count but keeps the format, so the signal can be reserved again.
    signal.ReserveSampleStorage(3);
    signal.ReleaseSampleStorage();
    EXPECT_EQ(signal.GetNumSamples(), 0u);
    EXPECT_EQ(signal.GetSamplesB(), nullptr);
    EXPECT_EQ(signal.GetSampleFormat(), e_sf_L8);
}

TEST(Signal, ComparisonsLookAtOneProperty)
{
    // The counts are chosen so that properties agree one at a time: 8 x 1 and 2 x 4 are both 8
    // bytes, l8 and xrgb both hold 8 samples, and argb and xrgb share a sample size but not a
    // format.
    const Signal<Sample8> l8(e_sf_L8, 8);
    const Signal<Sample32> argb(e_sf_A8R8G8B8, 2);
    const Signal<Sample32> xrgb(e_sf_X8R8G8B8, 8);
    EXPECT_TRUE(l8.CheckTotalByteSizeMatch(argb));
    EXPECT_FALSE(l8.CheckDimensionMatch(argb));
    EXPECT_FALSE(l8.CheckSampleByteSizeMatch(argb));
    EXPECT_FALSE(l8.CheckSampleFormatMatch(argb));
    EXPECT_TRUE(l8.CheckDimensionMatch(xrgb));
    EXPECT_TRUE(argb.CheckSampleByteSizeMatch(xrgb));
    EXPECT_FALSE(argb.CheckSampleFormatMatch(xrgb));
    EXPECT_TRUE(argb.CheckSampleFormatMatch(argb));
}

TEST(Signal, ElementAccessIsRangeCheckedInTheDebugVariant)
{
    Signal<Sample16> empty(e_sf_A8L8, 0);
    // Index 0 of an empty signal trips two separate checks, and their messages are expected in
    // this order.
    EXPECT_EQ(CheckMessages([&] { EXPECT_EQ(empty.SampleB(0), nullptr); }),
              Asserted({"Accessing 0-size signal.", "Sample-index out of range."}));

    Signal<Sample16> signal(e_sf_A8L8, 3);
    const Signal<Sample16>& constant = signal;
    EXPECT_EQ(CheckMessages(
                  [&]
                  {
                      // The index counts samples, not bytes: sample 2 of a 2-byte format lies at
                      // byte 4.
                      EXPECT_EQ(signal.SampleB(2), signal.GetSamplesB() + 4);
                      EXPECT_EQ(&constant.Sample(2), signal.GetSamples() + 2);
                  }),
              std::vector<std::string>{});
    // Index 3 is the first one past three samples, so this pins the boundary itself.
    EXPECT_EQ(CheckMessages([&] { static_cast<void>(constant.SampleB(3)); }),
              Asserted({"Sample-index out of range."}));
    EXPECT_EQ(CheckMessages([&] { static_cast<void>(&signal.Sample(7)); }),
              Asserted({"Sample-index out of range."}));
}

TEST(SignalAdapter, ViewsCallerMemoryAndNeverManagesIt)
{
    unsigned char block[12] = {};
    // There is no sample type here, so the sample size comes from the format alone.
    SignalBaseFromExternalStorageAdapter view(e_sf_A8R8G8B8);
    EXPECT_EQ(view.GetSampleByteSize(), 4u);
    EXPECT_EQ(view.GetSampleFormat(), e_sf_A8R8G8B8);
    EXPECT_EQ(view.GetSamplesB(), nullptr);

    view.SetExternalStorage(block, 3);
    EXPECT_EQ(view.GetSamplesB(), block);
    EXPECT_EQ(view.GetNumSamples(), 3u);
    EXPECT_EQ(view.GetTotalByteSize(), 12u);
    EXPECT_EQ(view.SampleB(2), block + 8);

    // Releasing through the view leaves the pointer in place, because the block belongs to the
    // caller.
    view.ReleaseSampleStorage();
    EXPECT_EQ(view.GetSamplesB(), block);
    try
    {
        // The call is made through the base, as code that knows nothing of the adapter would make
        // it.
        SignalBase& signal = view;
        signal.ReserveSampleStorage(3); // even an unchanged count
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidUsageException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Cannot manage external storage through SignalBase adapter.");
        EXPECT_TRUE(e.ContainsFileLine());
    }
    EXPECT_EQ(view.GetSamplesB(), block);
    EXPECT_EQ(view.GetNumSamples(), 3u);

    view.SetSampleFormat(e_sf_FP32NormA); // relabelling within the size
    EXPECT_EQ(view.GetSampleFormat(), e_sf_FP32NormA);

    view.SetExternalStorage(block + 4, 2); // a new view forgets the old one
    EXPECT_EQ(view.GetSamplesB(), block + 4);
    // A null block overrides the count: the 5 is dropped and the view becomes empty.
    view.SetExternalStorage(nullptr, 5);
    EXPECT_EQ(view.GetSamplesB(), nullptr);
    EXPECT_EQ(view.GetNumSamples(), 0u);
    EXPECT_EQ(view.GetTotalByteSize(), 0u);
    // Destroying the view never frees the stack block (the sanitizer would say so).
}

TEST(SignalAdapter, InvalidArgumentsAreAsserted)
{
    unsigned char block[4] = {};
    SignalBaseFromExternalStorageAdapter view(e_sf_L8);
    // A real block with zero samples is a contradictory pair, so it is reported and the pointer is
    // not kept.
    EXPECT_EQ(CheckMessages([&] { view.SetExternalStorage(block, 0); }),
              Asserted({"Invalid argument combination passed to SignalBase adapter."}));
    // A view of no samples holds no block.
    EXPECT_EQ(view.GetNumSamples(), 0u);
    EXPECT_EQ(view.GetSamplesB(), nullptr);

    EXPECT_EQ(CheckMessages(
                  []
                  {
                      SignalBaseFromExternalStorageAdapter sizeless(e_sf_none);
                      EXPECT_EQ(sizeless.GetSampleByteSize(), 0u);
                  }),
              Asserted({"Invalid sample-byte-size."}));
}

TEST(Signal, OwnersDeleteThroughTheBaseOnce)
{
    // Both objects are held as SignalBase, so deletion has to reach the derived type. One is
    // deleted explicitly, which must leave its owner null; the other goes when its owner leaves
    // scope.
    AutoPtr<SignalBase> signal(new Signal<Sample48>(Raw(6), 4));
    AutoPtr<SignalBase> image(new Image<Sample24>(Raw(3), 2, 2));
    EXPECT_EQ(image->GetTotalByteSize(), 12u);
    signal.Delete();
    EXPECT_TRUE(!signal);
}

// Sizes come from files: a request beyond 32 bits is refused in every variant
// and leaves the container as it was.
TEST(Signal, OversizedRequestsAreRefused)
{
    Signal<Sample32> signal(e_sf_A8R8G8B8, 2);
    unsigned char* const block = signal.GetSamplesB();
    try
    {
        // 0x40000000 samples of 4 bytes is 4294967296, one more than 32 bits can hold. Unchecked,
        // the product would wrap to 0 and look like an empty request.
        signal.ReserveSampleStorage(0x40000000);
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidUsageException& e)
    {
        EXPECT_EQ(e.GetMessage(),
                  "Sample storage of 1073741824 samples of 4 bytes exceeds 4294967295 bytes.");
    }
    EXPECT_EQ(signal.GetSamplesB(), block);
    EXPECT_EQ(signal.GetNumSamples(), 2u);

    EXPECT_THROW(Signal<Sample128>(Raw(16), 0x10000000), InvalidUsageException);
    // 0x55555556 x 3 is 4294967298, which would wrap to 2. One sample fewer gives exactly
    // 4294967295.
    EXPECT_THROW(Signal<Sample24>(Raw(3), 0x55555556), InvalidUsageException);

    unsigned char caller[8] = {};
    SignalBaseFromExternalStorageAdapter view(e_sf_A8L8);
    view.SetExternalStorage(caller, 4);
    // The view obeys the same limit, 0x80000000 x 2, and must keep its earlier block and count
    // when refused.
    EXPECT_THROW(view.SetExternalStorage(caller, 0x80000000), InvalidUsageException);
    EXPECT_EQ(view.GetSamplesB(), caller);
    EXPECT_EQ(view.GetNumSamples(), 4u);
}

#if !defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator ends the process instead of failing an allocation.
TEST(Signal, FailedAllocationLeavesTheContainerEmpty)
{
    // The body runs in a child process, so the lowered memory limit cannot affect other tests.
    // Exit code 0 is success, 2 a failed setup, 3 no exception and 4 a container that was not
    // emptied.
    EXPECT_EXIT(
        {
            const NewThrowsExceptionSentry sentry;
            long pages = 0;
            if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
            {
                // The first field is the total program size in pages. The limit becomes that size
                // plus 64 MiB, enough for small allocations but not for the large one.
                if (std::fscanf(statm, "%ld", &pages) != 1)
                    pages = 0;
                std::fclose(statm);
            }
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * 4096 + (64 << 20);
            if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
                std::_Exit(2);
            Image<Sample32> image(e_sf_A8R8G8B8, 2, 3);
            try
            {
                // 16384 x 16384 x 4 bytes stays below the 32-bit limit, so the failure comes from
                // the allocation and not from the size check.
                image.ReserveSampleStorage(16384, 16384); // 1 GiB
            }
            catch (const NoMemoryException&)
            {
                // Unlike a refused size, a failed allocation does not keep the old 2 x 3 image.
                // Sizes and pointer must be cleared together, or a non-zero count would describe a
                // null block.
                const bool empty = image.GetNumRows() == 0 && image.GetNumColumns() == 0 &&
                                   image.GetRowByteSize() == 0 && image.GetNumSamples() == 0 &&
                                   image.GetTotalByteSize() == 0 && image.GetSamplesB() == nullptr;
                std::_Exit(empty ? 0 : 4);
            }
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}
#endif

} // namespace
} // namespace quillomard
