/*
 * Moves built-in values, strings and sample blocks between memory and streams as fixed-width
 * binary. The write operators bring a value to its encoded type and pass it to WriteOrdered; the
 * read operators mirror them through ReadOrdered, which assigns only after a full read. Both
 * consult process-wide swap flags that the byte order setters and the scoped sentries keep up to
 * date, so an order must be set before the first value it applies to. Errors show up as stream
 * failure, except that a string cut short throws.
 */
#include "basetools/serialization.h"

#include "basetools/assertion.h"
#include "basetools/exception.h"
#include "basetools/memory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <utility>

namespace quillomard
{

// The short and int operators cast to fixed-width types without a range check, which loses nothing
// only while these sizes hold. The long types have no such guarantee and go through WriteNarrowed.
static_assert(sizeof(short) == 2 && sizeof(int) == 4, "16- and 32-bit short and int expected");
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE 754 single and double expected");

namespace
{

// Each swap flag must equal "chosen order differs from the machine's"; the setters below keep the
// pair in step. Constant initialisation makes them valid even for serialisation run from another
// file's static initialisers.
constinit bool g_outputBigEndian = serializer_parameters::IsMachineBigEndian();
constinit bool g_outputSwap = false;
constinit bool g_inputBigEndian = serializer_parameters::IsMachineBigEndian();
constinit bool g_inputSwap = false;

// Block reads go through a buffer of at most this many bytes (or one block).
constexpr unsigned int kStagingBytes = 64 * 1024;

// Works on the object's bytes through bit_cast, so floating-point types are reversed without
// aliasing trouble. A one-byte value comes back unchanged.
template <typename T>
T Reversed(T value)
{
    auto bytes = std::bit_cast<std::array<unsigned char, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}

template <typename T>
void Reverse(T& value)
{
    value = Reversed(value);
}

// Value is one of the fixed-width types of the encoding.
template <typename Value>
std::ostream& WriteOrdered(std::ostream& out, Value value)
{
    // The value is a by-value copy, so the caller's object keeps its order. On a little-endian
    // machine writing big-endian, a 32-bit 1 held as 01 00 00 00 goes out as 00 00 00 01.
    if (g_outputSwap)
        Reverse(value);
    return out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// Stores only a completely read value.
template <typename Value>
bool ReadOrdered(std::istream& in, Value& value)
{
    // Reading into a local keeps a partial read away from the caller's value: with 3 of 4 bytes
    // left, the stream fails and value stays as it was.
    Value read{};
    if (!in.read(reinterpret_cast<char*>(&read), sizeof read))
        return false;
    value = g_inputSwap ? Reversed(read) : read;
    return true;
}

// Drops the success flag because the stream carries the same news in its fail state.
template <typename Value>
std::istream& ReadOrderedInto(std::istream& in, Value& value)
{
    ReadOrdered(in, value);
    return in;
}

// Integers wider than their encoding are written only when the value fits.
template <typename Encoded, typename Value>
std::ostream& WriteNarrowed(std::ostream& out, Value value)
{
    // With a 64-bit long, 3000000000 passes as unsigned long but fails as long, whose encoding
    // ends at 2147483647. Nothing is written on failure, so the output holds no truncated number.
    if (!std::in_range<Encoded>(value))
    {
        out.setstate(std::ios_base::failbit);
        return out;
    }
    return WriteOrdered(out, static_cast<Encoded>(value));
}

// Reads the encoded width, then converts to the wider type. A signed Encoded matters here: the
// four bytes FF FF FF FF become -1 in a 64-bit long through int32_t, but 4294967295 through
// uint32_t.
template <typename Encoded, typename Value>
std::istream& ReadWidened(std::istream& in, Value& value)
{
    Encoded read;
    if (ReadOrdered(in, read))
        value = read;
    return in;
}

// The two ranges must not overlap: an in-place call would overwrite source bytes before they are
// read. Callers pass a separate buffer on one side.
void CopyReversed(unsigned char* destination, const unsigned char* source, unsigned int byteCount)
{
    for (unsigned int i = 0; i < byteCount; ++i)
        destination[i] = source[byteCount - 1 - i];
}

// A null block pointer with bytes to move is a programming error; the stream
// fails rather than touching memory that is not there.
bool CheckBlockPointer(std::ios& stream, const void* data, std::size_t byteCount)
{
    ASSERT(data != nullptr || byteCount == 0, "Invalid argument.");
    if (data != nullptr || byteCount == 0)
        return true;
    stream.setstate(std::ios_base::failbit);
    return false;
}

} // namespace

namespace serializer_parameters
{

void SetOutputStreamByteOrder(bool bigEndian)
{
    g_outputBigEndian = bigEndian;
    // The writers look only at this flag, so setting the order without recomputing it would leave
    // the output unchanged.
    g_outputSwap = bigEndian != IsMachineBigEndian();
}

bool IsOutputStreamByteOrderBigEndian()
{
    return g_outputBigEndian;
}

void SetInputStreamByteOrder(bool bigEndian)
{
    g_inputBigEndian = bigEndian;
    g_inputSwap = bigEndian != IsMachineBigEndian();
}

bool IsInputStreamByteOrderBigEndian()
{
    return g_inputBigEndian;
}

// The previous order is saved in the initialiser list, before the body replaces it. Nested
// sentries therefore unwind correctly when destroyed in reverse order of construction.
OutputStreamByteOrderSentry::OutputStreamByteOrderSentry(bool bigEndian)
    : m_previousBigEndian(IsOutputStreamByteOrderBigEndian())
{
    SetOutputStreamByteOrder(bigEndian);
}

// Goes through the setter rather than assigning the order, so the swap flag is restored with it,
// also when an exception leaves the scope.
OutputStreamByteOrderSentry::~OutputStreamByteOrderSentry()
{
    SetOutputStreamByteOrder(m_previousBigEndian);
}

// Independent of the output sentry: code that both reads and writes in a given order needs one of
// each.
InputStreamByteOrderSentry::InputStreamByteOrderSentry(bool bigEndian)
    : m_previousBigEndian(IsInputStreamByteOrderBigEndian())
{
    SetInputStreamByteOrder(bigEndian);
}

InputStreamByteOrderSentry::~InputStreamByteOrderSentry()
{
    SetInputStreamByteOrder(m_previousBigEndian);
}

} // namespace serializer_parameters

Serializable::~Serializable() = default;

// The object's own Serialize decides the layout; the byte order in force applies to whatever it
// writes with the operators here.
std::ostream& operator<=(std::ostream& out, const Serializable& value)
{
    value.Serialize(out);
    return out;
}

std::istream& operator>=(std::istream& in, Serializable& value)
{
    value.Deserialize(in);
    return in;
}

std::ostream& operator<=(std::ostream& out, const unsigned char& value)
{
    return WriteOrdered(out, value);
}

std::ostream& operator<=(std::ostream& out, const char& value)
{
    return WriteOrdered(out, value);
}

// Encoded explicitly as 0 or 1, so the file does not depend on how the platform stores a bool.
std::ostream& operator<=(std::ostream& out, const bool& value)
{
    return WriteOrdered(out, static_cast<unsigned char>(value ? 1 : 0));
}

std::ostream& operator<=(std::ostream& out, const unsigned short& value)
{
    return WriteOrdered(out, static_cast<std::uint16_t>(value));
}

std::ostream& operator<=(std::ostream& out, const short& value)
{
    return WriteOrdered(out, static_cast<std::int16_t>(value));
}

std::ostream& operator<=(std::ostream& out, const unsigned int& value)
{
    return WriteOrdered(out, static_cast<std::uint32_t>(value));
}

std::ostream& operator<=(std::ostream& out, const int& value)
{
    return WriteOrdered(out, static_cast<std::int32_t>(value));
}

std::ostream& operator<=(std::ostream& out, const unsigned long& value)
{
    return WriteNarrowed<std::uint32_t>(out, value);
}

std::ostream& operator<=(std::ostream& out, const long& value)
{
    return WriteNarrowed<std::int32_t>(out, value);
}

// The bit pattern itself is written, so a value read back is not rounded as it could be through
// text.
std::ostream& operator<=(std::ostream& out, const float& value)
{
    return WriteOrdered(out, value);
}

std::ostream& operator<=(std::ostream& out, const double& value)
{
    return WriteOrdered(out, value);
}

std::ostream& operator<=(std::ostream& out, const std::string& value)
{
    // A longer string could not state its length in 4 bytes; it fails the stream before anything
    // is written.
    if (value.size() > std::numeric_limits<std::uint32_t>::max())
    {
        out.setstate(std::ios_base::failbit);
        return out;
    }
    // The length follows the output byte order, the characters do not. "abc" takes 7 bytes, in
    // little-endian order 03 00 00 00 and then the three characters. If the length fails to go
    // out, the stream's fail state stops the characters too.
    out <= static_cast<std::uint32_t>(value.size());
    return out.write(value.data(), static_cast<std::streamsize>(value.size()));
}

std::istream& operator>=(std::istream& in, unsigned char& value)
{
    return ReadOrderedInto(in, value);
}

std::istream& operator>=(std::istream& in, char& value)
{
    return ReadOrderedInto(in, value);
}

// Accepts any nonzero byte as true, though the writer produces only 1. The byte is examined only
// after a successful read, since it starts uninitialised.
std::istream& operator>=(std::istream& in, bool& value)
{
    unsigned char byte;
    if (ReadOrdered(in, byte))
        value = byte != 0;
    return in;
}

std::istream& operator>=(std::istream& in, unsigned short& value)
{
    return ReadWidened<std::uint16_t>(in, value);
}

std::istream& operator>=(std::istream& in, short& value)
{
    return ReadWidened<std::int16_t>(in, value);
}

std::istream& operator>=(std::istream& in, unsigned int& value)
{
    return ReadWidened<std::uint32_t>(in, value);
}

std::istream& operator>=(std::istream& in, int& value)
{
    return ReadWidened<std::int32_t>(in, value);
}

// Always consumes 4 bytes, matching the narrowed write, even where unsigned long has 8.
std::istream& operator>=(std::istream& in, unsigned long& value)
{
    return ReadWidened<std::uint32_t>(in, value);
}

std::istream& operator>=(std::istream& in, long& value)
{
    return ReadWidened<std::int32_t>(in, value);
}

std::istream& operator>=(std::istream& in, float& value)
{
    return ReadOrderedInto(in, value);
}

std::istream& operator>=(std::istream& in, double& value)
{
    return ReadOrderedInto(in, value);
}

// The announced length comes from the file and may be damaged: the string grows
// only by what actually arrives.
std::istream& operator>=(std::istream& in, std::string& value)
{
    // Cleared first, so an unreadable length leaves an empty string, not the old text, when the
    // exception leaves.
    value.clear();
    std::uint32_t length = 0;
    if (!ReadOrdered(in, length))
        QM_THROW(DeserializationException, "The length of a string could not be read.");

    constexpr std::uint32_t chunkSize = 128;
    char chunk[chunkSize];
    for (std::uint32_t left = length; left != 0;)
    {
        // A length of 300 is read as 128, 128 and 44 characters.
        const std::uint32_t wanted = std::min(left, chunkSize);
        in.read(chunk, wanted);
        const auto got = static_cast<std::size_t>(in.gcount());
        value.append(chunk, got);
        // If only 200 of 300 characters exist, the second read delivers 72; they are appended
        // before the throw, so the message and the string both show 200. Past this test got equals
        // wanted, which keeps the subtraction below exact.
        if (got < wanted)
            QM_THROW(DeserializationException, "A string ended after " +
                                                   std::to_string(value.size()) + " of its " +
                                                   std::to_string(length) + " characters.");
        left -= wanted;
    }
    return in;
}

std::ostream& WriteByteBlock(std::ostream& out, const char* data, unsigned int byteCount)
{
    if (!CheckBlockPointer(out, data, byteCount))
        return out;
    return out.write(data, byteCount);
}

std::ostream& WriteByteBlock(std::ostream& out, const unsigned char* data, unsigned int byteCount)
{
    return WriteByteBlock(out, reinterpret_cast<const char*>(data), byteCount);
}

// Reads straight into data, unlike ReadByteBlocks, so the bytes of a short read stay there; gcount
// on the stream tells how many.
std::istream& ReadByteBlock(std::istream& in, char* data, unsigned int byteCount)
{
    if (!CheckBlockPointer(in, data, byteCount))
        return in;
    return in.read(data, byteCount);
}

std::istream& ReadByteBlock(std::istream& in, unsigned char* data, unsigned int byteCount)
{
    return ReadByteBlock(in, reinterpret_cast<char*>(data), byteCount);
}

std::ostream& WriteByteBlocks(std::ostream& out, const unsigned char* data, unsigned int blockSize,
                              unsigned int blockCount)
{
    const std::size_t total = std::size_t{blockSize} * blockCount;
    if (!CheckBlockPointer(out, data, total))
        return out;
    // A one-byte block is its own reverse, and a block size of 0 makes the total 0; both leave
    // here in a single write, so the buffer below holds at least 2 bytes.
    if (!g_outputSwap || blockSize < 2)
        return out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(total));

    Buffer<unsigned char> block(blockSize);
    for (unsigned int i = 0; i < blockCount; ++i)
    {
        // Reversal happens in the buffer because data is const and must keep its order. The index
        // is widened before multiplying, so the offset is not computed in 32 bits.
        CopyReversed(block.GetPointer(), data + std::size_t{i} * blockSize, blockSize);
        out.write(reinterpret_cast<const char*>(block.GetPointer()), blockSize);
    }
    return out;
}

std::ostream& WriteByteBlocks(std::ostream& out, const char* data, unsigned int blockSize,
                              unsigned int blockCount)
{
    return WriteByteBlocks(out, reinterpret_cast<const unsigned char*>(data), blockSize,
                           blockCount);
}

// Blocks pass through a staging buffer, so a block cut short never reaches
// data, in either order.
std::istream& ReadByteBlocks(std::istream& in, unsigned char* data, unsigned int blockSize,
                             unsigned int blockCount)
{
    const std::size_t total = std::size_t{blockSize} * blockCount;
    // Leaving on a total of 0 also keeps a block size of 0 away from the divisions below.
    if (!CheckBlockPointer(in, data, total) || total == 0)
        return in;
    const bool reverse = g_inputSwap && blockSize > 1;
    // Whole blocks only: size 3 gives 21845 blocks (65535 bytes) per round, while size 100000
    // gives 0 by division and is raised to one block. The cap at blockCount keeps small reads from
    // allocating the full 64 KiB.
    const unsigned int chunkBlocks = std::min(std::max(kStagingBytes / blockSize, 1u), blockCount);
    Buffer<unsigned char> staging(chunkBlocks * blockSize);
    for (unsigned int done = 0; done < blockCount;)
    {
        const unsigned int wanted = std::min(chunkBlocks, blockCount - done);
        in.read(reinterpret_cast<char*>(staging.GetPointer()),
                static_cast<std::streamsize>(std::size_t{wanted} * blockSize));
        // Division drops an incomplete tail: 10 bytes of 4-byte blocks make 2 whole blocks. The
        // other 2 bytes have left the stream but are not delivered.
        const auto whole =
            static_cast<unsigned int>(static_cast<std::size_t>(in.gcount()) / blockSize);
        unsigned char* destination = data + std::size_t{done} * blockSize;
        if (reverse)
            for (unsigned int i = 0; i < whole; ++i)
                CopyReversed(destination + std::size_t{i} * blockSize,
                             staging.GetPointer() + std::size_t{i} * blockSize, blockSize);
        else
            std::memcpy(destination, staging.GetPointer(), std::size_t{whole} * blockSize);
        // A short count means the read has already failed the stream, so the caller sees it in the
        // returned state. The whole blocks were copied above, before this exit.
        if (whole < wanted)
            break;
        done += wanted;
    }
    return in;
}

std::istream& ReadByteBlocks(std::istream& in, char* data, unsigned int blockSize,
                             unsigned int blockCount)
{
    return ReadByteBlocks(in, reinterpret_cast<unsigned char*>(data), blockSize, blockCount);
}

// The FlipByteOrder functions reverse unconditionally, whatever stream orders are set; applying
// one twice restores the value.
void FlipByteOrder(unsigned short& value)
{
    Reverse(value);
}

void FlipByteOrder(short& value)
{
    Reverse(value);
}

void FlipByteOrder(unsigned int& value)
{
    Reverse(value);
}

void FlipByteOrder(int& value)
{
    Reverse(value);
}

// Reverses the full width of the type, so 8 bytes where long has 64 bits, not the 4 of the stream
// encoding.
void FlipByteOrder(unsigned long& value)
{
    Reverse(value);
}

void FlipByteOrder(long& value)
{
    Reverse(value);
}

void FlipByteOrder(float& value)
{
    Reverse(value);
}

void FlipByteOrder(double& value)
{
    Reverse(value);
}

// Treats the whole range as one value: 01 02 03 04 becomes 04 03 02 01. An array of samples needs
// one call per sample.
void FlipByteOrderN(unsigned char* data, unsigned int byteCount)
{
    ASSERT(data != nullptr || byteCount == 0, "Invalid argument.");
    if (data != nullptr)
        std::reverse(data, data + byteCount);
}

} // namespace quillomard
