// The messages of the check dialogs that a piece of code shows. Tests run
// with QM_DIALOG_ANSWER=retry, so a failed check writes its dialog to
// standard error and the code goes on; the "! " line of each dialog is its
// message.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quillomard::testing_support
{

#if defined(QM_DEBUG)
inline constexpr bool g_debugChecks = true;
#else
inline constexpr bool g_debugChecks = false;
#endif

template <typename F>
std::vector<std::string> CheckMessages(F&& code)
{
    testing::internal::CaptureStderr();
    code();
    std::istringstream text(testing::internal::GetCapturedStderr());
    std::vector<std::string> messages;
    for (std::string line; std::getline(text, line);)
    {
        if (line.rfind("! ", 0) == 0)
            messages.push_back(line.substr(2));
    }
    return messages;
}

// What the debug variant's assertions show; the release variant shows nothing.
inline std::vector<std::string> Asserted(std::vector<std::string> messages)
{
    return g_debugChecks ? messages : std::vector<std::string>{};
}

} // namespace quillomard::testing_support
