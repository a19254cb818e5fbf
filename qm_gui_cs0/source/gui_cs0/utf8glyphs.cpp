#include "gui_cs0/utf8glyphs.h"

#include <cstdint>
#include <cstring>

namespace quillomard::gui_cs0
{

namespace
{

// Stands for a sequence that is not well-formed; no code point is this high.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// The bytes of the sequence a lead byte announces (1 for ASCII and for bytes
// that lead none).
std::size_t AnnouncedLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return lead < 0xF8 ? 4 : 1;
    if (lead >= 0xE0)
        return 3;
    return lead >= 0xC0 ? 2 : 1;
}

} // namespace

// Only ASCII and the two-byte sequences led by 0xC2 or 0xC3 are code points
// below 256: a character of any other form shows glyph 0. A well-formed
// sequence is read only as far as its lead announces, so continuation bytes
// after it are left for the character after them; a lead whose sequence is
// not well-formed takes every continuation byte after it.
char NextGlyphOfOtherForm(std::string_view text, std::size_t& at)
{
    const std::size_t size = text.size();
    while (at < size && IsUtf8ContinuationByte(text[at]))
        ++at;
    if (at == size)
        return '\0';
    const std::size_t start = at;
    const std::size_t end = start + AnnouncedLength(static_cast<unsigned char>(text[start]));
    char32_t code = kMalformed;
    if (end <= size)
        code = NextUtf8Character(text.substr(0, end), at, kMalformed);
    if (code == kMalformed)
    {
        at = start;
        code = NextUtf8Character(text, at, 0);
    }
    return code < 256 ? static_cast<char>(code) : '\0';
}

unsigned int CollectGlyphs(std::string_view text, std::size_t at, unsigned int count, char* glyphs,
                           unsigned int* starts)
{
    const std::size_t size = text.size();
    unsigned int n = 0;
    while (at < size && n < count)
    {
        std::uint64_t eight = 0;
        if (size - at >= sizeof eight && count - n >= sizeof eight)
        {
            std::memcpy(&eight, text.data() + at, sizeof eight);
            if ((eight & 0x8080808080808080u) == 0)
            {
                std::memcpy(glyphs + n, text.data() + at, sizeof eight);
                if (starts != nullptr)
                {
                    unsigned int* const run = starts + n;
                    const auto first = static_cast<unsigned int>(at);
                    for (unsigned int i = 0; i < sizeof eight; ++i)
                        run[i] = first + i;
                }
                n += sizeof eight;
                at += sizeof eight;
                continue;
            }
        }
        if (starts != nullptr)
            starts[n] = static_cast<unsigned int>(at);
        glyphs[n++] = NextGlyph(text, at);
    }
    return n;
}

void MakeGlyphs(std::string_view text, std::string& glyphs)
{
    glyphs.resize(text.size());
    const auto size = static_cast<unsigned int>(text.size());
    glyphs.resize(CollectGlyphs(text, 0, size, glyphs.data(), nullptr));
}

unsigned int EncodeLatin1AsUtf8(unsigned char code, char* bytes)
{
    if (code < 0x80)
    {
        bytes[0] = static_cast<char>(code);
        return 1;
    }
    bytes[0] = static_cast<char>(0xC0 | (code >> 6));
    bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
}

} // namespace quillomard::gui_cs0
