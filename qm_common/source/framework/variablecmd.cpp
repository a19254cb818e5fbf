/*
 * Prints and sets registry variables from a console line. ParseAndExecute takes the first two
 * arguments as name and value and looks the name up in the registry that GetVariableRegistry
 * selects. An exact match is described, set or printed; otherwise the whole registry is walked and
 * the variables whose names begin with the given text are printed. New values are handed to the
 * variable's proxy as text.
 */
#include "framework/variablecmd.h"

#include "basetools/effectors.h"
#include "basetools/stringutils.h"
#include "basetools/variableproxy.h"
#include "basetools/variableregistry.h"
#include "framework/frameworkcommands.h"
#include "framework/kernel.h"
#include "framework/kernelexecutionparams.h"

#include <ostream>

namespace quillomard::framework_commands
{
namespace
{

// The text of the argument at index when it is a plain string.
bool StringArgument(const CommandLineParser& parser, unsigned int index, std::string& text)
{
    // The range is tested before the argument is fetched, so a missing argument gives the same
    // result as one of another type: false, with text left untouched.
    if (index >= parser.GetNumArguments())
        return false;
    const CommandLineParser::Argument& argument = parser.GetArgument(index);
    if (argument != CommandLineParser::e_at_string)
        return false;
    text = argument.String();
    return true;
}

} // namespace

VariableCmd::VariableCmd()
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Control variables exported by application");
}

VariableRegistry& VariableCmd::GetVariableRegistry() const
{
    return m_registry != nullptr ? *m_registry : Kernel::Instance().GetVariableRegistry();
}

bool VariableCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                  const std::string& /*commandLine*/)
{
    VariableRegistry& registry = GetVariableRegistry();
    std::string name;
    std::string value;
    const bool hasName = StringArgument(parser, 0, name);
    const bool hasValue = StringArgument(parser, 1, value);

    // A name without an exact match also falls through to the listing, where the value is ignored.
    // With the variables abc and abd, "var ab 5" prints both and sets neither.
    if (VariableProxy* variable = hasName ? registry.GetVariable(name) : nullptr)
    {
        // Tested before the value, so a line with both the info option and a value prints the
        // details and sets nothing.
        if (parser.GetOption(s_szOptionInfo))
        {
            DumpVarInfo(out, *variable);
            return true;
        }
        if (hasValue)
        {
            const KernelExecutionParams params(true);
            if (variable->IsDeveloperModeOnly() && !params.DeveloperMode)
                out << "Variable: " << name << " is developer-mode only." << newline;
            else
                variable->SetValueFromString(value);
        }
        // Printed after the attempt, so the line shows what the variable now holds: the converted
        // value, which can differ from the typed text, or the old one after a refusal.
        DumpVar(out, *variable);
        return true;
    }

    for (unsigned int index = 0; index < registry.GetNumVariables(); ++index)
    {
        const VariableProxy& variable = registry.GetVariable(index);
        // The comparison is case-sensitive. A prefix that fits no variable prints nothing, and the
        // command still returns true.
        if (!hasName || variable.GetName().starts_with(name))
            DumpVar(out, variable);
    }
    return true;
}

void VariableCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    DumpHelpLines(out, parser, {{s_szOptionInfo, nullptr, "print detailed variable info\n"}});
    out << "Arguments:\n"
        << parser.FormatStringHelp("0) variable-name or prefix", "referenced variable(s)\n", 1)
        << parser.FormatStringHelp("1) variable-type-specific value",
                                   "new value that will be assigned to referenced variable\n", 1)
        << "Default behavior:\n\tprint all variables\n"
        << "Notes:\n"
        << "\tIf argument-1 is not specified, all variables with prefix\n"
        << "\tmatching the argument-0 are printed. To set new value\n"
        << "\ttype variable's full name for argument-0 and desired value\n"
        << "\tfor argument-1. To obtain detailed info on variable, add\n"
        << "\tinfo-switch after the full variable name.\n";
}

void VariableCmd::DumpVar(std::ostream& out, const VariableProxy& variable)
{
    out << variable.GetName() << " = " << variable.GetValueString() << newline;
}

void VariableCmd::DumpVarInfo(std::ostream& out, const VariableProxy& variable)
{
    // Labels are padded with dots to twelve characters so that the values line up; a new row needs
    // the same width.
    out << "Variable....: " << variable.GetName() << newline
        << "Description.: " << variable.GetVarDescription() << newline
        << "DevModeOnly.: " << ToString(variable.IsDeveloperModeOnly()) << newline
        << "Type........: " << variable.GetTypeName() << newline
        << "Restrictions: " << variable.GetTargetRestrictions() << newline
        << "Target......: " << variable.GetTargetName() << newline
        << "Value.......: " << variable.GetValueString() << newline;
}

} // namespace quillomard::framework_commands
