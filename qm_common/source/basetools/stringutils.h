// Text helpers every part of the framework shares: text <-> value conversion,
// UTF-8 <-> UTF-16, ASCII case folding and trimming, scanners that eat the front
// of a string, and layout helpers.
//
// Whitespace for trimming is the blank and the tab only; letters, digits and
// case are ASCII. Numbers are read and written in the classic "C" locale,
// whatever the process locale. None of the functions keeps state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillomard
{

// ---- Text to value -------------------------------------------------------------
// True and the value stored on success; false with the value untouched otherwise.
//
// bool: the whole text, any case, no trimming: 1/true/on/yes, 0/false/off/no.
// Everything else: trim blanks and tabs, extract one value as the standard
// formatted extraction does, and succeed only when the whole trimmed text was
// consumed. Integers are decimal and range-checked; unsigned types and pointers
// reject any minus sign. A pointer is hexadecimal with an optional 0x/0X prefix,
// so the text ToString writes reads back.
bool ToValue(const std::string& text, bool& value);
bool ToValue(const std::string& text, char& value);
bool ToValue(const std::string& text, unsigned char& value);
bool ToValue(const std::string& text, short& value);
bool ToValue(const std::string& text, unsigned short& value);
bool ToValue(const std::string& text, int& value);
bool ToValue(const std::string& text, unsigned int& value);
bool ToValue(const std::string& text, long& value);
bool ToValue(const std::string& text, unsigned long& value);
bool ToValue(const std::string& text, float& value);
bool ToValue(const std::string& text, double& value);
bool ToValue(const std::string& text, void*& value);

// ---- Value to text (the std::string& forms replace the whole content) ----------
void ToString(std::string& out, bool value); // "true" / "false"
void ToString(std::string& out, int value);  // decimal, no padding
void ToString(std::string& out, unsigned int value);
void ToString(std::string& out, long value);
void ToString(std::string& out, unsigned long value);
// "0x" then lower-case hexadecimal digits; null gives "0x0".
void ToString(std::string& out, const void* value);
// Floating-point precisions above kMaxFloatingPrecision are taken as it: no
// double has more digits after the point in fixed notation, nor as many
// significant digits, so the digits left out would all be zeros.
inline constexpr unsigned int kMaxFloatingPrecision = 1074;

// General notation with precision significant digits, right-aligned in width
// characters (0 = no padding).
void ToString(std::string& out, double value, unsigned int width = 0, unsigned int precision = 6);
// Lower-case hexadecimal without prefix, zero-filled to at least digits characters.
void ToStringHex(std::string& out, unsigned int value, unsigned int digits);
void ToStringHex(std::string& out, unsigned long value, unsigned int digits);
// Fixed / scientific notation with precision digits after the point, in a field
// of width characters; showPositiveSign writes '+' before non-negative values,
// padAfterSign puts the padding between the sign and the digits.
void ToStringFix(std::string& out, double value, unsigned int width, unsigned int precision,
                 bool showPositiveSign, bool padAfterSign);
void ToStringSci(std::string& out, double value, unsigned int width, unsigned int precision,
                 bool showPositiveSign, bool padAfterSign);

std::string ToString(bool value);
std::string ToString(int value);
std::string ToString(unsigned int value);
std::string ToString(long value);
std::string ToString(unsigned long value);
std::string ToString(const void* value);
std::string ToString(double value, unsigned int width = 0, unsigned int precision = 6);
std::string ToStringFix(double value, unsigned int width, unsigned int precision,
                        bool showPositiveSign, bool padAfterSign);

// ---- UTF-8 <-> UTF-16 ------------------------------------------------------------
// out is cleared first. An empty input gives true; invalid input (see
// platform/utf.h) gives false with out empty.
bool AsciiToUnicode(const std::string& in, std::u16string& out);
bool UnicodeToAscii(const std::u16string& in, std::string& out);

// ---- Characters of UTF-8 text ------------------------------------------------------
// Characters as a reader counts them: one starts at every byte that is not a
// UTF-8 continuation byte (10xxxxxx) and takes the continuation bytes after
// it. Continuation bytes before the first character belong to none and count
// nothing; text in a one-byte encoding counts a character a byte.
inline bool IsUtf8ContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
unsigned int CountUtf8Characters(std::string_view text);
// The byte where character index starts; the text's size when it has fewer.
std::size_t FindUtf8Character(std::string_view text, unsigned int index);
// The code point of the character starting at byte at (the first one after at
// when a continuation byte is there), moving at past it; invalid for a
// character that is not a well-formed UTF-8 sequence (overlong, a surrogate,
// above U+10FFFF, too few or too many continuation bytes), and for none at all.
char32_t NextUtf8Character(std::string_view text, std::size_t& at, char32_t invalid);

// ---- Case and trimming ---------------------------------------------------------
std::string LowerCase(const std::string& text);
std::string UpperCase(const std::string& text);
void TrimWhitespace(std::string& text);
void TrimWhitespace(const std::string& in, std::string& out);
// Removes one pair of equal enclosing quotes (' or ") from a text of at least 2 characters.
void TrimQuotes(std::string& text);

// ---- Scanners on the front of a text -------------------------------------------
bool MatchNext(const std::string& text, const std::string& chars);
bool MatchNext(const std::string& text, char c);
// Removes the longest prefix made of characters of chars; returns its length.
unsigned int EatLeading(std::string& text, const std::string& chars);
// Removes a leading c; returns 1 when it did, else 0.
unsigned int EatNext(std::string& text, char c);
bool MatchPrefix(const std::string& text, const std::string& prefix);
bool EatPrefix(std::string& text, const std::string& prefix);
// Removes everything before the first delimiter, which stays, and returns true;
// without a delimiter returns false and empties the text when eatAllIfNone.
bool EatToDelimiter(std::string& text, const std::string& delimiters, bool eatAllIfNone);

// ---- Layout --------------------------------------------------------------------
// Word wrap at whitespace only: words joined by single blanks, lines joined by
// line feeds; a word longer than maxLength stands alone, unbroken.
std::string FitToLineLengthBreakAtWhitespaceOnly(const std::string& text, unsigned int maxLength);
// Puts prefix before every line; nothing after a final line feed; the empty text
// gives prefix alone.
std::string AddLinePrefix(const std::string& text, const std::string& prefix);
void PadToLength(std::string& text, unsigned int length, char fill);
// Splits at delimiter: empty elements between delimiters and before a leading
// one are kept, none is made after a final one or for the empty text.
void BreakIntoLines(const std::string& text, std::vector<std::string>& lines, char delimiter);
// Letter or '_' first, then letters, digits or '_'; the empty text counts.
bool IsStandardIdentifier(const std::string& text);
// Keeps letters and '_' anywhere and digits once something is kept.
std::string ForceStandardIdentifier(const std::string& text);

} // namespace quillomard
