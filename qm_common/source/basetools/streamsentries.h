// Scope objects that put a stream's exception mask or format flags back when
// they end.
#pragma once

#include <ios>

namespace quillomard
{

// Sets an exception mask for the scope. A stream whose state already holds a
// bit of the new mask throws at once, as the stream library does; the old mask
// is back in place before that exception leaves.
class StreamExceptionSentry
{
public:
    static constexpr short Eof = static_cast<short>(std::ios_base::eofbit);
    static constexpr short Fail = static_cast<short>(std::ios_base::failbit);
    static constexpr short Bad = static_cast<short>(std::ios_base::badbit);
    static constexpr short All = Eof | Fail | Bad;

    StreamExceptionSentry(std::ios& stream, short mask)
        : m_stream(stream), m_saved(stream.exceptions())
    {
        try
        {
            m_stream.exceptions(static_cast<std::ios_base::iostate>(mask));
        }
        catch (...)
        {
            Restore();
            throw;
        }
    }

    // Restoring a mask that the stream's state already matches would throw;
    // a destructor must not, so the mask is set back and the throw dropped.
    ~StreamExceptionSentry() { Restore(); }

    StreamExceptionSentry(const StreamExceptionSentry&) = delete;
    StreamExceptionSentry& operator=(const StreamExceptionSentry&) = delete;

private:
    void Restore() noexcept
    {
        try
        {
            m_stream.exceptions(m_saved);
        }
        catch (...)
        {
        }
    }

    std::ios& m_stream;
    std::ios_base::iostate m_saved;
};

// Keeps the format flags for the scope; precision, width and fill are not kept.
class StreamFormatFlagsSentry
{
public:
    explicit StreamFormatFlagsSentry(std::ios_base& stream)
        : m_stream(stream), m_saved(stream.flags())
    {
    }
    ~StreamFormatFlagsSentry() { m_stream.flags(m_saved); }

    StreamFormatFlagsSentry(const StreamFormatFlagsSentry&) = delete;
    StreamFormatFlagsSentry& operator=(const StreamFormatFlagsSentry&) = delete;

private:
    std::ios_base& m_stream;
    std::ios_base::fmtflags m_saved;
};

} // namespace quillomard
