/*
 * Formats a 128-bit identifier as bracketed hexadecimal text and moves it through the streams'
 * binary operators, word 0 first in each form.
 */
#include "basetools/uid.h"

#include "basetools/serialization.h"

#include <cstdio>
#include <istream>
#include <ostream>

namespace quillomard
{

static_assert(sizeof(unsigned int) == 4, "the identifier's words are 32 bits");

std::string UID::ToString() const
{
    // sizeof counts the terminating null, so the buffer holds 37 visible characters plus one: 38
    // bytes.
    char text[sizeof "[00000000-00000000-00000000-00000000]"];
    std::snprintf(text, sizeof text, "[%08X-%08X-%08X-%08X]", m_words[0], m_words[1], m_words[2],
                  m_words[3]);
    return text;
}

std::ostream& operator<<(std::ostream& out, const UID& uid)
{
    return out << uid.ToString();
}

std::ostream& operator<=(std::ostream& out, const UID& uid)
{
    return out <= uid[0] <= uid[1] <= uid[2] <= uid[3];
}

std::istream& operator>=(std::istream& in, UID& uid)
{
    // Writer and reader must keep the same word order.
    return ReadAllOrNothing(in, uid,
                            [](std::istream& parts, UID& read)
                            { parts >= read[0] >= read[1] >= read[2] >= read[3]; });
}

} // namespace quillomard
