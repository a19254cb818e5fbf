#include "basetools/logfilestream.h"

#include "basetools/effectors.h"
#include "basetools/platforminfo.h"
#include "basetools/stringutils.h"

namespace quillomard
{

LogFileStream::LogFileStream(const std::string& logName, const std::string& fileName)
    : std::ostream(nullptr), m_logName(logName), m_fileName(fileName)
{
    init(&m_fileBuffer);
    if (m_fileName.empty())
    {
        setstate(std::ios::failbit);
        return;
    }
    if (m_fileBuffer.open(m_fileName, std::ios::out | std::ios::trunc) == nullptr)
        setstate(std::ios::failbit);
    if (m_fileBuffer.is_open())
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
    if (!m_fileBuffer.is_open())
        return;
    OnClose();
    if (m_fileBuffer.close() == nullptr)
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
    const SeparatorLineEffector rule(CountUtf8Characters(header), '-');
    *this << rule << header << newline << rule;
}

} // namespace quillomard
