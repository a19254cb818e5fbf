// Checks of programming errors. ASSERT exists in the debug variant only (its
// whole statement, condition included, vanishes from release builds); VERIFY
// exists in both. A failed check shows the Abort/Retry/Ignore dialog: Abort
// breaks into the debugger at the site, Retry goes on, Ignore goes on and
// silences that one site for the rest of the run. Neither form throws; the
// message expression is evaluated only when the check fails.
#pragma once

#include "platform/debugtrap.h"

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <typeinfo>

namespace quillomard
{

// The check dialog; true when the caller must break into the debugger.
// defaultButton 2 makes Retry the default, 3 Ignore, anything else Abort.
bool ShowDialogAbortRetryIgnore(bool& ignoreAlways, unsigned int defaultButton,
                                const std::string& title, const std::string& message,
                                const std::string& file, unsigned int line);

// OK/Cancel error box; true when the answer is Cancel. defaultButton 2 makes
// Cancel the default.
bool ShowDialogCancelOk(unsigned int defaultButton, const std::string& title,
                        const std::string& text);

// Error box with a single OK button.
void ShowDialogOk(const std::string& title, const std::string& text);

// True when every built-in type has the size the binary encodings and the
// LP64 data model need; each mismatch is reported on the log.
bool CheckBuiltInTypeSizes(std::ostream& log);

// One row of such a check: a type, the size it has here and the size needed.
struct TypeSizeExpectation
{
    const std::type_info& type;
    std::size_t actual;
    std::size_t expected;
};

// The check over any table: "<type> has size <n> byte(s). Expected <m>
// byte(s)." for each mismatch; true when there is none.
bool CheckTypeSizes(std::span<const TypeSizeExpectation> sizes, std::ostream& log);

} // namespace quillomard

#define QM_CHECK_SITE(title, condition, message)                                                   \
    do                                                                                             \
    {                                                                                              \
        if (!(condition))                                                                          \
        {                                                                                          \
            static bool qmIgnoreAlways_ = false;                                                   \
            if (::quillomard::ShowDialogAbortRetryIgnore(qmIgnoreAlways_, 1, title, (message),     \
                                                         __FILE__, __LINE__))                      \
                ::quillomard::platform::DebugBreak();                                              \
        }                                                                                          \
    } while (false)

#define VERIFY(condition, message) QM_CHECK_SITE("Verify Failed", condition, message)

#if defined(QM_DEBUG)
#define ASSERT(condition, message) QM_CHECK_SITE("Assert Failed", condition, message)
#else
#define ASSERT(condition, message) ((void)0)
#endif
