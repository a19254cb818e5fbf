#include "basetools/consoletool.h"

#include "basetools/commandlineparser.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/memory.h"

#include <iostream>

namespace quillomard
{

int RunConsoleTool(int argc, char** argv,
                   const std::function<int(const CommandLineParser& parser)>& body)
{
    CommandLineParser parser;
    try
    {
        // A failed allocation (a picture beyond the memory the process may
        // take) becomes NoMemoryException with its size, reported below like
        // any framework error, instead of ending the tool unreported.
        const NewThrowsExceptionSentry newThrows;
        parser.Parse(argc, argv, true);
        return body(parser);
    }
    catch (const CommandLineErrorException& e)
    {
        return ReportToolError(std::cout, e.GetMessage());
    }
    catch (const Exception& e)
    {
        return ReportToolError(std::cout, e.MakeDescription(true, true, true));
    }
}

void WriteToolBanner(std::ostream& out, const std::string& banner,
                     std::initializer_list<const char*> usage)
{
    out << std::endl << SeparatorLineEffector(70, '-') << banner << std::endl;
    for (const char* line : usage)
        out << line << std::endl;
    out << SeparatorLineEffector(70, '-');
}

int ReportToolError(std::ostream& out, const std::string& text)
{
    out << "ERROR: " << text << std::endl;
    return ToolFailure;
}

} // namespace quillomard
