// The names of the standard cursors. The manager looks the cursors of the
// command areas up under them; the standard cursor set registers its cursors
// under them and draws them from tiles of the standard tile texture.
#pragma once

#include <iosfwd>

namespace quillomard::gui::std_cursors
{

inline constexpr const char* CursorName_Void = "std/void";
inline constexpr const char* CursorName_Client = "std/client";
inline constexpr const char* CursorName_Move = "std/move";
inline constexpr const char* CursorName_ResizeN = "std/resizeN";
inline constexpr const char* CursorName_ResizeS = "std/resizeS";
inline constexpr const char* CursorName_ResizeW = "std/resizeW";
inline constexpr const char* CursorName_ResizeE = "std/resizeE";
inline constexpr const char* CursorName_ResizeNW = "std/resizeNW";
inline constexpr const char* CursorName_ResizeNE = "std/resizeNE";
inline constexpr const char* CursorName_ResizeSW = "std/resizeSW";
inline constexpr const char* CursorName_ResizeSE = "std/resizeSE";
inline constexpr const char* CursorName_Stop = "std/stop";

// Creates the twelve standard image cursors (16 x 16, white) on tiles of
// "std/set0"; each registers itself with the GUI manager, which owns it.
void RegisterCursors(std::ostream& log);

} // namespace quillomard::gui::std_cursors
