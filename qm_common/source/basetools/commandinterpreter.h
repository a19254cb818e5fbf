// Console commands and the interface through which a console hands its lines
// to whatever executes them.
//
// A Command has the name it is typed by, the default name it was created with,
// a one-line summary and a developer-mode-only flag; it runs an already parsed
// line and prints its own help. A derived command sets its default name,
// summary and flag in its constructor. Names are not checked: a name the
// parser cannot read back as one command word simply cannot be typed.
//
// CommandInterpreter is itself the null interpreter that recognises nothing;
// real interpreters override its virtual operations, which are all a console
// calls.
#pragma once

#include "basetools/commandlineparser.h"

#include <ostream>
#include <string>

namespace quillomard
{

class Command
{
public:
    // Both names "command", no summary, not developer-mode only.
    Command();
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;
    virtual ~Command();

    // Runs the command on the arguments in parser; commandLine is the line as
    // parsed (after alias expansion). Output goes to out; true on success.
    virtual bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                 const std::string& commandLine) = 0;
    // Options, assignments, arguments and default behaviour, written with the
    // parser's help formatters so the characters shown are the ones parsed.
    virtual void DumpHelp(std::ostream& out, const CommandLineParser& parser) = 0;

    // An empty name is a programming error (checked in the debug build); the
    // name then becomes the class name of the command's dynamic type.
    void SetName(const std::string& name);
    // The same for the default name; the name is reset to the default name.
    void SetDefaultName(const std::string& name);
    void SetShortDesc(const std::string& text) { m_shortDesc = text; }
    void SetDeveloperModeOnly(bool developerModeOnly) { m_developerModeOnly = developerModeOnly; }

    const std::string& GetName() const { return m_name; }
    const std::string& GetDefaultName() const { return m_defaultName; }
    const std::string& GetShortDesc() const { return m_shortDesc; }
    bool IsDeveloperModeOnly() const { return m_developerModeOnly; }

private:
    std::string ClassName() const;

    bool m_developerModeOnly = false;
    std::string m_name;
    std::string m_defaultName;
    std::string m_shortDesc;
};

class CommandInterpreter
{
public:
    CommandInterpreter() = default;
    CommandInterpreter(const CommandInterpreter&) = default;
    CommandInterpreter& operator=(const CommandInterpreter&) = default;
    virtual ~CommandInterpreter();

    // Each line of the script (split at line feeds; empty lines included) is
    // echoed to out and interpreted. stopOnFailure: 0 when all succeeded, else
    // the one-based number of the first failing line; otherwise the number of
    // failed lines.
    virtual unsigned int InterpretScript(std::ostream& out, const std::string& script,
                                         bool stopOnFailure);
    virtual std::string GetInterpreterDesc();
    // Null interpreter: "Command not recognized." and false.
    virtual bool InterpretCommandLine(const std::string& line, std::ostream& out);
    // partial is the text typed so far; on true, completed is what the console
    // shows instead. Output to out goes to the console. Null interpreter:
    // false, nothing touched.
    virtual bool CompleteCommandLine(const std::string& partial, std::string& completed,
                                     std::ostream& out);
};

} // namespace quillomard
