// A text file framed by an opening and a closing block, each naming the log,
// the local date and time, the machine and the user:
//
//   --------------------------------------------------------
//   Kernel log opened @ 2002-09-16-mon/01:28:53/machine/user
//   --------------------------------------------------------
//   (empty line, the log's text, empty line, the closing block)
//
// The file is created or truncated at construction, and only a regular file
// is: a pipe or a device at the name is refused without waiting for a peer.
// An empty name or a file that cannot be created leaves the stream failed:
// every insertion is then ignored, no block is written, and GetOpenFailure
// says why. The stream never throws on its own.
#pragma once

#include "basetools/time.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <string>

namespace quillomard
{

class LogFileStream : public std::ostream
{
public:
    LogFileStream(const std::string& logName, const std::string& fileName);
    ~LogFileStream() override;

    LogFileStream(const LogFileStream&) = delete;
    LogFileStream& operator=(const LogFileStream&) = delete;

    // Writes the closing block and closes the file, once; a failed close sets
    // the failure bit.
    void Close();

    // Why the file was not opened, as a short phrase ("no file name", "not a
    // regular file", "permission denied", ...); empty when it was.
    const std::string& GetOpenFailure() const { return m_openFailure; }

protected:
    const std::string& GetLogName() const { return m_logName; }
    const std::string& GetFileName() const { return m_fileName; }

    // One block: a rule of dashes as long as the header, the header, a second
    // rule.
    void OutputBlockPE(bool opened, const time::DateTimeSeparators& separators);

    // The opening block and an empty line. The constructor runs this class's
    // own version, whatever a subclass puts in its place.
    virtual void OnOpen();

    // An empty line and the closing block. The destructor runs this class's
    // version; a subclass with its own calls Close in its destructor.
    virtual void OnClose();

private:
    std::string m_logName;
    std::string m_fileName;
    std::string m_openFailure;
    // Never null: a closed buffer when the file was not opened.
    std::unique_ptr<std::filebuf> m_fileBuffer;
};

} // namespace quillomard
