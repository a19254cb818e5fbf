/*
 * Checks a message box that writes to standard error and takes its answer from the variable
 * QM_DIALOG_ANSWER, from a line typed at a terminal, or, failing both, from a fallback that lets
 * the program go on. The environment and standard input belong to the whole process, so a test
 * sets up the sources it depends on before it shows a box. Show then captures standard error
 * around the call and returns answer and output together.
 */
#include "platform/messagebox.h"
#include "support/standardinput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quillomard::platform
{
namespace
{

using testing_support::StandardInput;

// Shows a box and returns its answer together with what it wrote.
struct Shown
{
    int answer;
    std::string output;
};

// Fetching the captured text also ends the capture, so it comes after the call has returned.
// Googletest allows one capture of standard error at a time, so two calls of Show must not
// overlap.
Shown Show(unsigned int type, const std::string& text = "text", const std::string& title = "Title")
{
    testing::internal::CaptureStderr();
    const int answer = MessageBox(text, title, type);
    return {answer, testing::internal::GetCapturedStderr()};
}

TEST(MessageBox, WritesTitleAndTextToStandardError)
{
    setenv("QM_DIALOG_ANSWER", "retry", 1);
    // Standard input is left alone here: "retry" names a button of this box, so the variable
    // settles the answer before any prompt.
    const Shown shown = Show(MB_ABORTRETRYIGNORE, "@ f.cpp(3)\n! broken", "Assert Failed");
    EXPECT_EQ(shown.answer, IDRETRY);
    EXPECT_EQ(shown.output, "\n=== Assert Failed ===\n@ f.cpp(3)\n! broken\n"
                            "(answered by QM_DIALOG_ANSWER: retry)\n");
}

TEST(MessageBox, AnswerFromTheEnvironment)
{
    const StandardInput input = StandardInput::NotATerminal();
    // Case and surrounding white space do not count, so " ABORT\r\n" is Abort. A word must be a
    // button's whole name or its first letter: "a" is enough, "ab" is not.
    const struct
    {
        unsigned int type;
        const char* answer;
        int expected;
    } cases[] = {
        {MB_ABORTRETRYIGNORE, "abort", IDABORT},
        {MB_ABORTRETRYIGNORE, "retry", IDRETRY},
        {MB_ABORTRETRYIGNORE, "ignore", IDIGNORE},
        {MB_ABORTRETRYIGNORE, "Ignore", IDIGNORE},
        {MB_ABORTRETRYIGNORE, "a", IDABORT},
        {MB_ABORTRETRYIGNORE, " ABORT\r\n", IDABORT},
        {MB_OKCANCEL | MB_DEFBUTTON2, "cancel", IDCANCEL},
        {MB_OKCANCEL, "ok", IDOK},
        {MB_OKCANCEL, "C", IDCANCEL},
        {MB_OK, "ok", IDOK},
        // Words that name none of the box's buttons are passed over, and with
        // nobody at a terminal the box lets the program go on.
        {MB_ABORTRETRYIGNORE, "ok", IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "cancel", IDRETRY},
        {MB_ABORTRETRYIGNORE, "", IDRETRY},
        {MB_ABORTRETRYIGNORE, "ab", IDRETRY},
        {MB_OKCANCEL | MB_DEFBUTTON2, "retry", IDOK},
        {MB_OK, "cancel", IDOK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", answer '" << c.answer << "'");
        // The final 1 makes setenv overwrite; with 0 each later row would still see the word of an
        // earlier one.
        setenv("QM_DIALOG_ANSWER", c.answer, 1);
        EXPECT_EQ(Show(c.type).answer, c.expected);
    }
}

TEST(MessageBox, WithoutAnAnswerOrATerminalTheProgramGoesOn)
{
    // A value set by an earlier test in the same process would otherwise answer the box.
    unsetenv("QM_DIALOG_ANSWER");
    const StandardInput input = StandardInput::NotATerminal();
    // The default button plays no part here: Abort/Retry/Ignore with its third button as default
    // still gives Retry, not Ignore.
    const struct
    {
        unsigned int type;
        int expected;
    } cases[] = {
        {MB_ABORTRETRYIGNORE, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDRETRY},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDOK},
        {MB_OK, IDOK},
    };
    for (const auto& c : cases)
    {
        // The added icon and window flags must change neither the choice of buttons nor the
        // output.
        const Shown shown = Show(c.type | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
        EXPECT_EQ(shown.answer, c.expected) << c.type;
        EXPECT_EQ(shown.output, "\n=== Title ===\ntext\n(no one to answer: going on)\n");
    }
}

TEST(MessageBox, PromptsOnATerminal)
{
    unsetenv("QM_DIALOG_ANSWER");
    const struct
    {
        unsigned int type;
        const char* typed;
        int expected;
        // Null where a row checks the answer alone.
        const char* prompt;
    } cases[] = {
        // An empty line takes the default button; a default past the last
        // button means the first.
        {MB_ABORTRETRYIGNORE, "\n", IDABORT, "[A]bort* [R]etry [I]gnore"},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, "\n", IDRETRY, "[A]bort [R]etry* [I]gnore"},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "  \n", IDIGNORE, "[A]bort [R]etry [I]gnore*"},
        {MB_OKCANCEL, "\n", IDOK, "[O]K* [C]ancel"},
        {MB_OKCANCEL | MB_DEFBUTTON2, "\n", IDCANCEL, "[O]K [C]ancel*"},
        {MB_OKCANCEL | MB_DEFBUTTON3, "\n", IDOK, "[O]K* [C]ancel"},
        {MB_OK | MB_DEFBUTTON2, "\n", IDOK, "[O]K*"},
        {MB_ABORTRETRYIGNORE, "i\n", IDIGNORE, nullptr},
        {MB_ABORTRETRYIGNORE, "Retry\n", IDRETRY, nullptr},
        {MB_OKCANCEL, "cancel\n", IDCANCEL, nullptr},
        // The end of the input lets the program go on.
        {MB_ABORTRETRYIGNORE, "\x04", IDRETRY, nullptr},
        {MB_OKCANCEL | MB_DEFBUTTON2, "\x04", IDOK, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", typed '" << c.typed << "'");
        // Each row gets its own terminal, so input left unread by one row cannot answer the next.
        const StandardInput input = StandardInput::Terminal(c.typed);
        const Shown shown = Show(c.type);
        EXPECT_EQ(shown.answer, c.expected);
        if (c.prompt != nullptr)
        {
            // The star marks the default button, so matching the whole prompt also checks which
            // button that is.
            EXPECT_NE(shown.output.find(std::string("Answer ") + c.prompt + ": "),
                      std::string::npos)
                << shown.output;
        }
    }
}

TEST(MessageBox, AsksAgainUntilAButtonIsNamed)
{
    unsetenv("QM_DIALOG_ANSWER");
    // "yes" names no button and "retry" belongs to another box, so both are refused; "c" then
    // picks Cancel. Three lines read make three prompts.
    const StandardInput input = StandardInput::Terminal("yes\nretry\nc\n");
    const Shown shown = Show(MB_OKCANCEL);
    EXPECT_EQ(shown.answer, IDCANCEL);
    int prompts = 0;
    // The search resumes one character past each hit and ends at npos; neither the title nor the
    // text contains "Answer ".
    for (std::size_t at = shown.output.find("Answer "); at != std::string::npos;
         at = shown.output.find("Answer ", at + 1))
        ++prompts;
    EXPECT_EQ(prompts, 3) << shown.output;
}

} // namespace
} // namespace quillomard::platform
