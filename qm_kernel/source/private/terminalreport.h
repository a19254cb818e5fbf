// What a run tells the terminal it was started from. At a window system the
// log window shows a person the help text and, after a failure, the lines
// that say what went wrong; headless nobody sees that window, so the same
// lines go to standard error. A failed run also names the file that keeps
// its log, since the log window is gone once the program has ended; so does a
// clean run whose log could not be copied into its profile folder.
#pragma once

#include <ostream>
#include <string>

namespace quillomard
{
class ConsoleOutputBuffer;
}

namespace terminal_report
{

// Whether the log window can be seen: false for the headless window layer and
// once the window system was lost.
bool LogWindowVisible();

// The buffer's lines of output type warning or error (the ones the log window
// sets apart by colour), oldest first, each followed by a line end; blank
// ones are left out.
void WriteProblemLines(const quillomard::ConsoleOutputBuffer& buffer, std::ostream& out);

// The line that names the file holding the log of a failed run.
void WriteLogLocation(const std::string& path, std::ostream& out);

// The line that names the file holding the log of a clean run whose log could
// not be copied to where it belongs, with why the intended file was refused
// when it is no regular file (a directory, a device, a pipe; links followed).
void WriteUncopiedLogLocation(const std::string& intended, const std::string& path,
                              std::ostream& out);

} // namespace terminal_report
