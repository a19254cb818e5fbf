// Keeps the 2-D painting system started while it lives. Guards may nest and
// overlap; each one counts as one start-up.
#pragma once

#include <cstdint>

namespace quillomard::win_utils
{

class GdiplusGuard
{
public:
    // Throws SystemResourceException "Gdiplus startup failed." when painting
    // cannot work (no image surface can be made).
    GdiplusGuard();
    ~GdiplusGuard();
    GdiplusGuard(const GdiplusGuard&) = delete;
    GdiplusGuard& operator=(const GdiplusGuard&) = delete;

    std::uintptr_t GetToken() const { return m_token; }

    // How many guards live now.
    static unsigned int GetActiveCount();

private:
    std::uintptr_t m_token = 0;
};

} // namespace quillomard::win_utils
