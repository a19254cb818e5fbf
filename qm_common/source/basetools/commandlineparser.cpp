/*
 * Splits a command line into a command, an optional chain of object names before it, and a list of
 * options, assignments and strings, then answers lookups by name or text. Parse keeps its own copy
 * of the line and moves a view along it: ParseCommand takes the front, ParseArguments the rest,
 * and each token reader removes what it has read. Syntax errors travel as exceptions up to Parse,
 * which clears the partial results and either returns false or rethrows with the unread text
 * added. The special characters and parse flags steer these readers, so they must be set before
 * Parse. Results stay until the next parse or clear.
 */
#include "basetools/commandlineparser.h"

#include "basetools/assertion.h"
#include "basetools/stringutils.h"

namespace quillomard
{
namespace
{

bool IsWhitespace(char c)
{
    // Line ends do not count as whitespace: a carriage return after a command name fails as a
    // missing scope specifier, and in a plain string it becomes part of the text.
    return c == ' ' || c == '\t';
}

bool StartsWithWhitespace(std::string_view text)
{
    return !text.empty() && IsWhitespace(text.front());
}

bool StartsWith(std::string_view text, char c)
{
    return !text.empty() && text.front() == c;
}

// The returned count lets ParseArguments tell whether a token was separated from the one before
// it.
unsigned int EatWhitespace(std::string_view& text)
{
    std::size_t count = 0;
    while (count < text.size() && IsWhitespace(text[count]))
        ++count;
    text.remove_prefix(count);
    return static_cast<unsigned int>(count);
}

// ASCII only, whatever the process locale.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Being noreturn, this may end a function that returns a value, as in ExtractQuotedString.
[[noreturn]] void Fail(const char* message)
{
    QM_THROW(CommandLineErrorException, message);
}

// A missing assignment and a value that does not convert are treated alike: the default is stored
// and the result is false. The default is written after the failed conversion, so it replaces
// anything the conversion may have left in value. An option without a value does not count as an
// assignment.
template <class Value>
bool ExtractTyped(const CommandLineParser& parser, const std::string& name, Value& value,
                  Value defaultValue)
{
    std::string text;
    if (parser.GetAssignment(name, text) && ToValue(text, value))
        return true;
    value = defaultValue;
    return false;
}

} // namespace

// The option character and any quotes are not put back: with '-' and '=' as special characters,
// -size=5 comes out as size=5.
std::string CommandLineParser::Argument::MakeFullString() const
{
    switch (m_type)
    {
    case e_at_option:
    case e_at_string:
        return m_first;
    case e_at_assignment:
        return m_first + "=" + m_second;
    }
    return std::string();
}

std::ostream& operator<<(std::ostream& out, const CommandLineParser::Argument& argument)
{
    switch (argument.Type())
    {
    case CommandLineParser::e_at_option:
        out << "option: " << argument.Option();
        break;
    case CommandLineParser::e_at_assignment:
        out << "assign: " << argument.Assignment().Name() << " = " << argument.Assignment().Value();
        break;
    case CommandLineParser::e_at_string:
        out << "string: " << argument.String();
        break;
    }
    return out;
}

// ---- Settings ------------------------------------------------------------------

void CommandLineParser::SetSpecialCharacters(char quote, char escape, char scope, char option,
                                             char assignment)
{
    m_quote = quote;
    m_escape = escape;
    m_scope = scope;
    m_option = option;
    m_assignment = assignment;
}

void CommandLineParser::GetSpecialCharacters(char& quote, char& escape, char& scope, char& option,
                                             char& assignment) const
{
    quote = m_quote;
    escape = m_escape;
    scope = m_scope;
    option = m_option;
    assignment = m_assignment;
}

void CommandLineParser::SetParseFlags(bool commandIsString, bool trimCommandQuotes)
{
    m_commandIsString = commandIsString;
    m_trimCommandQuotes = trimCommandQuotes;
}

// ---- Token readers -------------------------------------------------------------

bool CommandLineParser::ExtractIdentifier(std::string_view& rest, std::string& out, bool digitFirst,
                                          bool underscoreFirst, bool dashFirst)
{
    // The three flags loosen the rule for the first character only; digits, dashes and underscores
    // are accepted after it in any case. On failure neither rest nor out is changed.
    if (rest.empty())
        return false;
    const char first = rest.front();
    if (!(IsLetter(first) || (digitFirst && IsDigit(first)) || (underscoreFirst && first == '_') ||
          (dashFirst && first == '-')))
        return false;
    std::size_t count = 1;
    while (count < rest.size())
    {
        const char c = rest[count];
        if (!(IsLetter(c) || IsDigit(c) || c == '-' || c == '_'))
            break;
        ++count;
    }
    out.assign(rest.substr(0, count));
    rest.remove_prefix(count);
    return true;
}

bool CommandLineParser::ExtractOption(std::string_view& rest, std::string& name) const
{
    // A lone option character is too short to be an option, so ParseArguments goes on to read it
    // as a string.
    if (rest.size() < 2 || rest.front() != m_option)
        return false;
    // Reading from a copy keeps rest whole when no valid name follows. With '-' as the option
    // character, -5 is refused here because a digit may not come first, and ends up as a string,
    // while --help is an option named -help.
    std::string_view afterOption = rest.substr(1);
    if (!ExtractIdentifier(afterOption, name, false, true, true))
        return false;
    rest = afterOption;
    return true;
}

bool CommandLineParser::ExtractQuotedString(std::string_view& rest, std::string& out) const
{
    if (!StartsWith(rest, m_quote))
        return false;
    out.clear();
    bool escaped = false;
    for (std::size_t i = 1; i < rest.size(); ++i)
    {
        const char c = rest[i];
        if (escaped)
        {
            // Only the escape and quote characters may be escaped; any other character after an
            // escape is an error, not a literal.
            if (c != m_escape && c != m_quote)
                Fail("Bad escape sequence");
            out += c;
            escaped = false;
        }
        else if (c == m_escape)
            escaped = true;
        else if (c == m_quote)
        {
            // Dropping i + 1 characters removes both quotes and the text between them. For "a b"c
            // the closing quote is at index 4, so five characters go and c remains.
            rest.remove_prefix(i + 1);
            return true;
        }
        else
            out += c;
    }
    // This is also reached when the last quote was escaped. The view has not moved yet, so the
    // error message shows the text from the opening quote on.
    Fail("Quote not closed");
}

// Quotes have no meaning inside a plain string: ab"c d" ends at the space and gives ab"c. Callers
// therefore try ExtractQuotedString first.
bool CommandLineParser::ExtractString(std::string_view& rest, std::string& out)
{
    if (rest.empty() || IsWhitespace(rest.front()))
        return false;
    std::size_t end = 0;
    while (end < rest.size() && !IsWhitespace(rest[end]))
        ++end;
    out.assign(rest.substr(0, end));
    rest.remove_prefix(end);
    return true;
}

// ---- Parsing -------------------------------------------------------------------

bool CommandLineParser::Parse(const std::string& line, bool throwOnError)
{
    // The line may be this parser's own last line (GetLastCommandLine), which
    // clearing would empty before it is read.
    ClearLastResults();
    if (&line != &m_lastCommandLine)
        m_lastCommandLine = line;
    // The view points into m_lastCommandLine, so that string must not change until parsing and the
    // error message are done.
    std::string_view rest = m_lastCommandLine;
    // It is declared outside the try block because rest may view it when the handler builds the
    // message.
    std::string restShown; // a rest that no longer is a piece of the line
    try
    {
        EatWhitespace(rest);
        ParseCommand(rest);
        ParseArguments(rest, restShown);
    }
    catch (CommandLineErrorException& error)
    {
        // A failed parse leaves no half-filled results, though the line itself stays available.
        // Clearing them here does not disturb rest, which views the line or restShown.
        ClearLastResults();
        if (!throwOnError)
            return false;
        error.SetMessage(error.GetMessage() + " at: " + std::string(rest) +
                         "\nFull command-line was: " + m_lastCommandLine);
        // The exception was caught by reference, so the rethrown object carries the longer
        // message.
        throw;
    }
    return true;
}

void CommandLineParser::ParseCommand(std::string_view& rest)
{
    if (m_commandIsString)
    {
        // The quoted form must be tried first, since ExtractString would take an opening quote as
        // an ordinary character and stop at the first space.
        if (!ExtractQuotedString(rest, m_command) && !ExtractString(rest, m_command))
            Fail("Expected command");
        if (m_trimCommandQuotes)
            TrimQuotes(m_command);
        return;
    }
    // Each name followed by the scope character joins the chain, and the name followed by
    // whitespace or the end is the command. With '.' as scope, a.b.run x puts a and b in the
    // chain, makes run the command and leaves the space and x for ParseArguments. A line ending in
    // the scope character fails on the next pass, where no identifier is left.
    for (;;)
    {
        std::string identifier;
        if (!ExtractIdentifier(rest, identifier, false, false, false))
            Fail("Expected identifier");
        if (rest.empty() || StartsWithWhitespace(rest))
        {
            m_command = std::move(identifier);
            return;
        }
        if (rest.front() != m_scope)
            Fail("Expected scope specifier");
        rest.remove_prefix(1);
        m_objectChain.push_back(std::move(identifier));
    }
}

void CommandLineParser::ParseArguments(std::string_view& rest, std::string& restShown)
{
    std::string first;
    std::string second;
    while (!rest.empty())
    {
        const unsigned int whitespace = EatWhitespace(rest);
        // The position is the argument's index in m_arguments, counted over all three kinds
        // together.
        const auto position = static_cast<unsigned int>(m_arguments.size());
        if (ExtractOption(rest, first))
        {
            if (StartsWith(rest, m_assignment))
            {
                rest.remove_prefix(1);
                // A value must follow the assignment character directly. In -a= b the value is
                // empty and b becomes a separate string; second has to be cleared because it may
                // still hold the value of an earlier assignment.
                if (!ExtractQuotedString(rest, second) && !ExtractString(rest, second))
                    second.clear();
                m_arguments.emplace_back(position, e_at_assignment, first, second);
            }
            else if (!rest.empty() && !IsWhitespace(rest.front()))
                Fail("Expected whitespace or assignment");
            else
                m_arguments.emplace_back(position, e_at_option, first, std::string());
            continue;
        }
        // Both readers fail only when the whitespace just eaten was the last of the line, so the
        // break below is the normal end after trailing blanks.
        const bool quoted = ExtractQuotedString(rest, first);
        if (!quoted && !ExtractString(rest, first))
            break;
        // A string can touch the previous token only behind a closing quote, as in -x="a"b,
        // because unquoted tokens run up to whitespace. Options are not held to this rule: they
        // are recognised before this test.
        if (whitespace == 0)
        {
            // The failure is shown at the string: it goes back in front of the rest.
            restShown = quoted ? m_quote + first + m_quote : first;
            // The rest must be appended before it is pointed at restShown, while it still views
            // the original line.
            restShown.append(rest);
            rest = restShown;
            Fail("Expected whitespace before string");
        }
        m_arguments.emplace_back(position, e_at_string, first, std::string());
    }
}

// Does the reverse of ExtractQuotedString: a"b is wrapped in quotes with an escape before the
// inner quote, and reads back as the same text.
std::string CommandLineParser::Quote(const std::string& text) const
{
    std::string quoted(1, m_quote);
    for (const char c : text)
    {
        if (c == m_escape || c == m_quote)
            quoted += m_escape;
        quoted += c;
    }
    quoted += m_quote;
    return quoted;
}

// Empty text gives false, so callers that need a visible empty token test for it themselves. An
// escape character alone needs no quotes, since ExtractString takes it literally.
bool CommandLineParser::NeedsQuotes(std::string_view text) const
{
    for (const char c : text)
        if (IsWhitespace(c) || c == m_quote)
            return true;
    return false;
}

std::string CommandLineParser::MakeSingleToken(const std::string& text) const
{
    std::string_view rest = text;
    std::string name;
    // Only the value of an assignment is quoted, because quotes around the whole entry would make
    // it a string. For -file=my doc the view keeps the 6 characters of the value out of 12, so the
    // first 6, -file=, are copied as they are and "my doc" is added in quotes.
    if (ExtractOption(rest, name) && StartsWith(rest, m_assignment))
    {
        rest.remove_prefix(1);
        if (!NeedsQuotes(rest))
            return text;
        return text.substr(0, text.size() - rest.size()) + Quote(std::string(rest));
    }
    return text.empty() || NeedsQuotes(text) ? Quote(text) : text;
}

// Joins the entries into one line and parses that, so GetLastCommandLine afterwards returns the
// joined text rather than the separate entries. With no entries the line is empty and the parse
// fails for want of a command.
bool CommandLineParser::Parse(int argc, const char** argv, bool throwOnError)
{
    std::string line;
    for (int i = 0; i < argc; ++i)
    {
        // A null entry counts as empty and is written as a pair of quotes, so it keeps its place
        // among the arguments.
        const std::string entry = argv[i] != nullptr ? argv[i] : "";
        // The command is one word or one quoted text, options aside.
        if (i == 0)
            line += entry.empty() || NeedsQuotes(entry) ? Quote(entry) : entry;
        else
            line += MakeSingleToken(entry);
        line += ' ';
    }
    return Parse(line, throwOnError);
}

bool CommandLineParser::Parse(int argc, char** argv, bool throwOnError)
{
    // A char** does not convert to const char** implicitly; the cast is harmless because the
    // entries are only read.
    return Parse(argc, const_cast<const char**>(argv), throwOnError);
}

void CommandLineParser::ClearLastCommandLine()
{
    m_lastCommandLine.clear();
}

void CommandLineParser::ClearLastResults()
{
    m_objectChain.clear();
    m_command.clear();
    m_arguments.clear();
}

// Settings are kept: the special characters and parse flags still apply to the next line.
void CommandLineParser::ClearAll()
{
    ClearLastCommandLine();
    ClearLastResults();
}

// ---- Results -------------------------------------------------------------------

void CommandLineParser::GetCommand(std::vector<std::string>& objectChain,
                                   std::string& command) const
{
    objectChain = m_objectChain;
    command = m_command;
}

const CommandLineParser::Argument& CommandLineParser::GetArgument(unsigned int index) const
{
    ASSERT(index < m_arguments.size(), "Index out of range.");
    // In release builds, where the assertion is gone, at() still throws std::out_of_range for a
    // bad index.
    return m_arguments.at(index);
}

namespace
{

// The first match wins, so with -a=1 -a=2 a lookup of a finds 1. The pointer leads into the vector
// and is valid only until the arguments change, which is why the lookups below copy what they need
// at once.
const CommandLineParser::Argument* FindArgument(const std::vector<CommandLineParser::Argument>& all,
                                                CommandLineParser::eArgumentType type,
                                                const std::string& first)
{
    for (const auto& argument : all)
        if (argument == type && argument.Option() == first)
            return &argument;
    return nullptr;
}

} // namespace

bool CommandLineParser::GetOptionArgument(const std::string& name, Argument& out) const
{
    const Argument* found = FindArgument(m_arguments, e_at_option, name);
    // When nothing matches, out keeps what the caller had in it.
    if (found != nullptr)
        out = *found;
    return found != nullptr;
}

bool CommandLineParser::GetAssignmentArgument(const std::string& name, Argument& out) const
{
    const Argument* found = FindArgument(m_arguments, e_at_assignment, name);
    if (found != nullptr)
        out = *found;
    return found != nullptr;
}

bool CommandLineParser::GetStringArgument(const std::string& text, Argument& out) const
{
    const Argument* found = FindArgument(m_arguments, e_at_string, text);
    if (found != nullptr)
        out = *found;
    return found != nullptr;
}

bool CommandLineParser::GetOption(const std::string& name) const
{
    return FindArgument(m_arguments, e_at_option, name) != nullptr;
}

bool CommandLineParser::GetAssignment(const std::string& name, std::string& value) const
{
    const Argument* found = FindArgument(m_arguments, e_at_assignment, name);
    // value is written only on success, so a caller may preset it.
    if (found != nullptr)
        value = found->Assignment().Value();
    return found != nullptr;
}

bool CommandLineParser::GetString(const std::string& text) const
{
    return FindArgument(m_arguments, e_at_string, text) != nullptr;
}

bool CommandLineParser::ExtractArgumentPointer(const std::string& name, void*& value,
                                               void* defaultValue) const
{
    return ExtractTyped(*this, name, value, defaultValue);
}

bool CommandLineParser::ExtractArgumentInteger(const std::string& name, int& value,
                                               int defaultValue) const
{
    return ExtractTyped(*this, name, value, defaultValue);
}

bool CommandLineParser::ExtractArgumentUInteger(const std::string& name, unsigned int& value,
                                                unsigned int defaultValue) const
{
    return ExtractTyped(*this, name, value, defaultValue);
}

bool CommandLineParser::ExtractArgumentDouble(const std::string& name, double& value,
                                              double defaultValue) const
{
    return ExtractTyped(*this, name, value, defaultValue);
}

bool CommandLineParser::ExtractArgumentBool(const std::string& name, bool& value,
                                            bool defaultValue) const
{
    return ExtractTyped(*this, name, value, defaultValue);
}

bool CommandLineParser::GetPackedAssignment(const std::string& name,
                                            std::vector<std::string>& pieces,
                                            const std::string& separators) const
{
    pieces.clear();
    std::string value;
    if (!GetAssignment(name, value))
        return false;
    std::string_view rest = value;
    // Empty pieces are dropped: with a comma as separator, 1,,2, gives 1 and 2, since a separator
    // at index 0 is skipped and nothing is left after the last one. An assignment with an empty
    // value gives true and no pieces.
    while (!rest.empty())
    {
        const std::size_t at = rest.find_first_of(separators);
        if (at == std::string_view::npos)
        {
            pieces.emplace_back(rest);
            break;
        }
        if (at > 0)
            pieces.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    return true;
}

bool CommandLineParser::ExtractPackedUIntegers(const std::string& name,
                                               std::vector<unsigned int>& values,
                                               const std::string& separators) const
{
    values.clear();
    std::vector<std::string> pieces;
    if (!GetPackedAssignment(name, pieces, separators))
        return false;
    for (const auto& piece : pieces)
    {
        unsigned int value = 0;
        // The values converted before a bad piece stay in the list: 1,x,3 returns false with only
        // 1 stored, so the result must be checked before the list is used.
        if (!ToValue(piece, value))
            return false;
        values.push_back(value);
    }
    return true;
}

// ---- Output --------------------------------------------------------------------

void CommandLineParser::DumpLastResults(std::ostream& out) const
{
    // When the command is read as a string no chain is parsed, so there is none to print.
    if (!m_commandIsString)
    {
        out << "Object-chain: ";
        for (std::size_t i = 0; i < m_objectChain.size(); ++i)
            out << (i > 0 ? "." : "") << m_objectChain[i];
        out << std::endl;
    }
    out << "Command: " << m_command << std::endl;
    for (std::size_t i = 0; i < m_arguments.size(); ++i)
        out << "Argument " << i << ": " << m_arguments[i] << std::endl;
}

namespace
{

// indent counts tabs, not spaces, and the comma appears only when a description follows.
std::string HelpLine(unsigned int indent, std::string item, const std::string& description)
{
    std::string line(indent, '\t');
    line += item;
    if (!description.empty())
        line += ", " + description;
    return line;
}

} // namespace

std::string CommandLineParser::FormatOptionHelp(const std::string& name,
                                                const std::string& description,
                                                unsigned int indent) const
{
    return HelpLine(indent, m_option + name, description);
}

std::string CommandLineParser::FormatAssignmentHelp(const std::string& name,
                                                    const std::string& valueText,
                                                    const std::string& description,
                                                    unsigned int indent) const
{
    // The current special characters are used, so changing them changes the help too. With '-' and
    // '=', the name size, the value text <n> and the description width give -size=<n>, width.
    return HelpLine(indent, m_option + name + m_assignment + valueText, description);
}

std::string CommandLineParser::FormatStringHelp(const std::string& text,
                                                const std::string& description,
                                                unsigned int indent) const
{
    return HelpLine(indent, text, description);
}

} // namespace quillomard
