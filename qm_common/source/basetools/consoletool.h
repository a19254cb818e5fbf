// The frame the console tools share: the command line parsed as one line with
// syntax errors thrown, the framework's errors caught and reported as
// "ERROR: " lines on the standard output, and the banner block they all print.
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

namespace quillomard
{

class CommandLineParser;

// The process's exit statuses: a run that reports a failure ends with
// ToolFailure, so scripts can tell it from a finished job.
inline constexpr int ToolSuccess = 0;
inline constexpr int ToolFailure = 1;

// Parses the arguments and runs the body with the parser; its result is the
// exit status. A syntax error prints "ERROR: " and the parser's message;
// another framework exception out of the body prints "ERROR: " and its full
// description (class, file and line, message). Both then give ToolFailure.
// The parse and the body run with the throwing new-handler installed, so a
// failed allocation is such an exception ("Failed to allocate <n> bytes").
int RunConsoleTool(int argc, char** argv,
                   const std::function<int(const CommandLineParser& parser)>& body);

// An empty line, a separator line, the banner, the usage lines, a separator
// line; each line ends with std::endl.
void WriteToolBanner(std::ostream& out, const std::string& banner,
                     std::initializer_list<const char*> usage);

// An "ERROR: " line; always ToolFailure, so that a failing step reads
// "return ReportToolError(out, ...)".
int ReportToolError(std::ostream& out, const std::string& text);

} // namespace quillomard
