// resource_copier: copies a directory tree into another directory with a log
// of what was copied, skipped and failed. It refuses a destination that is
// the source or lies inside it, so a run never copies a tree into itself, and
// a log it cannot open. Every failure ends the run with a non-zero exit
// status; a directory of the tree that cannot be read is such a failure.
#include "copydirectorywalker.h"

#include "basetools/commandlineparser.h"
#include "basetools/consoletool.h"
#include "basetools/effectors.h"
#include "basetools/filesystem.h"
#include "basetools/logfilestream.h"
#include "basetools/outputstream.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace
{

using namespace quillomard;

// Whether the destination is the source or lies below it, once symbolic
// links and "." or ".." are resolved (the destination need not exist yet).
bool IsSameOrInside(const std::string& destination, const std::string& source)
{
    std::error_code error;
    std::string real = std::filesystem::canonical(source, error).string();
    if (error)
        return false;
    std::string candidate = std::filesystem::weakly_canonical(destination, error).string();
    if (error)
        return false;
    file_system::ForceTrailingPathSeparator(real);
    file_system::ForceTrailingPathSeparator(candidate);
    return candidate.compare(0, real.size(), real) == 0;
}

int Copy(const CommandLineParser& parser)
{
    std::string logName;
    if (!parser.GetAssignment("log", logName) || logName.empty())
        logName = "recursive-copy.log";
    LogFileStream log(logName, logName);
    ControlledOutputStream out;
    out.AddOutputTarget(log);
    out.AddOutputTarget(std::cout);

    WriteToolBanner(out, "recursive-copy v1.0",
                    {"arguments: -src='source directory'",
                     "           -dst='destination directory'", "           -log='log file'",
                     "           -overwrite"});
    // A run whose log cannot be written copies nothing: nobody could tell
    // afterwards what it did.
    if (log.fail())
        return ReportToolError(out, "cannot open log file '" + logName + "'.");

    std::string source;
    if (!parser.GetAssignment("src", source))
        return ReportToolError(out, "missing argument <src>.");
    file_system::ForceFullPathName(source, true);
    if (!file_system::DirectoryExists(source))
        return ReportToolError(out, "source directory '" + source + "' does not exist.");

    std::string destination;
    if (!parser.GetAssignment("dst", destination))
        return ReportToolError(out, "missing argument <dst>.");
    file_system::ForceFullPathName(destination, true);
    if (IsSameOrInside(destination, source))
        return ReportToolError(out, "destination directory '" + destination +
                                        "' is the source directory or lies inside it.");

    if (!file_system::DirectoryExists(destination))
    {
        if (!file_system::CreateDirectory(destination))
            return ReportToolError(out,
                                   "cannot create destination directory '" + destination + "'.");
        out << "created destination directory '" << destination << "'." << std::endl;
    }

    const bool overwrite = parser.GetOption("overwrite");
    out << "echoing arguments..." << std::endl;
    out << "source directory: " << source << std::endl;
    out << "destination directory: " << destination << std::endl;
    out << "log file: " << logName << std::endl;
    out << "overwrite: " << (overwrite ? "true" : "false") << std::endl;
    out << SeparatorLineEffector(70, '-');

    CopyDirectoryWalker walker(out, source, destination, overwrite);
    if (!walker.Walk(source))
        return ReportToolError(out, "cannot open source directory.");
    return walker.GetErrorCount() == 0 ? ToolSuccess : ToolFailure;
}

} // namespace

int main(int argc, char** argv)
{
    return quillomard::RunConsoleTool(argc, argv, Copy);
}
