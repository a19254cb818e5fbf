// Drives every typed binary read over arbitrary bytes, in both byte orders, and
// checks what the reads promise. Any crash, sanitizer report or broken
// property is a fault:
// - a fixed-width read fails exactly when fewer bytes are left than its width;
//   a failed read leaves the value as it was, byte for byte, and so does any
//   read on a failed stream;
// - a read that succeeds takes exactly its width, and writing the value back in
//   the same order gives the bytes it was read from (bool: any non-zero byte
//   reads true);
// - a string is its 4-byte length and its characters; when they are not all
//   there it keeps the characters that arrived and throws
//   DeserializationException;
// - a byte block keeps the bytes that arrived; byte blocks keep exactly the
//   whole blocks that arrived (reversed when the order differs from the
//   machine's) and leave the cut block and the ones after it untouched.
//
// Input: byte 0 holds the number of reads (low 4 bits, plus one); each read is
// one code byte (low 5 bits the kind, bit 5 big-endian) and, for the byte
// blocks, two argument bytes; the rest of the input is the stream.
#include "basetools/exception.h"
#include "basetools/serialization.h"
#include "basetools/uid.h"
#include "mathtools/color.h"
#include "mathtools/matrix44.h"
#include "mathtools/quaternion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace
{

using namespace quillomard;
using serializer_parameters::InputStreamByteOrderSentry;
using serializer_parameters::OutputStreamByteOrderSentry;

constexpr unsigned char kSentinel = 0xA5;

[[noreturn]] void Fault(const char* what, unsigned int kind, bool bigEndian)
{
    std::fprintf(stderr, "property broken: %s (read kind %u, %s)\n", what, kind,
                 bigEndian ? "big-endian" : "little-endian");
    std::abort();
}

// The stream and what is left of it.
struct Source
{
    std::istringstream in;
    std::string bytes;

    std::size_t Position()
    {
        return in.fail() ? bytes.size() : static_cast<std::size_t>(in.tellg());
    }
    std::size_t Left() { return bytes.size() - Position(); }
};

struct Read
{
    unsigned int kind;
    bool bigEndian;
    unsigned char a, b;

    void Check(bool condition, const char* what) const
    {
        if (!condition)
            Fault(what, kind, bigEndian);
    }
};

// Every byte kSentinel; a bool, which has only two valid bytes, true.
template <typename T>
T Sentinel()
{
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (std::is_same_v<T, bool>)
        return true;
    T value;
    std::memset(static_cast<void*>(&value), kSentinel, sizeof value);
    return value;
}

template <typename T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
std::string Written(const T& value, bool bigEndian)
{
    OutputStreamByteOrderSentry order(bigEndian);
    std::ostringstream out;
    out <= value;
    return out.str();
}

// A read of a value whose encoding is width bytes.
template <typename T>
void CheckFixed(Source& source, const Read& read, std::size_t width)
{
    const bool wasFailed = source.in.fail();
    const std::size_t at = source.Position();
    const std::size_t left = source.Left();
    T value = Sentinel<T>();
    {
        InputStreamByteOrderSentry order(read.bigEndian);
        source.in >= value;
    }
    if (wasFailed || left < width)
    {
        read.Check(source.in.fail(), "a short read fails the stream");
        read.Check(SameBytes(value, Sentinel<T>()), "a failed read leaves the value untouched");
        return;
    }
    read.Check(!source.in.fail(), "a complete read succeeds");
    read.Check(source.Position() == at + width, "a read takes its width");
    std::string expected = source.bytes.substr(at, width);
    if constexpr (std::is_same_v<T, bool>)
        expected = std::string(1, expected[0] != 0 ? '\1' : '\0');
    read.Check(Written(value, read.bigEndian) == expected, "the value writes back as read");
}

void CheckString(Source& source, const Read& read)
{
    const bool wasFailed = source.in.fail();
    const std::size_t at = source.Position();
    const std::size_t left = source.Left();
    std::string value(3, 'x');
    bool thrown = false;
    try
    {
        InputStreamByteOrderSentry order(read.bigEndian);
        source.in >= value;
    }
    catch (const DeserializationException&)
    {
        thrown = true;
    }
    if (wasFailed || left < 4)
    {
        read.Check(thrown && value.empty(), "a string without its length throws, empty");
        return;
    }
    std::uint32_t length;
    std::memcpy(&length, source.bytes.data() + at, 4);
    if (read.bigEndian != serializer_parameters::IsMachineBigEndian())
        length = ((length & 0xFFu) << 24) | ((length & 0xFF00u) << 8) | ((length >> 8) & 0xFF00u) |
                 (length >> 24);
    const std::size_t arrived = std::min<std::size_t>(length, left - 4);
    read.Check(value == source.bytes.substr(at + 4, arrived), "a string keeps what arrived");
    read.Check(thrown == (arrived < length), "a cut string throws, a whole one does not");
    if (!thrown)
        read.Check(source.Position() == at + 4 + length, "a string takes its length");
}

// ReadByteBlock: count bytes, kept as far as they arrived.
void CheckByteBlock(Source& source, const Read& read)
{
    const bool wasFailed = source.in.fail();
    const std::size_t at = source.Position();
    const std::size_t left = source.Left();
    const unsigned int count = read.a;
    std::vector<unsigned char> data(count + 1u, kSentinel);
    {
        InputStreamByteOrderSentry order(read.bigEndian);
        ReadByteBlock(source.in, data.data(), count);
    }
    const std::size_t arrived = wasFailed ? 0 : std::min<std::size_t>(count, left);
    read.Check(source.in.fail() == (wasFailed || arrived < count), "a short block fails");
    read.Check(std::memcmp(data.data(), source.bytes.data() + at, arrived) == 0,
               "a block keeps the bytes that arrived");
    read.Check(std::all_of(data.begin() + arrived, data.end(),
                           [](unsigned char c) { return c == kSentinel; }),
               "a block leaves what did not arrive untouched");
}

// ReadByteBlocks: small blocks, or blocks larger than a read step.
void CheckByteBlocks(Source& source, const Read& read)
{
    const bool wasFailed = source.in.fail();
    const std::size_t at = source.Position();
    const std::size_t left = source.Left();
    const unsigned int blockSize =
        (read.a & 0x80u) != 0 ? 65530u + (read.a & 0x1Fu) : 1u + read.a % 16u;
    // At most two large blocks: enough to cut one, and quick to fill.
    const unsigned int blockCount = read.b % (blockSize > 16u ? 3u : 8u);
    const std::size_t total = std::size_t{blockSize} * blockCount;
    std::vector<unsigned char> data(total + 1, kSentinel);
    {
        InputStreamByteOrderSentry order(read.bigEndian);
        ReadByteBlocks(source.in, data.data(), blockSize, blockCount);
    }
    const std::size_t whole = wasFailed ? 0 : std::min<std::size_t>(blockCount, left / blockSize);
    read.Check(source.in.fail() == (wasFailed || whole < blockCount), "a short block read fails");
    const bool reversed = read.bigEndian != serializer_parameters::IsMachineBigEndian();
    for (std::size_t i = 0; i < whole; ++i)
    {
        std::string block = source.bytes.substr(at + i * blockSize, blockSize);
        if (reversed)
            std::reverse(block.begin(), block.end());
        read.Check(std::memcmp(data.data() + i * blockSize, block.data(), blockSize) == 0,
                   "a whole block arrives in the input order");
    }
    read.Check(std::all_of(data.begin() + static_cast<std::ptrdiff_t>(whole * blockSize),
                           data.end(), [](unsigned char c) { return c == kSentinel; }),
               "the cut block and the ones after it stay untouched");
}

// One entry per kind of read; a table, so that every kind is reached alike.
using Check = void (*)(Source&, const Read&);
constexpr Check kReads[] = {
    [](Source& s, const Read& r) { CheckFixed<unsigned char>(s, r, 1); },
    [](Source& s, const Read& r) { CheckFixed<char>(s, r, 1); },
    [](Source& s, const Read& r) { CheckFixed<bool>(s, r, 1); },
    [](Source& s, const Read& r) { CheckFixed<unsigned short>(s, r, 2); },
    [](Source& s, const Read& r) { CheckFixed<short>(s, r, 2); },
    [](Source& s, const Read& r) { CheckFixed<unsigned int>(s, r, 4); },
    [](Source& s, const Read& r) { CheckFixed<int>(s, r, 4); },
    [](Source& s, const Read& r) { CheckFixed<unsigned long>(s, r, 4); },
    [](Source& s, const Read& r) { CheckFixed<long>(s, r, 4); },
    [](Source& s, const Read& r) { CheckFixed<float>(s, r, 4); },
    [](Source& s, const Read& r) { CheckFixed<double>(s, r, 8); },
    [](Source& s, const Read& r) { CheckFixed<vec2>(s, r, 8); },
    [](Source& s, const Read& r) { CheckFixed<vec3>(s, r, 12); },
    [](Source& s, const Read& r) { CheckFixed<vec4>(s, r, 16); },
    [](Source& s, const Read& r) { CheckFixed<quat>(s, r, 16); },
    [](Source& s, const Read& r) { CheckFixed<mat2>(s, r, 16); },
    [](Source& s, const Read& r) { CheckFixed<mat3>(s, r, 36); },
    [](Source& s, const Read& r) { CheckFixed<mat4>(s, r, 64); },
    [](Source& s, const Read& r) { CheckFixed<color4f>(s, r, 16); },
    [](Source& s, const Read& r) { CheckFixed<color4b>(s, r, 4); },
    [](Source& s, const Read& r) { CheckFixed<UID>(s, r, 16); },
    CheckString,
    CheckByteBlock,
    CheckByteBlocks,
};
constexpr unsigned int kKinds = sizeof kReads / sizeof kReads[0];
constexpr unsigned int kByteBlockKinds = 2; // the last two take argument bytes

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned int readCount = (data[0] & 0x0Fu) + 1;
    std::size_t used = 1;
    std::vector<Read> reads;
    for (unsigned int i = 0; i < readCount && used < size; ++i)
    {
        Read read{(data[used] & 0x1Fu) % kKinds, (data[used] & 0x20u) != 0, 0, 0};
        ++used;
        if (read.kind >= kKinds - kByteBlockKinds)
        {
            if (used + 2 > size)
                break;
            read.a = data[used];
            read.b = data[used + 1];
            used += 2;
        }
        reads.push_back(read);
    }
    Source source;
    source.bytes.assign(reinterpret_cast<const char*>(data + used), size - used);
    source.in.str(source.bytes);
    for (const Read& read : reads)
        kReads[read.kind](source, read);
    return 0;
}
