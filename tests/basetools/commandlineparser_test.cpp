/*
 * Runs the command-line parser over whole lines and program arguments and compares the outcome
 * with expected texts. A parse fills two separate things, the results and the last command line,
 * and the tests follow how success, failure, copying and clearing treat each. Describe turns the
 * results into one line, so that tables of cases can be compared as strings. The later tests query
 * a parsed line by kind, by type and as packed lists, and check the dump and help texts.
 */
#include "basetools/commandlineparser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

// The results in one line: object chain and command, then each argument as
// o:name, a:name=value or s:text, separated by " | ". Positions are checked on
// the way: each must equal the argument's index.
std::string Describe(const CommandLineParser& parser)
{
    // A dot follows each chain element and brackets enclose the command, so "a.b.cmd" in
    // identifier mode reads "a.b.[cmd]". A parser without results gives "[]", which is what the
    // failure cases compare against.
    std::vector<std::string> chain;
    std::string command;
    parser.GetCommand(chain, command);
    std::string text;
    for (const auto& element : chain)
        text += element + ".";
    text += "[" + command + "]";
    for (unsigned int i = 0; i < parser.GetNumArguments(); ++i)
    {
        const auto& argument = parser.GetArgument(i);
        // A mismatch is recorded as a test failure but does not end the function, so the text is
        // still built completely.
        EXPECT_EQ(argument.GetCmdLinePosition(), i);
        switch (argument.Type())
        {
        case CommandLineParser::e_at_option:
            text += " | o:" + argument.Option();
            break;
        case CommandLineParser::e_at_assignment:
            text += " | a:" + argument.Assignment().Name() + "=" + argument.Assignment().Value();
            break;
        case CommandLineParser::e_at_string:
            text += " | s:" + argument.String();
            break;
        }
    }
    return text;
}

// One line to parse and its outcome: either results is set, or message and rest are.
struct LineCase
{
    const char* line;
    // True reads the start of the line as identifiers joined by the scope character; false takes
    // it as one plain command, which may be quoted.
    bool identifierMode;
    const char* results; // Describe() after success; null when the parse fails
    const char* message; // on failure
    const char* rest;    // on failure: what follows " at: "
};

// The single quote encloses text and $ escapes a quote or itself inside it: 'it$'s' gives it's,
// while 'a$b' is a bad escape. A quote in the middle of a bare word is an ordinary character, as
// in abc'def. A dash starts an option or assignment only before a fitting name, so -5 and a lone
// dash are strings. After a closing quote an option may follow directly, but a string needs
// whitespace first.
const LineCase g_lineCases[] = {
    {"cmd", false, "[cmd]", nullptr, nullptr},
    {"  \tcmd\t ", false, "[cmd]", nullptr, nullptr},
    {"cmd -a -b=1 -c= x 'y z'", false, "[cmd] | o:a | a:b=1 | a:c= | s:x | s:y z", nullptr,
     nullptr},
    {"cmd -5", false, "[cmd] | s:-5", nullptr, nullptr},
    {"cmd -", false, "[cmd] | s:-", nullptr, nullptr},
    {"cmd --x", false, "[cmd] | o:-x", nullptr, nullptr},
    {"cmd -_x", false, "[cmd] | o:_x", nullptr, nullptr},
    {"cmd -'x'", false, "[cmd] | s:-'x'", nullptr, nullptr},
    {"cmd 'it$'s'", false, "[cmd] | s:it's", nullptr, nullptr},
    {"cmd 'a$$b'", false, "[cmd] | s:a$b", nullptr, nullptr},
    {"cmd 'a'-x", false, "[cmd] | s:a | o:x", nullptr, nullptr},
    {"cmd -x=a=b", false, "[cmd] | a:x=a=b", nullptr, nullptr},
    {"cmd -x='a b'", false, "[cmd] | a:x=a b", nullptr, nullptr},
    {"cmd -x='a'-y", false, "[cmd] | a:x=a | o:y", nullptr, nullptr},
    {"cmd -x= y", false, "[cmd] | a:x= | s:y", nullptr, nullptr},
    {"cmd abc'def x=1 $x", false, "[cmd] | s:abc'def | s:x=1 | s:$x", nullptr, nullptr},
    {"cmd ''", false, "[cmd] | s:", nullptr, nullptr},
    {"'my cmd' -v", false, "[my cmd] | o:v", nullptr, nullptr},
    {"''", false, "[]", nullptr, nullptr},
    {"\"quoted\" x", false, "[quoted] | s:x", nullptr, nullptr},
    {"'\"q\"'", false, "[q]", nullptr, nullptr},
    {"a.b.cmd -x", true, "a.b.[cmd] | o:x", nullptr, nullptr},
    {"cmd\t'x'", true, "[cmd] | s:x", nullptr, nullptr},
    {"", false, nullptr, "Expected command", ""},
    {" \t ", false, nullptr, "Expected command", ""},
    {"cmd -a.b", false, nullptr, "Expected whitespace or assignment", ".b"},
    {"cmd 'a$b'", false, nullptr, "Bad escape sequence", "'a$b'"},
    {"cmd 'abc", false, nullptr, "Quote not closed", "'abc"},
    {"cmd 'abc$'", false, nullptr, "Quote not closed", "'abc$'"},
    {"cmd -x='abc", false, nullptr, "Quote not closed", "'abc"},
    {"cmd 'a'b", false, nullptr, "Expected whitespace before string", "b"},
    {"cmd 'a''b' c", false, nullptr, "Expected whitespace before string", "'b' c"},
    {"cmd 'a''it$'s'", false, nullptr, "Expected whitespace before string", "'it's'"},
    {"'my cmd'x", false, nullptr, "Expected whitespace before string", "x"},
    {"", true, nullptr, "Expected identifier", ""},
    {"a..b", true, nullptr, "Expected identifier", ".b"},
    {"a+b", true, nullptr, "Expected scope specifier", "+b"},
    {"9a", true, nullptr, "Expected identifier", "9a"},
    {"'a' x", true, nullptr, "Expected identifier", "'a' x"},
};

// Each line runs through both ways of reporting failure, by return value and by exception, and
// must leave the parser in the same state either way.
TEST(CommandLineParser, LinesGiveTheirResultsOrTheirErrors)
{
    for (const auto& c : g_lineCases)
    {
        SCOPED_TRACE(std::string("line <") + c.line + ">");
        CommandLineParser parser;
        // The first flag asks for the plain command, the opposite of identifierMode. The second
        // removes double quotes that enclose such a command.
        parser.SetParseFlags(!c.identifierMode, true);
        if (c.results != nullptr)
        {
            EXPECT_TRUE(parser.Parse(c.line, true));
            EXPECT_EQ(Describe(parser), c.results);
            EXPECT_EQ(parser.GetLastCommandLine(), c.line);
            // Its own last line reads the same again.
            EXPECT_TRUE(parser.Parse(parser.GetLastCommandLine(), true));
            EXPECT_EQ(Describe(parser), c.results);
            EXPECT_EQ(parser.GetLastCommandLine(), c.line);
            continue;
        }
        // A failed parse leaves no results but keeps the line, thrown or not.
        parser.Parse("old -x y", false);
        // The successful parse just before leaves results behind, so the empty description below
        // proves that a failure clears them.
        EXPECT_FALSE(parser.Parse(c.line, false));
        EXPECT_EQ(Describe(parser), "[]");
        EXPECT_EQ(parser.GetLastCommandLine(), c.line);
        try
        {
            parser.Parse(c.line, true);
            ADD_FAILURE() << "no exception";
        }
        catch (const CommandLineErrorException& error)
        {
            // The message has the reason, the text from the point of failure and the full line.
            // For a string token that lacks whitespace before it, that text has its escapes
            // resolved: 'it$'s' is shown as 'it's'.
            EXPECT_EQ(error.GetMessage(), std::string(c.message) + " at: " + c.rest +
                                              "\nFull command-line was: " + c.line);
            EXPECT_TRUE(error.ContainsFileLine());
        }
        EXPECT_EQ(Describe(parser), "[]");
        EXPECT_EQ(parser.GetLastCommandLine(), c.line);
    }
}

TEST(CommandLineParser, TrimFlagDecidesOnEnclosingQuotesOfThePlainCommand)
{
    // A new parser already removes the enclosing double quotes. These are not its quote character,
    // so only the flag decides about them.
    CommandLineParser parser;
    ASSERT_TRUE(parser.Parse("\"cmd\" -a", false));
    EXPECT_EQ(parser.GetCommand(), "cmd");
    parser.SetParseFlags(true, false);
    ASSERT_TRUE(parser.Parse("\"cmd\" -a", false));
    EXPECT_EQ(parser.GetCommand(), "\"cmd\"");
    // The single quotes are delimiters and go in any case; the double quotes inside are part of
    // the command and stay while the flag is off.
    ASSERT_TRUE(parser.Parse("'\"cmd\"'", false));
    EXPECT_EQ(parser.GetCommand(), "\"cmd\"");
}

TEST(CommandLineParser, OtherSpecialCharactersDriveParsingAndHelp)
{
    CommandLineParser parser;
    // Scope and assignment share the colon. That works because scopes are read only in the command
    // and assignments only in the arguments.
    parser.SetSpecialCharacters('"', '\\', ':', '/', ':');
    char quote, escape, scope, option, assignment;
    parser.GetSpecialCharacters(quote, escape, scope, option, assignment);
    EXPECT_EQ(std::string({quote, escape, scope, option, assignment}), "\"\\:/:");

    // With the slash as option character, -c is a plain string. Single quotes no longer enclose
    // anything, so 'd e' falls apart into two strings.
    ASSERT_TRUE(parser.Parse("cmd /a /b:\"x \\\"y\\\"\" -c 'd e'", true));
    EXPECT_EQ(Describe(parser), "[cmd] | o:a | a:b=x \"y\" | s:-c | s:'d | s:e'");
    // The full string is built from the stored value, without the quotes and escapes that were
    // typed.
    EXPECT_EQ(parser.GetArgument(1).MakeFullString(), "b=x \"y\"");
    EXPECT_EQ(parser.FormatOptionHelp("on", "enable\n", 1), "\t/on, enable\n");
    EXPECT_EQ(parser.FormatAssignmentHelp("n", "uinteger", "", 0), "/n:uinteger");

    parser.SetParseFlags(false, true);
    // The chain is read with the colon as separator; the dots in the expected text come from
    // Describe.
    ASSERT_TRUE(parser.Parse("a:b:c /x", true));
    EXPECT_EQ(Describe(parser), "a.b.[c] | o:x");
}

TEST(CommandLineParser, QueriesFindTheFirstArgumentOfTheirKindOnly)
{
    CommandLineParser parser;
    // The positions run from 0 and leave out the command: the two x assignments are 0 and 1, the
    // option o is 2, the string o is 3 and the assignment o is 4.
    ASSERT_TRUE(parser.Parse("cmd -x=1 -x=2 -o o -o=3", true));

    // An assignment of that name does not count as an option, as each query looks at its own kind
    // only.
    EXPECT_FALSE(parser.GetOption("x"));
    std::string value = "untouched";
    EXPECT_TRUE(parser.GetAssignment("x", value));
    EXPECT_EQ(value, "1");
    // Names are compared with case, and a failed query leaves the value found before in place.
    EXPECT_FALSE(parser.GetAssignment("X", value));
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(parser.GetOption("o"));
    EXPECT_TRUE(parser.GetString("o"));
    EXPECT_FALSE(parser.GetString("x"));

    CommandLineParser::Argument found;
    EXPECT_TRUE(parser.GetOptionArgument("o", found));
    EXPECT_EQ(found.GetCmdLinePosition(), 2u);
    EXPECT_TRUE(found == CommandLineParser::e_at_option);
    EXPECT_TRUE(parser.GetAssignmentArgument("o", found));
    EXPECT_EQ(found.GetCmdLinePosition(), 4u);
    EXPECT_EQ(found.Assignment().Value(), "3");
    EXPECT_TRUE(parser.GetStringArgument("o", found));
    EXPECT_EQ(found.GetCmdLinePosition(), 3u);
    EXPECT_TRUE(found != CommandLineParser::e_at_option);
    // The argument found last, at position 3, stays in the output when nothing matches.
    EXPECT_FALSE(parser.GetOptionArgument("none", found));
    EXPECT_EQ(found.GetCmdLinePosition(), 3u);
}

TEST(CommandLineParser, TypedExtractionGivesTheDefaultOnMissingOrBadValues)
{
    CommandLineParser parser;
    ASSERT_TRUE(parser.Parse("cmd -bad=xyz -n=12 -i=-4 -d=2.5 -b=on -p=0x1f -opt", true));

    unsigned int u = 0;
    // Unlike GetAssignment, a failed extraction does write to the output: it stores the default
    // and returns false.
    EXPECT_FALSE(parser.ExtractArgumentUInteger("bad", u, 7));
    EXPECT_EQ(u, 7u);
    EXPECT_TRUE(parser.ExtractArgumentUInteger("n", u, 7));
    EXPECT_EQ(u, 12u);
    EXPECT_FALSE(parser.ExtractArgumentUInteger("none", u, 7));
    EXPECT_EQ(u, 7u);
    // A negative number is refused for an unsigned target instead of wrapping around to a large
    // value.
    EXPECT_FALSE(parser.ExtractArgumentUInteger("i", u, 7));
    // The name exists, but as an option without a value, so the default is used. It is 8 here to
    // tell it from the 7 of the calls before.
    EXPECT_FALSE(parser.ExtractArgumentUInteger("opt", u, 8));
    EXPECT_EQ(u, 8u);

    int i = 0;
    EXPECT_TRUE(parser.ExtractArgumentInteger("i", i, 1));
    EXPECT_EQ(i, -4);
    double d = 0;
    EXPECT_TRUE(parser.ExtractArgumentDouble("d", d, 1));
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(parser.ExtractArgumentDouble("bad", d, 1.5));
    EXPECT_EQ(d, 1.5);
    bool b = false;
    EXPECT_TRUE(parser.ExtractArgumentBool("b", b, false));
    EXPECT_TRUE(b);
    // A number is not accepted as a truth value, so 12 gives false and the default.
    EXPECT_FALSE(parser.ExtractArgumentBool("n", b, false));
    EXPECT_FALSE(b);
    void* p = nullptr;
    EXPECT_TRUE(parser.ExtractArgumentPointer("p", p, nullptr));
    EXPECT_EQ(p, reinterpret_cast<void*>(0x1f));
    // The address of b merely serves as a default that differs from null and from the pointer read
    // before.
    EXPECT_FALSE(parser.ExtractArgumentPointer("bad", p, &b));
    EXPECT_EQ(p, &b);
}

TEST(CommandLineParser, PackedValuesDropEmptyPieces)
{
    CommandLineParser parser;
    ASSERT_TRUE(parser.Parse("cmd -v=1,2;;3. -e= -bad=1,x,3 -w=4|5", true));

    // The old entry shows that the pieces replace what the vector held instead of being appended
    // to it.
    std::vector<std::string> pieces{"stale"};
    EXPECT_TRUE(parser.GetPackedAssignment("v", pieces));
    EXPECT_EQ(pieces, (std::vector<std::string>{"1", "2", "3"}));
    // An assignment with an empty value is found, so the call succeeds with no pieces. A missing
    // one fails, and empties the vector too.
    EXPECT_TRUE(parser.GetPackedAssignment("e", pieces));
    EXPECT_TRUE(pieces.empty());
    pieces = {"stale"};
    EXPECT_FALSE(parser.GetPackedAssignment("none", pieces));
    EXPECT_TRUE(pieces.empty());
    // The last argument names the separators to split at, so 4|5 gives two pieces.
    EXPECT_TRUE(parser.GetPackedAssignment("w", pieces, "|"));
    EXPECT_EQ(pieces, (std::vector<std::string>{"4", "5"}));

    std::vector<unsigned int> values{9};
    EXPECT_TRUE(parser.ExtractPackedUIntegers("v", values));
    EXPECT_EQ(values, (std::vector<unsigned int>{1, 2, 3}));
    // Conversion stops at the first piece that is no number and keeps those before it: 1,x,3
    // leaves only 1.
    EXPECT_FALSE(parser.ExtractPackedUIntegers("bad", values));
    EXPECT_EQ(values, (std::vector<unsigned int>{1}));
    EXPECT_FALSE(parser.ExtractPackedUIntegers("none", values));
    EXPECT_TRUE(values.empty());
}

TEST(CommandLineParser, DumpAndArgumentTexts)
{
    CommandLineParser parser;
    ASSERT_TRUE(parser.Parse("cmd -a -b=1 x", true));
    std::ostringstream dump;
    parser.DumpLastResults(dump);
    EXPECT_EQ(dump.str(), "Command: cmd\nArgument 0: option: a\nArgument 1: assign: b = 1\n"
                          "Argument 2: string: x\n");
    EXPECT_EQ(parser.GetArgument(0).MakeFullString(), "a");
    EXPECT_EQ(parser.GetArgument(1).MakeFullString(), "b=1");
    EXPECT_EQ(parser.GetArgument(2).MakeFullString(), "x");

    // The cast makes a type that is none of the known kinds. Both text forms then stay empty
    // instead of showing the name or value.
    const CommandLineParser::Argument unknown(0, static_cast<CommandLineParser::eArgumentType>(7),
                                              "n", "v");
    std::ostringstream text;
    text << unknown;
    EXPECT_EQ(text.str(), "");
    EXPECT_EQ(unknown.MakeFullString(), "");

    parser.SetParseFlags(false, true);
    ASSERT_TRUE(parser.Parse("cmd", true));
    std::ostringstream plain;
    parser.DumpLastResults(plain);
    // In identifier mode the chain line is written even when the chain is empty. With elements
    // they are joined by dots, without one at the end.
    EXPECT_EQ(plain.str(), "Object-chain: \nCommand: cmd\n");
    ASSERT_TRUE(parser.Parse("a.b.c", true));
    std::ostringstream chained;
    parser.DumpLastResults(chained);
    EXPECT_EQ(chained.str(), "Object-chain: a.b\nCommand: c\n");
}

TEST(CommandLineParser, HelpLines)
{
    const CommandLineParser parser;
    // The number is the indentation in tabs. The comma appears only when there is a description,
    // and a line break at its end is kept, not added.
    EXPECT_EQ(parser.FormatOptionHelp("on", "enable", 1), "\t-on, enable");
    EXPECT_EQ(parser.FormatOptionHelp("h", "", 0), "-h");
    EXPECT_EQ(parser.FormatOptionHelp("", "", 0), "-");
    EXPECT_EQ(parser.FormatAssignmentHelp("switch", "string", "", 0), "-switch=string");
    EXPECT_EQ(parser.FormatAssignmentHelp("n", "uinteger", "count\n", 2),
              "\t\t-n=uinteger, count\n");
    EXPECT_EQ(parser.FormatStringHelp("0) target-name", "what\n", 1), "\t0) target-name, what\n");
}

TEST(CommandLineParser, CopiesCarrySettingsAndResultsAndClearsEmptyThem)
{
    CommandLineParser parser;
    // Other characters than the defaults are set, so the copies can show that they carry the
    // settings along with the results.
    parser.SetSpecialCharacters('"', '\\', '.', '/', ':');
    ASSERT_TRUE(parser.Parse("cmd /a:1", true));
    CommandLineParser copy(parser);
    EXPECT_EQ(Describe(copy), "[cmd] | a:a=1");
    EXPECT_EQ(copy.FormatOptionHelp("x", "", 0), "/x");
    CommandLineParser assigned;
    assigned = parser;
    EXPECT_EQ(assigned.GetLastCommandLine(), "cmd /a:1");

    // Clearing the results keeps the last line and clearing the line keeps the results; ClearAll
    // drops both. The three parsers are cleared in different ways, and the copies must not be
    // affected by what happens to the original.
    parser.ClearLastResults();
    EXPECT_EQ(Describe(parser), "[]");
    EXPECT_EQ(parser.GetLastCommandLine(), "cmd /a:1");
    copy.ClearLastCommandLine();
    EXPECT_EQ(copy.GetLastCommandLine(), "");
    EXPECT_EQ(Describe(copy), "[cmd] | a:a=1");
    assigned.ClearAll();
    EXPECT_EQ(Describe(assigned), "[]");
    EXPECT_EQ(assigned.GetLastCommandLine(), "");
}

TEST(CommandLineParser, ArgumentIndexOutOfRangeIsCaught)
{
    CommandLineParser parser;
    ASSERT_TRUE(parser.Parse("cmd x", true));
    testing::internal::CaptureStderr();
    // The command is not counted as an argument, so index 0 is the only valid one here. The
    // exception comes in every build, the message on stderr only with QM_DEBUG.
    EXPECT_THROW(parser.GetArgument(1), std::out_of_range);
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Index out of range."), std::string::npos) << shown;
#else
    EXPECT_EQ(shown, "");
#endif
}

// Program arguments: every entry stays one token, whatever it holds; simple
// entries read as they always did.
TEST(CommandLineParser, ProgramArgumentsStayOneTokenEach)
{
    const struct
    {
        std::vector<const char*> argv;
        const char* results;
        // The line is rebuilt from the entries, each followed by a space. Entries that are empty
        // or hold whitespace or a quote are quoted; a $ alone needs no quotes. For -x=a b only the
        // value is quoted, so that it still reads as an assignment, while -a b is quoted whole and
        // becomes a string. The first entry is the command and is quoted whole even if it looks
        // like an assignment.
        const char* line;
    } cases[] = {
        {{"prog", "-a"}, "[prog] | o:a", "prog -a "},
        {{"prog", "-b=1", "x", "-c="}, "[prog] | a:b=1 | s:x | a:c=", "prog -b=1 x -c= "},
        {{"prog", "abc'def", "$x"}, "[prog] | s:abc'def | s:$x", "prog 'abc$'def' $x "},
        {{"/my dir/prog", "a b"}, "[/my dir/prog] | s:a b", "'/my dir/prog' 'a b' "},
        {{"prog", "it's", "'q'", ""}, "[prog] | s:it's | s:'q' | s:", "prog 'it$'s' '$'q$'' '' "},
        {{"prog", "-x=a b", "-y='q'", "-z=$"},
         "[prog] | a:x=a b | a:y='q' | a:z=$",
         "prog -x='a b' -y='$'q$'' -z=$ "},
        {{"prog", "-a b", "-a'b", "x\ty"},
         "[prog] | s:-a b | s:-a'b | s:x\ty",
         "prog '-a b' '-a$'b' 'x\ty' "},
        {{"prog", nullptr}, "[prog] | s:", "prog '' "},
        {{"-x=a b", "-y"}, "[-x=a b] | o:y", "'-x=a b' -y "},
        {{"", "x"}, "[] | s:x", "'' x "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        CommandLineParser parser;
        // The case is const, but the parser takes a pointer to changeable entries, so it gets a
        // copy.
        std::vector<const char*> argv = c.argv;
        EXPECT_TRUE(parser.Parse(static_cast<int>(argv.size()), argv.data(), true));
        EXPECT_EQ(Describe(parser), c.results);
        EXPECT_EQ(parser.GetLastCommandLine(), c.line);

        std::vector<std::string> storage;
        for (const char* entry : argv)
            storage.emplace_back(entry != nullptr ? entry : "");
        // The pointers are collected only after the storage is complete, because a growing vector
        // would move its strings and leave earlier pointers dangling.
        std::vector<char*> mutableArgv;
        for (auto& entry : storage)
            mutableArgv.push_back(entry.data());
        // The same entries go through the overload for char**, the type main receives. A null
        // entry was stored as an empty string and has to read the same.
        EXPECT_TRUE(parser.Parse(static_cast<int>(mutableArgv.size()), mutableArgv.data(), true));
        EXPECT_EQ(Describe(parser), c.results);
    }

    // A simple entry that never parsed still fails as it did.
    CommandLineParser parser;
    // Nothing in -a.b calls for quotes, so it is passed on as it stands and fails like the same
    // text in a typed line.
    const char* bad[] = {"prog", "-a.b"};
    EXPECT_FALSE(parser.Parse(2, bad, false));
    // The cast selects one of the two overloads, as a bare nullptr would fit both. Without entries
    // the parse fails, and the last line becomes empty.
    EXPECT_FALSE(parser.Parse(0, static_cast<const char**>(nullptr), false));
    EXPECT_EQ(parser.GetLastCommandLine(), "");
}

} // namespace
} // namespace quillomard
