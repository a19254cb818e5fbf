// A 128-bit identifier held as four 32-bit words (word 0 first). Text form:
// "[" four words as eight upper-case hexadecimal digits joined by "-" "]";
// binary form: the four words in index order, each an ordered 32-bit integer.
#pragma once

#include "basetools/assertion.h"

#include <iosfwd>
#include <string>

namespace quillomard
{

class UID
{
public:
    UID() = default;
    explicit UID(const unsigned int* words) : m_words{words[0], words[1], words[2], words[3]} {}
    UID(unsigned int word0, unsigned int word1, unsigned int word2, unsigned int word3)
        : m_words{word0, word1, word2, word3}
    {
    }

    unsigned int& operator[](unsigned int index)
    {
        ASSERT(index < 4, "Index out of range.");
        return m_words[index];
    }
    const unsigned int& operator[](unsigned int index) const
    {
        ASSERT(index < 4, "Index out of range.");
        return m_words[index];
    }

    bool operator==(const UID& other) const = default;

    std::string ToString() const;

private:
    unsigned int m_words[4] = {0, 0, 0, 0};
};

std::ostream& operator<<(std::ostream& out, const UID& uid);
std::ostream& operator<=(std::ostream& out, const UID& uid);
// All four words or none: after a short read the identifier is untouched.
std::istream& operator>=(std::istream& in, UID& uid);

} // namespace quillomard
