// The standard command interpreter. Per line: trim, expand a leading alias,
// parse, look the command up (built-ins first, then registered commands),
// honour the global help switch and the developer-mode restriction, run it,
// and record the line as typed in the console buffers' command history.
// Command words can be completed from command names and aliases.
//
// Ownership: registering a command hands it over. The interpreter deletes
// every command still registered when it is destroyed, registered ones first,
// then its built-ins; a command that must outlive it, or that is not on the
// heap, is unregistered before. Registries are kept sorted by name (stable);
// a command renamed while registered moves at the next Rehash.
//
// The constructor takes the kernel's console buffers and developer-mode flag,
// so a kernel must exist (Kernel::Instance). No lock: one thread at a time.
#pragma once

#include "basetools/commandinterpreter.h"
#include "basetools/commandlineparser.h"

#include <map>
#include <ostream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace quillomard
{

class ConsoleBuffers;

namespace std_command_interpreter
{

class Interpreter : public CommandInterpreter
{
public:
    Interpreter();
    ~Interpreter() override;

    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    std::string GetInterpreterDesc() override;
    bool InterpretCommandLine(const std::string& line, std::ostream& out) override;
    bool CompleteCommandLine(const std::string& partial, std::string& completed,
                             std::ostream& out) override;

    // Null takes the kernel's, which may be null too: then no history is kept.
    // The buffers are not owned.
    void SetConsoleBuffers(ConsoleBuffers* consoleBuffers);
    ConsoleBuffers* GetConsoleBuffers() { return m_consoleBuffers; }

    void SetDeveloperModeActive(bool active) { m_developerModeActive = active; }
    bool IsActiveDeveloperMode() const { return m_developerModeActive; }
    void SetDebugDumpPreprocessedCommandLine(bool dump) { m_debugDump = dump; }
    bool GetDebugDumpPreprocessedCommandLine() const { return m_debugDump; }
    // The option that shows any command's help instead of running it; empty: none.
    void SetGlobalHelpSwitch(const std::string& name) { m_globalHelpSwitch = name; }
    const std::string& GetGlobalHelpSwitch() const { return m_globalHelpSwitch; }
    // The first part of what an unknown command prints; a hint naming the
    // list command follows it.
    void SetCommandNotRecognizedMessage(const std::string& message);
    const std::string& GetCommandNotRecognizedMessage() const { return m_notRecognizedMessage; }

    // Sorts both registries by name and rebuilds the messages.
    void Rehash();

    // Null or an already registered pointer adds nothing. All or nothing, as
    // the internal registration: when it throws (no memory), the command is
    // not registered.
    void RegisterExternalCommand(Command* command);
    // The unregister operations never delete; the delete operations do.
    bool UnregisterExternalCommand(Command& command);
    unsigned int UnregisterExternalCommand(const std::string& name);
    void UnregisterAllExternalCommands();
    bool DeleteExternalCommand(Command& command);
    unsigned int DeleteExternalCommand(const std::string& name);
    void DeleteAllExternalCommands();

    // By index in name order (index below the count), or the first of a name.
    unsigned int GetNumExternalCommands() const;
    Command& GetExternalCommand(unsigned int index);
    const Command& GetExternalCommand(unsigned int index) const;
    Command* GetExternalCommand(const std::string& name);
    const Command* GetExternalCommand(const std::string& name) const;
    unsigned int GetNumInternalCommands() const;
    Command& GetInternalCommand(unsigned int index);
    const Command& GetInternalCommand(unsigned int index) const;
    Command* GetInternalCommand(const std::string& name);
    const Command* GetInternalCommand(const std::string& name) const;
    // Built-ins first: a built-in hides a registered command of its name.
    Command* GetCommand(const std::string& name);
    const Command* GetCommand(const std::string& name) const;

    // An alias replaces itself at the start of a line, when a blank, a tab or
    // the end of the line follows it. An empty alias is ignored; an empty
    // target removes the alias.
    void RegisterAlias(const std::string& alias, const std::string& target);
    void UnregisterAlias(const std::string& alias);
    void UnregisterAllAliases();
    bool FindAlias(const std::string& alias, std::string& target) const;
    // Appends (alias, target) pairs in alias order.
    void GetAliases(std::vector<std::pair<std::string, std::string>>& aliases) const;

    // Caption, class, names, flag, summary, help switch, then the command's own help.
    void DumpCommandHelp(std::ostream& out, const CommandLineParser& parser, Command& command);

protected:
    void RegisterInternalCommand(Command* command);
    bool UnregisterInternalCommand(Command& command);
    unsigned int UnregisterInternalCommand(const std::string& name);
    void UnregisterAllInternalCommands();
    bool DeleteInternalCommand(Command& command);
    unsigned int DeleteInternalCommand(const std::string& name);
    void DeleteAllInternalCommands();

    Command* FindExternalCommand(const std::string& name) const;
    Command* FindInternalCommand(const std::string& name) const;
    Command* FindCommand(const std::string& name) const;
    // The first command whose dynamic type is exactly type.
    static Command* FindCommand(const std::vector<Command*>& registry, const std::type_info& type);

    bool ExpandAliasPrefix(const std::string& line, std::string& expanded);
    void MakeMessages();
    void PushCommandInHistory(const std::string& line);
    static void SortCommands(std::vector<Command*>& registry);
    static void ExtractCommandsWithMatchingPrefix(std::vector<std::string>& names,
                                                  const std::vector<Command*>& registry,
                                                  const std::string& prefix);
    void ExtractAliasesWithMatchingPrefix(std::vector<std::string>& names,
                                          const std::string& prefix);
    static void ExtractLongestCommonPrefix(const std::vector<std::string>& names,
                                           std::string& prefix);

private:
    void Register(std::vector<Command*>& registry, Command* command);
    bool Unregister(std::vector<Command*>& registry, Command& command);
    unsigned int Unregister(std::vector<Command*>& registry, const std::string& name);
    bool Delete(std::vector<Command*>& registry, Command& command);
    unsigned int Delete(std::vector<Command*>& registry, const std::string& name);
    static void DeleteAll(std::vector<Command*>& registry);
    void CreateBuiltInCommands();

    std::vector<Command*> m_externalCommands;
    std::vector<Command*> m_internalCommands;
    std::map<std::string, std::string> m_aliases;
    CommandLineParser m_parser;
    ConsoleBuffers* m_consoleBuffers = nullptr;
    bool m_debugDump = false;
    bool m_developerModeActive = false;
    std::string m_globalHelpSwitch = "h";
    std::string m_lastCompletion;
    std::string m_fullNotRecognizedMessage;
    std::string m_notRecognizedMessage;
};

} // namespace std_command_interpreter
} // namespace quillomard
