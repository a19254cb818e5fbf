/*
 * Checks the stream operators <= and >=, the byte-block functions and the byte flips by comparing
 * exact bytes and the values read back, in little-endian and big-endian order. Single values go
 * through ExpectBothOrders into ExpectEncoding, while strings, blocks and damaged input have tests
 * of their own. The byte order is state held outside the streams, one setting for output and one
 * for input. Tests change it through sentries that restore it at the end of a scope, or in one
 * case through setters undone by hand. A test that left it changed would break the byte
 * expectations of tests run later in the same process.
 */
#include "basetools/serialization.h"

#include "basetools/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using Bytes = std::vector<unsigned char>;
using serializer_parameters::InputStreamByteOrderSentry;
using serializer_parameters::OutputStreamByteOrderSentry;

// str() yields the whole buffer whatever the read position, so the result still holds bytes that
// were already read from the stream.
Bytes BytesOf(const std::stringstream& stream)
{
    const std::string s = stream.str();
    return Bytes(s.begin(), s.end());
}

std::stringstream StreamOf(const Bytes& bytes)
{
    return std::stringstream(std::string(bytes.begin(), bytes.end()));
}

// Writes the value in the given order, checks the bytes, reads them back in the
// same order and checks the value.
template <typename T>
void ExpectEncoding(T value, bool bigEndian, const Bytes& expected)
{
    // The trace names the order in failure messages, since one caller runs this helper twice with
    // the same value.
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    std::stringstream out;
    {
        // The inner scope ends the sentry before the checks, so the order is already restored if
        // the assertion below returns early.
        OutputStreamByteOrderSentry order(bigEndian);
        out <= value;
    }
    // A failed ASSERT leaves only this helper. The calling test goes on with its next value.
    ASSERT_TRUE(out.good());
    EXPECT_EQ(BytesOf(out), expected);

    // Reading starts from the expected bytes and not from those just written, so a mistake made
    // alike in writing and reading cannot cancel itself out.
    std::stringstream in = StreamOf(expected);
    T read{};
    {
        InputStreamByteOrderSentry order(bigEndian);
        in >= read;
    }
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(read, value);
}

// Takes the little-endian bytes and derives the big-endian ones by reversing them: {0x02, 0x01}
// becomes {0x01, 0x02}. That holds for a single number only, not for a string or several values in
// a row.
template <typename T>
void ExpectBothOrders(T value, const Bytes& littleEndian)
{
    ExpectEncoding(value, false, littleEndian);
    ExpectEncoding(value, true, Bytes(littleEndian.rbegin(), littleEndian.rend()));
}

TEST(Serialization, StartsInTheMachineOrder)
{
    // The tests need a little-endian machine: the bytes expected without a sentry, and the cases
    // expecting reversed blocks, rest on it.
    EXPECT_FALSE(serializer_parameters::IsMachineBigEndian());
    EXPECT_FALSE(serializer_parameters::IsOutputStreamByteOrderBigEndian());
    EXPECT_FALSE(serializer_parameters::IsInputStreamByteOrderBigEndian());

    std::stringstream stream;
    // The literal is an int, so four bytes are written, the lowest one, 0x0D, first.
    stream <= 0x0A0B0C0D;
    EXPECT_EQ(BytesOf(stream), (Bytes{0x0D, 0x0C, 0x0B, 0x0A}));
    int read = 0;
    stream >= read;
    EXPECT_EQ(read, 0x0A0B0C0D);
}

TEST(Serialization, EveryTypeHasItsFixedWidthInBothOrders)
{
    // The explicit template argument picks the type under test. Without it a literal such as -2
    // would be deduced as int and the short and long operators would not be reached.
    ExpectBothOrders<unsigned char>(0xAB, {0xAB});
    ExpectBothOrders<char>('q', {'q'});
    ExpectBothOrders<unsigned short>(0x0102, {0x02, 0x01});
    // -2 is 0xFFFE in 16 bits, hence 0xFE before 0xFF. The int and long cases extend it with
    // further 0xFF bytes.
    ExpectBothOrders<short>(-2, {0xFE, 0xFF});
    ExpectBothOrders<unsigned int>(0xA1B2C3D4u, {0xD4, 0xC3, 0xB2, 0xA1});
    ExpectBothOrders<int>(-2, {0xFE, 0xFF, 0xFF, 0xFF});
    ExpectBothOrders<int>(INT_MIN, {0x00, 0x00, 0x00, 0x80});
    // The long types keep 4 bytes although the platform's long is wider.
    ExpectBothOrders<unsigned long>(0xA1B2C3D4ul, {0xD4, 0xC3, 0xB2, 0xA1});
    ExpectBothOrders<long>(-2, {0xFE, 0xFF, 0xFF, 0xFF});
    // The two ends of the signed 32-bit range are still accepted. The values one step further out
    // are tested below to fail.
    ExpectBothOrders<long>(INT32_MIN, {0x00, 0x00, 0x00, 0x80});
    ExpectBothOrders<long>(INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F});
    // 1.0f has the bit pattern 0x3F800000 and -2.5f has 0xC0200000, in both cases with the sign
    // and exponent in the last byte written.
    ExpectBothOrders<float>(1.0f, {0x00, 0x00, 0x80, 0x3F});
    ExpectBothOrders<float>(-2.5f, {0x00, 0x00, 0x20, 0xC0});
    ExpectBothOrders<double>(1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
}

TEST(Serialization, BigEndianWritesMostSignificantByteFirstForSignedAndUnsigned)
{
    ExpectEncoding<unsigned int>(0x11223344u, true, {0x11, 0x22, 0x33, 0x44});
    ExpectEncoding<int>(0x11223344, true, {0x11, 0x22, 0x33, 0x44});
    ExpectEncoding<unsigned int>(0xF1223344u, true, {0xF1, 0x22, 0x33, 0x44});
    // With the top bit set the int is negative. Its bytes must match those of the unsigned value
    // above, with no trace of the sign in the lower bytes.
    ExpectEncoding<int>(static_cast<int>(0xF1223344u), true, {0xF1, 0x22, 0x33, 0x44});
}

TEST(Serialization, WritingNeverChangesTheCallersValue)
{
    // Big-endian forces a reversal on this machine, so a writer that reversed the caller's
    // variable in place would be caught. In machine order such a mistake would not show.
    OutputStreamByteOrderSentry order(true);
    std::stringstream stream;
    const double d = 1.5;
    unsigned short u = 0x0102;
    // The chain groups from the left as (stream <= d) <= u, so it needs each write to return the
    // stream.
    stream <= d <= u;
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(u, 0x0102);
}

TEST(Serialization, LongsReadBackSignExtendedAndUnsignedLongsZeroExtended)
{
    // The same four bytes come twice. As a long they give -2, as an unsigned long 4294967294,
    // which shows how the upper four bytes of the 8-byte variables are filled.
    std::stringstream in = StreamOf({0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF});
    long l = 0;
    unsigned long ul = 0;
    in >= l >= ul;
    EXPECT_EQ(l, -2);
    EXPECT_EQ(ul, 0xFFFFFFFEul);
}

TEST(Serialization, LongsOutsideThirtyTwoBitsFailTheStreamAndWriteNothing)
{
    // long{INT32_MAX} widens before the addition. Adding 1 to the plain int constant would
    // overflow.
    const long longs[] = {long{INT32_MAX} + 1, long{INT32_MIN} - 1, LONG_MAX, LONG_MIN};
    for (long value : longs)
    {
        // Each value needs its own stream, because a stream that has failed once stays failed and
        // would make the later checks pass by themselves.
        std::stringstream stream;
        stream <= value;
        EXPECT_TRUE(stream.fail()) << value;
        EXPECT_TRUE(stream.str().empty()) << value;
    }
    std::stringstream stream;
    // 0x100000000 is 2 to the power of 32, the first unsigned value that no longer fits in four
    // bytes. Cutting it would have stored 0.
    stream <= 0x100000000ul;
    EXPECT_TRUE(stream.fail());
    EXPECT_TRUE(stream.str().empty());
}

TEST(Serialization, BoolIsOneByteAndAnyNonZeroByteReadsTrue)
{
    std::stringstream out;
    out <= true <= false;
    EXPECT_EQ(BytesOf(out), (Bytes{1, 0}));

    std::stringstream in = StreamOf({2, 0, 0xFF});
    // Each variable starts with the opposite of the value expected, so a read that left it alone
    // would be noticed.
    bool a = false, b = true, c = false;
    in >= a >= b >= c;
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
}

TEST(Serialization, ShortReadFailsTheStreamAndLeavesTheValueUntouched)
{
    std::stringstream in = StreamOf({1, 2, 3});
    // Only three of the four bytes are there. 77 would be lost if the bytes that did arrive were
    // copied into the variable.
    int i = 77;
    in >= i;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(i, 77);

    // Five bytes would be enough for an int but not for the eight of a double.
    std::stringstream in2 = StreamOf({1, 2, 3, 4, 5});
    double d = 2.5;
    in2 >= d;
    EXPECT_TRUE(in2.fail());
    EXPECT_EQ(d, 2.5);
}

TEST(Serialization, StringsAreLengthThenCharactersAndReadBackAcrossChunks)
{
    for (bool bigEndian : {false, true})
    {
        OutputStreamByteOrderSentry out(bigEndian);
        InputStreamByteOrderSentry in(bigEndian);
        std::string text;
        // The 300 characters run from 0 to 250 and then from 0 to 48. They include zero
        // characters, so the text reads back whole only if the length, and not a terminator, marks
        // its end.
        for (int i = 0; i < 300; ++i)
            text += static_cast<char>(i % 251);
        std::stringstream stream;
        stream <= text;
        const Bytes bytes = BytesOf(stream);
        // Four bytes of length and 300 characters. This must be an ASSERT, as the iterators below
        // step four bytes into the vector.
        ASSERT_EQ(bytes.size(), 304u);
        // The length follows the byte order, 300 being 0x0000012C, while the characters after it
        // stay in sequence in either order.
        const Bytes length = bigEndian ? Bytes{0, 0, 0x01, 0x2C} : Bytes{0x2C, 0x01, 0, 0};
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), length);
        EXPECT_EQ(std::string(bytes.begin() + 4, bytes.end()), text);

        // The earlier content must be replaced. Appending to it would leave "old content" in front
        // of the text.
        std::string read = "old content";
        stream >= read;
        EXPECT_FALSE(stream.fail());
        EXPECT_EQ(read, text);
    }
}

TEST(Serialization, EmptyStringIsFourZeroBytesAndEmptiesTheTarget)
{
    std::stringstream stream;
    stream <= std::string();
    EXPECT_EQ(BytesOf(stream), (Bytes{0, 0, 0, 0}));
    std::string read = "x";
    stream >= read;
    EXPECT_EQ(read, "");
}

// A damaged or truncated file: the string keeps exactly the characters that
// arrived, nothing more, and the reader is told.
TEST(Serialization, TruncatedStringKeepsWhatWasReadAndThrows)
{
    struct Case
    {
        Bytes bytes;
        // Number of characters that follow the length in bytes, and so the size the string must
        // have after the exception.
        std::size_t kept;
    } cases[] = {
        {{0x2C, 0x01, 0, 0}, 0},            // length only
        {{5, 0, 0, 0, 'a', 'b'}, 2},        // inside the first chunk
        {{0xFF, 0xFF, 0xFF, 0xFF, 'z'}, 1}, // damaged length
        {{7, 0}, 0},                        // the length itself is cut
        {{}, 0},
    };
    for (const Case& c : cases)
    {
        std::stringstream in = StreamOf(c.bytes);
        // Not even a cut or absent length leaves this text in place: the string is then empty.
        std::string read = "previous";
        EXPECT_THROW(in >= read, DeserializationException);
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(read.size(), c.kept);
        // Bounds the memory taken for the announced size. The damaged length announces 4294967295
        // characters with only one present, so the string has to grow with what arrives.
        EXPECT_LT(read.capacity(), 1000u) << "the announced length was allocated";
    }

    // Announces 300 characters and supplies 200, the numbers the message must name.
    Bytes bytes = {0x2C, 0x01, 0, 0};
    for (int i = 0; i < 200; ++i)
        bytes.push_back(static_cast<unsigned char>('A' + i % 26));
    std::stringstream in = StreamOf(bytes);
    std::string read;
    try
    {
        in >= read;
        // ADD_FAILURE records the failure without leaving the test, so the content of the string
        // is still compared below.
        ADD_FAILURE() << "nothing thrown";
    }
    catch (const DeserializationException& e)
    {
        EXPECT_EQ(e.GetMessage(), "A string ended after 200 of its 300 characters.");
    }
    EXPECT_EQ(read, std::string(bytes.begin() + 4, bytes.end()));
}

TEST(Serialization, ByteBlocksAreRawInEitherOrder)
{
    const unsigned char data[] = {1, 2, 3, 4, 5};
    for (bool bigEndian : {false, true})
    {
        OutputStreamByteOrderSentry out(bigEndian);
        InputStreamByteOrderSentry in(bigEndian);
        std::stringstream stream;
        WriteByteBlock(stream, data, 5);
        // The count of 2 leaves out the literal's terminating zero.
        WriteByteBlock(stream, "ab", 2);
        // All seven bytes appear as given for both orders, since a byte block counts as raw data
        // and not as a number.
        EXPECT_EQ(BytesOf(stream), (Bytes{1, 2, 3, 4, 5, 'a', 'b'}));
        unsigned char back[5] = {};
        char chars[2] = {};
        ReadByteBlock(stream, back, 5);
        ReadByteBlock(stream, chars, 2);
        EXPECT_EQ(Bytes(back, back + 5), Bytes(data, data + 5));
        EXPECT_EQ(std::string(chars, 2), "ab");
    }
}

TEST(Serialization, ByteBlocksAreReversedBlockByBlockWhenTheOrderDiffers)
{
    const unsigned char data[] = {1, 2, 3, 4, 5, 6};
    struct Case
    {
        bool bigEndian;
        unsigned int blockSize, blockCount;
        // Bytes in the stream. In big-endian order each block is reversed within itself while the
        // blocks keep their sequence: 1 2 3 | 4 5 6 turns into 3 2 1 | 6 5 4. Blocks of one byte
        // do not change, and a count of zero writes nothing.
        Bytes expected;
    } cases[] = {
        {false, 3, 2, {1, 2, 3, 4, 5, 6}}, {true, 3, 2, {3, 2, 1, 6, 5, 4}},
        {true, 1, 6, {1, 2, 3, 4, 5, 6}},  {true, 2, 3, {2, 1, 4, 3, 6, 5}},
        {true, 6, 1, {6, 5, 4, 3, 2, 1}},  {true, 3, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bigEndian << " " << c.blockSize);
        OutputStreamByteOrderSentry out(c.bigEndian);
        InputStreamByteOrderSentry in(c.bigEndian);
        std::stringstream stream;
        WriteByteBlocks(stream, data, c.blockSize, c.blockCount);
        EXPECT_EQ(BytesOf(stream), c.expected);

        unsigned char back[6] = {};
        ReadByteBlocks(stream, back, c.blockSize, c.blockCount);
        EXPECT_FALSE(stream.fail());
        // Reading reverses the blocks a second time and so restores the original data. For zero
        // blocks both ranges are empty.
        EXPECT_EQ(Bytes(back, back + c.expected.size()), Bytes(data, data + c.expected.size()));
    }
}

TEST(Serialization, BlockReadStopsAtTheFirstIncompleteBlockInEitherOrder)
{
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        InputStreamByteOrderSentry order(bigEndian);
        std::stringstream in = StreamOf({1, 2, 3, 4, 5});
        // The nines show which bytes were written to. The second block has only 4 and 5 of its
        // three bytes, and these must not appear in the target although they arrived.
        char back[6] = {9, 9, 9, 9, 9, 9};
        ReadByteBlocks(in, back, 3, 2);
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(std::string(back, 6),
                  bigEndian ? std::string({3, 2, 1, 9, 9, 9}) : std::string({1, 2, 3, 9, 9, 9}));
    }
}

// Reads of many blocks, and of blocks larger than a read step, keep exactly the
// whole blocks that arrived wherever the stream ends.
TEST(Serialization, LongBlockReadsKeepExactlyTheWholeBlocksThatArrived)
{
    struct Case
    {
        unsigned int blockSize, blockCount;
        // Bytes present in the stream. With 100001 of them and blocks of 3, 33333 blocks or 99999
        // bytes are whole and two bytes are left over; with 99999 and blocks of 100000, not one
        // block is whole.
        std::size_t available;
    } cases[] = {
        {3, 40000, 120000},  {3, 40000, 100001},  {3, 40000, 65537},
        {100000, 3, 300000}, {100000, 3, 250000}, {100000, 3, 99999},
    };
    for (bool bigEndian : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << bigEndian << " " << c.blockSize << " x "
                                            << c.blockCount << ", " << c.available);
            InputStreamByteOrderSentry order(bigEndian);
            std::string bytes(c.available, '\0');
            // The pattern repeats after 251 bytes, which is not a divisor of either block size, so
            // a block swapped with its neighbour differs from what is expected.
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(i % 251);
            std::stringstream in(bytes);
            // The conversion makes the product a std::size_t, so it is not limited to the range of
            // unsigned int.
            const std::size_t total = std::size_t{c.blockSize} * c.blockCount;
            std::string back(total, '\x7F');
            ReadByteBlocks(in, back.data(), c.blockSize, c.blockCount);
            EXPECT_EQ(in.fail(), c.available < total);

            // The integer division drops the incomplete block: 250000 / 100000 * 100000 gives
            // 200000.
            const std::size_t whole = c.available / c.blockSize * c.blockSize;
            std::string expected = bytes.substr(0, whole) + std::string(total - whole, '\x7F');
            if (bigEndian)
                for (std::size_t at = 0; at < whole; at += c.blockSize)
                    std::reverse(expected.begin() + at, expected.begin() + at + c.blockSize);
            // EXPECT_TRUE keeps a failure from printing strings of up to 300000 characters.
            EXPECT_TRUE(back == expected);
        }
}

TEST(Serialization, NullBlockFailsTheStream)
{
    std::stringstream stream;
    // The null pointer is rejected here because eight bytes are asked for. With a count of zero,
    // as further down, it is accepted and the stream stays good.
    WriteByteBlocks(stream, static_cast<const unsigned char*>(nullptr), 4, 2);
    EXPECT_TRUE(stream.fail());
    std::stringstream in("abcd");
    ReadByteBlock(in, static_cast<char*>(nullptr), 4);
    EXPECT_TRUE(in.fail());

    std::stringstream empty;
    WriteByteBlocks(empty, static_cast<const char*>(nullptr), 4, 0);
    EXPECT_TRUE(empty.good());
}

TEST(Serialization, SentriesRestoreThePreviousOrderAlsoOnException)
{
    try
    {
        OutputStreamByteOrderSentry out(true);
        InputStreamByteOrderSentry in(true);
        EXPECT_TRUE(serializer_parameters::IsOutputStreamByteOrderBigEndian());
        EXPECT_TRUE(serializer_parameters::IsInputStreamByteOrderBigEndian());
        {
            // A sentry without an argument selects little-endian here even inside a big-endian
            // scope, so it does not inherit the surrounding order.
            OutputStreamByteOrderSentry inner;
            EXPECT_FALSE(serializer_parameters::IsOutputStreamByteOrderBigEndian());
        }
        // The inner sentry brings back the order it found, not the initial one. This requires
        // sentries to end in the reverse order of their creation, as scopes ensure.
        EXPECT_TRUE(serializer_parameters::IsOutputStreamByteOrderBigEndian());
        // Stack unwinding destroys both sentries before the handler runs.
        throw std::runtime_error("leaving");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE(serializer_parameters::IsOutputStreamByteOrderBigEndian());
    EXPECT_FALSE(serializer_parameters::IsInputStreamByteOrderBigEndian());
    std::stringstream stream;
    // Writing a value shows that the restored setting also governs the bytes and not just the
    // query functions.
    stream <= 1u;
    EXPECT_EQ(BytesOf(stream), (Bytes{1, 0, 0, 0}));
}

TEST(Serialization, SettersMakeTheOrderStick)
{
    serializer_parameters::SetOutputStreamByteOrder(true);
    serializer_parameters::SetInputStreamByteOrder(true);
    std::stringstream stream;
    stream <= static_cast<unsigned short>(0x0102);
    EXPECT_EQ(BytesOf(stream), (Bytes{1, 2}));
    unsigned short read = 0;
    stream >= read;
    EXPECT_EQ(read, 0x0102);
    // Setters have no scope that undoes them, so the test must put both orders back itself. The
    // checks above are EXPECTs, which let a failing test still get here.
    serializer_parameters::SetOutputStreamByteOrder(false);
    serializer_parameters::SetInputStreamByteOrder(false);
    EXPECT_FALSE(serializer_parameters::IsOutputStreamByteOrderBigEndian());
}

TEST(FlipByteOrder, ReversesEveryByteOfTheValue)
{
    unsigned short us = 0x0102;
    short s = 0x0102;
    unsigned int ui = 0x01020304u;
    int i = 0x01020304;
    // In memory the long types are flipped over all eight bytes, unlike in a stream, where they
    // take four.
    unsigned long ul = 0x0102030405060708ul;
    long l = 0x0102030405060708l;
    float f = 1.0f;
    double d = 1.0;
    FlipByteOrder(us);
    FlipByteOrder(s);
    FlipByteOrder(ui);
    FlipByteOrder(i);
    FlipByteOrder(ul);
    FlipByteOrder(l);
    FlipByteOrder(f);
    FlipByteOrder(d);
    EXPECT_EQ(us, 0x0201);
    EXPECT_EQ(s, 0x0201);
    EXPECT_EQ(ui, 0x04030201u);
    EXPECT_EQ(i, 0x04030201);
    EXPECT_EQ(ul, 0x0807060504030201ul);
    EXPECT_EQ(l, 0x0807060504030201l);
    // The flipped values are compared as bits, because the reversed patterns are no longer the
    // numbers 1.0f and 1.0. 0x3F800000 becomes 0x0000803F.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f), 0x0000803Fu);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d), 0x000000000000F03Full);
}

TEST(FlipByteOrder, NBytesKeepsTheMiddleOfAnOddCount)
{
    unsigned char odd[] = {1, 2, 3, 4, 5};
    // 1 swaps with 5 and 2 with 4, while 3 has no partner and stays.
    FlipByteOrderN(odd, 5);
    EXPECT_EQ(Bytes(odd, odd + 5), (Bytes{5, 4, 3, 2, 1}));
    unsigned char even[] = {1, 2, 3, 4};
    FlipByteOrderN(even, 4);
    EXPECT_EQ(Bytes(even, even + 4), (Bytes{4, 3, 2, 1}));
    // A count of zero must leave the array as the previous flip left it.
    FlipByteOrderN(even, 0);
    EXPECT_EQ(Bytes(even, even + 4), (Bytes{4, 3, 2, 1}));
}

// A record that fixes its own order, as file headers do.
struct BigEndianRecord : Serializable
{
    unsigned int id = 0;
    std::string name;
    void Serialize(std::ostream& out) const override
    {
        // The sentry ends with the function, so whatever is written after the record uses the
        // caller's order again. Deserialize has to choose the same order and the same sequence of
        // fields.
        OutputStreamByteOrderSentry order(true);
        out <= id <= name;
    }
    void Deserialize(std::istream& in) override
    {
        InputStreamByteOrderSentry order(true);
        in >= id >= name;
    }
};

TEST(Serializable, OperatorsCallTheObjectsOwnSerialisation)
{
    BigEndianRecord record;
    record.id = 0x01020304;
    record.name = "ab";
    std::stringstream stream;
    stream <= record <= 5;
    // The record gives the id, the length 2 and the text in big-endian form. The 5 behind it comes
    // out little-endian, so the record's order did not leak.
    EXPECT_EQ(BytesOf(stream), (Bytes{1, 2, 3, 4, 0, 0, 0, 2, 'a', 'b', 5, 0, 0, 0}));

    BigEndianRecord read;
    int after = 0;
    // If the input order leaked out of the record, after would be read as 0x05000000, or 83886080.
    stream >= read >= after;
    EXPECT_EQ(read.id, record.id);
    EXPECT_EQ(read.name, "ab");
    EXPECT_EQ(after, 5);
}

} // namespace
} // namespace quillomard
