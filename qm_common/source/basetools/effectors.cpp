/*
 * Produces the text of the effectors with unformatted writes. Fills share one helper that works in
 * chunks, and titles and captions are put together from fills and raw text. Separator lines,
 * titles and captions end with a flush, while a plain fill does not; the type effectors write
 * nothing and only change state on the stream.
 */
#include "basetools/effectors.h"

#include "basetools/outputstream.h"

#include <algorithm>
#include <cstring>

namespace quillomard
{

namespace
{

// A count of 150 goes out as 64, 64 and 22 characters; a count of 0 writes nothing.
void WriteRepeated(std::ostream& os, char character, std::size_t count)
{
    char chunk[64];
    std::memset(chunk, character, sizeof chunk);
    while (count > 0)
    {
        const std::size_t part = std::min(count, sizeof chunk);
        os.write(chunk, static_cast<std::streamsize>(part));
        count -= part;
    }
}

void WriteText(std::ostream& os, const std::string& text)
{
    os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace

constinit const SetOutputTypeEffector e_info{OutputStream::e_ot_info};
constinit const SetOutputTypeEffector e_warning{OutputStream::e_ot_warning};
constinit const SetOutputTypeEffector e_error{OutputStream::e_ot_error};
constinit const SetOutputTypeEffector e_attention{OutputStream::e_ot_attention};
constinit const SetOutputTypeEffector e_query{OutputStream::e_ot_query};
constinit const SetOutputTypeEffector e_echo{OutputStream::e_ot_echo};
constinit const SetOutputTypeEffector e_debug{OutputStream::e_ot_debug};

OStreamEffector::~OStreamEffector() = default;

void FillEffector::DoEffect(std::ostream& os) const
{
    WriteRepeated(os, m_character, m_count);
}

void SeparatorLineEffector::DoEffect(std::ostream& os) const
{
    WriteRepeated(os, m_character, m_count);
    os << std::endl;
}

void TitleEffector::DoEffect(std::ostream& os) const
{
    WriteRepeated(os, m_fill, m_width);
    os << newline;
    // Width 20 and a 5-character text give (20 - 5) / 2 = 7 leading spaces. The size test also
    // keeps the unsigned subtraction from wrapping round to a huge count.
    if (m_centred && m_text.size() < m_width)
        WriteRepeated(os, ' ', (m_width - m_text.size()) / 2);
    WriteText(os, m_text);
    os << newline;
    WriteRepeated(os, m_fill, m_width);
    os << std::endl;
}

void CaptionEffector::DoEffect(std::ostream& os) const
{
    WriteRepeated(os, m_fill, m_width);
    WriteRepeated(os, ' ', m_indent);
    WriteText(os, m_text);
    WriteRepeated(os, ' ', m_indent);
    WriteRepeated(os, m_fill, m_width);
    os << std::endl;
}

void SetOutputTypeEffector::DoEffect(std::ostream& os) const
{
    // The pointer form of the cast yields null on a mismatch instead of throwing.
    if (auto* typed = dynamic_cast<OutputStream*>(&os))
        typed->SetCurrentOutputType(m_type);
}

std::ostream& newline(std::ostream& os)
{
    return os.put('\n');
}

} // namespace quillomard
