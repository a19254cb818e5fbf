#include "framework/frameworkcommands.h"

namespace quillomard::framework_commands
{

unsigned int Clamp(unsigned int value, unsigned int minimum, unsigned int maximum)
{
    if (value <= minimum)
        return minimum;
    if (value >= maximum)
        return maximum;
    return value;
}

void DumpHelpLines(std::ostream& out, const CommandLineParser& parser,
                   std::initializer_list<HelpLine> lines)
{
    for (const HelpLine& line : lines)
    {
        if (line.valueText == nullptr)
            out << parser.FormatOptionHelp(line.name, line.description, 1);
        else
            out << parser.FormatAssignmentHelp(line.name, line.valueText, line.description, 1);
    }
}

} // namespace quillomard::framework_commands
