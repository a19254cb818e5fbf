/*
 * Shows the modal error boxes that failed checks use, turns the chosen button into the caller's
 * next step, and compares type sizes with a table of expected ones. The check dialog keeps no
 * state of its own: the caller's flag, passed by reference, carries the silenced state from one
 * failure to the next. The functions never break into the debugger themselves, they only return
 * whether the caller should. CheckBuiltInTypeSizes supplies a fixed table and leaves the
 * comparison and the log output to CheckTypeSizes.
 */
#include "basetools/assertion.h"

#include "platform/messagebox.h"
#include "platform/typename.h"

#include <cstdint>
#include <ostream>
#include <typeinfo>

namespace quillomard
{

namespace
{

unsigned int DefaultButtonFlag(unsigned int defaultButton)
{
    switch (defaultButton)
    {
    case 2:
        return platform::MB_DEFBUTTON2;
    case 3:
        return platform::MB_DEFBUTTON3;
    default:
        return platform::MB_DEFBUTTON1;
    }
}

constexpr unsigned int kErrorBox =
    platform::MB_ICONERROR | platform::MB_TASKMODAL | platform::MB_SETFOREGROUND;

} // namespace

bool ShowDialogAbortRetryIgnore(bool& ignoreAlways, unsigned int defaultButton,
                                const std::string& title, const std::string& message,
                                const std::string& file, unsigned int line)
{
    // A silenced site returns before any text is built or a box is shown.
    if (ignoreAlways)
        return false;
    const std::string text = "@ " + file + "(" + std::to_string(line) + ")\n! " + message;
    const int answer = platform::MessageBox(
        text, title, platform::MB_ABORTRETRYIGNORE | kErrorBox | DefaultButtonFlag(defaultButton));
    switch (answer)
    {
    case platform::IDABORT:
        ignoreAlways = false;
        return true;
    case platform::IDRETRY:
        ignoreAlways = false;
        return false;
    // Any answer except Abort and Retry lands here, so it silences the site just as Ignore does.
    default:
        ignoreAlways = true;
        return false;
    }
}

bool ShowDialogCancelOk(unsigned int defaultButton, const std::string& title,
                        const std::string& text)
{
    // Cancel is the second button of an OK/Cancel box; without a flag the first one, OK, is the
    // default.
    const unsigned int defaultFlag = defaultButton == 2 ? platform::MB_DEFBUTTON2 : 0;
    return platform::MessageBox(text, title, platform::MB_OKCANCEL | kErrorBox | defaultFlag) ==
           platform::IDCANCEL;
}

void ShowDialogOk(const std::string& title, const std::string& text)
{
    platform::MessageBox(text, title, platform::MB_OK | kErrorBox);
}

bool CheckBuiltInTypeSizes(std::ostream& log)
{
    // The binary encodings fix 1, 2, 4 and 8 bytes for these types; long is
    // written in 4 bytes whatever its size, and is expected to be pointer-sized
    // (LP64), so a different data model is caught here.
    const TypeSizeExpectation sizes[] = {
        {typeid(bool), sizeof(bool), 1},
        {typeid(unsigned char), sizeof(unsigned char), 1},
        {typeid(char), sizeof(char), 1},
        {typeid(unsigned short), sizeof(unsigned short), 2},
        {typeid(short), sizeof(short), 2},
        {typeid(unsigned int), sizeof(unsigned int), 4},
        {typeid(int), sizeof(int), 4},
        {typeid(unsigned long), sizeof(unsigned long), sizeof(void*) == 8 ? 8u : 4u},
        {typeid(long), sizeof(long), sizeof(void*) == 8 ? 8u : 4u},
        {typeid(float), sizeof(float), 4},
        {typeid(double), sizeof(double), 8},
    };
    return CheckTypeSizes(sizes, log);
}

bool CheckTypeSizes(std::span<const TypeSizeExpectation> sizes, std::ostream& log)
{
    // One mismatch does not end the loop, so a single run logs them all.
    bool allExpected = true;
    for (const TypeSizeExpectation& size : sizes)
    {
        if (size.actual == size.expected)
            continue;
        log << platform::TypeName(size.type) << " has size " << size.actual << " byte(s). Expected "
            << size.expected << " byte(s)." << std::endl;
        allExpected = false;
    }
    return allExpected;
}

} // namespace quillomard
