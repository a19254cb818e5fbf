// Replaces standard input for the life of the object: with a file that is not
// a terminal, or with a pseudo-terminal on which the given text was typed, so
// tests reach both the prompt and the no-terminal path of the message boxes
// whatever the test runner's own standard input is.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace quillomard::testing_support
{

class StandardInput
{
public:
    static StandardInput NotATerminal() { return StandardInput(::open("/dev/null", O_RDONLY), -1); }

    // In canonical mode every line of typed is one answer; "\x04" at the start
    // of a line ends the input.
    static StandardInput Terminal(const std::string& typed)
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        EXPECT_EQ(::grantpt(master), 0);
        EXPECT_EQ(::unlockpt(master), 0);
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        EXPECT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        return StandardInput(terminal, master);
    }

    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;

    ~StandardInput()
    {
        ::dup2(m_saved, STDIN_FILENO);
        ::close(m_saved);
        if (m_master >= 0)
            ::close(m_master);
        Forget();
    }

private:
    StandardInput(int replacement, int master) : m_saved(::dup(STDIN_FILENO)), m_master(master)
    {
        EXPECT_GE(replacement, 0);
        ::dup2(replacement, STDIN_FILENO);
        ::close(replacement);
        Forget();
    }

    // An end of input seen on the old standard input must not stick.
    static void Forget()
    {
        std::clearerr(stdin);
        std::cin.clear();
    }

    int m_saved;
    int m_master;
};

} // namespace quillomard::testing_support
