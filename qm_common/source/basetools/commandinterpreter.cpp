/*
 * Supplies the naming rules of commands and the default interpreter, which runs a script line by
 * line and recognises no command. InterpretScript goes through the virtual InterpretCommandLine,
 * so an interpreter that overrides only the latter still gets script handling.
 */
#include "basetools/commandinterpreter.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/stringutils.h"

#include <typeinfo>
#include <vector>

namespace quillomard
{

Command::Command()
{
    SetDefaultName("command");
}

Command::~Command() = default;

std::string Command::ClassName() const
{
    // typeid sees the dynamic type, which during a constructor is the class whose constructor is
    // running, not one derived from it.
    return FormatClassName(typeid(*this));
}

void Command::SetName(const std::string& name)
{
    // The assertion is gone from release builds, so the next line must handle an empty name
    // itself.
    ASSERT(!name.empty(), "Using empty-string for command-name.");
    m_name = name.empty() ? ClassName() : name;
}

void Command::SetDefaultName(const std::string& name)
{
    ASSERT(!name.empty(), "Using empty-string for default-command-name.");
    m_defaultName = name.empty() ? ClassName() : name;
    SetName(m_defaultName);
}

CommandInterpreter::~CommandInterpreter() = default;

unsigned int CommandInterpreter::InterpretScript(std::ostream& out, const std::string& script,
                                                 bool stopOnFailure)
{
    std::vector<std::string> lines;
    BreakIntoLines(script, lines, '\n');
    unsigned int failures = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        out << lines[i] << newline;
        if (InterpretCommandLine(lines[i], out))
            continue;
        ++failures;
        // If the third line fails, i is 2 and the result is 3; later lines are neither echoed nor
        // run.
        if (stopOnFailure)
            return static_cast<unsigned int>(i + 1);
    }
    return failures;
}

std::string CommandInterpreter::GetInterpreterDesc()
{
    return "Null-interpreter";
}

bool CommandInterpreter::InterpretCommandLine(const std::string& /*line*/, std::ostream& out)
{
    out << "Command not recognized." << std::endl;
    return false;
}

bool CommandInterpreter::CompleteCommandLine(const std::string& /*partial*/,
                                             std::string& /*completed*/, std::ostream& /*out*/)
{
    return false;
}

} // namespace quillomard
