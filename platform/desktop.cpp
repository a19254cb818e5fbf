/*
 * Passes both desktop queries to the window back end in force, copying the work area's edges out
 * only after success so a failure leaves the caller's variables untouched.
 */
#include "platform/desktop.h"

#include "platform/window/backend.h"

namespace quillomard::platform
{

bool GetDesktopDisplaySettings(DisplaySettings& settings)
{
    return window::Backend().getDesktopSettings(settings);
}

bool GetDesktopWorkArea(int& left, int& top, int& right, int& bottom)
{
    RECT area;
    if (!window::Backend().getWorkArea(area))
        return false;
    left = area.left;
    top = area.top;
    right = area.right;
    bottom = area.bottom;
    return true;
}

} // namespace quillomard::platform
