// The system's stock cursors by name.
#pragma once

#include "platform/messages.h"

namespace quillomard::win_utils
{

enum eStockCursor
{
    e_cursor_arrow,
    e_cursor_ibeam,
    e_cursor_wait,
    e_cursor_cross,
    e_cursor_up_arrow,
    e_cursor_size_nwse,
    e_cursor_size_nesw,
    e_cursor_size_we,
    e_cursor_size_ns,
    e_cursor_size_all,
    e_cursor_no,
    e_cursor_hand,
    e_cursor_app_starting
};

// A shared handle that is never destroyed; 0 for a value outside the enumeration.
platform::HCURSOR LoadStockCursor(eStockCursor cursor);

} // namespace quillomard::win_utils
