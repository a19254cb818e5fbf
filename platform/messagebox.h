// Modal message boxes. There is no desktop dialog here: the text always goes
// to standard error, and the answer comes from QM_DIALOG_ANSWER (abort, retry,
// ignore, ok, cancel) when it names one of the box's buttons, else from a
// prompt when standard input is a terminal, else it is the answer that lets
// the program go on (Retry, or OK). A box never fails to answer.
#pragma once

#include <string>

namespace quillomard::platform
{

// Button sets, icon, modality and default-button flags, with the values the
// framework's callers combine.
inline constexpr unsigned int MB_OK = 0x00000000;
inline constexpr unsigned int MB_OKCANCEL = 0x00000001;
inline constexpr unsigned int MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr unsigned int MB_TYPEMASK = 0x0000000F;
inline constexpr unsigned int MB_ICONERROR = 0x00000010;
inline constexpr unsigned int MB_DEFBUTTON1 = 0x00000000;
inline constexpr unsigned int MB_DEFBUTTON2 = 0x00000100;
inline constexpr unsigned int MB_DEFBUTTON3 = 0x00000200;
inline constexpr unsigned int MB_DEFMASK = 0x00000F00;
inline constexpr unsigned int MB_TASKMODAL = 0x00002000;
inline constexpr unsigned int MB_SETFOREGROUND = 0x00010000;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;

// Shows the box and returns one of the ID answers of its button set.
int MessageBox(const std::string& text, const std::string& title, unsigned int type);

} // namespace quillomard::platform
