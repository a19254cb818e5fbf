// Binary form of the built-in types and strings, in a process-wide byte order.
//
// operator<= writes a value, operator>= reads it back. Widths are fixed
// whatever the platform's type sizes: 1 byte for bool and the char types, 2 for
// the short types, 4 for int, long and float (long too, also on LP64), 8 for
// double; a string is its length as a 4-byte unsigned integer followed by its
// characters. Multi-byte values are reversed on the way out when the output
// order differs from the machine's, and on the way in when the input order
// does. The caller tests the stream: a short read fails it and leaves the value
// untouched. A long whose value does not fit in 32 bits fails the output stream
// and writes nothing. A string read that runs short keeps what was read and
// throws DeserializationException.
//
// The byte orders are process-wide and unlocked: serialisation with different
// orders must not run on two threads at once.
#pragma once

#include <bit>
#include <istream>
#include <string>

namespace quillomard
{

namespace serializer_parameters
{

constexpr bool IsMachineBigEndian()
{
    return std::endian::native == std::endian::big;
}

void SetOutputStreamByteOrder(bool bigEndian);
bool IsOutputStreamByteOrderBigEndian();
void SetInputStreamByteOrder(bool bigEndian);
bool IsInputStreamByteOrderBigEndian();

// Sets the output order for its scope; the destructor restores the previous one.
class OutputStreamByteOrderSentry
{
public:
    explicit OutputStreamByteOrderSentry(bool bigEndian = IsMachineBigEndian());
    ~OutputStreamByteOrderSentry();
    OutputStreamByteOrderSentry(const OutputStreamByteOrderSentry&) = delete;
    OutputStreamByteOrderSentry& operator=(const OutputStreamByteOrderSentry&) = delete;

private:
    bool m_previousBigEndian;
};

// Sets the input order for its scope; the destructor restores the previous one.
class InputStreamByteOrderSentry
{
public:
    explicit InputStreamByteOrderSentry(bool bigEndian = IsMachineBigEndian());
    ~InputStreamByteOrderSentry();
    InputStreamByteOrderSentry(const InputStreamByteOrderSentry&) = delete;
    InputStreamByteOrderSentry& operator=(const InputStreamByteOrderSentry&) = delete;

private:
    bool m_previousBigEndian;
};

} // namespace serializer_parameters

// An object with a binary form.
class Serializable
{
public:
    Serializable() = default;
    Serializable(const Serializable&) = default;
    Serializable& operator=(const Serializable&) = default;
    virtual ~Serializable();

    virtual void Serialize(std::ostream& out) const = 0;
    virtual void Deserialize(std::istream& in) = 0;
};

std::ostream& operator<=(std::ostream& out, const Serializable& value);
std::istream& operator>=(std::istream& in, Serializable& value);

// The binary read of a value made of several parts, whole or not at all:
// readParts(in, copy) reads the parts into a copy, which replaces value only
// when the stream has not failed. A short read thus fails the stream as the
// parts' reads do and leaves value untouched.
template <typename Value, typename ReadParts>
std::istream& ReadAllOrNothing(std::istream& in, Value& value, ReadParts readParts)
{
    Value read = value;
    readParts(in, read);
    if (!in.fail())
        value = read;
    return in;
}

std::ostream& operator<=(std::ostream& out, const unsigned char& value);
std::ostream& operator<=(std::ostream& out, const char& value);
std::ostream& operator<=(std::ostream& out, const bool& value);
std::ostream& operator<=(std::ostream& out, const unsigned short& value);
std::ostream& operator<=(std::ostream& out, const short& value);
std::ostream& operator<=(std::ostream& out, const unsigned int& value);
std::ostream& operator<=(std::ostream& out, const int& value);
std::ostream& operator<=(std::ostream& out, const unsigned long& value);
std::ostream& operator<=(std::ostream& out, const long& value);
std::ostream& operator<=(std::ostream& out, const float& value);
std::ostream& operator<=(std::ostream& out, const double& value);
std::ostream& operator<=(std::ostream& out, const std::string& value);

// A pointer would otherwise be written as a bool.
template <typename T>
std::ostream& operator<=(std::ostream& out, const T* value) = delete;

std::istream& operator>=(std::istream& in, unsigned char& value);
std::istream& operator>=(std::istream& in, char& value);
std::istream& operator>=(std::istream& in, bool& value);
std::istream& operator>=(std::istream& in, unsigned short& value);
std::istream& operator>=(std::istream& in, short& value);
std::istream& operator>=(std::istream& in, unsigned int& value);
std::istream& operator>=(std::istream& in, int& value);
std::istream& operator>=(std::istream& in, unsigned long& value);
std::istream& operator>=(std::istream& in, long& value);
std::istream& operator>=(std::istream& in, float& value);
std::istream& operator>=(std::istream& in, double& value);
std::istream& operator>=(std::istream& in, std::string& value);

// Raw bytes, never reversed; a short read keeps the bytes that arrived.
std::ostream& WriteByteBlock(std::ostream& out, const char* data, unsigned int byteCount);
std::ostream& WriteByteBlock(std::ostream& out, const unsigned char* data, unsigned int byteCount);
std::istream& ReadByteBlock(std::istream& in, char* data, unsigned int byteCount);
std::istream& ReadByteBlock(std::istream& in, unsigned char* data, unsigned int byteCount);

// blockCount values of blockSize bytes each (samples); each block is reversed
// when the current order differs from the machine's. A short read, in either
// order, keeps the complete blocks that arrived and leaves the incomplete block
// and the ones after it untouched.
std::ostream& WriteByteBlocks(std::ostream& out, const char* data, unsigned int blockSize,
                              unsigned int blockCount);
std::ostream& WriteByteBlocks(std::ostream& out, const unsigned char* data, unsigned int blockSize,
                              unsigned int blockCount);
std::istream& ReadByteBlocks(std::istream& in, char* data, unsigned int blockSize,
                             unsigned int blockCount);
std::istream& ReadByteBlocks(std::istream& in, unsigned char* data, unsigned int blockSize,
                             unsigned int blockCount);

// Reverse the bytes of the value in place (all of its sizeof bytes).
void FlipByteOrder(unsigned short& value);
void FlipByteOrder(short& value);
void FlipByteOrder(unsigned int& value);
void FlipByteOrder(int& value);
void FlipByteOrder(unsigned long& value);
void FlipByteOrder(long& value);
void FlipByteOrder(float& value);
void FlipByteOrder(double& value);
void FlipByteOrderN(unsigned char* data, unsigned int byteCount);

} // namespace quillomard
