/*
 * Runs typed lines as commands and keeps the commands and aliases they refer to. Built-ins and
 * outside commands sit in two vectors that share the private Register, Unregister and Delete
 * helpers; after a change these end in Rehash, so that name order and the unknown-command hint
 * stay current. Interpretation and completion use the same parser member and clear it at their
 * end. Interpretation also resets the text that completion remembers, and hands the line to the
 * history only after the command has run.
 */
#include "basetools/stdcommandinterpreter.h"

#include "basetools/consolebuffers.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/stdinterpretercommands.h"
#include "basetools/stringutils.h"
#include "framework/kernel.h"
#include "framework/kernelexecutionparams.h"

#include <algorithm>
#include <memory>

namespace quillomard::std_command_interpreter
{
namespace
{

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

Interpreter::Interpreter()
{
    SetConsoleBuffers(nullptr);
    m_developerModeActive = KernelExecutionParams(true).DeveloperMode;
    SetCommandNotRecognizedMessage("Command not recognized.");
    CreateBuiltInCommands();
}

void Interpreter::CreateBuiltInCommands()
{
    // The destructor does not run for a constructor that throws.
    try
    {
        const auto add = [this](Command* created)
        {
            // Owns the command until it is registered. If RegisterInternalCommand throws, the
            // registry has already dropped the pointer and this deletes the command; after success
            // release() leaves the registry as the owner, so it is deleted once in both cases.
            std::unique_ptr<Command> command(created);
            RegisterInternalCommand(command.get());
            command.release();
        };
        add(new DumpPreprocessedCommandLineCmd(*this));
        add(new ListCommandsCmd(*this));
        add(new HelpCmd(*this));
        add(new AliasCmd(*this));
        add(new ConsoleBuffersCmd(*this));
        add(new HistoryCmd(*this));
        Rehash();
    }
    catch (...)
    {
        DeleteAllInternalCommands();
        throw;
    }
}

Interpreter::~Interpreter()
{
    // Outside commands go first, while the built-ins are still alive: a destructor that calls back
    // into the interpreter can still cause a Rehash, which reads the built-ins' names.
    DeleteAllExternalCommands();
    DeleteAllInternalCommands();
}

std::string Interpreter::GetInterpreterDesc()
{
    return "Standard-command-interpreter v1.0";
}

// ---- Settings ------------------------------------------------------------------

void Interpreter::SetConsoleBuffers(ConsoleBuffers* consoleBuffers)
{
    m_consoleBuffers =
        consoleBuffers != nullptr ? consoleBuffers : Kernel::Instance().GetConsoleBuffers();
}

void Interpreter::SetCommandNotRecognizedMessage(const std::string& message)
{
    m_notRecognizedMessage = message;
    MakeMessages();
}

// Built aside, so a failed allocation leaves the message as it was.
void Interpreter::MakeMessages()
{
    std::string message = m_notRecognizedMessage;
    // Searches by type and not by name, so the hint shows the list command's current name even
    // after a rename. Without that built-in the text stays as set, with no hint.
    if (const Command* list = FindCommand(m_internalCommands, typeid(ListCommandsCmd)))
    {
        if (!message.empty())
            message += "\n";
        message += "Type '" + list->GetName() + "' to list valid commands.";
    }
    m_fullNotRecognizedMessage.swap(message);
}

// Reads the names as they are now, so this is the call to make after renaming a registered
// command. The hint is rebuilt last because it is the part that can throw; by then both registries
// are in order.
void Interpreter::Rehash()
{
    SortCommands(m_internalCommands);
    SortCommands(m_externalCommands);
    MakeMessages();
}

void Interpreter::SortCommands(std::vector<Command*>& registry)
{
    // Equal names keep their order of registration, so a lookup by name returns the earliest one.
    // Comparison is by character value: 'Zoom' comes before 'alias'.
    std::stable_sort(registry.begin(), registry.end(),
                     [](const Command* a, const Command* b)
                     { return a->GetName() < b->GetName(); });
}

// ---- Registries ----------------------------------------------------------------

// All or nothing: a caller that deletes the command when this throws must
// leave nothing of it behind. Sorting allocates nothing that can throw (a
// stable sort without room merges in place), so only the messages can fail,
// and they stay as they were.
void Interpreter::Register(std::vector<Command*>& registry, Command* command)
{
    if (command == nullptr)
        return;
    // A pointer may stand in a registry only once, or it would be deleted twice. A repeated
    // registration still calls Rehash, so it picks up a changed name.
    if (std::find(registry.begin(), registry.end(), command) != registry.end())
    {
        Rehash();
        return;
    }
    registry.push_back(command);
    try
    {
        Rehash();
    }
    catch (...)
    {
        // The sort may have moved the new entry away from the end, so it is searched for instead
        // of popped.
        registry.erase(std::find(registry.begin(), registry.end(), command));
        throw;
    }
}

bool Interpreter::Unregister(std::vector<Command*>& registry, Command& command)
{
    const auto found = std::find(registry.begin(), registry.end(), &command);
    if (found == registry.end())
        return false;
    registry.erase(found);
    Rehash();
    return true;
}

unsigned int Interpreter::Unregister(std::vector<Command*>& registry, const std::string& name)
{
    const auto removed =
        std::erase_if(registry, [&name](const Command* c) { return c->GetName() == name; });
    if (removed > 0)
        Rehash();
    return static_cast<unsigned int>(removed);
}

// Entries leave the registry before their commands are deleted, so a command
// whose destructor unregisters itself finds nothing to remove.
bool Interpreter::Delete(std::vector<Command*>& registry, Command& command)
{
    if (!Unregister(registry, command))
        return false;
    delete &command;
    return true;
}

unsigned int Interpreter::Delete(std::vector<Command*>& registry, const std::string& name)
{
    // The pointers are collected before Unregister drops them, since it returns only a count. The
    // last read of name comes before the first delete, so it may be a string that belongs to one
    // of the doomed commands.
    std::vector<Command*> doomed;
    for (Command* command : registry)
        if (command->GetName() == name)
            doomed.push_back(command);
    Unregister(registry, name);
    for (Command* command : doomed)
        delete command;
    return static_cast<unsigned int>(doomed.size());
}

void Interpreter::DeleteAll(std::vector<Command*>& registry)
{
    std::vector<Command*> doomed;
    doomed.swap(registry);
    for (Command* command : doomed)
        delete command;
}

void Interpreter::RegisterExternalCommand(Command* command)
{
    Register(m_externalCommands, command);
}

bool Interpreter::UnregisterExternalCommand(Command& command)
{
    return Unregister(m_externalCommands, command);
}

unsigned int Interpreter::UnregisterExternalCommand(const std::string& name)
{
    return Unregister(m_externalCommands, name);
}

void Interpreter::UnregisterAllExternalCommands()
{
    m_externalCommands.clear();
}

bool Interpreter::DeleteExternalCommand(Command& command)
{
    return Delete(m_externalCommands, command);
}

unsigned int Interpreter::DeleteExternalCommand(const std::string& name)
{
    return Delete(m_externalCommands, name);
}

void Interpreter::DeleteAllExternalCommands()
{
    DeleteAll(m_externalCommands);
}

void Interpreter::RegisterInternalCommand(Command* command)
{
    Register(m_internalCommands, command);
}

bool Interpreter::UnregisterInternalCommand(Command& command)
{
    return Unregister(m_internalCommands, command);
}

unsigned int Interpreter::UnregisterInternalCommand(const std::string& name)
{
    return Unregister(m_internalCommands, name);
}

void Interpreter::UnregisterAllInternalCommands()
{
    m_internalCommands.clear();
}

bool Interpreter::DeleteInternalCommand(Command& command)
{
    return Delete(m_internalCommands, command);
}

unsigned int Interpreter::DeleteInternalCommand(const std::string& name)
{
    return Delete(m_internalCommands, name);
}

void Interpreter::DeleteAllInternalCommands()
{
    DeleteAll(m_internalCommands);
}

// ---- Lookups -------------------------------------------------------------------

namespace
{

// Linear search, so a renamed command is found under its new name even before the next Rehash has
// moved it. Null when no name matches exactly.
Command* FindByName(const std::vector<Command*>& registry, const std::string& name)
{
    for (Command* command : registry)
        if (command->GetName() == name)
            return command;
    return nullptr;
}

} // namespace

unsigned int Interpreter::GetNumExternalCommands() const
{
    return static_cast<unsigned int>(m_externalCommands.size());
}

Command& Interpreter::GetExternalCommand(unsigned int index)
{
    // at() throws std::out_of_range for an index that is not below the count. An index is good
    // only until the next registration, removal or Rehash, which may shift the entries.
    return *m_externalCommands.at(index);
}

const Command& Interpreter::GetExternalCommand(unsigned int index) const
{
    return *m_externalCommands.at(index);
}

Command* Interpreter::GetExternalCommand(const std::string& name)
{
    return FindExternalCommand(name);
}

const Command* Interpreter::GetExternalCommand(const std::string& name) const
{
    return FindExternalCommand(name);
}

unsigned int Interpreter::GetNumInternalCommands() const
{
    return static_cast<unsigned int>(m_internalCommands.size());
}

Command& Interpreter::GetInternalCommand(unsigned int index)
{
    return *m_internalCommands.at(index);
}

const Command& Interpreter::GetInternalCommand(unsigned int index) const
{
    return *m_internalCommands.at(index);
}

Command* Interpreter::GetInternalCommand(const std::string& name)
{
    return FindInternalCommand(name);
}

const Command* Interpreter::GetInternalCommand(const std::string& name) const
{
    return FindInternalCommand(name);
}

Command* Interpreter::GetCommand(const std::string& name)
{
    return FindCommand(name);
}

const Command* Interpreter::GetCommand(const std::string& name) const
{
    return FindCommand(name);
}

Command* Interpreter::FindExternalCommand(const std::string& name) const
{
    return FindByName(m_externalCommands, name);
}

Command* Interpreter::FindInternalCommand(const std::string& name) const
{
    return FindByName(m_internalCommands, name);
}

Command* Interpreter::FindCommand(const std::string& name) const
{
    Command* command = FindInternalCommand(name);
    return command != nullptr ? command : FindExternalCommand(name);
}

Command* Interpreter::FindCommand(const std::vector<Command*>& registry, const std::type_info& type)
{
    for (Command* command : registry)
        if (typeid(*command) == type)
            return command;
    return nullptr;
}

// ---- Aliases -------------------------------------------------------------------

void Interpreter::RegisterAlias(const std::string& alias, const std::string& target)
{
    // An empty alias would pass both tests in ExpandAliasPrefix for an empty line and turn that
    // line into a command.
    if (alias.empty())
        return;
    if (target.empty())
        UnregisterAlias(alias);
    else
        m_aliases[alias] = target;
}

void Interpreter::UnregisterAlias(const std::string& alias)
{
    m_aliases.erase(alias);
}

void Interpreter::UnregisterAllAliases()
{
    m_aliases.clear();
}

bool Interpreter::FindAlias(const std::string& alias, std::string& target) const
{
    // Cleared before the lookup, so target is empty after a miss. For the same reason alias and
    // target must be different strings.
    target.clear();
    const auto found = m_aliases.find(alias);
    if (found == m_aliases.end())
        return false;
    target = found->second;
    return true;
}

void Interpreter::GetAliases(std::vector<std::pair<std::string, std::string>>& aliases) const
{
    aliases.insert(aliases.end(), m_aliases.begin(), m_aliases.end());
}

// Picks the longest alias that ends at a word boundary. With aliases 'show' and 'show all', the
// line 'show all units' takes the second and keeps ' units'; the line 'shows' matches neither. The
// result is not scanned again, so an alias whose target begins with its own name does not loop,
// and a target that names another alias is not expanded further.
bool Interpreter::ExpandAliasPrefix(const std::string& line, std::string& expanded)
{
    const std::pair<const std::string, std::string>* best = nullptr;
    for (const auto& entry : m_aliases)
    {
        const std::string& alias = entry.first;
        if (!line.starts_with(alias))
            continue;
        if (line.size() > alias.size() && !IsWhitespace(line[alias.size()]))
            continue;
        if (best == nullptr || alias.size() > best->first.size())
            best = &entry;
    }
    if (best == nullptr)
    {
        expanded = line;
        return false;
    }
    // The rest of the line starts with its own separator, so none is added: with 'll' set to 'list
    // -x', 'll  a' becomes 'list -x  a'.
    expanded = best->second + line.substr(best->first.size());
    return true;
}

// ---- Interpretation ------------------------------------------------------------

bool Interpreter::InterpretCommandLine(const std::string& line, std::ostream& out)
{
    // Lets the same partial text be completed again once a line has been run.
    m_lastCompletion.clear();
    std::string work;
    // Aliases are matched from the first character, so leading blanks have to go before the
    // expansion.
    TrimWhitespace(line, work);
    std::string expanded;
    // The expansion stands left of && because it must run and fill expanded even when the dump is
    // off.
    if (ExpandAliasPrefix(work, expanded) && m_debugDump)
        out << e_debug << "Expanded to: " << expanded << std::endl << e_info;

    bool result = false;
    bool run = false;
    Command* command = nullptr;
    try
    {
        m_parser.Parse(expanded, true);
        if (m_debugDump)
        {
            out << e_debug;
            m_parser.DumpLastResults(out);
            out << std::flush << e_info;
        }
        // The quoted empty command ('') is no command at all.
        if (!m_parser.GetCommand().empty())
        {
            command = GetCommand(m_parser.GetCommand());
            if (command == nullptr)
                out << m_fullNotRecognizedMessage << std::endl;
            else
            {
                run = true;
                if (!m_globalHelpSwitch.empty() && m_parser.GetOption(m_globalHelpSwitch))
                {
                    DumpCommandHelp(out, m_parser, *command);
                    result = true;
                    run = false;
                }
                if (!m_developerModeActive && command->IsDeveloperModeOnly())
                {
                    out << "Command: " << command->GetName() << " is developer-mode only."
                        << std::endl;
                    run = false;
                }
            }
        }
    }
    catch (const CommandLineErrorException& error)
    {
        // Needed when the exception comes after run was set, for example while the help is being
        // printed.
        run = false;
        out << e_error << "Command-line error:\n" << error.GetMessage() << std::endl << e_info;
    }
    if (run)
    {
        // Stands outside the try block, so the handler above covers parsing, lookup and help but
        // not the command itself. The command reads its arguments from the shared m_parser, so it
        // must not have this interpreter interpret or complete another line while it still needs
        // them.
        result = command->ParseAndExecute(out, m_parser, expanded);
        out << std::flush;
    }
    m_parser.ClearAll();
    // Pushed after the run, so a command that prints the history does not find its own line there.
    // Lines that failed are passed on as well, untrimmed.
    PushCommandInHistory(line);
    return result;
}

void Interpreter::PushCommandInHistory(const std::string& line)
{
    if (m_consoleBuffers != nullptr)
        m_consoleBuffers->PushCommandInHistory(line);
}

// Serves both the global help switch and the help command. In the second case parser holds the
// help command's line, so a DumpHelp must not take the parsed arguments for its own command's.
void Interpreter::DumpCommandHelp(std::ostream& out, const CommandLineParser& parser,
                                  Command& command)
{
    out << MakeCaptionEffector("Command-help", 5, '-', 1)
        << "TargetCommand: " << FormatClassName(typeid(command)) << newline
        << "CurrentName..: " << command.GetName() << newline
        << "DefaultName..: " << command.GetDefaultName() << newline
        << "DevModeOnly..: " << (command.IsDeveloperModeOnly() ? "true" : "false") << newline
        << "Summary......: " << command.GetShortDesc() << newline;
    if (!m_globalHelpSwitch.empty())
        out << "HelpSwitch...: " << parser.FormatOptionHelp(m_globalHelpSwitch, "", 0) << newline;
    command.DumpHelp(out, parser);
    out << std::flush;
}

// ---- Completion ----------------------------------------------------------------

void Interpreter::ExtractCommandsWithMatchingPrefix(std::vector<std::string>& names,
                                                    const std::vector<Command*>& registry,
                                                    const std::string& prefix)
{
    for (const Command* command : registry)
        if (command->GetName().starts_with(prefix))
            names.push_back(command->GetName());
}

void Interpreter::ExtractAliasesWithMatchingPrefix(std::vector<std::string>& names,
                                                   const std::string& prefix)
{
    for (const auto& entry : m_aliases)
        if (entry.first.starts_with(prefix))
            names.push_back(entry.first);
}

void Interpreter::ExtractLongestCommonPrefix(const std::vector<std::string>& names,
                                             std::string& prefix)
{
    prefix.clear();
    if (names.empty())
        return;
    // Each pass adds one character that all names share at that position, so the loop ends at the
    // latest with the shortest name. The first name is tested first, which keeps names.front()[at]
    // in range. 'history' and 'help' give 'h'; 'list' and 'list-all' give 'list'.
    for (;;)
    {
        const std::size_t at = prefix.size();
        for (const auto& name : names)
            if (name.size() <= at || name[at] != names.front()[at])
                return;
        prefix += names.front()[at];
    }
}

bool Interpreter::CompleteCommandLine(const std::string& partial, std::string& completed,
                                      std::ostream& out)
{
    // A repeated request for the same text does nothing, so a listing is not printed twice in a
    // row.
    if (partial == m_lastCompletion)
        return false;
    m_lastCompletion = partial;
    if (partial.empty())
        return false;

    bool result = false;
    // Only the command word is completed: a partial line that already has arguments, or that does
    // not parse, yields nothing.
    if (m_parser.Parse(partial, false) && m_parser.GetNumArguments() == 0)
    {
        std::vector<std::string> candidates;
        ExtractCommandsWithMatchingPrefix(candidates, m_internalCommands, partial);
        ExtractCommandsWithMatchingPrefix(candidates, m_externalCommands, partial);
        ExtractAliasesWithMatchingPrefix(candidates, partial);
        if (candidates.size() == 1)
        {
            // The candidate starts with partial, so equal length means the word is already
            // complete and there is nothing to add.
            if (partial.size() < candidates.front().size())
            {
                completed = candidates.front();
                result = true;
            }
        }
        else if (candidates.size() > 1)
        {
            std::string listing = "Matching commands/aliases: ";
            std::string piece;
            // Names gather in piece until it has at least 60 characters, separators included, and
            // then the line is broken. Ten-character names take 12 each, so five of them fill a
            // line. The label before the first line is not counted.
            for (std::size_t i = 0; i < candidates.size(); ++i)
            {
                piece += candidates[i];
                if (i + 1 == candidates.size())
                    break;
                piece += ", ";
                if (piece.size() >= 60)
                {
                    listing += piece + "\n";
                    piece.clear();
                }
            }
            out << listing << piece << std::endl;
            // All candidates start with partial, so the common prefix is at least as long. It may
            // be no longer, and the result is still true because a listing was printed.
            ExtractLongestCommonPrefix(candidates, completed);
            result = true;
        }
    }
    m_parser.ClearAll();
    return result;
}

} // namespace quillomard::std_command_interpreter
