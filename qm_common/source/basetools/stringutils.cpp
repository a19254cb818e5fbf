/*
 * Converts between text and values and cuts, scans and lays out strings. Reading a number goes
 * through ExtractWhole, which trims the text and extracts from a classic-locale stream, while bool
 * has its own word table. Writing goes through ToDecimal, ToHex or ToFloatingText, and the
 * overloads that return a string wrap those that fill one. The scanners test or shorten the front
 * of the string they are given, so a caller parses by applying them in turn to the same string.
 * Layout widths count bytes, not characters.
 */
#include "basetools/stringutils.h"

#include "platform/utf.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ios>
#include <iterator>
#include <locale>
#include <sstream>
#include <type_traits>

namespace quillomard
{

namespace
{

// Line feeds are not in this set and survive trimming, so "5\n" is refused as a number: the line
// feed is left over after the 5.
constexpr const char* blankAndTab = " \t";
// Whitespace in the C-locale sense, for word wrapping.
constexpr const char* cWhitespace = " \t\n\r\v\f";

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char ToLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char ToUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The locale is set before anything is read; a process locale with a decimal comma or digit
// grouping would otherwise change which texts count as numbers.
std::istringstream ClassicInput(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return in;
}

std::ostringstream ClassicOutput()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

// Trim, extract one value, and accept it only when nothing is left over. The
// standard extraction of an unsigned type (and of a pointer) wraps a negative
// number around instead of failing, so a minus sign is refused up front.
template <typename T>
bool ExtractWhole(const std::string& text, T& value, bool hexadecimal = false)
{
    std::string trimmed;
    TrimWhitespace(text, trimmed);
    if (std::is_unsigned_v<T> && trimmed.find('-') != std::string::npos)
        return false;
    std::istringstream in = ClassicInput(trimmed);
    if (hexadecimal)
        in.setf(std::ios_base::hex, std::ios_base::basefield);
    // Extraction can store 0 or a limit of the type when it fails, so it goes into a local and the
    // caller's value changes only on success.
    T read{};
    in >> read;
    // fail() has to be tested before peek(): reading the last digit may already have reached the
    // end, and peeking then can set the fail bit on a good result. For "12x" the read gives 12,
    // peek sees the x and the text is refused.
    if (in.fail() || in.peek() != std::istringstream::traits_type::eof())
        return false;
    value = read;
    return true;
}

template <typename T>
void ToDecimal(std::string& out, T value)
{
    // A 64-bit value needs at most 20 characters, sign included, so to_chars cannot run out of
    // room. It writes no terminator, hence the assignment by range.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.assign(digits, end);
}

// digits is a minimum, and longer values are not cut: 255 with digits 4 gives "00ff", with digits
// 1 "ff".
template <typename T>
void ToHex(std::string& out, T value, unsigned int digits)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    // The subtraction below is unsigned, so it is made only when digits exceeds length; otherwise
    // it would wrap to a huge fill count.
    const auto length = static_cast<unsigned int>(end - text);
    out.assign(digits > length ? digits - length : 0, '0');
    out.append(text, end);
}

// An empty notation clears the floatfield flags, which selects general notation; fixed and
// scientific come in from ToStringFix and ToStringSci.
void ToFloatingText(std::string& out, double value, unsigned int width, unsigned int precision,
                    std::ios_base::fmtflags notation, bool showPositiveSign, bool padAfterSign)
{
    std::ostringstream text = ClassicOutput();
    text.setf(notation, std::ios_base::floatfield);
    if (showPositiveSign)
        text.setf(std::ios_base::showpos);
    // The standard library formats on the stack, in a buffer as long as the
    // precision, and pads there as well: a large precision or width would
    // overflow it. The precision is bounded and the padding is done here.
    text.precision(std::min(precision, kMaxFloatingPrecision));
    text << value;
    out = text.str();
    if (out.size() < width)
    {
        // With padAfterSign the blanks go in at index 1, behind the sign. 3.5 in fixed notation
        // with width 8, precision 2 and a positive sign is "+3.50", so three blanks make it "+
        // 3.50"; without padAfterSign they come before the plus.
        const bool signFirst = !out.empty() && (out[0] == '+' || out[0] == '-');
        out.insert(padAfterSign && signFirst ? 1 : 0, width - out.size(), ' ');
    }
}

// The type of value picks the ToString overload that fills out, so each type passed here needs one
// that takes a string and a value alone.
template <typename T>
std::string Returned(T value)
{
    std::string out;
    ToString(out, value);
    return out;
}

} // namespace

// ---- Text to value -------------------------------------------------------------

bool ToValue(const std::string& text, bool& value)
{
    static const struct
    {
        const char* word;
        bool value;
    } words[] = {{"1", true},  {"true", true},   {"on", true},   {"yes", true},
                 {"0", false}, {"false", false}, {"off", false}, {"no", false}};
    // The table words are lower case, so folding the input once makes the comparison ignore case.
    // Blanks are not removed: " on" matches nothing.
    const std::string lower = LowerCase(text);
    for (const auto& w : words)
    {
        if (lower == w.word)
        {
            value = w.value;
            return true;
        }
    }
    return false;
}

bool ToValue(const std::string& text, char& value)
{
    return ExtractWhole(text, value);
}

bool ToValue(const std::string& text, unsigned char& value)
{
    // A character, not a number: the minus sign is a character like any other.
    char c;
    // c has no initial value; it is read only after ExtractWhole has reported success and so has
    // set it.
    if (!ExtractWhole(text, c))
        return false;
    value = static_cast<unsigned char>(c);
    return true;
}

// A number outside the type's range makes the extraction fail instead of being cut down: "40000"
// is refused here but accepted as unsigned short.
bool ToValue(const std::string& text, short& value)
{
    return ExtractWhole(text, value);
}

bool ToValue(const std::string& text, unsigned short& value)
{
    return ExtractWhole(text, value);
}

bool ToValue(const std::string& text, int& value)
{
    return ExtractWhole(text, value);
}

bool ToValue(const std::string& text, unsigned int& value)
{
    return ExtractWhole(text, value);
}

bool ToValue(const std::string& text, long& value)
{
    return ExtractWhole(text, value);
}

bool ToValue(const std::string& text, unsigned long& value)
{
    return ExtractWhole(text, value);
}

bool ToValue(const std::string& text, float& value)
{
    return ExtractWhole(text, value);
}

bool ToValue(const std::string& text, double& value)
{
    return ExtractWhole(text, value);
}

bool ToValue(const std::string& text, void*& value)
{
    // Reading an integer in base 16 avoids the stream's own pointer format, which depends on the
    // library, and the unsigned type brings the refusal of minus signs with it.
    std::uintptr_t address = 0;
    if (!ExtractWhole(text, address, true))
        return false;
    value = reinterpret_cast<void*>(address);
    return true;
}

// ---- Value to text -------------------------------------------------------------

void ToString(std::string& out, bool value)
{
    out = value ? "true" : "false";
}

void ToString(std::string& out, int value)
{
    ToDecimal(out, value);
}

void ToString(std::string& out, unsigned int value)
{
    ToDecimal(out, value);
}

void ToString(std::string& out, long value)
{
    ToDecimal(out, value);
}

void ToString(std::string& out, unsigned long value)
{
    ToDecimal(out, value);
}

void ToString(std::string& out, const void* value)
{
    // ToHex replaces the whole content, so the prefix can only be put in afterwards.
    ToHex(out, reinterpret_cast<std::uintptr_t>(value), 0);
    out.insert(0, "0x");
}

void ToString(std::string& out, double value, unsigned int width, unsigned int precision)
{
    // Precision counts significant digits here: 1234567.0 with precision 6 gives "1.23457e+06".
    ToFloatingText(out, value, width, precision, std::ios_base::fmtflags{}, false, false);
}

void ToStringHex(std::string& out, unsigned int value, unsigned int digits)
{
    ToHex(out, value, digits);
}

void ToStringHex(std::string& out, unsigned long value, unsigned int digits)
{
    ToHex(out, value, digits);
}

void ToStringFix(std::string& out, double value, unsigned int width, unsigned int precision,
                 bool showPositiveSign, bool padAfterSign)
{
    ToFloatingText(out, value, width, precision, std::ios_base::fixed, showPositiveSign,
                   padAfterSign);
}

void ToStringSci(std::string& out, double value, unsigned int width, unsigned int precision,
                 bool showPositiveSign, bool padAfterSign)
{
    ToFloatingText(out, value, width, precision, std::ios_base::scientific, showPositiveSign,
                   padAfterSign);
}

std::string ToString(bool value)
{
    return Returned(value);
}

std::string ToString(int value)
{
    return Returned(value);
}

std::string ToString(unsigned int value)
{
    return Returned(value);
}

std::string ToString(long value)
{
    return Returned(value);
}

std::string ToString(unsigned long value)
{
    return Returned(value);
}

std::string ToString(const void* value)
{
    return Returned(value);
}

std::string ToString(double value, unsigned int width, unsigned int precision)
{
    std::string out;
    ToString(out, value, width, precision);
    return out;
}

std::string ToStringFix(double value, unsigned int width, unsigned int precision,
                        bool showPositiveSign, bool padAfterSign)
{
    std::string out;
    ToStringFix(out, value, width, precision, showPositiveSign, padAfterSign);
    return out;
}

// ---- UTF-8 <-> UTF-16 ------------------------------------------------------------

bool AsciiToUnicode(const std::string& in, std::u16string& out)
{
    if (!platform::Utf8ToUtf16(in, out))
        return false;
    // A non-empty input that converts to nothing also counts as failure, so true with an empty out
    // means that the input was empty.
    return in.empty() || !out.empty();
}

bool UnicodeToAscii(const std::u16string& in, std::string& out)
{
    if (!platform::Utf16ToUtf8(in, out))
        return false;
    return in.empty() || !out.empty();
}

// ---- Characters of UTF-8 text ------------------------------------------------------

unsigned int CountUtf8Characters(std::string_view text)
{
    unsigned int count = 0;
    for (const char c : text)
        if (!IsUtf8ContinuationByte(c))
            ++count;
    return count;
}

// Counts index down at each character start. In "aéb", where é takes bytes 1 and 2, index 2 drops
// to 1 at byte 0 and to 0 at byte 1, byte 2 is skipped, and 3 is returned.
std::size_t FindUtf8Character(std::string_view text, unsigned int index)
{
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        if (IsUtf8ContinuationByte(text[at]))
            continue;
        if (index == 0)
            return at;
        --index;
    }
    return text.size();
}

// When a character is found, at moves past it even if it is malformed, so a loop over the text
// always advances. Such a loop should end on at reaching the size, since invalid is returned for a
// bad character as well as for the end.
char32_t NextUtf8Character(std::string_view text, std::size_t& at, char32_t invalid)
{
    while (at < text.size() && IsUtf8ContinuationByte(text[at]))
        ++at;
    if (at >= text.size())
        return invalid;
    // The character's bytes: its lead and every continuation byte after it,
    // all of which a well-formed sequence must take.
    const std::size_t start = at++;
    while (at < text.size() && IsUtf8ContinuationByte(text[at]))
        ++at;
    char32_t code = 0;
    const std::size_t run = at - start;
    // Comparing with the whole run catches surplus bytes: é followed by one more continuation byte
    // is a run of 3, but its sequence takes only 2, so the result is invalid.
    return platform::DecodeUtf8(text.substr(start, run), code) == run ? code : invalid;
}

// ---- Case and trimming ---------------------------------------------------------

std::string LowerCase(const std::string& text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), ToLower);
    return result;
}

std::string UpperCase(const std::string& text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), ToUpper);
    return result;
}

void TrimWhitespace(std::string& text)
{
    // For text made only of blanks the search gives npos, and npos + 1 wraps to 0, so everything
    // is erased. The second erase then works on an empty string, which is allowed.
    text.erase(text.find_last_not_of(blankAndTab) + 1);
    text.erase(0, text.find_first_not_of(blankAndTab));
}

void TrimWhitespace(const std::string& in, std::string& out)
{
    const std::size_t first = in.find_first_not_of(blankAndTab);
    // This case must leave early, because assign throws when its start position lies beyond the
    // end of the source.
    if (first == std::string::npos)
    {
        out.clear();
        return;
    }
    out.assign(in, first, in.find_last_not_of(blankAndTab) + 1 - first);
}

void TrimQuotes(std::string& text)
{
    // The length test keeps a lone quote character from being taken as both the opening and the
    // closing one.
    if (text.size() < 2 || text.front() != text.back())
        return;
    if (text.front() != '\'' && text.front() != '"')
        return;
    text.pop_back();
    text.erase(0, 1);
}

// ---- Scanners ------------------------------------------------------------------

bool MatchNext(const std::string& text, const std::string& chars)
{
    return !text.empty() && chars.find(text.front()) != std::string::npos;
}

bool MatchNext(const std::string& text, char c)
{
    return !text.empty() && text.front() == c;
}

unsigned int EatLeading(std::string& text, const std::string& chars)
{
    // When every character belongs to chars the search gives npos, and the minimum turns that into
    // the full length.
    const std::size_t length = std::min(text.find_first_not_of(chars), text.size());
    text.erase(0, length);
    return static_cast<unsigned int>(length);
}

unsigned int EatNext(std::string& text, char c)
{
    if (!MatchNext(text, c))
        return 0;
    text.erase(0, 1);
    return 1;
}

bool MatchPrefix(const std::string& text, const std::string& prefix)
{
    return text.starts_with(prefix);
}

// An empty prefix matches any text, so this returns true without removing anything; a loop that
// repeats while it succeeds needs a non-empty prefix.
bool EatPrefix(std::string& text, const std::string& prefix)
{
    if (!MatchPrefix(text, prefix))
        return false;
    text.erase(0, prefix.size());
    return true;
}

bool EatToDelimiter(std::string& text, const std::string& delimiters, bool eatAllIfNone)
{
    const std::size_t found = text.find_first_of(delimiters);
    if (found == std::string::npos)
    {
        if (eatAllIfNone)
            text.clear();
        return false;
    }
    // "abc,def" with a comma as delimiter becomes ",def". A repeated call finds the same comma at
    // once, so the caller has to remove it, for example with EatNext, to get further.
    text.erase(0, found);
    return true;
}

// ---- Layout --------------------------------------------------------------------

std::string FitToLineLengthBreakAtWhitespaceOnly(const std::string& text, unsigned int maxLength)
{
    std::string result;
    result.reserve(text.size());
    std::size_t lineLength = 0;
    for (std::size_t start = text.find_first_not_of(cWhitespace); start != std::string::npos;)
    {
        const std::size_t end = std::min(text.find_first_of(cWhitespace, start), text.size());
        const std::size_t wordLength = end - start;
        // The 1 is the joining blank. With maxLength 5, "aa bb ccc" puts bb after aa, since 2 + 1
        // + 2 is not above 5, but ccc would need 5 + 1 + 3 = 9 and starts a new line.
        if (lineLength + 1 + wordLength > maxLength)
        {
            if (!result.empty())
                result += '\n';
            lineLength = wordLength;
        }
        else
        {
            if (lineLength != 0)
            {
                result += ' ';
                ++lineLength;
            }
            lineLength += wordLength;
        }
        result.append(text, start, wordLength);
        start = text.find_first_not_of(cWhitespace, end);
    }
    return result;
}

std::string AddLinePrefix(const std::string& text, const std::string& prefix)
{
    std::string result;
    result.reserve(2 * text.size());
    for (std::size_t position = 0; position < text.size();)
    {
        result += prefix;
        const std::size_t newline = text.find('\n', position);
        if (newline == std::string::npos)
        {
            result.append(text, position);
            break;
        }
        // The line feed is copied with its line, so "a\nb\n" with prefix "> " gives "> a\n> b\n",
        // and the loop ends before a prefix is added behind the last one.
        result.append(text, position, newline + 1 - position);
        position = newline + 1;
    }
    if (result.empty())
        result = prefix;
    return result;
}

// Text already at or beyond length is left as it is, never cut.
void PadToLength(std::string& text, unsigned int length, char fill)
{
    if (text.size() < length)
        text.append(length - text.size(), fill);
}

void BreakIntoLines(const std::string& text, std::vector<std::string>& lines, char delimiter)
{
    // text must not be an element of lines, as clearing would destroy it before it is read.
    lines.clear();
    for (std::size_t position = 0; position < text.size();)
    {
        const std::size_t found = text.find(delimiter, position);
        if (found == std::string::npos)
        {
            lines.push_back(text.substr(position));
            break;
        }
        lines.push_back(text.substr(position, found - position));
        // A delimiter at the very end moves position to the size and stops the loop, so ",a,,b,"
        // gives "", "a", "" and "b" with no fifth element.
        position = found + 1;
    }
}

bool IsStandardIdentifier(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (!IsLetter(c) && c != '_' && (i == 0 || !IsDigit(c)))
            return false;
    }
    return true;
}

std::string ForceStandardIdentifier(const std::string& text)
{
    std::string result;
    for (char c : text)
        if (IsLetter(c) || c == '_' || (!result.empty() && IsDigit(c)))
            result += c;
    return result;
}

} // namespace quillomard
