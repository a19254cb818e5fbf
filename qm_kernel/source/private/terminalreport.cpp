/*
 * Filters the log buffer for trouble and words the closing messages for a terminal. The functions
 * keep no state of their own: the visibility test asks the window layer afresh on each call, and
 * the writers flush the stream their caller hands them before they return.
 */
#include "private/terminalreport.h"

#include "basetools/consolebuffers.h"
#include "basetools/filesystem.h"
#include "basetools/outputstream.h"
#include "platform/window/window.h"

#include <cstring>

namespace terminal_report
{

bool LogWindowVisible()
{
    return std::strcmp(quillomard::platform::GetWindowBackendName(), "headless") != 0 &&
           !quillomard::platform::WindowSystemLost();
}

void WriteProblemLines(const quillomard::ConsoleOutputBuffer& buffer, std::ostream& out)
{
    using quillomard::OutputStream;
    // Held across the whole loop so that the line count and the indices refer to the same
    // contents.
    buffer.Lock();
    for (unsigned int i = 0; i < buffer.GetNumLines(); ++i)
    {
        unsigned int type = OutputStream::e_ot_info;
        const std::string& line = buffer.GetLine(i, type);
        // Only spaces count as blank here, so a warning made of a single tab is still written.
        if ((type == OutputStream::e_ot_warning || type == OutputStream::e_ot_error) &&
            line.find_first_not_of(' ') != std::string::npos)
            out << line << '\n';
    }
    buffer.Unlock();
    out.flush();
}

void WriteLogLocation(const std::string& path, std::ostream& out)
{
    out << "qm_kernel: the run failed; its log is kept in " << path << std::endl;
}

void WriteUncopiedLogLocation(const std::string& intended, const std::string& path,
                              std::ostream& out)
{
    // A profile log that is no regular file (a link to /dev/null, say) is
    // refused rather than replaced; the line says so.
    const std::string refusal = quillomard::file_system::DescribeReplaceRefusal(intended);
    out << "qm_kernel: the log could not be copied to " << intended
        << (refusal.empty() ? std::string() : " (" + refusal + ")") << "; it is kept in " << path
        << std::endl;
}

} // namespace terminal_report
