/*
 * Opens the log's file, hands its buffer to the ostream base and brackets the caller's text with
 * an opening and a closing block. The constructor settles whether the stream is usable; Close and
 * the destructor share one path, which does nothing once the buffer is closed.
 */
#include "basetools/logfilestream.h"

#include "basetools/effectors.h"
#include "basetools/platforminfo.h"
#include "basetools/stringutils.h"
#include "platform/regularfile.h"

namespace quillomard
{

LogFileStream::LogFileStream(const std::string& logName, const std::string& fileName)
    : std::ostream(nullptr), m_logName(logName), m_fileName(fileName)
{
    platform::RegularFile file;
    if (m_fileName.empty())
        m_openFailure = "no file name";
    else if (!file.OpenForWriting(m_fileName))
        m_openFailure = platform::DescribeFileRefusal(file.GetRefusal());
    else
        m_fileBuffer = file.ReleaseStreamBuffer();
    if (m_fileBuffer == nullptr)
    {
        if (m_openFailure.empty())
            m_openFailure = platform::DescribeFileRefusal(platform::FileRefusal::failed);
        // A closed buffer stands in for the missing one, so Close can test is_open without a null
        // check.
        m_fileBuffer = std::make_unique<std::filebuf>();
    }
    // The base was constructed with a null buffer, which leaves it in a bad state; init attaches
    // the real buffer and resets that state, so failbit must be set afterwards.
    init(m_fileBuffer.get());
    if (!m_fileBuffer->is_open())
    {
        setstate(std::ios::failbit);
        return;
    }
    LogFileStream::OnOpen();
}

LogFileStream::~LogFileStream()
{
    // Nothing may leave a destructor, whatever exception mask the owner set.
    try
    {
        Close();
    }
    catch (...)
    {
    }
}

void LogFileStream::Close()
{
    if (!m_fileBuffer->is_open())
        return;
    // The closing block has to be written while the file is still open.
    OnClose();
    if (m_fileBuffer->close() == nullptr)
        setstate(std::ios::failbit);
}

void LogFileStream::OnOpen()
{
    OutputBlockPE(true, time::DateTimeSeparators());
    *this << newline;
}

void LogFileStream::OnClose()
{
    *this << newline;
    OutputBlockPE(false, time::DateTimeSeparators());
}

void LogFileStream::OutputBlockPE(bool opened, const time::DateTimeSeparators& separators)
{
    std::string dateTime;
    time::GetFormattedSystemDateTime(dateTime, false, true, false, separators);
    const std::string header = m_logName + (opened ? " log opened @ " : " log closed @ ") +
                               dateTime + "/" + platform_info::GetMachineName() + "/" +
                               platform_info::GetUserName();
    // Counts characters, not bytes: a two-byte letter in the user name adds one dash.
    const SeparatorLineEffector rule(CountUtf8Characters(header), '-');
    *this << rule << header << newline << rule;
}

} // namespace quillomard
