/*
 * Feeds answers to the console dialogs and the check macros and compares what they return and
 * write to stderr. An answer comes from the environment variable QM_DIALOG_ANSWER or, with that
 * unset, from a replaced standard input. The variable belongs to the whole process and outlives a
 * test, so each test that shows a dialog sets or clears it before its first call. What is expected
 * of ASSERT depends on QM_DEBUG, while VERIFY has to act alike in both builds. The type size
 * checks at the end write to a string stream and need no answer.
 */
#include "basetools/assertion.h"
#include "support/standardinput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>

namespace quillomard
{
namespace
{

using testing_support::StandardInput;

// Resumes one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ShowDialogAbortRetryIgnore, AnswersDecideBreakAndIgnoreAlways)
{
    // The return value says whether to break, and the reference argument whether the site is to be
    // ignored from now on. Retry sets neither.
    const struct
    {
        const char* answer;
        bool breaks;
        bool ignoreAlways;
    } cases[] = {
        {"abort", true, false},
        {"retry", false, false},
        {"ignore", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        setenv("QM_DIALOG_ANSWER", c.answer, 1);
        // Starts false for every row, because a true flag passed in would keep the dialog from
        // showing at all.
        bool ignoreAlways = false;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowDialogAbortRetryIgnore(ignoreAlways, 1, "Assert Failed", "it broke",
                                             "dir/file.cpp", 42),
                  c.breaks);
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ignoreAlways, c.ignoreAlways);
        EXPECT_NE(shown.find("=== Assert Failed ===\n@ dir/file.cpp(42)\n! it broke\n"),
                  std::string::npos)
            << shown;

        // Once ignored, the dialog never shows again, whatever the answer would be.
        if (ignoreAlways)
        {
            // Abort made the call return true in the first row, so a false here proves that the
            // flag is looked at before the answer.
            setenv("QM_DIALOG_ANSWER", "abort", 1);
            testing::internal::CaptureStderr();
            EXPECT_FALSE(ShowDialogAbortRetryIgnore(ignoreAlways, 1, "T", "m", "f", 1));
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_TRUE(ignoreAlways);
        }
    }
}

TEST(ShowDialogAbortRetryIgnore, DefaultButtonOnlyTwoOrThreeMoveIt)
{
    // An answer left behind by an earlier test must not decide here; the empty typed line has to.
    unsetenv("QM_DIALOG_ANSWER");
    // Button 2 acts as retry and 3 as ignore. The values 0, 4 and 0x100 name no button and end
    // like button 1, which is abort.
    const struct
    {
        unsigned int defaultButton;
        bool breaks;
        bool ignoreAlways;
    } cases[] = {
        {0, true, false}, {1, true, false}, {2, false, false},
        {3, false, true}, {4, true, false}, {0x100, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.defaultButton);
        const StandardInput input = StandardInput::Terminal("\n"); // takes the default
        bool ignoreAlways = false;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowDialogAbortRetryIgnore(ignoreAlways, c.defaultButton, "T", "m", "f", 1),
                  c.breaks);
        // The text is dropped, but the call is needed: it ends the capture, and only one capture
        // of stderr may be active at a time.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ignoreAlways, c.ignoreAlways);
    }
}

TEST(ShowDialogCancelOk, TrueOnlyForCancel)
{
    // The default counts only when someone enters an empty line: default 2 cancels with "\n"
    // typed, but not when there is no terminal. "retry" is no answer of this dialog and does not
    // cancel either, even with default 2.
    const struct
    {
        const char* answer; // null: nobody answers
        const char* typed;  // null: no terminal
        unsigned int defaultButton;
        bool cancelled;
    } cases[] = {
        {"cancel", nullptr, 1, true}, {"ok", nullptr, 2, false}, {"retry", nullptr, 2, false},
        {nullptr, nullptr, 2, false}, {nullptr, "\n", 2, true},  {nullptr, "\n", 1, false},
        {nullptr, "\n", 0, false},    {nullptr, "\n", 3, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << (c.answer ? c.answer : "-") << ", default " << c.defaultButton);
        // A null answer has to remove the variable, or the value set by the row before would still
        // reply.
        if (c.answer != nullptr)
            setenv("QM_DIALOG_ANSWER", c.answer, 1);
        else
            unsetenv("QM_DIALOG_ANSWER");
        const StandardInput input =
            c.typed != nullptr ? StandardInput::Terminal(c.typed) : StandardInput::NotATerminal();
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowDialogCancelOk(c.defaultButton, "Error", "It failed."), c.cancelled);
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_NE(shown.find("=== Error ===\nIt failed.\n"), std::string::npos) << shown;
    }
}

// Compares the whole output, so the blank line before the title and the closing note for a missing
// terminal are fixed as well.
TEST(ShowDialogOk, ShowsTitleAndText)
{
    unsetenv("QM_DIALOG_ANSWER");
    const StandardInput input = StandardInput::NotATerminal();
    testing::internal::CaptureStderr();
    ShowDialogOk("Kernel error", "line one\nline two");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n=== Kernel error ===\nline one\nline two\n(no one to answer: going on)\n");
}

TEST(Checks, ConditionAndMessageEvaluation)
{
    // Retry lets a failed check go on without silencing its site or stopping the test.
    setenv("QM_DIALOG_ANSWER", "retry", 1);
    int conditions = 0;
    int messages = 0;
    // The counter starts at 0 and is raised before the comparison, so the condition is false and
    // its evaluation is still counted.
    const auto fails = [&]
    {
        return ++conditions == 0;
    };
    const auto holds = [&]
    {
        return ++conditions != 0;
    };
    // Counts how often a text is built, which shows whether a check that holds skips its message
    // argument.
    const auto message = [&]
    {
        return "message " + std::to_string(++messages);
    };

    testing::internal::CaptureStderr();
    ASSERT(fails(), message());
    ASSERT(holds(), message());
#if defined(QM_DEBUG)
    EXPECT_EQ(conditions, 2);
    EXPECT_EQ(messages, 1) << "the message is built only for a failure";
#else
    EXPECT_EQ(conditions, 0) << "release builds evaluate no ASSERT";
    EXPECT_EQ(messages, 0);
#endif
    // Both counters start over, so the numbers below belong to the two VERIFY lines alone. These
    // are the same in every build: two conditions, one message.
    conditions = messages = 0;
    VERIFY(fails(), message());
    VERIFY(holds(), message());
    EXPECT_EQ(conditions, 2);
    EXPECT_EQ(messages, 1);
    const std::string shown = testing::internal::GetCapturedStderr();

    EXPECT_EQ(CountOf(shown, "=== Verify Failed ===\n@ "), 1) << shown;
    // Only the end of the path is matched, since the directories before it depend on how the build
    // names the file.
    EXPECT_NE(shown.find("assertion_test.cpp("), std::string::npos) << shown;
#if defined(QM_DEBUG)
    EXPECT_EQ(CountOf(shown, "=== Assert Failed ===\n@ "), 1) << shown;
#else
    EXPECT_EQ(CountOf(shown, "Assert Failed"), 0) << shown;
#endif
}

TEST(Checks, IgnoreSilencesOnlyItsOwnSite)
{
    // The checks stand inside one lambda so that repeated passes reach the same places in the
    // source, which is what the ignore state is tied to.
    const auto failSites = [](int passes)
    {
        for (int i = 0; i < passes; ++i)
        {
            VERIFY(false, "site one");
            VERIFY(false, "site two");
            ASSERT(false, "site three");
        }
    };
    setenv("QM_DIALOG_ANSWER", "retry", 1);
    testing::internal::CaptureStderr();
    // The retry run has to come before the ignore run: once ignored, the sites stay silent and
    // could not reach a count of 2.
    failSites(2);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOf(shown, "! site one\n"), 2) << "retry asks again";

    setenv("QM_DIALOG_ANSWER", "ignore", 1);
    testing::internal::CaptureStderr();
    // In the first of three passes each site shows once and is then ignored, so the count is 1 and
    // not 3. Site four has not been reached before and still shows.
    failSites(3);
    VERIFY(false, "site four");
    shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOf(shown, "! site one\n"), 1) << shown;
    EXPECT_EQ(CountOf(shown, "! site two\n"), 1) << shown;
    EXPECT_EQ(CountOf(shown, "! site four\n"), 1) << "other sites still show";
#if defined(QM_DEBUG)
    EXPECT_EQ(CountOf(shown, "! site three\n"), 1) << shown;
#else
    EXPECT_EQ(CountOf(shown, "site three"), 0) << shown;
#endif
}

TEST(Checks, AbortBreaksIntoTheDebugger)
{
    setenv("QM_DIALOG_ANSWER", "abort", 1);
    // The statement runs in a child process, so the signal ends the child and not the test run.
    // The group with the line break lets the pattern reach from the title over the location line
    // to the message.
    EXPECT_EXIT(VERIFY(1 + 1 == 3, "arithmetic is off"), testing::KilledBySignal(SIGTRAP),
                "Verify Failed(.|\n)*! arithmetic is off");
#if defined(QM_DEBUG)
    EXPECT_EXIT(ASSERT(false, "asserted"), testing::KilledBySignal(SIGTRAP),
                "Assert Failed(.|\n)*! asserted");
#endif
}

TEST(CheckBuiltInTypeSizes, PassesSilentlyOnThisDataModel)
{
    // The return value and the log are checked together: success must also write nothing.
    std::ostringstream log;
    EXPECT_TRUE(CheckBuiltInTypeSizes(log));
    EXPECT_EQ(log.str(), "");
}

TEST(CheckBuiltInTypeSizes, AnotherDataModelIsReportedTypeByType)
{
    // long of 4 bytes, as on a 64-bit data model where long stays 32-bit.
    const TypeSizeExpectation sizes[] = {
        {typeid(int), 4, 4},
        {typeid(long), 4, 8},
        {typeid(unsigned long), 4, 8},
    };
    std::ostringstream log;
    EXPECT_FALSE(CheckTypeSizes(sizes, log));
    // The int row matches and leaves no line. Both long rows are reported, so the check does not
    // stop at the first mismatch.
    EXPECT_EQ(log.str(), "long has size 4 byte(s). Expected 8 byte(s).\n"
                         "unsigned long has size 4 byte(s). Expected 8 byte(s).\n");
}

} // namespace
} // namespace quillomard
