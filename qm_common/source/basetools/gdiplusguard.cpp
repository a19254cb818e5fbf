#include "basetools/gdiplusguard.h"

#include "basetools/exception.h"

#include <cairo.h>

#include <atomic>

namespace quillomard::win_utils
{

namespace
{

std::atomic<std::uintptr_t> g_tokens{0};
std::atomic<unsigned int> g_active{0};

} // namespace

GdiplusGuard::GdiplusGuard()
{
    // Cairo needs no start-up; a surface that cannot be made means painting cannot work.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    const bool working = cairo_surface_status(probe) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(probe);
    if (!working)
        QM_THROW(SystemResourceException, "Gdiplus startup failed.");
    m_token = ++g_tokens;
    ++g_active;
}

GdiplusGuard::~GdiplusGuard()
{
    --g_active;
}

unsigned int GdiplusGuard::GetActiveCount()
{
    return g_active.load();
}

} // namespace quillomard::win_utils
