/*
 * Writes a message to standard error and settles on one answer from the buttons that the type
 * flags select. MessageBox tries three sources in turn: the QM_DIALOG_ANSWER variable, a prompt on
 * a terminal, and the set's goOn answer. Match checks both kinds of text against the same set, so
 * a button the box does not offer is never returned.
 */
#include "platform/messagebox.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quillomard::platform
{

namespace
{

struct Button
{
    int id;
    const char* word; // what QM_DIALOG_ANSWER and the prompt accept
    const char* label;
};

constexpr Button kOk{IDOK, "ok", "[O]K"};
constexpr Button kCancel{IDCANCEL, "cancel", "[C]ancel"};
constexpr Button kAbort{IDABORT, "abort", "[A]bort"};
constexpr Button kRetry{IDRETRY, "retry", "[R]etry"};
constexpr Button kIgnore{IDIGNORE, "ignore", "[I]gnore"};

// The buttons of a set, and the one that lets the program go on.
struct ButtonSet
{
    std::vector<Button> buttons;
    int goOn;
};

ButtonSet ButtonsOf(unsigned int type)
{
    switch (type & MB_TYPEMASK)
    {
    case MB_ABORTRETRYIGNORE:
        return {{kAbort, kRetry, kIgnore}, IDRETRY};
    case MB_OKCANCEL:
        return {{kOk, kCancel}, IDOK};
    default:
        return {{kOk}, IDOK};
    }
}

// Lower case, without the blanks around it (a line from a terminal may end in
// a carriage return).
std::string Normalised(const std::string& text)
{
    const char* const blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // " Retry\r" has its first kept character at 1 and its last at 5, so 5 characters remain and
    // become "retry".
    std::string word = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// The button named by a whole word or its first letter; 0 when none matches.
int Match(const ButtonSet& set, const std::string& answer)
{
    const std::string word = Normalised(answer);
    // One letter is enough because the first letters differ within each set; 0 can mean no match
    // since the ids start at 1.
    for (const Button& button : set.buttons)
        if (word == button.word || (word.size() == 1 && word[0] == button.word[0]))
            return button.id;
    return 0;
}

int DefaultButton(const ButtonSet& set, unsigned int type)
{
    // MB_DEFBUTTON2 (0x100) gives index 1, which is Retry in the three-button set; in a box with
    // only OK it is past the end, so the first button is used.
    const unsigned int index = (type & MB_DEFMASK) >> 8;
    return index < set.buttons.size() ? set.buttons[index].id : set.buttons.front().id;
}

} // namespace

int MessageBox(const std::string& text, const std::string& title, unsigned int type)
{
    const ButtonSet set = ButtonsOf(type);
    std::cerr << "\n=== " << title << " ===\n" << text << '\n';

    if (const char* env = std::getenv("QM_DIALOG_ANSWER"))
    {
        if (const int id = Match(set, env))
        {
            std::cerr << "(answered by QM_DIALOG_ANSWER: " << env << ")" << std::endl;
            return id;
        }
    }

    if (::isatty(STDIN_FILENO))
    {
        const int fallback = DefaultButton(set, type);
        for (;;)
        {
            std::cerr << "Answer";
            for (const Button& button : set.buttons)
                std::cerr << ' ' << button.label << (button.id == fallback ? "*" : "");
            std::cerr << ": " << std::flush;
            std::string line;
            // End of input or a read error leaves the loop for goOn, not for the default button:
            // an abort/retry/ignore box defaulting to Abort then answers Retry.
            if (!std::getline(std::cin, line))
                break;
            if (Normalised(line).empty())
                return fallback;
            if (const int id = Match(set, line))
                return id;
        }
    }

    std::cerr << "(no one to answer: going on)" << std::endl;
    return set.goOn;
}

} // namespace quillomard::platform
