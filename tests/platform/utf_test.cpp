/*
 * Checks the conversion between UTF-8 and UTF-16 with tables of texts. Valid pairs are run in both
 * directions, and malformed input in each encoding must fail. Each output string starts with old
 * text, which shows that success replaces it and failure empties it.
 */
#include "platform/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace quillomard::platform
{
namespace
{

// Boundaries of every sequence length, in both directions.
TEST(Utf, ValidTextConvertsBothWays)
{
    // The single null needs an explicit length, since a plain literal would give an empty string.
    // The "b" stands in a literal of its own because a hex escape takes in every hex digit that
    // follows it.
    struct Case
    {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {std::string("\0", 1), std::u16string(1, u'\0')},
        {"\x7F", u"\u007F"},
        {"\xC2\x80", u"\u0080"},
        {"\xDF\xBF", u"\u07FF"},
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xED\x9F\xBF", u"\uD7FF"},
        {"\xEE\x80\x80", u"\uE000"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x90\x80\x80", u"\U00010000"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"a\xC3\xA9"
         "b",
         u"a\u00E9b"},
        {"", u""},
    };
    for (const Case& c : cases)
    {
        std::u16string wide = u"old";
        EXPECT_TRUE(Utf8ToUtf16(c.utf8, wide));
        EXPECT_EQ(wide, c.utf16);
        std::string narrow = "old";
        EXPECT_TRUE(Utf16ToUtf8(c.utf16, narrow));
        EXPECT_EQ(narrow, c.utf8);
    }
}

// The bytes F4 90 80 80, for example, have the right shape but give 0x110000, one above the last
// code point.
TEST(Utf, MalformedUtf8Fails)
{
    const char* const cases[] = {
        "\x80",             // stray continuation byte
        "a\xBF",            //
        "\xC0\x80",         // overlong U+0000
        "\xC1\xBF",         // overlong U+007F
        "\xE0\x9F\xBF",     // overlong U+07FF
        "\xF0\x8F\xBF\xBF", // overlong U+FFFF
        "\xED\xA0\x80",     // encoded high surrogate
        "\xED\xBF\xBF",     // encoded low surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF5\x80\x80\x80", //
        "\xFE",             //
        "\xFF",             //
        "\xE2\x82",         // truncated at the end
        "\xF0\x9F\x98",     //
        "\xC3"
        "a", // continuation missing
        "\xE2\x82"
        "a", //
    };
    for (const char* text : cases)
    {
        std::u16string wide = u"old";
        EXPECT_FALSE(Utf8ToUtf16(text, wide)) << testing::PrintToString(std::string(text));
        // Holds for "a\xBF" too: the valid "a" before the bad byte is not left in the output.
        EXPECT_TRUE(wide.empty());
    }
}

TEST(Utf, UnpairedSurrogatesFail)
{
    // The units are given as numbers because a literal cannot name a surrogate with an escape. The
    // last case has both halves of a pair, but the low one comes first.
    const std::u16string cases[] = {
        {char16_t(0xD800)},
        {u'a', char16_t(0xDC00)},
        {char16_t(0xD800), u'a'},
        {char16_t(0xD800), char16_t(0xD800)},
        {char16_t(0xDC00), char16_t(0xD800)},
    };
    for (const std::u16string& text : cases)
    {
        std::string narrow = "old";
        EXPECT_FALSE(Utf16ToUtf8(text, narrow));
        EXPECT_TRUE(narrow.empty());
    }
}

} // namespace
} // namespace quillomard::platform
