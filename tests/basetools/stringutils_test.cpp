/*
 * Pins down the text helpers: conversions between values and text, UTF-8 and UTF-16, trimming,
 * prefix scanners and line layout. Most tests walk a table of inputs with expected results, and
 * many fill the output with old content first, so that a helper which appends or leaves its target
 * alone shows up. Value conversions keep the target on failure, whereas the UTF conversions empty
 * it. Checks inside loops often print the input, which tells the failing row.
 */
#include "basetools/stringutils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

// Every conversion either stores the expected value or fails and leaves the
// sentinel in place.
template <typename T>
struct ValueCase
{
    const char* text;
    bool ok;
    // Not looked at when ok is false; the sentinel is expected then.
    T expected;
};

// Callers spell out T because the nested braces cannot be deduced, and a sentinel such as 3 would
// give int where short is meant.
template <typename T>
void ExpectConversions(std::initializer_list<ValueCase<T>> cases, T sentinel)
{
    for (const ValueCase<T>& c : cases)
    {
        T value = sentinel;
        EXPECT_EQ(ToValue(c.text, value), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(value, c.ok ? c.expected : sentinel) << "'" << c.text << "'";
    }
}

TEST(ToValue, Bool)
{
    ExpectConversions<bool>({{"Yes", true, true},
                             {"ON", true, true},
                             {"1", true, true},
                             {"tRUE", true, true},
                             {"False", true, false},
                             {"no", true, false},
                             {"OFF", true, false},
                             {"0", true, false},
                             {" yes", false, {}},
                             {"y", false, {}},
                             {"", false, {}},
                             {"2", false, {}}},
                            true);
    // The table's sentinel is true, which is also what "yes" would store. Starting from false
    // shows that the refused text really stored nothing.
    bool value = false;
    EXPECT_FALSE(ToValue("yes\n", value));
    EXPECT_FALSE(value);
}

TEST(ToValue, Int)
{
    // Blanks around the number are accepted, but a newline only in front: "\n 5" gives 5, "42\n"
    // fails. Anything else left over after the digits makes the whole text fail instead of giving
    // a partial 42.
    ExpectConversions<int>({{" 42\t", true, 42},
                            {"+7", true, 7},
                            {"-2147483648", true, std::numeric_limits<int>::min()},
                            {"\n 5", true, 5},
                            {"42abc", false, 0},
                            {"4 2", false, 0},
                            {"", false, 0},
                            {" \t ", false, 0},
                            {"0x2A", false, 0},
                            {"2147483648", false, 0},
                            {"42\n", false, 0},
                            {"1.5", false, 0}},
                           -99);
}

TEST(ToValue, ShortRangeIsChecked)
{
    // 32768 fits an int but is one past the largest short, so it has to fail and not wrap to
    // -32768.
    ExpectConversions<short>(
        {{"-32768", true, -32768}, {"32767", true, 32767}, {"32768", false, 0}}, 3);
}

// The standard extraction turns "-1" into the largest unsigned value.
TEST(ToValue, UnsignedTypesRefuseAMinusSign)
{
    // The sign itself is refused, so even "-0" fails although its value would fit. 4294967296 is
    // one past the largest 32-bit value.
    ExpectConversions<unsigned int>({{"4294967295", true, 4294967295u},
                                     {"+3", true, 3},
                                     {"-1", false, 0},
                                     {"-0", false, 0},
                                     {" -5 ", false, 0},
                                     {"4294967296", false, 0}},
                                    9u);
    ExpectConversions<unsigned short>(
        {{"65535", true, 65535}, {"-1", false, 0}, {"65536", false, 0}}, 9);
    // These two rows need a 64-bit long: the first is 2^64 - 1, the second lies below the range of
    // a 32-bit long.
    ExpectConversions<unsigned long>({{"18446744073709551615", true, ~0ul}, {"-1", false, 0}}, 9ul);
    ExpectConversions<long>({{"-9000000000", true, -9000000000l}}, 9l);
}

TEST(ToValue, Floating)
{
    // "1e" has an exponent sign without digits and "1e999" exceeds the largest double, about
    // 1.8e308; both fail instead of yielding 1 or infinity.
    ExpectConversions<double>({{"1e3", true, 1000.0},
                               {" -2.5E-1 ", true, -0.25},
                               {".5", true, 0.5},
                               {"1.5.2", false, 0},
                               {"1e", false, 0},
                               {"abc", false, 0},
                               {"1,5", false, 0},
                               {"1e999", false, 0}},
                              7.0);
    ExpectConversions<float>({{"0.125", true, 0.125f}, {"x", false, 0}}, 7.0f);
}

TEST(ToValue, Characters)
{
    // Blanks are stripped before the length is checked, so " a " is one character. A lone "-" is a
    // plain character here, unlike in the unsigned number conversions.
    ExpectConversions<char>(
        {{" a ", true, 'a'}, {"-", true, '-'}, {"ab", false, 0}, {"", false, 0}}, 'z');
    ExpectConversions<unsigned char>({{"\t\xE9", true, 0xE9}, {"-", true, '-'}, {"xy", false, 0}},
                                     'z');
}

TEST(ToValue, PointersReadBackWhatToStringWrote)
{
    int object = 0;
    void* const addresses[] = {nullptr, &object, reinterpret_cast<void*>(~std::uintptr_t{0})};
    for (void* address : addresses)
    {
        const std::string text = ToString(address);
        // rfind with position 0 can only match at the start, so this checks the prefix; the next
        // line rules out a second one.
        EXPECT_EQ(text.rfind("0x", 0), 0u) << text;
        EXPECT_EQ(text.find("0x", 1), std::string::npos) << text;
        // Starts from an address that is not in the list, so a conversion that reports success
        // without storing cannot pass.
        void* back = &object + 1;
        EXPECT_TRUE(ToValue(text, back)) << text;
        EXPECT_EQ(back, address);
    }
    EXPECT_EQ(ToString(static_cast<void*>(nullptr)), "0x0");
    EXPECT_EQ(ToString(reinterpret_cast<void*>(0xABCDEF)), "0xabcdef");

    void* const sentinel = &object;
    // The prefix is optional, may be upper case and counts once: "ff" reads as 0xff while "0x0x10"
    // fails. The last text is 2^64, one more than a 64-bit pointer holds.
    ExpectConversions<void*>({{" 0X1f ", true, reinterpret_cast<void*>(0x1f)},
                              {"ff", true, reinterpret_cast<void*>(0xff)},
                              {"0x0x10", false, nullptr},
                              {"0x", false, nullptr},
                              {"-1", false, nullptr},
                              {"0xg", false, nullptr},
                              {"", false, nullptr},
                              {"0x10000000000000000", false, nullptr}},
                             sentinel);
}

// Numbers ignore the process locale.
class CommaDecimals : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte 3 asks for groups of three digits, so a stream using this locale would write
    // 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ToValue, IgnoresTheGlobalLocale)
{
    // global() hands back the locale it replaces, which is kept for the end of the test. The new
    // locale owns the facet and deletes it with its last copy.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    double value = 0;
    EXPECT_TRUE(ToValue("1.5", value));
    EXPECT_EQ(value, 1.5);
    int integer = 0;
    // With this locale's grouping the text would read as 1234; it has to fail as an integer with a
    // stray point.
    EXPECT_FALSE(ToValue("1.234", integer));
    EXPECT_EQ(ToString(1.5), "1.5");
    // Seven significant digits keep the number out of exponent form, so grouping would be visible
    // if it were applied.
    EXPECT_EQ(ToString(1234567.0, 0, 7), "1234567");
    EXPECT_EQ(ToStringFix(1234.5, 0, 1, false, false), "1234.5");
    // A failed EXPECT does not leave the test, so this is still reached and later tests do not
    // inherit the comma locale.
    std::locale::global(previous);
}

TEST(ToString, IntegersAndBool)
{
    EXPECT_EQ(ToString(true), "true");
    EXPECT_EQ(ToString(false), "false");
    EXPECT_EQ(ToString(-42), "-42");
    EXPECT_EQ(ToString(4294967295u), "4294967295");
    EXPECT_EQ(ToString(-9000000000l), "-9000000000");
    EXPECT_EQ(ToString(18446744073709551615ul), "18446744073709551615");

    std::string out = "previous content";
    ToString(out, 7);
    EXPECT_EQ(out, "7");
}

TEST(ToString, Hexadecimal)
{
    struct Case
    {
        // digits is a minimum: 255 with 4 is padded to 00ff, while 0xABC with 2 keeps its three
        // digits.
        unsigned int value, digits;
        const char* expected;
    } cases[] = {
        {255, 4, "00ff"}, {255, 1, "ff"}, {255, 0, "ff"}, {0, 0, "0"}, {0xABC, 2, "abc"},
    };
    std::string out;
    for (const Case& c : cases)
    {
        ToStringHex(out, c.value, c.digits);
        EXPECT_EQ(out, c.expected);
    }
    // The value needs 33 bits, so cutting it to 32 would lose the leading 1. Its nine digits get
    // three zeros in front.
    ToStringHex(out, 0x123456789ul, 12);
    EXPECT_EQ(out, "000123456789");
}

TEST(ToString, FloatingNotations)
{
    EXPECT_EQ(ToString(1.5), "1.5");
    // For ToString the last argument counts significant digits; for ToStringFix below it is digits
    // after the point.
    EXPECT_EQ(ToString(1.0 / 3.0, 0, 3), "0.333");
    EXPECT_EQ(ToString(1.5, 6), "   1.5");
    EXPECT_EQ(ToString(1e20), "1e+20");
    EXPECT_EQ(ToStringFix(1.5, 0, 2, false, false), "1.50");
    EXPECT_EQ(ToStringFix(1.5, 0, 2, true, false), "+1.50");
    EXPECT_EQ(ToStringFix(1.5, 8, 2, true, false), "   +1.50");
    // The last flag puts the sign in the first column and the padding behind it: one sign, three
    // blanks and four characters make 8. The flag before it asks for a plus on positive numbers;
    // without that the column stays blank.
    EXPECT_EQ(ToStringFix(-1.5, 8, 2, false, true), "-   1.50");
    EXPECT_EQ(ToStringFix(1.5, 8, 2, true, true), "+   1.50");
    EXPECT_EQ(ToStringFix(1.5, 8, 2, false, true), "    1.50");

    std::string out;
    ToStringSci(out, 1500, 0, 2, false, false);
    EXPECT_EQ(out, "1.50e+03");
    ToStringSci(out, 1500, 11, 2, true, true);
    EXPECT_EQ(out, "+  1.50e+03");
    // 2.25 is exact in binary, so two digits are a true tie, which goes to the even 2.2.
    ToString(out, 2.25, 0, 2);
    EXPECT_EQ(out, "2.2");
}

// Huge precisions and field widths are written without crashing, and the
// bounded precision loses no digit but zeros: the smallest double has 1074
// digits after the point, the last of them non-zero.
TEST(ToString, HugePrecisionsAndWidthsAreBoundedWithoutLosingDigits)
{
    const auto sci = [](double value, unsigned int width, unsigned int precision, bool sign)
    {
        std::string out;
        ToStringSci(out, value, width, precision, sign, false);
        return out;
    };
    constexpr double smallest = 0x1p-1074;
    const std::string exactFixed = ToStringFix(smallest, 0, kMaxFloatingPrecision, false, false);
    // The text is "0." followed by one character per digit of precision.
    EXPECT_EQ(exactFixed.size(), 2 + kMaxFloatingPrecision);
    // The value is about 4.94e-324, so its first non-zero digit is the 324th after the point. With
    // two characters for "0." that is index 2 + 323 = 325.
    EXPECT_EQ(exactFixed.substr(0, 2) + exactFixed.substr(325, 17), "0.49406564584124654");
    // These are the last digits of the exact value, so the limit must be 1074: a smaller one would
    // cut them off, a larger one would end in zeros.
    EXPECT_EQ(exactFixed.substr(exactFixed.size() - 10), "3447265625");
    const std::string exactSci = sci(smallest, 0, kMaxFloatingPrecision, false);
    EXPECT_EQ(exactSci.substr(0, 18), "4.9406564584124654");
    EXPECT_EQ(exactSci.substr(exactSci.size() - 5), "e-324");
    const std::string exactGeneral = ToString(smallest, 0, kMaxFloatingPrecision);

    // From one past the limit upwards the result must equal the one at the limit. The last two
    // values do not fit a signed int.
    for (unsigned int precision : {kMaxFloatingPrecision + 1, 100'000'000u, 1u << 31,
                                   std::numeric_limits<unsigned int>::max()})
    {
        SCOPED_TRACE(precision);
        EXPECT_EQ(ToStringFix(smallest, 0, precision, false, false), exactFixed);
        EXPECT_EQ(sci(smallest, 0, precision, false), exactSci);
        EXPECT_EQ(ToString(smallest, 0, precision), exactGeneral);
    }

    constexpr unsigned int wide = 1u << 24; // more than the stack holds
    const std::string padded = ToStringFix(-1.5, wide, 2, false, true);
    EXPECT_EQ(padded.size(), wide);
    // Looks only at the two ends of the 16 MiB text: the sign with the first blanks, then the
    // number with the last blank before it.
    EXPECT_EQ(padded.substr(0, 3) + padded.substr(wide - 5), "-  " + std::string(" 1.50"));
    const std::string right = sci(1500, wide, 2, true);
    EXPECT_EQ(right.size(), wide);
    // "+1.50e+03" has nine characters, so everything before wide - 9 is padding.
    EXPECT_EQ(right.find_first_not_of(' '), wide - 9);
    EXPECT_EQ(right.substr(wide - 9), "+1.50e+03");
}

TEST(Conversion, Utf8AndUtf16RoundTrip)
{
    // One, two, three and four bytes per character. In UTF-16 the last one takes a surrogate pair,
    // so four characters become five units.
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // A é € 😀
    const std::u16string utf16 = u"A\u00E9\u20AC\U0001F600";
    std::u16string wide = u"old";
    EXPECT_TRUE(AsciiToUnicode(utf8, wide));
    EXPECT_EQ(wide, utf16);
    std::string narrow = "old";
    EXPECT_TRUE(UnicodeToAscii(utf16, narrow));
    EXPECT_EQ(narrow, utf8);

    // Empty input succeeds and still clears the old content; only the return value sets it apart
    // from a failure.
    EXPECT_TRUE(AsciiToUnicode("", wide));
    EXPECT_TRUE(wide.empty());
    EXPECT_TRUE(UnicodeToAscii(u"", narrow));
    EXPECT_TRUE(narrow.empty());
}

TEST(Conversion, InvalidTextFailsWithAnEmptyResult)
{
    std::u16string wide = u"old";
    // The bytes C0 AF are an overlong slash, which UTF-8 forbids. The valid "ok" before them must
    // not survive in the result.
    EXPECT_FALSE(AsciiToUnicode("ok\xC0\xAF", wide));
    EXPECT_TRUE(wide.empty());
    std::string narrow = "old";
    // D800 opens a surrogate pair that nothing completes.
    EXPECT_FALSE(UnicodeToAscii(std::u16string(u"ok") + char16_t(0xD800), narrow));
    EXPECT_TRUE(narrow.empty());
}

// Characters as a reader counts them, found and decoded by the same rule:
// every byte but a continuation byte starts one.
TEST(Utf8Characters, CountFindAndDecodeAgree)
{
    constexpr char32_t kBad = 0xFFFD;
    const struct
    {
        const char* text;
        unsigned int count;
        // Byte offsets of the characters, one per counted character.
        std::vector<std::size_t> starts;
        std::vector<char32_t> codes;
    } cases[] = {
        {"", 0, {}, {}},
        {"ab", 2, {0, 1}, {'a', 'b'}},
        // A, é, €, 😀: one, two, three and four bytes.
        {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 4, {0, 1, 3, 6}, {'A', 0xE9, 0x20AC, 0x1F600}},
        // Stray continuation bytes in front belong to no character.
        {"\x80\x80z", 1, {2}, {'z'}},
        // Latin-1 é alone, a lead byte short of a continuation, an overlong
        // slash, an encoded surrogate, one continuation too many.
        {"\xE9x", 2, {0, 1}, {kBad, 'x'}},
        {"\xE2\x82", 1, {0}, {kBad}},
        {"\xC0\xAF", 1, {0}, {kBad}},
        {"\xED\xA0\x80", 1, {0}, {kBad}},
        {"\xC3\xA9\xA9", 1, {0}, {kBad}},
        {"\xF4\x90\x80\x80", 1, {0}, {kBad}},
    };
    for (const auto& c : cases)
    {
        const std::string text = c.text;
        SCOPED_TRACE(text);
        EXPECT_EQ(CountUtf8Characters(text), c.count);
        std::vector<std::size_t> starts;
        for (unsigned int i = 0; i < c.count; ++i)
            starts.push_back(FindUtf8Character(text, i));
        EXPECT_EQ(starts, c.starts);
        // An index equal to the count is one past the last character and gives the end of the
        // text.
        EXPECT_EQ(FindUtf8Character(text, c.count), text.size());
        std::vector<char32_t> codes;
        // Decoding begins at byte 0 even where the first character starts later, so for
        // "\x80\x80z" the first call has to skip two stray bytes to reach 'z'.
        std::size_t at = 0;
        for (unsigned int i = 0; i < c.count; ++i)
            codes.push_back(NextUtf8Character(text, at, kBad));
        EXPECT_EQ(codes, c.codes);
        // A broken sequence is consumed with all its continuation bytes: C3 A9 A9 gives one bad
        // character and leaves the position at 3.
        EXPECT_EQ(at, text.size());
        // At the end of the text the same fallback comes back, so a caller has to test the
        // position to tell the end from a bad character.
        EXPECT_EQ(NextUtf8Character(text, at, kBad), kBad);
    }
}

TEST(CaseAndTrimming, AsciiOnly)
{
    // The two bytes of É pass through unchanged, as do those of é below.
    EXPECT_EQ(LowerCase("AbC-\xC3\x89z"), "abc-\xC3\x89z");
    EXPECT_EQ(UpperCase("AbC-\xC3\xA9z"), "ABC-\xC3\xA9Z");

    struct Case
    {
        const char* in;
        const char* expected;
    } cases[] = {{" \t a b \t", "a b"}, {"\t \t", ""}, {"", ""}, {"\na\n", "\na\n"}, {"x", "x"}};
    // Runs both overloads, in place and into a second string, on the same row. Newlines do not
    // count as blanks here, so "\na\n" stays whole.
    for (const Case& c : cases)
    {
        std::string inPlace = c.in;
        TrimWhitespace(inPlace);
        EXPECT_EQ(inPlace, c.expected);
        std::string out = "previous";
        TrimWhitespace(c.in, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(CaseAndTrimming, TrimQuotesRemovesOneMatchingPair)
{
    struct Case
    {
        // Both ends must carry the same quote and be two separate characters, so a lone ' stays.
        // Only the outer pair goes: ''x'' becomes 'x'.
        const char* in;
        const char* expected;
    } cases[] = {
        {"'", "'"},         {"''", ""},       {"\"\"", ""},   {"'a\"", "'a\""},
        {"\"a b\"", "a b"}, {"''x''", "'x'"}, {"xax", "xax"}, {"", ""},
    };
    for (const Case& c : cases)
    {
        std::string text = c.in;
        TrimQuotes(text);
        EXPECT_EQ(text, c.expected) << c.in;
    }
}

TEST(Scanners, MatchAndEat)
{
    EXPECT_TRUE(MatchNext("-x", "+-"));
    EXPECT_FALSE(MatchNext("", "+-"));
    EXPECT_FALSE(MatchNext("x", ""));
    EXPECT_TRUE(MatchNext("ab", 'a'));
    EXPECT_FALSE(MatchNext("", 'a'));

    std::string text = "  \tx ";
    // Takes off the whole run of listed characters and returns its length.
    EXPECT_EQ(EatLeading(text, " \t"), 3u);
    EXPECT_EQ(text, "x ");
    EXPECT_EQ(EatLeading(text, " "), 0u);
    std::string blanks = "   ";
    EXPECT_EQ(EatLeading(blanks, " "), 3u);
    EXPECT_EQ(blanks, "");

    text = "==a";
    // Takes at most one character, so the second '=' stays.
    EXPECT_EQ(EatNext(text, '='), 1u);
    EXPECT_EQ(text, "=a");
    EXPECT_EQ(EatNext(text, 'a'), 0u);
    EXPECT_EQ(text, "=a");

    EXPECT_TRUE(MatchPrefix("abc", ""));
    EXPECT_TRUE(MatchPrefix("abc", "ab"));
    EXPECT_FALSE(MatchPrefix("a", "ab"));
    text = "--help";
    EXPECT_TRUE(EatPrefix(text, "--"));
    EXPECT_EQ(text, "help");
    EXPECT_FALSE(EatPrefix(text, "x"));
    EXPECT_EQ(text, "help");
}

TEST(Scanners, EatToDelimiter)
{
    std::string text = "ab;c";
    // The text is cut up to the delimiter, which itself stays in front. The flag matters only when
    // none is found: false keeps the text, true empties it, and the result is false either way.
    EXPECT_TRUE(EatToDelimiter(text, ",;", false));
    EXPECT_EQ(text, ";c");
    EXPECT_TRUE(EatToDelimiter(text, ",;", true));
    EXPECT_EQ(text, ";c");
    text = "abc";
    EXPECT_FALSE(EatToDelimiter(text, ",;", false));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(EatToDelimiter(text, ",;", true));
    EXPECT_EQ(text, "");
}

TEST(Layout, WordWrap)
{
    struct Case
    {
        const char* text;
        // The newline is not counted: "aa bb" fills a limit of 5 exactly. Words are never split,
        // so "abcdefgh" stands alone over a limit of 4, and a limit of 0 puts each word on its own
        // line.
        unsigned int maxLength;
        const char* expected;
    } cases[] = {
        {"aa bb cc", 5, "aa bb\ncc"},
        {"aa bb cc", 2, "aa\nbb\ncc"},
        {"aa bb cc", 0, "aa\nbb\ncc"},
        {"  aa\n\n bb\t", 80, "aa bb"},
        {"abcdefgh ij", 4, "abcdefgh\nij"},
        {" \n\t ", 10, ""},
        {"", 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToLineLengthBreakAtWhitespaceOnly(c.text, c.maxLength), c.expected)
            << c.text << " at " << c.maxLength;
}

TEST(Layout, LinePrefix)
{
    // Empty text still counts as one line and gets a prefix, but a final newline opens no further
    // line, so "a\n" gets just one.
    EXPECT_EQ(AddLinePrefix("", "> "), "> ");
    EXPECT_EQ(AddLinePrefix("a\nb", "> "), "> a\n> b");
    EXPECT_EQ(AddLinePrefix("a\n", "> "), "> a\n");
    EXPECT_EQ(AddLinePrefix("\n\n", "#"), "#\n#\n");
}

TEST(Layout, PadToLength)
{
    std::string text = "abcd";
    // Text already longer than the target is left as it is, not cut.
    PadToLength(text, 3, '.');
    EXPECT_EQ(text, "abcd");
    PadToLength(text, 6, '.');
    EXPECT_EQ(text, "abcd..");
}

TEST(Layout, BreakIntoLines)
{
    using Lines = std::vector<std::string>;
    struct Case
    {
        const char* text;
        // A delimiter closes a piece, so one at the end adds no empty piece after it: "," gives
        // one empty line, and empty text gives none.
        Lines expected;
    } cases[] = {
        {"a,,b,", {"a", "", "b"}}, {",a", {"", "a"}}, {"", {}}, {",", {""}}, {"abc", {"abc"}},
    };
    for (const Case& c : cases)
    {
        Lines lines = {"previous"};
        BreakIntoLines(c.text, lines, ',');
        EXPECT_EQ(lines, c.expected) << c.text;
    }
}

TEST(Layout, Identifiers)
{
    struct Case
    {
        const char* text;
        bool standard;
        // Drops characters that are not allowed, and digits only while nothing has been kept yet:
        // "9a-b_c1" loses the 9 and the dash but keeps the final 1. The result can be empty, which
        // also passes as standard.
        const char* forced;
    } cases[] = {
        {"", true, ""},     {"_a1", true, "_a1"},      {"a_B9", true, "a_B9"},
        {"9a", false, "a"}, {"a-b", false, "ab"},      {"9a-b_c1", false, "ab_c1"},
        {"123", false, ""}, {"\xC3\xA9x", false, "x"}, {"a b", false, "ab"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsStandardIdentifier(c.text), c.standard) << c.text;
        EXPECT_EQ(ForceStandardIdentifier(c.text), c.forced) << c.text;
    }
}

} // namespace
} // namespace quillomard
