/*
 * Checks an identifier made of four 32-bit words: building, indexing and comparing it, its
 * bracketed hexadecimal text, and its binary form, written with <= and read back with >= in the
 * byte order that the sentries select.
 */
#include "basetools/uid.h"

#include "basetools/serialization.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

TEST(UID, ConstructionAndWordAccess)
{
    const unsigned int words[] = {1, 2, 3, 4};
    const UID fromArray(words);
    const UID fromWords(1, 2, 3, 4);
    EXPECT_EQ(fromArray, fromWords);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(fromArray[i], i + 1);

    UID changed = fromWords;
    changed[3] = 5;
    EXPECT_NE(changed, fromWords) << "identifiers that differ only in word 3";
    EXPECT_EQ(UID(), UID(0, 0, 0, 0));
}

TEST(UID, TextForm)
{
    struct Case
    {
        UID uid;
        const char* text;
    } cases[] = {
        {UID(), "[00000000-00000000-00000000-00000000]"},
        {UID(1, 42, 48879, 0), "[00000001-0000002A-0000BEEF-00000000]"},
        {UID(0xFFFFFFFF, 0x80000000, 0xabcdef12, 7), "[FFFFFFFF-80000000-ABCDEF12-00000007]"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.uid.ToString(), c.text);
        std::ostringstream out;
        // The stream flags are set to show that they do not leak into the output: 48879 still
        // prints as 0000BEEF, with no 0x in front.
        out << std::hex << std::showbase << c.uid;
        EXPECT_EQ(out.str(), c.text);
    }
}

TEST(UID, BinaryFormIsFourOrderedWords)
{
    const UID uid(0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10);
    for (bool bigEndian : {false, true})
    {
        // Writer and reader must use the same order for the round trip. It swaps bytes inside a
        // word; the words keep their sequence.
        serializer_parameters::OutputStreamByteOrderSentry out(bigEndian);
        serializer_parameters::InputStreamByteOrderSentry in(bigEndian);
        std::stringstream stream;
        stream <= uid;
        const std::string bytes = stream.str();
        ASSERT_EQ(bytes.size(), 16u);
        const std::string firstWord = bigEndian ? "\x01\x02\x03\x04" : "\x04\x03\x02\x01";
        EXPECT_EQ(bytes.substr(0, 4), firstWord);
        const std::string lastWord = bigEndian ? "\x0D\x0E\x0F\x10" : "\x10\x0F\x0E\x0D";
        EXPECT_EQ(bytes.substr(12, 4), lastWord);

        UID read;
        stream >= read;
        EXPECT_FALSE(stream.fail());
        EXPECT_EQ(read, uid);
    }
}

TEST(UID, ShortReadLeavesTheIdentifierUntouched)
{
    // Twelve bytes fill three of the four words, so the read fails on the last one, and the three
    // that did arrive must not reach the identifier.
    std::stringstream stream(std::string(12, '\x11'));
    UID uid(9, 9, 9, 9);
    stream >= uid;
    EXPECT_TRUE(stream.fail());
    EXPECT_EQ(uid, UID(9, 9, 9, 9));
}

} // namespace
} // namespace quillomard
