/*
 * Converts between UTF-8 and UTF-16 one code point at a time and stops at the first malformed
 * sequence. DecodeUtf8 looks up the first byte in leadBytes, whose row decides the sequence length
 * and the allowed second byte; Utf8ToUtf16 calls it repeatedly and splits large code points into
 * surrogate pairs. Utf16ToUtf8 joins such pairs before AppendUtf8 encodes them. Both conversions
 * build a local string and move it into out only at the end, so a failure leaves out empty.
 */
#include "platform/utf.h"

#include <cstdint>
#include <utility>

namespace quillomard::platform
{

namespace
{

// Well-formed UTF-8: for each lead byte, the sequence length and the range of
// the second byte (the range that excludes overlongs, surrogates and values
// above U+10FFFF). Later continuation bytes are always 0x80..0xBF.
struct LeadByte
{
    unsigned char first, last;
    unsigned int length;
    unsigned char secondMin, secondMax;
};

// Bytes 0x80 to 0xC1 and 0xF5 to 0xFF are in no row and so cannot start a sequence.
constexpr LeadByte leadBytes[] = {
    {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

const LeadByte* FindLeadByte(unsigned char byte)
{
    for (const LeadByte& lead : leadBytes)
        if (byte >= lead.first && byte <= lead.last)
            return &lead;
    return nullptr;
}

// Indexed by sequence length: the lead byte's bits that belong to the code point.
constexpr unsigned int payloadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Expects a code point free of surrogates, which Utf16ToUtf8 ensures. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code)
{
    auto put = [&out](std::uint32_t byte)
    {
        out.push_back(static_cast<char>(byte));
    };
    if (code < 0x80)
        put(code);
    else if (code < 0x800)
    {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
    else
    {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

} // namespace

std::size_t DecodeUtf8(std::string_view in, char32_t& code)
{
    if (in.empty())
        return 0;
    const auto byte = static_cast<unsigned char>(in[0]);
    const LeadByte* lead = FindLeadByte(byte);
    // Checking the length here keeps in[k] in range below.
    if (lead == nullptr || in.size() < lead->length)
        return 0;
    char32_t decoded = byte & payloadMask[lead->length];
    for (unsigned int k = 1; k < lead->length; ++k)
    {
        const auto next = static_cast<unsigned char>(in[k]);
        // Only the second byte has a range of its own: E0 80 fails because 0x80 is below 0xA0.
        const unsigned char min = k == 1 ? lead->secondMin : 0x80;
        const unsigned char max = k == 1 ? lead->secondMax : 0xBF;
        if (next < min || next > max)
            return 0;
        decoded = (decoded << 6) | (next & 0x3F);
    }
    code = decoded;
    return lead->length;
}

bool Utf8ToUtf16(std::string_view in, std::u16string& out)
{
    out.clear();
    std::u16string result;
    // Enough for any input, since no sequence yields more units than it has bytes.
    result.reserve(in.size());
    for (std::size_t i = 0; i < in.size();)
    {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(in.substr(i), code);
        if (length == 0)
            return false;
        i += length;
        if (code < 0x10000)
            result.push_back(static_cast<char16_t>(code));
        else
        {
            // U+1F600 leaves 0xF600, which gives D83D and DE00.
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
    }
    out = std::move(result);
    return true;
}

bool Utf16ToUtf8(std::u16string_view in, std::string& out)
{
    out.clear();
    std::string result;
    result.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const char16_t c = in[i];
        std::uint32_t code = c;
        if (IsHighSurrogate(c))
        {
            if (i + 1 == in.size() || !IsLowSurrogate(in[i + 1]))
                return false;
            // The increment consumes the low half, so the loop does not meet it again as an
            // unpaired one.
            code = 0x10000 + ((code - 0xD800) << 10) + (in[++i] - 0xDC00);
        }
        else if (IsLowSurrogate(c))
            return false;
        AppendUtf8(result, code);
    }
    out = std::move(result);
    return true;
}

} // namespace quillomard::platform
