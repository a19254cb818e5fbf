// Between UTF-8 text and the GUI fonts' 256 glyphs, which are the code points
// 0 to 255: the glyph each character of a text shows, and the bytes a typed
// code point (a keyboard's character) takes in a text. Characters are split
// much as the console buffers count them (CountUtf8Characters): an ASCII byte
// is one, a well-formed sequence is one, and every other byte that is not a
// UTF-8 continuation byte starts one that takes the continuation bytes after
// it. Continuation bytes after a whole character (an ASCII byte or a
// well-formed sequence) start none: they go with the character after them. A
// character whose code point is below 256 shows that glyph; one beyond, or
// one that is not a well-formed sequence, shows glyph 0, the font's stand-in
// (which an ASCII-subset font also shows for codes 128 to 255). Every widget
// that draws text maps it here, so a text looks the same wherever it shows.
#pragma once

#include "basetools/stringutils.h"

#include <cstddef>
#include <string_view>

namespace quillomard::gui_cs0
{

// NextGlyph for the characters it does not decode itself.
char NextGlyphOfOtherForm(std::string_view text, std::size_t& at);

// The glyph of the character at byte at, moving at past it; at must lie
// before the end. Continuation bytes at at, which start no character, go with
// the character after them (or show as glyph 0 at the end of the text), so
// every call takes at least one byte. A well-formed sequence ends where it is
// whole, so a character typed before stray continuation bytes takes none of
// them. Decodes here, for the lines and keys that read whole texts, the two
// forms that make glyphs other than 0: ASCII and the two-byte sequences of the
// codes 128 to 255.
inline char NextGlyph(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
    {
        ++at;
        return static_cast<char>(lead);
    }
    const std::size_t size = text.size();
    if ((lead == 0xC2 || lead == 0xC3) && at + 1 < size && IsUtf8ContinuationByte(text[at + 1]))
    {
        const auto code = static_cast<char>(((lead & 0x1F) << 6) | (text[at + 1] & 0x3F));
        at += 2;
        return code;
    }
    return NextGlyphOfOtherForm(text, at);
}

// The glyphs of at most count characters of text from byte at on into
// glyphs, and the byte where each starts into starts unless it is null;
// answers how many. Whole lines go through here: runs of ASCII are taken
// eight bytes at a time.
unsigned int CollectGlyphs(std::string_view text, std::size_t at, unsigned int count, char* glyphs,
                           unsigned int* starts);

// The glyphs of every character of text into glyphs, whose storage is kept:
// what a widget makes when its text is set, for its look to draw and measure.
void MakeGlyphs(std::string_view text, std::string& glyphs);

// The UTF-8 bytes of a code point below 256 (one for ASCII, two above) into
// bytes; answers their number.
unsigned int EncodeLatin1AsUtf8(unsigned char code, char* bytes);

} // namespace quillomard::gui_cs0
