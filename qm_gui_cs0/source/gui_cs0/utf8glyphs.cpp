#include "gui_cs0/utf8glyphs.h"

#include <cstdint>
#include <cstring>

namespace quillomard::gui_cs0
{

// Only ASCII and the two-byte sequences led by 0xC2 or 0xC3 are code points
// below 256: a character of any other form shows glyph 0.
char NextGlyphOfOtherForm(std::string_view text, std::size_t& at)
{
    const char32_t code = NextUtf8Character(text, at, 0);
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
