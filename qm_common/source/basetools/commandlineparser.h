// The one tokenizer of the framework: it splits a program's arguments or a
// console line into a command and typed arguments (options -name, assignments
// -name=value, strings) and formats the help lines of commands with the same
// special characters it parses.
//
// Grammar, default characters: the command is a word or a quoted text
// ('my cmd'), or in identifier mode a dotted chain a.b.cmd; arguments follow,
// separated by blanks or tabs (the only whitespace). Inside a quoted text $
// makes the next quote or $ literal; outside quotes nothing is special.
// An option or assignment may directly follow a quoted text, a string never.
//
// The results of the last parse stay until the next parse or clear. One
// parser serves one thread at a time.
#pragma once

#include "basetools/exception.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillomard
{

class CommandLineParser
{
public:
    enum eArgumentType : unsigned int
    {
        e_at_option = 0,
        e_at_assignment = 1,
        e_at_string = 2,
    };

    // References into an assignment; valid while the argument exists.
    class NameValueRef
    {
    public:
        NameValueRef(const std::string& name, const std::string& value)
            : m_name(name), m_value(value)
        {
        }
        const std::string& Name() const { return m_name; }
        const std::string& Value() const { return m_value; }

    private:
        const std::string& m_name;
        const std::string& m_value;
    };

    class Argument
    {
    public:
        Argument() = default;
        Argument(unsigned int cmdLinePosition, eArgumentType type, const std::string& first,
                 const std::string& second)
            : m_cmdLinePosition(cmdLinePosition), m_type(type), m_first(first), m_second(second)
        {
        }

        bool operator==(eArgumentType type) const { return m_type == type; }
        bool operator!=(eArgumentType type) const { return m_type != type; }

        // Index among the arguments of its line, 0 = first after the command.
        unsigned int GetCmdLinePosition() const { return m_cmdLinePosition; }
        eArgumentType Type() const { return m_type; }
        const std::string& Option() const { return m_first; }
        const std::string& String() const { return m_first; }
        NameValueRef Assignment() const { return NameValueRef(m_first, m_second); }

        // name, name=value (always '='), or the text; empty for an unknown type.
        std::string MakeFullString() const;

    private:
        unsigned int m_cmdLinePosition = 0;
        eArgumentType m_type = e_at_option;
        std::string m_first;  // option or assignment name, or the string's text
        std::string m_second; // assignment value
    };

    static constexpr const char* s_szDefaultPackedArgumentSeparators = ".,:;";

    CommandLineParser() = default;

    void SetSpecialCharacters(char quote, char escape, char scope, char option, char assignment);
    void GetSpecialCharacters(char& quote, char& escape, char& scope, char& option,
                              char& assignment) const;
    // commandIsString false: identifier mode (object chain before the command).
    // trimCommandQuotes: one pair of enclosing ' or " is removed from the command.
    void SetParseFlags(bool commandIsString, bool trimCommandQuotes);

    // On a syntax error the results are empty, the line is kept, and either
    // false is returned or CommandLineErrorException is thrown with the message,
    // " at: ", the unread rest and "\nFull command-line was: " and the line.
    bool Parse(const std::string& line, bool throwOnError);
    // Entry 0 (the program) becomes the command. Each entry stays one token:
    // an entry the grammar would split or reinterpret (blanks, tabs, quotes,
    // empty) is quoted first, an assignment only in its value; every entry is
    // followed by one blank.
    bool Parse(int argc, const char** argv, bool throwOnError);
    bool Parse(int argc, char** argv, bool throwOnError);

    // The text Parse reads back as exactly this one argument (see Parse(argc, argv)).
    std::string MakeSingleToken(const std::string& text) const;

    void ClearLastCommandLine();
    void ClearLastResults();
    void ClearAll();

    const std::string& GetLastCommandLine() const { return m_lastCommandLine; }
    const std::string& GetCommand() const { return m_command; }
    void GetCommand(std::vector<std::string>& objectChain, std::string& command) const;
    unsigned int GetNumArguments() const { return static_cast<unsigned int>(m_arguments.size()); }
    // index must be below GetNumArguments().
    const Argument& GetArgument(unsigned int index) const;

    // Exact, case-sensitive names; the first match in line order wins; on no
    // match the outputs are left alone.
    bool GetOptionArgument(const std::string& name, Argument& out) const;
    bool GetAssignmentArgument(const std::string& name, Argument& out) const;
    bool GetStringArgument(const std::string& text, Argument& out) const;
    bool GetOption(const std::string& name) const;
    bool GetAssignment(const std::string& name, std::string& value) const;
    bool GetString(const std::string& text) const;

    // The first assignment's value converted with ToValue; false with value =
    // defaultValue when it is missing or does not convert.
    bool ExtractArgumentPointer(const std::string& name, void*& value, void* defaultValue) const;
    bool ExtractArgumentInteger(const std::string& name, int& value, int defaultValue) const;
    bool ExtractArgumentUInteger(const std::string& name, unsigned int& value,
                                 unsigned int defaultValue) const;
    bool ExtractArgumentDouble(const std::string& name, double& value, double defaultValue) const;
    bool ExtractArgumentBool(const std::string& name, bool& value, bool defaultValue) const;

    // The value split at any of the separators, empty pieces dropped; false
    // only when the assignment is missing.
    bool
    GetPackedAssignment(const std::string& name, std::vector<std::string>& pieces,
                        const std::string& separators = s_szDefaultPackedArgumentSeparators) const;
    // False when missing or at the first piece that is no unsigned number; the
    // values before it stay.
    bool ExtractPackedUIntegers(
        const std::string& name, std::vector<unsigned int>& values,
        const std::string& separators = s_szDefaultPackedArgumentSeparators) const;

    // "Object-chain: " (identifier mode only), "Command: ", "Argument i: ", one a line.
    void DumpLastResults(std::ostream& out) const;

    // indent tabs, then -name / -name=valueText / text, then ", " + description
    // when there is one; no line end is added.
    std::string FormatOptionHelp(const std::string& name, const std::string& description,
                                 unsigned int indent) const;
    std::string FormatAssignmentHelp(const std::string& name, const std::string& valueText,
                                     const std::string& description, unsigned int indent) const;
    std::string FormatStringHelp(const std::string& text, const std::string& description,
                                 unsigned int indent) const;

private:
    // Token readers: each consumes from the front of rest only when it succeeds.
    static bool ExtractIdentifier(std::string_view& rest, std::string& out, bool digitFirst,
                                  bool underscoreFirst, bool dashFirst);
    bool ExtractOption(std::string_view& rest, std::string& name) const;
    bool ExtractQuotedString(std::string_view& rest, std::string& out) const;
    static bool ExtractString(std::string_view& rest, std::string& out);

    void ParseCommand(std::string_view& rest);
    void ParseArguments(std::string_view& rest, std::string& restShown);
    std::string Quote(const std::string& text) const;
    bool NeedsQuotes(std::string_view text) const; // blank, tab or quote character

    char m_quote = '\'';
    char m_escape = '$';
    char m_scope = '.';
    char m_option = '-';
    char m_assignment = '=';
    bool m_commandIsString = true;
    bool m_trimCommandQuotes = true;
    std::string m_lastCommandLine;
    std::vector<std::string> m_objectChain;
    std::string m_command;
    std::vector<Argument> m_arguments;
};

// "option: name", "assign: name = value", "string: text"; nothing for an
// unknown type; no line end.
std::ostream& operator<<(std::ostream& out, const CommandLineParser::Argument& argument);

} // namespace quillomard
