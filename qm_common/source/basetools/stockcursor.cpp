/*
 * Maps a cursor enumerator to a system cursor identifier through a table and loads that cursor.
 */
#include "basetools/stockcursor.h"

#include "platform/window/window.h"

namespace quillomard::win_utils
{

namespace
{

// Indexed by eStockCursor, so both lists must keep the same order: e_cursor_hand is 11 and so is
// IDC_HAND.
constexpr unsigned int kSystemCursors[] = {
    platform::IDC_ARROW,      platform::IDC_IBEAM,    platform::IDC_WAIT,     platform::IDC_CROSS,
    platform::IDC_UPARROW,    platform::IDC_SIZENWSE, platform::IDC_SIZENESW, platform::IDC_SIZEWE,
    platform::IDC_SIZENS,     platform::IDC_SIZEALL,  platform::IDC_NO,       platform::IDC_HAND,
    platform::IDC_APPSTARTING};

} // namespace

platform::HCURSOR LoadStockCursor(eStockCursor cursor)
{
    // The unsigned cast makes a negative value huge, so one comparison covers both ends.
    const auto index = static_cast<unsigned int>(cursor);
    if (index >= std::size(kSystemCursors))
        return 0;
    return platform::LoadCursor(kSystemCursors[index]);
}

} // namespace quillomard::win_utils
