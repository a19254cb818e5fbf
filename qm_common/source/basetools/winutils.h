// Small window-system helpers used across the framework: the painting guard
// and colours, system colours, stock cursors, font family names, the plain
// message loop, the component-library guard and interface release, GUID
// values and integer points.
#pragma once

#include "basetools/uid.h"
#include "mathtools/color.h"
#include "platform/com.h"
#include "platform/messages.h"
#include "platform/paint/color.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace quillomard::win_utils
{

// Keeps painting started for as long as it lives (each guard one start-up;
// guards nest and overlap). Throws SystemResourceException "Gdiplus startup
// failed." when painting cannot start.
class GdiplusGuard
{
public:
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

enum eSystemColor : unsigned int
{
    e_color_desktop = 0
};

enum eStockCursor : unsigned int
{
    e_cursor_arrow = 0,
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

// The same alpha, red, green and blue (the word 0xAARRGGBB unchanged).
inline platform::paint::Color GdiplusConvertColor(const color4b& color)
{
    return platform::paint::Color::Argb(color.alpha, color.red, color.green, color.blue);
}
inline color4b GdiplusConvertColor(const platform::paint::Color& color)
{
    return color4b(color.r, color.g, color.b, color.a);
}

// The system colour, opaque.
platform::paint::Color GetSystemColor(eSystemColor color);

// A shared handle that is never destroyed; 0 for a value outside the enumeration.
platform::HCURSOR LoadStockCursor(eStockCursor cursor);

// Every font family name that counts as installed (see platform/paint/font.h),
// sorted ignoring case; the list is cleared first and stays empty on failure.
void GdiplusGetFontFamilyNames(std::vector<std::string>& names);

// Takes, translates and dispatches the calling thread's messages, waiting
// when there are none, until WM_QUIT; the quit message is not dispatched and
// stays in nobody's queue.
void RunStandardMessageLoop();

// Starts the component library for the calling thread for its scope; it must
// end on that thread.
class COMGuard
{
public:
    COMGuard();
    ~COMGuard();
    COMGuard(const COMGuard&) = delete;
    COMGuard& operator=(const COMGuard&) = delete;

    bool IsInitialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};

struct CleanupHandlerIUnknown
{
    void operator()(platform::IUnknown& object) const { object.Release(); }
};

// Releases an interface at the end of its scope when it owns it. Not copied:
// two copies would release twice.
class AutoCleanupIUnknown
{
public:
    explicit AutoCleanupIUnknown(platform::IUnknown* object = nullptr, bool owns = true)
        : m_object(object), m_owns(owns)
    {
    }
    ~AutoCleanupIUnknown()
    {
        if (m_owns && m_object)
            m_cleanup(*m_object);
    }
    AutoCleanupIUnknown(const AutoCleanupIUnknown&) = delete;
    AutoCleanupIUnknown& operator=(const AutoCleanupIUnknown&) = delete;

    platform::IUnknown* Get() const { return m_object; }
    bool Owns() const { return m_owns; }

private:
    platform::IUnknown* m_object;
    CleanupHandlerIUnknown m_cleanup;
    bool m_owns;
};

// A GUID as a value. Its UID form: word 0 = data 1; word 1 = data 2 in the
// high and data 3 in the low half; words 2 and 3 = data 4 bytes 0 to 3 and 4
// to 7, the first byte most significant.
class Guid
{
public:
    Guid() = default;
    Guid(const platform::GUID& guid) : m_guid(guid) {}
    Guid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3, std::uint8_t b0, std::uint8_t b1,
         std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6,
         std::uint8_t b7)
        : m_guid{d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}}
    {
    }
    Guid(const UID& uid) { CopyFrom(uid); }

    Guid& operator=(const platform::GUID& guid)
    {
        m_guid = guid;
        return *this;
    }
    Guid& operator=(const UID& uid)
    {
        CopyFrom(uid);
        return *this;
    }

    bool operator==(const Guid& other) const { return m_guid == other.m_guid; }
    bool operator!=(const Guid& other) const { return !(*this == other); }

    void CopyFrom(const UID& uid);
    void CopyTo(UID& uid) const;

    const platform::GUID& GetGUID() const { return m_guid; }
    operator const platform::GUID&() const { return m_guid; }

private:
    platform::GUID m_guid;
};

// Binary form: data 1 (32 bits), data 2, data 3 (16 bits each), the 8 bytes.
std::ostream& operator<=(std::ostream& out, const Guid& guid);
// All fields or none: after a short read the value is untouched.
std::istream& operator>=(std::istream& in, Guid& guid);
// The registry text form of platform::GUID.
std::ostream& operator<<(std::ostream& out, const Guid& guid);

// An integer point, as window and mouse messages carry them.
class Point
{
public:
    std::int32_t x = 0;
    std::int32_t y = 0;

    Point() = default;
    Point(std::int32_t px, std::int32_t py) : x(px), y(py) {}
    Point(const platform::POINT& p) : x(p.x), y(p.y) {}
    // From a packed message parameter: x the signed low, y the signed high 16 bits.
    Point(const platform::LPARAM& packed) { *this = packed; }

    void Set(std::int32_t px, std::int32_t py)
    {
        x = px;
        y = py;
    }
    Point& operator=(const platform::POINT& p)
    {
        Set(p.x, p.y);
        return *this;
    }
    Point& operator=(const platform::LPARAM& packed)
    {
        x = static_cast<std::int16_t>(packed & 0xFFFF);
        y = static_cast<std::int16_t>((packed >> 16) & 0xFFFF);
        return *this;
    }

    // Component-wise, wrapping at 32 bits.
    Point& operator+=(const Point& p)
    {
        x = Wrap(std::int64_t{x} + p.x);
        y = Wrap(std::int64_t{y} + p.y);
        return *this;
    }
    Point& operator-=(const Point& p)
    {
        x = Wrap(std::int64_t{x} - p.x);
        y = Wrap(std::int64_t{y} - p.y);
        return *this;
    }
    Point operator+(const Point& p) const { return Point(*this) += p; }
    Point operator-(const Point& p) const { return Point(*this) -= p; }
    bool operator==(const Point&) const = default;

    // left <= x < left + width and top <= y < top + height.
    bool HitTestRectangle(std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) const
    {
        return left <= x && std::int64_t{x} < std::int64_t{left} + width && top <= y &&
               std::int64_t{y} < std::int64_t{top} + height;
    }

private:
    static std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(value); }
};

} // namespace quillomard::win_utils
