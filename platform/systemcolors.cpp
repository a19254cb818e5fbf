/*
 * Answers colour queries from a constant table by linear search, so a further colour needs only
 * another entry in kSystemColors.
 */
#include "platform/systemcolors.h"

namespace quillomard::platform
{

namespace
{

struct SystemColor
{
    int index;
    COLORREF color;
};

constexpr SystemColor kSystemColors[] = {
    {COLOR_DESKTOP, 0x000000},
};

} // namespace

COLORREF GetSysColor(int index)
{
    for (const SystemColor& entry : kSystemColors)
        if (entry.index == index)
            return entry.color;
    return 0;
}

} // namespace quillomard::platform
